/*
 * Holds the rules of the chart of accounts and the SQL that reads and changes it. Postings name an
 * account by a text of number and description, not by a key, so changing or deleting an account
 * concerns other tables too. changeStoredAccount therefore changes the chart row and rewrites
 * those texts in one transaction, and deleteListedAccount first asks accountUses whether something
 * still names the account. The checks return a message for the caller to show, or nothing when
 * they have no objection. The type and category tables are built on first use and shared from then
 * on.
 */
#include "ledger/accounts.h"
#include "ledger/postings.h"
#include "ledger/report_layout.h"

#include "app/filters.h"
#include "database/defaultrows.h"
#include "database/schema.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"

#include <algorithm>

namespace qm::ledger {

namespace {


// `stored` has to equal the category text of the range table letter for letter, including the
// backquote in OWNER`S, or the category gets no caption.
struct ShownCategory {
    const char* stored;
    const char* shown;
};

// Shown texts of the 22 categories, by their stored text.
constexpr ShownCategory kShownCategories[] = {
    {"CASH RELATED ACCOUNTS", "100s - Cash Related Accounts"},
    {"RECEIVABLES", "120s - Receivables"},
    {"INVENTORIES", "130s - Inventories"},
    {"PREPAID ITEMS", "140s - Prepaid Items"},
    {"LONG-TERM INVESTMENTS", "150s - Long-Term Investments"},
    {"LAND", "160s - Land"},
    {"BUILDINGS", "170s - Buildings"},
    {"EQUIPMENT", "180s - Equipment"},
    {"INTANGIBLES", "190s - Intangibles"},
    {"SHORT-TERM PAYABLES", "200s - Short-term Payables"},
    {"EMPLOYEE PAYROLL RELATED PAYABLES", "210s - Employee Payroll Related Payables"},
    {"EMPLOYER PAYROLL RELATED PAYABLES", "220s - Employer Payroll Related Payables"},
    {"SALES TAX", "230s - Sales Tax"},
    {"DEFERRED REVENUES AND CURRENT PORTION OF LONG-TERM DEBT",
     "240s - Deferred Revenues and Current Portion of Long-Term Debt"},
    {"LONG-TERM LIABILITIES", "250s - Long-Term Liabilities"},
    {"OWNER`S EQUITY", "Owner`s Equity"},
    {"OPERATING REVENUES", "400s - Operating Revenues"},
    {"OTHER REVENUES", "410s - Other Revenues"},
    {"COST OF GOODS SOLD", "500s - Cost of Goods Sold"},
    {"SELLING EXPENSES", "510s - Selling Expenses"},
    {"GENERAL AND ADMINISTRATIVE EXPENSES", "520s-40s General and Administrative Expenses"},
    {"OTHER EXPENSES", "550s - Other Expenses"},
};

// Which categories exist, their order and their bounds come from database::accountRanges(); the
// table above adds just the captions.
QList<AccountCategory> makeCategories()
{
    QList<AccountCategory> list;
    for (const database::AccountRange& r : database::accountRanges()) {
        // Stays empty for a category without an entry above; the category is listed all the same.
        QString shown;
        for (const ShownCategory& s : kShownCategories)
            if (r.category == QLatin1String(s.stored))
                shown = QString::fromUtf8(s.shown);
        list.append({r.type, shown, r.category, r.from, r.to});
    }
    return list;
}

// isProtectedAccount compares these by value, so their spelling here need not match what the user
// types.
const QStringList& protectedList()
{
    static const QStringList list{QStringLiteral("103"),   QStringLiteral("121"),
                                  QStringLiteral("122"),   QStringLiteral("202"),
                                  QStringLiteral("401"),   QStringLiteral("401.1"),
                                  QStringLiteral("401.2")};
    return list;
}

AccountRow rowAt(const data::QueryResult& r, int i)
{
    return {r.text(i, QStringLiteral("AccountNumber")), r.text(i, QStringLiteral("AccountType")),
            r.text(i, QStringLiteral("AccountCategory")),
            r.text(i, QStringLiteral("AccountDescription"))};
}

// app::FilterText changes its argument in place, so it is given a copy.
QString cleaned(const QString& text)
{
    QString t = text;
    app::FilterText(t);
    return t;
}

} // namespace

const QList<AccountType>& accountTypes()
{
    // The last number of each entry is the first one past the type: the assets run up to 200,
    // which leaves room for a number such as 199.5.
    static const QList<AccountType> types{
        {QStringLiteral("(100-199) Assets"), QStringLiteral("ASSETS"), 100, 200},
        {QStringLiteral("(200-299) Liabilities"), QStringLiteral("LIABILITIES"), 200, 300},
        {QStringLiteral("(300-399) Owner`s Equity"), QStringLiteral("OWNER`S EQUITY"), 300, 400},
        {QStringLiteral("(400-499) Revenues"), QStringLiteral("REVENUES"), 400, 500},
        {QStringLiteral("(500-599) Operating Expenses"), QStringLiteral("OPERATING EXPENSES"), 500,
         600},
    };
    return types;
}

const QList<AccountCategory>& accountCategories()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<AccountCategory> categories = makeCategories();
    return categories;
}

std::optional<AccountType> typeByShown(const QString& shown)
{
    for (const AccountType& t : accountTypes())
        if (t.shown == shown)
            return t;
    return std::nullopt;
}

std::optional<AccountType> typeByStored(const QString& stored)
{
    for (const AccountType& t : accountTypes())
        if (t.stored == stored)
            return t;
    return std::nullopt;
}

QList<AccountCategory> categoriesOfType(const QString& typeShown)
{
    // Goes from the shown type to its stored text, which is what the categories carry. An unknown
    // type leaves the list empty.
    QList<AccountCategory> list;
    if (const auto type = typeByShown(typeShown))
        for (const AccountCategory& c : accountCategories())
            if (c.typeStored == type->stored)
                list.append(c);
    return list;
}

std::optional<AccountCategory> categoryOfType(const QString& typeShown, const QString& categoryShown)
{
    // Searches within the type alone, so a caption that belongs to another type is not accepted.
    // The result is a copy because the list searched is a temporary.
    for (const AccountCategory& c : categoriesOfType(typeShown))
        if (c.shown == categoryShown)
            return c;
    return std::nullopt;
}

std::optional<AccountCategory> categoryByStored(const QString& stored)
{
    for (const AccountCategory& c : accountCategories())
        if (c.stored == stored)
            return c;
    return std::nullopt;
}

std::optional<QString> categoryPromptOfType(const QString& typeShown)
{
    const auto type = typeByShown(typeShown);
    if (!type)
        return std::nullopt;
    // This prompt is itself a category caption, so categoryOfType can find it without a further
    // choice by the user. "Select Category" matches no caption and is refused by
    // checkTypeCategoryRange until a category is picked.
    if (type->stored == QLatin1String("OWNER`S EQUITY"))
        return QStringLiteral("Owner`s Equity");
    return QStringLiteral("Select Category");
}

bool isAccountNumeric(const QString& number)
{
    return us::isNumeric(number);
}

float accountValue(const QString& number)
{
    // Text that is no number counts as 0. Where that must be told apart from a real 0,
    // isAccountNumeric has to be asked first, as isProtectedAccount does.
    const std::optional<double> v = us::toDouble(number);
    return v ? float(*v) : 0.0f;
}

QStringList protectedAccounts()
{
    return protectedList();
}

bool isProtectedAccount(const QString& number)
{
    if (!isAccountNumeric(number))
        return false;
    // Compared by value, so "401.10" is as protected as "401.1". Both sides pass through the same
    // conversion to float, so equal numbers round alike and the exact comparison holds.
    const float value = accountValue(number);
    for (const QString& p : protectedList())
        if (accountValue(p) == value)
            return true;
    return false;
}

std::optional<QString> accountNumberOfLine(const QString& line)
{
    // Takes a listing line apart again: "      103 Cash" is trimmed and cut at its first blank,
    // giving "103". A heading such as "ASSETS" is not numeric and gives nothing.
    QString number = line.trimmed();
    const qsizetype blank = number.indexOf(u' ');
    if (blank >= 0)
        number.truncate(blank);
    if (!isAccountNumeric(number))
        return std::nullopt;
    return number;
}

QString accountText(const QString& number, const QString& description)
{
    return number + u' ' + description;
}

NumberCheck checkNumberBox(const QString& boxText)
{
    // A box holding one blank returns this as it is: no refusal, and no cleaned text for the
    // caller to put back.
    NumberCheck check;
    if (boxText == QLatin1String(" "))
        return check;
    check.cleaned = cleaned(boxText);
    // The cleaned text is what gets judged. If cleaning leaves one blank, that passes like an
    // untouched box.
    const QString& c = *check.cleaned;
    // A number longer than its column could never be stored.
    if (c != QLatin1String(" ") && (!isAccountNumeric(c) || c.size() > 24))
        check.refusal = AccountMessage{QStringLiteral("Please enter a valid Account Number"),
                                       ui::vbOKOnly + ui::vbExclamation};
    return check;
}

QString cleanDescription(const QString& boxText)
{
    // An empty box stays empty and does not go through the filter.
    if (boxText.isEmpty())
        return boxText;
    return cleaned(boxText);
}

bool isDuplicateNumber(const QString& number, const QString& accountNumbers)
{
    // Expects the text that buildChartListing gathers: "103|121|" splits into "103", "121" and an
    // empty part. An empty text has just the empty part, so the loop does not run and nothing is a
    // duplicate.
    const QStringList numbers = accountNumbers.split(u'|');
    // The text ends with "|", so the last part is empty and never a number.
    for (qsizetype i = 0; i + 1 < numbers.size(); ++i)
        if (numbers.at(i) == number)
            return true;
    return false;
}

AccountMessage duplicateMessage()
{
    return {QStringLiteral("WARNING: Duplicate Account Number") + layout::kCrLf
                + QStringLiteral("Please enter a different Account Number!"),
            ui::vbOKOnly + ui::vbExclamation};
}

std::optional<AccountMessage> checkProtectedForSave(const QString& number)
{
    if (isProtectedAccount(number))
        return AccountMessage{number + QStringLiteral(" cannot be modified."), ui::vbOKOnly};
    return std::nullopt;
}

std::optional<AccountMessage> validateAccount(const AccountInput& input)
{
    // The type, category and range come first, so a protected number with a wrong category is
    // answered with the category message.
    if (auto refusal = checkTypeCategoryRange(input))
        return refusal;
    return checkProtectedForSave(input.number);
}

std::optional<AccountMessage> checkTypeCategoryRange(const AccountInput& input)
{
    const int style = ui::vbOKOnly + ui::vbExclamation;
    // The order matters: the category is looked up within the type, and the bounds come from the
    // category. The first failure is the one reported.
    if (!typeByShown(input.typeShown))
        return AccountMessage{QStringLiteral("Please select an Account Type."), style};
    const auto category = categoryOfType(input.typeShown, input.categoryShown);
    if (!category)
        return AccountMessage{QStringLiteral("Please select a correct Account Category."), style};
    const float value = accountValue(input.number);
    // The lower bound belongs to the category and the upper does not: with bounds of 100 and 120,
    // 119.5 passes and 120 is refused. A number that cannot be read counts as 0 here and falls
    // below a lower bound of 100.
    if (!(value >= float(category->lower) && value < float(category->upper)))
        return AccountMessage{QStringLiteral("Account Number must be greater or equal to %1 and "
                                             "less than %2.")
                                  .arg(category->lower)
                                  .arg(category->upper),
                              style};
    return std::nullopt;
}

std::optional<AccountRow> storedAccount(const AccountInput& input)
{
    const auto type = typeByShown(input.typeShown);
    const auto category = categoryOfType(input.typeShown, input.categoryShown);
    // A type or category that matches no caption gives no row, so the caller has to handle an
    // empty result even after its own checks.
    if (!type || !category)
        return std::nullopt;
    // The boxes were cleaned when left; cleaning again changes nothing then,
    // and keeps quotes and bars out when a box was never left.
    QString number = app::cleanText(input.number);
    // An empty number becomes one blank, the same text that checkNumberBox takes for an unfilled
    // box.
    if (number.isEmpty())
        number = QStringLiteral(" ");
    return AccountRow{number, type->stored, category->stored, cleanDescription(input.description)};
}

QString accountLine(const QString& number, const QString& description)
{
    // Six blanks put the account below its category, which buildChartListing indents by three.
    // accountNumberOfLine trims them off again.
    return QStringLiteral("      ") + accountText(number, description);
}

AccountMessage saveConfirmation(const AccountRow& row)
{
    return {QStringLiteral("Do you want to enter and save the following account information?")
                + layout::kCrLf + layout::kCrLf + row.type + layout::kCrLf + QStringLiteral("      ") + row.category + layout::kCrLf
                + QStringLiteral("            ") + accountText(row.number, row.description),
            ui::vbOKCancel + ui::vbExclamation};
}

AccountMessage selectValidAccountMessage()
{
    return {QStringLiteral("Please Select Valid Account"), ui::vbOKOnly + ui::vbExclamation};
}

AccountMessage deleteConfirmation(const QString& selectedLine)
{
    // The line comes from the listing with its indent, which is trimmed for the message.
    return {QStringLiteral("WARNING: Account will be Deleted") + layout::kCrLf
                + QStringLiteral("Do you want to Delete Selected Account?") + layout::kCrLf + layout::kCrLf
                + selectedLine.trimmed(),
            ui::vbOKCancel + ui::vbExclamation};
}

std::optional<AccountMessage> checkProtectedForDelete(const QString& number)
{
    if (isProtectedAccount(number))
        return AccountMessage{number + QStringLiteral(" cannot be deleted."), ui::vbOKOnly};
    return std::nullopt;
}

ChartListing buildChartListing(const QList<AccountRow>& rows)
{
    // A heading is written when the type or category differs from that of the row before. The rows
    // must therefore come with each type and category together, as the number order gives them, or
    // headings repeat.
    ChartListing listing;
    QString lastType;
    QString lastCategory;
    for (const AccountRow& row : rows) {
        if (row.type != lastType) {
            lastType = row.type;
            listing.lines << row.type;
        }
        if (row.category != lastCategory) {
            lastCategory = row.category;
            listing.lines << QStringLiteral("   ") + row.category;
        }
        listing.lines << accountLine(row.number, row.description);
        // Every number is followed by a bar, the last included; isDuplicateNumber relies on that.
        listing.accountNumbers += row.number + u'|';
    }
    return listing;
}

AccountPickList buildAccountPickList(const QList<AccountRow>& rows)
{
    // Works like buildChartListing but without indents. Headings and accounts share `items`, while
    // accountLines holds the accounts alone, so a chosen entry can be told from a heading.
    AccountPickList pick;
    QString lastType;
    QString lastCategory;
    for (const AccountRow& row : rows) {
        if (row.type != lastType) {
            lastType = row.type;
            pick.items << row.type;
        }
        if (row.category != lastCategory) {
            lastCategory = row.category;
            pick.items << row.category;
        }
        const QString text = accountText(row.number, row.description);
        pick.items << text;
        pick.accountLines += text + u'|';
    }
    return pick;
}

QList<AccountRow> readChart(data::Connection& connection)
{
    // The columns are named because rowAt looks them up by name; the order by number keeps the
    // headings of the listings together.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT AccountNumber, AccountType, AccountCategory, AccountDescription "
                       "FROM ChartofAccounts WHERE NOT (AccountNumber = ?) ORDER BY AccountNumber"),
        {QString()});
    QList<AccountRow> rows;
    rows.reserve(r.rows.size());
    for (int i = 0; i < r.rows.size(); ++i)
        rows.append(rowAt(r, i));
    return rows;
}

namespace {

const QString kAccountNumber = QStringLiteral("AccountNumber");

} // namespace

void openChart(data::Connection& connection, data::Recordset& chart)
{
    // Selects whole rows, among them the AccountNumber column that deleteListedAccount looks up in
    // the recordset it is given.
    chart.open(connection,
               QStringLiteral("SELECT * FROM ChartofAccounts WHERE NOT (AccountNumber = ?) ORDER BY AccountNumber"),
               {QString()});
}

void openAccount(data::Connection& connection, data::Recordset& rows, const QString& number)
{
    rows.open(connection, QStringLiteral("SELECT * FROM ChartofAccounts WHERE (AccountNumber = ?)"), {number});
}

QList<AccountRow> accountRows(const data::Recordset& rows)
{
    // The counterpart of readChart for a recordset already read: it takes the rows in memory and
    // does not query again. A recordset that is not open gives an empty list.
    QList<AccountRow> out;
    if (!rows.isOpen())
        return out;
    // The positions are looked up once, before the loop, as they are the same for each row.
    const int number = rows.fieldIndex(kAccountNumber);
    const int type = rows.fieldIndex(QStringLiteral("AccountType"));
    const int category = rows.fieldIndex(QStringLiteral("AccountCategory"));
    const int description = rows.fieldIndex(QStringLiteral("AccountDescription"));
    for (int r = 0; r < rows.recordCount(); ++r)
        out.append({rows.valueAt(r, number).toString(), rows.valueAt(r, type).toString(),
                    rows.valueAt(r, category).toString(), rows.valueAt(r, description).toString()});
    return out;
}

namespace {

// The columns whose texts name an account, by the place a user knows them.
struct AccountColumns {
    // One entry stands for one table: accountUses counts the rows that name the account in any of
    // `columns` with a single query.
    QString place;
    QString table;
    QStringList columns;
};
QList<AccountColumns> accountColumnsByPlace()
{
    QList<AccountColumns> places;
    for (const database::AccountColumn& c : database::accountColumns()) {
        // Only the entry before is compared, so the columns of one place and table must stand next
        // to each other in database::accountColumns(). Otherwise the place would be reported in
        // two parts.
        if (places.isEmpty() || places.last().place != c.place || places.last().table != c.table)
            places.append({c.place, c.table, {}});
        places.last().columns << c.column;
    }
    return places;
}

} // namespace

QList<AccountUse> accountUses(data::Connection& connection, const QString& number)
{
    // Works in two steps for each table: the distinct stored texts are judged here by `names`,
    // because the naming rule is not one SQL can apply, then the rows holding a matching text are
    // counted.
    QList<AccountUse> uses;
    const QList<AccountRow> rows = readChart(connection);
    QStringList texts;
    // The account's full text in the chart. It stays empty when the number is not there, and then
    // a text that the chart assigns to an account cannot match.
    QString own;
    for (const AccountRow& row : rows) {
        texts << accountText(row.number.trimmed(), row.description.trimmed());
        if (row.number == number)
            own = texts.last();
    }
    const AccountChart chart(texts);
    // The added " x" gives the bare number the form of an account text, number, blank and
    // description, before accountNumber reads it.
    const std::optional<Money> value = accountNumber(number.trimmed() + QStringLiteral(" x"));
    // A stored text names the account the rebuild posts it to, or one whose
    // number it begins with (its description changed since).
    const auto names = [&](const QString& stored) {
        // When the chart names an account for the text, that settles it, and the number is not
        // looked at. Otherwise the number decides: "103 Petty" still counts for 103 after the
        // description became "Cash", if the chart finds no account for the old text.
        if (const std::optional<QString> named = chart.named(stored))
            return !own.isEmpty() && named->compare(own, Qt::CaseInsensitive) == 0;
        const std::optional<Money> n = accountNumber(stored.trimmed());
        return value && n && *n == *value;
    };
    for (const AccountColumns& place : accountColumnsByPlace()) {
        const QString table = data::quoteIdentifier(place.table);
        // One condition for each matching text and column, with its value added to `params` in the
        // same order.
        QStringList conditions;
        data::Params params;
        for (const QString& name : place.columns) {
            const QString column = data::quoteIdentifier(name);
            const data::QueryResult distinct =
                connection.query(QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(column, table));
            for (const auto& cells : distinct.rows)
                if (const QString text = cells.value(0).toString(); names(text)) {
                    conditions << QStringLiteral("(%1 = ?)").arg(column);
                    params << text;
                }
        }
        // Without a match there would be no condition to put after WHERE.
        if (conditions.isEmpty())
            continue;
        // The conditions are joined by OR in one count, so a row that names the account in two of
        // its columns counts as one line.
        const data::QueryResult counted = connection.query(
            QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, conditions.join(QStringLiteral(" OR "))),
            params);
        if (const int lines = counted.rows.isEmpty() ? 0 : counted.rows.first().value(0).toInt(); lines > 0)
            uses.append({place.place, lines});
    }
    // The rules post to their accounts by number, stored documents or not:
    // new documents would go on posting there.
    for (const PostingRuleAccount& rule : postingRuleAccounts())
        if (value && accountNumber(rule.account) == *value)
            uses.append({QStringLiteral("Posting rules of ") + rule.sources.join(QStringLiteral(", ")), 0});
    return uses;
}

ChartImage readChartImage(data::Connection& connection)
{
    // Taken before and after a change to the chart. The rowid is read too because it still
    // identifies the row once its number has changed.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT rowid, AccountNumber, AccountDescription FROM ChartofAccounts "
                       "WHERE NOT (AccountNumber = ?) ORDER BY AccountNumber"),
        {QString()});
    // Three lists in step: the same index gives the id, number and text of one account.
    ChartImage image;
    for (const auto& cells : r.rows) {
        const QString number = cells.value(1).toString().trimmed();
        image.ids << cells.value(0).toLongLong();
        image.numbers << number;
        image.texts << accountText(number, cells.value(2).toString().trimmed());
    }
    return image;
}

namespace {

std::optional<Money> numberValue(const QString& number)
{
    // Two spellings of one number give equal values, so callers can compare numbers without regard
    // to how they were typed.
    return accountNumber(number.trimmed() + QStringLiteral(" x"));
}

// The row of the account a stored text names, as accountUses takes it: the
// account the rebuild posts it to, else the one account its number is.
class ChartResolver {
public:
    explicit ChartResolver(const ChartImage& image) : chart_(image.texts)
    {
        // Fills two indexes, by whole text and by number. The text key is case-folded because
        // names are matched without regard to letter case.
        for (qsizetype i = 0; i < image.ids.size(); ++i) {
            const qint64 id = image.ids.at(i);
            const QString key = image.texts.at(i).toCaseFolded();
            if (!whole_.contains(key)) // the first of a shared text
                whole_.insert(key, id);
            if (const std::optional<Money> n = numberValue(image.numbers.at(i))) {
                // If rows 5 and 9 both have number 103, the entry goes from 5 to -1, and a third
                // such row leaves it at -1. A bare number then resolves to no row instead of an
                // arbitrary one.
                const auto it = byNumber_.find(n->raw());
                if (it == byNumber_.end())
                    byNumber_.insert(n->raw(), id);
                else if (*it != id)
                    *it = -1; // a number two rows share names neither
            }
        }
    }
    // -1 for none.
    qint64 resolve(const QString& stored) const
    {
        // Same order as in accountUses: the chart's own answer first, and the number just when the
        // chart has none.
        if (const std::optional<QString> named = chart_.named(stored))
            return whole_.value(named->toCaseFolded(), -1);
        if (const std::optional<Money> n = accountNumber(stored.trimmed()))
            return byNumber_.value(n->raw(), -1);
        return -1;
    }

private:
    // Built from the same image as the two indexes, so the text it names can be found in whole_.
    AccountChart chart_;
    // Case-folded account text to rowid.
    QHash<QString, qint64> whole_;
    // Raw number value to rowid, or -1 where rows share the number.
    QHash<qint64, qint64> byNumber_;
};

QString linesText(int lines)
{
    return QStringLiteral("%1 %2").arg(lines).arg(lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
}

} // namespace

AccountCarry carryAccountTexts(data::Connection& connection, const ChartImage& before)
{
    // The caller must have changed the chart already, in a transaction still open, and taken
    // `before` ahead of that change. The work then has two phases: find each rewrite and each
    // objection, and write only if there is no objection.
    const ChartImage after = readChartImage(connection);
    // The accounts whose text changed, by their row: the text each had and has.
    QHash<qint64, QString> newText;
    QList<QPair<QString, QString>> renumbered; // the number before and after
    for (qsizetype i = 0; i < before.ids.size(); ++i) {
        // Rows are matched by rowid, not by number. One that is gone, or whose text is the same as
        // before, needs nothing carried.
        const qsizetype j = after.ids.indexOf(before.ids.at(i));
        if (j < 0 || after.texts.at(j) == before.texts.at(i))
            continue;
        newText.insert(before.ids.at(i), after.texts.at(j));
        // Compared by value, so rewriting "401.1" as "401.10" changes the text but is no
        // renumbering.
        if (numberValue(before.numbers.at(i)) != numberValue(after.numbers.at(j)))
            renumbered.append({before.numbers.at(i), after.numbers.at(j)});
    }
    AccountCarry carry;
    // An empty result, with nothing refused and nothing carried, counts as success for the caller.
    if (newText.isEmpty())
        return carry;
    // The rules post by number: a new number cannot take them along, nor
    // give them an account they do not post to now.
    for (const auto& [from, to] : std::as_const(renumbered))
        for (const PostingRuleAccount& rule : postingRuleAccounts()) {
            // Refused both ways: if a rule posts to 121, neither moving 121 to 125 nor moving 125
            // to 121 is allowed. The message names whichever of the two numbers the rule uses.
            const std::optional<Money> n = accountNumber(rule.account);
            if (n && (n == numberValue(from) || n == numberValue(to)))
                carry.refused << QStringLiteral("Posting rules of %1 post to account %2 by its number")
                                     .arg(rule.sources.join(QStringLiteral(", ")), n == numberValue(from) ? from : to);
        }
    // Each stored text is resolved against the old chart and the new one; comparing the two
    // answers shows whether its money would change account.
    const ChartResolver was(before), now(after);
    struct Rewrite {
        QString place, table, column, from, to;
    };
    // Collected first and written at the end, so an objection found in the last table still comes
    // before the first UPDATE.
    QList<Rewrite> rewrites;
    for (const AccountColumns& place : accountColumnsByPlace()) {
        const QString& name = place.place;
        const QString& table = place.table;
        // Row counts over all columns of the place, so that each kind of objection gives one
        // message for it.
        int tooLong = 0, moved = 0, width = 0;
        for (const QString& column : place.columns) {
            const int columnWidth = database::columnWidth(table, column);
            // Grouped as the database compares them (letter case aside), as
            // the rewrite's own condition finds them.
            const data::QueryResult texts = connection.query(
                QStringLiteral("SELECT %1, count(*) FROM %2 GROUP BY %1")
                    .arg(data::quoteIdentifier(column), data::quoteIdentifier(table)));
            for (const auto& cells : texts.rows) {
                const QString text = cells.value(0).toString();
                const int rows = cells.value(1).toInt();
                // A blank text names no account and is left alone.
                if (text.trimmed().isEmpty())
                    continue;
                // The account under the old chart. If its text changed, the stored text is to
                // follow it; if not, the stored text must still resolve to the same row under the
                // new chart.
                const qint64 named = was.resolve(text);
                if (named >= 0 && newText.contains(named)) {
                    const QString to = newText.value(named);
                    if (text == to)
                        continue;
                    // A text that does not fit is not cut but refused, and its rows are counted
                    // for the message.
                    if (columnWidth > 0 && to.size() > columnWidth) {
                        tooLong += rows;
                        width = columnWidth;
                        continue;
                    }
                    rewrites.append({name, table, column, text, to});
                } else if (now.resolve(text) != named) {
                    // A text naming another account, or none, would change
                    // the account its money is in.
                    moved += rows;
                }
            }
        }
        if (tooLong > 0)
            carry.refused << QStringLiteral("%1: the new text is longer than its %2 characters (%3)")
                                 .arg(name)
                                 .arg(width)
                                 .arg(linesText(tooLong));
        if (moved > 0)
            carry.refused << QStringLiteral("%1: %2 would name another account than now").arg(name, linesText(moved));
    }
    // No posting has been rewritten yet at this point, but the chart row has been changed, so the
    // caller must not commit after a refusal.
    if (!carry.refused.isEmpty())
        return carry;
    for (const Rewrite& r : rewrites) {
        const int rows = connection.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                                .arg(data::quoteIdentifier(r.table), data::quoteIdentifier(r.column)),
                                            {r.to, r.from});
        // The counts of one place are added up over its columns. Each column has its own UPDATE,
        // so a row rewritten in two columns counts twice, unlike in accountUses.
        auto it = std::find_if(carry.carried.begin(), carry.carried.end(),
                               [&](const AccountUse& u) { return u.place == r.place; });
        if (it == carry.carried.end())
            carry.carried.append({r.place, rows});
        else
            it->lines += rows;
    }
    return carry;
}

AccountMessage accountNotCarriedMessage(const QString& before, const QString& after, const QStringList& refused)
{
    QString text = before.trimmed() + QStringLiteral(" cannot be saved as ") + after.trimmed()
        + QStringLiteral(": the postings that name it cannot follow.");
    for (const QString& line : refused)
        text += layout::kCrLf + line;
    text += layout::kCrLf + QStringLiteral("Nothing was saved.");
    return {text, ui::vbOKOnly | ui::vbExclamation};
}

AccountCarry changeStoredAccount(data::Connection& connection, const QString& number, const QString& newNumber,
                                 const QString& newDescription)
{
    // Covers the chart row and the postings together. Type and category are not touched, and the
    // entry checks such as validateAccount are left to the caller.
    data::Transaction t(connection);
    // Must be read before the UPDATE below, since it is the only record of the old number and
    // text.
    const ChartImage before = readChartImage(connection);
    // Asked just when the number changes, because an unchanged number would find the account's own
    // row. COLLATE BINARY compares the exact text.
    if (newNumber != number
        && !connection.query(QStringLiteral("SELECT 1 FROM ChartofAccounts WHERE AccountNumber = ? COLLATE BINARY"),
                             {newNumber})
                .rows.isEmpty())
        return {{}, {QStringLiteral("Account %1 is stored already").arg(newNumber)}};
    connection.execute(QStringLiteral("UPDATE ChartofAccounts SET AccountNumber = ?, AccountDescription = ? "
                                      "WHERE AccountNumber = ? COLLATE BINARY"),
                       {newNumber, newDescription, number});
    // Reads the chart again on the same connection and so sees the UPDATE above, though it is not
    // committed.
    AccountCarry carry = carryAccountTexts(connection, before);
    // After a refusal the transaction ends without a commit, which takes back the chart row as
    // well; the caller gets the reasons in `refused`.
    if (carry.refused.isEmpty())
        t.commit();
    return carry;
}

AccountMessage accountInUseMessage(const QString& accountText, const QList<AccountUse>& uses)
{
    QString text = accountText.trimmed() + QStringLiteral(" cannot be deleted while postings name it:");
    for (const AccountUse& use : uses) {
        text += layout::kCrLf + use.place;
        // Posting rules come from accountUses with 0 lines, so they are named without a count.
        if (use.lines > 0)
            text += QStringLiteral(": %1 %2").arg(use.lines).arg(use.lines == 1 ? QStringLiteral("line")
                                                                                 : QStringLiteral("lines"));
    }
    return {text, ui::vbOKOnly | ui::vbExclamation};
}

ListedDelete deleteListedAccount(data::Connection& connection, data::Recordset& chart, const QString& number,
                                 QList<AccountUse>* uses)
{
    const int column = chart.fieldIndex(kAccountNumber);
    // Bookmarks rather than row positions, as deleting one row can shift those after it. The row
    // has to be made current before its bookmark can be taken.
    QList<data::Recordset::Bookmark> listed;
    for (int r = 0; r < chart.recordCount(); ++r)
        if (chart.valueAt(r, column).toString() == number) {
            chart.setCurrentRow(r);
            listed << chart.bookmark();
        }
    // Counts the rows stored under the number at the moment of the call. It is asked before the
    // delete, after it, and again when sorting out a conflict.
    const auto storedRows = [&connection, &number] {
        return connection.query(QStringLiteral("SELECT 1 FROM ChartofAccounts WHERE (AccountNumber = ?)"), {number})
            .rows.size();
    };
    try {
        data::Transaction t(connection);
        // Asked under the write's lock: no posting can name it meanwhile.
        if (!listed.isEmpty() && storedRows() > 0)
            if (QList<AccountUse> found = accountUses(connection, number); !found.isEmpty()) {
                // `uses` may be null; the caller then learns just that the account is in use.
                // Nothing has been marked for deletion yet, so there is nothing to cancel.
                if (uses)
                    *uses = std::move(found);
                return ListedDelete::InUse;
            }
        // A bookmark that can no longer be reached is skipped. The count after updateBatch shows
        // whether a row with the number is still stored.
        for (const data::Recordset::Bookmark mark : listed)
            if (chart.moveToBookmark(mark))
                chart.deleteCurrent();
        chart.updateBatch();
        // A row given the number since the listing was read is no part of
        // what the user saw: the delete waits for the user to see it.
        if (storedRows() > 0)
            throw data::DataError(data::ErrorKind::Conflict,
                                  QStringLiteral("Another row was given account number %1 at another workstation "
                                                 "after the chart was read.").arg(number));
        // Reached only when no row with the number is left in the table.
        t.commit();
    } catch (const data::DataError& e) {
        // The deletes are taken back: after a change elsewhere the rows
        // come back as stored now.
        chart.cancelBatch();
        // Errors other than a conflict go on to the caller, after the pending deletes were
        // cancelled.
        if (e.kind() != data::ErrorKind::Conflict)
            throw;
        // The transaction ended when the try block was left, so this count sees the table without
        // the deletes made here. No row left means another workstation deleted the account;
        // otherwise it was changed there.
        return storedRows() == 0 ? ListedDelete::DeletedElsewhere : ListedDelete::ChangedElsewhere;
    }
    // With no listed row and none stored, there was nothing to delete: the account had already
    // gone.
    return listed.isEmpty() ? ListedDelete::DeletedElsewhere : ListedDelete::Deleted;
}

bool insertAccount(data::Connection& connection, const AccountRow& row)
{
    // Inserts first and looks for duplicates afterwards, within one transaction, so the test sees
    // the table as it is at the time of the write.
    data::Transaction t(connection);
    connection.execute(QStringLiteral("INSERT INTO ChartofAccounts (AccountNumber,AccountType,"
                                      "AccountCategory,AccountDescription) VALUES (?,?,?,?)"),
                       {row.number, row.type, row.category, row.description});
    // Every other row by its identity, as stored now: another workstation's
    // account added since the chart was listed included.
    const data::QueryResult others = connection.query(
        QStringLiteral("SELECT 1 FROM ChartofAccounts WHERE AccountNumber = ? COLLATE BINARY AND rowid <> ?"),
        {row.number, connection.lastInsertRowId()});
    // A second row with exactly this number makes the result false, and leaving without a commit
    // removes the new row again.
    if (!others.rows.isEmpty())
        return false; // rolled back
    t.commit();
    return true;
}

} // namespace qm::ledger
