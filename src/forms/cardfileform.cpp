#include "forms/cardfileform.h"
#include "platform/storedagain.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "app/mdimain.h"
#include "database/schema.h"
#include "forms/postingwrite.h"
#include "platform/accesskey.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/navigationbuttons.h"
#include "platform/editswitch.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "platform/validate.h"

namespace qm::forms {

using data::DataError;
using qm::ui::ComboBox;
using qm::ui::MultiLineTextBox;
using qm::ui::TextBox;

namespace {

// Sizes of the boxes in twips.
constexpr int kBoxWidth = 2295;
constexpr int kNotesHeight = 1215;
constexpr int kLineHeight = 330;

constexpr int kListTab = 0;
constexpr int kFileTab = 1;

} // namespace

// ---------------------------------------------------------------------------
// Boxes

QString CardFileForm::Box::get() const
{
    if (text)
        return text->text();
    if (multi)
        return multi->text();
    return combo ? combo->text() : QString();
}

void CardFileForm::Box::set(const QString& value) const
{
    if (text)
        text->setText(value);
    else if (multi)
        multi->setText(value);
    else if (combo)
        combo->setText(value);
}

void CardFileForm::Box::lock(bool locked) const
{
    if (text)
        text->setLocked(locked);
    else if (multi)
        multi->setLocked(locked);
    else if (combo)
        combo->setLocked(locked);
}

void CardFileForm::Box::selectAll() const
{
    if (text)
        text->selectAllText();
    else if (multi)
        multi->selectAllText();
}

QString CardFileForm::boxText(const QWidget* box)
{
    if (auto* t = qobject_cast<const TextBox*>(box))
        return t->text();
    if (auto* m = qobject_cast<const MultiLineTextBox*>(box))
        return m->text();
    if (auto* c = qobject_cast<const ComboBox*>(box))
        return c->text();
    return {};
}

int CardFileForm::boxMaxLength(const QWidget* box)
{
    if (auto* t = qobject_cast<const TextBox*>(box))
        return t->maxLength();
    if (auto* m = qobject_cast<const MultiLineTextBox*>(box))
        return m->maxLength();
    if (auto* c = qobject_cast<const ComboBox*>(box))
        return c->maxLength();
    return 0;
}

bool CardFileForm::boxLocked(const QWidget* box)
{
    if (auto* t = qobject_cast<const TextBox*>(box))
        return t->isLocked();
    if (auto* m = qobject_cast<const MultiLineTextBox*>(box))
        return m->isLocked();
    if (auto* c = qobject_cast<const ComboBox*>(box))
        return c->isLocked();
    return false;
}

CardFileForm::Box CardFileForm::makeBox(const QString& name, FieldKind kind, int maxLength, QWidget* parent)
{
    Box b;
    const int width = qm::ui::twipsToPixels(kBoxWidth);
    switch (kind) {
    case FieldKind::Text:
        b.text = new TextBox(name, parent);
        b.text->setMaxLength(maxLength);
        b.widget = b.text;
        break;
    case FieldKind::MultiLine:
        b.multi = new MultiLineTextBox(name, parent);
        b.multi->setMaxLength(maxLength);
        b.multi->setFixedHeight(qm::ui::twipsToPixels(kNotesHeight));
        b.widget = b.multi;
        break;
    case FieldKind::Lines:
        b.multi = new MultiLineTextBox(name, parent);
        b.multi->setMaxLength(maxLength);
        b.multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        b.multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        b.multi->setFixedHeight(qm::ui::twipsToPixels(kLineHeight) + 6);
        b.widget = b.multi;
        break;
    case FieldKind::List:
        b.combo = new ComboBox(name, ComboBox::DropdownList, parent);
        b.widget = b.combo;
        break;
    case FieldKind::Combo:
        b.combo = new ComboBox(name, ComboBox::DropdownCombo, parent);
        if (maxLength > 0)
            b.combo->setMaxLength(maxLength);
        // Leaving a box whose typed text matches an entry is no choice
        // from the list: it must not run the box's Click.
        QObject::disconnect(b.combo->lineEdit(), &QLineEdit::editingFinished, b.combo, nullptr);
        b.widget = b.combo;
        break;
    }
    b.widget->setFixedWidth(width);
    return b;
}

// ---------------------------------------------------------------------------
// Building the window

CardFileForm::CardFileForm(CardFileConfig config, QWidget* parent)
    : qm::ui::Form(parent)
    , config_(std::move(config))
{
    rs_ = new data::Recordset(this);
    buildWindow();
    // The card's unsaved edits: its row (a new card's among it), the boxes
    // shown from it, and what marks them. Dropped, the row shows as stored.
    qm::ui::UnsavedEdits& edits = unsavedEdits();
    edits.addRecordset(rs_);
    edits.addShownRow(&shown_);
    edits.addPart([] { return false; }, [this] { unsavedNew_.clear(); });
    edits.addMark(&RecordChanged);
    edits.addMark(&deletedElsewhere_);
    edits.setRefusedMark(&saveRefused_);
    edits.addDeletedMark(&deletedElsewhere_);
}

CardFileForm::~CardFileForm() = default;

void CardFileForm::buildWindow()
{
    setObjectName(config_.windowName);
    setCaption(config_.caption);
    setClientSizeTwips(8400, 6000);

    auto* main = new QVBoxLayout(this);
    TabStrip1 = new qm::ui::TabStrip(QStringLiteral("TabStrip1"), this);
    TabStrip1->addTab(config_.listTabCaption, config_.listTabToolTip);
    TabStrip1->addTab(QStringLiteral("File/Edit"), QStringLiteral("File/Edit File"));
    TabStrip1->addTab(QStringLiteral("Search"), config_.searchTabToolTip);
    main->addWidget(TabStrip1);

    pages_ = new QStackedWidget(this);
    FrameList = new qm::ui::Frame(QStringLiteral("FrameList"), QStringLiteral("List"), pages_);
    // The list page chooses a record; nothing on it is edited.
    qm::ui::keepEditMenuOff(FrameList);
    FrameFile = new qm::ui::Frame(QStringLiteral("FrameFile"), QStringLiteral("File/Edit"), pages_);
    FrameSearch = new qm::ui::Frame(QStringLiteral("FrameSearch"), QStringLiteral("Search"), pages_);
    pages_->addWidget(FrameList);
    pages_->addWidget(FrameFile);
    pages_->addWidget(FrameSearch);
    main->addWidget(pages_, 1);

    buildListPage();

    // The File/Edit page: one box per column but the record number.
    QList<QPair<QString, Place>> fieldLabels;
    for (const FieldConfig& f : config_.fields) {
        const int width = database::columnWidth(config_.table, f.column);
        fields_ << makeBox(f.name, f.kind,
                           f.leaveCleaner == Cleaner::Date ? std::max(width, us::kDateBoxLength) : width, FrameFile);
        if (!f.switchesEditMenu)
            qm::ui::keepEditMenuOff(fields_.last().widget);
        fieldLabels.append({f.label, f.place});
    }
    layoutBoxes(FrameFile, fieldLabels, fields_);

    // The Search page: one box per edit field, and the search button.
    QList<QPair<QString, Place>> searchLabels;
    for (const SearchConfig& s : config_.search) {
        search_ << makeBox(s.name, s.kind, database::columnWidth(config_.table, s.column), FrameSearch);
        searchLabels.append({s.label, s.place});
    }
    layoutBoxes(FrameSearch, searchLabels, search_);
    // A search box shown without a caption is read by its field's.
    for (int i = 0; i < search_.size(); ++i)
        if (config_.search.at(i).label.isEmpty())
            for (const FieldConfig& f : config_.fields)
                if (f.column == config_.search.at(i).column)
                    search_.at(i).widget->setAccessibleName(ui::stripAccessKey(f.label).trimmed());
    CommandSearch = new qm::ui::CommandButton(QStringLiteral("CommandSearch"), QString(), FrameSearch);
    CommandSearch->setPicture(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    static_cast<QGridLayout*>(FrameSearch->layout())
        ->addWidget(CommandSearch, FrameSearch->layout()->count(), 0, 1, 1, Qt::AlignLeft);

    // A new record's country until the binding shows a record.
    for (int i = 0; i < fields_.size(); ++i)
        if (config_.fields.at(i).column == QLatin1String("Country"))
            fields_.at(i).set(QStringLiteral("USA"));
    for (int i = 0; i < search_.size(); ++i)
        if (config_.search.at(i).column == QLatin1String("Country"))
            search_.at(i).set(QStringLiteral("USA"));

    auto orderTabs = [](QWidget* page, const QStringList& names) {
        QWidget* previous = nullptr;
        for (const QString& n : names) {
            QWidget* w = page->findChild<QWidget*>(n);
            if (previous && w)
                QWidget::setTabOrder(previous, w);
            if (w)
                previous = w;
        }
    };
    QStringList fieldOrder = config_.fieldTabOrder;
    if (fieldOrder.isEmpty())
        for (const FieldConfig& f : config_.fields)
            fieldOrder << f.name;
    orderTabs(FrameFile, fieldOrder);
    QStringList searchOrder = config_.searchTabOrder;
    if (searchOrder.isEmpty())
        for (const SearchConfig& s : config_.search)
            searchOrder << s.name;
    searchOrder << CommandSearch->objectName();
    orderTabs(FrameSearch, searchOrder);

    for (int i = 0; i < fields_.size(); ++i) {
        shown_.add({config_.fields.at(i).column, [this, i] { return fields_.at(i).get(); },
                    [this, i](const QString& value) { fields_.at(i).set(value); }});
        connectField(i);
    }
    for (int i = 0; i < search_.size(); ++i)
        connectSearch(i);

    connect(TabStrip1, &qm::ui::TabStrip::Click, this, &CardFileForm::TabStrip1_Click);
    connect(ComboList, &ComboBox::Click, this, &CardFileForm::ComboList_Click);
    connect(DataGrid1, &qm::ui::DataGrid::DblClick, this, &CardFileForm::DataGrid1_DblClick);
    connect(CommandFirst, &qm::ui::CommandButton::Click, this, &CardFileForm::CommandFirst_Click);
    connect(CommandPrev, &qm::ui::CommandButton::Click, this, &CardFileForm::CommandPrev_Click);
    connect(CommandNext, &qm::ui::CommandButton::Click, this, &CardFileForm::CommandNext_Click);
    connect(CommandLast, &qm::ui::CommandButton::Click, this, &CardFileForm::CommandLast_Click);
    connect(CommandNew, &qm::ui::CommandButton::Click, this, &CardFileForm::CommandNew_Click);
    connect(CommandDelete, &qm::ui::CommandButton::Click, this, &CardFileForm::CommandDelete_Click);
    connect(CommandSearch, &qm::ui::CommandButton::Click, this, &CardFileForm::CommandSearch_Click);
    connect(LabelstrNumber, &qm::ui::Label::Change, this, &CardFileForm::LabelstrNumber_Change);
    connect(rs_, &data::Recordset::currentRowChanged, this, [this] {
        if (!keepShown_)
            showCurrentRow();
    });
}

void CardFileForm::buildListPage()
{
    auto* layout = new QVBoxLayout(FrameList);
    DataGrid1 = new qm::ui::DataGrid(QStringLiteral("DataGrid1"), FrameList);
    DataGrid1->setAllowUpdate(false);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setRecordset(rs_);
    // Every column in sight at the opening size; long texts are cut instead.
    DataGrid1->setColumnsFitWidth(true);
    layout->addWidget(DataGrid1, 1);

    auto* bar = new QHBoxLayout();
    auto* listLabel = new qm::ui::Label(QStringLiteral("LabelList"), QStringLiteral("&List"), FrameList);
    ComboList = new ComboBox(QStringLiteral("ComboList"), ComboBox::DropdownList, FrameList);
    qm::ui::setBuddyLabel(listLabel, ComboList);
    LabelRecordCount = new qm::ui::Label(QStringLiteral("LabelRecordCount"), QString(), FrameList);
    LabelRecordCount->setMinimumWidth(qm::ui::twipsToPixels(1200));
    LabelstrNumber = new qm::ui::Label(QStringLiteral("LabelstrNumber"), QString(), FrameList);
    LabelstrNumber->hide();
    bar->addWidget(listLabel);
    bar->addWidget(ComboList);
    bar->addWidget(LabelRecordCount);
    bar->addStretch(1);

    const qm::ui::NavigationButtons nav = qm::ui::addNavigationButtons(bar, FrameList);
    CommandFirst = nav.first;
    CommandPrev = nav.previous;
    CommandNext = nav.next;
    CommandLast = nav.last;
    CommandNew = qm::ui::addPictureButton(bar, FrameList, "CommandNew", "Create New File", QStyle::SP_FileIcon);
    CommandDelete =
        qm::ui::addPictureButton(bar, FrameList, "CommandDelete", "Delete Selected File", QStyle::SP_TrashIcon);
    layout->addLayout(bar);
}

void CardFileForm::layoutBoxes(QWidget* page, const QList<QPair<QString, Place>>& labels, const QList<Box>& boxes)
{
    auto* grid = new QGridLayout(page);
    int nextRow[2] = {0, 0};
    for (int i = 0; i < boxes.size(); ++i) {
        const Place place = labels.at(i).second;
        const int column = qBound(0, place.column, 1);
        const int row = place.row >= 0 ? place.row : nextRow[column];
        nextRow[column] = std::max(nextRow[column], row + 1);
        const QString& caption = labels.at(i).first;
        auto* label = new qm::ui::Label(QStringLiteral("Label") + boxes.at(i).widget->objectName(), caption, page);
        if (!caption.isEmpty())
            qm::ui::setBuddyLabel(label, boxes.at(i).widget);
        // Level with the box's first line of text.
        const int boxHeight = boxes.at(i).multi ? label->sizeHint().height() + 6
                                                : boxes.at(i).widget->sizeHint().height();
        label->setContentsMargins(0, std::max(0, (boxHeight - label->sizeHint().height()) / 2), 0, 0);
        grid->addWidget(label, row, 2 * column, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(boxes.at(i).widget, row, 2 * column + 1, Qt::AlignLeft | Qt::AlignTop);
    }
    grid->setRowStretch(std::max(nextRow[0], nextRow[1]) + 1, 1);
    // A page of one column keeps its boxes beside their captions on the
    // left, the room left over to its right.
    if (nextRow[1] == 0)
        grid->setColumnStretch(2, 1);
}

void CardFileForm::connectField(int field)
{
    const Box& b = fields_.at(field);
    auto wire = [this, field](auto* control) {
        using Control = std::remove_pointer_t<decltype(control)>;
        connect(control, &Control::GotFocus, this, [this, field] { fieldGotFocus(field); });
        connect(control, &Control::Change, this, [this, field] { fieldChange(field); });
        connect(control, &Control::Validate, this, [this, field](bool& cancel) { fieldValidate(field, cancel); });
    };
    if (b.text)
        wire(b.text);
    else if (b.multi)
        wire(b.multi);
    else if (b.combo) {
        wire(b.combo);
        connect(b.combo, &ComboBox::Click, this, [this, field] { fieldClick(field); });
    }
}

void CardFileForm::connectSearch(int box)
{
    const Box& b = search_.at(box);
    auto wire = [this, box](auto* control) {
        using Control = std::remove_pointer_t<decltype(control)>;
        connect(control, &Control::GotFocus, this, [this, box] { searchGotFocus(box); });
        connect(control, &Control::Validate, this, [this, box](bool& cancel) { searchValidate(box, cancel); });
    };
    if (b.text)
        wire(b.text);
    else if (b.multi)
        wire(b.multi);
    else if (b.combo)
        wire(b.combo);
}

// ---------------------------------------------------------------------------
// Access

QWidget* CardFileForm::editField(const QString& column) const
{
    const int i = fieldIndex(column);
    return i < 0 ? nullptr : fields_.at(i).widget;
}

QWidget* CardFileForm::searchField(const QString& column) const
{
    for (int i = 0; i < config_.search.size(); ++i)
        if (config_.search.at(i).column == column)
            return search_.at(i).widget;
    return nullptr;
}

int CardFileForm::fieldIndex(const QString& column) const
{
    for (int i = 0; i < config_.fields.size(); ++i)
        if (config_.fields.at(i).column == column)
            return i;
    return -1;
}

QString CardFileForm::fieldText(int field) const
{
    return fields_.at(field).get();
}

void CardFileForm::setFieldText(int field, const QString& text)
{
    fields_.at(field).set(text);
}

int CardFileForm::fieldWidth(int field) const
{
    return database::columnWidth(config_.table, config_.fields.at(field).column);
}

QWidget* CardFileForm::framePage() const
{
    return pages_->currentWidget();
}

bool CardFileForm::fileTabSelected() const
{
    return TabStrip1->selectedIndex() == kFileTab;
}

bool CardFileForm::hasCurrentRow() const
{
    return rs_->isOpen() && rs_->currentRow() >= 0;
}

int CardFileForm::searchTabIndex() const
{
    return TabStrip1->count() - 1;
}

int CardFileForm::insertPage(const QString& caption, const QString& toolTip, QWidget* page)
{
    const int index = searchTabIndex();
    TabStrip1->insertTab(index, caption);
    if (!toolTip.isEmpty())
        TabStrip1->setTabToolTip(index, toolTip);
    pages_->insertWidget(index, page);
    return index;
}

void CardFileForm::bringToFront(QWidget* page)
{
    ui::showPage(pages_, page);
    page->raise();
}

void CardFileForm::addListItems(ComboBox* combo, const QStringList& items)
{
    const QString keep = combo->text();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setText(keep);
}

QList<QPair<QString, QString>> CardFileForm::newRowValues(const QString& number) const
{
    const data::TableDef* table = database::findTable(config_.table);
    const QStringList columns = table ? database::columnNames(*table) : QStringList();
    const QStringList readable = readableColumns(columns, config_.secretColumns);
    return forms::newRowValues(readable.isEmpty() ? columns : readable, number);
}

// ---------------------------------------------------------------------------
// Field events

void CardFileForm::fieldGotFocus(int field)
{
    fields_.at(field).selectAll();
}

void CardFileForm::fieldChange(int field)
{
    // The fields are bound: what the user types is the row's value until
    // the save replaces it with the cleaned one.
    if (!binding_ && hasCurrentRow()) {
        try {
            rs_->setField(config_.fields.at(field).column, fields_.at(field).get());
        } catch (const DataError&) {
            // a text the column cannot hold stays in the box; the save cleans and fits it
        }
    }
    if (fieldChangeMarks(field))
        RecordChanged = true;
}

bool CardFileForm::fieldChangeMarks(int field) const
{
    (void)field;
    return changeMarksRecord(changeRule(), fileTabSelected());
}

void CardFileForm::fieldClick(int field)
{
    fieldChange(field);
}

void CardFileForm::fieldValidate(int field, bool& cancel)
{
    const FieldConfig& f = config_.fields.at(field);
    if (f.leave == LeaveRule::Account)
        return;
    const QString text = fieldText(field);
    const LeaveResult r = leaveText(f.leave, f.leaveCleaner, fieldWidth(field), text);
    if (r.text != text)
        setFieldText(field, r.text);
    if (r.refused) {
        qm::ui::msgBox(r.message.isEmpty() ? kCurrencyMessage : r.message, qm::ui::vbOKOnly | qm::ui::vbExclamation,
                       kCurrencyTitle);
        cancel = true;
    }
}

void CardFileForm::searchGotFocus(int box)
{
    search_.at(box).selectAll();
}

void CardFileForm::searchValidate(int box, bool& cancel)
{
    const SearchConfig& s = config_.search.at(box);
    const QString text = search_.at(box).get();
    const LeaveResult r =
        leaveText(s.leave, s.cleaner, database::columnWidth(config_.table, s.column), text);
    if (r.text != text)
        search_.at(box).set(r.text);
    if (r.refused) {
        qm::ui::msgBox(r.message.isEmpty() ? kCurrencyMessage : r.message, qm::ui::vbOKOnly | qm::ui::vbExclamation,
                       kCurrencyTitle);
        cancel = true;
    }
}

// ---------------------------------------------------------------------------
// Load, list and binding

void CardFileForm::Form_Load()
{
    qm::ui::WaitCursor wait;
    ComboList->clear();
    ComboList->addItems(listEntries());
    ComboList->setText(kListAllAlphabetical);
    try {
        conn_ = data::Connection::open(app::MDIMain::instance().ConnectString);
        fillPickLists();
    } catch (const DataError& error) {
        // no company file to read: the window stays empty; a lock held
        // elsewhere is said
        if (error.kind() == data::ErrorKind::Locked)
            throw;
    }
    TabStrip1->setCurrentIndex(kListTab);
    bringToFront(FrameList);
    List();
    RecordChanged = false;
}

void CardFileForm::Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode)
{
    (void)mode;
    // A box holding a text its check refuses keeps the window open.
    if (!qm::ui::ValidateFilter::validateWindow(this)) {
        cancel = true;
        return;
    }
    SaveFormData();
    // A refused save is settled by the question the window base asks.
    cancel = false;
}

bool CardFileForm::saveRefusedEdits()
{
    saveAgain();
    return !saveRefused_;
}

void CardFileForm::saveAgain()
{
    // Everything shown goes, whether or not it was edited since.
    RecordChanged = true;
    SaveFormData();
}

void CardFileForm::openList(const Statement& given, bool withListFilter)
{
    // A secret column never reaches the list, the fields or the grid.
    const data::TableDef* table = database::findTable(config_.table);
    const Statement statement = selectingColumns(
        given, readableColumns(table ? database::columnNames(*table) : QStringList(), config_.secretColumns));
    listStatement_ = statement.sql;
    // Reading the list again drops a new card not stored yet.
    unsavedNew_.clear();
    if (!conn_.isOpen())
        return;
    try {
        rs_->open(conn_, statement.sql, statement.params);
        rs_->setSort(config_.nameColumn);
        // The first row in name order is the one shown, with or without a filter.
        if (rs_->recordCount() > 0)
            rs_->moveFirst();
        if (withListFilter && !listFilter().isEmpty())
            rs_->setFilter(listFilter());
    } catch (const DataError& error) {
        rs_->close();
        if (error.kind() == data::ErrorKind::Locked)
            throw;
        // An empty list must not pass for one that holds nothing.
        qm::ui::showListFailure(error);
    }
}

void CardFileForm::List()
{
    const auto statement = listStatement(config_.table, config_.nameColumn, ComboList->text());
    if (!statement)
        return;
    openList(*statement, true);
    BindFields();
}

void CardFileForm::BindFields()
{
    refreshPosition();
    showCurrentRow();
    DataGrid1_Connect();
    RecordChanged = false;
}

void CardFileForm::showCurrentRow()
{
    const bool row = hasCurrentRow();
    if (row || shownOnce_) {
        binding_ = true;
        shown_.showRow(*rs_);
        binding_ = false;
        shownOnce_ = shownOnce_ || row;
    }
    LabelstrNumber->setCaption(row ? rs_->field(QStringLiteral("strNumber")) : QString());
    if (row && !unsavedNew_.isEmpty() && rs_->status() == data::RowStatus::New
        && rs_->field(QStringLiteral("strNumber")) == unsavedNew_)
        newShownAs_ = unsavedNew_;
    refreshPosition();
    rowShown();
}

void CardFileForm::followStoredRow()
{
    if (!hasCurrentRow())
        return;
    const bool changed = RecordChanged;
    binding_ = true;
    shown_.followRow(*rs_);
    binding_ = false;
    RecordChanged = changed;
    rowReadAgain();
}

void CardFileForm::DataGrid1_Connect()
{
    qm::ui::RecordsetModel* model = DataGrid1->gridModel();
    for (int c = 0; c < rs_->fieldCount(); ++c) {
        const QString name = rs_->fieldName(c);
        const auto shown = std::find_if(config_.grid.begin(), config_.grid.end(),
                                        [&](const GridColumn& g) { return g.column == name; });
        if (shown == config_.grid.end()) {
            model->setColumnHidden(c, true);
            continue;
        }
        model->setColumnHidden(c, false);
        model->setColumnCaption(c, shown->caption);
        model->setColumnWidthTwips(c, shown->widthTwips);
        // A column whose box saves money shows it as money.
        const auto box = std::find_if(config_.fields.begin(), config_.fields.end(),
                                      [&](const FieldConfig& f) { return f.column == name; });
        model->setColumnMoney(c, box != config_.fields.end() && box->saveCleaner == Cleaner::Currency);
    }
}

void CardFileForm::refreshPosition()
{
    const bool open = rs_->isOpen();
    positionText_ = positionCaption(open ? rs_->absolutePosition() : 0);
    LabelRecordCount->setCaption(recordCountText(positionText_, open ? rs_->recordCount() : 0));
}

void CardFileForm::LabelstrNumber_Change()
{
    refreshPosition();
}

// ---------------------------------------------------------------------------
// Tabs, locks and navigation

void CardFileForm::TabStrip1_Click()
{
    // After a refused save the same click saves again.
    if (saveRefused_)
        saveAgain();
    else
        SaveFormData();
    if (saveRefused_) {
        // Refused: the page stays with the edits on it; the list is not
        // shown (nor re-read) over them.
        TabStrip1->restoreTab(shownTab_);
        return;
    }
    const int tab = TabStrip1->selectedIndex();
    shownTab_ = tab;
    RecordChanged = false;
    // A new card left untouched for the list or a search was never wanted.
    if (tab == kListTab || tab == searchTabIndex())
        dropUnsavedNew();
    if (tab == kListTab) {
        bringToFront(FrameList);
    } else if (tab == kFileTab) {
        if (rs_->recordCount() == 0)
            LockFields();
        else
            UnlockFields();
        RecordChanged = false;
        bringToFront(FrameFile);
    } else if (tab == searchTabIndex()) {
        ClearSearchFields();
        bringToFront(FrameSearch);
    } else {
        otherTabSelected(tab);
        if (QWidget* page = pages_->widget(tab))
            bringToFront(page);
    }
}

void CardFileForm::LockFields()
{
    for (const Box& b : fields_)
        b.lock(true);
}

void CardFileForm::UnlockFields()
{
    for (const Box& b : fields_)
        b.lock(false);
}

void CardFileForm::ClearSearchFields()
{
    for (const Box& b : search_)
        b.set(clearedSearchText());
}

void CardFileForm::ComboList_Click()
{
    qm::ui::WaitCursor wait;
    List();
}

void CardFileForm::DataGrid1_DblClick()
{
    TabStrip1->selectTab(kFileTab);
}

void CardFileForm::CommandFirst_Click()
{
    if (rs_->recordCount() > 0)
        rs_->moveFirst();
}

void CardFileForm::CommandPrev_Click()
{
    if (rs_->recordCount() > 0 && rs_->absolutePosition() >= 2)
        rs_->movePrevious();
}

void CardFileForm::CommandNext_Click()
{
    if (rs_->recordCount() > 0 && rs_->absolutePosition() < rs_->recordCount())
        rs_->moveNext();
}

void CardFileForm::CommandLast_Click()
{
    if (rs_->recordCount() > 0)
        rs_->moveLast();
}

// ---------------------------------------------------------------------------
// Saving

bool CardFileForm::boxesEdited() const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (shown_.changed(i))
            return true;
    return false;
}

void CardFileForm::SaveFormData()
{
    qm::ui::WaitCursor wait;
    // A box typed into is an edit whether or not its window's rule marked
    // the record (a payroll pick list marks only when an entry is chosen):
    // it is saved, never left to vanish with the window. Edits a refused
    // save left are saved again only when asked (saveAgain()).
    if (!RecordChanged && (saveRefused_ || !hasCurrentRow() || !boxesEdited()))
        return;
    // No text a box refuses is stored, whichever way its box was left.
    if (!qm::ui::ValidateFilter::validateWindow(this))
        return;
    // Never stored without its name; all that was typed stays on show,
    // pending, as after any refused save.
    if (!nameGiven()) {
        saveRefused_ = true;
        return;
    }
    RecordChanged = false;
    if (!beforeSave())
        return;
    if (!hasCurrentRow()) {
        // a locked field of an empty list was left: nothing to write into
        afterSave(false);
        return;
    }
    for (int i = 0; i < fields_.size(); ++i) {
        const FieldConfig& f = config_.fields.at(i);
        const auto value = valueToSave(i);
        if (!value)
            continue;
        if (!shown_.mayWrite(i, *rs_))
            continue;
        try {
            rs_->setField(f.column, *value);
        } catch (const DataError&) {
            // savedValue() fits the column; nothing else can refuse it
        }
    }
    // A record deleted elsewhere is never stored again without asking.
    if (deletedElsewhere_) {
        recordDeletedElsewhere();
        return;
    }
    const bool saved = ADODB_ErrorSave();
    if (deletedElsewhere_) {
        recordDeletedElsewhere();
        return;
    }
    saveRefused_ = !saved && rs_->isOpen();
    if (saved)
        shown_.takeShown();
    afterSave(saved);
    // Said once the save is done: the card is stored under another number.
    if (const std::optional<RenumberedCard> told = std::exchange(renumbered_, std::nullopt))
        qm::ui::msgBox(told->text, qm::ui::vbOKOnly | qm::ui::vbInformation, told->title);
}

bool CardFileForm::nameGiven()
{
    const int field = fieldIndex(config_.nameColumn);
    if (field < 0 || !hasCurrentRow())
        return true;
    const FieldConfig& f = config_.fields.at(field);
    if (!cleaned(f.saveCleaner, fieldText(field)).trimmed().isEmpty())
        return true;
    // A nameless card stored before, only looked at, is stored as it was.
    if (unsavedNew_.isEmpty() && !boxesEdited())
        return true;
    const NamelessCard told = namelessCardMessage(ui::stripAccessKey(f.label).trimmed(), config_.recordNoun);
    qm::ui::msgBox(told.text, qm::ui::vbOKOnly | qm::ui::vbExclamation, told.title);
    QWidget* box = fields_.at(field).widget;
    if (box->isVisible() && isAncestorOf(box) && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

std::optional<QString> CardFileForm::valueToSave(int field) const
{
    return savedValue(config_.fields.at(field).saveCleaner, fieldWidth(field), fields_.at(field).get());
}

bool CardFileForm::ADODB_ErrorSave()
{
    if (!rs_->isOpen())
        return false;
    // What the boxes typed into were read as: one changed there too is
    // named when refused, since the box keeps the typing.
    const qm::ui::TypedBoxes typed(shown_, *rs_);
    try {
        const bool storesNew = !unsavedNew_.isEmpty();
        std::optional<WriteRefusal> refusal;
        {
            // Undone, the write leaves the rows pending as they were: the
            // boxes show them already.
            const QScopedValueRollback keep(keepShown_, true);
            // What a window writes beside its rows is stored with them or not at all.
            data::Transaction tx(conn_);
            // A new card takes its number now, under the write lock, so that no
            // other workstation stores the same one meanwhile.
            if (storesNew) {
                const QString drawn = drawRecordNumber();
                const int column = rs_->fieldIndex(QStringLiteral("strNumber"));
                for (int row = 0; column >= 0 && row < rs_->recordCount(); ++row)
                    if (rs_->statusAt(row) == data::RowStatus::New
                        && rs_->valueAt(row, column).toString() == unsavedNew_) {
                        rs_->setValueAt(row, column, drawn);
                        break;
                    }
                if (drawn != unsavedNew_)
                    recordRenumbered(unsavedNew_, drawn);
                unsavedNew_ = drawn;
            }
            // An account the card names is in the chart as stored now.
            forms::requireChartAccounts(conn_, *rs_);
            rs_->updateBatch();
            if (storesNew) {
                // A secret column gets its new value too, written without being read.
                const data::TableDef* table = database::findTable(config_.table);
                for (const auto& [column, value] :
                     forms::newRowValues(table ? database::columnNames(*table) : QStringList(), unsavedNew_))
                    if (config_.secretColumns.contains(column, Qt::CaseInsensitive))
                        conn_.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE strNumber = ?")
                                          .arg(data::quoteIdentifier(config_.table), data::quoteIdentifier(column)),
                                      {value, unsavedNew_});
            }
            // What must differ from the other rows is checked against them
            // as stored now, this card's row among them; refused, the
            // transaction is undone as it goes.
            refusal = refusedInWrite(conn_);
            if (!refusal) {
                saveBesideBatch(conn_);
                tx.commit();
            }
        }
        if (refusal) {
            tellRefusal(*refusal);
            return false;
        }
        if (storesNew) {
            if (!newShownAs_.isEmpty() && newShownAs_ != unsavedNew_)
                renumbered_ = renumberedCardMessage(config_.recordNoun, newShownAs_, unsavedNew_);
            unsavedNew_.clear();
            newShownAs_.clear();
            if (hasCurrentRow())
                LabelstrNumber->setCaption(rs_->field(QStringLiteral("strNumber")));
        }
        return true;
    } catch (const DataError& e) {
        if (e.kind() == data::ErrorKind::Conflict && hasCurrentRow() && rs_->isRemovedAt(rs_->currentRow())) {
            // The save asks instead of telling of a change.
            deletedElsewhere_ = true;
            return false;
        }
        // The row was read again as stored: the message is read over it.
        if (e.kind() == data::ErrorKind::Conflict && hasCurrentRow()) {
            followStoredRow();
            reportSaveFailure(e, typed.typedOver(shown_, *rs_, [this](int box) {
                return QString(config_.fields.at(box).label).remove(u'&').remove(u':').trimmed();
            }));
            return false;
        }
        reportSaveFailure(e);
        return false;
    }
}

void CardFileForm::tellRefusal(const WriteRefusal& refusal)
{
    if (!refusal.told)
        qm::ui::msgBox(refusal.text, refusal.style, refusal.title);
    if (refusal.field < 0 || refusal.field >= fields_.size())
        return;
    QWidget* box = fields_.at(refusal.field).widget;
    if (box->isVisible() && isAncestorOf(box) && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
}

void CardFileForm::recordDeletedElsewhere()
{
    saveRefused_ = true;
    const bool here = hasCurrentRow() && rs_->isRemovedHereAt(rs_->currentRow());
    switch (qm::ui::askStoreAgain(QStringLiteral("This ") + config_.recordNoun, here)) {
    case qm::ui::StoreAgain::Yes:
        storeAgain();
        return;
    case qm::ui::StoreAgain::Cancel:
        // Kept on show unsaved: every way out asks this again.
        return;
    case qm::ui::StoreAgain::No:
        break;
    }
    // Let go: the list as stored now, without it.
    unsavedEdits().drop();
    List();
}

// The next number of the card file as stored now; called inside the write
// that stores it, so that no other workstation draws it meanwhile.
QString CardFileForm::drawRecordNumber()
{
    const std::optional<QString> number = drawCardNumber(conn_, config_.table);
    if (!number)
        throw DataError(data::ErrorKind::Other, QStringLiteral("No record number is left."));
    return *number;
}

void CardFileForm::storeAgain()
{
    const QString own = rs_->field(QStringLiteral("strNumber"));
    std::optional<QString> number;
    try {
        // Whole, as shown, under its own number where that is still free
        // (what names it, its paychecks, stays its own), else under one
        // drawn as for a new card: looked up under the write's lock.
        data::Transaction tx(conn_);
        number = data::numberStoredAgain(
            own, [this](const QString& n) { return data::numberFree(conn_, config_.table, QStringLiteral("strNumber"), n); },
            [this] { return drawRecordNumber(); });
        rs_->storeRemovedAgain(rs_->currentRow());
        rs_->setField(QStringLiteral("strNumber"), *number);
        rs_->updateBatch();
        // A secret column gets a new record's value, as a new record does.
        const data::TableDef* table = database::findTable(config_.table);
        for (const auto& [column, value] :
             forms::newRowValues(table ? database::columnNames(*table) : QStringList(), *number))
            if (config_.secretColumns.contains(column, Qt::CaseInsensitive))
                conn_.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE strNumber = ?")
                                  .arg(data::quoteIdentifier(config_.table), data::quoteIdentifier(column)),
                              {value, *number});
        saveBesideBatch(conn_);
        tx.commit();
    } catch (const DataError& e) {
        // Nothing stored: all of it stays shown and pending, and the next
        // save asks again.
        qm::ui::showSaveFailure(e);
        return;
    }
    deletedElsewhere_ = saveRefused_ = false;
    shown_.takeShown();
    afterSave(true);
    ComboList->setText(kListAllAlphabetical);
    List();
    moveToNumber(*number);
    refreshPosition();
    // Said once it is stored: another record holds its old number.
    if (*number != own) {
        const RenumberedCard told = renumberedCardMessage(config_.recordNoun, own, *number);
        qm::ui::msgBox(told.text, qm::ui::vbOKOnly | qm::ui::vbInformation, told.title);
    }
}

void CardFileForm::reportSaveFailure(const DataError& error, const QList<qm::ui::TypedOverTheirs>& typedOver)
{
    if (!qm::ui::blamesAnotherWorkstation(error)) {
        // Nobody else is to blame: the edits stay pending and editable.
        qm::ui::showSaveFailure(error, typedOver);
        return;
    }
    // Only rows the batch found changed elsewhere are singled out: a lock
    // met before any row was written leaves the list as it is.
    try {
        if (rs_->conflictCount() > 0)
            rs_->setFilterConflicting();
    } catch (const DataError&) {
    }
    qm::ui::showSaveFailure(error);
    LockFields();
}

// ---------------------------------------------------------------------------
// New, delete and search

void CardFileForm::CommandNew_Click()
{
    if (!qm::ui::ValidateFilter::validateWindow(this))
        return;
    const Confirmation c = newRecordConfirmation(config_.recordNoun);
    if (qm::ui::msgBox(c.text, qm::ui::vbOKCancel | qm::ui::vbExclamation, c.title) != qm::ui::vbOK)
        return;
    CreateNewRecord();
}

void CardFileForm::CreateNewRecord()
{
    // The shown row's edits are written before the list is read again: none
    // may be refused.
    if (!qm::ui::ValidateFilter::validateWindow(this))
        return;
    qm::ui::WaitCursor wait;
    // Edits a refused save left go first: the list is read again below.
    if (saveRefused_) {
        saveAgain();
        if (saveRefused_)
            return;
    }
    ComboList->setText(kListAllAlphabetical);
    List();
    // The new card is shown, not stored: its first save stores it, named,
    // under the number drawn then; left untouched it leaves nothing behind.
    if (conn_.isOpen() && rs_->isOpen()) {
        std::optional<QString> number;
        try {
            number = drawRecordNumber();
        } catch (const DataError& e) {
            qm::ui::showSaveFailure(e);
            return;
        }
        rs_->addNew();
        for (const auto& [column, value] : newRowValues(*number))
            rs_->setField(column, value);
        rs_->update();
        unsavedNew_ = newShownAs_ = *number;
        // Its blank name puts it first, as the list read again would.
        rs_->setSort(config_.nameColumn);
        moveToNumber(*number);
        showCurrentRow();
        // Showing it is no edit, whatever the window's change rule.
        RecordChanged = false;
    }
    refreshPosition();
    TabStrip1->selectTab(kFileTab);
    // Typing starts at the card's name, never in a box that checks its text.
    const int name = fieldIndex(config_.nameColumn);
    if (fileTabSelected() && name >= 0 && fields_.at(name).widget->isVisible())
        fields_.at(name).widget->setFocus(Qt::OtherFocusReason);
}

void CardFileForm::dropNewRow(const QString& number)
{
    const int column = rs_->fieldIndex(QStringLiteral("strNumber"));
    for (int row = 0; column >= 0 && row < rs_->recordCount(); ++row)
        if (rs_->statusAt(row) == data::RowStatus::New && rs_->valueAt(row, column).toString() == number) {
            rs_->setCurrentRow(row);
            rs_->deleteCurrent();
            return;
        }
}

void CardFileForm::dropUnsavedNew()
{
    if (unsavedNew_.isEmpty())
        return;
    const QString number = unsavedNew_;
    unsavedNew_.clear();
    dropNewRow(number);
    if (!hasCurrentRow() && rs_->recordCount() > 0)
        rs_->moveFirst();
    refreshPosition();
}

void CardFileForm::moveToNumber(const QString& number)
{
    // Other rows may share the blank name; the new one is the row to edit.
    const int column = rs_->fieldIndex(QStringLiteral("strNumber"));
    for (int row = 0; column >= 0 && row < rs_->recordCount(); ++row)
        if (rs_->valueAt(row, column).toString() == number) {
            rs_->setCurrentRow(row);
            return;
        }
}

void CardFileForm::CommandDelete_Click()
{
    const Confirmation c = deleteRecordConfirmation(config_.recordNoun);
    if (qm::ui::msgBox(c.text, qm::ui::vbOKCancel | qm::ui::vbExclamation, c.title) != qm::ui::vbOK)
        return;
    if (rs_->recordCount() < 1 || !hasCurrentRow())
        return;
    // Edits a refused save left go first, so that a refused delete can be
    // taken back alone.
    if (saveRefused_) {
        saveAgain();
        if (saveRefused_)
            return;
    }
    qm::ui::deleteAsSeen(config_.recordNoun,
                         [this] { return deleteShownRecord() == DeleteOutcome::ChangedElsewhere; });
    refreshPosition();
}

CardFileForm::DeleteOutcome CardFileForm::deleteShownRecord()
{
    const data::Recordset::Bookmark deleted = rs_->bookmark();
    const QString filter = rs_->filter();
    const QString number = rs_->field(QStringLiteral("strNumber"));
    rs_->deleteCurrent();
    std::optional<DataError> failure;
    try {
        // What a window writes beside its rows is stored with them or not at all.
        data::Transaction tx(conn_);
        rs_->updateBatch();
        saveBesideBatch(conn_);
        tx.commit();
    } catch (const DataError& e) {
        failure = e;
    }
    RecordChanged = false;
    const bool changedElsewhere = failure && failure->kind() == data::ErrorKind::Conflict;
    if (failure && !changedElsewhere)
        reportSaveFailure(*failure);
    bool shown = false;
    if (failure) {
        // A refused delete is taken back: it must not go through with a
        // later save the user made for another edit. After a change made
        // elsewhere the row comes back as stored now.
        rs_->cancelBatch();
        try {
            if (rs_->isFilterConflicting())
                rs_->setFilter(filter);
        } catch (const DataError&) {
        }
        shown = rs_->moveToBookmark(deleted);
    }
    if (failure && !changedElsewhere)
        return DeleteOutcome::Failed;
    if (changedElsewhere && shown) {
        showCurrentRow();
        return DeleteOutcome::ChangedElsewhere;
    }
    if (changedElsewhere && storedStill(number)) {
        // Changed so that the list no longer shows it: said, not asked about.
        qm::ui::showSaveFailure(*failure, false);
        return DeleteOutcome::Failed;
    }
    if (changedElsewhere)
        qm::ui::msgBox(qm::ui::deletedAlreadyText(config_.recordNoun), qm::ui::vbOKOnly | qm::ui::vbExclamation,
                       qm::ui::kDataEditSaveTitle);
    // Show the row that took the deleted one's place.
    if (!hasCurrentRow() && rs_->recordCount() > 0) {
        rs_->moveNext();
        if (!hasCurrentRow())
            rs_->moveLast();
    }
    return DeleteOutcome::Deleted;
}

bool CardFileForm::storedStill(const QString& number)
{
    try {
        const QString sql =
            QStringLiteral("SELECT 1 FROM %1 WHERE strNumber = ?").arg(data::quoteIdentifier(config_.table));
        return !conn_.query(sql, {number}).rows.isEmpty();
    } catch (const DataError&) {
        return true; // unreadable now: not said to be gone
    }
}

void CardFileForm::CommandSearch_Click()
{
    qm::ui::WaitCursor wait;
    QList<SearchTerm> terms;
    for (int i = 0; i < search_.size(); ++i)
        terms.append({config_.search.at(i).column, search_.at(i).get()});
    openList(searchStatement(config_.table, terms), false);
    BindFields();
    refreshPosition();
    TabStrip1->selectTab(kListTab);
    ClearSearchFields();
}

} // namespace qm::forms
