// The steps a walk makes: what to do next, chosen from the seed among what
// the windows show now, as a user who never does what the tables expect.
#include "walk_session.h"

#include "app/mdimain.h"
#include "forms/cardfileform.h"
#include "forms/transactionform.h"
#include "ledger/accounts.h"
#include "ledger/frmchartofaccounts.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/ui_helpers.h"
#include "print/frmrtf.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qm::walk {

namespace {

// What a box or column is taken to hold, judged by its name alone; it selects the pool that typed
// texts are drawn from.
enum class Kind { Date, Money, Account, Item, Party, Number, State, Zip, Phone, Text };

// The first group with a word found anywhere in the lower-cased name wins, so the order of the
// tests is part of the result. "AccountNumber" is an Account and "EmployeeNumber" a Party, because
// both are caught before "number" is tried. A name that matches nothing is Text.
Kind kindOf(const QString& name)
{
    const QString n = name.toLower();
    const auto has = [&n](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (n.contains(QLatin1String(w)))
                return true;
        return false;
    };
    if (has({"date", "expire"}))
        return Kind::Date;
    // Must come before the money words: "PaymentMethod" contains "payment" and would otherwise be
    // given amounts.
    if (has({"method", "terms", "type", "category", "position", "department", "receivedby", "salesrep"}))
        return Kind::Text;
    if (has({"account"}))
        return Kind::Account;
    if (has({"itemname", "comboitem"}))
        return Kind::Item;
    if (has({"customername", "vendorname", "payee", "companyname", "employee", "shipname"}))
        return Kind::Party;
    // Tried before "state", so a name such as "StateTax" gets amounts and not state codes.
    if (has({"amount", "price", "quantity", "percent", "discount", "shipping", "salestax", "tax", "rate", "hours",
             "basepay", "commission", "bonus", "wages", "fica", "income", "401", "dental", "medical", "childcare",
             "deduction", "contrib", "eic", "total", "balance", "payment", "deposit", "allowances"}))
        return Kind::Money;
    if (has({"number", "invoice", "numbertrans", "return", "memo", "order", "receipt"}))
        return Kind::Number;
    if (has({"state"}))
        return Kind::State;
    if (has({"postal", "zip"}))
        return Kind::Zip;
    if (has({"phone", "fax"}))
        return Kind::Phone;
    return Kind::Text;
}

// Texts for one kind of box. Neither list may be empty, since callers take an element by a random
// index without testing the size.
struct Pool {
    QStringList valid;
    QStringList refused;
};

// Every Kind needs an entry in the map: the lookup result is used without a test for a missing
// key, so a new Kind must be given its pool here as well. The map is static and const, which keeps
// the returned reference valid for the whole run.
const Pool& poolOf(Kind kind)
{
    // Sixty times five characters less the trailing space: 299 characters, for boxes and columns
    // with a length limit.
    static const QString longText = QStringLiteral("long ").repeated(60).trimmed();
    static const QMap<Kind, Pool> pools = {
        {Kind::Date, {{"07/15/26", "7/4/26", "071026", "07/03/2026"}, {"13/45/07", "3097.52", "02/30/26", "7/4/1850"}}},
        {Kind::Money,
         {{"4", "12.50", "0", "1,234.56", "7.5", "-3", "0.01"}, {"99999999999.99", "12345678901234", "abc", "207 x", "1.2.3"}}},
        {Kind::Account, {{"501", "501 Purchases", "101 Cash", "401 Sales", "105", "521 Rent Expense"}, {"999 Nowhere", "Petty"}}},
        {Kind::Item, {{"Bolt", "Nut", "Washer"}, {"Gizmo", "Bo"}}},
        {Kind::Party, {{"Acme Supply", "Bolt Supply", "Brook Farms"}, {"Zed Corp", "ac"}}},
        {Kind::Number, {{"207", "1001", "I-1", "VI-1"}, {"207 x"}}},
        {Kind::State, {{"OK", "tx"}, {"Oklahoma"}}},
        {Kind::Zip, {{"74101"}, {"7410", "abcde"}}},
        {Kind::Phone, {{"5551234567", "(918) 555-0100"}, {"55"}}},
        {Kind::Text, {{"walk note", "call first", QStringLiteral("Zo\u00eb & S\u00f8n")}, {longText}}},
    };
    return pools.find(kind).value();
}

// The texts a check refuses, which a refused box must never store.
bool isRefusedText(const QString& text)
{
    // Only these five kinds are asked. The second lists of Item, Party, State, Phone and Text are
    // left out, so "Oklahoma" or the long text does not count as refused. The text must match an
    // entry whole and in the same letter case.
    for (Kind k : {Kind::Date, Kind::Money, Kind::Account, Kind::Number, Kind::Zip})
        if (poolOf(k).refused.contains(text))
            return true;
    return false;
}

// A button is known by its caption without the mnemonic mark, so "&Delete" becomes "Delete"; any
// other control by its accessible name.
QString spokenLabel(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().remove(u'&');
    const QString name = w->accessibleName();
    return name;
}

// The controls of one form that a step can be aimed at right now, sorted by what can be done to
// them. One control may be in several lists: a date picker is both typed into and used as a
// calendar. make() tests a list for emptiness before drawing from it.
struct Controls {
    QList<QWidget*> boxes;   // take typing: text boxes, editable combos, date pickers, multi-line boxes
    QList<QComboBox*> combos;
    QList<ui::DataGrid*> grids;
    QList<QWidget*> buttons;
    QList<QListWidget*> lists;
    QList<QTabBar*> tabs;
    QList<QWidget*> clickables; // check boxes, option buttons
    QList<QWidget*> dates; // date pickers and calendars
};

// Built afresh for each attempt in make(), as the pointers and the enabled states hold only until
// the next step changes the windows.
Controls controlsOf(ui::Form* f)
{
    Controls c;
    for (QWidget* w : f->findChildren<QWidget*>()) {
        // A step records its control by object name, so a nameless one could not be found again.
        // Names starting with "qt_" belong to widgets that Qt makes for its own use.
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto* combo = qobject_cast<ui::ComboBox*>(w)) {
            // Picking needs entries and typing needs an editable, enabled box, so a combo box can
            // land in either list, in both or in none.
            if (combo->count() > 0)
                c.combos << combo;
            if (combo->isEditable() && combo->isEnabled())
                c.boxes << w;
        } else if (qobject_cast<ui::TextBox*>(w)) {
            // The text box inside a combo box is left out, because the combo box itself already
            // stands in `boxes`.
            if (!qobject_cast<QComboBox*>(w->parentWidget()) && w->isEnabled())
                c.boxes << w;
        } else if (qobject_cast<ui::MultiLineTextBox*>(w) || qobject_cast<ui::DatePicker*>(w)) {
            if (w->isEnabled())
                c.boxes << w;
            if (auto* d = qobject_cast<ui::DatePicker*>(w); d && w->isEnabled() && d->dateEdit()->isEnabled())
                c.dates << d;
        } else if (auto* g = qobject_cast<ui::DataGrid*>(w)) {
            // Grids and lists without rows are dropped here, which lets make() draw a row number
            // without a further test.
            if (g->gridModel()->rowCount() > 0 && g->isEnabled())
                c.grids << g;
        } else if (qobject_cast<ui::CommandButton*>(w)) {
            if (w->isEnabled())
                c.buttons << w;
        } else if (auto* l = qobject_cast<QListWidget*>(w)) {
            if (l->count() > 0 && l->isEnabled())
                c.lists << l;
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            // A strip with a single tab offers nothing to change to.
            if (t->count() > 1 && t->isEnabled())
                c.tabs << t;
        } else if (qobject_cast<ui::MonthView*>(w)) {
            if (w->isEnabled())
                c.dates << w;
        } else if (qobject_cast<ui::CheckBox*>(w) || qobject_cast<ui::OptionButton*>(w)) {
            if (w->isEnabled())
                c.clickables << w;
        }
    }
    return c;
}

// Menu entries for the OpenBeside step, used while fewer than two windows are held in besideKeys_.
const QStringList kBesideMenus = {QStringLiteral("mnuTrailBalance"), QStringLiteral("mnuGeneralLedger"),
                                  QStringLiteral("mnuCustomerReports"), QStringLiteral("mnuIncomeStatement")};

// A key with its chance of being pressed, relative to the sum of all the weights.
struct KeyChoice {
    int key;
    int modifiers;
    int weight;
};
// The weights add up to 36, so Tab with its 8 comes up in about 22 of 100 key steps. make() adds
// them up itself, so an entry can be added without adjusting the others.
const KeyChoice kKeys[] = {
    {Qt::Key_Tab, 0, 8},          {Qt::Key_Backtab, Qt::ShiftModifier, 3}, {Qt::Key_Return, 0, 3},
    {Qt::Key_Escape, 0, 5},       {Qt::Key_Delete, 0, 2},                  {Qt::Key_Down, 0, 2},
    {Qt::Key_Up, 0, 1},           {Qt::Key_F4, 0, 1},                      {Qt::Key_Down, Qt::AltModifier, 1},
    {Qt::Key_A, Qt::ControlModifier, 1}, {Qt::Key_Backspace, 0, 3},        {Qt::Key_Home, 0, 1},
    {Qt::Key_End, 0, 1},          {Qt::Key_PageDown, 0, 1},                {Qt::Key_F2, 0, 1},
    {Qt::Key_Space, 0, 1},        {Qt::Key_Z, Qt::ControlModifier, 1},
};

} // namespace

// Gives other source files access to the check, which is itself local to this one.
bool isRefusedPoolText(const QString& text) { return isRefusedText(text); }

// Queues a whole sequence in plan_, which make() then hands out one step at a time before it draws
// anything new. Returns true only when steps were queued; each return of false comes before the
// first addition, so plan_ is then left as it was.
bool Session::planDeleteThenNew(ui::Form* f)
{
    const auto step = [&](Act act, const QString& form, const QString& control) {
        Step s;
        s.act = act;
        s.form = form;
        s.control = control;
        // The caption can be noted only if the window is open while the plan is made; for one that
        // an earlier step of the plan has yet to open, `where` stays empty.
        if (ui::Form* shown = formByKey(form))
            s.where = shown->caption();
        return s;
    };
    const Answer ok{ui::vbOK, true};
    const Answer yes{ui::vbYes, true};
    if (auto* card = qobject_cast<forms::CardFileForm*>(f)) {
        // The card others name where there is one, else any: picked on the
        // list, deleted, then a new one named and stored by the list's tab.
        const data::Recordset& rs = card->listRecordset();
        const int number = rs.fieldIndex(QStringLiteral("strNumber"));
        // The row below is drawn modulo the record count, so an empty list has to be turned away
        // first.
        if (!rs.isOpen() || rs.recordCount() < 1 || number < 0 || !card->DataGrid1->gridModel()->recordset())
            return false;
        int row = int(rng_() % quint64(rs.recordCount()));
        // Replaces the random row by one that other rows refer to. The search does not stop at a
        // hit, so the last such record is taken; for a table that namedNumbers does not list, the
        // random row stands.
        for (const NamedNumber& n : namedNumbers())
            if (card->config().table == QLatin1String(n.card))
                for (int r = 0; r < rs.recordCount(); ++r)
                    if (!rowsNaming(image_, n, rs.valueAt(r, number).toString()).isEmpty())
                        row = r;
        ui::RecordsetModel* model = card->DataGrid1->gridModel();
        QString field;
        // The click needs a cell that can be seen, so the first column not hidden is taken.
        for (int c = 0; c < model->columnCount() && field.isEmpty(); ++c)
            if (!model->isColumnHidden(c))
                field = model->recordset()->fieldName(c);
        const forms::FieldConfig* name = nullptr;
        for (const forms::FieldConfig& fc : card->config().fields)
            if (fc.column == card->config().nameColumn)
                name = &fc;
        // Without a configured name field there is no box to type the new card's name into, and
        // the plan is given up.
        QWidget* nameBox = name ? card->editField(name->column) : nullptr;
        if (field.isEmpty() || !nameBox)
            return false;
        const QString key = formKey(f);
        // Kept in a variable because it is queued twice: at the front to reach the list, and at
        // the end to leave the new card.
        Step list = step(Act::Tab, key, card->TabStrip1->objectName());
        list.row = 0;
        list.text = card->TabStrip1->tabText(0);
        plan_ << list;
        Step pickRow = step(Act::ClickCell, key, card->DataGrid1->objectName());
        pickRow.row = row;
        pickRow.field = field;
        plan_ << pickRow;
        Step del = step(Act::Button, key, card->CommandDelete->objectName());
        del.label = QStringLiteral("Delete");
        // The answers travel with the step that raises the questions, in the order in which they
        // are to be given.
        del.answers = {ok, yes};
        plan_ << del;
        Step make = step(Act::Button, key, card->CommandNew->objectName());
        make.label = QStringLiteral("New");
        make.answers = {ok};
        plan_ << make;
        Step type = step(Act::TypeInto, key, nameBox->objectName());
        type.label = nameBox->accessibleName();
        type.text = QStringLiteral("Newhire");
        plan_ << type;
        // Going back to the first tab is what stores the new card; no save button is pressed in
        // this plan.
        plan_ << list;
        return true;
    }
    if (auto* chart = qobject_cast<ledger::frmChartofAccounts*>(f)) {
        // An account the journal posts to: Edit, Delete, then New under
        // its number.
        // Those the program keeps for its own postings are refused alike;
        // the others are the ones a delete could take.
        QList<int> posted;
        // Runs parallel to `posted`: the same index gives the list row and the account number of
        // one candidate.
        QStringList numbers;
        for (int r = 0; r < chart->ListChartofAccounts->count(); ++r) {
            // simplified() reduces runs of spaces to one, so that the entry compares with the
            // "number description" text of chartAccountOf and the number is what stands before the
            // first space.
            const QString text = chart->ListChartofAccounts->item(r)->text().simplified();
            const QString number = text.section(u' ', 0, 0);
            if (ledger::checkProtectedForDelete(number))
                continue;
            // The journal's account text may differ from the chart's wording, so each is first
            // resolved to the chart's account and then compared without regard to letter case.
            for (auto it = journal_.posted.cbegin(); it != journal_.posted.cend(); ++it)
                if (chartAccountOf(image_, it.key()).compare(text, Qt::CaseInsensitive) == 0) {
                    posted << r;
                    numbers << number;
                    // One posting is enough; going on would list the same account again and make
                    // it likelier to be drawn.
                    break;
                }
        }
        if (posted.isEmpty())
            return false;
        const int pickAt = int(rng_() % quint64(posted.size()));
        const QString key = formKey(f);
        Step pick = step(Act::ListEntry, key, chart->ListChartofAccounts->objectName());
        pick.row = posted.at(pickAt);
        pick.text = chart->ListChartofAccounts->item(pick.row)->text();
        plan_ << pick;
        Step edit = step(Act::Button, key, chart->CommandEdit->objectName());
        edit.label = QStringLiteral("Edit");
        plan_ << edit;
        // Given as a literal, since the editor opens only when the Edit or New step is carried out
        // and there is no form yet to take the key from.
        const QString editor = QStringLiteral("frmChartofAccountsEdit");
        Step del = step(Act::Button, editor, QStringLiteral("CommandDelete"));
        del.label = QStringLiteral("Delete");
        del.answers = {ok, ok};
        plan_ << del;
        Step make = step(Act::Button, key, chart->CommandNew->objectName());
        make.label = QStringLiteral("New");
        plan_ << make;
        Step number = step(Act::TypeInto, editor, QStringLiteral("TextAccountNumber"));
        // The number of the account just deleted, so the new account takes the place of one the
        // journal still posts to.
        number.text = numbers.at(pickAt);
        plan_ << number;
        Step description = step(Act::TypeInto, editor, QStringLiteral("TextAccountDescription"));
        description.text = QStringLiteral("walk note");
        plan_ << description;
        Step save = step(Act::Button, editor, QStringLiteral("CommandEnterSave"));
        save.answers = {ok};
        plan_ << save;
        return true;
    }
    return false;
}

// A queued plan goes first. Otherwise an action is drawn by weight, a form and a control are drawn
// for it, and the step is returned without being carried out. An action with nothing to act on is
// drawn again. All choices come from rng_ and from what the windows show, so one more or one fewer
// draw anywhere changes the later steps of the same seed.
std::optional<Step> Session::make()
{
    if (!plan_.isEmpty())
        return plan_.takeFirst();
    std::mt19937_64& rng = rng_;
    // Gives 0 to n - 1, but also 0 for an empty range, so a caller must test for emptiness before
    // using the result as an index.
    const auto pick = [&rng](qsizetype n) { return n <= 0 ? 0 : int(rng() % quint64(n)); };
    const auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };

    // Forms the walk works in. Printouts and the windows opened beside are kept out, so chooseForm
    // does not aim ordinary steps at them.
    QList<ui::Form*> working;
    ui::Form* print = nullptr;
    for (ui::Form* f : shownForms()) {
        if (qobject_cast<print::frmRTF*>(f))
            print = f;
        else if (!isBeside(f))
            working << f;
    }
    // The window in front is where a person mostly works.
    ui::Form* front = nullptr;
    // The active window is either a working form itself or something else, such as the main
    // window; in the second case the form in the active MDI subwindow counts as the one in front.
    // `front` stays null when neither is a working form.
    if (QWidget* active = QApplication::activeWindow()) {
        if (auto* f = qobject_cast<ui::Form*>(active); f && working.contains(f))
            front = f;
        else if (QMdiSubWindow* sub = app::MDIMain::instance().mdiArea()->activeSubWindow())
            for (ui::Form* w : working)
                if (w->subWindow() == sub)
                    front = w;
    }
    // Now and then a record others name is deleted, and New follows.
    if (front && chance(3) && planDeleteThenNew(front))
        return plan_.takeFirst();
    // Null when no form is open. The second draw can hit the front form again, so with two forms
    // open the front one gets about 85 of 100: 70 directly and half of the other 30.
    const auto chooseForm = [&]() -> ui::Form* {
        if (working.isEmpty())
            return nullptr;
        if (front && chance(70))
            return front;
        return working.at(pick(working.size()));
    };
    // For a box, 55 rolls of 100 give a valid text, 30 a refused one and 15 empty it. A cell is
    // not emptied this way: its rolls from 85 up give a valid text too, which makes 70 valid and
    // 30 refused.
    const auto valueFor = [&](const QString& name, bool cell) {
        const Pool& p = poolOf(kindOf(name));
        const int roll = int(rng() % 100);
        if (roll < 55 || (cell && roll >= 85))
            return p.valid.at(pick(p.valid.size()));
        if (roll < 85)
            return p.refused.at(pick(p.refused.size()));
        return QStringLiteral(""); // emptied
    };
    // Needs a form; the widget may be null for a step aimed at a whole window, and control and
    // label then stay empty.
    const auto at = [this](Step& s, ui::Form* f, QWidget* w) {
        s.form = formKey(f);
        s.where = f->caption();
        if (w) {
            s.control = w->objectName();
            s.label = spokenLabel(w);
        }
    };

    struct Choice {
        Act act;
        int weight;
    };
    // Relative weights, 103 in all, so TypeInto is drawn in about 17 of 100 attempts. What is
    // carried out can differ, because an action that finds nothing to act on is drawn again.
    const Choice choices[] = {
        {Act::TypeInto, 18}, {Act::TypeCell, 14}, {Act::ClickCell, 5}, {Act::Key, 14},     {Act::TypeKeys, 4},
        {Act::ClickBox, 5},  {Act::Pick, 6},      {Act::OpenList, 3},  {Act::Button, 9},   {Act::ListEntry, 3},
        {Act::Tab, 5},       {Act::Menu, 4},      {Act::CloseBox, 3},  {Act::CloseAll, 1}, {Act::LogOut, 1},
        {Act::Exit, 1},      {Act::AltF4, 1},     {Act::OpenBeside, 1}, {Act::Elsewhere, 3},
        {Act::CalendarDay, 2},
    };
    int total = 0;
    for (const Choice& c : choices)
        total += c.weight;

    // A `continue` inside the switch goes on with this loop, that is, with a new action and a new
    // form. The limit keeps make() from looping for ever when the windows offer next to nothing.
    for (int attempt = 0; attempt < 40; ++attempt) {
        int roll = pick(total);
        Act act = Act::Key;
        // Takes off each weight until the roll falls inside one: a roll of 20 is past TypeInto's
        // 18, leaves 2, and 2 is below 14, so it is TypeCell.
        for (const Choice& c : choices) {
            if (roll < c.weight) {
                act = c.act;
                break;
            }
            roll -= c.weight;
        }
        Step s;
        s.act = act;
        // Drawn for every action, also for those that do not use it. Without a form the control
        // lists are empty, so the cases that need a control are passed over before `f` is used.
        ui::Form* f = chooseForm();
        const Controls c = f ? controlsOf(f) : Controls{};
        switch (act) {
        case Act::TypeInto: {
            if (c.boxes.isEmpty())
                continue;
            QWidget* w = c.boxes.at(pick(c.boxes.size()));
            at(s, f, w);
            s.text = valueFor(w->objectName(), false);
            return s;
        }
        case Act::TypeCell:
        case Act::ClickCell: {
            if (c.grids.isEmpty())
                continue;
            QList<ui::DataGrid*> grids = c.grids;
            // Grids that take typing are preferred in 85 of 100 cases. The rest of the time, and
            // when there is no such grid, any grid will do, so typing into a locked one is tried
            // as well.
            if (act == Act::TypeCell) {
                QList<ui::DataGrid*> typed;
                for (ui::DataGrid* g : grids)
                    if (g->gridModel()->allowUpdate() && !g->isLocked())
                        typed << g;
                if (!typed.isEmpty() && chance(85))
                    grids = typed;
            }
            ui::DataGrid* g = grids.at(pick(grids.size()));
            QList<int> columns;
            for (int col = 0; col < g->gridModel()->columnCount(); ++col)
                if (!g->gridModel()->isColumnHidden(col))
                    columns << col;
            if (columns.isEmpty())
                continue;
            at(s, f, g);
            s.row = pick(g->gridModel()->rowCount());
            const int col = columns.at(pick(columns.size()));
            // The field name is preferred to a column number; a grid without a recordset has only
            // its caption to go by. For typing, the same name then decides the kind of text.
            s.field = g->gridModel()->recordset() ? g->gridModel()->recordset()->fieldName(col)
                                                 : g->gridModel()->columnCaption(col);
            if (act == Act::TypeCell)
                s.text = valueFor(s.field, true);
            else
                s.by = chance(40) ? 1 : 0; // a double click
            return s;
        }
        case Act::Key: {
            int weights = 0;
            for (const KeyChoice& k : kKeys)
                weights += k.weight;
            int r = pick(weights);
            for (const KeyChoice& k : kKeys) {
                if (r < k.weight) {
                    s.key = k.key;
                    s.modifiers = k.modifiers;
                    break;
                }
                r -= k.weight;
            }
            // With a printout in front, 30 of 100 key steps become Ctrl+P in place of the key just
            // drawn.
            if (print && QApplication::activeWindow() == print->window() && chance(30)) {
                s.key = Qt::Key_P;
                s.modifiers = Qt::ControlModifier;
            }
            return s;
        }
        case Act::TypeKeys: {
            // These keys go to no particular control, so the kind is drawn and not read from a
            // name, and half of the texts are refused ones.
            const Kind kinds[] = {Kind::Date, Kind::Money, Kind::Text, Kind::Account};
            const Pool& p = poolOf(kinds[pick(4)]);
            s.text = chance(50) ? p.refused.at(pick(p.refused.size())) : p.valid.at(pick(p.valid.size()));
            // Only the 299-character text is longer than this; it becomes four times "long ".
            if (s.text.size() > 20)
                s.text = s.text.left(20);
            return s;
        }
        case Act::ClickBox: {
            // Check boxes and option buttons are clicked here along with the boxes that take
            // typing.
            QList<QWidget*> all = c.boxes + c.clickables;
            if (all.isEmpty())
                continue;
            at(s, f, all.at(pick(all.size())));
            return s;
        }
        case Act::Pick:
        case Act::OpenList: {
            if (c.combos.isEmpty())
                continue;
            QComboBox* combo = c.combos.at(pick(c.combos.size()));
            at(s, f, combo);
            if (act == Act::Pick) {
                // The entry is recorded by its text, while `by` holds the way of opening the list
                // as the number of a PickBy value.
                s.text = combo->itemText(pick(combo->count()));
                const test::PickBy ways[] = {test::PickBy::Mouse, test::PickBy::AltDown, test::PickBy::F4};
                s.by = int(ways[pick(3)]);
            } else {
                // Opened from the keyboard only; the mouse is left to Pick.
                s.by = int(chance(50) ? test::PickBy::F4 : test::PickBy::AltDown);
                s.row = pick(4);
            }
            return s;
        }
        case Act::Button: {
            if (c.buttons.isEmpty())
                continue;
            at(s, f, c.buttons.at(pick(c.buttons.size())));
            return s;
        }
        case Act::ListEntry: {
            if (c.lists.isEmpty())
                continue;
            QListWidget* l = c.lists.at(pick(c.lists.size()));
            at(s, f, l);
            s.row = pick(l->count());
            s.text = l->item(s.row)->text();
            s.by = chance(40) ? 1 : 0; // a double click
            return s;
        }
        case Act::Tab: {
            if (c.tabs.isEmpty())
                continue;
            QTabBar* t = c.tabs.at(pick(c.tabs.size()));
            at(s, f, t);
            s.row = pick(t->count());
            s.text = t->tabText(s.row);
            return s;
        }
        case Act::Menu: {
            // Of five equal draws three are Revert, one is Undo and one is Paste.
            const int r = pick(5);
            s.control = r < 3 ? QStringLiteral("mnuEditRevert")
                              : (r == 3 ? QStringLiteral("mnuEditUndo") : QStringLiteral("mnuEditPaste"));
            s.label = r < 3 ? QStringLiteral("Edit > Revert") : (r == 3 ? QStringLiteral("Edit > Undo") : QStringLiteral("Edit > Paste"));
            return s;
        }
        case Act::CloseBox: {
            // Any window of the walk's, a printout's too.
            QList<ui::Form*> closable = working;
            if (print)
                closable << print;
            if (closable.isEmpty())
                continue;
            // `front` is one of the working forms and so can be closed. A printout comes up only
            // through the second draw.
            ui::Form* w = front && chance(60) ? front : closable.at(pick(closable.size()));
            at(s, w, nullptr);
            return s;
        }
        case Act::CloseAll:
        case Act::LogOut:
        case Act::Exit:
        case Act::AltF4:
            // These act on the whole program, so the step names no form or control.
            return s;
        case Act::CalendarDay: {
            if (c.dates.isEmpty())
                continue;
            at(s, f, c.dates.at(pick(c.dates.size())));
            // Day 1 to 28, which every month has.
            s.row = 1 + pick(28);
            return s;
        }
        case Act::OpenBeside: {
            // Beside a document, another document window now and then: two
            // hold edits at once.
            int documents = 0;
            for (ui::Form* w : working)
                documents += qobject_cast<forms::TransactionForm*>(w) ? 1 : 0;
            // Needs exactly one document window: with none or two open, the choice falls through
            // to the windows opened beside. The menu is drawn from all six, so it may be the one
            // for the kind already open.
            if (documents == 1 && chance(50)) {
                static const QStringList menus = {
                    QStringLiteral("mnuCustomersInvoices"), QStringLiteral("mnuCustomersReceipts"),
                    QStringLiteral("mnuCustomersCreditMemos"), QStringLiteral("mnuPurchaseOrders"),
                    QStringLiteral("mnuVendorInvoices"), QStringLiteral("mnuVendorReturns")};
                s.control = menus.at(pick(menus.size()));
                // Drops the leading "mnu": "mnuVendorReturns" is shown as "VendorReturns".
                s.label = s.control.mid(3);
                return s;
            }
            // At most two such windows are held at a time; with two open the action is drawn
            // again.
            if (besideKeys_.size() >= 2)
                continue;
            s.control = kBesideMenus.at(pick(kBesideMenus.size()));
            s.label = s.control.mid(3);
            return s;
        }
        case Act::Elsewhere: {
            if (!f)
                continue;
            at(s, f, nullptr);
            const int r = pick(14);
            // Of 14 equal draws 5 are Change, 2 Delete, 3 Lock, 2 Amount, 1 Row and 1 Settle. The
            // kind is stored in `row` as a number, so it must be cast back when the step is
            // carried out.
            s.row = int(r < 5    ? ElsewhereKind::Change
                        : r < 7  ? ElsewhereKind::Delete
                        : r < 10 ? ElsewhereKind::Lock
                        : r < 12 ? ElsewhereKind::Amount
                        : r < 13 ? ElsewhereKind::Row
                                 : ElsewhereKind::Settle);
            s.key = 1 + pick(3); // steps a lock is held
            // Carrying the step's number makes the text differ from one step to the next, so a
            // stored value can be traced to the step that wrote it.
            s.text = QStringLiteral("elsewhere %1").arg(stepIndex_ + 1);
            return s;
        }
        }
    }
    // Forty attempts found nothing to act on. A Tab key needs no form or control, so the walk
    // still gets a step.
    Step s;
    s.act = Act::Key;
    s.key = Qt::Key_Tab;
    return s;
}

} // namespace qm::walk
