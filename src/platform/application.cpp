#include "platform/application.h"

#include <exception>

#include "platform/dataerror.h"
#include "platform/dialogs.h"
#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"
#include "platform/savefailure.h"
#include "platform/textbox.h"
#include "platform/viewaccessible.h"

#include <QEvent>

namespace qm::ui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    data::LockWait::setObserver(&LockWaitNotice::waiting);
    data::LockWait::setDroppedObserver(&LockWaitNotice::inputDropped);
    data::LockWait::setBusy(&Dialogs::isShowing);
    installViewAccessible();
    installTextBoxAccessible();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // No window goes while a statement of its waits for a lock.
    if (event->type() == QEvent::Close && data::LockWait::active()) {
        event->ignore();
        return true;
    }
    // Nothing starts during a wait: timers wait for its end, keys and
    // clicks given meanwhile are dropped.
    if (data::LockWait::gate(receiver, event) != data::LockWait::Gate::Deliver)
        return true;
    const data::LockWait::Delivery delivery(event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const data::DataError& error) {
        reportHandlerError(error);
    } catch (const std::exception& error) {
        reportHandlerError(QString::fromLocal8Bit(error.what()));
    }
    return true;
}

void Application::reportHandlerError(const data::DataError& error)
{
    showSaveFailure(error);
}

void Application::reportHandlerError(const QString& what)
{
    msgBox(what, vbOKOnly + vbCritical);
}

} // namespace qm::ui
