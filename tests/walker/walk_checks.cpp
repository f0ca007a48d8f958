// What a walk checks after each step, and the walk itself.
#include "walk_session.h"

#include "app/frmwelcomemessage.h"
#include "app/currencyentry.h"
#include "app/mdimain.h"
#include "app/shellrules.h"
#include "banking/banktext.h"
#include "banking/frmbankdeposit.h"
#include <cstdio>

#include "banking/frmbankeditor.h"
#include "banking/frmbankregister.h"
#include "database/schema.h"
#include "forms/cardfileform.h"
#include "forms/fieldrules.h"
#include "forms/invoicegrid.h"
#include "forms/transactionform.h"
#include "ledger/accounts.h"
#include "ledger/frmchartofaccounts.h"
#include "ledger/frmchartofaccountsedit.h"
#include "ledger/frmgeneraljournal.h"
#include "masters/employeerules.h"
#include "masters/frmemployees.h"
#include "payroll/frmpayroll.h"
#include "setup/frmdailymessages.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/money.h"
#include "platform/usformat.h"
#include "platform/validate.h"
#include "support/books_check.h"
#include "support/write_lock.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>

#include "platform/ui_helpers.h"

namespace qm::walk {

namespace {

// Only letters and digits: what a cleaner's spacing, capitals and
// punctuation leave alike.
QString loose(const QString& normalizedText)
{
    if (normalizedText.startsWith(QLatin1String("M:")) || normalizedText.startsWith(QLatin1String("D:")))
        return normalizedText;
    QString out;
    for (const QChar c : normalizedText)
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

// An account box's own leave rule shows a number typed as the account it
// names: "501" becomes "501 Purchases".
bool accountCompleted(const QString& shown, const QString& stored)
{
    static const QRegularExpression whole(QStringLiteral("^M:([0-9]+)\\.00$"));
    const QRegularExpressionMatch m = whole.match(shown);
    return m.hasMatch() && stored.startsWith(m.captured(1) + u' ') && stored.size() > m.captured(1).size() + 1
           && stored.at(m.captured(1).size() + 1).isLetter();
}

// A date box holding digits alone ("071026", read as a number: "M:71026.00")
// shows the date they spell once tidied ("07/10/26"): the same date.
bool digitsSpellDate(const QString& number, const QString& date)
{
    static const QRegularExpression whole(QStringLiteral("^M:([0-9]{1,8})\\.00$"));
    const QRegularExpressionMatch m = whole.match(number);
    if (!m.hasMatch() || !date.startsWith(QLatin1String("D:")))
        return false;
    const QString digits = m.captured(1);
    const std::optional<QDate> d = us::parseBoxDate(digits.rightJustified(digits.size() > 6 ? 8 : 6, u'0'));
    return d && QStringLiteral("D:") + d->toString(Qt::ISODate) == date;
}

bool sameShown(const QString& shown, const QString& stored)
{
    if (accountCompleted(shown, stored) || digitsSpellDate(shown, stored) || digitsSpellDate(stored, shown))
        return true;
    const QString a = loose(shown);
    const QString b = loose(stored);
    // A long text a save cuts to its column.
    return a == b || (b.size() >= 20 && a.startsWith(b));
}

// What a card window's box shows once left, by its own leave rule (a
// state's name as its abbreviation, a phone number in its pattern): a way
// out that leaves the box tidies it so, and nothing typed is lost by that.
bool shownAsLeft(const FormShot& shot, const QString& box, const QString& after)
{
    auto* card = qobject_cast<forms::CardFileForm*>(shot.form.data());
    if (!card || !shot.raw.contains(box))
        return false;
    for (const forms::FieldConfig& f : card->config().fields) {
        const QWidget* w = card->editField(f.column);
        if (!w || w->objectName() != box || f.leave == forms::LeaveRule::Account)
            continue;
        const forms::LeaveResult r = forms::leaveText(
            f.leave, f.leaveCleaner, database::columnWidth(card->config().table, f.column), shot.raw.value(box));
        return !r.refused && sameShown(normalized(r.text), after);
    }
    return false;
}

// A date box left holding part of a date ("07/04/2") shows the whole date
// its own rule makes of it ("07/04/02").
bool partDateFilled(const FormShot& shot, const QString& box, const QString& before, const QString& after)
{
    if (!shot.form || before.startsWith(QLatin1String("D:")) || !after.startsWith(QLatin1String("D:")))
        return false;
    for (const ui::DatePicker* d : shot.form->findChildren<ui::DatePicker*>(box))
        if (d->dateEdit())
            return true;
    return false;
}

// The document window's own check of a money box, which it keeps to itself.
struct MoneyBoxRules : forms::TransactionForm {
    using forms::TransactionForm::moneyBoxRules;
};
auto moneyBoxRulesOf() { return &MoneyBoxRules::moneyBoxRules; }

bool isTextEntry(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}

// A box that refused a value typed (not a lock, a conflict or a notice).
// A refusal after which its box shows again what it held before the typing,
// by its window's own rule (the journal's account box, the register's
// account): what was typed went with the refusal, not with the answer to a
// question after it.
QString boxPutBackBy(const ShownBox& b)
{
    static const QString account = QStringLiteral("Please select a valid Account Description");
    if (b.text != account)
        return {};
    // The register's account box goes back to the account it lists.
    if (b.window == QLatin1String("frmBankRegister"))
        return QStringLiteral("ComboAccount");
    return QStringLiteral("ComboChartofAccounts");
}

bool isRefusal(const ShownBox& b)
{
    static const QStringList notRefusals = {QStringLiteral("Database Locked"), QStringLiteral("Data Edit/Save"),
                                            QStringLiteral("Log Out")};
    return b.buttons() == ui::vbOKOnly && !notRefusals.contains(b.title)
           && !b.text.contains(QLatin1String("workstation"), Qt::CaseInsensitive);
}

// The column a box or cell holds, by the box's name.
QString columnOf(const QString& control)
{
    QString c = control;
    for (const char* prefix : {"Text", "Combo", "DTPicker"})
        if (c.startsWith(QLatin1String(prefix)) && c.size() > int(qstrlen(prefix)))
            c = c.mid(int(qstrlen(prefix)));
    if (c == QLatin1String("Date"))
        return QStringLiteral("DateTrans");
    return c;
}

// A free-text column of a record: what another workstation changes.
QString textColumnOf(const QString& table)
{
    static const QHash<QString, QString> columns = {
        {QStringLiteral("Items"), QStringLiteral("Description")},
        {QStringLiteral("VendorItems"), QStringLiteral("Description")},
        {QStringLiteral("Payee"), QStringLiteral("Address2")},
        {QStringLiteral("Employees"), QStringLiteral("Address2")},
        {QStringLiteral("GeneralJournal"), QStringLiteral("Explanation")},
        {QStringLiteral("ChartofAccounts"), QStringLiteral("AccountDescription")},
        {QStringLiteral("LogInMessage"), QStringLiteral("LogInMessage")},
        {QStringLiteral("DailyMessages"), QStringLiteral("Message")},
    };
    return columns.value(table, QStringLiteral("Notes"));
}

// The rowid of the first row whose `column` is `value`; -1 when none.
qint64 rowidOf(const FileImage& image, const QString& table, const QString& column, const QString& value)
{
    const int c = image.columnOf(table, column);
    const QMap<qint64, QStringList> rows = image.rows.value(table);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (it.value().value(c) == value)
            return it.key();
    return -1;
}

const char* documentDisplay(const QString& header)
{
    for (const DocumentTables& d : documentTables())
        if (header == QLatin1String(d.header))
            return d.display;
    return "strNumber";
}

QString sortedNames(const QSet<QString>& names)
{
    QStringList out = names.values();
    out.sort();
    return out.join(u',');
}

// The image without the records the windows showed (by their number),
// their rows with them.
FileImage withoutRecords(FileImage image, const QList<FormShot>& shots)
{
    for (const FormShot& shot : shots) {
        if (shot.number.trimmed().isEmpty())
            continue;
        const auto drop = [&image, &shot](const QString& table, const QString& column) {
            const int c = image.columnOf(table, column);
            if (table.isEmpty() || c < 0)
                return;
            image.rows[table].removeIf([&](const auto& row) { return row.value().value(c) == shot.number; });
        };
        drop(shot.table, QStringLiteral("strNumber"));
        drop(shot.itemTable, shot.itemLink);
    }
    return image;
}

bool anyBoxSays(const QList<ShownBox>& boxes, std::initializer_list<const char*> words)
{
    for (const ShownBox& b : boxes)
        for (const char* w : words)
            if (b.text.contains(QLatin1String(w), Qt::CaseInsensitive))
                return true;
    return false;
}

} // namespace

QString normalized(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == kNull)
        return {};
    static const QRegularExpression moneyish(QStringLiteral("^\\(?-?\\$?[0-9,]*\\.?[0-9]+\\)?$"));
    if (moneyish.match(t).hasMatch())
        if (const std::optional<Money> m = Money::parse(t))
            return QStringLiteral("M:") + m->toFixed2();
    static const QRegularExpression dateish(QStringLiteral("^[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}$"));
    if (dateish.match(t).hasMatch())
        if (const std::optional<QDate> d = us::parseDate(t))
            return QStringLiteral("D:") + d->toString(Qt::ISODate);
    return t.simplified().toCaseFolded();
}

FormShot Session::shoot(ui::Form* f) const
{
    FormShot shot;
    shot.form = f;
    shot.key = formKey(f);
    shot.kind = QStringLiteral("other");
    shot.refused = f->hasRefusedEdits();
    shot.shown = f->isVisible();
    for (QWidget* w : f->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(w))
            shot.texts.insert(name, normalized(combo->currentText()));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            shot.texts.insert(name, normalized(e->text()));
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            shot.texts.insert(name, normalized(m->toPlainText()));
        else if (auto* d = qobject_cast<ui::DatePicker*>(w))
            shot.texts.insert(name, normalized(d->dateEdit()->text()));
        else if (auto* g = qobject_cast<ui::DataGrid*>(w)) {
            ui::RecordsetModel* model = g->gridModel();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    if (model->isColumnHidden(c))
                        continue;
                    QString text = model->index(r, c).data().toString();
                    const QString column = model->recordset() ? model->recordset()->fieldName(c) : model->columnCaption(c);
                    if (g->editor() && g->currentIndex().row() == r && g->currentIndex().column() == c) {
                        text = g->editor()->text();
                        // A deposit item's amount shows as its check makes
                        // it once the cell is left (a minus typed dropped).
                        if (qobject_cast<banking::frmBankDeposit*>(f) && column == QLatin1String("Amount"))
                            if (const banking::ItemAmountCheck a = banking::depositItemAmountRule(text); a.ok)
                                text = a.text;
                    }
                    shot.texts.insert(QStringLiteral("%1[%2].%3").arg(name).arg(r).arg(column), normalized(text));
                }
        }
    }
    if (auto* doc = qobject_cast<forms::TransactionForm*>(f)) {
        shot.kind = QStringLiteral("document");
        const data::Recordset& rs = doc->headerRecordset();
        shot.table = doc->spec().document.headerTable;
        shot.itemTable = doc->spec().document.itemTable;
        shot.itemLink = doc->spec().document.itemLink;
        if (rs.currentRow() >= 0)
            shot.number = rs.field(QStringLiteral("strNumber"));
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString column = rs.fieldName(i);
            const int field = doc->fieldIndexOf(column);
            if (field < 0)
                continue;
            QWidget* box = doc->fieldBox(field);
            shot.recordBoxes.insert(box->objectName());
            QString text = forms::TransactionForm::boxText(box);
            // A money box being typed shows, once left, what its check
            // makes of it (a minus dropped); the totals follow it.
            if (auto* typed = qobject_cast<ui::TextBox*>(box); typed && typed->isUnchecked())
                if (std::optional<app::CurrencyEntryRules> rules = (doc->*moneyBoxRulesOf())(field)) {
                    rules->maxLength = typed->maxLength();
                    if (const app::CurrencyEntry e = app::checkCurrencyEntry(typed->text(), *rules); !e.refused) {
                        text = e.text;
                        shot.retotalling = true;
                    }
                }
            shot.fields.insert(column, normalized(text));
            // A state's name shows as its abbreviation once its box is left.
            if (column.endsWith(QLatin1String("StateProvince")))
                shot.leftAs.insert(column, normalized(forms::cleaned(forms::Cleaner::State, text)));
            if (qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box))
                (forms::TransactionForm::boxLocked(box) ? shot.locked : shot.open).insert(box->objectName());
        }
        if (doc->TextTaxPercent)
            (forms::TransactionForm::boxLocked(doc->TextTaxPercent) ? shot.locked : shot.open)
                .insert(doc->TextTaxPercent->objectName());
        // The rows are the document's once its page has been in front.
        ui::RecordsetModel* model = doc->DataGrid2->gridModel();
        shot.itemsShown = doc->frontPage() == doc->FrameFile;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!model->isColumnHidden(c) && model->recordset())
                shot.itemColumns << model->recordset()->fieldName(c);
        ui::DataGrid* grid = doc->DataGrid2;
        if (grid->editor() && model->recordset() && grid->currentIndex().isValid()) {
            const QString typing = model->recordset()->fieldName(grid->currentIndex().column());
            shot.namingItem = typing == QLatin1String("ItemName") || typing == QLatin1String("ItemNumber");
        }
        // So is a name typed into the item list over the cell: the close
        // picks it, and the row and the totals follow the item.
        if (doc->ComboItem && doc->ComboItem->isVisible() && doc->ComboItem->isUnchecked())
            shot.namingItem = true;
        // A pick list laid over the current cell (an account's) shows what
        // is typed into it there; the close commits it to the row.
        const ui::ComboBox* cellPicker = nullptr;
        if (grid->currentIndex().isValid() && !grid->editor()) {
            const QPoint cell = grid->viewport()->mapTo(grid->parentWidget(),
                                                         grid->visualRect(grid->currentIndex()).center());
            for (ui::ComboBox* p : doc->findChildren<ui::ComboBox*>())
                if (p != doc->ComboItem && p->isVisible() && p->parentWidget() == grid->parentWidget()
                    && p->geometry().contains(cell))
                    cellPicker = p;
        }
        for (int r = 0; r < model->rowCount() && shot.itemsShown; ++r) {
            const bool typing = (grid->editor() || cellPicker) && grid->currentIndex().row() == r;
            if (model->isAddNewRow(r) && !typing)
                continue;
            QMap<QString, QString> row;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (model->isColumnHidden(c) || !model->recordset())
                    continue;
                // The cell being typed shows its editor's text; a quantity
                // becomes its whole number as the edit ends, as leaving the
                // cell shows it.
                const QString field = model->recordset()->fieldName(c);
                const bool typed = typing && grid->currentIndex().column() == c;
                QString text = !typed ? model->index(r, c).data().toString()
                               : cellPicker ? cellPicker->currentText()
                                            : grid->editor()->text();
                if (typed && field == QLatin1String("Quantity"))
                    text = forms::cleanCell(forms::CellCleaner::Quantity, text);
                row.insert(field, normalized(text));
            }
            // A new line with nothing in it (a cell opened that takes no
            // typing) is no row: the save stores none such.
            const bool blank = std::all_of(row.cbegin(), row.cend(), [](const QString& v) { return v.isEmpty(); });
            const data::Recordset* items = model->recordset();
            const bool added = model->isAddNewRow(r)
                               || (items && r < items->recordCount() && items->statusAt(r) == data::RowStatus::New);
            if (added && blank)
                continue;
            shot.items << row;
        }
    } else if (auto* card = qobject_cast<forms::CardFileForm*>(f)) {
        shot.kind = QStringLiteral("card");
        shot.table = card->config().table;
        if (card->listRecordset().currentRow() >= 0)
            shot.number = card->listRecordset().field(QStringLiteral("strNumber"));
        for (const forms::FieldConfig& field : card->config().fields)
            if (QWidget* box = card->editField(field.column)) {
                shot.recordBoxes.insert(box->objectName());
                shot.raw.insert(box->objectName(), forms::CardFileForm::boxText(box));
                shot.fields.insert(field.column, normalized(forms::CardFileForm::boxText(box)));
                if (field.leave != forms::LeaveRule::Account) {
                    const int width = database::columnWidth(shot.table, field.column);
                    const QString text = forms::CardFileForm::boxText(box);
                    // The employee's pay amounts have the window's own money
                    // check (a minus dropped).
                    const bool payAmount = qobject_cast<masters::frmEmployees*>(f)
                                           && field.leaveCleaner == forms::Cleaner::Currency;
                    const forms::LeaveResult left = payAmount ? masters::payAmountLeave(text, width)
                                                              : forms::leaveText(field.leave, field.leaveCleaner, width, text);
                    if (!left.refused)
                        shot.leftAs.insert(field.column, normalized(left.text));
                }
            }
    } else {
        // The tables the other windows that store write, for the question
        // at the close.
        if (qobject_cast<ledger::frmGeneralJournal*>(f)) {
            shot.table = QStringLiteral("GeneralJournal");
        } else if (qobject_cast<payroll::frmPayroll*>(f)) {
            shot.table = QStringLiteral("Paychecks");
            shot.itemTable = QStringLiteral("BankTrans");
        } else if (qobject_cast<banking::frmBankRegister*>(f) || qobject_cast<banking::BankTransEditor*>(f)) {
            shot.table = QStringLiteral("BankTrans");
            shot.itemTable = QStringLiteral("BankDeposits");
            if (auto* editor = qobject_cast<banking::BankTransEditor*>(f)) {
                shot.number = editor->strNumber();
                shot.itemLink = QStringLiteral("BankTrans");
            }
        } else if (qobject_cast<ledger::frmChartofAccounts*>(f) || qobject_cast<ledger::frmChartofAccountsEdit*>(f)) {
            shot.table = QStringLiteral("ChartofAccounts");
        } else if (qobject_cast<app::frmWelcomeMessage*>(f)) {
            shot.table = QStringLiteral("LogInMessage");
        } else if (qobject_cast<setup::frmDailyMessages*>(f)) {
            shot.table = QStringLiteral("DailyMessages");
        }
        // An editor's boxes are its record's, but for a list's and a period's.
        for (auto it = shot.texts.cbegin(); it != shot.texts.cend(); ++it) {
            const QString& name = it.key();
            if (!name.contains(u'[') && !name.contains(QLatin1String("Search")) && !name.contains(QLatin1String("List"))
                && !name.contains(QLatin1String("Time")) && !name.contains(QLatin1String("Sort"))
                && name != QLatin1String("DTPicker1") && name != QLatin1String("DTPicker2")
                && name != QLatin1String("ComboAccount"))
                shot.recordBoxes.insert(name);
        }
    }
    return shot;
}

QList<FormShot> Session::shootAll() const
{
    QList<FormShot> out;
    for (ui::Form* f : ui::loadedForms())
        if (!f->isUnloaded())
            out << shoot(f);
    return out;
}

std::optional<Finding> Session::storedAsShown(const FormShot& shot, const FileImage& now) const
{
    if (shot.number.trimmed().isEmpty() || shot.table.isEmpty())
        return std::nullopt;
    const int numberColumn = now.columnOf(shot.table, QStringLiteral("strNumber"));
    qint64 rowid = -1;
    const QMap<qint64, QStringList> rows = now.rows.value(shot.table);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (it.value().value(numberColumn) == shot.number)
            rowid = it.key();
    bool anyShown = false;
    for (const QString& v : shot.fields)
        anyShown = anyShown || !loose(v).isEmpty();
    if (rowid < 0) {
        if (!anyShown || shot.kind == QLatin1String("card"))
            return std::nullopt; // a new card left blank, or one the save numbered anew (said so)
        return Finding{QStringLiteral("stored other than shown"),
                       QStringLiteral("%1 closed showing %2 %3, which the file does not hold")
                           .arg(shot.key, shot.table, shot.number)};
    }
    QStringList differ;
    for (auto it = shot.fields.cbegin(); it != shot.fields.cend(); ++it) {
        // A phone number is stored as its keypad digits ("x" as 9).
        if (now.columnOf(shot.table, it.key()) < 0 || it.key().contains(QLatin1String("Phone")))
            continue;
        // The totals follow an item still being named.
        static const QStringList totals = {QStringLiteral("SubTotal"), QStringLiteral("SalesTax"),
                                           QStringLiteral("TotalAmnt"), QStringLiteral("TotalPaid"),
                                           QStringLiteral("TotalDue")};
        if ((shot.namingItem || shot.retotalling) && totals.contains(it.key()))
            continue;
        // Paid and due are the save's own, worked out from what settles the
        // document as stored then (the books' rules check them).
        if (it.key() == QLatin1String("TotalPaid") || it.key() == QLatin1String("TotalDue"))
            continue;
        const QString stored = normalized(now.value(shot.table, rowid, it.key()));
        // A box the close left shows its text tidied by its own leave rule.
        if (!sameShown(it.value(), stored) && !(shot.leftAs.contains(it.key()) && sameShown(shot.leftAs.value(it.key()), stored)))
            differ << QStringLiteral("%1 shown \"%2\", stored \"%3\"").arg(it.key(), it.value(), stored);
    }
    if (shot.itemsShown && !shot.namingItem) {
        QStringList shown, stored;
        const QStringList columns = shot.itemColumns;
        const int link = now.columnOf(shot.itemTable, shot.itemLink);
        for (const QMap<QString, QString>& row : shot.items) {
            QStringList cells;
            for (const QString& c : columns)
                cells << loose(row.value(c));
            shown << cells.join(u'|');
        }
        for (const QStringList& row : now.rows.value(shot.itemTable)) {
            if (row.value(link) != shot.number)
                continue;
            QStringList cells;
            for (const QString& c : columns)
                cells << loose(normalized(row.value(now.columnOf(shot.itemTable, c))));
            stored << cells.join(u'|');
        }
        shown.sort();
        stored.sort();
        if (shown != stored)
            differ << QStringLiteral("rows (%1) shown [%2], stored [%3]")
                          .arg(columns.join(u'|'), shown.join(QStringLiteral("; ")), stored.join(QStringLiteral("; ")));
    }
    if (differ.isEmpty())
        return std::nullopt;
    return Finding{QStringLiteral("stored other than shown"),
                   QStringLiteral("%1 closed and saved %2 %3 otherwise than it showed it: %4")
                       .arg(shot.key, shot.table, shot.number, differ.join(QStringLiteral("; ")))};
}

void Session::noteTyped(const Step& s, QWidget* focus, const QList<FormShot>& before)
{
    const qsizetype was = typed_.size();
    if (s.act == Act::TypeInto || s.act == Act::Pick || s.act == Act::CalendarDay)
        typed_ << qMakePair(s.form, s.control);
    if (s.act == Act::TypeCell)
        typed_ << qMakePair(s.form, QStringLiteral("%1[%2].%3").arg(s.control).arg(s.row).arg(s.field));
    if (s.act == Act::TypeKeys && focus) {
        // The box by its name: a combo's, for the text part of it.
        QString box;
        for (QWidget* w = focus; w && box.isEmpty() && !qobject_cast<ui::Form*>(w); w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                box = w->objectName();
        for (QWidget* w = focus; w; w = w->parentWidget())
            if (auto* f = qobject_cast<ui::Form*>(w)) {
                typed_ << qMakePair(formKey(f), box);
                break;
            }
    }
    if (typed_.size() > was) {
        TypedOver over;
        for (const FormShot& shot : before)
            if (shot.key == typed_.last().first) {
                over.number = shot.number;
                if (shot.texts.contains(typed_.last().second)) {
                    over.shown = shot.texts.value(typed_.last().second);
                    shownBeforeTyping_[shot.key + u'|' + typed_.last().second].insert(*over.shown);
                }
            }
        typedOver_.resize(typed_.size() - 1);
        typedOver_ << over;
    }
    switch (s.act) {
    case Act::TypeInto:
        typedColumn_ = columnOf(s.control);
        typedControl_ = s.control;
        typedText_ = s.text;
        break;
    case Act::TypeCell:
        typedColumn_ = s.field;
        // The row too: a refusal of the row left keeps the focus in the
        // same column of another row, where the typing went.
        typedControl_ = s.control + u'.' + s.field + u'#' + QString::number(s.row);
        typedText_ = s.text;
        break;
    case Act::TypeKeys: {
        QString column;
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            if (auto* g = qobject_cast<ui::DataGrid*>(w)) {
                if (g->gridModel()->recordset() && g->currentIndex().isValid())
                    column = g->gridModel()->recordset()->fieldName(g->currentIndex().column());
                typedControl_ = g->objectName() + u'.' + column + u'#' + QString::number(g->currentIndex().row());
                break;
            }
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
                column = columnOf(w->objectName());
                typedControl_ = w->objectName();
                break;
            }
        }
        typedColumn_ = column;
        typedText_ = s.text;
        break;
    }
    default:
        break;
    }
}

std::optional<Finding> Session::check(const Step& s, const QList<FormShot>& before, const FileImage& was,
                                      qsizetype boxesBefore, QWidget* focusBefore)
{
    const QList<ShownBox> boxes = dialogs_->since(boxesBefore);
    if (!dialogs_->troubles.isEmpty()) {
        const QString t = dialogs_->troubles.join(QStringLiteral("; "));
        dialogs_->troubles.clear();
        return Finding{QStringLiteral("box"), t};
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        const QString what = modal->windowTitle();
        modal->close();
        return Finding{QStringLiteral("window stopped answering"),
                       QStringLiteral("the box or window \"%1\" stayed up after the step").arg(what)};
    }
    if (!lockRefused_.isEmpty()) {
        const QString why = std::exchange(lockRefused_, QString());
        QStringList open;
        for (ui::Form* f : shownForms())
            open << formKey(f);
        return Finding{QStringLiteral("file left locked"),
                       QStringLiteral("between two steps another workstation could not lock the company file for two "
                                      "seconds (%1); open: %2")
                           .arg(why, open.join(QStringLiteral(", ")))};
    }
    const FileImage now = readImage(reader_);
    image_ = now;

    if (std::optional<Finding> f = acrossSteps(s, boxes, was, now))
        return f;
    const QList<Finding> rules = fileRules(reader_, now, was, start_);
    if (!rules.isEmpty())
        return rules.first();

    // A refused text is stored nowhere in its column: a box that refused
    // it keeps the focus (a grid its cell).
    // A line's amount past its limit refuses the quantity or price typed
    // for that row's other cell; the same value stands on a row without one.
    bool refusal = false;
    for (const ShownBox& b : dialogs_->since(std::max(boxesBefore, typingFrom_)))
        refusal = refusal
                  || (isRefusal(b)
                      && !(b.text.startsWith(QLatin1String("Amount cannot be larger than"))
                           && (typedColumn_ == QLatin1String("Quantity")
                               || typedColumn_ == QLatin1String("UnitPrice"))));
    QString focusedControl;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* g = qobject_cast<ui::DataGrid*>(w)) {
            focusedControl = g->objectName() + u'.'
                             + (g->gridModel()->recordset() && g->currentIndex().isValid()
                                    ? g->gridModel()->recordset()->fieldName(g->currentIndex().column())
                                    : QString())
                             + u'#' + QString::number(g->currentIndex().row());
            break;
        }
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            focusedControl = w->objectName();
            break;
        }
    }
    if (refusal && !typedColumn_.isEmpty() && focusedControl == typedControl_ && isRefusedPoolText(typedText_)
        && !refused_.contains(qMakePair(typedColumn_, typedText_)))
        refused_ << qMakePair(typedColumn_, typedText_);
    for (const auto& [column, text] : refused_)
        if (valuesIn(now, column, text) > valuesIn(start_, column, text))
            return Finding{QStringLiteral("refused value stored"),
                           QStringLiteral("\"%1\", refused when typed for %2, is stored in %2").arg(text, column)};

    // Keys in a box, Escape, Revert and Undo save nothing.
    bool onlyNotices = true;
    for (const ShownBox& b : boxes)
        onlyNotices = onlyNotices && b.buttons() == ui::vbOKOnly;
    static const QList<int> quietKeys = {Qt::Key_Home, Qt::Key_End, Qt::Key_Backspace, Qt::Key_A, Qt::Key_Z,
                                         Qt::Key_Escape};
    // The main window's menu is another window for a window of its own (a
    // bank editor): going there leaves its box, which may save.
    bool inOwnWindow = false;
    for (QWidget* w = focusBefore; w; w = w->parentWidget())
        if (auto* f = qobject_cast<ui::Form*>(w)) {
            inOwnWindow = f->isTopLevelForm();
            break;
        }
    const bool quiet = (s.act == Act::TypeKeys && isTextEntry(focusBefore))
                       || (s.act == Act::Key && quietKeys.contains(s.key) && isTextEntry(focusBefore))
                       || (s.act == Act::Menu && s.control != QLatin1String("mnuEditPaste") && !inOwnWindow);
    if (quiet && onlyNotices && !(now == was))
        return Finding{QStringLiteral("write without a save"),
                       QStringLiteral("the step stored: %1").arg(differences(was, now).join(QStringLiteral("; ")))};

    // A document window's boxes locked after a refused save are locked alike.
    if ((s.act == Act::TypeInto || s.act == Act::TypeKeys) && focusBefore) {
        QString typedForm = s.form;
        QString typedInto = s.control;
        if (s.act == Act::TypeKeys) {
            typedInto = focusBefore->objectName();
            for (QWidget* w = focusBefore; w; w = w->parentWidget())
                if (auto* f = qobject_cast<ui::Form*>(w)) {
                    typedForm = formKey(f);
                    break;
                }
        }
        for (const FormShot& shot : before) {
            if (shot.kind != QLatin1String("document") || !shot.form || shot.key != typedForm
                || !shot.open.contains(typedInto))
                continue;
            const QSet<QString> open = everOpen_.value(shot.key);
            const int lockedOfOpen = int((shot.locked & open).size());
            if (lockedOfOpen == 0 || lockedOfOpen * 2 < open.size())
                continue;
            const FormShot after = shoot(shot.form);
            if (after.texts.value(typedInto) != shot.texts.value(typedInto))
                return Finding{QStringLiteral("typing into a locked window"),
                               QStringLiteral("%1 took typing (\"%2\" -> \"%3\") while %4 of its boxes were locked (%5)")
                                   .arg(typedInto, shot.texts.value(typedInto), after.texts.value(typedInto))
                                   .arg(lockedOfOpen)
                                   .arg(sortedNames(shot.locked))};
        }
    }
    for (const FormShot& shot : before)
        if (shot.kind == QLatin1String("document"))
            everOpen_[shot.key] |= shot.open;

    // Another workstation's change stays unless a box said so, or a window
    // showed it before the user typed over it.
    for (Theirs& t : theirs_)
        for (const FormShot& shot : before)
            for (const QString& v : shot.texts)
                t.seen = t.seen || (!v.isEmpty() && v == normalized(t.value));
    for (qsizetype i = 0; i < theirs_.size(); ++i) {
        const Theirs t = theirs_.at(i);
        if (!now.rows.value(t.table).contains(t.rowid)) {
            theirs_.removeAt(i--);
            continue;
        }
        const QString v = now.value(t.table, t.rowid, t.column);
        if (v == t.value)
            continue;
        theirs_.removeAt(i--);
        // Paid and due are worked out by each save from what settles the
        // document as stored then (the books' rules check them).
        if (t.column == QLatin1String("TotalPaid") || t.column == QLatin1String("TotalDue"))
            continue;
        if (!t.seen && !anyBoxSays(dialogs_->since(t.boxes), {"workstation"}))
            return Finding{QStringLiteral("their change overwritten"),
                           QStringLiteral("%1 row %2: %3 stored \"%4\" at another workstation, now \"%5\", and no box said so")
                               .arg(t.table)
                               .arg(t.rowid)
                               .arg(t.column, t.value, v)};
    }
    // A record deleted there comes back only when the user said so, and the
    // edits typed into it afterwards do not vanish unsaid.
    for (Gone& g : gone_) {
        if (g.done)
            continue;
        const QList<ShownBox> since = dialogs_->since(g.boxes);
        const int keyColumn = now.columnOf(g.table, g.keyColumn);
        const int nameColumn = g.nameColumn.isEmpty() ? -1 : now.columnOf(g.table, g.nameColumn);
        bool back = false, numberTaken = false;
        for (const QStringList& row : now.rows.value(g.table)) {
            if (row.value(keyColumn) != g.key)
                continue;
            if (nameColumn < 0 || loose(normalized(row.value(nameColumn))) == loose(normalized(g.name)))
                back = true;
            else
                numberTaken = true;
        }
        // A new card stored under the number: the window shows that card now.
        if (numberTaken && !back) {
            g.done = true;
            continue;
        }
        // A New draws the next number, which the deleted record may have had.
        bool newAsked = false;
        for (const ShownBox& b : boxes)
            newAsked = newAsked || b.title.startsWith(QLatin1String("New "));
        const bool newNow = (s.act == Act::Button && s.control == QLatin1String("CommandNew")) || newAsked;
        if (back && newNow) {
            g.done = true;
            continue;
        }
        // Edit > Revert put back in the window worked in what it last stored
        // or passed: what was typed there before went by the user's choice.
        if (s.act == Act::Menu && s.control == QLatin1String("mnuEditRevert")) {
            QWidget* at = ui::ValidateFilter::pendingBox() ? ui::ValidateFilter::pendingBox() : focusBefore;
            for (QWidget* w = at; w; w = w->parentWidget())
                if (auto* f = qobject_cast<ui::Form*>(w)) {
                    if (formKey(f) == g.formKey) {
                        g.typed = typed_.size();
                        g.texts = shoot(f).texts;
                    }
                    break;
                }
        }
        // A card made by a New since and stored later, under the number set
        // free, with the same name typed again: a new card, not the old back.
        g.newSince = g.newSince || newNow;
        if (g.newSince && !s.text.isEmpty()
            && (s.act == Act::TypeInto || s.act == Act::TypeCell || s.act == Act::TypeKeys))
            g.typedSinceNew << loose(normalized(s.text));
        if (back && nameColumn >= 0 && g.newSince && g.typedSinceNew.contains(loose(normalized(g.name)))) {
            g.done = true;
            continue;
        }
        if (back) {
            g.done = true;
            bool asked = false;
            for (const ShownBox& b : since)
                asked = asked || (b.isQuestion() && b.answer == ui::vbYes);
            if (!asked)
                return Finding{QStringLiteral("deleted record back unasked"),
                               QStringLiteral("%1 %2, deleted at another workstation, is stored again and no question was answered Yes")
                                   .arg(g.table, g.key)};
            continue;
        }
        for (const FormShot& shot : before) {
            if (shot.key != g.formKey)
                continue;
            const bool closed = !shot.form || shot.form->isUnloaded() || !shot.form->isVisible();
            if (!closed)
                continue;
            g.done = true;
            // Moved to another record since (New, Prev/Next, the list): what
            // was typed last is that record's, which the plain close stores.
            if (!shot.number.isEmpty() && shot.number != g.key)
                continue;
            // The boxes typed into since while the window showed the record,
            // where they show otherwise than then and than just before their
            // first such typing (a pick the box refused leaves it as it was:
            // nothing typed is in it).
            QHash<QString, std::optional<QString>> boxes;
            for (qsizetype t = g.typed; t < typed_.size(); ++t) {
                const TypedOver over = typedOver_.value(t);
                if (!over.number.isEmpty() && over.number != g.key)
                    continue;
                if (typed_.at(t).first == g.formKey && shot.recordBoxes.contains(typed_.at(t).second)
                    && !boxes.contains(typed_.at(t).second))
                    boxes.insert(typed_.at(t).second, over.shown);
            }
            QStringList typed;
            for (auto it = shot.texts.cbegin(); it != shot.texts.cend(); ++it) {
                if (!boxes.contains(it.key()) || !g.texts.contains(it.key())
                    || sameShown(it.value(), g.texts.value(it.key())))
                    continue;
                const std::optional<QString> over = boxes.value(it.key());
                if (over && sameShown(it.value(), *over))
                    continue;
                typed << QStringLiteral("%1 \"%2\"").arg(it.key(), it.value());
            }
            // Edits the user discarded (No to the question at the close)
            // went by the user's own answer; the deposit editor's close box
            // closes it without a save, deleted elsewhere or not.
            bool discarded = s.act == Act::CloseBox && s.form == g.formKey
                             && g.formKey.startsWith(QLatin1String("frmBankDeposit"));
            for (const ShownBox& b : since)
                discarded = discarded
                            || (b.title == ui::kRefusedEditsTitle && b.answer == ui::vbNo
                                && (b.window.isEmpty() || b.window == g.formKey.section(u'#', 0, 0)));
            if (!typed.isEmpty() && !discarded && !anyBoxSays(since, {"deleted", "workstation"}))
                return Finding{QStringLiteral("edits vanished unsaid"),
                               QStringLiteral("%1 closed with %2 typed into %3 %4, which another workstation had deleted; "
                                              "nothing was stored and no box said so")
                                   .arg(shot.key, typed.join(QStringLiteral(", ")), g.table, g.key)};
        }
    }

    if (!isWayOut(s.act))
        return std::nullopt;

    // The way out goes on, or a question says why not.
    const app::MDIMain& main = app::MDIMain::instance();
    const auto gone = [](const FormShot& shot) {
        return !shot.form || shot.form->isUnloaded() || !shot.form->isVisible();
    };
    bool completed = true;
    if (s.act == Act::CloseBox) {
        for (const FormShot& shot : before)
            if (shot.key == s.form)
                completed = gone(shot);
    } else if (s.act == Act::CloseAll) {
        for (const FormShot& shot : before)
            if (shot.form && shot.form->isVisible() == false && !shot.form->isUnloaded())
                continue;
            else
                completed = completed && gone(shot);
    } else {
        completed = !main.isLoggedIn();
    }
    // A window kept open by a rule of its own says so: the payment
    // editor edits not saved by its Save Edits & Exit. (The journal's entry
    // that does not balance is said and then asked about, as any other.)
    const auto keptByItsRule = [](const ShownBox& b) { return b.text == QLatin1String("Form_QueryUnload"); };
    bool asked = false;
    for (const ShownBox& b : boxes)
        asked = asked || b.isQuestion() || keptByItsRule(b);
    if (!completed && !asked && stepDone_) {
        QStringList said;
        for (const ShownBox& b : boxes)
            said << b.words();
        return Finding{QStringLiteral("way out stopped in silence"),
                       QStringLiteral("the window or session stayed and no question was asked%1")
                           .arg(said.isEmpty() ? QStringLiteral(" (no box at all)")
                                               : QStringLiteral("; the boxes: ") + said.join(QStringLiteral("; ")))};
    }

    QList<ShownBox> settle;
    for (const ShownBox& b : boxes)
        if (b.title == ui::kRefusedEditsTitle)
            settle << b;
    const QSet<QString> ignored = {QStringLiteral("BankTrans.Reconcile")};
    if (!settle.isEmpty()) {
        bool allNo = true, allCancel = true;
        for (const ShownBox& b : settle) {
            allNo = allNo && b.answer == ui::vbNo;
            allCancel = allCancel && b.answer == ui::vbCancel;
        }
        if (allNo || allCancel) {
            // Another window the way out closed without a question stored as
            // a plain close does: then only the asking windows' records count.
            QSet<QString> asking, tables;
            for (const ShownBox& b : settle)
                asking.insert(b.window);
            // A window that stores nothing (a report, a printout) or was
            // hidden already (the chart's editor) closed storing nothing.
            bool closedPlainly = false;
            QList<FormShot> plainly;
            for (const FormShot& shot : before) {
                const QString window = shot.key.section(u'#', 0, 0);
                if (asking.contains(window)) {
                    tables.insert(shot.table);
                    tables.insert(shot.itemTable);
                } else if (gone(shot) && shot.shown && !shot.table.isEmpty()) {
                    closedPlainly = true;
                    // Its refused edits are the asking window's too (a bank
                    // editor's are its register's question).
                    if (!shot.refused)
                        plainly << shot;
                }
            }
            tables.remove(QString());
            if (!closedPlainly || asking.contains(QString()))
                tables.clear();
            // The record a window closed plainly showed is its own, where
            // the asking window writes the same table (a bank editor beside
            // its register).
            const auto others = [&](const FileImage& image) {
                return asking.contains(QString()) ? image : withoutRecords(image, plainly);
            };
            QStringList stored = closedPlainly && !asking.contains(QString()) && tables.isEmpty()
                                     ? QStringList() // the asking window's records are not known here
                                     : differences(others(was), others(now), tables, ignored);
            // No drops every edit since the window's last save point: what
            // an earlier step wrote while its edits stood refused goes too.
            if (allNo && stored.isEmpty())
                for (const FormShot& shot : before) {
                    // A question whose window was not in front is any refused window's.
                    const bool asked = asking.contains(shot.key.section(u'#', 0, 0))
                                       || (asking.contains(QString()) && shot.refused);
                    if (!asked || shot.table.isEmpty() || !savePoint_.contains(shot.key))
                        continue;
                    QSet<QString> own = {shot.table, shot.itemTable};
                    own.remove(QString());
                    for (const QString& d :
                         differences(others(savePoint_.value(shot.key)), others(now), own, ignored))
                        stored << QStringLiteral("%1 (since %2's last save point)").arg(d, shot.key);
                }
            if (!stored.isEmpty())
                return Finding{allNo ? QStringLiteral("No stored edits") : QStringLiteral("Cancel stored edits"),
                               QStringLiteral("\"%1\" answered %2, yet the file changed: %3")
                                   .arg(ui::kRefusedEditsTitle, allNo ? QStringLiteral("No") : QStringLiteral("Cancel"),
                                        stored.join(QStringLiteral("; ")))};
        }
        // Cancel keeps every box typed into as typed, where nothing else
        // (another workstation's change shown meanwhile) came between.
        bool onlyTheQuestion = allCancel;
        for (const ShownBox& b : boxes)
            onlyTheQuestion = onlyTheQuestion
                              && (b.title == ui::kRefusedEditsTitle || isRefusal(b) || b.title == app::kExitTitle);
        if (onlyTheQuestion) {
            QSet<QString> putBack;
            bool anyRefusal = false;
            for (const ShownBox& b : boxes) {
                if (const QString control = boxPutBackBy(b); !control.isEmpty())
                    putBack.insert(control);
                anyRefusal = anyRefusal || isRefusal(b);
            }
            for (const FormShot& shot : before) {
                if (gone(shot) || !shot.form)
                    continue;
                QSet<QString> typedHere;
                for (const auto& [form, control] : typed_)
                    if (form == shot.key && !putBack.contains(control))
                        typedHere.insert(control);
                const FormShot after = shoot(shot.form);
                // A refusal puts its box back as it was before some typing;
                // a card's list shows its record's boxes, a cell going back with its box.
                const auto putBackTo = [&](const QString& name, const QString& text) {
                    if (shownBeforeTyping_.value(shot.key + u'|' + name).contains(text))
                        return true;
                    auto* card = qobject_cast<forms::CardFileForm*>(shot.form.data());
                    const qsizetype dot = name.lastIndexOf(u'.');
                    if (!card || !name.contains(u'[') || dot < 0)
                        return false;
                    const QWidget* box = card->editField(name.mid(dot + 1));
                    return box && shownBeforeTyping_.value(shot.key + u'|' + box->objectName()).contains(text);
                };
                // The journal's line cells take, once its boxes are left,
                // what the line's boxes showed: the user's own typing there.
                const auto boundBoxShowed = [&](const QString& name, const QString& text) {
                    if (!qobject_cast<ledger::frmGeneralJournal*>(shot.form.data())
                        || !name.startsWith(QLatin1String("DataGrid2[")))
                        return false;
                    const QString box = name.endsWith(QLatin1String(".Description")) ? QStringLiteral("ComboChartofAccounts")
                                        : name.endsWith(QLatin1String(".Amount"))    ? QStringLiteral("TextAmount")
                                                                                     : QString();
                    return !box.isEmpty() && shot.texts.contains(box) && sameShown(shot.texts.value(box), text);
                };
                QStringList lost;
                for (auto it = shot.texts.cbegin(); it != shot.texts.cend(); ++it)
                    if (typedHere.contains(it.key()) && after.texts.contains(it.key())
                        && !boundBoxShowed(it.key(), after.texts.value(it.key()))
                        && !sameShown(it.value(), after.texts.value(it.key()))
                        && !shownAsLeft(shot, it.key(), after.texts.value(it.key()))
                        && !(anyRefusal && putBackTo(it.key(), after.texts.value(it.key())))
                        && !partDateFilled(shot, it.key(), it.value(), after.texts.value(it.key())))
                        lost << QStringLiteral("%1 \"%2\" -> \"%3\"").arg(it.key(), it.value(), after.texts.value(it.key()));
                if (!lost.isEmpty())
                    return Finding{QStringLiteral("Cancel lost what was shown"),
                                   QStringLiteral("%1 answered Cancel, yet %2 shows otherwise: %3")
                                       .arg(ui::kRefusedEditsTitle, shot.key, lost.join(QStringLiteral("; ")))};
            }
        }
    }

    // A window closed by a plain close or Yes holds what it showed.
    bool plain = true;
    for (const ShownBox& b : boxes)
        plain = plain
                && ((b.title == ui::kRefusedEditsTitle && b.answer == ui::vbYes) || b.title == QLatin1String("Log Out")
                    || (b.title == app::kExitTitle && b.answer == ui::vbYes));
    if (plain)
        for (const FormShot& shot : before)
            if (gone(shot) && (shot.kind == QLatin1String("document") || shot.kind == QLatin1String("card"))
                && !touched_.contains(shot.table) && !shot.refused)
                if (std::optional<Finding> f = storedAsShown(shot, now))
                    return f;
    return std::nullopt;
}

void Session::moveSavePoints(const Step& s)
{
    // Where a window holds no refused edits, the file as it is now is its
    // save point; so it is past what was written without it: another
    // window's step, another workstation's.
    const bool notItsOwn = s.act == Act::Elsewhere;
    QSet<QString> loaded;
    for (ui::Form* w : ui::loadedForms()) {
        if (w->isUnloaded())
            continue;
        const QString key = formKey(w);
        loaded.insert(key);
        if (!w->hasRefusedEdits() || notItsOwn || (!s.form.isEmpty() && s.form != key) || !savePoint_.contains(key))
            savePoint_.insert(key, image_);
    }
    for (auto it = savePoint_.begin(); it != savePoint_.end();)
        it = loaded.contains(it.key()) ? std::next(it) : savePoint_.erase(it);
}

std::optional<Finding> Session::acrossSteps(const Step& s, const QList<ShownBox>& boxes, const FileImage& was,
                                            const FileImage& now)
{
    const JournalImage before = journal_;
    journal_ = readJournalImage(reader_);

    // The whole journal's balance moves only with the journal's own lines
    // (an entry stored after its warning); every document balances alone.
    const QString gj = QStringLiteral("GeneralJournal");
    if (journal_.imbalance != before.imbalance && was.rows.value(gj) == now.rows.value(gj))
        return Finding{QStringLiteral("books out of balance"),
                       QStringLiteral("the whole journal's debits less credits went from %1 to %2, and no journal "
                                      "line changed")
                           .arg(before.imbalance, journal_.imbalance)};

    // An account the journal posts to stays in the chart: a delete of it is
    // refused (saying where it is used).
    for (auto it = journal_.posted.cbegin(); it != journal_.posted.cend(); ++it) {
        const QString account = chartAccountOf(was, it.key());
        if (!account.isEmpty() && chartAccountOf(now, it.key()).isEmpty())
            return Finding{QStringLiteral("posted account deleted"),
                           QStringLiteral("%1 left the chart while the journal posts to it (%2 among others); its "
                                          "money is in no account a window shows")
                               .arg(account, it.value())};
    }

    // A card goes only by a delete the user confirmed, or another workstation's.
    bool deleted = s.act == Act::Elsewhere && s.row == int(ElsewhereKind::Delete);
    for (const ShownBox& b : boxes)
        deleted = deleted
                  || (b.title.startsWith(QLatin1String("Delete")) && (b.answer == ui::vbOK || b.answer == ui::vbYes));
    const auto cards = [](const FileImage& image, const QString& table, const QString& nameColumn) {
        QHash<QString, QString> out; // number -> name
        const int number = image.columnOf(table, QStringLiteral("strNumber"));
        const int name = image.columnOf(table, nameColumn);
        for (const QStringList& row : image.rows.value(table))
            if (row.value(number).trimmed() > QLatin1String("0"))
                out.insert(row.value(number).trimmed(), row.value(name));
        return out;
    };
    for (const auto& [table, nameColumn] : cardTables()) {
        const QHash<QString, QString> then = cards(was, table, nameColumn);
        const QHash<QString, QString> is = cards(now, table, nameColumn);
        for (auto it = then.cbegin(); it != then.cend(); ++it)
            if (!is.contains(it.key()) && !deleted && !normalized(it.value()).isEmpty())
                return Finding{QStringLiteral("card vanished"),
                               QStringLiteral("%1 %2 (\"%3\") left the file, and no delete of it was confirmed")
                                   .arg(table, it.key(), it.value())};
    }

    // A number that rows name is never a new card's: the card deleted, its
    // rows stay its own.
    for (const NamedNumber& n : namedNumbers()) {
        const QString table = QString::fromLatin1(n.card);
        const QHash<QString, QString> then = cards(was, table, QString::fromLatin1(n.name));
        const QHash<QString, QString> is = cards(now, table, QString::fromLatin1(n.name));
        for (auto it = then.cbegin(); it != then.cend(); ++it)
            if (!is.contains(it.key()) && !rowsNaming(now, n, it.key()).isEmpty())
                namedGone_.insert(table + u'|' + it.key(), it.value());
        for (auto it = is.cbegin(); it != is.cend(); ++it) {
            const QString key = table + u'|' + it.key();
            if (!namedGone_.contains(key))
                continue;
            const QString was = namedGone_.take(key);
            // The same card stored again (its delete taken back) keeps its rows.
            if (loose(normalized(was)) == loose(normalized(it.value())))
                continue;
            return Finding{QStringLiteral("number of another's rows"),
                           QStringLiteral("%1 %2 (\"%3\") was deleted while %4 rows (%5) name it; \"%6\" is now "
                                          "stored under that number and takes them over")
                               .arg(table, it.key(), was, QString::fromLatin1(n.rows),
                                    rowsNaming(now, n, it.key()).join(QStringLiteral(", ")), it.value())};
        }
    }
    return std::nullopt;
}

bool Session::elsewhere(Step& s)
{
    const ElsewhereKind kind = static_cast<ElsewhereKind>(s.row);
    if (kind == ElsewhereKind::Lock) {
        return takeLock(qMax(1, s.key));
    }
    // The other workstation holding the file's lock changes nothing until
    // it lets go: its own write would only meet its own lock.
    if (lock_) {
        transcript << QStringLiteral("   (not done: the other workstation holds the file's lock)");
        return false;
    }
    ui::Form* f = formByKey(s.form);
    if (!f)
        return false;
    QString table, keyColumn = QStringLiteral("strNumber"), key;
    QList<QPair<QString, QString>> dependents; // table, column naming the key
    const FormShot shot = shoot(f);
    if (shot.kind == QLatin1String("document")) {
        table = shot.table;
        key = shot.number;
        dependents << qMakePair(shot.itemTable, shot.itemLink);
    } else if (shot.kind == QLatin1String("card")) {
        table = shot.table;
        key = shot.number;
    } else if (auto* editor = qobject_cast<banking::BankTransEditor*>(f)) {
        table = QStringLiteral("BankTrans");
        key = editor->strNumber();
        dependents << qMakePair(QStringLiteral("BankDeposits"), QStringLiteral("BankTrans"));
    } else if (auto* reg = qobject_cast<banking::frmBankRegister*>(f)) {
        table = QStringLiteral("BankTrans");
        if (reg->onRow())
            key = reg->currentField(QStringLiteral("strNumber"));
        dependents << qMakePair(QStringLiteral("BankDeposits"), QStringLiteral("BankTrans"));
    } else if (auto* gj = qobject_cast<ledger::frmGeneralJournal*>(f)) {
        table = QStringLiteral("GeneralJournal");
        keyColumn = QStringLiteral("DocRef");
        if (gj->listRecordset().currentRow() >= 0)
            key = gj->listRecordset().field(QStringLiteral("DocRef"));
    } else if (auto* account = qobject_cast<ledger::frmChartofAccountsEdit*>(f)) {
        table = QStringLiteral("ChartofAccounts");
        keyColumn = QStringLiteral("AccountNumber");
        key = account->TextAccountNumber->text().trimmed();
    } else if (auto* pay = qobject_cast<payroll::frmPayroll*>(f)) {
        table = QStringLiteral("Paychecks");
        if (pay->paycheckRecordset().currentRow() >= 0)
            key = pay->paycheckRecordset().field(QStringLiteral("strNumber"));
    } else if (qobject_cast<app::frmWelcomeMessage*>(f)) {
        // The one message there is.
        table = QStringLiteral("LogInMessage");
        keyColumn = QStringLiteral("DateCreated");
        const QMap<qint64, QStringList> rows = image_.rows.value(table);
        if (!rows.isEmpty())
            key = rows.first().value(image_.columnOf(table, keyColumn));
    } else if (auto* daily = qobject_cast<setup::frmDailyMessages*>(f)) {
        table = QStringLiteral("DailyMessages");
        if (daily->recordset().isOpen() && daily->recordset().currentRow() >= 0)
            key = daily->recordset().field(QStringLiteral("strNumber"));
    }
    if (table.isEmpty() || key.trimmed().isEmpty()) {
        transcript << QStringLiteral("   (not done: the window shows no stored record)");
        return false;
    }
    const QString column = textColumnOf(table);
    // Set below, for an amount, a row or a settlement, to what was changed.
    s.field = kind == ElsewhereKind::Change ? column : QString();
    data::Connection other = data::Connection::openFile(dbPath_);
    const int faultsBefore = int(test::booksFaults(other).size());
    const QString imbalanceBefore = readJournalImage(other).imbalance;
    other.begin();
    int changed = 0;
    // An amount, a row or a settlement: each value written, for the checks.
    QList<Theirs> more;
    const auto rowsWhere = [&](const QString& t, const QString& where, const data::Params& args) {
        return other.query(QStringLiteral("SELECT rowid AS qm_rowid, * FROM %1 WHERE %2 ORDER BY rowid")
                               .arg(data::quoteIdentifier(t), where),
                           args);
    };
    const auto set = [&](const QString& t, qint64 rowid, const QString& c, const QString& v) {
        other.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(data::quoteIdentifier(t), data::quoteIdentifier(c)),
                      {v, rowid});
        more << Theirs{t, rowid, c, v, dialogs_->shown().size()};
    };
    const auto money = [](const data::QueryResult& r, int row, const char* c) {
        return Money::fromText(r.text(row, QString::fromLatin1(c)));
    };
    const auto rowidAt = [](const data::QueryResult& r, int row) { return r.rows.at(row).first().toLongLong(); };
    const auto quoted = [](const QString& name) { return data::quoteIdentifier(name); };
    if (kind == ElsewhereKind::Amount) {
        if (shot.kind == QLatin1String("document")) {
            // The first row's quantity one more, its amount and the totals with it.
            const data::QueryResult items = rowsWhere(shot.itemTable, quoted(shot.itemLink) + QStringLiteral(" = ?"), {key});
            const data::QueryResult header = rowsWhere(table, QStringLiteral("strNumber = ?"), {key});
            if (!items.isEmpty() && !header.isEmpty() && !money(items, 0, "UnitPrice").isZero()) {
                const Money price = money(items, 0, "UnitPrice");
                const qint64 quantity = items.text(0, QStringLiteral("Quantity")).trimmed().toLongLong();
                s.field = QStringLiteral("Quantity");
                set(shot.itemTable, rowidAt(items, 0), QStringLiteral("Quantity"), QString::number(quantity + 1));
                set(shot.itemTable, rowidAt(items, 0), QStringLiteral("Amount"), (money(items, 0, "Amount") + price).toFixed2());
                set(table, rowidAt(header, 0), QStringLiteral("SubTotal"), (money(header, 0, "SubTotal") + price).toFixed2());
                set(table, rowidAt(header, 0), QStringLiteral("TotalAmnt"), (money(header, 0, "TotalAmnt") + price).toFixed2());
                if (header.columnIndex(QStringLiteral("TotalDue")) >= 0)
                    set(table, rowidAt(header, 0), QStringLiteral("TotalDue"), (money(header, 0, "TotalDue") + price).toFixed2());
            }
        } else if (table == QLatin1String("GeneralJournal")) {
            // Each line of the entry 1.00 further from zero: debits and credits alike.
            const data::QueryResult lines = rowsWhere(table, QStringLiteral("DocRef = ?"), {key});
            s.field = QStringLiteral("Amount");
            for (int i = 0; i < lines.rows.size(); ++i) {
                const Money a = money(lines, i, "Amount");
                if (!a.isZero())
                    set(table, rowidAt(lines, i), QStringLiteral("Amount"),
                        (a + (a < Money{} ? -Money::fromText(QStringLiteral("1")) : Money::fromText(QStringLiteral("1")))).toMoneyText());
            }
        } else if (shot.kind == QLatin1String("card")) {
            static const QHash<QString, QString> amounts = {{QStringLiteral("Items"), QStringLiteral("UnitPrice")},
                                                            {QStringLiteral("VendorItems"), QStringLiteral("UnitPrice")},
                                                            {QStringLiteral("Employees"), QStringLiteral("HourlyRate")}};
            const data::QueryResult card = rowsWhere(table, QStringLiteral("strNumber = ?"), {key});
            if (amounts.contains(table) && !card.isEmpty()) {
                s.field = amounts.value(table);
                set(table, rowidAt(card, 0), s.field,
                    (Money::fromText(card.text(0, s.field)) + Money::fromText(QStringLiteral("1"))).toFixed2());
            }
        }
    } else if (kind == ElsewhereKind::Row) {
        if (shot.kind == QLatin1String("document")) {
            const data::QueryResult items = rowsWhere(shot.itemTable, quoted(shot.itemLink) + QStringLiteral(" = ?"), {key});
            s.field = QStringLiteral("Description");
            if (!items.isEmpty())
                set(shot.itemTable, rowidAt(items, items.rows.size() - 1), s.field, s.text);
        }
    } else if (kind == ElsewhereKind::Settle && shot.kind == QLatin1String("document")) {
        // A receipt of the invoice shown (or the receipt shown), a return of
        // the vendor invoice shown (or the return): its one-piece row 1.00
        // more, and the settled document's paid and due with it.
        struct Settling {
            const char* settled;
            const char* settling;
            const char* items;
            const char* link;
        };
        static const Settling pairs[] = {{"Invoices", "Receipts", "ReceiptItems", "ReceiptNumber"},
                                         {"VendorInvoices", "VendorReturns", "VendorReturnItems", "VendorReturn"}};
        for (const Settling& p : pairs) {
            const QString settled = QString::fromLatin1(p.settled), settling = QString::fromLatin1(p.settling);
            data::QueryResult by, of;
            if (table == settled) {
                of = rowsWhere(settled, QStringLiteral("strNumber = ?"), {key});
                if (!of.isEmpty())
                    by = rowsWhere(settling, QStringLiteral("Invoice = ? AND TRIM(Invoice) <> ''"),
                                   {of.text(0, QStringLiteral("Invoice"))});
            } else if (table == settling) {
                by = rowsWhere(settling, QStringLiteral("strNumber = ?"), {key});
                if (!by.isEmpty())
                    of = rowsWhere(settled, QStringLiteral("Invoice = ? AND TRIM(Invoice) <> ''"),
                                   {by.text(0, QStringLiteral("Invoice"))});
            }
            if (by.isEmpty() || of.isEmpty())
                continue;
            const data::QueryResult items = rowsWhere(QString::fromLatin1(p.items), quoted(QString::fromLatin1(p.link))
                                                          + QStringLiteral(" = ?"),
                                                      {by.text(0, QStringLiteral("strNumber"))});
            const Money one = Money::fromText(QStringLiteral("1"));
            if (items.isEmpty() || items.text(0, QStringLiteral("Quantity")).trimmed() != QLatin1String("1")
                || money(of, 0, "TotalDue") < one)
                continue;
            s.field = settling + QStringLiteral(" ") + by.text(0, QStringLiteral("strNumber"));
            const QString itemTable = QString::fromLatin1(p.items);
            set(itemTable, rowidAt(items, 0), QStringLiteral("UnitPrice"), (money(items, 0, "UnitPrice") + one).toFixed2());
            set(itemTable, rowidAt(items, 0), QStringLiteral("Amount"), (money(items, 0, "Amount") + one).toFixed2());
            set(settling, rowidAt(by, 0), QStringLiteral("SubTotal"), (money(by, 0, "SubTotal") + one).toFixed2());
            set(settling, rowidAt(by, 0), QStringLiteral("TotalAmnt"), (money(by, 0, "TotalAmnt") + one).toFixed2());
            set(settled, rowidAt(of, 0), QStringLiteral("TotalPaid"), (money(of, 0, "TotalPaid") + one).toFixed2());
            set(settled, rowidAt(of, 0), QStringLiteral("TotalDue"), (money(of, 0, "TotalDue") - one).toFixed2());
            break;
        }
    }
    changed = int(more.size());
    // What the program at the other workstation would refuse to store.
    QString refusedThere;
    QStringList carriedTables;
    if (kind == ElsewhereKind::Change && table == QLatin1String("ChartofAccounts")) {
        // The other workstation's program: a protected account is never
        // changed, and a new description takes the rows naming the account
        // along in the same write, or is refused whole.
        if (ledger::isProtectedAccount(key)) {
            refusedThere = QStringLiteral("the program refuses to change a protected account");
        } else {
            const ledger::ChartImage chartBefore = ledger::readChartImage(other);
            changed = other.execute(QStringLiteral("UPDATE ChartofAccounts SET %1 = ? WHERE %2 = ?")
                                        .arg(data::quoteIdentifier(column), data::quoteIdentifier(keyColumn)),
                                    {s.text, key});
            const ledger::AccountCarry carry = ledger::carryAccountTexts(other, chartBefore);
            if (!carry.refused.isEmpty())
                refusedThere = QStringLiteral("the program refuses it: ") + carry.refused.join(QStringLiteral("; "));
            // The tables of the places the rows were carried in.
            static const QHash<QString, QString> tables = {
                {QStringLiteral("General Journal"), QStringLiteral("GeneralJournal")},
                {QStringLiteral("Bank Register"), QStringLiteral("BankTrans")},
                {QStringLiteral("Bank Deposits"), QStringLiteral("BankDeposits")},
                {QStringLiteral("Paychecks"), QStringLiteral("Paychecks")},
                {QStringLiteral("Vendor Invoices"), QStringLiteral("VendorInvoiceItems")},
                {QStringLiteral("Vendor Returns"), QStringLiteral("VendorReturnItems")},
                {QStringLiteral("Purchase Orders"), QStringLiteral("VendorPOItems")},
                {QStringLiteral("Vendor Items"), QStringLiteral("VendorItems")},
            };
            for (const ledger::AccountUse& use : carry.carried)
                carriedTables << tables.value(use.place, use.place);
        }
    } else if (kind == ElsewhereKind::Change) {
        changed = other.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                    .arg(data::quoteIdentifier(table), data::quoteIdentifier(column),
                                         data::quoteIdentifier(keyColumn)),
                                {s.text, key});
    } else if (kind == ElsewhereKind::Delete) {
        for (const auto& [items, link] : dependents)
            other.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                              .arg(data::quoteIdentifier(items), data::quoteIdentifier(link)),
                          {key});
        changed = other.execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(data::quoteIdentifier(table), data::quoteIdentifier(keyColumn)),
            {key});
    }
    // A document another one names (a receipt its invoice, a return its
    // vendor invoice) is not deleted there: the program's own delete keeps it.
    bool named = false;
    if (kind == ElsewhereKind::Delete && shot.kind == QLatin1String("document")) {
        const QString display = image_.value(table, rowidOf(image_, table, keyColumn, key),
                                             QString::fromLatin1(documentDisplay(table)));
        // Every column "Invoice" but the document's own display number.
        const int own = QLatin1String(documentDisplay(table)) == QLatin1String("Invoice") ? 1 : 0;
        named = valuesIn(image_, QStringLiteral("Invoice"), display) > own
                || valuesIn(image_, QStringLiteral("VendorInvoice"), display) > 0;
        named = named && !display.trimmed().isEmpty();
    }
    // Nor is an account the journal posts to: the program refuses that delete.
    bool postedTo = false;
    if (kind == ElsewhereKind::Delete && table == QLatin1String("ChartofAccounts"))
        for (auto it = journal_.posted.cbegin(); it != journal_.posted.cend(); ++it)
            postedTo = postedTo || chartAccountOf(image_, it.key()).section(u' ', 0, 0) == key.trimmed();
    named = named || postedTo;
    if (changed == 0 || named || !refusedThere.isEmpty() || int(test::booksFaults(other).size()) > faultsBefore
        || readJournalImage(other).imbalance != imbalanceBefore) {
        other.rollback();
        other.close();
        transcript << QStringLiteral("   (not done: %1)")
                          .arg(!refusedThere.isEmpty() ? refusedThere
                               : changed == 0 ? QStringLiteral("no such record")
                               : postedTo   ? QStringLiteral("the journal posts to it")
                               : named      ? QStringLiteral("another document names it")
                                            : QStringLiteral("it would break the books"));
        return false;
    }
    qint64 rowid = -1;
    if (kind == ElsewhereKind::Change) {
        const data::QueryResult r = other.query(
            QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(data::quoteIdentifier(table), data::quoteIdentifier(keyColumn)),
            {key});
        if (!r.rows.isEmpty())
            rowid = r.rows.first().first().toLongLong();
    }
    other.commit();
    other.close();
    touched_.insert(table);
    for (const QString& t : std::as_const(carriedTables))
        touched_.insert(t);
    if (kind == ElsewhereKind::Change)
        more << Theirs{table, rowid, column, s.text, dialogs_->shown().size()};
    else if (kind == ElsewhereKind::Delete) {
        Gone g{table, keyColumn, key, shot.key, shot.texts, dialogs_->shown().size(), typed_.size(), false, {}, {}, false, {}};
        for (const auto& [card, name] : cardTables())
            if (card == table) {
                g.nameColumn = name;
                g.name = image_.value(table, rowidOf(image_, table, keyColumn, key), name);
            }
        gone_ << g;
    }
    for (const Theirs& t : more) {
        touched_.insert(t.table);
        // A later change of theirs replaces an earlier one of the same value.
        theirs_.removeIf([&](const Theirs& o) { return o.table == t.table && o.rowid == t.rowid && o.column == t.column; });
        theirs_ << t;
    }
    return true;
}

std::optional<Finding> Session::leave()
{
    dropLock();
    const app::MDIMain& main = app::MDIMain::instance();
    for (int round = 0; round < 3 && main.isLoggedIn(); ++round) {
        if (round > 0) {
            // As a person gets out of what holds them: Escape, Edit > Revert,
            // and each window's first tab (the list), where a window keeps
            // an entry until it is left.
            transcript << QStringLiteral("   (to end: Escape, Edit > Revert and each window's first tab)");
            dialogs_->beginStep(stepIndex_ + 1, {}, nullptr);
            dialogs_->leaving = true;
            for (ui::Form* f : shownForms()) {
                if (!f->isVisible())
                    continue;
                test::showActive(*f->window());
                test::keyThroughWindow(Qt::Key_Escape);
                Step revert;
                revert.act = Act::Menu;
                revert.control = QStringLiteral("mnuEditRevert");
                perform(revert);
                for (QTabBar* t : f->findChildren<QTabBar*>())
                    if (t->isVisible() && t->count() > 1) {
                        test::clickTab(t, 0);
                        break;
                    }
                settle();
            }
        }
        Step s;
        s.act = Act::LogOut;
        const QList<FormShot> before = shootAll();
        const FileImage was = readImage(reader_);
        const qsizetype boxes = dialogs_->shown().size();
        QPointer<QWidget> focus = QApplication::focusWidget();
        dialogs_->beginStep(stepIndex_ + 1, {}, nullptr);
        dialogs_->leaving = true;
        transcript << QStringLiteral("%1. (to end) File > Log Out, every question answered No, every notice OK")
                          .arg(round == 0 ? QString::number(stepIndex_ + 2)
                                          : QStringLiteral("%1%2").arg(stepIndex_ + 2).arg(QChar(u'a' + round)));
        perform(s);
        settle();
        for (const ShownBox& b : dialogs_->since(boxes))
            transcript << QStringLiteral("      box %1").arg(b.words());
        std::optional<Finding> f = check(s, before, was, boxes, focus);
        dialogs_->leaving = false;
        if (f)
            return f;
    }
    if (main.isLoggedIn()) {
        QStringList open;
        for (ui::Form* w : shownForms())
            open << formKey(w);
        return Finding{QStringLiteral("trapped"),
                       QStringLiteral("File > Log Out, every question answered No, Escape, Edit > Revert and the "
                                      "first tabs left the session open (%1)")
                           .arg(open.join(QStringLiteral(", ")))};
    }
    return std::nullopt;
}

WalkResult Session::run(const QList<Step>* replay)
{
    WalkResult result;
    QString error;
    transcript.clear();
    const QString window = target_ ? QLatin1String(target_->window) : options_.window;
    const QString opening = window == QLatin1String("frmBankDeposit")   ? QStringLiteral("the bank register, click New and Deposit, answer Yes")
                            : window == QLatin1String("frmBankPayment") ? QStringLiteral("the bank register, click New and Payment, answer Yes")
                            : target_                                   ? QLatin1String(target_->words)
                                                                        : window;
    transcript << QStringLiteral("   (start the program on the walk's company, log in as the administrator, open %1)").arg(opening);
    if (!begin(error)) {
        result.finding = Finding{QStringLiteral("start"), error};
        end();
        return result;
    }
    const int count = replay ? int(replay->size()) : options_.steps;
    for (int i = 0; i < count; ++i) {
        stepIndex_ = i;
        if (!ensureSession(i)) {
            result.failedAfter = i;
            result.finding = Finding{QStringLiteral("start"), QStringLiteral("the session could not be taken up again")};
            break;
        }
        Step s;
        if (replay) {
            s = replay->at(i);
        } else if (const std::optional<Step> made = make()) {
            s = *made;
        } else {
            break;
        }
        const QList<FormShot> before = shootAll();
        const FileImage was = readImage(reader_);
        const qsizetype boxes = dialogs_->shown().size();
        QPointer<QWidget> focus = QApplication::focusWidget();
        const bool intoLocked = typesIntoLockedBox(s, focus);
        // QM_WALK_TRACE=1: each step told before it runs, for a walk that
        // ends the program before it can print its steps.
        if (qEnvironmentVariableIsSet("QM_WALK_TRACE"))
            fprintf(stderr, "step %d: %s\n%s\n", i + 1, qPrintable(s.words()), qPrintable(s.encoded()));
        dialogs_->beginStep(i, s.answers, replay ? nullptr : &rng_);
        std::optional<Finding> thrown;
        bool done = false;
        try {
            done = perform(s);
        } catch (const std::exception& e) {
            thrown = Finding{QStringLiteral("exception"), QString::fromLocal8Bit(e.what())};
        }
        settle();
        stepDone_ = done;
        s.answers = dialogs_->given();
        // A step not done (its control not shown) typed nothing anywhere;
        // nor did one into a locked box (a card window with no record).
        if (done && !intoLocked)
            noteTyped(s, focus, before);
        result.steps << s;
        result.ran = i + 1;
        transcript << QStringLiteral("%1. %2").arg(i + 1).arg(s.words());
        for (const ShownBox& b : dialogs_->since(boxes))
            transcript << QStringLiteral("      box %1").arg(b.words());
        // QM_WALK_WATCH=TextNotes: what a box shows after each step.
        if (const QString watch = qEnvironmentVariable("QM_WALK_WATCH"); !watch.isEmpty())
            for (ui::Form* f : shownForms())
                for (QWidget* w : f->findChildren<QWidget*>(watch)) {
                    if (auto* e = qobject_cast<QLineEdit*>(w))
                        transcript << QStringLiteral("      (%1 shows \"%2\")").arg(watch, e->text());
                    else if (auto* c = qobject_cast<QComboBox*>(w))
                        transcript << QStringLiteral("      (%1 shows \"%2\")").arg(watch, c->currentText());
                }
        std::optional<Finding> f = thrown;
        if (!f) {
            try {
                f = check(s, before, was, boxes, focus);
            } catch (const std::exception& e) {
                f = Finding{QStringLiteral("exception"), QString::fromLocal8Bit(e.what())};
            }
        }
        // QM_WALK_DIFF=1: what each step stored.
        if (qEnvironmentVariableIsSet("QM_WALK_DIFF"))
            for (const QString& d : differences(was, image_))
                transcript << QStringLiteral("      (stored: %1)").arg(d);
        moveSavePoints(s);
        releaseLockIfDue(i);
        // QM_WALK_GO_ON=1: every finding is told and the walk goes on.
        if (f && qEnvironmentVariableIsSet("QM_WALK_GO_ON")) {
            transcript << QStringLiteral("      (finding, going on: %1: %2)").arg(f->kind, f->what);
            f.reset();
        }
        if (f) {
            result.failedAfter = i;
            result.finding = f;
            break;
        }
    }
    if (!result.finding) {
        if (std::optional<Finding> f = leave()) {
            result.failedAfter = int(result.steps.size());
            result.finding = f;
        }
    }
    end();
    return result;
}

} // namespace qm::walk
