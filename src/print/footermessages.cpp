/*
 * Maps each footer kind to its caption, settings file and default text, and moves its three lines
 * between disk and memory. One table ties kind, caption and file name together, and the lookups in
 * both directions go through it. Reading unscrambles what writing scrambled, and both hold the
 * line count at three.
 */
#include "print/footermessages.h"

#include "app/scramble.h"
#include "platform/textfile.h"

namespace qm::print {

namespace {

struct KindInfo {
    FooterKind kind;
    const char* caption;
    const char* file;
};

// Changing a file name here makes messages already saved under the old name read as Missing.
constexpr KindInfo kInfo[] = {
    {FooterKind::Invoice, "Invoice - Message Edit", "KQBUJVXZ.dat"},
    {FooterKind::Receipt, "Receipt - Message Edit", "MX34AQM7.dat"},
    {FooterKind::CreditMemo, "Credit Memo - Message Edit", "ALNQK2L7.dat"},
    {FooterKind::PurchaseOrder, "Purchase Order - Message Edit", "M4A3XQM7.dat"},
    {FooterKind::VendorInvoice, "Vendor Invoice - Message Edit", "MQM7X34A.dat"},
    {FooterKind::VendorReturn, "Vendor Return - Message Edit", "MM34XQA7.dat"},
    {FooterKind::MonthlyBilling, "Monthly Billing - Message Edit", "ZS5KLP39.dat"},
};

const KindInfo& info(FooterKind kind)
{
    for (const KindInfo& i : kInfo)
        if (i.kind == kind)
            return i;
    // Reached only by a value outside the enum, since the table has a row for every declared kind.
    return kInfo[0];
}

} // namespace

QString footerCaption(FooterKind kind)
{
    return QString::fromLatin1(info(kind).caption);
}

QString footerFileName(FooterKind kind)
{
    return QString::fromLatin1(info(kind).file);
}

QString footerFilePath(FooterKind kind)
{
    return files::inProgramFolder(footerFileName(kind));
}

std::optional<FooterKind> footerKindOf(const QString& caption)
{
    // The captions are distinct, so the order of kFooterKinds does not affect the result.
    for (FooterKind kind : kFooterKinds)
        if (caption == footerCaption(kind))
            return kind;
    return std::nullopt;
}

bool footerHasMessageBox(FooterKind kind)
{
    return kind != FooterKind::MonthlyBilling;
}

QStringList defaultFooterLines(FooterKind kind, const QString& companyName)
{
    const QString thanks = QStringLiteral("THANK YOU FOR YOUR BUSINESS");
    switch (kind) {
    case FooterKind::Invoice:
    case FooterKind::Receipt:
    case FooterKind::MonthlyBilling:
        return {QStringLiteral("Please make checks payable to ") + companyName,
                QStringLiteral("Premium is due upon delivery or date of policy"), thanks};
    case FooterKind::CreditMemo:
        return {companyName, QStringLiteral("Credit Refund"), thanks};
    case FooterKind::PurchaseOrder:
    case FooterKind::VendorInvoice:
    case FooterKind::VendorReturn:
        break;
    }
    // The empty middle line keeps the list at three entries, with the thanks in last place.
    return {companyName, QString(), thanks};
}

FooterFile readFooterFile(const QString& path)
{
    FooterFile out;
    // Checked before reading so that an absent file keeps the status Missing, while one that
    // exists but can't be read becomes Unreadable. In both cases lines stays empty.
    if (!files::exists(path))
        return out;
    const std::optional<QStringList> lines = files::readLines(path);
    if (!lines) {
        out.status = FooterFile::Status::Unreadable;
        return out;
    }
    out.status = FooterFile::Status::Read;
    // Lines after the third are ignored. A file with one line gives that line and two empty ones.
    for (int i = 0; i < 3; ++i)
        out.lines << (i < lines->size() ? app::unscrambled(lines->at(i)) : QString());
    return out;
}

bool writeFooterFile(const QString& path, const QStringList& lines, QString* error)
{
    QStringList stored;
    // Missing entries are scrambled as empty text too, and extra ones are dropped.
    for (int i = 0; i < 3; ++i)
        stored << app::scrambled(i < lines.size() ? lines.at(i) : QString());
    if (!files::writeLines(path, stored, error))
        return false;
    // Runs only after a successful write; its outcome does not change the returned value.
    files::setNormalAttributes(path);
    return true;
}

QString footerMessage(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace qm::print
