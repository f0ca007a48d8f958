#include "app/scramble.h"
#include "platform/storedtext.h"

#include <array>
#include <cstring>

namespace qm::app {

// A fixed derangement of the domain onto itself: no character maps to
// itself, and no partner is a blank, an apostrophe, "|" or a line end.
// Files written with this table can be read only with it: never change it.
const char kScrambleDomain[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,-./:;<=>?@[]_";
const char kScramblePartners[] =
    ">.)w:DYTk#c6zJ7;A-vOV*CKo=xdgaGp$Wt9<eM1+NI%ZmRQEy_@([lU&LisF0j453,h/HnrPX8Sfb?qu!]2B";

namespace {

using Table = std::array<char16_t, 128>;

struct Tables {
    Table forward{};
    Table backward{};
    Tables()
    {
        for (int c = 0; c < 128; ++c) {
            forward[c] = char16_t(c);
            backward[c] = char16_t(c);
        }
        const std::size_t n = std::strlen(kScrambleDomain);
        for (std::size_t i = 0; i < n; ++i) {
            forward[static_cast<unsigned char>(kScrambleDomain[i])] = char16_t(kScramblePartners[i]);
            backward[static_cast<unsigned char>(kScramblePartners[i])] = char16_t(kScrambleDomain[i]);
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// Trims blanks only: tabs and line ends at the ends of a whole file stay.
void map(QString& text, const Table& table)
{
    for (QChar& ch : text) {
        const char16_t u = ch.unicode();
        if (u < 128)
            ch = QChar(table[u]);
    }
}

void substitute(QString& text, const Table& table)
{
    text.replace(u'\'', u'`');
    text = data::trimBlanks(text);
    if (text.isEmpty()) {
        text = QStringLiteral(" ");
        return;
    }
    map(text, table);
}

} // namespace

void ScrambleText(QString& text) { substitute(text, tables().forward); }
void UnscrambleText(QString& text) { substitute(text, tables().backward); }

QString scrambled(QString text)
{
    ScrambleText(text);
    return text;
}

QString unscrambled(QString text)
{
    UnscrambleText(text);
    return text;
}

QString scrambledExactly(QString text)
{
    map(text, tables().forward);
    return text;
}

QString unscrambledExactly(QString text)
{
    map(text, tables().backward);
    return text;
}

} // namespace qm::app
