#include "setup_fixture.h"

#include "app/defaultcache.h"
#include "app/openers.h"
#include "app/shellrules.h"
#include "forms/invoiceprint.h"
#include "print/companyname.h"
#include "sales/frminvoices.h"
#include "setup/frmcompany.h"
#include "platform/savefailure.h"
#include "support/long_lock.h"
#include "support/write_lock.h"

using namespace qm;
using namespace qm::setup;
using namespace qm::setup::test;

namespace {

const QString kCompanyRow = QStringLiteral("SELECT %1 FROM Company WHERE Not(DateCreated = ?)");

QString companyColumn(const SetupTest& t, const QString& column)
{
    return t.cell(kCompanyRow.arg(column), {QString()});
}

using qm::test::clickTab;

} // namespace

using CompanyWindow = SetupTest;

TEST_F(CompanyWindow, TypedFieldsAreCleanedAndSavedAtTheTabClick)
{
    frmCompany& w = shown(ui::instance<frmCompany>());
    EXPECT_EQ(w.caption(), QStringLiteral("Company Information"));
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
    EXPECT_EQ(w.textBox(QStringLiteral("TextCountry"))->text(), QStringLiteral("USA"));
    EXPECT_FALSE(w.recordChanged());

    struct Case {
        const char* box;
        const char* typed;
        const char* column;
        const char* stored;
    } cases[] = {
        {"TextCompanyName", "  acme tool's | supply ", "CompanyName", "acme tool`s  supply"},
        {"TextStateProvince", "montana", "StateProvince", "MT"},
        {"TextPhoneMain", "406 555 1212", "PhoneMain", "(406) 555-1212"},
        {"TextCity", "", "City", " "},
    };
    for (const Case& c : cases)
        w.textBox(QString::fromLatin1(c.box))->setText(QString::fromLatin1(c.typed));
    EXPECT_TRUE(w.recordChanged());
    EXPECT_EQ(w.textBox(QStringLiteral("TextCompanyName"))->maxLength(), 72);
    EXPECT_EQ(w.textBox(QStringLiteral("TextPostalCode"))->maxLength(), 24);

    clickTab(w.TabStrip1, 1);
    EXPECT_FALSE(w.recordChanged());
    for (const Case& c : cases)
        EXPECT_EQ(companyColumn(*this, QString::fromLatin1(c.column)), QString::fromLatin1(c.stored)) << c.box;
    // A box holding exactly " " is not written.
    EXPECT_EQ(companyColumn(*this, QStringLiteral("Address1")), QStringLiteral(" "));

    // Another click without a further edit writes nothing: a value stored
    // meanwhile by someone else stays.
    exec(QStringLiteral("UPDATE Company SET Email = ?"), {QStringLiteral("other@example.com")});
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(companyColumn(*this, QStringLiteral("Email")), QStringLiteral("other@example.com"));
}

TEST_F(CompanyWindow, TheCaptionAndTheFootersNameTheCompanyAsSoonAsItIsSaved)
{
    // Logged in while the company had no name yet.
    app::MDIMain& main = app::MDIMain::instance();
    app::LoadDefaultArray(main.ConnectString);
    main.setCaption(app::loggedInCaption(app::companyElement(1), QStringLiteral("System Administration")));
    ASSERT_EQ(main.caption(), QStringLiteral("  -  System Administration"));
    sales::frmInvoices& invoices = shown(ui::instance<sales::frmInvoices>());
    EXPECT_TRUE(invoices.TextMessage->text().startsWith(QStringLiteral("Please make checks payable to \r\n")));

    frmCompany& w = shown(ui::instance<frmCompany>());
    qm::test::typeOver(w.textBox(QStringLiteral("TextCompanyName")), QStringLiteral("New Name Inc"));
    clickTab(w.TabStrip1, 1);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(companyColumn(*this, QStringLiteral("CompanyName")), QStringLiteral("New Name Inc"));

    EXPECT_EQ(main.caption(), QStringLiteral("New Name Inc  -  System Administration"));
    EXPECT_EQ(app::companyElement(1), QStringLiteral("New Name Inc"));
    // The open invoice window's footer, and the printout's, name it.
    EXPECT_TRUE(invoices.TextMessage->text().startsWith(QStringLiteral("Please make checks payable to New Name Inc\r\n")))
        << invoices.TextMessage->text().toStdString();
    EXPECT_EQ(forms::readFooter(invoices.spec().footerFile,
                                forms::companyNameFromCaption(print::mainWindowCaption())).value(0),
              QStringLiteral("Please make checks payable to New Name Inc"));

    // A window opened afterwards names it too.
    invoices.unload();
    qm::test::flushDeletes();
    sales::frmInvoices& again = shown(ui::instance<sales::frmInvoices>());
    EXPECT_TRUE(again.TextMessage->text().startsWith(QStringLiteral("Please make checks payable to New Name Inc\r\n")));
}

TEST_F(CompanyWindow, TaxTabCombosAcceptOnlyTheirListEntries)
{
    ASSERT_TRUE(app::openWindow(QStringLiteral("TaxInformation"), app::OpenKind::Single));
    frmCompany& w = ui::instance<frmCompany>();
    qm::test::showActive(*w.window());
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);

    struct Case {
        const char* typed;
        bool refused;
        const char* after;
    } cases[] = {
        {"LLC", true, "LLC"},
        {"partnership", true, "partnership"},
        {"Select Company Type", true, "Select Company Type"},
        {" Partnership ", false, "Partnership"},
        {" ", false, " "},
    };
    for (const Case& c : cases) {
        if (c.refused)
            boxes->expect(QStringLiteral("Please select a valid Company Type"), QStringLiteral("Company Type"), ui::vbOK,
                          kNotice);
        w.ComboCoType->setText(QString::fromLatin1(c.typed));
        bool cancel = false;
        w.ComboCoType_Validate(cancel);
        EXPECT_EQ(cancel, c.refused) << c.typed;
        EXPECT_EQ(w.ComboCoType->text(), QString::fromLatin1(c.after)) << c.typed;
    }
    boxes->expect(QStringLiteral("Please select a valid Accounting Method"), QStringLiteral("Accounting Method"),
                  ui::vbOK, kNotice);
    w.ComboAccntMeth->setText(QStringLiteral("Cash"));
    bool cancel = false;
    w.ComboAccntMeth_Validate(cancel);
    EXPECT_TRUE(cancel);

    // Typing alone marks nothing: the next save writes nothing.
    w.ComboCoType->setText(QStringLiteral("Corporation"));
    EXPECT_FALSE(w.recordChanged());
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(companyColumn(*this, QStringLiteral("CoType")), QStringLiteral(" "));

    // A choice from the list marks the row; a long text is cut to the column.
    clickTab(w.TabStrip1, 1);
    w.ComboAccntMeth->setListIndex(1);
    EXPECT_TRUE(w.recordChanged());
    w.ComboCoType->setText(QStringLiteral("Sole Proprietorship and more"));
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(companyColumn(*this, QStringLiteral("AccntMeth")), QStringLiteral("Accrual Method"));
    EXPECT_EQ(companyColumn(*this, QStringLiteral("CoType")), QStringLiteral("Sole Proprietorship"));
}

// A row changed elsewhere since it was read refuses the save once, saying
// so without blaming a lock, in words that match the boxes: a box typed
// over their change names theirs, which it does not show; one left alone
// shows theirs. The typed value stays, and the next try (here the close)
// stores what is shown rather than being refused again and again.
TEST_F(CompanyWindow, ASaveRefusedByAChangeElsewhereSaysSoAndTheNextTryStoresWhatIsShown)
{
    const struct {
        const char* name;
        const char* column; // changed there
        const char* box;    // ... shown in
        const char* theirs;
        QString said;
        const char* shown; // the box once said
    } cases[] = {
        {"typed over theirs", "City", "TextCity", "Helena",
         qm::test::changedElsewhereCauseText() + ui::changedElsewhereAdvice({{QStringLiteral("City"), QStringLiteral("Helena")}}),
         "Billings"},
        {"typed beside theirs", "CompanyName2", "TextCompanyName2", "North Branch", qm::test::changedElsewhereText(),
         "North Branch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE Company SET City = 'Butte', CompanyName2 = ' '"));
        frmCompany& w = shown(ui::instance<frmCompany>());
        // Another workstation changes the row after this window read it.
        exec(QStringLiteral("UPDATE Company SET %1 = ?").arg(QString::fromLatin1(c.column)),
             {QString::fromLatin1(c.theirs)});
        qm::test::typeOver(w.textBox(QStringLiteral("TextCity")), QStringLiteral("Billings"));

        boxes->expect(c.said, QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        clickTab(w.TabStrip1, 1);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(w.textBox(QStringLiteral("TextCity"))->text(), QStringLiteral("Billings"));
        EXPECT_EQ(w.textBox(QString::fromLatin1(c.box))->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(w.recordChanged()); // tried again at the next click or the close
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 0); // the page stays
        EXPECT_EQ(companyColumn(*this, QString::fromLatin1(c.column)), QString::fromLatin1(c.theirs));

        EXPECT_TRUE(w.unload());
        qm::test::flushDeletes();
        EXPECT_TRUE(boxes->allAnswered());
        EXPECT_EQ(companyColumn(*this, QStringLiteral("City")), QStringLiteral("Billings"));
        EXPECT_EQ(companyColumn(*this, QString::fromLatin1(c.column)), QString::fromLatin1(c.shown));
    }
}

// A window with nothing it could store what is typed into does not open:
// the company row missing, or unreadable, is said under the window's title.
TEST_F(CompanyWindow, AWindowWithNoRowToStoreIntoSaysWhyAndDoesNotOpen)
{
    const QString source = QStringLiteral("SELECT * FROM Company WHERE Not(DateCreated = ?) ");
    const struct {
        const char* name;
        const char* before; // what makes it so
        const char* after;  // what puts it back
        bool unreadable;
    } cases[] = {
        {"a row the window's query does not find", "UPDATE Company SET DateCreated = ''",
         "UPDATE Company SET DateCreated = '06/17/26'", false},
        {"unreadable", "ALTER TABLE Company RENAME COLUMN DateCreated TO DateMade",
         "ALTER TABLE Company RENAME COLUMN DateMade TO DateCreated",
         true},
        {"no row", "DELETE FROM Company", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QString::fromLatin1(c.before));
        QString said = kNoCompanyRecordText;
        if (c.unreadable) {
            auto probe = db();
            data::Recordset rs;
            try {
                rs.open(probe, source, {QString()});
                ADD_FAILURE() << "the row was read";
            } catch (const data::DataError& e) {
                said = QStringLiteral("The company record could not be read.\r\n") + e.message();
            }
        }
        boxes->expect(said, QStringLiteral("Company Information"), ui::vbOK, kNotice);
        frmCompany& w = ui::instance<frmCompany>();
        w.setTopLevel(true);
        w.showForm();
        qm::test::flushDeletes();
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_FALSE(ui::hasInstance<frmCompany>()) << "no window takes typing it cannot store";
        // The tax menu's way opens nothing either.
        boxes->expect(said, QStringLiteral("Company Information"), ui::vbOK, kNotice);
        app::openWindow(QStringLiteral("TaxInformation"), app::OpenKind::SingleCascade);
        qm::test::flushDeletes();
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_FALSE(ui::hasInstance<frmCompany>());
        if (c.after)
            exec(QString::fromLatin1(c.after));
        if (c.unreadable) {
            EXPECT_EQ(companyColumn(*this, QStringLiteral("Country")), QStringLiteral("USA"));
        }
    }
}

// The company row deleted at another workstation while the user typed:
// the save asks whether it is stored again as shown, and nothing else. Yes
// stores it at once; No lets it go, and the window then shows nothing and
// takes no typing, so that nothing typed next is confirmed unwritten.
TEST_F(CompanyWindow, ARowDeletedElsewhereWhileTypedIsStoredAgainOrLetGo)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        frmCompany& w = shown(ui::instance<frmCompany>());
        qm::test::typeOver(w.textBox(QStringLiteral("TextCity")), QStringLiteral("Billings"));
        exec(QStringLiteral("DELETE FROM Company"));
        boxes->expect(ui::deletedElsewhereQuestion(QStringLiteral("The company record")), ui::kDataEditSaveTitle,
                      yes ? ui::vbYes : ui::vbNo, ui::vbYesNoCancel | ui::vbExclamation);
        const qsizetype before = boxes->shown().size();
        clickTab(w.TabStrip1, 1);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(boxes->shown().size(), before + 1) << boxes->shown().join(u'\n').toStdString();
        if (yes) {
            EXPECT_EQ(companyColumn(*this, QStringLiteral("City")), QStringLiteral("Billings"));
            EXPECT_FALSE(w.hasRefusedEdits());
            EXPECT_EQ(w.textBox(QStringLiteral("TextCity"))->text(), QStringLiteral("Billings"));
            EXPECT_TRUE(w.unload());
            qm::test::flushDeletes();
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(companyColumn(*this, QStringLiteral("City")), QStringLiteral("Billings"));
            EXPECT_EQ(companyColumn(*this, QStringLiteral("Country")), QStringLiteral("USA"));
        } else {
            EXPECT_EQ(w.textBox(QStringLiteral("TextCity"))->text(), QString());
            EXPECT_TRUE(w.textBox(QStringLiteral("TextCity"))->isLocked());
            EXPECT_TRUE(w.ComboCoType->isLocked());
            EXPECT_FALSE(w.recordChanged());
            EXPECT_TRUE(w.unload()); // nothing is asked: nothing waits
            qm::test::flushDeletes();
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(companyColumn(*this, QStringLiteral("City")), QStringLiteral("<none>"));
            // The next case has its row again.
            exec(QStringLiteral("INSERT INTO Company (DateCreated, CompanyName, CompanyName2, Address1, Address2, "
                                "City, StateProvince, Country, PostalCode, PhoneMain, PhoneOffice, PhoneFax, Email, "
                                "WebSiteURL, EIN, CoType, AccntMeth) VALUES ('06/17/26', ' ', ' ', ' ', ' ', ' ', "
                                "' ', 'USA', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ')"));
        }
    }
}

// Under a lock that outlasts the connection's wait, the save of a tab click
// waits once: "Database Locked" comes once, while the other workstation
// still holds the file, and what was typed stays to be stored later.
// Whether the other workstation lets reads through or not.
class CompanyLockWait : public CompanyWindow, public ::testing::WithParamInterface<qm::test::WriteLock::Kind> {};

TEST_P(CompanyLockWait, ASaveUnderALongLockWaitsOnceAndSaysSoOnceBeforeTheLockIsGone)
{
    qm::test::RealLockWaits realWaits;
    frmCompany& w = shown(ui::instance<frmCompany>());
    qm::test::typeOver(w.textBox(QStringLiteral("TextCity")), QStringLiteral("Helena"));
    qm::test::expectOneWaitSaidWhileHeld(*boxes, dbPath, GetParam(), true, [&] { clickTab(w.TabStrip1, 1); });
    EXPECT_EQ(boxes->shown().size(), 1) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.textBox(QStringLiteral("TextCity"))->text(), QStringLiteral("Helena"));
    clickTab(w.TabStrip1, 1);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(companyColumn(*this, QStringLiteral("City")), QStringLiteral("Helena"));
}

INSTANTIATE_TEST_SUITE_P(Locks, CompanyLockWait,
                         ::testing::Values(qm::test::WriteLock::Reserved, qm::test::WriteLock::Exclusive,
                                           qm::test::WriteLock::Reading),
                         [](const auto& info) { return std::string(qm::test::lockKindName(info.param)); });
