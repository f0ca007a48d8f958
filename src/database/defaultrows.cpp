/*
 * Builds, in memory, the rows a new company database starts with; nothing here opens or writes a
 * database. defaultRows is the entry point: it fills the company record, asks defaultChart for the
 * accounts and turns four text arrays into numbered lookup rows through appendLookup. defaultChart
 * stores no type or category in its table but derives both from the account number with
 * accountRange, the same function that classifies any account text. The table of ranges is the
 * only state kept between calls; it is built on first use and not changed afterwards.
 */
#include "database/defaultrows.h"

#include "platform/usformat.h"

#include <QLatin1String>

#include <iterator>

namespace qm::database {

namespace {

// One line of the chart as it stands in the constant tables. Type and category are left out
// because defaultChart works them out from the number.
struct ChartEntry {
    // Kept as text so that "122.1" is stored exactly as written; accountRange turns it into a
    // number only to compare it.
    const char* number;
    const char* description;
};

// Apostrophes are already backquotes, as every stored text has them.
const ChartEntry kChart[] = {
    {"101", "Cash"},
    {"102", "Bank Account"},
    {"103", "Undeposited Funds"},
    {"104", "Holding Account"},
    {"105", "Petty Cash"},
    {"121", "Notes Receivable"},
    {"122", "Accounts Receivable"},
    {"122.1", "Allowance for Bad Debts"},
    {"123", "Interest Receivable"},
    {"125", "Common Stock Subscriptions Receivable"},
    {"126", "Preferred Stock Subscriptions Receivable"},
    {"131", "Merchandise Inventory"},
    {"132", "Raw Materials"},
    {"133", "Work is Process"},
    {"134", "Finished Goods"},
    {"141", "Supplies"},
    {"142", "Office Supplies"},
    {"144", "Food Supplies"},
    {"145", "Prepaid Insurance"},
    {"153", "Bond Sinking Fund"},
    {"161", "Land"},
    {"162", "Natural Resources"},
    {"162.1", "Accumulated Depletion"},
    {"171", "Buildings"},
    {"171.1", "Accumulated Depreciation - Buildings"},
    {"181", "Office Equipment"},
    {"181.1", "Accumulated Depreciation - Office Equipment"},
    {"182", "Office Furniture"},
    {"182.1", "Accumulated Depreciation - Office Furniture"},
    {"183", "Athletic Equipment"},
    {"183.1", "Accumulated Depreciation - Athletic Equipment"},
    {"184", "Tennis Facilities"},
    {"184.1", "Accumulated Depreciation - Tennis Facilities"},
    {"185", "Delivery Equipment"},
    {"185.1", "Accumulated Depreciation - Delivery Equipment"},
    {"186", "Exercise Equipment"},
    {"186.1", "Accumulated Depreciation - Exercise Equipment"},
    {"187", "Computer Equipment"},
    {"187.1", "Accumulated Depreciation - Computer Equipment"},
    {"191", "Patents"},
    {"192", "Copyrights"},
    {"193", "Organization Costs"},
    {"201", "Notes Payable"},
    {"201.1", "Discount on Notes Payable"},
    {"202", "Accounts Payable"},
    {"203", "United Way Contribution Payable"},
    {"204", "Income Tax Payable"},
    {"205", "Common Dividends Payable"},
    {"206", "Preferred Dividends Payable"},
    {"207", "Interest Payable"},
    {"211", "Employee Income Tax Payable"},
    {"212", "Social Security Tax Payable"},
    {"213", "Medicare Tax Payable"},
    {"215", "City Earnings Tax Payable"},
    {"216", "Health Ins Premiums Payable"},
    {"217", "Credit Union Payable"},
    {"218", "401K Savings Bond Deductions Payable"},
    {"219", "Wages Payable"},
    {"221", "FUTA Tax Payable"},
    {"222", "SUTA Tax Payable"},
    {"223", "Workers` Compensation Ins Payable"},
    {"224", "State Payroll Taxes Payable"},
    {"225", "Local Payroll Taxes Payable"},
    {"226", "Other Taxes Payable"},
    {"227", "Employee Benefits Payable"},
    {"231", "Sales Tax Payable"},
    {"241", "Unearned Subscription Revenue"},
    {"242", "Current Portion of Mortgage Payable"},
    {"251", "Mortgage Payable"},
    {"252", "Bonds Payable"},
    {"252.1", "Discount on Bonds Payable"},
    {"253", "Premium on Bonds Payable"},
    {"311", "Owner`s, Capital"},
    {"312", "Owner`s, Drawing"},
    {"313", "Income Summary"},
    {"321", "Common Stock"},
    {"321.1", "Common Treasury Stock"},
    {"322", "Paid in Capital in Excess of Par/Stated Value - Common Stock"},
    {"323", "Preferred Stock"},
    {"323.1", "Preferred Treasury Stock"},
    {"323.2", "Discount on Preferred Stock"},
    {"324", "Paid in Capital in Excess of Par/Stated Value - Preferred Stock"},
    {"325", "Retained Earnings"},
    {"326", "Retained Earnings Appropriated for . . ."},
    {"327", "Common Stock Subscribed"},
    {"328", "Preferred Stock Subscribed"},
    {"329", "Paid in Capital from Sale of Treasury Stock"},
    {"401", "Sales"},
    {"401.1", "Sales Returns and Allowances"},
    {"401.2", "Sales Discounts"},
    {"402", "Boarding and Grooming Revenue"},
    {"403", "Subscriptions Revenue"},
    {"411", "Interest Revenue"},
    {"412", "Rent Revenue"},
    {"413", "Subscriptions Revenue"},
    {"414", "Sinking Fund Earnings"},
    {"415", "Uncorrectable Accounts Recovered"},
    {"416", "Gain on Sale/Exchange of Equipment"},
    {"417", "Gain on Bonds Redeemed"},
    {"501", "Purchases"},
    {"501.1", "Purchases Returns and Allowances"},
    {"501.2", "Purchases Discounts"},
    {"502", "Freight-In"},
    {"504", "Overhead"},
    {"505", "Cost of Goods Sold"},
    {"511", "Wages and Salaries Expense"},
    {"512", "Advertising Expense"},
    {"513", "Bank Credit Card Expense"},
    {"514", "Store Supplies Expense"},
    {"515", "Travel and Entertainment Expense"},
    {"516", "Cash Short and Over"},
    {"519", "Depreciation Expense - Store Equipment and Fixtures"},
    {"521", "Rent Expense"},
    {"522", "Office Salaries Expense"},
    {"523", "Office Supplies Expense"},
    {"524", "Other Supplies: Food Supplies Expense"},
    {"525", "Telephone Expense"},
    {"526", "Transportation/Automobile Expense"},
    {"527", "Collection Expense"},
    {"528", "Inventory Short and Over"},
    {"529", "Loss on Write Down of Inventory"},
    {"530", "Payroll Taxes Expense"},
    {"531", "Workers` Compensation Ins Expense"},
    {"532", "Bad Debt Expense"},
    {"533", "Electricity Expense, Utilities Expense"},
    {"534", "Charitable Contributions Expense"},
    {"535", "Insurance Expense"},
    {"536", "Postage Expense"},
    {"537", "Repair Expense"},
    {"538", "Automobile Expense"},
    {"540", "Depreciation Expense - Building"},
    {"541", "Depreciation Expense - Equipment"},
    {"542", "Depreciation Expense - Other Equipment"},
    {"543", "Depletion Expense"},
    {"544", "Patent Amortization"},
    {"545", "Amortization of Organization Costs"},
    {"549", "Miscellaneous Expense"},
    {"551", "Interest Expense"},
    {"552", "Loss on Discarded Equipment"},
    {"553", "Loss on Sale/Exchange of Equipment"},
    {"554", "Loss on Bonds Redeemed"},
    {"555", "Income Tax Expense"},
    {"556", "Other Tax Expense"},
    {"557", "Employee Benefit Expense"},
};

// frmDBSetup's wording of three accounts.
const ChartEntry kSetupWording[] = {
    {"218", "401K Deductions Payable"},
    {"223", "Workers Compensation Ins Payable"},
    {"531", "Workers Compensation Ins Expense"},
};

// The position in this array becomes the stored number, so "President" is 00001 and "Service
// Technician" 00008. Add new texts at the end: one put in the middle would shift the numbers of
// those after it in databases created from then on.
const char* const kPositions[] = {
    "President",     "Vice-President", "Owner",       "Office Manager",
    "Secretary",     "Sales Manager",  "Salesperson", "Service Technician",
};

// Numbered by position like kPositions: "Cash" is 00002 and "Check" 00003.
const char* const kPaymentMethods[] = {
    "American Express", "Cash",  "Check", "Debit Card",    "Discover",
    "MasterCard",       "Other", "Visa",  "Western Union",
};

// "2%-10/Net 30" twice, under 00002 and 00006, as every company starts.
const char* const kPurchaseTerms[] = {
    "10%-10/Net 30", "2%-10/Net 30", "2%-15/Net 30",
    "2%-15/Net 45",  "5%-10/Net 30", "2%-10/Net 30",
};

// Numbered by position as well: "COD" is 00002 and "Courier" 00003.
const char* const kShippingMethods[] = {
    "Airborne", "COD", "Courier", "FedEx", "Freight", "Pick Up", "RPS", "US Mail", "UPS",
};

// Each range starts where the one before it ends, so from 100 up to, but not including, 600 there
// is no gap and no overlap, and a number matches exactly one entry. Keep it so when splitting a
// range: accountRange takes the first match, so an overlap would hide the later entry, and a gap
// would leave accounts without a type.
QList<AccountRange> makeRanges()
{
    const QString assets = QStringLiteral("ASSETS");
    const QString liab = QStringLiteral("LIABILITIES");
    // Written with a backquote for the apostrophe, like the descriptions in the chart. The 300 to
    // 400 range uses this same text for both type and category.
    const QString equity = QStringLiteral("OWNER`S EQUITY");
    const QString rev = QStringLiteral("REVENUES");
    const QString exp = QStringLiteral("OPERATING EXPENSES");
    return {
        {100, 120, assets, QStringLiteral("CASH RELATED ACCOUNTS")},
        {120, 130, assets, QStringLiteral("RECEIVABLES")},
        {130, 140, assets, QStringLiteral("INVENTORIES")},
        {140, 150, assets, QStringLiteral("PREPAID ITEMS")},
        {150, 160, assets, QStringLiteral("LONG-TERM INVESTMENTS")},
        {160, 170, assets, QStringLiteral("LAND")},
        {170, 180, assets, QStringLiteral("BUILDINGS")},
        {180, 190, assets, QStringLiteral("EQUIPMENT")},
        {190, 200, assets, QStringLiteral("INTANGIBLES")},
        {200, 210, liab, QStringLiteral("SHORT-TERM PAYABLES")},
        {210, 220, liab, QStringLiteral("EMPLOYEE PAYROLL RELATED PAYABLES")},
        {220, 230, liab, QStringLiteral("EMPLOYER PAYROLL RELATED PAYABLES")},
        {230, 240, liab, QStringLiteral("SALES TAX")},
        {240, 250, liab,
         QStringLiteral("DEFERRED REVENUES AND CURRENT PORTION OF LONG-TERM DEBT")},
        {250, 300, liab, QStringLiteral("LONG-TERM LIABILITIES")},
        {300, 400, equity, equity},
        {400, 410, rev, QStringLiteral("OPERATING REVENUES")},
        {410, 500, rev, QStringLiteral("OTHER REVENUES")},
        {500, 510, exp, QStringLiteral("COST OF GOODS SOLD")},
        {510, 520, exp, QStringLiteral("SELLING EXPENSES")},
        {520, 550, exp, QStringLiteral("GENERAL AND ADMINISTRATIVE EXPENSES")},
        {550, 600, exp, QStringLiteral("OTHER EXPENSES")},
    };
}

// Appends one row per text, numbered from 1 in array order and padded with zeros to five digits:
// index 0 gives "00001" and index 8 gives "00009". N is deduced from the array itself, so a longer
// or shorter array needs no count changed here. It takes only true arrays, since a plain pointer
// would have lost its length.
template <std::size_t N>
void appendLookup(QList<DefaultRow>& rows, const QString& table, const QString& column,
                  const char* const (&texts)[N])
{
    // The number column has the same name in all four lookup tables; only the text column differs
    // and comes from the caller.
    const QStringList columns{QStringLiteral("strNumber"), column};
    for (std::size_t i = 0; i < N; ++i)
        rows.append({table, columns,
                     {QStringLiteral("%1").arg(int(i) + 1, 5, 10, QLatin1Char('0')),
                      QString::fromUtf8(texts[i])}});
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const QList<AccountRange>& accountRanges()
{
    static const QList<AccountRange> ranges = makeRanges();
    return ranges;
}

// Reads the leading number and looks it up in the ranges. "401.1 Sales Returns and Allowances" is
// cut to "401.1", read as 401.1 and found in 400 to 410, which gives REVENUES and OPERATING
// REVENUES. The result is a copy and does not depend on the text passed in.
std::optional<AccountRange> accountRange(const QString& accountText)
{
    // Trimming comes first; otherwise a leading blank would be taken for the end of the number and
    // leave nothing to read.
    QStringView number = QStringView(accountText).trimmed();
    const qsizetype blank = number.indexOf(u' ');
    // Without a blank the whole text has to be a number, as it is for the entries of kChart.
    if (blank >= 0)
        number = number.left(blank);
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The upper bound is excluded and the value keeps its fraction, so 199.5 still belongs to 190
    // to 200 while 200 opens the liabilities. Comparing with an inclusive 199 would lose such
    // sub-accounts.
    for (const AccountRange& r : accountRanges())
        if (value >= r.from && value < r.to)
            return r;
    return std::nullopt;
}

// Goes through kChart in its order, swaps in the other wording where the variant asks for it, and
// adds type and category from accountRange. For "101" that gives ASSETS and CASH RELATED ACCOUNTS
// with "Cash". Both variants return the same numbers in the same order; only descriptions can
// differ.
QList<DefaultAccount> defaultChart(ChartVariant variant)
{
    QList<DefaultAccount> chart;
    chart.reserve(int(std::size(kChart)));
    for (const ChartEntry& e : kChart) {
        QString description = QString::fromUtf8(e.description);
        if (variant == ChartVariant::Setup)
            for (const ChartEntry& w : kSetupWording)
                if (qstrcmp(w.number, e.number) == 0)
                    description = QString::fromUtf8(w.description);
        const QString number = QString::fromLatin1(e.number);
        // Every default number lies in a range; the tests hold the table to it.
        const auto range = accountRange(number);
        // An account that no range covered would still be added, with empty type and category,
        // rather than dropped.
        chart.append({number, range ? range->type : QString(),
                      range ? range->category : QString(), description});
    }
    return chart;
}

// Produces the text to hand to defaultRows as dateCreated.
QString creationDateText(const QDate& date)
{
    return us::displayDate(date);
}

// Puts the tables together in a fixed order, each table's rows side by side. dateCreated is copied
// into two rows as it is, without a check of its form, so the caller has to pass it already
// formatted.
QList<DefaultRow> defaultRows(const QString& dateCreated, ChartVariant variant)
{
    QList<DefaultRow> rows;
    // Company fields not yet known hold a single space, not an empty text.
    const QString blank = QStringLiteral(" ");

    DefaultRow company{QStringLiteral("Company"),
                       {QStringLiteral("DateCreated"), QStringLiteral("CompanyName"),
                        QStringLiteral("CompanyName2"), QStringLiteral("Address1"),
                        QStringLiteral("Address2"), QStringLiteral("City"),
                        QStringLiteral("StateProvince"), QStringLiteral("Country"),
                        QStringLiteral("PostalCode"), QStringLiteral("PhoneMain"),
                        QStringLiteral("PhoneOffice"), QStringLiteral("PhoneFax"),
                        QStringLiteral("Email"), QStringLiteral("WebSiteURL"),
                        QStringLiteral("EIN"), QStringLiteral("CoType"),
                        QStringLiteral("AccntMeth")},
                       {}};
    // Walks the column names so that values ends up with one entry per column in the same order. A
    // new column needs only its name in the list above and gets a blank. DateCreated and Country
    // are recognised by name, so renaming either there without changing the test here would turn
    // its value into a blank.
    for (const QString& c : company.columns) {
        if (c == QLatin1String("DateCreated"))
            company.values << dateCreated;
        else if (c == QLatin1String("Country"))
            company.values << QStringLiteral("USA");
        else
            company.values << blank;
    }
    rows.append(company);

    // The order has to match the values built in the loop below: number, type, category,
    // description. Names and values are paired by position only.
    const QStringList chartColumns{QStringLiteral("AccountNumber"), QStringLiteral("AccountType"),
                                   QStringLiteral("AccountCategory"),
                                   QStringLiteral("AccountDescription")};
    for (const DefaultAccount& a : defaultChart(variant))
        rows.append({QStringLiteral("ChartofAccounts"), chartColumns,
                     {a.number, a.type, a.category, a.description}});

    appendLookup(rows, QStringLiteral("EmployeePositions"), QStringLiteral("Position"),
                 kPositions);
    // Carries the same date text as the company row, so the two agree within one creation.
    rows.append({QStringLiteral("LogInMessage"),
                 {QStringLiteral("DateCreated"), QStringLiteral("LogInMessage")},
                 {dateCreated, QStringLiteral("Log In Message")}});
    appendLookup(rows, QStringLiteral("PaymentMethods"), QStringLiteral("PaymentMethod"),
                 kPaymentMethods);
    appendLookup(rows, QStringLiteral("PurchaseTerms"), QStringLiteral("PurchaseTerm"),
                 kPurchaseTerms);
    appendLookup(rows, QStringLiteral("ShippingMethods"), QStringLiteral("ShippingMethod"),
                 kShippingMethods);
    return rows;
}

} // namespace qm::database
