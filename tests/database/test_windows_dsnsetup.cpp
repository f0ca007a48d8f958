// The data-source setup window driven as a user would.
#include "database/frmdsnsetup.h"
#include "windows_fixture.h"

#include <QDir>
#include <QMdiSubWindow>

using namespace qm::database;
using namespace qm::database::test;
using qm::ui::vbOK;

namespace {


// Drives the setup window with clicks and key presses against a temporary program folder, then
// checks both the window and the files left behind. A path reaches the text box from the scripted
// file dialog or by typing, and the create button turns it into a definition or an error box.
// Success shows up as a .dsn file, no loaded forms and one call of the main window's close hook; a
// refusal leaves the window open and the hook uncalled. Expected boxes must be queued before the
// click that raises them.
class DsnSetup : public WindowsTest {
protected:
    frmDSNSetup& open()
    {
        frmDSNSetup& w = qm::ui::instance<frmDSNSetup>();
        w.showForm();
        QApplication::processEvents();
        return w;
    }

    void expectSetupComplete(Dialogs& d)
    {
        d.expect("Setup Complete! \r\nDatabase is connected and is ready to use.\r\n"
                 "The Program will now Exit.",
                 "Database Setup", vbOK, qm::ui::vbOKOnly + qm::ui::vbExclamation);
    }
};

TEST_F(DsnSetup, OpensWithItsInstructionsAndTheFocusOnSelect)
{
    frmDSNSetup& w = open();
    EXPECT_EQ(w.caption(), "DSN Setup");
    EXPECT_EQ(w.Label1->caption(),
              " Click \"&Select Database\" and select database to be connected. Then click "
              "\"&Create DSN File\" and DSN connection file be be created.");
    EXPECT_EQ(w.Label2->caption(), "Selected Database");
    EXPECT_EQ(w.TextDatabase->text(), "");
    EXPECT_EQ(w.TextDatabase->toolTip(), "Database Location");
    EXPECT_EQ(w.CommandSelect->text(), "&Select Database");
    EXPECT_EQ(w.CommandCreateDSN->text(), "&Create DSN File");
    EXPECT_EQ(QApplication::focusWidget(), w.CommandSelect);
    // Focus starts on CommandSelect, so three Tabs go once round the window and end where they
    // began.
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        typeKey(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"CommandCreateDSN", "TextDatabase", "CommandSelect"}));
}

// A definition for a database that lives elsewhere, chosen in the dialog.
TEST_F(DsnSetup, ChosenDatabaseGetsItsDefinitionAndTheProgramEnds)
{
    // The database sits in a subfolder so that the definition, expected in the program folder
    // itself, can't be mistaken for a file written beside the database.
    QDir(dir.path()).mkpath("shared");
    const QString databasePath = dir.filePath("shared/Acme.mdb");
    ASSERT_TRUE(createCompanyDatabase(databasePath).ok());
    frmDSNSetup& w = open();
    {
        Dialogs d;
        d.expectSave(qm::ui::FileChoice{databasePath, 2});
        qm::test::clickThroughWindow(w.CommandSelect);
        EXPECT_EQ(d.lastFileRequest().filter,
                  "All Files (*.*)|*.*|Microsoft Data Base (*.mdb)|*.mdb");
        // Filters count from 1, so 2 preselects the *.mdb entry, second in the list.
        EXPECT_EQ(d.lastFileRequest().filterIndex, 2);
        // A save dialog picks a database that already exists here, so an overwrite question would
        // be misleading.
        EXPECT_FALSE(d.lastFileRequest().confirmOverwrite);
    }
    EXPECT_EQ(w.TextDatabase->text(), databasePath);
    {
        Dialogs d;
        expectSetupComplete(d);
        qm::test::clickThroughWindow(w.CommandCreateDSN);
    }
    // Closed forms are deleted later through the event loop; without this flush they could still
    // count as loaded.
    qm::test::flushDeletes();
    EXPECT_TRUE(qm::ui::loadedForms().isEmpty());
    EXPECT_EQ(mainClosed, 1);
    // Compared byte for byte: each line in Latin-1 with CR LF after it, the last line included.
    EXPECT_EQ(readBytes(at("Acme.dsn")), [&] {
        QByteArray bytes;
        for (const QString& line : dsnLines(databasePath))
            bytes += line.toLatin1() + "\r\n";
        return bytes;
    }());

    // The next start lists it and connects.
    openChooser();
    qm::test::flushDeletes();
    // The chooser connects without a click on its single entry.
    EXPECT_EQ(connected, QStringList{connectStringOf(at("Acme.dsn"))});
}

// A cancel restores the last name the dialog returned, not the text typed since: first nothing, so
// "typed first" becomes "", then Books.mdb replaces "typed meanwhile".
TEST_F(DsnSetup, TheDialogKeepsItsNameAndACancelPutsItBack)
{
    frmDSNSetup& w = open();
    w.TextDatabase->setText("typed first");
    {
        Dialogs d;
        d.expectSave(std::nullopt);
        qm::test::clickThroughWindow(w.CommandSelect);
    }
    EXPECT_EQ(w.TextDatabase->text(), "") << "a first cancel empties the box";
    const QString chosen = at("Books.mdb");
    {
        Dialogs d;
        d.expectSave(qm::ui::FileChoice{chosen, 1});
        qm::test::clickThroughWindow(w.CommandSelect);
    }
    w.TextDatabase->setText("typed meanwhile");
    {
        Dialogs d;
        d.expectSave(std::nullopt);
        qm::test::clickThroughWindow(w.CommandSelect);
    }
    EXPECT_EQ(w.TextDatabase->text(), chosen);
}

TEST_F(DsnSetup, ATypedPathIsUsedExactlyAsTyped)
{
    frmDSNSetup& w = open();
    // No database needs to be there: the chooser reports that later.
    const QString typed = " " + dir.filePath("Acme.mdb") + " ";
    w.TextDatabase->setText(typed);
    {
        Dialogs d;
        expectSetupComplete(d);
        qm::test::clickThroughWindow(w.CommandCreateDSN);
    }
    // The name loses its last four characters, the trailing blank included.
    const QString dsnPath = at("Acme..dsn");
    // "Acme.mdb " without "mdb " leaves "Acme.", and adding ".dsn" gives the double dot. ASSERT is
    // needed because the next line dereferences what is read from this file.
    ASSERT_TRUE(QFile::exists(dsnPath));
    EXPECT_EQ(*readDsnDatabasePath(dsnPath), typed);
    EXPECT_FALSE(QFile::exists(typed));
}

// Paths that can get no definition: the cause is shown, nothing is
// written, an existing definition stays whole and the window stays open.
struct RefusedCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* typed; // "@" stands for the temporary folder
};

class RefusedPaths : public DsnSetup, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPaths, ShowTheCauseAndWriteNothing)
{
    QDir(dir.path()).mkpath("old");
    // Leaves DB.dsn in the program folder, the very name the two cases ending in DB.mdb would
    // produce, so an overwrite would change the bytes compared below.
    addCompany(dir.filePath("old/DB.mdb"));
    const QByteArray before = readBytes(at("DB.dsn"));
    frmDSNSetup& w = open();
    const QString typed = QString::fromUtf8(GetParam().typed).replace("@", dir.path());
    w.TextDatabase->setText(typed);
    {
        Dialogs d;
        // The cause comes from dsnPathProblem itself, so this checks that the window passes it on,
        // not its wording.
        d.expect(dsnPathProblem(typed) + "\r\nThe DSN Connection File was not written.",
                 "DSN Setup", vbOK, kStop);
        qm::test::clickThroughWindow(w.CommandCreateDSN);
    }
    EXPECT_EQ(readBytes(at("DB.dsn")), before);
    // Lists files without folders, so "old" doesn't appear and a stray or partial file would.
    QStringList names = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(names, (QStringList{"DB.dsn"}));
    EXPECT_TRUE(qm::ui::hasInstance<frmDSNSetup>());
    EXPECT_EQ(mainClosed, 0);
}

// "abc" is shorter than the four characters taken off a name to make the definition's.
INSTANTIATE_TEST_SUITE_P(
    Typed, RefusedPaths,
    ::testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"ShortName", "@/abc"},
                      RefusedCase{"LineBreak", "@/x\n/DB.mdb"},
                      RefusedCase{"BeyondTheCodePage", "@/\xe6\xbc\xa2/DB.mdb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DsnSetup, AFailedWriteShowsWhyAndKeepsTheOldDefinition)
{
    // A folder where the definition would go: the write cannot succeed.
    QDir(dir.path()).mkdir("Acme.dsn");
    frmDSNSetup& w = open();
    // Acme.mdb maps to Acme.dsn, the name the folder already occupies.
    w.TextDatabase->setText(at("Acme.mdb"));
    {
        Dialogs d;
        // The system's reason stands between these two parts, so only they are matched; Dialogs
        // fails the test at the end of the block if no such box came.
        d.expectLoose("DSN Setup", "Cannot write " + at("Acme.dsn"),
                      "\r\nThe DSN Connection File was not written.", kStop);
        qm::test::clickThroughWindow(w.CommandCreateDSN);
    }
    EXPECT_TRUE(QFileInfo(at("Acme.dsn")).isDir());
    EXPECT_TRUE(qm::ui::hasInstance<frmDSNSetup>());
    EXPECT_EQ(mainClosed, 0);
}

TEST_F(DsnSetup, ClosingWritesNothing)
{
    frmDSNSetup& w = open();
    w.TextDatabase->setText(at("Acme.mdb"));
    // No box is scripted, so a question on closing would fail the test through the fixture's
    // strict_.
    w.subWindow()->close();
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmDSNSetup>());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(mainClosed, 0);
}

} // namespace
