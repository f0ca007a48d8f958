#include "banking/frmbankregister.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <exception>
#include <optional>
#include <utility>
#include "platform/aside.h"
#include "platform/inputonly.h"
#include "platform/savefailure.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QVBoxLayout>

#include "app/accountentry.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "app/mdimain.h"
#include "app/scramble.h"
#include "banking/bankrules.h"
#include "banking/bankstore.h"
#include "banking/banktext.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpaydep.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankundeposited.h"
#include "forms/periods.h"
#include "forms/periodspicker.h"
#include "forms/postingwrite.h"
#include "forms/toldonce.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "platform/validate.h"
#include "print/companyname.h"
#include "print/frmrtf.h"
#include "purchasing/vendorpaiddue.h"

namespace qm::banking {

namespace {

const QString AccountSettingsFile = QStringLiteral("LXZ2WDNI.dat");
constexpr int ReconcileColumn = 16;

QString controlText(QWidget* w)
{
    if (auto* t = qobject_cast<ui::TextBox*>(w))
        return t->text();
    if (auto* c = qobject_cast<ui::ComboBox*>(w))
        return c->text();
    if (auto* l = qobject_cast<ui::Label*>(w))
        return l->caption();
    return {};
}

// A text the user typed that its box's check has not passed yet: it
// reaches no row, whichever save comes first.
bool holdsUncheckedText(QWidget* control)
{
    const ui::Validating* v = ui::validatingControlOf(control);
    return v && v->isUnchecked();
}

void setControlText(QWidget* w, const QString& text)
{
    if (auto* t = qobject_cast<ui::TextBox*>(w)) {
        if (t->text() != text)
            t->setText(text);
    } else if (auto* c = qobject_cast<ui::ComboBox*>(w)) {
        if (c->text() != text)
            c->setText(text);
    } else if (auto* l = qobject_cast<ui::Label*>(w)) {
        l->setCaption(text);
    }
}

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
    toldNoAccount_ = new forms::ToldOnce(this);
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
    CommandPrint = new ui::CommandButton(QStringLiteral("CommandPrint"), QStringLiteral("&Print"), FrameRegister);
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
        EditsPending = true;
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
    connect(DataGrid1, &ui::DataGrid::RowColChange, this, [this](int, int lastCol) {
        if (lastCol < 1 || !onRow())
            return;
        auto& pay = ui::instance<frmBankPayment>();
        if (DataGrid1->col() == ReconcileColumn) {
            ui::setBackColor(DataGrid1, ui::SysColor::Window);
            DataGrid1->setAllowUpdate(true);
            for (QWidget* f : pay.reconcileLockFields())
                pay.setFieldLocked(f, false);
        } else {
            ui::setBackColor(DataGrid1, ui::SysColor::ThreeDHighlight);
            DataGrid1->setAllowUpdate(false);
        }
    });
    connect(DataGrid1, &ui::DataGrid::GotFocus, this, [this] {
        ListNew->hide();
        SaveFormData();
    });
    connect(DataGrid1, &ui::DataGrid::LostFocus, this, [this] { SaveFormData(); });

    connect(Adodc1, &data::Recordset::currentRowChanged, this, [this] {
        refreshBound();
        LabelstrNumber_Change();
    });
    connect(Adodc1, &data::Recordset::fieldChanged, this, [this](const QString& name) { refreshBound(name); });
    connect(Adodc1, &data::Recordset::reset, this, [this] { refreshBound(); });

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
    chartAccounts_.clear();
    for (int i = 1; i <= app::DefaultArrayCount && i < app::DefaultArray.size(); ++i) {
        const app::DefaultRowParts parts = app::splitDefaultRow(app::DefaultArray.at(i));
        if (parts.rest.isEmpty())
            continue;
        const QString entry = parts.rest.section(u'|', 0, 0);
        if (parts.tag == QLatin1String("Payee|")) {
            ComboPayeeSearch->addItem(entry.trimmed());
        } else if (parts.tag == QLatin1String("ChrtAccnts|")) {
            ComboChartofAccountsSearch->addItem(entry);
            if (app::isAccountText(entry))
                chartAccounts_ += entry + QStringLiteral("|");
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
        showLockedMessage(e);
    }

    ListData();
    EditsPending = false;
    PayeeChanged = false;
    RecalcBalance = false;
}

// ---- Account, period, sort, tabs ---------------------------------------------------

void frmBankRegister::ComboAccount_Click()
{
    // Another account's list would drop the row being edited.
    if (refusePostingWithoutAccount()) {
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
    if (Adodc1->recordCount() > 0) {
        RecalcBalance = true;
        CalculateBalance();
    }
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
    EditsPending = false;
    RecalcBalance = false;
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
    BindEditorFields();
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

bool frmBankRegister::onRow() const
{
    const int pos = Adodc1->isOpen() ? Adodc1->absolutePosition() : -1;
    return pos >= 1 && pos <= Adodc1->recordCount();
}

QString frmBankRegister::currentField(const QString& name) const
{
    return onRow() ? Adodc1->field(name) : QString();
}

void frmBankRegister::setCurrentField(const QString& name, const QString& value)
{
    if (onRow())
        Adodc1->setField(name, value);
}

void frmBankRegister::writePosition()
{
    const int pos = Adodc1->isOpen() ? Adodc1->absolutePosition() : -1;
    adodcCaption_ = QString::number(pos < 0 ? 0 : pos);
    LabelRecordCount->setCaption(adodcCaption_ + QStringLiteral(" of ")
                                 + QString::number(Adodc1->isOpen() ? Adodc1->recordCount() : 0));
}

void frmBankRegister::bindControl(QWidget* control, const QString& field)
{
    bindings_.append({control, field});
    shown_.add({field, [c = QPointer<QWidget>(control)] { return c ? controlText(c) : QString(); },
                [c = QPointer<QWidget>(control)](const QString& value) {
                    if (c)
                        setControlText(c, value);
                }});
    // A typed text reaches the row once its box's check passes it (this
    // runs after the editor's own Validate).
    const auto checked = [this, control](bool& cancel) {
        if (!cancel)
            writeBound(control);
    };
    if (auto* t = qobject_cast<ui::TextBox*>(control)) {
        connect(t, &ui::TextBox::Change, this, [this, control] { controlEdited(control); });
        connect(t, &ui::TextBox::Validate, this, checked);
    } else if (auto* c = qobject_cast<ui::ComboBox*>(control)) {
        connect(c, &ui::ComboBox::Change, this, [this, control] { controlEdited(control); });
        connect(c, &ui::ComboBox::Click, this, [this, control] { controlEdited(control); });
        connect(c, &ui::ComboBox::Validate, this, checked);
    }
}

void frmBankRegister::controlEdited(QWidget* control)
{
    // Only what the user changes on show: an editor closing or being
    // emptied writes nothing into the row.
    if (!holdsUncheckedText(control) && control->isVisible())
        writeBound(control);
}

void frmBankRegister::storeEditorDate(ui::TextBox* dateBox)
{
    // The date goes with its key, though its check has not ended yet.
    writeBound(dateBox);
    setCurrentField(QStringLiteral("DateSort"), dateSortOf(dateBox->text()));
    ADODB_ErrorSave();
}

void frmBankRegister::writeBound(QWidget* control)
{
    if (binding_ || !onRow())
        return;
    for (const Binding& b : bindings_) {
        if (b.control == control) {
            const QString text = controlText(control);
            if (Adodc1->field(b.field) != text)
                Adodc1->setField(b.field, text);
        }
    }
}

void frmBankRegister::refreshBound(const QString& field)
{
    const bool was = binding_;
    binding_ = true;
    if (field.isEmpty()) {
        shown_.showRow(*Adodc1);
        binding_ = was;
        return;
    }
    const bool row = onRow();
    for (const Binding& b : bindings_) {
        if (!b.control || b.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        setControlText(b.control, row ? Adodc1->field(b.field) : QString());
    }
    binding_ = was;
}

void frmBankRegister::BindEditorFields()
{
    writePosition();
    if (bindings_.isEmpty()) {
        auto& dep = ui::instance<frmBankDeposit>();
        auto& pay = ui::instance<frmBankPayment>();
        bindControl(LabelstrNumber, QStringLiteral("strNumber"));
        bindControl(LabelDateTrans, QStringLiteral("DateTrans"));
        bindControl(dep.TextDate, QStringLiteral("DateTrans"));
        bindControl(dep.TextAmount, QStringLiteral("Deposit"));
        bindControl(dep.TextNotes, QStringLiteral("Notes"));
        bindControl(pay.ComboNumberTrans, QStringLiteral("NumberTrans"));
        bindControl(pay.TextDate, QStringLiteral("DateTrans"));
        bindControl(pay.TextAmount, QStringLiteral("Payment"));
        bindControl(pay.ComboPayee, QStringLiteral("Payee"));
        bindControl(pay.TextAddress1, QStringLiteral("Address1"));
        bindControl(pay.TextAddress2, QStringLiteral("Address2"));
        bindControl(pay.TextCity, QStringLiteral("City"));
        bindControl(pay.TextStateProvince, QStringLiteral("StateProvince"));
        bindControl(pay.TextPostalCode, QStringLiteral("PostalCode"));
        bindControl(pay.ComboChartofAccounts, QStringLiteral("Account"));
        bindControl(pay.TextNotes, QStringLiteral("Notes"));
        bindControl(pay.TextVendorInvoice, QStringLiteral("VendorInvoice"));
    }
    refreshBound();
    RecalcBalance = false;
    DataGrid1_Connect();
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
    if (Adodc1->recordCount() == 0) {
        LockPaymentFields();
    } else {
        UnlockPaymentFields();
        Adodc1->moveLast();
    }
    ui::setBackColor(DataGrid1, ui::SysColor::ThreeDHighlight);
    DataGrid1->setAllowUpdate(false);
    EditsPending = false;
    PayeeChanged = false;
    writePosition();
}

void frmBankRegister::LabelstrNumber_Change()
{
    if (Adodc1->recordCount() > 0 && onRow() && ui::hasInstance<frmBankPayment>()) {
        const bool reconciled = Adodc1->field(QStringLiteral("Reconcile")) == QLatin1String("R");
        DataGrid1->setAllowUpdate(!reconciled);
        auto& pay = ui::instance<frmBankPayment>();
        for (QWidget* f : pay.reconcileLockFields())
            pay.setFieldLocked(f, reconciled);
    }
    writePosition();
}

void frmBankRegister::LockPaymentFields()
{
    auto& pay = ui::instance<frmBankPayment>();
    for (QWidget* f : pay.paymentFields())
        ui::setBackColor(f, ui::SysColor::ThreeDLight);
    for (QWidget* f : pay.paymentFields())
        pay.setFieldLocked(f, true);
}

void frmBankRegister::UnlockPaymentFields()
{
    auto& pay = ui::instance<frmBankPayment>();
    for (QWidget* f : pay.paymentFields())
        ui::setBackColor(f, ui::SysColor::Window);
    for (QWidget* f : pay.paymentFields())
        pay.setFieldLocked(f, false);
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
    // The row being edited is not left while it lacks its account.
    if (refusePostingWithoutAccount())
        return;
    if (Adodc1->recordCount() > 0)
        Adodc1->moveFirst();
}

void frmBankRegister::CommandPrev_Click()
{
    ListNew->hide();
    if (refusePostingWithoutAccount())
        return;
    if (Adodc1->recordCount() > 0 && Adodc1->absolutePosition() > 1)
        Adodc1->movePrevious();
}

void frmBankRegister::CommandNext_Click()
{
    ListNew->hide();
    if (refusePostingWithoutAccount())
        return;
    const int pos = Adodc1->absolutePosition();
    if (Adodc1->recordCount() > 0 && pos >= 1 && pos < Adodc1->recordCount())
        Adodc1->moveNext();
}

void frmBankRegister::CommandLast_Click()
{
    ListNew->hide();
    if (refusePostingWithoutAccount())
        return;
    if (Adodc1->recordCount() > 0)
        Adodc1->moveLast();
}

// ---- Opening a row -------------------------------------------------------------------

void frmBankRegister::hideEditors()
{
    ui::instance<frmBankPayment>().hide();
    ui::instance<frmBankDeposit>().hide();
    if (ui::hasInstance<frmBankPayDep>())
        ui::instance<frmBankPayDep>().hide();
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

void frmBankRegister::DataGrid1_DblClick()
{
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
    const Money payment = us::ccur(Adodc1->field(QStringLiteral("Payment"))).value_or(Money{});
    const Money deposit = us::ccur(Adodc1->field(QStringLiteral("Deposit"))).value_or(Money{});
    if (Adodc1->field(QStringLiteral("Payee")) == QLatin1String("Deposit")) {
        auto& dep = ui::instance<frmBankDeposit>();
        placeEditor(dep, false);
        dep.ADODB1_Connect();
    } else if (!payment.isZero() || !deposit.isZero()) {
        placeEditor(ui::instance<frmBankPayment>(), false);
    } else {
        placeEditor(ui::instance<frmBankPayDep>(), true);
    }
}

// ---- Saving ----------------------------------------------------------------------------

void frmBankRegister::showLockedMessage(const data::DataError& error)
{
    ui::showSaveFailure(error);
}

frmBankRegister::WriteResult frmBankRegister::writePending(const QStringList& extraAccounts,
                                                           const QStringList& extraInvoices)
{
    WriteResult result;
    QStringList numbers;
    QStringList accounts = extraAccounts;
    QStringList invoices = extraInvoices;
    if (Adodc1->isOpen()) {
        const int num = Adodc1->fieldIndex(QStringLiteral("strNumber"));
        const int acc = Adodc1->fieldIndex(QStringLiteral("BankAccount"));
        const int inv = Adodc1->fieldIndex(QStringLiteral("VendorInvoice"));
        for (int r = 0; r < Adodc1->recordCount(); ++r) {
            if (Adodc1->statusAt(r) == data::RowStatus::Unchanged)
                continue;
            numbers << Adodc1->valueAt(r, num).toString();
            accounts << Adodc1->valueAt(r, acc).toString();
            invoices << Adodc1->valueAt(r, inv).toString();
        }
    }
    const QHash<QString, StoredRefs> before = storedRefs(connection_, numbers);
    for (const StoredRefs& s : before) {
        accounts << s.bankAccount;
        invoices << s.vendorInvoice;
    }
    if (Adodc1->isOpen() && Adodc1->hasPendingChanges())
        Adodc1->updateBatch();
    if (RecalcBalance)
        accounts << ComboAccount->text();

    const QString shown = ComboAccount->text().trimmed();
    QSet<QString> done;
    for (const QString& a : accounts) {
        const QString account = a.trimmed();
        if (account.isEmpty() || done.contains(account.toLower()))
            continue;
        done.insert(account.toLower());
        const BalanceResult b = storeBalances(connection_, account);
        if (!b.changes.isEmpty())
            result.balancesWritten = true;
        if (account.compare(shown, Qt::CaseInsensitive) == 0) {
            result.shownAccountDone = true;
            result.shownEnding = b.ending;
        }
    }
    QStringList named;
    for (const QString& i : invoices)
        if (!i.trimmed().isEmpty())
            named << i.trimmed();
    if (!named.isEmpty())
        purchasing::storeVendorInvoicePaidDue(connection_, named);
    return result;
}

void frmBankRegister::afterWrite(const WriteResult& result)
{
    if (result.shownAccountDone) {
        TextBalance->setText(result.shownEnding.toMoneyText());
        RecalcBalance = false;
    }
    if (result.balancesWritten) {
        // Stored balances changed under the list: read it again so the next
        // batch compares against what is stored.
        reread(currentField(QStringLiteral("strNumber")));
    }
}

void frmBankRegister::reread(const QString& current)
{
    Adodc1->requery();
    DataGrid1_Connect();
    if (!current.isEmpty() && !moveToNumber(current)) {
        // Its new date (or a change elsewhere) took the row just saved out
        // of the list: it stays listed, so that the user sees where it went
        // and its editor goes on working on it.
        // In the order the list had (search results by number).
        const QString sort = Adodc1->sort();
        try {
            Adodc1->open(connection_, listSql_ + QStringLiteral(" OR strNumber = ?"), listParams_ + data::Params{current});
            Adodc1->setSort(sort);
        } catch (const data::DataError& e) {
            showLockedMessage(e);
        }
        DataGrid1_Connect();
        moveToNumber(current);
    }
}

int frmBankRegister::paymentWithoutAccount() const
{
    if (!Adodc1->isOpen())
        return -1;
    const int type = Adodc1->fieldIndex(QStringLiteral("Type"));
    const int payment = Adodc1->fieldIndex(QStringLiteral("Payment"));
    const int account = Adodc1->fieldIndex(QStringLiteral("Account"));
    // The payments a write would store: rows added or changed.
    QList<forms::PostingRow> rows;
    QList<int> at;
    for (int r = 0; r < Adodc1->recordCount(); ++r) {
        const data::RowStatus status = Adodc1->statusAt(r);
        if ((status != data::RowStatus::New && status != data::RowStatus::Modified)
            || Adodc1->valueAt(r, type).toString() != QLatin1String("P"))
            continue;
        rows.append({Adodc1->valueAt(r, payment).toString(), Adodc1->valueAt(r, account).toString(),
                     QStringLiteral("The payment")});
        at.append(r);
    }
    const auto refusal = forms::postingRefusal(
        rows, [this](const QString& text) { return app::isChartAccount(text, chartAccounts_); });
    return refusal ? at.at(refusal->row) : -1;
}

bool frmBankRegister::refusePostingWithoutAccount()
{
    const bool depositShown = ui::hasInstance<frmBankDeposit>() && ui::instance<frmBankDeposit>().isVisible();
    int payment = paymentWithoutAccount();
    // What the payment editor shows goes into its row with the write.
    if (payment < 0 && EditsPending && onRow() && ui::hasInstance<frmBankPayment>()
        && ui::instance<frmBankPayment>().isVisible() && ui::instance<frmBankPayment>().showsAmountWithoutAccount())
        payment = Adodc1->currentRow();
    if (payment < 0 && !(depositShown && ui::instance<frmBankDeposit>().itemWithoutAccount() >= 0))
        return false;
    // A write that comes while the refusal is up, or that the same action
    // set going, is refused with it, not told again.
    if (tellingNoAccount_ || toldNoAccount_->told())
        return true;
    if (ui::ValidateFilter::isValidating()) {
        // From a box's check: told once the key or click that left the box
        // has moved the focus, so that the focus ends on the account.
        QTimer::singleShot(0, this, [this] { refusePostingWithoutAccount(); });
        return true;
    }
    tellingNoAccount_ = true;
    toldNoAccount_->setTold();
    const auto told = qScopeGuard([this] { tellingNoAccount_ = false; });
    if (payment < 0)
        return ui::instance<frmBankDeposit>().refuseItemWithoutAccount();
    ui::msgBox(app::rowWithoutAccountMessage(QStringLiteral("The payment")), ui::vbOKOnly + ui::vbExclamation,
               app::kInvalidAccountTitle);
    goToRefusedPayment(payment);
    return true;
}

void frmBankRegister::goToRefusedPayment(int row)
{
    // The edits stay pending on their row, which the editor shows again.
    EditsPending = true;
    if (row != Adodc1->currentRow())
        Adodc1->setCurrentRow(row);
    auto& pay = ui::instance<frmBankPayment>();
    if (!pay.isVisible()) {
        if (ui::hasInstance<frmBankDeposit>())
            ui::instance<frmBankDeposit>().hide();
        placeEditor(pay, false);
    }
    pay.activateWindow();
    pay.ComboChartofAccounts->setFocus(Qt::OtherFocusReason);
}

bool frmBankRegister::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // A click on another row leaves the row being edited: not while it holds
    // an amount without its account (the grid's taking the focus may have
    // told so already).
    if (watched == DataGrid1->viewport() && press && refusePostingWithoutAccount())
        return true;
    return ui::Form::eventFilter(watched, event);
}

bool frmBankRegister::ADODB_ErrorSave()
{
    // Nothing is stored while a posting row lacks its account.
    if (refusePostingWithoutAccount())
        return false;
    WriteResult result;
    try {
        data::Transaction tx(connection_);
        result = writePending();
        tx.commit();
    } catch (const data::DataError& e) {
        refused_ = true;
        // The row was read again as stored: the message is read over it.
        if (e.kind() == data::ErrorKind::Conflict)
            followStoredRow();
        showLockedMessage(e);
        if (ui::blamesAnotherWorkstation(e))
            LockPaymentFields();
        return false;
    }
    refused_ = false;
    shown_.takeShown();
    afterWrite(result);
    return true;
}

bool frmBankRegister::mayCopy(QWidget* control) const
{
    for (int i = 0; i < bindings_.size(); ++i)
        if (bindings_.at(i).control == control)
            return shown_.mayWrite(i, *Adodc1);
    return true;
}

void frmBankRegister::followStoredRow()
{
    if (!onRow())
        return;
    const bool was = binding_;
    binding_ = true;
    shown_.followRow(*Adodc1);
    binding_ = was;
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

bool frmBankRegister::editorsChecked()
{
    // A save checks every box of the editors shown; one refusing keeps
    // everything pending, the focus back in it.
    for (ui::Form* editor : shownEditors())
        if (!ui::ValidateFilter::validateWindow(editor))
            return false;
    return true;
}

void frmBankRegister::SaveFormData()
{
    ui::WaitCursor wait;
    refusedForAccount_ = false;
    if (EditsPending && !editorsChecked())
        return;
    if (refusePostingWithoutAccount()) {
        refusedForAccount_ = true;
        return;
    }
    if (!copyEditorFields() && !(Adodc1->isOpen() && Adodc1->hasPendingChanges()))
        return;
    // A save that fails keeps the edits pending, and the editor open.
    if (!ADODB_ErrorSave())
        EditsPending = true;
}

bool frmBankRegister::copyEditorFields()
{
    if (!onRow() || !EditsPending)
        return false;
    EditsPending = false;

    auto copy = [this](QWidget* field, const QString& column, void (*cleaner)(QString&)) {
        if (holdsUncheckedText(field) || !mayCopy(field))
            return;
        const QString text = controlText(field);
        if (text == QLatin1String(" ") || (text.isEmpty() && Adodc1->isNull(column)))
            return;
        QString value = text;
        cleaner(value);
        Adodc1->setField(column, value);
    };
    auto copyDate = [this](QWidget* field) {
        if (holdsUncheckedText(field) || !mayCopy(field))
            return;
        const QString text = controlText(field);
        if (text == QLatin1String(" ") || (text.isEmpty() && Adodc1->isNull(QStringLiteral("DateTrans"))))
            return;
        QString sort = text;
        app::FilterDateSort(sort);
        Adodc1->setField(QStringLiteral("DateSort"), sort);
        QString shown = text;
        app::FilterDate(shown);
        Adodc1->setField(QStringLiteral("DateTrans"), shown);
    };
    auto copyAmount = [this](QWidget* field, const QString& column) {
        if (holdsUncheckedText(field) || !mayCopy(field))
            return;
        const QString text = controlText(field);
        if (text == QLatin1String(" "))
            return;
        QString value = text;
        app::FilterText(value);
        const std::optional<Money> amount = us::ccur(value);
        if (!amount)
            return;
        Adodc1->setField(column, amount->toMoneyText());
        Adodc1->setField(QStringLiteral("AmountSort"), amountSortText(*amount));
    };

    // From the editors still loaded: one made anew would put its empty
    // boxes into the row.
    if (!ui::hasInstance<frmBankPayment>() || !ui::hasInstance<frmBankDeposit>())
        return true;
    auto& pay = ui::instance<frmBankPayment>();
    copyDate(pay.TextDate);
    copy(pay.ComboNumberTrans, QStringLiteral("NumberTrans"), app::FilterText);
    copy(pay.ComboPayee, QStringLiteral("Payee"), app::FilterText);
    copy(pay.TextAddress1, QStringLiteral("Address1"), app::FilterText);
    copy(pay.TextAddress2, QStringLiteral("Address2"), app::FilterText);
    copy(pay.TextCity, QStringLiteral("City"), app::FilterText);
    copy(pay.TextStateProvince, QStringLiteral("StateProvince"), app::FilterText);
    copy(pay.TextPostalCode, QStringLiteral("PostalCode"), app::FilterText);
    copy(pay.ComboChartofAccounts, QStringLiteral("Account"), app::FilterText);
    copy(pay.TextNotes, QStringLiteral("Notes"), app::FilterText);
    copyAmount(pay.TextAmount, QStringLiteral("Payment"));
    auto& dep = ui::instance<frmBankDeposit>();
    copyDate(dep.TextDate);
    copy(dep.TextNotes, QStringLiteral("Notes"), app::FilterText);
    copyAmount(dep.TextAmount, QStringLiteral("Deposit"));
    return true;
}

void frmBankRegister::CalculateBalance()
{
    if (!RecalcBalance)
        return;
    const QString current = currentField(QStringLiteral("strNumber"));
    try {
        data::Transaction tx(connection_);
        const BalanceResult b = storeBalances(connection_, ComboAccount->text());
        tx.commit();
        TextBalance->setText(b.ending.toMoneyText());
    } catch (const data::DataError& e) {
        showLockedMessage(e);
        return;
    }
    if (!Adodc1->hasPendingChanges())
        reread(current);
    RecalcBalance = false;
}

void frmBankRegister::CalculateTotalDue()
{
    const QString key = currentField(QStringLiteral("VendorInvoice")).trimmed();
    if (key.isEmpty())
        return;
    try {
        purchasing::storeVendorInvoicePaidDue(connection_, key);
    } catch (const data::DataError& e) {
        showLockedMessage(e);
    }
}

void frmBankRegister::CheckPayee()
{
    if (!PayeeChanged)
        return;
    PayeeChanged = false;
    auto& pay = ui::instance<frmBankPayment>();
    try {
        if (payeeExists(connection_, pay.ComboPayee->text()))
            return;
        if (ui::msgBox(QStringLiteral("Payee File does not exist.\r\nDo you want to Create a New Payee File?"),
                       ui::vbYesNo + ui::vbExclamation, QStringLiteral("Payee File"))
            != ui::vbYes)
            return;
        ui::WaitCursor wait;
        insertPayee(connection_, {pay.ComboPayee->text(), pay.TextAddress1->text(), pay.TextAddress2->text(),
                                  pay.TextCity->text(), pay.TextStateProvince->text(), pay.TextPostalCode->text()});
    } catch (const data::DataError& e) {
        showLockedMessage(e);
    }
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
            placeEditor(ui::instance<frmBankPayment>(), false);
    } else if (entry == QLatin1String("Deposit")) {
        if (NewDeposit()) {
            auto& dep = ui::instance<frmBankDeposit>();
            placeEditor(dep, false);
            dep.ADODB1_Connect();
        }
    }
}

namespace {

struct NewRow {
    QString type, payee, account;
};

} // namespace

static QString addBankRow(frmBankRegister& reg, const NewRow& kind, bool deposit)
{
    data::Connection& conn = reg.connection();
    data::Recordset* rs = reg.recordset();
    const QDate today = us::today();
    frmBankRegister::WriteResult result;
    QString strNumber;
    try {
        data::Transaction tx(conn);
        const qint64 number = nextBankTransNumber(conn);
        strNumber = bankRecordNumber(number);
        rs->addNew();
        const QString blank = QStringLiteral(" ");
        for (int c = 0; c < rs->fieldCount(); ++c)
            rs->setField(rs->fieldName(c), blank);
        rs->setField(QStringLiteral("strNumber"), strNumber);
        rs->setField(QStringLiteral("BankTrans"), bankDisplayNumber(number));
        rs->setField(QStringLiteral("BankAccount"), reg.ComboAccount->text());
        rs->setField(QStringLiteral("Type"), kind.type);
        rs->setField(QStringLiteral("DateSort"), us::dateSort(today));
        rs->setField(QStringLiteral("DateTrans"), us::displayDate(today));
        rs->setField(QStringLiteral("Payee"), kind.payee);
        rs->setField(QStringLiteral("Account"), kind.account);
        rs->update();
        result = reg.writePending();
        if (deposit) {
            insertDepositItem(conn, {strNumber, nextDepositItemNumber(conn, strNumber), reg.ComboAccount->text(),
                                     us::dateSort(today), us::displayDate(today), blank, blank, blank, blank,
                                     blank, blank});
        }
        tx.commit();
    } catch (const data::DataError& e) {
        // The new row stays pending and current; the next save tries again.
        reg.showLockedMessage(e);
        if (ui::blamesAnotherWorkstation(e))
            reg.LockPaymentFields();
        return strNumber;
    }
    reg.afterWrite(result);
    return strNumber;
}

bool frmBankRegister::NewPayment()
{
    if (!accountChosen())
        return false;
    // The new row is written with every pending one: none may lack its account.
    if (refusePostingWithoutAccount())
        return false;
    if (ui::msgBox(QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                   ui::vbOKCancel + ui::vbExclamation, QStringLiteral("New Payment"))
        != ui::vbOK)
        return false;
    ui::WaitCursor wait;
    const QString added = addBankRow(*this, {QStringLiteral("P"), QStringLiteral(" "), QStringLiteral(" ")}, false);
    BindEditorFields();
    moveToNumber(added);
    EditsPending = false;
    writePosition();
    return true;
}

bool frmBankRegister::NewDeposit()
{
    if (!accountChosen())
        return false;
    // The new row is written with every pending one: none may lack its account.
    if (refusePostingWithoutAccount())
        return false;
    if (ui::msgBox(QStringLiteral("New Deposit will be Entered.\r\nDo you want to enter a deposit?"),
                   ui::vbOKCancel + ui::vbExclamation, QStringLiteral("New Deposit"))
        != ui::vbOK)
        return false;
    ui::WaitCursor wait;
    const QString added = addBankRow(
        *this, {QStringLiteral("D"), QStringLiteral("Deposit"), QStringLiteral("103 Undeposited Funds")}, true);
    BindEditorFields();
    moveToNumber(added);
    EditsPending = false;
    writePosition();
    return true;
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
    if (!onRow())
        return;
    // Earlier edits go first, so a failed delete can be undone alone.
    if (Adodc1->hasPendingChanges() && !ADODB_ErrorSave())
        return;
    if (!onRow())
        return;
    const QString number = Adodc1->field(QStringLiteral("strNumber"));
    const QString account = Adodc1->field(QStringLiteral("BankAccount"));
    const QString invoice = Adodc1->field(QStringLiteral("VendorInvoice"));
    WriteResult result;
    try {
        data::Transaction tx(connection_);
        releaseDepositItems(connection_, number);
        Adodc1->deleteCurrent();
        result = writePending({account}, {invoice});
        tx.commit();
    } catch (const data::DataError& e) {
        Adodc1->cancelBatch();
        showLockedMessage(e);
        return;
    }
    EditsPending = false;
    afterWrite(result);
    LabelRecordCount->setCaption(adodcCaption_ + QStringLiteral(" of ") + QString::number(Adodc1->recordCount()));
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

void frmBankRegister::Form_QueryUnload(bool& cancel, ui::UnloadMode)
{
    cancel = false;
    // Only a bank account is remembered, never "Select Account".
    if (isBankAccountChosen())
        writeAccountSetting();
    SaveFormData();
    // A posting row without its account stays on show, as typed.
    if (refusedForAccount_) {
        cancel = true;
        return;
    }
    hiddenOnClosing_.clear();
    for (ui::Form* editor : shownEditors()) {
        hiddenOnClosing_.append(editor);
        editor->hide();
    }
}

void frmBankRegister::closeEvent(QCloseEvent* event)
{
    ui::Form::closeEvent(event);
    const QList<QPointer<ui::Form>> hidden = std::exchange(hiddenOnClosing_, {});
    if (isUnloaded())
        return;
    // Still open (the question was cancelled, or the save refused again):
    // the editor comes back with what it holds.
    for (const QPointer<ui::Form>& editor : hidden)
        if (editor && !editor->isUnloaded())
            editor->showForm();
}

bool frmBankRegister::saveRefusedEdits()
{
    // The editor's fields as shown, then every pending row.
    EditsPending = true;
    copyEditorFields();
    EditsPending = !ADODB_ErrorSave();
    return !EditsPending;
}

void frmBankRegister::discardRefusedEdits()
{
    Adodc1->cancelBatch();
    refused_ = EditsPending = false;
}

void frmBankRegister::Form_Unload()
{
    EditsPending = false;
    if (ui::hasInstance<frmBankPayDep>())
        ui::instance<frmBankPayDep>().unload();
    if (ui::hasInstance<frmBankUndeposited>())
        ui::instance<frmBankUndeposited>().unload();
    if (ui::hasInstance<frmBankDeposit>())
        ui::instance<frmBankDeposit>().unload();
    if (ui::hasInstance<frmBankPayment>())
        ui::instance<frmBankPayment>().unload();
    bindings_.clear();
    shown_.clear();
}

} // namespace qm::banking
