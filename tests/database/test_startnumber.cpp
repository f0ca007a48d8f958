/*
 * Checks that tidyStartNumber turns number-like text into plain digits and gives an empty optional
 * for the rest. Each test runs one table through one loop and prints the typed text on failure.
 */
#include "database/startnumber.h"

#include <gtest/gtest.h>

using qm::database::tidyStartNumber;

namespace {

TEST(StartNumber, NumbersBecomeWholeUnsignedDigits)
{
    struct Case {
        const char* typed;
        const char* becomes;
    };
    // Halves round to the even neighbour, so 12.5 and 2.5 go down to 12 and 2 while 13.5 goes up
    // to 14. The sign is dropped: -7 gives 7.
    const Case cases[] = {
        {"1", "1"},         {"12.5", "12"},       {"13.5", "14"},    {"-7", "7"},
        {"1,204", "1204"},  {"0", "0"},           {"-0.5", "0"},     {"2.5", "2"},
        {"(5)", "5"},       {"$1,000", "1000"},   {"1E3", "1000"},   {" 9 ", "9"},
        {"32767", "32767"}, {"-32768", "32768"},  {"32767.4", "32767"},
    };
    for (const Case& c : cases) {
        const auto got = tidyStartNumber(QString::fromUtf8(c.typed));
        // Ends the test here, because the next line dereferences the optional.
        ASSERT_TRUE(got.has_value()) << c.typed;
        EXPECT_EQ(*got, QString::fromUtf8(c.becomes)) << c.typed;
    }
}

TEST(StartNumber, NonNumbersAndNumbersBeyondSixteenBitsAreRefused)
{
    // The range counts after rounding: 32767.4 still becomes 32767, but 32767.5 rounds to 32768
    // and is refused. The negative side reaches one further, to -32768.
    for (const char* typed : {"", " ", "abc", "12abc", "1 2", "32767.5", "32768", "-32769",
                              "1E9", "1E400"})
        EXPECT_FALSE(tidyStartNumber(QString::fromUtf8(typed)).has_value()) << typed;
}

} // namespace
