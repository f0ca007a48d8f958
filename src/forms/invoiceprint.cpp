/*
 * Builds the printed form of a sales document as one RTF string. documentPrintout writes the page
 * from top to bottom: company head, customer and shipping block, item rows, totals, filler lines
 * and footer. The building blocks lay out plain text in fixed columns by padding with spaces, and
 * escaping follows only once a line is complete. invoicePrintout supplies the invoice's labels and
 * totals, while the company data come from the default cache and the footer from a file or
 * built-in lines.
 */
#include "forms/invoiceprint.h"

#include "app/defaultcache.h"
#include "app/scramble.h"
#include "platform/rtftext.h"
#include "platform/textfile.h"
#include "print/companyname.h"

namespace qm::forms {

namespace {

using rtf::esc;
using rtf::kPar;
using rtf::tabs;
using rtf::withoutParentheses;

// \plain resets the character formatting, so this also ends the bold of the title line before it.
const QString kBody = QStringLiteral("\\plain\\f2\\fs20\\cf0");
const QString kHeadingStart = QStringLiteral("\\par \\plain\\f4\\fs20\\cf0 ");

} // namespace

PrintCompany printCompanyFromCache()
{
    // The element numbers are positions in the cached company record and are not continuous: 10 is
    // passed over between the main phone and the fax.
    PrintCompany c;
    c.name = app::companyElement(1);
    c.name2 = app::companyElement(2);
    c.address1 = app::companyElement(3);
    c.address2 = app::companyElement(4);
    c.city = app::companyElement(5);
    c.state = app::companyElement(6);
    c.postalCode = app::companyElement(7);
    c.country = app::companyElement(8);
    c.phoneMain = app::companyElement(9);
    c.phoneFax = app::companyElement(11);
    c.email = app::companyElement(12);
    c.webSite = app::companyElement(13);
    return c;
}

// ---- Building blocks -------------------------------------------------------

QString leftField(const QString& text, int cut, int width)
{
    // Keeps the first `cut` characters, then pads to `width`. With a cut one below the width a
    // blank is sure to separate the columns: cut 9, width 10 turns "Widget" into the word and four
    // spaces. qMax keeps the padding from going negative when the cut exceeds the width.
    const QString t = text.left(cut);
    return t + QString(qMax(0, width - int(t.size())), QLatin1Char(' '));
}

QString rightField(const QString& text, int cut, int width)
{
    // The mirror of leftField: the blanks go in front, so numbers line up on their last character.
    // "12" with cut 5 and width 6 gets four blanks before it.
    const QString t = text.left(cut);
    return QString(qMax(0, width - int(t.size())), QLatin1Char(' ')) + t;
}

QStringList customerBlockLines(const PrintHeader& h)
{
    auto line = [](const QString& a, const QString& b, const QString& c) {
        // Two columns of 30 and 24 characters leave the third 17 of the 71, so "PO# " is followed
        // by at most 13 characters of the number.
        return (leftField(a, 29, 30) + leftField(b, 23, 24) + c).left(71);
    };
    // Without a shipping city a comma would stand alone before the state, so two blanks take its
    // place.
    const QString shipSeparator =
        h.shipCity.trimmed().isEmpty() ? QStringLiteral("  ") : QStringLiteral(", ");
    return {
        line(h.customerName, h.shipName, QStringLiteral("PO# ") + h.poNumber),
        line(h.address, h.shipAddress, h.purchaseTerms),
        line(h.city + QStringLiteral(", ") + h.state, h.shipCity + shipSeparator + h.shipState,
             h.shippingMethod),
        line(h.postalCode + QStringLiteral("  ") + h.country,
             h.shipPostalCode + QStringLiteral("  ") + h.shipCountry, QString()),
    };
}

QString itemLine(const PrintItem& item)
{
    // The widths 10 + 10 + 21 + 6 + 11 + 11 make 69 characters, the same 69 that totalsLine and
    // the rule above the items use. Changing one width means changing those and itemHeading with
    // it.
    return leftField(item.itemName, 9, 10) + leftField(item.itemNumber, 9, 10)
        + leftField(item.description, 20, 21) + rightField(item.quantity, 5, 6)
        + rightField(item.unitPrice, 10, 11) + rightField(item.amount, 10, 11);
}

QString totalsLine(const QString& label, const QString& amount)
{
    const QString set = label + rightField(amount, 10, 10);
    // The cut is the text's own length, so this step only pads. The amount ends in column 69,
    // under the item amounts, whatever the length of the label: "Sub Total " plus 10 characters is
    // moved right by 49 blanks.
    return rightField(set, int(set.size()), 69);
}

QString itemHeading()
{
    return QStringLiteral(
        "ITEM        NUMBER      DESCRIPTION         QTY      PRICE     AMOUNT");
}

// ---- The document -----------------------------------------------------------

QString documentPrintout(const PrintoutLayout& layout, const PrintCompany& company,
                         const PrintHeader& header, const QList<PrintItem>& items,
                         const QStringList& footer)
{
    QString d;
    // Only a size estimate to save reallocations; a longer document still grows as needed.
    d.reserve(4096 + 96 * int(items.size()));

    // Opens the RTF group that the last line of this function closes. The title, number label,
    // party label and heading of the layout go in unescaped, so they have to be valid RTF text
    // already; company, header, item and footer values pass through esc.
    d += QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720") + rtf::printoutHeader();
    d += QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ");
    d += esc(company.name.toUpper()) + QStringLiteral("   ");
    d += esc(company.name2) + tabs(5) + layout.title + kBody;
    d += kPar + esc(company.address1) + QLatin1Char(' ') + esc(company.address2) + QLatin1Char(' ');
    d += kPar + esc(company.city) + QLatin1Char(' ') + esc(company.state) + QStringLiteral(", ")
        + esc(company.postalCode) + QLatin1Char(' ') + esc(company.country) + QLatin1Char(' ');
    d += kPar + QStringLiteral("Phone ~ ") + esc(withoutParentheses(company.phoneMain))
        + QStringLiteral("   ");
    // Trimmed first, because a field holding just a blank should not print an empty "Fax ~" label.
    const QString fax = withoutParentheses(company.phoneFax).trimmed();
    if (!fax.isEmpty())
        d += QStringLiteral("Fax ~ ") + esc(fax);

    const QString email = company.email.trimmed();
    d += kPar;
    // The document number stands on the right of this line. With an email on the left fewer tabs
    // are needed, 4 instead of 7, and the date line below does the same with 5 for a web address.
    if (email.isEmpty())
        d += tabs(7) + layout.numberLabel + esc(header.number);
    else
        d += QStringLiteral("Email: ") + esc(email) + tabs(4) + layout.numberLabel + esc(header.number);

    const QString web = company.webSite.trimmed();
    d += kPar;
    if (web.isEmpty())
        d += tabs(7) + QStringLiteral("Date: ") + esc(header.date);
    else
        d += esc(web) + tabs(5) + QStringLiteral("Date: ") + esc(header.date);

    d += QStringLiteral("\\par");
    const QString heading = layout.heading.isEmpty() ? itemHeading() : layout.heading;
    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0\\b ")
        + (layout.partyLabel.isEmpty() ? QStringLiteral("CUSTOMER: ") : layout.partyLabel)
        + QStringLiteral("\\plain\\f2\\fs20\\cf0 ") + tabs(4)
        + QStringLiteral("\\plain\\f2\\fs20\\cf0\\b SHIP TO:\\plain\\f4\\fs20\\cf0");
    // Lines given by the layout replace the customer block as a whole; they are not mixed with it.
    for (const QString& line : layout.partyLines.isEmpty() ? customerBlockLines(header) : layout.partyLines)
        d += kPar + esc(line);
    d += kPar;
    d += kPar + QString(69, QLatin1Char('_'));
    d += kHeadingStart + heading;
    d += kPar;

    int row = 0;
    for (const PrintItem& item : items) {
        ++row;
        // Escaping comes after the padding: escape sequences lengthen the text and would shift the
        // columns if they were counted.
        d += kPar + esc(itemLine(item));
        // The heading comes back after row 23, 80, 137, ...
        if (row >= 23 && (row - 23) % 57 == 0)
            d += kHeadingStart + heading + kPar;
    }

    d += QStringLiteral("\\par");
    for (const TotalsRow& t : layout.totals) {
        d += kPar;
        // A row with both texts empty still gets its paragraph, which lets a layout put a blank
        // line among the totals.
        if (!t.first.isEmpty() || !t.second.isEmpty())
            d += esc(totalsLine(t.first, t.second));
    }
    // Fills short documents so that the footer keeps its height: with fillTo 22 and 5 items, 17
    // empty paragraphs follow the totals. The test keeps the count from going negative for longer
    // lists.
    if (row <= layout.fillTo)
        d += kPar.repeated(layout.fillTo - row);

    d += QStringLiteral("\\par \\plain\\f2\\fs20\\cf0 ") + QString(79, QLatin1Char('_'));
    d += QStringLiteral("\\par \\plain\\f3\\fs20\\cf0");
    for (int i = 0; i < footer.size(); ++i) {
        // The first footer line switches to centred paragraphs with \qc, and the later ones
        // inherit that until the \pard after the loop resets it.
        d += i == 0 ? QStringLiteral("\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 ") : kPar;
        d += esc(footer.at(i));
    }
    d += QStringLiteral("\\par \\pard\\plain\\f2\\fs20");
    d += QStringLiteral("\\par }");
    return d;
}

// ---- Invoice ---------------------------------------------------------------

QString invoicePrintout(const PrintHeader& header, const QList<PrintItem>& items,
                        const PrintCompany& company, const QStringList& footer)
{
    // heading, partyLabel and partyLines are not set here, so documentPrintout falls back to the
    // item heading, "CUSTOMER: " and the customer block.
    PrintoutLayout layout;
    layout.title = QStringLiteral("INVOICE");
    layout.numberLabel = QStringLiteral("Invoice # ");
    layout.totals = {
        {QStringLiteral("Sub Total "), header.subTotal},
        {QStringLiteral("Discount  "), header.discount},
        {QStringLiteral("Shipping  "), header.shipping},
        {QStringLiteral("Sales Tax "), header.salesTax},
        {QStringLiteral("TOTAL "), header.totalAmnt},
    };
    layout.fillTo = 22;
    return documentPrintout(layout, company, header, items, footer);
}

QString invoicePrintoutCaption(const QString& displayNumber)
{
    return QStringLiteral("Invoice # ") + displayNumber;
}

// ---- Footer ----------------------------------------------------------------

QString companyNameFromCaption(const QString& caption)
{
    return print::companyNameFromCaption(caption);
}

QStringList defaultFooter(const QString& companyName)
{
    // Three lines, as many as readFooter takes from a file at most.
    return {QStringLiteral("Please make checks payable to ") + companyName,
            QStringLiteral("Premium is due upon delivery"),
            QStringLiteral("THANK YOU FOR YOUR BUSINESS")};
}

QStringList readFooter(const QString& fileName, const QString& companyName)
{
    const QString path = files::inProgramFolder(fileName);
    if (!files::exists(path))
        return defaultFooter(companyName);
    const auto lines = files::readLines(path);
    // An unreadable or empty file counts like a missing one, so the printout gets the default
    // lines in each case.
    if (!lines || lines->isEmpty())
        return defaultFooter(companyName);
    QStringList footer;
    // Lines after the third are ignored, and a shorter file gives a shorter footer that is not
    // topped up from the defaults. The file holds its lines scrambled, so each is converted before
    // use.
    for (int i = 0; i < 3 && i < lines->size(); ++i)
        footer << app::unscrambled(lines->at(i));
    return footer;
}

} // namespace qm::forms
