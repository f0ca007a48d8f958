#pragma once
// The Search tab of the document windows: every filled box must occur within
// its column. Plain functions; the boxes' texts go in as bound values.
#include "platform/data.h"

#include <QList>
#include <QPair>
#include <QString>

namespace qm::forms {

// A search box of a document window.
struct SearchBox {
    QString name;    // control name, "TextAddressSearch"
    QString column;  // column searched, "Address"
    QString caption; // label beside it ("" for none)
    bool combo = false;
};

// The 21 boxes of the invoice search, in the order their conditions are
// written.
QList<SearchBox> invoiceSearchBoxes();

struct SearchStatement {
    QString sql;
    data::Params params;
    bool anyCondition = false;
};

// "SELECT * FROM T WHERE (C1 LIKE ?) AND (C2 LIKE ?)" with "%text%" bound
// for every box whose trimmed text is not empty, in order; with none, the
// statement that finds nothing ("... WHERE (strNumber = '')"). "%" and "_"
// typed into a box stay wildcards.
SearchStatement searchStatement(const QString& table, const QList<QPair<QString, QString>>& columnTexts);

} // namespace qm::forms
