#pragma once
// The receipt printout: one RTF document with the company block, the title
// RECEIPT, the customer block, the Courier item table with its totals and
// the centred footer. Record texts are escaped; cuts and alignments are
// counted on the plain texts. Plain functions.
#include "forms/invoiceprint.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::sales {

// The receipt's texts as its window shows them.
struct ReceiptPrintHeader {
    QString receipt; // display number, R-12
    QString date;
    QString customerName;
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

// The footer: the three lines of the footer file, or the default lines.
struct ReceiptFooter {
    QStringList lines;
    bool isDefault = false; // the first default line ends in CR LF
};

// "ITEM      NUMBER    DESCRIPTION             QTY      PRICE     AMOUNT"
QString receiptItemHeading();

// The footer file of the program folder, else the defaults with the
// company name ("Please make checks payable to " + name, ...).
ReceiptFooter receiptFooter(const QString& companyName);

QString receiptPrintout(const ReceiptPrintHeader& header, const QList<forms::PrintItem>& items,
                        const forms::PrintCompany& company, const ReceiptFooter& footer);

// "Receipt # " + display number.
QString receiptPrintoutCaption(const QString& receipt);

} // namespace qm::sales
