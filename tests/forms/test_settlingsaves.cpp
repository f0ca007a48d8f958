// A save is one thing. A document that settles another (a receipt or a
// credit memo an invoice, a vendor return or a bank payment a vendor
// invoice) is typed into, and its save is refused: what it was to write (its
// own header and its rows' dates, the settled document's paid and due, the
// register's balances) goes whole with the next save, from whichever save
// point the user takes without typing again, or not at all, whatever
// refused the first.
#include "sales/invoices_fixture.h"

#include <QWindow>
#include <functional>
#include <ostream>

#include "banking/frmbankpayment.h"
#include "banking/bankrules.h"
#include "banking/frmbankregister.h"
#include "forms/invoiceamounts.h"
#include "platform/leave_paths.h"
#include "purchasing/frmvendorreturns.h"
#include "sales/frmcreditmemos.h"
#include "sales/frmreceipts.h"
#include "sales/receiptrules.h"
#include "support/write_lock.h"

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;

enum class Settling { Receipt, CreditMemo, VendorReturn, BankPayment };
enum class Cause {
    ColumnLimit,      // another program's settlement leaves the settled due no room for the new total
    Lock,             // another workstation reads the file while the save would commit
    ChangedElsewhere, // another workstation changed the settling document's note
};
enum class SavePoint { ListTab, SearchTab, Grid, CloseYes, SaveAndExit, DateLeft };

struct Case {
    Settling settling;
    Cause cause;
    SavePoint then;
};

const char* name(Settling s)
{
    switch (s) {
    case Settling::Receipt: return "Receipt";
    case Settling::CreditMemo: return "CreditMemo";
    case Settling::VendorReturn: return "VendorReturn";
    case Settling::BankPayment: return "BankPayment";
    }
    return "";
}

const char* name(Cause c)
{
    switch (c) {
    case Cause::ColumnLimit: return "ColumnLimit";
    case Cause::Lock: return "Lock";
    case Cause::ChangedElsewhere: return "ChangedElsewhere";
    }
    return "";
}

const char* name(SavePoint p)
{
    switch (p) {
    case SavePoint::ListTab: return "ListTab";
    case SavePoint::SearchTab: return "SearchTab";
    case SavePoint::Grid: return "Grid";
    case SavePoint::CloseYes: return "CloseYes";
    case SavePoint::SaveAndExit: return "SaveAndExit";
    case SavePoint::DateLeft: return "DateLeft";
    }
    return "";
}

std::string caseName(const Case& c) { return std::string(name(c.settling)) + name(c.cause) + name(c.then); }
void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

std::vector<Case> allCases()
{
    std::vector<Case> out;
    for (const Settling s : {Settling::Receipt, Settling::CreditMemo, Settling::VendorReturn, Settling::BankPayment})
        for (const Cause c : {Cause::ColumnLimit, Cause::Lock, Cause::ChangedElsewhere}) {
            const auto points = s == Settling::BankPayment
                                    ? std::vector<SavePoint>{SavePoint::SaveAndExit, SavePoint::CloseYes,
                                                             SavePoint::DateLeft}
                                    : std::vector<SavePoint>{SavePoint::ListTab, SavePoint::SearchTab,
                                                             SavePoint::Grid, SavePoint::CloseYes};
            for (const SavePoint p : points)
                out.push_back({s, c, p});
        }
    return out;
}

// The tables of a settling document and of the document it settles.
struct Tables {
    const char* header;
    const char* display; // its display number's column
    const char* prefix;
    const char* items;
    const char* link;
    const char* settled; // Invoices or VendorInvoices
    const char* settledNumber;
};

Tables tablesOf(Settling s)
{
    switch (s) {
    case Settling::Receipt:
        return {"Receipts", "Receipt", "R-", "ReceiptItems", "ReceiptNumber", "Invoices", "I-1"};
    case Settling::CreditMemo:
        return {"CreditMemos", "CreditMemo", "C-", "CreditMemoItems", "CreditMemo", "Invoices", "I-1"};
    case Settling::VendorReturn:
    case Settling::BankPayment:
        return {"VendorReturns", "VendorReturn", "VR-", "VendorReturnItems", "VendorReturn", "VendorInvoices",
                "VI-1"};
    }
    return {};
}

// A company with a settled document of 55.00, what pays 2.50 of it, and the
// document of 5.00 the test types into, numbered 2, of 03/01/26.
class SettlingCompany : public InvoiceWindowTest {
protected:
    void SetUp() override
    {
        InvoiceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The vendor, the payee and the register's accounts beside the
        // customer and the purchases account the invoice tests name.
        app::DefaultArray << QStringLiteral("VendorName|Bolt Supply|1 Mill Rd|Springfield|IL|USA|62701|(217) 555-0000")
                          << QStringLiteral("ChrtAccnts|101 Cash") << QStringLiteral("ChrtAccnts|202 Accounts Payable")
                          << QStringLiteral("Payee|Bolt Supply|1 Mill Rd||Springfield|IL|62701|");
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        insert(QStringLiteral("Vendors"), {{"strNumber", "0000000001"}, {"CompanyName", "Bolt Supply"}});
        insert(QStringLiteral("Payee"), {{"strNumber", "0000000001"}, {"Payee", "Bolt Supply"}});
        other = data::Connection::openFile(dbPath);
    }

    void TearDown() override
    {
        lock.reset();
        ui::closeAll();
        qm::test::flushDeletes();
        other.close();
        InvoiceWindowTest::TearDown();
    }

    static QString number(int n) { return QString::number(n).rightJustified(10, u'0'); }

    // A settling document of `total`, numbered `n`, dated 03/01/26, of one
    // row of that amount, naming the settled document.
    void addSettling(data::Connection& to, Settling s, int n, const QString& total)
    {
        const Tables t = tablesOf(s == Settling::BankPayment ? Settling::VendorReturn : s);
        const bool vendor = QLatin1String(t.settled) == QLatin1String("VendorInvoices");
        qm::test::Values header{{"strNumber", number(n)},
                                {QString::fromLatin1(t.display), QLatin1String(t.prefix) + QString::number(n)},
                                {"DateSort", "20260301"},
                                {"DateCreated", "03/01/26"},
                                {vendor ? "VendorName" : "CustomerName", vendor ? "Bolt Supply" : "Acme Supply"},
                                {"Invoice", QString::fromLatin1(t.settledNumber)},
                                {"SubTotal", total},
                                {"TotalAmnt", total}};
        if (s == Settling::Receipt)
            header << qm::test::Values{{"ReceiptType", PaymentReceipt}, {"Undeposited", "yes"}};
        qm::test::insertWholeRow(to, QString::fromLatin1(t.header), header);
        qm::test::Values row{{QString::fromLatin1(t.link), number(n)}, {"strNumber", "0001"},
                             {"DateSort", "20260301"},         {"DateItem", "03/01/26"},
                             {"Description", "Settled"},       {"Quantity", "1"},
                             {"UnitPrice", total},             {"Amount", total}};
        if (vendor)
            row << qm::test::Values{{"Account", "501 Purchases"}};
        qm::test::insertWholeRow(to, QString::fromLatin1(t.items), row);
    }

    void removeSettling(Settling s, int n)
    {
        const Tables t = tablesOf(s == Settling::BankPayment ? Settling::VendorReturn : s);
        other.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(t.items), QLatin1String(t.link)),
                      {number(n)});
        other.execute(QStringLiteral("DELETE FROM %1 WHERE strNumber = ?").arg(QLatin1String(t.header)), {number(n)});
    }

    // The settled document of 55.00, paid 7.50 by a settlement of 2.50 and
    // the document typed into, of 5.00 (numbered 2), both dated 03/01/26.
    void addDocuments(Settling s)
    {
        const Tables t = tablesOf(s);
        const bool vendor = QLatin1String(t.settled) == QLatin1String("VendorInvoices");
        insert(QString::fromLatin1(t.settled),
               {{"strNumber", number(1)}, {"Invoice", QString::fromLatin1(t.settledNumber)}, {"DateSort", "20260220"},
                {"DateCreated", "02/20/26"}, {vendor ? "VendorName" : "CustomerName", vendor ? "Bolt Supply" : "Acme Supply"},
                {"SubTotal", "55.00"}, {"TotalAmnt", "55.00"}, {"TotalPaid", "7.50"}, {"TotalDue", "47.50"}});
        qm::test::Values row{{"InvoiceNumber", number(1)}, {"strNumber", "0001"}, {"DateSort", "20260220"},
                             {"DateItem", "02/20/26"},     {"Quantity", "1"},      {"UnitPrice", "55.00"},
                             {"Amount", "55.00"}};
        if (vendor)
            row << qm::test::Values{{"Account", "501 Purchases"}};
        insert(vendor ? QStringLiteral("VendorInvoiceItems") : QStringLiteral("InvoiceItems"), row);
        addSettling(db, s == Settling::CreditMemo ? Settling::Receipt : s, 1, QStringLiteral("2.50"));
        if (s != Settling::BankPayment) {
            addSettling(db, s, 2, QStringLiteral("5.00"));
            return;
        }
        // The register's opening deposit, and the payment of 5.00.
        insert(QStringLiteral("BankTrans"),
               {{"strNumber", number(1)}, {"BankTrans", "Bt-1"}, {"BankAccount", "101 Cash"}, {"Type", "D"},
                {"DateSort", "20260301"}, {"DateTrans", "03/01/26"}, {"Payee", "Deposit"}, {"Deposit", "1,000.00"},
                {"AmountSort", banking::amountSortText(Money::fromText(QStringLiteral("1000")))},
                {"Balance", "1,000.00"}});
        insert(QStringLiteral("BankDeposits"),
               {{"BankTrans", number(1)}, {"strNumber", "0001"}, {"BankAccount", "101 Cash"}, {"DateSort", "20260301"},
                {"DateTrans", "03/01/26"}, {"Account", "501 Purchases"}, {"Amount", "1,000.00"}});
        insert(QStringLiteral("BankTrans"),
               {{"strNumber", number(2)}, {"BankTrans", "Bt-2"}, {"BankAccount", "101 Cash"}, {"Type", "P"},
                {"DateSort", "20260301"}, {"DateTrans", "03/01/26"}, {"Payee", "Bolt Supply"},
                {"Account", "202 Accounts Payable"}, {"VendorInvoice", "VI-1"}, {"Payment", "5.00"},
                {"AmountSort", banking::amountSortText(Money::fromText(QStringLiteral("5")))}, {"Balance", "995.00"}});
    }

    // What the file holds of the document typed into, its rows' dates and
    // the paid and due of what it settles (and the register's balance).
    QString documentStored(Settling s)
    {
        if (s == Settling::BankPayment)
            return stored(QStringLiteral("SELECT Payment || '|' || DateTrans || '|' || Balance FROM BankTrans "
                                         "WHERE strNumber = ?"),
                          {number(2)});
        const Tables t = tablesOf(s);
        return stored(QStringLiteral("SELECT TotalAmnt || '|' || DateCreated || '|' || "
                                     "(SELECT group_concat(DateItem, ',') FROM %1 WHERE %2 = h.strNumber) "
                                     "FROM %3 h WHERE strNumber = ?")
                          .arg(QLatin1String(t.items), QLatin1String(t.link), QLatin1String(t.header)),
                      {number(2)});
    }
    QString settledStored(Settling s)
    {
        const Tables t = tablesOf(s);
        return stored(QStringLiteral("SELECT TotalPaid || '|' || TotalDue FROM %1").arg(QLatin1String(t.settled)));
    }

    // The file holds the typing whole, or none of it.
    void expectAllOrNone(Settling s, const char* when)
    {
        SCOPED_TRACE(when);
        const QString document = documentStored(s);
        const QString settled = settledStored(s);
        const bool payment = s == Settling::BankPayment;
        const QString none = payment ? QStringLiteral("5.00|03/01/26|995.00") : QStringLiteral("5.00|03/01/26|03/01/26");
        const QString all = payment ? QStringLiteral("10.00|03/20/26|990.00") : QStringLiteral("10.00|03/20/26|03/20/26");
        const bool isNone = document == none && settled == QLatin1String("7.50|47.50");
        const bool isAll = document == all && settled == QLatin1String("12.50|42.50");
        EXPECT_TRUE(isNone || isAll) << "the document: " << document.toStdString()
                                     << ", the document it settles (paid|due): " << settled.toStdString();
    }

    // The payment editor on the payment numbered 2, opened from the register.
    banking::frmBankPayment* openPayment(const QString& strNumber)
    {
        banking::frmBankRegister& reg = ui::instance<banking::frmBankRegister>();
        reg.showForm();
        qm::test::showActive(*reg.window());
        qm::test::fitMainWindow(reg);
        EXPECT_TRUE(qm::test::pickFromList(reg.ComboAccount, QStringLiteral("101 Cash")));
        data::Recordset* rs = reg.recordset();
        int row = -1;
        for (int r = 0; r < rs->recordCount(); ++r)
            if (rs->valueAt(r, rs->fieldIndex(QStringLiteral("strNumber"))).toString() == strNumber)
                row = r;
        if (row < 0)
            return nullptr;
        qm::test::doubleClickCell(reg.DataGrid1, row, 5);
        qm::test::flushDeletes();
        auto* pay = &ui::instance<banking::frmBankPayment>();
        return pay->isVisible() ? pay : nullptr;
    }

    // The document window of `s` with the document numbered 2 on File/Edit,
    // opened from this month's list.
    forms::TransactionForm* openDocument(Settling s)
    {
        forms::TransactionForm* w = nullptr;
        if (s == Settling::Receipt)
            w = &ui::instance<frmReceipts>();
        else if (s == Settling::CreditMemo)
            w = &ui::instance<frmCreditMemos>();
        else
            w = &ui::instance<purchasing::frmVendorReturns>();
        w->showForm();
        qm::test::showActive(*w->window());
        qm::test::fitMainWindow(*w);
        const int display = w->headerRecordset().fieldIndex(QLatin1String(tablesOf(s).display));
        int row = -1;
        for (int r = 0; r < w->headerRecordset().recordCount(); ++r)
            if (w->headerRecordset().valueAt(r, display).toString().endsWith(QLatin1String("-2")))
                row = r;
        if (row < 0)
            return nullptr;
        qm::test::doubleClickCell(w->DataGrid1, row, display);
        if (w->frontPage() != w->FrameFile || w->LabelstrNumber->caption() != number(2))
            return nullptr;
        return w;
    }

    data::Connection other;
    std::optional<qm::test::WriteLock> lock;
};

class SettlingSaves : public SettlingCompany, public ::testing::WithParamInterface<Case> {};

TEST_P(SettlingSaves, TheNextSaveWritesAllItWasToWriteOrNothing)
{
    const Case c = GetParam();
    addDocuments(c.settling);
    ScriptedDialogs dialogs;
    // The refusals are said in their own words elsewhere: here each is
    // answered, and what the file holds is what counts.
    dialogs.answerAnyMessage(ui::vbOK);

    forms::TransactionForm* w = nullptr;
    banking::frmBankPayment* pay = nullptr;
    if (c.settling == Settling::BankPayment) {
        pay = openPayment(number(2));
        ASSERT_TRUE(pay);
        qm::test::typeOver(pay->TextAmount, QStringLiteral("10.00"));
        qm::test::typeOver(pay->TextDate, QStringLiteral("03/20/26"));
    } else {
        // This month's documents are listed; the one numbered 2 is opened,
        // dated out of the month listed, and given twice the quantity.
        w = openDocument(c.settling);
        ASSERT_TRUE(w);
        qm::test::typeOver(w->TextDateCreated, QStringLiteral("03/20/26"));
        typeInto(w->DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"), QStringLiteral("Description"));
        ASSERT_EQ(w->TextTotalAmnt->text(), QStringLiteral("10.00"));
    }
    expectAllOrNone(c.settling, "typed");

    // The first save, refused.
    const Tables t = tablesOf(c.settling);
    switch (c.cause) {
    case Cause::ColumnLimit:
        addSettling(other, c.settling == Settling::CreditMemo ? Settling::Receipt : c.settling, 9,
                    QStringLiteral("1,000,000,045.00"));
        break;
    case Cause::Lock:
        lock.emplace(dbPath, qm::test::WriteLock::Reading);
        break;
    case Cause::ChangedElsewhere:
        other.execute(QStringLiteral("UPDATE %1 SET Notes = 'theirs' WHERE strNumber = ?")
                          .arg(c.settling == Settling::BankPayment ? QStringLiteral("BankTrans")
                                                                   : QString::fromLatin1(t.header)),
                      {number(2)});
        break;
    }
    const qsizetype said = dialogs.shown().size();
    if (pay)
        qm::test::clickThroughWindow(pay->TextNotes); // the date left stores it
    else
        qm::test::clickTab(w->TabStrip1, 0);
    qm::test::flushDeletes();
    ASSERT_GT(dialogs.shown().size(), said) << "the first save was not refused";
    // The window shows what was typed, on the document it was typed into.
    if (pay) {
        EXPECT_TRUE(pay->hasRefusedEdits());
        EXPECT_EQ(pay->TextAmount->text(), QStringLiteral("10.00"));
    } else {
        EXPECT_TRUE(w->hasRefusedEdits());
        EXPECT_EQ(w->LabelstrNumber->caption(), number(2));
        EXPECT_EQ(w->TextDateCreated->text(), QStringLiteral("03/20/26"));
        EXPECT_EQ(w->TextTotalAmnt->text(), QStringLiteral("10.00"));
    }
    // The cause goes, and nothing is typed again.
    lock.reset();
    if (c.cause == Cause::ColumnLimit)
        removeSettling(c.settling == Settling::CreditMemo ? Settling::Receipt : c.settling, 9);
    expectAllOrNone(c.settling, "refused");

    switch (c.then) {
    case SavePoint::ListTab:
        qm::test::clickTab(w->TabStrip1, 0);
        break;
    case SavePoint::SearchTab:
        qm::test::clickTab(w->TabStrip1, 2);
        break;
    case SavePoint::Grid:
        qm::test::clickCell(w->DataGrid2, 0, column(w->DataGrid2, QStringLiteral("Description")));
        qm::test::clickThroughWindow(w->TextNotes);
        break;
    case SavePoint::CloseYes:
        dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbYes);
        if (pay)
            pay->windowHandle()->close();
        else
            qm::test::clickCloseBoxOf(w);
        break;
    case SavePoint::SaveAndExit:
        qm::test::clickThroughWindow(pay->CommandEnterSave);
        break;
    case SavePoint::DateLeft:
        qm::test::clickThroughWindow(pay->TextDate);
        qm::test::clickThroughWindow(pay->TextNotes);
        break;
    }
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    expectAllOrNone(c.settling, "after the next save");
    // Not stored, none of it is lost either: the window still holds it.
    if (documentStored(c.settling).startsWith(QLatin1String("5.00|"))) {
        const ui::Form* f = pay ? static_cast<ui::Form*>(pay) : w;
        EXPECT_TRUE(f->hasRefusedEdits() || f->hasUnsavedEdits());
    }
    // Whatever still waits is let go.
    dialogs.answerAnyMessage(ui::vbNo);
    ui::closeAll();
    qm::test::flushDeletes();
    expectAllOrNone(c.settling, "let go");
}

INSTANTIATE_TEST_SUITE_P(Table, SettlingSaves, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

// ---- A total that what it settles could not take ----

struct RoomCase {
    const char* name;
    Settling settling;
    const char* box; // the box or cell typed into, as the window names it
    const char* typed;
    QString said;
};

const QString kInvoiceRoom = QStringLiteral("invoice I-1's Amt Paid and Amt Due can hold.\r\n"
                                            "The largest total allowed is 1,000,000,052.49.");
const QString kVendorInvoiceRoom = QStringLiteral("vendor invoice VI-1's Amt Paid and Amt Due can hold.\r\n"
                                                  "The largest %1 allowed is 1,000,000,052.49.");

const RoomCase kRoomCases[] = {
    {"ReceiptTaxPercent", Settling::Receipt, "Tax (%)", "30000000000",
     QStringLiteral("Tax (%) makes the total 1,500,000,005.00, more than ") + kInvoiceRoom},
    {"CreditMemoQuantity", Settling::CreditMemo, "Quantity", "300000000",
     QStringLiteral("Quantity makes the total 1,500,000,000.00, more than ") + kInvoiceRoom},
    {"VendorReturnUnitPrice", Settling::VendorReturn, "Unit Price", "2000000000",
     QStringLiteral("Unit Price makes the total 2,000,000,000.00, more than ") + kVendorInvoiceRoom.arg("total")},
    {"BankPaymentAmount", Settling::BankPayment, "Amount", "2000000000",
     QStringLiteral("Amount makes the payment 2,000,000,000.00, more than ") + kVendorInvoiceRoom.arg("payment")},
};

class RoomRefusal : public SettlingCompany, public ::testing::WithParamInterface<RoomCase> {};

// The refusal comes once, as the total is typed (a payment's amount as it
// is left), under the box's name with the largest total allowed, and
// nothing of it is stored; the document stays editable, and a total that
// fits is stored with the paid and due it makes.
TEST_P(RoomRefusal, IsSaidInTheBoxsWordsBeforeAnythingIsWritten)
{
    const RoomCase c = GetParam();
    addDocuments(c.settling);
    ScriptedDialogs dialogs;
    dialogs.expect(c.said, QString::fromLatin1(c.box), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    if (c.settling == Settling::BankPayment) {
        banking::frmBankPayment* pay = openPayment(number(2));
        ASSERT_TRUE(pay);
        qm::test::typeOver(pay->TextAmount, QString::fromLatin1(c.typed));
        qm::test::clickThroughWindow(pay->TextNotes);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_TRUE(qm::test::focusIn(pay->TextAmount));
        expectAllOrNone(c.settling, "refused");
        qm::test::typeOver(pay->TextAmount, QStringLiteral("10.00"));
        qm::test::typeOver(pay->TextDate, QStringLiteral("03/20/26"));
        qm::test::clickThroughWindow(pay->CommandEnterSave);
    } else {
        forms::TransactionForm* w = openDocument(c.settling);
        ASSERT_TRUE(w);
        const QString box = QString::fromLatin1(c.box);
        if (box == QLatin1String("Tax (%)")) {
            qm::test::typeOver(w->TextTaxPercent, QString::fromLatin1(c.typed));
            // What the box held before the typing, the total with it.
            EXPECT_EQ(w->TextTaxPercent->text().trimmed(), QString());
        } else {
            const QString field = box == QLatin1String("Quantity") ? QStringLiteral("Quantity")
                                                                   : QStringLiteral("UnitPrice");
            typeInto(w->DataGrid2, 0, field, QString::fromLatin1(c.typed), QStringLiteral("Description"));
            EXPECT_EQ(cell(w->DataGrid2, 0, field), box == QLatin1String("Quantity") ? QStringLiteral("1")
                                                                                     : QStringLiteral("5.00"));
        }
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(w->TextTotalAmnt->text(), QStringLiteral("5.00"));
        qm::test::clickTab(w->TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        expectAllOrNone(c.settling, "refused");
        // Editable as before: a total that fits goes, with what it settles.
        qm::test::clickTab(w->TabStrip1, 1);
        qm::test::typeOver(w->TextDateCreated, QStringLiteral("03/20/26"));
        typeInto(w->DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"), QStringLiteral("Description"));
        qm::test::clickTab(w->TabStrip1, 0);
    }
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    const bool payment = c.settling == Settling::BankPayment;
    EXPECT_EQ(documentStored(c.settling), payment ? QStringLiteral("10.00|03/20/26|990.00")
                                                  : QStringLiteral("10.00|03/20/26|03/20/26"));
    EXPECT_EQ(settledStored(c.settling), QStringLiteral("12.50|42.50"));
}

INSTANTIATE_TEST_SUITE_P(Table, RoomRefusal, ::testing::ValuesIn(kRoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A file out of step ----

class OutOfStep : public SettlingCompany, public ::testing::WithParamInterface<Settling> {};

// Another program stored the settled document without what settles it
// (paid 0.00) and the document's rows dated apart from it: a save of the
// document that changes neither its total nor its date (a row's
// description) works both out again.
TEST_P(OutOfStep, TheNextSaveOfTheSettlingDocumentWorksItOutAgain)
{
    const Settling s = GetParam();
    addDocuments(s);
    const Tables t = tablesOf(s);
    db.execute(QStringLiteral("UPDATE %1 SET TotalPaid = '0.00', TotalDue = '55.00'").arg(QLatin1String(t.settled)));
    db.execute(QStringLiteral("UPDATE %1 SET DateItem = '02/28/26', DateSort = '20260228' WHERE %2 = ?")
                   .arg(QLatin1String(t.items), QLatin1String(t.link)),
               {number(2)});
    ScriptedDialogs dialogs;
    forms::TransactionForm* w = openDocument(s);
    ASSERT_TRUE(w);
    typeInto(w->DataGrid2, 0, QStringLiteral("Description"), QStringLiteral("Returned"), QStringLiteral("Quantity"));
    qm::test::clickTab(w->TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(documentStored(s), QStringLiteral("5.00|03/01/26|03/01/26"));
    EXPECT_EQ(settledStored(s), QStringLiteral("7.50|47.50"));
}

INSTANTIATE_TEST_SUITE_P(Table, OutOfStep,
                         ::testing::Values(Settling::Receipt, Settling::CreditMemo, Settling::VendorReturn),
                         [](const auto& info) { return std::string(name(info.param)); });

// A settlement another program stored pays the invoice far past what its
// Amt Due holds. The invoice stays editable: a save of it is refused in
// words that say why and what to change, nothing stored and nothing
// locked; once the settlement is lowered, the same save stores the note
// with the paid and due worked out again.
TEST_F(SettlingCompany, ASettledDocumentPaidPastItsColumnsStaysEditable)
{
    addDocuments(Settling::Receipt);
    addSettling(db, Settling::Receipt, 9, QStringLiteral("5,000,000,005.00"));
    ScriptedDialogs dialogs;
    frmInvoices& w = ui::instance<frmInvoices>();
    w.showForm();
    qm::test::showActive(*w.window());
    qm::test::fitMainWindow(w);
    // I-1 is dated last month: listed by all of them.
    ASSERT_TRUE(qm::test::pickFromList(w.ComboTime, QStringLiteral("List All")));
    qm::test::clickTab(w.TabStrip1, 1);
    ASSERT_EQ(w.TextInvoice->text(), QStringLiteral("I-1"));
    qm::test::typeOver(w.TextNotes, QStringLiteral("call first"));
    dialogs.expect(QStringLiteral("The changes could not be saved.\r\n")
                       + forms::settledBeyondRoomText(QStringLiteral("5,000,000,012.50"),
                                                      QStringLiteral("(4,999,999,957.50)")),
                   QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_FALSE(w.TextNotes->isLocked());
    EXPECT_EQ(w.TextNotes->text(), QStringLiteral("call first"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Notes || '|' || TotalPaid FROM Invoices")), QStringLiteral(" |7.50"));
    // Said once: the next save point with nothing typed since is refused quietly.
    qm::test::clickTab(w.TabStrip1, 2);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    other.execute(QStringLiteral("UPDATE Receipts SET SubTotal = '50.00', TotalAmnt = '50.00' WHERE strNumber = ?"),
                  {number(9)});
    other.execute(QStringLiteral("UPDATE ReceiptItems SET UnitPrice = '50.00', Amount = '50.00' WHERE ReceiptNumber = ?"),
                  {number(9)});
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w.frontPage(), w.FrameList);
    EXPECT_EQ(stored(QStringLiteral("SELECT Notes || '|' || TotalPaid || '|' || TotalDue FROM Invoices")),
              QStringLiteral("call first|57.50|(2.50)"));
}

} // namespace

} // namespace qm::sales::test
