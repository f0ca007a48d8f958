// Two workstations on one company file. Window A's New, save and delete
// meet another workstation's lock before each of their statements in turn,
// while that workstation stores documents of its own just before: whatever
// A was refused, the document A shows keeps its number while the user types,
// what A types is stored under that number, and the other workstation's
// documents are never touched.
#include "sales/invoices_fixture.h"

#include "forms/transactionformrules.h"
#include "platform/savefailure.h"
#include "purchasing/frmvendorinvoices.h"
#include "sales/frmreceipts.h"
#include "support/statement_hook.h"
#include "support/write_lock.h"

#include <memory>

namespace qm::sales::test {

namespace {

using qm::test::ScriptedDialogs;
using qm::test::StatementHook;
using qm::test::WriteLock;

// Answers OK to the boxes a command may show when a lock refuses it part
// way; any other box fails the test.
class LockTolerantDialogs : public ScriptedDialogs {
public:
    QStringList allowed;
    QStringList seen;

protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        if (allowed.contains(text)) {
            seen << title + QStringLiteral(": ") + text;
            expect(text, title, ui::vbOK);
        }
        return ScriptedDialogs::showMessage(text, style, title);
    }
};

// As the main window's New command runs it: from the event loop, where a
// data error it lets out reaches the application's handler.
template <class W>
void newFromMainWindow(W& w)
{
    QTimer::singleShot(0, &w, [&w] { w.CreateNewRecord(); });
    QApplication::processEvents();
}

template <class W>
class SharedDocuments : public InvoiceWindowTest {
protected:
    void SetUp() override
    {
        InvoiceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        other = data::Connection::openFile(dbPath);
    }

    W& open() { return this->template openDocumentWindow<W>(); }

    // Another workstation stores a document with a note and an item row.
    void otherStoresDocument()
    {
        forms::NewDocumentSpec withRows = docSpec;
        withRows.blankItemRows = 1;
        const forms::NewDocument d = forms::createDocument(other, withRows, us::today());
        const QString note = QStringLiteral("other %1").arg(d.display);
        other.execute(QStringLiteral("UPDATE %1 SET Notes = ? WHERE strNumber = ?").arg(docSpec.headerTable),
                      {note, d.strNumber});
        other.execute(QStringLiteral("UPDATE %1 SET Description = ? WHERE %2 = ? AND strNumber = '0001'")
                          .arg(docSpec.itemTable, docSpec.itemLink),
                      {note, d.strNumber});
        othersDocuments << d.strNumber;
    }

    // A long list: more documents than a list reads before it shows its
    // last row, so that the rest is read while the user works.
    void otherStoresManyDocuments(int n)
    {
        data::Transaction t(other);
        for (int i = 0; i < n; ++i)
            otherStoresDocument();
        t.commit();
    }

    // Before A's statement number `at`: the other workstation stores two
    // documents where it can, then holds the file (only a read where A is
    // inside a transaction, which still keeps A from committing).
    std::unique_ptr<StatementHook> lockBefore(W& w, int at, std::unique_ptr<WriteLock>& lock)
    {
        sqlite3* a = w.documentConnection().handle();
        return std::make_unique<StatementHook>(a, [this, a, at, &lock](int n, const QString&) {
            if (n != at || lock)
                return;
            const bool inTransaction = !sqlite3_get_autocommit(a);
            if (!inTransaction) {
                otherStoresDocument();
                otherStoresDocument();
            }
            lock = std::make_unique<WriteLock>(dbPath, inTransaction ? WriteLock::Reading : WriteLock::Exclusive);
        });
    }

    QString shownNumber(const W& w) const { return w.LabelstrNumber->caption(); }
    QString shownDisplay(const W& w) const
    {
        return W::boxText(w.fieldBox(w.fieldIndexOf(docSpec.displayColumn)));
    }

    void expectOthersUnchanged()
    {
        for (const QString& n : othersDocuments) {
            SCOPED_TRACE(n.toStdString());
            const QString note = stored(QStringLiteral("SELECT Notes FROM %1 WHERE strNumber = ?").arg(docSpec.headerTable),
                                        {n});
            EXPECT_TRUE(note.startsWith(QStringLiteral("other "))) << note.toStdString();
            EXPECT_EQ(stored(QStringLiteral("SELECT Description FROM %1 WHERE %2 = ? AND strNumber = '0001'")
                                 .arg(docSpec.itemTable, docSpec.itemLink),
                             {n}),
                      note);
        }
    }

    // A's document is on File/Edit: types a note and an item row a key at a
    // time, the number shown staying, and leaves for the list, which saves.
    void typeAndSave(W& w, const QString& note, LockTolerantDialogs& dialogs)
    {
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        const QString number = shownNumber(w);
        const QString display = shownDisplay(w);
        ASSERT_FALSE(number.isEmpty());
        EXPECT_FALSE(othersDocuments.contains(number));
        qm::test::typeOver(w.TextNotes, note);
        EXPECT_EQ(shownNumber(w), number);
        EXPECT_EQ(shownDisplay(w), display);
        typeCell(w.DataGrid2, 0, QStringLiteral("Description"), note);
        EXPECT_EQ(shownNumber(w), number);
        EXPECT_EQ(shownDisplay(w), display);
        qm::test::clickTab(w.TabStrip1, 0);
        if (w.hasRefusedEdits())
            qm::test::clickTab(w.TabStrip1, 0); // the lock is gone: the same click again
        EXPECT_FALSE(w.hasRefusedEdits()) << dialogs.seen.join(u'\n').toStdString();
        EXPECT_EQ(w.frontPage(), w.FrameList);
        EXPECT_EQ(stored(QStringLiteral("SELECT Notes FROM %1 WHERE strNumber = ?").arg(docSpec.headerTable), {number}),
                  note);
        EXPECT_EQ(stored(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = ?").arg(docSpec.displayColumn, docSpec.headerTable),
                         {number}),
                  display);
        EXPECT_EQ(stored(QStringLiteral("SELECT Description FROM %1 WHERE %2 = ? AND strNumber = '0001'")
                             .arg(docSpec.itemTable, docSpec.itemLink),
                         {number}),
                  note);
        mine << number;
    }

    // No document of A's was left blank.
    void expectNoBlankDocument()
    {
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE Notes = ' '").arg(docSpec.headerTable)), 0);
    }

    void newDocument(W& w, LockTolerantDialogs& dialogs)
    {
        (void)dialogs; // its question is answered OK
        qm::test::clickThroughWindow(w.CommandNew);
    }

    LockTolerantDialogs& tolerant(W& w, LockTolerantDialogs& dialogs)
    {
        dialogs.allowed = {ui::kLockedMessage, w.spec().newLine1 + QStringLiteral("\r\n") + w.spec().newLine2,
                           w.spec().deleteLine1 + QStringLiteral("\r\n") + w.spec().deleteLine2};
        return dialogs;
    }

    // How many statements a command runs when nothing refuses it.
    template <class Command>
    int statementsOf(W& w, Command command)
    {
        StatementHook counter(w.documentConnection().handle(), {});
        command();
        return counter.count();
    }

    data::Connection other;
    forms::NewDocumentSpec docSpec;
    QStringList othersDocuments;
    QStringList mine;
};

using Windows = ::testing::Types<frmInvoices, frmReceipts, purchasing::frmVendorInvoices>;
TYPED_TEST_SUITE(SharedDocuments, Windows);

TYPED_TEST(SharedDocuments, NewRefusedAtAnyStatementKeepsTheNumberShownAndStoresWhatIsTyped)
{
    LockTolerantDialogs dialogs;
    auto& w = this->open();
    this->docSpec = w.spec().document;
    this->otherStoresManyDocuments(600);
    this->tolerant(w, dialogs);
    const int statements = this->statementsOf(w, [&] { this->newDocument(w, dialogs); });
    ASSERT_GT(statements, 2);
    this->typeAndSave(w, QStringLiteral("first"), dialogs);
    // The main window's command may start a document with fewer rows.
    qm::test::clickTab(w.TabStrip1, 1);
    const int commandStatements = this->statementsOf(w, [&] { newFromMainWindow(w); });
    this->typeAndSave(w, QStringLiteral("second"), dialogs);
    for (int at = 1; at <= statements; ++at) {
        // New from the list's button, and from the main window's command
        // while the last document is still on File/Edit.
        for (const bool fromFileEdit : {false, true}) {
            SCOPED_TRACE(testing::Message() << "statement " << at << (fromFileEdit ? ", from File/Edit" : ""));
            if (fromFileEdit) {
                qm::test::clickTab(w.TabStrip1, 1);
                ASSERT_EQ(w.frontPage(), w.FrameFile);
            }
            std::unique_ptr<WriteLock> lock;
            {
                auto hook = this->lockBefore(w, at, lock);
                if (fromFileEdit)
                    newFromMainWindow(w);
                else
                    this->newDocument(w, dialogs);
            }
            EXPECT_EQ(bool(lock), at <= (fromFileEdit ? commandStatements : statements)) << "the lock was taken";
            lock.reset();
            if (w.frontPage() != w.FrameFile)
                this->newDocument(w, dialogs); // refused before it showed anything: the user clicks New again
            this->typeAndSave(w, QStringLiteral("typed %1%2").arg(at).arg(fromFileEdit ? "e" : ""), dialogs);
            EXPECT_TRUE(dialogs.allAnswered());
            this->expectOthersUnchanged();
            this->expectNoBlankDocument();
        }
    }
}

TYPED_TEST(SharedDocuments, SaveRefusedAtAnyStatementStoresWhatIsTypedUnderTheNumberShown)
{
    LockTolerantDialogs dialogs;
    auto& w = this->open();
    this->docSpec = w.spec().document;
    this->tolerant(w, dialogs);
    this->newDocument(w, dialogs);
    qm::test::typeOver(w.TextNotes, QStringLiteral("count"));
    const int statements = this->statementsOf(w, [&] { qm::test::clickTab(w.TabStrip1, 0); });
    ASSERT_GT(statements, 2);
    for (int at = 1; at <= statements; ++at) {
        SCOPED_TRACE(at);
        this->newDocument(w, dialogs);
        ASSERT_EQ(w.frontPage(), w.FrameFile);
        const QString number = this->shownNumber(w);
        qm::test::typeOver(w.TextNotes, QStringLiteral("saved %1").arg(at));
        this->typeCell(w.DataGrid2, 0, QStringLiteral("Description"), QStringLiteral("saved %1").arg(at));
        std::unique_ptr<WriteLock> lock;
        int seen = 0;
        {
            auto hook = this->lockBefore(w, at, lock);
            qm::test::clickTab(w.TabStrip1, 0);
            seen = hook->count();
        }
        // Under load the row typed may be stored before the click, on leaving
        // its cell; the click then has less to store. Every statement the
        // save did run met the lock in its turn.
        EXPECT_EQ(bool(lock), at <= seen) << "statements seen " << seen << " of " << statements;
        lock.reset();
        if (w.hasRefusedEdits()) {
            EXPECT_EQ(w.frontPage(), w.FrameFile);
            EXPECT_EQ(this->shownNumber(w), number);
            EXPECT_EQ(w.TextNotes->text(), QStringLiteral("saved %1").arg(at));
            qm::test::clickTab(w.TabStrip1, 0);
        }
        EXPECT_FALSE(w.hasRefusedEdits());
        EXPECT_EQ(this->stored(QStringLiteral("SELECT Notes FROM %1 WHERE strNumber = ?").arg(this->docSpec.headerTable),
                               {number}),
                  QStringLiteral("saved %1").arg(at));
        EXPECT_EQ(this->stored(QStringLiteral("SELECT Description FROM %1 WHERE %2 = ? AND strNumber = '0001'")
                                   .arg(this->docSpec.itemTable, this->docSpec.itemLink),
                               {number}),
                  QStringLiteral("saved %1").arg(at));
        EXPECT_TRUE(dialogs.allAnswered());
        this->expectOthersUnchanged();
    }
}

TYPED_TEST(SharedDocuments, DeleteRefusedAtAnyStatementDeletesOnlyTheDocumentShown)
{
    LockTolerantDialogs dialogs;
    auto& w = this->open();
    this->docSpec = w.spec().document;
    this->tolerant(w, dialogs);
    const QString table = this->docSpec.headerTable;
    auto deleteShown = [&] {
        qm::test::clickThroughWindow(w.CommandDelete); // its question is answered OK
    };
    this->newDocument(w, dialogs);
    this->typeAndSave(w, QStringLiteral("counted"), dialogs);
    const int statements = this->statementsOf(w, deleteShown);
    ASSERT_GT(statements, 2);
    for (int at = 1; at <= statements; ++at) {
        SCOPED_TRACE(at);
        this->newDocument(w, dialogs);
        this->typeAndSave(w, QStringLiteral("to delete %1").arg(at), dialogs);
        const QString number = this->shownNumber(w);
        ASSERT_EQ(w.headerRecordset().field(QStringLiteral("strNumber")), number);
        std::unique_ptr<WriteLock> lock;
        {
            auto hook = this->lockBefore(w, at, lock);
            deleteShown();
        }
        EXPECT_TRUE(lock);
        lock.reset();
        if (this->count(QStringLiteral("SELECT count(*) FROM %1 WHERE strNumber = ?").arg(table), {number}) > 0) {
            // Refused: the same document is still the one shown, and goes now.
            EXPECT_EQ(this->shownNumber(w), number);
            deleteShown();
        }
        EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1 WHERE strNumber = ?").arg(table), {number}), 0);
        EXPECT_TRUE(dialogs.allAnswered());
        this->expectOthersUnchanged();
        EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1").arg(table)),
                  this->othersDocuments.size());
    }
}

} // namespace

} // namespace qm::sales::test
