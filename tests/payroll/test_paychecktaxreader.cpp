/*
 * Checks that the paycheck's scan of the tax table agrees with the shared scan for the same table,
 * filing status and wage. Compile-time checks first tie the types of the two together, then the
 * test runs both scans on one small table and compares them field by field. What the paycheck's
 * scan adds, whether the status has a bracket and where its first one starts, is held against
 * fixed values.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "payroll/paycheckcalc.h"
#include "setup/taxtable.h"

using namespace qm::payroll;
using qm::Money;

namespace {

// The parsed result is dereferenced at once, so pass only text that is a valid amount.
Money money(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// The paycheck reads TaxTable.txt with the one reader the tax table window
// checks downloads with, so both agree on every line.
static_assert(std::is_same_v<TaxBracket, qm::setup::Bracket>);
static_assert(std::is_base_of_v<qm::setup::PaycheckScan, TaxScan>);

TEST(PaycheckTaxReader, ScanIsTheSharedPassPlusTheFirstBracket)
{
    const QStringList table = {
        "01/01/2026",
        "FICA|SSTax|0.062",
        "FICA|SSTaxBase|0.9",
        "FedWith|Weekly|60.00",
        "FedWith|Single|Weekly|51|198|0|0.10",
        "FedWith|Single|Weekly|198|653|14.70|0.15",
        "FICA|MedTax|0.0145",
        "FedWith|Single|Weekly|653|1533|82.95|0.25",
        "FedWith|Married|Weekly|164|519|0|0.10",
    };
    struct Case {
        const char* status;
        const char* gross;
        bool any;
        // Lower limit of the first bracket listed for the status, whatever the gross: 80 and 5000
        // both give 51.
        const char* firstOver;
    };
    // One weekly allowance of 60.00 comes off the gross before the search, so 80 is looked up as
    // 20, below the 51 where the brackets start.
    const Case cases[] = {
        {"Single", "80", true, "51"},    // below every bracket
        {"Single", "400", true, "51"},
        {"Single", "5000", true, "51"},  // above every bracket
        {"Married", "300", true, "164"},
        {"Head", "300", false, "0"},     // no bracket of the status
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.gross);
        const TaxScan s = scanTaxTable(table, c.status, "Weekly", money(c.gross), 1);
        const qm::setup::PaycheckScan shared =
            qm::setup::scanForPaycheck(table, c.status, "Weekly", money(c.gross), 1);
        // The paycheck's scan has two flags, held and stopped, and both must equal the one flag of
        // the shared scan.
        EXPECT_EQ(s.held, shared.stopped);
        EXPECT_EQ(s.stopped, shared.stopped);
        EXPECT_EQ(s.ssTax, shared.ssTax);
        EXPECT_EQ(s.ssTaxBase, shared.ssTaxBase);
        EXPECT_EQ(s.medTax, shared.medTax);
        EXPECT_EQ(s.allowance, shared.allowance);
        EXPECT_EQ(s.searchWage, shared.searchWage);
        EXPECT_EQ(s.bracket.over, shared.bracket.over);
        EXPECT_EQ(s.bracket.butNotOver, shared.bracket.butNotOver);
        EXPECT_EQ(s.bracket.baseTax, shared.bracket.baseTax);
        EXPECT_EQ(s.bracket.rate, shared.bracket.rate);
        EXPECT_EQ(s.anyBracket, c.any);
        EXPECT_EQ(s.firstOver, money(c.firstOver));
    }
}

} // namespace
