#include "platform/storedtext.h"

#include <cstring>

namespace qm::data {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// The UTF-8 bytes a character takes as Qt writes it (a lone surrogate
// becomes "?").
int utf8Bytes(char32_t c, bool lone)
{
    if (lone || c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    return c < 0x10000 ? 3 : 4;
}

} // namespace

QString textFromUtf8(const char* bytes, qsizetype size)
{
    // QString::fromUtf8 drops a leading byte-order mark: those marks are
    // taken one by one here, so that the rest starts with none.
    qsizetype marks = 0;
    while (size - 3 * marks >= 3 && std::memcmp(bytes + 3 * marks, kBom, 3) == 0)
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(bytes, size);
    QString text(marks, QChar(0xFEFF));
    text += QString::fromUtf8(bytes + 3 * marks, size - 3 * marks);
    return text;
}

QString trimBlanks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

QString cutToStoredLength(const QString& text, int width)
{
    if (width <= 0)
        return text;
    int characters = 0;
    int bytes = 0;
    bool nul = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype step = pair ? 2 : 1;
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        const int nextBytes = bytes + utf8Bytes(code, !pair && c.isSurrogate());
        const bool nextNul = nul || code == 0;
        if ((nextNul ? nextBytes : characters + 1) > width)
            break;
        ++characters;
        bytes = nextBytes;
        nul = nextNul;
        i += step;
    }
    return i == text.size() ? text : text.left(i);
}

int storedLength(const QString& text)
{
    int characters = 0;
    int bytes = 0;
    bool nul = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            bytes += 4;
        } else {
            bytes += utf8Bytes(c.unicode(), c.isSurrogate());
            nul = nul || c.unicode() == 0;
        }
        ++characters;
    }
    return nul ? bytes : characters;
}

QString widthCheckSql(const QString& quotedColumn, int width)
{
    // length() stops at the first NUL: a text holding one must fit in
    // bytes, which are never fewer than its characters.
    return QStringLiteral("length(%1) <= %2 AND (instr(%1, char(0)) = 0 OR length(CAST(%1 AS BLOB)) <= %2)")
        .arg(quotedColumn)
        .arg(width);
}

} // namespace qm::data
