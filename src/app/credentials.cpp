/*
 * Checks log-ins for the administrator and the employees, and makes, stores and changes the
 * administrator's password. CheckLogIn cleans both boxes, then sends an exact match of the
 * administrator's name to adminLogIn and everyone else to employeeLogIn, which reads the Employees
 * table. Both go through checkOnce, which spends one argon2 computation even when there is no
 * usable hash to compare with. The cost limits are shared by the whole process: they set what new
 * hashes cost and also which stored hashes a log-in accepts. The terminal dialogue at
 * runSetAdminPassword ends in the same SaveAdminCredentials as the other ways of saving.
 */
#include "app/credentials.h"
#include "platform/storedtext.h"

#include "app/scramble.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>
#include <atomic>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

namespace qm::app {

namespace {

const char kAdminFile[] = "L7QAX3MK.dat";

bool sodiumReady()
{
    // The static runs sodium_init once, even with several threads arriving together. It returns 1
    // when the library was initialised before, which counts as ready; only a negative result is
    // failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Compares two secrets in time independent of where they differ.
bool sameSecret(const QString& a, const QString& b)
{
    if (!sodiumReady())
        return false;
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    unsigned char da[32];
    unsigned char db[32];
    // Hashing first gives both sides the same 32 bytes, so sodium_memcmp can compare texts of
    // different lengths.
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(ua.constData()),
                       static_cast<unsigned long long>(ua.size()), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(ub.constData()),
                       static_cast<unsigned long long>(ub.size()), nullptr, 0);
    return sodium_memcmp(da, db, sizeof da) == 0;
}

// One tally per thread, so a count read before and after a log-in is not disturbed by checks
// running in other threads.
thread_local PasswordCheckTally t_tally;

// An argon2 hash string's parts: its kind and version, memory in KiB,
// passes and lanes. Nothing for a text that is no such string.
struct HashLimits {
    QString kind;
    unsigned long long version = 0;
    unsigned long long memoryKiB = 0;
    unsigned long long passes = 0;
    unsigned long long lanes = 0;
};

std::optional<HashLimits> hashLimits(const QString& hash)
{
    // The digit counts are bounded so that each number fits an unsigned long long; a longer run of
    // digits is no match, not an overflow.
    static const QRegularExpression form(QStringLiteral(
        "^\\$(argon2id|argon2i)\\$v=(\\d{1,9})\\$m=(\\d{1,12}),t=(\\d{1,9}),p=(\\d{1,9})\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"));
    const QRegularExpressionMatch m = form.match(hash);
    if (!m.hasMatch())
        return std::nullopt;
    return HashLimits{m.captured(1), m.captured(2).toULongLong(), m.captured(3).toULongLong(),
                      m.captured(4).toULongLong(), m.captured(5).toULongLong()};
}

// Every hash check goes through here, counted.
bool checkHash(const QString& hash, const QString& password)
{
    const std::optional<HashLimits> limits = hashLimits(hash);
    if (!limits || !sodiumReady())
        return false;
    const QByteArray h = hash.toLatin1();
    // The library's hash strings fit crypto_pwhash_STRBYTES including the closing zero, so a text
    // of that length or more cannot be one.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    ++t_tally.checks;
    // Memory times passes stands for the cost: m=65536 and t=2 add 131072. Refused texts returned
    // above and are not counted, as no hashing was done for them.
    t_tally.work += limits->memoryKiB * limits->passes;
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0;
}

std::atomic<unsigned long long> g_opsLimit{crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE};
std::atomic<std::size_t> g_memLimit{crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};

// The log-in's one check: `stored` where it is a hash of the current
// limits, else the stand-in, which matches nothing. The same work either way.
bool checkOnce(const QString& stored, const QString& password)
{
    // A hash made under other limits is refused here even with the right password, because
    // checking it would take a different time. After a change of limits, passwords have to be set
    // again before they admit anyone.
    if (isCurrentPasswordHash(stored))
        return checkHash(stored, password);
    (void)checkHash(standInPasswordHash(), password);
    return false;
}

} // namespace

// An empty result means failure, for instance when the memory asked for could not be had. Callers
// must test for it before storing the result.
QString hashPassword(const QString& password, unsigned long long opsLimit, std::size_t memLimit)
{
    if (!sodiumReady())
        return QString();
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                                   opsLimit, memLimit)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

QString hashPassword(const QString& password)
{
    const PasswordLimits l = passwordLimits();
    return hashPassword(password, l.opsLimit, l.memLimit);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"))
           || stored.startsWith(QLatin1String("$argon2i$"));
}

// Unlike checkOnce, this accepts a hash of any limits and returns at once for a text that is no
// hash, so its time depends on what is stored.
bool verifyPassword(const QString& stored, const QString& password)
{
    if (!isPasswordHash(stored))
        return false;
    return checkHash(stored, password);
}

PasswordLimits passwordLimits()
{
    return {g_opsLimit.load(), g_memLimit.load()};
}

void setPasswordLimits(PasswordLimits limits)
{
    g_opsLimit = limits.opsLimit;
    g_memLimit = limits.memLimit;
}

namespace {

// The start of a current hash: "$argon2id$v=19$m=65536,t=2,p=1$".
QString currentHashPrefix()
{
    const PasswordLimits l = passwordLimits();
    // The limit is held in bytes and the hash string states KiB: 67108864 bytes become m=65536.
    // The number must come out just as the library writes it, or no stored hash would match the
    // prefix.
    return QStringLiteral("$argon2id$v=%1$m=%2,t=%3,p=1$")
        .arg(19)
        .arg(static_cast<unsigned long long>(l.memLimit / 1024))
        .arg(l.opsLimit);
}

// A part of a hash string in argon2's base64 (no padding) that decodes to
// exactly `size` bytes, its spare bits zero as the hashing library demands.
bool base64OfSize(const QByteArray& text, std::size_t size)
{
    unsigned char out[64];
    std::size_t length = 0;
    if (text.isEmpty() || size > sizeof out)
        return false;
    // With no end pointer passed, the decoder fails unless it has consumed the whole text, so
    // trailing characters are refused too. The length test then catches valid base64 of another
    // size.
    return sodium_base642bin(out, sizeof out, text.constData(), static_cast<std::size_t>(text.size()), nullptr,
                             &length, nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)
               == 0
           && length == size;
}

} // namespace

// Checks the full form and not just the prefix: a damaged hash with a good prefix would fail in
// the library before any hashing, and so answer sooner than a real check.
bool isCurrentPasswordHash(const QString& stored)
{
    const QString prefix = currentHashPrefix();
    if (!stored.startsWith(prefix) || !sodiumReady())
        return false;
    const QList<QByteArray> parts = stored.mid(prefix.size()).toLatin1().split('$');
    return parts.size() == 2 && base64OfSize(parts.at(0), crypto_pwhash_argon2id_SALTBYTES)
           && base64OfSize(parts.at(1), 32);
}

// Built from the limits of the moment, so that it costs as much as a real hash. It has to pass the
// library's decoding for that work to be done: 16 bytes are 128 bits, 22 characters of 6 bits, and
// 32 bytes are 256 bits, 43 characters.
QString standInPasswordHash()
{
    // A zero salt of 16 bytes and a zero digest of 32, in argon2's base64.
    return currentHashPrefix() + QString(22, u'A') + u'$' + QString(43, u'A');
}

PasswordCheckTally passwordCheckTally()
{
    return t_tally;
}

AdminCredentials defaultAdminCredentials()
{
    return {QStringLiteral("admin"), QStringLiteral("vuzt")};
}

QString adminCredentialsPath()
{
    return files::inProgramFolder(QString::fromLatin1(kAdminFile));
}

AdminCredentials LoadAdminCredentials(const QString& path)
{
    if (!files::exists(path))
        return defaultAdminCredentials();
    const auto lines = files::readLines(path);
    if (!lines || lines->size() < 2)
        return defaultAdminCredentials();
    // The name is on the first line and the password on the second, the order SaveAdminCredentials
    // writes them in.
    return {unscrambled(lines->at(0)), unscrambled(lines->at(1))};
}

AdminCredentials LoadAdminCredentials() { return LoadAdminCredentials(adminCredentialsPath()); }

// A file already there is left as it is, whatever it holds. One written here holds the password as
// a hash, since it goes through SaveAdminCredentials.
bool ensureAdminCredentialsFile(const QString& path, QString* error)
{
    if (files::exists(path))
        return true;
    const AdminCredentials defaults = defaultAdminCredentials();
    return SaveAdminCredentials(path, defaults.userName, defaults.password, error);
}

bool ensureAdminCredentialsFile(QString* error)
{
    return ensureAdminCredentialsFile(adminCredentialsPath(), error);
}

bool SaveAdminCredentials(const QString& path, const QString& userName, const QString& password,
                          QString* error)
{
    // Cleaned as CheckLogIn cleans what is typed; without this, a password holding a quote or a
    // bar would be stored in a form no log-in could produce.
    const QString name = cleanLogInBox(userName);
    const QString pass = cleanLogInBox(password);
    if (name.isEmpty() || pass.isEmpty()) {
        if (error)
            *error = QStringLiteral("The user name and the password may not be empty.");
        return false;
    }
    // Hashed before the file is touched, so a failure here leaves the old credentials in place.
    const QString hash = hashPassword(pass);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password could not be hashed.");
        return false;
    }
    return files::writeLines(path, {scrambled(name), scrambled(hash)}, error);
}

bool SaveAdminCredentials(const QString& userName, const QString& password, QString* error)
{
    return SaveAdminCredentials(adminCredentialsPath(), userName, password, error);
}

bool setAdminPassword(const QString& path, const QString& password, QString* error)
{
    // The file holds both lines together, so the name is read back first and written again with
    // the new password.
    return SaveAdminCredentials(path, LoadAdminCredentials(path).userName, password, error);
}

// Does nothing when the input is no terminal, such as a pipe or a descriptor of -1; active_ then
// stays unset and the destructor leaves the settings alone.
EchoOff::EchoOff(int fd)
{
    termios t{};
    if (fd < 0 || !isatty(fd) || tcgetattr(fd, &t) != 0)
        return;
    savedFlags_ = static_cast<unsigned int>(t.c_lflag);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    t.c_lflag |= ECHONL; // the typed line end still moves to the next line
    // TCSAFLUSH also discards input that was typed but not yet read, so keys struck before the
    // prompt do not become part of the password.
    if (tcsetattr(fd, TCSAFLUSH, &t) != 0)
        return;
    fd_ = fd;
    active_ = true;
}

EchoOff::~EchoOff()
{
    if (!active_)
        return;
    termios t{};
    // The settings are read afresh and only the local flags put back, so changes made meanwhile to
    // the other groups of flags survive.
    if (tcgetattr(fd_, &t) != 0)
        return;
    t.c_lflag = static_cast<tcflag_t>(savedFlags_);
    tcsetattr(fd_, TCSAFLUSH, &t);
}

// Returns nothing when the input ended before a single character, and an empty text when just
// Enter was pressed. A last line without a line end still counts. Echo comes back on return, when
// `quiet` goes out of scope.
std::optional<QString> readSecretLine(QIODevice& in, QTextStream& out, const QString& prompt,
                                      int terminalFd)
{
    out << prompt;
    out.flush();
    EchoOff quiet(terminalFd);
    QByteArray line;
    bool any = false;
    char c = 0;
    while (in.getChar(&c)) {
        any = true;
        if (c == '\n')
            break;
        line.append(c);
    }
    if (!any)
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    QString text = QString::fromUtf8(line);
    sodium_memzero(line.data(), static_cast<size_t>(line.size()));
    return text;
}

int runSetAdminPassword(QIODevice& in, QTextStream& out, const QString& path, int terminalFd)
{
    const std::optional<QString> first =
        readSecretLine(in, out, QStringLiteral("New administrator password: "), terminalFd);
    // Tests the cleaned text, because a password of bars and blanks alone would be refused on
    // saving; this way the user is not asked to repeat it.
    if (!first || cleanLogInBox(*first).isEmpty()) {
        out << "No password was given; nothing was changed.\n";
        return 1;
    }
    const std::optional<QString> second =
        readSecretLine(in, out, QStringLiteral("The same password again: "), terminalFd);
    if (!second || *second != *first) {
        out << "The two passwords differ; nothing was changed.\n";
        return 1;
    }
    QString error;
    if (!setAdminPassword(path, *first, &error)) {
        out << "The password could not be saved: " << error << "\n";
        return 1;
    }
    out << "The administrator's password was changed in " << path << ".\n";
    return 0;
}

QString cleanLogInBox(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString t = text;
    // Bars go before the trimming, so that a blank next to one is trimmed as well: "| o'neil"
    // becomes "o`neil".
    t.replace(u'\'', u'`');
    t.remove(u'|');
    return data::trimBlanks(t);
}

// Empty parts leave no double blank. Without a last name the result ends in a blank, which
// employeeLogIn trims where it lists the holders.
QString displayName(const QString& first, const QString& middle, const QString& last)
{
    QString name;
    const QString f = data::trimBlanks(first);
    const QString m = data::trimBlanks(middle);
    const QString l = data::trimBlanks(last);
    if (!f.isEmpty())
        name += f + u' ';
    if (!m.isEmpty())
        name += m + u' ';
    if (!l.isEmpty())
        name += l;
    return name;
}

bool sameUserName(const QString& a, const QString& b)
{
    const QString x = data::trimBlanks(a);
    // A blank name equals nothing, not even another blank one, so employees without a user name do
    // not count as sharing one.
    return !x.isEmpty() && x.compare(data::trimBlanks(b), Qt::CaseInsensitive) == 0;
}

QString sharedUserNameMessage(const QString& userName, const QStringList& holders)
{
    // Passing both values to one arg() call fills them in together, so a "%2" inside a user name
    // is not taken for a place to fill.
    return QStringLiteral("The user name \"%1\" belongs to more than one employee:\r\n%2\r\n"
                          "No one can log in with it until the administrator gives each of them a user name "
                          "of their own.")
        .arg(userName, holders.join(QStringLiteral("\r\n")));
}

QString administratorsNameMessage(const QString& userName, const QStringList& holders)
{
    if (holders.size() == 1)
        return QStringLiteral("The user name \"%1\" is the administrator's, and an employee holds it too:\r\n%2\r\n"
                              "The employee cannot log in with it until the administrator gives the employee a user "
                              "name of their own.")
            .arg(userName, holders.constFirst());
    return QStringLiteral("The user name \"%1\" is the administrator's, and employees hold it too:\r\n%2\r\n"
                          "They cannot log in with it until the administrator gives each of them a user name of "
                          "their own.")
        .arg(userName, holders.join(QStringLiteral("\r\n")));
}

QString sharedNameRefusal(const LogInResult& result)
{
    return result.administratorsName ? administratorsNameMessage(result.sharedUserName, result.sharedBy)
                                     : sharedUserNameMessage(result.sharedUserName, result.sharedBy);
}

namespace {

LogInResult administratorsRights()
{
    LogInResult r;
    r.success = true;
    r.builtInAdministrator = true;
    r.administration = true;
    r.accounting = true;
    r.fullName = QStringLiteral("System Administration");
    return r;
}

// The administrator's log-in: one check whether the password is stored as
// a hash or is the built-in one in clear, so that the time does not tell
// whether the password was ever changed.
LogInResult adminLogIn(const QString& pass, const AdminCredentials& admin)
{
    bool match = false;
    if (isPasswordHash(admin.password)) {
        match = checkOnce(admin.password, pass);
    } else {
        (void)checkOnce(QString(), pass);
        match = sameSecret(admin.password, pass);
    }
    return match ? administratorsRights() : LogInResult{};
}

LogInResult employeeLogIn(const QString& user, const QString& pass, const QString& adminName,
                          data::Connection* connection)
{
    LogInResult r;
    if (!connection || !connection->isOpen()) {
        (void)checkOnce(QString(), pass);
        return r;
    }
    // The column compares without case; the name must match exactly, so the
    // rows are narrowed here. Of several holders the first by number is the
    // one whose password is checked: one check, whoever holds the name.
    const data::QueryResult rows = connection->query(
        QStringLiteral("SELECT UserName, Password, Administration, Accounting, FirstName, MiddleName, LastName "
                       "FROM Employees WHERE (UserName = ?) AND (Active = ?) ORDER BY strNumber, rowid"),
        {user, QStringLiteral("Yes")});
    int row = -1;
    for (int i = 0; i < rows.rows.size() && row < 0; ++i)
        if (rows.text(i, QStringLiteral("UserName")) == user)
            row = i;
    if (!checkOnce(row < 0 ? QString() : rows.text(row, QStringLiteral("Password")), pass))
        return r;
    r.success = true;
    r.fullName = displayName(rows.text(row, QStringLiteral("FirstName")), rows.text(row, QStringLiteral("MiddleName")),
                             rows.text(row, QStringLiteral("LastName")));
    // Administration brings accounting with it, whatever the Accounting column says.
    if (rows.text(row, QStringLiteral("Administration")) == u"Yes") {
        r.administration = true;
        r.accounting = true;
    } else if (rows.text(row, QStringLiteral("Accounting")) == u"Yes") {
        r.accounting = true;
    }
    // Whoever else holds the name, letter case aside and active or not, would
    // be this user too: nobody is let in under it. Every row is read, since
    // the column folds only ASCII letters. The administrator's name is never
    // an employee's: typed exactly it is the administrator's log-in (no
    // employee's password is checked), in other letters it admits nobody.
    const data::QueryResult all = connection->query(
        QStringLiteral("SELECT strNumber, UserName, FirstName, MiddleName, LastName FROM Employees "
                       "ORDER BY strNumber, rowid"));
    // The user logging in is in this list as well, so one entry means no conflict. With "Ann" and
    // "ann" both on file it has two, and neither gets in.
    QStringList holders;
    for (int i = 0; i < all.rows.size(); ++i)
        if (sameUserName(all.text(i, QStringLiteral("UserName")), user))
            holders << data::trimBlanks(all.text(i, QStringLiteral("strNumber")) + u' '
                                        + displayName(all.text(i, QStringLiteral("FirstName")),
                                                      all.text(i, QStringLiteral("MiddleName")),
                                                      all.text(i, QStringLiteral("LastName"))));
    const bool administrators = sameUserName(user, adminName);
    if (holders.size() < 2 && !administrators)
        return r;
    // A fresh result, so that the success and rights already set in `r` do not leak into the
    // refusal. It is reached only after the password matched, so the holders' names are not shown
    // to someone who merely guessed a user name.
    LogInResult refused;
    refused.sharedUserName = user;
    refused.sharedBy = holders;
    refused.administratorsName = administrators;
    return refused;
}

} // namespace

// Uses the caller's connection and leaves it open; null or closed is allowed and refuses
// employees, while the administrator still gets in.
LogInResult CheckLogIn(const QString& userName, const QString& password,
                       const AdminCredentials& admin, data::Connection* connection)
{
    const QString user = cleanLogInBox(userName);
    const QString pass = cleanLogInBox(password);
    if (user == admin.userName)
        return adminLogIn(pass, admin);
    return employeeLogIn(user, pass, admin.userName, connection);
}

LogInResult CheckLogIn(const QString& userName, const QString& password,
                       const AdminCredentials& admin, const QString& connectString)
{
    const QString user = cleanLogInBox(userName);
    const QString pass = cleanLogInBox(password);
    // The administrator needs no database.
    if (user == admin.userName)
        return adminLogIn(pass, admin);
    // Goes through employeeLogIn even without a database, so that the refusal costs one check like
    // the others. A connection that fails to open is caught there by isOpen().
    if (connectString.isEmpty())
        return employeeLogIn(user, pass, admin.userName, nullptr);
    data::Connection c = data::Connection::open(connectString);
    LogInResult r = employeeLogIn(user, pass, admin.userName, &c);
    c.close();
    return r;
}

} // namespace qm::app
