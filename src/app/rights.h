#pragma once
// The rights of a log-in and the right each window or operation needs. The
// main window's commands and the opener registry both ask here, so a window
// bound to a right opens by no route (menu, toolbar, code, an assistive
// program) for a session without it.
#include <QString>
#include <QStringList>

namespace qm::app {

struct LogInResult;

enum class Right {
    None,           // bound to no right
    Administration, // the Administration menu
    Accounting,     // the Accounting, Banking and Payroll menus and the two bank buttons
};

// The right the window or operation opened under `name` (its name in the
// opener registry, or the window the main window opens itself) needs; None
// for a name bound to no right.
Right rightFor(const QString& name);
// Every name bound to `right`, sorted.
QStringList namesBoundTo(Right right);

struct SessionRights {
    bool administration = false;
    bool accounting = false;
    bool operator==(const SessionRights&) const = default;
};

// What a log-in grants: nothing for a failed one.
SessionRights rightsOf(const LogInResult& result);
// Administration includes Accounting, as its menus do.
bool holds(const SessionRights& session, Right right);

// The rights of the session logged in. They are taken at log-in and emptied
// at log-out, so a right taken from a user counts from the next log-in.
SessionRights sessionRights();
void setSessionRights(const SessionRights& rights);
// The session logged in holds the right `name` needs.
bool sessionMayOpen(const QString& name);

} // namespace qm::app
