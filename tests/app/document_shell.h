#pragma once
// The shell with every window registered, set up for its document windows:
// the parties and items they name, the clerk, the log-in, and what a user
// types into a document.
#include <QDeadlineTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <optional>

#include "every_window_shell.h"
#include "forms/transactionform.h"
#include "frame_clicks.h"
#include "ledger/frmloadgjtxt.h"
#include "platform/datagrid.h"
#include "support/company_fixture.h"
#include "support/write_lock.h"

namespace qm::app::test {

// A document window and the tables of the document it shows.
struct DocumentTables {
    const char* window; // its name in the menus' registry
    const char* header; // its tables and their link
    const char* items;
    const char* link;
    const char* display; // the display number's column and value
    const char* number;
    const char* party; // the party's column and name
    const char* partyName;
};

// The document windows with rows.
namespace documents {
inline constexpr DocumentTables kInvoice{"frmInvoices",   "Invoices", "InvoiceItems", "InvoiceNumber",
                                         "Invoice",       "I-1",      "CustomerName", "Acme Supply"};
inline constexpr DocumentTables kReceipt{"frmReceipts",   "Receipts", "ReceiptItems", "ReceiptNumber",
                                         "Receipt",       "R-1",      "CustomerName", "Acme Supply"};
inline constexpr DocumentTables kCreditMemo{"frmCreditMemos", "CreditMemos", "CreditMemoItems", "CreditMemo",
                                            "CreditMemo",     "C-1",         "CustomerName",    "Acme Supply"};
inline constexpr DocumentTables kPurchaseOrder{"frmVendorPurchaseOrders", "VendorPOrders", "VendorPOItems",
                                               "PurchaseOrder",           "PurchaseOrder", "PO-1",
                                               "VendorName",              "Bolt Supply"};
inline constexpr DocumentTables kVendorInvoice{"frmVendorInvoices", "VendorInvoices", "VendorInvoiceItems",
                                               "InvoiceNumber",     "Invoice",        "VI-1",
                                               "VendorName",        "Bolt Supply"};
inline constexpr DocumentTables kVendorReturn{"frmVendorReturns", "VendorReturns", "VendorReturnItems",
                                              "VendorReturn",     "VendorReturn",  "VR-1",
                                              "VendorName",       "Bolt Supply"};
} // namespace documents

class DocumentShellTest : public EveryWindowShellTest {
protected:
    void TearDown() override
    {
        lock_.reset();
        dialogs_.reset();
        db_.close();
        EveryWindowShellTest::TearDown();
    }

    // The customer and the vendor the documents name.
    void addParties()
    {
        execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000001', 'Acme Supply')"));
        execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Supply')"));
    }

    // A washer in each item file (a category only where one is given): none
    // of the documents' own items.
    void addWasher(const QString& number, const QString& description, const QString& category = {})
    {
        const QString withCategory = category.isEmpty() ? QString() : QStringLiteral(", Category");
        const QString itsCategory = category.isEmpty() ? QString() : QStringLiteral(", ?");
        data::Params params = {QStringLiteral("0000000001"), QStringLiteral("Washer"), number, description,
                               QStringLiteral("2.00")};
        if (!category.isEmpty())
            params << category;
        execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, ItemNumber, Description, UnitPrice%1) "
                               "VALUES (?, ?, ?, ?, ?%2)")
                    .arg(withCategory, itsCategory),
                params);
        execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName, ItemNumber, Description, UnitPrice%1, "
                               "Account) VALUES (?, ?, ?, ?, ?%2, ?)")
                    .arg(withCategory, itsCategory),
                params << QStringLiteral("501 Purchases"));
    }

    // A clerk whose password is checked quickly: tables that log in again
    // and again log in as her.
    void addClerk()
    {
        addEmployee(QStringLiteral("0000000001"), QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("Yes"),
                    QStringLiteral("Yes"), QStringLiteral("Ann"), QStringLiteral("Lee"));
    }

    // The journal window a log-in may start stays until its work is done;
    // whether it went.
    static bool journalWindowGone()
    {
        QDeadlineTimer deadline(20000);
        while (ui::hasInstance<ledger::frmLoadGJtxt>() && !deadline.hasExpired())
            qm::test::flushDeletes();
        return !ui::hasInstance<ledger::frmLoadGJtxt>();
    }

    // The program started and the administrator logged in, the journal
    // window gone.
    void startAsAdministrator()
    {
        dialogs_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        ASSERT_TRUE(journalWindowGone());
        ASSERT_TRUE(main().isLoggedIn());
    }

    ShellDialogs& dialogs() { return *dialogs_; }

    ::testing::AssertionResult allAnswered()
    {
        if (dialogs().allAnswered())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << dialogs().shown().join(u'\n').toStdString();
    }

    template <class W = forms::TransactionForm>
    static W* shownWindow()
    {
        for (ui::Form* f : ui::loadedForms())
            if (auto* w = qobject_cast<W*>(f))
                return w;
        return nullptr;
    }

    // The document window shown, opened (and fitted) where it is not yet.
    void showOrOpen(const char* window, QPointer<forms::TransactionForm>& w)
    {
        w = shownWindow();
        if (w)
            return;
        ASSERT_TRUE(openWindow(QLatin1String(window), OpenKind::SingleCascade));
        w = shownWindow();
        ASSERT_TRUE(w);
        qm::test::fitMainWindow(*w);
    }

    // The header of a stored document (a table's row): 0000000001 of
    // 07/03/26, its display number and party, and a total of `total` with no
    // discount, shipping or tax.
    template <class Document>
    static qm::test::Values headerOf(const Document& d, const QString& total)
    {
        return {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                {QLatin1String(d.display), QLatin1String(d.number)},
                {QStringLiteral("DateSort"), QStringLiteral("20260703")},
                {QStringLiteral("DateCreated"), QStringLiteral("07/03/26")},
                {QLatin1String(d.party), QLatin1String(d.partyName)},
                {QStringLiteral("SubTotal"), total},
                {QStringLiteral("TotalAmnt"), total}};
    }

    std::optional<ShellDialogs> dialogs_;
    std::optional<qm::test::WriteLock> lock_;
    data::Connection db_;
};

// A document typed as a user types it: New, the party, a note and a row.
class TypedDocumentShellTest : public DocumentShellTest {
protected:
    static int columnOf(forms::TransactionForm* w, const char* field)
    {
        return w->itemRecordset().fieldIndex(QLatin1String(field));
    }

    static QString cellText(forms::TransactionForm* w, const char* field)
    {
        return w->DataGrid2->gridModel()->index(0, columnOf(w, field)).data().toString();
    }

    // A cell of the first row clicked, typed into a key at a time, and left
    // by Tab.
    static void typeCell(forms::TransactionForm* w, const char* field, const QString& text)
    {
        qm::test::clickCell(w->DataGrid2, 0, columnOf(w, field));
        for (const QChar ch : text)
            qm::test::typeKeys(w->DataGrid2, QString(ch));
        qm::test::keyThroughWindow(Qt::Key_Tab);
    }

    // New clicked and its message answered: the new document in front.
    void clickNew(forms::TransactionForm* w)
    {
        dialogs().expect(w->spec().newLine1 + QStringLiteral("\r\n") + w->spec().newLine2, w->spec().newTitle,
                         ui::vbOK);
        qm::test::clickThroughWindow(w->CommandNew);
        ASSERT_EQ(w->frontPage(), w->FrameFile);
    }

    // The party picked by the keys, the note typed first (leaving the grid
    // stores its rows), then a row of 2 Bolts at 15, given its account where
    // `account`: nothing of it stored yet.
    static void typeNoteAndRow(forms::TransactionForm* w, const char* partyBox, const char* partyName, bool account)
    {
        auto* party = w->findChild<ui::ComboBox*>(QLatin1String(partyBox));
        ASSERT_TRUE(party);
        ASSERT_TRUE(qm::test::pickByKeys(party, QLatin1String(partyName)));
        qm::test::typeOver(w->TextNotes, QStringLiteral("call first"));
        typeCell(w, "Description", QStringLiteral("Bolts"));
        typeCell(w, "Quantity", QStringLiteral("2"));
        typeCell(w, "UnitPrice", QStringLiteral("15"));
        if (account)
            typeCell(w, "Account", QStringLiteral("501"));
        ASSERT_EQ(w->TextNotes->text(), QStringLiteral("call first"));
        ASSERT_EQ(cellText(w, "Amount"), QStringLiteral("30.00"));
    }

    // The pointer brought onto the window's close box, as a user moves it
    // there; where the box is.
    static QPoint pointerOntoCloseBox(QMdiSubWindow* sub)
    {
        const QPoint at = qm::test::closeButtonOf(sub);
        QWidget* top = sub->window();
        QTest::mouseMove(top->windowHandle(), sub->mapTo(top, at + QPoint(-30, 4)));
        QTest::mouseMove(top->windowHandle(), sub->mapTo(top, at));
        return at;
    }
};

} // namespace qm::app::test
