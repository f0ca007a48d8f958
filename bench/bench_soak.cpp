// Several workstations on one company file, as a small office uses it.
//
//   cmake --build build --target bench_soak -j3
//   ./build/bench_soak [workstations] [documents] [folder]
//
// Makes a company in a temporary folder (or the one given) and starts, each
// as a process of its own: the workstations (4 unless given), which share
// the documents (200 unless given) and type each as a new invoice through
// the real invoice window (offscreen, key and mouse events), saving by a
// click on the list tab and clicking it again while a save is refused; one
// that holds the write lock in bursts (7 s of every 15 s); and one that
// rebuilds the journal and backs the company up, again and again. Once the
// workstations are done it reads the company file and prints how many
// invoices were typed, how many of them are missing (lost), stored not as
// typed (changed: another number, another note, other items) and how many
// invoices hold nothing at all (blank), and the longest time a
// workstation's event loop did not turn.
//
//   ./build/bench_soak 4 200 --shared [folder]
//
// Shares the documents instead: the company starts with that many invoices
// of four rows, and every workstation works through all of them together
// (they meet at each invoice, so that all have it open at once),
// each changing its own row's quantity (and, one in four, the note), while
// one in ten is deleted by one workstation as the others edit it. Beside
// lost/changed/blank it prints the changes undone (a saved change not stored
// at the end), the invoices holding another's edits (a note, a quantity or a
// row typed for a different invoice) and what the tests' check of the
// company file finds: item rows whose amount is not quantity x price,
// totals disagreeing with their rows, rows without their invoice, and any
// other fault of the books.
//
// With --shared the workstations also share bank documents through the real
// register and its editors: deposits of one item per workstation, each
// changing its own item's amount (and, one in four, the note), and payments,
// each changing a box of its own (and one the amount), one in ten deleted
// by one workstation while the others edit it; and each types a new
// payment and a new deposit now and then. The payment's New is pressed
// while the locker holds the file (refused once, pressed again), and what
// the editor then shows must be a new record; every other new payment pays
// a vendor invoice and is opened again for a note; every other new deposit
// takes two receipts through Undeposited Funds, its Deposit clicked under a
// burst too. Beside the invoices' counts it prints the bank documents lost,
// changed, holding another's edits and the bank changes undone, the records
// a New showed that were there before (what is typed next would overwrite
// them), the deposits holding no amount of the receipts picked for them,
// the vendor invoices' payments posted away from Accounts Payable and the
// saves of a workstation's own new documents refused as changed elsewhere
// (nobody else edits them: a balance moved by another's save alone); the
// books check counts deposits apart from their items, items without their
// deposit, numbers drawn twice and balances.
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "backup/backupwriter.h"
#include "banking/bankrules.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankregister.h"
#include "banking/frmbankundeposited.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "forms/transactionformrules.h"
#include "ledger/journalbuilder.h"
#include "platform/application.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "sales/frminvoices.h"
#include "support/books_check.h"
#include "support/event_loop_watch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {

using qm::sales::frmInvoices;

constexpr int kBurstMs = 7000;
constexpr int kBurstEveryMs = 15000;

QString stopPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("stop")); }
// There while the locker holds the file.
QString burstPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("burst")); }
bool stopped(const QString& folder) { return QFile::exists(stopPath(folder)); }
QString connectString(const QString& folder)
{
    return qm::database::connectStringFor(QDir(folder).filePath(QStringLiteral("DB.dsn")));
}

// Answers every box as a user in a hurry does: OK to go on, Yes to save
// again; counts the refusals.
class HurriedUser : public qm::ui::Dialogs {
public:
    int locked = 0;
    int otherBoxes = 0;
    // Saves refused as changed elsewhere.
    int changedElsewhere = 0;
    std::map<QString, int> seen;

protected:
    qm::ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        if (text.contains(QStringLiteral("changed or deleted at another workstation")))
            ++changedElsewhere;
        if (title == QStringLiteral("Database Locked"))
            ++locked;
        else if ((style & 7) != qm::ui::vbOKCancel)
            ++otherBoxes, ++seen[title + QStringLiteral(": ") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))];
        switch (style & 7) {
        case qm::ui::vbYesNoCancel:
        case qm::ui::vbYesNo:
            return qm::ui::vbYes;
        default:
            return qm::ui::vbOK;
        }
    }
    std::optional<QString> showInput(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<qm::ui::FileChoice> showOpen(const qm::ui::FileRequest&) override { return std::nullopt; }
    std::optional<qm::ui::FileChoice> showSave(const qm::ui::FileRequest&) override { return std::nullopt; }
};

void typeCell(qm::ui::DataGrid* grid, const QString& field, const QString& text, const QString& next, int row = 0)
{
    auto* model = grid->gridModel();
    const QModelIndex at = model->index(row, model->columnIndex(field));
    grid->setCurrentIndex(at);
    grid->edit(at);
    QApplication::processEvents();
    if (!grid->editor())
        return;
    grid->editor()->selectAll();
    QTest::keyClicks(grid->editor(), text);
    grid->setCurrentIndex(model->index(row, model->columnIndex(next)));
    QApplication::processEvents();
}

// A user's pace between two boxes.
constexpr int kBetweenBoxesMs = 150;

void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A workstation's program on the company: the user answering its boxes,
// its log, the invoice window in front, and the longest time its event loop
// did not turn (a lock wait turns it between its slices, so the wait itself
// is no stall).
class Station {
public:
    bool open(const QString& folder, int id)
    {
        qm::files::setProgramFolder(folder);
        qm::app::MDIMain& main = qm::app::MDIMain::instance();
        main.ConnectString = connectString(folder);
        qm::app::LoadDefaultArray(main.ConnectString);
        qm::ui::setDialogs(&user_);
        log_.setFileName(QDir(folder).filePath(QStringLiteral("ws%1.txt").arg(id)));
        if (!log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return false;
        out.setDevice(&log_);
        turns_.emplace();
        w = &qm::ui::instance<frmInvoices>();
        w->showForm();
        qm::test::showActive(*w->window());
        qm::test::fitMainWindow(*w);
        return true;
    }

    // The boxes shown, the refusals and the longest stall into the log.
    void close()
    {
        for (const auto& [text, times] : user_.seen)
            out << "#box|" << text << " (" << times << "x)" << '\n';
        out << "#locked|" << user_.locked << '\n';
        out << "#longest|" << turns_->longestMs() << '\n';
        w->unload();
    }

    frmInvoices* w = nullptr;
    QTextStream out;
    HurriedUser& user() { return user_; }

private:
    HurriedUser user_;
    QFile log_;
    std::optional<qm::test::EventLoopWatch> turns_;
};

// Clicks a tab until the window shows it (a save refused under the lock is
// clicked again, as a user would); false when it never did.
bool reachTab(frmInvoices& w, int tab)
{
    qm::test::clickTab(w.TabStrip1, tab);
    for (int again = 0; again < 20 && w.TabStrip1->selectedIndex() != tab; ++again) {
        pause(300);
        qm::test::clickTab(w.TabStrip1, tab);
    }
    return w.TabStrip1->selectedIndex() == tab;
}

// One workstation: documents first..last, one line each into its log:
// tag|number shown at New|number shown at the save|quantity|price|saved.
int workstation(const QString& folder, int id, int first, int last)
{
    Station station;
    if (!station.open(folder, id))
        return 2;
    frmInvoices& w = *station.w;
    for (int n = first; n <= last; ++n) {
        const QString tag = QStringLiteral("D%1").arg(n);
        const int quantity = 1 + n % 9;
        const int price = 10 + n % 90;
        qm::test::clickThroughWindow(w.CommandNew);
        // A New refused under the lock is clicked again, as a user would.
        for (int again = 0; again < 20 && w.TabStrip1->selectedIndex() != 1; ++again) {
            pause(300);
            qm::test::clickThroughWindow(w.CommandNew);
        }
        const QString atNew = w.TextInvoice->text();
        pause(kBetweenBoxesMs);
        qm::test::typeOver(w.TextPONumber, tag);
        pause(kBetweenBoxesMs);
        qm::test::typeOver(w.TextNotes, tag);
        pause(kBetweenBoxesMs);
        typeCell(w.DataGrid2, QStringLiteral("Description"), tag, QStringLiteral("ItemName"));
        pause(kBetweenBoxesMs);
        typeCell(w.DataGrid2, QStringLiteral("Quantity"), QString::number(quantity), QStringLiteral("ItemName"));
        pause(kBetweenBoxesMs);
        typeCell(w.DataGrid2, QStringLiteral("UnitPrice"), QString::number(price), QStringLiteral("ItemName"));
        pause(kBetweenBoxesMs);
        const QString atSave = w.TextInvoice->text();
        const bool saved = reachTab(w, 0) && !w.hasRefusedEdits();
        station.out << tag << '|' << atNew << '|' << atSave << '|' << quantity << '|' << price << '|'
                    << (saved ? 1 : 0) << '\n';
        station.out.flush();
    }
    station.close();
    return 0;
}

// ---- Shared documents -------------------------------------------------------

// The invoices every workstation edits have this many rows; workstation k
// changes row k's quantity, and the note of every workstations'th invoice.
constexpr int kSharedRows = 4;

QString sharedNumber(int n) { return QString::number(n).rightJustified(10, u'0'); }
QString lineNumber(int row) { return QString::number(row + 1).rightJustified(4, u'0'); }
// One invoice in ten is deleted, by one workstation, while the others edit it.
bool toBeDeleted(int n) { return n % 10 == 0; }
int deleterOf(int n, int workstations) { return n / 10 % workstations; }

// The bank documents the workstations share: one for every two invoices,
// deposits and payments by turns, numbered 1 on in BankTrans.
int sharedBankDocuments(int documents) { return std::max(2, documents / 2); }
bool isSharedDeposit(int m) { return m % 2 == 1; }
QString bankNumber(int m) { return QString::number(m).rightJustified(10, u'0'); }
// The amount workstation k types on its item of deposit m, and the box it
// types into on payment m with what it types there.
int itemAmount(int m, int k) { return 11 + (m + k) % 8; }
QString paymentBoxText(int m, int k) { return QStringLiteral("B%1w%2").arg(m).arg(k); }
const char* const kPaymentBoxes[] = {"Notes", "City", "Address2", "PostalCode"};
int paymentAmount(int m) { return 20 + m % 7; }
// One bank document in five is deleted, deposits and payments alike, by
// one workstation while the others edit it.
bool bankDeleted(int m) { return m % 5 == 0; }

void makeSharedBankDocuments(qm::data::Connection& db, int workstations, int count)
{
    for (int m = 1; m <= count; ++m) {
        const bool deposit = isSharedDeposit(m);
        const QString number = bankNumber(m);
        const qm::Money amount = qm::Money::fromUnits(deposit ? 10 * workstations : 20);
        // Its tag "S<m>" stays with it, and with a copy stored again: in a
        // column no workstation types into (a deposit's check number, a
        // payment's first address line).
        const QString sharedTag = QStringLiteral("S%1").arg(m);
        db.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, "
                                  "DateTrans, NumberTrans, VendorInvoice, Payee, Address1, Address2, City, "
                                  "StateProvince, PostalCode, Account, Notes, Reconcile, Payment, Deposit, "
                                  "AmountSort, Balance) VALUES (?, ?, '101 Cash', ?, ?, ?, ?, ' ', ?, ?, ' ', ' ', "
                                  "' ', ' ', ?, ' ', ' ', ?, ?, ?, ' ')"),
                   {number, QStringLiteral("Bt-%1").arg(m), deposit ? "D" : "P", qm::us::dateSort(qm::us::today()),
                    qm::us::displayDate(qm::us::today()), deposit ? sharedTag : QStringLiteral(" "),
                    deposit ? QStringLiteral("Deposit") : QStringLiteral("Acme Supply"),
                    deposit ? QStringLiteral(" ") : sharedTag,
                    deposit ? QStringLiteral("103 Undeposited Funds") : QStringLiteral("521 Rent Expense"),
                    deposit ? QStringLiteral(" ") : amount.toMoneyText(), deposit ? amount.toMoneyText() : QStringLiteral(" "),
                    qm::banking::amountSortText(amount)});
        for (int k = 0; deposit && k < workstations; ++k)
            db.execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, "
                                      "DateTrans, DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) "
                                      "VALUES (?, ?, '101 Cash', ?, ?, ?, ' ', '103 Undeposited Funds', ' ', ' ', "
                                      "'10.00')"),
                       {number, QString::number(k + 1).rightJustified(4, u'0'), qm::us::dateSort(qm::us::today()),
                        qm::us::displayDate(qm::us::today()), QStringLiteral("W%1").arg(k)});
    }
    qm::banking::storeBalances(db, QStringLiteral("101 Cash"));
}

// The vendor invoices the workstations' new payments pay, 1000.00 each,
// and the receipts their new deposits take through Undeposited Funds.
constexpr int kVendorInvoices = 4;
int sharedReceipts(int workstations, int documents) { return workstations * (sharedBankDocuments(documents) / 8 + 1) * 3; }

void makeReceiptsAndVendorInvoices(qm::data::Connection& db, int workstations, int documents)
{
    const QString date = qm::us::dateSort(qm::us::today());
    const QString shown = qm::us::displayDate(qm::us::today());
    for (int v = 1; v <= kVendorInvoices; ++v) {
        const QString number = QString::number(v).rightJustified(10, u'0');
        db.execute(QStringLiteral("INSERT INTO VendorInvoices (strNumber, Invoice, DateSort, DateCreated, VendorName, "
                                  "SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES (?, ?, ?, ?, 'Acme Supply', "
                                  "'1,000.00', '1,000.00', '0.00', '1,000.00')"),
                   {number, QStringLiteral("VI-%1").arg(v), date, shown});
        db.execute(QStringLiteral("INSERT INTO VendorInvoiceItems (InvoiceNumber, strNumber, Description, Quantity, "
                                  "UnitPrice, Amount, Account) VALUES (?, '0001', 'Flour', '1', '1,000.00', "
                                  "'1,000.00', '501 Purchases')"),
                   {number});
    }
    for (int r = 1; r <= sharedReceipts(workstations, documents); ++r) {
        const QString number = QString::number(r).rightJustified(10, u'0');
        const QString total = qm::Money::fromUnits(10 + r % 20).toMoneyText();
        db.execute(QStringLiteral("INSERT INTO Receipts (strNumber, Receipt, DateSort, DateCreated, CustomerName, "
                                  "ReceiptType, PaymentMethod, AuthorNumber, SubTotal, TotalAmnt, Undeposited) "
                                  "VALUES (?, ?, ?, ?, 'Acme Supply', 'Cash Sales Receipt', 'Check', '1234', ?, ?, "
                                  "'yes')"),
                   {number, QStringLiteral("R-%1").arg(r), date, shown, total, total});
        db.execute(QStringLiteral("INSERT INTO ReceiptItems (ReceiptNumber, strNumber, DateSort, DateItem, "
                                  "Description, Quantity, UnitPrice, Amount) VALUES (?, '0001', ?, ?, 'Cakes', '1', "
                                  "?, ?)"),
                   {number, date, shown, total, total});
    }
}

void makeSharedDocuments(const QString& dbPath, int documents)
{
    qm::forms::NewDocumentSpec spec;
    spec.headerTable = QStringLiteral("Invoices");
    spec.itemTable = QStringLiteral("InvoiceItems");
    spec.itemLink = QStringLiteral("InvoiceNumber");
    spec.displayColumn = QStringLiteral("Invoice");
    spec.displayPrefix = QStringLiteral("I-");
    spec.blankItemRows = kSharedRows;
    qm::data::Connection db = qm::data::Connection::openFile(dbPath);
    qm::data::Transaction t(db);
    for (int n = 1; n <= documents; ++n) {
        const qm::forms::NewDocument d = qm::forms::createDocument(db, spec, qm::us::today());
        db.execute(QStringLiteral("UPDATE Invoices SET CustomerName = 'Acme Supply', PONumber = ?, SubTotal = '40.00', "
                                  "Discount = '0.00', Shipping = '0.00', SalesTax = '0.00', TotalAmnt = '40.00', "
                                  "TotalPaid = '0.00', TotalDue = '40.00' WHERE strNumber = ?"),
                   {QStringLiteral("S%1").arg(n), d.strNumber});
        db.execute(QStringLiteral("UPDATE InvoiceItems SET Description = 'Row ' || CAST(strNumber AS INTEGER), "
                                  "Quantity = '1', UnitPrice = '10.00', Amount = '10.00' WHERE InvoiceNumber = ?"),
                   {d.strNumber});
    }
    t.commit();
}

// The row of a record set's column holding `value`; -1 when none.
int rowHolding(const qm::data::Recordset& rs, const QString& column, const QString& value)
{
    const int c = rs.fieldIndex(column);
    for (int r = 0; c >= 0 && r < rs.recordCount(); ++r)
        if (rs.valueAt(r, c).toString() == value)
            return r;
    return -1;
}

// The workstations meet at each shared invoice, so that they have it open
// together: each marks its arrival and waits (a while at most) for the others.
void meet(const QString& folder, const QString& tag, int id, int workstations)
{
    const auto mark = [&](int who) { return QDir(folder).filePath(QStringLiteral("at%1-%2").arg(tag).arg(who)); };
    QFile arrived(mark(id));
    arrived.open(QIODevice::WriteOnly);
    arrived.close();
    QElapsedTimer waited;
    waited.start();
    for (int who = 0; who < workstations && waited.elapsed() < 20000; ++who)
        while (!QFile::exists(mark(who)) && waited.elapsed() < 20000)
            pause(20);
}

// Clicks a bank editor's Save Edits & Exit until it is stored (a save
// refused under the lock is clicked again, as a user would); given up, the
// edits are let go.
template <class Editor>
bool saveEditor(Editor& editor)
{
    for (int again = 0; again < 20 && editor.isVisible(); ++again) {
        if (again > 0)
            pause(300);
        qm::test::clickThroughWindow(editor.CommandEnterSave);
    }
    const bool saved = !editor.isVisible() && !editor.hasRefusedEdits();
    if (editor.isVisible())
        editor.dropDocument();
    return saved;
}

// Waits (a burst's period at most) until the locker holds the file, as a
// user's command comes while another workstation's long save runs.
void awaitBurst(const QString& folder)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(burstPath(folder)) && waited.elapsed() < kBurstEveryMs + 1000)
        pause(50);
}

// What the workstation saw of the New command: how often it was pressed,
// how often it opened no editor (refused under the lock: pressed again a
// moment later), and how often the editor it opened showed a record that
// was there before the New (what is typed next would overwrite it).
struct NewCounts {
    int pressed = 0;
    int refused = 0;
    int older = 0;
};

// New picked from the register's list, as a user does (New stores the new
// document's row and shows it). An editor still holding a document a save
// refused under the lock keeps it (New is refused meanwhile): it is saved
// until stored, and New asked again; a New refused under the lock is pressed
// again. The editor when it shows a new document; null otherwise (nothing
// is typed into a record that was there before).
template <class Editor>
Editor* startNew(qm::banking::frmBankRegister& reg, const QString& entry, NewCounts& counts)
{
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (attempt > 0)
            pause(300);
        // Every record there before the New: the list, and the editor's own.
        std::set<QString> before;
        const qm::data::Recordset& listed = *reg.recordset();
        for (int r = 0; r < listed.recordCount(); ++r)
            before.insert(listed.valueAt(r, listed.fieldIndex(QStringLiteral("strNumber"))).toString());
        if (qm::ui::hasInstance<Editor>() && !qm::ui::instance<Editor>().strNumber().isEmpty())
            before.insert(qm::ui::instance<Editor>().strNumber());
        ++counts.pressed;
        qm::test::clickThroughWindow(reg.CommandNew);
        qm::test::clickRow(reg.ListNew, entry);
        // Asked for after the click: a closed editor is a new one by now.
        Editor& editor = qm::ui::instance<Editor>();
        if (!editor.isVisible()) {
            ++counts.refused;
            continue;
        }
        if (editor.hasRefusedEdits()) {
            // A document whose save was refused, kept on show (New is
            // refused meanwhile): saved, then New again.
            if (!saveEditor(editor))
                return nullptr;
            continue;
        }
        if (editor.strNumber().isEmpty() || before.count(editor.strNumber())) {
            ++counts.older;
            editor.dropDocument();
            return nullptr;
        }
        return &editor;
    }
    return nullptr;
}

// The register's row of a number, opened in its editor by a double click;
// false when it is not listed or did not open.
bool openBankRow(qm::banking::frmBankRegister& reg, const QString& number)
{
    const int row = rowHolding(*reg.recordset(), QStringLiteral("strNumber"), number);
    if (row < 0)
        return false;
    qm::test::clickCell(reg.DataGrid1, row, reg.recordset()->fieldIndex(QStringLiteral("Payee")));
    qm::test::doubleClickCell(reg.DataGrid1, row, reg.recordset()->fieldIndex(QStringLiteral("Payee")));
    qm::test::flushDeletes();
    return true;
}

// The shared bank documents, all of them in turn, through the register and
// its editors; one line each into the workstation's log:
// bchg|number|what|value|saved, bdel|number, bnew|kind|tag|amount|saved.
void sharedBank(Station& station, const QString& folder, int id, int workstations, int documents)
{
    using namespace qm::banking;
    QTextStream& out = station.out;
    frmBankRegister& reg = qm::ui::instance<frmBankRegister>();
    reg.showForm();
    qm::test::showActive(*reg.window());
    qm::test::fitMainWindow(reg);
    qm::test::pickFromList(reg.ComboAccount, QStringLiteral("101 Cash"));
    qm::test::pickFromList(reg.ComboTime, QStringLiteral("List All"));
    const int count = sharedBankDocuments(documents);
    NewCounts news;
    int ownConflicts = 0;
    // A save of a document of the workstation's own, counting the saves
    // refused as changed elsewhere on the way.
    const auto saveOwn = [&](auto& editor) {
        const int before = station.user().changedElsewhere;
        const bool saved = saveEditor(editor);
        ownConflicts += station.user().changedElsewhere - before;
        return saved;
    };
    for (int m = 1; m <= count; ++m) {
        const QString number = bankNumber(m);
        const QString tag = QStringLiteral("b%1").arg(m);
        const bool deposit = isSharedDeposit(m);
        qm::test::pickFromList(reg.ComboTime, QStringLiteral("List All"));
        if (bankDeleted(m) && deleterOf(m, workstations) == id) {
            // Deleted while the others have it open.
            meet(folder, tag, id, workstations);
            for (int again = 0; again < 20 && rowHolding(*reg.recordset(), QStringLiteral("strNumber"), number) >= 0;
                 ++again) {
                if (again > 0)
                    pause(300);
                qm::test::clickCell(reg.DataGrid1, rowHolding(*reg.recordset(), QStringLiteral("strNumber"), number),
                                    reg.recordset()->fieldIndex(QStringLiteral("Payee")));
                qm::test::clickThroughWindow(reg.CommandDelete);
            }
            out << "bdel|" << number << '\n';
            continue;
        }
        const bool opened = openBankRow(reg, number);
        meet(folder, tag, id, workstations);
        if (!opened)
            continue;
        pause(kBetweenBoxesMs);
        if (deposit) {
            auto& dep = qm::ui::instance<frmBankDeposit>();
            if (!dep.isVisible() || dep.strNumber() != number)
                continue;
            const int line = rowHolding(*dep.items(), QStringLiteral("DocRef"), QStringLiteral("W%1").arg(id));
            QString typedAmount;
            if (line >= 0) {
                typeCell(dep.DataGrid1, QStringLiteral("Amount"), QString::number(itemAmount(m, id)),
                         QStringLiteral("DocRef"), line);
                if (dep.items()->valueAt(line, dep.items()->fieldIndex(QStringLiteral("Amount"))).toString()
                    == qm::Money::fromUnits(itemAmount(m, id)).toMoneyText())
                    typedAmount = QString::number(itemAmount(m, id));
            }
            pause(kBetweenBoxesMs);
            QString note;
            if (m % workstations == id) {
                note = QStringLiteral("N%1 by %2").arg(m).arg(id);
                qm::test::typeOver(dep.TextNotes, note);
                qm::test::keyThroughWindow(Qt::Key_Tab);
            }
            pause(kBetweenBoxesMs);
            const bool saved = saveEditor(dep);
            out << "bchg|" << number << "|item" << id << '|' << typedAmount << '|' << (saved ? 1 : 0) << '\n';
            if (!note.isEmpty())
                out << "bchg|" << number << "|Notes|" << note << '|' << (saved ? 1 : 0) << '\n';
        } else {
            auto& pay = qm::ui::instance<frmBankPayment>();
            if (!pay.isVisible() || pay.strNumber() != number)
                continue;
            const QString column = QLatin1String(kPaymentBoxes[id % 4]);
            QWidget* box = column == QLatin1String("Notes")  ? static_cast<QWidget*>(pay.TextNotes)
                           : column == QLatin1String("City") ? static_cast<QWidget*>(pay.TextCity)
                           : column == QLatin1String("Address2") ? static_cast<QWidget*>(pay.TextAddress2)
                                                                 : static_cast<QWidget*>(pay.TextPostalCode);
            qm::test::typeOver(box, paymentBoxText(m, id));
            qm::test::keyThroughWindow(Qt::Key_Tab);
            pause(kBetweenBoxesMs);
            const bool amount = m % workstations == id;
            if (amount) {
                qm::test::typeOver(pay.TextAmount, QString::number(paymentAmount(m)));
                qm::test::keyThroughWindow(Qt::Key_Tab);
            }
            pause(kBetweenBoxesMs);
            const bool saved = saveEditor(pay);
            out << "bchg|" << number << '|' << column << '|' << paymentBoxText(m, id) << '|' << (saved ? 1 : 0) << '\n';
            if (amount)
                out << "bchg|" << number << "|Payment|" << paymentAmount(m) << '|' << (saved ? 1 : 0) << '\n';
        }
        out.flush();
        // Now and then a new payment and a new deposit of its own, the New
        // pressed whenever it comes, under a lock burst or not. Every other
        // payment pays a vendor invoice and is opened again for a note;
        // every other deposit takes receipts through Undeposited Funds.
        // Nobody else edits these: a save of one refused as changed
        // elsewhere is told for a balance moved by another's save alone.
        if (m % 4 == 0) {
            const QString payee = QStringLiteral("New%1x%2").arg(id).arg(m);
            const bool paysInvoice = m % 8 == 0;
            const QString invoice = QStringLiteral("VI-%1").arg(1 + (m / 8 + id) % kVendorInvoices);
            // The payment's New is pressed under a burst.
            awaitBurst(folder);
            if (frmBankPayment* newPay = startNew<frmBankPayment>(reg, QStringLiteral("Payment"), news)) {
                frmBankPayment& pay = *newPay;
                const QString payment = pay.strNumber();
                qm::test::typeOver(pay.ComboPayee, payee);
                qm::test::keyThroughWindow(Qt::Key_Tab);
                if (paysInvoice)
                    qm::test::typeOver(pay.TextVendorInvoice, invoice);
                else
                    qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("521"));
                qm::test::keyThroughWindow(Qt::Key_Tab);
                qm::test::typeOver(pay.TextAmount, QString::number(5 + id));
                qm::test::keyThroughWindow(Qt::Key_Tab);
                const bool saved = saveOwn(pay);
                out << "bnew|P|" << payee << '|' << 5 + id << '|' << (saved ? 1 : 0) << '\n';
                if (paysInvoice && saved) {
                    qm::test::pickFromList(reg.ComboTime, QStringLiteral("List All"));
                    bool again = openBankRow(reg, payment) && pay.isVisible() && pay.strNumber() == payment;
                    if (again) {
                        qm::test::typeOver(pay.TextNotes, payee + QStringLiteral("v"));
                        qm::test::keyThroughWindow(Qt::Key_Tab);
                        again = saveOwn(pay);
                    }
                    out << "bvip|" << payment << '|' << invoice << '|' << (again ? 1 : 0) << '\n';
                }
            }
            pause(kBetweenBoxesMs);
            frmBankDeposit* newDep = startNew<frmBankDeposit>(reg, QStringLiteral("Deposit"), news);
            if (newDep && m % 8 == 0 && newDep->items()->recordCount() > 0) {
                frmBankDeposit& dep = *newDep;
                typeCell(dep.DataGrid1, QStringLiteral("Account"), QStringLiteral("103"), QStringLiteral("DocRef"));
                typeCell(dep.DataGrid1, QStringLiteral("Amount"), QString::number(7 + id), QStringLiteral("DocRef"));
                typeCell(dep.DataGrid1, QStringLiteral("DocRef"), payee, QStringLiteral("Amount"));
                qm::test::typeOver(dep.TextNotes, payee);
                qm::test::keyThroughWindow(Qt::Key_Tab);
                const bool saved = saveOwn(dep);
                out << "bnew|D|" << payee << '|' << 7 + id << '|' << (saved ? 1 : 0) << '\n';
            } else if (newDep) {
                // Two of the receipts listed, picked as others pick theirs.
                frmBankDeposit& dep = *newDep;
                const QString deposit = dep.strNumber();
                qm::test::clickThroughWindow(dep.CommandUndeposited);
                auto& funds = qm::ui::instance<frmBankUndeposited>();
                QStringList picked;
                for (const int line : {id % 2, 2 + id % 3}) {
                    if (line >= funds.ListUndeposited->listCount())
                        continue;
                    qm::test::clickCell(funds.ListUndeposited, line);
                    picked << funds.ListUndeposited->itemData(line).toString().trimmed();
                }
                // Deposited under a burst.
                awaitBurst(folder);
                qm::test::clickThroughWindow(funds.CommandDeposit);
                // Refused under a burst, the pick waits with the deposit, on
                // show; the note typed next goes with the deposit's save.
                qm::test::typeOver(dep.TextNotes, payee);
                qm::test::keyThroughWindow(Qt::Key_Tab);
                const bool saved = saveOwn(dep);
                if (qm::ui::hasInstance<frmBankUndeposited>())
                    qm::ui::instance<frmBankUndeposited>().unload();
                out << "bund|" << deposit << '|' << picked.join(u',') << '|' << (saved ? 1 : 0) << '\n';
            }
            out.flush();
        }
    }
    out << "bnews|" << news.pressed << '|' << news.refused << '|' << news.older << '\n';
    out << "bbal|" << ownConflicts << '\n';
    reg.unload();
}

// One workstation on the shared invoices, all of them in turn; one line each
// into its log: chg|number|quantity typed (0: none)|note typed|saved, or
// del|number.
int sharedWorkstation(const QString& folder, int id, int workstations, int documents)
{
    Station station;
    if (!station.open(folder, id))
        return 2;
    frmInvoices& w = *station.w;
    QTextStream& out = station.out;
    const QString listAll = w.ComboList->text();
    for (int n = 1; n <= documents; ++n) {
        const QString number = sharedNumber(n);
        if (!reachTab(w, 0)) {
            meet(folder, QString::number(n), id, workstations);
            continue;
        }
        // The list as stored now.
        qm::test::pickFromList(w.ComboList, listAll);
        const int row = rowHolding(w.headerRecordset(), QStringLiteral("strNumber"), number);
        if (row < 0) {
            meet(folder, QString::number(n), id, workstations);
            continue;
        }
        const int shownColumn = w.headerRecordset().fieldIndex(QStringLiteral("Invoice"));
        if (toBeDeleted(n) && deleterOf(n, workstations) == id) {
            // Deleted while the others have it open.
            meet(folder, QString::number(n), id, workstations);
            qm::test::clickCell(w.DataGrid1, row, shownColumn);
            qm::test::clickThroughWindow(w.CommandDelete);
            out << "del|" << number << '\n';
            continue;
        }
        qm::test::clickCell(w.DataGrid1, row, shownColumn);
        const bool shown = reachTab(w, 1) && w.LabelstrNumber->caption() == number;
        meet(folder, QString::number(n), id, workstations);
        if (!shown)
            continue;
        pause(kBetweenBoxesMs);
        const int quantity = 2 + (n + id) % 8;
        bool rowTyped = false;
        // Only rows the invoice has: the new line is no part of this test.
        if (const int line = rowHolding(w.itemRecordset(), QStringLiteral("strNumber"), lineNumber(id)); line >= 0) {
            typeCell(w.DataGrid2, QStringLiteral("Quantity"), QString::number(quantity), QStringLiteral("ItemName"),
                     line);
            rowTyped = w.itemRecordset().valueAt(line, w.itemRecordset().fieldIndex(QStringLiteral("Quantity")))
                           .toString()
                       == QString::number(quantity);
        }
        pause(kBetweenBoxesMs);
        QString note;
        if (n % workstations == id) {
            qm::test::typeOver(w.TextNotes, QStringLiteral("N%1 by %2").arg(n).arg(id));
            if (w.TextNotes->text() == QStringLiteral("N%1 by %2").arg(n).arg(id))
                note = w.TextNotes->text();
        }
        pause(kBetweenBoxesMs);
        const bool saved = reachTab(w, 0) && !w.hasRefusedEdits();
        out << "chg|" << number << '|' << (rowTyped ? quantity : 0) << '|' << note << '|' << (saved ? 1 : 0) << '\n';
        out.flush();
    }
    reachTab(w, 0);
    sharedBank(station, folder, id, workstations, documents);
    station.close();
    return 0;
}

// The workstations' logs: the lines every workstation writes are counted
// and printed here, each other line goes to `line` with its workstation.
struct LogTotals {
    int refusals = 0;
    int longest = 0;
};
LogTotals readLogs(const QString& folder, int workstations, const std::function<void(int, const QStringList&)>& line)
{
    LogTotals t;
    for (int id = 0; id < workstations; ++id) {
        QFile log(QDir(folder).filePath(QStringLiteral("ws%1.txt").arg(id)));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!log.atEnd()) {
            const QStringList f = QString::fromUtf8(log.readLine()).trimmed().split(u'|');
            if (f.value(0) == QStringLiteral("#locked"))
                t.refusals += f.value(1).toInt();
            else if (f.value(0) == QStringLiteral("#longest"))
                t.longest = std::max(t.longest, f.value(1).toInt());
            else if (f.value(0) == QStringLiteral("#box"))
                std::printf("  workstation %d was told: %s\n", id, qPrintable(f.value(1)));
            else
                line(id, f);
        }
    }
    return t;
}

// What the shared invoices hold at the end, beside what each workstation saved.
int checkShared(const QString& folder, int workstations, int documents)
{
    // What each workstation saved last, by invoice: its row's quantity and its note.
    std::map<std::pair<QString, int>, int> quantities;
    std::map<QString, QString> notes;
    int edits = 0, unsaved = 0, deletes = 0;
    // The bank documents: what each saved last, by number and box.
    std::map<QString, QString> bankSaved;
    int bankEdits = 0, bankUnsaved = 0, bankDeletes = 0;
    struct NewBank {
        QString kind, tag;
        int amount = 0;
        bool saved = false;
    };
    std::vector<NewBank> newBank;
    // New pressed, opened nothing (under a burst), showed a record that was
    // there before; saves of a workstation's own documents refused as
    // changed elsewhere; deposits through Undeposited Funds (number, the
    // receipts picked); payments of vendor invoices opened again.
    int newsPressed = 0, newsRefused = 0, newsOlder = 0, balanceConflicts = 0, vendorPaymentsAgain = 0;
    std::vector<std::pair<QString, QStringList>> undepositedDeposits;
    int undepositedUnsaved = 0;
    const LogTotals totals = readLogs(folder, workstations, [&](int id, const QStringList& f) {
        if (f.value(0) == QStringLiteral("bnews") && f.size() == 4) {
            newsPressed += f[1].toInt();
            newsRefused += f[2].toInt();
            newsOlder += f[3].toInt();
        } else if (f.value(0) == QStringLiteral("bbal") && f.size() == 2) {
            balanceConflicts += f[1].toInt();
        } else if (f.value(0) == QStringLiteral("bvip") && f.size() == 4) {
            vendorPaymentsAgain += f[3] == QStringLiteral("1") ? 1 : 0;
        } else if (f.value(0) == QStringLiteral("bund") && f.size() == 4) {
            if (f[3] == QStringLiteral("1"))
                undepositedDeposits.push_back({f[1], f[2].split(u',', Qt::SkipEmptyParts)});
            else
                ++undepositedUnsaved;
        } else if (f.value(0) == QStringLiteral("bdel")) {
            ++bankDeletes;
        } else if (f.value(0) == QStringLiteral("bchg") && f.size() == 5) {
            ++bankEdits;
            if (f[4] != QStringLiteral("1"))
                ++bankUnsaved;
            else if (!f[3].isEmpty())
                bankSaved[f[1] + u'|' + f[2]] = f[3];
        } else if (f.value(0) == QStringLiteral("bnew") && f.size() == 5) {
            newBank.push_back({f[1], f[2], f[3].toInt(), f[4] == QStringLiteral("1")});
        } else if (f.value(0) == QStringLiteral("del")) {
            ++deletes;
        } else if (f.value(0) == QStringLiteral("chg") && f.size() == 5) {
            ++edits;
            if (f[4] != QStringLiteral("1")) {
                ++unsaved;
                return;
            }
            if (f[2].toInt() > 0)
                quantities[{f[1], id}] = f[2].toInt();
            if (!f[3].isEmpty())
                notes[f[1]] = f[3];
        }
    });
    qm::data::Connection db = qm::data::Connection::open(connectString(folder));
    int lost = 0, changed = 0, undone = 0;
    for (int n = 1; n <= documents; ++n) {
        if (toBeDeleted(n))
            continue; // deleted, or stored again whole under a new number: the checks of every invoice below
        const QString number = sharedNumber(n);
        const auto header = db.query(QStringLiteral("SELECT Notes FROM Invoices WHERE strNumber = ?"), {number});
        if (header.rows.isEmpty()) {
            ++lost;
            continue;
        }
        const auto rows = db.query(QStringLiteral("SELECT strNumber, Description, Quantity FROM InvoiceItems "
                                                  "WHERE InvoiceNumber = ? ORDER BY strNumber"),
                                   {number});
        bool asExpected = rows.rows.size() == kSharedRows;
        for (int k = 0; asExpected && k < kSharedRows; ++k)
            asExpected = rows.rows[k][0].toString() == lineNumber(k)
                         && rows.rows[k][1].toString() == QStringLiteral("Row %1").arg(k + 1);
        if (!asExpected) {
            ++changed;
            continue;
        }
        for (int k = 0; k < kSharedRows; ++k) {
            const auto saved = quantities.find({number, k});
            const int expected = saved == quantities.end() ? 1 : saved->second;
            if (rows.rows[k][2].toString().toInt() != expected)
                ++undone;
        }
        const auto note = notes.find(number);
        if (header.rows[0][0].toString() != (note == notes.end() ? QStringLiteral(" ") : note->second))
            ++undone;
    }
    // Every invoice stored, whoever stored it, holds only what was typed
    // for it: shared invoice n carries PONumber "Sn" (so does a copy stored
    // again whole), its own four rows, quantities 1 or what workstation k
    // typed on row k, and no note but its own.
    int blank = 0, again = 0, foreign = 0;
    const auto invoices = db.query(QStringLiteral("SELECT strNumber, PONumber, Notes FROM Invoices"));
    const QRegularExpression noteOf(QStringLiteral("^N(\\d+) by \\d+$"));
    for (const auto& h : invoices.rows) {
        const QString number = h[0].toString();
        if (number.toInt() > documents)
            ++again;
        const auto rows = db.query(QStringLiteral("SELECT strNumber, Description, Quantity FROM InvoiceItems WHERE "
                                                  "InvoiceNumber = ?"),
                                   {number});
        if (rows.rows.isEmpty())
            ++blank;
        const QString po = h[1].toString();
        const int n = po.startsWith(u'S') ? po.mid(1).toInt() : 0;
        bool own = n > 0;
        const QRegularExpressionMatch note = noteOf.match(h[2].toString());
        if (note.hasMatch() && note.captured(1).toInt() != n)
            own = false;
        for (const auto& r : rows.rows) {
            const int k = r[0].toString().toInt() - 1;
            const int quantity = r[2].toString().toInt();
            if (k < 0 || k >= kSharedRows || r[1].toString() != QStringLiteral("Row %1").arg(k + 1)
                || (quantity != 1 && quantity != 2 + (n + k) % 8))
                own = false;
        }
        if (!own)
            ++foreign;
    }
    // The shared bank documents: each as saved last, and every copy stored
    // again whole holding only what was typed for it.
    int bankLost = 0, bankChanged = 0, bankUndone = 0, bankForeign = 0, bankAgain = 0, newLost = 0;
    const int bankCount = sharedBankDocuments(documents);
    const auto moneyOf = [](const QVariant& v) { return qm::us::ccur(v.toString()).value_or(qm::Money{}); };
    for (int m = 1; m <= bankCount; ++m) {
        if (bankDeleted(m))
            continue;
        const QString number = bankNumber(m);
        const auto saved = [&](const QString& what) { return bankSaved[number + u'|' + what]; };
        const auto row = db.query(QStringLiteral("SELECT CASE WHEN Type = 'D' THEN NumberTrans ELSE Address1 END "
                                                 "AS Tag, Notes, City, Address2, PostalCode, Payment "
                                                 "FROM BankTrans WHERE strNumber = ?"),
                                  {number});
        if (row.rows.isEmpty()) {
            ++bankLost;
            continue;
        }
        if (row.text(0, QStringLiteral("Tag")) != QStringLiteral("S%1").arg(m)) {
            ++bankChanged;
            continue;
        }
        if (isSharedDeposit(m)) {
            const auto items = db.query(QStringLiteral("SELECT DocRef, Amount FROM BankDeposits WHERE BankTrans = ? "
                                                       "ORDER BY strNumber"),
                                        {number});
            bool own = items.rows.size() == workstations;
            for (int k = 0; own && k < workstations; ++k)
                own = items.text(k, QStringLiteral("DocRef")) == QStringLiteral("W%1").arg(k);
            if (!own) {
                ++bankChanged;
                continue;
            }
            for (int k = 0; k < workstations; ++k) {
                const QString typed = saved(QStringLiteral("item%1").arg(k));
                const qm::Money expected = qm::Money::fromUnits(typed.isEmpty() ? 10 : typed.toInt());
                if (moneyOf(items.rows[k][1]) != expected)
                    ++bankUndone;
            }
        } else {
            for (int k = 0; k < std::min(workstations, 4); ++k) {
                const QString column = QLatin1String(kPaymentBoxes[k]);
                const QString typed = saved(column);
                if (row.text(0, column) != (typed.isEmpty() ? QStringLiteral(" ") : typed))
                    ++bankUndone;
            }
            const QString amount = saved(QStringLiteral("Payment"));
            if (moneyOf(row.rows[0][5]) != qm::Money::fromUnits(amount.isEmpty() ? 20 : amount.toInt()))
                ++bankUndone;
        }
        if (row.text(0, QStringLiteral("Notes")) != (saved(QStringLiteral("Notes")).isEmpty()
                                                        ? QStringLiteral(" ")
                                                        : saved(QStringLiteral("Notes"))))
            ++bankUndone;
    }
    const auto shared = db.query(QStringLiteral(
        "SELECT * FROM (SELECT strNumber, CASE WHEN Type = 'D' THEN NumberTrans ELSE Address1 END AS Tag, Type, "
        "Notes, City, Address2, PostalCode, Payment FROM BankTrans) WHERE Tag LIKE 'S%'"));
    for (int r = 0; r < shared.rows.size(); ++r) {
        const QString number = shared.text(r, QStringLiteral("strNumber"));
        const int m = shared.text(r, QStringLiteral("Tag")).mid(1).toInt();
        if (number.toInt() > bankCount)
            ++bankAgain;
        bool own = m > 0;
        if (shared.text(r, QStringLiteral("Type")) == QStringLiteral("D")) {
            const QString note = shared.text(r, QStringLiteral("Notes"));
            own = own && (note == QStringLiteral(" ") || note.startsWith(QStringLiteral("N%1 by ").arg(m)));
            const auto items = db.query(QStringLiteral("SELECT DocRef, Amount FROM BankDeposits WHERE BankTrans = ?"),
                                        {number});
            for (int i = 0; own && i < items.rows.size(); ++i) {
                const int k = items.text(i, QStringLiteral("DocRef")).mid(1).toInt();
                const qm::Money amount = moneyOf(items.rows[i][1]);
                own = items.text(i, QStringLiteral("DocRef")).startsWith(u'W')
                      && (amount == qm::Money::fromUnits(10) || amount == qm::Money::fromUnits(itemAmount(m, k)));
            }
        } else {
            for (int k = 0; own && k < 4; ++k) {
                const QString value = shared.text(r, QLatin1String(kPaymentBoxes[k]));
                own = value == QStringLiteral(" ") || value.startsWith(QStringLiteral("B%1w").arg(m));
            }
            const qm::Money amount = moneyOf(shared.rows[r][7]);
            own = own && (amount == qm::Money::fromUnits(20) || amount == qm::Money::fromUnits(paymentAmount(m)));
        }
        if (!own)
            ++bankForeign;
    }
    for (const NewBank& n : newBank) {
        if (!n.saved)
            continue;
        const auto found = n.kind == QStringLiteral("P")
                               ? db.query(QStringLiteral("SELECT Payment FROM BankTrans WHERE Payee = ?"), {n.tag})
                               : db.query(QStringLiteral("SELECT Deposit FROM BankTrans WHERE Notes = ?"), {n.tag});
        if (found.rows.size() != 1 || moneyOf(found.rows[0][0]) != qm::Money::fromUnits(n.amount))
            ++newLost;
    }

    // The receipts picked for each deposit stored, but those another
    // workstation's deposit holds (the save named them).
    qm::test::PickedReceipts picked;
    int receiptsPicked = 0, takenElsewhere = 0;
    for (const auto& [number, receipts] : undepositedDeposits) {
        const auto display = db.query(QStringLiteral("SELECT BankTrans FROM BankTrans WHERE strNumber = ?"), {number});
        if (display.rows.isEmpty())
            continue;
        QStringList own;
        for (const QString& receipt : receipts) {
            ++receiptsPicked;
            const auto holders = db.query(QStringLiteral("SELECT BankTrans FROM BankDeposits WHERE DocRef = ? "
                                                         "AND BankTrans <> ?"),
                                          {receipt, number});
            if (holders.rows.isEmpty())
                own << receipt;
            else
                ++takenElsewhere;
        }
        if (!own.isEmpty())
            picked.insert(display.text(0, QStringLiteral("BankTrans")), own);
    }

    // The rest as the tests' check of the company file finds it.
    int rowAmounts = 0, orphans = 0, others = 0, emptyDeposits = 0, vendorPaymentsAway = 0, paidDue = 0,
        undated = 0;
    std::set<QString> disagreeing;
    std::map<QString, int> otherKinds;
    const QList<qm::test::BooksFault> faults = qm::test::booksFaults(db, picked);
    for (const qm::test::BooksFault& f : faults) {
        if (f.kind == qm::test::BooksFault::EmptyDeposit)
            ++emptyDeposits;
        else if (f.kind == qm::test::BooksFault::VendorPayment)
            ++vendorPaymentsAway;
        else if (f.kind == qm::test::BooksFault::RowAmount)
            ++rowAmounts;
        else if (f.kind == qm::test::BooksFault::Orphan)
            ++orphans;
        else if (f.kind == qm::test::BooksFault::PaidDue)
            ++paidDue;
        else if (f.kind == qm::test::BooksFault::BlankDate)
            ++undated;
        else if (f.kind == qm::test::BooksFault::Totals && f.table == QStringLiteral("Invoices"))
            disagreeing.insert(f.document);
        else
            ++others, ++otherKinds[QString::fromLatin1(qm::test::kindName(f.kind))];
    }
    const int disagree = int(disagreeing.size());
    std::printf("shared invoices: %d, edits: %d (given up unsaved: %d), deletes: %d, stored again whole: %d; "
                "\"Database Locked\" shown: %d\n",
                documents, edits, unsaved, deletes, again, totals.refusals);
    std::printf("lost: %d, changed: %d, blank: %d, changes undone: %d, invoices holding another's edits: %d\n", lost,
                changed, blank, undone, foreign);
    std::printf("item rows whose amount is not quantity x price: %d, totals disagreeing with their rows: %d, rows "
                "without their invoice: %d, other faults of the books: %d\n",
                rowAmounts, disagree, orphans, others);
    std::printf("invoices and vendor invoices whose due is not their total less what settles them: %d, documents "
                "without a date: %d\n",
                paidDue, undated);
    for (const auto& [kind, times] : otherKinds)
        std::printf("  %s: %d\n", qPrintable(kind), times);
    std::printf("shared bank documents: %d, edits: %d (given up unsaved: %d), deletes: %d, stored again whole: %d; "
                "new ones saved: %d\n",
                bankCount, bankEdits, bankUnsaved, bankDeletes, bankAgain,
                int(std::count_if(newBank.begin(), newBank.end(), [](const NewBank& n) { return n.saved; })));
    std::printf("bank documents lost: %d, changed: %d, changes undone: %d, holding another's edits: %d, new ones "
                "lost or not as typed: %d\n",
                bankLost, bankChanged, bankUndone, bankForeign, newLost);
    std::printf("New pressed: %d (opened nothing under a burst: %d); records shown by a New that were there before "
                "(overwritten by what is typed next): %d\n",
                newsPressed, newsRefused, newsOlder);
    std::printf("deposits through Undeposited Funds: %d (given up unsaved: %d), receipts picked: %d (deposited "
                "elsewhere first: %d); empty deposits: %d\n",
                int(undepositedDeposits.size()), undepositedUnsaved, receiptsPicked, takenElsewhere, emptyDeposits);
    std::printf("payments of vendor invoices opened again and saved: %d, posted away from Accounts Payable: %d; "
                "conflicts told for a balance alone: %d\n",
                vendorPaymentsAgain, vendorPaymentsAway, balanceConflicts);
    // A few of them by name, to find where they came from.
    for (qsizetype i = 0; i < std::min<qsizetype>(faults.size(), 10); ++i)
        std::printf("  %s\n", qPrintable(faults[i].text()));
    std::printf("longest time a workstation's event loop did not turn: %d ms\n", totals.longest);
    return lost + changed + blank + undone + foreign + rowAmounts + disagree + orphans + others + bankLost
                   + bankChanged + bankUndone + bankForeign + newLost + newsOlder + emptyDeposits
                   + vendorPaymentsAway + balanceConflicts + paidDue + undated
               == 0
           ? 0
           : 1;
}

// Another workstation's long saves: the write lock held in bursts.
int locker(const QString& folder)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath(QStringLiteral("DB.mdb"))).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(db, 10000);
    int bursts = 0;
    QThread::msleep(1000);
    while (!stopped(folder)) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            continue;
        ++bursts;
        QFile burst(burstPath(folder));
        burst.open(QIODevice::WriteOnly);
        burst.close();
        QThread::msleep(kBurstMs);
        QFile::remove(burstPath(folder));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        QThread::msleep(kBurstEveryMs - kBurstMs);
    }
    sqlite3_close(db);
    std::printf("lock bursts: %d\n", bursts);
    return 0;
}

// The office's other work: the journal rebuilt and the company backed up.
int rebuilder(const QString& folder)
{
    qm::files::setProgramFolder(folder);
    const QString connect = connectString(folder);
    const QString journal = QDir(folder).filePath(QStringLiteral("GJ.txt"));
    const QString backup = QDir(folder).filePath(QStringLiteral("backup.txt"));
    int rebuilds = 0, backups = 0, failed = 0;
    while (!stopped(folder)) {
        try {
            const auto r = qm::ledger::rebuildJournal(connect, journal);
            r.ok ? ++rebuilds : ++failed;
        } catch (const std::exception&) {
            ++failed;
        }
        try {
            const auto b = qm::backup::writeBackupFile(connect, backup);
            b.error.isEmpty() ? ++backups : ++failed;
        } catch (const std::exception&) {
            ++failed;
        }
        QThread::msleep(500);
    }
    qm::ledger::waitForJournalOnDisk();
    std::printf("journal rebuilds: %d, backups: %d, refused by the lock: %d\n", rebuilds, backups, failed);
    return 0;
}

struct Typed {
    QString atNew, atSave;
    int quantity = 0, price = 0;
    bool saved = false;
};

int check(const QString& folder, int workstations)
{
    std::map<QString, Typed> typed;
    const LogTotals totals = readLogs(folder, workstations, [&](int, const QStringList& f) {
        if (f.size() == 6)
            typed[f[0]] = {f[1], f[2], f[3].toInt(), f[4].toInt(), f[5] == QStringLiteral("1")};
    });
    qm::data::Connection db = qm::data::Connection::open(connectString(folder));
    int lost = 0, changed = 0, notSaved = 0;
    for (const auto& [tag, t] : typed) {
        if (!t.saved)
            ++notSaved;
        const auto header = db.query(QStringLiteral("SELECT strNumber, Invoice, Notes FROM Invoices WHERE PONumber = ?"),
                                     {tag});
        if (header.rows.isEmpty()) {
            ++lost;
            continue;
        }
        const QString number = header.rows[0][0].toString();
        const auto items = db.query(QStringLiteral("SELECT Description, Quantity, UnitPrice FROM InvoiceItems "
                                                   "WHERE InvoiceNumber = ? AND Description <> ' '"),
                                    {number});
        const bool asTyped = header.rows.size() == 1 && header.rows[0][1].toString() == t.atNew
                             && t.atSave == t.atNew && header.rows[0][2].toString() == tag && items.rows.size() == 1
                             && items.rows[0][0].toString() == tag
                             && items.rows[0][1].toString().toDouble() == t.quantity
                             && qm::us::ccur(items.rows[0][2].toString()) == qm::Money::fromUnits(t.price);
        if (!asTyped)
            ++changed;
    }
    const int blank = db.query(QStringLiteral("SELECT count(*) FROM Invoices i WHERE trim(coalesce(PONumber, '')) = '' "
                                              "AND NOT EXISTS (SELECT 1 FROM InvoiceItems t WHERE t.InvoiceNumber = "
                                              "i.strNumber AND trim(coalesce(t.Description, '')) <> '')"))
                          .rows[0][0]
                          .toInt();
    std::printf("invoices typed: %d, lost: %d, changed: %d, blank: %d (given up unsaved: %d; "
                "\"Database Locked\" shown: %d)\n",
                int(typed.size()), lost, changed, blank, notSaved, totals.refusals);
    std::printf("longest time a workstation's event loop did not turn: %d ms\n", totals.longest);
    return lost + changed + blank == 0 ? 0 : 1;
}

int run(int workstations, int documents, const QString& folder, bool shared)
{
    const QString dbPath = QDir(folder).filePath(QStringLiteral("DB.mdb"));
    qm::files::remove(dbPath);
    QFile::remove(stopPath(folder));
    if (!qm::database::createCompanyDatabase(dbPath).ok()) {
        std::fprintf(stderr, "no company made\n");
        return 2;
    }
    qm::database::writeDsnFile(dbPath, folder);
    {
        qm::data::Connection db = qm::data::Connection::openFile(dbPath);
        db.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000001', 'Acme Supply')"));
        db.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, UnitPrice) VALUES ('0000000001', 'Widget', '19.99')"));
    }
    if (shared) {
        makeSharedDocuments(dbPath, documents);
        qm::data::Connection db = qm::data::Connection::openFile(dbPath);
        qm::data::Transaction t(db);
        makeSharedBankDocuments(db, workstations, sharedBankDocuments(documents));
        makeReceiptsAndVendorInvoices(db, workstations, documents);
        t.commit();
    }
    const QString self = QCoreApplication::applicationFilePath();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto start = [&](const QStringList& args) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        p->start(self, args);
        return p;
    };
    QElapsedTimer t;
    t.start();
    QProcess* lock = start({QStringLiteral("--locker"), folder});
    QProcess* work = start({QStringLiteral("--rebuilder"), folder});
    QList<QProcess*> stations;
    for (int id = 0; id < workstations; ++id) {
        if (shared) {
            stations << start({QStringLiteral("--shared-workstation"), folder, QString::number(id),
                               QString::number(workstations), QString::number(documents)});
            continue;
        }
        const int first = 1 + id * documents / workstations;
        const int last = (id + 1) * documents / workstations;
        stations << start({QStringLiteral("--workstation"), folder, QString::number(id), QString::number(first),
                           QString::number(last)});
    }
    for (QProcess* p : stations)
        p->waitForFinished(-1);
    QFile stop(stopPath(folder));
    stop.open(QIODevice::WriteOnly);
    stop.close();
    lock->waitForFinished(-1);
    work->waitForFinished(-1);
    std::printf("%d workstations, %d documents: %.0f s\n", workstations, documents, t.elapsed() / 1000.0);
    return shared ? checkShared(folder, workstations, documents) : check(folder, workstations);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qm::ui::Application app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args = app.arguments();
    const QString role = args.value(1);
    if (role == QStringLiteral("--workstation"))
        return workstation(args.value(2), args.value(3).toInt(), args.value(4).toInt(), args.value(5).toInt());
    if (role == QStringLiteral("--shared-workstation"))
        return sharedWorkstation(args.value(2), args.value(3).toInt(), args.value(4).toInt(), args.value(5).toInt());
    if (role == QStringLiteral("--locker"))
        return locker(args.value(2));
    if (role == QStringLiteral("--rebuilder"))
        return rebuilder(args.value(2));
    const bool shared = args.removeAll(QStringLiteral("--shared")) > 0;
    const int workstations = args.size() > 1 ? std::max(1, args.value(1).toInt()) : 4;
    const int documents = args.size() > 2 ? std::max(1, args.value(2).toInt()) : 200;
    QTemporaryDir temp;
    const QString folder = args.size() > 3 ? args.value(3) : temp.path();
    QDir().mkpath(folder);
    return run(workstations, documents, folder, shared);
}
