// The journal file against the tables: texts that would break its line
// format, a save from another workstation during a rebuild, and the rebuild
// skipped at log-in only when the file already holds what the tables hold.
#include "backup/backupwriter.h"
#include "backup/iif.h"
#include "backup/restore.h"
#include "database/schema.h"
#include "ledger/journalbuilder.h"
#include "ledger/journalfile.h"
#include "ledger/statements.h"
#include "platform/data.h"
#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "inplace_edit.h"

using namespace qm::ledger;
using qm::Money;

namespace {

// Each test gets a temporary folder of its own with a fresh company file built from the program's
// schema. GJ.txt is only a path at the start, so a test's first rebuild or refresh finds no
// journal there.
class JournalTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // folder to write in.
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath(QStringLiteral("company.db"));
        gjPath = dir.filePath(QStringLiteral("GJ.txt"));
        db = qm::data::Connection::createFile(dbPath);
        for (const QString& sql : qm::database::schemaStatements())
            db.execute(sql);
    }
    // The journal's way to the disk ends before its folder goes.
    void TearDown() override { waitForJournalOnDisk(); }

    // Builds one parameterised INSERT from column and value pairs. The names are quoted and the
    // values bound, so bars, quotes and line breaks in a value reach the table as they are. Marks
    // and params grow in the same loop, which keeps each value at its column's place. The
    // connection is passed in, since a test may hold more than one.
    static void insert(qm::data::Connection& c, const QString& table,
                       const QList<std::pair<QString, QString>>& cells)
    {
        QStringList columns, marks;
        qm::data::Params params;
        for (const auto& [column, value] : cells) {
            columns << qm::data::quoteIdentifier(column);
            marks << QStringLiteral("?");
            params << value;
        }
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(qm::data::quoteIdentifier(table), columns.join(u','), marks.join(u',')),
                  params);
    }

    // A file that cannot be read comes back as the text <missing>, so a comparison with real
    // contents fails and shows why. Two missing files would compare equal.
    QByteArray bytes(const QString& path) const { return qm::files::readBytes(path).value_or("<missing>"); }

    // A full rebuild into a file of its own, for comparison.
    QByteArray fullRebuild()
    {
        // The same path is overwritten at every call, and the journal under test at gjPath stays
        // untouched. Callers must take the returned bytes, not the path, if they want to compare
        // two rebuilds.
        const QString path = dir.filePath(QStringLiteral("full.txt"));
        const RebuildResult r = rebuildJournal(db, path);
        // EXPECT rather than ASSERT, because gtest's fatal checks can only stand in functions that
        // return nothing.
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return bytes(path);
    }

    // Members are destroyed in reverse order, so the connection declared last goes before the
    // folder that holds its file. Keep dir first.
    QTemporaryDir dir;
    QString dbPath;
    QString gjPath;
    qm::data::Connection db;
};

// ---- Texts that would break the line format -----------------------------------

using JournalTexts = JournalTables;

TEST_F(JournalTexts, EscapingRoundTrips)
{
    // Besides bars and line breaks, the cases take in the empty text, a character that needs two
    // UTF-16 units, and control characters that an escaping could itself use as marks. Those too
    // must come back unchanged.
    const QString cases[] = {
        QString(),
        QStringLiteral("Acme Tool Co"),
        QStringLiteral("Smith | Sons"),
        QStringLiteral("two\r\nlines\rand\nmore"),
        QStringLiteral("|||"),
        QString::fromUtf16(u"Zo\u00eb \u2713 \u20ac \U0001F600"),
        QString::fromUtf16(u"\u001c\u001d\u001e\u001f\u001b"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QString escaped = escapedJournalField(text);
        // The bar parts the fields and a line break ends the line, so neither a bar, a carriage
        // return nor a line feed may be left in an escaped text, even where the round trip would
        // succeed.
        EXPECT_FALSE(escaped.contains(u'|') || escaped.contains(u'\r') || escaped.contains(u'\n'));
        EXPECT_EQ(unescapedJournalField(escaped), text);
    }
    // A text without bars, breaks or control characters must be written exactly as it stands,
    // other punctuation included.
    EXPECT_EQ(escapedJournalField(QStringLiteral("O'Hara & Co. #4")), QStringLiteral("O'Hara & Co. #4"));
}

TEST_F(JournalTexts, NamesWithBarsAndLineBreaksComeBackWhole)
{
    struct Case {
        const char* name;
        QString customer;
    };
    const Case cases[] = {
        {"bar", QStringLiteral("Smith | Sons")},
        {"bars at the ends", QStringLiteral("|Smith|")},
        {"line breaks", QStringLiteral("Smith\r\nand\nSons\r")},
        {"outside the code page", QString::fromUtf16(u"Jos\u00e9 \u2713 \u0141\u00f3d\u017a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied so that every case starts from the same three rows; otherwise
        // the line count and the fixed positions checked below would shift from one case to the
        // next.
        db.execute(QStringLiteral("DELETE FROM Invoices"));
        db.execute(QStringLiteral("DELETE FROM GeneralJournal"));
        insert(db, QStringLiteral("Invoices"),
               {{"strNumber", "0000000001"}, {"Invoice", "I-1"}, {"DateSort", "20240105"},
                {"DateCreated", "01/05/24"}, {"CustomerName", c.customer}, {"SubTotal", "100.00"},
                {"TotalAmnt", "100.00"}});
        // A journal row written by another tool, with a bar in its texts.
        insert(db, QStringLiteral("GeneralJournal"),
               {{"strNumber", "0000000001"}, {"DateSort", "20240106"}, {"DateTrans", "01/06/24"},
                {"DocRef", "GJ|1"}, {"Description", "101 Checking"}, {"Explanation", c.customer},
                {"Amount", "25.00"}});
        insert(db, QStringLiteral("GeneralJournal"),
               {{"strNumber", "0000000002"}, {"DateSort", "20240106"}, {"DateTrans", "01/06/24"},
                {"DocRef", "GJ|1"}, {"Description", "301 Owner|Capital"}, {"Explanation", c.customer},
                {"Amount", "25.00"}});

        const RebuildResult r = rebuildJournal(db, gjPath);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // Two lines come from the general journal rows and four from the invoice. A line break
        // left raw in the customer's name would raise the number.
        EXPECT_EQ(r.lineCount, 6);
        const auto lines = readJournalFile(gjPath);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 6) << "every posting stays one line";
        // The general journal's lines come first although they are dated January 6 and the invoice
        // January 5: the lines stand by source, not by date. The positions 0, 1, 2 and 4 used
        // below rest on that.
        const JournalEntryLine& gj = (*lines)[0];
        EXPECT_EQ(gj.docRef, QStringLiteral("GJ|1"));
        EXPECT_EQ(gj.explanation, c.customer);
        EXPECT_EQ((*lines)[1].description, QStringLiteral("301 Owner|Capital"));
        const JournalEntryLine& receivable = (*lines)[2];
        EXPECT_EQ(receivable.description, QStringLiteral("122 Accounts Receivable"));
        // An explanation is cut at 72 characters. "Sales Invoice I-1 " takes 18, which leaves 54
        // for the name, so none of these customers is shortened and the whole name is compared.
        EXPECT_EQ(receivable.explanation, (QStringLiteral("Sales Invoice I-1 ") + c.customer).left(72));
        EXPECT_TRUE(receivable.hasAmount);
        EXPECT_EQ(receivable.amount, Money::fromUnits(100));
        EXPECT_EQ((*lines)[4].amount, Money::fromUnits(100)) << "401 Sales Income";

        // The statements read the same sums straight from the file.
        const auto summary = readJournalSummary(gjPath);
        ASSERT_TRUE(summary);
        EXPECT_EQ(trialBalanceReport(*summary, QStringLiteral("Co"), QDate(2024, 12, 31)),
                  trialBalanceReport(*lines, QStringLiteral("Co"), QDate(2024, 12, 31)));
        // Two reports that were both empty would also be equal, so the invoice's amount has to
        // appear as well.
        EXPECT_TRUE(trialBalanceReport(*summary, QStringLiteral("Co"), QDate(2024, 12, 31))
                        .contains(QStringLiteral("100.00")));
    }
}

// ---- One snapshot of the tables ----------------------------------------------------

TEST_F(JournalTables, SaveOnAnotherWorkstationDuringARebuildIsWhollyInOrOut)
{
    // The general journal and the invoice start with the same 150.00 and the save turns both into
    // 300.00. A journal showing 150.00 from one table and 300.00 from the other would therefore
    // have read them at two different moments.
    insert(db, QStringLiteral("GeneralJournal"),
           {{"strNumber", "0000000001"}, {"DateSort", "20240106"}, {"DateTrans", "01/06/24"},
            {"DocRef", "GJ-1"}, {"Description", "101 Checking"}, {"Amount", "150.00"}});
    insert(db, QStringLiteral("Invoices"),
           {{"strNumber", "0000000001"}, {"Invoice", "I-1"}, {"DateSort", "20240105"},
            {"DateCreated", "01/05/24"}, {"CustomerName", "Bay Cafe"}, {"SubTotal", "150.00"},
            {"TotalAmnt", "150.00"}});
    const QByteArray before = fullRebuild();

    qm::data::Connection other = qm::data::Connection::openFile(dbPath);
    // Keeps the save's wait for a lock short. If the rebuild holds it off, the save gives up with
    // a DataError and is made again after the rebuild.
    other.setBusyTimeout(100);
    bool saved = false;
    // The general journal has been read when the run reports 10; the
    // invoices are still to come.
    const RebuildResult r = rebuildJournal(db, gjPath, [&](int percent) {
        // The save must fall between the reading of the two tables, so the other progress reports
        // are let pass. Earlier or later it would not test the snapshot.
        if (percent != 10)
            return;
        try {
            // One transaction for both updates, so the database itself never holds the mixed
            // state. If the test finds it in the journal, the rebuild made it.
            qm::data::Transaction t(other);
            other.execute(QStringLiteral("UPDATE GeneralJournal SET Amount = '300.00'"));
            other.execute(QStringLiteral("UPDATE Invoices SET SubTotal = '300.00', TotalAmnt = '300.00'"));
            t.commit();
            saved = true;
        } catch (const qm::data::DataError&) {
            // Held off by the rebuild's read: the save is retried below.
        }
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray during = bytes(gjPath);
    // Without this second try a save that was held off would never happen, and the rebuild taken
    // as "after" would equal "before".
    if (!saved) {
        qm::data::Transaction t(other);
        other.execute(QStringLiteral("UPDATE GeneralJournal SET Amount = '300.00'"));
        other.execute(QStringLiteral("UPDATE Invoices SET SubTotal = '300.00', TotalAmnt = '300.00'"));
        t.commit();
    }
    const QByteArray after = fullRebuild();
    // Were the two equal, the check on the next line would pass without proving anything. Either
    // state is accepted there, because whether the save gets in during the rebuild depends on the
    // locking.
    ASSERT_NE(before, after);
    EXPECT_TRUE(during == before || during == after) << "a journal half before and half after the save";
}

// ---- The rebuild at log-in skipped only when nothing changed ---------------------

struct Source {
    const char* table;
    const char* key;     // the column that makes a row a document
    const char* amount;  // a column the postings read
    // The cells without the key column. Whoever inserts the row puts the key in front with a
    // number of its own, so one source can give several documents.
    QList<std::pair<QString, QString>> row;

    // Deposit items number their rows in four places.
    QString number(int n) const
    {
        // The number is padded with zeros on the left: 3 becomes 0000000003, and 0003 for
        // BankDeposits. The table name is wrapped in a QByteArray so that its text is compared and
        // not its address.
        return QStringLiteral("%1").arg(n, QByteArray(table) == "BankDeposits" ? 4 : 10, 10, QLatin1Char('0'));
    }
};

// One sample row for each table the postings are drawn from. The order counts, since a test below
// takes the invoice by its index 4. The paycheck's amounts are written with a thousands comma and
// with brackets for a deduction: 1,000.00 less (76.50) leaves 923.50.
QList<Source> sources()
{
    const std::pair<QString, QString> ds{"DateSort", "20240105"};
    return {
        {"GeneralJournal", "strNumber", "Amount",
         {ds, {"DateTrans", "01/05/24"}, {"DocRef", "GJ-1"}, {"Description", "101 Checking"},
          {"Explanation", "Opening"}, {"Amount", "5.00"}}},
        {"BankDeposits", "strNumber", "Amount",
         {ds, {"BankTrans", "0000000003"}, {"BankAccount", "101 Checking"}, {"DateTrans", "01/05/24"},
          {"DocRef", "R-1"}, {"Payee", "Bay Cafe"}, {"Account", "103 Undeposited Funds"}, {"Amount", "40.00"}}},
        {"BankTrans", "strNumber", "Payment",
         {ds, {"Type", "P"}, {"Payment", "12.00"}, {"BankTrans", "Bt-1"}, {"BankAccount", "101 Checking"},
          {"DateTrans", "01/05/24"}, {"Payee", "Landlord"}, {"NumberTrans", "1001"},
          {"Account", "520 Rent Expense"}}},
        {"Paychecks", "strNumber", "GrossWages",
         {ds, {"DatePaycheck", "01/05/24"}, {"Employee", "Doe, Pat"}, {"BankAccount", "101 Checking"},
          {"BankNumber", "0000000004"}, {"GrossWages", "1,000.00"}, {"FICA", "(76.50)"},
          {"NetWages", "923.50"}}},
        {"Invoices", "strNumber", "TotalAmnt",
         {ds, {"Invoice", "I-1"}, {"DateCreated", "01/05/24"}, {"CustomerName", "Bay Cafe"},
          {"SubTotal", "100.00"}, {"TotalAmnt", "100.00"}}},
        {"Receipts", "strNumber", "TotalAmnt",
         {ds, {"Receipt", "R-1"}, {"DateCreated", "01/05/24"}, {"CustomerName", "Bay Cafe"},
          {"ReceiptType", "Payment Receipt"}, {"TotalAmnt", "100.00"}}},
        {"CreditMemos", "strNumber", "TotalAmnt",
         {ds, {"CreditMemo", "C-1"}, {"DateCreated", "01/05/24"}, {"CustomerName", "Bay Cafe"},
          {"SubTotal", "10.00"}, {"TotalAmnt", "10.00"}}},
        {"VendorInvoices", "strNumber", "TotalAmnt",
         {ds, {"Invoice", "V-1"}, {"DateCreated", "01/05/24"}, {"VendorName", "Acme Supply"},
          {"TotalAmnt", "60.00"}}},
        {"VendorInvoiceItems", "InvoiceNumber", "Amount",
         {ds, {"strNumber", "0001"}, {"DateItem", "01/05/24"}, {"Account", "514 Store Supplies Expense"},
          {"Amount", "60.00"}}},
        {"VendorReturns", "strNumber", "TotalAmnt",
         {ds, {"VendorReturn", "VR-1"}, {"DateCreated", "01/05/24"}, {"VendorName", "Acme Supply"},
          {"TotalAmnt", "20.00"}}},
        {"VendorReturnItems", "VendorReturn", "Amount",
         {ds, {"strNumber", "0001"}, {"DateItem", "01/05/24"}, {"Account", "514 Store Supplies Expense"},
          {"Amount", "20.00"}}},
    };
}

// One document of every source, in a program folder of the test's own: the
// tax table the paychecks' FICA is split by lives there.
class JournalOfEverySource : public JournalTables {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the folder and the tables that the lines below
        // use.
        JournalTables::SetUp();
        // The program folder is a setting shared by the whole process, so the old one is
        // remembered here and put back in TearDown; otherwise later tests would look in a folder
        // that is gone.
        programFolder_ = qm::files::programFolder();
        qm::files::setProgramFolder(dir.path());
        for (const Source& s : sources()) {
            auto row = s.row;
            // Every source gets number 1. The vendor item rows carry that number in their
            // InvoiceNumber or VendorReturn column, which ties them to the vendor invoice and
            // vendor return numbered 0000000001.
            row.prepend({QString::fromLatin1(s.key), s.number(1)});
            insert(db, QString::fromLatin1(s.table), row);
        }
    }
    void TearDown() override
    {
        // The base waits for the journal's writing to end, and only then is the program folder
        // switched back, so the work still under way keeps the folder it began with.
        JournalTables::TearDown();
        qm::files::setProgramFolder(programFolder_);
    }

private:
    QString programFolder_;
};

using JournalRefresh = JournalOfEverySource;

// Turns the sums into lines of text so that a failed comparison can be read. A missing summary
// gives the single entry "none", which differs from a summary without days, an empty list. The
// closing plus or minus tells whether the sum has an amount, so a zero and an absent amount stay
// apart.
QStringList sumTexts(const std::optional<JournalSummary>& sums)
{
    if (!sums) return {QStringLiteral("none")};
    QStringList out;
    for (const JournalDaySum& d : *sums)
        out << d.dateSort + u'|' + d.description + u'|' + d.amount.toMoneyText() + (d.hasAmount ? u'+' : u'-');
    return out;
}

// Runs a long list of changes to the tables, the tax table and the kept files. After each one the
// refreshed journal must equal a full rebuild byte for byte, and the refresh after that must skip
// the work. The changes add up, each starting from what the one before left.
TEST_F(JournalRefresh, NextLogInJournalEqualsAFullRebuildAfterEveryChange)
{
    // An older window's fragment of an account, posted to the account the
    // chart names.
    insert(db, QStringLiteral("ChartofAccounts"), {{"AccountNumber", "520"}, {"AccountDescription", "Rent Expense"}});
    // This row names its account without the number, "rent expense" against the chart's 520 Rent
    // Expense. It makes the journal depend on the chart of accounts as well as on the posting
    // tables.
    insert(db, QStringLiteral("GeneralJournal"),
           {{"strNumber", "0000000900"}, {"DateSort", "20240107"}, {"DateTrans", "01/07/24"},
            {"DocRef", "GJ-9"}, {"Description", "rent expense"}, {"Amount", "9.00"}});
    RebuildResult r = refreshJournal(db, gjPath);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.reused) << "no journal yet";
    const qint64 lines = r.lineCount;
    // Guards the rest of the test: with sources that posted next to nothing, equal files would say
    // little.
    ASSERT_GT(lines, 20);

    // The journal is whole when the rebuild returns; the stamp vouches for it
    // once it is on the disk.
    EXPECT_EQ(bytes(gjPath), fullRebuild());
    waitForJournalOnDisk();
    EXPECT_TRUE(QFile::exists(gjPath + QStringLiteral(".stamp")));
    EXPECT_TRUE(QFile::exists(journalSumsPath(gjPath)));

    r = refreshJournal(db, gjPath);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.reused) << "nothing changed: the rebuild is skipped";
    // A skipped rebuild posts nothing it could count, so the number has to come from what was kept
    // of the earlier run.
    EXPECT_EQ(r.lineCount, lines);
    EXPECT_EQ(bytes(gjPath), fullRebuild());

    // A backup of the books as they stand, restored after the changes below.
    const QString backupPath = dir.filePath(QStringLiteral("books.bak"));
    // Taken before the first change, so it holds a row of every source and the chart entry. The
    // later restore brings all of them back.
    ASSERT_TRUE(qm::backup::writeBackupFile(db, backupPath).ok);

    // Another workstation's connection to the same file.
    qm::data::Connection other = qm::data::Connection::openFile(dbPath);

    struct Change {
        QString name;
        std::function<void()> apply;
        // Set only where the journal's bytes must differ afterwards. Where it stays false the
        // change may or may not alter the journal, and both outcomes pass as long as the file
        // equals a full rebuild.
        bool reachesJournal = false; // the journal cannot stay as it was
    };
    QList<Change> changes;
    // Number 1 was used in SetUp, so the inserted rows are numbered from 2 on, rising from source
    // to source.
    int n = 2;
    for (const Source& s : sources()) {
        const QString table = QString::fromLatin1(s.table);
        const QString amount = QString::fromLatin1(s.amount);
        const QString key = QString::fromLatin1(s.key);
        auto row = s.row;
        row.prepend({key, s.number(n++)});
        // The insert goes through the connection that refreshes the journal, the update and the
        // delete through the other one, so changes from either side must be noticed. Table and row
        // are captured by value because the lambdas run after this loop has ended.
        changes.push_back({table + QStringLiteral(" insert"), [this, table, row] { insert(db, table, row); }});
        changes.push_back({table + QStringLiteral(" update by another workstation"), [&other, table, amount] {
                               other.execute(QStringLiteral("UPDATE %1 SET %2 = '7.25'")
                                                 .arg(qm::data::quoteIdentifier(table),
                                                      qm::data::quoteIdentifier(amount)));
                           }});
        // The highest rowid is the row inserted two changes earlier, so the table keeps its first
        // document, now with the amount 7.25.
        changes.push_back({table + QStringLiteral(" delete by another workstation"), [&other, table] {
                               other.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT max(rowid) "
                                                            "FROM %1)")
                                                 .arg(qm::data::quoteIdentifier(table)));
                           }});
    }
    // Index 4 is the Invoices entry of sources(). A source added before it would move it.
    const Source invoice = sources()[4];
    changes.push_back({QStringLiteral("restore"), [&] {
                           // A restore empties the tables and writes the backup's rows back.
                           qm::data::Transaction t(db);
                           for (const Source& s : sources())
                               db.execute(QStringLiteral("DELETE FROM %1").arg(qm::data::quoteIdentifier(
                                   QString::fromLatin1(s.table))));
                           auto row = invoice.row;
                           row.prepend({QStringLiteral("strNumber"), QStringLiteral("0000000001")});
                           insert(db, QStringLiteral("Invoices"), row);
                           t.commit();
                       }});
    // Adds 50 invoices numbered 100 to 149 in one transaction. The next change relies on numbers
    // 100 and 101 being there.
    changes.push_back({QStringLiteral("import"), [&] {
                           qm::data::Transaction t(db);
                           for (int i = 0; i < 50; ++i) {
                               auto row = invoice.row;
                               row.prepend({QStringLiteral("strNumber"), QStringLiteral("%1").arg(100 + i)});
                               insert(db, QStringLiteral("Invoices"), row);
                           }
                           t.commit();
                       }});
    // Both amounts were 100.00 and become 999.00 and 111.00, six characters each, and no row is
    // added or removed. A check by row count or by length would see no difference.
    changes.push_back({QStringLiteral("same length, same moment"), [&] {
                           other.execute(QStringLiteral("UPDATE Invoices SET TotalAmnt = '999.00' "
                                                        "WHERE strNumber = '100'"));
                           other.execute(QStringLiteral("UPDATE Invoices SET TotalAmnt = '111.00' "
                                                        "WHERE strNumber = '101'"));
                       }});
    // The tables hold nothing but invoices at this point, so bringing back the full books must
    // change the journal. It also returns the paycheck and the "rent expense" row that later
    // changes depend on.
    changes.push_back({QStringLiteral("backup file restored"), [&] {
                           const auto r = qm::backup::restoreBackupFile(db, backupPath);
                           // A fatal check inside a lambda leaves only the lambda. The failure is
                           // recorded, but the loop goes on to refresh the journal.
                           ASSERT_TRUE(r.ok) << r.error.toStdString();
                       }, true});
    // The file names one customer and one vendor and carries no transactions, so this change makes
    // no claim that the journal differs.
    changes.push_back({QStringLiteral("IIF file imported"), [&] {
                           const QString iif = dir.filePath(QStringLiteral("export.iif"));
                           qm::files::writeBytes(iif, "!HDR\tPROD\tVER\tREL\r\n!CUST\tNAME\tREFNUM\r\n"
                                                      "CUST\tSmith\t\r\n!VEND\tNAME\r\nVEND\tAcme Supply\t\r\n");
                           const auto r = qm::backup::importIifFile(db, iif);
                           ASSERT_TRUE(r.ok) << r.error.toStdString();
                       }});
    // No posting table is touched here. The journal still has to change, because the account names
    // it uses are looked up in the chart.
    changes.push_back({QStringLiteral("chart account renamed by another workstation"), [&] {
                           other.execute(QStringLiteral("UPDATE ChartofAccounts SET AccountDescription = "
                                                        "'Rent and Lease' WHERE AccountNumber = '520'"));
                       }, true});
    // The first tax table in the program folder, and nothing in the database changes. Its rates
    // fit the sample paycheck: 1,000.00 at 0.062 and 0.0145 gives 62.00 and 14.50, together the
    // 76.50 withheld.
    changes.push_back({QStringLiteral("tax table written"), [&] {
                           qm::files::writeBytes(dir.filePath(QStringLiteral("TaxTable.txt")),
                                                 "01/01/2024\r\nFICA|SSTax|0.062\r\nFICA|MedTax|0.0145\r\n");
                       }, true});
    // The new rates are as long as the old ones, 0.050 for 0.062 and 0.0300 for 0.0145, so the
    // file keeps its size and only its contents tell of the change.
    changes.push_back({QStringLiteral("tax table rates changed"), [&] {
                           qm::files::writeBytes(dir.filePath(QStringLiteral("TaxTable.txt")),
                                                 "01/01/2024\r\nFICA|SSTax|0.050\r\nFICA|MedTax|0.0300\r\n");
                       }, true});
    // The table's definition changes under the open connection. Its single new row sets only a
    // number and a total, so the rebuild also has to cope with a missing date and missing texts.
    changes.push_back({QStringLiteral("table rebuilt by another tool"), [&] {
                           other.execute(QStringLiteral("DROP TABLE CreditMemos"));
                           other.execute(QStringLiteral("CREATE TABLE CreditMemos (strNumber TEXT, CreditMemo TEXT, "
                                                        "DateSort TEXT, DateCreated TEXT, CustomerName TEXT, "
                                                        "SubTotal TEXT, Discount TEXT, Shipping TEXT, "
                                                        "SalesTax TEXT, TotalAmnt TEXT)"));
                           other.execute(QStringLiteral("INSERT INTO CreditMemos (strNumber, TotalAmnt) "
                                                        "VALUES ('0000000009', '3.00')"));
                       }});
    // The tables stay as they are and only the journal is altered: other line ends and one line
    // too many. The refresh must look at the file itself, not just at the books.
    changes.push_back({QStringLiteral("journal file edited by hand"), [&] {
                           QByteArray b = bytes(gjPath);
                           b.replace("\r\n", "\n");
                           qm::files::writeBytes(gjPath, b + "x|y|z|a|b|c\n");
                       }});
    // Reversing the first line up to its carriage return keeps the length, and the helper puts the
    // time back. Only a look at the contents can find this edit. It needs the CRLF line ends that
    // the refresh after the previous change has restored.
    changes.push_back({QStringLiteral("journal file edited in place, its size and time put back"), [&] {
                           QByteArray b = bytes(gjPath);
                           std::reverse(b.begin(), b.begin() + b.indexOf('\r'));
                           ASSERT_TRUE(qm::test::editInPlaceKeepingSizeAndTime(gjPath, b));
                       }});
    changes.push_back({QStringLiteral("journal file removed"), [&] { qm::files::remove(gjPath); }});
    changes.push_back({QStringLiteral("stamp removed"), [&] { qm::files::remove(gjPath + QStringLiteral(".stamp")); }});

    for (const Change& c : changes) {
        SCOPED_TRACE(c.name.toStdString());
        // Read before the change is applied. Where a change edits the journal file itself, old
        // still holds the right contents and equals the full rebuild.
        const QByteArray old = bytes(gjPath);
        c.apply();
        r = refreshJournal(db, gjPath);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QByteArray full = fullRebuild();
        EXPECT_EQ(bytes(gjPath), full) << "the log-in journal is what a full rebuild writes";
        // Read in one pass inside the caller's transaction, rather than in two
        // parts side by side: the same file and the same notes.
        {
            const QString onePass = dir.filePath(QStringLiteral("onepass.txt"));
            // The open transaction is what makes the rebuild read in one pass. The block ends it
            // before the next refresh, so that one runs without it again.
            qm::data::Transaction t(db);
            const RebuildResult one = rebuildJournal(db, onePass);
            ASSERT_TRUE(one.ok) << one.error.toStdString();
            EXPECT_EQ(bytes(onePass), full);
            EXPECT_EQ(one.lineCount, r.reused ? one.lineCount : r.lineCount);
            // A reused journal says again what its run noted.
            EXPECT_EQ(one.unnamedAccounts, r.unnamedAccounts);
        }
        // The sums the rebuild kept, in memory and beside the file, are the file's.
        const auto lines = readJournalFile(gjPath);
        ASSERT_TRUE(lines);
        // The lines of the file are the measure. Both the summary a reader gets and the kept sums
        // on their own must agree with them.
        const QStringList fromLines = sumTexts(summarizeJournal(*lines));
        EXPECT_EQ(sumTexts(readJournalSummary(gjPath)), fromLines);
        EXPECT_EQ(sumTexts(loadJournalSums(gjPath)), fromLines);
        // If the contents had to change, the refresh cannot have kept the old journal. The reverse
        // is not asked: a rebuild may well write the same bytes again.
        if (old != full) {
            EXPECT_FALSE(r.reused);
        }
        if (c.reachesJournal) {
            EXPECT_NE(old, full);
        }
        r = refreshJournal(db, gjPath);
        EXPECT_TRUE(r.reused) << "and the next log-in skips the rebuild";
        EXPECT_EQ(bytes(gjPath), full);
    }
}

// ---- Kept files that must prove themselves ---------------------------------------

// Damage to the files kept beside the journal between sessions: bits flipped
// at several places, cut, grown, or written in an older layout.
struct Damage {
    const char* name;
    // Gets the good file and returns the damaged one. One list serves both the sums and the stamp,
    // so several positions are counted from the end, where both carry a checksum of 32 bytes.
    std::function<QByteArray(const QByteArray& file)> apply;
};

// Works on a copy, so the caller's good bytes stay good for the next damage. The exclusive-or
// changes exactly one bit; the position must lie inside the file.
QByteArray flipped(QByteArray b, qsizetype at, int bit)
{
    b[at] = char(b.at(at) ^ (1 << bit));
    return b;
}

// In a file of 100 bytes the checksum fills positions 68 to 99, so size - 33 is 67, the last byte
// of data, and size - 41 is 59, still within the data. The older layout is passed in because it
// differs between the two files.
QList<Damage> damages(const std::function<QByteArray(const QByteArray&)>& olderLayout)
{
    return {
        {"bit flipped in the first byte", [](const QByteArray& b) { return flipped(b, 0, 0); }},
        {"bit flipped in the journal's identity", [](const QByteArray& b) { return flipped(b, 9, 3); }},
        {"bit flipped in the middle", [](const QByteArray& b) { return flipped(b, b.size() / 2, 5); }},
        // In the sums: the last amount; in the stamp: the journal's identity.
        {"bit flipped in the last sum's amount", [](const QByteArray& b) { return flipped(b, b.size() - 41, 1); }},
        // In the stamp: the line count's last digit.
        {"bit flipped in the last byte of the data", [](const QByteArray& b) { return flipped(b, b.size() - 33, 1); }},
        {"bit flipped in the checksum", [](const QByteArray& b) { return flipped(b, b.size() - 1, 7); }},
        {"last byte cut", [](const QByteArray& b) { return b.left(b.size() - 1); }},
        {"checksum cut", [](const QByteArray& b) { return b.left(b.size() - 32); }},
        {"cut in half", [](const QByteArray& b) { return b.left(b.size() / 2); }},
        {"emptied", [](const QByteArray&) { return QByteArray(); }},
        {"a byte appended", [](const QByteArray& b) { return b + '\0'; }},
        {"a checksum's length appended", [](const QByteArray& b) { return b + QByteArray(32, 'x'); }},
        {"older layout", olderLayout},
    };
}

using KeptFiles = JournalOfEverySource;

TEST_F(KeptFiles, DamagedSumsAreNeverUsedButMadeAgainFromTheJournal)
{
    ASSERT_TRUE(refreshJournal(db, gjPath).ok);
    // The sums reach the disk after the refresh returns. Without the wait, the good copy read
    // below could be the text <missing>.
    waitForJournalOnDisk();
    const QString sumsPath = journalSumsPath(gjPath);
    const QByteArray good = bytes(sumsPath);
    // Joined, so that a failure shows the sums.
    const auto shown = [](const std::optional<JournalSummary>& sums) {
        return sumTexts(sums).join(u'\n').toStdString();
    };
    // Worked out from the journal's lines, not from the kept sums, so it stays a measure of its
    // own.
    const std::string right = shown(summarizeJournal(readJournalFile(gjPath).value()));
    // The undamaged file must be accepted first; otherwise "none" after each damage would prove
    // nothing.
    ASSERT_EQ(shown(loadJournalSums(gjPath)), right);
    const QDate asOf(2024, 12, 31);
    const QString report = trialBalanceReport(readJournalSummary(gjPath).value(), QStringLiteral("Co"), asOf);

    // What the program wrote before its sums carried a checksum.
    const auto olderLayout = [](const QByteArray& b) {
        QByteArray old = b.left(b.size() - 32);
        old[7] = char(3);
        return old;
    };
    for (const Damage& d : damages(olderLayout)) {
        SCOPED_TRACE(d.name);
        const QByteArray damaged = d.apply(good);
        // A damage that left the file as it was would make the checks below fail for the wrong
        // reason.
        ASSERT_NE(damaged, good);
        // Written in place, as a disk or another program would damage it.
        {
            // The block closes the file, so everything is written before it is read again.
            QFile f(sumsPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(damaged), damaged.size());
        }
        // The sums are also held in memory. Unless they are dropped, the damaged file might never
        // be looked at.
        forgetJournalSummary(); // a new session
        EXPECT_EQ(shown(loadJournalSums(gjPath)), "none") << "never used";
        // Where loading the kept sums gives nothing, this call falls back on the journal, so a
        // reader still gets the right figures.
        const auto sums = readJournalSummary(gjPath);
        ASSERT_TRUE(sums);
        EXPECT_EQ(shown(sums), right);
        EXPECT_EQ(trialBalanceReport(*sums, QStringLiteral("Co"), asOf).toStdString(), report.toStdString());
        // Made again from the journal and kept for the next session.
        EXPECT_TRUE(bytes(sumsPath) == good);
        // Dropped once more, so that this reading starts without the sums in memory and has the
        // newly written file to go by.
        forgetJournalSummary();
        EXPECT_EQ(shown(readJournalSummary(gjPath)), right);
    }
}

TEST_F(KeptFiles, ADamagedStampVouchesForNothing)
{
    const RebuildResult first = refreshJournal(db, gjPath);
    ASSERT_TRUE(first.ok);
    waitForJournalOnDisk();
    const QString stampPath = gjPath + QStringLiteral(".stamp");
    const QByteArray good = bytes(stampPath);
    // Taken once, since the tables do not change in the loop: every rebuild below has to give
    // these bytes.
    const QByteArray full = fullRebuild();
    // Shows that the good stamp is accepted, so a rebuild after a damage is due to the damage.
    ASSERT_TRUE(refreshJournal(db, gjPath).reused);

    // The plain text the program wrote before its stamp carried a checksum.
    const auto olderLayout = [](const QByteArray& b) { return b.left(b.size() - 32); };
    for (const Damage& d : damages(olderLayout)) {
        SCOPED_TRACE(d.name);
        {
            QFile f(stampPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray damaged = d.apply(good);
            ASSERT_EQ(f.write(damaged), damaged.size());
        }
        // The journal and the tables still agree, but without a sound stamp nothing vouches for
        // that, so the refresh must do the whole work and arrive at the same file.
        const RebuildResult r = refreshJournal(db, gjPath);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_FALSE(r.reused) << "rebuilt";
        EXPECT_EQ(r.lineCount, first.lineCount);
        EXPECT_TRUE(bytes(gjPath) == full);
        // The new stamp must be on the disk before the next refresh can rely on it. That refresh
        // then takes its line count from the new stamp, not from the damaged one.
        waitForJournalOnDisk();
        const RebuildResult next = refreshJournal(db, gjPath);
        EXPECT_TRUE(next.reused);
        EXPECT_EQ(next.lineCount, first.lineCount);
    }
}

} // namespace
