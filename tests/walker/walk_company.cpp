/*
 * Builds one small, fully known company database and lays out program folders around copies of it,
 * so that each test walk starts from the same books. The database is created and seeded on the
 * first request and its path is kept in static state; later requests reuse that path, or the error
 * if it failed. Filling a folder copies that template, then adds a DSN file, a tax table and a
 * bank account file beside it. The seeded rows are dated to fit a fixed clock, which a walk has to
 * set itself through setWalkClock.
 */
#include "walk_company.h"

#include "app/credentials.h"
#include "app/scramble.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "support/books_check.h"
#include "support/company_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

#include <memory>

namespace qm::walk {

namespace {

using test::Values;

// Lines of the tax table file, with fields split by a bar. In the Single weekly rows the third and
// fourth fields from the end bound a wage bracket, and the last two are the tax at its lower bound
// and the rate above it. The brackets join up: (198 - 51) x 0.10 = 14.70, and 14.70 + (653 - 198)
// x 0.15 = 82.95, so a changed bound or rate means new base amounts in the rows after it.
QStringList taxTable()
{
    return {
        QStringLiteral("01/01/2026"),
        QStringLiteral("FICA|SSTax|0.062"),
        QStringLiteral("FICA|SSTaxBase|100000"),
        QStringLiteral("FICA|MedTax|0.0145"),
        QStringLiteral("FedWith|Weekly|60.00"),
        QStringLiteral("FedWith|Single|Weekly|0|51|0|0"),
        QStringLiteral("FedWith|Single|Weekly|51|198|0|0.10"),
        QStringLiteral("FedWith|Single|Weekly|198|653|14.70|0.15"),
        QStringLiteral("FedWith|Single|Weekly|653|1533|82.95|0.25"),
        QStringLiteral("FedWith|Married|Weekly|0|99999|999.00|0"),
    };
}

// Writes the whole set of books as literal rows. Nothing here computes a total, a balance or a
// link, so a changed amount has to be carried by hand into every row that depends on it. Document
// dates are stored twice, as yyyyMMdd text that sorts in date order and as the MM/dd/yy form.
void seed(data::Connection& db)
{
    const auto row = [&db](const char* table, const Values& values) {
        test::insertWholeRow(db, QString::fromLatin1(table), values);
    };
    // An UPDATE changes only a row that is already there, so this relies on the new database
    // having its Company row; with none, the name would stay unset without a row being added.
    db.execute(QStringLiteral("UPDATE Company SET CompanyName = 'Walk Supply Co', City = 'Tulsa', StateProvince = 'OK'"));

    row("Customers", {{"strNumber", "0000000001"}, {"CustomerName", "Acme Supply"}, {"Address1", "1 Main St"},
                      {"City", "Tulsa"}, {"StateProvince", "OK"}, {"PostalCode", "74101"}, {"Country", "USA"}});
    // Brook Farms, like the vendor Cask Mills below, is given no street or postal code, so the
    // books also hold parties with an incomplete address.
    row("Customers", {{"strNumber", "0000000002"}, {"CustomerName", "Brook Farms"}, {"City", "Enid"},
                      {"StateProvince", "OK"}});
    row("Vendors", {{"strNumber", "0000000001"}, {"CompanyName", "Bolt Supply"}, {"Address1", "5 Iron Rd"},
                    {"City", "Tulsa"}, {"StateProvince", "OK"}, {"PostalCode", "74101"}});
    row("Vendors", {{"strNumber", "0000000002"}, {"CompanyName", "Cask Mills"}, {"City", "Ada"}});
    // Name, item number, description and unit price, in that order; the loop reads them by
    // position. The same entries go into both the sales items and the vendor items.
    const char* items[][4] = {{"Bolt", "B-1", "Hex bolt", "10.00"}, {"Nut", "N-1", "Hex nut", "2.50"},
                              {"Washer", "W-1", "Flat washer", "2.00"}};
    int n = 0;
    for (const auto& i : items) {
        // Pads the counter with zeros to ten digits in base 10, so 1 becomes 0000000001, the same
        // form as the record numbers typed out elsewhere.
        const QString number = QStringLiteral("%1").arg(++n, 10, 10, QLatin1Char('0'));
        row("Items", {{"strNumber", number}, {"ItemName", i[0]}, {"ItemNumber", i[1]}, {"Description", i[2]},
                      {"UnitPrice", i[3]}});
        row("VendorItems", {{"strNumber", number}, {"ItemName", i[0]}, {"ItemNumber", i[1]}, {"Description", i[2]},
                            {"UnitPrice", i[3]}, {"Account", "501 Purchases"}});
    }
    row("Payee", {{"strNumber", "0000000001"}, {"Payee", "City Water"}, {"City", "Tulsa"}});

    // Ann has a login and the Administration and Accounting rights, but no paycheck. The password
    // is hashed at libsodium's lowest cost limits, because Argon2 is slow by design and the hash
    // only has to serve a test company.
    Values ann = {{"strNumber", "0000000001"}, {"LastName", "Baker"}, {"FirstName", "Ann"}, {"MiddleName", "C"},
                  {"Address1", "4 Oak Rd"}, {"City", "Tulsa"}, {"StateProvince", "OK"}, {"PostalCode", "74101"},
                  {"Country", "USA"}, {"UserName", "ann"},
                  {"Password", app::hashPassword(QStringLiteral("pw"), crypto_pwhash_argon2id_OPSLIMIT_MIN,
                                                 crypto_pwhash_argon2id_MEMLIMIT_MIN)},
                  {"Active", "Yes"}, {"Administration", "Yes"}, {"Accounting", "Yes"}, {"DateHired", "01/05/20"},
                  {"EmpoyeeType", "Employee"}, {"MarriageStat", "Single"}, {"Allowances", "1"},
                  {"HourlyRate", "10.00"}, {"OvertimeRate", "15.00"}, {"PayPeriod", "Weekly"}};
    // These columns all take the same value, so they are appended to Ann's list before her row is
    // inserted. Lee's row leaves them out.
    for (const char* check : {"BasePayChk", "CommissionChk", "BonusChk", "EICAdvanceChk", "FICAChk", "FedIncomeTaxChk",
                              "StateIncomeTaxChk", "LocalIncomeTaxChk", "OtherDeductionsChk", "K401planChk",
                              "ChildCareChk", "DentalChk", "MedicalChk", "MedicalReimbChk", "OtherContribChk"})
        ann << qMakePair(QString::fromLatin1(check), QStringLiteral("Y"));
    row("Employees", ann);
    // A second employee, paid once: a new employee must never take his
    // number, and with it his paycheck and year to date.
    row("Employees", {{"strNumber", "0000000002"}, {"LastName", "Lee"}, {"FirstName", "Dana"}, {"Address1", "9 Elm St"},
                      {"City", "Tulsa"}, {"StateProvince", "OK"}, {"PostalCode", "74101"}, {"Active", "Yes"},
                      {"EmpoyeeType", "Employee"}, {"MarriageStat", "Single"}, {"Allowances", "1"},
                      {"HourlyRate", "10.00"}, {"OvertimeRate", "15.00"}, {"PayPeriod", "Weekly"}});

    // An invoice of 55.00, 7.50 of it paid by a receipt; a second one unpaid.
    row("Invoices", {{"strNumber", "0000000001"}, {"Invoice", "I-1"}, {"DateSort", "20260701"},
                     {"DateCreated", "07/01/26"}, {"CustomerName", "Acme Supply"}, {"Address", "1 Main St"},
                     {"City", "Tulsa"}, {"SubTotal", "55.00"}, {"TotalAmnt", "55.00"}, {"TotalPaid", "7.50"},
                     {"TotalDue", "47.50"}, {"Notes", "first order"}});
    // Line numbers have four digits and start again at 0001 under each document; InvoiceNumber
    // holds the strNumber of the invoice, not its I-1 label. The amounts add up to the header: 3 x
    // 10.00 + 10 x 2.50 = 55.00, and less the 7.50 paid that leaves 47.50 due.
    row("InvoiceItems", {{"InvoiceNumber", "0000000001"}, {"strNumber", "0001"}, {"DateSort", "20260701"},
                         {"DateItem", "07/01/26"}, {"ItemName", "Bolt"}, {"ItemNumber", "B-1"},
                         {"Description", "Hex bolt"}, {"Quantity", "3"}, {"UnitPrice", "10.00"}, {"Amount", "30.00"}});
    row("InvoiceItems", {{"InvoiceNumber", "0000000001"}, {"strNumber", "0002"}, {"DateSort", "20260701"},
                         {"DateItem", "07/01/26"}, {"ItemName", "Nut"}, {"ItemNumber", "N-1"},
                         {"Description", "Hex nut"}, {"Quantity", "10"}, {"UnitPrice", "2.50"}, {"Amount", "25.00"}});
    row("Invoices", {{"strNumber", "0000000002"}, {"Invoice", "I-2"}, {"DateSort", "20260702"},
                     {"DateCreated", "07/02/26"}, {"CustomerName", "Brook Farms"}, {"SubTotal", "20.00"},
                     {"TotalAmnt", "20.00"}, {"TotalPaid", "0.00"}, {"TotalDue", "20.00"}});
    row("InvoiceItems", {{"InvoiceNumber", "0000000002"}, {"strNumber", "0001"}, {"DateSort", "20260702"},
                         {"DateItem", "07/02/26"}, {"ItemName", "Washer"}, {"ItemNumber", "W-1"},
                         {"Description", "Flat washer"}, {"Quantity", "10"}, {"UnitPrice", "2.00"},
                         {"Amount", "20.00"}});
    // A receipt names its invoice by the label I-1, not by record number. Its 7.50 must equal the
    // invoice's TotalPaid, and it is still marked undeposited, so the bank register below has no
    // entry for it.
    row("Receipts", {{"strNumber", "0000000001"}, {"Receipt", "R-1"}, {"DateSort", "20260702"},
                     {"DateCreated", "07/02/26"}, {"CustomerName", "Acme Supply"}, {"ReceiptType", "Payment Receipt"},
                     {"Invoice", "I-1"}, {"PaymentMethod", "Check"}, {"SubTotal", "7.50"}, {"TotalAmnt", "7.50"},
                     {"Undeposited", "yes"}});
    row("ReceiptItems", {{"ReceiptNumber", "0000000001"}, {"strNumber", "0001"}, {"DateSort", "20260702"},
                         {"DateItem", "07/02/26"}, {"Description", "Payment on I-1"}, {"Quantity", "1"},
                         {"UnitPrice", "7.50"}, {"Amount", "7.50"}});
    row("CreditMemos", {{"strNumber", "0000000001"}, {"CreditMemo", "C-1"}, {"DateSort", "20260702"},
                        {"DateCreated", "07/02/26"}, {"CustomerName", "Brook Farms"}, {"SubTotal", "10.00"},
                        {"TotalAmnt", "10.00"}});
    // The CreditMemo column changes meaning between the two tables: the header keeps the label C-1
    // in it, the line keeps the header's strNumber. PurchaseOrder and VendorReturn work the same
    // way further down.
    row("CreditMemoItems", {{"CreditMemo", "0000000001"}, {"strNumber", "0001"}, {"DateSort", "20260702"},
                            {"DateItem", "07/02/26"}, {"ItemName", "Bolt"}, {"Quantity", "1"}, {"UnitPrice", "10.00"},
                            {"Amount", "10.00"}});

    // A purchase order; a vendor invoice of 40.00, 5.00 of it returned.
    row("VendorPOrders", {{"strNumber", "0000000001"}, {"PurchaseOrder", "PO-1"}, {"DateSort", "20260701"},
                          {"DateCreated", "07/01/26"}, {"VendorName", "Bolt Supply"}, {"SubTotal", "20.00"},
                          {"TotalAmnt", "20.00"}});
    row("VendorPOItems", {{"PurchaseOrder", "0000000001"}, {"strNumber", "0001"}, {"DateSort", "20260701"},
                          {"DateItem", "07/01/26"}, {"ItemName", "Bolt"}, {"Quantity", "5"}, {"UnitPrice", "4.00"},
                          {"Amount", "20.00"}, {"Account", "501 Purchases"}});
    // The return is counted in TotalPaid, as a payment would be: 40.00 - 5.00 = 35.00 due. The two
    // lines below make up the 40.00 as 30.00 + 10.00.
    row("VendorInvoices", {{"strNumber", "0000000001"}, {"Invoice", "VI-1"}, {"DateSort", "20260701"},
                           {"DateCreated", "07/01/26"}, {"VendorName", "Bolt Supply"}, {"SubTotal", "40.00"},
                           {"TotalAmnt", "40.00"}, {"TotalPaid", "5.00"}, {"TotalDue", "35.00"}});
    row("VendorInvoiceItems", {{"InvoiceNumber", "0000000001"}, {"strNumber", "0001"}, {"DateSort", "20260701"},
                               {"DateItem", "07/01/26"}, {"ItemName", "Bolt"}, {"Quantity", "3"},
                               {"UnitPrice", "10.00"}, {"Amount", "30.00"}, {"Account", "501 Purchases"}});
    row("VendorInvoiceItems", {{"InvoiceNumber", "0000000001"}, {"strNumber", "0002"}, {"DateSort", "20260701"},
                               {"DateItem", "07/01/26"}, {"ItemName", "Nut"}, {"Quantity", "1"},
                               {"UnitPrice", "10.00"}, {"Amount", "10.00"}, {"Account", "501 Purchases"}});
    row("VendorReturns", {{"strNumber", "0000000001"}, {"VendorReturn", "VR-1"}, {"DateSort", "20260702"},
                          {"DateCreated", "07/02/26"}, {"VendorName", "Bolt Supply"}, {"Invoice", "VI-1"},
                          {"SubTotal", "5.00"}, {"TotalAmnt", "5.00"}});
    row("VendorReturnItems", {{"VendorReturn", "0000000001"}, {"strNumber", "0001"}, {"DateSort", "20260702"},
                              {"DateItem", "07/02/26"}, {"ItemName", "Nut"}, {"Quantity", "1"}, {"UnitPrice", "5.00"},
                              {"Amount", "5.00"}, {"Account", "501 Purchases"}});

    // The register: a payment and a deposit of one item.
    row("BankTrans", {{"strNumber", "0000000001"}, {"BankTrans", "Bt-1"}, {"BankAccount", "101 Cash"}, {"Type", "P"},
                      {"DateSort", "20260701"}, {"DateTrans", "07/01/26"}, {"NumberTrans", "1001"},
                      {"Payee", "City Water"}, {"Account", "521 Rent Expense"}, {"Payment", "30.00"},
                      {"Balance", "(30.00)"}});
    // Balance is a running figure, with parentheses for a negative one: (30.00) + 100.00 = 70.00,
    // and the paycheck's 150.00 later brings it to (80.00). A row added or changed in between
    // shifts the balances after it.
    row("BankTrans", {{"strNumber", "0000000002"}, {"BankTrans", "Bt-2"}, {"BankAccount", "101 Cash"}, {"Type", "D"},
                      {"DateSort", "20260702"}, {"DateTrans", "07/02/26"}, {"Payee", "Deposit"},
                      {"Deposit", "100.00"}, {"Balance", "70.00"}});
    // BankTrans here holds the strNumber of the deposit, not its Bt-2 label. The deposit's amount
    // is the sum of such lines, in this case one of 100.00.
    row("BankDeposits", {{"strNumber", "0001"}, {"BankTrans", "0000000002"}, {"BankAccount", "101 Cash"},
                         {"DateSort", "20260702"}, {"DateTrans", "07/02/26"}, {"Account", "401 Sales"},
                         {"Amount", "100.00"}});

    // Lee's paycheck of 150.00 and its bank payment.
    row("Paychecks", {{"strNumber", "0000000001"}, {"BankNumber", "0000000003"}, {"BankAccount", "101 Cash"},
                      {"DateSort", "20260703"}, {"DatePaycheck", "07/03/26"}, {"DateFrom", "06/27/26"},
                      {"DateTo", "07/03/26"}, {"EmployeeNumber", "0000000002"}, {"Employee", "Dana Lee"},
                      {"Address1", "9 Elm St"}, {"City", "Tulsa"}, {"StateProvince", "OK"}, {"PostalCode", "74101"},
                      {"Amount", "150.00"}, {"HourlyRate", "10.00"}, {"HourlyHours", "15"},
                      {"HourlyAmount", "150.00"}, {"GrossWages", "150.00"}, {"TaxContrib", "0.00"},
                      {"NetWages", "150.00"}});
    // The paycheck's BankNumber points at this row's strNumber, so the two have to change
    // together. Its Payment equals the net wages: 15 hours x 10.00, with nothing withheld.
    row("BankTrans", {{"strNumber", "0000000003"}, {"BankTrans", "Bt-3"}, {"BankAccount", "101 Cash"}, {"Type", "E"},
                      {"DateSort", "20260703"}, {"DateTrans", "07/03/26"}, {"Payee", "Dana Lee"},
                      {"Payment", "150.00"}, {"Balance", "(80.00)"}});

    // A daily message of yesterday.
    row("DailyMessages", {{"strNumber", "0000000001"}, {"DateSort", us::dateSort(QDate(2026, 7, 2))},
                          {"DateMessage", "07/02/26"}, {"Message", "call the bank"}});

    // A journal entry of two lines.
    row("GeneralJournal", {{"strNumber", "0000000001"}, {"DateSort", "20260701"}, {"DateTrans", "07/01/26"},
                           {"DocRef", "GJ-1"}, {"Description", "105 Petty Cash"}, {"Explanation", "float"},
                           {"Amount", "25.00"}});
    // The second line offsets the first, 25.00 against (25.00), so the entry sums to zero. The
    // shared DocRef ties the lines together, and the account stands in Description.
    row("GeneralJournal", {{"strNumber", "0000000002"}, {"DateSort", "20260701"}, {"DateTrans", "07/01/26"},
                           {"DocRef", "GJ-1"}, {"Description", "101 Cash"}, {"Explanation", "float"},
                           {"Amount", "(25.00)"}});
}

} // namespace

// Fixes the program's idea of now at the afternoon of July 3, 2026, the date of the latest seeded
// rows. The daily message counts as yesterday's only against this date, so moving the clock means
// moving the seeded dates too.
void setWalkClock() { us::setNow(QDateTime(QDate(2026, 7, 3), QTime(14, 5, 7))); }

// Returns the path of the seeded database, or an empty string on failure. The work is done once
// per process, and a failure is remembered rather than tried again. The error pointer may be null;
// otherwise it is always written, and is cleared on success. Callers should copy the file and
// leave the template unchanged, since later calls hand out the same one.
QString templateCompany(QString* error)
{
    // QTemporaryDir deletes its folder when destroyed, so it is static: a local one would take the
    // database away as soon as the function returned.
    static std::unique_ptr<QTemporaryDir> folder;
    static QString made;
    static QString failed;
    if (!made.isEmpty() || !failed.isEmpty()) {
        if (error)
            *error = failed;
        return made;
    }
    folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("DB.mdb"));
    const auto created = database::createCompanyDatabase(path);
    if (!created.ok()) {
        failed = created.error;
    } else {
        data::Connection db = data::Connection::openFile(path);
        // The rows go in as one transaction, committed before the books are checked.
        db.begin();
        seed(db);
        db.commit();
        QStringList faults;
        for (const test::BooksFault& f : test::booksFaults(db))
            faults << f.text();
        // The connection is closed before the path is handed out, because callers copy the
        // database as a plain file.
        db.close();
        // The path is kept only if the check found nothing. A slip in the seeded rows therefore
        // stops every walk with the list of broken rules, instead of surfacing later as an odd
        // figure in one of them.
        if (!faults.isEmpty())
            failed = QStringLiteral("the walk's company breaks the books' rules:\n") + faults.join(u'\n');
        else
            made = path;
    }
    if (error)
        *error = failed;
    return made;
}

// Turns an existing folder into a program folder with its own copy of the company, so changes made
// in one walk don't reach another. Unlike in templateCompany, error must not be null. A failure
// partway returns false and leaves the files written so far in place.
bool fillProgramFolder(const QString& folder, QString* error)
{
    const QString db = QDir(folder).filePath(QStringLiteral("DB.mdb"));
    const QString from = templateCompany(error);
    if (from.isEmpty())
        return false;
    // QFile::copy doesn't overwrite, so a folder that already holds a DB.mdb fails here.
    if (!QFile::copy(from, db)) {
        *error = QStringLiteral("could not copy the company to ") + db;
        return false;
    }
    // A copied file takes over the permissions of its source, so owner read and write are set
    // explicitly for the walk to be able to change its books.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    const database::DsnWriteResult dsn = database::writeDsnFile(db, folder);
    if (!dsn.ok) {
        *error = dsn.error;
        return false;
    }
    // The account is the one the seeded register rows use, and has to match their BankAccount
    // text. ScrambleText changes the string in place, so the file gets the scrambled form.
    QString account = QStringLiteral("101 Cash");
    app::ScrambleText(account);
    // The second file is tried only if the first was written; either failure gives the same
    // message.
    if (!files::writeLines(QDir(folder).filePath(QStringLiteral("TaxTable.txt")), taxTable())
        || !files::writeText(QDir(folder).filePath(QStringLiteral("LXZ2WDNI.dat")), account)) {
        *error = QStringLiteral("could not write the program folder's files");
        return false;
    }
    return true;
}

} // namespace qm::walk
