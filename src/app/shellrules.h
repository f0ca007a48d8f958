#pragma once
// The main window's rules that need no window: captions, the log-out text,
// the backup time, the tax table check, the Delete rule and which menus and
// buttons a log-in shows.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace qm::app {

struct LogInResult;

inline const QString kProductCaption = QStringLiteral("Quillmont");
inline const QString kCaptionSeparator = QStringLiteral("  -  ");

// Company name, "  -  ", display name.
QString loggedInCaption(const QString& companyName, const QString& displayName);
// The text before the first "  -  " (all of it when there is none), blanks
// at both ends trimmed: the caption a log-out leaves.
QString companyPartOfCaption(const QString& caption);
// The caption naming another company: `companyName` with its blanks at both
// ends trimmed, then what followed the first "  -  " (nothing when the
// caption holds none).
QString captionWithCompany(const QString& caption, const QString& companyName);

// "User Log Off", "Time In: ...", "Time Out: ..." joined by CR LF.
QString logOutMessage(const QString& timeIn, const QString& timeOut);

// The question the main window's close box or Alt+F4 asks while someone
// is logged in, under kExitTitle: Yes logs out and exits as File > Exit
// does, No keeps the session.
QString exitQuestion();
inline const QString kExitTitle = QStringLiteral("Exit");

// The backup time kept in R84PQCQU.dat: its first line unscrambled; "" when
// the file is missing or holds no line.
QString backupTimeFilePath();
QString readBackupTime(const QString& path);
// True when `backupTime` reads as a time (or date) whose hour and minute are
// those of `now`; seconds do not count.
bool backupTimeDue(const QString& backupTime, const QTime& now);

// TaxTable.txt in the program folder.
QString taxTablePath();
// True when the file is missing, empty, has no date on its first line or a
// date of another year than `today`'s there.
bool taxTableNeedsUpdate(const QString& path, const QDate& today);

// The selection Edit > Delete removes from a text, positions counted in
// characters of `text`; nullopt when the caret stands at the end (nothing
// goes). An empty selection widens to one character, or to two when that
// character is the CR of a CR LF; a longer selection stays as it is.
struct TextRange {
    int start = 0;
    int length = 0;
    bool operator==(const TextRange&) const = default;
};
std::optional<TextRange> deleteRange(const QString& text, int selStart, int selLength);

// The question of New Invoice / New Receipt: "Invoice" or "Receipt".
QString newDocumentQuestion(const QString& noun);
QString newDocumentTitle(const QString& noun);

// The rights menus that log-out hides and a log-in may show.
const QStringList& rightsMenus();
// The thirteen toolbar buttons in their order.
const QStringList& toolbarButtons();
// The menus and buttons a successful log-in shows (it never hides any).
QStringList itemsShownBy(const LogInResult& result);
// The items of the database-creation commands every Enter press hides.
const QStringList& databaseSetupItems();

} // namespace qm::app
