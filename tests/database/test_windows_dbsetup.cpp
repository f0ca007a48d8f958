// The database setup windows driven as a user would: start numbers, the
// refusal of an existing file, creation all or nothing, and the whole way
// from an empty program folder to a connected company.
#include "database/defaultrows.h"
#include "database/frmdbsetup.h"
#include "database/frmdbsetupsingle.h"
#include "database/probe.h"
#include "database/schema.h"
#include "windows_fixture.h"
#include "platform/refusedentry.h"

#include <QDir>
#include <QMdiSubWindow>
#include <functional>

using namespace qm::database;
using namespace qm::database::test;
using qm::ui::vbNo;
using qm::ui::vbOK;
using qm::ui::vbYes;

namespace {


// Lines up the one box that ends a successful creation. The blank before the first line break is
// part of the expected text.
void expectSetupComplete(Dialogs& d)
{
    d.expect("Setup Complete! \r\nDatabase is connected and is ready to use.\r\n"
             "The Program will now Exit.",
             "Database Setup", vbOK, kWarn);
}

// Counts folders and hidden files too, so anything left behind by a creation shows up. Sorting by
// name lets the result be compared with a fixed list.
QStringList entriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Reads from the database file itself and not from any window, so it shows what was really
// written.
QString descriptionOf(const QString& databasePath, const QString& account)
{
    Probe p(databasePath);
    return p.value("SELECT AccountDescription FROM ChartofAccounts WHERE AccountNumber = ?",
                   {account});
}

// Looks the account up in the chart built into the program, to compare with what descriptionOf
// finds in the file. An account that is not in the chart gives a null string.
QString defaultDescription(ChartVariant variant, const QString& account)
{
    for (const DefaultAccount& a : defaultChart(variant))
        if (a.number == account)
            return a.description;
    return {};
}

// Adds to the common fixture the two steps that the setup tests share: opening a window until its
// focus has settled, and moving the focus by a real click.
class DbSetup : public WindowsTest {
protected:
    template <class T>
    T& open()
    {
        T& w = qm::ui::instance<T>();
        w.showForm();
        // Lets the pending show and focus events run, because several tests look at the focused
        // widget right after opening.
        QApplication::processEvents();
        return w;
    }

    void focusBox(qm::ui::TextBox* box)
    {
        qm::test::clickThroughWindow(box);
        // A failure here ends only this helper. The calling test goes on, as usual for an ASSERT
        // in a function of its own.
        ASSERT_EQ(QApplication::focusWidget(), box);
    }
};

TEST_F(DbSetup, SingleOpensWithItsTextsAndTheFocusOnCreate)
{
    auto& w = open<frmDBSetupSingle>();
    EXPECT_EQ(w.caption(), "Database Setup");
    EXPECT_EQ(w.Label1_1->caption(),
              "Invoice Numbers will start with an \"I\" (I-1204). Please enter the starting "
              "number for the first invoice.");
    EXPECT_EQ(w.Label1_2->caption(),
              "Receipt Numbers will start with an \"R\" (R-1204). Please enter the starting "
              "number for the first receipt.");
    EXPECT_EQ(w.Label2->caption(), "Invoice #     I-");
    EXPECT_EQ(w.Label3->caption(), "Receipt #    R-");
    EXPECT_EQ(w.TextInvoiceNumber->text(), "1");
    EXPECT_EQ(w.TextReceiptNumber->text(), "1");
    EXPECT_EQ(w.CommandCreateDB->text(), "&Create Database");
    EXPECT_EQ(w.CommandCreateDB->toolTip(), "Create Database ");
    EXPECT_EQ(QApplication::focusWidget(), w.CommandCreateDB);
    // The path needs no input: it is DB.mdb in the folder the tests use as the program folder.
    EXPECT_EQ(w.databasePath(), at("DB.mdb"));
}

// What a start-number box makes of a text when the focus leaves it.
struct StartNumberCase {
    const char* typed;
    const char* becomes; // nullptr: refused, the focus stays
};

// Each typed text is tried in both boxes of one window, so the invoice and receipt boxes are held
// to the same rules.
class StartNumbers : public DbSetup, public ::testing::WithParamInterface<StartNumberCase> {};

TEST_P(StartNumbers, AreTidiedOrRefusedWhenTheFocusLeaves)
{
    const StartNumberCase& c = GetParam();
    auto& w = open<frmDBSetupSingle>();
    struct Box {
        qm::ui::TextBox* box;
        const char* message;
        const char* title;
    };
    for (const Box& b : {Box{w.TextInvoiceNumber, "Please insert a starting number for invoices.",
                             "Invoice Number"},
                         Box{w.TextReceiptNumber, "Please insert a starting number for receipts.",
                             "Receipt Number"}}) {
        SCOPED_TRACE(b.title);
        focusBox(b.box);
        b.box->setText(QString::fromUtf8(c.typed));
        {
            Dialogs d;
            // Accepted texts must raise no box, so one is expected only for a refusal.
            if (!c.becomes)
                d.expect(b.message, b.title, vbOK, qm::ui::vbOKOnly);
            typeKey(Qt::Key_Tab);
        }
        // An accepted text is replaced by its tidied form and the focus moves on. For example,
        // 1,204 becomes 1204.
        if (c.becomes) {
            EXPECT_EQ(b.box->text(), QString::fromUtf8(c.becomes));
            EXPECT_NE(QApplication::focusWidget(), b.box);
        } else {
            // A refused text stays as typed with the focus on it, so the user can correct it in
            // place.
            EXPECT_EQ(b.box->text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(QApplication::focusWidget(), b.box);
            // The box must hold a valid number before the loop goes on to the other one. With the
            // refused text still in it, leaving it would bring up the message again.
            b.box->setText("1");
            typeKey(Qt::Key_Tab);
        }
    }
    EXPECT_FALSE(QFile::exists(at("DB.mdb")));
}

// A selection from the tables for tidyStartNumber, showing that the boxes follow its rules. It
// takes in the limits: 32767 passes, -32768 becomes 32768, and 32767.5 is refused because it
// rounds to 32768.
INSTANTIATE_TEST_SUITE_P(
    Typed, StartNumbers,
    ::testing::Values(StartNumberCase{"1", "1"}, StartNumberCase{"12.5", "12"},
                      StartNumberCase{"13.5", "14"}, StartNumberCase{"-7", "7"},
                      StartNumberCase{"1,204", "1204"}, StartNumberCase{" 42 ", "42"},
                      StartNumberCase{"32767", "32767"}, StartNumberCase{"-32768", "32768"},
                      StartNumberCase{"", nullptr}, StartNumberCase{" ", nullptr},
                      StartNumberCase{"abc", nullptr}, StartNumberCase{"12abc", nullptr},
                      StartNumberCase{"32767.5", nullptr}, StartNumberCase{"1E9", nullptr}));

TEST_F(DbSetup, GettingTheFocusSelectsTheWholeNumber)
{
    auto& w = open<frmDBSetupSingle>();
    w.TextInvoiceNumber->setText("1204");
    w.TextReceiptNumber->setText("77");
    typeKey(Qt::Key_Tab); // from the Create button
    ASSERT_EQ(QApplication::focusWidget(), w.TextInvoiceNumber);
    EXPECT_EQ(w.TextInvoiceNumber->selectedText(), "1204");
    // By the mouse, whose click would otherwise place the cursor.
    for (qm::ui::TextBox* box : {w.TextReceiptNumber, w.TextInvoiceNumber}) {
        // The receipt box comes first because the invoice box already has the focus from the Tab
        // above. Clicking it straight away would not make it gain the focus.
        focusBox(box);
        EXPECT_EQ(box->selectedText(), box->text()) << box->objectName().toStdString();
    }
}

TEST_F(DbSetup, ARefusedStartNumberStopsTheCreateClick)
{
    auto& w = open<frmDBSetupSingle>();
    focusBox(w.TextReceiptNumber);
    w.TextReceiptNumber->setText("abc");
    {
        Dialogs d;
        d.expect("Please insert a starting number for receipts.", "Receipt Number", vbOK,
                 qm::ui::vbOKOnly);
        // The click first takes the focus away from the receipt box. That runs the check, which
        // refuses the text and puts the focus back, so the creation does not start.
        qm::test::clickThroughWindow(w.CommandCreateDB);
    }
    EXPECT_EQ(QApplication::focusWidget(), w.TextReceiptNumber);
    // Neither a database nor a definition may exist after the refusal.
    EXPECT_TRUE(entriesIn(dir.path()).isEmpty()) << entriesIn(dir.path()).join(", ").toStdString();
    EXPECT_TRUE(qm::ui::hasInstance<frmDBSetupSingle>());
    EXPECT_EQ(mainClosed, 0);
    // Mended, the window closes without a word.
    qm::test::typeOver(w.TextReceiptNumber, "1");
}

// Typed key by key and left every way: the refusal each time, the focus
// kept, and no company made.
TEST_F(DbSetup, ARefusedStartNumberIsCheckedEveryWayItsBoxIsLeft)
{
    auto& w = open<frmDBSetupSingle>();
    struct Box {
        qm::ui::TextBox* box;
        // The target for leaving by a click into the neighbouring box.
        qm::ui::TextBox* other;
        const char* message;
        const char* title;
    };
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    for (const Box& b : {Box{w.TextInvoiceNumber, w.TextReceiptNumber,
                             "Please insert a starting number for invoices.", "Invoice Number"},
                         Box{w.TextReceiptNumber, w.TextInvoiceNumber,
                             "Please insert a starting number for receipts.", "Receipt Number"}}) {
        SCOPED_TRACE(b.title);
        qm::test::typeOver(b.box, "abc");
        ASSERT_EQ(QApplication::focusWidget(), b.box);
        // The lambdas refer to b and w, so they are valid only within this round of the loop,
        // where they are called.
        const Way ways[] = {
            {"Tab", [&] { qm::test::pressKey(Qt::Key_Tab); }},
            {"Shift+Tab", [&] { qm::test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier); }},
            {"click into the other box", [&] { qm::test::clickThroughWindow(b.other); }},
            {"Create Database", [&] { qm::test::clickThroughWindow(w.CommandCreateDB); }},
            {"close", [&] { w.subWindow() ? (void)w.subWindow()->close() : (void)w.close(); }},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            {
                Dialogs d;
                d.expect(b.message, b.title, vbOK, qm::ui::vbOKOnly);
                // A close then asks about the change: Yes tries the save,
                // whose check refuses the text again.
                if (QLatin1String(way.name) == QLatin1String("close")) {
                    // Closing therefore takes three boxes in this order: the refusal, the question
                    // about the change, and the refusal again from the attempted save.
                    d.expect(qm::ui::kRefusedEntryText, qm::ui::kRefusedEditsTitle, qm::ui::vbYes,
                             qm::ui::vbYesNoCancel + qm::ui::vbExclamation);
                    d.expect(b.message, b.title, vbOK, qm::ui::vbOKOnly);
                }
                way.leave();
                QApplication::processEvents();
            }
            // Lets a window that did close disappear first, so that the next line would notice it.
            qm::test::flushDeletes();
            ASSERT_TRUE(qm::ui::hasInstance<frmDBSetupSingle>());
            // With the focus and the text both unchanged, every way of leaving starts from the
            // same state and nothing has to be typed again in between.
            EXPECT_EQ(QApplication::focusWidget(), b.box);
            EXPECT_EQ(b.box->text(), "abc");
        }
        // Only a valid number lets the focus leave, so this has to come before the loop turns to
        // the other box.
        qm::test::typeOver(b.box, "7");
        typeKey(Qt::Key_Tab);
        EXPECT_EQ(b.box->text(), "7");
    }
    EXPECT_TRUE(entriesIn(dir.path()).isEmpty()) << entriesIn(dir.path()).join(", ").toStdString();
    EXPECT_EQ(mainClosed, 0);
}

TEST_F(DbSetup, AnExistingFileIsRefusedAndLeftUntouched)
{
    ASSERT_TRUE(writeBytesTo(at("DB.mdb"), "not a database"));
    open<frmDBSetupSingle>();
    // The second attempt must meet the same refusal, which shows that the first one neither
    // replaced the file nor closed the window.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Dialogs d;
        d.expect("WARNING: " + at("DB.mdb") + " Exists.\r\nData Base will not be created.",
                 "Warning", vbOK, kStop);
        typeKey(Qt::Key_Return); // the focused Create button
    }
    // Compares the content and not just the presence of the file, since a creation could have
    // emptied or overwritten it.
    EXPECT_EQ(readBytes(at("DB.mdb")), "not a database");
    EXPECT_EQ(entriesIn(dir.path()), QStringList{"DB.mdb"});
    EXPECT_TRUE(qm::ui::hasInstance<frmDBSetupSingle>());
    EXPECT_EQ(mainClosed, 0);
}

TEST_F(DbSetup, StartNumbersLeaveNoTraceInTheNewCompany)
{
    auto& w = open<frmDBSetupSingle>();
    focusBox(w.TextInvoiceNumber);
    // The comma is dropped when the focus leaves, so both numbers stand as 1204 at the time of the
    // creation.
    w.TextInvoiceNumber->setText("1,204");
    typeKey(Qt::Key_Tab);
    w.TextReceiptNumber->setText("1204");
    {
        Dialogs d;
        expectSetupComplete(d);
        qm::test::clickThroughWindow(w.CommandCreateDB);
    }
    ASSERT_TRUE(QFile::exists(at("DB.mdb")));
    EXPECT_FALSE(readBytes(at("DB.dsn")).contains("1204"));
    Probe p(at("DB.mdb"));
    // Searches every column of every company table for the digits. This works only as long as no
    // default row contains 1204 itself.
    for (const auto& table : companyTables())
        for (const QString& row : p.rows("SELECT * FROM \"" + table.name + "\""))
            EXPECT_FALSE(row.contains("1204")) << table.name.toStdString() << ": "
                                               << row.toStdString();
    // Exactly two files are left, so the creation may not leave a temporary or side file behind.
    EXPECT_EQ(entriesIn(dir.path()), (QStringList{"DB.dsn", "DB.mdb"}));
}

// The whole way a first-time user goes: no definition, the offer, the
// creation, and at the next start the chooser connects at once.
TEST_F(DbSetup, FromAnEmptyFolderToAConnectedCompany)
{
    {
        Dialogs d;
        d.expect("WARNING: DSN Database Connection File is missing.\r\nA Database must be "
                 "created before a DSN Database Connection File is created.",
                 "DSN Connection File is Missing", vbOK, kWarn);
        // Yes ends the offers, so no question about a definition follows. The setup window writes
        // the definition itself.
        d.expect("Do you want to create a new Database?", "Database Setup", vbYes);
        openChooser();
    }
    qm::test::flushDeletes();
    ASSERT_TRUE(qm::ui::hasInstance<frmDBSetupSingle>());
    ASSERT_FALSE(qm::ui::hasInstance<frmDSNList>());
    // The setup window was opened by the chooser and not by open(), so its focus events have to be
    // run here before Return is sent to the Create button.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), qm::ui::instance<frmDBSetupSingle>().CommandCreateDB);
    {
        Dialogs d;
        expectSetupComplete(d);
        typeKey(Qt::Key_Return);
    }
    qm::test::flushDeletes();
    // After the closing message all windows go, and the main window is closed exactly once.
    EXPECT_TRUE(qm::ui::loadedForms().isEmpty()) << "every window closes";
    EXPECT_EQ(mainClosed, 1) << "the main window closes last";

    // The definition names the new database, whose default rows are there.
    EXPECT_EQ(*readDsnDatabasePath(at("DB.dsn")), at("DB.mdb"));
    Probe p(at("DB.mdb"));
    // These counts are fixed by the default rows and have to be changed together with them.
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM ChartofAccounts"), "144");
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM Company"), "1");
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM PurchaseTerms"), "6");
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM Customers"), "0");
    // Account 218 is worded differently in the two charts, so it tells whether this window wrote
    // the SetupSingle one.
    EXPECT_EQ(descriptionOf(at("DB.mdb"), "218"),
              defaultDescription(ChartVariant::SetupSingle, "218"));

    // The next start.
    openChooser();
    // There is now one definition and its database exists, so the chooser connects and closes
    // without a box.
    qm::test::flushDeletes();
    EXPECT_EQ(connected, QStringList{connectStringOf(at("DB.dsn"))});
    EXPECT_FALSE(qm::ui::hasInstance<frmDSNList>());
}

TEST_F(DbSetup, ClosingWithoutCreatingWritesNothing)
{
    auto& w = open<frmDBSetup>();
    // The start numbers were not touched, so closing asks nothing.
    w.subWindow()->close();
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmDBSetup>());
    EXPECT_TRUE(entriesIn(dir.path()).isEmpty());
    EXPECT_EQ(mainClosed, 0);
}

// ---- frmDBSetup ------------------------------------------------------------

TEST_F(DbSetup, NetworkWindowProposesTheProgramFolderAndExplainsItself)
{
    auto& w = open<frmDBSetup>();
    EXPECT_EQ(w.caption(), "Database Setup");
    // The proposed path is the same one that the single-computer window uses, but here it stands
    // in a box and can be changed.
    EXPECT_EQ(w.TextDatabase->text(), at("DB.mdb"));
    EXPECT_EQ(w.TextDatabase->toolTip(), "Database Location");
    EXPECT_EQ(w.Label4->caption(), "Single Computer Use");
    EXPECT_EQ(w.Label6->caption(), "Network (Multiple) Computer Use");
    EXPECT_EQ(w.Label8->caption(), "Database Location");
    EXPECT_EQ(w.CommandSelect->text(), "&Select Location");
    EXPECT_EQ(w.Label5->caption(),
              "Recommended Database name and folder location has been selected.\r\n"
              "Click \"&Create Database\" to create database and DSN connection file.");
    EXPECT_EQ(w.Label7->caption(),
              "Click \"&Select Location\" to select drive and folder location to place database "
              "for network computers to assess.\r\n"
              "Then enter desired database name in the File Name field.\r\n"
              "Click \"&Open\" to complete database name and location selection.\r\n"
              "Click \"&Create Database\" to create database and DSN connection file.");
    EXPECT_EQ(QApplication::focusWidget(), w.CommandSelect);
    // Focus order: select, receipt, invoice, create, path.
    QStringList order;
    // Five Tabs make one full round: they begin at the Select button, which has the focus, and
    // must end there again.
    for (int i = 0; i < 5; ++i) {
        typeKey(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"TextReceiptNumber", "TextInvoiceNumber", "CommandCreateDB",
                                  "TextDatabase", "CommandSelect"}));
}

TEST_F(DbSetup, TheLocationDialogKeepsItsNameAndACancelPutsItBack)
{
    auto& w = open<frmDBSetup>();
    const QString chosen = dir.filePath("shared/Books.mdb");
    {
        Dialogs d;
        // An empty optional stands for Cancel in the file dialog.
        d.expectOpen(std::nullopt);
        qm::test::clickThroughWindow(w.CommandSelect);
        EXPECT_EQ(d.lastFileRequest().filter,
                  "All Files (*.*)|*.*|Microsoft Data Base (*.mdb)|*.mdb");
        // Counts from one, so 2 is the second pair of the filter, the one for *.mdb files.
        EXPECT_EQ(d.lastFileRequest().filterIndex, 2);
        // The dialog has to accept a name that does not exist yet, because the database is still
        // to be created.
        EXPECT_FALSE(d.lastFileRequest().fileMustExist);
    }
    EXPECT_EQ(w.TextDatabase->text(), "") << "a first cancel empties the box";
    {
        Dialogs d;
        d.expectOpen(qm::ui::FileChoice{chosen, 2});
        qm::test::clickThroughWindow(w.CommandSelect);
    }
    EXPECT_EQ(w.TextDatabase->text(), chosen);
    // Text typed into the box does not reach the dialog, which keeps the name chosen last.
    w.TextDatabase->setText("typed meanwhile");
    {
        Dialogs d;
        d.expectOpen(std::nullopt);
        qm::test::clickThroughWindow(w.CommandSelect);
        // The dialog opens with the chosen path and not with the typed text. Cancelling then
        // writes that path back over what was typed.
        EXPECT_EQ(d.lastFileRequest().fileName, chosen);
    }
    EXPECT_EQ(w.TextDatabase->text(), chosen);
}

// Paths reach the creation exactly as they stand in the box.
struct PathCase {
    const char* name;
    const char* relative; // to the temporary folder
    // The file name less its last four characters, whatever they are: Acme.mdb gives Acme, Ledger
    // gives Le, and the name with blanks at both ends keeps the leading blank and the dot.
    const char* dsnName;
};

class NetworkPaths : public DbSetup, public ::testing::WithParamInterface<PathCase> {};

TEST_P(NetworkPaths, CreateTheDatabaseAndDefinitionAsTyped)
{
    const PathCase& c = GetParam();
    // The creation does not make missing folders, so the target folder has to exist beforehand.
    QDir(dir.path()).mkpath("shared");
    auto& w = open<frmDBSetup>();
    const QString path = dir.path() + "/" + QString::fromUtf8(c.relative);
    w.TextDatabase->setText(path);
    {
        Dialogs d;
        expectSetupComplete(d);
        qm::test::clickThroughWindow(w.CommandCreateDB);
    }
    qm::test::flushDeletes();
    EXPECT_TRUE(QFile::exists(path));
    // The definition goes into the program folder, even though the database itself lies in the
    // shared one.
    const QString dsnPath = at(QString::fromUtf8(c.dsnName) + ".dsn");
    ASSERT_TRUE(QFile::exists(dsnPath));
    // The path must come back from the definition character for character, including a blank at
    // its end.
    EXPECT_EQ(*readDsnDatabasePath(dsnPath), path);
    EXPECT_TRUE(qm::ui::loadedForms().isEmpty());
    EXPECT_EQ(mainClosed, 1);
    // This window writes its own wording of three accounts.
    for (const QString account : {"218", "223", "531"}) {
        // Makes sure that the two charts differ for this account. If they agreed, the next check
        // could not tell which of them was written.
        EXPECT_NE(defaultDescription(ChartVariant::Setup, account),
                  defaultDescription(ChartVariant::SetupSingle, account));
        EXPECT_EQ(descriptionOf(path, account), defaultDescription(ChartVariant::Setup, account));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, NetworkPaths,
    ::testing::Values(PathCase{"Shared", "shared/Acme.mdb", "Acme"},
                      PathCase{"NoExtension", "shared/Ledger", "Le"},
                      PathCase{"Blanks", "shared/ Spaced.mdb ", " Spaced."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DbSetup, AFailedCreationShowsWhyAndLeavesNothingBehind)
{
    auto& w = open<frmDBSetup>();
    // No such folder.
    const QString nowhere = dir.filePath("missing/Acme.mdb");
    // The folder does not exist, so the database file cannot be made.
    w.TextDatabase->setText(nowhere);
    {
        Dialogs d;
        // The reason is not given in a fixed wording here, so the box is matched loosely and the
        // text actually shown is checked below.
        d.expectLoose("Database Setup", "", "\r\nData Base was not created.", kStop);
        qm::test::clickThroughWindow(w.CommandCreateDB);
        // Must hold before first() is called, which needs a list that is not empty.
        ASSERT_EQ(d.looseShown.size(), 1);
        EXPECT_TRUE(d.looseShown.first().contains(nowhere))
            << d.looseShown.first().toStdString();
    }
    EXPECT_TRUE(entriesIn(dir.path()).isEmpty());

    // A name too short to give a definition its name.
    const QString shortName = at("abc");
    // Three characters leave nothing once four are cut off, so there would be no name for the
    // definition.
    w.TextDatabase->setText(shortName);
    {
        Dialogs d;
        // The reason is taken from dsnPathProblem itself, so this check follows its wording. No
        // file may appear in this case either.
        d.expect(dsnPathProblem(shortName) + "\r\nData Base was not created.", "Database Setup",
                 vbOK, kStop);
        qm::test::clickThroughWindow(w.CommandCreateDB);
    }
    EXPECT_TRUE(entriesIn(dir.path()).isEmpty());

    // The definition cannot be written: the new database goes again, so
    // the next attempt at the same path is not refused.
    QDir(dir.path()).mkdir("Acme.dsn");
    // A folder already holds the name Acme.dsn, so the definition cannot be written as a file and
    // the creation fails at that step.
    w.TextDatabase->setText(at("Acme.mdb"));
    {
        Dialogs d;
        d.expectLoose("Database Setup", "", "\r\nData Base was not created.", kStop);
        qm::test::clickThroughWindow(w.CommandCreateDB);
    }
    // Only the folder is left. Had Acme.mdb stayed behind, the next attempt would be refused
    // because the file exists.
    EXPECT_EQ(entriesIn(dir.path()), QStringList{"Acme.dsn"});
    EXPECT_TRUE(qm::ui::hasInstance<frmDBSetup>()) << "the window stays for another try";
    EXPECT_EQ(mainClosed, 0);

    // With the obstacle gone, the same window and the same path must now succeed, with nothing to
    // clear up by hand first.
    QDir(dir.path()).rmdir("Acme.dsn");
    {
        Dialogs d;
        expectSetupComplete(d);
        qm::test::clickThroughWindow(w.CommandCreateDB);
    }
    EXPECT_EQ(entriesIn(dir.path()), (QStringList{"Acme.dsn", "Acme.mdb"}));
}

TEST_F(DbSetup, AFailedCreationKeepsTheDefinitionThatWasThere)
{
    // Another folder's DB.mdb already has the definition DB.dsn.
    QDir(dir.path()).mkpath("old");
    // Writes DB.dsn into the program folder, although the database it names lies in the folder
    // old.
    addCompany(dir.filePath("old/DB.mdb"));
    const QByteArray before = readBytes(at("DB.dsn"));
    auto& w = open<frmDBSetup>();
    // The name DB.mdb would lead to the same DB.dsn, but the creation fails because its folder is
    // missing.
    w.TextDatabase->setText(dir.filePath("missing/DB.mdb"));
    {
        Dialogs d;
        d.expectLoose("Database Setup", "", "\r\nData Base was not created.", kStop);
        qm::test::clickThroughWindow(w.CommandCreateDB);
    }
    // Clearing up after a failure may remove only what that attempt made. A definition from before
    // must keep its exact content, or the other company could no longer be reached through it.
    EXPECT_EQ(readBytes(at("DB.dsn")), before);
}

} // namespace
