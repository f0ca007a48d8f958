#include "forms/transactionform.h"
#include "forms/fieldrules.h"

#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

#include "app/defaultcache.h"
#include "app/filters.h"
#include "app/mdimain.h"
#include "database/schema.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/lockwait.h"
#include "platform/syscolor.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "platform/validate.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <memory>
#include "print/companyname.h"
#include "app/accountentry.h"
#include "forms/cellpickers.h"
#include "forms/documenttransaction.h"
#include "forms/invoiceamounts.h"
#include "forms/postingwrite.h"

#include <QApplication>
#include <QGridLayout>
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace qm::forms {

// ---------------------------------------------------------------------------
// Building

TransactionForm::TransactionForm(TransactionSpec spec, QWidget* parent)
    : ui::Form(parent)
    , spec_(std::move(spec))
{
    setCaption(spec_.caption);
    rs_ = new data::Recordset(this);
    items_ = new data::Recordset(this);
    // The rows' dates follow their document's: the write's own work.
    items_->setWorkedOut({QStringLiteral("DateItem"), QStringLiteral("DateSort")});
    buildWindow();
    registerUnsavedEdits();
    setClientSizeTwips(11400, 8400);
    connect(rs_, &data::Recordset::currentRowChanged, this, [this] { showCurrentRow(); });
    connect(rs_, &data::Recordset::moreRowsRead, this, &TransactionForm::moreListRowsRead);
}

TransactionForm::~TransactionForm() = default;

void TransactionForm::buildWindow()
{
    auto* outer = new QVBoxLayout(this);
    TabStrip1 = new ui::TabStrip(QStringLiteral("TabStrip1"), this);
    TabStrip1->addTab(spec_.firstTabCaption, spec_.firstTabToolTip);
    TabStrip1->addTab(QStringLiteral("File/Edit"), QStringLiteral("File/Edit"));
    TabStrip1->addTab(QStringLiteral("Search"), QStringLiteral("Search"));
    connect(TabStrip1, &ui::TabStrip::Click, this, &TransactionForm::TabStrip1_Click);
    outer->addWidget(TabStrip1);
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_, 1);
    buildListPage();
    buildFilePage();
    buildSearchPage();
    bringToFront(FrameList);
}

void TransactionForm::buildListPage()
{
    FrameList = new ui::Frame(QStringLiteral("FrameList"), QStringLiteral("List"), pages_);
    // The list page chooses a document; nothing on it is edited.
    ui::keepEditMenuOff(FrameList);
    pages_->addWidget(FrameList);
    auto* g = new QGridLayout(FrameList);
    ComboList = new ui::ComboBox(QStringLiteral("ComboList"), ui::ComboBox::DropdownCombo, FrameList);
    connect(ComboList, &ui::ComboBox::Click, this, &TransactionForm::ComboList_Click);
    period_ = forms::PeriodPicker::create(FrameList);
    ComboTime = period_->combo();
    ComboTime->setToolTip(QStringLiteral("Select List Transactions or Time Period"));
    DTPicker1 = period_->fromPicker();
    DTPicker1->setToolTip(QStringLiteral("Beginning Date"));
    DTPicker2 = period_->toPicker();
    DTPicker2->setToolTip(QStringLiteral("Ending Date"));
    DTPicker1->setShowCheckBox(true);
    DTPicker2->setShowCheckBox(true);
    connect(period_, &forms::PeriodPicker::Chosen, this, &TransactionForm::ComboTime_Click);
    int col = 0;
    auto label = [&](const QString& name, const QString& caption, QWidget* buddy) {
        g->addWidget(ui::labelFor(buddy, name, caption, FrameList), 0, col++);
        g->addWidget(buddy, 0, col++);
    };
    label(QStringLiteral("LabelList"), QStringLiteral("List"), ComboList);
    label(QStringLiteral("LabelDate"), QStringLiteral("Date"), ComboTime);
    label(QStringLiteral("LabelFrom"), QStringLiteral("&From:"), DTPicker1);
    label(QStringLiteral("LabelTo"), QStringLiteral("&To:"), DTPicker2);
    DataGrid1 = new ui::DataGrid(QStringLiteral("DataGrid1"), FrameList);
    DataGrid1->setAllowUpdate(false);
    DataGrid1->setRecordset(rs_);
    connect(DataGrid1, &ui::DataGrid::DblClick, this, &TransactionForm::DataGrid1_DblClick);
    g->addWidget(DataGrid1, 1, 0, 1, col);
    auto* buttons = new QHBoxLayout;
    auto button = [&](ui::CommandButton*& b, const char* name, const char* tip, void (TransactionForm::*slot)()) {
        b = new ui::CommandButton(QString::fromLatin1(name), QString(), FrameList);
        b->setToolTipText(QString::fromLatin1(tip));
        b->setText(QString::fromLatin1(tip));
        connect(b, &ui::CommandButton::Click, this, slot);
        buttons->addWidget(b);
    };
    button(CommandFirst, "CommandFirst", "Move First", &TransactionForm::CommandFirst_Click);
    button(CommandPrev, "CommandPrev", "Move Previous", &TransactionForm::CommandPrev_Click);
    button(CommandNext, "CommandNext", "Move Next", &TransactionForm::CommandNext_Click);
    button(CommandLast, "CommandLast", "Move Last", &TransactionForm::CommandLast_Click);
    button(CommandNew, "CommandNew", "Create New File", &TransactionForm::CommandNew_Click);
    button(CommandDelete, "CommandDelete", "Delete Selected File", &TransactionForm::CommandDelete_Click);
    LabelRecordCount = new ui::Label(QStringLiteral("LabelRecordCount"), QString(), FrameList);
    buttons->addWidget(LabelRecordCount);
    LabelstrNumber = new ui::Label(QStringLiteral("LabelstrNumber"), QString(), FrameList);
    LabelstrNumber->hide();
    connect(LabelstrNumber, &ui::Label::Change, this, &TransactionForm::LabelstrNumber_Change);
    g->addLayout(buttons, 2, 0, 1, col);
}

void TransactionForm::buildFilePage()
{
    FrameFile = new ui::Frame(QStringLiteral("FrameFile"), QStringLiteral("File"), pages_);
    pages_->addWidget(FrameFile);
    fileLayout_ = new QGridLayout(FrameFile);

    TextDateCreated = new ui::TextBox(QStringLiteral("TextDateCreated"), FrameFile);
    CommandDateCreated = new ui::CommandButton(QStringLiteral("CommandDateCreated"), QStringLiteral("..."), FrameFile);
    // Its caption is three dots: heard by what it opens.
    CommandDateCreated->setAccessibleName(QStringLiteral("Calendar"));
    connect(CommandDateCreated, &ui::CommandButton::Click, this, &TransactionForm::CommandDateCreated_Click);
    MonthViewDateCreated = new ui::MonthView(QStringLiteral("MonthViewDateCreated"), FrameFile);
    MonthViewDateCreated->hide();
    connect(MonthViewDateCreated, &ui::MonthView::DateClick, this, &TransactionForm::MonthViewDateCreated_DateClick);

    TextTaxPercent = new ui::TextBox(QStringLiteral("TextTaxPercent"), FrameFile);
    TextTaxPercent->setToolTip(QStringLiteral("Enter Tax Percent. Example; 6.2"));
    TextTaxPercent->setMaxLength(16);
    connect(TextTaxPercent, &ui::TextBox::Validate, this, &TransactionForm::TextTaxPercent_Validate);
    connect(TextTaxPercent, &ui::TextBox::Change, this, &TransactionForm::TextTaxPercent_Change);
    connect(TextTaxPercent, &ui::TextBox::GotFocus, this, [this] {
        TextTaxPercent->selectAllText();
        HidePopups();
    });

    TextMessage = new ui::MultiLineTextBox(QStringLiteral("TextMessage"), FrameFile);
    TextMessage->setReadOnly(true);
    // Shown only: a click opens the message editor.
    ui::keepEditMenuOff(TextMessage);
    TextMessage->setToolTip(QStringLiteral("Click to view full custom message"));
    // The footer's lines, centred as they print.
    {
        QTextOption centred = TextMessage->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        TextMessage->document()->setDefaultTextOption(centred);
        TextMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Three lines, and one more where a long line wraps.
        TextMessage->setFixedHeight(messageHeight(4));
    }
    connect(TextMessage, &ui::MultiLineTextBox::Click, this, &TransactionForm::TextMessage_Click);
    connect(TextMessage, &ui::MultiLineTextBox::LostFocus, this, [this] {
        TextMessage->setFixedHeight(messageHeight(4));
        TextMessage->setToolTip(QStringLiteral("Click to view full custom message"));
    });
    CommandMessage = new ui::CommandButton(QStringLiteral("CommandMessage"), QStringLiteral("&Message"), FrameFile);
    CommandMessage->setToolTipText(QStringLiteral("Edit Custom Message on Invoices"));
    connect(CommandMessage, &ui::CommandButton::Click, this, &TransactionForm::CommandMessage_Click);

    LabelCommand = new ui::Label(QStringLiteral("LabelCommand"), QString(), FrameFile);
    CommandPrint = new ui::CommandButton(QStringLiteral("CommandPrint"), QStringLiteral("Print"), FrameFile);
    CommandPrint->setToolTipText(QStringLiteral("View Print Document"));
    connect(CommandPrint, &ui::CommandButton::Click, this, &TransactionForm::CommandPrint_Click);

    DataGrid2 = new ui::DataGrid(QStringLiteral("DataGrid2"), FrameFile);
    DataGrid2->setRecordset(items_);
    DataGrid2->setAllowAddNew(true);
    // A long description is cut in its cell; quantity and amounts stay in sight.
    DataGrid2->setColumnsFitWidth(true);
    connect(DataGrid2, &ui::DataGrid::Change, this, &TransactionForm::gridChange);
    connect(DataGrid2, &ui::DataGrid::AfterColUpdate, this, &TransactionForm::gridAfterColUpdate);
    connect(DataGrid2, &ui::DataGrid::AfterColEdit, this, &TransactionForm::gridAfterColEdit);
    connect(DataGrid2, &ui::DataGrid::RowColChange, this, &TransactionForm::gridRowColChange);
    connect(DataGrid2, &ui::DataGrid::GotFocus, this, [this] {
        HidePopups();
        // Come to by Tab, the grid's cell has its picker over it for the keys.
        if (DataGrid2->enteredByTab())
            showCellPickers();
    });
    connect(DataGrid2, &ui::DataGrid::LostFocus, this, &TransactionForm::gridLostFocus);
    // An item row goes with the Delete key (while no cell is being edited)
    // or the grid's menu.
    ActionDeleteItem = new QAction(QStringLiteral("&Delete Item"), DataGrid2);
    ActionDeleteItem->setObjectName(QStringLiteral("ActionDeleteItem"));
    ActionDeleteItem->setToolTip(spec_.deleteItemTitle);
    connect(ActionDeleteItem, &QAction::triggered, this,
            [this] { data::LockWait::afterWait(this, [this] { DeleteItem(); }); });
    DataGrid2->addAction(ActionDeleteItem);
    DataGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    DataGrid2->installEventFilter(this);
    DataGrid2->viewport()->installEventFilter(this);
    connect(DataGrid2, &ui::DataGrid::BeforeColUpdate, this, [this](int column, const QString&, bool&) {
        if (DataGrid2->editor() && items_->isOpen() && column == items_->fieldIndex(QStringLiteral("ItemName")))
            nameTypedInCell_ = true;
    });
    connect(DataGrid2, &ui::DataGrid::BeforeColUpdate, this, &TransactionForm::checkTypedCell);
    // A letter an amount cell drops is said once for the edit.
    connect(DataGrid2, &ui::DataGrid::KeyRefused, this, [this](int column) {
        const ItemColumn* ic = itemColumnOf(column);
        QLineEdit* editor = DataGrid2->editor();
        if (!ic || !editor || editor->property("qmKeyRefusedTold").toBool())
            return;
        editor->setProperty("qmKeyRefusedTold", true);
        QTimer::singleShot(0, this, [title = app::kCurrencyEntryTitle] {
            ui::msgBox(app::kCurrencyEntryMessage, ui::vbOKOnly + ui::vbExclamation, title);
        });
    });

    ComboItem = new ui::ComboBox(QStringLiteral("ComboItem"), ui::ComboBox::DropdownCombo, FrameFile);
    ComboItem->hide();
    connect(ComboItem, &ui::ComboBox::Validate, this, &TransactionForm::ComboItem_Validate);
    connect(ComboItem, &ui::ComboBox::Click, this, &TransactionForm::ComboItem_Click);
    ComboItem->setAccessibleName(QStringLiteral("Item Name"));
    addCellPicker(ComboItem);
    // No editor of the grid's own opens under a pick list: the edit goes into it.
    editCellsInPickers(DataGrid2, [this] { return pickerOverCurrentCell(); });
}

ui::ComboBox* TransactionForm::pickerOverCurrentCell()
{
    const auto shown = [this]() -> ui::ComboBox* {
        for (ui::ComboBox* p : cellPickers_)
            if (p->isVisible() && p->isEnabled())
                return p;
        return nullptr;
    };
    if (ui::ComboBox* p = shown())
        return p;
    // Put away by a pick, or by the grid left or shown afresh on the same
    // cell: over its cell again, so that the first key or click reaches it.
    if (!DataGrid2->gridModel()->allowUpdate() || onNewItemLine())
        return nullptr;
    showCellPickers();
    return shown();
}

void TransactionForm::showCellPickers()
{
    const int row = DataGrid2->row();
    if (!items_->isOpen() || row < 0 || DataGrid2->gridModel()->isAddNewRow(row))
        return;
    if (DataGrid2->col() == items_->fieldIndex(QStringLiteral("ItemName")))
        showItemPicker();
    itemCellMoved();
}

void TransactionForm::addCellPicker(ui::ComboBox* picker)
{
    cellPickers_ << picker;
    // Reached from its cell, not as a stop of its own.
    picker->setFocusPolicy(Qt::ClickFocus);
    picker->installEventFilter(this);
}

bool TransactionForm::gridKeyToPicker(QKeyEvent* key)
{
    if (!DataGrid2->gridModel()->allowUpdate())
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint()
                       && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && onNewItemLine() && DataGrid2->cellTakes(DataGrid2->col(), key->text())) {
        // Typing makes the new line a row (a key its cell refuses does not);
        // a cell with a picker then takes the keys through it, as on every
        // other row.
        ensureItemRow();
        showCellPickers();
    }
    // An item name is typed only into its picker, which fills the row from
    // the item file, even where the picker was put away (after a pick, or
    // the grid left and clicked into again on the same cell).
    if (!typed && !isListKey(key) && key->key() != Qt::Key_F2)
        return false;
    return gridKeyToCellPicker(pickerOverCurrentCell(), key, true);
}

bool TransactionForm::pickerKeyToGrid(ui::ComboBox* picker, QKeyEvent* key)
{
    return cellPickerKeyToGrid(
        picker, DataGrid2, key,
        [this, picker] {
            pickerFilling_ = true;
            if (const int c = DataGrid2->col(), r = DataGrid2->row(); items_->isOpen() && r >= 0 && c >= 0
                && r < items_->recordCount())
                picker->setText(items_->valueAt(r, c).toString());
            pickerFilling_ = false;
            // Escape on a row its typing began, nothing else kept: no row.
            if (holdsNothingTyped(items_->currentRow())) {
                picker->hide();
                takeBackEmptyNewRow();
            }
        },
        [this] { showCellPickers(); });
}

void TransactionForm::buildSearchPage()
{
    FrameSearch = new ui::Frame(QStringLiteral("FrameSearch"), QStringLiteral("Search"), pages_);
    pages_->addWidget(FrameSearch);
    auto* g = new QGridLayout(FrameSearch);
    LabelSearchDate = new ui::Label(QStringLiteral("LabelSearchDate"), QString(), FrameSearch);
    LabelSearchDateFrom = new ui::Label(QStringLiteral("LabelSearchDateFrom"), QString(), FrameSearch);
    LabelSearchDateTo = new ui::Label(QStringLiteral("LabelSearchDateTo"), QString(), FrameSearch);
    g->addWidget(LabelSearchDate, 0, 0);
    g->addWidget(LabelSearchDateFrom, 0, 1);
    g->addWidget(LabelSearchDateTo, 0, 2);
    int row = 1;
    for (const SearchBox& b : spec_.searchBoxes) {
        QWidget* w = nullptr;
        if (b.combo) {
            auto* c = new ui::ComboBox(b.name, ui::ComboBox::DropdownCombo, FrameSearch);
            connect(c, &ui::ComboBox::Validate, this, [c](bool&) {
                if (c->text() != forms::kBlank) {
                    QString t = c->text();
                    app::FilterText(t);
                    c->setText(t);
                }
            });
            w = c;
        } else {
            auto* t = new ui::TextBox(b.name, FrameSearch);
            connect(t, &ui::TextBox::GotFocus, this, [t] { t->selectAllText(); });
            connect(t, &ui::TextBox::Validate, this, [t](bool&) {
                if (t->text() != forms::kBlank) {
                    QString s = t->text();
                    app::FilterText(s);
                    t->setText(s);
                }
            });
            w = t;
        }
        const int width = database::columnWidth(spec_.document.headerTable, b.column);
        if (auto* c = qobject_cast<ui::ComboBox*>(w); c && width > 0)
            c->setMaxLength(width);
        else if (auto* t = qobject_cast<ui::TextBox*>(w); t && width > 0)
            t->setMaxLength(width);
        if (!b.caption.isEmpty()) {
            // Right-aligned, so that each caption ends beside its own box.
            auto* label = new ui::Label(b.name + QStringLiteral("Label"), b.caption, FrameSearch);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui::setBuddyLabel(label, w);
            g->addWidget(label, row, 0);
        }
        // The ship-to block's boxes are read as such, whatever their caption.
        if (b.column.startsWith(QLatin1String("Ship")) && !b.caption.startsWith(QLatin1String("Ship")))
            w->setAccessibleName(QStringLiteral("Ship ") + b.caption);
        g->addWidget(w, row++, 1, 1, 2);
        search_.append({b, w});
    }
    CommandSearch = new ui::CommandButton(QStringLiteral("CommandSearch"), QStringLiteral("Search"), FrameSearch);
    CommandSearch->setToolTipText(QStringLiteral("Search"));
    connect(CommandSearch, &ui::CommandButton::Click, this, &TransactionForm::CommandSearch_Click);
    g->addWidget(CommandSearch, row, 2);
    // The boxes take the width the captions leave; the rows stay together
    // at the top.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(row + 1, 1);
}

int TransactionForm::addField(QWidget* box, const HeaderFieldRule& rule, int maxLength)
{
    int width = maxLength >= 0 ? maxLength : database::columnWidth(spec_.document.headerTable, rule.column);
    // A date box stores MM/DD/YY, yet takes a date typed with its full year.
    if (rule.cleaner == FieldCleaner::Date && maxLength < 0)
        width = std::max(width, us::kDateBoxLength);
    // An amount the window works out (never typed) shows whole: one wider
    // than its column is refused by the save, never cut to another number.
    if (rule.cleaner == FieldCleaner::Currency && !rule.marksChange && maxLength < 0)
        width = 0;
    if (auto* t = qobject_cast<ui::TextBox*>(box))
        t->setMaxLength(width);
    else if (auto* m = qobject_cast<ui::MultiLineTextBox*>(box))
        m->setMaxLength(width);
    else if (auto* c = qobject_cast<ui::ComboBox*>(box))
        c->setMaxLength(width);
    if (!rule.toolTip.isEmpty())
        box->setToolTip(rule.toolTip);
    // Money and date boxes hold their largest value whole; money stands right.
    if (auto* t = qobject_cast<ui::TextBox*>(box)) {
        if (rule.cleaner == FieldCleaner::Currency) {
            t->setMinimumWidth(ui::textWidth(t->font(), QStringLiteral("(99,999,999.99)")));
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else if (box == TextDateCreated) {
            t->setMinimumWidth(ui::textWidth(t->font(), QStringLiteral("12/31/2026")));
        }
    }
    fields_.append({box, rule});
    const int field = int(fields_.size()) - 1;
    if (box == TextDateCreated)
        dateField_ = field;
    connectField(field);
    return field;
}

void TransactionForm::setPartyCombo(ui::ComboBox* combo, int field)
{
    party_ = combo;
    partyField_ = field;
}

void TransactionForm::connectField(int field)
{
    QWidget* box = fields_.at(field).box;
    auto gotFocus = [this, box] {
        if (auto* t = qobject_cast<ui::TextBox*>(box))
            t->selectAllText();
        else if (auto* m = qobject_cast<ui::MultiLineTextBox*>(box))
            m->selectAllText();
        HidePopups();
    };
    // A box left while it is locked keeps what it holds: its check would
    // clean, look up or write what the user could not type.
    auto validate = [this, field, box](bool& cancel) {
        if (!boxLocked(box))
            fieldValidate(field, cancel);
    };
    if (auto* t = qobject_cast<ui::TextBox*>(box)) {
        connect(t, &ui::TextBox::GotFocus, this, gotFocus);
        connect(t, &ui::TextBox::Change, this, [this, field] { fieldChanged(field); });
        if (!t->isReadOnly())
            connect(t, &ui::TextBox::Validate, this, validate);
    } else if (auto* m = qobject_cast<ui::MultiLineTextBox*>(box)) {
        connect(m, &ui::MultiLineTextBox::GotFocus, this, gotFocus);
        connect(m, &ui::MultiLineTextBox::Change, this, [this, field] { fieldChanged(field); });
        connect(m, &ui::MultiLineTextBox::Validate, this, validate);
    } else if (auto* c = qobject_cast<ui::ComboBox*>(box)) {
        connect(c, &ui::ComboBox::GotFocus, this, gotFocus);
        connect(c, &ui::ComboBox::Change, this, [this, field] { fieldChanged(field); });
        connect(c, &ui::ComboBox::Click, this, [this, field] {
            writeFieldToRow(field);
            fieldClick(field);
        });
        connect(c, &ui::ComboBox::Validate, this, validate);
    }
}

// ---------------------------------------------------------------------------
// Field texts

QString TransactionForm::boxText(const QWidget* box)
{
    if (auto* t = qobject_cast<const ui::TextBox*>(box))
        return t->text();
    if (auto* m = qobject_cast<const ui::MultiLineTextBox*>(box))
        return m->text();
    if (auto* c = qobject_cast<const ui::ComboBox*>(box))
        return c->text();
    if (auto* l = qobject_cast<const ui::Label*>(box))
        return l->caption();
    return {};
}

void TransactionForm::setBoxText(QWidget* box, const QString& text)
{
    if (auto* t = qobject_cast<ui::TextBox*>(box))
        t->setText(text);
    else if (auto* m = qobject_cast<ui::MultiLineTextBox*>(box))
        m->setText(text);
    else if (auto* c = qobject_cast<ui::ComboBox*>(box))
        c->setText(text);
    else if (auto* l = qobject_cast<ui::Label*>(box))
        l->setCaption(text);
}

bool TransactionForm::boxLocked(const QWidget* box)
{
    if (auto* t = qobject_cast<const ui::TextBox*>(box))
        return t->isLocked();
    if (auto* m = qobject_cast<const ui::MultiLineTextBox*>(box))
        return m->isLocked();
    if (auto* c = qobject_cast<const ui::ComboBox*>(box))
        return c->isLocked();
    return true;
}

QString TransactionForm::cleaned(FieldCleaner cleaner, const QString& text)
{
    QString t = text;
    switch (cleaner) {
    case FieldCleaner::Text: app::FilterText(t); break;
    case FieldCleaner::Name: app::FilterName(t); break;
    case FieldCleaner::Phone: app::FilterPhone(t); break;
    case FieldCleaner::State: app::FilterState(t); break;
    case FieldCleaner::Currency: app::FilterCurrency(t); break;
    case FieldCleaner::Date: app::FilterDate(t); break;
    case FieldCleaner::None: break;
    }
    return t;
}

int TransactionForm::fieldIndexOf(const QString& column) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).rule.column == column)
            return i;
    return -1;
}

QWidget* TransactionForm::searchBox(const QString& name) const
{
    for (const auto& [b, w] : search_)
        if (b.name == name)
            return w;
    return nullptr;
}

QWidget* TransactionForm::frontPage() const
{
    return pages_->currentWidget();
}

bool TransactionForm::fileTabSelected() const
{
    return TabStrip1->selectedIndex() == 1;
}

bool TransactionForm::hasCurrentHeader() const
{
    return rs_->isOpen() && rs_->currentRow() >= 0;
}

bool TransactionForm::hasCurrentItem() const
{
    return items_->isOpen() && items_->currentRow() >= 0;
}

bool TransactionForm::headerLockRule() const
{
    return !hasHeaderRows() || !hasCurrentHeader();
}

bool TransactionForm::itemLockRule() const
{
    return !hasItemRows();
}

bool TransactionForm::documentShown() const
{
    return hasCurrentHeader() && !LabelstrNumber->caption().isEmpty() && itemsOf_ == LabelstrNumber->caption();
}

// The row follows what the user types; the save cleans it later.
void TransactionForm::writeFieldToRow(int field, bool whole)
{
    // The date goes into the row only as a date, through its Validate and
    // the save; amounts shown for a cell still being typed not at all.
    if (binding_ || showOnly_ || !hasCurrentHeader() || field == dateField_)
        return;
    const HeaderFieldRule& rule = fields_.at(field).rule;
    const int width = database::columnWidth(spec_.document.headerTable, rule.column);
    QString text = boxText(fields_.at(field).box);
    if (width > 0 && text.size() > width) {
        // A cut amount would be another number: it stays out of the row
        // until the save writes it whole, which the record set refuses,
        // naming the field.
        if (rule.cleaner == FieldCleaner::Currency && !whole)
            return;
        if (rule.cleaner != FieldCleaner::Currency)
            text = text.left(width);
    }
    if (rs_->fieldIndex(rule.column) < 0 || rs_->field(rule.column) == text)
        return;
    // A value stored empty (NULL shows so) that the box's leave rule tidies
    // to " " is no edit of the user's: written, it would count as typing
    // and be stored over another workstation's value after a conflict.
    if (text.trimmed().isEmpty() && rs_->field(rule.column).trimmed().isEmpty())
        return;
    rs_->setField(rule.column, text);
}

void TransactionForm::fieldChanged(int field)
{
    writeFieldToRow(field);
    fieldChange(field);
}

void TransactionForm::fieldChange(int field)
{
    if (field == dateField_) {
        if (const auto d = us::parseDate(TextDateCreated->text())) {
            TextDateCreated->setToolTip(us::longDate(*d));
            MonthViewDateCreated->setToolTip(us::longDate(*d));
        }
    }
    // The status follows the amount due, also as a row is shown.
    if (field == totalDueField_)
        LabelCommand->setCaption(statusAfterDueChange(LabelCommand->caption(), TextTotalDue->text()));
    // The amount due follows the total as the other amounts do (shown
    // only, as they are, while a cell is typed); a row shown keeps its own.
    if (field == totalField_ && !binding_)
        followTotalDue();
    const bool typedAmount = field == amountFields_[0] || field == amountFields_[1] || field == amountFields_[2];
    QWidget* box = fields_.at(field).box;
    if (binding_) {
        if (typedAmount)
            checkedAmounts_[box] = boxText(box);
        return;
    }
    if (puttingBack_)
        return;
    totalsOnlyWorkedOut_ = false;
    if (field == partyField_) {
        // The typed name is the document's own too, not only a lookup.
        if (fileTabSelected())
            PartyChanged = HeaderChanged = true;
        return;
    }
    if (fields_.at(field).rule.marksChange && fileTabSelected())
        HeaderChanged = true;
    // A typed discount, shipping or sales tax retotals the document.
    const bool retotals = field == amountFields_[0] || field == amountFields_[1]
                          || (field == amountFields_[2] && RecalcEnabled);
    if (retotals && fileTabSelected() && !retotalTyped(static_cast<ui::TextBox*>(box), moneyBoxRules(field)))
        return;
    // An amount written by the window (the computed sales tax), or passed
    // by its check, is what a later refusal puts back; one shown for a cell
    // still being typed is not.
    if (typedAmount && !showOnly_ && !static_cast<ui::TextBox*>(box)->isUnchecked())
        checkedAmounts_[box] = boxText(box);
    if (fields_.at(field).rule.marksTotals && fileTabSelected()) {
        TotalsChanged = true;
        totalTypedIn_ = box->accessibleName();
    }
}

void TransactionForm::fieldClick(int field)
{
    totalsOnlyWorkedOut_ = false;
    if (fileTabSelected())
        HeaderChanged = true;
    if (field == partyField_)
        partyPicked();
}

void TransactionForm::fieldValidate(int field, bool& cancel)
{
    if (std::optional<app::CurrencyEntryRules> rules = moneyBoxRules(field)) {
        auto* box = static_cast<ui::TextBox*>(fieldBox(field));
        if (box->text() == forms::kBlank)
            return;
        rules->maxLength = box->maxLength();
        // A number too large is refused naming the box, as it is heard.
        if (const QString name = box->accessibleName(); !name.isEmpty())
            rules->what = name;
        const app::CurrencyEntry e = app::checkCurrencyEntry(box->text(), *rules);
        if (e.refused) {
            cancel = true;
            // Under "Currency", a number beyond the box's limit under its
            // name; nothing of the refused text is kept.
            refuseTypedBox(box, e.message, e.title);
            return;
        }
        box->setText(e.text);
        checkedAmounts_[box] = e.text;
        if (typing_ && typing_->typed == box)
            typing_.reset();
        return;
    }
    const Field& f = fields_.at(field);
    const QString text = boxText(f.box);
    const bool typedParty = field == partyField_ && party_ && party_->isUnchecked();
    if (field == dateField_) {
        QString t = text;
        app::FilterText(t);
        // A box that shows no document has nothing to date.
        if (t == forms::kBlank && !hasCurrentHeader())
            return;
        // A document always has a date: an emptied box is refused as any
        // other text that is no date (and stays empty for the date to be
        // typed), the row keeping the date it holds.
        if (t != forms::kBlank)
            TextDateCreated->setText(t);
        if (!us::isBoxDate(t)) {
            cancel = true;
            ui::msgBox(ui::refusalBeforeCalendar(us::dateRefusal(t), CommandDateCreated), ui::vbOKOnly + ui::vbExclamation,
                       QStringLiteral("Date"));
            return;
        }
        app::FilterDate(t);
        TextDateCreated->setText(t);
        if (hasCurrentHeader()) {
            QString sort = t;
            app::FilterDateSort(sort);
            rs_->setField(f.rule.column, t);
            rs_->setField(QStringLiteral("DateSort"), sort);
        }
        UpdateItemDates();
        return;
    }
    if (text == forms::kBlank || f.rule.cleaner == FieldCleaner::None)
        return;
    QString t = cleaned(f.rule.cleaner, text);
    if (f.rule.cut > 0)
        t = t.left(f.rule.cut);
    setBoxText(f.box, t);
    // A name of the list typed in full is a pick of it: its address follows.
    if (typedParty) {
        const QStringList names = party_->listTexts();
        const auto named = std::find_if(names.begin(), names.end(), [&t](const QString& name) {
            return name.trimmed().compare(t.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (named != names.end()) {
            // The name the document holds, typed again (a blank, a paste
            // of nothing): no new pick, its own address stays.
            const bool same = hasCurrentHeader() && rs_->fieldIndex(f.rule.column) >= 0
                              && rs_->originalValue(f.rule.column).toString().trimmed().compare(
                                     named->trimmed(), Qt::CaseInsensitive)
                                     == 0;
            setBoxText(f.box, *named);
            writeFieldToRow(field);
            if (!same)
                fieldClick(field);
        }
    }
}

// ---------------------------------------------------------------------------
// Load, list, binding

void TransactionForm::Form_Load()
{
    ui::WaitCursor wait;
    orderFileTabStops();
    LabelCommand->setCaption(QString());
    period_->applyInitial();
    ComboList->clear();
    ComboList->addItems(listModes(spec_.listAllEntry));
    ComboList->setText(spec_.listAllEntry);
    ComboItem->clear();
    ComboItem->addItems(pickEntries(app::DefaultArray, app::DefaultArrayCount, spec_.itemPickTag, 1));
    fillPickLists();
    TextTaxPercent->setText(readTaxPercent(files::inProgramFolder(spec_.taxFile)));
    showFooter();
    // The default lines name the company: they follow it when it is renamed.
    if (app::MDIMain::hasInstance())
        connect(&app::MDIMain::instance(), &QWidget::windowTitleChanged, this, &TransactionForm::showFooter,
                Qt::UniqueConnection);
    bringToFront(FrameList);
    listStatement_ = listStatement(spec_.listAllEntry, spec_.listAllEntry, spec_.document.headerTable,
                                   spec_.partyColumn).sql;
    try {
        conn_ = data::Connection::open(app::MDIMain::instance().ConnectString);
    } catch (const data::DataError& error) {
        // No database: the window opens empty; a lock held elsewhere is said.
        if (error.kind() == data::ErrorKind::Locked)
            throw;
    }
    ListData();
    FileTabShown = HeaderChanged = ItemsChanged = PartyChanged = ItemNameChanged = TotalsChanged = false;
    RecalcEnabled = true;
    ClearSearchFields();
}

void TransactionForm::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    // A box holding a text its check refuses keeps the window open.
    if (!ui::ValidateFilter::validateWindow(this)) {
        cancel = true;
        return;
    }
    partyLookupLocked_ = false;
    SaveFormData();
    // What the save could not store (a row without its account among it)
    // is asked about by the window's close: save again, discard or stay.
    // Totals worked out alone are asked about in words of their own.
    if (saveRefused_ && holdsOnlyWorkedOutTotals())
        cancel = !settleWorkedOutTotals();
}

bool TransactionForm::holdsOnlyWorkedOutTotals() const
{

    // A row typed into, added or deleted since is the user's; its date
    // following the document's is not.
    return totalsOnlyWorkedOut_ && !(items_->isOpen() && items_->holdsEdits())
           && !(DataGrid2->editor() && DataGrid2->isUnchecked());
}

bool TransactionForm::settleWorkedOutTotals()
{
    switch (ui::msgBox(kWorkedOutTotalsQuestion, ui::vbYesNoCancel + ui::vbExclamation, ui::kRefusedEditsTitle)) {
    case ui::vbYes:
        return saveRefusedEdits();
    case ui::vbNo:
        discardRefusedEdits();
        return true;
    default:
        return false;
    }
}

void TransactionForm::applyPeriodFilter()
{
    const QString filter = period_->transactionFilter();
    if (!filter.isEmpty())
        rs_->setFilter(filter);
}

void TransactionForm::ListData()
{
    const ListStatement s = listStatement(ComboList->text(), spec_.listAllEntry,
                                          spec_.document.headerTable, spec_.partyColumn);
    if (!s.lists || !conn_.isOpen())
        return;
    listStatement_ = s.sql;
    // Only the period's rows are read; the filter keeps rows a later edit
    // moves out of the period off the list.
    QString sql = s.sql;
    data::Params params = s.params;
    if (const forms::DateCondition period = period_->transactionCondition(); !period.isEmpty()) {
        sql += QStringLiteral(" AND (%1)").arg(period.sql);
        params += period.params;
    }
    followLast_ = -1;
    if (!readList(sql, params, s.lastRowCurrent))
        return;
    rs_->setSort(s.sortColumn);
    applyPeriodFilter();
    BindFields();
    if (s.lastRowCurrent && rs_->readCount() > 0) {
        rs_->setCurrentRow(rs_->readCount() - 1);
        if (rs_->isReadingRest())
            followLast_ = rs_->bookmark();
    }
}

bool TransactionForm::readList(const QString& sql, const data::Params& params, bool lastFirst)
{
    // A list that opens on its last row shows it at once and reads the
    // rows above while the user looks.
    constexpr int kFirstRows = 500;
    try {
        if (lastFirst)
            rs_->openLastFirst(conn_, sql, params, kFirstRows);
        else
            rs_->open(conn_, sql, params);
        return true;
    } catch (const data::DataError& e) {
        if (ui::blamesAnotherWorkstation(e))
            throw;
        // An empty list must not pass for one that holds nothing.
        rs_->close();
        BindFields();
        ui::showListFailure(e);
        return false;
    }
}

void TransactionForm::moreListRowsRead(bool all)
{
    // Rows that sort after the one shown (a number typed out of turn) make
    // the true last row another; the user's own pick, and a document being
    // edited, stay.
    if (all && followLast_ >= 0 && rs_->bookmark() == followLast_ && rs_->currentRow() != rs_->readCount() - 1
        && !fileTabSelected() && !HeaderChanged && !ItemsChanged)
        rs_->moveLast();
    // The row shown while the rest came in is still the one in view.
    if (followLast_ >= 0 && rs_->bookmark() == followLast_ && DataGrid1->currentIndex().isValid())
        DataGrid1->scrollToCurrentRow();
    if (all)
        followLast_ = -1;
    refreshPosition();
}

void TransactionForm::refreshPosition()
{
    const int p = rs_->isOpen() ? rs_->absolutePosition() : -1;
    positionText_ = p > 0 ? QString::number(p) : QStringLiteral("0");
    // While the list is still read, the rows read so far.
    LabelRecordCount->setCaption(positionText_ + QStringLiteral(" of ")
                                 + QString::number(rs_->isOpen() ? rs_->readCount() : 0));
}

void TransactionForm::showCurrentRow()
{
    binding_ = true;
    const bool row = hasCurrentHeader();
    LabelstrNumber->setCaption(row ? rs_->field(QStringLiteral("strNumber")) : QString());
    for (const Field& f : fields_)
        setBoxText(f.box, row && rs_->fieldIndex(f.rule.column) >= 0 ? rs_->field(f.rule.column) : QString());
    binding_ = false;
    rowShown();
    applyEditLock();
}

void TransactionForm::clearMarks()
{
    HeaderChanged = ItemsChanged = PartyChanged = ItemNameChanged = TotalsChanged = false;
    totalsOnlyWorkedOut_ = false;
    totalTypedIn_.clear();
}

void TransactionForm::BindFields()
{
    refreshPosition();
    showCurrentRow();
    clearMarks();
    DataGrid1_Connect();
}

void TransactionForm::DataGrid1_Connect()
{
    ui::RecordsetModel* m = DataGrid1->gridModel();
    for (int c = 0; c < rs_->fieldCount(); ++c)
        m->setColumnHidden(c, true);
    for (const ListColumn& lc : spec_.listColumns) {
        const int c = rs_->fieldIndex(lc.field);
        if (c < 0)
            continue;
        m->setColumnHidden(c, false);
        m->setColumnCaption(c, lc.caption);
        m->setColumnWidthTwips(c, lc.widthTwips);
        m->setColumnMoney(c, lc.money);
    }
}

void TransactionForm::ComboList_Click()
{
    ui::WaitCursor wait;
    ListData();
}

void TransactionForm::ComboTime_Click()
{
    ui::WaitCursor wait;
    ListData();
}

void TransactionForm::LabelstrNumber_Change()
{
    refreshPosition();
}

// ---------------------------------------------------------------------------
// Tabs

void TransactionForm::bringToFront(QWidget* page)
{
    ui::showPage(pages_, page, page == FrameFile ? fileFocus_.data() : nullptr);
}

void TransactionForm::runPendingChecks(bool withItemCheck)
{
    if (hasHeaderRows() && PartyChanged)
        CheckParty();
    if (withItemCheck && hasItemRows() && ItemNameChanged)
        CheckItem();
}

void TransactionForm::TabStrip1_Click()
{
    partyLookupLocked_ = false;
    // After a refused save the same click saves again, all that is pending.
    if (saveRefused_)
        saveAgain();
    else
        SaveFormData();
    if (saveRefused_ || partyLookupLocked_) {
        // Refused: the page stays with everything on it; moving on would
        // re-read the rows over what could not be stored.
        TabStrip1->restoreTab(shownTab_);
        return;
    }
    const int from = shownTab_;
    // Refused part way (a lock held elsewhere): the tab and the page in
    // front stay together as they were, never a tab over another page.
    const auto stay = [this, from] {
        shownTab_ = from;
        TabStrip1->restoreTab(from);
        bringToFront(from == 1 ? FrameFile : from == 2 ? FrameSearch : FrameList);
    };
    try {
        showTab(TabStrip1->selectedIndex());
        if (partyLookupLocked_)
            stay();
    } catch (const data::DataError& e) {
        stay();
        showLocked(e);
    }
}

void TransactionForm::showTab(int tab)
{
    shownTab_ = tab;
    switch (tab) {
    case 0:
        runPendingChecks(listTabRunsCheckItem());
        if (partyLookupLocked_)
            return;
        FileTabShown = false;
        clearMarks();
        refusalLocked_ = false;
        applyEditLock();
        bringToFront(FrameList);
        break;
    case 1:
        LabelCommand->setCaption(QString());
        // Decided anew on every entry.
        refusalLocked_ = false;
        applyEditLock();
        if (FileTabShown)
            runPendingChecks(fileTabRunsCheckItem());
        if (partyLookupLocked_)
            return;
        LoadItems();
        itemsLockedTillMove_ = itemLockRule();
        applyEditLock();
        FileTabShown = true;
        clearMarks();
        RunningSubTotal = Money();
        HidePopups();
        subtotalCheck();
        // Retotalled as shown, nothing typed yet.
        totalsOnlyWorkedOut_ = HeaderChanged;
        fileTabEntered();
        bringToFront(FrameFile);
        // A New's document the user opened by hand is shown: the next New
        // makes another.
        if (unshownNew_ == LabelstrNumber->caption())
            unshownNew_.clear();
        break;
    case 2:
        if (hasHeaderRows() && PartyChanged)
            CheckParty();
        if (partyLookupLocked_)
            return;
        LabelSearchDate->setCaption(QStringLiteral("Search"));
        LabelSearchDateFrom->setCaption(searchFromLabel(DTPicker1->value()));
        LabelSearchDateTo->setCaption(searchToLabel(DTPicker2->value()));
        FileTabShown = false;
        clearMarks();
        refusalLocked_ = false;
        applyEditLock();
        ClearSearchFields();
        bringToFront(FrameSearch);
        break;
    default:
        break;
    }
}

void TransactionForm::subtotalCheck(bool always)
{
    ui::TextBox* box = subTotalBox();
    if (!hasItemRows() || !box)
        return;
    QStringList amounts;
    const int amount = items_->fieldIndex(QStringLiteral("Amount"));
    for (int r = 0; r < items_->recordCount(); ++r)
        amounts << items_->valueAt(r, amount).toString();
    const SubtotalCheck c = checkSubtotal(amounts, box->text());
    RunningSubTotal = c.sum;
    if (c.differs || always) {
        // The window's own arithmetic, no typing.
        const QScopedValueRollback<bool> workedOut(totalsOnlyWorkedOut_);
        box->setText(c.subTotalText);
        CalculateTotals();
        if (subtotalSetsHeaderChanged())
            HeaderChanged = true;
    }
    // The walk leaves no current item row until the user picks a cell.
    items_->setCurrentRow(-1);
}

void TransactionForm::applyEditLock()
{
    const bool header = headerLockRule() || documentReadOnly() || refusalLocked_;
    const bool rows = documentShown() && !documentReadOnly() && !refusalLocked_ && !itemsLockedTillMove_;
    // Every control of the page follows one of the two decisions, whether
    // or not it is a field of the row: the tax percent changes the sales
    // tax and total as a field does, a calendar or pick list puts a value
    // into a box, and a control a window adds is covered without being
    // named. Print only reads what is shown.
    for (QWidget* control : FrameFile->findChildren<QWidget*>()) {
        if (control == CommandPrint)
            continue;
        const bool overRows = control == DataGrid2 || cellPickers_.contains(qobject_cast<ui::ComboBox*>(control));
        lockControl(control, overRows ? !rows : header);
    }
    ActionDeleteItem->setEnabled(rows);
}

void TransactionForm::lockControl(QWidget* control, bool locked)
{
    // A box read-only without the locked look is only shown (a number, a
    // total): never made editable.
    const auto shownOnly = [](const QWidget* box, bool readOnly) { return readOnly && !ui::hasLockedLook(box); };
    if (auto* t = qobject_cast<ui::TextBox*>(control)) {
        if (!shownOnly(t, t->isReadOnly()))
            t->setLocked(locked);
    } else if (auto* m = qobject_cast<ui::MultiLineTextBox*>(control)) {
        if (!shownOnly(m, m->isReadOnly()))
            m->setLocked(locked);
    } else if (auto* c = qobject_cast<ui::ComboBox*>(control)) {
        c->setLocked(locked);
        if (locked && cellPickers_.contains(c))
            c->hide();
    } else if (auto* g = qobject_cast<ui::DataGrid*>(control)) {
        g->setLocked(locked);
    } else if (qobject_cast<ui::CommandButton*>(control) || qobject_cast<ui::ListBox*>(control)
               || qobject_cast<ui::MonthView*>(control)) {
        // What they open or pick goes into a box or the file: no click
        // while it is locked, and a list or month open over the page goes.
        control->setEnabled(!locked);
        if (locked && !qobject_cast<ui::CommandButton*>(control))
            control->hide();
    }
}

void TransactionForm::HidePopups()
{
    MonthViewDateCreated->hide();
    for (ui::ComboBox* picker : cellPickers_)
        picker->hide();
    hideMorePopups();
}

void TransactionForm::DataGrid1_DblClick()
{
    TabStrip1->selectTab(1);
}

// ---------------------------------------------------------------------------
// Saving

void TransactionForm::showLocked(const data::DataError& error, bool editsKept,
                                 const QList<ui::TypedOverTheirs>& typedOver)
{
    ui::SaveFailureMessage message =
        editsKept ? ui::saveFailureMessage(error, typedOver) : ui::saveFailureMessage(error, false);
    // Nothing typed failed to be stored: the totals the window worked out did.
    if (!ui::blamesAnotherWorkstation(error) && holdsOnlyWorkedOutTotals())
        message.text = kWorkedOutTotalsNotSaved + error.message()
                       + (error.kind() == data::ErrorKind::Conflict && editsKept ? kWorkedOutTotalsAdvice : QString());
    if (holdLocked_) {
        heldLocked_.append(message);
        return;
    }
    ui::msgBox(message.text, message.style, message.title);
}

void TransactionForm::holdLockMessages(bool hold)
{
    holdLocked_ = hold;
    if (hold)
        return;
    const QList<ui::SaveFailureMessage> messages = std::exchange(heldLocked_, {});
    for (const ui::SaveFailureMessage& m : messages)
        ui::msgBox(m.text, m.style, m.title);
}

bool TransactionForm::ADODB_ErrorSave()
{
    if (!rs_->isOpen())
        return false;
    try {
        rs_->updateBatch();
        return true;
    } catch (const data::DataError& e) {
        reportHeaderFailure(e);
        return false;
    }
}

void TransactionForm::reportHeaderFailure(const data::DataError& error, bool editsKept,
                                          const QList<ui::TypedOverTheirs>& typedOver)
{
    const QString shown = LabelstrNumber->caption();
    if (rs_->conflictCount() > 0) {
        rs_->setFilterConflicting();
        // The document on show stays the one shown, never the row the
        // filter happens to put first.
        if (!shown.isEmpty() && !locateNumber(shown)) {
            rs_->setFilter(QString());
            applyPeriodFilter();
            locateNumber(shown);
        }
    }
    // Rows changed elsewhere now read as stored, with what was typed on top.
    if (error.kind() == data::ErrorKind::Conflict && hasCurrentHeader())
        showCurrentRow();
    showLocked(error, editsKept, typedOver);
    // A value the column cannot hold, or rows changed elsewhere, blame
    // nobody now: the edits stay pending and editable.
    if (ui::blamesAnotherWorkstation(error)) {
        refusalLocked_ = true;
        applyEditLock();
    }
}

bool TransactionForm::ADODB2_ErrorSave()
{
    if (!items_->isOpen())
        return false;
    try {
        items_->updateBatch();
        return true;
    } catch (const data::DataError& e) {
        showLocked(e);
        if (ui::blamesAnotherWorkstation(e)) {
            refusalLocked_ = true;
            applyEditLock();
        }
        return false;
    }
}

void TransactionForm::SaveFormData()
{
    ++savesBegun_;
    // No text a box refuses is stored, whichever way its box was left; the
    // edits stay pending.
    if (!ui::ValidateFilter::validateWindow(this))
        return;
    ui::WaitCursor wait;
    // A row stands for something typed and kept on it.
    dropEmptyNewRows();
    // Rows typed where no document is shown belong to none: never stored.
    if ((!hasCurrentHeader() || LabelstrNumber->caption().isEmpty()) && items_->isOpen()
        && items_->hasPendingChanges()) {
        items_->cancelBatch();
        ItemsChanged = false;
    }
    const bool items = ItemsChanged && items_->isOpen();
    if (items) {
        const int row = items_->currentRow();
        if (row >= 0)
            for (int c = 0; c < items_->fieldCount(); ++c)
                if (itemColumnOf(c) && items_->valueAt(row, c).toString() != forms::kBlank)
                    cleanItemCell(row, c);
    }
    const bool rowsPending = items || (items_->isOpen() && items_->hasPendingChanges());
    // The amounts and totals stored are those the rows give.
    if (rowsPending && conn_.isOpen() && !deriveFromRows()) {
        saveRefused_ = true;
        TotalsChanged = false;
        return;
    }
    const bool header = HeaderChanged;
    const bool totals = TotalsChanged;
    const bool itemsTyped = ItemsChanged;
    ItemsChanged = false;
    HeaderChanged = false;
    if (header && hasCurrentHeader()) {
        try {
            writeFieldsToRow();
        } catch (const data::DataError& e) {
            // A value its column cannot hold whole (an amount is never cut):
            // nothing is written, everything stays on show and pending.
            HeaderChanged = true;
            ItemsChanged = itemsTyped;
            saveRefused_ = true;
            TotalsChanged = false;
            showLocked(e);
            return;
        }
    }
    if (!conn_.isOpen() || (!items && !header && !totals)) {
        // After a refused save (a save that follows the refused click by
        // itself) the name waits, as the rest does, for the next one.
        if (PartyChanged && !saveRefused_)
            CheckParty();
        return;
    }
    // Whatever saves, the pending rows go with it: each must have its account.
    accountRefused_ = rowsPending && !postingAccountsComplete();
    if (accountRefused_) {
        // As a failed save: every value stays pending, as typed, for the
        // next save, which the next edit or the same click again makes.
        saveRefused_ = true;
        TotalsChanged = false;
        return;
    }
    // A document deleted elsewhere is never stored in part: the user says
    // whether it is stored again whole.
    if (deletedElsewhere_) {
        documentDeletedElsewhere();
        return;
    }
    if (!documentSavable() || !roomForSave()) {
        // Refused as a failed save is: everything stays pending, and closing
        // asks about it.
        saveRefused_ = true;
        TotalsChanged = false;
        return;
    }
    writeDocument();
    if (deletedElsewhere_) {
        documentDeletedElsewhere();
        return;
    }
    // A refused write was the command's one wait: the name is looked up by
    // the save that stores it.
    if (PartyChanged && !saveRefused_)
        CheckParty();
}

void TransactionForm::writeDocument()
{
    // Items, header, totals and the paid and due they settle are stored
    // together or not at all: a refused part undoes the others, and the
    // record sets take back what the rollback undid, so nothing typed is lost.
    holdLockMessages(true);
    // However this ends, the messages held are shown.
    const auto release = qScopeGuard([this] { holdLockMessages(false); });
    // Checked first inside the write: no row is stored under a document
    // deleted elsewhere, nor under another that has taken its number since.
    // What was typed as read: typing kept over a change made elsewhere is
    // named with the value there.
    const ui::TypedRows typedHeader(*rs_);
    const ui::TypedRows typedItems(*items_);
    DocumentTransaction write(conn_);
    write.step([this](data::Connection&) { documentWriteStarting(DocumentWrite::Save); });
    if (items_->isOpen()) {
        write.step([this](data::Connection&) {
            numberNewRows();
            // The rows are stored dated as their document is, whatever left
            // them apart (a date typed, a save refused since, another
            // program): no mark decides it.
            dateRowsAsDocument();
            // No amount is stored that would not read back as the one shown.
            QStringList amounts;
            for (const ItemColumn& c : spec_.itemColumns)
                if (c.cleaner == CellCleaner::Currency)
                    amounts << c.field;
            requireAmountsReadBack(*items_, amounts);
        });
        write.rows(*items_);
    }
    write.step([this](data::Connection&) {
        if (!hasCurrentHeader())
            return;
        // Every amount shown goes into the row whole, whether or not this
        // save's own edits touched it: one its column cannot hold fails the
        // write.
        QStringList amounts;
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_.at(i).rule.cleaner == FieldCleaner::Currency && fields_.at(i).rule.saved) {
                writeFieldToRow(i, true);
                amounts << fields_.at(i).rule.column;
            }
        requireAmountsReadBack(*rs_, amounts);
    });
    // Whatever changed the total, the paid and due stored with it are
    // those it and the settlements on file give.
    write.step([this](data::Connection& c) { storePaidDue(c); });
    if (hasCurrentHeader())
        write.document(*rs_);
    else
        write.rows(*rs_);
    write.step([this](data::Connection&) { documentWritten(DocumentWrite::Save); });
    const WriteOutcome outcome = write.commit();
    const bool stored = outcome == WriteOutcome::Stored;
    // A failed save leaves its edits pending in the record sets; the next
    // save writes them with whatever it writes, and works out again what
    // follows from them (totals, paid and due, the rows' dates). Until the
    // user edits again nothing tries (and reports) the same save once more.
    if (!stored)
        TotalsChanged = false;
    saveRefused_ = !stored;
    documentWriteEnded(DocumentWrite::Save, stored);
    // Stored: the next save has no totals to store unless they change again.
    if (stored) {
        TotalsChanged = totalsOnlyWorkedOut_ = false;
        roomTold_.clear();
    }
    // Changed elsewhere: the document is shown as stored now, the user's
    // edits on top, or it was deleted there.
    if (outcome == WriteOutcome::DeletedElsewhere) {
        deletedElsewhere_ = true;
    } else if (outcome == WriteOutcome::ChangedElsewhere) {
        // An item row deleted here that was changed there is asked about
        // again, as the row stored now.
        if (itemDelete_ && takeBackChangedDelete())
            return;
        deletedElsewhere_ = !takeStoredDocument();
    }
    if (!stored && !deletedElsewhere_)
        reportHeaderFailure(*write.error(), true,
                            outcome == WriteOutcome::ChangedElsewhere ? typedOverTheirs(typedHeader, typedItems)
                                                                      : QList<ui::TypedOverTheirs>{});
}

QList<ui::TypedOverTheirs> TransactionForm::typedOverTheirs(const ui::TypedRows& header,
                                                            const ui::TypedRows& items) const
{
    QList<ui::TypedOverTheirs> found;
    if (hasCurrentHeader())
        found = header.typedOver(*rs_, [this](int row, int column) {
            if (row != rs_->currentRow())
                return QString();
            // Boxes the user types into; the totals and the tax are worked
            // out again from what is shown.
            const QString name = rs_->fieldName(column);
            for (int i = 0; i < fields_.size(); ++i) {
                if (fields_.at(i).rule.column.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                const auto* text = qobject_cast<const ui::TextBox*>(fields_.at(i).box);
                if (i == totalField_ || i == totalDueField_ || i == amountFields_[2]
                    || fields_.at(i).box == subTotalBox() || (text && text->isLocked()))
                    return QString();
                const QString spoken = fields_.at(i).box->accessibleName().trimmed();
                return spoken.isEmpty() ? fields_.at(i).rule.column : spoken;
            }
            return QString();
        });
    if (items_->isOpen() && itemsOf_ == LabelstrNumber->caption())
        found += items.typedOver(*items_, [this](int row, int column) {
            const QString name = items_->fieldName(column);
            for (const ItemColumn& c : spec_.itemColumns)
                if (!c.readOnly && c.field.compare(name, Qt::CaseInsensitive) == 0)
                    return QStringLiteral("Row %1 %2").arg(row + 1).arg(c.caption);
            return QString();
        });
    return found;
}

void TransactionForm::storePaidDue(data::Connection& connection)
{
    if (!rs_->isOpen())
        return;
    const int total = rs_->fieldIndex(QStringLiteral("TotalAmnt"));
    const int paid = rs_->fieldIndex(QStringLiteral("TotalPaid"));
    const int due = rs_->fieldIndex(QStringLiteral("TotalDue"));
    const int display = rs_->fieldIndex(spec_.document.displayColumn);
    if (total < 0 || paid < 0 || due < 0 || display < 0)
        return;
    const auto text = [this](int row, int column) {
        const QVariant v = rs_->valueAt(row, column);
        return v.isNull() ? forms::kBlank : v.toString();
    };
    for (int r = 0; r < rs_->recordCount(); ++r) {
        const data::RowStatus status = rs_->statusAt(r);
        if (status == data::RowStatus::Unchanged || status == data::RowStatus::Deleted)
            continue;
        const std::optional<PaidDue> pd = paidDueOnFile(connection, text(r, display), text(r, total));
        if (!pd)
            return;
        // Beside a total this write changes both are written as worked out;
        // otherwise a blank that reads as the same amount stays as it is.
        const QVariant storedTotal = rs_->originalValueAt(r, total);
        const bool retotalled = status == data::RowStatus::New
                                || (storedTotal.isNull() ? forms::kBlank : storedTotal.toString()) != text(r, total);
        if (retotalled ? text(r, paid) != pd->paidText : amountOrZero(text(r, paid).trimmed()) != pd->paid)
            rs_->setValueAt(r, paid, pd->paidText);
        if (retotalled ? text(r, due) != pd->dueText : amountOrZero(text(r, due).trimmed()) != pd->due)
            rs_->setValueAt(r, due, pd->dueText);
        if (r != rs_->currentRow())
            continue;
        const QScopedValueRollback<bool> shown(binding_, true);
        if (TextTotalPaid)
            TextTotalPaid->setText(text(r, paid));
        if (TextTotalDue)
            TextTotalDue->setText(text(r, due));
    }
}

void TransactionForm::followTotalDue()
{
    if (!TextTotalDue || !TextTotalPaid)
        return;
    const Money due = amountOrZero(boxText(TextTotalAmnt).trimmed()) - amountOrZero(boxText(TextTotalPaid).trimmed());
    TextTotalDue->setText(moneyText(due));
}

void TransactionForm::CalculateTotalDue()
{
    if (!TextTotalPaid || !TextTotalDue || !hasCurrentHeader() || !conn_.isOpen())
        return;
    const std::optional<PaidDue> pd =
        paidDueOnFile(conn_, rs_->fieldOrBlank(spec_.document.displayColumn), boxText(TextTotalAmnt));
    if (!pd)
        return;
    TextTotalPaid->setText(pd->paidText);
    TextTotalDue->setText(pd->dueText);
}

bool TransactionForm::deriveFromRows()
{
    if (!items_->isOpen() || itemsOf_ != LabelstrNumber->caption() || !hasCurrentHeader())
        return true;
    const RederivedRows r = rederiveLineAmounts(*items_);
    if (r.refused >= 0) {
        ui::msgBox(lineLimitMessage(), ui::vbOKOnly + ui::vbExclamation, lineLimitTitle());
        return false;
    }
    // The stored total is the sum of the stored rows.
    ui::TextBox* box = subTotalBox();
    if (!box || !items_->hasPendingChanges())
        return true;
    const Money sum = rowsTotal(*items_);
    if (amountValue(box->text()).value_or(Money{}) != sum) {
        RunningSubTotal = sum;
        box->setText(moneyText(sum));
        totalsRefused_ = false;
        CalculateTotals();
        HeaderChanged = TotalsChanged = true;
        // Totals that cannot be stored are not stored beside other rows'.
        if (totalsRefused_)
            return false;
    }
    return true;
}

void TransactionForm::numberNewRows()
{
    const int numberCol = items_->fieldIndex(QStringLiteral("strNumber"));
    if (numberCol < 0 || itemsOf_.isEmpty())
        return;
    bool anyNew = false;
    for (int r = 0; r < items_->recordCount() && !anyNew; ++r)
        anyNew = items_->statusAt(r) == data::RowStatus::New;
    if (!anyNew)
        return;
    // Rows another workstation added meanwhile keep their numbers; a row
    // added here that would share one takes the next.
    QStringList stored;
    const data::QueryResult q = conn_.query(QStringLiteral("SELECT strNumber FROM %1 WHERE %2 = ?")
                                                .arg(data::quoteIdentifier(spec_.document.itemTable),
                                                     data::quoteIdentifier(spec_.document.itemLink)),
                                            {itemsOf_});
    for (int i = 0; i < q.rows.size(); ++i)
        stored << q.text(i, QStringLiteral("strNumber"));
    QStringList lines = stored;
    for (int r = 0; r < items_->recordCount(); ++r)
        lines << items_->valueAt(r, numberCol).toString();
    for (int r = 0; r < items_->recordCount(); ++r) {
        if (items_->statusAt(r) != data::RowStatus::New || !stored.contains(items_->valueAt(r, numberCol).toString()))
            continue;
        const QString next = nextLineNumber(lines);
        items_->setValueAt(r, numberCol, next);
        lines << next;
    }
}

bool TransactionForm::takeStoredDocument()
{
    if (!hasCurrentHeader())
        return true;
    try {
        if (!rs_->rereadCurrent())
            return false;
        if (items_->isOpen() && itemsOf_ == LabelstrNumber->caption())
            items_->rereadKeepingEdits();
    } catch (const data::DataError&) {
        return true; // unreadable now: the next save meets the same change
    }
    showCurrentRow();
    // A row changed here and deleted there comes back only when the user
    // says so.
    if (items_->isOpen() && itemsOf_ == LabelstrNumber->caption())
        ui::askRemovedRows(*items_, [](int row) { return QStringLiteral("Row %1").arg(row + 1); });
    // A row merged with another workstation's change takes the amount its
    // quantity and price give now; the totals follow the rows shown, and
    // the next save stores them with the rest.
    if (items_->isOpen() && itemsOf_ == LabelstrNumber->caption())
        rederiveLineAmounts(*items_);
    subtotalCheck(true);
    HeaderChanged = ItemsChanged = TotalsChanged = false;
    return true;
}

void TransactionForm::documentDeletedElsewhere()
{
    saveRefused_ = true;
    const bool here = hasCurrentHeader() && rs_->isRemovedHereAt(rs_->currentRow());
    switch (ui::askStoreAgain(kDeletedDocument, here)) {
    case ui::StoreAgain::Yes:
        storeAgain();
        return;
    case ui::StoreAgain::Cancel:
        // Kept on show unsaved: every way out asks this again.
        return;
    case ui::StoreAgain::No:
        dropDocument();
        return;
    }
}

void TransactionForm::storeAgain()
{
    // Whole, as shown: the header with totals worked from the rows stored
    // with it, none among them (rows another document's, or gone with it,
    // are not this one's).
    const bool ownRows = items_->isOpen() && itemsOf_ == LabelstrNumber->caption();
    QStringList amounts;
    if (ownRows) {
        rederiveLineAmounts(*items_);
        const int amount = items_->fieldIndex(QStringLiteral("Amount"));
        for (int r = 0; r < items_->recordCount() && amount >= 0; ++r)
            amounts << items_->valueAt(r, amount).toString();
    }
    if (ui::TextBox* box = subTotalBox()) {
        const SubtotalCheck c = checkSubtotal(amounts, box->text());
        RunningSubTotal = c.sum;
        if (c.differs || box->text() != c.subTotalText) {
            box->setText(c.subTotalText);
            CalculateTotals();
        }
    }
    writeFieldsToRow();
    const auto text = [](const QVariant& v) { return v.isNull() ? forms::kBlank : v.toString(); };
    const QString ownDisplay = text(rs_->value(spec_.document.displayColumn));
    ColumnValues header;
    for (int c = 0; c < rs_->fieldCount(); ++c)
        header.append({rs_->fieldName(c), text(rs_->value(rs_->fieldName(c)))});
    QList<ColumnValues> rows;
    if (ownRows)
        for (int r = 0; r < items_->recordCount(); ++r) {
            ColumnValues row;
            for (int c = 0; c < items_->fieldCount(); ++c)
                row.append({items_->fieldName(c), text(items_->valueAt(r, c))});
            rows.append(row);
        }
    NewDocument stored;
    try {
        // The document and what it settles or is settled by, together.
        data::Transaction t(conn_);
        stored = storeDocumentAgain(conn_, spec_.document, header, rows);
        // Paid and due of the number it has now, not of the one it was
        // shown under.
        if (const std::optional<PaidDue> pd =
                paidDueOnFile(conn_, stored.display, text(rs_->value(QStringLiteral("TotalAmnt")))))
            conn_.execute(QStringLiteral("UPDATE %1 SET TotalPaid = ?, TotalDue = ? WHERE strNumber = ?")
                              .arg(data::quoteIdentifier(spec_.document.headerTable)),
                          {pd->paidText, pd->dueText, stored.strNumber});
        documentStoredAgain(stored);
        t.commit();
    } catch (const data::DataError& e) {
        // Nothing stored: all of it stays shown and pending, and the next
        // save asks again.
        showLocked(e);
        return;
    }
    dropDocument(false);
    try {
        showCreatedDocument(stored.strNumber);
    } catch (const data::DataError& e) {
        showLocked(e);
    }
    // Said once it is stored: another document holds its old number.
    if (stored.display != ownDisplay)
        ui::msgBox(QStringLiteral("Number %1 was taken by another document meanwhile.\r\n"
                                  "This document was stored again as number %2.")
                       .arg(ownDisplay, stored.display),
                   ui::vbOKOnly + ui::vbInformation, QStringLiteral("Number Changed"));
}

void TransactionForm::dropDocument(bool listAgain)
{
    deletedElsewhere_ = false;
    unsavedEdits().drop();
    bringToFront(FrameList);
    TabStrip1->restoreTab(0);
    shownTab_ = 0;
    FileTabShown = false;
    if (!listAgain)
        return;
    try {
        ListData();
    } catch (const data::DataError& e) {
        showLocked(e);
    }
}

void TransactionForm::writeFieldsToRow()
{
    // The save tidies what the boxes show: no typing.
    const QScopedValueRollback<bool> workedOut(totalsOnlyWorkedOut_);
    for (int i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_.at(i);
        if (!f.rule.saved)
            continue;
        const QString text = boxText(f.box);
        if (i == dateField_) {
            // Only a date: a box emptied or holding no date leaves the
            // document's date as stored (its check refuses it first).
            if (us::isBoxDate(text)) {
                QString d = text;
                app::FilterDate(d);
                QString sort = d;
                app::FilterDateSort(sort);
                setBoxText(f.box, d);
                rs_->setField(f.rule.column, d);
                rs_->setField(QStringLiteral("DateSort"), sort);
            }
            continue;
        }
        if (text == forms::kBlank)
            continue;
        QString t = cleaned(f.rule.cleaner, text);
        // A date the box does not hold is never stored, cut to the column
        // or read back in another century: the column keeps what it holds.
        if (f.rule.cleaner == FieldCleaner::Date && t != forms::kBlank && !us::isBoxDate(t))
            continue;
        if (f.rule.cut > 0)
            t = t.left(f.rule.cut);
        // Never more than the column holds: the batch would fail. An amount
        // is never cut, which would make it another number: the record set
        // refuses it whole, naming its field.
        if (const int width = database::columnWidth(spec_.document.headerTable, f.rule.column);
            width > 0 && f.rule.cleaner != FieldCleaner::Currency)
            t = t.left(width);
        setBoxText(f.box, t);
        if (rs_->field(f.rule.column) != t)
            rs_->setField(f.rule.column, t);
    }
}

// ---------------------------------------------------------------------------
// Record commands

bool TransactionForm::locateNumber(const QString& strNumber)
{
    const int col = rs_->fieldIndex(QStringLiteral("strNumber"));
    for (int r = 0; r < rs_->recordCount(); ++r)
        if (rs_->valueAt(r, col).toString() == strNumber) {
            rs_->setCurrentRow(r);
            return true;
        }
    return false;
}

void TransactionForm::CreateNewRecord()
{
    createNewRecord(spec_.document.blankItemRows);
}

void TransactionForm::createNewRecord(int blankItemRows)
{
    const int said = ui::Dialogs::shownCount();
    const bool made = makeNewRecord(blankItemRows);
    // A New that cannot go on always says why.
    if (!made && ui::Dialogs::shownCount() == said && conn_.isOpen())
        ui::msgBox(saveRefused_ ? kNewWaitsForSaveText : kNewNotShownText, ui::vbOKOnly + ui::vbExclamation,
                   spec_.newTitle);
}

bool TransactionForm::makeNewRecord(int blankItemRows)
{
    // Pending edits of the shown document go through the save first, so
    // that they are cleaned and checked before the list is re-read; a save
    // that failed keeps them, and the list is not re-read over them.
    if (!ui::ValidateFilter::validateWindow(this) || !saveShownDocument())
        return false;
    ui::WaitCursor wait;
    if (!conn_.isOpen())
        return false;
    // A document made by a New that could not show it is shown now rather
    // than left blank beside another one.
    if (unshownNew_.isEmpty()) {
        try {
            NewDocumentSpec document = spec_.document;
            document.blankItemRows = blankItemRows;
            unshownNew_ = createDocument(conn_, document, us::today()).strNumber;
        } catch (const data::DataError& e) {
            showLocked(e);
            return false;
        }
    }
    const QString number = unshownNew_;
    try {
        showCreatedDocument(number);
        if (frontPage() == FrameFile && LabelstrNumber->caption() == number && itemsOf_ == number)
            return true;
    } catch (const data::DataError& e) {
        showLocked(e);
    }
    // Made, but not shown whole (its rows unread): the list stays in front,
    // and no other document is shown in its place.
    bringToFront(FrameList);
    TabStrip1->restoreTab(0);
    shownTab_ = 0;
    FileTabShown = false;
    clearMarks();
    return false;
}

bool TransactionForm::saveShownDocument()
{
    const auto pending = [this] {
        return (items_->isOpen() && items_->hasPendingChanges()) || (rs_->isOpen() && rs_->hasPendingChanges());
    };
    if (pending() || saveRefused_)
        HeaderChanged = ItemsChanged = true;
    SaveFormData();
    return !pending() && !saveRefused_;
}

void TransactionForm::showCreatedDocument(const QString& strNumber)
{
    ComboList->setText(spec_.listAllEntry);
    ListData();
    bool found = locateNumber(strNumber);
    if (!found) {
        // The period leaves out today: widen it so the new document is the
        // one shown, not the last listed one.
        const QDate today = us::today();
        forms::PeriodDates d{period_->from().value_or(today), period_->to().value_or(today)};
        if (d.from > today)
            d.from = today;
        if (d.to < today)
            d.to = today;
        period_->setDates(d);
        ComboTime->setText(forms::preset::ListTransactions);
        ListData();
        found = locateNumber(strNumber);
    }
    refreshPosition();
    if (!found) {
        // Deleted elsewhere before it was shown: no other document takes its place.
        if (unshownNew_ == strNumber)
            unshownNew_.clear();
        return;
    }
    LabelCommand->setCaption(QStringLiteral("New"));
    // The focus goes from the command to the party's box in one move.
    fileFocus_ = party_;
    TabStrip1->selectTab(1);
    fileFocus_ = nullptr;
    if (frontPage() != FrameFile)
        return; // the tab change was refused and said why
    if (party_)
        party_->setFocus();
}

void TransactionForm::CommandNew_Click()
{
    if (ui::msgBox(twoLines(spec_.newLine1, spec_.newLine2), ui::vbOKCancel + ui::vbExclamation,
                   spec_.newTitle)
        == ui::vbOK)
        createNewRecord(newCommandBlankRows());
}

void TransactionForm::CommandDelete_Click()
{
    totalsOnlyWorkedOut_ = false;
    if (ui::msgBox(twoLines(spec_.deleteLine1, spec_.deleteLine2), ui::vbOKCancel + ui::vbExclamation,
                   spec_.deleteTitle)
        != ui::vbOK)
        return;
    ui::WaitCursor wait;
    // A document changed elsewhere may have become one that cannot be deleted.
    ui::deleteAsSeen(QStringLiteral("document"), [this] {
        return rs_->isOpen() && rs_->recordCount() >= 1 && hasCurrentHeader() && documentDeletable()
               && deleteShownDocument() == WriteOutcome::ChangedElsewhere;
    });
    clearMarks();
    refreshPosition();
}

WriteOutcome TransactionForm::deleteShownDocument()
{
    const QString number = rs_->field(QStringLiteral("strNumber"));
    // The item rows and the header go together or not at all; a document
    // deleted elsewhere meanwhile is said to be so.
    DocumentTransaction write(conn_);
    // Rows read with it go only as read: one changed or added elsewhere
    // since is shown and asked about first.
    const bool rowsRead = items_->isOpen() && itemsOf_ == number;
    write.step([this, &number, rowsRead](data::Connection& c) {
        documentWriteStarting(DocumentWrite::Delete);
        if (rowsRead)
            requireRowsAsRead(c, *items_, spec_.document.itemTable, spec_.document.itemLink, number);
        c.execute(QStringLiteral("DELETE FROM %1 WHERE (%2 = ?)")
                      .arg(data::quoteIdentifier(spec_.document.itemTable),
                           data::quoteIdentifier(spec_.document.itemLink)),
                  {number});
        rs_->deleteCurrent();
    });
    write.document(*rs_);
    write.step([this](data::Connection&) { documentWritten(DocumentWrite::Delete); });
    WriteOutcome outcome = write.commit();
    const bool ok = outcome == WriteOutcome::Stored;
    // Taken back whole: after a change elsewhere the header as stored now.
    if (!ok)
        rs_->cancelBatch();
    documentWriteEnded(DocumentWrite::Delete, ok);
    if (outcome == WriteOutcome::ChangedElsewhere && !locateNumber(number)) {
        // Changed so that the list no longer holds it: said, not asked about.
        reportHeaderFailure(*write.error(), false);
        return WriteOutcome::Failed;
    }
    if (outcome == WriteOutcome::ChangedElsewhere && !showStoredDocument(number))
        outcome = WriteOutcome::DeletedElsewhere; // deleted there since
    if (outcome == WriteOutcome::DeletedElsewhere) {
        ui::msgBox(kDeletedAlreadyText, ui::vbOKOnly + ui::vbExclamation, DataEditSaveTitle);
        dropDocument();
    } else if (!ok && outcome != WriteOutcome::ChangedElsewhere) {
        reportHeaderFailure(*write.error(), false);
    }
    return outcome;
}

bool TransactionForm::showStoredDocument(const QString& number)
{
    try {
        if (!rs_->rereadCurrent())
            return false;
        if (items_->isOpen() && itemsOf_ == number)
            items_->rereadKeepingEdits();
    } catch (const data::DataError& e) {
        showLocked(e);
    }
    showCurrentRow();
    return true;
}

void TransactionForm::CommandFirst_Click()
{
    if (rs_->isOpen() && rs_->recordCount() > 0)
        rs_->moveFirst();
}

void TransactionForm::CommandPrev_Click()
{
    if (rs_->isOpen() && rs_->recordCount() >= 1 && rs_->absolutePosition() >= 2)
        rs_->movePrevious();
}

void TransactionForm::CommandNext_Click()
{
    if (rs_->isOpen() && rs_->recordCount() >= 1 && rs_->absolutePosition() >= 1
        && rs_->absolutePosition() < rs_->recordCount())
        rs_->moveNext();
}

void TransactionForm::CommandLast_Click()
{
    if (rs_->isOpen() && rs_->recordCount() > 0)
        rs_->moveLast();
}

// ---------------------------------------------------------------------------
// Search

void TransactionForm::ClearSearchFields()
{
    for (const auto& [b, w] : search_)
        setBoxText(w, forms::kBlank);
}

void TransactionForm::CommandSearch_Click()
{
    ui::WaitCursor wait;
    if (!conn_.isOpen())
        return;
    QList<QPair<QString, QString>> texts;
    for (const auto& [b, w] : search_)
        texts.append({b.column, boxText(w)});
    const SearchStatement s = searchStatement(spec_.document.headerTable, texts);
    listStatement_ = s.sql;
    if (readList(s.sql, s.params, false)) {
        rs_->setSort(QStringLiteral("strNumber"));
        applyPeriodFilter();
        BindFields();
    }
    refreshPosition();
    PartyChanged = false;
    ItemNameChanged = false;
    TabStrip1->selectTab(0);
    bringToFront(FrameList);
    ComboList->setText(SearchResultsMode);
    ClearSearchFields();
}

// ---------------------------------------------------------------------------
// Item rows

const ItemColumn* TransactionForm::itemColumnOf(int gridColumn) const
{
    if (gridColumn < 0 || !items_->isOpen() || gridColumn >= items_->fieldCount())
        return nullptr;
    const QString name = items_->fieldName(gridColumn);
    for (const ItemColumn& c : spec_.itemColumns)
        if (c.field.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void TransactionForm::LoadItems()
{
    if (!conn_.isOpen())
        return;
    // With no document shown there are no rows to show, not even rows
    // another program left without their document.
    const bool shown = hasCurrentHeader() && !LabelstrNumber->caption().isEmpty();
    items_->open(conn_,
                 QStringLiteral("SELECT * FROM %1 WHERE %2 = ?%3")
                     .arg(data::quoteIdentifier(spec_.document.itemTable),
                          data::quoteIdentifier(spec_.document.itemLink),
                          shown ? QString() : QStringLiteral(" AND 0")),
                 {LabelstrNumber->caption()});
    itemsOf_ = LabelstrNumber->caption();
    DataGrid2_Connect();
    ItemCount = items_->recordCount();
    applyEditLock();
}

void TransactionForm::DataGrid2_Connect()
{
    ui::RecordsetModel* m = DataGrid2->gridModel();
    for (int c = 0; c < items_->fieldCount(); ++c) {
        const ItemColumn* ic = itemColumnOf(c);
        m->setColumnHidden(c, ic == nullptr);
        if (!ic)
            continue;
        m->setColumnCaption(c, ic->caption);
        m->setColumnWidthTwips(c, ic->widthTwips);
        m->setColumnLocked(c, ic->readOnly);
        m->setColumnMoney(c, ic->cleaner == CellCleaner::Currency);
    }
}

QString TransactionForm::itemCell(const QString& field) const
{
    const int c = items_->isOpen() ? items_->fieldIndex(field) : -1;
    if (c < 0)
        return {};
    if (DataGrid2->editor() && DataGrid2->col() == c)
        return DataGrid2->text();
    const int r = items_->currentRow();
    return r >= 0 ? items_->valueAt(r, c).toString() : QString();
}

void TransactionForm::setItemCell(const QString& field, const QString& text)
{
    const int c = items_->isOpen() ? items_->fieldIndex(field) : -1;
    const int r = items_->isOpen() ? items_->currentRow() : -1;
    // The new line is no row yet: the row the set still stands on is another.
    if (c < 0 || r < 0 || onNewItemLine())
        return;
    if (DataGrid2->editor() && DataGrid2->col() == c) {
        DataGrid2->editor()->setText(text);
        return;
    }
    if (items_->valueAt(r, c).toString() != text)
        items_->setValueAt(r, c, text);
}

bool TransactionForm::onNewItemLine() const
{
    return DataGrid2->gridModel()->isAddNewRow(DataGrid2->row());
}

void TransactionForm::ensureItemRow()
{
    if (!onNewItemLine() || !hasCurrentHeader())
        return;
    // The new row's blank values must not replace what is being typed.
    QPointer<QLineEdit> editor = DataGrid2->editor();
    const QString typed = editor ? editor->text() : QString();
    const int cursor = editor ? editor->cursorPosition() : 0;
    addGridRow();
    if (editor && DataGrid2->editor() == editor && editor->text() != typed) {
        editor->setText(typed);
        editor->setCursorPosition(cursor);
    }
}

void TransactionForm::gridChange()
{
    // Typing on the new line is what makes it a row of the document.
    ensureItemRow();
    ItemsChanged = true;
    // A cell takes no more than its column holds, so the save never fails on it.
    if (const ItemColumn* ic = itemColumnOf(DataGrid2->col()); ic && ic->cut > 0)
        if (QLineEdit* e = DataGrid2->editor(); e && e->text().size() > ic->cut) {
            e->setText(e->text().left(ic->cut));
            e->setCursorPosition(ic->cut);
        }
    const QString field = items_->isOpen() && DataGrid2->col() >= 0 ? items_->fieldName(DataGrid2->col()) : QString();
    if (field == QLatin1String("ItemName"))
        ItemNameChanged = true;
    if ((field == QLatin1String("Quantity") || field == QLatin1String("UnitPrice")) && fileTabSelected()) {
        CalculateLineAmount();
        HeaderChanged = true;
    }
}

void TransactionForm::acceptTypedItemCell(const QString& field,
                                           std::function<std::optional<QString>(const QString&)> accept,
                                           const QString& message, const QString& title)
{
    auto accepted = std::make_shared<std::optional<QString>>();
    connect(DataGrid2, &ui::DataGrid::BeforeColUpdate, this,
            [this, field, accept, message, title, accepted](int column, const QString&, bool& cancel) {
                accepted->reset();
                QLineEdit* editor = DataGrid2->editor();
                if (!editor || !items_->isOpen() || items_->fieldName(column).compare(field, Qt::CaseInsensitive) != 0)
                    return;
                QString t = editor->text();
                app::FilterText(t);
                if (t == forms::kBlank)
                    return;
                *accepted = accept(t);
                if (*accepted)
                    return;
                cancel = true;
                // Not inside the editor's commit, which a modal box would outlive.
                QTimer::singleShot(0, this, [message, title] {
                    ui::msgBox(message, ui::vbOKOnly + ui::vbExclamation, title);
                });
            });
    connect(DataGrid2, &ui::DataGrid::AfterColUpdate, this, [this, accepted](int column) {
        const std::optional<QString> text = std::exchange(*accepted, std::nullopt);
        const int row = items_->isOpen() ? items_->currentRow() : -1;
        if (text && row >= 0 && items_->valueAt(row, column).toString() != *text)
            items_->setValueAt(row, column, *text);
    });
}

void TransactionForm::setPostingAccountCell(const QString& field, std::function<bool(const QString&)> isAccount)
{
    postingAccountField_ = field;
    isPostingAccount_ = std::move(isAccount);
}

bool TransactionForm::postingAccountsComplete()
{
    if (!isPostingAccount_ || !items_->isOpen())
        return true;
    const int account = items_->fieldIndex(postingAccountField_);
    const int amount = items_->fieldIndex(QStringLiteral("Amount"));
    if (account < 0 || amount < 0)
        return true;
    QList<PostingRow> rows;
    for (int r = 0; r < items_->recordCount(); ++r)
        rows.append({items_->valueAt(r, amount).toString(), items_->valueAt(r, account).toString(),
                     QStringLiteral("Row %1").arg(r + 1)});
    if (const std::optional<PostingRefusal> refusal = postingRefusal(rows, isPostingAccount_)) {
        const int r = refusal->row;
        // A save that comes while the message is up (a click's deferred one)
        // is refused with it, not told again.
        if (tellingRowWithoutAccount_)
            return false;
        tellingRowWithoutAccount_ = true;
        ui::msgBox(refusal->message, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
        tellingRowWithoutAccount_ = false;
        // To the refused cell, its picker over it (File/Edit stays on show
        // while a tab click is refused).
        if (frontPage() != FrameFile)
            return false;
        DataGrid2->setFocus(Qt::OtherFocusReason);
        DataGrid2->setCurrentIndex(DataGrid2->gridModel()->index(r, account));
        showCellPickers();
        for (ui::ComboBox* picker : cellPickers_)
            if (picker->isVisible())
                picker->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TransactionForm::cleanItemCell(int row, int column)
{
    const ItemColumn* ic = itemColumnOf(column);
    if (!ic || row < 0 || row >= items_->recordCount())
        return;
    // Only what is typed or picked here is made to the cell's rules: a value
    // as stored (another program's quantity of 2.5 among them) stays as it
    // is, so that going through a document changes nothing of it.
    if (items_->statusAt(row) != data::RowStatus::New
        && items_->valueAt(row, column) == items_->originalValueAt(row, column))
        return;
    const QString old = items_->valueAt(row, column).toString();
    QString v = cleanCell(ic->cleaner, old);
    // A cut amount would be another number: an amount too long for its column
    // stays whole, and the save names the field instead of storing it.
    if (ic->cut > 0 && v.size() > ic->cut && ic->cleaner != CellCleaner::Currency)
        v = v.left(ic->cut);
    if (v != old)
        items_->setValueAt(row, column, v);
}

void TransactionForm::checkTypedCell(int column, const QString& old, bool& cancel)
{
    (void)old;
    const ItemColumn* ic = itemColumnOf(column);
    QLineEdit* editor = DataGrid2->editor();
    if (!ic || !editor || cancel)
        return;
    std::optional<CellRefusal> refusal = typedCellRefusal(*ic, editor->text());
    if (!refusal)
        refusal = typedAmountsRefusal(DataGrid2->row(), column, editor->text());
    if (!refusal)
        return;
    // Nothing of it enters the row: the cell (the grid puts its text back),
    // its amount and the totals show what they held before the typing. The
    // message comes before the commit goes on, so that what is typed next
    // meets it.
    cancel = true;
    ui::msgBox(refusal->message, ui::vbOKOnly + ui::vbExclamation, refusal->title);
    restoreTyping();
}

std::optional<CellRefusal> TransactionForm::typedAmountsRefusal(int row, int column, const QString& typed) const
{
    const ItemColumn* ic = itemColumnOf(column);
    const QString field = items_->isOpen() ? items_->fieldName(column) : QString();
    const bool quantity = field == QLatin1String("Quantity");
    if (!ic || (!quantity && field != QLatin1String("UnitPrice")) || row < 0 || row >= items_->recordCount())
        return std::nullopt;
    const auto at = [this, row](const char* name) {
        return items_->valueAt(row, items_->fieldIndex(QString::fromLatin1(name))).toString();
    };
    const std::optional<QString> amount =
        derivedLineAmount(quantity ? typed : at("Quantity"), quantity ? at("UnitPrice") : typed);
    if (!amount)
        return CellRefusal{lineLimitMessage(), ic->caption};
    if (!subTotalBox())
        return std::nullopt;
    // The document's subtotal and totals as the rows would give them.
    Money sum = rowsTotal(*items_) - postedAmount(at("Amount")) + postedAmount(*amount);
    const Totals t = calculateTotals({moneyText(sum), boxText(TextDiscount), boxText(TextShipping),
                                      boxText(TextTaxPercent), boxText(TextSalesTax)});
    if (t.refused)
        return CellRefusal{totalLimitMessage(), ic->caption};
    if (const std::optional<QString> noRoom = roomRefusal(t.total, ic->caption, true))
        return CellRefusal{*noRoom, ic->caption};
    return std::nullopt;
}

void TransactionForm::gridAfterColUpdate(int column)
{
    // Whatever a commit put into a row is a pending edit of the rows.
    ItemsChanged = true;
    const QString field = items_->isOpen() ? items_->fieldName(column) : QString();
    if (field != QLatin1String("Quantity") && field != QLatin1String("UnitPrice"))
        return;
    // Taken: the amounts are worked from the row as it now stands, the
    // quantity as it is stored.
    restoreTyping();
    const int row = items_->currentRow();
    cleanItemCell(row, column);
    if (fileTabSelected())
        amountFromRow(row);
}

void TransactionForm::amountFromRow(int row)
{
    if (!items_->isOpen() || row < 0 || row >= items_->recordCount())
        return;
    const int amount = items_->fieldIndex(QStringLiteral("Amount"));
    const int quantity = items_->fieldIndex(QStringLiteral("Quantity"));
    const int price = items_->fieldIndex(QStringLiteral("UnitPrice"));
    if (amount < 0 || quantity < 0 || price < 0)
        return;
    const std::optional<QString> a =
        derivedLineAmount(items_->valueAt(row, quantity).toString(), items_->valueAt(row, price).toString());
    const QString was = items_->valueAt(row, amount).toString();
    if (!a || *a == was)
        return;
    items_->setValueAt(row, amount, *a);
    RunningSubTotal += amountOrZero(*a) - amountOrZero(was);
    if (ui::TextBox* box = subTotalBox())
        box->setText(moneyText(RunningSubTotal));
    CalculateTotals();
}

void TransactionForm::gridAfterColEdit(int column)
{
    // Ended without being taken (Escape, or nothing changed): the amounts
    // show again what the row gives.
    if (typing_ && typing_->cell)
        restoreTyping();
    if (!addingRow_ && holdsNothingTyped(items_->currentRow())) {
        takeBackEmptyNewRow();
        return;
    }
    cleanItemCell(items_->currentRow(), column);
    // A name the grid's own cell editor wrote takes the rule of one typed
    // into the picker.
    if (std::exchange(nameTypedInCell_, false) && ItemNameChanged
        && column == items_->fieldIndex(QStringLiteral("ItemName")) && hasCurrentItem()) {
        itemNameTyped(items_->valueAt(items_->currentRow(), column).toString());
        return;
    }
    if (ItemNameChanged)
        CheckItem();
}

void TransactionForm::gridRowColChange(int lastRow, int lastCol)
{
    if (addingRow_)
        return;
    HidePopups();
    // What the user may edit is decided again; a lock that lasts until the
    // cell moves ends here.
    itemsLockedTillMove_ = false;
    applyEditLock();
    // Onto the new line below the last row nothing is stored yet: it
    // becomes a row when something is typed there.
    const int row = DataGrid2->row();
    // The cell left is cleaned in the row it belongs to.
    if (lastRow >= 0 && lastRow < items_->recordCount() && itemColumnOf(lastCol))
        cleanItemCell(lastRow, lastCol);
    // A pick list over a cell only where the rows take typing.
    if (!DataGrid2->gridModel()->allowUpdate())
        return;
    if (row >= 0 && items_->isOpen() && DataGrid2->col() == items_->fieldIndex(QStringLiteral("ItemName")))
        showItemPicker();
    itemCellMoved();
}

void TransactionForm::addGridRow()
{
    addingRow_ = true;
    ui::WaitCursor wait;
    const QString header = LabelstrNumber->caption();
    QStringList lines;
    try {
        const data::QueryResult r = conn_.query(
            QStringLiteral("SELECT strNumber FROM %1 WHERE %2 = ?")
                .arg(data::quoteIdentifier(spec_.document.itemTable),
                     data::quoteIdentifier(spec_.document.itemLink)),
            {header});
        for (int i = 0; i < r.rows.size(); ++i)
            lines << r.text(i, QStringLiteral("strNumber"));
    } catch (const data::DataError&) {
    }
    const int numberCol = items_->fieldIndex(QStringLiteral("strNumber"));
    for (int r = 0; r < items_->recordCount(); ++r)
        lines << items_->valueAt(r, numberCol).toString();
    const int column = qMax(0, DataGrid2->col());
    items_->addNew();
    for (const auto& [name, value] : blankItemValues(spec_.document, header, nextLineNumber(lines), us::today()))
        items_->setField(name, value);
    items_->update();
    ++ItemCount;
    // Pending like any other edit: the next write stores it with its
    // document, through the same checks.
    ItemsChanged = true;
    const int row = items_->recordCount() - 1;
    items_->setCurrentRow(row);
    DataGrid2->setCurrentIndex(DataGrid2->gridModel()->index(row, column));
    addingRow_ = false;
}

void TransactionForm::showItemPicker()
{
    // Over the Item Name cell alone; its list opens as wide as its names.
    pickerFilling_ = true;
    placeOverCell(ComboItem, DataGrid2, DataGrid2->row(), DataGrid2->col(),
                  items_->valueAt(DataGrid2->row(), DataGrid2->col()).toString());
    pickerFilling_ = false;
}

void TransactionForm::ComboItem_Validate(bool& cancel)
{
    (void)cancel;
    if (ComboItem->text() == forms::kBlank)
        return;
    // Taken once: a second check of the same text (the save's) passes it through.
    const bool typed = ComboItem->lineEdit()->isModified();
    ComboItem->lineEdit()->setModified(false);
    // Passed through over the name its row holds: the row stays as it is.
    if (!typed && !onNewItemLine() && ComboItem->text() == itemCell(QStringLiteral("ItemName")))
        return;
    QString t = ComboItem->text();
    app::FilterText(t);
    t = t.left(72);
    ComboItem->setText(t);
    if (t != forms::kBlank)
        ensureItemRow();
    if (!typed) {
        // Passed through: the row keeps its name, cleaned.
        commitItemName(t);
        return;
    }
    itemNameTyped(t);
    if (const int i = ComboItem->findText(itemCell(QStringLiteral("ItemName")), Qt::MatchExactly); i >= 0) {
        pickerFilling_ = true;
        ComboItem->setText(ComboItem->itemText(i));
        pickerFilling_ = false;
    }
}

// A typed item's whole name (never a part of one) fills the row as picking
// it does. Any other name changes the name alone: the row keeps its number,
// description, price, quantity and amount, and the item the offer makes is
// made of them. The offer comes now, for this row, whichever way the cell
// is left: the next edit may be on another row.
void TransactionForm::itemNameTyped(const QString& name)
{
    if (name != forms::kBlank)
        if (const int i = ComboItem->findText(name, Qt::MatchFixedString); i >= 0 && pickItem(ComboItem->itemText(i)))
            return;
    commitItemName(name);
    if (name == forms::kBlank)
        return;
    ItemNameChanged = true;
    CheckItem();
}

void TransactionForm::commitItemName(const QString& name)
{
    const int c = items_->isOpen() ? items_->fieldIndex(QStringLiteral("ItemName")) : -1;
    const int r = items_->isOpen() ? items_->currentRow() : -1;
    if (c < 0 || r < 0 || onNewItemLine())
        return;
    if (DataGrid2->editor() && DataGrid2->col() == c) {
        DataGrid2->editor()->setText(name);
        return;
    }
    // Into the row as the grid's commit puts a typed cell there, and marked
    // for the save as that is.
    DataGrid2->gridModel()->setData(DataGrid2->gridModel()->index(r, c), name, Qt::EditRole);
}

void TransactionForm::dropLineAmount()
{
    const QString oldAmount = itemCell(QStringLiteral("Amount"));
    setItemCell(QStringLiteral("Amount"), forms::kBlank);
    if (const auto old = Money::parse(oldAmount)) {
        RunningSubTotal -= *old;
        if (ui::TextBox* box = subTotalBox())
            box->setText(RunningSubTotal.toMoneyText());
        CalculateTotals();
    }
}

void TransactionForm::ComboItem_Click()
{
    if (pickerFilling_)
        return;
    if (!pickItem(ComboItem->text()))
        itemNameTyped(ComboItem->text());
    HidePopups();
    DataGrid2->setFocus();
}

bool TransactionForm::pickItem(const QString& name)
{
    const QString key = spec_.itemPickTag + name + u'|';
    const QString row = app::defaultRowContaining(key);
    if (row.isEmpty())
        return false;
    QString rest = row;
    rest.remove(key);
    ensureItemRow();
    // The name first, by the commit; the window fills the rest of the row.
    commitItemName(name);
    itemPicked(name, rest);
    return true;
}

void TransactionForm::itemPicked(const QString& name, const QString& rest)
{
    setItemCell(QStringLiteral("ItemName"), name);
    const QStringList parts = rest.split(u'|');
    setItemCell(QStringLiteral("ItemNumber"), parts.value(0));
    setItemCell(QStringLiteral("Description"), parts.value(2));
    setItemCell(QStringLiteral("Quantity"), forms::kBlank);
    setItemCell(QStringLiteral("UnitPrice"), parts.mid(3).join(u'|'));
    ItemsChanged = true;
    dropLineAmount();
}

void TransactionForm::DeleteItem()
{
    totalsOnlyWorkedOut_ = false;
    // Only where the user may edit the rows.
    if (!fileTabSelected() || !hasCurrentItem() || !DataGrid2->gridModel()->allowUpdate())
        return;
    const int row = items_->currentRow();
    if (ui::msgBox(twoLines(spec_.deleteItemLine1, spec_.deleteItemLine2),
                   ui::vbOKCancel + ui::vbExclamation, spec_.deleteItemTitle)
        != ui::vbOK)
        return;
    ui::WaitCursor wait;
    HidePopups();
    if (!items_->isOpen() || row < 0 || row >= items_->recordCount())
        return;
    items_->setCurrentRow(row);
    // Nothing is deleted that the user has not seen: a row changed
    // elsewhere comes back as stored now and is asked about again.
    ui::deleteAsSeen(kItemRowNoun, [this] { return deleteShownItem() == WriteOutcome::ChangedElsewhere; });
}

WriteOutcome TransactionForm::deleteShownItem()
{
    if (!fileTabSelected() || !hasCurrentItem())
        return WriteOutcome::Refused;
    const int row = items_->currentRow();
    const int column = DataGrid2->col();
    ItemDelete item;
    item.mark = items_->bookmark();
    for (int c = 0; c < items_->fieldCount(); ++c)
        item.asRead << items_->originalValueAt(row, c);
    // With nothing else waiting, a change the write meets is the row's
    // own, or what it made of the totals.
    item.alone = !items_->hasPendingChanges() && !rs_->hasPendingChanges() && !HeaderChanged && !saveRefused_
                 && !(DataGrid2->editor() && DataGrid2->editor()->isVisible());
    // One added here and never stored, or deleted there already, has
    // nothing elsewhere to meet.
    const bool stored = items_->statusAt(row) != data::RowStatus::New && !items_->isRemovedAt(row);
    // The subtotal drops by the row's amount as stored.
    const int amountColumn = items_->fieldIndex(QStringLiteral("Amount"));
    if (const auto amount = amountValue(items_->valueAt(row, amountColumn).toString())) {
        RunningSubTotal -= *amount;
        if (ui::TextBox* box = subTotalBox())
            box->setText(RunningSubTotal.toMoneyText());
        CalculateTotals();
        HeaderChanged = true;
    }
    items_->deleteCurrent();
    items_->setCurrentRow(-1);
    --ItemCount;
    // The row, the header's totals and the paid and due they settle go
    // together, with whatever else waits.
    ItemsChanged = true;
    {
        const QScopedValueRollback deleting(itemDelete_, stored ? &item : nullptr);
        SaveFormData();
    }
    if (item.goneThere) {
        ui::msgBox(ui::deletedAlreadyText(kItemRowNoun), ui::vbOKOnly + ui::vbExclamation, DataEditSaveTitle);
        return WriteOutcome::DeletedElsewhere;
    }
    if (!item.changedThere)
        return saveRefused_ ? WriteOutcome::Failed : WriteOutcome::Stored;
    // Back in the grid, current, for the question.
    ++ItemCount;
    if (items_->moveToBookmark(item.mark) && column >= 0)
        DataGrid2->setCurrentIndex(DataGrid2->gridModel()->index(items_->currentRow(), column));
    return WriteOutcome::ChangedElsewhere;
}

bool TransactionForm::takeBackChangedDelete()
{
    ItemDelete& item = *itemDelete_;
    if (items_->undelete(item.mark)) {
        const int row = items_->currentRow();
        if (!items_->readDiffersFrom(row, item.asRead)) {
            // The change was beside the row: its delete waits with the rest
            // for the next save.
            items_->deleteCurrent();
            items_->setCurrentRow(-1);
            return false;
        }
        item.changedThere = true;
        // Asked about as stored now: what was typed into it went with the delete.
        for (int c = 0; c < items_->fieldCount(); ++c)
            if (items_->valueAt(row, c) != items_->originalValueAt(row, c))
                items_->setValueAt(row, c, items_->originalValueAt(row, c));
    } else {
        item.goneThere = true;
    }
    if (!item.alone)
        return false;
    // The delete was all there was to store: nothing of it stands, and the
    // document shows as stored now.
    const QString number = LabelstrNumber->caption();
    unsavedEdits().drop();
    showStoredDocument(number);
    subtotalCheck(false);
    return true;
}

bool TransactionForm::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on the grid itself (no cell being edited) is the grid's key,
    // not the Edit menu's shortcut.
    const bool deleteKey = watched == DataGrid2
                           && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
                           && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
                           && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier
                           && !(DataGrid2->editor() && DataGrid2->editor()->isVisible());
    if (deleteKey) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            DeleteItem();
        return true;
    }
    // A click on a cell with a pick list, already current and its picker
    // put away, goes into the picker, as a click on the picker over the cell
    // does: the grid's own editor there would take a name without its item.
    if (watched == DataGrid2->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease && std::exchange(pressToPicker_, false))
            return true;
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        const auto* mouse = press ? static_cast<QMouseEvent*>(event) : nullptr;
        const auto anyShown = [this] {
            for (const ui::ComboBox* p : cellPickers_)
                if (p->isVisible())
                    return true;
            return false;
        };
        if (mouse && mouse->button() == Qt::LeftButton && !anyShown()
            && DataGrid2->indexAt(mouse->position().toPoint()) == DataGrid2->currentIndex()) {
            if (ui::ComboBox* picker = pickerOverCurrentCell()) {
                picker->setFocus(Qt::MouseFocusReason);
                if (picker->hasFocus() && picker->lineEdit())
                    picker->lineEdit()->selectAll();
                pressToPicker_ = true;
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress && watched == DataGrid2
        && !(DataGrid2->editor() && DataGrid2->editor()->isVisible())
        && gridKeyToPicker(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress)
        for (ui::ComboBox* picker : cellPickers_)
            if (watched == picker)
                return pickerKeyToGrid(picker, static_cast<QKeyEvent*>(event)) || ui::Form::eventFilter(watched, event);
    return ui::Form::eventFilter(watched, event);
}

void TransactionForm::gridLostFocus()
{
    // A click on a part of this window that takes no focus (the tab strip
    // above all, whose click saves first itself) saves once that click is
    // through, so that one click saves (and reports a refusal) once.
    const QWidget* to = QApplication::focusWidget();
    // Into the picker over the current cell: still at work on the row, which
    // is saved once the grid is left.
    for (const ui::ComboBox* picker : cellPickers_)
        if (to && (to == picker || picker->isAncestorOf(to)))
            return;
    if (to == TabStrip1 || (to && to == subWindow())) {
        const quint64 savesBefore = savesBegun_;
        QTimer::singleShot(0, this, [this, savesBefore] {
            // The window may have been closed meanwhile, its own close saving.
            if (!isUnloaded())
                data::LockWait::afterWait(this, [this, savesBefore] {
                    // The click's own save (or any later one) has stored or
                    // refused what was pending: put off past a wait, this one
                    // would store, and look up, what was typed since.
                    if (savesBegun_ == savesBefore)
                        SaveFormData();
                });
        });
        return;
    }
    SaveFormData();
}

// ---------------------------------------------------------------------------
// Date, tax percent, message, printout

void TransactionForm::CommandDateCreated_Click()
{
    if (MonthViewDateCreated->isVisible()) {
        MonthViewDateCreated->hide();
        return;
    }
    if (const auto d = us::parseBoxDate(TextDateCreated->text())) {
        MonthViewDateCreated->setValue(*d);
        MonthViewDateCreated->setToolTip(us::longDate(*d));
    } else {
        MonthViewDateCreated->setValue(us::today());
    }
    MonthViewDateCreated->popUp(TextDateCreated);
}

void TransactionForm::MonthViewDateCreated_DateClick(const QDate& date)
{
    TextDateCreated->setText(us::displayDate(date));
    if (hasCurrentHeader() && dateField_ >= 0) {
        rs_->setField(fields_.at(dateField_).rule.column, us::displayDate(date));
        rs_->setField(QStringLiteral("DateSort"), us::dateSort(date));
    }
    UpdateItemDates();
    // The focus before the month closes: the date box alone is told, with
    // its new date (closed first, the month hands the focus to its button).
    TextDateCreated->setFocus();
    MonthViewDateCreated->hide();
}

void TransactionForm::UpdateItemDates()
{
    QString d = TextDateCreated->text();
    app::FilterDate(d);
    QString sort = d;
    app::FilterDateSort(sort);
    if (!conn_.isOpen() || !items_->isOpen())
        return;
    // Shown at once; the write dates the rows again as it stores the header.
    if (dateItemRows(d, sort))
        ItemsChanged = true;
}

bool TransactionForm::dateItemRows(const QString& date, const QString& sort)
{
    const int sortColumn = items_->fieldIndex(QStringLiteral("DateSort"));
    const int dateColumn = items_->fieldIndex(QStringLiteral("DateItem"));
    bool changed = false;
    for (int row = 0; row < items_->recordCount(); ++row) {
        for (const auto& [column, value] : {std::pair{sortColumn, sort}, std::pair{dateColumn, date}}) {
            if (column >= 0 && items_->valueAt(row, column).toString() != value) {
                items_->setValueAt(row, column, value);
                changed = true;
            }
        }
    }
    return changed;
}

void TransactionForm::dateRowsAsDocument()
{
    if (!hasCurrentHeader() || dateField_ < 0 || !items_->isOpen() || itemsOf_ != LabelstrNumber->caption())
        return;
    const QString date = rs_->field(fields_.at(dateField_).rule.column);
    const QString sort = rs_->field(QStringLiteral("DateSort"));
    // A document stored without its date leaves its rows theirs.
    if (!us::isBoxDate(date) || sort.trimmed().isEmpty())
        return;
    dateItemRows(date, sort);
}

void TransactionForm::TextTaxPercent_Validate(bool& cancel)
{
    if (TextTaxPercent->text() == forms::kBlank || TextTaxPercent->isLocked())
        return;
    QString t = TextTaxPercent->text();
    app::FilterText(t);
    TextTaxPercent->setText(t);
    if (t == forms::kBlank)
        return;
    if (!us::isNumeric(t)) {
        cancel = true;
        ui::msgBox(QStringLiteral("Please enter a valid number."), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Sales Tax Percent"));
        return;
    }
    checkedAmounts_[TextTaxPercent] = t;
    if (typing_ && typing_->typed == TextTaxPercent)
        typing_.reset();
    writeTaxPercent(files::inProgramFolder(spec_.taxFile), t);
}

void TransactionForm::TextTaxPercent_Change()
{
    if (puttingBack_)
        return;
    if (!TextTaxPercent->isUnchecked())
        checkedAmounts_[TextTaxPercent] = TextTaxPercent->text();
    if (!fileTabSelected())
        return;
    HeaderChanged = true;
    if (RecalcEnabled)
        retotalTyped(TextTaxPercent, std::nullopt);
}

void TransactionForm::setMessageText(const QString& text)
{
    TextMessage->setText(text);
}

// Room for this many lines of the message box's font.
int TransactionForm::messageHeight(int lines) const
{
    const int frame = 2 * TextMessage->frameWidth() + 2 * int(TextMessage->document()->documentMargin());
    return lines * TextMessage->fontMetrics().lineSpacing() + frame + 2;
}

void TransactionForm::showFooter()
{
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    TextMessage->setText(readFooterText(files::inProgramFolder(spec_.footerFile),
                                        spec_.defaultFooter ? spec_.defaultFooter(company) : QStringList()));
}

void TransactionForm::TextMessage_Click()
{
    const int full = std::max(ui::twipsToPixels(885), messageHeight(7));
    const bool small = TextMessage->height() < full && TextMessage->minimumHeight() < full;
    TextMessage->setFixedHeight(small ? full : messageHeight(4));
    TextMessage->setToolTip(small ? QStringLiteral("Click to minimize custom message")
                                  : QStringLiteral("Click to view full custom message"));
}

void TransactionForm::CommandMessage_Click()
{
    if (openMessageEditor)
        openMessageEditor(spec_.messageEditCaption, topTwips() + 3880, leftTwips() + 1080);
}

void TransactionForm::CommandPrint_Click()
{
    QString caption, rtf;
    if (printout(caption, rtf) && openDocument)
        openDocument(caption, rtf);
}

} // namespace qm::forms
