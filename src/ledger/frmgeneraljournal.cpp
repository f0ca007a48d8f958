#include "ledger/frmgeneraljournal.h"

#include <QScopedValueRollback>

#include "forms/documenttransaction.h"

#include "app/accountentry.h"
#include "app/mdimain.h"
#include "ledger/accounts.h"
#include "ledger/accountsshell.h"
#include "ledger/generaljournal.h"
#include "forms/periodspicker.h"
#include "forms/postingwrite.h"
#include "forms/toldonce.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "platform/validate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

namespace qm::ledger {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kSelectLines = QStringLiteral("SELECT * FROM GeneralJournal WHERE (DocRef = ?)");

struct SortItem {
    const char* text;
    const char* column;
};
constexpr SortItem kSortItems[] = {
    {"Date", "DateSort"},         {"Document Reference", "DocRef"}, {"Description", "Description"},
    {"Explanation", "Explanation"}, {"Amount", "AmountSort"},
};

struct GridColumn {
    const char* field;
    const char* caption;
    int width;
};

ui::CommandButton* button(const QString& name, const QString& caption, const QString& tip, QWidget* parent)
{
    auto* b = new ui::CommandButton(name, caption, parent);
    b->setToolTipText(tip);
    return b;
}

void connectGrid(ui::DataGrid* grid, data::Recordset* rs, std::initializer_list<GridColumn> shown)
{
    grid->setRecordset(rs);
    ui::RecordsetModel* model = grid->gridModel();
    for (int i = 0; i < rs->fieldCount(); ++i) {
        bool visible = false;
        for (const GridColumn& c : shown) {
            if (rs->fieldName(i).compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0) {
                model->setColumnCaption(i, QString::fromLatin1(c.caption));
                model->setColumnWidthTwips(i, c.width);
                visible = true;
            }
        }
        model->setColumnHidden(i, !visible);
        model->setColumnMoney(i, visible && rs->fieldName(i).compare(QLatin1String("Amount"), Qt::CaseInsensitive) == 0);
    }
}

void moveIn(data::Recordset& rs, int how)
{
    if (!rs.isOpen() || rs.recordCount() == 0)
        return;
    const int pos = rs.absolutePosition();
    switch (how) {
    case 0: rs.moveFirst(); break;
    case 1: if (pos >= 2) rs.movePrevious(); break;
    case 2: if (pos >= 1 && pos < rs.recordCount()) rs.moveNext(); break;
    default: rs.moveLast(); break;
    }
}

} // namespace

frmGeneralJournal::frmGeneralJournal()
{
    setObjectName(QStringLiteral("frmGeneralJournal"));
    setCaption(QStringLiteral("General Journal Entries"));
    TabStrip1 = new ui::TabStrip(QStringLiteral("TabStrip1"), this);
    TabStrip1->addTab(QStringLiteral("General &Journal"));
    TabStrip1->addTab(QStringLiteral("General Journal &Entry"));
    // Taking the focus makes the field being left validate and save first.
    TabStrip1->setFocusPolicy(Qt::StrongFocus);
    buildListTab();
    buildEntryTab();
    showPage(FrameList);
    connectHandlers();
    setClientSizeTwips(9600, 6600);
    registerUnsavedEdits();
}

frmGeneralJournal::~frmGeneralJournal() = default;

void frmGeneralJournal::buildListTab()
{
    FrameList = new ui::Frame(QStringLiteral("FrameList"), QStringLiteral("General Journal"), this);
    // The list page chooses an entry; nothing on it is edited.
    ui::keepEditMenuOff(FrameList);
    DataGrid1 = new ui::DataGrid(QStringLiteral("DataGrid1"), FrameList);
    DataGrid1->setAllowUpdate(false);
    DataGrid1->setToolTip(QStringLiteral("General Journal Entries"));
    DataGrid1->setAccessibleName(QStringLiteral("General Journal Entries List"));
    ComboSort = new ui::ComboBox(QStringLiteral("ComboSort"), ui::ComboBox::DropdownCombo, FrameList);
    ComboSort->setToolTip(QStringLiteral("Sort Tranactions by"));
    period_ = forms::PeriodPicker::create(FrameList);
    ComboTime = period_->combo();
    DTPicker1 = period_->fromPicker();
    DTPicker2 = period_->toPicker();
    ComboTime->setToolTip(QStringLiteral("Select List Transactions or Time Period"));
    CommandFirst = button(QStringLiteral("CommandFirst"), QStringLiteral("|<"), QStringLiteral("Move First"), FrameList);
    CommandPrev = button(QStringLiteral("CommandPrev"), QStringLiteral("<"), QStringLiteral("Move Previous"), FrameList);
    CommandNext = button(QStringLiteral("CommandNext"), QStringLiteral(">"), QStringLiteral("Move Next"), FrameList);
    CommandLast = button(QStringLiteral("CommandLast"), QStringLiteral(">|"), QStringLiteral("Move Last"), FrameList);
    CommandNew = button(QStringLiteral("CommandNew"), QStringLiteral("New"), QStringLiteral("Create New File"), FrameList);
    CommandDelete = button(QStringLiteral("CommandDelete"), QStringLiteral("Delete"),
                           QStringLiteral("Delete Selected File"), FrameList);

    auto* top = new QHBoxLayout;
    // Each label names its box for a screen reader.
    auto labelled = [&](const char* name, const char* caption, QWidget* box) {
        top->addWidget(ui::labelFor(box, QString::fromLatin1(name), QString::fromLatin1(caption), FrameList));
        top->addWidget(box);
    };
    labelled("Label10", "&Sort by", ComboSort);
    labelled("Label2", "Date", ComboTime);
    labelled("Label3", "From ", DTPicker1);
    labelled("Label9", "To ", DTPicker2);
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : {CommandFirst, CommandPrev, CommandNext, CommandLast})
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addWidget(CommandNew);
    bottom->addWidget(CommandDelete);
    auto* layout = new QVBoxLayout(FrameList);
    layout->addLayout(top);
    layout->addWidget(DataGrid1, 1);
    layout->addLayout(bottom);
}

void frmGeneralJournal::buildEntryTab()
{
    FrameEntry = new ui::Frame(QStringLiteral("FrameEntry"), QStringLiteral("G/J Entry"), this);
    LabelCommand = new ui::Label(QStringLiteral("LabelCommand"), QString(), FrameEntry);
    LabelDocRef = new ui::Label(QStringLiteral("LabelDocRef"), QString(), FrameEntry);
    LabelDocRef->setToolTip(QStringLiteral("Document Reference #"));
    LabelstrNumber = new ui::Label(QStringLiteral("LabelstrNumber"), QString(), FrameEntry);
    DTPicker3 = new ui::DatePicker(QStringLiteral("DTPicker3"), FrameEntry);
    DTPicker3->setToolTip(QStringLiteral("Date of Entry"));
    TextExplanation = new ui::TextBox(QStringLiteral("TextExplanation"), FrameEntry);
    TextExplanation->setToolTip(QStringLiteral("Explanation of Journal Entry"));
    TextExplanation->setMaxLength(72);
    ComboChartofAccounts =
        new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, FrameEntry);
    ComboChartofAccounts->setToolTip(QStringLiteral("Select Account Description"));
    // An account is picked from the chart, not edited: the Edit menu stays off.
    ui::keepEditMenuOff(ComboChartofAccounts);
    // The chart's type and category headings are shown, never picked.
    ComboChartofAccounts->setPickable(app::isAccountText);
    TextAmount = new ui::TextBox(QStringLiteral("TextAmount"), FrameEntry);
    TextAmount->setToolTip(QStringLiteral("Enter Amount increase as +, decrease as -"));
    OptionIncrease = new ui::OptionButton(QStringLiteral("OptionIncrease"), QStringLiteral("&Increase"), FrameEntry);
    OptionIncrease->setToolTip(QStringLiteral("Adds to the Account"));
    OptionDecrease = new ui::OptionButton(QStringLiteral("OptionDecrease"), QStringLiteral("&Decrease"), FrameEntry);
    DataGrid2 = new ui::DataGrid(QStringLiteral("DataGrid2"), FrameEntry);
    DataGrid2->setAllowUpdate(false);
    ui::keepEditMenuOff(DataGrid2);
    DataGrid2->setToolTip(QStringLiteral("Transactions List"));
    DataGrid2->setAccessibleName(QStringLiteral("Transactions"));
    CommandFirst2 = button(QStringLiteral("CommandFirst2"), QStringLiteral("|<"), QStringLiteral("Move First"), FrameEntry);
    CommandPrev2 = button(QStringLiteral("CommandPrev2"), QStringLiteral("<"), QStringLiteral("Move Previous"), FrameEntry);
    CommandNext2 = button(QStringLiteral("CommandNext2"), QStringLiteral(">"), QStringLiteral("Move Next"), FrameEntry);
    CommandLast2 = button(QStringLiteral("CommandLast2"), QStringLiteral(">|"), QStringLiteral("Move Last"), FrameEntry);
    CommandNew2 = button(QStringLiteral("CommandNew2"), QStringLiteral("New"),
                         QStringLiteral("Create New Transaction"), FrameEntry);
    CommandDelete2 = button(QStringLiteral("CommandDelete2"), QStringLiteral("Delete"),
                            QStringLiteral("Delete Selected Transaction"), FrameEntry);

    auto* grid = new QGridLayout;
    grid->addWidget(LabelCommand, 0, 0);
    grid->addWidget(LabelDocRef, 0, 1);
    grid->addWidget(LabelstrNumber, 0, 2);
    // Each label names its box for a screen reader.
    auto labelled = [&](const char* name, const char* caption, QWidget* box, int row, int span) {
        grid->addWidget(ui::labelFor(box, QString::fromLatin1(name), QString::fromLatin1(caption), FrameEntry), row, 0);
        grid->addWidget(box, row, 1, 1, span);
    };
    labelled("Label1", "Date", DTPicker3, 1, 1);
    labelled("Label4", "Explanation", TextExplanation, 2, 3);
    labelled("Label8", "Account Description", ComboChartofAccounts, 3, 3);
    labelled("Label6", "Amount", TextAmount, 4, 1);
    TextAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(OptionIncrease, 4, 2);
    grid->addWidget(OptionDecrease, 4, 3);
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : {CommandFirst2, CommandPrev2, CommandNext2, CommandLast2})
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addWidget(CommandNew2);
    bottom->addWidget(CommandDelete2);
    auto* layout = new QVBoxLayout(FrameEntry);
    layout->addLayout(grid);
    layout->addWidget(new ui::Label(QStringLiteral("Label5"), QStringLiteral("Tranactions"), FrameEntry));
    layout->addWidget(DataGrid2, 1);
    layout->addLayout(bottom);
}

void frmGeneralJournal::connectHandlers()
{
    connect(TabStrip1, &ui::TabStrip::Click, this, &frmGeneralJournal::TabStrip1_Click);
    connect(period_, &forms::PeriodPicker::Chosen, this, &frmGeneralJournal::ComboTime_Click);
    connect(ComboSort, &ui::ComboBox::Click, this, &frmGeneralJournal::ComboSort_Click);
    connect(CommandFirst, &ui::CommandButton::Click, this, [this] { moveIn(list_, 0); });
    connect(CommandPrev, &ui::CommandButton::Click, this, [this] { moveIn(list_, 1); });
    connect(CommandNext, &ui::CommandButton::Click, this, [this] { moveIn(list_, 2); });
    connect(CommandLast, &ui::CommandButton::Click, this, [this] { moveIn(list_, 3); });
    connect(CommandNew, &ui::CommandButton::Click, this, &frmGeneralJournal::CommandNew_Click);
    connect(CommandDelete, &ui::CommandButton::Click, this, &frmGeneralJournal::CommandDelete_Click);
    connect(DataGrid1, &ui::DataGrid::DblClick, this, &frmGeneralJournal::EditJournalEntry);

    // Another line is not shown while one lacks its account.
    for (const auto& [b, how] : {std::pair{CommandFirst2, 0}, {CommandPrev2, 1}, {CommandNext2, 2}, {CommandLast2, 3}})
        connect(b, &ui::CommandButton::Click, this, [this, how = how] {
            if (!holdLineWithoutAccount())
                moveIn(lines_, how);
        });
    DataGrid2->viewport()->installEventFilter(this);
    toldNoAccount_ = new forms::ToldOnce(this);
    connect(CommandNew2, &ui::CommandButton::Click, this, &frmGeneralJournal::CommandNew2_Click);
    connect(CommandDelete2, &ui::CommandButton::Click, this, &frmGeneralJournal::CommandDelete2_Click);
    connect(&lines_, &data::Recordset::currentRowChanged, this, [this] { showCurrentLine(); });

    connect(DTPicker3, &ui::DatePicker::GotFocus, this, [this] { fieldChanged_ = false; });
    connect(DTPicker3, &ui::DatePicker::Change, this, [this] { fieldChanged_ = true; });
    connect(DTPicker3, &ui::DatePicker::LostFocus, this, &frmGeneralJournal::DTPicker3_LostFocus);

    connect(TextExplanation, &ui::TextBox::GotFocus, this, [this] {
        fieldChanged_ = false;
        TextExplanation->selectAllText();
    });
    connect(TextExplanation, &ui::TextBox::Change, this, [this] { fieldChanged_ = true; });
    connect(TextExplanation, &ui::TextBox::Validate, this, &frmGeneralJournal::TextExplanation_Validate);
    connect(TextExplanation, &ui::TextBox::LostFocus, this, &frmGeneralJournal::TextExplanation_LostFocus);

    connect(ComboChartofAccounts, &ui::ComboBox::GotFocus, this, [this] {
        fieldChanged_ = false;
        rememberedAccount_ = ComboChartofAccounts->text();
    });
    // A line shown by a move is no edit.
    connect(ComboChartofAccounts, &ui::ComboBox::Change, this, [this] {
        if (!showingLine_)
            fieldChanged_ = true;
    });
    connect(ComboChartofAccounts, &ui::ComboBox::Click, this, &frmGeneralJournal::ComboChartofAccounts_Click);
    connect(ComboChartofAccounts, &ui::ComboBox::Validate, this,
            &frmGeneralJournal::ComboChartofAccounts_Validate);

    connect(TextAmount, &ui::TextBox::GotFocus, this, [this] {
        TextAmount->selectAllText();
        fieldChanged_ = false;
    });
    connect(TextAmount, &ui::TextBox::Change, this, &frmGeneralJournal::TextAmount_Change);
    connect(TextAmount, &ui::TextBox::Validate, this, &frmGeneralJournal::TextAmount_Validate);
    connect(TextAmount, &ui::TextBox::LostFocus, this, &frmGeneralJournal::TextAmount_LostFocus);
    connect(OptionIncrease, &ui::OptionButton::Click, this, &frmGeneralJournal::OptionIncrease_Click);
    connect(OptionDecrease, &ui::OptionButton::Click, this, &frmGeneralJournal::OptionDecrease_Click);
    connect(&app::MDIMain::instance(), &app::MDIMain::EditReverted, this, &frmGeneralJournal::editReverted);
}

void frmGeneralJournal::layFrames()
{
    TabStrip1->setGeometry(0, 0, width(), height());
    const QRect client = TabStrip1->clientRect();
    FrameList->setGeometry(client);
    FrameEntry->setGeometry(client);
}

// One page at a time: the other is hidden, so it neither paints nor takes
// the focus by Tab.
void frmGeneralJournal::showPage(ui::Frame* page, QWidget* focusTo)
{
    ui::Frame* other = page == FrameList ? FrameEntry : FrameList;
    QWidget* focus = QApplication::focusWidget();
    const bool leaving = focus && other->isAncestorOf(focus) && isVisible();
    if (leaving && !focusTo)
        TabStrip1->setFocus(Qt::OtherFocusReason);
    page->show();
    page->raise();
    // Straight to the box, in one move: never by way of the strip.
    if (focusTo && isVisible())
        focusTo->setFocus(Qt::OtherFocusReason);
    other->hide();
}

void frmGeneralJournal::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    layFrames();
}

// ---- Opening and listing ------------------------------------------------------

void frmGeneralJournal::Form_Load()
{
    for (const SortItem& s : kSortItems)
        ComboSort->addItem(QString::fromLatin1(s.text));
    ComboSort->setCurrentIndex(0);
    ComboSort->setText(QStringLiteral("Date"));
    try {
        conn_ = data::Connection::open(mainConnectString());
    } catch (const data::DataError& e) {
        ui::showFailure(e, ui::vbOKOnly + ui::vbCritical, GeneralJournalTitle);
        return;
    }
    fillAccountList();
    layFrames();
    showPage(FrameList);
    period_->applyInitial();
    RefreshJournalList();
    fieldChanged_ = false;
    balanceCheckDue_ = false;
}

void frmGeneralJournal::fillAccountList()
{
    ComboChartofAccounts->clear();
    accountLines_.clear();
    try {
        const AccountPickList pick = buildAccountPickList(readChart(conn_));
        ComboChartofAccounts->addItems(pick.items);
        accountLines_ = pick.accountLines;
    } catch (const data::DataError& e) {
        ui::showFailure(e, ui::vbOKOnly + ui::vbCritical, GeneralJournalTitle);
    }
    ComboChartofAccounts->setCurrentIndex(-1);
    ComboChartofAccounts->setText(QStringLiteral("Chart of Accounts"));
}

void frmGeneralJournal::RefreshJournalList()
{
    if (!conn_.isOpen())
        return;
    ui::WaitCursor wait;
    try {
        list_.open(conn_, QStringLiteral("SELECT * FROM GeneralJournal WHERE NOT (DocRef = ?)"),
                   {QString()});
        list_.setFilter(period_->journalFilter());
        for (const SortItem& s : kSortItems)
            if (ComboSort->text() == QLatin1String(s.text))
                list_.setSort(QString::fromLatin1(s.column));
        if (list_.recordCount() > 0)
            list_.moveLast();
    } catch (const data::DataError& e) {
        ui::showFailure(e, ui::vbOKOnly + ui::vbCritical, GeneralJournalTitle);
    }
    fieldChanged_ = false;
    DataGrid1_Connect();
}

void frmGeneralJournal::DataGrid1_Connect()
{
    connectGrid(DataGrid1, &list_,
                {{"DateTrans", "Date", 800},
                 {"DocRef", "Doc Ref", 900},
                 {"Description", "Account Description", 3000},
                 {"Explanation", "Explanation", 2730},
                 {"Amount", "Amount", 800}});
}

void frmGeneralJournal::connectLinesGrid()
{
    connectGrid(DataGrid2, &lines_, {{"Description", "Account Description", 5100}, {"Amount", "Amount", 1050}});
}

void frmGeneralJournal::ComboTime_Click()
{
    RefreshJournalList();
}

void frmGeneralJournal::ComboSort_Click()
{
    RefreshJournalList();
}

QString frmGeneralJournal::currentListDocRef() const
{
    if (!list_.isOpen() || list_.recordCount() == 0 || list_.currentRow() < 0)
        return {};
    return list_.field(QStringLiteral("DocRef"));
}

void frmGeneralJournal::selectTabFromCode(int index)
{
    tabFromCode_ = true;
    TabStrip1->selectTab(index);
    tabFromCode_ = false;
}

void frmGeneralJournal::TabStrip1_Click()
{
    if (tabFromCode_)
        return;
    if (TabStrip1->selectedIndex() == 0) {
        // An edit typed since is saved first; one refused (then, or before)
        // is asked about: Yes saves it again, No drops it, Cancel stays. An
        // entry or line deleted elsewhere is asked about by the save, in
        // its own one question.
        if (fieldChanged_ && !refused_)
            SaveJournalLines();
        // Asked already by this click (its box left as it went), Cancel
        // answered: it stays, asking nothing more.
        if (refused_ && !ui::storeAgainJustCancelled() && deletedPending())
            SaveJournalLines();
        if (ui::storeAgainJustCancelled()) {
            selectTabFromCode(1);
            showPage(FrameEntry);
            return;
        }
        if (refused_) {
            const QString docRef = LabelDocRef->caption();
            switch (ui::msgBox(refusedLinesQuestion(docRef, storedLinesBalance(lines_, accountChart()), false),
                               ui::vbYesNoCancel + ui::vbExclamation, ui::kRefusedEditsTitle)) {
            case ui::vbYes:
                // Refused again, it is said again.
                toldNoAccount_->forget();
                if (SaveJournalLines())
                    break;
                [[fallthrough]];
            case ui::vbCancel:
                selectTabFromCode(1);
                showPage(FrameEntry);
                return;
            default:
                // The entry as stored goes to the list as it is.
                unsavedEdits().drop();
                balanceCheckDue_ = false;
                break;
            }
        }
        // Checked once: an entry that does not balance is said so and shown
        // again; the next return goes to the list.
        if (std::exchange(balanceCheckDue_, false) && !entryMayBeLeft()) {
            selectTabFromCode(1);
            showPage(FrameEntry);
            return;
        }
        RefreshJournalList();
        showPage(FrameList);
    } else if (balanceCheckDue_ || FrameEntry->isVisible()) {
        // The entry shown stays; the list's row may be another entry.
        showPage(FrameEntry);
    } else {
        EditJournalEntry();
    }
}

// The open entry may be left when its lines balance (none left counts).
bool frmGeneralJournal::entryMayBeLeft()
{
    if (!lines_.isOpen())
        return true;
    return CheckJournalBalance().isZero();
}

void frmGeneralJournal::EditJournalEntry()
{
    const QString docRef = currentListDocRef();
    if (docRef.isEmpty()) {
        // No entry listed to show: the list stays, under its own tab.
        TabStrip1->restoreTab(0);
        return;
    }
    if (docRef.contains(QStringLiteral("GJ-"))) {
        LabelDocRef->setCaption(docRef);
        ShowJournalLines();
        // Every entry is stored with a line from its New on: listed, with
        // none stored now, it was deleted at another workstation.
        if (lines_.isOpen() && lines_.recordCount() == 0) {
            letListedEntryGo(docRef);
            return;
        }
        LabelCommand->setCaption(QStringLiteral("Edit Journal Entry"));
        if (TabStrip1->selectedIndex() != 1)
            selectTabFromCode(1);
        showPage(FrameEntry);
        balanceCheckDue_ = true;
    } else {
        ui::msgBox(selectEntryToEditMessage(), ui::vbOKOnly + ui::vbExclamation, GeneralJournalTitle);
        selectTabFromCode(0);
        showPage(FrameList);
    }
}

void frmGeneralJournal::CommandDelete_Click()
{
    const QString docRef = currentListDocRef();
    if (docRef.isEmpty())
        return;
    if (!docRef.contains(QStringLiteral("GJ-"))) {
        ui::msgBox(selectEntryToDeleteMessage(), ui::vbOKOnly + ui::vbExclamation, GeneralJournalTitle);
        return;
    }
    if (ui::msgBox(deleteEntryQuestion(docRef), ui::vbOKCancel + ui::vbExclamation,
                   QStringLiteral("Delete Journal Entry"))
        != ui::vbOK)
        return;
    // The entry as the list read it: changed elsewhere since, it is listed
    // as stored now and asked about again.
    ui::deleteAsSeen(QStringLiteral("journal entry"), [this, &docRef] {
        EntryDelete outcome = EntryDelete::Deleted;
        try {
            outcome = deleteListedEntry(conn_, list_, docRef);
        } catch (const data::DataError& e) {
            showLocked(e);
            return false;
        }
        RefreshJournalList();
        selectListedEntry(docRef);
        if (outcome == EntryDelete::DeletedElsewhere)
            ui::msgBox(ui::deletedAlreadyText(QStringLiteral("journal entry")), ui::vbOKOnly + ui::vbExclamation,
                       ui::kDataEditSaveTitle);
        return outcome == EntryDelete::ChangedElsewhere;
    });
}

void frmGeneralJournal::selectListedEntry(const QString& docRef)
{
    if (!list_.isOpen())
        return;
    const int column = list_.fieldIndex(QStringLiteral("DocRef"));
    for (int r = 0; r < list_.recordCount(); ++r)
        if (list_.valueAt(r, column).toString() == docRef) {
            list_.setCurrentRow(r);
            return;
        }
}

void frmGeneralJournal::CommandNew_Click()
{
    if (ui::msgBox(newEntryQuestion(), ui::vbOKCancel + ui::vbExclamation,
                   QStringLiteral("New Journal Entry"))
        != ui::vbOK)
        return;
    ui::WaitCursor wait;
    QString docRef;
    try {
        docRef = createEntry(conn_, us::today());
    } catch (const data::DataError& e) {
        showLocked(e);
        return;
    }
    RefreshJournalList();
    LabelDocRef->setCaption(docRef);
    ShowJournalLines();
    LabelCommand->setCaption(QStringLiteral("New Journal Entry"));
    selectTabFromCode(1);
    // The new entry is typed from its first box, its date.
    showPage(FrameEntry, DTPicker3);
    balanceCheckDue_ = true;
}

// ---- The entry's lines ----------------------------------------------------------

void frmGeneralJournal::ShowJournalLines()
{
    goesAsStored_ = false;
    UnlockJournalEntry();
    LoadJournalLines();
}

void frmGeneralJournal::LoadJournalLines()
{
    // Reading the lines again drops what is pending.
    fieldChanged_ = refused_ = explanationPending_ = datePending_ = storeAtNextLeave_ = storedAgain_ = false;
    emptiedHere_ = entryDeleted_ = false;
    try {
        lines_.open(conn_, kSelectLines, {LabelDocRef->caption()});
        lines_.setSort(QStringLiteral("strNumber"));
        if (lines_.recordCount() > 0)
            lines_.moveFirst();
    } catch (const data::DataError& e) {
        ui::showFailure(e, ui::vbOKOnly + ui::vbCritical, GeneralJournalTitle);
        lines_.close();
        lockUnreadEntry();
    }
    showCurrentLine();
    if (lines_.isOpen() && lines_.recordCount() > 0) {
        if (const auto date = us::parseDate(lines_.field(QStringLiteral("DateTrans"))))
            DTPicker3->setValue(*date);
        TextExplanation->setText(lines_.field(QStringLiteral("Explanation")));
    }
    connectLinesGrid();
    fieldChanged_ = false;
}

void frmGeneralJournal::showCurrentLine()
{
    if (showingLine_)
        return;
    showingLine_ = true;
    const bool has = lines_.isOpen() && lines_.currentRow() >= 0;
    LabelstrNumber->setCaption(has ? lines_.field(QStringLiteral("strNumber")) : QString());
    ComboChartofAccounts->setText(has ? lines_.field(QStringLiteral("Description")) : QString());
    TextAmount->setText(has ? lines_.field(QStringLiteral("Amount")) : QString());
    if (lines_.isOpen())
        lockLineBoxes(!has);
    showingLine_ = false;
}

void frmGeneralJournal::writeBoundFields()
{
    if (!lines_.isOpen() || lines_.currentRow() < 0 || lines_.status() == data::RowStatus::Deleted)
        return;
    const QString account = ComboChartofAccounts->text();
    if (lines_.field(QStringLiteral("Description")) != account)
        lines_.setField(QStringLiteral("Description"), account);
    if (lines_.field(QStringLiteral("Amount")) != TextAmount->text())
        lines_.setField(QStringLiteral("Amount"), TextAmount->text());
}

void frmGeneralJournal::showLocked(const data::DataError& error)
{
    // Lines changed elsewhere are shown as stored now with what was typed on
    // top, which the next save stores: the message says so.
    ui::showSaveFailure(error);
}

bool frmGeneralJournal::SaveJournalLines()
{
    // A closed window stores nothing and says nothing: its box left as it
    // goes wrote what its close did not.
    if (!lines_.isOpen() || isUnloaded())
        return true;
    // An amount or account its box refuses is never written, whichever way
    // the box was left.
    if (!ui::ValidateFilter::validateWindow(this))
        return false;
    writeBoundFields();
    takeTypedEntryBoxes();
    // The entry's explanation and date go into every line as read, so
    // that the write meets a line changed elsewhere as any other change.
    const bool entryFields = explanationPending_ || datePending_;
    if (explanationPending_)
        setEntryExplanation(lines_, cleanExplanation(TextExplanation->text()));
    if (datePending_)
        setEntryDate(lines_, DTPicker3->value());
    if (!lines_.hasPendingChanges() && !entryFields) {
        refused_ = false;
        return true;
    }
    // Every write of the entry stores its lines as they are, a date or an
    // explanation too: none while a line posts where the chart cannot.
    if (refuseLineWithoutAccount()) {
        // Nothing stored; the lines and boxes stay as typed, to be saved again.
        refused_ = true;
        return false;
    }
    // The entry's explanation and date as read, to tell a change made
    // there to what is typed here.
    const QString explanationRead = entryValue(QStringLiteral("Explanation"));
    const QString dateRead = entryValue(QStringLiteral("DateTrans"));
    const QString docRef = LabelDocRef->caption();
    for (;;) {
        // The lines, the explanation and the date of the entry: all or none.
        forms::DocumentTransaction write(conn_);
        // A line added to an entry another workstation deleted would bring
        // the entry back, one line of it, unasked.
        bool entryGone = false;
        if (newLines() > 0 && !storedAgain_ && !emptiedHere_)
            write.step([&entryGone, docRef](data::Connection& c) {
                if (entryDeletedSince(c, docRef)) {
                    entryGone = true;
                    throw data::DataError(data::ErrorKind::Conflict,
                                          QStringLiteral("Entry %1 was deleted at another workstation.").arg(docRef));
                }
            });
        write.rows(lines_);
        if (entryFields)
            write.step([this, docRef](data::Connection& c) { requireEveryLineRead(c, docRef, lines_.recordCount()); });
        const forms::WriteOutcome outcome = write.commit();
        if (outcome == forms::WriteOutcome::Stored) {
            // The lines as shown are stored: the line and the box in use stay.
            refused_ = storeAtNextLeave_ = explanationPending_ = datePending_ = storedAgain_ = entryDeleted_ = false;
            if (lines_.recordCount() > 0)
                emptiedHere_ = false;
            return true;
        }
        // The whole entry deleted there: one question of it, whose answer
        // is done at once.
        if (entryGone || entryDeleted_
            || (outcome == forms::WriteOutcome::ChangedElsewhere && !storedAgain_ && !emptiedHere_
                && entryGoneElsewhere(docRef)))
            return entryDeletedElsewhere(docRef);
        refused_ = true;
        // Changed elsewhere: the lines were read again as stored now, the
        // values typed on top; the boxes show that line, never the one
        // before, and the next box left stores what is shown. A line changed
        // here and deleted there is asked about, and where that was all the
        // write met, the answer is stored at once.
        if (outcome == forms::WriteOutcome::ChangedElsewhere) {
            fieldChanged_ = false;
            storeAtNextLeave_ = true;
            const int conflicts = lines_.conflictCount();
            const bool removedOnly = conflicts > 0 && conflicts == int(lines_.removedRows().size());
            const int added = newLines();
            const int answered = ui::askRemovedRows(
                lines_, [docRef](int row) { return QStringLiteral("Line %1 of journal entry %2").arg(row + 1).arg(docRef); });
            // A line the user chose to store again brings the entry back.
            storedAgain_ = storedAgain_ || newLines() > added;
            followStoredEntry();
            if (answered < 0)
                return false;
            if (removedOnly)
                continue;
            // A box kept as typed over a change made there names theirs.
            QList<ui::TypedOverTheirs> typedOver;
            const QString explanationNow = entryValue(QStringLiteral("Explanation"));
            if ((explanationPending_ || TextExplanation->isUnchecked()) && explanationNow != explanationRead
                && explanationNow != cleanExplanation(TextExplanation->text()))
                typedOver.append({QStringLiteral("Explanation"), explanationNow});
            const QString dateNow = entryValue(QStringLiteral("DateTrans"));
            if (datePending_ && dateNow != dateRead && us::parseDate(dateNow) != DTPicker3->value())
                typedOver.append({QStringLiteral("Date"), dateNow});
            ui::showSaveFailure(*write.error(), typedOver);
            return false;
        }
        // A held lock or a value the column cannot hold leaves the lines
        // typed, editable and pending too: the next save stores what is shown.
        showLocked(*write.error());
        return false;
    }
}

bool frmGeneralJournal::deletedPending() const
{
    return entryDeleted_ || (lines_.isOpen() && !lines_.removedRows().isEmpty());
}

bool frmGeneralJournal::entryGoneElsewhere(const QString& docRef)
{
    try {
        return entryDeletedSince(conn_, docRef);
    } catch (const data::DataError&) {
        return false; // unreadable now: the next save meets the same change
    }
}

bool frmGeneralJournal::entryDeletedElsewhere(const QString& docRef)
{
    switch (ui::askStoreAgain(QStringLiteral("Journal entry ") + docRef)) {
    case ui::StoreAgain::Cancel:
        // Kept on show unsaved: every way out asks this again.
        refused_ = entryDeleted_ = true;
        return false;
    case ui::StoreAgain::No:
        letDeletedEntryGo();
        return true;
    case ui::StoreAgain::Yes:
        break;
    }
    // Every line shown, as shown (what was typed on top), whatever the set
    // knows of each: the entry as the user sees it.
    const auto text = [this](int row, const char* column) {
        const QVariant v = lines_.valueAt(row, lines_.fieldIndex(QLatin1String(column)));
        return v.isNull() ? QStringLiteral(" ") : v.toString();
    };
    QList<JournalRow> rows;
    for (int r = 0; r < lines_.recordCount(); ++r)
        rows.append({text(r, "strNumber"), text(r, "DateSort"), text(r, "DateTrans"), docRef,
                     text(r, "Description"), text(r, "Explanation"), text(r, "AmountSort"), text(r, "Amount")});
    QString stored;
    try {
        stored = storeEntryAgain(conn_, docRef, rows);
    } catch (const data::DataError& e) {
        // Nothing stored: all of it stays shown and pending, and the next
        // save asks again.
        refused_ = true;
        showLocked(e);
        return false;
    }
    const int line = lines_.currentRow();
    LabelDocRef->setCaption(stored);
    LoadJournalLines();
    if (line >= 0 && line < lines_.recordCount()) {
        lines_.setCurrentRow(line);
        showCurrentLine();
    }
    RefreshJournalList();
    selectListedEntry(stored);
    if (stored != docRef)
        ui::msgBox(QStringLiteral("Journal entry %1 was taken by another entry meanwhile.\r\n"
                                  "This entry was stored again as %2.")
                       .arg(docRef, stored),
                   ui::vbOKOnly + ui::vbInformation, QStringLiteral("Number Changed"));
    return true;
}

void frmGeneralJournal::takeTypedEntryBoxes()
{
    // The entry's date and explanation typed and not left yet are the
    // user's as much as the ones left: every save (a close's among them)
    // takes them, as leaving their box would.
    QWidget* focus = QApplication::focusWidget();
    if (!fieldChanged_ || !focus)
        return;
    if (focus == TextExplanation || TextExplanation->isAncestorOf(focus))
        explanationPending_ = true;
    else if (focus == DTPicker3 || DTPicker3->isAncestorOf(focus))
        datePending_ = true;
}

int frmGeneralJournal::newLines() const
{
    int added = 0;
    for (int r = 0; r < lines_.recordCount(); ++r)
        if (lines_.statusAt(r) == data::RowStatus::New)
            ++added;
    return added;
}

void frmGeneralJournal::letListedEntryGo(const QString& docRef)
{
    lines_.close();
    LabelDocRef->setCaption(QString());
    showCurrentLine();
    connectLinesGrid();
    RefreshJournalList();
    selectTabFromCode(0);
    showPage(FrameList);
    ui::msgBox(QStringLiteral("Journal entry %1 was deleted at another workstation.\r\n"
                              "The list is read again as stored now.")
                   .arg(docRef),
               ui::vbOKOnly + ui::vbExclamation, ui::kDataEditSaveTitle);
}

void frmGeneralJournal::letDeletedEntryGo()
{
    // Nothing of it is stored, nor shown to be edited on: what was typed
    // into it goes with it, and the list shows it gone.
    unsavedEdits().drop();
    lines_.close();
    lockUnreadEntry();
    balanceCheckDue_ = false;
    LabelDocRef->setCaption(QString());
    showCurrentLine();
    connectLinesGrid();
    RefreshJournalList();
}

void frmGeneralJournal::followStoredEntry()
{
    // Lines stored or changed there since come in, each with what was typed
    // into it here on top.
    try {
        lines_.rereadKeepingEdits();
    } catch (const data::DataError&) {
        // unreadable now: the next save meets the same change
    }
    showCurrentLine();
    // The entry's boxes left alone show it as stored now; one being typed
    // into keeps what is typed.
    if (!explanationPending_ && !TextExplanation->isUnchecked()) {
        TextExplanation->setText(entryValue(QStringLiteral("Explanation")));
        if (TextExplanation->hasFocus())
            TextExplanation->selectAllText();
    }
    if (!datePending_)
        if (const auto date = us::parseDate(entryValue(QStringLiteral("DateTrans"))))
            DTPicker3->setValue(*date);
    fieldChanged_ = false;
}

QString frmGeneralJournal::entryValue(const QString& column) const
{
    if (!lines_.isOpen() || lines_.recordCount() == 0)
        return {};
    return lines_.originalValueAt(0, lines_.fieldIndex(column)).toString();
}

std::optional<forms::PostingRefusal> frmGeneralJournal::lineRefusal() const
{
    if (!lines_.isOpen())
        return std::nullopt;
    const int amount = lines_.fieldIndex(QStringLiteral("Amount"));
    const int account = lines_.fieldIndex(QStringLiteral("Description"));
    QStringList amounts, accounts;
    for (int r = 0; r < lines_.recordCount(); ++r) {
        amounts << lines_.valueAt(r, amount).toString();
        accounts << lines_.valueAt(r, account).toString();
    }
    return forms::postingRefusal(forms::postingRows(amounts, accounts, QStringLiteral("Line")),
                                 [this](const QString& text) { return app::namesAccount(text, accountLines_); });
}

bool frmGeneralJournal::refuseLineWithoutAccount()
{
    const auto refusal = lineRefusal();
    if (!refusal)
        return false;
    const int r = refusal->row;
    // What the one key or click that was told sets going is refused with it.
    if (toldNoAccount_->told())
        return true;
    toldNoAccount_->setTold();
    ui::msgBox(refusal->message, ui::vbOKOnly + ui::vbExclamation, GeneralJournalTitle);
    // To that line's account box; the box left on the way saves nothing
    // more, the lines staying pending for the next save.
    fieldChanged_ = false;
    lines_.setCurrentRow(r);
    showCurrentLine();
    // The box may hold the focus already, for another line: what a refused
    // text there gives way to is this line's account.
    rememberedAccount_ = ComboChartofAccounts->text();
    ComboChartofAccounts->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmGeneralJournal::holdLineWithoutAccount()
{
    writeBoundFields();
    // Nothing typed: another line may be shown, the one to mend among them.
    if (!lines_.hasPendingChanges() && !explanationPending_ && !datePending_)
        return false;
    return refuseLineWithoutAccount();
}

bool frmGeneralJournal::eventFilter(QObject* watched, QEvent* event)
{
    // A click on another line leaves the one being edited: not while a line
    // lacks its account.
    if (watched == DataGrid2->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && holdLineWithoutAccount())
        return true;
    return ui::Form::eventFilter(watched, event);
}

void frmGeneralJournal::UnlockJournalEntry()
{
    for (ui::TextBox* t : {TextExplanation, TextAmount}) {
        t->setLocked(false);
        ui::setBackColor(t, ui::SysColor::Window);
    }
    ComboChartofAccounts->setLocked(false);
    ui::setBackColor(ComboChartofAccounts, ui::SysColor::Window);
    for (QWidget* w : std::initializer_list<QWidget*>{OptionIncrease, OptionDecrease, CommandNew2,
                                                     CommandDelete2, DTPicker3})
        w->setEnabled(true);
}

void frmGeneralJournal::lockUnreadEntry()
{
    for (ui::TextBox* t : {TextExplanation, TextAmount}) {
        t->setLocked(true);
        ui::setBackColor(t, ui::SysColor::ThreeDLight);
    }
    ComboChartofAccounts->setLocked(true);
    ui::setBackColor(ComboChartofAccounts, ui::SysColor::ThreeDLight);
    for (QWidget* w : std::initializer_list<QWidget*>{OptionIncrease, OptionDecrease, CommandNew2,
                                                     CommandDelete2, DTPicker3})
        w->setEnabled(false);
}

void frmGeneralJournal::lockLineBoxes(bool locked)
{
    for (ui::TextBox* t : {TextExplanation, TextAmount}) {
        t->setLocked(locked);
        ui::setBackColor(t, locked ? ui::SysColor::ThreeDLight : ui::SysColor::Window);
    }
    ComboChartofAccounts->setLocked(locked);
    ui::setBackColor(ComboChartofAccounts, locked ? ui::SysColor::ThreeDLight : ui::SysColor::Window);
    for (QWidget* w : std::initializer_list<QWidget*>{OptionIncrease, OptionDecrease, CommandDelete2, DTPicker3})
        w->setEnabled(!locked);
}

void frmGeneralJournal::CommandNew2_Click()
{
    // The shown line is written with the new one: its amount must pass first.
    if (!lines_.isOpen() || !ui::ValidateFilter::validateWindow(this))
        return;
    writeBoundFields();
    if (refuseLineWithoutAccount())
        return;
    ui::WaitCursor wait;
    QString rowNumber;
    try {
        rowNumber = nextRowNumber(readRowNumbers(conn_));
    } catch (const data::DataError& e) {
        showLocked(e);
        return;
    }
    writeBoundFields();
    const JournalRow row = newLineRow(rowNumber, LabelDocRef->caption(), DTPicker3->value(),
                                      TextExplanation->text());
    auto put = [this](const char* name, const QString& value) {
        lines_.setValue(QString::fromLatin1(name), value.isNull() ? QVariant() : QVariant(value));
    };
    showingLine_ = true; // the controls follow once the row is complete
    lines_.addNew();
    put("strNumber", row.strNumber);
    put("DateSort", row.DateSort);
    put("DateTrans", row.DateTrans);
    put("DocRef", row.DocRef);
    put("Description", row.Description);
    put("Explanation", row.Explanation);
    put("AmountSort", row.AmountSort);
    put("Amount", row.Amount);
    lines_.update();
    showingLine_ = false;
    showCurrentLine();
    if (SaveJournalLines()) {
        LoadJournalLines();
        if (lines_.recordCount() > 0)
            lines_.moveLast();
    }
}

void frmGeneralJournal::CommandDelete2_Click()
{
    if (ui::msgBox(deleteLineQuestion(), ui::vbOKCancel + ui::vbExclamation,
                   QStringLiteral("General Journal Entry"))
        != ui::vbOK)
        return;
    if (!lines_.isOpen() || lines_.currentRow() < 0)
        return;
    // What else waits is stored first, so that a refused delete is taken
    // back alone.
    if ((refused_ || explanationPending_ || datePending_ || lines_.hasPendingChanges()) && !SaveJournalLines())
        return;
    // The line as shown: changed elsewhere since, it is shown as stored now
    // and asked about again.
    ui::deleteAsSeen(QStringLiteral("line"), [this] { return deleteShownLine(); });
}

bool frmGeneralJournal::deleteShownLine()
{
    if (lines_.currentRow() < 0)
        return false;
    const data::Recordset::Bookmark deleted = lines_.bookmark();
    lines_.deleteCurrent();
    forms::DocumentTransaction write(conn_);
    write.rows(lines_);
    const forms::WriteOutcome outcome = write.commit();
    const bool shown = outcome != forms::WriteOutcome::Stored && lines_.undelete(deleted);
    if (outcome == forms::WriteOutcome::Stored && lines_.recordCount() == 0)
        emptiedHere_ = true;
    if (outcome == forms::WriteOutcome::ChangedElsewhere && shown) {
        showCurrentLine();
        return true;
    }
    if (!shown) {
        lines_.moveNext();
        if (lines_.isEOF() && lines_.recordCount() > 0)
            lines_.moveLast();
    }
    showCurrentLine();
    if (outcome == forms::WriteOutcome::ChangedElsewhere)
        ui::msgBox(ui::deletedAlreadyText(QStringLiteral("line")), ui::vbOKOnly + ui::vbExclamation,
                   ui::kDataEditSaveTitle);
    else if (outcome != forms::WriteOutcome::Stored)
        showLocked(*write.error());
    return false;
}

// ---- Fields ---------------------------------------------------------------------

void frmGeneralJournal::DTPicker3_LostFocus()
{
    // The entry's date goes with its lines; refused, it stays pending.
    if (fieldChanged_)
        datePending_ = true;
    fieldChanged_ = false;
    if (datePending_ || storeAtNextLeave_)
        SaveJournalLines();
}

void frmGeneralJournal::TextExplanation_Validate(bool& cancel)
{
    (void)cancel;
    if (TextExplanation->text() != kBlank)
        TextExplanation->setText(cleanExplanation(TextExplanation->text()));
}

void frmGeneralJournal::TextExplanation_LostFocus()
{
    // The explanation goes with the lines; refused, it stays pending.
    if (fieldChanged_)
        explanationPending_ = true;
    fieldChanged_ = false;
    if (explanationPending_ || storeAtNextLeave_)
        SaveJournalLines();
}

void frmGeneralJournal::ComboChartofAccounts_Click()
{
    if (!app::accountNamedBy(ComboChartofAccounts->text(), accountLines_)) {
        ui::msgBox(InvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, GeneralJournalTitle);
        ComboChartofAccounts->setText(rememberedAccount_);
        return;
    }
    // Leaving the box saves again, unless the line refusal has just taken
    // the focus to the line to mend.
    if (SaveJournalLines() || !lineRefusal())
        fieldChanged_ = true;
}

void frmGeneralJournal::ComboChartofAccounts_Validate(bool& cancel)
{
    // No account yet: the keys may still go back to the date or the
    // explanation. A line with an amount and no account is refused when it
    // is written, not here; so is the account a line already holds that the
    // chart lacks, which the box must let the user take elsewhere.
    if (ComboChartofAccounts->text().trimmed().isEmpty())
        return;
    // The text the line holds, naming its account in words of its own,
    // is kept as it is when the box is only passed through.
    const std::optional<QString> account = app::accountToKeep(
        ComboChartofAccounts->text(), showsLinesAccount() ? ComboChartofAccounts->text() : QString(), accountLines_);
    if (!account && !showsLinesAccount()) {
        ui::msgBox(InvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, GeneralJournalTitle);
        ComboChartofAccounts->setText(rememberedAccount_);
        cancel = true;
        return;
    }
    // Stored as the chart writes it, whatever the letter case typed.
    if (account) {
        const QString fitted = fittedAccountText(*account);
        if (fitted != ComboChartofAccounts->text())
            ComboChartofAccounts->setText(fitted);
    }
    if (closing_)
        return;
    const bool edited = fieldChanged_;
    // An edit refused for a line the chart cannot post keeps the focus in
    // the account box, now on that line; left again unedited, it lets go.
    if ((edited || storeAtNextLeave_) && !SaveJournalLines() && edited && lineRefusal())
        cancel = true;
}

bool frmGeneralJournal::showsLinesAccount() const
{
    return lines_.isOpen() && lines_.currentRow() >= 0
           && lines_.status() != data::RowStatus::Deleted
           && ComboChartofAccounts->text() == lines_.field(QStringLiteral("Description"));
}

void frmGeneralJournal::TextAmount_Change()
{
    if (!showingLine_)
        fieldChanged_ = true;
    if (const auto value = amountValue(TextAmount->text())) {
        if (*value >= Money{})
            OptionIncrease->setValue(true);
        else
            OptionDecrease->setValue(true);
    }
}

void frmGeneralJournal::TextAmount_Validate(bool& cancel)
{
    if (TextAmount->text() == kBlank)
        return;
    const AmountCheck check = checkAmountBox(TextAmount->text());
    TextAmount->setText(check.text);
    if (!check.valid) {
        cancel = true;
        ui::msgBox(check.message, ui::vbOKOnly + ui::vbExclamation, check.title);
        return;
    }
    if (check.numeric)
        SetAmountSort();
}

void frmGeneralJournal::TextAmount_LostFocus()
{
    if (std::exchange(fieldChanged_, false) || storeAtNextLeave_)
        SaveJournalLines();
}

void frmGeneralJournal::SetAmountSort()
{
    if (!lines_.isOpen() || lines_.currentRow() < 0)
        return;
    if (const auto value = amountValue(TextAmount->text()))
        lines_.setField(QStringLiteral("AmountSort"), amountSortText(*value));
}

void frmGeneralJournal::OptionIncrease_Click()
{
    if (const auto v = withSign(TextAmount->text(), true)) {
        TextAmount->setText(amountText(*v));
        SetAmountSort();
        SaveJournalLines();
    }
}

void frmGeneralJournal::OptionDecrease_Click()
{
    if (const auto v = withSign(TextAmount->text(), false)) {
        TextAmount->setText(amountText(*v));
        SetAmountSort();
        SaveJournalLines();
    }
}

Money frmGeneralJournal::CheckJournalBalance()
{
    if (!lines_.isOpen())
        return {};
    writeBoundFields();
    QList<BalanceLine> lines;
    const int description = lines_.fieldIndex(QStringLiteral("Description"));
    const int amount = lines_.fieldIndex(QStringLiteral("Amount"));
    for (int r = 0; r < lines_.recordCount(); ++r)
        lines.append({lines_.valueAt(r, description).toString(), lines_.valueAt(r, amount).toString()});
    const BalanceResult result = checkJournalBalance(lines, accountChart());
    if (lines_.recordCount() > 0)
        lines_.moveFirst();
    const QString warning = result.warning();
    if (!warning.isEmpty())
        ui::msgBox(warning, ui::vbOKOnly + ui::vbCritical, BalanceWarningTitle);
    return result.imbalance;
}

// Yes to the closing question: stored, the entry must still balance to go.
bool frmGeneralJournal::saveRefusedEdits()
{
    if (!SaveJournalLines())
        return false;
    return !closeChecksBalance() || balancesKeepingLine();
}

// No to the closing question: the entry as stored, and the window goes
// whether that balances or not.
void frmGeneralJournal::discardRefusedEdits()
{
    Form::discardRefusedEdits();
    goesAsStored_ = true;
}

void frmGeneralJournal::registerUnsavedEdits()
{
    // The sort text follows the amount: one a check tidied is no edit.
    lines_.setWorkedOut({QStringLiteral("AmountSort")});
    ui::UnsavedEdits& edits = unsavedEdits();
    // A box typed into and not written yet (the entry's date or
    // explanation, the line's account or amount), and what a refused save
    // keeps aside for the next: the lines take them as they are written.
    edits.addPart([this] { return fieldChanged_ || explanationPending_ || datePending_ || lineBoxesEdited(); },
                  [] {});
    edits.addRecordset(&lines_);
    for (bool* mark : {&fieldChanged_, &explanationPending_, &datePending_, &storeAtNextLeave_, &storedAgain_,
                       &entryDeleted_})
        edits.addMark(mark);
    edits.setRefusedMark(&refused_);
    // The entry as stored, the line shown and the box in use kept.
    edits.afterDrop([this] {
        showCurrentLine();
        if (lines_.isOpen() && lines_.recordCount() > 0) {
            TextExplanation->setText(entryValue(QStringLiteral("Explanation")));
            if (const auto date = us::parseDate(entryValue(QStringLiteral("DateTrans"))))
                DTPicker3->setValue(*date);
        }
        rememberedAccount_ = ComboChartofAccounts->text();
    });
}

bool frmGeneralJournal::lineBoxesEdited() const
{
    if (!lines_.isOpen() || lines_.currentRow() < 0 || lines_.status() == data::RowStatus::Deleted)
        return false;
    return ComboChartofAccounts->text() != lines_.field(QStringLiteral("Description"))
           || TextAmount->text() != lines_.field(QStringLiteral("Amount"));
}

// Escape in the entry, past what a box puts back itself, and Edit > Revert
// take a refused edit back: the entry as stored, the line and the box in
// use kept.
void frmGeneralJournal::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier) && refused_
        && FrameEntry->isVisible()) {
        unsavedEdits().drop();
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}

void frmGeneralJournal::editReverted(QWidget* focus)
{
    if (refused_ && focus && FrameEntry->isAncestorOf(focus))
        unsavedEdits().drop();

}

bool frmGeneralJournal::closeChecksBalance() const
{
    return TabStrip1->selectedIndex() == 1 && lines_.isOpen() && !goesAsStored_;
}

bool frmGeneralJournal::balancesKeepingLine()
{
    const int line = lines_.currentRow();
    const bool balances = CheckJournalBalance().isZero();
    if (line >= 0 && line < lines_.recordCount() && line != lines_.currentRow()) {
        lines_.setCurrentRow(line);
        showCurrentLine();
    }
    return balances;
}

void frmGeneralJournal::closeEvent(QCloseEvent* event)
{
    const QScopedValueRollback closing(closing_, true);
    ui::Form::closeEvent(event);
}

void frmGeneralJournal::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    if (!ui::ValidateFilter::validateWindow(this)) {
        cancel = true;
        return;
    }
    const QString docRef = LabelDocRef->caption();
    // An entry or line deleted elsewhere: its own one question, asked by
    // the save; Cancel there keeps the window (Form::closeEvent).
    if (refused_ && deletedPending() && !SaveJournalLines()) {
        cancel = true;
        return;
    }
    // Refused lines are asked about here, in words that say what No leaves
    // stored; No is always a way out.
    const auto askRefused = [&] {
        switch (ui::msgBox(refusedLinesQuestion(docRef, storedLinesBalance(lines_, accountChart()), true),
                           ui::vbYesNoCancel + ui::vbExclamation, ui::kRefusedEditsTitle)) {
        case ui::vbYes:
            cancel = !saveRefusedEdits();
            return;
        case ui::vbNo:
            discardRefusedEdits();
            return;
        default:
            cancel = true;
            return;
        }
    };
    if (refused_) {
        askRefused();
        return;
    }
    // Closed from the entry tab, the entry is checked as shown before
    // anything of it is stored. Not balanced, it is said so and asked.
    // An entry tab that never showed an entry has nothing to test.
    if (closeChecksBalance() && !balancesKeepingLine()) {
        // Nothing waits unsaved: the entry is stored so (its lines are
        // stored as they are left). OK goes and leaves it, Cancel stays.
        if (!hasUnsavedEdits()) {
            if (ui::msgBox(storedUnbalancedQuestion(docRef), ui::vbOKCancel + ui::vbExclamation,
                           kStoredUnbalancedTitle)
                == ui::vbOK)
                goesAsStored_ = true;
            else
                cancel = true;
            return;
        }
        // Typed and not stored yet: Yes stores it and checks again (the
        // window stays while it does not balance), No goes with the entry
        // as stored, nothing typed here kept, Cancel stays with all of it
        // on show, the line and the box in use too.
        switch (ui::msgBox(unsavedUnbalancedQuestion(docRef, storedLinesBalance(lines_, accountChart())),
                           ui::vbYesNoCancel + ui::vbExclamation, ui::kRefusedEditsTitle)) {
        case ui::vbYes:
            toldNoAccount_->forget();
            if (!SaveJournalLines()) {
                cancel = true;
                return;
            }
            // Stored: the box still in use waits for nothing more, and the
            // next close asks no longer about changes not saved.
            fieldChanged_ = false;
            cancel = !balancesKeepingLine();
            return;
        case ui::vbNo:
            unsavedEdits().drop();
            goesAsStored_ = true;
            return;
        default:
            cancel = true;
            return;
        }
    }
    // What waits is stored as it goes; refused (said), the same question
    // as after any refused save: the typing is never dropped unasked.
    if (hasUnsavedEdits() && !SaveJournalLines() && refused_ && !deletedPending())
        askRefused();
}

} // namespace qm::ledger
