#pragma once
// The document printout of a transaction document as one RTF text: company
// block, title, number and date, customer and ship-to block, fixed-width
// item table, totals and the three-line footer. Every record text is escaped.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace qm::forms {

// Company elements 1-9 and 11-13 of the default-data cache.
struct PrintCompany {
    QString name;       // 1 CompanyName
    QString name2;      // 2 CompanyName2
    QString address1;   // 3
    QString address2;   // 4
    QString city;       // 5
    QString state;      // 6
    QString postalCode; // 7
    QString country;    // 8
    QString phoneMain;  // 9
    QString phoneFax;   // 11
    QString email;      // 12
    QString webSite;    // 13
};
// From the current cache (qm::app::companyElement).
PrintCompany printCompanyFromCache();

// Header values, as the window's fields show them or as the row stores them.
struct PrintHeader {
    QString number;        // display number, I-27
    QString date;          // MM/DD/YY
    QString customerName;
    QString address;
    QString city;
    QString state;
    QString postalCode;
    QString country;
    QString shipName;
    QString shipAddress;
    QString shipCity;
    QString shipState;
    QString shipPostalCode;
    QString shipCountry;
    QString poNumber;
    QString purchaseTerms;
    QString shippingMethod;
    QString subTotal;
    QString discount;
    QString shipping;
    QString salesTax;
    QString totalAmnt;
    QString totalPaid;     // billing statement only
    QString totalDue;      // billing statement only
};

// One item row as stored.
struct PrintItem {
    QString itemName;
    QString itemNumber;
    QString description;
    QString quantity;
    QString unitPrice;
    QString amount;
};

// ---- Building blocks -------------------------------------------------------

// First `cut` characters, then blanks up to `width` (left) or in front up to
// `width` (right).
QString leftField(const QString& text, int cut, int width);
QString rightField(const QString& text, int cut, int width);

// The four plain lines of the customer and ship-to block, each at most 71.
QStringList customerBlockLines(const PrintHeader& header);
// One 69-character item line.
QString itemLine(const PrintItem& item);
// "label" + amount right in 10, all right in 69.
QString totalsLine(const QString& label, const QString& amount);
// The item heading line (69 characters).
QString itemHeading();

// A totals line: label and amount, or both empty for an empty line.
using TotalsRow = QPair<QString, QString>;

// Everything that differs between the printouts built on this layout.
struct PrintoutLayout {
    QString title;            // "INVOICE", "BILLING"
    QString numberLabel;      // "Invoice # "
    QList<TotalsRow> totals;  // in order
    int fillTo = 22;          // item and filler lines together
    // The party block's bold label and its four plain lines, and the column
    // heading; empty: "CUSTOMER: ", customerBlockLines() and itemHeading().
    QString partyLabel;
    QStringList partyLines;
    QString heading;
};

// The whole document.
QString documentPrintout(const PrintoutLayout& layout, const PrintCompany& company,
                         const PrintHeader& header, const QList<PrintItem>& items,
                         const QStringList& footer);

// ---- Invoice ---------------------------------------------------------------

// The invoice printout: title INVOICE, five totals lines, filler to 22.
QString invoicePrintout(const PrintHeader& header, const QList<PrintItem>& items,
                        const PrintCompany& company, const QStringList& footer);

// Caption of the document window: "Invoice # " + display number.
QString invoicePrintoutCaption(const QString& displayNumber);

// ---- Footer ----------------------------------------------------------------

inline constexpr const char* kInvoiceFooterFile = "KQBUJVXZ.dat";

// The company name of the main-window caption: text before the first
// "  -  " (all of it when none), trimmed.
QString companyNameFromCaption(const QString& caption);
// The three default footer lines of the invoice and the billing statement.
QStringList defaultFooter(const QString& companyName);
// The first three lines of a footer file in the program folder, each
// unscrambled; the defaults when the file is missing, unreadable or empty.
// A file with fewer lines gives the lines it has.
QStringList readFooter(const QString& fileName, const QString& companyName);

// ---- Showing a printout ----------------------------------------------------

// Opens a finished printout in a new document window (frmRTF), captioned.
// A test may set an opener of its own in place of the window; nullptr goes
// back to the window.
using PrintoutOpener = std::function<void(const QString& caption, const QString& rtf)>;
void setPrintoutOpener(PrintoutOpener opener);
bool hasPrintoutOpener();
void showPrintout(const QString& caption, const QString& rtf);

} // namespace qm::forms
