// The database chooser driven as a user would: listing, connecting,
// deleting, and the offers when a definition or its database is missing.
#include "database/frmdbsetupsingle.h"
#include "database/frmdsnsetup.h"
#include "windows_fixture.h"

#include <QDir>
#include <QMdiSubWindow>

using namespace qm::database;
using namespace qm::database::test;
using qm::ui::vbNo;
using qm::ui::vbOK;
using qm::ui::vbCancel;
using qm::ui::vbYes;

namespace {

// Second line of every "missing" warning in these tests, whether the definition, the database or
// the path inside the definition is what is lacking.
const QString kMustCreate =
    "A Database must be created before a DSN Database Connection File is created.";
const int kAsk = qm::ui::vbYesNo + qm::ui::vbQuestion;

// Has to be called before the step that raises the box, because the answer must be lined up by
// then.
void expectDsnMissing(Dialogs& d)
{
    d.expect("WARNING: DSN Database Connection File is missing.\r\n" + kMustCreate,
             "DSN Connection File is Missing", vbOK, kWarn);
}

void expectDatabaseMissing(Dialogs& d, const QString& databasePath)
{
    d.expect("WARNING: " + databasePath + " is not found.\r\n" + kMustCreate,
             "Database is Missing", vbOK, kWarn);
}

// Lines up the questions that follow a warning, in the order the user meets them. Pass
// std::nullopt as newDefinition when the first answer is Yes: the offers end there and the second
// question is not expected.
void expectOffers(Dialogs& d, qm::ui::MsgBoxResult newDatabase,
                  std::optional<qm::ui::MsgBoxResult> newDefinition)
{
    d.expect("Do you want to create a new Database?", "Database Setup", newDatabase, kAsk);
    if (newDefinition)
        d.expect("Do you want to create a DSN Database Connection File?",
                 "DSN Connection File Setup", *newDefinition, kAsk);
}

// Returns the entries in the order they are shown, so a comparison checks the sorting as well as
// the names.
QStringList entries(const frmDSNList& chooser)
{
    QStringList out;
    for (int i = 0; i < chooser.ListDSN->listCount(); ++i)
        out << chooser.ListDSN->list(i);
    return out;
}

using Chooser = WindowsTest;

TEST_F(Chooser, IsCaptionedAndListsNothingUntilAskedTo)
{
    addCompany(at("Acme.mdb"));
    frmDSNList& chooser = qm::ui::instance<frmDSNList>();
    // Showing the window alone does not fill the list, even though a definition that could be
    // connected is already in the folder.
    chooser.showForm();
    QApplication::processEvents();
    EXPECT_EQ(chooser.caption(), "Select Company Database");
    EXPECT_EQ(chooser.ListDSN->listCount(), 0);
    EXPECT_TRUE(connected.isEmpty());
}

// Which offer the user takes decides what opens and whether the chooser
// stays.
struct OfferCase {
    const char* name;
    qm::ui::MsgBoxResult newDatabase;
    // Empty when the first question is answered Yes, since the second one is then not asked.
    std::optional<qm::ui::MsgBoxResult> newDefinition;
    bool setupSingleOpens;
    bool dsnSetupOpens;
    bool chooserStays;
};

// Runs the same folder, which holds no usable definition, through each set of answers in
// OfferCase.
class EmptyFolderOffers : public WindowsTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(EmptyFolderOffers, WarnsThenOffersInOrder)
{
    const OfferCase& c = GetParam();
    // Other files and definitions in the wrong letter case do not count.
    ASSERT_TRUE(writeBytesTo(at("ACME.DSN"), "x"));
    ASSERT_TRUE(writeBytesTo(at("Acme.Dsn"), "x"));
    ASSERT_TRUE(writeBytesTo(at("notes.txt"), "x"));
    // The ending is in the right letter case here, but this is a folder, so it must not count as a
    // definition either.
    QDir(dir.path()).mkdir("folder.dsn");
    {
        Dialogs d;
        expectDsnMissing(d);
        // Only the answers differ between the cases; the warning before them is the same each
        // time.
        expectOffers(d, c.newDatabase, c.newDefinition);
        openChooser();
    }
    // Runs before the hasInstance checks, so that a window already closed but still waiting for
    // deletion is not taken for an open one.
    qm::test::flushDeletes();
    EXPECT_EQ(qm::ui::hasInstance<frmDBSetupSingle>(), c.setupSingleOpens);
    EXPECT_EQ(qm::ui::hasInstance<frmDSNSetup>(), c.dsnSetupOpens);
    EXPECT_EQ(qm::ui::hasInstance<frmDSNList>(), c.chooserStays);
    // Asked only while the chooser is still there, because instance() would make a new one and the
    // count would then say nothing about the old.
    if (c.chooserStays) {
        EXPECT_EQ(qm::ui::instance<frmDSNList>().ListDSN->listCount(), 0);
    }
    // Two records are kept apart: connectStrings can gain an entry although the database turns out
    // to be missing, while connected stays empty in that case.
    EXPECT_TRUE(connectStrings.isEmpty());
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_FALSE(qm::files::exists(at("DB.mdb"))) << "an offer creates nothing by itself";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EmptyFolderOffers,
    ::testing::Values(OfferCase{"NewDatabase", vbYes, std::nullopt, true, false, false},
                      OfferCase{"NewDefinition", vbNo, vbYes, false, true, false},
                      OfferCase{"Neither", vbNo, vbNo, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chooser, OneDefinitionConnectsAtOnce)
{
    addCompany(at("Acme.mdb"));
    openChooser(); // any box would fail the test
    qm::test::flushDeletes();
    const QString expected = connectStringOf(at("Acme.dsn"));
    EXPECT_EQ(connectStrings, QStringList{expected});
    // With a single usable definition no choice is needed, so opening the chooser leads straight
    // to one connection with that definition's string.
    EXPECT_EQ(connected, QStringList{expected});
    EXPECT_FALSE(qm::ui::hasInstance<frmDSNList>()) << "the chooser closes before the log-in";
}

TEST_F(Chooser, SeveralDefinitionsWaitForADoubleClick)
{
    QDir(dir.path()).mkdir("data");
    addCompany(at("Zeta.mdb"));
    addCompany(at("acme.mdb"));
    // The database lies in a subfolder, but its definition is still written next to the others, as
    // the path used at the end of this test shows.
    addCompany(dir.filePath("data/Books.mdb"));
    frmDSNList& chooser = openChooser();
    // Sorting ignores letter case. By character code the order would be Books, Zeta, acme.
    EXPECT_EQ(entries(chooser), (QStringList{"acme", "Books", "Zeta"}));
    EXPECT_EQ(chooser.dsnCount(), 3);
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_TRUE(connectStrings.isEmpty());

    // A single click only selects.
    clickEntry(chooser.ListDSN, 1, Qt::LeftButton);
    EXPECT_TRUE(connected.isEmpty());
    // Index 1 is Books in the sorted list, so the connection must use Books.dsn and not the
    // definition that was added second.
    clickEntry(chooser.ListDSN, 1, Qt::LeftButton, /*twice=*/true);
    qm::test::flushDeletes();
    EXPECT_EQ(connected, QStringList{connectStringOf(at("Books.dsn"))});
    EXPECT_FALSE(qm::ui::hasInstance<frmDSNList>());
}

TEST_F(Chooser, MissingDatabaseIsReportedAndNeverCreated)
{
    QDir(dir.path()).mkdir("gone");
    const QString databasePath = dir.filePath("gone/Acme.mdb");
    addCompany(databasePath);
    // Only the database goes. The definition that names it stays, which is what sets this case
    // apart from an empty folder.
    ASSERT_TRUE(QFile::remove(databasePath));
    {
        Dialogs d;
        expectDatabaseMissing(d, databasePath);
        // No to a new database and Yes to a definition opens frmDSNSetup and closes the chooser,
        // just as in an empty folder.
        expectOffers(d, vbNo, vbYes);
        openChooser();
    }
    qm::test::flushDeletes();
    // The connect string names the definition all the same.
    EXPECT_EQ(connectStrings, QStringList{connectStringOf(at("Acme.dsn"))});
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_TRUE(qm::ui::hasInstance<frmDSNSetup>());
    EXPECT_FALSE(qm::ui::hasInstance<frmDSNList>());
    EXPECT_FALSE(QFile::exists(databasePath));
    EXPECT_TRUE(QFile::exists(at("Acme.dsn")));
}

TEST_F(Chooser, DatabasePathIsWhateverLineFourteenHolds)
{
    addCompany(at("Acme.mdb"));
    // Line 14 of a definition edited by hand.
    QList<QByteArray> lines = readBytes(at("Acme.dsn")).split('\n');
    // Guards the index below: lines[13] is the fourteenth line, counted from one.
    ASSERT_GE(lines.size(), 14);
    // The first four characters are skipped whatever they are, so "xxxx" followed by the path
    // yields the path. The carriage return is put back because splitting at the line feed leaves
    // it at the end of each line.
    lines[13] = "xxxx" + at("Other.mdb").toUtf8() + "\r";
    ASSERT_TRUE(writeBytesTo(at("Acme.dsn"), lines.join('\n')));
    {
        Dialogs d;
        // The warning names Other.mdb although Acme.mdb still exists, which shows that the path
        // comes from the edited line and not from the definition's own name.
        expectDatabaseMissing(d, at("Other.mdb"));
        expectOffers(d, vbNo, vbNo);
        openChooser();
    }
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_FALSE(QFile::exists(at("Other.mdb")));
}

TEST_F(Chooser, ShortDefinitionIsReportedAsNamingNoDatabase)
{
    // Two lines only, so there is no fourteenth to read. The DBQ entry on the second line is not
    // used in its place.
    ASSERT_TRUE(writeBytesTo(at("Broken.dsn"), "[ODBC]\r\nDBQ=x\r\n"));
    const QByteArray before = readBytes(at("Broken.dsn"));
    {
        Dialogs d;
        // With no database path to show, the warning names the definition file instead.
        d.expect("WARNING: " + at("Broken.dsn") + " names no database.\r\n" + kMustCreate,
                 "Database is Missing", vbOK, kWarn);
        expectOffers(d, vbNo, vbNo);
        openChooser();
    }
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_EQ(readBytes(at("Broken.dsn")), before) << "the definition is left as it was";
}

TEST_F(Chooser, RightClickDeletesTheEntrySelectedBeforeAfterConfirmation)
{
    addCompany(at("Acme.mdb"));
    addCompany(at("Books.mdb"));
    addCompany(at("Cedar.mdb"));
    frmDSNList& chooser = openChooser();

    // No entry selected: nothing is asked.
    clickEntry(chooser.ListDSN, 0, Qt::RightButton);
    // The right click does not select the entry under the mouse, so with no selection there is
    // nothing to delete.
    EXPECT_EQ(chooser.ListDSN->listIndex(), -1);

    // Selects Acme at index 0. Both right clicks below land on index 2, Cedar, yet the question is
    // about Acme.
    clickEntry(chooser.ListDSN, 0, Qt::LeftButton);
    {
        Dialogs d;
        d.expect("WARNING: Database Connection DSN File will be deleted.\r\n"
                 "Do you want to Delete Acme.dsn?",
                 "Delete Database Connection DSN File", vbCancel,
                 qm::ui::vbOKCancel + qm::ui::vbExclamation);
        // Pressed on another entry: the selection stays on Acme.
        clickEntry(chooser.ListDSN, 2, Qt::RightButton);
    }
    // After Cancel the selection, the list and the file are all as they were, so the same question
    // can be asked again.
    EXPECT_EQ(chooser.ListDSN->text(), "Acme");
    EXPECT_EQ(chooser.ListDSN->listCount(), 3);
    EXPECT_TRUE(QFile::exists(at("Acme.dsn")));

    {
        Dialogs d;
        d.expect("WARNING: Database Connection DSN File will be deleted.\r\n"
                 "Do you want to Delete Acme.dsn?",
                 "Delete Database Connection DSN File", vbOK);
        clickEntry(chooser.ListDSN, 2, Qt::RightButton);
    }
    EXPECT_FALSE(QFile::exists(at("Acme.dsn")));
    EXPECT_TRUE(QFile::exists(at("Acme.mdb"))) << "the database itself is never touched";
    // The list is filled again after the deletion, and two entries remain, so the chooser keeps
    // waiting for a choice.
    EXPECT_EQ(entries(chooser), (QStringList{"Books", "Cedar"}));
    EXPECT_TRUE(connected.isEmpty());
}

TEST_F(Chooser, DeletingDownToOneConnectsAndDownToNoneOffers)
{
    addCompany(at("Acme.mdb"));
    addCompany(at("Books.mdb"));
    frmDSNList& chooser = openChooser();
    // Index 1 is Books, so Acme is the one left over after the deletion.
    clickEntry(chooser.ListDSN, 1, Qt::LeftButton);
    {
        Dialogs d;
        d.expect("WARNING: Database Connection DSN File will be deleted.\r\n"
                 "Do you want to Delete Books.dsn?",
                 "Delete Database Connection DSN File", vbOK);
        clickEntry(chooser.ListDSN, 1, Qt::RightButton);
    }
    qm::test::flushDeletes();
    // Deleting goes on as a fresh opening would: one definition is left, so it connects and the
    // chooser closes without a double click.
    EXPECT_EQ(connected, QStringList{connectStringOf(at("Acme.dsn"))});
    EXPECT_FALSE(qm::ui::hasInstance<frmDSNList>());

    // The only definition left goes too.
    ASSERT_TRUE(QFile::remove(at("Acme.mdb")));
    // Drops the connection made above, so that the last check sees only what happens from here on.
    connected.clear();
    {
        Dialogs d;
        expectDatabaseMissing(d, at("Acme.mdb"));
        expectOffers(d, vbNo, vbNo);
        openChooser();
    }
    // Answering No twice left the chooser open with Acme still listed, so this is the window
    // already shown.
    frmDSNList& again = qm::ui::instance<frmDSNList>();
    // The selection is set first, since the right click acts on it and does not move it.
    again.ListDSN->setListIndex(0);
    {
        Dialogs d;
        d.expect("WARNING: Database Connection DSN File will be deleted.\r\n"
                 "Do you want to Delete Acme.dsn?",
                 "Delete Database Connection DSN File", vbOK);
        // These boxes follow the confirmation within the same click: once the list is empty, the
        // warning and the offers come as they do in an empty folder.
        expectDsnMissing(d);
        expectOffers(d, vbNo, vbNo);
        clickEntry(again.ListDSN, 0, Qt::RightButton);
    }
    EXPECT_EQ(again.ListDSN->listCount(), 0);
    EXPECT_TRUE(connected.isEmpty());
}

TEST_F(Chooser, ClosingConnectsNothingAndTheNextOpeningStartsEmpty)
{
    addCompany(at("Acme.mdb"));
    addCompany(at("Books.mdb"));
    frmDSNList& chooser = openChooser();
    ASSERT_EQ(chooser.ListDSN->listCount(), 2);
    // Two entries are waiting at this point, so closing has to end the matter without picking
    // either of them.
    chooser.subWindow()->close();
    qm::test::flushDeletes();
    EXPECT_FALSE(qm::ui::hasInstance<frmDSNList>());
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_TRUE(connectStrings.isEmpty());
    // No chooser exists any more, so instance() makes a new one, and its list stays empty until it
    // is asked to fill.
    EXPECT_EQ(qm::ui::instance<frmDSNList>().ListDSN->listCount(), 0);
}

} // namespace
