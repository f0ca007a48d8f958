/*
 * Turns table rows into scrambled backup lines and back, in a plain and a sealed form. Both write
 * the table name and then the fields, parted by bars, with characters that would break a line or a
 * field escaped. The plain form cannot tell null from empty text; the sealed form can, and it has
 * an opening line and a closing line with a record count and checksum. On the way back
 * parseRestoreLine unscrambles the line, and parseUnscrambledLine finds the table by its tag,
 * checks the number of bars and decodes each field.
 */
#include "backup/backupformat.h"

#include "app/scramble.h"
#include "database/schema.h"
#include "platform/storedtext.h"
#include "platform/textfile.h"

#include <QHash>

#include <algorithm>

#include <sodium.h>

namespace qm::backup {

namespace {

// These codes lie outside the scrambler's domain, so they pass through it unchanged. Changing one
// makes existing backup files unreadable.
constexpr char16_t kEscCR = 0x1C;
constexpr char16_t kEscLF = 0x1D;
constexpr char16_t kEscHex = 0x1E;
constexpr char16_t kEscBar = 0x1F;
constexpr char16_t kEscQuote = 0x1B;
constexpr char16_t kEmptyText = 0x1A; // sealed files: the empty text, alone in its field

// A value that itself holds one of these six codes must travel as a hex escape, or decoding would
// take it for a marker: 0x1D is written as 0x1E followed by "001D".
bool isEscapeChar(char16_t u)
{
    return u >= 0x1A && u <= 0x1F;
}

const QByteArray kOpeningLine("~Sealed backup");
const QByteArray kClosingTag("~End of backup|");

int hexValue(char16_t u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

QString selectionColumnOf(const QString& table)
{
    if (table == QLatin1String("ChartofAccounts"))
        return QStringLiteral("AccountNumber");
    if (table == QLatin1String("Company") || table == QLatin1String("LogInMessage"))
        return QStringLiteral("DateCreated");
    if (table == QLatin1String("GeneralJournal"))
        return QStringLiteral("DocRef");
    return QStringLiteral("strNumber");
}

struct Tables {
    QList<BackupTable> list;
    QHash<QString, int> byTag;
    Tables()
    {
        // Each entry keeps a pointer into the schema's table list, so that list must stay in place
        // as long as this one is used.
        for (const data::TableDef& def : database::companyTables())
            list.append({&def, selectionColumnOf(def.name)});
        // The file has Payee before Paychecks; every other table in schema order.
        int payee = -1, paychecks = -1;
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].name() == QLatin1String("Payee"))
                payee = i;
            else if (list[i].name() == QLatin1String("Paychecks"))
                paychecks = i;
        }
        // Moves Payee only when it stands after Paychecks. Taking out the later entry leaves the
        // earlier index valid: with Paychecks at 5 and Payee at 7, Payee lands at 5 and Paychecks
        // at 6.
        if (payee > paychecks && paychecks >= 0) {
            const BackupTable moved = list.takeAt(payee);
            list.insert(paychecks, moved);
        }
        // Indexed after the move, when positions are final. The key includes the bar, as in
        // "Payee|", because that is how the parser cuts the tag.
        for (int i = 0; i < list.size(); ++i)
            byTag.insert(list[i].name() + QLatin1Char('|'), i);
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

const QString& backupHeader()
{
    static const QString header = QStringLiteral("Quillmont Backup File \u00A9Orvane Inc.");
    return header;
}

QByteArray backupHeaderBytes()
{
    return files::toCp1252(backupHeader());
}

const QList<BackupTable>& backupTables()
{
    return tables().list;
}

const BackupTable* backupTableForTag(const QString& tag)
{
    const auto it = tables().byTag.constFind(tag);
    // Null for an unknown tag. The pointer leads into the static list, so callers may keep it but
    // do not own it.
    return it == tables().byTag.constEnd() ? nullptr : &tables().list.at(*it);
}

QString trimBlanks(const QString& text)
{
    return data::trimBlanks(text);
}

QString cutToWidth(const QString& text, int width)
{
    return data::cutToStoredLength(text, width);
}

// ---- File name ----------------------------------------------------------------

QString backupStamp(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // 5 March 2024, 07:08:09 gives "20240305070809"; the padding keeps the fields at fixed places,
    // so names of one company sort by time.
    return QString::number(d.year()) + twoDigits(d.month()) + twoDigits(d.day()) + twoDigits(t.hour())
           + twoDigits(t.minute()) + twoDigits(t.second());
}

QString fileNamePartOfCompany(const QString& companyName)
{
    // The blank is in this list as well: "A/B Co." becomes "ABCo.". A name made up only of removed
    // characters leaves just the stamp as file name.
    static const QString removed = QStringLiteral(" \\/:*?\"<>|");
    QString name;
    name.reserve(companyName.size());
    for (const QChar c : companyName) {
        if (removed.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        name.append(c);
    }
    return cutToWidth(name, 58);
}

QString backupFilePath(const QString& folder, const QString& companyName, const QDateTime& when)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    return path + fileNamePartOfCompany(companyName) + backupStamp(when) + QStringLiteral(".txt");
}

// ---- Record lines -----------------------------------------------------------------

QString encodeField(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\r':
            out.append(QChar(kEscCR));
            continue;
        case u'\n':
            out.append(QChar(kEscLF));
            continue;
        case u'|':
            out.append(QChar(kEscBar));
            continue;
        // The scrambler turns a bare apostrophe into a backquote; escaped, it survives.
        case u'\'':
            out.append(QChar(kEscQuote));
            continue;
        default:
            break;
        }
        // Works on single UTF-16 units, so four digits always suffice: U+4E2D becomes 0x1E and
        // "4E2D". A surrogate pair is written as two escapes, which decoding joins again by
        // appending both units.
        if (isEscapeChar(u) || files::cp1252Byte(c) < 0) {
            out.append(QChar(kEscHex));
            out.append(QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper());
            continue;
        }
        out.append(c);
    }
    return out;
}

QString decodeField(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t u = field.at(i).unicode();
        switch (u) {
        case kEscCR:
            out.append(u'\r');
            continue;
        case kEscLF:
            out.append(u'\n');
            continue;
        case kEscBar:
            out.append(u'|');
            continue;
        case kEscQuote:
            out.append(u'\'');
            continue;
        case kEscHex:
            // The marker needs four characters after it. If they are missing or one is no hex
            // digit, the marker is kept as an ordinary character and those after it are read in
            // their own right.
            if (i + 4 < field.size()) {
                int code = 0;
                bool ok = true;
                for (int k = 1; k <= 4 && ok; ++k) {
                    const int h = hexValue(field.at(i + k).unicode());
                    ok = h >= 0;
                    code = code * 16 + h;
                }
                if (ok) {
                    out.append(QChar(char16_t(code)));
                    // Skips the digits; the loop's own step then passes the marker.
                    i += 4;
                    continue;
                }
            }
            break;
        default:
            break;
        }
        out.append(field.at(i));
    }
    return out;
}

QString recordLine(const BackupTable& table, const QList<std::optional<QString>>& values)
{
    const int n = table.columnCount();
    QString line = table.name();
    line.append(QLatin1Char('|'));
    for (int i = 0; i < n; ++i) {
        // Null, empty and missing values all leave the field empty, so a list shorter than the
        // table is accepted.
        if (i < values.size() && values.at(i) && !values.at(i)->isEmpty())
            line.append(encodeField(*values.at(i)));
        // With the bar after the name this makes exactly one bar per column, the count the parser
        // demands: three columns give "Name|a||c", three bars.
        if (i < n - 1)
            line.append(QLatin1Char('|'));
    }
    return line;
}

QString scrambledRecordLine(const BackupTable& table, const QList<std::optional<QString>>& values)
{
    QString line = recordLine(table, values);
    // Scrambling also trims the line, so blanks at the end of the last field are lost in this
    // form.
    app::ScrambleText(line);
    return line;
}

// ---- Seal ---------------------------------------------------------------------------

QByteArray openingLineBytes()
{
    return kOpeningLine;
}

QByteArray closingLineBytes(qint64 records, const QByteArray& checksum)
{
    return kClosingTag + QByteArray::number(records) + '|' + checksum;
}

bool isSealLine(const QByteArray& line)
{
    // A record line starts with a scrambled letter of its table name. The scrambler's partners
    // hold no "~", so the two kinds of line cannot be confused.
    return line.startsWith('~');
}

std::optional<ClosingLine> parseClosingLine(const QByteArray& line)
{
    if (!line.startsWith(kClosingTag))
        return std::nullopt;
    const QList<QByteArray> parts = line.mid(kClosingTag.size()).split('|');
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].size() != 64)
        return std::nullopt;
    // Digits are checked by hand because toLongLong would also take a sign or surrounding blanks.
    for (const char c : parts[0])
        if (c < '0' || c > '9')
            return std::nullopt;
    // Lower case only, as BackupChecksum::hex writes it: 32 bytes make the 64 characters required
    // above.
    for (const char c : parts[1])
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    bool ok = false;
    ClosingLine closing;
    closing.records = parts[0].toLongLong(&ok);
    // A count of digits alone still fails here when it is too large for 64 bits.
    if (!ok)
        return std::nullopt;
    closing.checksum = parts[1];
    return closing;
}

// state_ is used through casts as libsodium's state; this stops the build if that type outgrows
// 384 bytes.
static_assert(sizeof(crypto_generichash_state) <= 384);

BackupChecksum::BackupChecksum()
{
    // No key is used. The length 32 must equal the size of the buffer hex() passes to the final
    // call.
    crypto_generichash_init(reinterpret_cast<crypto_generichash_state*>(state_), nullptr, 0, 32);
}

void BackupChecksum::add(const QByteArray& bytes)
{
    // Only the bytes and their order matter, not how they are divided among calls: adding "ab"
    // equals adding "a" and then "b".
    crypto_generichash_update(reinterpret_cast<crypto_generichash_state*>(state_),
                              reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
}

QByteArray BackupChecksum::hex()
{
    unsigned char out[32];
    // This ends the hash, so hex() is to be called once, after the last add.
    crypto_generichash_final(reinterpret_cast<crypto_generichash_state*>(state_), out, sizeof out);
    return QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex();
}

QString sealedRecordLine(const BackupTable& table, const QList<std::optional<QString>>& values)
{
    const int n = table.columnCount();
    QString line = table.name();
    line.append(QLatin1Char('|'));
    for (int i = 0; i < n; ++i) {
        std::optional<QString> v = i < values.size() ? values.at(i) : std::optional<QString>();
        // A value longer than its column (written by another tool) is cut
        // here as the restore cuts it, so no line outgrows a record.
        if (v)
            v = cutToWidth(*v, table.def->columns.at(i).width);
        // Tells the three cases apart: null leaves the field empty, empty text becomes the marker,
        // and other text is encoded. Cutting came before encoding, so the width counts the value's
        // characters and not its escapes.
        if (v && v->isEmpty()) {
            line.append(QChar(kEmptyText));
        } else if (v) {
            QString field = encodeField(*v);
            // Only the last field can lose blanks, since the line starts with the table name and
            // inner fields end at a bar. "ab" with two blanks becomes "ab" and two escapes of
            // 0020.
            if (i == n - 1) {
                // The scrambler trims the line: its last blanks travel escaped.
                qsizetype blanks = 0;
                while (blanks < field.size() && field.at(field.size() - 1 - blanks) == u' ')
                    ++blanks;
                field.chop(blanks);
                for (qsizetype k = 0; k < blanks; ++k)
                    field.append(QChar(kEscHex)).append(QStringLiteral("0020"));
            }
            line.append(field);
        }
        if (i < n - 1)
            line.append(QLatin1Char('|'));
    }
    return line;
}

QString scrambledSealedRecordLine(const BackupTable& table, const QList<std::optional<QString>>& values)
{
    QString line = sealedRecordLine(table, values);
    app::ScrambleText(line);
    return line;
}

qint64 longestRecordLineBytes()
{
    static const qint64 longest = [] {
        // A character outside the basic plane counts once toward the width
        // and travels as two escapes of five bytes.
        constexpr qint64 kBytesPerCharacter = 10;
        qint64 most = 0;
        for (const BackupTable& t : backupTables()) {
            // An upper bound for sealed lines, whose values are cut to width: a five-letter name
            // with three columns of widths 10, 20 and 30 gives 5 + 3 + 600 = 608 bytes.
            qint64 bytes = t.name().size() + t.columnCount(); // the tag and the bars
            for (const data::Column& c : t.def->columns)
                bytes += c.width * kBytesPerCharacter;
            most = std::max(most, bytes);
        }
        return most;
    }();
    return longest;
}

std::optional<QString> sealedField(const QString& field, int width)
{
    if (field.isEmpty())
        return std::nullopt;
    // No clash with a value holding just that character, as encodeField writes it as a hex escape.
    // The result is an empty string that is set, unlike the nullopt above.
    if (field.size() == 1 && field.at(0) == QChar(kEmptyText))
        return QStringLiteral("");
    return cutToWidth(decodeField(field), width);
}

// ---- Reading lines back ----------------------------------------------------------------

QString restoreField(const QString& field, int width)
{
    QString value = field;
    // Done before decoding, so only a bare apostrophe changes; an escaped one comes back as an
    // apostrophe.
    value.replace(QLatin1Char('\''), QLatin1Char('`'));
    // Decoding goes first so that an escape of five characters counts as one toward the width.
    // Trimming goes last because decoding or cutting can leave blanks at the ends.
    value = trimBlanks(cutToWidth(decodeField(value), width));
    return value.isEmpty() ? QStringLiteral(" ") : value;
}

RestoreLine parseUnscrambledLine(const QString& line, bool sealed)
{
    RestoreLine r;
    // A blank line leaves with its initial kind and no table. Trimming is needed because
    // unscrambling an empty line yields " ".
    if (trimBlanks(line).isEmpty())
        return r;
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    // The bar stays in the tag to match the lookup keys. A line without a bar gets an empty tag,
    // which matches no table.
    r.tag = bar < 0 ? QString() : line.left(bar + 1);
    r.table = backupTableForTag(r.tag);
    if (!r.table) {
        r.kind = RestoreLine::Kind::UnknownTag;
        return r;
    }
    r.bars = int(line.count(QLatin1Char('|')));
    // The exact count guarantees one piece more than there are columns. Piece 0 is the table name,
    // so column k is read from piece k + 1 below.
    if (r.bars != r.table->columnCount()) {
        r.kind = RestoreLine::Kind::BarCount;
        return r;
    }
    const QStringList pieces = line.split(QLatin1Char('|'));
    const QList<data::Column>& columns = r.table->def->columns;
    r.values.reserve(columns.size());
    if (sealed) {
        // Runs parallel to values and marks nulls, which values holds as empty strings. For a
        // plain line it stays empty, so check the form before indexing it.
        r.unset.reserve(columns.size());
        for (int k = 0; k < columns.size(); ++k) {
            const std::optional<QString> v = sealedField(pieces.at(k + 1), columns.at(k).width);
            r.values.append(v.value_or(QString()));
            r.unset.append(!v);
        }
    } else {
        for (int k = 0; k < columns.size(); ++k)
            r.values.append(restoreField(pieces.at(k + 1), columns.at(k).width));
    }
    r.kind = RestoreLine::Kind::Record;
    return r;
}

RestoreLine parseRestoreLine(const QString& fileLine, bool sealed)
{
    QString line = fileLine;
    // The whole line can be unscrambled before it is split, because the substitution leaves bars
    // and escape codes alone.
    app::UnscrambleText(line);
    return parseUnscrambledLine(line, sealed);
}

} // namespace qm::backup
