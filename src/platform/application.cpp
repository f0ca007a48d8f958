#include "platform/application.h"

#include <exception>

#include "platform/dataerror.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"

namespace qm::ui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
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
    showSaveFailure(error, QStringLiteral("Database Locked"));
}

void Application::reportHandlerError(const QString& what)
{
    msgBox(what, vbOKOnly + vbCritical);
}

} // namespace qm::ui
