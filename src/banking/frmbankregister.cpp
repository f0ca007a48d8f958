#include "banking/frmbankregister.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QSet>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <utility>

#include "app/accountentry.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "app/mdimain.h"
#include "app/scramble.h"
#include "banking/bankrules.h"
#include "banking/bankstore.h"
#include "banking/banktext.h"
#include "banking/bankwrite.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpaydep.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankundeposited.h"
#include "forms/documenttransaction.h"
#include "forms/periods.h"
#include "forms/periodspicker.h"
#include "forms/toldonce.h"
#include "platform/aside.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/inputonly.h"
#include "platform/savefailure.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "platform/validate.h"
#include "print/companyname.h"
#include "print/frmrtf.h"

namespace qm::banking {

namespace {

const QString AccountSettingsFile = QStringLiteral("LXZ2WDNI.dat");
constexpr int ReconcileColumn = 16;

struct GridColumn {
    const char* field;
    const char* caption;
    int width;
    Qt::Alignment alignment;
};

const GridColumn ShownColumns[] = {
    {"DateTrans", "Date", 800, Qt::AlignLeft},      {"NumberTrans", "Number", 800, Qt::AlignLeft},
    {"Payee", "Payee", 2650, Qt::AlignLeft},        {"Reconcile", "R", 400, Qt::AlignHCenter},
    {"Payment", "Payment", 1200, Qt::AlignRight},   {"Deposit", "Deposit", 1200, Qt::AlignRight},
    {"Balance", "Balance", 1200, Qt::AlignRight},
};

} // namespace

frmBankRegister::frmBankRegister(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBankRegister"));
    setCaption(QStringLiteral("Bank - Register"));
    Adodc1 = new data::Recordset(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    // The register's unsaved edits: the reconcile marks typed (the cell
    // being typed among them), a refused write's mark, and what the
    // editors it opened hold, which close with it.
    ui::UnsavedEdits& edits = unsavedEdits();
    edits.addPart([this] { return DataGrid1 && DataGrid1->editor() && DataGrid1->isUnchecked(); },
                  [this] {
                      if (DataGrid1)
                          DataGrid1->cancelEdit();
                  });
    edits.addRecordset(Adodc1);
    edits.setRefusedMark(&refused_);
    edits.addPart([this] { return editorsHoldEdits(); },
                  [] {
                      if (ui::hasInstance<frmBankPayment>())
                          ui::instance<frmBankPayment>().dropDocument();
                      if (ui::hasInstance<frmBankDeposit>())
                          ui::instance<frmBankDeposit>().dropDocument();
                  });
    // The running balances are worked out by every bank write: a balance
    // moved elsewhere does not stand in the way of a reconcile mark.
    Adodc1->setWorkedOut({QStringLiteral("Balance")});

    TabStrip1 = new ui::TabStrip(QStringLiteral("TabStrip1"), this);
    TabStrip1->addTab(QStringLiteral("Bank &Register"));
    TabStrip1->addTab(QStringLiteral("&Search"));
    FrameRegister = new ui::Frame(QStringLiteral("FrameRegister"), QString(), this);
    FrameSearch = new ui::Frame(QStringLiteral("FrameSearch"), QString(), this);
    // Only the grid is edited here: the account, period and sort choices, the
    // balance and the search boxes keep the Edit menu off.
    ui::keepEditMenuOff(FrameSearch);

    // Register frame
    ComboAccount = new ui::ComboBox(QStringLiteral("ComboAccount"), ui::ComboBox::DropdownCombo, FrameRegister);
    ComboAccount->setToolTip(QStringLiteral("Select Cash Related Account"));
    ComboTime = new ui::ComboBox(QStringLiteral("ComboTime"), ui::ComboBox::DropdownCombo, FrameRegister);
    ComboTime->setToolTip(QStringLiteral("Select List Transactions or Time Period"));
    DTPicker1 = new ui::DatePicker(QStringLiteral("DTPicker1"), FrameRegister);
    DTPicker2 = new ui::DatePicker(QStringLiteral("DTPicker2"), FrameRegister);
    ComboSort = new ui::ComboBox(QStringLiteral("ComboSort"), ui::ComboBox::DropdownCombo, FrameRegister);
    ComboSort->setToolTip(QStringLiteral("Sort Transactions by Date, Payee, etc."));
    DataGrid1 = new ui::DataGrid(QStringLiteral("DataGrid1"), FrameRegister);
    DataGrid1->setRecordset(Adodc1);
    DataGrid1->viewport()->installEventFilter(this);
    marksFailed_ = new forms::ToldOnce(this);
    LabelRecordCount = new ui::Label(QStringLiteral("LabelRecordCount"), QString(), FrameRegister);
    LabelstrNumber = new ui::Label(QStringLiteral("LabelstrNumber"), QString(), FrameRegister);
    LabelstrNumber->hide();
    LabelDateTrans = new ui::Label(QStringLiteral("LabelDateTrans"), QString(), FrameRegister);
    TextBalance = new ui::TextBox(QStringLiteral("TextBalance"), FrameRegister);
    TextBalance->setLocked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboAccount, ComboTime, ComboSort, TextBalance})
        ui::keepEditMenuOff(w);
    TextBalance->setAlignment(Qt::AlignRight);
    TextBalance->setMinimumWidth(ui::textWidth(TextBalance->font(), QStringLiteral("(99,999,999.99)")));
    ListNew = new ui::ListBox(QStringLiteral("ListNew"), false, FrameRegister);
    ListNew->setPickList(true);
    // Apart from the New button it opens under.
    ListNew->setAccessibleName(QStringLiteral("New Payment or Deposit"));
    CommandNew = new ui::CommandButton(QStringLiteral("CommandNew"), QStringLiteral("&New"), FrameRegister);
    CommandNew->setToolTipText(QStringLiteral("Create New File"));
    CommandDelete = new ui::CommandButton(QStringLiteral("CommandDelete"), QStringLiteral("&Delete"), FrameRegister);
    CommandDelete->setToolTipText(QStringLiteral("Delete Selected File"));
    // No access key: Alt+P is the Payroll menu's.
    CommandPrint = new ui::CommandButton(QStringLiteral("CommandPrint"), QStringLiteral("Print"), FrameRegister);
    CommandPrint->setToolTipText(QStringLiteral("Print List of Transactions"));
    CommandFirst = new ui::CommandButton(QStringLiteral("CommandFirst"), QStringLiteral("|<"), FrameRegister);
    CommandFirst->setToolTipText(QStringLiteral("Move First"));
    CommandPrev = new ui::CommandButton(QStringLiteral("CommandPrev"), QStringLiteral("<"), FrameRegister);
    CommandPrev->setToolTipText(QStringLiteral("Move Previous"));
    CommandNext = new ui::CommandButton(QStringLiteral("CommandNext"), QStringLiteral(">"), FrameRegister);
    CommandNext->setToolTipText(QStringLiteral("Move Next"));
    CommandLast = new ui::CommandButton(QStringLiteral("CommandLast"), QStringLiteral(">|"), FrameRegister);
    CommandLast->setToolTipText(QStringLiteral("Move Last"));

    // The boxes without a caption are read by what they choose.
    ComboAccount->setAccessibleName(QStringLiteral("Account"));
    ComboTime->setAccessibleName(QStringLiteral("Period"));
    auto* top = new QHBoxLayout;
    top->addWidget(ComboAccount, 3);
    top->addWidget(ComboTime, 2);
    auto labelled = [&](const char* name, const char* caption, QWidget* box, int stretch) {
        top->addWidget(ui::labelFor(box, QString::fromLatin1(name), QString::fromLatin1(caption), FrameRegister));
        top->addWidget(box, stretch);
    };
    labelled("LabelFrom", "&From:", DTPicker1, 0);
    labelled("LabelTo", "&To:", DTPicker2, 0);
    labelled("LabelSort", "&Sort by", ComboSort, 1);
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{CommandFirst, CommandPrev, CommandNext, CommandLast,
                                                      LabelRecordCount, LabelDateTrans, CommandNew, CommandDelete,
                                                      CommandPrint})
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addWidget(
        ui::labelFor(TextBalance, QStringLiteral("LabelBalance"), QStringLiteral("Ending Balance"), FrameRegister));
    bottom->addWidget(TextBalance);
    auto* reg = new QVBoxLayout(FrameRegister);
    reg->addLayout(top);
    reg->addWidget(DataGrid1, 1);
    reg->addWidget(ListNew);
    reg->addLayout(bottom);
    ListNew->setMaximumHeight(40);

    // Search frame
    ComboAccountSearch = new ui::ComboBox(QStringLiteral("ComboAccountSearch"), ui::ComboBox::DropdownCombo, FrameSearch);
    ComboAccountSearch->setToolTip(QStringLiteral("Select Cash Related Account"));
    TextNumberTransSearch = new ui::TextBox(QStringLiteral("TextNumberTransSearch"), FrameSearch);
    TextNumberTransSearch->setToolTip(QStringLiteral("Transaction Number"));
    ComboPayeeSearch = new ui::ComboBox(QStringLiteral("ComboPayeeSearch"), ui::ComboBox::DropdownCombo, FrameSearch);
    ComboPayeeSearch->setToolTip(QStringLiteral("Person/Vendor payment is made to."));
    TextAddress1Search = new ui::TextBox(QStringLiteral("TextAddress1Search"), FrameSearch);
    TextAddress2Search = new ui::TextBox(QStringLiteral("TextAddress2Search"), FrameSearch);
    TextCitySearch = new ui::TextBox(QStringLiteral("TextCitySearch"), FrameSearch);
    TextStateProvinceSearch = new ui::TextBox(QStringLiteral("TextStateProvinceSearch"), FrameSearch);
    TextPostalCodeSearch = new ui::TextBox(QStringLiteral("TextPostalCodeSearch"), FrameSearch);
    ComboChartofAccountsSearch =
        new ui::ComboBox(QStringLiteral("ComboChartofAccountsSearch"), ui::ComboBox::DropdownCombo, FrameSearch);
    // The chart's type and category headings are shown, never picked.
    ComboChartofAccountsSearch->setPickable(app::isAccountText);
    TextNotesSearch = new ui::TextBox(QStringLiteral("TextNotesSearch"), FrameSearch);
    ComboTimeSearch = new ui::ComboBox(QStringLiteral("ComboTimeSearch"), ui::ComboBox::DropdownCombo, FrameSearch);
    ComboTimeSearch->setToolTip(QStringLiteral("Select Time Period"));
    DTPicker1Search = new ui::DatePicker(QStringLiteral("DTPicker1Search"), FrameSearch);
    DTPicker2Search = new ui::DatePicker(QStringLiteral("DTPicker2Search"), FrameSearch);
    CommandSearch = new ui::CommandButton(QStringLiteral("CommandSearch"), QStringLiteral("&Search"), FrameSearch);

    auto* form = new QGridLayout(FrameSearch);
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("Account"), ComboAccountSearch},   {QStringLiteral("Number"), TextNumberTransSearch},
        {QStringLiteral("Payee"), ComboPayeeSearch},       {QStringLiteral("Address"), TextAddress1Search},
        {QString(), TextAddress2Search},                   {QStringLiteral("City"), TextCitySearch},
        {QStringLiteral("State"), TextStateProvinceSearch}, {QStringLiteral("Postal Code"), TextPostalCodeSearch},
        {QStringLiteral("Chart of Accounts"), ComboChartofAccountsSearch}, {QStringLiteral("Note"), TextNotesSearch},
        {QStringLiteral("Period"), ComboTimeSearch},       {QStringLiteral("From:"), DTPicker1Search},
        {QStringLiteral("To:"), DTPicker2Search},
    };
    int r = 0;
    for (const auto& [caption, w] : rows) {
        auto* label = new QLabel(caption, FrameSearch);
        if (!caption.isEmpty())
            ui::setBuddyLabel(label, w);
        form->addWidget(label, r, 0);
        form->addWidget(w, r, 1);
        ++r;
    }
    TextAddress2Search->setAccessibleName(QStringLiteral("Address 2"));
    TextAddress1Search->setAccessibleName(QStringLiteral("Address 1"));
    form->addWidget(CommandSearch, r, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1);
    layout->addWidget(FrameRegister, 1);
    layout->addWidget(FrameSearch, 1);
    FrameSearch->hide();
    setClientSizeTwips(9600, 6400);

    // Events
    connect(CommandNew, &ui::CommandButton::Click, this, &frmBankRegister::CommandNew_Click);
    connect(ListNew, &ui::ListBox::Click, this, &frmBankRegister::ListNew_Click);
    connect(CommandDelete, &ui::CommandButton::Click, this, &frmBankRegister::CommandDelete_Click);
    connect(CommandPrint, &ui::CommandButton::Click, this, &frmBankRegister::CommandPrint_Click);
    connect(CommandSearch, &ui::CommandButton::Click, this, &frmBankRegister::CommandSearch_Click);
    connect(CommandFirst, &ui::CommandButton::Click, this, &frmBankRegister::CommandFirst_Click);
    connect(CommandPrev, &ui::CommandButton::Click, this, &frmBankRegister::CommandPrev_Click);
    connect(CommandNext, &ui::CommandButton::Click, this, &frmBankRegister::CommandNext_Click);
    connect(CommandLast, &ui::CommandButton::Click, this, &frmBankRegister::CommandLast_Click);
    connect(DataGrid1, &ui::DataGrid::DblClick, this, &frmBankRegister::DataGrid1_DblClick);
    connect(ComboAccount, &ui::ComboBox::Click, this, &frmBankRegister::ComboAccount_Click);
    connect(ComboAccount, &ui::ComboBox::Validate, this, &frmBankRegister::ComboAccount_Validate);
    connect(ComboAccount, &ui::ComboBox::GotFocus, ListNew, &QWidget::hide);
    connect(ComboSort, &ui::ComboBox::Click, this, &frmBankRegister::ComboSort_Click);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboTime, ComboSort})
        connect(static_cast<ui::ComboBox*>(w), &ui::ComboBox::GotFocus, ListNew, &QWidget::hide);
    for (ui::DatePicker* p : {DTPicker1, DTPicker2})
        connect(p, &ui::DatePicker::GotFocus, ListNew, &QWidget::hide);
    connect(TabStrip1, &ui::TabStrip::Click, this, &frmBankRegister::TabStrip1_Click);

    // The grid: only the reconcile column ever takes typing.
    connect(DataGrid1, &ui::DataGrid::Change, this, [this] {
        if (DataGrid1->col() != ReconcileColumn)
            return;
        QLineEdit* editor = DataGrid1->editor();
        const QString text = editor ? editor->text() : DataGrid1->text();
        if (!text.isEmpty() && text != QLatin1String(" ") && text != QLatin1String("R")) {
            if (editor) {
                editor->setText(QStringLiteral("R"));
                editor->setCursorPosition(1);
            } else {
                DataGrid1->setText(QStringLiteral("R"));
            }
        }
    });
    connect(DataGrid1, &ui::DataGrid::RowColChange, this, [this](int lastRow, int lastCol) {
        // A mark typed on the row left is stored as another row is reached.
        if (!deleting_ && lastRow >= 0 && lastRow != DataGrid1->row() && Adodc1->hasPendingChanges())
            ADODB_ErrorSave();
        if (lastCol < 1 || !onRow())
            return;
        if (DataGrid1->col() == ReconcileColumn) {
            ui::setBackColor(DataGrid1, ui::SysColor::Window);
            DataGrid1->setAllowUpdate(true);
        } else {
            ui::setBackColor(DataGrid1, ui::SysColor::ThreeDHighlight);
            DataGrid1->setAllowUpdate(false);
        }
    });
    // A mark typed and left by a click anywhere else (another box, another
    // window) is stored as its cell's edit ends, the grid no longer holding
    // the focus.
    connect(DataGrid1, &ui::DataGrid::AfterColEdit, this, [this] {
        const QWidget* focus = QApplication::focusWidget();
        if (focus != DataGrid1 && !(focus && DataGrid1->isAncestorOf(focus)) && Adodc1->hasPendingChanges()
            && !QApplication::activeModalWidget() && !ui::Dialogs::isShowing())
            ADODB_ErrorSave();
    });
    // The list come to from elsewhere stores what the editors hold; the
    // focus back from its own cell editor (an edit ended, or put back by
    // Edit > Revert) is no coming to it and stores nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        focusInList_ = now && (now == DataGrid1 || DataGrid1->isAncestorOf(now));
    });
    connect(DataGrid1, &ui::DataGrid::GotFocus, this, [this] {
        ListNew->hide();
        if (!focusInList_)
            SaveFormData();
    });
    connect(DataGrid1, &ui::DataGrid::LostFocus, this, [this] {
        if (Adodc1->hasPendingChanges())
            ADODB_ErrorSave();
    });

    connect(Adodc1, &data::Recordset::currentRowChanged, this, [this] { LabelstrNumber_Change(); });

    // Search boxes are cleaned when left.
    for (ui::TextBox* box : {TextNumberTransSearch, TextAddress1Search, TextAddress2Search, TextCitySearch,
                             TextStateProvinceSearch, TextPostalCodeSearch, TextNotesSearch}) {
        connect(box, &ui::TextBox::GotFocus, box, [box] { box->selectAllText(); });
        connect(box, &ui::TextBox::Validate, box, [box](bool&) {
            if (box->text().isEmpty())
                return;
            QString t = box->text();
            app::FilterText(t);
            box->setText(t);
        });
    }
    for (ui::ComboBox* box : {ComboAccountSearch, ComboPayeeSearch, ComboChartofAccountsSearch}) {
        connect(box, &ui::ComboBox::Validate, box, [box](bool&) {
            if (box->text().isEmpty())
                return;
            QString t = box->text();
            app::FilterText(t);
            box->setText(t);
        });
    }
    connect(ComboAccountSearch, &ui::ComboBox::Click, this, [this] {
        QString t = ComboAccountSearch->text();
        if (!t.isEmpty()) {
            app::FilterText(t);
            ComboAccountSearch->setText(t);
        }
    });
}

frmBankRegister::~frmBankRegister() = default;

// ---- Loading ----------------------------------------------------------------------

void frmBankRegister::Form_Load()
{
    ui::WaitCursor wait;
    connection_ = data::Connection::open(app::MDIMain::instance().ConnectString);

    ListNew->hide();
    ListNew->clear();
    ListNew->addItem(QStringLiteral("Payment"));
    ListNew->addItem(QStringLiteral("Deposit"));

    ComboSort->clear();
    ComboSort->addItems({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Payee"),
                         QStringLiteral("Reconcile"), QStringLiteral("Amount")});
    ComboSort->setText(QStringLiteral("Date"));

    period_ = new forms::PeriodPicker(ComboTime, DTPicker1, DTPicker2, forms::standardPresets(), this);
    periodSearch_ = new forms::PeriodPicker(ComboTimeSearch, DTPicker1Search, DTPicker2Search,
                                             forms::standardPresets(), this);
    connect(period_, &forms::PeriodPicker::Chosen, this, &frmBankRegister::ComboTime_Click);
    connect(period_, &forms::PeriodPicker::HandChanged, this, [this](int which) {
        ComboTime->setText(forms::preset::ListTransactions);
        ComboTimeSearch->setText(forms::preset::ListTransactions);
        if (which == 1)
            DTPicker1Search->setValue(DTPicker1->value());
        else
            DTPicker2Search->setValue(DTPicker2->value());
    });
    connect(periodSearch_, &forms::PeriodPicker::Chosen, this, [this] {
        const QString text = ComboTimeSearch->text();
        if (text == forms::preset::ListTransactions || text == forms::preset::Separator17
            || text == forms::preset::Separator8)
            return;
        DTPicker1->setValue(DTPicker1Search->value());
        DTPicker2->setValue(DTPicker2Search->value());
        ComboTime->setText(text);
    });
    connect(periodSearch_, &forms::PeriodPicker::HandChanged, this, [this](int which) {
        ComboTime->setText(forms::preset::ListTransactions);
        if (which == 1)
            DTPicker1->setValue(DTPicker1Search->value());
        else
            DTPicker2->setValue(DTPicker2Search->value());
    });

    ComboChartofAccountsSearch->clear();
    ComboChartofAccountsSearch->setText(QStringLiteral("Chart of Accounts"));
    ComboAccount->clear();
    ComboAccount->setText(QStringLiteral("Account"));
    bankAccounts_.clear();
    for (int i = 1; i <= app::DefaultArrayCount && i < app::DefaultArray.size(); ++i) {
        const app::DefaultRowParts parts = app::splitDefaultRow(app::DefaultArray.at(i));
        if (parts.rest.isEmpty())
            continue;
        const QString entry = parts.rest.section(u'|', 0, 0);
        if (parts.tag == QLatin1String("Payee|")) {
            ComboPayeeSearch->addItem(entry.trimmed());
        } else if (parts.tag == QLatin1String("ChrtAccnts|")) {
            ComboChartofAccountsSearch->addItem(entry);
            if (isBankAccountText(entry)) {
                ComboAccount->addItem(entry);
                ComboAccountSearch->addItem(entry);
                bankAccounts_ += QStringLiteral("|") + entry;
            }
        }
    }

    const QString settings = files::inProgramFolder(AccountSettingsFile);
    if (files::exists(settings)) {
        QString value = files::readLines(settings).value_or(QStringList{}).value(0);
        app::UnscrambleText(value);
        // An account renamed since it was remembered: its rows carry the
        // new text, which lists them.
        QStringList listed;
        for (int i = 0; i < ComboAccount->count(); ++i)
            listed << ComboAccount->itemText(i);
        value = bankAccountNow(value, listed);
        ComboAccount->setText(value);
        ComboAccountSearch->setText(value);
    } else {
        ComboAccount->setText(QStringLiteral("Select Account"));
    }
    listedAccount_ = ComboAccount->text();

    // The balance run at opening writes whatever is stale: every row of an
    // account whose balances were never stored. It runs aside on a
    // connection of its own, so the program stays painted and answering (a
    // lock held elsewhere is waited for there too); the other windows take
    // no keys or clicks until it ends.
    std::optional<BalanceResult> balances;
    std::exception_ptr failure;
    {
        const ui::InputOnlyTo onlyHere(this);
        ui::runAside([&, connectString = app::MDIMain::instance().ConnectString, account = ComboAccount->text()] {
            try {
                data::Connection own = data::Connection::open(connectString);
                balances = storeBalances(own, account);
            } catch (...) {
                failure = std::current_exception();
            }
        });
    }
    try {
        if (failure)
            std::rethrow_exception(failure);
        TextBalance->setText(balances->ending.toMoneyText());
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
    }

    ListData();
    // The keys typed as the window opens go to the register (not to the tab
    // strip that comes first in the round), on its current row's first
    // shown cell: the row comes in on a hidden column, where the arrows
    // move nothing. With no account to list, they go to the account box.
    if (!isBankAccountChosen()) {
        ComboAccount->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const int first = Adodc1->fieldIndex(QLatin1String(ShownColumns[0].field)); first >= 0)
        DataGrid1->setCol(first);
    DataGrid1->setFocus(Qt::OtherFocusReason);
}

// ---- Account, period, sort, tabs ---------------------------------------------------

void frmBankRegister::ComboAccount_Click()
{
    // Another account's list would drop a mark typed on this one.
    if (Adodc1->hasPendingChanges() && !ADODB_ErrorSave()) {
        ComboAccount->setText(listedAccount_);
        return;
    }
    const QString text = ComboAccount->text().trimmed();
    if (text.isEmpty() || !occursIn(bankAccounts_, text)) {
        ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Chart of Accounts"));
        ComboAccount->setText(listedAccount_);
        return;
    }
    // Listed now: leaving the box later lists nothing again.
    listedAccount_ = ComboAccount->text();
    ComboAccountSearch->setText(ComboAccount->text());
    ListData();
    writeAccountSetting();
    if (Adodc1->recordCount() > 0)
        CalculateBalance();
}

void frmBankRegister::ComboAccount_Validate(bool& cancel)
{
    const QString text = ComboAccount->text();
    if (text == listedAccount_)
        return; // the account listed, untouched
    const std::optional<QString> account = app::accountNamedBy(text, bankAccounts_);
    if (!account) {
        ui::msgBox(app::kInvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
        ComboAccount->setText(listedAccount_);
        ComboAccount->lineEdit()->selectAll();
        cancel = true;
        return;
    }
    ComboAccount->setText(*account);
    // Other words for the account listed: shown as the chart writes it,
    // nothing listed again.
    if (*account == listedAccount_.trimmed())
        return;
    ComboAccount_Click();
}

void frmBankRegister::writeAccountSetting()
{
    if (!isBankAccountChosen())
        return;
    QString value = ComboAccount->text().trimmed();
    app::ScrambleText(value);
    const QString path = files::inProgramFolder(AccountSettingsFile);
    files::setNormalAttributes(path);
    files::writeText(path, value);
}

void frmBankRegister::ComboTime_Click()
{
    const QString text = ComboTime->text();
    ComboTimeSearch->setText(text);
    DTPicker1Search->setValue(DTPicker1->value());
    DTPicker2Search->setValue(DTPicker2->value());
    ListData();
}

void frmBankRegister::ComboSort_Click()
{
    ListData();
}

void frmBankRegister::TabStrip1_Click()
{
    ListNew->hide();
    if (TabStrip1->selectedIndex() == 0) {
        FrameSearch->hide();
        FrameRegister->show();
        FrameRegister->zOrder();
    } else {
        ClearSearchFields();
        FrameRegister->hide();
        FrameSearch->show();
        FrameSearch->zOrder();
    }
}

QString frmBankRegister::sortColumn() const
{
    const QString s = ComboSort->text();
    if (s == QLatin1String("Date"))
        return QStringLiteral("DateSort");
    if (s == QLatin1String("Number"))
        return QStringLiteral("NumberTrans");
    if (s == QLatin1String("Payee"))
        return QStringLiteral("Payee");
    if (s == QLatin1String("Reconcile"))
        return QStringLiteral("Reconcile");
    if (s == QLatin1String("Amount"))
        return QStringLiteral("AmountSort");
    return {};
}

void frmBankRegister::ListData()
{
    ui::WaitCursor wait;
    openList(QStringLiteral("BankAccount = ?"), {ComboAccount->text()}, sortColumn());
}

void frmBankRegister::openList(const QString& where, const data::Params& params, const QString& sort)
{
    // A mark typed goes first: the list read again would drop it.
    if (Adodc1->hasPendingChanges())
        ADODB_ErrorSave();
    listSql_ = QStringLiteral("SELECT * FROM BankTrans WHERE (") + where + QStringLiteral(")");
    listParams_ = params;
    const forms::DateCondition period = period_->transactionCondition();
    if (!period.isEmpty()) {
        listSql_ += QStringLiteral(" AND ") + period.sql;
        listParams_ += period.params;
    }
    try {
        Adodc1->open(connection_, listSql_, listParams_);
        Adodc1->setSort(sort);
    } catch (const data::DataError& e) {
        ui::showFailure(e, ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Bank - Register"));
    }
    DataGrid1_Connect();
}

void frmBankRegister::CommandSearch_Click()
{
    ui::WaitCursor wait;
    SearchTerms t;
    t.bankAccount = ComboAccountSearch->text();
    t.numberTrans = TextNumberTransSearch->text();
    t.payee = ComboPayeeSearch->text();
    t.address1 = TextAddress1Search->text();
    t.address2 = TextAddress2Search->text();
    t.city = TextCitySearch->text();
    t.stateProvince = TextStateProvinceSearch->text();
    t.postalCode = TextPostalCodeSearch->text();
    t.account = ComboChartofAccountsSearch->text();
    t.notes = TextNotesSearch->text();
    const SearchCondition c = searchCondition(t);
    openList(c.where, c.params, QStringLiteral("strNumber"));
    TabStrip1->selectTab(0);
    ComboTime->setText(QStringLiteral("Search Results"));
    ClearSearchFields();
}

void frmBankRegister::ClearSearchFields()
{
    for (ui::TextBox* box : {TextNumberTransSearch, TextAddress1Search, TextAddress2Search, TextCitySearch,
                             TextStateProvinceSearch, TextPostalCodeSearch, TextNotesSearch})
        box->setText(QStringLiteral(" "));
    ComboPayeeSearch->setText(QStringLiteral(" "));
    ComboChartofAccountsSearch->setText(QStringLiteral(" "));
}

// ---- Row display -----------------------------------------------------------------

// ---- Row display -----------------------------------------------------------------

bool frmBankRegister::onRow() const
{
    const int pos = Adodc1->isOpen() ? Adodc1->absolutePosition() : -1;
    return pos >= 1 && pos <= Adodc1->recordCount();
}

QString frmBankRegister::currentField(const QString& name) const
{
    return onRow() ? Adodc1->field(name) : QString();
}

void frmBankRegister::writePosition()
{
    const int pos = Adodc1->isOpen() ? Adodc1->absolutePosition() : -1;
    adodcCaption_ = QString::number(pos < 0 ? 0 : pos);
    LabelRecordCount->setCaption(adodcCaption_ + QStringLiteral(" of ")
                                 + QString::number(Adodc1->isOpen() ? Adodc1->recordCount() : 0));
}

void frmBankRegister::DataGrid1_Connect()
{
    ui::RecordsetModel* model = DataGrid1->gridModel();
    for (int c = 0; c < Adodc1->fieldCount(); ++c) {
        model->setColumnHidden(c, true);
        model->setColumnLocked(c, c != ReconcileColumn);
    }
    for (const GridColumn& col : ShownColumns) {
        const int c = Adodc1->fieldIndex(QLatin1String(col.field));
        if (c < 0)
            continue;
        model->setColumnHidden(c, false);
        model->setColumnCaption(c, QLatin1String(col.caption));
        model->setColumnWidthTwips(c, col.width);
        model->setColumnAlignment(c, col.alignment | Qt::AlignVCenter);
    }
    if (Adodc1->recordCount() > 0)
        Adodc1->moveLast();
    ui::setBackColor(DataGrid1, ui::SysColor::ThreeDHighlight);
    DataGrid1->setAllowUpdate(false);
    LabelstrNumber_Change();
}

void frmBankRegister::LabelstrNumber_Change()
{
    const bool row = Adodc1->isOpen() && onRow();
    LabelstrNumber->setCaption(row ? Adodc1->field(QStringLiteral("strNumber")) : QString());
    LabelDateTrans->setCaption(row ? Adodc1->field(QStringLiteral("DateTrans")) : QString());
    // A reconciled row takes no typing until its mark is reached.
    if (row && Adodc1->recordCount() > 0)
        DataGrid1->setAllowUpdate(Adodc1->field(QStringLiteral("Reconcile")) != QLatin1String("R"));
    writePosition();
}

bool frmBankRegister::moveToNumber(const QString& strNumber)
{
    const int col = Adodc1->fieldIndex(QStringLiteral("strNumber"));
    for (int r = 0; r < Adodc1->recordCount(); ++r) {
        if (Adodc1->valueAt(r, col).toString() == strNumber) {
            Adodc1->setCurrentRow(r);
            return true;
        }
    }
    // The row left the list: no row is current, so nothing edits another
    // row by mistake.
    Adodc1->setCurrentRow(-1);
    return false;
}

// ---- Navigation ------------------------------------------------------------------------

void frmBankRegister::CommandFirst_Click()
{
    ListNew->hide();
    // What the editors hold is stored before the register moves on.
    if (!SaveFormData())
        return;
    if (Adodc1->recordCount() > 0)
        Adodc1->moveFirst();
}

void frmBankRegister::CommandPrev_Click()
{
    ListNew->hide();
    if (!SaveFormData())
        return;
    if (Adodc1->recordCount() > 0 && Adodc1->absolutePosition() > 1)
        Adodc1->movePrevious();
}

void frmBankRegister::CommandNext_Click()
{
    ListNew->hide();
    if (!SaveFormData())
        return;
    const int pos = Adodc1->absolutePosition();
    if (Adodc1->recordCount() > 0 && pos >= 1 && pos < Adodc1->recordCount())
        Adodc1->moveNext();
}

void frmBankRegister::CommandLast_Click()
{
    ListNew->hide();
    if (!SaveFormData())
        return;
    if (Adodc1->recordCount() > 0)
        Adodc1->moveLast();
}

// ---- The editors ---------------------------------------------------------------------

frmBankPayment& frmBankRegister::payment()
{
    auto& pay = ui::instance<frmBankPayment>();
    connect(&pay, &frmBankPayment::stored, this, &frmBankRegister::editorStored, Qt::UniqueConnection);
    connect(&pay, &frmBankPayment::letGo, this, &frmBankRegister::editorLetGo, Qt::UniqueConnection);
    return pay;
}

frmBankDeposit& frmBankRegister::deposit()
{
    auto& dep = ui::instance<frmBankDeposit>();
    connect(&dep, &frmBankDeposit::stored, this, &frmBankRegister::editorStored, Qt::UniqueConnection);
    connect(&dep, &frmBankDeposit::letGo, this, &frmBankRegister::editorLetGo, Qt::UniqueConnection);
    dep.setOwner(this);
    return dep;
}

void frmBankRegister::editorStored(const QString& strNumber, const QString& before)
{
    // Its list again, on the row it was on: the row just stored when it was
    // that one (under its new number, when it was stored again as new), or
    // when it is a new one.
    const QString current = currentField(QStringLiteral("strNumber"));
    const bool follow = std::exchange(followNew_, false) || before.isEmpty() || current.isEmpty() || current == before;
    showEnding();
    reread(follow ? strNumber : current);
}

void frmBankRegister::editorLetGo()
{
    // The list as stored now, without it.
    showEnding();
    reread(currentField(QStringLiteral("strNumber")));
}

void frmBankRegister::showEnding()
{
    try {
        TextBalance->setText(runningBalance(readBalanceRows(connection_, ComboAccount->text())).ending.toMoneyText());
    } catch (const data::DataError&) {
        // Unreadable now: the next look shows it.
    }
}

void frmBankRegister::hideEditors()
{
    if (ui::hasInstance<frmBankPayment>())
        ui::instance<frmBankPayment>().hide();
    if (ui::hasInstance<frmBankDeposit>())
        ui::instance<frmBankDeposit>().hide();
    if (ui::hasInstance<frmBankPayDep>())
        ui::instance<frmBankPayDep>().hide();
}

QList<ui::Form*> frmBankRegister::shownEditors() const
{
    QList<ui::Form*> shown;
    if (ui::hasInstance<frmBankDeposit>() && ui::instance<frmBankDeposit>().isVisible())
        shown << &ui::instance<frmBankDeposit>();
    if (ui::hasInstance<frmBankPayment>() && ui::instance<frmBankPayment>().isVisible())
        shown << &ui::instance<frmBankPayment>();
    return shown;
}

void frmBankRegister::placeEditor(ui::Form& editor, bool chooser)
{
    const int row = DataGrid1->row();
    const int y = topTwips() + (row >= 0 ? DataGrid1->rowTopTwips(row) : 0);
    const int top = chooser ? chooserTop(y) : editorTop(y);
    const int left = editorLeft(leftTwips(), DataGrid1->columnLeftTwips(2));
    editor.hide();
    if (editor.isTopLevelForm() && subWindow() && ui::Form::mdiHost()) {
        const QPoint g = ui::Form::mdiHost()->viewport()->mapToGlobal(
            QPoint(ui::twipsToPixels(left), ui::twipsToPixels(top)));
        editor.moveTwips(ui::pixelsToTwips(g.x()), ui::pixelsToTwips(g.y()));
    } else {
        editor.moveTwips(left, top);
    }
    editor.showForm();
}


bool frmBankRegister::editorsHoldEdits() const
{
    for (ui::Form* editor : shownEditors()) {
        if (auto* pay = qobject_cast<frmBankPayment*>(editor); pay && pay->editsPending())
            return true;
        if (auto* dep = qobject_cast<frmBankDeposit*>(editor); dep && dep->editsPending())
            return true;
    }
    return false;
}

void frmBankRegister::DataGrid1_DblClick()
{
    // What an editor holds is stored before it shows another row; what
    // could not be stored (it has said why) stays on show, never dropped
    // for the row opened.
    if (!SaveFormData() || editorsHoldEdits())
        return;
    hideEditors();
    if (!onRow())
        return;
    const QString title = QStringLiteral("Bank Transaction");
    if (Adodc1->field(QStringLiteral("Type")) == QLatin1String("E")) {
        ui::msgBox(QStringLiteral("Paycheck can only be modified by using the Paycheck Form."),
                   ui::vbOKOnly + ui::vbExclamation, title);
        return;
    }
    if (Adodc1->field(QStringLiteral("Reconcile")) == QLatin1String("R")) {
        ui::msgBox(QStringLiteral("Reconciled Bank Transaction can not be modified.\r\n"
                                  "Remove the 'R' to modify transaction."),
                   ui::vbOKOnly + ui::vbExclamation, title);
        return;
    }
    const QString number = Adodc1->field(QStringLiteral("strNumber"));
    const Money payment = us::ccur(Adodc1->field(QStringLiteral("Payment"))).value_or(Money{});
    const Money depositAmount = us::ccur(Adodc1->field(QStringLiteral("Deposit"))).value_or(Money{});
    if (Adodc1->field(QStringLiteral("Payee")) == QLatin1String("Deposit")) {
        frmBankDeposit& dep = deposit();
        if (opened(dep.openRow(number), number))
            placeEditor(dep, false);
    } else if (!payment.isZero() || !depositAmount.isZero()) {
        frmBankPayment& pay = this->payment();
        if (opened(pay.openRow(number), number))
            placeEditor(pay, false);
    } else {
        auto& chooser = ui::instance<frmBankPayDep>();
        // The row is turned by the editor of the kind chosen, which stores
        // it; the editor shows it only once it is stored.
        disconnect(&chooser, nullptr, this, nullptr);
        connect(&chooser, &frmBankPayDep::paymentChosen, this, [this, number] {
            frmBankPayment& pay = this->payment();
            if (opened(pay.makePayment(number), number))
                placeEditor(pay, false);
        });
        connect(&chooser, &frmBankPayDep::depositChosen, this, [this, number] {
            frmBankDeposit& dep = deposit();
            if (opened(dep.makeDeposit(number), number))
                placeEditor(dep, false);
        });
        placeEditor(chooser, true);
    }
}

bool frmBankRegister::opened(BankTransEditor::Opened how, const QString& number)
{
    switch (how) {
    case BankTransEditor::Opened::Shown:
        return true;
    case BankTransEditor::Opened::Gone:
        ui::msgBox(QStringLiteral("This bank transaction was deleted at another workstation."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Bank Transaction"));
        reread(number);
        return false;
    case BankTransEditor::Opened::Failed:
        // Said already (a lock held elsewhere past the wait): nothing opens.
        return false;
    }
    return false;
}

// ---- Saving ----------------------------------------------------------------------------

void frmBankRegister::commitGridEdit()
{
    // The focus back in the grid ends the edit of its cell into the row.
    if (QLineEdit* editor = DataGrid1->editor(); editor && editor->hasFocus())
        DataGrid1->setFocus(Qt::OtherFocusReason);
}

bool frmBankRegister::ADODB_ErrorSave(bool again)
{
    if (!Adodc1->isOpen() || !Adodc1->hasPendingChanges()) {
        refused_ = false;
        return true;
    }
    // Refused already for this key or click: told once, not tried again.
    if (refused_ && marksFailed_->told() && !again)
        return false;
    // The marks as read: one typed over a mark changed elsewhere is named.
    const ui::TypedRows typed(*Adodc1);
    forms::DocumentTransaction write(connection_);
    write.rows(*Adodc1);
    switch (write.commit()) {
    case forms::WriteOutcome::Stored:
        refused_ = false;
        return true;
    case forms::WriteOutcome::ChangedElsewhere:
    case forms::WriteOutcome::DeletedElsewhere: {
        // The marks stay on the rows as stored now, to be saved again; a
        // mark on a transaction deleted elsewhere goes with it.
        const QList<int> removed = Adodc1->removedRows();
        for (qsizetype i = removed.size() - 1; i >= 0; --i)
            Adodc1->dropRemoved(removed.at(i));
        refused_ = Adodc1->hasPendingChanges();
        marksFailed_->setTold();
        if (refused_)
            ui::showSaveFailure(*write.error(), typed.typedOver(*Adodc1, [this](int row, int column) {
                return column == Adodc1->fieldIndex(QStringLiteral("Reconcile"))
                           ? QStringLiteral("R of row %1").arg(row + 1)
                           : QString();
            }));
        else
            ui::showSaveFailure(*write.error(), false);
        return false;
    }
    case forms::WriteOutcome::Refused:
    case forms::WriteOutcome::Failed:
        refused_ = true;
        marksFailed_->setTold();
        ui::showSaveFailure(*write.error());
        return false;
    }
    return false;
}

bool frmBankRegister::SaveFormData()
{
    ui::WaitCursor wait;
    if (Adodc1->hasPendingChanges())
        ADODB_ErrorSave();
    // Only a refusal by an editor's rules holds the register where it is;
    // a lock or a change elsewhere leaves the editor with its edits on show.
    bool refused = false;
    for (ui::Form* editor : shownEditors()) {
        forms::WriteOutcome outcome = forms::WriteOutcome::Stored;
        if (auto* pay = qobject_cast<frmBankPayment*>(editor); pay && pay->editsPending()) {
            if (!ui::ValidateFilter::validateWindow(pay))
                return false;
            outcome = pay->storeDocument();
        } else if (auto* dep = qobject_cast<frmBankDeposit*>(editor); dep && dep->editsPending()) {
            if (!ui::ValidateFilter::validateWindow(dep))
                return false;
            outcome = dep->storeDocument();
        }
        refused = refused || outcome == forms::WriteOutcome::Refused;
    }
    return !refused;
}

bool frmBankRegister::hasRefusedEdits() const
{
    if (refused_)
        return true;
    if (ui::hasInstance<frmBankPayment>() && ui::instance<frmBankPayment>().hasRefusedEdits())
        return true;
    return ui::hasInstance<frmBankDeposit>() && ui::instance<frmBankDeposit>().hasRefusedEdits();
}

void frmBankRegister::reread(const QString& current)
{
    if (Adodc1->hasPendingChanges()) {
        // Marks not stored yet stay on their rows.
        try {
            Adodc1->rereadKeepingEdits();
        } catch (const data::DataError& e) {
            ui::showSaveFailure(e);
        }
        DataGrid1_Connect();
        moveToNumber(current);
        return;
    }
    try {
        Adodc1->requery();
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
    }
    DataGrid1_Connect();
    if (!current.isEmpty() && !moveToNumber(current)) {
        // Its new date (or a change elsewhere) took the row just saved out
        // of the list: it stays listed, so that the user sees where it went.
        // In the order the list had (search results by number).
        const QString sort = Adodc1->sort();
        try {
            Adodc1->open(connection_, listSql_ + QStringLiteral(" OR strNumber = ?"), listParams_ + data::Params{current});
            Adodc1->setSort(sort);
        } catch (const data::DataError& e) {
            ui::showSaveFailure(e);
        }
        DataGrid1_Connect();
        moveToNumber(current);
    }
}

bool frmBankRegister::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // A click on the list stores what the editors hold first: not while an
    // editor's rules refuse it (its row stays current, the focus on the refusal).
    if (watched == DataGrid1->viewport() && press && !shownEditors().isEmpty() && !SaveFormData())
        return true;
    return ui::Form::eventFilter(watched, event);
}

void frmBankRegister::CalculateBalance()
{
    const QString current = currentField(QStringLiteral("strNumber"));
    try {
        data::Transaction tx(connection_);
        const BalanceResult b = storeBalances(connection_, ComboAccount->text());
        tx.commit();
        TextBalance->setText(b.ending.toMoneyText());
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        return;
    }
    reread(current);
}

// ---- New and delete --------------------------------------------------------------------

void frmBankRegister::CommandNew_Click()
{
    if (!ListNew->isVisible() && !accountChosen())
        return;
    ListNew->setVisible(!ListNew->isVisible());
    if (ListNew->isVisible())
        ListNew->setFocus(); // picked with the arrows and Enter as with the mouse
}

bool frmBankRegister::isBankAccountChosen() const
{
    const QString text = ComboAccount->text();
    return !text.trimmed().isEmpty() && bankAccounts_.split(u'|').contains(text);
}

// A transaction belongs to the bank account shown; with none chosen ("Select
// Account", a typed text) it would belong to no account of the books.
bool frmBankRegister::accountChosen()
{
    if (isBankAccountChosen())
        return true;
    ListNew->hide();
    ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
               QStringLiteral("Chart of Accounts"));
    ComboAccount->setFocus();
    return false;
}

void frmBankRegister::ListNew_Click()
{
    const QString entry = ListNew->text();
    // Put away first: the focus a refusal or the new editor takes stays there.
    ListNew->hide();
    ListNew->setListIndex(-1);
    if (entry == QLatin1String("Payment")) {
        if (NewPayment())
            placeEditor(payment(), false);
    } else if (entry == QLatin1String("Deposit")) {
        if (NewDeposit())
            placeEditor(deposit(), false);
    }
}


bool frmBankRegister::NewPayment()
{
    if (!accountChosen())
        return false;
    // What the editors hold is stored first; what could not be stored
    // stays on show.
    if (!SaveFormData() || editorsHoldEdits())
        return false;
    if (ui::msgBox(QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                   ui::vbOKCancel + ui::vbExclamation, QStringLiteral("New Payment"))
        != ui::vbOK)
        return false;
    ui::WaitCursor wait;
    // The payment's own write stores it; the list follows to it. Not
    // stored, it is let go: no editor opens, on it or on any other.
    followNew_ = true;
    const bool stored = payment().newPayment(ComboAccount->text());
    followNew_ = false;
    return stored;
}

bool frmBankRegister::NewDeposit()
{
    if (!accountChosen())
        return false;
    if (!SaveFormData() || editorsHoldEdits())
        return false;
    if (ui::msgBox(QStringLiteral("New Deposit will be Entered.\r\nDo you want to enter a deposit?"),
                   ui::vbOKCancel + ui::vbExclamation, QStringLiteral("New Deposit"))
        != ui::vbOK)
        return false;
    ui::WaitCursor wait;
    followNew_ = true;
    const bool stored = deposit().newDeposit(ComboAccount->text());
    followNew_ = false;
    return stored;
}

void frmBankRegister::CommandDelete_Click()
{
    ListNew->hide();
    if (!onRow())
        return;
    if (Adodc1->field(QStringLiteral("Type")) == QLatin1String("E")) {
        ui::msgBox(QStringLiteral("Paycheck can only be modified by using the Paycheck Form."),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Bank Transaction"));
        return;
    }
    DeleteTransaction();
}

void frmBankRegister::DeleteTransaction()
{
    if (ui::msgBox(QStringLiteral("WARNING: Transaction will be Deleted.\r\nDo you want to Delete Transaction?"),
                   ui::vbOKCancel + ui::vbExclamation, QStringLiteral("Delete Transaction"))
        != ui::vbOK)
        return;
    ui::WaitCursor wait;
    ui::deleteAsSeen(QStringLiteral("bank transaction"),
                     [this] { return deleteShownTransaction() == forms::WriteOutcome::ChangedElsewhere; });
}

forms::WriteOutcome frmBankRegister::deleteShownTransaction()
{
    if (!onRow())
        return forms::WriteOutcome::Refused;
    // Marks typed go first, so a failed delete can be undone alone.
    if (Adodc1->hasPendingChanges() && !ADODB_ErrorSave())
        return forms::WriteOutcome::Failed;
    if (!onRow())
        return forms::WriteOutcome::Refused;
    const QString number = Adodc1->field(QStringLiteral("strNumber"));
    const QString account = Adodc1->field(QStringLiteral("BankAccount"));
    const QString invoice = Adodc1->field(QStringLiteral("VendorInvoice"));
    // The row after it (the one before, for the last) is current afterwards.
    const int at = Adodc1->currentRow();
    const int next = at + 1 < Adodc1->recordCount() ? at + 1 : at - 1;
    const QString after =
        next >= 0 ? Adodc1->valueAt(next, Adodc1->fieldIndex(QStringLiteral("strNumber"))).toString() : QString();
    // The transaction, its items and what they touch, in one write: the
    // receipts its items hold back to undeposited, the balances of its
    // account and the paid and due of the vendor invoice it paid.
    forms::DocumentTransaction write(connection_);
    write.step([&](data::Connection& c) { releaseDepositItems(c, number); });
    // The row leaving the grid is no mark typed there: the grid's move
    // stores nothing of its own, or the delete would go alone, outside
    // this write and past a change made elsewhere.
    forms::WriteOutcome outcome = forms::WriteOutcome::Failed;
    {
        const QScopedValueRollback deleting(deleting_, true);
        Adodc1->deleteCurrent();
        write.rows(*Adodc1);
        write.step([&](data::Connection& c) { storeTouched(c, {account}, {invoice}); });
        outcome = write.commit();
        if (outcome != forms::WriteOutcome::Stored)
            Adodc1->cancelBatch();
    }
    if (outcome == forms::WriteOutcome::ChangedElsewhere || outcome == forms::WriteOutcome::DeletedElsewhere) {
        // The list as stored now, on the row as it is there, if it still is.
        reread(number);
        if (onRow() && currentField(QStringLiteral("strNumber")) == number)
            return forms::WriteOutcome::ChangedElsewhere;
        ui::msgBox(ui::deletedAlreadyText(QStringLiteral("bank transaction")), ui::vbOKOnly + ui::vbExclamation,
                   ui::kDataEditSaveTitle);
        showEnding();
        return forms::WriteOutcome::DeletedElsewhere;
    }
    if (outcome != forms::WriteOutcome::Stored) {
        if (write.error())
            ui::showSaveFailure(*write.error(), false);
        reread(number);
        return outcome;
    }
    // An editor on it lets it go.
    if (ui::hasInstance<frmBankPayment>() && ui::instance<frmBankPayment>().strNumber() == number)
        ui::instance<frmBankPayment>().dropDocument();
    if (ui::hasInstance<frmBankDeposit>() && ui::instance<frmBankDeposit>().strNumber() == number)
        ui::instance<frmBankDeposit>().dropDocument();
    showEnding();
    // The later rows' balances as the write stored them.
    reread(after);
    return outcome;
}

// ---- Listing ----------------------------------------------------------------------------

QString frmBankRegister::listingText() const
{
    ListingHeader h;
    h.companyName = print::companyNameFromCaption(print::mainWindowCaption());
    h.account = ComboAccount->text();
    h.from = DTPicker1->value();
    h.to = DTPicker2->value();
    h.sortChoice = ComboSort->text();
    QVector<ListingRow> rows;
    if (Adodc1->isOpen()) {
        auto cell = [this](int r, const char* name) -> std::optional<QString> {
            const QVariant v = Adodc1->valueAt(r, Adodc1->fieldIndex(QLatin1String(name)));
            if (v.isNull())
                return std::nullopt;
            return v.toString();
        };
        for (int r = 0; r < Adodc1->recordCount(); ++r)
            rows.push_back({cell(r, "DateTrans"), cell(r, "Payee"), cell(r, "Payment"), cell(r, "Deposit"),
                            cell(r, "Balance")});
    }
    return registerListing(h, rows);
}

void frmBankRegister::CommandPrint_Click()
{
    ListingHeader h;
    h.account = ComboAccount->text();
    h.from = DTPicker1->value();
    h.to = DTPicker2->value();
    print::frmRTF::showPlainText(listingCaption(h), listingText(), QStringLiteral("Courier New"), 10);
}

// ---- Closing ----------------------------------------------------------------------------

void frmBankRegister::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    cancel = false;
    // The editors close with it: a box of one that refuses its text says
    // why and asks, as the editor's own close does, before anything goes.
    for (ui::Form* editor : shownEditors())
        if (!editor->settleRefusedTextBeforeClosing(mode)) {
            cancel = true;
            return;
        }
    // Only a bank account is remembered, never "Select Account".
    if (isBankAccountChosen())
        writeAccountSetting();
    commitGridEdit();
    // The marks, and what the editors hold (tried once more when a save
    // refused it): what a lock or a change elsewhere keeps from being
    // stored is asked about next; an editor's rules refusing keep the
    // register open with its editor as typed.
    if (Adodc1->hasPendingChanges())
        ADODB_ErrorSave(true);
    // An editor's write its rules refuse is said, and kept as refused: the
    // question about changes not saved follows, never a stop in silence.
    for (ui::Form* editor : shownEditors())
        if (auto* e = qobject_cast<BankTransEditor*>(editor); e && e->editsPending()) {
            e->comeForwardToClose();
            e->storeOnClosing();
        }
    hiddenOnClosing_.clear();
    for (ui::Form* editor : shownEditors()) {
        hiddenOnClosing_.append({editor, editor->focusWidget()});
        editor->hide();
    }
}

void frmBankRegister::closeEvent(QCloseEvent* event)
{
    ui::Form::closeEvent(event);
    const QList<HiddenEditor> hidden = std::exchange(hiddenOnClosing_, {});
    if (isUnloaded())
        return;
    // Still open (the question was cancelled, or the save refused again):
    // the editor comes back with what it holds, the keys where they were.
    for (const HiddenEditor& h : hidden)
        if (h.editor && !h.editor->isUnloaded()) {
            h.editor->showForm();
            if (h.focus && h.editor->isAncestorOf(h.focus))
                h.focus->setFocus(Qt::OtherFocusReason);
        }
}

bool frmBankRegister::saveRefusedEdits()
{
    // The marks, then every editor's edits, each by its own write.
    bool saved = ADODB_ErrorSave(true);
    if (ui::hasInstance<frmBankPayment>() && ui::instance<frmBankPayment>().hasRefusedEdits())
        saved = ui::instance<frmBankPayment>().storeOnClosing() == forms::WriteOutcome::Stored && saved;
    if (ui::hasInstance<frmBankDeposit>() && ui::instance<frmBankDeposit>().hasRefusedEdits())
        saved = ui::instance<frmBankDeposit>().storeOnClosing() == forms::WriteOutcome::Stored && saved;
    return saved && !hasRefusedEdits();
}

void frmBankRegister::Form_Unload()
{
    if (ui::hasInstance<frmBankPayDep>())
        ui::instance<frmBankPayDep>().unload();
    if (ui::hasInstance<frmBankUndeposited>())
        ui::instance<frmBankUndeposited>().unload();
    if (ui::hasInstance<frmBankDeposit>())
        ui::instance<frmBankDeposit>().unload();
    if (ui::hasInstance<frmBankPayment>())
        ui::instance<frmBankPayment>().unload();
}

} // namespace qm::banking
