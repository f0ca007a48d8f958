#pragma once
// Footer messages: three lines per document kind, kept scrambled in a
// settings file of the program folder. The editor's caption names the kind.
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::print {

enum class FooterKind {
    Invoice,
    Receipt,
    CreditMemo,
    PurchaseOrder,
    VendorInvoice,
    VendorReturn,
    MonthlyBilling,
};

inline constexpr FooterKind kFooterKinds[] = {
    FooterKind::MonthlyBilling, FooterKind::CreditMemo,    FooterKind::Invoice,
    FooterKind::Receipt,        FooterKind::PurchaseOrder, FooterKind::VendorInvoice,
    FooterKind::VendorReturn,
};

// The editor's caption for the kind, "Invoice - Message Edit" ...
QString footerCaption(FooterKind kind);
// The settings file's name, "KQBUJVXZ.dat" ...
QString footerFileName(FooterKind kind);
// Its path in the program folder.
QString footerFilePath(FooterKind kind);
// The kind a caption names; compared exactly, letter case included.
std::optional<FooterKind> footerKindOf(const QString& caption);
// Whether a saved message also goes to a transaction window's message box
// (all but monthly billing).
bool footerHasMessageBox(FooterKind kind);

// The three lines shown while the kind has no file.
QStringList defaultFooterLines(FooterKind kind, const QString& companyName);

struct FooterFile {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    QStringList lines; // three unscrambled lines when read; a line the file lacks is ""
};
FooterFile readFooterFile(const QString& path);

// Exactly three lines, each scrambled and ended by CR LF, through a
// temporary file; the file's attributes are then made normal.
bool writeFooterFile(const QString& path, const QStringList& lines, QString* error = nullptr);

// The message a transaction window shows: the lines as typed, joined by
// CR LF, no line end after the last.
QString footerMessage(const QStringList& lines);

} // namespace qm::print
