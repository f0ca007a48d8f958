#pragma once
// The application object. A data error thrown out of any event handler (the
// company file locked by another workstation for longer than a workstation
// waits, a file gone from the network drive) ends in one place: the handler
// stops, its message is shown, and the program goes on. While a statement
// waits for a lock (lockwait.h) no window closes.
#include <QApplication>
#include <QString>

namespace qm::data {
class DataError;
}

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

} // namespace qm::ui
