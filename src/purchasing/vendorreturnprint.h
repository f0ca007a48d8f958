#pragma once
// The vendor return printout as one RTF text: the company block with the
// title VENDOR RETURN, the vendor block, the fixed-width item table, the
// totals under the amount column, filler lines and the footer. Record texts
// are escaped.
#include "forms/invoiceprint.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::purchasing {

// The return as the window's fields show it.
struct VendorReturnPrint {
    QString number; // VR-12
    QString date;
    QString vendorName;
    QString address;
    QString city;
    QString state;
    QString postalCode;
    QString country;
    QString subTotal;
    QString discount;
    QString shipping;
    QString salesTax;
    QString totalAmnt;
};

// "ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT"
QString vendorReturnItemHeading();

QString vendorReturnPrintout(const VendorReturnPrint& header, const QList<forms::PrintItem>& items,
                             const forms::PrintCompany& company, const QStringList& footer);

// "Vendor Return # " + display number.
QString vendorReturnPrintoutCaption(const QString& displayNumber);

// The footer file's three lines, unscrambled; without the file the company
// name, an empty line and "THANK YOU FOR YOUR BUSINESS".
QStringList vendorReturnFooter(const QString& companyName);

} // namespace qm::purchasing
