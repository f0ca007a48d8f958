/*
 * Supplies the credit memo window with its search boxes, the fixed-width lines of its invoice
 * picker, and the RTF text and footer of its printout. The functions share no changing state: what
 * they need arrives as arguments, from the connection passed in, or from the footer file. The
 * picker part depends on one column layout: invoicePickerLine writes it, the heading reuses it,
 * and invoiceOfPickerLine cuts the invoice number back out of it. For a printout the caller gets
 * the footer lines first and hands them to creditMemoPrintout, which builds the text from top to
 * bottom in one string.
 */
#include "sales/creditmemorules.h"

#include "app/currencyentry.h"
#include "app/filters.h"
#include "platform/money.h"
#include "platform/rtftext.h"
#include "platform/likepattern.h"
#include "platform/usformat.h"
#include "print/footermessages.h"
#include "forms/invoiceamounts.h"

#include <QHash>

namespace qm::sales {

namespace {

using rtf::esc;
using rtf::kPar;
using rtf::tabs;
using rtf::withoutParentheses;

// The amount as stored when it is numeric, else nothing.
QString numericOrEmpty(const QString& text)
{
    return forms::amountValue(text) ? text : QString();
}

} // namespace

// ---- Search ------------------------------------------------------------------

QList<forms::SearchBox> creditMemoSearchBoxes()
{
    // The last argument defaults to false, so only the customer and received-by boxes are marked
    // as combos. The names given here are also the keys of creditMemoSearchToolTip, so a renamed
    // box has to be renamed there too.
    auto box = [](const char* name, const char* column, const char* caption, bool combo = false) {
        return forms::SearchBox{QString::fromLatin1(name), QString::fromLatin1(column),
                         QString::fromLatin1(caption), combo};
    };
    return {
        box("ComboCustomerNameSearch", "CustomerName", "Customer", true),
        box("TextAddressSearch", "Address", "Address"),
        box("TextCitySearch", "City", "City"),
        box("TextStateProvinceSearch", "StateProvince", "State"),
        box("TextPostalCodeSearch", "PostalCode", "Postal Code"),
        box("TextCountrySearch", "Country", "Country"),
        box("TextPhoneNumberSearch", "PhoneNumber", "Phone"),
        box("TextCreditMemoSearch", "CreditMemo", "Credit Memo"),
        box("TextDateCreatedSearch", "DateCreated", "Date"),
        box("TextNotesSearch", "Notes", "Notes"),
        box("ComboReceivedBySearch", "ReceivedBy", "Received By", true),
    };
}

QString creditMemoSearchToolTip(const QString& boxName)
{
    // Built on the first call and kept for later ones.
    static const QHash<QString, QString> tips = {
        {QStringLiteral("ComboCustomerNameSearch"), QStringLiteral("Name - Last Name, First Name Middle Name")},
        {QStringLiteral("TextAddressSearch"), QStringLiteral("Address")},
        {QStringLiteral("TextCitySearch"), QStringLiteral("City")},
        {QStringLiteral("TextStateProvinceSearch"), QStringLiteral("State Province")},
        {QStringLiteral("TextPostalCodeSearch"), QStringLiteral("Postal Code")},
        {QStringLiteral("TextCountrySearch"), QStringLiteral("Country")},
        {QStringLiteral("TextPhoneNumberSearch"), QStringLiteral("Phone Number")},
        {QStringLiteral("TextCreditMemoSearch"), QStringLiteral("Invoice")},
        {QStringLiteral("TextDateCreatedSearch"), QStringLiteral("Date of Invoice")},
        {QStringLiteral("ComboReceivedBySearch"), QStringLiteral("Received By")},
    };
    // A name without an entry gives an empty string. TextNotesSearch is such a box.
    return tips.value(boxName);
}

// ---- Invoice picker -----------------------------------------------------------

QString invoicePickerLine(const QString& date, const QString& invoice, const QString& amount,
                          const QString& due)
{
    // The fields take 9 + 15 + 17 + 17 = 58 characters, so the invoice starts at column 9 and the
    // amount at column 24. Changing the first two widths means changing invoiceOfPickerLine as
    // well.
    return forms::leftField(date, 8, 9) + forms::leftField(invoice, 14, 15) + forms::rightField(amount, 16, 17)
        + forms::rightField(due, 16, 17);
}

QString invoicePickerHeading()
{
    // Going through the same function keeps the captions above their columns when a width changes.
    return invoicePickerLine(QStringLiteral("Date"), QStringLiteral("Invoice"), QStringLiteral("Amount"),
                             QStringLiteral("Amt Due"));
}

QStringList invoicePickerLines(data::Connection& connection, const QString& customer, const QDate& today)
{
    // The heading always takes index 0, so invoices start at index 1. The window relies on this to
    // tell them apart.
    QStringList lines{invoicePickerHeading()};
    // The values are bound in the order of the conditions: the name pattern, then the date. The
    // comparison is strict, so an invoice dated exactly 90 days before today is left out and one
    // dated 89 days before is kept.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DateCreated, Invoice, TotalAmnt, TotalDue FROM Invoices "
                       "WHERE %1 AND (DateSort > ?) ORDER BY rowid")
            .arg(data::likeCondition(QStringLiteral("CustomerName"))),
        {data::likeContaining(customer), us::dateSort(today.addDays(-90))});
    // A stored amount that fails the numeric test leaves its column blank, but the invoice is
    // still listed and can be chosen.
    for (int i = 0; i < r.rows.size(); ++i)
        lines << invoicePickerLine(r.text(i, QStringLiteral("DateCreated")), r.text(i, QStringLiteral("Invoice")),
                                   numericOrEmpty(r.text(i, QStringLiteral("TotalAmnt"))),
                                   numericOrEmpty(r.text(i, QStringLiteral("TotalDue"))));
    return lines;
}

// Takes columns 9 to 23. For a line that starts "01/05/24 I-1042" it skips the eight date
// characters and the gap and gives "I-1042". The heading gives "Invoice", so the caller has to
// rule that row out itself.
QString invoiceOfPickerLine(const QString& line)
{
    // By column, so that a blank date does not shift the words.
    return line.mid(9, 15).trimmed();
}

// ---- Amount boxes ---------------------------------------------------------------

// ---- Printout -------------------------------------------------------------------

QString creditMemoItemHeading()
{
    // The columns start at 0, 10, 20, 44, 53 and 63. The spaces are part of the layout and must
    // stay in step with the item lines printed below.
    return QStringLiteral("ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT");
}

QString creditMemoPrintout(const forms::PrintHeader& h, const QList<forms::PrintItem>& items, const forms::PrintCompany& company,
                           const QStringList& footer)
{
    QString d;
    // Only a size hint to save reallocations: ten items reserve 4096 + 960 = 5056 characters, and
    // a longer text still grows.
    d.reserve(4096 + 96 * int(items.size()));

    // The brace opened here is closed by the last append of the function; everything between has
    // to keep its braces balanced.
    d += QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader();
    // Bold starts here and ends with the \plain after "CREDIT MEMO". The space at the end closes
    // the control word and is not printed.
    d += QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ");
    // Stored text goes through esc before it joins the RTF, since a raw backslash or brace would
    // be read as markup.
    d += esc(company.name.toUpper()) + QStringLiteral("   ") + esc(company.name2) + tabs(5)
        + QStringLiteral("CREDIT MEMO\\plain\\f2\\fs20\\cf0") + kPar;
    d += esc(company.address1) + QLatin1Char(' ') + esc(company.address2) + QLatin1Char(' ') + kPar;
    d += esc(company.city) + QLatin1Char(' ') + esc(company.state) + QStringLiteral(", ") + esc(company.postalCode)
        + QLatin1Char(' ') + esc(company.country) + QLatin1Char(' ') + kPar;
    d += QStringLiteral("Phone ~ ") + esc(withoutParentheses(company.phoneMain)) + QStringLiteral("   ");
    // Without a fax number its label is dropped as well, while the phone label is printed in
    // either case.
    if (const QString fax = withoutParentheses(company.phoneFax).trimmed(); !fax.isEmpty())
        d += QStringLiteral("Fax ~ ") + esc(fax);
    d += kPar;
    // The memo number shares the line with the email. With no email, seven tabs stand in for the
    // text and its four tabs, which keeps the number on the right. The date and web site below
    // work the same way with seven and five.
    if (const QString email = company.email.trimmed(); email.isEmpty())
        d += tabs(7) + QStringLiteral("Credit Memo # ") + esc(h.number);
    else
        d += QStringLiteral("Email: ") + esc(email) + tabs(4) + QStringLiteral("Credit Memo # ") + esc(h.number);
    d += kPar;
    if (const QString web = company.webSite.trimmed(); web.isEmpty())
        d += tabs(7) + QStringLiteral("Date: ") + esc(h.date);
    else
        d += esc(web) + tabs(5) + QStringLiteral("Date: ") + esc(h.date);
    d += QStringLiteral("\\par");

    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b CUSTOMER: \\plain\\f2\\fs20\\cf0");
    // Four lines are printed even when fields are blank, so the block keeps its height. Each is
    // cut to 71 characters before esc runs; cutting afterwards could split an escape sequence.
    for (const QString& line : {h.customerName, h.address, h.city + QStringLiteral(", ") + h.state,
                                h.postalCode + QStringLiteral("  ") + h.country})
        d += kPar + esc(line.left(71));
    d += kPar;

    // The rule is 69 characters long, the width of the item heading under it.
    d += QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + QString(69, QLatin1Char('_'));
    d += QStringLiteral("\\par ") + creditMemoItemHeading();
    d += kPar;

    // Counts the printed items, both for repeating the heading and for the filling after the
    // totals.
    int count = 0;
    for (const forms::PrintItem& item : items) {
        ++count;
        d += kPar + esc(itemLine(item));
        // The heading comes back after row 23, 80, 137, ...
        if (count >= 23 && (count - 23) % 57 == 0)
            d += QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + creditMemoItemHeading() + kPar;
    }

    d += QStringLiteral("\\par");
    // The amounts are printed as the header holds them; nothing is added up here.
    const QList<QPair<QString, QString>> totals = {
        {QStringLiteral("Sub Total "), h.subTotal}, {QStringLiteral("Discount  "), h.discount},
        {QStringLiteral("Shipping  "), h.shipping}, {QStringLiteral("Sales Tax "), h.salesTax},
        {QStringLiteral("TOTAL "), h.totalAmnt},
    };
    for (const auto& [label, amount] : totals)
        d += kPar + esc(forms::totalsLine(label, amount));
    // Fills a short memo with empty paragraphs so that the footer stays at about the same height:
    // 5 items add 17, 22 items add none. Longer memos skip this.
    if (count <= 22)
        d += kPar.repeated(22 - count);

    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, QLatin1Char('_'));
    d += QStringLiteral("\\par \\plain\\f3\\fs20\\cf0");
    // Only the first footer line sets centring, which lasts for the following paragraphs until the
    // next \pard. An empty footer never turns it on.
    for (int i = 0; i < footer.size(); ++i) {
        d += i == 0 ? QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 ") : kPar;
        d += esc(footer.at(i));
    }
    // The \pard ends the centring before the text is closed.
    d += QStringLiteral("\\par \\pard\\plain\\f2\\fs20");
    d += QStringLiteral("\\par }");
    return d;
}

QString creditMemoPrintoutCaption(const QString& displayNumber)
{
    return QStringLiteral("Credit Memo # ") + displayNumber;
}

QStringList creditMemoFooter(const QString& companyName)
{
    // Every status other than Read leads to the default lines, the only place where companyName is
    // used. The lines of a file that was read are returned unchanged.
    const print::FooterFile f = print::readFooterFile(print::footerFilePath(print::FooterKind::CreditMemo));
    if (f.status != print::FooterFile::Status::Read)
        return print::defaultFooterLines(print::FooterKind::CreditMemo, companyName);
    return f.lines;
}

} // namespace qm::sales
