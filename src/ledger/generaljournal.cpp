/*
 * Holds the rules of general journal entries apart from any window: numbering, checking of amounts
 * and explanations, the balance test, the wording of questions, and the database work. An entry is
 * a set of GeneralJournal rows sharing one DocRef, while strNumber numbers the single row. New
 * numbers come from the largest one stored, so they are read and used inside one transaction.
 * Saving and deleting count the stored lines again to notice what another workstation did
 * meanwhile.
 */
#include "ledger/generaljournal.h"
#include "ledger/report_layout.h"

#include "app/currencyentry.h"
#include "app/filters.h"
#include "platform/storedagain.h"
#include "platform/usformat.h"

namespace qm::ledger {

namespace {

// Stands for an empty column value. Comparisons with it are exact, so an empty string does not
// count as blank.
const QString kBlank = QStringLiteral(" ");

// Fractions are rounded, with halves going to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::optional<qint64> wholeNumber(const QString& text)
{
    const std::optional<double> v = us::toDouble(text);
    if (!v)
        return std::nullopt;
    return us::roundHalfEven(*v);
}

} // namespace

// Reads 12 from "GJ-12". The prefix is matched by case and taken out wherever it stands; a text
// that is then no number gives no value.
std::optional<qint64> entryNumberOf(const QString& docRef)
{
    QString rest = docRef;
    rest.remove(QStringLiteral("GJ-"), Qt::CaseSensitive);
    return wholeNumber(rest);
}

// One past the largest number, so gaps are not filled: GJ-1 and GJ-7 give GJ-8. References without
// a number are passed over, and an empty list gives GJ-1.
QString nextEntryDocRef(const QStringList& docRefs)
{
    qint64 largest = 0;
    for (const QString& ref : docRefs)
        if (const auto n = entryNumberOf(ref); n && *n > largest)
            largest = *n;
    return QStringLiteral("GJ-") + QString::number(largest + 1);
}

// Padded with zeros to ten digits so that text order follows number order: after 41 comes
// "0000000042". A longer number is kept whole.
QString nextRowNumber(const QStringList& strNumbers)
{
    qint64 largest = 0;
    for (const QString& s : strNumbers)
        if (const auto n = wholeNumber(s); n && *n > largest)
            largest = *n;
    return QString::number(largest + 1).rightJustified(10, u'0');
}

// The offset lifts negative amounts above zero, so that sorting the texts sorts the amounts: -25
// becomes 25 less than the offset and comes before 25, which becomes 25 more. This holds while the
// sums have equally many digits.
QString amountSortText(Money amount)
{
    return (Money::fromUnits(2000000000) + amount).toPlainText();
}

QString amountText(Money amount)
{
    return amount.toMoneyText();
}

std::optional<Money> amountValue(const QString& text)
{
    return us::ccur(text);
}

// Apostrophes become backticks and bars become blanks before trimming, so a bar at either end
// vanishes: "Bob's rent|" gives "Bob`s rent". A text with nothing left gives the single blank, not
// an empty string.
QString cleanExplanation(const QString& text)
{
    if (text == kBlank)
        return text;
    QString t = text;
    t.replace(u'\'', u'`');
    t.replace(u'|', u' ');
    t = t.trimmed();
    return t.isEmpty() ? kBlank : t;
}

// A blank box is valid but not numeric. A refused one carries the message and title to show, and
// also stays not numeric.
AmountCheck checkAmountBox(const QString& boxText)
{
    AmountCheck check{boxText, true, false};
    if (boxText == kBlank)
        return check;
    // Refused by the box's name: a text that is no amount, a number beyond
    // the column's width or beyond what the amount sort can order, which is
    // the one largest amount named, however long the number typed.
    const app::CurrencyEntry e = app::checkCurrencyEntry(
        boxText, {.sign = app::AmountSign::AsTyped,
                  .maxLength = kAmountWidth,
                  .what = kAmountName,
                  .largest = kLargestLineAmount});
    check.text = e.text;
    if (e.refused) {
        check.valid = false;
        check.message = e.message;
        check.title = e.title;
        return check;
    }
    check.numeric = check.text != kBlank;
    return check;
}

// Gives the amount with its sign turned, and only when it must turn: "-50" for an increase gives
// 50, "50" for a decrease gives -50. No value means either that the text is no amount or that the
// sign already fits, so callers can't tell the two apart.
std::optional<Money> withSign(const QString& text, bool increase)
{
    const std::optional<Money> v = amountValue(text);
    if (!v)
        return std::nullopt;
    const bool negative = *v < Money{};
    if (increase == negative)
        return -*v;
    return std::nullopt;
}

QString fittedAccountText(const QString& text)
{
    return text.size() > 72 ? text.left(72) : text;
}

// The values follow the order of JournalRow's fields; the four blanks are the description,
// explanation, sort amount and amount still to be entered.
JournalRow newEntryRow(const QString& rowNumber, const QString& docRef, const QDate& date)
{
    return {rowNumber, us::dateSort(date), us::displayDate(date), docRef,
            kBlank,    kBlank,             kBlank,                kBlank};
}

// Without a date both date fields stay empty, unlike setEntryDate, which writes a blank for a
// missing date.
JournalRow newLineRow(const QString& rowNumber, const QString& docRef,
                      const std::optional<QDate>& date, const QString& explanation)
{
    JournalRow row{rowNumber, QString(), QString(), docRef, kBlank, explanation, kBlank, kBlank};
    if (date) {
        row.DateSort = us::dateSort(*date);
        row.DateTrans = us::displayDate(*date);
    }
    return row;
}

// Sums the lines by account number into assets (100 up to 200), liabilities (200 up to 300) and
// equity (300 up to 600), and takes assets less the other two as the imbalance. Cash "110" at -50
// and an expense "510" at -50 give -50 - (0 + -50) = 0. The marks record which groups had a line,
// even one of zero.
BalanceResult checkJournalBalance(const QList<BalanceLine>& lines, const app::AccountChart& chart)
{
    BalanceResult r;
    r.lineCount = int(lines.size());
    for (const BalanceLine& line : lines) {
        // Only the text up to the first blank is read as the number, so "110 Cash" counts as 110.
        // A description the chart doesn't resolve is used as it stands.
        QString numberPart = chart.named(line.description).value_or(line.description);
        const qsizetype blank = numberPart.indexOf(u' ');
        if (blank >= 0)
            numberPart.truncate(blank + 1);
        const double number = us::toDouble(numberPart).value_or(0.0);
        const std::optional<Money> amount = amountValue(line.amount);
        // Skipped lines add to no total but remain in lineCount, which was taken from the whole
        // list.
        if (line.amount.isEmpty() || number == 0.0 || !amount)
            continue;
        if (number >= 100 && number < 200) {
            r.assetTotal += *amount;
            r.assetMark = true;
        } else if (number >= 200 && number < 300) {
            r.liabilityTotal += *amount;
            r.liabilityMark = true;
        } else if (number >= 300 && number < 600) {
            r.equityTotal += *amount;
            r.equityMark = true;
        }
    }
    r.imbalance = r.assetTotal - (r.liabilityTotal + r.equityTotal);
    return r;
}

// Too few lines are reported before the balance is looked at. After that the marks choose the
// sentence and the sign of one total its direction: assets of 100 against liabilities of 60 give
// "An increase in Assets must increase Liabilities equally." An empty result means there is
// nothing to warn about.
QString BalanceResult::warning() const
{
    if (lineCount < 2)
        return QStringLiteral("The double-entry accounting system requires at least two "
                              "transactions.")
            + layout::kCrLf + layout::kCrLf + QStringLiteral("Example") + layout::kCrLf
            + QStringLiteral("If a telephone bill is paid from cash,") + layout::kCrLf
            + QStringLiteral("the cash account is decreased and") + layout::kCrLf
            + QStringLiteral("the telephone expense account is decreased.");
    if (isBalanced())
        return {};
    const Money zero;
    QString sentence;
    if (assetMark && !liabilityMark && !equityMark)
        sentence = QStringLiteral("An Asset account increase must decrease another Asset account equally.");
    else if (!assetMark && liabilityMark && !equityMark)
        sentence = QStringLiteral("A Liability account increase must decrease another Liability account equally.");
    else if (!assetMark && !liabilityMark && equityMark)
        sentence = QStringLiteral("An Equity account increase must decrease another Equity account equally.");
    else if (assetMark && liabilityMark && !equityMark)
        sentence = assetTotal > zero
            ? QStringLiteral("An increase in Assets must increase Liabilities equally.")
            : QStringLiteral("A decrease in Assets must decrease Liabilities equally.");
    else if (assetMark && !liabilityMark && equityMark)
        sentence = assetTotal > zero
            ? QStringLiteral("An increase in Assets must increase Equities equally.")
            : QStringLiteral("A decrease in Assets must decrease Equities equally.");
    else if (!assetMark && liabilityMark && equityMark)
        sentence = liabilityTotal > zero
            ? QStringLiteral("An increase in Liabilities must decrease Equities equally.")
            : QStringLiteral("A decrease in Liabilities must increase Equities equally.");
    else if (assetMark && liabilityMark && equityMark)
        sentence = assetTotal > zero
            ? QStringLiteral("An increase in Assets must equal the total increase in Liabilities "
                             "and Equities.")
            : QStringLiteral("An decrease in Assets must equal the total decrease in Liabilities "
                             "and Equities.");
    return QStringLiteral("Assets = Liabilities + Equity") + layout::kCrLf + layout::kCrLf + sentence;
}

QString newEntryQuestion()
{
    return QStringLiteral("New Journal Entry will be Created.") + layout::kCrLf
        + QStringLiteral("Do you want to Create Journal Entry?");
}

QString deleteEntryQuestion(const QString& docRef)
{
    return QStringLiteral("Do you want to Delete Journal Entry ") + docRef + QStringLiteral(" ?");
}

QString deleteLineQuestion()
{
    return QStringLiteral("WARNING: Transaction will be Deleted.") + layout::kCrLf
        + QStringLiteral("Do you want to Delete Transaction?");
}

QString storedUnbalancedQuestion(const QString& docRef)
{
    return QStringLiteral("Journal entry %1 does not balance, and it is stored so: nothing in this window waits to "
                          "be saved.")
               .arg(docRef)
        + layout::kCrLf + QStringLiteral("Do you want to close the window with the entry stored unbalanced?")
        + layout::kCrLf + layout::kCrLf
        + QStringLiteral("OK closes the window and leaves the entry as it is stored, Cancel keeps the window open "
                         "to balance it.");
}

namespace {

// What No leaves in the file, said after the answer's own words.
QString leftAsStored(const QString& docRef, bool storedBalances)
{
    return QStringLiteral("leaving journal entry %1 stored %2 as it is")
        .arg(docRef, storedBalances ? QStringLiteral("balanced") : QStringLiteral("unbalanced"));
}

} // namespace

QString unsavedUnbalancedQuestion(const QString& docRef, bool storedBalances)
{
    return QStringLiteral("The changes in this window are not saved yet, and with them journal entry %1 does not "
                          "balance.")
               .arg(docRef)
        + layout::kCrLf + QStringLiteral("Do you want to save them?") + layout::kCrLf + layout::kCrLf
        + QStringLiteral("Yes saves them and keeps the window open to balance the entry, No discards them and "
                         "closes the window, ")
        + leftAsStored(docRef, storedBalances) + QStringLiteral(", Cancel keeps the window open.");
}

// The meaning of No depends on whether the window is closing or going back to the list, so the
// text must be built with the same flag the caller acts on.
QString refusedLinesQuestion(const QString& docRef, bool storedBalances, bool closing)
{
    const QString no = closing ? QStringLiteral("No discards them and closes the window")
                               : QStringLiteral("No discards them and shows the list");
    // Only an unbalanced entry left behind needs saying.
    const QString left = storedBalances ? QString() : QStringLiteral(", ") + leftAsStored(docRef, false);
    return QStringLiteral("The changes in this window could not be saved.") + layout::kCrLf
        + QStringLiteral("Do you want to save them again?") + layout::kCrLf + layout::kCrLf
        + QStringLiteral("Yes saves them again, ") + no + left + QStringLiteral(", Cancel keeps the window open.");
}

QString selectEntryToEditMessage()
{
    return QStringLiteral("Please select a General Journal Entry (GJ-##) to Edit.");
}

QString selectEntryToDeleteMessage()
{
    return QStringLiteral("Please select a General Journal Entry (GJ-##) to Delete.");
}

// Gives one reference per row, so an entry of several lines appears several times; that doesn't
// disturb the search for the largest.
QStringList readEntryDocRefs(data::Connection& connection)
{
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT DocRef FROM GeneralJournal WHERE (DocRef LIKE ?)"),
        {QStringLiteral("GJ-%")});
    QStringList refs;
    for (int i = 0; i < r.rows.size(); ++i)
        refs << r.text(i, QStringLiteral("DocRef"));
    return refs;
}

// Rows whose number is empty or null are left out, as the comparison holds for neither.
QStringList readRowNumbers(data::Connection& connection)
{
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT strNumber FROM GeneralJournal WHERE NOT (strNumber = ?)"),
        {QString()});
    QStringList numbers;
    for (int i = 0; i < r.rows.size(); ++i)
        numbers << r.text(i, QStringLiteral("strNumber"));
    return numbers;
}

namespace {

void insertJournalRow(data::Connection& connection, const JournalRow& row)
{
    connection.execute(
        QStringLiteral("INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,"
                       "Description,Explanation,AmountSort,Amount) VALUES (?,?,?,?,?,?,?,?)"),
        {row.strNumber, row.DateSort, row.DateTrans, row.DocRef, row.Description, row.Explanation,
         row.AmountSort, row.Amount});
}

} // namespace

// Both numbers are read in the transaction that inserts the row, and the reference is returned
// only after the commit.
QString createEntry(data::Connection& connection, const QDate& date)
{
    data::Transaction t(connection);
    const QString docRef = nextEntryDocRef(readEntryDocRefs(connection));
    insertJournalRow(connection, newEntryRow(nextRowNumber(readRowNumbers(connection)), docRef, date));
    t.commit();
    return docRef;
}

// Works on its own copy of the lines, so the caller's rows keep their old numbers; the returned
// reference is the one now stored.
QString storeEntryAgain(data::Connection& connection, const QString& docRef, QList<JournalRow> lines)
{
    data::Transaction t(connection);
    const QString table = QStringLiteral("GeneralJournal");
    const QString stored = data::numberStoredAgain(
        docRef, [&](const QString& ref) { return data::numberFree(connection, table, QStringLiteral("DocRef"), ref); },
        [&] { return nextEntryDocRef(readEntryDocRefs(connection)); });
    for (JournalRow& row : lines) {
        row.DocRef = stored;
        // Each row is inserted before the next one is numbered. Choosing all numbers first would
        // let two rows receive the same next number.
        row.strNumber = data::numberStoredAgain(
            row.strNumber,
            [&](const QString& n) { return data::numberFree(connection, table, QStringLiteral("strNumber"), n); },
            [&] { return nextRowNumber(readRowNumbers(connection)); });
        insertJournalRow(connection, row);
    }
    t.commit();
    return stored;
}

namespace {

void setOnEveryLine(data::Recordset& lines, const QString& column, const QString& value)
{
    const int c = lines.fieldIndex(column);
    for (int r = 0; c >= 0 && r < lines.recordCount(); ++r) {
        const QVariant now = lines.valueAt(r, c);
        // Rows that already hold the value are not written, so they don't become changed rows.
        // Null is tested apart because it reads as an empty text and would pass for one.
        if (now.isNull() || now.toString() != value)
            lines.setValueAt(r, c, value);
    }
}

int storedLines(data::Connection& connection, const QString& docRef)
{
    return int(connection.query(QStringLiteral("SELECT 1 FROM GeneralJournal WHERE (DocRef = ?)"), {docRef})
                   .rows.size());
}

} // namespace

void setEntryExplanation(data::Recordset& lines, const QString& explanation)
{
    setOnEveryLine(lines, QStringLiteral("Explanation"), explanation);
}

// Both date columns are set together, since one orders the lines and the other is displayed.
void setEntryDate(data::Recordset& lines, const std::optional<QDate>& date)
{
    setOnEveryLine(lines, QStringLiteral("DateSort"), date ? us::dateSort(*date) : kBlank);
    setOnEveryLine(lines, QStringLiteral("DateTrans"), date ? us::displayDate(*date) : kBlank);
}

// With 3 lines read and 5 stored, it throws a Conflict naming 2 added lines. Fewer stored lines
// than read pass without an error.
void requireEveryLineRead(data::Connection& connection, const QString& docRef, int linesRead)
{
    const int stored = storedLines(connection, docRef);
    if (stored > linesRead)
        throw data::DataError(data::ErrorKind::Conflict,
                              QStringLiteral("%1 line(s) were added to entry %2 at another workstation after it "
                                             "was read.")
                                  .arg(stored - linesRead)
                                  .arg(docRef));
}

bool entryDeletedSince(data::Connection& connection, const QString& docRef)
{
    return storedLines(connection, docRef) == 0;
}

// Judges the entry as it was read from the database: original values are used instead of edits,
// and lines not yet stored are left out. A closed recordset counts as balanced.
bool storedLinesBalance(const data::Recordset& lines, const app::AccountChart& chart)
{
    if (!lines.isOpen())
        return true;
    const int description = lines.fieldIndex(QStringLiteral("Description"));
    const int amount = lines.fieldIndex(QStringLiteral("Amount"));
    QList<BalanceLine> stored;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (lines.statusAt(r) != data::RowStatus::New)
            stored.append({lines.originalValueAt(r, description).toString(), lines.originalValueAt(r, amount).toString()});
    return checkJournalBalance(stored, chart).isBalanced();
}

// Deletes every listed line of the entry as one batch, and only if no line of it remains in the
// table afterwards. Conflicts are turned into an outcome; other data errors are thrown on.
EntryDelete deleteListedEntry(data::Connection& connection, data::Recordset& list, const QString& docRef)
{
    const QString filter = list.filter();
    // Lines hidden by the filter belong to the entry too, so it is lifted for the search.
    list.setFilter(QString());
    const int column = list.fieldIndex(QStringLiteral("DocRef"));
    QList<data::Recordset::Bookmark> listed;
    for (int r = 0; r < list.recordCount(); ++r)
        if (list.valueAt(r, column).toString() == docRef) {
            // Bookmarks are collected before anything is deleted, so the row numbers of this loop
            // need not hold during the deletes.
            list.setCurrentRow(r);
            listed << list.bookmark();
        }
    EntryDelete outcome = listed.isEmpty() ? EntryDelete::DeletedElsewhere : EntryDelete::Deleted;
    try {
        data::Transaction t(connection);
        for (const data::Recordset::Bookmark mark : listed)
            if (list.moveToBookmark(mark))
                list.deleteCurrent();
        list.updateBatch();
        // A line added since is no part of what the user saw.
        requireEveryLineRead(connection, docRef, 0);
        t.commit();
    } catch (const data::DataError& e) {
        // The deletes are taken back: after a change elsewhere the lines
        // come back as stored now.
        list.cancelBatch();
        if (e.kind() != data::ErrorKind::Conflict) {
            list.setFilter(filter);
            throw;
        }
        // The transaction has ended by now, so this counts what is really stored. If one line was
        // added to an entry of three, lines are still found and the result is ChangedElsewhere;
        // none found means that another workstation deleted the entry first.
        outcome = storedLines(connection, docRef) == 0 ? EntryDelete::DeletedElsewhere : EntryDelete::ChangedElsewhere;
    }
    list.setFilter(filter);
    return outcome;
}

} // namespace qm::ledger
