#pragma once
// The application object. A data error thrown out of any event handler (the
// company file locked by another workstation for longer than a workstation
// waits, a file gone from the network drive) ends in one place: the handler
// stops, its message is shown, and the program goes on. The controls catch
// it where they run a window's handler (runHandler); this object catches
// what comes any other way. While a statement waits for a lock (lockwait.h)
// no window closes (one asked to close then, a click on a frame's close
// button included, closes once the wait is over, taking the work held for
// it along), and every event goes through the wait's gate. A call over the
// accessibility bus is delivered as an outside call (LockWait::OutsideCall).
#include "platform/dataerror.h"

#include <QApplication>
#include <QString>

#include <exception>

namespace qm::ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows what stopped a handler: "Database Locked" when another
    // workstation holds or changed the data, the cause otherwise.
    static void reportHandlerError(const data::DataError& error);
    static void reportHandlerError(const QString& what);
};

// Counts the presses and keys the application has been given: whatever
// happened since the same count came with no click or key of the user's.
int userInputSerial();

// Runs a window's handler from the control that raised its event: a data
// error it throws is reported here, before it could unwind through Qt's
// own frames (which Qt leaves undefined, and which leak what they held).
template <class Handler>
void runHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const data::DataError& error) {
        Application::reportHandlerError(error);
    } catch (const std::exception& error) {
        Application::reportHandlerError(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace qm::ui
