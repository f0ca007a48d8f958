#include "ledger/journalfile.h"

#include "app/scramble.h"
#include "platform/largepages.h"
#include "platform/sealedfile.h"
#include "platform/textfile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qm::ledger {

namespace {

constexpr char16_t kEscCR = 0x1C;
constexpr char16_t kEscLF = 0x1D;
constexpr char16_t kEscHex = 0x1E;
constexpr char16_t kEscBar = 0x1F;

constexpr int kWidths[6] = {10, 8, 24, 72, 72, 16};

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

bool needsEscape(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'|' || u == u'\r' || u == u'\n' || (u >= kEscCR && u <= kEscBar)) return true;
        if (u >= 0x80 && files::cp1252Byte(c) < 0) return true;
    }
    return false;
}

bool hasEscapes(QStringView field)
{
    for (const QChar c : field) {
        if (c.unicode() >= kEscCR && c.unicode() <= kEscBar) return true;
    }
    return false;
}

// The file's scrambled bytes back to plain characters: apostrophes were
// written as backquotes, ASCII went through the substitution, the rest is
// Windows-1252.
struct Unscramble {
    std::array<char16_t, 256> chars{};
    Unscramble()
    {
        for (int b = 0; b < 256; ++b)
            chars[b] = b < 128 ? char16_t(b) : files::cp1252Char(static_cast<unsigned char>(b)).unicode();
        const std::size_t n = std::strlen(app::kScrambleDomain);
        for (std::size_t i = 0; i < n; ++i)
            chars[static_cast<unsigned char>(app::kScramblePartners[i])] = char16_t(app::kScrambleDomain[i]);
        chars[static_cast<unsigned char>('\'')] = u'`';
    }
};

const Unscramble& unscrambleTable()
{
    static const Unscramble t;
    return t;
}

// Blanks and the other characters QString::trimmed() drops; byte 0xA0 is
// the no-break space.
bool isTrimmed(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D) || b == 0xA0; }

struct RawLine {
    const char* field[6];
    const char* end[6];
};

// Calls f(RawLine) for every usable line of the file: split on CR LF, LF or
// CR, trimmed, with at least six fields.
template <class F>
void forEachRawLine(QByteArrayView bytes, F&& f)
{
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end) {
        // The line ends at its first CR or LF; CR LF is one end.
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!lf) lf = end;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(lf - p)));
        const char* eol = cr ? cr : lf;
        const char* next = eol;
        if (next < end) {
            if (*next == '\r' && next + 1 < end && next[1] == '\n') next += 2;
            else ++next;
        }
        const char* b = p;
        const char* e = eol;
        while (b < e && isTrimmed(static_cast<unsigned char>(*b))) ++b;
        while (e > b && isTrimmed(static_cast<unsigned char>(e[-1]))) --e;
        if (b < e) {
            RawLine r;
            int n = 0;
            const char* s = b;
            while (n < 6) {
                const char* bar = static_cast<const char*>(std::memchr(s, '|', std::size_t(e - s)));
                r.field[n] = s;
                r.end[n] = bar ? bar : e;
                ++n;
                if (!bar) break;
                s = bar + 1;
            }
            if (n == 6) f(r);
        }
        p = next;
    }
}

// Calls f with the file's bytes, read whole into one buffer: a mapping
// would be cheaper in memory, but a file cut short by another program while
// mapped ends the process. False when the file cannot be opened or read.
template <class F>
bool withFileBytes(const QString& path, F&& f)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    platform::adviseLargePages(bytes.data(), std::size_t(size));
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n < 0) return false;
        if (n == 0) break; // cut short meanwhile: what is there
        got += n;
    }
    bytes.truncate(qsizetype(got));
    f(bytes);
    return true;
}

QString decodeField(const char* b, const char* e, int width)
{
    const auto& t = unscrambleTable().chars;
    QString s(e - b, Qt::Uninitialized);
    QChar* out = s.data();
    bool escaped = false;
    for (const char* p = b; p < e; ++p) {
        const char16_t u = t[static_cast<unsigned char>(*p)];
        escaped |= (u >= kEscCR && u <= kEscBar);
        *out++ = QChar(u);
    }
    if (escaped) s = unescapedJournalField(s);
    if (s.size() > width) s.truncate(width);
    return s;
}

// Plain numeric text as the rebuild writes it (-1234.5): read here without
// a string; anything else goes to Money::parse.
std::optional<qm::Money> parseAmountBytes(const char* b, const char* e)
{
    const auto& t = unscrambleTable().chars;
    char buf[16];
    const std::ptrdiff_t n = e - b;
    if (n <= 0 || n > 16) return std::nullopt;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const char16_t u = t[static_cast<unsigned char>(b[i])];
        if (u >= 0x80) return std::nullopt;
        buf[i] = char(u);
    }
    const char* p = buf;
    const char* const end = buf + n;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t whole = 0;
    int digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) {
        if (digits == 14) return std::nullopt;
        whole = whole * 10 + (*p - '0');
    }
    if (digits == 0) return std::nullopt;
    std::int64_t frac = 0;
    if (p < end) {
        if (*p != '.') return std::nullopt;
        ++p;
        int places = 0;
        for (; p < end; ++p, ++places) {
            if (*p < '0' || *p > '9' || places == 4) return std::nullopt;
            frac = frac * 10 + (*p - '0');
        }
        if (places == 0) return std::nullopt;
        for (; places < 4; ++places) frac *= 10;
    }
    const std::int64_t raw = whole * qm::Money::Scale + frac;
    return qm::Money::fromRaw(negative ? -raw : raw);
}

void setAmount(JournalEntryLine& r)
{
    if (const auto m = qm::Money::parse(r.amountText)) {
        r.amount = *m;
        r.hasAmount = true;
    }
}

void setAmount(JournalEntryLine& r, const char* b, const char* e)
{
    if (const auto m = parseAmountBytes(b, e)) {
        r.amount = *m;
        r.hasAmount = true;
        return;
    }
    setAmount(r);
}

// Byte strings numbered, by open addressing: a journal meets its fields
// hundreds of thousands of times. The keys' bytes must outlive the table.
class KeyTable {
public:
    // The number stored under `key`, or `fresh` stored now.
    quint32 of(std::string_view key, quint32 fresh, bool& added)
    {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        const std::uint64_t h = hashOf(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used) {
                s = {h, key, fresh, true};
                ++count_;
                added = true;
                return fresh;
            }
            if (s.hash == h && s.key == key) {
                added = false;
                return s.id;
            }
        }
    }

    // The number stored under `key`; kNone when there is none.
    static constexpr quint32 kNone = ~quint32(0);
    quint32 find(std::string_view key) const
    {
        if (slots_.empty()) return kNone;
        const std::uint64_t h = hashOf(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.used) return kNone;
            if (s.hash == h && s.key == key) return s.id;
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::string_view key;
        quint32 id = 0;
        bool used = false;
    };
    // Eight bytes at a time, every bit mixed into the low ones the slots
    // are chosen by.
    static std::uint64_t hashOf(std::string_view key)
    {
        std::uint64_t h = std::uint64_t(key.size()) * 0x9e3779b97f4a7c15ull;
        const char* p = key.data();
        std::size_t n = key.size();
        while (n > 0) {
            std::uint64_t w = 0;
            const std::size_t k = std::min<std::size_t>(n, 8);
            std::memcpy(&w, p, k);
            h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
            h ^= h >> 31;
            p += k;
            n -= k;
        }
        h *= 0x94d049bb133111ebull;
        return h ^ (h >> 32);
    }
    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.used) continue;
            std::size_t i = std::size_t(s.hash) & mask;
            while (slots_[i].used) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Distinct texts numbered in the order first met. Explanations are only
// shown, so they are not looked up (`distinct` false).
class TextIds {
public:
    TextIds(QVector<QString>& texts, bool distinct) : texts_(texts), distinct_(distinct) {}
    quint32 of(const QString& text)
    {
        if (!distinct_) {
            texts_.push_back(text);
            return quint32(texts_.size() - 1);
        }
        auto it = ids_.constFind(text);
        if (it == ids_.constEnd()) {
            it = ids_.insert(text, quint32(texts_.size()));
            texts_.push_back(text);
        }
        return *it;
    }

private:
    QVector<QString>& texts_;
    QHash<QString, quint32> ids_;
    bool distinct_;
};

// The same keyed by a field's scrambled bytes: a run of equal bytes (the
// lines of one document follow each other) is decoded once, and so is each
// distinct text of a field with few of them (`few`: dates and accounts).
class ByteIds {
public:
    ByteIds(QVector<QString>& texts, bool distinct, int width, bool few)
        : texts_(texts, distinct), width_(width), few_(few)
    {
    }
    quint32 of(const char* b, const char* e)
    {
        const std::string_view bytes(b, std::size_t(e - b));
        if (hasLast_ && bytes == last_) return lastId_;
        if (few_) {
            // Distinct bytes may decode alike: each gets its text's number.
            bool added = false;
            const quint32 key = table_.of(bytes, quint32(textOf_.size()), added);
            if (added) textOf_.push_back(texts_.of(decodeField(b, e, width_)));
            lastId_ = textOf_[key];
        } else {
            lastId_ = texts_.of(decodeField(b, e, width_));
        }
        last_ = bytes;
        hasLast_ = true;
        return lastId_;
    }

private:
    TextIds texts_;
    int width_;
    bool few_;
    KeyTable table_;
    std::vector<quint32> textOf_;
    std::string_view last_;
    quint32 lastId_ = 0;
    bool hasLast_ = false;
};

// Lines of a journal share most of their texts: a day's date, an account
// text, and within a document its reference and explanation. Equal bytes
// give one shared string, decoded once; the journal in memory shrinks and
// the reading saves an allocation per field.
class FieldTexts {
public:
    QString text(int field, const char* b, const char* e) { return texts_[field][ids_[field].of(b, e)]; }

private:
    QVector<QString> texts_[6];
    ByteIds ids_[6] = {ByteIds(texts_[0], true, kWidths[0], true),   ByteIds(texts_[1], true, kWidths[1], true),
                       ByteIds(texts_[2], false, kWidths[2], false), ByteIds(texts_[3], true, kWidths[3], true),
                       ByteIds(texts_[4], false, kWidths[4], false), ByteIds(texts_[5], false, kWidths[5], false)};
};

JournalEntryLine lineOf(const RawLine& raw, FieldTexts& texts)
{
    JournalEntryLine r;
    r.dateSort = texts.text(0, raw.field[0], raw.end[0]);
    r.dateTrans = texts.text(1, raw.field[1], raw.end[1]);
    r.docRef = texts.text(2, raw.field[2], raw.end[2]);
    r.description = texts.text(3, raw.field[3], raw.end[3]);
    r.explanation = texts.text(4, raw.field[4], raw.end[4]);
    r.amountText = texts.text(5, raw.field[5], raw.end[5]);
    setAmount(r, raw.field[5], raw.end[5]);
    return r;
}

// Sums merged by their decoded DateSort and account text.
void addSum(QHash<QPair<QString, QString>, qsizetype>& index, JournalSummary& out, const QString& dateSort,
            const QString& description, qm::Money amount, bool hasAmount)
{
    const QPair<QString, QString> key(dateSort, description);
    auto it = index.constFind(key);
    if (it == index.constEnd()) {
        it = index.insert(key, out.size());
        out.push_back({dateSort, description, {}, false});
    }
    JournalDaySum& s = out[*it];
    if (hasAmount) {
        s.amount += amount;
        s.hasAmount = true;
    }
}

// What the sums in memory were made from: the file, and the count of writes
// to its path through the file layer (a write within the clock's step and
// of the same size may leave the rest as it was).
struct CachedSummary {
    QString path;
    JournalFileId file;
    quint64 writes = 0;
    std::shared_ptr<const JournalSummary> summary;
};

JournalFileId idOf(const struct stat& st)
{
    JournalFileId id;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    id.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + qint64(st.st_ctim.tv_nsec);
    id.known = true;
    return id;
}

// A journal's bytes read through one descriptor, with the identity of the
// file read: `stable` when the file looked the same before and after.
struct ReadBytes {
    QByteArray bytes;
    JournalFileId file;
    bool stable = false;
};

std::optional<ReadBytes> readThroughDescriptor(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat before {};
    if (::fstat(fd, &before) != 0 || S_ISDIR(before.st_mode))
        return std::nullopt;
    ReadBytes out;
    out.file = idOf(before);
    // Sized once for the file as it is, and read on to its end all the same
    // (a pipe has no size).
    QByteArray& bytes = out.bytes;
    bytes.resize(qsizetype(before.st_size));
    platform::adviseLargePages(bytes.data(), std::size_t(bytes.size()));
    qsizetype got = 0;
    char more[16 * 1024];
    for (;;) {
        const bool full = got == bytes.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more)
                               : ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        if (full)
            bytes.append(more, qsizetype(n));
        got += qsizetype(n);
    }
    out.bytes.truncate(got);
    struct stat after {};
    out.stable = ::fstat(fd, &after) == 0 && idOf(after) == out.file && qint64(got) == out.file.size;
    return out;
}

} // namespace

QString escapedJournalField(const QString& text)
{
    if (!needsEscape(text)) return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'|') out += QChar(kEscBar);
        else if (u == u'\r') out += QChar(kEscCR);
        else if (u == u'\n') out += QChar(kEscLF);
        else if ((u >= kEscCR && u <= kEscBar) || (u >= 0x80 && files::cp1252Byte(c) < 0))
            out += QChar(kEscHex) + QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
        else out += c;
    }
    return out;
}

QString unescapedJournalField(QStringView field)
{
    if (!hasEscapes(field)) return field.toString();
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t u = field[i].unicode();
        if (u == kEscBar) out += u'|';
        else if (u == kEscCR) out += u'\r';
        else if (u == kEscLF) out += u'\n';
        else if (u == kEscHex && i + 4 < field.size()) {
            int v = 0;
            bool ok = true;
            for (int k = 1; k <= 4; ++k) {
                const int h = hexValue(field[i + k]);
                ok = ok && h >= 0;
                v = v * 16 + h;
            }
            if (ok) {
                out += QChar(char16_t(v));
                i += 4;
            } else {
                out += field[i];
            }
        } else out += field[i];
    }
    return out;
}

std::optional<JournalEntryLine> parseJournalLine(const QString& plainLine)
{
    const QString line = plainLine.trimmed();
    if (line.isEmpty()) return std::nullopt;
    const QStringList f = line.split(QLatin1Char('|'));
    // A damaged line cannot say which account or amount it meant.
    if (f.size() < 6) return std::nullopt;

    JournalEntryLine r;
    r.dateSort = unescapedJournalField(f[0]).left(kWidths[0]);
    r.dateTrans = unescapedJournalField(f[1]).left(kWidths[1]);
    r.docRef = unescapedJournalField(f[2]).left(kWidths[2]);
    r.description = unescapedJournalField(f[3]).left(kWidths[3]);
    r.explanation = unescapedJournalField(f[4]).left(kWidths[4]);
    r.amountText = unescapedJournalField(f[5]).left(kWidths[5]);
    setAmount(r);
    return r;
}

QVector<JournalEntryLine> parseJournalLines(const QStringList& plainLines)
{
    QVector<JournalEntryLine> out;
    out.reserve(plainLines.size());
    for (const QString& l : plainLines) {
        if (auto r = parseJournalLine(l)) out.push_back(std::move(*r));
    }
    return out;
}

std::optional<QVector<JournalEntryLine>> readJournalFile(const QString& path,
                                                         const Unscrambler& unscramble)
{
    auto lines = qm::files::readLines(path);
    if (!lines) return std::nullopt;
    if (unscramble) {
        for (QString& l : *lines) l = unscramble(l);
    }
    return parseJournalLines(*lines);
}

std::optional<QVector<JournalEntryLine>> readJournalFile(const QString& path)
{
    // Parsed straight from the bytes: one pass, no line texts in between.
    QVector<JournalEntryLine> out;
    const bool read = withFileBytes(path, [&](const QByteArray& bytes) {
        out.reserve(bytes.size() / 90);
        FieldTexts texts;
        forEachRawLine(bytes, [&](const RawLine& raw) { out.push_back(lineOf(raw, texts)); });
    });
    if (!read) return std::nullopt;
    return out;
}

std::optional<QVector<JournalEntryLine>> readJournalLinesOf(const QString& path,
                                                            const std::function<bool(const QString&)>& wanted)
{
    QVector<JournalEntryLine> out;
    // Only the wanted lines are built; whether an account text is wanted is
    // decided once per distinct text.
    FieldTexts texts;
    const bool read = withFileBytes(path, [&](const QByteArray& bytes) {
        KeyTable accounts;
        std::vector<char> wantedOf;
        std::string_view last;
        bool hasLast = false, lastWanted = false;
        forEachRawLine(bytes, [&](const RawLine& raw) {
            const std::string_view account(raw.field[3], std::size_t(raw.end[3] - raw.field[3]));
            if (!hasLast || account != last) {
                bool added = false;
                const quint32 k = accounts.of(account, quint32(wantedOf.size()), added);
                if (added) wantedOf.push_back(wanted(decodeField(raw.field[3], raw.end[3], kWidths[3])) ? 1 : 0);
                lastWanted = wantedOf[k] != 0;
                last = account;
                hasLast = true;
            }
            if (lastWanted) out.push_back(lineOf(raw, texts));
        });
    });
    if (!read) return std::nullopt;
    return out;
}

void appendJournalSummary(JournalSummary& summary, const JournalSummary& later)
{
    if (later.isEmpty()) return;
    QHash<QPair<QString, QString>, qsizetype> index;
    index.reserve(summary.size());
    for (qsizetype i = 0; i < summary.size(); ++i) index.insert({summary[i].dateSort, summary[i].description}, i);
    for (const JournalDaySum& d : later) addSum(index, summary, d.dateSort, d.description, d.amount, d.hasAmount);
}

JournalSummary summarizeJournal(const QVector<JournalEntryLine>& lines)
{
    JournalSummary out;
    QHash<QPair<QString, QString>, qsizetype> index;
    for (const auto& l : lines) addSum(index, out, l.dateSort, l.description, l.amount, l.hasAmount);
    return out;
}

namespace {

constexpr quint32 kSumsMagic = 0x514d4a53; // "QMJS"
// 4: the file ends in a checksum of everything before it and is used only
// when it agrees; files of the older layouts are made again.
constexpr quint32 kSumsVersion = 4;
// A sum on file: the numbers of its DateSort and account text in the lists
// before the sums, the raw amount and hasAmount, little-endian.
constexpr qsizetype kSumBytes = 4 + 4 + 8 + 1;

struct SummaryCache {
    QMutex mutex;
    CachedSummary kept;
};

// Never destroyed: the thread that stores a rebuilt journal's sums may still
// run while the program's statics are destroyed at its exit.
SummaryCache& summaryCache()
{
    static SummaryCache* const cache = new SummaryCache;
    return *cache;
}

bool saveSums(const QString& journalPath, const JournalSummary& summary, const JournalFileId& id)
{
    if (!id.known)
        return false;
    // The few distinct days and accounts once each; the sums refer to them.
    QStringList dates, accounts;
    QHash<QString, quint32> dateIds, accountIds;
    const auto idOf = [](QHash<QString, quint32>& ids, QStringList& texts, const QString& text) {
        auto it = ids.constFind(text);
        if (it == ids.constEnd()) {
            it = ids.insert(text, quint32(texts.size()));
            texts.push_back(text);
        }
        return *it;
    };
    QByteArray sums(summary.size() * kSumBytes, Qt::Uninitialized);
    uchar* p = reinterpret_cast<uchar*>(sums.data());
    for (const JournalDaySum& d : summary) {
        qToLittleEndian(idOf(dateIds, dates, d.dateSort), p);
        qToLittleEndian(idOf(accountIds, accounts, d.description), p + 4);
        qToLittleEndian(qint64(d.amount.raw()), p + 8);
        p[16] = d.hasAmount ? 1 : 0;
        p += kSumBytes;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kSumsMagic << kSumsVersion << id.device << id.inode << id.size << id.modified << id.changed << dates
        << accounts << qint64(summary.size()) << sums;
    return files::writeSealed(journalSumsPath(journalPath), bytes);
}

// A list of texts as the stream holds it, each count checked against the
// bytes left first: a damaged count must not reserve gigabytes.
bool readTexts(QDataStream& in, qint64 streamSize, QStringList& texts)
{
    const auto left = [&] { return streamSize - in.device()->pos(); };
    quint32 count = 0;
    in >> count;
    // Each text takes at least its four-byte length.
    if (in.status() != QDataStream::Ok || qint64(count) > left() / 4)
        return false;
    texts.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        quint32 bytes = 0;
        if (in.device()->peek(reinterpret_cast<char*>(&bytes), 4) != 4)
            return false;
        bytes = qFromBigEndian(bytes);
        if (bytes != 0xFFFFFFFFu && (bytes % 2 != 0 || qint64(bytes) > left() - 4))
            return false;
        QString text;
        in >> text;
        if (in.status() != QDataStream::Ok)
            return false;
        texts.push_back(text);
    }
    return true;
}

std::optional<JournalSummary> loadSums(const QString& journalPath, const JournalFileId& id)
{
    if (!id.known)
        return std::nullopt;
    // A damaged file (a flipped bit, cut, grown) would pass for sums.
    const std::optional<QByteArray> bytes = files::readSealed(journalSumsPath(journalPath));
    if (!bytes)
        return std::nullopt;
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_6_0);
    const qint64 streamSize = bytes->size();
    quint32 magic = 0, version = 0;
    JournalFileId kept;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kSumsMagic || version != kSumsVersion)
        return std::nullopt;
    in >> kept.device >> kept.inode >> kept.size >> kept.modified >> kept.changed;
    kept.known = true;
    if (in.status() != QDataStream::Ok || !(kept == id))
        return std::nullopt;
    QStringList dates, accounts;
    if (!readTexts(in, streamSize, dates) || !readTexts(in, streamSize, accounts))
        return std::nullopt;
    qint64 count = -1;
    quint32 sumBytes = 0;
    in >> count >> sumBytes;
    const qint64 left = streamSize - in.device()->pos();
    if (in.status() != QDataStream::Ok || count < 0 || count > left / kSumBytes || qint64(sumBytes) != left
        || qint64(sumBytes) != count * kSumBytes)
        return std::nullopt;
    const QByteArray sums = bytes->right(qsizetype(sumBytes));
    JournalSummary summary;
    summary.reserve(qsizetype(count));
    const uchar* p = reinterpret_cast<const uchar*>(sums.constData());
    for (qint64 i = 0; i < count; ++i, p += kSumBytes) {
        const quint32 date = qFromLittleEndian<quint32>(p);
        const quint32 account = qFromLittleEndian<quint32>(p + 4);
        if (date >= quint32(dates.size()) || account >= quint32(accounts.size()) || p[16] > 1)
            return std::nullopt;
        summary.push_back({dates[date], accounts[account], qm::Money::fromRaw(qFromLittleEndian<qint64>(p + 8)),
                           p[16] == 1});
    }
    return summary;
}

} // namespace

JournalFileId journalFileId(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
    return idOf(st);
}

QString journalSumsPath(const QString& journalPath)
{
    return journalPath + QStringLiteral(".sums");
}

bool saveJournalSums(const QString& journalPath, const JournalSummary& summary)
{
    const JournalFileId id = journalFileId(journalPath);
    if (!saveSums(journalPath, summary, id))
        return false;
    rememberJournalSummary(journalPath, summary, id);
    return true;
}

std::optional<JournalSummary> loadJournalSums(const QString& journalPath)
{
    return loadSums(journalPath, journalFileId(journalPath));
}

void rememberJournalSummary(const QString& path, const JournalSummary& summary, const JournalFileId& file)
{
    SummaryCache& cache = summaryCache();
    const QMutexLocker lock(&cache.mutex);
    cache.kept = {};
    // Sums of a file the path no longer names would stand for the next one.
    if (file.known && journalFileId(path) == file)
        cache.kept = {path, file, files::writeCount(path), std::make_shared<JournalSummary>(summary)};
}

void forgetJournalSummary()
{
    SummaryCache& cache = summaryCache();
    const QMutexLocker lock(&cache.mutex);
    cache.kept = {};
}

void keepJournalSummary(const QString& path, const JournalSummary& summary, const JournalFileId& file)
{
    // Saved under the identity of the file they were made from, so a file
    // renamed into place meanwhile never passes for theirs; sums that could
    // not be saved are read from the journal again when asked for.
    if (journalFileId(path) == file && saveSums(path, summary, file))
        rememberJournalSummary(path, summary, file);
}

// Raw sums keyed by the scrambled bytes of DateSort and of the account, each
// given a number: one lookup of two numbers per line, a string only for each
// new key. The texts are decoded once, at the end.
struct JournalSummer::State {
    struct Ids {
        KeyTable ids;
        // Owned copies: the bytes given to add() need not outlive it.
        std::vector<std::unique_ptr<std::string>> texts;
        std::string_view last;
        std::uint32_t lastId = 0;
        std::uint32_t of(const char* b, const char* e)
        {
            const std::string_view t(b, std::size_t(e - b));
            if (!texts.empty() && t == last) return lastId;
            lastId = ids.find(t);
            if (lastId == KeyTable::kNone) {
                texts.push_back(std::make_unique<std::string>(t));
                bool added = false;
                lastId = ids.of(*texts.back(), std::uint32_t(texts.size() - 1), added);
            }
            last = *texts[lastId];
            return lastId;
        }
    };
    struct Raw {
        std::uint32_t date;
        std::uint32_t account;
        qm::Money amount;
        bool hasAmount = false;
    };
    Ids dates, accounts;
    std::vector<Raw> raws;
    // Per date, per account: 1 + the place of its sum in raws (0: none yet).
    // Days and accounts are few, so no key is hashed per line.
    std::vector<std::vector<std::uint32_t>> rawIndex;
};

JournalSummer::JournalSummer() : d_(std::make_unique<State>()) {}
JournalSummer::~JournalSummer() = default;

void JournalSummer::add(QByteArrayView wholeLines)
{
    State& d = *d_;
    forEachRawLine(wholeLines, [&](const RawLine& raw) {
        const std::uint32_t date = d.dates.of(raw.field[0], raw.end[0]);
        const std::uint32_t account = d.accounts.of(raw.field[3], raw.end[3]);
        if (date >= d.rawIndex.size()) d.rawIndex.resize(std::size_t(date) + 1);
        std::vector<std::uint32_t>& ofDate = d.rawIndex[date];
        if (account >= ofDate.size()) ofDate.resize(std::size_t(account) + 1, 0);
        if (ofDate[account] == 0) {
            d.raws.push_back({date, account, {}, false});
            ofDate[account] = std::uint32_t(d.raws.size());
        }
        State::Raw& r = d.raws[ofDate[account] - 1];
        std::optional<qm::Money> amount = parseAmountBytes(raw.field[5], raw.end[5]);
        if (!amount) amount = qm::Money::parse(decodeField(raw.field[5], raw.end[5], kWidths[5]));
        if (amount) {
            r.amount += *amount;
            r.hasAmount = true;
        }
    });
}

JournalSummary JournalSummer::result() const
{
    const State& d = *d_;
    const auto decoded = [](const State::Ids& ids, int width) {
        QVector<QString> out;
        out.reserve(qsizetype(ids.texts.size()));
        for (const auto& t : ids.texts) out.push_back(decodeField(t->data(), t->data() + t->size(), width));
        return out;
    };
    const QVector<QString> dateTexts = decoded(d.dates, kWidths[0]);
    const QVector<QString> accountTexts = decoded(d.accounts, kWidths[3]);
    // Distinct bytes can decode to one text (an escape and its character);
    // only then are sums merged by their texts.
    const auto distinct = [](const QVector<QString>& texts) {
        return QSet<QString>(texts.begin(), texts.end()).size() == texts.size();
    };
    JournalSummary out;
    out.reserve(qsizetype(d.raws.size()));
    if (distinct(dateTexts) && distinct(accountTexts)) {
        for (const State::Raw& r : d.raws)
            out.push_back({dateTexts[r.date], accountTexts[r.account], r.amount, r.hasAmount});
        return out;
    }
    QHash<QPair<QString, QString>, qsizetype> index;
    for (const State::Raw& r : d.raws)
        addSum(index, out, dateTexts[r.date], accountTexts[r.account], r.amount, r.hasAmount);
    return out;
}

std::optional<JournalSummary> readJournalSummary(const QString& path)
{
    SummaryCache& shared = summaryCache();
    const QMutexLocker lock(&shared.mutex);
    CachedSummary& cache = shared.kept;

    // A file replaced or changed while it was read is read again, a few
    // times at most; the sums of such a read are given but never kept.
    std::optional<JournalSummary> unkept;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const quint64 writes = files::writeCount(path);
        const JournalFileId now = journalFileId(path);
        if (cache.summary && now.known && cache.path == path && cache.file == now && cache.writes == writes)
            return *cache.summary;
        // A new session takes the sums kept beside the journal it belongs to.
        if (auto kept = loadSums(path, now)) {
            auto summary = std::make_shared<JournalSummary>(std::move(*kept));
            cache = {path, now, writes, summary};
            return *summary;
        }
        const std::optional<ReadBytes> read = readThroughDescriptor(path);
        if (!read) {
            cache = {};
            return unkept;
        }
        JournalSummer summer;
        summer.add(QByteArrayView(read->bytes));
        auto summary = std::make_shared<JournalSummary>(summer.result());
        if (read->stable && journalFileId(path) == read->file && files::writeCount(path) == writes) {
            // Kept for the next session, tied to the file read.
            saveSums(path, *summary, read->file);
            cache = {path, read->file, writes, summary};
            return *summary;
        }
        cache = {};
        unkept = *summary;
    }
    return unkept;
}

namespace {

// DocRefs numbered by their text without keeping it (0: the blank one).
// Most are plain bytes that decode one character each, and only those
// bytes give their text; the rest are decoded and, where the text has
// plain bytes, numbered as those, else by the text itself.
class DocRefIds {
public:
    explicit DocRefIds(quint32& count) : count_(count) { count_ = 1; }
    quint32 of(const char* b, const char* e)
    {
        if (b == e) return 0;
        const std::string_view bytes(b, std::size_t(e - b));
        if (hasLast_ && bytes == last_) return lastId_;
        lastId_ = plain(bytes) ? number(bytes) : decoded(b, e);
        last_ = bytes;
        hasLast_ = true;
        return lastId_;
    }

private:
    struct Plain {
        std::array<bool, 256> plain{};
        std::unordered_map<char16_t, char> byteOf;
        Plain()
        {
            // The first byte to give a character is its plain byte; the
            // escape characters stand for others.
            const auto& chars = unscrambleTable().chars;
            for (int b = 0; b < 256; ++b) {
                if (b >= kEscCR && b <= kEscBar) continue;
                if (byteOf.emplace(chars[b], char(b)).second) plain[b] = true;
            }
        }
    };
    static const Plain& plainBytes()
    {
        static const Plain p;
        return p;
    }
    static bool plain(std::string_view bytes)
    {
        if (bytes.size() > std::size_t(kWidths[2])) return false;
        const auto& p = plainBytes().plain;
        for (const char c : bytes) {
            if (!p[static_cast<unsigned char>(c)]) return false;
        }
        return true;
    }
    quint32 number(std::string_view bytes)
    {
        bool added = false;
        const quint32 id = table_.of(bytes, count_, added);
        if (added) ++count_;
        return id;
    }
    quint32 decoded(const char* b, const char* e)
    {
        const QString text = decodeField(b, e, kWidths[2]);
        std::string key;
        const auto& byteOf = plainBytes().byteOf;
        for (const QChar c : text) {
            const auto it = byteOf.find(c.unicode());
            if (it == byteOf.end()) {
                key.clear();
                break;
            }
            key += it->second;
        }
        if (!key.empty()) {
            owned_.push_back(std::move(key));
            return number(owned_.back());
        }
        auto it = others_.constFind(text);
        if (it == others_.constEnd()) it = others_.insert(text, count_++);
        return *it;
    }

    quint32& count_;
    KeyTable table_;
    std::deque<std::string> owned_; // keys made from decoded texts
    QHash<QString, quint32> others_;
    std::string_view last_;
    quint32 lastId_ = 0;
    bool hasLast_ = false;
};

// Whether each distinct date is wanted, asked once per date.
class DateChoice {
public:
    DateChoice(const QVector<QString>& dates, const DateFilter& keep) : dates_(dates), keep_(keep) {}
    bool kept(quint32 date)
    {
        while (std::size_t(date) >= kept_.size()) kept_.push_back(keep_(dates_[qsizetype(kept_.size())]) ? 1 : 0);
        return kept_[date] != 0;
    }

private:
    const QVector<QString>& dates_;
    const DateFilter& keep_;
    std::vector<char> kept_;
};

} // namespace

JournalColumns journalColumns(const QVector<JournalEntryLine>& lines, const DateFilter& keepDate)
{
    JournalColumns out;
    TextIds dates(out.dates, true), dateTrans(out.dateTrans, true), accounts(out.accounts, true),
        explanations(out.explanations, false);
    QHash<QString, quint32> docRefIds;
    const auto docRef = [&](const QString& text) -> quint32 {
        if (text.isEmpty()) return 0;
        auto it = docRefIds.constFind(text);
        if (it == docRefIds.constEnd()) it = docRefIds.insert(text, out.docRefCount++);
        return *it;
    };
    DateChoice choice(out.dates, keepDate);
    for (const JournalEntryLine& l : lines) {
        const quint32 date = dates.of(l.dateSort);
        if (!choice.kept(date)) continue;
        out.lines.push_back({date, dateTrans.of(l.dateTrans), docRef(l.docRef), accounts.of(l.description),
                             explanations.of(l.explanation), l.amount, l.hasAmount});
    }
    return out;
}

std::optional<JournalColumns> readJournalColumns(const QString& path, const DateFilter& keepDate)
{
    JournalColumns out;
    const bool read = withFileBytes(path, [&](const QByteArray& bytes) {
        out.lines.reserve(std::size_t(bytes.size() / 90));
        platform::adviseLargePages(out.lines.data(), out.lines.capacity() * sizeof(JournalColumns::Line));
        ByteIds dates(out.dates, true, kWidths[0], true), dateTrans(out.dateTrans, true, kWidths[1], true),
            accounts(out.accounts, true, kWidths[3], true), explanations(out.explanations, false, kWidths[4], false);
        DocRefIds docRefs(out.docRefCount);
        DateChoice choice(out.dates, keepDate);
        forEachRawLine(bytes, [&](const RawLine& raw) {
            const quint32 date = dates.of(raw.field[0], raw.end[0]);
            if (!choice.kept(date)) return;
            JournalColumns::Line l{date,
                                   dateTrans.of(raw.field[1], raw.end[1]),
                                   docRefs.of(raw.field[2], raw.end[2]),
                                   accounts.of(raw.field[3], raw.end[3]),
                                   explanations.of(raw.field[4], raw.end[4]),
                                   {},
                                   false};
            std::optional<qm::Money> amount = parseAmountBytes(raw.field[5], raw.end[5]);
            if (!amount) amount = qm::Money::parse(decodeField(raw.field[5], raw.end[5], kWidths[5]));
            if (amount) {
                l.amount = *amount;
                l.hasAmount = true;
            }
            out.lines.push_back(l);
        });
    });
    if (!read) return std::nullopt;
    return out;
}

QVector<JournalEntryLine> accountTotals(const JournalSummary& summary,
                                        const std::function<bool(const JournalDaySum&)>& keep)
{
    QHash<QString, qsizetype> index;
    QVector<JournalEntryLine> out;
    for (const JournalDaySum& d : summary) {
        if (!keep(d)) continue;
        auto it = index.constFind(d.description);
        if (it == index.constEnd()) {
            it = index.insert(d.description, out.size());
            JournalEntryLine l;
            l.description = d.description;
            out.push_back(std::move(l));
        }
        JournalEntryLine& l = out[*it];
        if (d.hasAmount) {
            l.amount += d.amount;
            l.hasAmount = true;
        }
    }
    std::sort(out.begin(), out.end(), [](const JournalEntryLine& a, const JournalEntryLine& b) {
        return QString::compare(a.description, b.description, Qt::CaseSensitive) < 0;
    });
    return out;
}

namespace {

// A stable sort by one text field. A journal has few distinct dates and
// accounts beside its lines, so the distinct texts are sorted and the lines
// dealt into their places in one pass, in file order within each text.
void stableSortBy(QVector<JournalEntryLine>& lines, QString JournalEntryLine::*field)
{
    const auto less = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    };
    QHash<QString, int> ids;
    QVector<QString> keys;
    QVector<int> idOf(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& k = lines[i].*field;
        auto it = ids.constFind(k);
        if (it == ids.constEnd()) {
            it = ids.insert(k, int(keys.size()));
            keys.push_back(k);
        }
        idOf[i] = *it;
    }
    QVector<int> byKey(keys.size());
    for (int i = 0; i < byKey.size(); ++i) byKey[i] = i;
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return less(keys[a], keys[b]); });
    // Texts that compare equal (none among distinct ones) share a place.
    QVector<qsizetype> start(keys.size() + 1, 0);
    for (int id : idOf) ++start[id + 1];
    QVector<qsizetype> offset(keys.size(), 0);
    qsizetype at = 0;
    for (int id : byKey) {
        offset[id] = at;
        at += start[id + 1];
    }
    QVector<JournalEntryLine> out(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) out[offset[idOf[i]]++] = std::move(lines[i]);
    lines = std::move(out);
}

} // namespace

void sortByDateSort(QVector<JournalEntryLine>& lines)
{
    stableSortBy(lines, &JournalEntryLine::dateSort);
}

void sortByDescription(QVector<JournalEntryLine>& lines)
{
    stableSortBy(lines, &JournalEntryLine::description);
}

QVector<qsizetype> stableOrderBy(const QVector<JournalEntryLine>& lines, const QVector<qsizetype>& order,
                                 QString JournalEntryLine::*field)
{
    // As stableSortBy: the distinct texts sorted, the lines dealt out.
    QHash<QString, int> ids;
    QVector<const QString*> keys;
    QVector<int> idOf(order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString& k = lines[order[i]].*field;
        auto it = ids.constFind(k);
        if (it == ids.constEnd()) {
            it = ids.insert(k, int(keys.size()));
            keys.push_back(&k);
        }
        idOf[i] = *it;
    }
    QVector<int> byKey(keys.size());
    for (int i = 0; i < byKey.size(); ++i) byKey[i] = i;
    std::sort(byKey.begin(), byKey.end(),
              [&](int a, int b) { return QString::compare(*keys[a], *keys[b], Qt::CaseSensitive) < 0; });
    QVector<qsizetype> count(keys.size(), 0);
    for (const int id : idOf) ++count[id];
    QVector<qsizetype> offset(keys.size(), 0);
    qsizetype at = 0;
    for (const int id : byKey) {
        offset[id] = at;
        at += count[id];
    }
    QVector<qsizetype> out(order.size());
    for (qsizetype i = 0; i < order.size(); ++i) out[offset[idOf[i]]++] = order[i];
    return out;
}

} // namespace qm::ledger
