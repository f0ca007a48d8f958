/*
 * Supplies the vendor return window with its columns, search boxes, checks and texts, through
 * functions that keep no state. Choosing an invoice goes through text: recent invoices become
 * fixed-width lines, and the display number is taken back out of the chosen line by its place
 * among the words, so layout and parsing must change together. The invoice links of returns are
 * reduced to the distinct numbers whose paid and due need recomputing.
 */
#include "purchasing/vendorreturnrules.h"
#include "forms/fieldrules.h"

#include "app/currencyentry.h"
#include "app/filters.h"
#include "platform/likepattern.h"
#include "platform/usformat.h"

#include <QSet>

namespace qm::purchasing {

namespace {

// A cut below the width leaves at least one blank after the text: 14 in 15 keeps a long display
// number apart from the amount.
QString leftIn(const QString& text, int cut, int width)
{
    return text.left(cut).leftJustified(width, u' ');
}

// The cut takes characters off the right end, while the padding goes on the left, so amounts line
// up on their last character.
QString rightIn(const QString& text, int cut, int width)
{
    return text.left(cut).rightJustified(width, u' ');
}
} // namespace

QList<forms::ItemColumn> vendorReturnItemColumns()
{
    QList<forms::ItemColumn> columns = forms::salesItemColumns();
    // Typed account texts are cut to the column and cleaned like the others,
    // so that a long or quoted text cannot fail the batch or the insert.
    columns.append({QStringLiteral("Account"), QStringLiteral("Account"), 1600, 72, forms::CellCleaner::Text, false});
    return columns;
}

QList<forms::SearchBox> vendorReturnSearchBoxes()
{
    auto box = [](const char* name, const char* column, const char* caption, bool combo = false) {
        return forms::SearchBox{QString::fromLatin1(name), QString::fromLatin1(column),
                                QString::fromLatin1(caption), combo};
    };
    return {
        box("ComboVendorNameSearch", "VendorName", "Vendor", true),
        box("TextAddressSearch", "Address", "Address"),
        box("TextCitySearch", "City", "City"),
        box("TextStateProvinceSearch", "StateProvince", "State"),
        box("TextPostalCodeSearch", "PostalCode", "Postal Code"),
        box("TextCountrySearch", "Country", "Country"),
        box("TextPhoneNumberSearch", "PhoneNumber", "Phone"),
        box("TextVendorReturnSearch", "VendorReturn", "Return #"),
        box("TextDateCreatedSearch", "DateCreated", "Date"),
        box("TextVendorInvoiceSearch", "VendorInvoice", "Invoice #"),
        box("TextSalesRepSearch", "SalesRep", "Sales Rep"),
        box("TextNotesSearch", "Notes", "Notes"),
        box("ComboReceivedBySearch", "ReceivedBy", "Received By", true),
        box("TextInvoiceSearch", "Invoice", "Vendor Invoice"),
    };
}

app::CurrencyEntryRules returnAmountRules(ReturnAmountBox box)
{
    return {.testTyped = box == ReturnAmountBox::Discount, .blankAllowed = box != ReturnAmountBox::SalesTax};
}

QString invoicePickerLine(const QString& date, const QString& invoice, const QString& amount,
                          const QString& due)
{
    // 9 + 15 + 17 + 17 gives 58 characters. The caption runs through the same cuts, so its
    // headings stand over the columns.
    return leftIn(date, 8, 9) + leftIn(invoice, 14, 15) + rightIn(amount, 16, 17) + rightIn(due, 16, 17);
}

QString invoicePickerCaption()
{
    return invoicePickerLine(QStringLiteral("Date"), QStringLiteral("Vendor Invoice"), QStringLiteral("Amount"),
                             QStringLiteral("Amt Due"));
}

// The cut-off day itself is included: on 31 March of a common year, invoices from 31 December on
// are listed. Without an ORDER BY the lines come as the database returns them.
QStringList recentVendorInvoiceLines(data::Connection& connection, const QString& vendorName,
                                     const QDate& today)
{
    // The name is bound, a "%" or "_" in it that character.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DateCreated, Invoice, TotalAmnt, TotalDue FROM VendorInvoices "
                       "WHERE %1 AND DateSort >= ?")
            .arg(data::likeCondition(QStringLiteral("VendorName"))),
        {data::likeContaining(vendorName), us::dateSort(today.addDays(-90))});
    QStringList lines;
    for (int i = 0; i < r.rows.size(); ++i)
        lines << invoicePickerLine(r.text(i, QStringLiteral("DateCreated")), r.text(i, QStringLiteral("Invoice")),
                                   r.text(i, QStringLiteral("TotalAmnt")), r.text(i, QStringLiteral("TotalDue")));
    return lines;
}

std::optional<QString> pickedInvoiceNumber(const QString& line)
{
    // Runs of padding blanks count as one separator, so "01/05/24 VI-12 ..." gives VI-12. This
    // needs a date and a number that contain no blanks themselves.
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    return words.at(1);
}

QString storedReturnLink(data::Connection& connection, const QString& strNumber)
{
    const data::QueryResult r =
        connection.query(QStringLiteral("SELECT Invoice FROM VendorReturns WHERE strNumber = ?"), {strNumber});
    // Both the empty text for a missing return and the blank for an unset link trim to nothing, so
    // touchedInvoices skips either.
    if (r.isEmpty())
        return {};
    const QVariant v = r.rows.first().value(0);
    return v.isNull() ? forms::kBlank : v.toString();
}

QStringList touchedInvoices(const QStringList& links)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& l : links) {
        // "VI-12 ", "vi-12", " " and "VI-7" come out as VI-12 and VI-7: the first spelling wins,
        // trimmed.
        const QString t = l.trimmed();
        // The database compares display numbers ignoring case.
        if (t.isEmpty() || seen.contains(t.toLower()))
            continue;
        seen.insert(t.toLower());
        out << t;
    }
    return out;
}

} // namespace qm::purchasing
