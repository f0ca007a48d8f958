#include "app/credentials.h"
#include "platform/storedtext.h"

#include "app/scramble.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

namespace qm::app {

namespace {

const char kAdminFile[] = "L7QAX3MK.dat";

bool sodiumReady()
{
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
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(ua.constData()),
                       static_cast<unsigned long long>(ua.size()), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(ub.constData()),
                       static_cast<unsigned long long>(ub.size()), nullptr, 0);
    return sodium_memcmp(da, db, sizeof da) == 0;
}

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
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    ++t_tally.checks;
    t_tally.work += limits->memoryKiB * limits->passes;
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0;
}

// The stored hash checked, or the fixed one like `model` where the stored
// text is none: the same work either way, and only a real hash matches.
bool checkStoredOrFixed(const QString& stored, const QString& password, const QString& model)
{
    if (hashLimits(stored))
        return checkHash(stored, password);
    (void)checkHash(fixedHashLike(model), password);
    return false;
}

bool adminPasswordMatches(const QString& stored, const QString& typed)
{
    if (isPasswordHash(stored))
        return verifyPassword(stored, typed);
    return sameSecret(stored, typed);
}

} // namespace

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
    return hashPassword(password, crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"))
           || stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPassword(const QString& stored, const QString& password)
{
    if (!isPasswordHash(stored))
        return false;
    return checkHash(stored, password);
}

QString fixedHashLike(const QString& model)
{
    // A file's hash asking for more than the sensitive limits would make
    // every refused log-in that costly: the interactive ones stand in.
    HashLimits l{QStringLiteral("argon2id"), 19, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024,
                 crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, 1};
    if (const std::optional<HashLimits> m = hashLimits(model);
        m && m->memoryKiB <= crypto_pwhash_argon2id_MEMLIMIT_SENSITIVE / 1024
        && m->passes <= crypto_pwhash_argon2id_OPSLIMIT_SENSITIVE && m->lanes <= 16)
        l = *m;
    // A zero salt of 16 bytes and a zero digest of 32, in argon2's base64.
    return QStringLiteral("$%1$v=%2$m=%3,t=%4,p=%5$%6$%7")
        .arg(l.kind)
        .arg(l.version)
        .arg(l.memoryKiB)
        .arg(l.passes)
        .arg(l.lanes)
        .arg(QString(22, u'A'), QString(43, u'A'));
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
    return {unscrambled(lines->at(0)), unscrambled(lines->at(1))};
}

AdminCredentials LoadAdminCredentials() { return LoadAdminCredentials(adminCredentialsPath()); }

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
    const QString name = cleanLogInBox(userName);
    const QString pass = cleanLogInBox(password);
    if (name.isEmpty() || pass.isEmpty()) {
        if (error)
            *error = QStringLiteral("The user name and the password may not be empty.");
        return false;
    }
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
    return SaveAdminCredentials(path, LoadAdminCredentials(path).userName, password, error);
}

EchoOff::EchoOff(int fd)
{
    termios t{};
    if (fd < 0 || !isatty(fd) || tcgetattr(fd, &t) != 0)
        return;
    savedFlags_ = static_cast<unsigned int>(t.c_lflag);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    t.c_lflag |= ECHONL; // the typed line end still moves to the next line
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
    if (tcgetattr(fd_, &t) != 0)
        return;
    t.c_lflag = static_cast<tcflag_t>(savedFlags_);
    tcsetattr(fd_, TCSAFLUSH, &t);
}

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
    t.replace(u'\'', u'`');
    t.remove(u'|');
    return data::trimBlanks(t);
}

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
    return !x.isEmpty() && x.compare(data::trimBlanks(b), Qt::CaseInsensitive) == 0;
}

QString sharedUserNameMessage(const QString& userName, const QStringList& holders)
{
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

LogInResult adminLogIn(const QString& user, const QString& pass, const AdminCredentials& admin)
{
    LogInResult r;
    if (user == admin.userName && adminPasswordMatches(admin.password, pass)) {
        r.success = true;
        r.builtInAdministrator = true;
        r.administration = true;
        r.accounting = true;
        r.fullName = QStringLiteral("System Administration");
    }
    return r;
}

LogInResult employeeLogIn(const QString& user, const QString& pass, const QString& adminName,
                          data::Connection& connection)
{
    LogInResult r;
    // The column compares without case; the name must match exactly, so the
    // rows are narrowed here, and the password is checked against its hash.
    const data::QueryResult rows = connection.query(
        QStringLiteral("SELECT UserName, Password, Administration, Accounting, FirstName, "
                       "MiddleName, LastName FROM Employees WHERE (UserName = ?) AND (Active = ?)"),
        {user, QStringLiteral("Yes")});
    // Where no active employee holds the name, or one holds it without a
    // hash, a fixed hash like the company's own is checked instead: the time
    // a refusal takes tells nobody which names exist.
    const data::QueryResult models = connection.query(
        QStringLiteral("SELECT Password FROM Employees WHERE substr(Password, 1, 8) = ? ORDER BY rowid LIMIT 1"),
        {QStringLiteral("$argon2i")});
    const QString model = models.rows.isEmpty() ? QString() : models.text(0, QStringLiteral("Password"));
    bool checked = false;
    for (int i = 0; i < rows.rows.size(); ++i) {
        if (rows.text(i, QStringLiteral("UserName")) != user)
            continue;
        checked = true;
        if (!checkStoredOrFixed(rows.text(i, QStringLiteral("Password")), pass, model))
            continue;
        r.success = true;
        r.fullName = displayName(rows.text(i, QStringLiteral("FirstName")),
                                 rows.text(i, QStringLiteral("MiddleName")),
                                 rows.text(i, QStringLiteral("LastName")));
        if (rows.text(i, QStringLiteral("Administration")) == u"Yes") {
            r.administration = true;
            r.accounting = true;
        } else if (rows.text(i, QStringLiteral("Accounting")) == u"Yes") {
            r.accounting = true;
        }
    }
    if (!checked)
        (void)checkStoredOrFixed(QString(), pass, model);
    if (!r.success)
        return r;
    // Whoever else holds the name, letter case aside and active or not, would
    // be this user too: nobody is let in under it. Every row is read, since
    // the column folds only ASCII letters. The administrator's name is never
    // an employee's: the administrator logs in under it with the
    // administrator's password (checked before this), the employee not at all.
    const data::QueryResult all = connection.query(
        QStringLiteral("SELECT strNumber, UserName, FirstName, MiddleName, LastName FROM Employees "
                       "ORDER BY strNumber, rowid"));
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
    LogInResult refused;
    refused.sharedUserName = user;
    refused.sharedBy = holders;
    refused.administratorsName = administrators;
    return refused;
}

} // namespace

LogInResult CheckLogIn(const QString& userName, const QString& password,
                       const AdminCredentials& admin, data::Connection* connection)
{
    const QString user = cleanLogInBox(userName);
    const QString pass = cleanLogInBox(password);
    LogInResult r = adminLogIn(user, pass, admin);
    if (r.success || !connection || !connection->isOpen())
        return r;
    return employeeLogIn(user, pass, admin.userName, *connection);
}

LogInResult CheckLogIn(const QString& userName, const QString& password,
                       const AdminCredentials& admin, const QString& connectString)
{
    const QString user = cleanLogInBox(userName);
    const QString pass = cleanLogInBox(password);
    // The administrator needs no database.
    LogInResult r = adminLogIn(user, pass, admin);
    if (r.success || connectString.isEmpty())
        return r;
    data::Connection c = data::Connection::open(connectString);
    r = employeeLogIn(user, pass, admin.userName, c);
    c.close();
    return r;
}

} // namespace qm::app
