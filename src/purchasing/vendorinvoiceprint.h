#pragma once
// The vendor invoice printout as one RTF text: company block, VENDOR
// INVOICE with its number and date, vendor and ship-to block, the 69-column
// item table in Courier New, totals and the three footer lines. Record
// texts are escaped. Plain functions.
#include "forms/invoiceprint.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::purchasing {

// What the printout takes from the window's boxes, as they are shown.
struct VendorInvoicePrintHeader {
    QString invoice;        // display number, VI-12
    QString date;           // MM/DD/YY
    QString vendorName;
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
    QString purchaseTerms;
    QString shippingMethod;
    QString subTotal;
    QString discount;
    QString shipping;
    QString salesTax;
    QString totalAmnt;
};

// The label in front of the display number on the first address line.
inline const QString kVendorInvoiceNumberLabel = QStringLiteral("VI# ");

// The item heading (69 columns): ITEM at 1, NUMBER at 11, DESCRIPTION at 21,
// QTY, PRICE and AMOUNT ending at 47, 58 and 69.
QString vendorInvoiceItemHeading();
// The four lines of the vendor and ship-to block, each at most 69.
QStringList vendorBlockLines(const VendorInvoicePrintHeader& header);

// The whole document.
QString vendorInvoicePrintout(const VendorInvoicePrintHeader& header, const QList<forms::PrintItem>& items,
                              const forms::PrintCompany& company, const QStringList& footer);

// Caption of the document window: "Vendor Invoice # " + display number.
QString vendorInvoicePrintoutCaption(const QString& displayNumber);

// The footer file's first three lines unscrambled; without the file
// "Please make checks payable to " + company, "Premium is due upon
// delivery", "THANK YOU FOR YOUR BUSINESS".
QStringList vendorInvoicePrintFooter(const QString& companyName);

inline constexpr const char* kVendorInvoiceTaxFile = "V8LZVNAG.dat";
inline constexpr const char* kVendorInvoiceFooterFile = "MQM7X34A.dat";

} // namespace qm::purchasing
