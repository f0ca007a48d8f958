/*
 * Gives each payroll test a company database of its own, plus the process-wide state the program
 * reads beside it: the clock, the program folder, the main window's connect string and the
 * defaults array. Setup goes from database to DSN file to connect string, then adds rows and
 * builds the array from them, so a row a test inserts later reaches the array only through
 * rebuildCache. The query helpers open the file afresh on each call and so read what was stored,
 * not what a window holds. Teardown closes the windows, checks the books and empties the array.
 */
#pragma once
// A company in a temporary folder with one active employee, the default-data
// cache built from it, a tax table in the program folder, a fixed clock, and
// scripted message boxes.
#include "support/qstring_print.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "database/schema.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "support/scripted_dialogs.h"
#include "support/whole_books.h"


namespace qm::test {

// What the paycheck window says.
inline const QString kNewText = "A New Paycheck will be Created.\r\nDo you want to a new paycheck?";
inline const QString kEditsText = "Changes will be saved to Bank Transactions.";
inline const QString kLockedText = "Form edit commands are locked\r\nby another user workstation.";

// The example table: FICA lines first, then each period's allowance line and
// brackets; a line in lower case that matches no key.
inline QStringList exampleTaxTable()
{
    // The BiWeekly lines stand ahead of the Weekly ones, so a search that took BiWeekly for Weekly
    // would find an allowance of 500.00 in place of 60.00 and show up in the figures.
    return {
        "01/01/2026",
        "FICA|SSTax|0.062",
        "FICA|SSTaxBase|100",
        "FICA|MedTax|0.0145",
        "fica|medtax|0.5",
        "FedWith|BiWeekly|500.00",
        "FedWith|Single|BiWeekly|0|99999|500.00|0",
        "FedWith|Weekly|60.00",
        "FedWith|Single|Weekly|0|51|0|0",
        "FedWith|Single|Weekly|51|198|0|0.10",
        "FedWith|Single|Weekly|198|653|14.70|0.15",
        "FedWith|Single|Weekly|653|1533|82.95|0.25",
        "FedWith|Married|Weekly|0|99999|999.00|0",
    };
}

struct PayrollTest : ::testing::Test {
    QTemporaryDir dir;
    QString dbPath;
    QString connectString;
    std::unique_ptr<ScriptedDialogs> boxes;

    // A failed ASSERT ends setup at once; GoogleTest then skips the test body but still runs
    // TearDown, where boxes can be null.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qm::us::setNow(QDateTime(QDate(2026, 1, 9), QTime(9, 30)));
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        ASSERT_TRUE(qm::database::createCompanyDatabase(dbPath).ok());
        const auto dsn = qm::database::writeDsnFile(dbPath, dir.path());
        ASSERT_TRUE(dsn.ok) << dsn.error.toStdString();
        qm::files::setProgramFolder(dir.path());
        connectString = qm::database::connectStringFor(dsn.dsnPath);
        qm::app::MDIMain::instance().ConnectString = connectString;
        ASSERT_TRUE(qm::files::writeLines(dir.filePath(QStringLiteral("TaxTable.txt")), exampleTaxTable()));

        auto c = db();
        c.execute(QStringLiteral("UPDATE Company SET CompanyName = ?, CompanyName2 = ?, Address1 = ?, "
                                 "Address2 = ?, City = ?, StateProvince = ?, PostalCode = ?"),
                  {"Acme Tools", " ", "12 Main St", " ", "Helena", "MT", "59601"});
        insertEmployee("0000000001", "Smith", "John", "A", "Single", "1", "10.00");
        rebuildCache();
        boxes = std::make_unique<ScriptedDialogs>();
    }

    void TearDown() override
    {
        // Windows go first, while the scripted boxes are still there to answer what closing may
        // ask; the books are checked only after that.
        qm::ui::closeAll();
        flushDeletes();
        qm::test::expectWholeBooks(dbPath);
        boxes.reset();
        // The array and its count are globals that outlive the fixture, and would carry this
        // company's rows into the next test of the process.
        qm::app::DefaultArray.clear();
        qm::app::DefaultArrayCount = 0;
        qm::us::clearNow();
    }

    qm::data::Connection db() const { return qm::data::Connection::openFile(dbPath); }

    void rebuildCache() const { qm::app::LoadDefaultArray(connectString); }

    // The cache row of the first employee.
    static QString employeeRow()
    {
        // Counts from 1, as element 0 holds no row, and stops at the count or the array's end,
        // whichever comes first. Without an employee row the result is an empty string.
        for (qint32 i = 1; i <= qm::app::DefaultArrayCount && i < qm::app::DefaultArray.size(); ++i)
            if (qm::app::DefaultArray.at(i).startsWith(QLatin1String("Employee|")))
                return qm::app::DefaultArray.at(i);
        return {};
    }

    // An active employee with these pay settings; every other column " ".
    void insertEmployee(const QString& number, const QString& last, const QString& first, const QString& middle,
                        const QString& status, const QString& allowances, const QString& rate,
                        const QString& switches = QStringLiteral("Y")) const
    {
        QList<QPair<QString, QString>> values = {
            {"strNumber", number},   {"LastName", last},           {"FirstName", first},
            {"MiddleName", middle},  {"Address1", "4 Oak Rd"},     {"Address2", " "},
            {"City", "Butte"},       {"StateProvince", "MT"},      {"PostalCode", "59701"},
            {"Country", "USA"},      {"Active", "Yes"},            {"EmpoyeeType", "Employee"},
            {"MarriageStat", status}, {"Allowances", allowances},  {"HourlyRate", rate},
            {"OvertimeRate", "15.00"}, {"PayPeriod", "Monthly"},   {"BasePay", " "},
        };
        const qm::data::TableDef* def = qm::database::findTable(u"Employees");
        // The names come from the schema, so one argument sets each column ending in Chk,
        // including one added later.
        for (const QString& c : qm::database::columnNames(*def))
            if (c.endsWith(QLatin1String("Chk")))
                values.append({c, switches});
        insert(QStringLiteral("Employees"), values);
    }

    // A row with these values and " " in every other column.
    void insert(const QString& table, const QList<QPair<QString, QString>>& values) const
    {
        const qm::data::TableDef* def = qm::database::findTable(table);
        // A failure here leaves only this function: the caller goes on without the row.
        ASSERT_NE(def, nullptr);
        QStringList columns, marks;
        qm::data::Params params;
        for (const QString& c : qm::database::columnNames(*def)) {
            columns << c;
            marks << QStringLiteral("?");
            // The inner loop runs on after a match, so a column listed twice takes its last value;
            // a name the table does not have is passed over.
            QString v = QStringLiteral(" ");
            for (const auto& [col, value] : values)
                if (col == c)
                    v = value;
            params << v;
        }
        auto c = db();
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
                  params);
    }

    QString cell(const QString& sql, const qm::data::Params& params = {}) const
    {
        auto c = db();
        const auto r = c.query(sql, params);
        // Keeps three outcomes apart: no row, an SQL null, and a stored empty text, which comes
        // back as an empty string.
        if (r.rows.isEmpty())
            return QStringLiteral("<none>");
        const QVariant v = r.rows.first().first();
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    // Text that is not a whole number converts to 0, so a query without rows counts as 0 too.
    int count(const QString& sql, const qm::data::Params& params = {}) const { return cell(sql, params).toInt(); }
};

inline const int kConfirm = qm::ui::vbOKCancel | qm::ui::vbExclamation;
inline const int kNotice = qm::ui::vbOKOnly | qm::ui::vbExclamation;
inline const int kLocked = qm::ui::vbOKOnly | qm::ui::vbInformation;

} // namespace qm::test
