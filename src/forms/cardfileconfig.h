#pragma once
// What a card-file window is made of: its table and name column, its
// captions, its edit fields and search boxes with their rules, and the
// columns its list shows. The window base builds itself from one of these.
#include <QList>
#include <QString>
#include <QStringList>

#include "forms/fieldrules.h"

namespace qm::forms {

enum class FieldKind {
    Text,      // one line
    MultiLine, // several lines with a vertical scroll bar
    Lines,     // one line's height; Enter starts a new line
    Combo,     // a pick list that also takes typing
    List,      // a pick list only
};

// Where a box stands on its page: column 0 or 1, row from 0; a row of -1
// puts it below the previous box of its column.
struct Place {
    int column = 0;
    int row = -1;
};

struct FieldConfig {
    QString name;   // control name, "TextCustomerName"
    QString column; // table column
    QString label;  // "&" marks the access key
    FieldKind kind = FieldKind::Text;
    LeaveRule leave = LeaveRule::Clean;
    Cleaner leaveCleaner = Cleaner::Text;
    Cleaner saveCleaner = Cleaner::Text;
    bool switchesEditMenu = true; // false: the box keeps the Edit menu off
    Place place;
};

struct SearchConfig {
    QString name; // "TextSearchCustomerName"
    QString column;
    QString label;
    FieldKind kind = FieldKind::Text;
    LeaveRule leave = LeaveRule::Clean;
    Cleaner cleaner = Cleaner::Text;
    Place place;
};

struct GridColumn {
    QString column;
    QString caption;
    int widthTwips = 0;
};

struct CardFileConfig {
    QString windowName; // "frmCustomers"
    QString caption;
    QString table;
    QString nameColumn; // letter lists, sort order, first grid column
    QString listTabCaption;
    QString listTabToolTip;
    QString searchTabToolTip; // "" for none
    QString recordNoun;       // "Customer File", in the confirmations
    QList<FieldConfig> fields;  // in table order: binding, saving
    QList<SearchConfig> search; // in table order: the search conditions
    QList<GridColumn> grid;   // the visible list columns; every other is hidden
    QStringList fieldTabOrder;  // control names; empty: the order of `fields`
    QStringList searchTabOrder; // control names; empty: the order of `search`
    // Columns no list, field or grid of the window reads (a password hash).
    QStringList secretColumns;
};

// The confirmation texts of new and delete, from the record noun.
struct Confirmation {
    QString text; // two lines joined by CR LF
    QString title;
};
Confirmation newRecordConfirmation(const QString& recordNoun);
Confirmation deleteRecordConfirmation(const QString& recordNoun);

} // namespace qm::forms
