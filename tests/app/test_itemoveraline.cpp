// A line of a document changed over its amount, in every document window.
//
// An item picked (Alt+Down, Down, Return in the Item Name cell) or named in
// full over a line that had an amount: the row takes the item with its
// quantity and amount blank, the total drops by the line's amount, and the
// Amt Due box follows the total at once. Whichever way the window is then
// left (Tab, the list tab, Window > Close All), the company file holds the
// total, paid and due the window showed, the due is the total less what was
// paid, and every invoice the document settles counts its new total.
//
// A line deleted here after another workstation changed it: the window
// shows it as stored now and asks again. No keeps the other's change whole,
// Yes deletes that line alone; either way the file's totals are its rows'.
#include "document_shell.h"

#include <QMenuBar>
#include <QPointer>
#include <ostream>

#include "forms/invoiceamounts.h"
#include "forms/transactionform.h"
#include "platform/savefailure.h"
#include "ledger/frmloadgjtxt.h"
#include "platform/datagrid.h"
#include "support/books_check.h"
#include "support/company_fixture.h"
#include "support/table_rows.h"

namespace qm::app::test {

namespace {

// A document window and the document it shows: row 1 "Bolt" 3 x 10.00, row
// 2 "Nut" 1 x 10.00, a total of 40.00.
struct LineDocument : DocumentTables {
    bool vendor;         // vendor items, rows naming their account
    const char* settles; // the invoice it names ("I-9", "VI-9"), none where it names none
};

const LineDocument kLineDocuments[] = {
    {documents::kInvoice, false, nullptr},      {documents::kReceipt, false, "I-9"},
    {documents::kCreditMemo, false, "I-9"},     {documents::kPurchaseOrder, true, nullptr},
    {documents::kVendorInvoice, true, nullptr}, {documents::kVendorReturn, true, "VI-9"},
};

// The invoices and vendor invoices keep paid and due of their own.
bool keepsPaidDue(const LineDocument& d)
{
    return QLatin1String(d.header) == QLatin1String("Invoices")
           || QLatin1String(d.header) == QLatin1String("VendorInvoices");
}

enum class Put { Picked, NamedInFull };
enum class WayOut { Tab, ListTab, CloseAll };

const char* putName(Put p) { return p == Put::Picked ? "Picked" : "NamedInFull"; }

const char* wayOutName(WayOut l)
{
    switch (l) {
    case WayOut::Tab: return "Tab";
    case WayOut::ListTab: return "ListTab";
    case WayOut::CloseAll: return "CloseAll";
    }
    return "";
}

struct LineCase {
    const LineDocument* document;
    Put put;
};

std::string caseName(const LineCase& c) { return std::string(c.document->window + 3) + "_" + putName(c.put); }

void PrintTo(const LineCase& c, std::ostream* os) { *os << caseName(c); }

std::vector<LineCase> allLineCases()
{
    std::vector<LineCase> out;
    for (const LineDocument& d : kLineDocuments)
        for (Put p : {Put::Picked, Put::NamedInFull})
            out.push_back({&d, p});
    return out;
}

// Total, paid and due: as shown, or as stored.
struct Figures {
    QString total, paid, due;
};

// The clerk logged in, the document windows' company and what a test of a
// line reads of it.
class LineDocumentTest : public DocumentShellTest {
protected:
    void SetUp() override
    {
        DocumentShellTest::SetUp();
        if (HasFatalFailure())
            return;
        addParties();
        // The item file holds Washer alone: the rows' Bolt and Nut are none of its.
        addWasher(QStringLiteral("W-2"), QStringLiteral("Steel washer"));
        addClerk();
        db_ = data::Connection::openFile(dbPath);
        dialogs_.emplace();
        dialogs_->answerByKeys();
        start();
        logInAndLoad(QStringLiteral("ann"), QStringLiteral("pw"));
        journalWindowGone();
        ASSERT_TRUE(main().isLoggedIn());
    }

    void insertRows(const LineDocument& d, const QString& strNumber, const QList<QStringList>& rows)
    {
        for (const QStringList& r : rows) {
            qm::test::Values row = {{QLatin1String(d.link), strNumber},
                                    {QStringLiteral("strNumber"), r.at(0)},
                                    {QStringLiteral("DateSort"), QStringLiteral("20260703")},
                                    {QStringLiteral("DateItem"), QStringLiteral("07/03/26")},
                                    {QStringLiteral("ItemName"), r.at(1)},
                                    {QStringLiteral("Quantity"), r.at(2)},
                                    {QStringLiteral("UnitPrice"), r.at(3)},
                                    {QStringLiteral("Amount"), r.at(4)}};
            if (d.vendor)
                row += {QStringLiteral("Account"), QStringLiteral("501 Purchases")};
            qm::test::insertWholeRow(db_, QLatin1String(d.items), row);
        }
    }

    // The document as another workstation left it, whole, and what it
    // settles or is settled by: 5.00 paid on an invoice of its own, or the
    // invoice it names (100.00) paid by it.
    void storeDocument(const LineDocument& d)
    {
        for (const char* table : {"Invoices", "InvoiceItems", "Receipts", "ReceiptItems", "CreditMemos",
                                  "CreditMemoItems", "VendorPOrders", "VendorPOItems", "VendorInvoices",
                                  "VendorInvoiceItems", "VendorReturns", "VendorReturnItems"})
            db_.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        const bool own = keepsPaidDue(d);
        qm::test::Values header = headerOf(d, QStringLiteral("40.00"));
        if (own)
            header += {{QStringLiteral("TotalPaid"), QStringLiteral("5.00")},
                       {QStringLiteral("TotalDue"), QStringLiteral("35.00")}};
        if (QLatin1String(d.header) == QLatin1String("Receipts"))
            header += {{QStringLiteral("ReceiptType"), QStringLiteral("Payment Receipt")},
                       {QStringLiteral("Undeposited"), QStringLiteral("yes")}};
        if (d.settles)
            header += {QStringLiteral("Invoice"), QLatin1String(d.settles)};
        qm::test::insertWholeRow(db_, QLatin1String(d.header), header);
        insertRows(d, QStringLiteral("0000000001"),
                   {{"0001", "Bolt", "3", "10.00", "30.00"}, {"0002", "Nut", "1", "10.00", "10.00"}});

        // What settles it, or what it settles, numbered 9.
        const LineDocument& other = d.vendor ? kLineDocuments[own ? 5 : 4] : kLineDocuments[own ? 1 : 0];
        const QString amount = own ? QStringLiteral("5.00") : QStringLiteral("100.00");
        qm::test::Values settling = {{QStringLiteral("strNumber"), QStringLiteral("0000000009")},
                                     {QLatin1String(other.display), QString::fromLatin1(other.number).chopped(1) + u'9'},
                                     {QStringLiteral("DateSort"), QStringLiteral("20260702")},
                                     {QStringLiteral("DateCreated"), QStringLiteral("07/02/26")},
                                     {QLatin1String(other.party), QLatin1String(other.partyName)},
                                     {QStringLiteral("SubTotal"), amount},
                                     {QStringLiteral("TotalAmnt"), amount}};
        if (own) {
            if (QLatin1String(other.header) == QLatin1String("Receipts"))
                settling += {{QStringLiteral("ReceiptType"), QStringLiteral("Payment Receipt")},
                             {QStringLiteral("Undeposited"), QStringLiteral("yes")}};
            settling += {QStringLiteral("Invoice"), QLatin1String(d.number)};
        } else if (d.settles) {
            settling += {{QStringLiteral("TotalPaid"), QStringLiteral("40.00")},
                         {QStringLiteral("TotalDue"), QStringLiteral("60.00")}};
        }
        if (own || d.settles) {
            qm::test::insertWholeRow(db_, QLatin1String(other.header), settling);
            insertRows(other, QStringLiteral("0000000009"),
                       {{"0001", "Bolt", "1", amount, amount}});
        }
        ASSERT_TRUE(qm::test::booksFaults(db_).isEmpty()) << qm::test::booksFaults(db_).first().text().toStdString();
    }

    // The window open on the document's File/Edit page, as a user comes to it.
    void showDocument(const LineDocument& d)
    {
        showOrOpen(d.window, w_);
        if (HasFatalFailure())
            return;
        qm::test::Typist().answering([this] { qm::test::clickTab(w_->TabStrip1, 1); });
        ASSERT_EQ(w_->frontPage(), w_->FrameFile);
        ASSERT_EQ(w_->LabelstrNumber->caption(), QStringLiteral("0000000001"));
    }

    Figures shown() const
    {
        const auto text = [](const ui::TextBox* box) { return box ? box->text() : QString(); };
        return {text(w_->TextTotalAmnt), text(w_->TextTotalPaid), text(w_->TextTotalDue)};
    }

    Figures stored(const LineDocument& d)
    {
        const data::QueryResult r = db_.query(QStringLiteral("SELECT TotalAmnt%1 FROM %2 WHERE strNumber = '0000000001'")
                                                  .arg(keepsPaidDue(d) ? QStringLiteral(", TotalPaid, TotalDue") : QString(),
                                                       QLatin1String(d.header)));
        if (r.rows.isEmpty())
            return {};
        const auto at = [&r](int c) { return c < r.rows.first().size() ? r.rows.first().at(c).toString() : QString(); };
        return {at(0), at(1), at(2)};
    }

    QString storedRow(const LineDocument& d)
    {
        const data::QueryResult r = db_.query(QStringLiteral("SELECT ItemName, Quantity, UnitPrice, Amount FROM %1 WHERE "
                                                             "%2 = '0000000001' AND strNumber = '0001'")
                                                  .arg(QLatin1String(d.items), QLatin1String(d.link)));
        if (r.rows.isEmpty())
            return QStringLiteral("<none>");
        QStringList cells;
        for (const QVariant& v : r.rows.first())
            cells << v.toString();
        return cells.join(u'|');
    }

    void leaveBy(WayOut leave)
    {
        QPointer<forms::TransactionForm> w = w_;
        qm::test::Typist().answering([&] {
            switch (leave) {
            case WayOut::Tab:
                qm::test::keyThroughWindow(Qt::Key_Tab);
                break;
            case WayOut::ListTab:
                qm::test::clickTab(w->TabStrip1, 0);
                break;
            case WayOut::CloseAll:
                qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose")));
                break;
            }
        });
        qm::test::flushDeletes();
        w_ = w && !w->isUnloaded() ? w.data() : nullptr;
    }

    QString cell(const QString& field, int row = 0) const
    {
        const int c = w_->itemRecordset().fieldIndex(field);
        return w_->DataGrid2->gridModel()->index(row, c).data().toString();
    }

    QPointer<forms::TransactionForm> w_;
};

class ItemOverALine : public LineDocumentTest, public ::testing::WithParamInterface<LineCase> {
protected:
    // Row 1's item replaced by Washer, as the case puts it there.
    void putWasher(Put put)
    {
        ui::DataGrid* grid = w_->DataGrid2;
        qm::test::Typist().answering([&] {
            qm::test::clickCell(grid, 0, w_->itemRecordset().fieldIndex(QStringLiteral("ItemName")));
        });
        ASSERT_TRUE(w_->ComboItem->isVisible()) << "the item list lies over the cell";
        if (put == Put::Picked) {
            qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
            qm::test::keyThroughWindow(Qt::Key_Down);
            qm::test::keyThroughWindow(Qt::Key_Return);
        } else {
            qm::test::Typist().press({QKeyCombination(Qt::ControlModifier, Qt::Key_A)});
            qm::test::Typist().type(QStringLiteral("Washer"));
        }
    }

    void runCase(const LineDocument& d, Put put, WayOut leave)
    {
        SCOPED_TRACE(wayOutName(leave));
        storeDocument(d);
        showDocument(d);
        if (HasFatalFailure())
            return;
        putWasher(put);
        if (HasFatalFailure())
            return;
        const bool own = keepsPaidDue(d);
        // A pick is taken at once: every figure shown follows it before the
        // window is left. A name typed is taken as its cell is left.
        const Figures expected{QStringLiteral("10.00"), own ? QStringLiteral("5.00") : QString(),
                               own ? QStringLiteral("5.00") : QString()};
        if (put == Put::Picked) {
            const Figures picked = shown();
            EXPECT_EQ(picked.total, expected.total);
            EXPECT_EQ(picked.paid, expected.paid);
            EXPECT_EQ(picked.due, expected.due) << "Amt Due follows the total";
        }
        leaveBy(leave);
        if (leave == WayOut::Tab) {
            // Still on the page, the row's amount out of every figure shown.
            ASSERT_TRUE(w_);
            EXPECT_EQ(w_->frontPage(), w_->FrameFile);
            EXPECT_EQ(cell(QStringLiteral("ItemName")), QStringLiteral("Washer"));
            EXPECT_EQ(cell(QStringLiteral("Amount")).trimmed(), QString());
            const Figures tabbed = shown();
            EXPECT_EQ(tabbed.total, expected.total);
            EXPECT_EQ(tabbed.paid, expected.paid);
            EXPECT_EQ(tabbed.due, expected.due) << "Amt Due follows the total";
            // The list tab stores what the keys left.
            leaveBy(WayOut::ListTab);
        }
        ASSERT_TRUE(dialogs().allAnswered()) << dialogs().shown().join(u'\n').toStdString();
        const Figures now = stored(d);
        EXPECT_EQ(now.total, expected.total);
        EXPECT_EQ(now.paid, expected.paid);
        EXPECT_EQ(now.due, expected.due);
        if (own) {
            EXPECT_EQ(forms::moneyText(forms::amountOrZero(now.due)),
                      forms::moneyText(forms::amountOrZero(now.total) - forms::amountOrZero(now.paid)))
                << "due is the total " << now.total.toStdString() << " less " << now.paid.toStdString() << " paid";
        }
        // A window still open shows what is stored.
        if (w_) {
            const Figures open = shown();
            EXPECT_EQ(open.total, now.total);
            EXPECT_EQ(open.paid, now.paid);
            EXPECT_EQ(open.due, now.due);
        }
        EXPECT_EQ(storedRow(d), QStringLiteral("Washer| |2.00| "));
        if (d.settles) {
            const bool vendorInvoice = QLatin1String(d.settles).startsWith(QLatin1String("VI-"));
            EXPECT_EQ(db_.query(QStringLiteral("SELECT TotalPaid || '/' || TotalDue FROM %1 WHERE Invoice = ?")
                                    .arg(vendorInvoice ? QStringLiteral("VendorInvoices") : QStringLiteral("Invoices")),
                                {QLatin1String(d.settles)})
                          .rows.value(0)
                          .value(0)
                          .toString(),
                      QStringLiteral("10.00/90.00"));
        }
        for (const qm::test::BooksFault& f : qm::test::booksFaults(db_))
            ADD_FAILURE() << f.text().toStdString();
        // The next case starts from the window closed.
        if (w_)
            qm::test::Typist().answering(
                [&] { qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose"))); });
        qm::test::flushDeletes();
        w_ = nullptr;
    }
};

TEST_P(ItemOverALine, TheFileHoldsTheTotalPaidAndDueTheWindowShowed)
{
    const LineCase c = GetParam();
    for (WayOut leave : {WayOut::Tab, WayOut::ListTab, WayOut::CloseAll}) {
        runCase(*c.document, c.put, leave);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, ItemOverALine, ::testing::ValuesIn(allLineCases()),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return caseName(info.param); });

// ---- A line deleted here that another workstation changed ----

// What the other workstation did after this window read the document.
enum class Elsewhere {
    Nothing,
    ChangedThenNo,  // row 1's quantity 3 -> 4; the question answered No
    ChangedThenYes, // the same, answered Yes
    DeletedThere,   // row 1 deleted there already
    ChangedBeside,  // row 2's quantity 1 -> 2: row 1 is still as read
    ChangedUnderANote, // row 1 changed there, a note typed here first; Yes
};

const char* elsewhereName(Elsewhere e)
{
    switch (e) {
    case Elsewhere::Nothing: return "Nothing";
    case Elsewhere::ChangedThenNo: return "ChangedThenNo";
    case Elsewhere::ChangedThenYes: return "ChangedThenYes";
    case Elsewhere::DeletedThere: return "DeletedThere";
    case Elsewhere::ChangedBeside: return "ChangedBeside";
    case Elsewhere::ChangedUnderANote: return "ChangedUnderANote";
    }
    return "";
}

class ItemRowDelete : public LineDocumentTest, public ::testing::WithParamInterface<const LineDocument*> {
protected:
    // The other workstation's write, whole as this program makes it: the
    // row, the totals its rows give, and the paid and due that follow (its
    // own, or the invoice's it settles).
    void storeElsewhere(const LineDocument& d, Elsewhere e)
    {
        const QString row = QStringLiteral(" WHERE %1 = '0000000001' AND strNumber = ?").arg(QLatin1String(d.link));
        const QString update =
            QStringLiteral("UPDATE %1 SET Quantity = ?, Amount = ?").arg(QLatin1String(d.items)) + row;
        Money total;
        switch (e) {
        case Elsewhere::Nothing:
            return;
        case Elsewhere::ChangedThenNo:
        case Elsewhere::ChangedThenYes:
        case Elsewhere::ChangedUnderANote:
            db_.execute(update, {QStringLiteral("4"), QStringLiteral("40.00"), QStringLiteral("0001")});
            total = Money::fromUnits(50);
            break;
        case Elsewhere::DeletedThere:
            db_.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(d.items)) + row, {QStringLiteral("0001")});
            total = Money::fromUnits(10);
            break;
        case Elsewhere::ChangedBeside:
            db_.execute(update, {QStringLiteral("2"), QStringLiteral("20.00"), QStringLiteral("0002")});
            total = Money::fromUnits(50);
            break;
        }
        const QString t = forms::moneyText(total);
        db_.execute(QStringLiteral("UPDATE %1 SET SubTotal = ?, TotalAmnt = ? WHERE strNumber = '0000000001'")
                        .arg(QLatin1String(d.header)),
                    {t, t});
        if (keepsPaidDue(d))
            db_.execute(QStringLiteral("UPDATE %1 SET TotalDue = ? WHERE strNumber = '0000000001'")
                            .arg(QLatin1String(d.header)),
                        {forms::moneyText(total - Money::fromUnits(5))});
        if (d.settles)
            db_.execute(QStringLiteral("UPDATE %1 SET TotalPaid = ?, TotalDue = ? WHERE Invoice = ?")
                            .arg(d.vendor ? QStringLiteral("VendorInvoices") : QStringLiteral("Invoices")),
                        {t, forms::moneyText(Money::fromUnits(100) - total), QLatin1String(d.settles)});
    }

    // The document's rows as stored: line, name, quantity and amount.
    QStringList storedRows(const LineDocument& d)
    {
        const data::QueryResult r = db_.query(
            QStringLiteral("SELECT strNumber || '|' || ItemName || '|' || Quantity || '|' || Amount FROM %1 WHERE "
                           "%2 = '0000000001' ORDER BY strNumber")
                .arg(QLatin1String(d.items), QLatin1String(d.link)));
        QStringList rows;
        for (const auto& row : r.rows)
            rows << row.value(0).toString();
        return rows;
    }

    // The rows the window shows, as storedRows gives them.
    QStringList shownRows() const
    {
        QStringList rows;
        for (int r = 0; r < w_->itemRecordset().recordCount(); ++r)
            rows << QStringList{cell(QStringLiteral("strNumber"), r), cell(QStringLiteral("ItemName"), r),
                                cell(QStringLiteral("Quantity"), r), cell(QStringLiteral("Amount"), r)}
                        .join(u'|');
        return rows;
    }

    // Every row of the document's tables and of what it settles.
    QStringList everything(const LineDocument& d)
    {
        QStringList rows;
        for (const QLatin1String table : {QLatin1String(d.header), QLatin1String(d.items), QLatin1String("Invoices"),
                                          QLatin1String("VendorInvoices")})
            rows << qm::test::tableRows(db_, table);
        return rows;
    }
};

// Row 1 (Bolt 3 x 10.00) deleted by the Delete key, the boxes answered by
// keys: a row changed elsewhere is shown as stored now and asked about
// again; No leaves the file as the other stored it, Yes deletes that row
// alone. A row deleted there already is said gone; a change beside it is
// told as any change elsewhere is, and the next save stores the delete. With
// a note typed first, the change is told too, and Yes stores both.
TEST_P(ItemRowDelete, ARowChangedElsewhereIsShownAsStoredAndAskedAboutAgain)
{
    const LineDocument& d = *GetParam();
    const bool own = keepsPaidDue(d);
    struct Case {
        Elsewhere elsewhere;
        QStringList rows; // stored at the end
        const char* total;
    };
    const QString bolt = QStringLiteral("0001|Bolt|3|30.00"), nut = QStringLiteral("0002|Nut|1|10.00");
    const Case cases[] = {
        {Elsewhere::Nothing, {nut}, "10.00"},
        {Elsewhere::ChangedThenNo, {QStringLiteral("0001|Bolt|4|40.00"), nut}, "50.00"},
        {Elsewhere::ChangedThenYes, {nut}, "10.00"},
        {Elsewhere::DeletedThere, {nut}, "10.00"},
        {Elsewhere::ChangedBeside, {QStringLiteral("0002|Nut|2|20.00")}, "20.00"},
        {Elsewhere::ChangedUnderANote, {nut}, "10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(elsewhereName(c.elsewhere));
        storeDocument(d);
        showDocument(d);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(shownRows(), (QStringList{bolt, nut}));
        storeElsewhere(d, c.elsewhere);
        for (const qm::test::BooksFault& f : qm::test::booksFaults(db_))
            ADD_FAILURE() << "as the other stored it: " << f.text().toStdString();
        const QStringList theirs = everything(d);
        const bool note = c.elsewhere == Elsewhere::ChangedUnderANote;
        if (note)
            qm::test::typeOver(w_->TextNotes, QStringLiteral("call first"));

        const bool yes = c.elsewhere == Elsewhere::ChangedThenYes || note;
        const bool asked = yes || c.elsewhere == Elsewhere::ChangedThenNo;
        const qsizetype said = dialogs().shown().size();
        dialogs().expect(forms::twoLines(w_->spec().deleteItemLine1, w_->spec().deleteItemLine2),
                         w_->spec().deleteItemTitle, ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
        QStringList rowsAsked;
        QString totalAsked;
        if (c.elsewhere == Elsewhere::ChangedBeside || note)
            dialogs().expect(qm::test::changedElsewhereText(), ui::kDataEditSaveTitle, ui::vbOK);
        if (asked) {
            dialogs()
                .expect(ui::changedBeforeDeleteQuestion(forms::kItemRowNoun), ui::kDataEditSaveTitle,
                        yes ? ui::vbYes : ui::vbNo,
                        ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2)
                .whileShown([&] {
                    rowsAsked = shownRows();
                    totalAsked = w_->TextTotalAmnt->text();
                });
        }
        if (c.elsewhere == Elsewhere::DeletedThere)
            dialogs().expect(ui::deletedAlreadyText(forms::kItemRowNoun), ui::kDataEditSaveTitle, ui::vbOK,
                             ui::vbOKOnly + ui::vbExclamation);
        // Return takes the delete's OK and the message; N or Y answers the question.
        QList<Qt::Key> keys = {Qt::Key_Return};
        if (note)
            keys << Qt::Key_Return;
        if (asked)
            keys << (yes ? Qt::Key_Y : Qt::Key_N);
        qm::test::Typist(Qt::Key_Return, keys).answering([&] {
            qm::test::clickCell(w_->DataGrid2, 0, w_->itemRecordset().fieldIndex(QStringLiteral("Description")));
            qm::test::keyThroughWindow(Qt::Key_Delete);
        });
        ASSERT_TRUE(allAnswered());
        EXPECT_EQ(dialogs().shown().size() - said,
                  c.elsewhere == Elsewhere::Nothing ? 1 : note ? 3 : 2)
            << dialogs().shown().mid(said).join(u'\n').toStdString();
        ASSERT_TRUE(w_);
        if (asked) {
            // Asked on the row as the other stored it, back in the grid.
            EXPECT_EQ(rowsAsked, (QStringList{QStringLiteral("0001|Bolt|4|40.00"), nut}));
            EXPECT_EQ(totalAsked, QStringLiteral("50.00"));
        }
        if (c.elsewhere == Elsewhere::ChangedThenNo || c.elsewhere == Elsewhere::DeletedThere) {
            // Nothing of the delete stored, nothing left pending: the
            // window shows the document as stored.
            EXPECT_EQ(everything(d), theirs);
            EXPECT_FALSE(w_->hasRefusedEdits());
            EXPECT_EQ(shownRows(), storedRows(d));
            EXPECT_EQ(w_->TextTotalAmnt->text(), QLatin1String(c.total));
        }
        leaveBy(WayOut::ListTab);
        ASSERT_TRUE(allAnswered());
        ASSERT_TRUE(w_);
        EXPECT_EQ(w_->frontPage(), w_->FrameList);
        if (c.elsewhere == Elsewhere::ChangedThenNo || c.elsewhere == Elsewhere::DeletedThere) {
            EXPECT_EQ(everything(d), theirs) << "the list tab stored nothing";
        }
        EXPECT_EQ(storedRows(d), c.rows);
        if (note) {
            EXPECT_EQ(
                db_.query(QStringLiteral("SELECT Notes FROM %1").arg(QLatin1String(d.header))).rows.value(0).value(0),
                QStringLiteral("call first"));
        }
        const Figures now = stored(d);
        EXPECT_EQ(now.total, QLatin1String(c.total));
        if (own) {
            EXPECT_EQ(now.paid, QStringLiteral("5.00"));
            EXPECT_EQ(forms::moneyText(forms::amountOrZero(now.due)),
                      forms::moneyText(forms::amountOrZero(now.total) - forms::amountOrZero(now.paid)));
        }
        for (const qm::test::BooksFault& f : qm::test::booksFaults(db_))
            ADD_FAILURE() << f.text().toStdString();
        qm::test::Typist().answering(
            [&] { qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose"))); });
        qm::test::flushDeletes();
        w_ = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, ItemRowDelete, ::testing::ValuesIn([] {
                             std::vector<const LineDocument*> out;
                             for (const LineDocument& d : kLineDocuments)
                                 out.push_back(&d);
                             return out;
                         }()),
                         [](const ::testing::TestParamInfo<const LineDocument*>& info) {
                             return std::string(info.param->window + 3);
                         });

} // namespace

} // namespace qm::app::test
