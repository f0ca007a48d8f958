/*
 * Holds the company database's table definitions as data and derives the rest from them: searches
 * by name, column widths, and the SQL that builds the empty schema. findTable and columnWidth
 * search the companyTables list, and schemaStatements walks it by default. lookupIndexes joins the
 * list with kLookups to decide which indexes exist. Two smaller lists say where other rows refer
 * to an employee's number or an account's text. Their table and column names are plain strings
 * that nothing here checks against the definitions, so a rename has to be made in each place.
 */
#include "database/schema.h"

namespace qm::database {

namespace {


// Columns besides strNumber that rows are looked up by: the header link of
// item rows and deposit items, the journal entry of a journal row, and the
// chart's key.
struct Lookup {
    const char* table;
    // Must be a column other than strNumber, which lookupIndexes adds by itself: a repeat would
    // give two indexes one name, and the second CREATE INDEX would fail.
    const char* column;
};
// One row per extra index. InvoiceItems and VendorInvoiceItems share the column name
// InvoiceNumber, and SQLite index names are unique across the database, not per table, so the
// index name carries the table as well.
const Lookup kLookups[] = {
    {"BankDeposits", "BankTrans"},
    {"ChartofAccounts", "AccountNumber"},
    {"CreditMemoItems", "CreditMemo"},
    {"GeneralJournal", "DocRef"},
    {"InvoiceItems", "InvoiceNumber"},
    {"ReceiptItems", "ReceiptNumber"},
    {"VendorInvoiceItems", "InvoiceNumber"},
    {"VendorPOItems", "PurchaseOrder"},
    {"VendorReturnItems", "VendorReturn"},
};

} // namespace

// Built on the first call and shared after that, so pointers into it stay valid until the program
// exits. Each entry is a table name, then its columns as name and width. Widths belong to the
// table, not to the column name: strNumber is 10 in Invoices, 5 in PaymentMethods and 4 in
// BankDeposits. ChartofAccounts, Company and LogInMessage have no strNumber at all. Inserting or
// moving a column shifts the positions that columnIndex returns.
const QList<data::TableDef>& companyTables()
{
    // clang-format off
    static const QList<data::TableDef> tables = {
        {"BankDeposits",
         {{"BankTrans", 10}, {"strNumber", 4}, {"BankAccount", 72}, {"DateSort", 10},
          {"DateTrans", 8}, {"DocRef", 24}, {"Payee", 72}, {"Account", 72},
          {"PaymentMethod", 24}, {"AuthorNumber", 24}, {"Amount", 16}}},
        {"BankTrans",
         {{"strNumber", 10}, {"BankTrans", 14}, {"BankAccount", 32}, {"Type", 1},
          {"DateSort", 10}, {"DateTrans", 8}, {"NumberTrans", 24}, {"VendorInvoice", 24},
          {"Payee", 72}, {"Address1", 72}, {"Address2", 72}, {"City", 72}, {"StateProvince", 72},
          {"PostalCode", 24}, {"Account", 72}, {"Notes", 72}, {"Reconcile", 1}, {"Payment", 16},
          {"Deposit", 16}, {"AmountSort", 16}, {"Balance", 16}}},
        {"ChartofAccounts",
         {{"AccountNumber", 24}, {"AccountType", 72}, {"AccountCategory", 72},
          {"AccountDescription", 72}}},
        {"Company",
         {{"DateCreated", 8}, {"CompanyName", 72}, {"CompanyName2", 72}, {"Address1", 72},
          {"Address2", 72}, {"City", 72}, {"StateProvince", 72}, {"Country", 72},
          {"PostalCode", 24}, {"PhoneMain", 24}, {"PhoneOffice", 24}, {"PhoneFax", 24},
          {"Email", 72}, {"WebSiteURL", 72}, {"EIN", 24}, {"CoType", 19}, {"AccntMeth", 14}}},
        {"CreditMemos",
         {{"strNumber", 10}, {"CreditMemo", 14}, {"DateSort", 10}, {"DateCreated", 8},
          {"CustomerName", 72}, {"Address", 72}, {"City", 72}, {"StateProvince", 72},
          {"PostalCode", 72}, {"Country", 72}, {"PhoneNumber", 24}, {"Invoice", 24},
          {"SubTotal", 16}, {"Discount", 16}, {"Shipping", 16}, {"SalesTax", 16},
          {"TotalAmnt", 16}, {"ReceivedBy", 24}, {"Notes", 254}}},
        {"CreditMemoItems",
         {{"CreditMemo", 10}, {"strNumber", 10}, {"DateSort", 10}, {"DateItem", 8},
          {"ItemName", 72}, {"ItemNumber", 24}, {"Description", 72}, {"Quantity", 16},
          {"UnitPrice", 16}, {"Amount", 16}}},
        {"Customers",
         {{"strNumber", 10}, {"CustomerName", 72}, {"ContactName1", 72}, {"ContactName2", 72},
          {"Address1", 72}, {"Address2", 72}, {"City", 72}, {"StateProvince", 72},
          {"Country", 72}, {"PostalCode", 24}, {"PhoneMain", 24}, {"PhoneOffice", 24},
          {"PhoneFax", 24}, {"Email", 72}, {"WebSiteURL", 72}, {"Notes", 254}}},
        {"DailyMessages",
         {{"strNumber", 10}, {"DateSort", 10}, {"DateMessage", 8}, {"Message", 254}}},
        {"DepartmentNames",
         {{"strNumber", 5}, {"Department", 24}}},
        {"Employees",
         {{"strNumber", 10}, {"LastName", 72}, {"FirstName", 72}, {"MiddleName", 72},
          {"PositionTitle", 24}, {"Address1", 72}, {"Address2", 72}, {"City", 72},
          {"StateProvince", 72}, {"PostalCode", 24}, {"Country", 72}, {"PhoneHome", 24},
          {"PhoneOffice", 24}, {"PhoneCell", 24}, {"PhoneFax", 24}, {"Email", 72},
          {"SSNumber", 24}, {"DateOfBirth", 8}, {"UserName", 24},
          // Holds a salted hash, never the clear text, hence wider than 24.
          {"Password", 128},
          {"Active", 3}, {"Administration", 3}, {"Accounting", 3}, {"DateHired", 8},
          {"DateReleased", 8}, {"EmpoyeeType", 22}, {"MarriageStat", 7}, {"Allowances", 1},
          {"HourlyRate", 6}, {"OvertimeRate", 6}, {"PayPeriod", 11}, {"BasePay", 10},
          {"BasePayChk", 1}, {"CommissionChk", 1}, {"BonusChk", 1}, {"EICAdvanceChk", 1},
          {"FICAChk", 1}, {"FedIncomeTaxChk", 1}, {"StateIncomeTaxChk", 1},
          {"LocalIncomeTaxChk", 1}, {"OtherDeductionsChk", 1}, {"K401planChk", 1},
          {"ChildCareChk", 1}, {"DentalChk", 1}, {"MedicalChk", 1}, {"MedicalReimbChk", 1},
          {"OtherContribChk", 1}}},
        {"EmployeePositions",
         {{"strNumber", 5}, {"Position", 24}}},
        {"GeneralJournal",
         {{"strNumber", 10}, {"DateSort", 10}, {"DateTrans", 8}, {"DocRef", 24},
          {"Description", 72}, {"Explanation", 72}, {"AmountSort", 16}, {"Amount", 16}}},
        {"Invoices",
         {{"strNumber", 10}, {"Invoice", 14}, {"DateSort", 10}, {"DateCreated", 8},
          {"CustomerName", 72}, {"Address", 72}, {"City", 72}, {"StateProvince", 72},
          {"PostalCode", 72}, {"Country", 72}, {"PhoneNumber", 24}, {"ShipName", 72},
          {"ShipAddress", 72}, {"ShipCity", 72}, {"ShipStateProvince", 72},
          {"ShipPostalCode", 72}, {"ShipCountry", 72}, {"ShipPhoneNumber", 24}, {"PONumber", 24},
          {"PurchaseTerms", 24}, {"ShippingMethod", 24}, {"SubTotal", 16}, {"Discount", 16},
          {"Shipping", 16}, {"SalesTax", 16}, {"TotalAmnt", 16}, {"TotalPaid", 16},
          {"TotalDue", 16}, {"ReceivedBy", 24}, {"Notes", 254}}},
        {"InvoiceItems",
         {{"InvoiceNumber", 10}, {"strNumber", 10}, {"DateSort", 10}, {"DateItem", 8},
          {"ItemName", 72}, {"ItemNumber", 24}, {"Description", 72}, {"Quantity", 16},
          {"UnitPrice", 16}, {"Amount", 16}}},
        {"ItemCategories",
         {{"strNumber", 5}, {"Category", 24}}},
        {"Items",
         {{"strNumber", 10}, {"ItemName", 72}, {"ItemNumber", 24}, {"Category", 24},
          {"Description", 72}, {"UnitPrice", 16}}},
        {"LogInMessage",
         {{"DateCreated", 8}, {"LogInMessage", 254}}},
        {"Paychecks",
         {{"strNumber", 10}, {"BankNumber", 10}, {"BankAccount", 72}, {"DateSort", 8},
          {"DatePaycheck", 8}, {"DateFrom", 8}, {"DateTo", 8}, {"EmployeeNumber", 10},
          {"Employee", 72}, {"Address1", 72}, {"Address2", 72}, {"City", 72},
          {"StateProvince", 72}, {"PostalCode", 24}, {"Notes", 72}, {"NumberTrans", 24},
          {"Amount", 10}, {"HourlyRate", 6}, {"HourlyHours", 6}, {"HourlyAmount", 10},
          {"OvertimeRate", 6}, {"OvertimeHours", 6}, {"OvertimeAmount", 10}, {"BasePay", 10},
          {"Commission", 10}, {"Bonus", 10}, {"EICAdvance", 10}, {"FICA", 10},
          {"FedIncomeTax", 10}, {"StateIncomeTax", 10}, {"LocalIncomeTax", 10},
          {"OtherDeductions", 10}, {"K401plan", 10}, {"ChildCare", 10}, {"Dental", 10},
          {"Medical", 10}, {"MedicalReimb", 10}, {"OtherContrib", 10}, {"GrossWages", 10},
          {"TaxContrib", 10}, {"NetWages", 10}}},
        {"Payee",
         {{"strNumber", 10}, {"Payee", 72}, {"Address1", 72}, {"Address2", 72}, {"City", 72},
          {"StateProvince", 72}, {"PostalCode", 24}}},
        {"PaymentMethods",
         {{"strNumber", 5}, {"PaymentMethod", 24}}},
        {"PurchaseTerms",
         {{"strNumber", 5}, {"PurchaseTerm", 24}}},
        {"Receipts",
         {{"strNumber", 10}, {"Receipt", 14}, {"DateSort", 10}, {"DateCreated", 8},
          {"CustomerName", 72}, {"Address", 72}, {"City", 72}, {"StateProvince", 72},
          {"PostalCode", 72}, {"Country", 72}, {"PhoneNumber", 24}, {"ReceiptType", 18},
          {"Invoice", 24}, {"PaymentMethod", 24}, {"PaymentName", 24}, {"AuthorNumber", 24},
          {"ExpireDate", 8}, {"SubTotal", 16}, {"Discount", 16}, {"Shipping", 16},
          {"SalesTax", 16}, {"TotalAmnt", 16}, {"ReceivedBy", 24}, {"Notes", 254},
          {"Undeposited", 3}}},
        {"ReceiptItems",
         {{"ReceiptNumber", 10}, {"strNumber", 10}, {"DateSort", 10}, {"DateItem", 8},
          {"ItemName", 72}, {"ItemNumber", 24}, {"Description", 72}, {"Quantity", 16},
          {"UnitPrice", 16}, {"Amount", 16}}},
        {"ShippingMethods",
         {{"strNumber", 5}, {"ShippingMethod", 24}}},
        {"VendorInvoices",
         {{"strNumber", 10}, {"Invoice", 14}, {"DateSort", 10}, {"DateCreated", 8},
          {"VendorName", 72}, {"Address", 72}, {"City", 72}, {"StateProvince", 72},
          {"PostalCode", 72}, {"Country", 72}, {"PhoneNumber", 24}, {"ShipName", 72},
          {"ShipAddress", 72}, {"ShipCity", 72}, {"ShipStateProvince", 72},
          {"ShipPostalCode", 72}, {"ShipCountry", 72}, {"ShipPhoneNumber", 72},
          {"VendorInvoice", 24}, {"SalesRep", 24}, {"PurchaseTerms", 24}, {"ShippingMethod", 24},
          {"SubTotal", 16}, {"Discount", 16}, {"Shipping", 16}, {"SalesTax", 16},
          {"TotalAmnt", 16}, {"TotalPaid", 16}, {"TotalDue", 16}, {"ReceivedBy", 24},
          {"Notes", 254}}},
        {"VendorInvoiceItems",
         {{"InvoiceNumber", 10}, {"strNumber", 10}, {"DateSort", 10}, {"DateItem", 8},
          {"ItemName", 72}, {"ItemNumber", 24}, {"Description", 72}, {"Quantity", 16},
          {"UnitPrice", 16}, {"Amount", 16}, {"Account", 72}}},
        {"VendorItemCategories",
         {{"strNumber", 5}, {"Category", 24}}},
        {"VendorItems",
         {{"strNumber", 10}, {"ItemName", 72}, {"ItemNumber", 24}, {"Description", 72},
          {"UnitPrice", 16}, {"Category", 24}, {"Account", 72}}},
        {"VendorPOrders",
         {{"strNumber", 10}, {"PurchaseOrder", 14}, {"DateSort", 10}, {"DateCreated", 8},
          {"VendorName", 72}, {"Address", 72}, {"City", 72}, {"StateProvince", 72},
          {"PostalCode", 72}, {"Country", 72}, {"PhoneNumber", 24}, {"ShipName", 72},
          {"ShipAddress", 72}, {"ShipCity", 72}, {"ShipStateProvince", 72},
          {"ShipPostalCode", 72}, {"ShipCountry", 72}, {"ShipPhoneNumber", 24},
          {"VendorInvoice", 24}, {"SalesRep", 24}, {"PurchaseTerms", 24}, {"ShippingMethod", 24},
          {"SubTotal", 16}, {"Discount", 16}, {"Shipping", 16}, {"SalesTax", 16},
          {"TotalAmnt", 16}, {"TotalPaid", 16}, {"TotalDue", 16}, {"ReceivedBy", 24},
          {"Notes", 254}}},
        {"VendorPOItems",
         {{"PurchaseOrder", 10}, {"strNumber", 10}, {"DateSort", 10}, {"DateItem", 8},
          {"ItemName", 72}, {"ItemNumber", 24}, {"Description", 72}, {"Quantity", 16},
          {"UnitPrice", 16}, {"Amount", 16}, {"Account", 72}}},
        {"VendorReturns",
         {{"strNumber", 10}, {"VendorReturn", 14}, {"DateSort", 10}, {"DateCreated", 8},
          {"VendorName", 72}, {"Address", 72}, {"City", 72}, {"StateProvince", 72},
          {"PostalCode", 72}, {"Country", 72}, {"PhoneNumber", 24}, {"VendorInvoice", 24},
          {"SalesRep", 24}, {"Invoice", 24}, {"SubTotal", 16}, {"Discount", 16},
          {"Shipping", 16}, {"SalesTax", 16}, {"TotalAmnt", 16}, {"ReceivedBy", 24},
          {"Notes", 254}}},
        {"VendorReturnItems",
         {{"VendorReturn", 10}, {"strNumber", 10}, {"DateSort", 10}, {"DateItem", 8},
          {"ItemName", 72}, {"ItemNumber", 24}, {"Description", 72}, {"Quantity", 16},
          {"UnitPrice", 16}, {"Amount", 16}, {"Account", 72}}},
        {"Vendors",
         {{"strNumber", 10}, {"CompanyName", 72}, {"ContactName1", 72}, {"ContactName2", 72},
          {"Address1", 72}, {"Address2", 72}, {"City", 72}, {"StateProvince", 72},
          {"Country", 72}, {"PostalCode", 24}, {"PhoneMain", 24}, {"PhoneOffice", 24},
          {"PhoneFax", 24}, {"Email", 72}, {"WebSiteURL", 72}, {"Notes", 254}}},
    };
    // clang-format on
    return tables;
}

// The result points into the static list, so the caller may keep it and must not delete it. Case
// counts: "Invoices" is found, "invoices" gives nullptr.
const data::TableDef* findTable(QAnyStringView table)
{
    // By reference: the address of a loop copy would dangle once the function returned.
    for (const data::TableDef& t : companyTables())
        if (QAnyStringView(t.name) == table)
            return &t;
    return nullptr;
}

// Ignores case, unlike findTable, so "employees" also gives the one pair Paychecks,
// EmployeeNumber. Any other table gives an empty list, which cardNumberNamed takes as no
// references. A new column that stores a card's number has to be added here, or cardNumberNamed
// will not look at it.
QList<NamingColumn> columnsNamingCard(QAnyStringView cardTable)
{
    if (QAnyStringView::compare(cardTable, QLatin1String("Employees"), Qt::CaseInsensitive) == 0)
        return {{QStringLiteral("Paychecks"), QStringLiteral("EmployeeNumber")}};
    return {};
}

// One entry per column, not per table: BankTrans and BankDeposits appear twice, because each has
// both a BankAccount and an Account column. The list is built on the first call and shared after
// that.
const QList<AccountColumn>& accountColumns()
{
    static const QList<AccountColumn> columns = [] {
        // Takes its arguments in the field order of AccountColumn. All five are strings, so a
        // swapped pair would still compile.
        const auto c = [](const char* place, const char* table, const char* column, const char* box,
                          const char* row) {
            return AccountColumn{QString::fromLatin1(place), QString::fromLatin1(table), QString::fromLatin1(column),
                                 QString::fromLatin1(box), QString::fromLatin1(row)};
        };
        // An empty last argument marks a column shown as a single box of its record; "Line", "Row"
        // or "Deposit item" marks one repeated over several rows.
        return QList<AccountColumn>{
            c("General Journal", "GeneralJournal", "Description", "Account Description", "Line"),
            c("Bank Register", "BankTrans", "BankAccount", "Bank Account", ""),
            c("Bank Register", "BankTrans", "Account", "Account", ""),
            c("Bank Deposits", "BankDeposits", "BankAccount", "Bank Account", "Deposit item"),
            c("Bank Deposits", "BankDeposits", "Account", "Account", "Deposit item"),
            c("Paychecks", "Paychecks", "BankAccount", "Bank Account", ""),
            c("Vendor Invoices", "VendorInvoiceItems", "Account", "Account", "Row"),
            c("Vendor Returns", "VendorReturnItems", "Account", "Account", "Row"),
            c("Purchase Orders", "VendorPOItems", "Account", "Account", "Row"),
            c("Vendor Items", "VendorItems", "Account", "Account", ""),
        };
    }();
    return columns;
}

// Runs one query per naming column and stops at the first that finds a row. With no such column,
// as for Customers, it returns false without using the connection. Values are compared as text, so
// the number must be padded as stored: "2" does not match "0000000002".
bool cardNumberNamed(data::Connection& connection, QAnyStringView cardTable, const QString& number)
{
    // Table and column names cannot be bound as parameters, so they are quoted into the text,
    // while the number is bound to the question mark. LIMIT 1 is enough because only existence
    // matters.
    for (const NamingColumn& c : columnsNamingCard(cardTable))
        if (!connection
                 .query(QStringLiteral("SELECT 1 FROM %1 WHERE (%2 = ?) LIMIT 1")
                            .arg(data::quoteIdentifier(c.table), data::quoteIdentifier(c.column)),
                        {number})
                 .rows.isEmpty())
            return true;
    return false;
}

// Returns a zero-based position: in BankDeposits, BankTrans is 0 and strNumber is 1. Test for -1
// before using it as an index, as columnWidth does.
int columnIndex(const data::TableDef& table, QAnyStringView column)
{
    for (int i = 0; i < table.columns.size(); ++i)
        if (QAnyStringView(table.columns[i].name) == column)
            return i;
    return -1;
}

// Finds the table first, then the column in it: Invoices.Notes gives 254, Invoices.Memo gives 0.
// No column in the list has width 0, so 0 can only mean an unknown name, not a real limit.
int columnWidth(QAnyStringView table, QAnyStringView column)
{
    const data::TableDef* t = findTable(table);
    if (!t)
        return 0;
    const int i = columnIndex(*t, column);
    return i < 0 ? 0 : t->columns[i].width;
}

// Entry i belongs to table.columns[i]; DepartmentNames gives strNumber, Department.
QStringList columnNames(const data::TableDef& table)
{
    QStringList names;
    names.reserve(table.columns.size());
    for (const data::Column& c : table.columns)
        names << c.name;
    return names;
}

QString createTableStatement(const data::TableDef& table)
{
    // The data layer's form: TEXT affinity keeps numeric-looking values as
    // text, NOCASE compares ignoring ASCII case, and length() of NULL passes,
    // so a column that an insert leaves unset is allowed.
    return data::createTableSql(table);
}

// Gives each table its strNumber index first, then its match from kLookups. InvoiceItems gets
// ix_InvoiceItems_strNumber and ix_InvoiceItems_InvoiceNumber; ChartofAccounts, with no strNumber,
// gets only ix_ChartofAccounts_AccountNumber; Company gets none. The full list yields 30 plus 9,
// so 39 indexes. A shorter list works too, as kLookups rows for absent tables are passed over.
QList<IndexDef> lookupIndexes(const QList<data::TableDef>& tables)
{
    QList<IndexDef> out;
    // A column the table lacks is skipped without an error. That suits the tables with no
    // strNumber, but a misspelled column in kLookups would lose its index just as silently.
    auto add = [&out](const data::TableDef& t, const QString& column) {
        if (columnIndex(t, column) >= 0)
            out.append({QStringLiteral("ix_%1_%2").arg(t.name, column), t.name, column});
    };
    for (const data::TableDef& t : tables) {
        add(t, QStringLiteral("strNumber"));
        for (const Lookup& l : kLookups)
            if (t.name == QLatin1String(l.table))
                add(t, QString::fromLatin1(l.column));
    }
    return out;
}

// Quoting aside, this gives CREATE INDEX ix_Items_strNumber ON Items (strNumber) WHERE strNumber
// IS NOT NULL. The index is not UNIQUE, so repeated keys are accepted, and without IF NOT EXISTS a
// second run on the same database fails.
QString createIndexStatement(const IndexDef& index)
{
    // Partial on IS NOT NULL: "col = ?" still uses it, and rows with equal
    // keys come out in stored order as from the table; a query with no
    // condition on the column never scans it, so it keeps the stored order.
    const QString col = data::quoteIdentifier(index.column);
    // One arg call takes all three values: it fills %3 in both places and does not search the
    // inserted text for further place marks, as chained calls would.
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3) WHERE %3 IS NOT NULL")
        .arg(data::quoteIdentifier(index.name), data::quoteIdentifier(index.table), col);
}

// Only builds the list; nothing is run here. Callers must keep the order when they execute it.
QStringList schemaStatements(const QList<data::TableDef>& tables)
{
    QStringList sql;
    for (const data::TableDef& t : tables)
        sql << createTableStatement(t);
    // CREATE INDEX fails on a table that does not exist yet, so these follow all the tables. They
    // come from the same list, so a partial schema gets no index on an absent table.
    for (const IndexDef& i : lookupIndexes(tables))
        sql << createIndexStatement(i);
    // Added once for the whole schema, ahead of the statements made for each table.
    sql << data::rowidTopTableSql();
    for (const data::TableDef& t : tables)
        sql << data::rowIdentityStatements(t.name);
    return sql;
}

} // namespace qm::database
