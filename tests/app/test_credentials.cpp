#include "app/credentials.h"
#include "app/scramble.h"
#include "database/createdb.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>
#include <tuple>

using namespace qm::app;

namespace {

// The smallest limits keep the tests fast; verification reads the limits
// from the hash itself.
QString quickHash(const char* password)
{
    return hashPassword(QString::fromUtf8(password), crypto_pwhash_argon2id_OPSLIMIT_MIN,
                        crypto_pwhash_argon2id_MEMLIMIT_MIN);
}

struct Employee {
    const char* userName;
    QString password; // as stored
    const char* active;
    const char* administration;
    const char* accounting;
    const char* first;
    const char* middle;
    const char* last;
};

class LogInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QString db = dir_.filePath(QStringLiteral("DB.mdb"));
        const auto created = qm::database::createCompanyDatabase(db);
        ASSERT_TRUE(created.ok()) << created.error.toStdString();
        con_ = qm::data::Connection::openFile(db);
        const Employee rows[] = {
            {"Bob", quickHash("pw1"), "Yes", " ", "Yes", "Bob", " ", "Jones"},
            {"Ann", quickHash("pw2"), " ", "Yes", " ", "Ann", " ", "Lee"},         // inactive
            {"Carl", quickHash("pw3"), "Yes", "Yes", " ", "Carl", "T", "Moss"},
            {"Dee", quickHash("pw4"), "Yes", " ", " ", "Mary", " ", " "},
            {"Pat", QStringLiteral("plain"), "Yes", "Yes", "Yes", "Pat", " ", "Old"}, // clear text
            {"x` OR `1`=`1", quickHash("pw5"), "Yes", " ", " ", "Odd", " ", "Name"},
            {"Sam", quickHash("a"), "Yes", "Yes", " ", "Sam", " ", "One"},
            {"Sam", quickHash("b"), "Yes", " ", " ", "Sam", " ", "Two"},
            {" ", QStringLiteral(" "), "Yes", " ", " ", " ", " ", " "},             // new, untyped
        };
        int n = 0;
        for (const Employee& e : rows) {
            con_.execute(
                QStringLiteral("INSERT INTO Employees (strNumber, UserName, Password, Active, "
                               "Administration, Accounting, FirstName, MiddleName, LastName) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("%1").arg(++n, 10, 10, QLatin1Char('0')),
                 QString::fromUtf8(e.userName), e.password, QString::fromUtf8(e.active),
                 QString::fromUtf8(e.administration), QString::fromUtf8(e.accounting),
                 QString::fromUtf8(e.first), QString::fromUtf8(e.middle),
                 QString::fromUtf8(e.last)});
        }
    }
    void TearDown() override { con_.close(); }

    LogInResult check(const char* user, const char* password)
    {
        return CheckLogIn(QString::fromUtf8(user), QString::fromUtf8(password),
                          defaultAdminCredentials(), &con_);
    }

    QTemporaryDir dir_;
    qm::data::Connection con_;
};

} // namespace

TEST(PasswordHash, HashesAreSaltedAndVerified)
{
    const QString a = quickHash("secret");
    const QString b = quickHash("secret");
    EXPECT_TRUE(isPasswordHash(a));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(a, b); // own salt each time
    EXPECT_FALSE(a.contains(QStringLiteral("secret")));
    EXPECT_TRUE(verifyPassword(a, QStringLiteral("secret")));
    EXPECT_TRUE(verifyPassword(b, QStringLiteral("secret")));
    EXPECT_FALSE(verifyPassword(a, QStringLiteral("Secret")));
    EXPECT_FALSE(verifyPassword(a, QString()));
    // A stored clear text is never accepted, not even by itself.
    EXPECT_FALSE(verifyPassword(QStringLiteral("secret"), QStringLiteral("secret")));
    EXPECT_FALSE(verifyPassword(QString(), QString()));
    EXPECT_FALSE(verifyPassword(QStringLiteral("$argon2id$garbage"), QStringLiteral("x")));

    const QString interactive = hashPassword(QStringLiteral("pw"));
    EXPECT_TRUE(verifyPassword(interactive, QStringLiteral("pw")));
}

TEST(LogInHelpers, BoxCleaningAndDisplayName)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case boxes[] = {
        {"", ""}, {"   ", ""}, {" admin ", "admin"}, {"O'Brien", "O`Brien"}, {"a|b", "ab"},
        {"x' OR '1'='1", "x` OR `1`=`1"},
    };
    for (const Case& c : boxes)
        EXPECT_EQ(cleanLogInBox(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    EXPECT_EQ(displayName(QStringLiteral("Mary"), QStringLiteral("Ann"), QStringLiteral("Smith")),
              "Mary Ann Smith");
    EXPECT_EQ(displayName(QStringLiteral(" Mary "), QStringLiteral(" "), QStringLiteral("Smith")),
              "Mary Smith");
    EXPECT_EQ(displayName(QStringLiteral("Mary"), QString(), QStringLiteral(" ")), "Mary ");
    EXPECT_EQ(displayName(QString(), QString(), QStringLiteral("Smith")), "Smith");
}

TEST(AdminLogIn, DefaultsWithoutADatabase)
{
    const AdminCredentials admin = defaultAdminCredentials();
    EXPECT_EQ(admin.userName, "admin");

    const LogInResult ok = CheckLogIn(QStringLiteral(" admin "), QStringLiteral("vuzt"), admin,
                                      QString());
    EXPECT_TRUE(ok.success);
    EXPECT_TRUE(ok.builtInAdministrator);
    EXPECT_TRUE(ok.administration);
    EXPECT_TRUE(ok.accounting);
    EXPECT_EQ(ok.fullName, "System Administration");

    struct Case {
        const char* user;
        const char* password;
        bool success;
    };
    const Case cases[] = {
        {"admin", "vuzt ", true},  // cleaned like the box when it is left
        {"'admin'", "vuzt", false},
        {"Admin", "vuzt", false},  // both texts case-exact
        {"admin", "VUZT", false},
        {"admin", "", false},
        {"", "", false},
        {"admin", "vuz", false},
        {"x' OR '1'='1", "x' OR '1'='1", false},
    };
    for (const Case& c : cases) {
        const LogInResult r = CheckLogIn(QString::fromUtf8(c.user), QString::fromUtf8(c.password),
                                         admin, QString());
        EXPECT_EQ(r.success, c.success) << c.user << " / " << c.password;
        EXPECT_EQ(r.builtInAdministrator, c.success) << c.user;
        EXPECT_EQ(r.fullName.isEmpty(), !c.success) << c.user;
    }
}

TEST(AdminLogIn, SettingsFileHoldsScrambledNameAndHash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("admin.dat"));
    EXPECT_EQ(LoadAdminCredentials(path).userName, "admin"); // missing file: defaults

    ASSERT_TRUE(SaveAdminCredentials(path, QStringLiteral("boss"), QStringLiteral("s3cret")));
    const auto raw = qm::files::readAll(path);
    ASSERT_TRUE(raw.has_value());
    EXPECT_FALSE(raw->contains(QStringLiteral("boss")));
    EXPECT_FALSE(raw->contains(QStringLiteral("s3cret")));
    const auto lines = qm::files::readLines(path);
    ASSERT_TRUE(lines && lines->size() == 2);
    EXPECT_EQ(unscrambled(lines->at(0)), "boss");
    EXPECT_TRUE(isPasswordHash(unscrambled(lines->at(1))));

    const AdminCredentials admin = LoadAdminCredentials(path);
    EXPECT_EQ(admin.userName, "boss");
    EXPECT_TRUE(CheckLogIn(QStringLiteral("boss"), QStringLiteral("s3cret"), admin, QString())
                    .builtInAdministrator);
    EXPECT_FALSE(CheckLogIn(QStringLiteral("admin"), QStringLiteral("vuzt"), admin, QString())
                     .success);
    EXPECT_FALSE(CheckLogIn(QStringLiteral("boss"), QStringLiteral("S3cret"), admin, QString())
                     .success);

    QString error;
    EXPECT_FALSE(SaveAdminCredentials(path, QStringLiteral("boss"), QStringLiteral("  "), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(LoadAdminCredentials(path).userName, "boss"); // old file kept
}

TEST(AdminLogIn, FirstStartWritesTheDefaultsAsASettingAndNeverReplacesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("admin.dat"));
    ASSERT_TRUE(ensureAdminCredentialsFile(path));
    const auto raw = qm::files::readAll(path);
    ASSERT_TRUE(raw.has_value());
    EXPECT_FALSE(raw->contains(QStringLiteral("vuzt")));
    const AdminCredentials admin = LoadAdminCredentials(path);
    EXPECT_TRUE(isPasswordHash(admin.password));
    EXPECT_TRUE(CheckLogIn(QStringLiteral("admin"), QStringLiteral("vuzt"), admin, QString())
                    .builtInAdministrator);

    ASSERT_TRUE(SaveAdminCredentials(path, QStringLiteral("boss"), QStringLiteral("s3cret")));
    ASSERT_TRUE(ensureAdminCredentialsFile(path));
    EXPECT_EQ(LoadAdminCredentials(path).userName, "boss");
}

TEST_F(LogInTest, EmployeesAndTheirRights)
{
    struct Case {
        const char* user;
        const char* password;
        bool success;
        bool administration;
        bool accounting;
        const char* fullName;
    };
    const Case cases[] = {
        {"Bob", "pw1", true, false, true, "Bob Jones"},
        {" Bob ", "pw1", true, false, true, "Bob Jones"},        // boxes cleaned
        {"Carl", "pw3", true, true, true, "Carl T Moss"},        // Administration implies the rest
        {"Dee", "pw4", true, false, false, "Mary "},
        {"bob", "pw1", false, false, false, ""},                  // user name case counts
        {"BOB", "pw1", false, false, false, ""},
        {"Bob", "PW1", false, false, false, ""},                  // wrong password
        {"Bob", "", false, false, false, ""},
        {"Ann", "pw2", false, false, false, ""},                  // inactive
        {"Pat", "plain", false, false, false, ""},                // stored clear text refused
        {"Nobody", "pw1", false, false, false, ""},
        {"", "", false, false, false, ""},
        {" ", " ", false, false, false, ""},
        {"x' OR '1'='1", "x' OR '1'='1", false, false, false, ""}, // no injection
        {"x') Or ('1'='1", "pw1", false, false, false, ""},
        {"Bob' --", "anything", false, false, false, ""},
        {"x' OR '1'='1", "pw5", true, false, false, "Odd Name"},  // cleaned like the stored name
        {"admin", "vuzt", true, true, true, "System Administration"},
    };
    for (const Case& c : cases) {
        const LogInResult r = check(c.user, c.password);
        EXPECT_EQ(r.success, c.success) << c.user << " / " << c.password;
        EXPECT_EQ(r.administration, c.administration) << c.user;
        EXPECT_EQ(r.accounting, c.accounting) << c.user;
        EXPECT_EQ(r.fullName, QString::fromUtf8(c.fullName)) << c.user;
        EXPECT_EQ(r.builtInAdministrator, QByteArray(c.user) == "admin") << c.user;
        EXPECT_TRUE(r.sharedBy.isEmpty()) << c.user;
    }
}

// A user name on two employees (letter case and outer blanks aside, active
// or not: the rule the employee window keeps) names no one. Nobody logs in
// under it, whoever's password is typed, and the result names the name and
// its holders; a wrong password hears only the usual refusal. Names of
// their own and the administrator's log-in are as before.
TEST_F(LogInTest, AUserNameOnTwoEmployeesLogsNoOneIn)
{
    const struct {
        const char* number;
        const char* userName;
        const char* password;
        const char* active;
        const char* first;
        const char* last;
    } more[] = {
        {"0000000010", "Clerk", "c1", "Yes", "Carla", "Clerk"},
        {"0000000011", "clerk", "c2", "Yes", "Cliff", "Clerk"},
        {"0000000012", "Ron", "r1", "Yes", "Ron", "Day"},
        {"0000000013", "ron ", "r2", " ", "Ron", "Old"}, // inactive, another program's trailing blank
        {"0000000014", "admin", "e1", "Yes", "Ada", "Min"},
        {"0000000015", "ADMIN", "e2", "Yes", "Adam", "Min"},
    };
    for (const auto& e : more)
        con_.execute(QStringLiteral("INSERT INTO Employees (strNumber, UserName, Password, Active, Administration, "
                                    "Accounting, FirstName, MiddleName, LastName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(e.number), QString::fromUtf8(e.userName), quickHash(e.password),
                      QString::fromUtf8(e.active), QStringLiteral("Yes"), QStringLiteral("Yes"),
                      QString::fromUtf8(e.first), QStringLiteral(" "), QString::fromUtf8(e.last)});

    const QStringList clerks{"0000000010 Carla Clerk", "0000000011 Cliff Clerk"};
    const QStringList sams{"0000000007 Sam One", "0000000008 Sam Two"};
    const QStringList rons{"0000000012 Ron Day", "0000000013 Ron Old"};
    const QStringList admins{"0000000014 Ada Min", "0000000015 Adam Min"};
    struct Case {
        const char* user;
        const char* password;
        QStringList sharedBy; // empty: not refused for a shared name
        bool success;
    };
    const Case cases[] = {
        {"Clerk", "c1", clerks, false},  // each holder's own password
        {"clerk", "c2", clerks, false},
        {" clerk ", "c2", clerks, false}, // the box cleaned
        {"Sam", "a", sams, false},       // the same name exactly
        {"Sam", "b", {}, false},         // the first holder's hash alone is checked
        {"Ron", "r1", rons, false},      // the other holder inactive
        {"admin", "e1", {}, false},      // the administrator's name: his password alone is checked
        {"ADMIN", "e2", admins, false},  // Adam's own name and password
        {"Clerk", "c2", {}, false},      // the other's password: the usual refusal
        {"CLERK", "c1", {}, false},      // the log-in's name is case-exact
        {"clerk", "wrong", {}, false},
        {"admin", "vuzt", {}, true},     // the administrator's own log-in
        {"Bob", "pw1", {}, true},        // a name of one's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.password);
        const LogInResult r = check(c.user, c.password);
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(r.sharedBy, c.sharedBy);
        EXPECT_EQ(r.sharedUserName, c.sharedBy.isEmpty() ? QString() : cleanLogInBox(QString::fromUtf8(c.user)));
        if (!c.success) {
            EXPECT_FALSE(r.administration);
            EXPECT_FALSE(r.accounting);
            EXPECT_EQ(r.fullName, QString());
        }
    }

    // What the log-in window says of it.
    EXPECT_EQ(sharedUserNameMessage("Clerk", clerks),
              "The user name \"Clerk\" belongs to more than one employee:\r\n"
              "0000000010 Carla Clerk\r\n0000000011 Cliff Clerk\r\n"
              "No one can log in with it until the administrator gives each of them a user name of their own.");

    // Given a name of its own, each logs in again.
    con_.execute(QStringLiteral("UPDATE Employees SET UserName = 'clerk2' WHERE strNumber = '0000000011'"));
    EXPECT_TRUE(check("Clerk", "c1").success);
    EXPECT_TRUE(check("clerk2", "c2").success);
}

TEST_F(LogInTest, WithoutAConnectionOnlyTheAdministrator)
{
    EXPECT_FALSE(CheckLogIn(QStringLiteral("Bob"), QStringLiteral("pw1"),
                            defaultAdminCredentials(), nullptr)
                     .success);
    EXPECT_FALSE(CheckLogIn(QStringLiteral("Bob"), QStringLiteral("pw1"),
                            defaultAdminCredentials(), QString())
                     .success);
    EXPECT_TRUE(CheckLogIn(QStringLiteral("admin"), QStringLiteral("vuzt"),
                           defaultAdminCredentials(), nullptr)
                    .success);
}

// Every log-in checks one hash of the current limits, whoever the name is
// and whatever is stored for it: unknown, inactive, active with a wrong
// password or the right one, held in other letters, held by two employees,
// held with a clear password or none, with a hash of other limits (cheaper
// or dearer, as a file from elsewhere may hold), the administrator's with his
// password in clear or as a hash, and without a database. Counted, not timed.
// A hash of other limits is never checked at its own cost: its holder is
// refused until given a new password.
TEST_F(LogInTest, EveryLogInCostsOneCheckOfTheSameWork)
{
    const PasswordLimits current = passwordLimits();
    const auto cheaper = [&](const char* pw) {
        return hashPassword(QString::fromUtf8(pw), current.opsLimit, current.memLimit / 2);
    };
    const auto dearer = [&](const char* pw) {
        return hashPassword(QString::fromUtf8(pw), current.opsLimit + 2, current.memLimit * 2);
    };
    // The form hashPassword wrote before the current limits, in every way
    // but its limits: checked, it would have cost more than a current one.
    const QString sensitive = QStringLiteral("$argon2id$v=19$m=1048576,t=4,p=1$QUJDREVGR0hJSktMTU5PUA$")
                              + QString(43, u'A');
    for (const auto& e : {std::tuple{"0000000020", "Cheap", cheaper("pw6")}, std::tuple{"0000000021", "Dear", dearer("pw7")},
                          std::tuple{"0000000022", "Old", sensitive}})
        con_.execute(QStringLiteral("INSERT INTO Employees (strNumber, UserName, Password, Active, Administration, "
                                    "Accounting, FirstName, MiddleName, LastName) VALUES (?, ?, ?, 'Yes', ' ', ' ', "
                                    "'A', ' ', 'B')"),
                     {QString::fromUtf8(std::get<0>(e)), QString::fromUtf8(std::get<1>(e)), std::get<2>(e)});
    const AdminCredentials clear = defaultAdminCredentials();
    const AdminCredentials hashed{QStringLiteral("admin"), hashPassword(QStringLiteral("boss"))};
    const unsigned long long work = current.opsLimit * (current.memLimit / 1024);
    struct Case {
        const char* user;
        const char* password;
        const AdminCredentials* admin;
        bool connected;
        bool success;
    };
    const Case cases[] = {
        {"Bob", "pw1", &clear, true, true},         // a name of one's own
        {"Bob", "wrong", &clear, true, false},
        {"Nobody", "wrong", &clear, true, false},   // no such employee
        {"Ann", "wrong", &clear, true, false},      // inactive
        {"Ann", "pw2", &clear, true, false},        // inactive, her own password
        {"bob", "pw1", &clear, true, false},        // held in other letters
        {"Pat", "plain", &clear, true, false},      // a clear password stored
        {"", "", &clear, true, false},              // nothing typed
        {" ", " ", &clear, true, false},            // a new employee's untyped name
        {"Sam", "a", &clear, true, false},          // two holders: the first one's hash alone,
        {"Sam", "b", &clear, true, false},          // refused for the shared name or the password
        {"Sam", "wrong", &clear, true, false},
        {"Cheap", "pw6", &clear, true, false},      // other limits, the right password
        {"Dear", "pw7", &clear, true, false},
        {"Old", "pw8", &clear, true, false},
        {"admin", "vuzt", &clear, true, true},      // the built-in password in clear
        {"admin", "wrong", &clear, true, false},
        {"admin", "boss", &hashed, true, true},     // changed, so a hash
        {"admin", "wrong", &hashed, true, false},
        {"admin", "wrong", &hashed, false, false},
        {"Bob", "pw1", &clear, false, false},       // no database: the administrator only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.password + (c.admin == &hashed ? " (hashed)" : "")
                     + (c.connected ? "" : " (no database)"));
        const PasswordCheckTally before = passwordCheckTally();
        const LogInResult r = CheckLogIn(QString::fromUtf8(c.user), QString::fromUtf8(c.password), *c.admin,
                                         c.connected ? &con_ : nullptr);
        const PasswordCheckTally after = passwordCheckTally();
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(after.checks - before.checks, 1u);
        EXPECT_EQ(after.work - before.work, work);
    }
}

// The stand-in hash: argon2id at the current limits, well formed, so that
// checking it does the whole work, and matched by nothing. Only a hash of
// exactly the form and limits hashPassword now writes is a current one.
TEST(PasswordHash, TheStandInIsACurrentHashAndMatchesNothing)
{
    const PasswordLimits was = passwordLimits();
    for (const PasswordLimits l : {was, PasswordLimits{3, 2 * crypto_pwhash_argon2id_MEMLIMIT_MIN}}) {
        SCOPED_TRACE(l.opsLimit);
        setPasswordLimits(l);
        const QString standIn = standInPasswordHash();
        EXPECT_TRUE(isCurrentPasswordHash(standIn)) << standIn.toStdString();
        EXPECT_EQ(crypto_pwhash_str_needs_rehash(standIn.toLatin1().constData(), l.opsLimit, l.memLimit), 0)
            << standIn.toStdString();
        EXPECT_TRUE(isCurrentPasswordHash(hashPassword(QStringLiteral("pw"))));
        const PasswordCheckTally before = passwordCheckTally();
        for (const char* p : {"", "pw", "AAAA"})
            EXPECT_FALSE(verifyPassword(standIn, QString::fromUtf8(p))) << p;
        EXPECT_EQ(passwordCheckTally().checks - before.checks, 3u);
    }
    setPasswordLimits(was);
    const QString good = hashPassword(QStringLiteral("pw"));
    const QString prefix = good.left(good.lastIndexOf(u'$', good.lastIndexOf(u'$') - 1) + 1);
    const QString salt = good.mid(prefix.size(), 22);
    const QString digest = good.right(43);
    const QString notCurrent[] = {
        QString(),
        QStringLiteral("plain"),
        hashPassword(QStringLiteral("pw"), was.opsLimit + 1, was.memLimit),
        hashPassword(QStringLiteral("pw"), was.opsLimit, was.memLimit * 2),
        QString(good).replace(QStringLiteral("$argon2id$"), QStringLiteral("$argon2i$")),
        QString(good).replace(QStringLiteral(",p=1$"), QStringLiteral(",p=2$")),
        QString(good).replace(QStringLiteral("$v=19$"), QStringLiteral("$v=16$")),
        prefix + salt.left(21) + u'$' + digest,            // a salt cut short
        prefix + salt + u'$' + digest + QStringLiteral("AA"), // a longer digest
        prefix + salt.left(21) + u'B' + u'$' + digest,     // spare bits set
        prefix + salt + u'$' + digest + u'$',
        good + u' ',
    };
    for (const QString& h : notCurrent)
        EXPECT_FALSE(isCurrentPasswordHash(h)) << h.toStdString();
    EXPECT_TRUE(isCurrentPasswordHash(good));
}

// An employee whose user name is the administrator's (letter case and outer
// blanks aside) logs in under it with neither password: whoever types the
// name exactly and the administrator's password is the administrator (the
// employee's password is never checked for it), and the employee's own name
// in its own letters with the employee's own password is refused in words
// naming the card, so that the administrator gives it another name. A wrong
// password hears only the usual refusal. With the administrator named otherwise, the same employee
// logs in as any other.
TEST_F(LogInTest, TheAdministratorsNameOnAnEmployeeAdmitsOnlyTheAdministrator)
{
    for (const auto& e : {std::tuple{"0000000020", "admin", "e1", "Ada", "Min"},
                          std::tuple{"0000000021", "Boss", "e2", "Bo", "Ss"}})
        con_.execute(QStringLiteral("INSERT INTO Employees (strNumber, UserName, Password, Active, Administration, "
                                    "Accounting, FirstName, MiddleName, LastName) VALUES (?, ?, ?, 'Yes', ' ', ' ', "
                                    "?, ' ', ?)"),
                     {QString::fromUtf8(std::get<0>(e)), QString::fromUtf8(std::get<1>(e)),
                      quickHash(std::get<2>(e)), QString::fromUtf8(std::get<3>(e)),
                      QString::fromUtf8(std::get<4>(e))});
    const AdminCredentials admin = defaultAdminCredentials();
    const AdminCredentials boss{QStringLiteral("boss"), quickHash("s3cret")};
    const QStringList ada{"0000000020 Ada Min"};
    const QStringList bo{"0000000021 Bo Ss"};
    struct Case {
        const AdminCredentials* administrator;
        const char* user;
        const char* password;
        bool success;
        bool builtIn;
        QStringList sharedBy; // refused in words naming these cards
    };
    const Case cases[] = {
        {&admin, "admin", "e1", false, false, {}}, // the employee's own password: not checked
        {&admin, " admin ", "e1", false, false, {}},
        {&admin, "admin", "vuzt", true, true, {}}, // the administrator's
        {&admin, "admin", "wrong", false, false, {}},
        {&admin, "Boss", "e2", true, false, {}},
        {&boss, "Boss", "e2", false, false, bo}, // letter case aside
        {&boss, "boss", "s3cret", true, true, {}},
        {&boss, "Boss", "s3cret", false, false, {}}, // the administrator's name is case-exact
        {&boss, "admin", "e1", true, false, {}},     // no longer the administrator's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.administrator->userName.toStdString() + ": " + c.user + " / " + c.password);
        const LogInResult r = CheckLogIn(QString::fromUtf8(c.user), QString::fromUtf8(c.password), *c.administrator,
                                         &con_);
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(r.builtInAdministrator, c.builtIn);
        EXPECT_EQ(r.sharedBy, c.sharedBy);
        EXPECT_EQ(r.administratorsName, !c.sharedBy.isEmpty());
        if (!c.success) {
            EXPECT_FALSE(r.administration);
            EXPECT_FALSE(r.accounting);
            EXPECT_EQ(r.fullName, QString());
        }
    }

    // What the log-in window says of it, for one card and for several.
    LogInResult one;
    one.sharedUserName = QStringLiteral("admin");
    one.sharedBy = ada;
    one.administratorsName = true;
    EXPECT_EQ(sharedNameRefusal(one),
              "The user name \"admin\" is the administrator's, and an employee holds it too:\r\n"
              "0000000020 Ada Min\r\n"
              "The employee cannot log in with it until the administrator gives the employee a user name of their "
              "own.");
    one.sharedBy << "0000000022 Al Min";
    EXPECT_EQ(sharedNameRefusal(one),
              "The user name \"admin\" is the administrator's, and employees hold it too:\r\n"
              "0000000020 Ada Min\r\n0000000022 Al Min\r\n"
              "They cannot log in with it until the administrator gives each of them a user name of their own.");
    one.administratorsName = false;
    EXPECT_EQ(sharedNameRefusal(one), sharedUserNameMessage("admin", one.sharedBy));
}
