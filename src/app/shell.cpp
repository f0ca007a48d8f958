/*
 * Connects the database windows' callbacks to the main window and then starts that window; the
 * callbacks go in first, so a connection made during MDIForm_Load already finds them.
 */
#include "app/shell.h"

#include "app/credentials.h"
#include "app/frmlogin.h"
#include "app/mdimain.h"
#include "database/frmdsnlist.h"
#include "database/shellhooks.h"
#include "platform/forms.h"

namespace qm::app {

void startShell()
{
    database::ShellHooks::closeMainWindow = [] { MDIMain::instance().close(); };
    database::frmDSNList::onConnectString = [](const QString& connectString) {
        MDIMain::instance().ConnectString = connectString;
    };
    database::frmDSNList::onConnected = [](const QString& connectString) {
        // Stored before the log-in form shows, so the form opens with the chosen connection in
        // place.
        MDIMain::instance().ConnectString = connectString;
        ui::instance<frmLogIn>().showForm();
    };

    // A folder that cannot take the file keeps the defaults in effect.
    ensureAdminCredentialsFile();

    MDIMain& main = MDIMain::instance();
    main.show();
    main.MDIForm_Load();
}

} // namespace qm::app
