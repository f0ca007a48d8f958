/*
 * Pins down the character substitution that turns text into its stored form and back. The first
 * test checks the two parallel tables themselves; the others push strings through scrambled() and
 * unscrambled() or their in-place forms. Storing also cleans the text, so a round trip gives back
 * the cleaned text, which may differ from the input.
 */
#include "app/scramble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace qm::app;

TEST(Scramble, TableIsAPermutationWithoutFixedPointsOrForbiddenChars)
{
    const std::size_t n = std::strlen(kScrambleDomain);
    // Both length checks end the test on failure, because the loop below indexes both tables up to
    // n.
    ASSERT_EQ(n, 85u);
    ASSERT_EQ(std::strlen(kScramblePartners), 85u);
    const std::set<char> domain(kScrambleDomain, kScrambleDomain + n);
    const std::set<char> partners(kScramblePartners, kScramblePartners + n);
    // 85 distinct characters in 85 places means no duplicates. As the partners form the same set,
    // each domain character is also used exactly once as a partner, which makes the mapping
    // reversible.
    EXPECT_EQ(domain.size(), 85u);
    EXPECT_EQ(partners, domain); // partners are domain chars: none stays unchanged
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_NE(kScrambleDomain[i], kScramblePartners[i]) << i;
        for (char bad : {' ', '\'', '|', '\r', '\n', '`', '"', '\\'})
            EXPECT_NE(kScramblePartners[i], bad);
    }
}

TEST(Scramble, EveryPrintableCharacterRoundTrips)
{
    // All printable ASCII except the apostrophe (which becomes a backquote).
    QString all;
    for (char16_t c = 0x21; c < 0x7f; ++c)
        if (c != u'\'')
            all += QChar(c);
    // The blanks stand inside the text because outer ones are trimmed, which would break the size
    // comparison.
    all += QStringLiteral(" in the middle \u00a9\u00e9 end");
    const QString s = scrambled(all);
    EXPECT_NE(s, all);
    EXPECT_EQ(s.size(), all.size());
    EXPECT_EQ(unscrambled(s), all);

    // Each domain character maps to a different one, and back.
    for (const char* p = kScrambleDomain; *p; ++p) {
        const QString one(QChar::fromLatin1(*p));
        EXPECT_NE(scrambled(one), one);
        EXPECT_EQ(unscrambled(scrambled(one)), one);
        EXPECT_EQ(scrambled(unscrambled(one)), one);
    }
}

TEST(Scramble, CleaningStepsAndKeptCharacters)
{
    struct Case {
        const char* in;
        const char* plain; // what reading the stored line gives back
    };
    const Case cases[] = {
        {"", " "},
        {"   ", " "},
        {"  abc  ", "abc"},
        {"O'Neil", "O`Neil"},
        {"20060409|04/09/06|GJ-1|101 Cash| |12.50", "20060409|04/09/06|GJ-1|101 Cash| |12.50"},
        {"`{}~^\"\\", "`{}~^\"\\"}, // outside the domain
    };
    for (const Case& c : cases) {
        const QString stored = scrambled(QString::fromUtf8(c.in));
        // A lone blank is the stored form of empty text, so a leading blank is wrong only in a
        // longer result.
        EXPECT_FALSE(stored.startsWith(u' ') && stored.size() > 1) << c.in;
        EXPECT_EQ(unscrambled(stored), QString::fromUtf8(c.plain)) << c.in;
    }

    EXPECT_EQ(scrambled(QString()), QStringLiteral(" "));
    EXPECT_EQ(unscrambled(QStringLiteral("   ")), QStringLiteral(" "));
    // Bars, blanks and characters outside the table stay where they are.
    const QString s = scrambled(QStringLiteral("a|b c`~"));
    EXPECT_EQ(s.at(1), u'|');
    EXPECT_EQ(s.at(3), u' ');
    // In "a|b c`~" the backquote is at index 5, so mid(5) is the untouched tail.
    EXPECT_EQ(s.mid(5), QStringLiteral("`~"));
    EXPECT_NE(s.at(0), u'a');
    // In-place forms.
    QString t = QStringLiteral(" x'y ");
    ScrambleText(t);
    UnscrambleText(t);
    EXPECT_EQ(t, QStringLiteral("x`y"));
}

TEST(Scramble, WholeFooterFileKeepsItsLineEnds)
{
    const QString lines[] = {QStringLiteral("Thank you!"), QStringLiteral(" "),
                             QStringLiteral("Net 30 days")};
    QString file;
    for (const QString& l : lines)
        file += scrambled(l) + QStringLiteral("\r\n");
    QString read = file;
    // The whole file is converted in one call, so the CR LF pairs and the line holding one blank
    // must pass through as they are.
    UnscrambleText(read);
    EXPECT_EQ(read, QStringLiteral("Thank you!\r\n \r\nNet 30 days\r\n"));
}
