// What is typed into a document window is what is stored, whichever way the
// window or the session ends. A Quantity, a Unit Price and each amount box
// of every document window is typed a key at a time, as a person types: a
// message box that comes up takes the keys that follow, and a key answers
// it. The values: one that fits, more digits than any amount holds, a
// number beyond every range, two amounts run together, a word, and one
// that fits alone but would take the document's total past what it can
// store. The
// ways out: Tab, Shift+Tab, Enter, a move to another row, the list tab, the
// window's close box, Window > Close All, File > Log Out, File > Exit and
// the main window's close (its question answered Yes). Afterwards the
// company file holds what the window showed, each row's amount is its
// quantity times its price, the totals are the rows', every amount reads
// back whole, and the books hold together; a value refused leaves the file
// as it was. A stored document's date emptied is refused the same way, and
// no way out holds the user to it: Escape and Edit > Revert put the stored
// date back, and every close asks about the change, its No letting it go,
// with every other edit made since the last save (a note, a box, a row's
// quantity, a row added), the company file as it was to the byte. A row
// begun on the grid's new line with nothing typed there and kept is no row.
#include "document_shell.h"
#include "frame_clicks.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>
#include <cmath>
#include <ostream>

#include "app/shellrules.h"
#include "forms/invoiceamounts.h"
#include "forms/invoicegrid.h"
#include "forms/transactionform.h"
#include "ledger/frmloadgjtxt.h"
#include "platform/datagrid.h"
#include "platform/leave_paths.h"
#include "platform/refusedentry.h"
#include "platform/usformat.h"
#include "support/books_check.h"
#include "support/company_fixture.h"
#include "support/printed_pdf.h"
#include "support/whole_books.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// A document window and the document it shows: row 1 "Bolt" 3 x 10.00, row
// 2 "Nut" 10 x 10.00, no discount, shipping or tax.
struct Document : DocumentTables {
    bool paidDue;  // the document keeps its paid and due
    bool accounts; // its rows name the account they post to
};

const Document kDocuments[] = {
    {documents::kInvoice, true, false},      {documents::kReceipt, false, false},
    {documents::kCreditMemo, false, false},  {documents::kPurchaseOrder, false, true},
    {documents::kVendorInvoice, true, true}, {documents::kVendorReturn, false, true},
};

// Where the typing goes: a cell of row 1, or an amount box of the header.
enum class Input { Quantity, UnitPrice, Discount, Shipping, SalesTax };
enum class Typed { Fits, SixteenDigits, BeyondRange, TwoAmounts, Word, TotalPastLimit };
enum class Way { Tab, ShiftTab, Enter, RowMove, ListTab, CloseBox, CloseAll, LogOut, Exit, MainClose };

const Input kInputs[] = {Input::Quantity, Input::UnitPrice, Input::Discount, Input::Shipping, Input::SalesTax};
const Typed kTyped[] = {Typed::Fits, Typed::SixteenDigits, Typed::BeyondRange, Typed::TwoAmounts, Typed::Word,
                        Typed::TotalPastLimit};
const Way kWays[] = {Way::Tab,      Way::ShiftTab, Way::Enter,  Way::RowMove, Way::ListTab,
                     Way::CloseBox, Way::CloseAll, Way::LogOut, Way::Exit,    Way::MainClose};

// Its column, and the name a refusal goes under.
const char* columnOf(Input i)
{
    switch (i) {
    case Input::Quantity: return "Quantity";
    case Input::UnitPrice: return "UnitPrice";
    case Input::Discount: return "Discount";
    case Input::Shipping: return "Shipping";
    case Input::SalesTax: return "SalesTax";
    }
    return "";
}

const char* nameOf(Input i)
{
    switch (i) {
    case Input::Quantity: return "Quantity";
    case Input::UnitPrice: return "Unit Price";
    case Input::Discount: return "Discount";
    case Input::Shipping: return "Shipping";
    case Input::SalesTax: return "Sales Tax";
    }
    return "";
}

bool isCell(Input i) { return i == Input::Quantity || i == Input::UnitPrice; }

// The title of its refusal: a text no amount is is said under "Currency"
// in every money box and cell; a number beyond a limit, and a quantity,
// under the box's name.
const char* titleOf(Input i, Typed t)
{
    const bool noAmount = t == Typed::Word || t == Typed::TwoAmounts;
    return noAmount && i != Input::Quantity ? "Currency" : nameOf(i);
}

const char* typedName(Typed t)
{
    switch (t) {
    case Typed::Fits: return "Fits";
    case Typed::SixteenDigits: return "SixteenDigits";
    case Typed::BeyondRange: return "1E400";
    case Typed::TwoAmounts: return "TwoAmounts";
    case Typed::Word: return "Word";
    case Typed::TotalPastLimit: return "TotalPastLimit";
    }
    return "";
}

bool closes(Way w)
{
    return w == Way::CloseBox || w == Way::CloseAll || w == Way::LogOut || w == Way::Exit || w == Way::MainClose;
}

const char* wayName(Way w)
{
    switch (w) {
    case Way::Tab: return "Tab";
    case Way::ShiftTab: return "ShiftTab";
    case Way::Enter: return "Enter";
    case Way::RowMove: return "RowMove";
    case Way::ListTab: return "ListTab";
    case Way::CloseBox: return "CloseBox";
    case Way::CloseAll: return "CloseAll";
    case Way::LogOut: return "LogOut";
    case Way::Exit: return "Exit";
    case Way::MainClose: return "MainClose";
    }
    return "";
}

// The document as stored or as shown: each row's quantity, price and
// amount, and the header's amounts, in that order.
struct Amounts {
    QStringList rows; // per row: quantity, unit price, amount
    QStringList header; // SubTotal, Discount, Shipping, SalesTax, TotalAmnt
};

const char* const kHeaderAmounts[] = {"SubTotal", "Discount", "Shipping", "SalesTax", "TotalAmnt"};

// One value of a text, as the file and the window would both read it: a
// whole quantity, an amount, or the text itself.
QString valueOf(const QString& text, bool quantity)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    if (quantity)
        return forms::wholeQuantity(t);
    if (const std::optional<Money> m = forms::amountValue(t))
        return m->toPlainText();
    return t;
}

// The same amounts by value.
QStringList valuesOf(const Amounts& a)
{
    QStringList out;
    for (int i = 0; i < a.rows.size(); ++i)
        out << valueOf(a.rows.at(i), i % 3 == 0);
    for (const QString& h : a.header)
        out << valueOf(h, false);
    return out;
}

struct TableCase {
    const Document* document;
    Input input;
};

std::string caseName(const TableCase& c)
{
    return std::string(c.document->window + 3) + "_" + columnOf(c.input);
}

void PrintTo(const TableCase& c, std::ostream* os) { *os << caseName(c); }

std::vector<TableCase> allCases()
{
    std::vector<TableCase> out;
    for (const Document& d : kDocuments)
        for (Input i : kInputs)
            out.push_back({&d, i});
    return out;
}

// A document window of the shell, its document as above, every box a real
// one that a key answers.
class DocumentWindowTest : public DocumentShellTest {
protected:
    virtual const Document& document() const = 0;

    void SetUp() override
    {
        DocumentShellTest::SetUp();
        if (HasFatalFailure())
            return;
        addParties();
        // One item in each item file; the document's own items are in neither.
        addWasher(QStringLiteral("W-1"), QStringLiteral("Flat washer"), QStringLiteral("Parts"));
        // The table logs in again after every Log Out and Exit.
        addClerk();
        db_ = data::Connection::openFile(dbPath);
        insertDocument(document());
        dialogs_.emplace();
        // Every box is a real one that a key answers.
        dialogs_->answerByKeys();
        dialogs_->answerAnyMessage(ui::vbOK);
        start();
    }

    void insertDocument(const Document& d)
    {
        qm::test::Values header = headerOf(d, QStringLiteral("130.00"));
        if (d.paidDue)
            header += {{QStringLiteral("TotalPaid"), QStringLiteral("0.00")},
                       {QStringLiteral("TotalDue"), QStringLiteral("130.00")}};
        if (QLatin1String(d.header) == QLatin1String("Receipts"))
            header += {{QStringLiteral("ReceiptType"), QStringLiteral("Cash Sales Receipt")},
                       {QStringLiteral("Undeposited"), QStringLiteral("yes")}};
        qm::test::insertWholeRow(db_, QLatin1String(d.header), header);
        const char* rows[][5] = {{"0001", "Bolt", "3", "10.00", "30.00"}, {"0002", "Nut", "10", "10.00", "100.00"}};
        for (const auto& r : rows) {
            qm::test::Values row = {{QLatin1String(d.link), QStringLiteral("0000000001")},
                                    {QStringLiteral("strNumber"), QLatin1String(r[0])},
                                    {QStringLiteral("DateSort"), QStringLiteral("20260703")},
                                    {QStringLiteral("DateItem"), QStringLiteral("07/03/26")},
                                    {QStringLiteral("ItemName"), QLatin1String(r[1])},
                                    {QStringLiteral("Quantity"), QLatin1String(r[2])},
                                    {QStringLiteral("UnitPrice"), QLatin1String(r[3])},
                                    {QStringLiteral("Amount"), QLatin1String(r[4])}};
            if (d.accounts)
                row += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
            qm::test::insertWholeRow(db_, QLatin1String(d.items), row);
        }
    }


    // Logged in, the window open and its document on File/Edit, as a user
    // comes back to it after each way out.
    void showDocument(const Document& d)
    {
        ensureLoggedIn();
        if (HasFatalFailure())
            return;
        showOrOpen(d.window, w_);
        if (HasFatalFailure())
            return;
        if (w_->frontPage() != w_->FrameFile)
            qm::test::Typist().answering([this] { qm::test::clickTab(w_->TabStrip1, 1); });
        ASSERT_EQ(w_->frontPage(), w_->FrameFile);
        ASSERT_EQ(w_->LabelstrNumber->caption(), QStringLiteral("0000000001"));
    }

    // The program running and the clerk logged in.
    void ensureLoggedIn()
    {
        if (!main().isVisible()) {
            // After File > Exit: the program anew.
            qm::test::showActive(main());
            main().menuItem(QStringLiteral("mnuLogIn"))->trigger();
        }
        if (!main().isLoggedIn()) {
            logInAndLoad(QStringLiteral("ann"), QStringLiteral("pw"));
            // The journal's rebuild after the log-in runs to its end.
            journalWindowGone();
            ASSERT_TRUE(main().isLoggedIn());
        }
    }

    Amounts stored(const Document& d)
    {
        Amounts a;
        const data::QueryResult rows = db_.query(
            QStringLiteral("SELECT Quantity, UnitPrice, Amount FROM %1 WHERE %2 = '0000000001' ORDER BY strNumber")
                .arg(QLatin1String(d.items), QLatin1String(d.link)));
        for (const auto& r : rows.rows)
            for (const QVariant& v : r)
                a.rows << v.toString();
        const data::QueryResult h = db_.query(
            QStringLiteral("SELECT SubTotal, Discount, Shipping, SalesTax, TotalAmnt FROM %1").arg(QLatin1String(d.header)));
        if (!h.rows.isEmpty())
            for (const QVariant& v : h.rows.first())
                a.header << v.toString();
        return a;
    }

    // What the window shows: a cell being typed as its editor holds it.
    Amounts shown() const
    {
        Amounts a;
        ui::DataGrid* grid = w_->DataGrid2;
        const data::Recordset& items = w_->itemRecordset();
        for (int r = 0; r < items.recordCount(); ++r)
            for (const char* field : {"Quantity", "UnitPrice", "Amount"}) {
                const int c = items.fieldIndex(QLatin1String(field));
                const bool typing = grid->editor() && grid->row() == r && grid->col() == c;
                a.rows << (typing ? grid->editor()->text() : grid->gridModel()->index(r, c).data().toString());
            }
        for (ui::TextBox* box : {w_->TextSubTotal, w_->TextDiscount, w_->TextShipping, w_->TextSalesTax,
                                 w_->TextTotalAmnt})
            a.header << box->text();
        return a;
    }

    // The text typed for a case; the k-th way types its own value that fits.
    static QString textFor(Input input, Typed typed, const Amounts& before, int k)
    {
        const Money limit = forms::kAmountLimit;
        switch (typed) {
        case Typed::Fits:
            switch (input) {
            case Input::Quantity: return QString::number(4 + k);
            case Input::UnitPrice: return QString::number(11 + k);
            case Input::Discount: return QString::number(1 + k);
            case Input::Shipping: return QString::number(2 + k);
            case Input::SalesTax: return QString::number(3 + k);
            }
            break;
        case Typed::SixteenDigits: return QStringLiteral("1234567890123456");
        case Typed::BeyondRange: return QStringLiteral("1E400");
        case Typed::TwoAmounts: return QStringLiteral("71.0071.00");
        case Typed::Word: return QStringLiteral("abc");
        case Typed::TotalPastLimit: {
            // The row's amount within its limit, the other row's 100.00
            // taking the total past it; a discount taking it so far below
            // nothing that its money text no longer fits its column.
            const qint64 quantity = before.rows.value(0).toLongLong();
            const Money price = forms::amountOrZero(before.rows.value(1));
            switch (input) {
            case Input::Quantity:
                return QString::number(limit.raw() / price.raw());
            case Input::UnitPrice:
                return Money::fromRaw(limit.raw() / quantity / 100 * 100).toPlainText();
            case Input::Discount: {
                Money most = forms::amountOrZero(before.header.value(0))
                                    + forms::amountOrZero(before.header.value(2))
                                    + forms::amountOrZero(before.header.value(3));
                return (most + Money::fromUnits(1'000'000'000)).toPlainText();
            }
            case Input::Shipping:
            case Input::SalesTax:
                return QStringLiteral("9999999990");
            }
            break;
        }
        }
        return QString();
    }

    // What the file must hold for a value that fits.
    static QString storedFor(Input input, const QString& text)
    {
        return input == Input::Quantity ? forms::wholeQuantity(text) : forms::moneyText(*forms::amountValue(text));
    }

    // Into the cell of row 1 (from another cell, so that no click opens its
    // editor late) or over the box's text, as a user replaces it.
    void startTyping(Input input)
    {
        if (isCell(input)) {
            ui::DataGrid* grid = w_->DataGrid2;
            const int column = w_->itemRecordset().fieldIndex(QLatin1String(columnOf(input)));
            qm::test::Typist().answering([&] {
                qm::test::clickCell(grid, 1, w_->itemRecordset().fieldIndex(QStringLiteral("Description")));
                qm::test::clickCell(grid, 0, column);
            });
            return;
        }
        QWidget* box = w_->findChild<ui::TextBox*>(QStringLiteral("Text") + QLatin1String(columnOf(input)));
        ASSERT_TRUE(box);
        qm::test::Typist().answering([box] { qm::test::clickThroughWindow(box); });
        ASSERT_EQ(QApplication::focusWidget(), box);
        qm::test::Typist().press({QKeyCombination(Qt::Key_End), QKeyCombination(Qt::ShiftModifier, Qt::Key_Home)});
    }

    // `answers`: the keys that answer the boxes the way out brings up, after
    // the main window's own question.
    void leaveBy(Way way, const QList<Qt::Key>& answers = {})
    {
        QPointer<forms::TransactionForm> w = w_;
        // The main window's close asks first: Y answers it.
        const QList<Qt::Key> first =
            (way == Way::MainClose ? QList<Qt::Key>{Qt::Key_Y} : QList<Qt::Key>{}) + answers;
        qm::test::Typist(Qt::Key_Return, first).answering([&] {
            switch (way) {
            case Way::Tab:
                qm::test::pressKey(Qt::Key_Tab);
                break;
            case Way::ShiftTab:
                qm::test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case Way::Enter:
                qm::test::pressKey(Qt::Key_Return);
                break;
            case Way::RowMove:
                qm::test::clickCell(w->DataGrid2, 1, w->itemRecordset().fieldIndex(QStringLiteral("Description")));
                break;
            case Way::ListTab:
                // The pointer on the tab, as a mouse's is when it clicks: a
                // box the click raises then takes the pointer from the
                // window while it is up, as it does for a user.
                QCursor::setPos(w->TabStrip1->mapToGlobal(w->TabStrip1->tabRect(0).center()));
                qm::test::clickTab(w->TabStrip1, 0);
                break;
            case Way::CloseBox:
                qm::test::clickCloseBoxOf(w);
                break;
            case Way::CloseAll:
                qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose")));
                break;
            case Way::LogOut:
                qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuLogOut")));
                break;
            case Way::Exit:
                qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuExit")));
                break;
            case Way::MainClose:
                // As the window system closes it (its close box, Alt+F4).
                main().windowHandle()->close();
                break;
            }
        });
        qm::test::flushDeletes();
        // Keys and a move to another row store nothing yet: the list tab
        // stores what they left.
        if ((way == Way::Tab || way == Way::ShiftTab || way == Way::Enter || way == Way::RowMove) && w
            && !w->isUnloaded())
            qm::test::Typist().answering([&] { qm::test::clickTab(w->TabStrip1, 0); });
        w_ = w && !w->isUnloaded() ? w.data() : nullptr;
    }

    // The document as it was first stored, its window closed.
    void putDocumentBack(const Document& d)
    {
        qm::test::Typist().answering([] { ui::closeAll(); });
        qm::test::flushDeletes();
        w_ = nullptr;
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = '0000000001'")
                        .arg(QLatin1String(d.items), QLatin1String(d.link)));
        db_.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(d.header)));
        insertDocument(d);
    }

    // Every byte of the company file.
    QByteArray fileBytes() const
    {
        QFile f(dbPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every amount of the document reads back as the number it was written
    // as: its whole money text, never one cut to its column.
    void expectAmountsReadBack(const Amounts& a)
    {
        for (int i = 0; i < a.rows.size() + a.header.size(); ++i) {
            const bool row = i < a.rows.size();
            if (row && i % 3 == 0)
                continue; // a quantity
            const QString text = row ? a.rows.at(i) : a.header.at(i - a.rows.size());
            if (text == QStringLiteral(" "))
                continue;
            const std::optional<Money> value = forms::amountValue(text);
            EXPECT_TRUE(value && forms::moneyText(*value) == text) << "reads back: " << text.toStdString();
        }
    }

    void runCase(const Document& d, Input input, Typed typed, Way way, int k)
    {
        SCOPED_TRACE(std::string(typedName(typed)) + " / " + wayName(way));
        showDocument(d);
        if (HasFatalFailure())
            return;
        const Amounts before = stored(d);
        const QString text = textFor(input, typed, before, k);
        const qsizetype said = dialogs().shown().size();
        startTyping(input);
        if (HasFatalFailure())
            return;
        qm::test::Typist typist;
        typist.type(text);
        // A value refused as it is typed comes up before its last keys:
        // they meet the box, not the cell (a key answers it).
        if (typed == Typed::SixteenDigits || typed == Typed::BeyondRange) {
            EXPECT_GE(typist.keysAtBoxes(), 2);
        }
        const Amounts typedShown = shown();
        leaveBy(way);
        const Amounts now = stored(d);
        // A window still open shows what is stored; one closed showed it
        // as it went: what was typed, or, refused on the way out and the
        // question answered Yes, what the box or cell held before it.
        const Amounts went = typed == Typed::Fits ? typedShown : before;
        EXPECT_EQ(valuesOf(w_ ? shown() : went), valuesOf(now))
            << "shown " << (w_ ? shown() : went).rows.join(u',').toStdString() << " | "
            << (w_ ? shown() : went).header.join(u',').toStdString() << "\nstored "
            << now.rows.join(u',').toStdString() << " | " << now.header.join(u',').toStdString();
        const QStringList boxes = dialogs().shown().mid(said);
        const bool named = std::any_of(boxes.begin(), boxes.end(), [input, typed](const QString& box) {
            return box.contains(QStringLiteral("\" / \"%1\" [").arg(QLatin1String(titleOf(input, typed))));
        });
        if (typed == Typed::Fits) {
            EXPECT_FALSE(named) << boxes.join(u'\n').toStdString();
            const int at = isCell(input) ? (input == Input::Quantity ? 0 : 1) : 0;
            const QString field = isCell(input) ? now.rows.value(at)
                                                : now.header.value(int(input) - int(Input::Discount) + 1);
            EXPECT_EQ(field, storedFor(input, text));
            // Taken, nothing holds a way that closes.
            EXPECT_EQ(w_ == nullptr, closes(way)) << "the window is " << (w_ ? "open" : "closed");
        } else {
            // Refused under its title, and nothing of it kept.
            EXPECT_TRUE(named) << boxes.join(u'\n').toStdString();
            EXPECT_EQ(now.rows, before.rows);
            EXPECT_EQ(now.header, before.header);
        }
        expectAmountsReadBack(now);
        for (const qm::test::BooksFault& f : qm::test::booksFaults(db_))
            ADD_FAILURE() << f.text().toStdString();
    }

    QPointer<forms::TransactionForm> w_;
};

class TypedIsStored : public DocumentWindowTest, public ::testing::WithParamInterface<TableCase> {
protected:
    const Document& document() const override { return *GetParam().document; }
};

TEST_P(TypedIsStored, WhatIsShownIsStoredWhicheverWayTheWindowEnds)
{
    const TableCase c = GetParam();
    for (Typed typed : kTyped)
        for (int k = 0; k < int(std::size(kWays)); ++k) {
            runCase(*c.document, c.input, typed, kWays[k], k);
            if (HasFatalFailure())
                return;
        }
}

INSTANTIATE_TEST_SUITE_P(Documents, TypedIsStored, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return caseName(info.param); });

// ---- The lines of a document, by their item names and untouched ----

// How an item's name comes onto a line: picked from the item picker's list
// by the keys, or typed whole into the Item Name cell, a name the item file
// has or one it lacks (its offer to make the item answered Yes or No).
enum class NameEntry { Picked, TypedKnown, TypedUnknownYes, TypedUnknownNo };
// The line: Bolt 3 x 10.00 = 30.00, the new line below the last, or an item
// of the item file, Washer (W-1, "Flat washer") 3 x 2.00 = 6.00.
enum class Line { WithAmount, New, KnownItem };

const NameEntry kNameEntries[] = {NameEntry::Picked, NameEntry::TypedKnown, NameEntry::TypedUnknownYes,
                                  NameEntry::TypedUnknownNo};
const Line kLines[] = {Line::WithAmount, Line::New};
const Way kNameWays[] = {Way::Tab, Way::ListTab, Way::CloseAll};

const char* entryName(NameEntry e)
{
    switch (e) {
    case NameEntry::Picked: return "Picked";
    case NameEntry::TypedKnown: return "TypedKnown";
    case NameEntry::TypedUnknownYes: return "TypedUnknownYes";
    case NameEntry::TypedUnknownNo: return "TypedUnknownNo";
    }
    return "";
}

// A document's lines as shown or stored: per row its name, quantity, unit
// price and amount; then the total, with paid and due where the document
// keeps them.
struct Lines {
    QStringList rows;
    QStringList header;
};

QStringList valuesOf(const Lines& l)
{
    QStringList out;
    for (int i = 0; i < l.rows.size(); ++i)
        out << (i % 4 == 0 ? l.rows.at(i).trimmed() : valueOf(l.rows.at(i), i % 4 == 1));
    for (const QString& h : l.header)
        out << valueOf(h, false);
    return out;
}

std::string linesText(const Lines& l)
{
    return (l.rows.join(u',') + QStringLiteral(" | ") + l.header.join(u',')).toStdString();
}

class DocumentLines : public DocumentWindowTest, public ::testing::WithParamInterface<const Document*> {
protected:
    const Document& document() const override { return *GetParam(); }

    // The item file the document's rows are picked from.
    QString itemTable() const
    {
        return document().accounts ? QStringLiteral("VendorItems") : QStringLiteral("Items");
    }

    int itemsNamed(const QString& name)
    {
        return db_.query(QStringLiteral("SELECT count(*) FROM %1 WHERE ItemName = ?").arg(itemTable()), {name})
            .rows.value(0)
            .value(0)
            .toInt();
    }

    Lines storedLines(const Document& d)
    {
        Lines l;
        const data::QueryResult rows = db_.query(
            QStringLiteral("SELECT ItemName, Quantity, UnitPrice, Amount FROM %1 WHERE %2 = '0000000001' "
                           "ORDER BY strNumber")
                .arg(QLatin1String(d.items), QLatin1String(d.link)));
        for (const auto& r : rows.rows)
            for (const QVariant& v : r)
                l.rows << v.toString();
        const data::QueryResult h =
            db_.query(QStringLiteral("SELECT TotalAmnt%2 FROM %1")
                          .arg(QLatin1String(d.header),
                               d.paidDue ? QStringLiteral(", TotalPaid, TotalDue") : QString()));
        if (!h.rows.isEmpty())
            for (const QVariant& v : h.rows.first())
                l.header << v.toString();
        return l;
    }

    // What the window shows: the item picker's text where it lies over a
    // row's name.
    Lines shownLines() const
    {
        Lines l;
        ui::DataGrid* grid = w_->DataGrid2;
        const data::Recordset& items = w_->itemRecordset();
        const int name = items.fieldIndex(QStringLiteral("ItemName"));
        for (int r = 0; r < items.recordCount(); ++r)
            for (const char* field : {"ItemName", "Quantity", "UnitPrice", "Amount"}) {
                const int c = items.fieldIndex(QLatin1String(field));
                const bool picker = c == name && w_->ComboItem->isVisible() && grid->row() == r && grid->col() == c;
                l.rows << (picker ? w_->ComboItem->text() : grid->gridModel()->index(r, c).data().toString());
            }
        l.header << w_->TextTotalAmnt->text();
        if (document().paidDue)
            l.header << w_->TextTotalPaid->text() << w_->TextTotalDue->text();
        return l;
    }

    // 5.00 of the document settled by another on file (a receipt, a vendor
    // return), its paid and due stored so: a total changed by a line is
    // then due less than itself.
    void settleFive(const Document& d)
    {
        const bool vendor = d.accounts;
        const QString header = vendor ? QStringLiteral("VendorReturns") : QStringLiteral("Receipts");
        const QString items = vendor ? QStringLiteral("VendorReturnItems") : QStringLiteral("ReceiptItems");
        const QString link = vendor ? QStringLiteral("VendorReturn") : QStringLiteral("ReceiptNumber");
        const QString number = QStringLiteral("0000000009");
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(items, link), {number});
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE strNumber = ?").arg(header), {number});
        qm::test::Values h = {{QStringLiteral("strNumber"), number},
                              {vendor ? QStringLiteral("VendorReturn") : QStringLiteral("Receipt"),
                               vendor ? QStringLiteral("VR-9") : QStringLiteral("R-9")},
                              {QStringLiteral("DateSort"), QStringLiteral("20260703")},
                              {QStringLiteral("DateCreated"), QStringLiteral("07/03/26")},
                              {QLatin1String(d.party), QLatin1String(d.partyName)},
                              {QStringLiteral("SubTotal"), QStringLiteral("5.00")},
                              {QStringLiteral("TotalAmnt"), QStringLiteral("5.00")},
                              {QStringLiteral("Invoice"), QLatin1String(d.number)}};
        if (!vendor)
            h += {{QStringLiteral("ReceiptType"), QStringLiteral("Payment Receipt")},
                  {QStringLiteral("Undeposited"), QStringLiteral("yes")}};
        qm::test::insertWholeRow(db_, header, h);
        qm::test::Values row = {{link, number},
                                {QStringLiteral("strNumber"), QStringLiteral("0001")},
                                {QStringLiteral("DateSort"), QStringLiteral("20260703")},
                                {QStringLiteral("DateItem"), QStringLiteral("07/03/26")},
                                {QStringLiteral("ItemName"), QStringLiteral("Bolt")},
                                {QStringLiteral("Quantity"), QStringLiteral("1")},
                                {QStringLiteral("UnitPrice"), QStringLiteral("5.00")},
                                {QStringLiteral("Amount"), QStringLiteral("5.00")}};
        if (vendor)
            row += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
        qm::test::insertWholeRow(db_, items, row);
        db_.execute(QStringLiteral("UPDATE %1 SET TotalPaid = '5.00', TotalDue = '125.00'").arg(QLatin1String(d.header)));
    }

    // The Item Name cell of `row`, come to by a click from another cell.
    void toNameCell(int row)
    {
        ui::DataGrid* grid = w_->DataGrid2;
        const data::Recordset& items = w_->itemRecordset();
        qm::test::Typist().answering([&] {
            qm::test::clickCell(grid, row == 1 ? 0 : 1, items.fieldIndex(QStringLiteral("Description")));
            qm::test::clickCell(grid, row, items.fieldIndex(QStringLiteral("ItemName")));
        });
    }

    // Row 1 made the item file's Washer, the totals (and the due) following.
    void washerOnRowOne(const Document& d)
    {
        db_.execute(QStringLiteral("UPDATE %1 SET ItemName = 'Washer', ItemNumber = 'W-1', Description = "
                                   "'Flat washer', Quantity = '3', UnitPrice = '2.00', Amount = '6.00' WHERE "
                                   "%2 = '0000000001' AND strNumber = '0001'")
                        .arg(QLatin1String(d.items), QLatin1String(d.link)));
        db_.execute(QStringLiteral("UPDATE %1 SET SubTotal = '106.00', TotalAmnt = '106.00'%2")
                        .arg(QLatin1String(d.header),
                             d.paidDue ? QStringLiteral(", TotalDue = '101.00'") : QString()));
    }

    void runNameCase(const Document& d, NameEntry entry, Line line, Way way, int k)
    {
        SCOPED_TRACE(std::string(entryName(entry)) + " / "
                     + (line == Line::New         ? "new line"
                        : line == Line::KnownItem ? "line of a known item"
                                                  : "line with an amount")
                     + " / " + wayName(way));
        ensureLoggedIn();
        if (HasFatalFailure())
            return;
        putDocumentBack(d);
        if (d.paidDue)
            settleFive(d);
        if (line == Line::KnownItem)
            washerOnRowOne(d);
        showDocument(d);
        if (HasFatalFailure())
            return;
        const bool known = entry == NameEntry::Picked || entry == NameEntry::TypedKnown;
        // Each unknown name its own: one made by an earlier case is known. A
        // part of a known name is no name of it, and is offered as new (No
        // makes nothing, so it serves every case).
        const bool prefix = line == Line::KnownItem && entry == NameEntry::TypedUnknownNo;
        const QString name = known    ? QStringLiteral("Washer")
                             : prefix ? QStringLiteral("Washe")
                                      : QStringLiteral("Sprocket %1").arg(k);
        const int rowsBefore = w_->itemRecordset().recordCount();
        const int row = line == Line::New ? rowsBefore : 0;
        toNameCell(row);
        if (entry == NameEntry::Picked) {
            qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(qm::test::pickInOpenList(w_->ComboItem, name)) << "Alt+Down opens the item list";
        } else {
            qm::test::Typist().press({QKeyCombination(Qt::ControlModifier, Qt::Key_A)});
            qm::test::Typist().type(name);
        }
        const QList<Qt::Key> answer = entry == NameEntry::TypedUnknownYes  ? QList<Qt::Key>{Qt::Key_Y}
                                      : entry == NameEntry::TypedUnknownNo ? QList<Qt::Key>{Qt::Key_N}
                                                                           : QList<Qt::Key>{};
        // A window that closes is read as it goes.
        std::optional<Lines> asClosed;
        QObject watch;
        QObject::connect(w_.data(), &ui::Form::unloaded, &watch, [&] { asClosed = shownLines(); });
        const qsizetype said = dialogs().shown().size();
        leaveBy(way, answer);
        ASSERT_EQ(w_ == nullptr, closes(way)) << "the window is " << (w_ ? "open" : "closed");
        const Lines shown = w_ ? shownLines() : asClosed.value_or(Lines{});
        const Lines now = storedLines(d);
        EXPECT_EQ(shown.rows.size(), 4 * (line == Line::New ? rowsBefore + 1 : rowsBefore)) << linesText(shown);
        EXPECT_EQ(shown.rows.value(4 * row).trimmed(), name) << linesText(shown);
        EXPECT_EQ(valuesOf(shown), valuesOf(now)) << "shown  " << linesText(shown) << "\nstored " << linesText(now);
        // Offered for a name the item file lacks, and made only by Yes.
        const QStringList boxes = dialogs().shown().mid(said);
        const bool offered = std::any_of(boxes.begin(), boxes.end(), [](const QString& box) {
            return box.contains(QStringLiteral("Do you want to Create a New"));
        });
        EXPECT_EQ(offered, !known) << boxes.join(u'\n').toStdString();
        EXPECT_EQ(itemsNamed(name), known || entry == NameEntry::TypedUnknownYes ? 1 : 0);
        if (line == Line::KnownItem && !known) {
            // The name alone changed: the line keeps the rest, and the total.
            EXPECT_EQ(db_.query(QStringLiteral("SELECT ItemNumber || '|' || Description || '|' || Quantity || '|' || "
                                               "UnitPrice || '|' || Amount FROM %1 WHERE %2 = '0000000001' AND "
                                               "strNumber = '0001'")
                                    .arg(QLatin1String(d.items), QLatin1String(d.link)))
                          .rows.value(0)
                          .value(0)
                          .toString(),
                      QStringLiteral("W-1|Flat washer|3|2.00|6.00"));
            EXPECT_EQ(now.header.value(0), QStringLiteral("106.00")) << linesText(now);
            // The item Yes makes is the line's as it shows.
            if (entry == NameEntry::TypedUnknownYes) {
                EXPECT_EQ(db_.query(QStringLiteral("SELECT ItemNumber || '|' || Description || '|' || UnitPrice "
                                                   "FROM %1 WHERE ItemName = ?")
                                        .arg(itemTable()),
                                    {name})
                              .rows.value(0)
                              .value(0)
                              .toString(),
                          QStringLiteral("W-1|Flat washer|2.00"));
            }
        }
        // Whatever changed the total, the due stored beside it is the total
        // less what is paid.
        if (d.paidDue) {
            ASSERT_EQ(now.header.size(), 3) << linesText(now);
            const auto amount = [](const QString& text) { return forms::amountValue(text.trimmed()); };
            const auto total = amount(now.header.at(0)), paid = amount(now.header.at(1)),
                       due = amount(now.header.at(2));
            ASSERT_TRUE(total && paid && due) << linesText(now);
            EXPECT_EQ(forms::moneyText(*paid), QStringLiteral("5.00")) << linesText(now);
            EXPECT_EQ(forms::moneyText(*due), forms::moneyText(*total - *paid)) << linesText(now);
        }
        for (const qm::test::BooksFault& f : qm::test::booksFaults(db_))
            ADD_FAILURE() << f.text().toStdString();
    }
};

std::string documentName(const ::testing::TestParamInfo<const Document*>& info)
{
    return std::string(info.param->window + 3);
}

std::vector<const Document*> allDocuments()
{
    std::vector<const Document*> out;
    for (const Document& d : kDocuments)
        out.push_back(&d);
    return out;
}

// Picked, typed known, typed unknown and answered Yes or No; on a line with
// an amount or the new line; left by Tab, the list tab or Window > Close
// All, and a name the item file lacks every other way too: the file holds
// the name, quantity, price, amount and the total the window showed, and
// the item file gains the name only by Yes. A name the item file lacks typed
// over a line of one it has (a part of its name among them) changes the
// name alone, and Yes makes the item of the line's number, description and
// price.
TEST_P(DocumentLines, AnItemNameOnALineIsStoredAsShown)
{
    const Document& d = *GetParam();
    int k = 0;
    for (NameEntry entry : kNameEntries)
        for (Line line : kLines)
            for (Way way : kNameWays) {
                runNameCase(d, entry, line, way, k++);
                if (HasFatalFailure())
                    return;
            }
    for (Way way : kWays)
        if (std::find(std::begin(kNameWays), std::end(kNameWays), way) == std::end(kNameWays))
            for (NameEntry entry : {NameEntry::TypedUnknownYes, NameEntry::TypedUnknownNo}) {
                runNameCase(d, entry, Line::WithAmount, way, k++);
                if (HasFatalFailure())
                    return;
            }
    // A name the item file lacks typed over one it has.
    for (NameEntry entry : {NameEntry::TypedUnknownYes, NameEntry::TypedUnknownNo})
        for (Way way : kNameWays) {
            runNameCase(d, entry, Line::KnownItem, way, k++);
            if (HasFatalFailure())
                return;
        }
}

// A row another program left as 2.5 x 10.00 = 25.00, a quantity this program
// does not write: the document opened, every cell of its rows gone through
// by clicks and keys, printed, and closed, the company file is as it was to
// the byte.
TEST_P(DocumentLines, OpenedGoneThroughPrintedAndClosedWritesNothing)
{
    const Document& d = *GetParam();
    qm::test::skipBooksCheck(qm::test::BooksFault::RowAmount, "the row of 2.5 is another program's, kept as it is");
    db_.execute(QStringLiteral("UPDATE %1 SET Quantity = '2.5', Amount = '25.00' WHERE strNumber = '0001'")
                    .arg(QLatin1String(d.items)));
    db_.execute(QStringLiteral("UPDATE %1 SET SubTotal = '125.00', TotalAmnt = '125.00'%2")
                    .arg(QLatin1String(d.header), d.paidDue ? QStringLiteral(", TotalDue = '125.00'") : QString()));
    ensureLoggedIn();
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray before = fileBytes();
    ASSERT_FALSE(before.isEmpty());

    showDocument(d);
    ASSERT_FALSE(HasFatalFailure());
    ui::DataGrid* grid = w_->DataGrid2;
    const data::Recordset& items = w_->itemRecordset();
    ASSERT_EQ(items.recordCount(), 2);
    // Every cell of each row clicked, then walked by Tab and the arrows.
    qm::test::Typist().answering([&] {
        for (int r = 0; r < items.recordCount(); ++r)
            for (const char* field : {"ItemName", "Description", "Quantity", "UnitPrice", "Amount", "Account"})
                if (const int c = items.fieldIndex(QLatin1String(field)); c >= 0 && !grid->isColumnHidden(c))
                    qm::test::clickCell(grid, r, c);
        qm::test::clickCell(grid, 0, items.fieldIndex(QStringLiteral("ItemName")));
    });
    qm::test::Typist().press({QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::Key_Tab),
                              QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::Key_Down),
                              QKeyCombination(Qt::Key_Up), QKeyCombination(Qt::Key_Down),
                              QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)});
    // The list and back, the document printed from its window.
    qm::test::Typist().answering([&] {
        qm::test::clickTab(w_->TabStrip1, 0);
        qm::test::clickTab(w_->TabStrip1, 1);
        qm::test::clickThroughWindow(w_->CommandPrint);
    });
    print::frmRTF* printout = nullptr;
    for (ui::Form* f : ui::loadedForms())
        if (auto* p = qobject_cast<print::frmRTF*>(f))
            printout = p;
    ASSERT_NE(printout, nullptr) << "Print shows the document";
    const QTemporaryDir pdfs;
    const qm::test::PrintedPdf printed =
        qm::test::printToPdfByKeys(*printout, QPageSize(QPageSize::Letter), pdfs.filePath(QStringLiteral("doc.pdf")));
    EXPECT_EQ(printed.dialogs, 1);
    // Both windows closed by their close boxes.
    qm::test::Typist().answering([&] { qm::test::clickCloseBoxOf(printout); });
    qm::test::flushDeletes();
    QPointer<forms::TransactionForm> w = w_;
    qm::test::Typist().answering([&] { qm::test::clickCloseBoxOf(w); });
    qm::test::flushDeletes();
    EXPECT_TRUE(w.isNull() || w->isUnloaded());
    const QByteArray after = fileBytes();
    EXPECT_TRUE(before == after) << "the company file was written";
    const Lines now = storedLines(d);
    EXPECT_EQ(now.rows.value(1), QStringLiteral("2.5"));
    EXPECT_EQ(now.rows.value(3), QStringLiteral("25.00"));
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentLines, ::testing::ValuesIn(allDocuments()), documentName);

// ---- The date emptied: refused, and never a trap ----

// The ways out of a date box that refuses what it holds: Escape and Edit >
// Revert put the stored date back; each close (the window's close box,
// Window > Close All, File > Log Out, File > Exit, the main window's close)
// says why the date is refused and asks about the changes: Cancel keeps
// the window, Yes tries the save, which refuses again, No lets the edit go
// and the window (and the session, where the way ends it) goes.
enum class DateWay { Escape, Revert, CloseBox, CloseAll, LogOut, Exit, MainClose };

const DateWay kDateWays[] = {DateWay::Escape, DateWay::Revert, DateWay::CloseBox, DateWay::CloseAll,
                             DateWay::LogOut, DateWay::Exit,   DateWay::MainClose};

const char* dateWayName(DateWay w)
{
    switch (w) {
    case DateWay::Escape: return "Escape";
    case DateWay::Revert: return "Revert";
    case DateWay::CloseBox: return "CloseBox";
    case DateWay::CloseAll: return "CloseAll";
    case DateWay::LogOut: return "LogOut";
    case DateWay::Exit: return "Exit";
    case DateWay::MainClose: return "MainClose";
    }
    return "";
}

// The ways that close, as the amounts' table names them.
Way closingWay(DateWay w)
{
    switch (w) {
    case DateWay::CloseBox: return Way::CloseBox;
    case DateWay::CloseAll: return Way::CloseAll;
    case DateWay::LogOut: return Way::LogOut;
    case DateWay::Exit: return Way::Exit;
    default: return Way::MainClose;
    }
}

class EmptiedDate : public DocumentWindowTest, public ::testing::WithParamInterface<const Document*> {
protected:
    const Document& document() const override { return *GetParam(); }

    QString storedDate()
    {
        const data::QueryResult r =
            db_.query(QStringLiteral("SELECT DateCreated || '|' || DateSort FROM %1 WHERE strNumber = '0000000001'")
                          .arg(QLatin1String(document().header)));
        return r.rows.isEmpty() ? QStringLiteral("<none>") : r.rows.first().first().toString();
    }

    // The date clicked and emptied by the keys: Ctrl+A, Backspace.
    void emptyDate()
    {
        ui::TextBox* box = w_->TextDateCreated;
        qm::test::Typist().answering([box] { qm::test::clickThroughWindow(box); });
        ASSERT_EQ(QApplication::focusWidget(), box);
        qm::test::Typist().press({QKeyCombination(Qt::ControlModifier, Qt::Key_A), QKeyCombination(Qt::Key_Backspace)});
        ASSERT_EQ(box->text(), QString());
    }

    // The boxes a close brings up, in turn, and the keys that answer them.
    void expectClose(DateWay way, ui::MsgBoxResult answer)
    {
        if (way == DateWay::MainClose)
            dialogs().expect(app::exitQuestion(), app::kExitTitle, ui::vbYes);
        dialogs().expect(us::kNoDateMessage, QStringLiteral("Date"), ui::vbOK);
        dialogs().expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, answer,
                         ui::vbYesNoCancel + ui::vbExclamation);
        // Yes tries the save: its check refuses the date again.
        if (answer == ui::vbYes)
            dialogs().expect(us::kNoDateMessage, QStringLiteral("Date"), ui::vbOK);
    }

    static Qt::Key keyFor(ui::MsgBoxResult answer)
    {
        return answer == ui::vbYes ? Qt::Key_Y : answer == ui::vbNo ? Qt::Key_N : Qt::Key_Escape;
    }

    // The window still open on its document, the date box empty and in the
    // focus, the session as it was.
    void expectHeld()
    {
        ASSERT_TRUE(w_) << "the window stays";
        EXPECT_EQ(w_->frontPage(), w_->FrameFile);
        EXPECT_EQ(w_->TextDateCreated->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), w_->TextDateCreated);
        EXPECT_TRUE(main().isVisible());
        EXPECT_TRUE(main().isLoggedIn());
    }

    void runWay(DateWay way)
    {
        SCOPED_TRACE(dateWayName(way));
        const Document& d = document();
        showDocument(d);
        if (HasFatalFailure())
            return;
        const QString stored = storedDate();
        ASSERT_EQ(stored, QStringLiteral("07/03/26|20260703"));
        ASSERT_EQ(w_->TextDateCreated->text(), QStringLiteral("07/03/26"));
        emptyDate();
        if (HasFatalFailure())
            return;
        const qsizetype said = dialogs().shown().size();
        switch (way) {
        case DateWay::Escape:
        case DateWay::Revert:
            if (way == DateWay::Escape)
                qm::test::Typist().press({QKeyCombination(Qt::Key_Escape)});
            else
                qm::test::Typist().answering([this] {
                    qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuEditRevert")));
                });
            EXPECT_EQ(dialogs().shown().mid(said), QStringList()) << "nothing to say";
            EXPECT_EQ(w_->TextDateCreated->text(), QStringLiteral("07/03/26"));
            EXPECT_EQ(QApplication::focusWidget(), w_->TextDateCreated);
            // Left and stored with the rest, as the stored date.
            qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
            EXPECT_NE(QApplication::focusWidget(), w_->TextDateCreated);
            qm::test::Typist().answering([this] { qm::test::clickTab(w_->TabStrip1, 0); });
            EXPECT_EQ(w_->frontPage(), w_->FrameList);
            EXPECT_EQ(dialogs().shown().mid(said), QStringList());
            break;
        default:
            for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbYes, ui::vbNo}) {
                SCOPED_TRACE(answer == ui::vbCancel ? "Cancel" : answer == ui::vbYes ? "Yes" : "No");
                expectClose(way, answer);
                QList<Qt::Key> keys{Qt::Key_Return, keyFor(answer)};
                if (answer == ui::vbYes)
                    keys << Qt::Key_Return;
                leaveBy(closingWay(way), keys);
                EXPECT_TRUE(allAnswered());
                if (answer != ui::vbNo) {
                    expectHeld();
                    if (HasFatalFailure())
                        return;
                }
                EXPECT_EQ(storedDate(), stored);
            }
            // No: the window went, and the session where the way ends it.
            EXPECT_EQ(w_, nullptr) << "the window closed";
            EXPECT_EQ(main().isLoggedIn(), way == DateWay::CloseBox || way == DateWay::CloseAll);
            EXPECT_EQ(main().isVisible(), way != DateWay::Exit && way != DateWay::MainClose);
            break;
        }
        EXPECT_EQ(storedDate(), stored);
    }
};

// A stored document's date emptied, then each way out in turn: none keeps
// the user in the window, and the document keeps the date it was stored
// with.
TEST_P(EmptiedDate, EveryWayOutPutsTheStoredDateBackOrLetsTheEditGo)
{
    for (const DateWay way : kDateWays) {
        runWay(way);
        if (HasFatalFailure())
            return;
    }
    // Opened again, it shows the date it keeps.
    showDocument(document());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(w_->TextDateCreated->text(), QStringLiteral("07/03/26"));
}

// Blanks typed over the date are no date either: refused as they are left,
// and a close then asks; No keeps the stored date.
TEST_P(EmptiedDate, BlanksTypedOverTheDateAreRefusedAsAnEmptiedDate)
{
    for (const QString& blanks : {QStringLiteral(" "), QStringLiteral("   ")}) {
        SCOPED_TRACE(blanks.size());
        showDocument(document());
        ASSERT_FALSE(HasFatalFailure());
        const QString stored = storedDate();
        ui::TextBox* box = w_->TextDateCreated;
        qm::test::Typist().answering([box] { qm::test::clickThroughWindow(box); });
        ASSERT_EQ(QApplication::focusWidget(), box);
        qm::test::Typist().press({QKeyCombination(Qt::ControlModifier, Qt::Key_A)});
        qm::test::Typist().type(blanks);
        dialogs().expect(us::kNoDateMessage, QStringLiteral("Date"), ui::vbOK);
        qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
        EXPECT_TRUE(allAnswered()) << dialogs().shown().join(u'\n').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(storedDate(), stored);
        expectClose(DateWay::CloseBox, ui::vbNo);
        leaveBy(Way::CloseBox, {Qt::Key_Return, Qt::Key_N});
        EXPECT_TRUE(allAnswered()) << dialogs().shown().join(u'\n').toStdString();
        EXPECT_EQ(w_, nullptr) << "the window closed";
        EXPECT_EQ(storedDate(), stored);
    }
}

// In a window manager's order: the emptied date left by a click into the
// notes, whose release lands on the refusal's box while it is up (the box
// has the pointer). Once the box is answered the next click acts at once,
// whichever way out it takes: the refusal again, then the question, each
// answer doing what it says.
TEST_P(EmptiedDate, ARefusedClickReleasedOnTheBoxEatsNoLaterClick)
{
    for (const DateWay way : {DateWay::CloseBox, DateWay::CloseAll, DateWay::LogOut, DateWay::Exit}) {
        SCOPED_TRACE(dateWayName(way));
        showDocument(document());
        ASSERT_FALSE(HasFatalFailure());
        const QString stored = storedDate();
        emptyDate();
        ASSERT_FALSE(HasFatalFailure());
        for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbYes, ui::vbNo}) {
            SCOPED_TRACE(answer == ui::vbCancel ? "Cancel" : answer == ui::vbYes ? "Yes" : "No");
            dialogs().expect(us::kNoDateMessage, QStringLiteral("Date"), ui::vbOK);
            qm::test::pressReleasedOnBox(w_->TextNotes, w_->TextNotes->rect().center());
            ASSERT_TRUE(allAnswered()) << dialogs().shown().join(u'\n').toStdString();
            ASSERT_EQ(QApplication::focusWidget(), w_->TextDateCreated) << "the refused press moved nothing";
            expectClose(way, answer);
            QList<Qt::Key> keys{Qt::Key_Return, keyFor(answer)};
            if (answer == ui::vbYes)
                keys << Qt::Key_Return;
            leaveBy(closingWay(way), keys);
            EXPECT_TRUE(allAnswered()) << "the click after the refusal acted: " << dialogs().shown().join(u'\n').toStdString();
            EXPECT_EQ(storedDate(), stored);
            if (answer != ui::vbNo) {
                expectHeld();
                if (HasFatalFailure())
                    return;
            }
        }
        EXPECT_EQ(w_, nullptr) << "the window closed";
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, EmptiedDate, ::testing::ValuesIn(allDocuments()), documentName);

// ---- A refusal beside the window's other unsaved edits ----

// What waits unsaved beside the refusal a close meets:
//  - Header: a note typed, the city changed and shipping added, beside the
//    emptied date;
//  - Grid: a note typed, row 1's quantity changed to 4 and a row added on
//    the new line, beside a quantity typed into the added row that the
//    close itself refuses (the grid never left: nothing of it stored);
//  - AfterDelete: row 2 deleted (stored by its own write, as a row's
//    delete always is), then a note typed beside the emptied date;
//  - Dated: a note typed and the date changed (the rows take it too),
//    beside a tax percent that is no number.
// Each close (the close box, Window > Close All, File > Log Out, File >
// Exit) says why, then asks: Cancel keeps everything on show and stores
// nothing; Yes tries the save (the date is refused again and everything
// stays; the grid's refusal left nothing, so all that is shown is stored);
// No lets every unsaved edit go, the company file as it was to the byte, the
// paid and due of the invoice a receipt, credit memo or return settles with
// it.
enum class Beside { Header, Grid, AfterDelete, Dated };

const DateWay kCloseWays[] = {DateWay::CloseBox, DateWay::CloseAll, DateWay::LogOut, DateWay::Exit};

// Row 1, Bolt, with its quantity changed to 4: quantity, price, amount.
const QStringList kRowOneAtFour = {QStringLiteral("4"), QStringLiteral("10.00"), QStringLiteral("40.00")};

class UnsavedBesideRefusal : public EmptiedDate {
protected:
    void SetUp() override
    {
        EmptiedDate::SetUp();
        if (HasFatalFailure())
            return;
        settleInvoice();
    }

    // The invoice the document settles: 500.00, of which this document's
    // 130.00 is paid.
    const char* settledTable() const
    {
        const QLatin1String header(document().header);
        if (header == QLatin1String("Receipts") || header == QLatin1String("CreditMemos"))
            return "Invoices";
        return header == QLatin1String("VendorReturns") ? "VendorInvoices" : nullptr;
    }

    void settleInvoice()
    {
        const char* table = settledTable();
        if (!table)
            return;
        const bool vendor = QLatin1String(table) == QLatin1String("VendorInvoices");
        const QString number = vendor ? QStringLiteral("VI-9") : QStringLiteral("I-9");
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE strNumber = '0000000009'").arg(QLatin1String(table)));
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE InvoiceNumber = '0000000009'")
                        .arg(vendor ? QStringLiteral("VendorInvoiceItems") : QStringLiteral("InvoiceItems")));
        qm::test::insertWholeRow(db_, QLatin1String(table),
                                 {{QStringLiteral("strNumber"), QStringLiteral("0000000009")},
                                  {QStringLiteral("Invoice"), number},
                                  {QStringLiteral("DateSort"), QStringLiteral("20260701")},
                                  {QStringLiteral("DateCreated"), QStringLiteral("07/01/26")},
                                  {QLatin1String(document().party), QLatin1String(document().partyName)},
                                  {QStringLiteral("SubTotal"), QStringLiteral("500.00")},
                                  {QStringLiteral("TotalAmnt"), QStringLiteral("500.00")},
                                  {QStringLiteral("TotalPaid"), QStringLiteral("130.00")},
                                  {QStringLiteral("TotalDue"), QStringLiteral("370.00")}});
        qm::test::Values row = {{QStringLiteral("InvoiceNumber"), QStringLiteral("0000000009")},
                                {QStringLiteral("strNumber"), QStringLiteral("0001")},
                                {QStringLiteral("DateSort"), QStringLiteral("20260701")},
                                {QStringLiteral("DateItem"), QStringLiteral("07/01/26")},
                                {QStringLiteral("ItemName"), QStringLiteral("Bolt")},
                                {QStringLiteral("Quantity"), QStringLiteral("50")},
                                {QStringLiteral("UnitPrice"), QStringLiteral("10.00")},
                                {QStringLiteral("Amount"), QStringLiteral("500.00")}};
        if (vendor)
            row += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
        qm::test::insertWholeRow(db_, vendor ? QStringLiteral("VendorInvoiceItems") : QStringLiteral("InvoiceItems"),
                                 row);
        db_.execute(QStringLiteral("UPDATE %1 SET Invoice = ?").arg(QLatin1String(document().header)), {number});
    }

    // The document and the invoice it settles as first stored; its window
    // was closed by the way before.
    void restoreDocument()
    {
        ASSERT_EQ(w_, nullptr);
        const Document& d = document();
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = '0000000001'")
                        .arg(QLatin1String(d.items), QLatin1String(d.link)));
        db_.execute(QStringLiteral("DELETE FROM %1 WHERE strNumber = '0000000001'").arg(QLatin1String(d.header)));
        insertDocument(d);
        settleInvoice();
    }

    // The settled invoice's paid and due, "<none>" where the document
    // settles none.
    QString settledPaidDue()
    {
        const char* table = settledTable();
        if (!table)
            return QStringLiteral("<none>");
        return db_.query(QStringLiteral("SELECT TotalPaid || '|' || TotalDue FROM %1 WHERE strNumber = '0000000009'")
                             .arg(QLatin1String(table)))
            .rows.value(0)
            .value(0)
            .toString();
    }

    // A cell of the item grid, as it shows.
    QString cell(int row, const char* field) const
    {
        return w_->DataGrid2->gridModel()
            ->index(row, w_->itemRecordset().fieldIndex(QLatin1String(field)))
            .data()
            .toString();
    }

    // A cell clicked (from another, so that no click opens its editor
    // late) and typed into a key at a time, left by Tab where `leave`.
    void typeCell(int row, const char* field, const QString& text, bool leave)
    {
        ui::DataGrid* grid = w_->DataGrid2;
        const data::Recordset& items = w_->itemRecordset();
        qm::test::Typist().answering([&] {
            qm::test::clickCell(grid, row == 0 ? 1 : 0, items.fieldIndex(QStringLiteral("Description")));
            qm::test::clickCell(grid, row, items.fieldIndex(QLatin1String(field)));
        });
        qm::test::Typist().type(text);
        if (leave)
            qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
    }

    // The edits of `beside`, made as a user makes them; nothing of them
    // stored (the delete's own write aside).
    void makeEdits(Beside beside)
    {
        const QString note = QStringLiteral("call first");
        if (beside == Beside::AfterDelete) {
            // Row 2 chosen and deleted by the Delete key, its question OK'd.
            ui::DataGrid* grid = w_->DataGrid2;
            qm::test::Typist().answering(
                [&] { qm::test::clickCell(grid, 1, w_->itemRecordset().fieldIndex(QStringLiteral("Description"))); });
            qm::test::Typist().press({QKeyCombination(Qt::Key_Delete)});
            ASSERT_EQ(w_->itemRecordset().recordCount(), 1);
            // Stored at once, with the total it leaves.
            ASSERT_EQ(stored(document()).rows, (QStringList{QStringLiteral("3"), QStringLiteral("10.00"),
                                                            QStringLiteral("30.00")}));
            ASSERT_EQ(stored(document()).header.value(4), QStringLiteral("30.00"));
            afterDelete_ = fileBytes();
        }
        qm::test::Typist().answering([this, &note] { qm::test::typeOver(w_->TextNotes, note); });
        ASSERT_EQ(w_->TextNotes->text(), note);
        if (beside == Beside::Header) {
            qm::test::Typist().answering([this] { qm::test::typeOver(w_->TextCity, QStringLiteral("Dover")); });
            ASSERT_EQ(w_->TextCity->text(), QStringLiteral("Dover"));
            // Shipping retotals the document: its total, and the paid and
            // due it would store, wait with the rest.
            qm::test::Typist().answering([this] { qm::test::typeOver(w_->TextShipping, QStringLiteral("5")); });
            ASSERT_EQ(w_->TextTotalAmnt->text(), QStringLiteral("135.00"));
        }
        if (beside == Beside::Dated) {
            qm::test::Typist().answering(
                [this] { qm::test::typeOver(w_->TextDateCreated, QStringLiteral("07/04/26")); });
            qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
            ASSERT_EQ(w_->TextDateCreated->text(), QStringLiteral("07/04/26"));
            ASSERT_EQ(cell(1, "DateItem"), QStringLiteral("07/04/26")) << "the rows take the date";
            qm::test::Typist().answering([this] { qm::test::typeOver(w_->TextTaxPercent, QStringLiteral("abc")); });
            ASSERT_TRUE(qm::test::focusIn(w_->TextTaxPercent));
            return;
        }
        if (beside == Beside::Grid) {
            typeCell(0, "Quantity", QStringLiteral("4"), true);
            ASSERT_EQ(cell(0, "Quantity"), QStringLiteral("4"));
            typeCell(2, "Description", QStringLiteral("Washers"), true);
            ASSERT_EQ(w_->itemRecordset().recordCount(), 3);
            // A quantity the close refuses, still being typed.
            typeCell(2, "Quantity", QStringLiteral("abc"), false);
            ASSERT_TRUE(w_->DataGrid2->editor());
            return;
        }
        emptyDate();
    }

    // Everything typed still on show, the window open, the session too.
    void expectShown(Beside beside)
    {
        ASSERT_TRUE(w_) << "the window stays";
        EXPECT_EQ(w_->frontPage(), w_->FrameFile);
        EXPECT_EQ(w_->TextNotes->text(), QStringLiteral("call first"));
        if (beside == Beside::Header) {
            EXPECT_EQ(w_->TextCity->text(), QStringLiteral("Dover"));
            EXPECT_EQ(w_->TextTotalAmnt->text(), QStringLiteral("135.00"));
        }
        if (beside == Beside::Grid) {
            EXPECT_EQ(cell(0, "Quantity"), QStringLiteral("4"));
            EXPECT_EQ(cell(0, "Amount"), QStringLiteral("40.00"));
            EXPECT_EQ(cell(2, "Description"), QStringLiteral("Washers"));
        } else if (beside == Beside::Dated) {
            EXPECT_EQ(w_->TextDateCreated->text(), QStringLiteral("07/04/26"));
            EXPECT_EQ(cell(1, "DateItem"), QStringLiteral("07/04/26"));
            EXPECT_EQ(w_->TextTaxPercent->text(), QStringLiteral("abc"));
        } else {
            EXPECT_EQ(w_->TextDateCreated->text(), QString());
        }
        EXPECT_TRUE(main().isLoggedIn());
    }

    // The boxes a close brings up: the refusal, the question answered,
    // and for a Yes the date's refusal again.
    void expectClose(Beside beside, ui::MsgBoxResult answer)
    {
        if (beside == Beside::Dated) {
            const QString refusal = QStringLiteral("Please enter a valid number.");
            const QString title = QStringLiteral("Sales Tax Percent");
            dialogs().expect(refusal, title, ui::vbOK);
            dialogs().expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, answer,
                             ui::vbYesNoCancel + ui::vbExclamation);
            if (answer == ui::vbYes)
                dialogs().expect(refusal, title, ui::vbOK);
            return;
        }
        if (beside != Beside::Grid) {
            EmptiedDate::expectClose(DateWay::CloseBox, answer);
            return;
        }
        dialogs().expect(QStringLiteral("Please enter a valid quantity."), QStringLiteral("Quantity"), ui::vbOK);
        dialogs().expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, answer, ui::vbYesNoCancel + ui::vbExclamation);
    }

    void closeAnswering(Beside beside, DateWay way, ui::MsgBoxResult answer)
    {
        SCOPED_TRACE(answer == ui::vbCancel ? "Cancel" : answer == ui::vbYes ? "Yes" : "No");
        expectClose(beside, answer);
        QList<Qt::Key> keys{Qt::Key_Return, keyFor(answer)};
        if (answer == ui::vbYes && beside != Beside::Grid)
            keys << Qt::Key_Return;
        leaveBy(closingWay(way), keys);
        EXPECT_TRUE(allAnswered());
    }

    // The window gone, and the session where the way ends it.
    void expectClosed(DateWay way)
    {
        EXPECT_EQ(w_, nullptr) << "the window closed";
        EXPECT_EQ(main().isLoggedIn(), way == DateWay::CloseBox || way == DateWay::CloseAll);
        EXPECT_EQ(main().isVisible(), way != DateWay::Exit);
    }

    void runWay(Beside beside, DateWay way)
    {
        SCOPED_TRACE(dateWayName(way));
        const Document& d = document();
        restoreDocument();
        showDocument(d);
        if (HasFatalFailure())
            return;
        const QByteArray before = fileBytes();
        makeEdits(beside);
        if (HasFatalFailure())
            return;
        const QString paidDue = settledPaidDue();
        const QByteArray unsaved = beside == Beside::AfterDelete ? afterDelete_ : before;
        EXPECT_TRUE(fileBytes() == unsaved) << "nothing typed is stored yet";

        // Cancel: everything stays, nothing stored.
        closeAnswering(beside, way, ui::vbCancel);
        expectShown(beside);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(fileBytes() == unsaved) << "Cancel stored something";
        if (beside != Beside::Grid) {
            // Yes: the date is refused again, and everything stays.
            closeAnswering(beside, way, ui::vbYes);
            expectShown(beside);
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(fileBytes() == unsaved) << "a Yes refused again stored something";
        } else {
            // Typed again, for the close to refuse it.
            typeCell(2, "Quantity", QStringLiteral("abc"), false);
        }

        // No: every unsaved edit goes.
        closeAnswering(beside, way, ui::vbNo);
        expectClosed(way);
        EXPECT_TRUE(fileBytes() == unsaved) << "No stored an edit it was to let go";
        EXPECT_EQ(settledPaidDue(), paidDue);
        if (beside == Beside::AfterDelete) {
            EXPECT_EQ(stored(d).rows.size(), 3) << "the row's delete stays stored";
        }
    }

    // The grid's close answered Yes: all that is shown is stored in one
    // write, the settled invoice's paid and due following its total.
    void runGridYes(DateWay way)
    {
        SCOPED_TRACE(dateWayName(way));
        const Document& d = document();
        restoreDocument();
        showDocument(d);
        if (HasFatalFailure())
            return;
        makeEdits(Beside::Grid);
        if (HasFatalFailure())
            return;
        closeAnswering(Beside::Grid, way, ui::vbYes);
        expectClosed(way);
        const Amounts now = stored(d);
        EXPECT_EQ(now.rows.mid(0, 3), kRowOneAtFour);
        EXPECT_EQ(now.rows.size(), 9) << "the added row is stored";
        EXPECT_EQ(now.header.value(4), QStringLiteral("140.00"));
        const data::QueryResult notes =
            db_.query(QStringLiteral("SELECT Notes FROM %1").arg(QLatin1String(d.header)));
        EXPECT_EQ(notes.rows.value(0).value(0).toString(), QStringLiteral("call first"));
        if (settledTable()) {
            EXPECT_EQ(settledPaidDue(), QStringLiteral("140.00|360.00"));
        }
    }

    QByteArray afterDelete_;
};

TEST_P(UnsavedBesideRefusal, HeaderEditsBesideARefusedDateGoWithNo)
{
    for (const DateWay way : kCloseWays) {
        runWay(Beside::Header, way);
        if (HasFatalFailure())
            return;
    }
}

TEST_P(UnsavedBesideRefusal, GridEditsBesideARefusedCellGoWithNoAndAreStoredByYes)
{
    for (const DateWay way : kCloseWays) {
        runWay(Beside::Grid, way);
        if (HasFatalFailure())
            return;
        runGridYes(way);
        if (HasFatalFailure())
            return;
    }
}

TEST_P(UnsavedBesideRefusal, ADateTheRowsTookGoesWithNoBesideARefusedTaxPercent)
{
    for (const DateWay way : kCloseWays) {
        runWay(Beside::Dated, way);
        if (HasFatalFailure())
            return;
    }
}

TEST_P(UnsavedBesideRefusal, ARowsDeleteStaysStoredAndTheEditsAfterItGoWithNo)
{
    for (const DateWay way : kCloseWays) {
        runWay(Beside::AfterDelete, way);
        if (HasFatalFailure())
            return;
    }
}

// What a save point stores stays stored: row 1's quantity changed, the grid
// left for the notes stores it (leaving the item grid saves), with the
// totals and the paid and due it makes; a note typed after, and the date
// emptied, are what No then lets go.
TEST_P(UnsavedBesideRefusal, WhatTheGridsLeaveStoredStaysAndNoDropsWhatCameAfter)
{
    const Document& d = document();
    showDocument(d);
    ASSERT_FALSE(HasFatalFailure());
    typeCell(0, "Quantity", QStringLiteral("4"), true);
    qm::test::Typist().answering([this] { qm::test::typeOver(w_->TextNotes, QStringLiteral("call first")); });
    ASSERT_EQ(w_->TextNotes->text(), QStringLiteral("call first"));
    const Amounts left = stored(d);
    EXPECT_EQ(left.rows.mid(0, 3), kRowOneAtFour);
    EXPECT_EQ(left.header.value(4), QStringLiteral("140.00"));
    if (settledTable()) {
        EXPECT_EQ(settledPaidDue(), QStringLiteral("140.00|360.00"));
    }
    const QByteArray afterLeave = fileBytes();
    emptyDate();
    ASSERT_FALSE(HasFatalFailure());
    closeAnswering(Beside::Header, DateWay::CloseBox, ui::vbNo);
    expectClosed(DateWay::CloseBox);
    EXPECT_TRUE(fileBytes() == afterLeave) << "No stored the note or the date";
    EXPECT_EQ(db_.query(QStringLiteral("SELECT Notes FROM %1").arg(QLatin1String(d.header))).rows.value(0).value(0),
              QStringLiteral(" "));
}

INSTANTIATE_TEST_SUITE_P(Documents, UnsavedBesideRefusal, ::testing::ValuesIn(allDocuments()), documentName);

// ---- The grid's new line: a row only by what is typed there and kept ----

// On the new line below the last row, each cell that takes typing: a key
// typed and Escape, and where the cell refuses a value (a quantity that is
// no number, a price larger than the cell holds) that value left by Tab.
// Typing began a row; nothing of it was kept, so the row is taken back at
// once, as if never begun, and the window's close stores no blank row.
class NewItemLine : public DocumentWindowTest, public ::testing::WithParamInterface<const Document*> {
protected:
    const Document& document() const override { return *GetParam(); }

    // The new line's cell of `field` clicked (from row 1's Description).
    void toNewLine(const QString& field)
    {
        ui::DataGrid* grid = w_->DataGrid2;
        const data::Recordset& items = w_->itemRecordset();
        qm::test::Typist().answering([&] {
            qm::test::clickCell(grid, 0, items.fieldIndex(QStringLiteral("Description")));
            qm::test::clickCell(grid, items.recordCount(), items.fieldIndex(field));
        });
    }

    // The rows as read, nothing pending, the grid's new line below them.
    void expectNoRowBegun(const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(w_->itemRecordset().recordCount(), 2);
        EXPECT_FALSE(w_->itemRecordset().hasPendingChanges());
        EXPECT_EQ(w_->DataGrid2->gridModel()->rowCount(), 3);
    }
};

TEST_P(NewItemLine, ARowWithNothingTypedAndKeptIsTakenBackAndNeverStored)
{
    const Document& d = document();
    showDocument(d);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray before = fileBytes();
    for (const forms::ItemColumn& c : w_->spec().itemColumns) {
        if (c.readOnly)
            continue;
        SCOPED_TRACE(c.field.toStdString());
        const bool money = c.cleaner == forms::CellCleaner::Currency;
        toNewLine(c.field);
        qm::test::Typist().type(money ? QStringLiteral("7") : QStringLiteral("x"));
        qm::test::Typist().press({QKeyCombination(Qt::Key_Escape)});
        expectNoRowBegun("a key and Escape");
        QString refused;
        if (c.cleaner == forms::CellCleaner::Quantity)
            refused = QStringLiteral("abc");
        else if (money)
            refused = QStringLiteral("99999999999.99");
        if (refused.isEmpty())
            continue;
        const qsizetype said = dialogs().shown().size();
        toNewLine(c.field);
        qm::test::Typist().type(refused);
        qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
        EXPECT_GT(dialogs().shown().size(), said) << "refused";
        expectNoRowBegun("a value refused");
    }
    // Closed as it is, nothing refused: no row is stored.
    QPointer<forms::TransactionForm> w = w_;
    qm::test::Typist().answering([&] { qm::test::clickCloseBoxOf(w); });
    qm::test::flushDeletes();
    EXPECT_TRUE(w.isNull() || w->isUnloaded());
    EXPECT_EQ(stored(d).rows.size(), 6);
    EXPECT_TRUE(fileBytes() == before) << "the company file was written";
}

INSTANTIATE_TEST_SUITE_P(Documents, NewItemLine, ::testing::ValuesIn(allDocuments()), documentName);

} // namespace
