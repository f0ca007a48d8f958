// Every window that edits one row of a record set, when another workstation
// changed that row after the window read it: the first save is refused and
// the window then shows the other's changes beside what was typed; the next
// save stores all of it, so nothing done elsewhere is undone.
#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankregister.h"
#include "forms/cardfileform.h"
#include "masters/frmcustomers.h"
#include "masters/frmemployees.h"
#include "masters/frminventoryitems.h"
#include "masters/frmpayee.h"
#include "masters/frmvendoritems.h"
#include "masters/frmvendors.h"
#include "payroll/frmpayroll.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "setup/companyrules.h"
#include "setup/frmcompany.h"
#include "support/company_fixture.h"
#include "support/scripted_dialogs.h"

using namespace qm;
using qm::test::clickTab;
using qm::test::clickThroughWindow;
using qm::test::typeOver;
using qm::test::Values;

namespace {

// The buttons and icon expected of a plain notice. The refusal and the paycheck notice both use
// it, so the script checks the look of the box as well as its words.
constexpr int kNotice = ui::vbOKOnly | ui::vbExclamation;
const QString kPaycheckEdits = QStringLiteral("Changes will be saved to Bank Transactions.");

// One window on one row. `open` seeds the row and shows it for editing;
// `box` is the control of a column; `save` clicks the window's save once,
// after `asks` scripted the boxes every save of the window shows first.
struct ElsewhereCase {
    // Also the test's parameter and the end of its name, so it must be spelled as in the list at
    // the end of the file and be a valid gtest name.
    const char* window;
    QString table;
    // Empty for Company, whose row is found by its DateCreated instead.
    QString number; // strNumber of the row
    // This column, `blank` and `typed` must be three different ones: the other workstation writes
    // the first two while the window holds the third.
    QString filled; // a column the window shows filled
    QString blank;  // one it shows blank ("" when it shows none)
    QString typed;  // the column typed in the window
    QString typedText;
    // Differs from typedText where the window formats what it takes: a UnitPrice typed as 12.5 is
    // stored as 12.50.
    QString typedStored; // what the save makes of it
    std::function<void()> open = {};
    // Asked again for each reading, so a case hands out the control as it is at that moment. Valid
    // only after `open` has run.
    std::function<QWidget*(const QString& column)> box = {};
    std::function<void()> save = {};
    // Does nothing unless a case replaces it, as payroll does. The test calls it once before each
    // save.
    std::function<void()> asks = [] {};
};

// The parameter is only the window's name. The cases themselves capture the fixture and its
// database, which exist only while a test runs, so caseNamed builds them inside the test.
class ChangedElsewhere : public qm::test::CompanyFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        boxes = std::make_unique<qm::test::ScriptedDialogs>();
    }
    void TearDown() override
    {
        // The windows go first, while the script is still there to meet any box a closing window
        // shows and the company they read is still open. Only then do the script and the company
        // follow.
        ui::closeAll();
        qm::test::flushDeletes();
        boxes.reset();
        CompanyFixture::TearDown();
    }

    // The table and column go into the text because SQL placeholders stand for values only; the
    // number is bound. Not for Company, which has no number here.
    QString storedOf(const ElsewhereCase& c, const QString& column)
    {
        return stored(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = ?").arg(column, c.table), {c.number});
    }

    template <class T>
    T& show(T& w)
    {
        // Shown and made active before it is returned, so a caller can type and click at once. The
        // same reference comes back, which lets `open` show a window and keep it in one
        // expression.
        w.setTopLevel(true);
        w.showForm();
        qm::test::showActive(w);
        return w;
    }

    // A card-file window on its only row, on the File/Edit page; the list
    // tab saves.
    template <class T>
    ElsewhereCase card(const char* window, const QString& table, const Values& row, QString filled, QString blank,
              QString typed, QString typedText, QString typedStored)
    {
        // The three lambdas share this one pointer: `open` fills it in and `box` and `save` read
        // it later. A plain local would be gone once card() returns, and a copy would stay null.
        // It does not own the window.
        auto form = std::make_shared<T*>(nullptr);
        ElsewhereCase c{window, table, QStringLiteral("0000000001"), filled, blank, typed, typedText, typedStored};
        c.open = [this, form, table, row] {
            // The captured row is const inside the lambda, so the number is added to a copy. It
            // must equal the case's `number`, by which the test later finds the row.
            Values values = row;
            values << qMakePair(QStringLiteral("strNumber"), QStringLiteral("0000000001"));
            insert(table, values);
            *form = &show(ui::instance<T>());
            clickTab((*form)->TabStrip1, 1);
        };
        c.box = [form](const QString& column) { return (*form)->editField(column); };
        // The same click serves both saves, so the refused one has to leave the edit page in front
        // for the second click to change pages again.
        c.save = [form] { clickTab((*form)->TabStrip1, 0); };
        return c;
    }

    ElsewhereCase company()
    {
        // Goes from column to control through the window's own field table. A column the table
        // lacks gives null, so the case may only name columns listed there.
        auto boxOf = [](const QString& column) -> QWidget* {
            for (const setup::CompanyField& f : setup::companyTextFields())
                if (f.column == column)
                    return ui::instance<setup::frmCompany>().textBox(f.control);
            return nullptr;
        };
        ElsewhereCase c{"frmCompany", QStringLiteral("Company"), QString(), QStringLiteral("Address1"),
               QStringLiteral("Address2"), QStringLiteral("City"), QStringLiteral("Helena"), QStringLiteral("Helena")};
        c.open = [this] {
            // The company row already exists, so it is updated and not inserted. City is blanked
            // too, so that the typed Helena is a real change. Blanks are stored as one space,
            // which is why the test trims what it reads.
            db.execute(QStringLiteral("UPDATE Company SET Address1 = '12 Main St', Address2 = ' ', City = ' '"));
            show(ui::instance<setup::frmCompany>());
        };
        c.box = boxOf;
        // Either tab saves; the refused one leaves the first page in front.
        c.save = [] { clickTab(ui::instance<setup::frmCompany>().TabStrip1, 1); };
        return c;
    }

    // The row is not inserted but made by the window: `open` creates a paycheck for an employee
    // and saves it once, and the test then edits that stored paycheck. Its City comes filled from
    // the employee's Butte, and Address2 stays blank because the employee has none.
    ElsewhereCase payroll()
    {
        ElsewhereCase c{"frmPayroll", QStringLiteral("Paychecks"), QStringLiteral("0000000001"), QStringLiteral("City"),
               QStringLiteral("Address2"), QStringLiteral("Notes"), QStringLiteral("first week"),
               QStringLiteral("first week")};
        c.open = [this] {
            ASSERT_TRUE(files::writeLines(dir.filePath(QStringLiteral("TaxTable.txt")),
                                          {"01/01/2026", "FICA|SSTax|0.062", "FICA|SSTaxBase|100",
                                           "FICA|MedTax|0.0145", "FedWith|Monthly|60.00",
                                           "FedWith|Single|Monthly|0|99999|0|0"}));
            insert(QStringLiteral("Employees"),
                   {{"strNumber", "0000000001"}, {"LastName", "Smith"}, {"FirstName", "John"},
                    {"Address1", "4 Oak Rd"}, {"City", "Butte"}, {"StateProvince", "MT"},
                    {"PostalCode", "59701"}, {"Country", "USA"}, {"Active", "Yes"},
                    {"EmpoyeeType", "Employee"}, {"MarriageStat", "Single"}, {"Allowances", "1"},
                    {"HourlyRate", "10.00"}, {"PayPeriod", "Monthly"}});
            // Loaded after the tax table and the employee are in place and before the window is
            // first asked for, so that the window starts from this company's data.
            app::LoadDefaultArray(app::MDIMain::instance().ConnectString);
            payroll::frmPayroll& w = ui::instance<payroll::frmPayroll>();
            show(w);
            w.resize(1100, 800);
            // The employee above is the only one seeded, so the first entry is his.
            w.ListEmployees->setListIndex(0);
            // Scripted before the click, since the box opens and must be answered while the click
            // is still being handled. OK lets the new paycheck be made.
            boxes->expect(QStringLiteral("A New Paycheck will be Created.\r\nDo you want to a new paycheck?"),
                          QStringLiteral("New Paycheck"), ui::vbOK, ui::vbOKCancel | ui::vbExclamation);
            clickThroughWindow(w.CommandCreate);
            EXPECT_TRUE(qm::test::pickFromList(w.ComboBankAccount, QStringLiteral("101 Cash")));
            typeOver(w.TextDateFrom, QStringLiteral("3/1/26"));
            typeOver(w.TextDateTo, QStringLiteral("3/31/26"));
            // This save stores the paycheck under the number the case names. It uses up its own
            // notice, so each later save needs another one from `asks`.
            boxes->expect(kPaycheckEdits, QStringLiteral("Paycheck Edits"), ui::vbOK, kNotice);
            clickThroughWindow(w.CommandEnterSave);
            // Nothing may be left in the script here, or it would be taken for a box of the saves
            // under test.
            ASSERT_TRUE(boxes->allAnswered());
        };
        c.box = [](const QString& column) { return ui::instance<payroll::frmPayroll>().boundControl(column); };
        // The notice comes with the refused save as well, and ahead of the refusal, so the test
        // calls this before it scripts the refusal.
        c.asks = [this] { boxes->expect(kPaycheckEdits, QStringLiteral("Paycheck Edits"), ui::vbOK, kNotice); };
        c.save = [] { clickThroughWindow(ui::instance<payroll::frmPayroll>().CommandEnterSave); };
        return c;
    }

    // A bank row opened from the register into its editor.
    void openBankRow(const QString& type, const QString& payee, const QString& payment, const QString& deposit)
    {
        // Holds the accounts and the payee that the rows name, among them 101 Cash, which must be
        // on offer to be picked in the register. 401 Sales is for the deposit's item.
        useCache({QStringLiteral("ChrtAccnts|101 Cash"), QStringLiteral("ChrtAccnts|401 Sales"),
                  QStringLiteral("ChrtAccnts|521 Rent Expense"),
                  QStringLiteral("Payee|Acme Supply|1 Main St| |Springfield|IL|62701|")});
        // One date feeds both columns, the sortable one and the displayed one, so the two cannot
        // disagree.
        const QDate d(2026, 3, 10);
        insert(QStringLiteral("BankTrans"),
               {{"strNumber", "0000000001"}, {"BankTrans", "Bt-1"}, {"BankAccount", "101 Cash"}, {"Type", type},
                {"DateSort", us::dateSort(d)}, {"DateTrans", us::displayDate(d)}, {"Payee", payee},
                {"City", "Springfield"}, {"Account", "521 Rent Expense"}, {"Payment", payment},
                {"Deposit", deposit}, {"Notes", "rent"}});
        banking::frmBankRegister& reg = show(ui::instance<banking::frmBankRegister>());
        ASSERT_TRUE(qm::test::pickFromList(reg.ComboAccount, QStringLiteral("101 Cash")));
        // With exactly one row listed, row 0 of the grid is sure to be the seeded one.
        ASSERT_EQ(reg.recordset()->recordCount(), 1);
        // The row's Type decides which editor opens: P gives the payment window and D the deposit
        // window. Each caller checks that its own became visible.
        qm::test::doubleClickCell(reg.DataGrid1, 0, 5);
        qm::test::flushDeletes();
    }

    ElsewhereCase bankPayment()
    {
        ElsewhereCase c{"frmBankPayment", QStringLiteral("BankTrans"), QStringLiteral("0000000001"), QStringLiteral("City"),
               QStringLiteral("Address2"), QStringLiteral("Notes"), QStringLiteral("march rent"),
               QStringLiteral("march rent")};
        c.open = [this] {
            openBankRow(QStringLiteral("P"), QStringLiteral("Acme Supply"), QStringLiteral("25.00"),
                        QStringLiteral(" "));
            ASSERT_TRUE(ui::instance<banking::frmBankPayment>().isVisible());
        };
        // Every column but City and Address2 falls through to the notes, so a case that uses
        // another column needs a branch of its own here.
        c.box = [](const QString& column) -> QWidget* {
            auto& pay = ui::instance<banking::frmBankPayment>();
            if (column == QLatin1String("City"))
                return pay.TextCity;
            if (column == QLatin1String("Address2"))
                return pay.TextAddress2;
            return pay.TextNotes;
        };
        c.save = [] { clickThroughWindow(ui::instance<banking::frmBankPayment>().CommandEnterSave); };
        return c;
    }

    // Names no blank column, so the other workstation changes only the date, and the test skips
    // its checks of a blank one.
    ElsewhereCase bankDeposit()
    {
        ElsewhereCase c{"frmBankDeposit", QStringLiteral("BankTrans"), QStringLiteral("0000000001"),
               QStringLiteral("DateTrans"), QString(), QStringLiteral("Notes"), QStringLiteral("march takings"),
               QStringLiteral("march takings")};
        // The item is stored before openBankRow opens the editor that shows it. It belongs to the
        // deposit through the bank row's strNumber, 0000000001, not its Bt-1, and its 40.00 equals
        // the deposit's amount.
        c.open = [this] {
            // A deposit of one item: its note is open for typing.
            insert(QStringLiteral("BankDeposits"),
                   {{"BankTrans", "0000000001"}, {"strNumber", "0001"}, {"BankAccount", "101 Cash"},
                    {"DateSort", "20260310"}, {"DateTrans", "03/10/26"}, {"Payee", "Jane Roe"},
                    {"Account", "401 Sales"}, {"Amount", "40.00"}});
            openBankRow(QStringLiteral("D"), QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("40.00"));
            ASSERT_TRUE(ui::instance<banking::frmBankDeposit>().isVisible());
        };
        c.box = [](const QString& column) -> QWidget* {
            auto& dep = ui::instance<banking::frmBankDeposit>();
            // The cast gives both arms of the conditional one common pointer type.
            return column == QLatin1String("Notes") ? static_cast<QWidget*>(dep.TextNotes) : dep.TextDate;
        };
        c.save = [] { clickThroughWindow(ui::instance<banking::frmBankDeposit>().CommandEnterSave); };
        return c;
    }

    // The value another workstation stores in a column.
    static QString otherValue(const QString& column)
    {
        // A date column needs a real date, because the test parses this value to work out the
        // matching DateSort. The other text differs from everything the cases seed or type.
        return column == QLatin1String("DateTrans") ? QStringLiteral("03/12/26") : QStringLiteral("Elsewhere 9");
    }

    ElsewhereCase caseNamed(const QString& window);

    // Held by pointer so that TearDown can end it before the company is closed.
    std::unique_ptr<qm::test::ScriptedDialogs> boxes;
};

// Lets the test read a bound control of whatever kind as text. A label has a caption instead of a
// text, and what is none of these three is left to the card-file form's own reader.
QString textOfBox(QWidget* box)
{
    if (auto* b = qobject_cast<ui::TextBox*>(box))
        return b->text();
    if (auto* b = qobject_cast<ui::ComboBox*>(box))
        return b->text();
    if (auto* b = qobject_cast<ui::Label*>(box))
        return b->caption();
    return forms::CardFileForm::boxText(box);
}

// The window of the test's name, each on a company of its own.
ElsewhereCase ChangedElsewhere::caseNamed(const QString& window)
{
    // Joined to each row with +, which appends and does not replace, so a row using it must not
    // name City or Address1 again.
    const Values person = {{"City", "Butte"}, {"Address1", "4 Oak Rd"}};
    // All cases are built for each test, but building one only stores its lambdas. No row is
    // seeded and no window opened until the test calls `open` on the one it picked.
    const QList<ElsewhereCase> cases = {
        card<masters::frmCustomers>("frmCustomers", QStringLiteral("Customers"),
                                    person + Values{{"CustomerName", "Baker Supply"}}, QStringLiteral("City"),
                                    QStringLiteral("Notes"), QStringLiteral("Address1"), QStringLiteral("12 Elm St"),
                                    QStringLiteral("12 Elm St")),
        card<masters::frmVendors>("frmVendors", QStringLiteral("Vendors"),
                                  person + Values{{"CompanyName", "Acme Paper"}}, QStringLiteral("City"),
                                  QStringLiteral("Address2"), QStringLiteral("Notes"), QStringLiteral("net 30"),
                                  QStringLiteral("net 30")),
        card<masters::frmInventoryItems>("frmInventoryItems", QStringLiteral("Items"),
                                         {{"ItemName", "Widget"}, {"Description", "Blue widget"}},
                                         QStringLiteral("Description"), QStringLiteral("ItemNumber"),
                                         QStringLiteral("UnitPrice"), QStringLiteral("12.5"),
                                         QStringLiteral("12.50")),
        card<masters::frmVendorItems>("frmVendorItems", QStringLiteral("VendorItems"),
                                      {{"ItemName", "Flour"}, {"Description", "Bread flour"}, {"Account", "101 Cash"}},
                                      QStringLiteral("Description"), QStringLiteral("ItemNumber"),
                                      QStringLiteral("UnitPrice"), QStringLiteral("3.25"), QStringLiteral("3.25")),
        card<masters::frmPayee>("frmPayee", QStringLiteral("Payee"), person + Values{{"Payee", "Acme Supply"}},
                                QStringLiteral("City"), QStringLiteral("Address2"), QStringLiteral("PostalCode"),
                                QStringLiteral("59701"), QStringLiteral("59701")),
        card<masters::frmEmployees>("frmEmployees", QStringLiteral("Employees"),
                                    person + Values{{"LastName", "Smith"}, {"FirstName", "John"}, {"Active", "Yes"}},
                                    QStringLiteral("FirstName"), QStringLiteral("Address2"), QStringLiteral("City"),
                                    QStringLiteral("Helena"), QStringLiteral("Helena")),
        company(),
        payroll(),
        bankPayment(),
        bankDeposit(),
    };
    for (const ElsewhereCase& c : cases)
        if (QLatin1String(c.window) == window)
            return c;
    // ADD_FAILURE marks the test failed but does not stop it, and a case must be returned, so the
    // first one is.
    ADD_FAILURE() << "no window " << window.toStdString();
    return cases.first();
}

TEST_P(ChangedElsewhere, TheWindowShowsTheOtherChangesAndItsNextSaveKeepsThemWithWhatWasTyped)
{
    ElsewhereCase c = caseNamed(QString::fromLatin1(GetParam()));
    auto shown = [&](const QString& column) { return textOfBox(c.box(column)); };
    // The stored counterpart of `shown`, with the same signature, so that expectAllThree can check
    // the screen and the database by the same rules.
    auto storedHere = [&](const QString& column) {
        return c.table == QLatin1String("Company")
                   ? stored(QStringLiteral("SELECT %1 FROM Company WHERE Not(DateCreated = ?)").arg(column),
                            {QString()})
                   : storedOf(c, column);
    };
    // The other two changes and the typed one, as `read` gives them.
    auto expectAllThree = [&](const std::function<QString(const QString&)>& read) {
        EXPECT_EQ(read(c.filled), otherValue(c.filled));
        if (!c.blank.isEmpty()) {
            EXPECT_EQ(read(c.blank), otherValue(c.blank));
        }
        // Compared with the stored form on the screen too: after the refused save the UnitPrice
        // box must already show 12.50 for a typed 12.5.
        EXPECT_EQ(read(c.typed), c.typedStored);
    };
    c.open();
    // Guards the seed: were this column blank from the start, the checks below would not show that
    // the window had read the row before it changed.
    const QString filledBefore = storedHere(c.filled);
    ASSERT_NE(filledBefore.trimmed(), QString()) << "the filled column is filled";
    EXPECT_EQ(shown(c.filled), filledBefore);
    if (!c.blank.isEmpty()) {
        EXPECT_EQ(shown(c.blank).trimmed(), QString()) << "the blank column is blank";
    }

    // Typed but not saved, so the window now holds an edit on top of values that are about to go
    // stale.
    typeOver(c.box(c.typed), c.typedText);

    // Another workstation changes two other columns of the same row.
    QString set = QStringLiteral("%1 = ?").arg(c.filled);
    // The values must follow the order of the question marks in `set`: the filled column, then
    // DateSort if there is one, then the blank column. For the deposit that makes DateTrans and
    // DateSort, two values.
    data::Params params{otherValue(c.filled)};
    if (c.filled == QLatin1String("DateTrans")) {
        // The date is kept in two columns, so both change together, as the seeded row had them.
        set += QStringLiteral(", DateSort = ?");
        params << us::dateSort(*us::parseDate(otherValue(c.filled)));
    }
    if (!c.blank.isEmpty()) {
        set += QStringLiteral(", %1 = ?").arg(c.blank);
        params << otherValue(c.blank);
    }
    const QString where = c.table == QLatin1String("Company") ? QStringLiteral(" WHERE Not(DateCreated = '')")
                                                               : QStringLiteral(" WHERE strNumber = '%1'").arg(c.number);
    // Written straight to the database, past the window. Exactly one row must change; with none
    // there would be nothing for the save to refuse.
    ASSERT_EQ(db.execute(QStringLiteral("UPDATE %1 SET %2").arg(c.table, set) + where, params), 1);

    // The first save is refused; the window shows both changes made
    // there beside what was typed.
    c.asks();
    boxes->expect(changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK, kNotice);
    c.save();
    ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(QStringLiteral(" | ")).toStdString();
    expectAllThree(shown);
    // The refusal must hold for the whole row: what was typed is on the screen but not yet in the
    // database.
    EXPECT_NE(storedHere(c.typed), c.typedStored);

    // The next save stores exactly that: all three changes.
    c.asks();
    // No refusal is scripted this time: having shown the other's changes, the window is expected
    // to save on top of them.
    c.save();
    ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(QStringLiteral(" | ")).toStdString();
    {
        // The braces keep this label to the database readings, so a failure tells them apart from
        // the screen readings made by the same lambda.
        SCOPED_TRACE("stored");
        expectAllThree(storedHere);
    }
    expectAllThree(shown);

    // Closed here and not left to TearDown, with no box scripted: after the save the window should
    // have nothing left to ask about.
    ui::closeAll();
    qm::test::flushDeletes();
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(QStringLiteral(" | ")).toStdString();
}

// A new window needs both a case in caseNamed and its name here. A case not listed here never
// runs, and a name without a case fails. The last argument makes the window's name the end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(EveryWindow, ChangedElsewhere,
                         ::testing::Values("frmCustomers", "frmVendors", "frmInventoryItems", "frmVendorItems",
                                           "frmPayee", "frmEmployees", "frmCompany", "frmPayroll",
                                           "frmBankPayment", "frmBankDeposit"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
