/*
 * Builds the printed receipt as one RTF string, appended strictly from top to bottom. The caller
 * first gets the footer from receiptFooter, then passes it to receiptPrintout along with texts
 * that are already formatted; no amount is computed here. Font, bold and centring carry over from
 * one piece to the next until a later control word resets them, so moving a piece can change the
 * look of those after it.
 */
#include "sales/receiptprint.h"

#include "platform/rtftext.h"
#include "platform/textfile.h"

namespace qm::sales {

namespace {

using rtf::esc;
using rtf::kPar;
using rtf::tabs;
using rtf::withoutParentheses;

// Ends without a space, so text put straight after it can be misread: a "5" would turn \cf0 into
// \cf05. Both uses put kPar next.
const QString kPlain = QStringLiteral("\\plain\\f2\\fs20\\cf0");
const QString kFooterFile = QStringLiteral("MX34AQM7.dat");

} // namespace

QString receiptItemHeading()
{
    return QStringLiteral("ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT");
}

ReceiptFooter receiptFooter(const QString& companyName)
{
    ReceiptFooter f;
    // The flag tells only whether the file exists; a file that is there but empty still counts as
    // not default.
    f.isDefault = !files::exists(files::inProgramFolder(kFooterFile));
    f.lines = forms::readFooter(kFooterFile, companyName);
    return f;
}

QString receiptPrintoutCaption(const QString& receipt)
{
    return QStringLiteral("Receipt # ") + receipt;
}

QString receiptPrintout(const ReceiptPrintHeader& h, const QList<forms::PrintItem>& items, const forms::PrintCompany& c,
                        const ReceiptFooter& footer)
{
    QString d;
    d.reserve(4096 + 96 * int(items.size()));

    // Company block and title.
    d += QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader();
    d += QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ");
    d += esc(c.name.toUpper()) + QStringLiteral("   ");
    d += esc(c.name2) + tabs(5) + QStringLiteral("RECEIPT") + kPlain;
    d += kPar + esc(c.address1) + u' ' + esc(c.address2) + u' ';
    d += kPar + esc(c.city) + u' ' + esc(c.state) + QStringLiteral(", ") + esc(c.postalCode) + u' '
        + esc(c.country) + u' ';
    d += kPar + QStringLiteral("Phone ~ ") + esc(withoutParentheses(c.phoneMain)) + QStringLiteral("   ");
    const QString fax = withoutParentheses(c.phoneFax).trimmed();
    if (!fax.isEmpty())
        d += QStringLiteral("Fax ~ ") + esc(fax);
    const QString email = c.email.trimmed();
    d += kPar;
    // Without an email, seven tabs stand in for its text and the four tabs, which keeps the
    // receipt number towards the right.
    if (email.isEmpty())
        d += tabs(7) + QStringLiteral("Receipt # ") + esc(h.receipt);
    else
        d += QStringLiteral("Email: ") + esc(email) + tabs(4) + QStringLiteral("Receipt # ") + esc(h.receipt);
    const QString web = c.webSite.trimmed();
    d += kPar;
    if (web.isEmpty())
        d += tabs(7) + QStringLiteral("Date: ") + esc(h.date);
    else
        d += esc(web) + tabs(5) + QStringLiteral("Date: ") + esc(h.date);
    d += QStringLiteral("\\par");

    // Customer block.
    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b CUSTOMER: ") + kPlain;
    // Each text is cut before esc runs, since a later cut could split an escape sequence. A blank
    // field still gets its paragraph, so the block keeps its height.
    for (const QString& line : {h.customerName, h.address, h.city + QStringLiteral(", ") + h.state,
                                h.postalCode + QStringLiteral("  ") + h.country})
        d += kPar + esc(line.left(69));
    d += kPar;

    // Item table in Courier New.
    d += QStringLiteral("\\par\\plain\\f4\\fs20\\cf0 ") + QString(69, u'_');
    d += kPar + receiptItemHeading();
    d += kPar;
    int count = 0;
    for (const forms::PrintItem& item : items) {
        ++count;
        d += kPar + esc(itemLine(item));
        // The heading comes back after line 23, 80, 137, ...
        if (count >= 23 && (count - 23) % 57 == 0)
            d += QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + receiptItemHeading() + kPar;
    }
    d += QStringLiteral("\\par");
    for (const auto& [label, value] : {std::pair{QStringLiteral("Sub Total "), h.subTotal},
                                       std::pair{QStringLiteral("Discount  "), h.discount},
                                       std::pair{QStringLiteral("Shipping  "), h.shipping},
                                       std::pair{QStringLiteral("Sales Tax "), h.salesTax},
                                       std::pair{QStringLiteral("TOTAL "), h.totalAmnt}})
        d += kPar + esc(forms::totalsLine(label, value));
    // Items and filler together make 22 paragraphs, so the footer keeps its depth on short
    // receipts: 5 items get 17 more. From 22 items on nothing is added.
    if (count < 22)
        d += kPar.repeated(22 - count);

    // Footer.
    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, u'_');
    d += QStringLiteral("\\par \\plain\\f3\\fs20\\cf0");
    // Only the first line sets \qc; the later ones inherit the centring until the \pard after the
    // loop.
    for (int i = 0; i < footer.lines.size(); ++i) {
        d += i == 0 ? QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 ") : kPar;
        d += esc(footer.lines.at(i));
        if (i == 0 && footer.isDefault)
            d += QStringLiteral("\r\n");
    }
    d += QStringLiteral("\\par \\pard\\plain\\f2\\fs20");
    d += QStringLiteral("\\par }");
    return d;
}

} // namespace qm::sales
