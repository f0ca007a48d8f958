/*
 * Writes a vendor invoice as one RTF text, appended from top to bottom in the order it is read:
 * company head, address block, item rows under a heading, totals and footer. The columns are made
 * by padding and cutting text to fixed widths, so the address lines, the heading and the rule
 * share a width of 69 characters. Values from the invoice, the company data and the footer pass
 * through esc(), because braces and backslashes would otherwise be read as RTF commands.
 */
#include "purchasing/vendorinvoiceprint.h"

#include "platform/rtftext.h"

namespace qm::purchasing {

namespace {

using rtf::esc;
using rtf::kPar;
using rtf::tabs;
using rtf::withoutParentheses;

// The space at the end closes the last control word and is not printed; without it the heading's
// first letters would run into the command.
const QString kHeadingStart = QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ");

} // namespace

// The widths 10, 10, 21, 6, 11 and 11 add up to 69.
QString vendorInvoiceItemHeading()
{
    return forms::leftField(QStringLiteral("ITEM"), 10, 10) + forms::leftField(QStringLiteral("NUMBER"), 10, 10)
        + forms::leftField(QStringLiteral("DESCRIPTION"), 21, 21) + forms::rightField(QStringLiteral("QTY"), 6, 6)
        + forms::rightField(QStringLiteral("PRICE"), 11, 11) + forms::rightField(QStringLiteral("AMOUNT"), 11, 11);
}

QStringList vendorBlockLines(const VendorInvoicePrintHeader& h)
{
    // The first two columns take 30 and 24 characters, so the third begins at column 55 and has 15
    // left before the cut at 69.
    auto line = [](const QString& a, const QString& b, const QString& c) {
        return (forms::leftField(a, 29, 30) + forms::leftField(b, 23, 24) + c).left(69);
    };
    // An order without a ship-to city gets two spaces here, so no lone comma is printed.
    const QString shipSeparator =
        h.shipCity.trimmed().isEmpty() ? QStringLiteral("  ") : QStringLiteral(", ");
    return {
        line(h.vendorName, h.shipName, kVendorInvoiceNumberLabel + h.invoice),
        line(h.address, h.shipAddress, h.purchaseTerms),
        line(h.city + QStringLiteral(", ") + h.state, h.shipCity + shipSeparator + h.shipState, h.shippingMethod),
        line(h.postalCode + QStringLiteral("  ") + h.country,
             h.shipPostalCode + QStringLiteral("  ") + h.shipCountry, QString()),
    };
}

QString vendorInvoicePrintout(const VendorInvoicePrintHeader& header, const QList<forms::PrintItem>& items,
                              const forms::PrintCompany& company, const QStringList& footer)
{
    QString d;
    // Only a size estimate that saves reallocations; a longer text still fits.
    d.reserve(4096 + 96 * int(items.size()));

    d += QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader();
    d += QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ");
    d += esc(company.name.toUpper()) + QStringLiteral("   ");
    d += esc(company.name2) + tabs(5) + QStringLiteral("VENDOR INVOICE\\plain\\f2\\fs20\\cf0");
    d += kPar + esc(company.address1) + QLatin1Char(' ') + esc(company.address2) + QLatin1Char(' ');
    d += kPar + esc(company.city) + QLatin1Char(' ') + esc(company.state) + QStringLiteral(", ")
        + esc(company.postalCode) + QLatin1Char(' ') + esc(company.country) + QLatin1Char(' ');
    d += kPar + QStringLiteral("Phone ~ ") + esc(withoutParentheses(company.phoneMain)) + QStringLiteral("   ");
    // Trimmed first, so a fax number of blanks leaves out the label as well.
    const QString fax = withoutParentheses(company.phoneFax).trimmed();
    if (!fax.isEmpty())
        d += QStringLiteral("Fax ~ ") + esc(fax);

    const QString number = QStringLiteral("Vendor Invoice # ") + esc(header.invoice);
    const QString email = company.email.trimmed();
    d += kPar;
    // Without an email three more tabs take its place and keep the number on the right. The web
    // site and date below work the same way.
    if (email.isEmpty())
        d += tabs(7) + number;
    else
        d += QStringLiteral("Email: ") + esc(email) + tabs(4) + number;

    const QString web = company.webSite.trimmed();
    d += kPar;
    if (web.isEmpty())
        d += tabs(7) + QStringLiteral("Date: ") + esc(header.date);
    else
        d += esc(web) + tabs(5) + QStringLiteral("Date: ") + esc(header.date);

    d += QStringLiteral("\\par");
    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b VENDER: \\plain\\f2\\fs20\\cf0 ") + tabs(4)
        + QStringLiteral("\\plain\\f2\\fs20\\cf0\\b SHIP TO:\\plain\\f4\\fs20\\cf0");
    for (const QString& line : vendorBlockLines(header))
        d += kPar + esc(line);
    d += kPar;
    d += kPar + QString(69, QLatin1Char('_'));
    d += kHeadingStart + vendorInvoiceItemHeading();
    d += kPar;

    int row = 0;
    for (const forms::PrintItem& item : items) {
        ++row;
        d += kPar + esc(forms::itemLine(item));
        // The heading comes back after rows 23, 80, 137, ...
        if (row >= 23 && (row - 23) % 57 == 0)
            d += kHeadingStart + vendorInvoiceItemHeading() + kPar;
    }

    d += QStringLiteral("\\par");
    const QList<QPair<QString, QString>> totals = {
        {QStringLiteral("Sub Total "), header.subTotal},
        {QStringLiteral("Discount  "), header.discount},
        {QStringLiteral("Shipping  "), header.shipping},
        {QStringLiteral("Sales Tax "), header.salesTax},
        {QStringLiteral("TOTAL "), header.totalAmnt},
    };
    for (const auto& [label, amount] : totals)
        d += kPar + esc(forms::totalsLine(label, amount));
    // Short invoices are filled up to 22 rows so that the footer keeps its place: 5 items give 17
    // empty paragraphs, 22 or more give none.
    if (row <= 22)
        d += kPar.repeated(22 - row);

    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, QLatin1Char('_'));
    d += QStringLiteral("\\par \\plain\\f3\\fs20\\cf0");
    // The first footer line switches to centred text, which stays in force until the \pard after
    // the loop.
    for (int i = 0; i < footer.size(); ++i) {
        d += i == 0 ? QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 ") : kPar;
        d += esc(footer.at(i));
    }
    d += QStringLiteral("\\par \\pard\\plain\\f2\\fs20");
    // This brace closes the group opened at the very start of the document.
    d += QStringLiteral("\\par }");
    return d;
}

QString vendorInvoicePrintoutCaption(const QString& displayNumber)
{
    return QStringLiteral("Vendor Invoice # ") + displayNumber;
}

QStringList vendorInvoicePrintFooter(const QString& companyName)
{
    // Without the file the printout has its own three lines, not the window's.
    return forms::readFooter(QString::fromLatin1(kVendorInvoiceFooterFile), companyName);
}

} // namespace qm::purchasing
