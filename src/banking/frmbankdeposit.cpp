#include "banking/frmbankdeposit.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "app/accountentry.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "app/mdimain.h"
#include "banking/bankeditorhelpers.h"
#include "banking/bankrules.h"
#include "banking/bankstore.h"
#include "banking/banktext.h"
#include "banking/bankwrite.h"
#include "banking/frmbankundeposited.h"
#include "forms/cardfileconfig.h"
#include "forms/cellpickers.h"
#include "forms/numbering.h"
#include "forms/postingwrite.h"
#include "forms/toldonce.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "platform/validate.h"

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

const QString ItemsStatement = QStringLiteral("SELECT * FROM BankDeposits WHERE BankTrans = ?");

} // namespace

frmBankDeposit::frmBankDeposit(QWidget* parent)
    : BankTransEditor(parent, QStringLiteral("frmBankDeposit"), QStringLiteral("Bank Deposit"), QStringLiteral("deposit"))
{
    Adodc1 = new data::Recordset(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    // Its items, the cell being typed and the receipts given back or
    // picked are among its unsaved edits.
    ui::UnsavedEdits& edits = unsavedEdits();
    edits.addRecordset(Adodc1);
    edits.addPart([this] { return DataGrid1 && DataGrid1->editor() && DataGrid1->isUnchecked(); },
                  [this] {
                      if (DataGrid1)
                          DataGrid1->cancelEdit();
                  });
    edits.addPart([this] { return !releasing_.isEmpty() || !picked_.isEmpty(); },
                  [this] {
                      releasing_.clear();
                      picked_.clear();
                  });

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
    // The chart's type and category headings are shown, never picked.
    ComboChartofAccountsItems->setPickable(app::isAccountText);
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

    // Its total, balance and what goes with them are the write's own work
    // from its items as stored, never the user's.
    row_->setWorkedOut({QStringLiteral("Balance"), QStringLiteral("Deposit"), QStringLiteral("AmountSort"),
                        QStringLiteral("Payment")});

    // The boxes show the deposit's row, each its column.
    shown_.add({QStringLiteral("DateTrans"), [this] { return TextDate->text(); },
                [this](const QString& value) { TextDate->setText(value); }});
    shown_.add({QStringLiteral("Notes"), [this] { return TextNotes->text(); },
                [this](const QString& value) { TextNotes->setText(value); }});

    connect(TextDate, &ui::TextBox::GotFocus, this, [this] {
        TextDate->selectAllText();
        hidePickLists();
    });
    connect(TextDate, &ui::TextBox::Change, this, &frmBankDeposit::showDateLong);
    connect(TextDate, &ui::TextBox::Validate, this, &frmBankDeposit::TextDate_Validate);
    connectDatePicker();
    connect(DTPicker1, &ui::DatePicker::GotFocus, this, &frmBankDeposit::hidePickLists);
    connect(TextNotes, &ui::TextBox::GotFocus, this, [this] {
        TextNotes->selectAllText();
        hidePickLists();
    });
    connect(TextNotes, &ui::TextBox::Validate, this, [this](bool&) {
        if (TextNotes->text() == QLatin1String(" "))
            return;
        QString t = TextNotes->text();
        app::FilterText(t);
        TextNotes->setText(t);
    });

    // Item grid
    // The current cell's list over it again, for its keys.
    connect(DataGrid1, &ui::DataGrid::GotFocus, this, [this] { gridRowColChange(); });
    connect(DataGrid1, &ui::DataGrid::LostFocus, this, [this] {
        CalculateDepositTotal();
        // Within the editor the items wait for the deposit's save; the
        // editor left for another window stores the deposit whole.
        const QWidget* focus = QApplication::focusWidget();
        if ((!focus || focus->window() != window()) && !QApplication::activeModalWidget()
            && !ui::Dialogs::isShowing())
            storeDocument();
    });
    connect(DataGrid1, &ui::DataGrid::Change, this, [this] {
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
            // Before the commit goes on, so that what is typed next meets it.
            ui::msgBox(c.message, ui::vbOKOnly + ui::vbExclamation, c.title);
            return;
        }
        if (Adodc1->fieldName(column) != QLatin1String("Account"))
            return;
        QString t = editor->text();
        app::FilterText(t);
        if (t == QLatin1String(" ") || app::accountNamedBy(t, AccountList))
            return;
        cancel = true;
        ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Chart of Accounts"));
    });
    connect(DataGrid1, &ui::DataGrid::AfterColUpdate, this, &frmBankDeposit::gridCellEdited);
    connect(DataGrid1, &ui::DataGrid::RowColChange, this, [this](int, int) { gridRowColChange(); });

    for (ui::ComboBox* list : {ComboPayee, ComboPaymentMethod}) {
        const QString caption = list == ComboPayee ? QStringLiteral("Payee") : QStringLiteral("PaymentMethod");
        const int limit = list == ComboPayee ? 72 : 24;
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
    conn_ = data::Connection::open(app::MDIMain::instance().ConnectString);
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
    DataGrid1->setLocked(true);
    TextNotes->setLocked(true);
    ui::setBackColor(TextAmount, ui::SysColor::ThreeDLight);
}

void frmBankDeposit::UnlockItems()
{
    locked_ = false;
    DataGrid1->setLocked(false);
    TextNotes->setLocked(false);
    ui::setBackColor(TextAmount, ui::SysColor::Window);
}

// ---- The deposit shown ----------------------------------------------------------------

QList<QWidget*> frmBankDeposit::boxes() const
{
    return {TextDate, TextNotes};
}

bool frmBankDeposit::itemsPending() const
{
    return (Adodc1->isOpen() && Adodc1->hasPendingChanges()) || !releasing_.isEmpty() || !picked_.isEmpty();
}

void frmBankDeposit::setUpGrid()
{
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
    // An item's link to its deposit and its number are the write's alone.
    for (const char* own : {"BankTrans", "strNumber"})
        model->setColumnLocked(Adodc1->fieldIndex(QLatin1String(own)), true);
    // A deposit without items takes none typed, as read.
    if (Adodc1->recordCount() == 0)
        LockItems();
    else
        UnlockItems();
}

void frmBankDeposit::readItemsAgain(const QString& number, bool fresh)
{
    const int column = DataGrid1->col();
    const int row = Adodc1->isOpen() ? Adodc1->currentRow() : -1;
    if (fresh)
        Adodc1->open(conn_, ItemsStatement, {number});
    else
        Adodc1->rereadKeepingEdits();
    setUpGrid();
    // The cell the user was on stays the current one.
    const int at = fresh ? row : Adodc1->currentRow();
    if (at >= 0 && at < Adodc1->recordCount() && column >= 0)
        DataGrid1->setCurrentIndex(DataGrid1->gridModel()->index(at, column));
}

BankTransEditor::Opened frmBankDeposit::openRow(const QString& number)
{
    ui::WaitCursor wait;
    refused_ = false;
    releasing_.clear();
    picked_.clear();
    closeUndeposited();
    hidePickLists();
    try {
        row_->open(conn_, RowStatement, {number});
        if (showsDocument())
            Adodc1->open(conn_, ItemsStatement, {number});
        else
            Adodc1->close();
    } catch (const data::DataError& e) {
        return openFailed(e);
    }
    if (Adodc1->isOpen())
        setUpGrid();
    readAccount_ = showsDocument() ? row_->field(QStringLiteral("BankAccount")) : QString();
    showRow();
    return showsDocument() ? Opened::Shown : Opened::Gone;
}

void frmBankDeposit::ADODB1_Connect()
{
    if (const QString number = strNumber(); !number.isEmpty())
        openRow(number);
}

void frmBankDeposit::startNewDeposit(const QList<QPair<QString, QVariant>>& header,
                                     const QList<QList<QPair<QString, QVariant>>>& rows)
{
    // Empty sets of the two tables, the new rows added to them: stored by the write.
    row_->open(conn_, RowStatement, {QString()});
    Adodc1->open(conn_, ItemsStatement, {QString()});
    row_->addNew();
    fillNewRow(*row_, header);
    row_->update();
    for (const auto& row : rows) {
        Adodc1->addNew();
        fillNewRow(*Adodc1, row);
        Adodc1->update();
    }
    if (Adodc1->recordCount() > 0)
        Adodc1->moveFirst();
    setUpGrid();
}

bool frmBankDeposit::newDeposit(const QString& bankAccount)
{
    ui::WaitCursor wait;
    refused_ = false;
    releasing_.clear();
    picked_.clear();
    closeUndeposited();
    hidePickLists();
    const QDate today = us::today();
    const QString dateSort = us::dateSort(today);
    const QString dateTrans = us::displayDate(today);
    try {
        startNewDeposit({{QStringLiteral("Type"), QStringLiteral("D")},
                         {QStringLiteral("BankAccount"), bankAccount},
                         {QStringLiteral("DateSort"), dateSort},
                         {QStringLiteral("DateTrans"), dateTrans},
                         {QStringLiteral("Payee"), QStringLiteral("Deposit")},
                         {QStringLiteral("Account"), QStringLiteral("103 Undeposited Funds")}},
                        {{{QStringLiteral("BankAccount"), bankAccount},
                          {QStringLiteral("DateSort"), dateSort},
                          {QStringLiteral("DateTrans"), dateTrans}}});
    } catch (const data::DataError& e) {
        openFailed(e);
        return false;
    }
    // The account a too long text could not hold is given again by the write.
    newAccount_ = bankAccount;
    showRow();
    return storedAtOnce();
}

BankTransEditor::Opened frmBankDeposit::makeDeposit(const QString& number)
{
    if (const Opened o = openRow(number); o != Opened::Shown)
        return o;
    row_->setField(QStringLiteral("Type"), QStringLiteral("D"));
    row_->setField(QStringLiteral("NumberTrans"), QStringLiteral(" "));
    row_->setField(QStringLiteral("Payee"), QStringLiteral("Deposit"));
    for (const char* f : {"Address1", "Address2", "City", "StateProvince", "PostalCode", "Account", "Reconcile",
                          "Payment", "Balance"})
        row_->setField(QLatin1String(f), QStringLiteral(" "));
    return storedAtOnce() ? Opened::Shown : Opened::Failed;
}

void frmBankDeposit::closeUndeposited()
{
    if (ui::hasInstance<frmBankUndeposited>())
        ui::instance<frmBankUndeposited>().unload();
}

void frmBankDeposit::closeDocument()
{
    releasing_.clear();
    picked_.clear();
    closeUndeposited();
    row_->close();
    Adodc1->close();
    hidePickLists();
}

// ---- Editing -----------------------------------------------------------------------

void frmBankDeposit::TextDate_Validate(bool& cancel)
{
    if (!showsDocument())
        return;
    QString value = TextDate->text();
    app::FilterText(value);
    // A deposit always has a date: emptied is refused as any other text
    // that is no date, the deposit and its items keeping theirs.
    if (!us::isBoxDate(value)) {
        ui::msgBox(us::dateRefusal(value), ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Date"));
        cancel = true;
        TextDate->setText(value);
        return;
    }
    app::FilterDate(value);
    TextDate->setText(value);
    // The date is stored as it is left, its items taking it, with the rest
    // of the deposit.
    storeDocument(TextDate);
}

void frmBankDeposit::CalculateDepositTotal()
{
    if (!showsDocument()) {
        TextAmount->setText(QString());
        return;
    }
    // The items on show, as the write will store them; a deposit without
    // items shows what its row holds.
    if (!Adodc1->isOpen() || Adodc1->recordCount() == 0) {
        TextAmount->setText(row_->field(QStringLiteral("Deposit")));
        return;
    }
    Money sum;
    const int amount = Adodc1->fieldIndex(QStringLiteral("Amount"));
    for (int r = 0; r < Adodc1->recordCount(); ++r)
        if (const auto m = us::ccur(Adodc1->valueAt(r, amount).toString()))
            sum += *m;
    if (TextAmount->text() != sum.toMoneyText())
        TextAmount->setText(sum.toMoneyText());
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
    // An account picked stores the deposit.
    storeDocument();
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
    // The account the text names (the cell's own text kept while the list
    // still shows it); a heading or a text naming none is refused: the list
    // stays over its cell, with the cell's account again, to be typed over.
    const int row = Adodc1->currentRow();
    const QString cell = row >= 0 ? Adodc1->valueAt(row, Adodc1->fieldIndex(QStringLiteral("Account"))).toString()
                                  : QString();
    const auto account = app::accountToKeep(t.left(72), cell, AccountList);
    if (!account) {
        ui::msgBox(app::kInvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
        if (row >= 0)
            ComboChartofAccountsItems->setText(cell);
        ComboChartofAccountsItems->lineEdit()->selectAll();
        cancel = true;
        return;
    }
    ComboChartofAccountsItems->setText(*account);
    setItemAccount(*account);
    storeDocument();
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
                                 [this](const QString& text) { return app::namesAccount(text, AccountList); });
}

int frmBankDeposit::itemWithoutAccount() const
{
    const auto refusal = itemRefusal();
    return refusal ? refusal->row : -1;
}

void frmBankDeposit::focusRefusedAccount(const forms::PostingRefusal& refusal)
{
    // To the item's Account cell, its list over it.
    DataGrid1->setFocus(Qt::OtherFocusReason);
    DataGrid1->setCurrentIndex(
        DataGrid1->gridModel()->index(refusal.row, Adodc1->fieldIndex(QStringLiteral("Account"))));
    gridRowColChange();
    if (ComboChartofAccountsItems->isVisible())
        ComboChartofAccountsItems->setFocus(Qt::OtherFocusReason);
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

// ---- The one write ---------------------------------------------------------------------

void frmBankDeposit::numberNewItems(data::Connection& connection, const QString& number)
{
    qint64 next = nextDepositItemNumber(connection, number).toLongLong();
    const int link = Adodc1->fieldIndex(QStringLiteral("BankTrans"));
    const int line = Adodc1->fieldIndex(QStringLiteral("strNumber"));
    for (int r = 0; r < Adodc1->recordCount(); ++r) {
        // Every item is the deposit's by the write alone: its link is the
        // deposit's number whatever the set holds, never a value typed.
        if (Adodc1->valueAt(r, link).toString() != number)
            Adodc1->setValueAt(r, link, number);
        if (Adodc1->statusAt(r) == data::RowStatus::New)
            Adodc1->setValueAt(r, line, forms::paddedNumber(next++, 4));
    }
}

forms::WriteOutcome frmBankDeposit::storeDocument(QWidget* passed)
{
    return store(passed, false);
}

forms::WriteOutcome frmBankDeposit::depositReceipts(const QStringList& receipts)
{
    picked_ = receipts;
    const forms::WriteOutcome outcome = store(nullptr, true);
    if (outcome == forms::WriteOutcome::Stored) {
        UnlockItems();
        showForm();
    }
    return outcome;
}

forms::WriteOutcome frmBankDeposit::store(QWidget* passed, bool asked)
{
    if (!showsDocument() || !conn_.isOpen() || !Adodc1->isOpen())
        return forms::WriteOutcome::Stored;
    // Refused already for this key or click: told once, not tried again.
    if (refusedForThisAction() && !asked)
        return lastFailure_;
    const QStringList receipts = picked_;
    copyBoxes(passed);
    const bool isNew = row_->status() == data::RowStatus::New;
    if (!isNew && !row_->hasPendingChanges() && !Adodc1->hasPendingChanges() && receipts.isEmpty()
        && releasing_.isEmpty())
        return nothingToStore();
    // What was typed as read, so that typing kept over a change made
    // elsewhere is named with the value there.
    const ui::TypedBoxes typed(shown_, *row_);
    const ui::TypedRows typedItems(*Adodc1);
    ui::WaitCursor wait;
    // A deposit stored again under a new number was the one of its old number.
    const QString before = isNew ? storedAgainFrom_ : strNumber();
    QString number = before;
    QStringList accounts;
    QList<data::Recordset::Bookmark> taken;
    QStringList takenElsewhere, goneElsewhere;
    forms::DocumentTransaction write(conn_);
    write.rule([this] { return !refusePosting(); });
    write.step([&](data::Connection& c) {
        if (isNew) {
            // Its number, and its bank account, given inside the write.
            number = giveNewNumber(c);
        } else {
            // The account the row named as read and as stored is worked out again too.
            accounts << readAccount_;
            for (const StoredRefs& s : storedRefs(c, {before}))
                accounts << s.bankAccount;
        }
        // The receipts taken: each an item, marked deposited by this write
        // only while it is still undeposited.
        for (const QString& receipt : receipts) {
            const std::optional<UndepositedReceipt> r = takeUndepositedReceipt(c, receipt);
            if (!r) {
                (receiptStored(c, receipt) ? takenElsewhere : goneElsewhere) << receipt;
                continue;
            }
            Adodc1->addNew();
            taken << Adodc1->bookmark();
            Adodc1->setField(QStringLiteral("BankAccount"), row_->field(QStringLiteral("BankAccount")));
            Adodc1->setField(QStringLiteral("DateSort"), row_->field(QStringLiteral("DateSort")));
            Adodc1->setField(QStringLiteral("DateTrans"), row_->field(QStringLiteral("DateTrans")));
            Adodc1->setField(QStringLiteral("DocRef"), r->receipt);
            Adodc1->setField(QStringLiteral("Payee"), r->customerName);
            Adodc1->setField(QStringLiteral("Account"), QStringLiteral("103 Undeposited Funds"));
            Adodc1->setField(QStringLiteral("PaymentMethod"), r->paymentMethod);
            Adodc1->setField(QStringLiteral("AuthorNumber"), r->authorNumber);
            Adodc1->setField(QStringLiteral("Amount"), r->totalAmnt);
            Adodc1->update();
        }
        numberNewItems(c, number);
    });
    write.document(*row_);
    // Its items are its own only while the number names it alone.
    write.step([&](data::Connection& c) { checkItemsOwner(c, number); });
    write.rows(*Adodc1);
    write.step([&](data::Connection& c) {
        for (const QString& receipt : releasing_)
            markReceiptUndeposited(c, receipt);
        holdReceipts(c, number);
        storeItemDates(c, number, row_->field(QStringLiteral("DateSort")),
                       row_->field(QStringLiteral("DateTrans")));
        storeDepositTotal(c, number);
        accounts << row_->field(QStringLiteral("BankAccount"));
        storeTouched(c, accounts, {});
    });
    const forms::WriteOutcome outcome = write.commit();
    if (outcome != forms::WriteOutcome::Stored) {
        // The receipts' items go with the write that took them.
        for (const data::Recordset::Bookmark mark : taken)
            if (Adodc1->moveToBookmark(mark))
                Adodc1->deleteCurrent();
        if (!taken.isEmpty() && Adodc1->recordCount() > 0)
            Adodc1->moveFirst();
    }
    switch (outcome) {
    case forms::WriteOutcome::Stored: {
        forgetRefusal();
        releasing_.clear();
        try {
            row_->rereadCurrent();
            readItemsAgain(number, number != before);
        } catch (const data::DataError&) {
            // Shown as written: the next look reads it again.
        }
        readAccount_ = row_->field(QStringLiteral("BankAccount"));
        showStored();
        // The pick is stored: the receipts window, when one is left, is done.
        const bool picked = !std::exchange(picked_, {}).isEmpty();
        if (picked && !asked)
            closeUndeposited();
        emit stored(number, before);
        tellReceiptsLost(takenElsewhere, goneElsewhere);
        return forms::WriteOutcome::Stored;
    }
    case forms::WriteOutcome::Refused:
        return forms::WriteOutcome::Refused;
    case forms::WriteOutcome::ChangedElsewhere: {
        // An item being deleted that was changed there comes back as
        // stored now, to be asked about again; when nothing else met a
        // change, that question is all the user is told.
        if (deleting_ && takeBackChangedDelete()) {
            followStoredRow();
            try {
                readItemsAgain(number, false);
            } catch (const data::DataError&) {
            }
            CalculateDepositTotal();
            return forms::WriteOutcome::ChangedElsewhere;
        }
        keepRefused(forms::WriteOutcome::ChangedElsewhere);
        // What was left alone shows the deposit as stored now, the items
        // stored since among them; the next save stores what is shown.
        followStoredRow();
        try {
            readItemsAgain(number, false);
        } catch (const data::DataError&) {
        }
        CalculateDepositTotal();
        QList<ui::TypedOverTheirs> typedOver = typedOverTheirs(typed);
        typedOver += typedItems.typedOver(*Adodc1, [this](int row, int column) {
            const QString field = Adodc1->fieldName(column);
            for (const ItemColumn& c : ItemColumns)
                if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
                    return QStringLiteral("Deposit item %1 %2").arg(row + 1).arg(QLatin1String(c.caption));
            return QString(); // the write's own columns are none of the user's
        });
        ui::showSaveFailure(*write.error(), typedOver);
        // An item changed here and deleted there comes back only when the
        // user says so.
        ui::askRemovedRows(*Adodc1, [](int row) { return QStringLiteral("Deposit item %1").arg(row + 1); });
        CalculateDepositTotal();
        return forms::WriteOutcome::ChangedElsewhere;
    }
    case forms::WriteOutcome::DeletedElsewhere:
        return deletedElsewhere();
    case forms::WriteOutcome::Failed:
        // Everything typed stays, and the boxes and items take typing: the
        // next save stores it all, with the receipts picked, once the lock
        // is gone.
        keepRefused(forms::WriteOutcome::Failed);
        CalculateDepositTotal();
        ui::showSaveFailure(*write.error());
        return forms::WriteOutcome::Failed;
    }
    return forms::WriteOutcome::Failed;
}

void frmBankDeposit::tellReceiptsLost(const QStringList& taken, const QStringList& gone)
{
    QStringList lines;
    for (const QString& receipt : taken)
        lines << QStringLiteral("Receipt %1 was deposited at another workstation.").arg(receipt);
    for (const QString& receipt : gone)
        lines << QStringLiteral("Receipt %1 was deleted at another workstation.").arg(receipt);
    if (!lines.isEmpty())
        ui::msgBox(lines.join(QStringLiteral("\r\n")), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Undeposited Funds"));
}

void frmBankDeposit::startAgainAsNew()
{
    // Whole, as shown, as a new deposit: its number, its total and its
    // balance are the write's, its items numbered anew under it.
    const auto valuesOf = [](const data::Recordset& rs, int row, const QStringList& skip) {
        QList<QPair<QString, QVariant>> values;
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (!skip.contains(rs.fieldName(c), Qt::CaseInsensitive))
                values.append({rs.fieldName(c), rs.valueAt(row, c)});
        return values;
    };
    const QList<QPair<QString, QVariant>> header =
        valuesOf(*row_, row_->currentRow(), {QStringLiteral("Balance"), QStringLiteral("Deposit"),
                                                   QStringLiteral("AmountSort")});
    QList<QList<QPair<QString, QVariant>>> rows;
    for (int r = 0; r < Adodc1->recordCount(); ++r)
        rows.append(valuesOf(*Adodc1, r, {QStringLiteral("BankTrans"), QStringLiteral("strNumber")}));
    releasing_.clear();
    startNewDeposit(header, rows);
}

// ---- Commands ---------------------------------------------------------------------------

void frmBankDeposit::CommandNew_Click()
{
    ui::WaitCursor wait;
    hidePickLists();
    if (!showsDocument() || !Adodc1->isOpen())
        return;
    Adodc1->addNew();
    const QString blank = QStringLiteral(" ");
    for (int c = 0; c < Adodc1->fieldCount(); ++c)
        Adodc1->setField(Adodc1->fieldName(c), blank);
    Adodc1->setField(QStringLiteral("BankAccount"), row_->field(QStringLiteral("BankAccount")));
    Adodc1->setField(QStringLiteral("DateSort"), row_->field(QStringLiteral("DateSort")));
    Adodc1->setField(QStringLiteral("DateTrans"), row_->field(QStringLiteral("DateTrans")));
    Adodc1->update();
    // Numbered and stored by the deposit's write.
    storeDocument();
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
    ui::deleteAsSeen(QStringLiteral("deposit item"),
                     [this] { return deleteShownItem() == forms::WriteOutcome::ChangedElsewhere; });
}

forms::WriteOutcome frmBankDeposit::deleteShownItem()
{
    if (!showsDocument() || !Adodc1->isOpen() || Adodc1->recordCount() < 2 || Adodc1->currentRow() < 0)
        return forms::WriteOutcome::Refused;
    ItemDelete item;
    item.mark = Adodc1->bookmark();
    const int row = Adodc1->currentRow();
    for (int c = 0; c < Adodc1->fieldCount(); ++c)
        item.asRead << Adodc1->originalValueAt(row, c);
    // One added here and never stored, or deleted there already, has
    // nothing elsewhere to meet.
    const bool stored = Adodc1->status() != data::RowStatus::New && !Adodc1->isRemovedAt(row);
    const QString docRef = Adodc1->field(QStringLiteral("DocRef"));
    Adodc1->deleteCurrent();
    // Its receipt goes back to the undeposited ones with the write that deletes it.
    if (!docRef.trimmed().isEmpty()) {
        item.receipt = docRef;
        releasing_ << docRef;
    }
    CalculateDepositTotal();
    // What else waits goes with it, as with every write of the deposit.
    forms::WriteOutcome outcome = forms::WriteOutcome::Failed;
    {
        const QScopedValueRollback deleting(deleting_, stored ? &item : nullptr);
        outcome = storeDocument();
    }
    if (item.goneThere) {
        ui::msgBox(ui::deletedAlreadyText(QStringLiteral("deposit item")), ui::vbOKOnly + ui::vbExclamation,
                   ui::kDataEditSaveTitle);
        return forms::WriteOutcome::DeletedElsewhere;
    }
    if (item.changedThere)
        return forms::WriteOutcome::ChangedElsewhere;
    // A change met elsewhere than in the item was told; its delete waits
    // with the rest for the next save.
    return outcome == forms::WriteOutcome::ChangedElsewhere ? forms::WriteOutcome::Failed : outcome;
}

bool frmBankDeposit::takeBackChangedDelete()
{
    ItemDelete& item = *deleting_;
    if (Adodc1->undelete(item.mark)) {
        const int row = Adodc1->currentRow();
        if (!Adodc1->readDiffersFrom(row, item.asRead)) {
            // The change was another's: the delete stands.
            Adodc1->deleteCurrent();
            return false;
        }
        item.changedThere = true;
    } else {
        item.goneThere = true;
    }
    if (!item.receipt.isEmpty())
        releasing_.removeOne(item.receipt);
    return Adodc1->conflictCount() == 0 && row_->conflictCount() == 0;
}

void frmBankDeposit::CommandUndeposited_Click()
{
    hidePickLists();
    auto& window = ui::instance<frmBankUndeposited>();
    if (owner_)
        window.moveTwips(owner_->leftTwips() + 160, owner_->topTwips() + 840);
    window.setOwner(owner_);
    window.showForm();
    window.GetUndepositedList();
}

void frmBankDeposit::CommandEnterSave_Click()
{
    if (!saveForExit())
        return;
    hide();
    hidePickLists();
}

// ---- Closing ------------------------------------------------------------------------------

bool frmBankDeposit::closingWithEdits(bool& cancel, ui::UnloadMode mode)
{
    if (mode != ui::UnloadMode::ControlMenu)
        return false;
    // Its box closes it without a save; an item that could not be stored
    // yet stays on show, as typed, with the reason.
    if (Adodc1->isOpen() && Adodc1->hasPendingChanges() && refusePosting())
        cancel = true;
    return true;
}

void frmBankDeposit::showAsStored()
{
    if (!row_->isOpen())
        return;
    // One added here and never stored went with the drop, its items too.
    if (!showsDocument()) {
        row_->close();
        Adodc1->close();
        showRow();
        return;
    }
    ADODB1_Connect();
}

} // namespace qm::banking
