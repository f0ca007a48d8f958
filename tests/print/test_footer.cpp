/*
 * Exercises the footer message texts from their file format up to the editor window. A message
 * kind determines a caption, a file name and default lines; the editor loads the file or the
 * defaults, and saving writes the file and passes the joined text to the target registered for
 * that kind. The fixture points the program folder at a temporary directory and registers targets
 * that record what they receive. The program folder, the targets and the main window's caption are
 * shared state, so they are set before an editor opens.
 */
#include "app/scramble.h"
#include "platform/forms.h"
#include "print/frmmessageedit.h"
#include "print_support.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::print;
using qm::print::test::readBytes;
namespace pt = qm::print::test;

namespace {

// Stands in for a transaction window with its read-only message box.
class FakeInvoices : public ui::Form {
public:
    FakeInvoices() { TextMessage = new ui::TextBox(QStringLiteral("TextMessage"), this); }
    ui::TextBox* TextMessage = nullptr;
};

// Builds the expected file bytes: Latin-1, with a CRLF after the last line too. It does not
// scramble anything, so callers pass the lines as they are stored.
QByteArray fileOf(const QStringList& storedLines)
{
    QByteArray out;
    for (const QString& l : storedLines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// Gives each test an empty program folder and a recorder for the messages of all kinds. An entry
// in received starts with the caption of its kind, so a message sent to the wrong target shows up
// in the comparison.
class FooterEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        files::setProgramFolder(dir.path());
        // The uneven blanks are deliberate input: the default lines must still come out with "Acme
        // Widgets", the trimmed part before the dash.
        pt::setMainWindow(QStringLiteral(" Acme Widgets   -  System Administration"), QString());
        received.clear();
        // The targets belong to the editor class rather than to one editor, so they can be
        // registered before any editor exists. Each lambda copies its kind but holds a pointer to
        // this fixture.
        for (FooterKind kind : kFooterKinds)
            frmMessageEdit::setMessageTarget(kind, [this, kind](const QString& m) {
                received << (footerCaption(kind) + QStringLiteral(": ") + m);
            });
    }
    void TearDown() override
    {
        // The targets outlive the fixture while the recorders point into it; empty functions
        // replace them before it is destroyed.
        for (FooterKind kind : kFooterKinds)
            frmMessageEdit::setMessageTarget(kind, {});
        // The forms are closed first and their deferred deletions run next, while the opener and
        // the temporary folder still exist.
        ui::closeAll();
        pt::flushDeletes();
        files::setProgramFolder(QString());
    }
    QString at(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ui::Form opener;
    QStringList received;
};

} // namespace

// The caption doubles as the key that leads back to the kind. The match is exact: a lower-case
// first letter or one trailing blank already finds nothing.
TEST(FooterMessages, KindsCaptionsAndFiles)
{
    struct Case {
        FooterKind kind;
        const char* caption;
        const char* file;
        bool messageBox;
    };
    const Case cases[] = {
        {FooterKind::Invoice, "Invoice - Message Edit", "KQBUJVXZ.dat", true},
        {FooterKind::Receipt, "Receipt - Message Edit", "MX34AQM7.dat", true},
        {FooterKind::CreditMemo, "Credit Memo - Message Edit", "ALNQK2L7.dat", true},
        {FooterKind::PurchaseOrder, "Purchase Order - Message Edit", "M4A3XQM7.dat", true},
        {FooterKind::VendorInvoice, "Vendor Invoice - Message Edit", "MQM7X34A.dat", true},
        {FooterKind::VendorReturn, "Vendor Return - Message Edit", "MM34XQA7.dat", true},
        {FooterKind::MonthlyBilling, "Monthly Billing - Message Edit", "ZS5KLP39.dat", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(footerCaption(c.kind), QString::fromLatin1(c.caption));
        EXPECT_EQ(footerFileName(c.kind), QString::fromLatin1(c.file));
        EXPECT_EQ(footerKindOf(QString::fromLatin1(c.caption)), c.kind);
        EXPECT_EQ(footerHasMessageBox(c.kind), c.messageBox);
    }
    EXPECT_FALSE(footerKindOf(QStringLiteral("invoice - Message Edit")));
    EXPECT_FALSE(footerKindOf(QStringLiteral("Invoice - Message Edit ")));
    EXPECT_FALSE(footerKindOf(QStringLiteral("Edit Message")));
}

// Writing trims each line and turns the apostrophe into a backtick, so "  Don't forget " is stored
// as scrambled "Don`t forget". An empty line is stored as a single unscrambled blank and also
// reads back as that blank.
TEST(FooterMessages, FileHoldsThreeScrambledLinesEachEndedByCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KQBUJVXZ.dat"));
    ASSERT_TRUE(writeFooterFile(path, {QStringLiteral("  Don't forget "), QString(), QStringLiteral("Bye")}));
    EXPECT_EQ(readBytes(path), fileOf({app::scrambled(QStringLiteral("Don`t forget")), QStringLiteral(" "),
                                       app::scrambled(QStringLiteral("Bye"))}));
    const FooterFile back = readFooterFile(path);
    EXPECT_EQ(back.status, FooterFile::Status::Read);
    EXPECT_EQ(back.lines, (QStringList{QStringLiteral("Don`t forget"), QStringLiteral(" "), QStringLiteral("Bye")}));

    // A short file reads as far as it goes.
    QFile f(path);
    // WriteOnly truncates the file, so just the one line written below is left in it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(app::scrambled(QStringLiteral("Only")).toLatin1() + "\r\n");
    f.close();
    // Lines the file does not reach come back empty, unlike a stored blank line, which comes back
    // as " ". The list still has three entries.
    EXPECT_EQ(readFooterFile(path).lines, (QStringList{QStringLiteral("Only"), QString(), QString()}));
    EXPECT_EQ(readFooterFile(dir.filePath(QStringLiteral("none.dat"))).status, FooterFile::Status::Missing);

    // The message for the transaction window is joined from the raw lines: blanks and apostrophes
    // stay as typed, unlike in the file.
    EXPECT_EQ(footerMessage({QStringLiteral(" a'"), QString(), QStringLiteral("c")}), QStringLiteral(" a'\r\n\r\nc"));
}

// The defaults depend on the kind and take the company name from the main window's caption.
// Opening and closing an editor must leave the folder empty, because a file holding the defaults
// would hide a later change of the company name.
TEST_F(FooterEditor, WithoutAFileTheDefaultsShowAndNothingIsWritten)
{
    struct Case {
        FooterKind kind;
        QStringList lines;
    };
    const QString thanks = QStringLiteral("THANK YOU FOR YOUR BUSINESS");
    const QString payable = QStringLiteral("Please make checks payable to Acme Widgets");
    const QString premium = QStringLiteral("Premium is due upon delivery or date of policy");
    const QString company = QStringLiteral("Acme Widgets");
    const Case cases[] = {
        {FooterKind::Invoice, {payable, premium, thanks}},
        {FooterKind::Receipt, {payable, premium, thanks}},
        {FooterKind::MonthlyBilling, {payable, premium, thanks}},
        {FooterKind::CreditMemo, {company, QStringLiteral("Credit Refund"), thanks}},
        {FooterKind::PurchaseOrder, {company, QString(), thanks}},
        {FooterKind::VendorInvoice, {company, QString(), thanks}},
        {FooterKind::VendorReturn, {company, QString(), thanks}},
    };
    for (const Case& c : cases) {
        // Each call reuses the one editor and reloads its texts for the new kind, so a single
        // unload after the loop is enough.
        frmMessageEdit& editor = frmMessageEdit::openFor(c.kind, opener);
        EXPECT_EQ(editor.caption(), footerCaption(c.kind));
        EXPECT_EQ((QStringList{editor.Text1->text(), editor.Text2->text(), editor.Text3->text()}), c.lines)
            << footerCaption(c.kind).toStdString();
    }
    ui::instance<frmMessageEdit>().unload();
    pt::flushDeletes();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(received.isEmpty());
}

// The fixed words take 30 characters and "Acme Widgets Unlimited" takes 22, which fills the 52 of
// the box exactly. With " Inc" added the text would be 56 long and loses its last four characters.
TEST_F(FooterEditor, LongCompanyNamesAreCutToTheBoxes)
{
    pt::setMainWindow(QStringLiteral("Acme Widgets Unlimited  -  Jo"), QString());
    frmMessageEdit& editor = frmMessageEdit::openFor(FooterKind::Invoice, opener);
    EXPECT_EQ(editor.Text1->text(), QStringLiteral("Please make checks payable to Acme Widgets Unlimited"));
    EXPECT_EQ(editor.Text1->text().size(), 52);

    // Without a dash the whole caption serves as the company name.
    pt::setMainWindow(QStringLiteral("Acme Widgets Unlimited Inc"), QString());
    // Reads the caption again in the open editor; changing the main window alone does not update
    // the boxes.
    editor.LoadMessage();
    EXPECT_EQ(editor.Text1->text(), QStringLiteral("Please make checks payable to Acme Widgets Unlimited"));
    // The limit holds for text set by code as well as for typed text.
    editor.Text2->setText(QString(60, QLatin1Char('x')));
    EXPECT_EQ(editor.Text2->text().size(), 52);
}

// Runs each kind through edit, save and reopen. The file gets the trimmed line with the backtick,
// while the target gets the text just as it stood in the boxes.
TEST_F(FooterEditor, SaveWritesTheCaptionsFileAndHandsTheMessageOn)
{
    for (FooterKind kind : kFooterKinds) {
        received.clear();
        frmMessageEdit& editor = frmMessageEdit::openFor(kind, opener);
        editor.Text1->setText(QStringLiteral("  Don't forget  "));
        editor.Text2->setText(QString());
        editor.Text3->setText(QStringLiteral("See you"));
        editor.CommandSaveEdits->click();
        // Checked before the deferred deletions run; after flushDeletes() the reference to the
        // editor may no longer be used.
        EXPECT_TRUE(editor.isUnloaded());
        pt::flushDeletes();

        const QString file = footerFileName(kind);
        EXPECT_EQ(readBytes(at(file)), fileOf({app::scrambled(QStringLiteral("Don`t forget")),
                                                QStringLiteral(" "), app::scrambled(QStringLiteral("See you"))}))
            << file.toStdString();
        // A kind without a message box writes its file but hands no message on, so its expected
        // list is empty.
        const QStringList expected = footerHasMessageBox(kind)
            ? QStringList{footerCaption(kind) + QStringLiteral(":   Don't forget  \r\n\r\nSee you")}
            : QStringList{};
        EXPECT_EQ(received, expected) << file.toStdString();

        // Opened again, the editor shows what the file holds.
        frmMessageEdit& again = frmMessageEdit::openFor(kind, opener);
        EXPECT_EQ(again.Text1->text(), QStringLiteral("Don`t forget"));
        EXPECT_EQ(again.Text2->text(), QStringLiteral(" "));
        EXPECT_EQ(again.Text3->text(), QStringLiteral("See you"));
        again.unload();
        pt::flushDeletes();
    }
    // One file for each of the seven kinds shows that no kind wrote over another's file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 7);
}

// The target looks the window up at the moment of saving instead of holding a pointer, so a window
// closed in the meantime is made anew and receives the text.
TEST_F(FooterEditor, AClosedTransactionWindowIsCreatedAgainForTheMessage)
{
    // Replaces the recorder for this kind; TearDown clears this target along with the others.
    frmMessageEdit::setMessageTarget(FooterKind::Invoice, [](const QString& m) {
        ui::instance<FakeInvoices>().TextMessage->setText(m);
    });
    ui::instance<FakeInvoices>().showForm();
    frmMessageEdit& editor = frmMessageEdit::openFor(FooterKind::Invoice, ui::instance<FakeInvoices>());
    ui::instance<FakeInvoices>().unload();
    // The old window has to be really gone, or the check after the save would find it instead of a
    // new one.
    pt::flushDeletes();
    ASSERT_FALSE(ui::hasInstance<FakeInvoices>());

    editor.Text1->setText(QStringLiteral("One"));
    editor.Text2->setText(QStringLiteral("Two"));
    editor.Text3->setText(QStringLiteral("Three"));
    editor.CommandSaveEdits_Click();
    ASSERT_TRUE(ui::hasInstance<FakeInvoices>());
    EXPECT_EQ(ui::instance<FakeInvoices>().TextMessage->text(), QStringLiteral("One\r\nTwo\r\nThree"));
}

// There is one editor, so opening it for another kind drops the unsaved lines without a question.
// The save then goes by the new caption, and just the receipt file appears.
TEST_F(FooterEditor, AnotherOpenerTakesTheEditorOver)
{
    frmMessageEdit& editor = frmMessageEdit::openFor(FooterKind::Invoice, opener);
    editor.Text1->setText(QStringLiteral("unsaved invoice line"));
    frmMessageEdit& same = frmMessageEdit::openFor(FooterKind::Receipt, opener);
    EXPECT_EQ(&same, &editor);
    EXPECT_EQ(editor.caption(), QStringLiteral("Receipt - Message Edit"));
    EXPECT_EQ(editor.Text1->text(), QStringLiteral("Please make checks payable to Acme Widgets"));
    editor.CommandSaveEdits_Click();
    pt::flushDeletes();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MX34AQM7.dat")});
}

TEST_F(FooterEditor, AFailedSaveIsReportedAndKeepsTheEditorOpen)
{
    // Points at a folder that was not created, which makes the write fail.
    files::setProgramFolder(at(QStringLiteral("missing")));
    frmMessageEdit& editor = frmMessageEdit::openFor(FooterKind::Invoice, opener);
    editor.Text1->setText(QStringLiteral("Typed"));

    const QString path = footerFilePath(FooterKind::Invoice);
    QString error;
    // Provokes the same failure beforehand to learn the system's error text, which the expected
    // dialog below has to contain.
    ASSERT_FALSE(files::writeLines(path, {QStringLiteral("x")}, &error));
    {
        qm::test::ScriptedDialogs dialogs;
        dialogs.expect(path + QStringLiteral(" could not be saved.\r\n") + error,
                       QStringLiteral("Invoice - Message Edit"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        editor.CommandSaveEdits_Click();
    }
    // After a failed save the typed text is still in the boxes and no target was called, so the
    // user can try again.
    EXPECT_FALSE(editor.isUnloaded());
    EXPECT_EQ(editor.Text1->text(), QStringLiteral("Typed"));
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(FooterEditor, LayoutAndTexts)
{
    // The two numbers are offsets from the opener in twips, top first and then left, as the last
    // two checks show.
    frmMessageEdit& editor = frmMessageEdit::openFor(FooterKind::Invoice, opener, 3880, 1080);
    EXPECT_EQ(editor.LabelInstructions->caption(),
              QStringLiteral("Instructions:\r\nEnter text for Thank You Message."));
    EXPECT_EQ(editor.CommandSaveEdits->toolTip(), QStringLiteral("Save Message Settings and Exit"));
    for (ui::TextBox* box : {editor.Text1, editor.Text2, editor.Text3})
        EXPECT_EQ(box->maxLength(), 52);
    // Placed to the pixel.
    EXPECT_NEAR(editor.leftTwips() - opener.leftTwips(), 1080, 15);
    EXPECT_NEAR(editor.topTwips() - opener.topTwips(), 3880, 15);
}
