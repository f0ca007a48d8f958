#pragma once
// A walk: steps a user could take through the program's windows, chosen from
// a seed, each told in words a person can follow by hand. The walker makes
// them on a live session (walk_session.h), the file read after each one.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/dialogs.h"

namespace qm::walk {

enum class Act {
    TypeInto,   // a click into a box, its text selected, `text` typed
    TypeKeys,   // `text` typed into whatever holds the keys
    Key,        // one key (`key`, `modifiers`) to whatever holds the keys
    ClickBox,   // a click into a box or control
    ClickCell,  // a click on a grid's cell (`row`, `field`)
    TypeCell,   // the same, then `text` typed
    Pick,       // an entry (`text`) picked from a combo's list, `by` mouse or keys
    OpenList,   // a combo's list opened (`by`) and walked `row` entries down, left open
    Button,     // a click on a command button
    ListEntry,  // a click on an entry (`row`) of a list box
    Tab,        // a click on a tab (`row`) of a tab strip
    Menu,       // a main-menu command (`control`: mnuEditRevert ...)
    CloseBox,   // the window's close box
    CloseAll,   // Window > Close All
    LogOut,     // File > Log Out
    Exit,       // File > Exit
    AltF4,      // the window system's close of the main window
    OpenBeside, // a second window opened from the menus (`control`: its menu item)
    Elsewhere,  // another workstation: `row` is the kind (see ElsewhereKind)
    CalendarDay, // a date box's calendar opened by its arrow, day `row` of its month clicked
};

// Change: a text of the record; Amount: an amount of it (a row's quantity
// with the totals, a price, a rate); Row: a text of one of its rows;
// Settle: what settles it (a receipt of an invoice, a return of a vendor
// invoice) grows by 1.00, paid and due with it.
enum class ElsewhereKind { Change = 0, Delete = 1, Lock = 2, Amount = 3, Row = 4, Settle = 5 };

// How a message box is answered.
struct Answer {
    ui::MsgBoxResult result = ui::vbOK;
    bool byKey = true;
};

struct Step {
    Act act = Act::Key;
    QString form;    // the window's class name, "#2" for a second one
    QString where;   // its caption when the step was made, for the words
    QString label;   // what the control is called on screen, for the words
    QString control; // objectName
    QString field;   // a grid's column (its field)
    QString text;
    int row = -1;
    int key = 0;
    int modifiers = 0;
    int by = 0; // qm::test::PickBy
    QList<Answer> answers; // the boxes met during the step, in order

    // The step as a person would do it ("Invoices: click row 1 Quantity; type \"4\"").
    QString words() const;
    // One line that reads back into the same step (replay files).
    QString encoded() const;
    static std::optional<Step> decoded(const QString& line);
};

// Whether the step is one of the ways a window or the session is left.
bool isWayOut(Act act);

// The windows a walk starts in, by their registry name.
struct Target {
    const char* window; // "frmInvoices"
    const char* words;  // "Invoices"
};
const QList<Target>& targets();
const Target* findTarget(const QString& nameOrWords);

// What a check found after a step.
struct Finding {
    QString kind; // the rule that failed: a short word that a cut keeps to
    QString what; // in words, with the values
};

struct WalkResult {
    QList<Step> steps;          // as done (answers filled in)
    int failedAfter = -1;       // the step after which a check failed; -1: none
    std::optional<Finding> finding;
    QStringList notes;          // boxes shown, in order, for the report
    int ran = 0;                // steps that ran
};

struct WalkOptions {
    QString window;  // registry name
    quint64 seed = 1;
    int steps = 30;
    bool verbose = false;
};

} // namespace qm::walk
