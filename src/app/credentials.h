#pragma once
// Log-in checks: the built-in administrator and the employee accounts.
// Passwords are kept only as salted argon2id hashes and compared safely.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>

class QIODevice;
class QTextStream;

namespace qm::data {
class Connection;
}

namespace qm::app {

// ---- Password hashes --------------------------------------------------------

// The limits passwords are hashed with, and the work every log-in check
// costs: the interactive ones unless set otherwise (tests use the smallest
// to stay fast). Set before any log-in runs.
struct PasswordLimits {
    unsigned long long opsLimit;
    std::size_t memLimit; // bytes
};
PasswordLimits passwordLimits();
void setPasswordLimits(PasswordLimits limits);

// An argon2id hash string with its own salt, at passwordLimits(). Empty on
// failure (out of memory).
QString hashPassword(const QString& password);
// The same with explicit limits.
QString hashPassword(const QString& password, unsigned long long opsLimit, std::size_t memLimit);
// True when `stored` is a hash string of the kind hashPassword writes.
bool isPasswordHash(const QString& stored);
// True only when `stored` is such a hash and `password` matches it, at
// whatever limits it names. A stored text that is no hash never matches:
// clear passwords are refused.
bool verifyPassword(const QString& stored, const QString& password);

// True when `stored` is exactly what hashPassword writes at the current
// limits: argon2id, its limits, a 16-byte salt and a 32-byte digest. Only
// such a hash is checked at a log-in; checking it costs the same as the
// stand-in's check.
bool isCurrentPasswordHash(const QString& stored);

// A hash of the current limits that no password matches: a constant salt
// and an all-zero digest. Checked in place of a hash the log-in lacks or
// cannot check at the current work, so that every log-in costs the same.
QString standInPasswordHash();

// The password hashes this thread has checked: how many, and their work
// (memory in KiB times passes, summed). Tests read it in place of a clock.
struct PasswordCheckTally {
    unsigned long long checks = 0;
    unsigned long long work = 0;
};
PasswordCheckTally passwordCheckTally();

// ---- Built-in administrator -------------------------------------------------

struct AdminCredentials {
    QString userName;
    // A hash from hashPassword, or the built-in default in clear.
    QString password;
};

// "admin" / "vuzt": used when no settings file holds the credentials.
AdminCredentials defaultAdminCredentials();
// The settings file in the program folder: two scrambled lines, the user
// name and the password hash.
QString adminCredentialsPath();
// From the settings file, or the defaults when it is missing or short.
AdminCredentials LoadAdminCredentials();
AdminCredentials LoadAdminCredentials(const QString& path);
// Writes the user name and a hash of the password (both cleaned first).
bool SaveAdminCredentials(const QString& userName, const QString& password,
                          QString* error = nullptr);
bool SaveAdminCredentials(const QString& path, const QString& userName, const QString& password,
                          QString* error = nullptr);

// A new password for the administrator: the user name in the file (the
// default one when there is none) stays, the password is hashed. Written to
// a temporary file renamed into place.
bool setAdminPassword(const QString& path, const QString& password, QString* error = nullptr);

// Switches the echo of a terminal off for its lifetime; nothing when `fd`
// is no terminal (input from a pipe or a file).
class EchoOff {
public:
    explicit EchoOff(int fd);
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return active_; }

private:
    int fd_ = -1;
    bool active_ = false;
    unsigned int savedFlags_ = 0;
};

// Shows `prompt` on `out` and reads one line from `in` (without its line
// end) while `terminalFd`'s echo is off. nullopt at the end of the input.
std::optional<QString> readSecretLine(QIODevice& in, QTextStream& out, const QString& prompt,
                                      int terminalFd = -1);

// The command-line option that changes the administrator's password: asks
// for it twice without echo, refuses an empty or mistyped one, writes the
// settings file. The exit code of the program: 0 when the file was written.
inline const QString kSetAdminPasswordOption = QStringLiteral("--set-admin-password");
int runSetAdminPassword(QIODevice& in, QTextStream& out, const QString& path, int terminalFd = -1);

// Writes the settings file with the default name and a hash of the default
// password when there is none, so the built-in password lives in the
// setting from the first start on. An existing file is left as it is.
bool ensureAdminCredentialsFile(const QString& path, QString* error = nullptr);
bool ensureAdminCredentialsFile(QString* error = nullptr);

// ---- The log-in check ---------------------------------------------------------

// The log-in boxes' cleaning: a non-empty text loses its "|", apostrophes
// become backquotes and blanks at both ends go; an empty text stays empty.
QString cleanLogInBox(const QString& text);

// First, middle and last names trimmed, each only when not empty; the first
// and middle followed by one blank: "Mary Ann Smith", "Mary Smith", "Mary ".
QString displayName(const QString& first, const QString& middle, const QString& last);

// Two user names are one name letter case aside ("Clerk" and "clerk"), and
// blanks at either end aside; a blank name is no one's. The employee window
// keeps a name to one employee by this rule, and the log-in refuses a name
// it finds on several.
bool sameUserName(const QString& a, const QString& b);

struct LogInResult {
    bool success = false;
    bool builtInAdministrator = false;
    bool administration = false; // the Administration menu
    bool accounting = false;     // Accounting, Banking, Payroll and the two bank buttons
    QString fullName;            // "System Administration" or the employee's display name
    // Refused because the user name belongs to more than one employee, or
    // to an employee and the administrator: the name as typed and the
    // employees holding it ("0000000001 Mary Smith"), in number order.
    QString sharedUserName;
    QStringList sharedBy;
    bool administratorsName = false; // the name is the administrator's too
};

// Checks the two typed boxes (cleaned here again, so a skipped focus-out
// changes nothing). Every call checks exactly one password hash, of the
// current limits, whoever the name is: first the one account the name can
// open is chosen without hashing anything. A name that is the
// administrator's, case-exactly, is the administrator's alone (no database
// is read for it). Otherwise it is the first active employee, by number,
// whose UserName equals the typed name exactly (letter case included). The
// chosen account's stored hash is checked when it is a current one
// (isCurrentPasswordHash); anything else (no such account, a clear
// password, a hash of other limits) checks the stand-in instead and is
// refused. The administrator's built-in password in clear is compared as a
// secret beside the stand-in's check. An employee who matches is still
// refused when another employee (active or not) holds the same name by
// sameUserName, or the name is the administrator's by that rule: a name on
// two cards names no one, and the result says who holds it. `connection`
// may be null: then only the administrator can log in. Database errors
// propagate as data::DataError.
LogInResult CheckLogIn(const QString& userName, const QString& password,
                       const AdminCredentials& admin, data::Connection* connection);
// The same, opening the database named by `connectString` (empty: no
// database, only the administrator).
LogInResult CheckLogIn(const QString& userName, const QString& password,
                       const AdminCredentials& admin, const QString& connectString);

// Why a log-in under a user name several employees hold was refused, naming
// the name and its holders, for the administrator to give each their own.
QString sharedUserNameMessage(const QString& userName, const QStringList& holders);
// The same for the administrator's name on an employee's card.
QString administratorsNameMessage(const QString& userName, const QStringList& holders);
// The refusal the log-in window shows for a result whose name is shared
// (sharedBy not empty).
QString sharedNameRefusal(const LogInResult& result);

} // namespace qm::app
