#include "banking/frmbankdeposit.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "app/accountentry.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "banking/bankeditorhelpers.h"
#include "banking/bankrules.h"
#include "banking/bankstore.h"
#include "banking/banktext.h"
#include "banking/frmbankregister.h"
#include "banking/frmbankundeposited.h"
#include "forms/cellpickers.h"
#include "forms/postingwrite.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"

namespace qm::banking {

namespace {

struct ItemColumn {
    const char* field;
    const char* caption;
    int width;
    int limit;
};

const ItemColumn ItemColumns[] = {
    {"DocRef", "Doc Ref", 1000, 24},        {"Payee", "Payee", 1200, 72},
    {"Account", "Account", 1000, 72},       {"PaymentMethod", "Pay Method", 1000, 24},
    {"AuthorNumber", "Number", 1000, 24},   {"Amount", "Amount", 1000, 16},
};

} // namespace

frmBankDeposit::frmBankDeposit(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBankDeposit"));
    setCaption(QStringLiteral("Bank Deposit"));
    setTopLevel(true);
    Adodc1 = new data::Recordset(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));

    TextDate = new ui::TextBox(QStringLiteral("TextDate"), this);
    TextDate->setToolTip(QStringLiteral("Date of Invoice"));
    TextDate->setMaxLength(24);
    DTPicker1 = new ui::DatePicker(QStringLiteral("DTPicker1"), this);
    TextAmount = new ui::TextBox(QStringLiteral("TextAmount"), this);
    TextAmount->setAlignment(Qt::AlignRight);
    TextAmount->setMaxLength(16);
    TextAmount->QLineEdit::setReadOnly(true);
    ui::keepEditMenuOff(TextAmount); // the items' total, shown only
    TextNotes = new ui::TextBox(QStringLiteral("TextNotes"), this);
    TextNotes->setMaxLength(72);
    DataGrid1 = new ui::DataGrid(QStringLiteral("DataGrid1"), this);
    DataGrid1->setRecordset(Adodc1);
    ComboPayee = new ui::ComboBox(QStringLiteral("ComboPayee"), ui::ComboBox::DropdownCombo, this);
    ComboChartofAccountsItems =
        new ui::ComboBox(QStringLiteral("ComboChartofAccountsItems"), ui::ComboBox::DropdownCombo, this);
    ui::keepEditMenuOff(ComboChartofAccountsItems); // an account is chosen, not edited
    ComboPaymentMethod = new ui::ComboBox(QStringLiteral("ComboPaymentMethod"), ui::ComboBox::DropdownCombo, this);
    // Each lies over its own cell, reached from it and not as a stop of its
    // own; the cell's list keys and typing go to it, and the grid opens no
    // editor of its own under it.
    DataGrid1->installEventFilter(this);
    forms::editCellsInPickers(DataGrid1, [this] { return currentCellPicker(); });
    for (ui::ComboBox* list : pickLists()) {
        list->setFocusPolicy(Qt::ClickFocus);
        list->installEventFilter(this);
    }
    CommandNew = new ui::CommandButton(QStringLiteral("CommandNew"), QStringLiteral("New Item"), this);
    CommandNew->setToolTipText(QStringLiteral(" Create New Deposit Item"));
    CommandDelete = new ui::CommandButton(QStringLiteral("CommandDelete"), QStringLiteral("Delete Item"), this);
    CommandDelete->setToolTipText(QStringLiteral(" Delete Deposit Item"));
    CommandUndeposited =
        new ui::CommandButton(QStringLiteral("CommandUndeposited"), QStringLiteral("Undeposited Funds"), this);
    CommandUndeposited->setToolTipText(QStringLiteral(" Payments (Undeposited Funds) to Deposit"));
    CommandEnterSave =
        new ui::CommandButton(QStringLiteral("CommandEnterSave"), QStringLiteral("Save Edits && Exit"), this);
    LabelDepositItems = new ui::Label(QStringLiteral("LabelDepositItems"), QStringLiteral(" Deposit Items"), this);

    auto* head = new QHBoxLayout;
    // Each box is named by its caption for assistive programs.
    auto named = [this](ui::Label* label, QWidget* box) {
        ui::setBuddyLabel(label, box);
        return label;
    };
    head->addWidget(named(new ui::Label(QStringLiteral("LabelDate"), QStringLiteral("Date"), this), TextDate));
    head->addWidget(TextDate);
    head->addWidget(DTPicker1);
    auto* total = named(new ui::Label(QStringLiteral("LabelTotal"), QStringLiteral("&Total"), this), TextAmount);
    // A caption with an access key is laid out as wide as its advance, which
    // leaves out the overhang of its last letter: "Tota".
    total->setMinimumWidth(total->fontMetrics().boundingRect(QStringLiteral("Total")).width() + 2);
    head->addWidget(total);
    head->addWidget(TextAmount);
    auto* note = new QHBoxLayout;
    note->addWidget(named(new ui::Label(QStringLiteral("LabelNote"), QStringLiteral("Note"), this), TextNotes));
    // The date box is "Date"; the picker beside it sets it from a calendar.
    DTPicker1->dateEdit()->setAccessibleName(QStringLiteral("Date Picker"));
    DataGrid1->setAccessibleName(QStringLiteral("Deposit Items"));
    ComboPayee->setAccessibleName(QStringLiteral("Payee"));
    ComboChartofAccountsItems->setAccessibleName(QStringLiteral("Account"));
    ComboPaymentMethod->setAccessibleName(QStringLiteral("Pay Method"));
    note->addWidget(TextNotes, 1);
    auto* buttons = new QHBoxLayout;
    for (ui::CommandButton* b : {CommandNew, CommandDelete, CommandUndeposited, CommandEnterSave})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(note);
    layout->addWidget(LabelDepositItems);
    layout->addWidget(DataGrid1, 1);
    layout->addLayout(buttons);
    setClientSizeTwips(7800, 4800);
    hidePickLists();

    connect(TextDate, &ui::TextBox::GotFocus, this, [this] {
        TextDate->selectAllText();
        hidePickLists();
    });
    connect(TextDate, &ui::TextBox::Change, this, [this] {
        if (isVisible() && registerOpen() && !bankRegister().isBinding())
            bankRegister().EditsPending = true;
        if (!registerOpen() || !bankRegister().isBinding())
            ItemsChanged = true;
        if (us::isDate(TextDate->text())) {
            QString longForm = TextDate->text();
            app::FilterDateLong(longForm);
            TextDate->setToolTip(longForm);
            DTPicker1->setToolTip(longForm);
        }
    });
    connect(TextDate, &ui::TextBox::Validate, this, &frmBankDeposit::TextDate_Validate);
    connect(DTPicker1, &ui::DatePicker::GotFocus, this, [this] {
        if (const auto d = us::parseDate(TextDate->text()))
            DTPicker1->setValue(*d);
        hidePickLists();
    });
    connect(DTPicker1, &ui::DatePicker::Change, this, &frmBankDeposit::DTPicker1_Change);
    connect(DTPicker1, &ui::DatePicker::LostFocus, this, &frmBankDeposit::DTPicker1_LostFocus);
    connect(TextNotes, &ui::TextBox::GotFocus, this, [this] {
        TextNotes->selectAllText();
        hidePickLists();
    });
    connect(TextNotes, &ui::TextBox::Change, this, [this] {
        if (isVisible() && registerOpen() && !bankRegister().isBinding())
            bankRegister().EditsPending = true;
    });
    connect(TextNotes, &ui::TextBox::Validate, this, [this](bool&) {
        if (TextNotes->text() == QLatin1String(" "))
            return;
        QString t = TextNotes->text();
        app::FilterText(t);
        TextNotes->setText(t);
    });
    connect(TextAmount, &ui::TextBox::Change, this, [this] {
        if (isVisible() && registerOpen() && !bankRegister().isBinding()) {
            bankRegister().RecalcBalance = true;
            bankRegister().EditsPending = true;
        }
    });

    // Item grid
    // The current cell's list over it again, for its keys.
    connect(DataGrid1, &ui::DataGrid::GotFocus, this, [this] { gridRowColChange(); });
    connect(DataGrid1, &ui::DataGrid::LostFocus, this, [this] {
        CalculateDepositTotal();
        // Left for "Save Edits & Exit": the items wait for its save, which
        // stores them with the deposit row in one piece or not at all.
        if (QApplication::focusWidget() != CommandEnterSave)
            SaveFormData();
    });
    connect(DataGrid1, &ui::DataGrid::Change, this, [this] {
        ItemsChanged = true;
        const QString field = Adodc1->fieldName(DataGrid1->col());
        for (const ItemColumn& c : ItemColumns) {
            if (field != QLatin1String(c.field))
                continue;
            if (QLineEdit* e = DataGrid1->editor(); e && e->text().size() > c.limit) {
                e->setText(e->text().left(c.limit));
                e->setCursorPosition(c.limit);
            }
        }
    });
    // An account typed into the grid's own cell meets the picker's check: a
    // fragment or a heading names nothing to post to, and the cell keeps
    // what it held.
    connect(DataGrid1, &ui::DataGrid::BeforeColUpdate, this, [this](int column, const QString&, bool& cancel) {
        QLineEdit* editor = DataGrid1->editor();
        if (!editor)
            return;
        // An amount is a number its column holds, as in every amount box: a
        // word would count for nothing in the deposit's total.
        if (Adodc1->fieldName(column) == QLatin1String("Amount")) {
            const ItemAmountCheck c = depositItemAmountRule(editor->text());
            if (c.ok)
                return;
            cancel = true;
            QTimer::singleShot(0, this, [c] { ui::msgBox(c.message, ui::vbOKOnly + ui::vbExclamation, c.title); });
            return;
        }
        if (Adodc1->fieldName(column) != QLatin1String("Account"))
            return;
        QString t = editor->text();
        app::FilterText(t);
        if (t == QLatin1String(" ") || app::accountNamedBy(t, AccountList))
            return;
        cancel = true;
        // Not inside the editor's commit, which a modal box would outlive.
        QTimer::singleShot(0, this, [] {
            ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
                       QStringLiteral("Chart of Accounts"));
        });
    });
    connect(DataGrid1, &ui::DataGrid::AfterColUpdate, this, &frmBankDeposit::gridCellEdited);
    connect(DataGrid1, &ui::DataGrid::RowColChange, this, [this](int, int) { gridRowColChange(); });

    for (ui::ComboBox* list : {ComboPayee, ComboPaymentMethod}) {
        const QString caption = list == ComboPayee ? QStringLiteral("Payee") : QStringLiteral("PaymentMethod");
        const int limit = list == ComboPayee ? 72 : 24;
        connect(list, &ui::ComboBox::Change, this, [this] { ItemsChanged = true; });
        connect(list, &ui::ComboBox::Click, this, [this, list, caption] { pickListPicked(list, caption); });
        connect(list, &ui::ComboBox::Validate, this,
                [this, list, caption, limit](bool&) { pickListValidate(list, caption, limit); });
    }
    connect(ComboChartofAccountsItems, &ui::ComboBox::Click, this, &frmBankDeposit::accountPicked);
    connect(ComboChartofAccountsItems, &ui::ComboBox::Validate, this, &frmBankDeposit::accountValidate);
    connect(LabelDepositItems, &ui::Label::Click, this, &frmBankDeposit::hidePickLists);
    connect(CommandNew, &ui::CommandButton::Click, this, &frmBankDeposit::CommandNew_Click);
    connect(CommandDelete, &ui::CommandButton::Click, this, &frmBankDeposit::CommandDelete_Click);
    connect(CommandUndeposited, &ui::CommandButton::Click, this, &frmBankDeposit::CommandUndeposited_Click);
    connect(CommandEnterSave, &ui::CommandButton::Click, this, &frmBankDeposit::CommandEnterSave_Click);
}

frmBankDeposit::~frmBankDeposit() = default;

void frmBankDeposit::Form_Load()
{
    ui::WaitCursor wait;
    ComboChartofAccountsItems->clear();
    ComboChartofAccountsItems->setText(QStringLiteral("Chart of Accounts"));
    AccountList.clear();
    for (int i = 1; i <= app::DefaultArrayCount && i < app::DefaultArray.size(); ++i) {
        const app::DefaultRowParts parts = app::splitDefaultRow(app::DefaultArray.at(i));
        if (parts.rest.isEmpty())
            continue;
        if (parts.tag == QLatin1String("CustomerName|")) {
            ComboPayee->addItem(parts.rest.section(u'|', 0, 0));
        } else if (parts.tag == QLatin1String("PaymentMethod|")) {
            ComboPaymentMethod->addItem(parts.rest);
        } else if (parts.tag == QLatin1String("ChrtAccnts|")) {
            const QString entry = parts.rest.section(u'|', 0, 0);
            ComboChartofAccountsItems->addItem(entry);
            AccountList += QStringLiteral(" ") + entry + QStringLiteral("|");
        }
    }
    if (registerOpen())
        bankRegister().EditsPending = false;
}

QString frmBankDeposit::depositNumber() const
{
    return registerOpen() ? bankRegister().currentField(QStringLiteral("strNumber")) : QString();
}

void frmBankDeposit::hidePickLists()
{
    ComboPayee->hide();
    ComboChartofAccountsItems->hide();
    ComboPaymentMethod->hide();
}

void frmBankDeposit::LockItems()
{
    locked_ = true;
    DataGrid1->setAllowUpdate(false);
    for (QWidget* w : std::initializer_list<QWidget*>{DataGrid1, TextNotes, TextAmount})
        ui::setBackColor(w, ui::SysColor::ThreeDLight);
    TextNotes->QLineEdit::setReadOnly(true);
}

void frmBankDeposit::UnlockItems()
{
    locked_ = false;
    DataGrid1->setAllowUpdate(true);
    for (QWidget* w : std::initializer_list<QWidget*>{DataGrid1, TextNotes, TextAmount})
        ui::setBackColor(w, ui::SysColor::Window);
    TextNotes->QLineEdit::setReadOnly(false);
}

void frmBankDeposit::ADODB1_Connect()
{
    if (!registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    reg.EditsPending = false;
    ItemsChanged = false;
    try {
        Adodc1->open(reg.connection(), QStringLiteral("SELECT * FROM BankDeposits WHERE BankTrans = ?"),
                     {depositNumber()});
    } catch (const data::DataError& e) {
        reg.showLockedMessage(e);
        return;
    }
    ui::RecordsetModel* model = DataGrid1->gridModel();
    for (int c = 0; c < Adodc1->fieldCount(); ++c)
        model->setColumnHidden(c, true);
    for (const ItemColumn& col : ItemColumns) {
        const int c = Adodc1->fieldIndex(QLatin1String(col.field));
        model->setColumnHidden(c, false);
        model->setColumnCaption(c, QLatin1String(col.caption));
        model->setColumnWidthTwips(c, col.width);
        if (QLatin1String(col.field) == QLatin1String("Amount"))
            model->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (Adodc1->recordCount() == 0)
        LockItems();
    else
        UnlockItems();
    ItemsChanged = false;
    reg.EditsPending = false;
    if (Adodc1->recordCount() > 0) {
        Money sum;
        const int amount = Adodc1->fieldIndex(QStringLiteral("Amount"));
        for (int r = 0; r < Adodc1->recordCount(); ++r)
            if (const auto m = us::ccur(Adodc1->valueAt(r, amount).toString()))
                sum += *m;
        const Money shown = us::ccur(TextAmount->text()).value_or(Money{});
        if (sum != shown) {
            TextAmount->setText(sum.toMoneyText());
            reg.EditsPending = true;
        }
    }
}

bool frmBankDeposit::ADODB1_ErrorSave()
{
    if (!Adodc1->isOpen() || !Adodc1->hasPendingChanges())
        return true;
    // An item with an amount and no account yet stays pending with the
    // rest: the save of the deposit names it.
    if (itemWithoutAccount() >= 0)
        return false;
    try {
        data::Transaction tx(bankRegister().connection());
        Adodc1->updateBatch();
        tx.commit();
        return true;
    } catch (const data::DataError& e) {
        // The items stay pending (nothing typed is lost) and locked.
        ui::showSaveFailure(e);
        if (ui::blamesAnotherWorkstation(e))
            LockItems();
        return false;
    }
}

void frmBankDeposit::gridCellEdited(int column)
{
    const QString field = Adodc1->fieldName(column);
    const int row = Adodc1->currentRow();
    if (row < 0)
        return;
    QString text = Adodc1->valueAt(row, column).toString();
    if (field == QLatin1String("Amount")) {
        // Its check has passed it: the money text the check made of it.
        text = depositItemAmountRule(text).text;
    } else if (field == QLatin1String("DocRef") || field == QLatin1String("Payee") || field == QLatin1String("Account")
               || field == QLatin1String("PaymentMethod") || field == QLatin1String("AuthorNumber")) {
        app::FilterText(text);
        // Stored as the chart writes it.
        if (field == QLatin1String("Account"))
            if (const auto account = app::accountNamedBy(text, AccountList))
                text = *account;
    } else {
        return;
    }
    if (Adodc1->valueAt(row, column).toString() != text)
        Adodc1->setValueAt(row, column, text);
    CalculateDepositTotal();
}

void frmBankDeposit::gridRowColChange()
{
    hidePickLists();
    currentCellPicker();
    CalculateDepositTotal();
}

ui::ComboBox* frmBankDeposit::currentCellPicker()
{
    const int row = DataGrid1->row();
    if (!Adodc1->isOpen() || row < 0 || row >= Adodc1->recordCount())
        return nullptr;
    const QString field = Adodc1->fieldName(DataGrid1->col());
    ui::ComboBox* list = field == QLatin1String("Payee")             ? ComboPayee
                         : field == QLatin1String("Account")       ? ComboChartofAccountsItems
                         : field == QLatin1String("PaymentMethod") ? ComboPaymentMethod
                                                                   : nullptr;
    // Put away by a pick: over its cell again, showing what the cell holds.
    if (list && !list->isVisible()) {
        hidePickLists();
        forms::placeOverCell(list, DataGrid1, row, DataGrid1->col(), Adodc1->valueAt(row, DataGrid1->col()).toString());
    }
    return list;
}

void frmBankDeposit::pickListPicked(ui::ComboBox* list, const QString& field)
{
    ItemsChanged = true;
    const int row = Adodc1->currentRow();
    if (row >= 0)
        Adodc1->setValueAt(row, Adodc1->fieldIndex(field), list->text());
    list->hide();
    DataGrid1->setFocus();
}

void frmBankDeposit::pickListValidate(ui::ComboBox* list, const QString& field, int limit)
{
    if (list->text() == QLatin1String(" "))
        return;
    QString t = list->text();
    app::FilterText(t);
    t = t.left(limit);
    list->setText(t);
    const int row = Adodc1->currentRow();
    if (row >= 0)
        Adodc1->setValueAt(row, Adodc1->fieldIndex(field), t);
}

void frmBankDeposit::setItemAccount(const QString& account)
{
    const int row = Adodc1->isOpen() ? Adodc1->currentRow() : -1;
    const int column = Adodc1->fieldIndex(QStringLiteral("Account"));
    if (row < 0 || column < 0 || Adodc1->valueAt(row, column).toString() == account)
        return;
    Adodc1->setValueAt(row, column, account);
    ItemsChanged = true;
}

void frmBankDeposit::accountPicked()
{
    const auto account = app::accountNamedBy(ComboChartofAccountsItems->text(), AccountList);
    if (!account) {
        // A heading: the list stays over its cell for another pick.
        ui::msgBox(app::kInvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
        return;
    }
    ComboChartofAccountsItems->setText(*account);
    setItemAccount(*account);
    ComboChartofAccountsItems->hide();
    DataGrid1->setFocus();
    ADODB1_ErrorSave();
}

void frmBankDeposit::accountValidate(bool& cancel)
{
    QString t = ComboChartofAccountsItems->text();
    app::FilterText(t);
    if (t == QLatin1String(" ")) {
        // Emptied: no account, which a save with an amount refuses.
        setItemAccount(t);
        return;
    }
    // An account named by its number, its name or its whole text; a
    // fragment or a heading names nothing to post to: the list stays over
    // its cell, with the cell's account again, to be typed over.
    const auto account = app::accountNamedBy(t.left(72), AccountList);
    if (!account) {
        ui::msgBox(app::kInvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
        const int row = Adodc1->currentRow();
        if (row >= 0)
            ComboChartofAccountsItems->setText(
                Adodc1->valueAt(row, Adodc1->fieldIndex(QStringLiteral("Account"))).toString());
        ComboChartofAccountsItems->lineEdit()->selectAll();
        cancel = true;
        return;
    }
    ComboChartofAccountsItems->setText(*account);
    setItemAccount(*account);
    ADODB1_ErrorSave();
}

std::optional<forms::PostingRefusal> frmBankDeposit::itemRefusal() const
{
    if (!Adodc1->isOpen())
        return std::nullopt;
    const int amount = Adodc1->fieldIndex(QStringLiteral("Amount"));
    const int account = Adodc1->fieldIndex(QStringLiteral("Account"));
    QStringList amounts, accounts;
    for (int r = 0; r < Adodc1->recordCount(); ++r) {
        amounts << Adodc1->valueAt(r, amount).toString();
        accounts << Adodc1->valueAt(r, account).toString();
    }
    return forms::postingRefusal(forms::postingRows(amounts, accounts, QStringLiteral("Deposit item")),
                                 [this](const QString& text) { return app::isChartAccount(text, AccountList); });
}

int frmBankDeposit::itemWithoutAccount() const
{
    const auto refusal = itemRefusal();
    return refusal ? refusal->row : -1;
}

bool frmBankDeposit::refuseItemWithoutAccount()
{
    const auto refusal = itemRefusal();
    if (!refusal)
        return false;
    const int row = refusal->row;
    ui::msgBox(refusal->message, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
    // To the item's Account cell, its list over it.
    if (isVisible())
        activateWindow();
    DataGrid1->setFocus(Qt::OtherFocusReason);
    DataGrid1->setCurrentIndex(DataGrid1->gridModel()->index(row, Adodc1->fieldIndex(QStringLiteral("Account"))));
    gridRowColChange();
    if (ComboChartofAccountsItems->isVisible())
        ComboChartofAccountsItems->setFocus(Qt::OtherFocusReason);
    return true;
}

QList<ui::ComboBox*> frmBankDeposit::pickLists() const
{
    return {ComboPayee, ComboChartofAccountsItems, ComboPaymentMethod};
}

bool frmBankDeposit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The cell's list keys and typing go to its pick list, laid over it
    // again where a pick put it away.
    if (watched == DataGrid1 && !(DataGrid1->editor() && DataGrid1->editor()->isVisible())
        && DataGrid1->gridModel()->allowUpdate() && (forms::isListKey(key) || key->key() == Qt::Key_F2
                                                     || (!key->text().isEmpty() && key->text().at(0).isPrint()))) {
        if (ui::ComboBox* list = currentCellPicker(); list && forms::gridKeyToCellPicker(list, key, true))
            return true;
    }
    for (ui::ComboBox* list : pickLists()) {
        if (watched != list)
            continue;
        const auto restore = [this, list] {
            const int row = Adodc1->currentRow();
            if (row >= 0 && DataGrid1->col() >= 0)
                list->setText(Adodc1->valueAt(row, DataGrid1->col()).toString());
        };
        if (forms::cellPickerKeyToGrid(list, DataGrid1, key, restore, [this] { gridRowColChange(); }))
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmBankDeposit::writeItemDates(const QString& dateText)
{
    QString shown = dateText;
    app::FilterDate(shown);
    const QString sort = dateSortOf(dateText);
    frmBankRegister& reg = bankRegister();
    data::Connection& conn = reg.connection();
    data::Transaction tx(conn);
    conn.execute(QStringLiteral("UPDATE BankDeposits SET DateSort = ?, DateTrans = ? WHERE BankTrans = ?"),
                 {sort, shown, depositNumber()});
    tx.commit();
}

void frmBankDeposit::TextDate_Validate(bool& cancel)
{
    if (TextDate->text() == QLatin1String(" ") || !registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    QString value = TextDate->text();
    app::FilterText(value);
    if (value != QLatin1String(" ")) {
        if (us::isDate(value)) {
            // Pending item edits go first, so the re-read loses nothing;
            // items that cannot go yet take the date where they are.
            if (ADODB1_ErrorSave()) {
                try {
                    writeItemDates(value);
                } catch (const data::DataError& e) {
                    reg.showLockedMessage(e);
                }
                ADODB1_Connect();
            } else {
                QString shown = value;
                app::FilterDate(shown);
                const QString sort = dateSortOf(value);
                for (int r = 0; r < Adodc1->recordCount(); ++r) {
                    Adodc1->setValueAt(r, Adodc1->fieldIndex(QStringLiteral("DateSort")), sort);
                    Adodc1->setValueAt(r, Adodc1->fieldIndex(QStringLiteral("DateTrans")), shown);
                }
                ItemsChanged = true;
            }
            app::FilterDate(value);
            TextDate->setText(value);
        } else {
            ui::msgBox(QStringLiteral("Please enter a valid date."), ui::vbOKOnly + ui::vbExclamation,
                       QStringLiteral("Date"));
            cancel = true;
            TextDate->setText(value);
            return;
        }
    } else {
        TextDate->setText(value);
    }
    reg.storeEditorDate(TextDate);
}

void frmBankDeposit::DTPicker1_Change()
{
    const std::optional<QDate> d = DTPicker1->value();
    if (!d || !registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    TextDate->setText(us::displayDate(*d));
    reg.setCurrentField(QStringLiteral("DateSort"), us::dateSort(*d));
    // A date typed into the picker changes with each part: it is stored once
    // the picker is left, so that no part typed meets a save's message.
    pickedDatePending_ = true;
    if (!DTPicker1->isAncestorOf(QApplication::focusWidget()))
        DTPicker1_LostFocus();
}

void frmBankDeposit::DTPicker1_LostFocus()
{
    if (!std::exchange(pickedDatePending_, false) || !registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    // Refused or failed, the items keep their dates until the row is stored.
    if (!reg.ADODB_ErrorSave())
        return;
    try {
        writeItemDates(TextDate->text());
    } catch (const data::DataError& e) {
        reg.showLockedMessage(e);
    }
}

bool frmBankDeposit::refuseUnposted()
{
    return registerOpen() ? bankRegister().refusePostingWithoutAccount() : refuseItemWithoutAccount();
}

void frmBankDeposit::CalculateDepositTotal()
{
    if (!registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    const QString number = depositNumber();
    if (number.isEmpty())
        return;
    Money computed;
    try {
        computed = storedDepositTotal(reg.connection(), number);
    } catch (const data::DataError&) {
        return;
    }
    const Money shown = us::ccur(TextAmount->text()).value_or(Money{});
    if (computed == shown)
        return;
    TextAmount->setText(computed.toMoneyText());
    reg.setCurrentField(QStringLiteral("Deposit"), computed.toMoneyText());
    reg.setCurrentField(QStringLiteral("AmountSort"), amountSortText(computed));
    reg.setCurrentField(QStringLiteral("Payment"), QStringLiteral(" "));
    reg.EditsPending = true;
}

void frmBankDeposit::cleanCurrentItem()
{
    const int row = Adodc1->isOpen() ? Adodc1->currentRow() : -1;
    if (row < 0)
        return;
    for (const ItemColumn& c : ItemColumns) {
        const int col = Adodc1->fieldIndex(QLatin1String(c.field));
        QString text = Adodc1->valueAt(row, col).toString();
        if (text == QLatin1String(" "))
            continue;
        app::FilterText(text);
        if (QLatin1String(c.field) == QLatin1String("Amount")) {
            if (const auto m = us::ccur(text))
                text = (*m < Money{} ? -*m : *m).toMoneyText();
        }
        if (Adodc1->valueAt(row, col).toString() != text)
            Adodc1->setValueAt(row, col, text);
    }
}

void frmBankDeposit::SaveFormData()
{
    if (!ItemsChanged)
        return;
    ItemsChanged = false;
    cleanCurrentItem();
    ADODB1_ErrorSave();
}

void frmBankDeposit::EnterData()
{
    if (!registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    const QString number = depositNumber();
    if (number.isEmpty()) {
        reg.SaveFormData();
        reg.CalculateBalance();
        return;
    }
    const bool itemsChanged = ItemsChanged;
    if (itemsChanged)
        cleanCurrentItem();
    if (reg.refusePostingWithoutAccount()) {
        // Nothing stored: the deposit stays as typed.
        reg.EditsPending = true;
        return;
    }
    ui::WaitCursor wait;
    ItemsChanged = false;
    const bool writeItems = Adodc1->isOpen() && Adodc1->hasPendingChanges();
    frmBankRegister::WriteResult result;
    data::Connection& conn = reg.connection();
    try {
        data::Transaction tx(conn);
        if (writeItems)
            Adodc1->updateBatch();
        const Money total = storedDepositTotal(conn, number);
        if (total != us::ccur(TextAmount->text()).value_or(Money{})) {
            TextAmount->setText(total.toMoneyText());
            reg.setCurrentField(QStringLiteral("Deposit"), total.toMoneyText());
            reg.setCurrentField(QStringLiteral("AmountSort"), amountSortText(total));
            reg.setCurrentField(QStringLiteral("Payment"), QStringLiteral(" "));
            reg.EditsPending = true;
        }
        reg.copyEditorFields();
        result = reg.writePending();
        tx.commit();
    } catch (const data::DataError& e) {
        // Rolled back: the item set takes the items written above back as
        // pending, with everything else typed.
        ItemsChanged = itemsChanged || writeItems;
        reg.EditsPending = true;
        if (e.kind() == data::ErrorKind::Conflict)
            reg.followStoredRow();
        if (writeItems) {
            ui::showSaveFailure(e);
            if (ui::blamesAnotherWorkstation(e))
                LockItems();
        } else {
            reg.showLockedMessage(e);
            if (ui::blamesAnotherWorkstation(e))
                reg.LockPaymentFields();
        }
        return;
    }
    reg.afterWrite(result);
    reg.CalculateBalance();
}

int frmBankDeposit::depositReceipts(const QStringList& receipts)
{
    if (!registerOpen())
        return 0;
    frmBankRegister& reg = bankRegister();
    const QString number = depositNumber();
    if (number.isEmpty())
        return 0;
    if (!Adodc1->isOpen())
        ADODB1_Connect();
    // Edits of the user's go first, on their own, so a failure below can
    // drop just the receipts' items.
    if (refuseUnposted())
        return -1;
    if (!ADODB1_ErrorSave())
        return 0;
    int added = 0;
    frmBankRegister::WriteResult result;
    data::Connection& conn = reg.connection();
    try {
        data::Transaction tx(conn);
        qint64 next = nextDepositItemNumber(conn, number).toLongLong();
        const QString account = reg.currentField(QStringLiteral("BankAccount"));
        const QString dateSort = reg.currentField(QStringLiteral("DateSort"));
        const QString dateTrans = reg.currentField(QStringLiteral("DateTrans"));
        for (const QString& receipt : receipts) {
            const std::optional<UndepositedReceipt> r = takeUndepositedReceipt(conn, receipt);
            if (!r)
                continue;
            Adodc1->addNew();
            Adodc1->setField(QStringLiteral("BankTrans"), number);
            Adodc1->setField(QStringLiteral("strNumber"), QString::number(next).rightJustified(4, u'0'));
            Adodc1->setField(QStringLiteral("BankAccount"), account);
            Adodc1->setField(QStringLiteral("DateSort"), dateSort);
            Adodc1->setField(QStringLiteral("DateTrans"), dateTrans);
            Adodc1->setField(QStringLiteral("DocRef"), r->receipt);
            Adodc1->setField(QStringLiteral("Payee"), r->customerName);
            Adodc1->setField(QStringLiteral("Account"), QStringLiteral("103 Undeposited Funds"));
            Adodc1->setField(QStringLiteral("PaymentMethod"), r->paymentMethod);
            Adodc1->setField(QStringLiteral("AuthorNumber"), r->authorNumber);
            Adodc1->setField(QStringLiteral("Amount"), r->totalAmnt);
            Adodc1->update();
            ++next;
            ++added;
        }
        Adodc1->updateBatch();
        const Money total = storedDepositTotal(conn, number);
        TextAmount->setText(total.toMoneyText());
        reg.setCurrentField(QStringLiteral("Deposit"), total.toMoneyText());
        reg.setCurrentField(QStringLiteral("AmountSort"), amountSortText(total));
        reg.setCurrentField(QStringLiteral("Payment"), QStringLiteral(" "));
        reg.EditsPending = true;
        reg.RecalcBalance = true;
        reg.copyEditorFields();
        result = reg.writePending();
        tx.commit();
    } catch (const data::DataError& e) {
        Adodc1->cancelBatch();
        ui::showSaveFailure(e);
        if (ui::blamesAnotherWorkstation(e))
            LockItems();
        reg.EditsPending = true;
        return 0;
    }
    reg.afterWrite(result);
    UnlockItems();
    showForm();
    return added;
}

void frmBankDeposit::CommandNew_Click()
{
    ui::WaitCursor wait;
    hidePickLists();
    if (!registerOpen() || depositNumber().isEmpty())
        return;
    frmBankRegister& reg = bankRegister();
    if (!Adodc1->isOpen())
        ADODB1_Connect();
    try {
        const QString next = nextDepositItemNumber(reg.connection(), depositNumber());
        Adodc1->addNew();
        const QString blank = QStringLiteral(" ");
        Adodc1->setField(QStringLiteral("BankTrans"), depositNumber());
        Adodc1->setField(QStringLiteral("strNumber"), next);
        Adodc1->setField(QStringLiteral("BankAccount"), reg.currentField(QStringLiteral("BankAccount")));
        Adodc1->setField(QStringLiteral("DateSort"), reg.currentField(QStringLiteral("DateSort")));
        Adodc1->setField(QStringLiteral("DateTrans"), reg.currentField(QStringLiteral("DateTrans")));
        for (const char* f : {"DocRef", "Payee", "Account", "PaymentMethod", "AuthorNumber", "Amount"})
            Adodc1->setField(QLatin1String(f), blank);
        Adodc1->update();
    } catch (const data::DataError& e) {
        reg.showLockedMessage(e);
        return;
    }
    ADODB1_ErrorSave();
}

void frmBankDeposit::CommandDelete_Click()
{
    hidePickLists();
    if (!Adodc1->isOpen() || Adodc1->recordCount() < 2 || Adodc1->currentRow() < 0)
        return;
    if (ui::msgBox(QStringLiteral("WARNING: Deposit Item will be Deleted.\r\nDo you want to Delete Deposit Item?"),
                   ui::vbOKCancel + ui::vbExclamation, QStringLiteral("Delete Deposit Item"))
        != ui::vbOK)
        return;
    ui::WaitCursor wait;
    frmBankRegister& reg = bankRegister();
    const QString docRef = Adodc1->field(QStringLiteral("DocRef"));
    data::Connection& conn = reg.connection();
    try {
        // The item and its receipt's mark go together.
        data::Transaction tx(conn);
        Adodc1->deleteCurrent();
        Adodc1->updateBatch();
        if (!docRef.trimmed().isEmpty())
            markReceiptUndeposited(conn, docRef);
        tx.commit();
    } catch (const data::DataError& e) {
        Adodc1->cancelBatch();
        ui::showSaveFailure(e);
        if (ui::blamesAnotherWorkstation(e))
            LockItems();
        return;
    }
    CalculateDepositTotal();
    ItemsChanged = true;
    reg.RecalcBalance = true;
}

void frmBankDeposit::CommandUndeposited_Click()
{
    hidePickLists();
    auto& window = ui::instance<frmBankUndeposited>();
    if (registerOpen()) {
        frmBankRegister& reg = bankRegister();
        window.moveTwips(reg.leftTwips() + 160, reg.topTwips() + 840);
    }
    window.showForm();
    window.GetUndepositedList();
}

void frmBankDeposit::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    // Closed by the user with an item that could not be stored yet: it
    // stays on show, as typed.
    if (mode == ui::UnloadMode::ControlMenu && Adodc1->isOpen() && Adodc1->hasPendingChanges() && refuseUnposted())
        cancel = true;
}

void frmBankDeposit::CommandEnterSave_Click()
{
    // A box holding a text its check refuses keeps everything pending.
    if (!ui::ValidateFilter::validateWindow(this))
        return;
    EnterData();
    if (registerOpen() && bankRegister().EditsPending)
        return; // not saved: stay with everything typed
    hide();
    hidePickLists();
}

} // namespace qm::banking
