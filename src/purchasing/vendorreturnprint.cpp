/*
 * Builds the printout of a vendor return as a single RTF string, appended strictly from top to
 * bottom. Formatting carries over from one piece to the next, so moving a block can change how its
 * neighbours look. The item table relies on a fixed-width font for its columns, and short returns
 * are padded with empty paragraphs to hold the footer in place. The footer lines are passed in by
 * the caller, who can get them from the function at the end.
 */
#include "purchasing/vendorreturnprint.h"

#include "platform/rtftext.h"
#include "print/footermessages.h"

namespace qm::purchasing {

namespace {

using rtf::esc;
using rtf::kPar;
using rtf::tabs;
using rtf::withoutParentheses;

} // namespace

QString vendorReturnItemHeading()
{
    return QStringLiteral("ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT");
}

QString vendorReturnPrintout(const VendorReturnPrint& h, const QList<forms::PrintItem>& items,
                             const forms::PrintCompany& company, const QStringList& footer)
{
    QString d;
    d.reserve(4096 + 96 * int(items.size()));

    // Company block, bold up to the title.
    d += QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader();
    // \plain drops bold, font and size together, so each use is followed by the font and size
    // again; \fs20 is 10 points.
    d += QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ");
    d += esc(company.name.toUpper()) + QStringLiteral("   ");
    d += esc(company.name2) + tabs(5) + QStringLiteral("VENDOR RETURN\\plain\\f2\\fs20\\cf0");
    d += kPar + esc(company.address1) + u' ' + esc(company.address2) + u' ';
    d += kPar + esc(company.city) + u' ' + esc(company.state) + QStringLiteral(", ") + esc(company.postalCode)
        + u' ' + esc(company.country) + u' ';
    d += kPar + QStringLiteral("Phone ~ ") + esc(withoutParentheses(company.phoneMain)) + QStringLiteral("   ");
    const QString fax = withoutParentheses(company.phoneFax).trimmed();
    if (!fax.isEmpty())
        d += QStringLiteral("Fax ~ ") + esc(fax);
    const QString email = company.email.trimmed();
    d += kPar;
    // Without an email the line starts empty and takes seven tabs instead of four, so that the
    // label still lands towards the right.
    if (email.isEmpty())
        d += tabs(7) + QStringLiteral("Vendor Return # ");
    else
        d += QStringLiteral("Email: ") + esc(email) + tabs(4) + QStringLiteral("Vendor Return # ");
    d += esc(h.number);
    const QString web = company.webSite.trimmed();
    d += kPar;
    if (web.isEmpty())
        d += tabs(7) + QStringLiteral("Date: ");
    else
        d += esc(web) + tabs(5) + QStringLiteral("Date: ");
    d += esc(h.date) + QStringLiteral("\\par");

    // Vendor block.
    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b VENDOR: \\plain\\f2\\fs20\\cf0");
    // The vendor lines are cut to 71 characters before escaping, since a later cut could split an
    // escape sequence. City and state share the 71 with their separator.
    d += kPar + esc(h.vendorName.left(71));
    d += kPar + esc(h.address.left(71));
    d += kPar + esc((h.city + QStringLiteral(", ") + h.state).left(71));
    d += kPar + esc((h.postalCode + QStringLiteral("  ") + h.country).left(71));
    d += kPar;

    // Item table in Courier New.
    d += QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + QString(69, u'_');
    d += kPar + vendorReturnItemHeading();
    d += kPar;
    int rows = 0;
    for (const forms::PrintItem& item : items) {
        ++rows;
        d += kPar + esc(forms::itemLine(item));
        // The heading comes back where a new page is expected: after row
        // 23, 80, 137, ...
        if (rows >= 23 && (rows - 23) % 57 == 0)
            d += QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ") + vendorReturnItemHeading() + kPar;
    }
    d += QStringLiteral("\\par");

    const QPair<QString, QString> totals[] = {
        {QStringLiteral("Sub Total "), h.subTotal}, {QStringLiteral("Discount  "), h.discount},
        {QStringLiteral("Shipping  "), h.shipping}, {QStringLiteral("Sales Tax "), h.salesTax},
        {QStringLiteral("TOTAL "), h.totalAmnt},
    };
    for (const auto& [label, value] : totals)
        d += kPar + esc(forms::totalsLine(label, value));
    // Up to 22 items, items and filler together come to 22 lines: 5 items get 17 empty paragraphs,
    // none get 22. From 23 on there is no filler and the footer moves down.
    if (rows <= 22)
        d += kPar.repeated(22 - rows);

    // Footer.
    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, u'_');
    d += QStringLiteral("\\par \\plain\\f3\\fs20\\cf0");
    // Only the first line sets centring; later ones inherit it until the \pard below resets the
    // paragraph.
    for (int i = 0; i < footer.size(); ++i)
        d += (i == 0 ? QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 ") : kPar) + esc(footer.at(i));
    d += QStringLiteral("\\par \\pard\\plain\\f2\\fs20");
    d += QStringLiteral("\\par }");
    return d;
}

QString vendorReturnPrintoutCaption(const QString& displayNumber)
{
    return QStringLiteral("Vendor Return # ") + displayNumber;
}

QStringList vendorReturnFooter(const QString& companyName)
{
    const print::FooterFile f = print::readFooterFile(print::footerFilePath(print::FooterKind::VendorReturn));
    // Any status other than Read, not just a missing file, gives the default lines.
    if (f.status == print::FooterFile::Status::Read)
        return f.lines;
    return print::defaultFooterLines(print::FooterKind::VendorReturn, companyName);
}

} // namespace qm::purchasing
