#include "banking/frmbankpayment.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "app/accountentry.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "banking/bankeditorhelpers.h"
#include "banking/bankrules.h"
#include "banking/bankstore.h"
#include "banking/banktext.h"
#include "banking/frmbankregister.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"

namespace qm::banking {

namespace {

QString textOf(QWidget* w)
{
    if (auto* t = qobject_cast<ui::TextBox*>(w))
        return t->text();
    if (auto* c = qobject_cast<ui::ComboBox*>(w))
        return c->text();
    return {};
}

void setTextOf(QWidget* w, const QString& text)
{
    if (auto* t = qobject_cast<ui::TextBox*>(w))
        t->setText(text);
    else if (auto* c = qobject_cast<ui::ComboBox*>(w))
        c->setText(text);
}

} // namespace

frmBankPayment::frmBankPayment(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBankPayment"));
    setCaption(QStringLiteral("Bank Payment"));
    setTopLevel(true);

    ComboPayee = new ui::ComboBox(QStringLiteral("ComboPayee"), ui::ComboBox::DropdownCombo, this);
    ComboPayee->setToolTip(QStringLiteral("Person/Vendor payment is made to."));
    TextAddress1 = new ui::TextBox(QStringLiteral("TextAddress1"), this);
    TextAddress2 = new ui::TextBox(QStringLiteral("TextAddress2"), this);
    TextCity = new ui::TextBox(QStringLiteral("TextCity"), this);
    TextStateProvince = new ui::TextBox(QStringLiteral("TextStateProvince"), this);
    TextPostalCode = new ui::TextBox(QStringLiteral("TextPostalCode"), this);
    ComboChartofAccounts = new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, this);
    ComboChartofAccounts->setToolTip(QStringLiteral("Account Payment is applied to."));
    TextNotes = new ui::TextBox(QStringLiteral("TextNotes"), this);
    ComboNumberTrans = new ui::ComboBox(QStringLiteral("ComboNumberTrans"), ui::ComboBox::DropdownCombo, this);
    TextDate = new ui::TextBox(QStringLiteral("TextDate"), this);
    TextDate->setToolTip(QStringLiteral("Date of Invoice"));
    TextDate->setAlignment(Qt::AlignRight);
    DTPicker1 = new ui::DatePicker(QStringLiteral("DTPicker1"), this);
    TextAmount = new ui::TextBox(QStringLiteral("TextAmount"), this);
    TextAmount->setAlignment(Qt::AlignRight);
    TextVendorInvoice = new ui::TextBox(QStringLiteral("TextVendorInvoice"), this);
    TextVendorInvoice->setAlignment(Qt::AlignRight);
    TextVendorInvoice->setToolTip(QStringLiteral("Vendor Invoice number to Credit"));
    CommandInvoices = new ui::CommandButton(QStringLiteral("CommandInvoices"), QStringLiteral("V Inv"), this);
    CommandInvoices->setToolTipText(QStringLiteral("Vendor's Invoices"));
    ListInvoices = new ui::ListBox(QStringLiteral("ListInvoices"), false, this);
    ListInvoices->setFont(courier(8.25));
    CommandEnterSave =
        new ui::CommandButton(QStringLiteral("CommandEnterSave"), QStringLiteral("Save Edits && Exit"), this);

    // Typed limits: the column widths, so a typed text always fits.
    TextAddress1->setMaxLength(72);
    TextAddress2->setMaxLength(72);
    TextCity->setMaxLength(72);
    TextStateProvince->setMaxLength(72);
    TextPostalCode->setMaxLength(24);
    TextNotes->setMaxLength(72);
    TextDate->setMaxLength(24);
    TextAmount->setMaxLength(16);
    TextVendorInvoice->setMaxLength(24);
    ComboPayee->setMaxLength(72);
    ComboChartofAccounts->setMaxLength(72);
    ComboNumberTrans->setMaxLength(24);

    auto* grid = new QGridLayout(this);
    int r = 0;
    auto row = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, this);
        // Each box is named by its caption for assistive programs.
        if (!caption.isEmpty())
            ui::setBuddyLabel(label, w);
        grid->addWidget(label, r, 0);
        grid->addWidget(w, r, 1);
        if (extra)
            grid->addWidget(extra, r, 2);
        ++r;
    };
    row(QStringLiteral("Payment to"), ComboPayee);
    row(QString(), TextAddress1);
    row(QString(), TextAddress2);
    row(QStringLiteral("City"), TextCity);
    row(QStringLiteral("State"), TextStateProvince);
    row(QStringLiteral("Postal Code"), TextPostalCode);
    row(QStringLiteral("Account"), ComboChartofAccounts);
    row(QStringLiteral("Note"), TextNotes);
    row(QStringLiteral("Number"), ComboNumberTrans);
    row(QStringLiteral("Date"), TextDate, DTPicker1);
    row(QStringLiteral("Amount"), TextAmount);
    row(QStringLiteral("Vendor Invoice"), TextVendorInvoice, CommandInvoices);
    TextAddress1->setAccessibleName(QStringLiteral("Address 1"));
    TextAddress2->setAccessibleName(QStringLiteral("Address 2"));
    // The date box is "Date"; the picker beside it sets it from a calendar.
    DTPicker1->dateEdit()->setAccessibleName(QStringLiteral("Date Picker"));
    ListInvoices->setAccessibleName(QStringLiteral("Vendor's Invoices"));
    grid->addWidget(ListInvoices, r++, 0, 1, 3);
    grid->addWidget(CommandEnterSave, r, 1);
    setClientSizeTwips(6600, 5400);
    // The payment's own Tab order: the date picker comes last, after the
    // save button and the invoice list.
    ui::setTabChain({ComboPayee, TextAddress1, TextAddress2, TextCity, TextStateProvince, TextPostalCode,
                     ComboChartofAccounts, TextNotes, ComboNumberTrans, TextDate, TextAmount, TextVendorInvoice,
                     CommandInvoices, CommandEnterSave, ListInvoices, DTPicker1});

    const QList<QWidget*> fields = {ComboNumberTrans, TextDate, ComboPayee, TextAddress1, TextAddress2, TextCity,
                                    TextStateProvince, TextPostalCode, ComboChartofAccounts, TextNotes, TextAmount,
                                    TextVendorInvoice};
    for (QWidget* f : fields) {
        if (auto* t = qobject_cast<ui::TextBox*>(f)) {
            connect(t, &ui::TextBox::GotFocus, this, [t] { t->selectAllText(); });
            connect(t, &ui::TextBox::Change, this, [this, f] { fieldChanged(f); });
            connect(t, &ui::TextBox::Validate, this, [this, f](bool& cancel) { validate(f, cancel); });
        } else if (auto* c = qobject_cast<ui::ComboBox*>(f)) {
            connect(c, &ui::ComboBox::GotFocus, this, [this, c] {
                if (c == ComboChartofAccounts)
                    accountOnEntry_ = c->text();
            });
            connect(c, &ui::ComboBox::Change, this, [this, f] { fieldChanged(f); });
            connect(c, &ui::ComboBox::Validate, this, [this, f](bool& cancel) { validate(f, cancel); });
        }
    }
    connect(ComboNumberTrans, &ui::ComboBox::Click, this, &frmBankPayment::ComboNumberTrans_Click);
    connect(ComboPayee, &ui::ComboBox::Click, this, &frmBankPayment::ComboPayee_Click);
    connect(ComboChartofAccounts, &ui::ComboBox::Click, this, &frmBankPayment::ComboChartofAccounts_Click);
    connect(CommandInvoices, &ui::CommandButton::Click, this, &frmBankPayment::CommandInvoices_Click);
    connect(ListInvoices, &ui::ListBox::Click, this, &frmBankPayment::ListInvoices_Click);
    connect(CommandEnterSave, &ui::CommandButton::Click, this, &frmBankPayment::CommandEnterSave_Click);
    connect(DTPicker1, &ui::DatePicker::GotFocus, this, [this] {
        if (const auto d = us::parseDate(TextDate->text()))
            DTPicker1->setValue(*d);
    });
    connect(DTPicker1, &ui::DatePicker::Change, this, &frmBankPayment::DTPicker1_Change);
    connect(DTPicker1, &ui::DatePicker::LostFocus, this, &frmBankPayment::DTPicker1_LostFocus);
}

frmBankPayment::~frmBankPayment() = default;

void frmBankPayment::Form_Load()
{
    ui::WaitCursor wait;
    ListInvoices->hide();
    ComboNumberTrans->clear();
    ComboNumberTrans->addItem(QStringLiteral("Next Check #"));
    ComboChartofAccounts->clear();
    ComboChartofAccounts->setText(QStringLiteral("Chart of Accounts"));
    ValidAccounts.clear();
    for (int i = 1; i <= app::DefaultArrayCount && i < app::DefaultArray.size(); ++i) {
        const app::DefaultRowParts parts = app::splitDefaultRow(app::DefaultArray.at(i));
        if (parts.rest.isEmpty() || !app::DefaultArray.at(i).contains(u'|'))
            continue;
        const QString entry = parts.rest.section(u'|', 0, 0);
        if (parts.tag == QLatin1String("Payee|")) {
            ComboPayee->addItem(entry.trimmed());
        } else if (parts.tag == QLatin1String("ChrtAccnts|")) {
            ComboChartofAccounts->addItem(entry);
            if (us::isNumeric(entry.section(u' ', 0, 0)))
                ValidAccounts += entry + QStringLiteral("|");
        }
    }
}

QList<QWidget*> frmBankPayment::paymentFields() const
{
    return {ComboNumberTrans, TextAmount, ComboPayee, TextAddress1, TextAddress2, TextCity,
            TextStateProvince, TextPostalCode, ComboChartofAccounts, TextNotes, TextVendorInvoice};
}

QList<QWidget*> frmBankPayment::reconcileLockFields() const
{
    QList<QWidget*> f = paymentFields();
    f.removeLast();
    return f;
}

void frmBankPayment::setFieldLocked(QWidget* field, bool locked)
{
    // The register chose the colour; locking here leaves it.
    if (auto* t = qobject_cast<ui::TextBox*>(field))
        t->QLineEdit::setReadOnly(locked);
    else if (auto* c = qobject_cast<ui::ComboBox*>(field)) {
        const QPalette keep = c->palette();
        c->setLocked(locked);
        c->setPalette(keep);
    }
}

void frmBankPayment::fieldChanged(QWidget* field)
{
    if (field == TextDate) {
        if (const auto d = us::parseDate(TextDate->text())) {
            QString longForm = TextDate->text();
            app::FilterDateLong(longForm);
            TextDate->setToolTip(longForm);
            DTPicker1->setToolTip(longForm);
        }
    }
    if (field == TextVendorInvoice)
        TextVendorInvoice_Change();
    if (!isVisible() || !registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    if (reg.isBinding())
        return;
    reg.EditsPending = true;
    if (field == ComboPayee)
        reg.PayeeChanged = true;
    if (field == TextAmount)
        reg.RecalcBalance = true;
}

void frmBankPayment::TextVendorInvoice_Change()
{
    if (!isVisible())
        return;
    if (TextVendorInvoice->text().contains(QLatin1String("VI"), Qt::CaseSensitive)) {
        ComboChartofAccounts->setLocked(true);
        ui::setBackColor(ComboChartofAccounts, ui::SysColor::ThreeDHighlight);
        if (ComboChartofAccounts->text() != QLatin1String("202 Accounts Payable"))
            ComboChartofAccounts->setText(QStringLiteral("202 Accounts Payable"));
    } else {
        ComboChartofAccounts->setLocked(false);
        ui::setBackColor(ComboChartofAccounts, ui::SysColor::Window);
    }
}

void frmBankPayment::validate(QWidget* field, bool& cancel)
{
    const QString typed = textOf(field);
    if (typed == QLatin1String(" "))
        return;
    const int excl = ui::vbOKOnly + ui::vbExclamation;
    if (field == TextStateProvince) {
        QString t = typed;
        app::FilterState(t);
        setTextOf(field, t);
    } else if (field == ComboPayee) {
        QString t = typed;
        app::FilterName(t);
        setTextOf(field, t.left(72));
    } else if (field == ComboNumberTrans) {
        const FieldCheck c = checkNumberRule(typed);
        if (!c.ok) {
            ui::msgBox(QStringLiteral("Please enter a valid number"), excl, QStringLiteral("Check Number"));
            cancel = true;
            return;
        }
        setTextOf(field, c.text);
    } else if (field == TextDate) {
        const FieldCheck c = dateRule(typed);
        setTextOf(field, c.text);
        if (!c.ok) {
            // The row keeps its date key until a date is entered.
            ui::msgBox(QStringLiteral("Please enter a valid date."), excl, QStringLiteral("Date"));
            cancel = true;
            return;
        }
        if (registerOpen()) {
            frmBankRegister& reg = bankRegister();
            reg.storeEditorDate(TextDate);
        }
    } else if (field == ComboChartofAccounts) {
        QString t = typed;
        app::FilterText(t);
        t = t.left(72);
        // Only a whole account of the chart: a fragment names nothing to post to.
        const std::optional<QString> account = app::accountNamedBy(t, ValidAccounts);
        if (!account) {
            ui::msgBox(QStringLiteral("Please select a valid Account Description"), excl,
                       QStringLiteral("Chart of Accounts"));
            ComboChartofAccounts->setText(accountOnEntry_);
            cancel = true;
            return;
        }
        ComboChartofAccounts->setText(account->left(72));
    } else if (field == TextAmount) {
        const AmountCheck c = amountRule(typed);
        setTextOf(field, c.text);
        if (!c.ok) {
            if (!c.limitMessage.isEmpty())
                ui::msgBox(c.limitMessage, excl, QStringLiteral("Amount"));
            else
                ui::msgBox(QStringLiteral("Please enter a valid currency amount"), excl, QStringLiteral("Currency"));
            cancel = true;
            return;
        }
        if (c.text != QLatin1String(" ") && registerOpen()) {
            frmBankRegister& reg = bankRegister();
            reg.setCurrentField(QStringLiteral("AmountSort"), amountSortText(us::ccur(c.text).value_or(Money{})));
            reg.setCurrentField(QStringLiteral("Deposit"), QStringLiteral(" "));
            reg.RecalcBalance = true;
        }
    } else {
        QString t = typed;
        app::FilterText(t);
        setTextOf(field, t);
    }
}

void frmBankPayment::DTPicker1_Change()
{
    const std::optional<QDate> d = DTPicker1->value();
    if (!d || !registerOpen())
        return;
    TextDate->setText(us::displayDate(*d));
    frmBankRegister& reg = bankRegister();
    reg.setCurrentField(QStringLiteral("DateSort"), us::dateSort(*d));
    // A date typed into the picker changes with each part: it is stored once
    // the picker is left, so that no part typed meets a save's message.
    pickedDatePending_ = true;
    if (!DTPicker1->isAncestorOf(QApplication::focusWidget()))
        DTPicker1_LostFocus();
}

void frmBankPayment::DTPicker1_LostFocus()
{
    if (!std::exchange(pickedDatePending_, false) || !registerOpen())
        return;
    bankRegister().ADODB_ErrorSave();
}

void frmBankPayment::ComboNumberTrans_Click()
{
    if (!registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    if (isVisible())
        reg.EditsPending = true;
    if (ComboNumberTrans->text() != QLatin1String("Next Check #"))
        return;
    try {
        const qint64 next = nextCheckNumber(reg.connection(), reg.ComboAccount->text());
        ComboNumberTrans->setText(QString::number(next));
    } catch (const data::DataError& e) {
        reg.showLockedMessage(e);
    }
}

void frmBankPayment::ComboPayee_Click()
{
    if (isVisible() && registerOpen())
        bankRegister().EditsPending = true;
    const QString key = QStringLiteral("Payee|") + ComboPayee->text();
    for (int i = 1; i <= app::DefaultArrayCount && i < app::DefaultArray.size(); ++i) {
        const QString row = app::DefaultArray.at(i);
        if (!row.contains(key))
            continue;
        const QStringList parts = row.split(u'|');
        ui::TextBox* boxes[] = {TextAddress1, TextAddress2, TextCity, TextStateProvince, TextPostalCode};
        for (int k = 0; k < 5; ++k)
            if (parts.size() > k + 3)
                boxes[k]->setText(parts.at(k + 2));
        break;
    }
}

void frmBankPayment::ComboChartofAccounts_Click()
{
    if (!registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    if (isVisible())
        reg.EditsPending = true;
    if (const auto account = app::accountNamedBy(ComboChartofAccounts->text(), ValidAccounts)) {
        // Stored with the payment by its save. Not written now: the row read
        // back after a write would put its stored account over the pick.
        ComboChartofAccounts->setText(*account);
        return;
    }
    if (ComboChartofAccounts->text().isEmpty())
        ComboChartofAccounts->setText(QStringLiteral(" "));
    ui::msgBox(app::kInvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
}

bool frmBankPayment::showsAmountWithoutAccount() const
{
    QString amount = TextAmount->text();
    app::FilterText(amount);
    const std::optional<Money> m = us::ccur(amount);
    return m && *m != Money{} && !app::isChartAccount(ComboChartofAccounts->text(), ValidAccounts);
}

void frmBankPayment::CommandInvoices_Click()
{
    if (ListInvoices->isVisible()) {
        ListInvoices->hide();
        return;
    }
    ListInvoices->show();
    ListInvoices->setFocus();
    ListInvoices->clear();
    ListInvoices->addItem(vendorInvoiceHeaderLine());
    if (!registerOpen())
        return;
    frmBankRegister& reg = bankRegister();
    try {
        for (const VendorInvoiceChoice& v :
             vendorInvoicesOf(reg.connection(), ComboPayee->text(), us::today().addDays(-90))) {
            ListInvoices->addItem(vendorInvoiceLine(v.dateCreated, v.invoice, v.totalAmnt, v.totalDue));
            reg.EditsPending = true;
        }
    } catch (const data::DataError& e) {
        reg.showLockedMessage(e);
    }
}

void frmBankPayment::ListInvoices_Click()
{
    const int index = ListInvoices->listIndex();
    if (index < 0)
        return;
    if (index == 0) {
        ui::msgBox(QStringLiteral("Please Select a Vendor Invoice"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Vendor Invoices"));
        return;
    }
    TextVendorInvoice->setText(secondWord(ListInvoices->list(index)));
    ListInvoices->hide();
    if (isVisible() && registerOpen())
        bankRegister().EditsPending = true;
}

void frmBankPayment::CommandEnterSave_Click()
{
    if (!registerOpen() || !ui::ValidateFilter::validateWindow(this))
        return;
    frmBankRegister& reg = bankRegister();
    // A new payee typed with a new amount is still offered, though the
    // balance refresh clears the flag.
    const bool payeeChanged = reg.PayeeChanged;
    reg.SaveFormData();
    if (reg.EditsPending)
        return; // the save failed: the editor stays, with everything typed
    reg.CalculateBalance();
    reg.CalculateTotalDue();
    reg.PayeeChanged = payeeChanged;
    reg.CheckPayee();
    hide();
}

void frmBankPayment::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    if (mode != ui::UnloadMode::ControlMenu && mode != ui::UnloadMode::MdiForm)
        return;
    // Kept open with the edits: a payment without its account says why.
    if (registerOpen() && bankRegister().EditsPending && bankRegister().refusePostingWithoutAccount()) {
        cancel = true;
        return;
    }
    if (registerOpen() && bankRegister().EditsPending) {
        ui::msgBox(QStringLiteral("Form_QueryUnload"), ui::vbOKOnly);
        cancel = true;
    }
}

} // namespace qm::banking
