#pragma once
// The master-list printouts as text: seven fixed-column listings (chart of
// accounts, customers, employees, items, payees, vendors, vendor items) under
// one five-line header, for the fixed-pitch font "Courier New". Every line,
// the last one included, ends with CR LF.
#include "platform/data.h"

#include <QDate>
#include <QString>

namespace qm::print {

enum class MasterList { ChartofAccounts, Customers, Employees, Items, Payees, Vendors, VendorItems };

struct MasterListLayout {
    QString query;      // no ORDER BY: the rows are sorted here
    QString sortColumn;
    QString title;      // line 2 of the header
    QString caption;    // the document window's caption
};

const MasterListLayout& masterListLayout(MasterList list);

// The company name as the listings print it: the caption's company name cut
// to 68 characters, then trimmed.
QString listingCompanyName(const QString& caption);

// The five header lines: company, title and date centred on column 35 (halves
// of the blank count go to the even neighbour), 69 underscores, an empty line.
QString listingHeader(const QString& companyName, const QString& title, const QDate& today);

// Header and body for rows read by the list's query. The rows are sorted by
// the list's sort column (letter case ignored; equal texts keep read order).
QString listingText(MasterList list, const QString& companyName, const QDate& today,
                    const data::QueryResult& rows);

// Runs the list's query on the connection and builds the text. Throws
// data::DataError when the table cannot be read.
QString readListing(MasterList list, data::Connection& connection, const QString& companyName,
                    const QDate& today);

} // namespace qm::print
