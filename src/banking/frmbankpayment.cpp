#include "banking/frmbankpayment.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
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
#include "forms/cardfileconfig.h"
#include "forms/postingwrite.h"
#include "forms/toldonce.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "platform/validate.h"

namespace qm::banking {

namespace {

const QStringList BoxColumns = {
    QStringLiteral("NumberTrans"), QStringLiteral("DateTrans"), QStringLiteral("Payment"),
    QStringLiteral("Payee"),       QStringLiteral("Address1"),  QStringLiteral("Address2"),
    QStringLiteral("City"),        QStringLiteral("StateProvince"), QStringLiteral("PostalCode"),
    QStringLiteral("Account"),     QStringLiteral("Notes"),     QStringLiteral("VendorInvoice"),
};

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
    if (auto* t = qobject_cast<ui::TextBox*>(w)) {
        if (t->text() != text)
            t->setText(text);
    } else if (auto* c = qobject_cast<ui::ComboBox*>(w)) {
        if (c->text() != text)
            c->setText(text);
    }
}

// A text the user typed that its box's check has not passed yet.
} // namespace

frmBankPayment::frmBankPayment(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBankPayment"));
    setCaption(QStringLiteral("Bank Payment"));
    setTopLevel(true);
    rs_ = new data::Recordset(this);
    told_ = new forms::ToldOnce(this);
    failed_ = new forms::ToldOnce(this);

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

    // The boxes show the payment's row, each its column.
    const QList<QWidget*> bound = boxes();
    for (int i = 0; i < bound.size(); ++i) {
        QWidget* box = bound.at(i);
        shown_.add({BoxColumns.at(i), [box] { return textOf(box); },
                    [box](const QString& value) { setTextOf(box, value); }});
    }

    for (QWidget* f : bound) {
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
    conn_ = data::Connection::open(app::MDIMain::instance().ConnectString);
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

QList<QWidget*> frmBankPayment::boxes() const
{
    return {ComboNumberTrans, TextDate,       TextAmount,           ComboPayee, TextAddress1,     TextAddress2,
            TextCity,         TextStateProvince, TextPostalCode, ComboChartofAccounts, TextNotes, TextVendorInvoice};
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
    // The colour is chosen apart; locking leaves it.
    if (auto* t = qobject_cast<ui::TextBox*>(field))
        t->QLineEdit::setReadOnly(locked);
    else if (auto* c = qobject_cast<ui::ComboBox*>(field)) {
        const QPalette keep = c->palette();
        c->setLocked(locked);
        c->setPalette(keep);
    }
}

void frmBankPayment::LockPaymentFields()
{
    for (QWidget* f : paymentFields())
        ui::setBackColor(f, ui::SysColor::ThreeDLight);
    for (QWidget* f : paymentFields())
        setFieldLocked(f, true);
}

void frmBankPayment::UnlockPaymentFields()
{
    for (QWidget* f : paymentFields())
        ui::setBackColor(f, ui::SysColor::Window);
    for (QWidget* f : paymentFields())
        setFieldLocked(f, false);
}

// ---- The payment shown ------------------------------------------------------------

QString frmBankPayment::strNumber() const
{
    if (!showsPayment() || rs_->status() == data::RowStatus::New)
        return {};
    return rs_->originalValue(QStringLiteral("strNumber")).toString();
}

bool frmBankPayment::showsPayment() const
{
    return rs_->isOpen() && rs_->currentRow() >= 0;
}

bool frmBankPayment::editsPending() const
{
    if (!showsPayment())
        return false;
    if (refused_ || rs_->hasPendingChanges())
        return true;
    for (int i = 0; i < shown_.size(); ++i)
        if (shown_.changed(i))
            return true;
    return false;
}

void frmBankPayment::showRow()
{
    const bool was = std::exchange(showing_, true);
    shown_.showRow(*rs_);
    showing_ = was;
}

void frmBankPayment::showStored()
{
    // A box still holding a text its check has not passed keeps it.
    QList<QPair<QWidget*, QString>> keep;
    for (QWidget* box : boxes())
        if (ui::holdsUncheckedText(box))
            keep.append({box, textOf(box)});
    showRow();
    for (const auto& [box, text] : keep) {
        setTextOf(box, text);
        if (ui::Validating* v = ui::validatingControlOf(box))
            v->setUnchecked(true);
    }
}

bool frmBankPayment::openRow(const QString& number)
{
    ui::WaitCursor wait;
    refused_ = payeeChanged_ = false;
    try {
        rs_->open(conn_, QStringLiteral("SELECT * FROM BankTrans WHERE strNumber = ?"), {number});
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        rs_->close();
    }
    readRefs_.clear();
    if (showsPayment())
        readRefs_ = {rs_->field(QStringLiteral("BankAccount")), rs_->field(QStringLiteral("VendorInvoice"))};
    showRow();
    UnlockPaymentFields();
    return showsPayment();
}

void frmBankPayment::startNewRow(const QList<QPair<QString, QVariant>>& values)
{
    // An empty set of the table, the new row added to it: stored by the write.
    rs_->open(conn_, QStringLiteral("SELECT * FROM BankTrans WHERE strNumber = ?"), {QString()});
    rs_->addNew();
    for (int c = 0; c < rs_->fieldCount(); ++c)
        rs_->setField(rs_->fieldName(c), QStringLiteral(" "));
    for (const auto& [column, value] : values) {
        try {
            rs_->setValue(column, value);
        } catch (const data::DataError&) {
            // Too long for its column: the write says so.
        }
    }
    rs_->update();
}

void frmBankPayment::newPayment(const QString& bankAccount)
{
    ui::WaitCursor wait;
    refused_ = payeeChanged_ = false;
    const QDate today = us::today();
    try {
        startNewRow({{QStringLiteral("Type"), QStringLiteral("P")},
                     {QStringLiteral("BankAccount"), bankAccount},
                     {QStringLiteral("DateSort"), us::dateSort(today)},
                     {QStringLiteral("DateTrans"), us::displayDate(today)}});
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        return;
    }
    // The account a too long text could not hold is given again by the write.
    newAccount_ = bankAccount;
    showRow();
    UnlockPaymentFields();
    storeDocument();
}

bool frmBankPayment::makePayment(const QString& number)
{
    if (!openRow(number))
        return false;
    rs_->setField(QStringLiteral("Type"), QStringLiteral("P"));
    for (const char* f : {"Reconcile", "Deposit", "Balance"})
        rs_->setField(QLatin1String(f), QStringLiteral(" "));
    storeDocument();
    return true;
}

void frmBankPayment::dropDocument()
{
    refused_ = false;
    rs_->close();
    showRow();
    hide();
}

// ---- Editing ------------------------------------------------------------------

void frmBankPayment::fieldChanged(QWidget* field)
{
    if (field == TextDate) {
        if (us::parseDate(TextDate->text())) {
            QString longForm = TextDate->text();
            app::FilterDateLong(longForm);
            TextDate->setToolTip(longForm);
            DTPicker1->setToolTip(longForm);
        }
    }
    if (field == TextVendorInvoice)
        TextVendorInvoice_Change();
    if (showing_ || !isVisible())
        return;
    if (field == ComboPayee)
        payeeChanged_ = true;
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
            // The payment keeps its date until a date is entered.
            ui::msgBox(QStringLiteral("Please enter a valid date."), excl, QStringLiteral("Date"));
            cancel = true;
            return;
        }
        // A date is stored as it is left, with the rest of the payment.
        storeDocument(TextDate);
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
    } else {
        QString t = typed;
        app::FilterText(t);
        setTextOf(field, t);
    }
}

void frmBankPayment::DTPicker1_Change()
{
    const std::optional<QDate> d = DTPicker1->value();
    if (!d)
        return;
    TextDate->setText(us::displayDate(*d));
    // A date typed into the picker changes with each part: it is stored once
    // the picker is left, so that no part typed meets a save's message.
    pickedDatePending_ = true;
    if (!DTPicker1->isAncestorOf(QApplication::focusWidget()))
        DTPicker1_LostFocus();
}

void frmBankPayment::DTPicker1_LostFocus()
{
    if (!std::exchange(pickedDatePending_, false))
        return;
    storeDocument();
}

void frmBankPayment::ComboNumberTrans_Click()
{
    if (ComboNumberTrans->text() != QLatin1String("Next Check #"))
        return;
    // The next number of the payment's own bank account.
    const QString account = showsPayment() ? rs_->field(QStringLiteral("BankAccount")) : QString();
    try {
        const qint64 next = nextCheckNumber(conn_, account.trimmed().isEmpty() ? newAccount_ : account);
        ComboNumberTrans->setText(QString::number(next));
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
    }
}

void frmBankPayment::ComboPayee_Click()
{
    const QString key = QStringLiteral("Payee|") + ComboPayee->text();
    for (int i = 1; i <= app::DefaultArrayCount && i < app::DefaultArray.size(); ++i) {
        const QString row = app::DefaultArray.at(i);
        if (!row.contains(key))
            continue;
        const QStringList parts = row.split(u'|');
        ui::TextBox* fill[] = {TextAddress1, TextAddress2, TextCity, TextStateProvince, TextPostalCode};
        for (int k = 0; k < 5; ++k)
            if (parts.size() > k + 3)
                fill[k]->setText(parts.at(k + 2));
        break;
    }
}

void frmBankPayment::ComboChartofAccounts_Click()
{
    if (const auto account = app::accountNamedBy(ComboChartofAccounts->text(), ValidAccounts)) {
        // Stored with the payment by its write.
        ComboChartofAccounts->setText(*account);
        return;
    }
    if (ComboChartofAccounts->text().isEmpty())
        ComboChartofAccounts->setText(QStringLiteral(" "));
    ui::msgBox(app::kInvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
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
    try {
        for (const VendorInvoiceChoice& v : vendorInvoicesOf(conn_, ComboPayee->text(), us::today().addDays(-90)))
            ListInvoices->addItem(vendorInvoiceLine(v.dateCreated, v.invoice, v.totalAmnt, v.totalDue));
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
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
}

// ---- The one write -----------------------------------------------------------------

QString frmBankPayment::valueToStore(const QString& column) const
{
    const QList<QWidget*> bound = boxes();
    for (int i = 0; i < bound.size(); ++i) {
        if (!shown_.changed(i) || ui::holdsUncheckedText(bound.at(i)))
            continue;
        for (const ColumnValue& v : boxValues(shown_.column(i), shown_.text(i)))
            if (v.column.compare(column, Qt::CaseInsensitive) == 0)
                return v.value;
    }
    return showsPayment() ? rs_->field(column) : QString();
}

void frmBankPayment::copyBoxes(QWidget* passed)
{
    const QList<QWidget*> bound = boxes();
    for (int i = 0; i < bound.size(); ++i) {
        // Only what the user changed, once its check has passed it: a box
        // left alone never puts an old value back.
        if (!shown_.changed(i) || (bound.at(i) != passed && ui::holdsUncheckedText(bound.at(i))))
            continue;
        for (const ColumnValue& v : boxValues(shown_.column(i), shown_.text(i))) {
            try {
                rs_->setField(v.column, v.value);
            } catch (const data::DataError&) {
                // A box holds no more than its column; nothing else refuses.
            }
        }
    }
}

bool frmBankPayment::refusePosting()
{
    const forms::PostingRow row{valueToStore(QStringLiteral("Payment")), valueToStore(QStringLiteral("Account")),
                                QStringLiteral("The payment")};
    if (!forms::postingRefusal({row}, [this](const QString& text) { return app::isChartAccount(text, ValidAccounts); }))
        return false;
    // A write that comes while the refusal is up, or that the same key or
    // click set going, is refused with it, not told again.
    if (telling_ || told_->told())
        return true;
    if (ui::ValidateFilter::isValidating()) {
        // From a box's check: told once the key or click that left the box
        // has moved the focus, so that the focus ends on the account.
        told_->setTold();
        QTimer::singleShot(0, this, &frmBankPayment::tellNoAccount);
        return true;
    }
    told_->setTold();
    tellNoAccount();
    return true;
}

void frmBankPayment::tellNoAccount()
{
    telling_ = true;
    const auto done = qScopeGuard([this] { telling_ = false; });
    ui::msgBox(app::rowWithoutAccountMessage(QStringLiteral("The payment")), ui::vbOKOnly + ui::vbExclamation,
               app::kInvalidAccountTitle);
    if (!isVisible())
        showForm();
    activateWindow();
    ComboChartofAccounts->setFocus(Qt::OtherFocusReason);
}

forms::WriteOutcome frmBankPayment::storeAgain()
{
    forced_ = true;
    const auto done = qScopeGuard([this] { forced_ = false; });
    return storeDocument();
}

forms::WriteOutcome frmBankPayment::storeDocument(QWidget* passed)
{
    if (!showsPayment() || !conn_.isOpen())
        return forms::WriteOutcome::Stored;
    // Refused already for this key or click: told once, not tried again.
    if (refused_ && failed_->told() && !forced_)
        return lastFailure_;
    copyBoxes(passed);
    const bool isNew = rs_->status() == data::RowStatus::New;
    if (!isNew && !rs_->hasPendingChanges()) {
        // Nothing changed: nothing is written, and nothing waits. A box
        // holding what stores nothing (" ") is as good as stored.
        refused_ = false;
        bool unchecked = false;
        for (QWidget* box : boxes())
            unchecked = unchecked || ui::holdsUncheckedText(box);
        if (!unchecked)
            shown_.takeShown();
        return forms::WriteOutcome::Stored;
    }
    ui::WaitCursor wait;
    // A payment stored again under a new number was the one of its old number.
    const QString before = isNew ? storedAgainFrom_ : strNumber();
    QStringList accounts, invoices;
    forms::DocumentTransaction write(conn_);
    write.rule([this] { return !refusePosting(); });
    write.step([&](data::Connection& c) {
        if (isNew) {
            // Its number, and its bank account, given inside the write.
            const BankNumber n = drawBankNumber(c);
            rs_->setField(QStringLiteral("strNumber"), n.strNumber);
            rs_->setField(QStringLiteral("BankTrans"), n.display);
            if (!newAccount_.isEmpty())
                rs_->setField(QStringLiteral("BankAccount"), newAccount_);
            return;
        }
        // What the row named as read and as stored: its old account and
        // vendor invoice are worked out again too.
        accounts << readRefs_.value(0);
        invoices << readRefs_.value(1);
        for (const StoredRefs& s : storedRefs(c, {before})) {
            accounts << s.bankAccount;
            invoices << s.vendorInvoice;
        }
    });
    write.document(*rs_);
    write.step([&](data::Connection& c) {
        accounts << rs_->field(QStringLiteral("BankAccount"));
        invoices << rs_->field(QStringLiteral("VendorInvoice"));
        storeTouched(c, accounts, invoices);
    });
    switch (write.commit()) {
    case forms::WriteOutcome::Stored: {
        refused_ = false;
        newAccount_.clear();
        storedAgainFrom_.clear();
        try {
            rs_->rereadCurrent();
        } catch (const data::DataError&) {
            // Shown as written: the next look reads it again.
        }
        readRefs_ = {rs_->field(QStringLiteral("BankAccount")), rs_->field(QStringLiteral("VendorInvoice"))};
        showStored();
        UnlockPaymentFields();
        emit stored(rs_->field(QStringLiteral("strNumber")), before);
        return forms::WriteOutcome::Stored;
    }
    case forms::WriteOutcome::Refused:
        return forms::WriteOutcome::Refused;
    case forms::WriteOutcome::ChangedElsewhere:
        refused_ = true;
        failed_->setTold();
        lastFailure_ = forms::WriteOutcome::ChangedElsewhere;
        // The boxes left alone show the payment as stored now; the next
        // save stores what is shown.
        {
            const bool was = std::exchange(showing_, true);
            shown_.followRow(*rs_);
            showing_ = was;
        }
        ui::showSaveFailure(*write.error());
        return forms::WriteOutcome::ChangedElsewhere;
    case forms::WriteOutcome::DeletedElsewhere:
        return deletedElsewhere();
    case forms::WriteOutcome::Failed:
        refused_ = true;
        failed_->setTold();
        lastFailure_ = forms::WriteOutcome::Failed;
        ui::showSaveFailure(*write.error());
        if (ui::blamesAnotherWorkstation(*write.error()))
            LockPaymentFields();
        return forms::WriteOutcome::Failed;
    }
    return forms::WriteOutcome::Failed;
}

forms::WriteOutcome frmBankPayment::deletedElsewhere()
{
    refused_ = true;
    const forms::Confirmation c = forms::deletedElsewhereConfirmation(QStringLiteral("payment"));
    if (ui::msgBox(c.text, ui::vbYesNo + ui::vbExclamation, c.title) == ui::vbYes)
        return storeAgainAsNew();
    const QString number = strNumber();
    dropDocument();
    emit letGo(number);
    return forms::WriteOutcome::DeletedElsewhere;
}

forms::WriteOutcome frmBankPayment::storeAgainAsNew()
{
    // Whole, as shown, as a new payment: its number and balance are the write's.
    QList<QPair<QString, QVariant>> values;
    for (int c = 0; c < rs_->fieldCount(); ++c) {
        const QString name = rs_->fieldName(c);
        if (name.compare(QLatin1String("Balance"), Qt::CaseInsensitive) != 0)
            values.append({name, rs_->value(name)});
    }
    newAccount_ = rs_->field(QStringLiteral("BankAccount"));
    storedAgainFrom_ = strNumber();
    try {
        startNewRow(values);
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        return forms::WriteOutcome::Failed;
    }
    // The boxes hold what goes: the row as it will be stored.
    shown_.takeShown();
    return storeDocument();
}

void frmBankPayment::CheckPayee()
{
    if (!std::exchange(payeeChanged_, false))
        return;
    try {
        if (payeeExists(conn_, ComboPayee->text()))
            return;
        if (ui::msgBox(QStringLiteral("Payee File does not exist.\r\nDo you want to Create a New Payee File?"),
                       ui::vbYesNo + ui::vbExclamation, QStringLiteral("Payee File"))
            != ui::vbYes)
            return;
        ui::WaitCursor wait;
        insertPayee(conn_, {ComboPayee->text(), TextAddress1->text(), TextAddress2->text(), TextCity->text(),
                            TextStateProvince->text(), TextPostalCode->text()});
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
    }
}

void frmBankPayment::CommandEnterSave_Click()
{
    // A box holding a text its check refuses keeps everything on show.
    if (!ui::ValidateFilter::validateWindow(this))
        return;
    if (storeDocument() != forms::WriteOutcome::Stored || refused_)
        return; // not stored: the editor stays, with everything typed
    CheckPayee();
    hide();
}

// ---- Closing -----------------------------------------------------------------------

void frmBankPayment::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    const bool byUser = mode == ui::UnloadMode::ControlMenu || mode == ui::UnloadMode::MdiForm;
    if (refused_) {
        // Closed by its box after a refused save: the question, as the
        // document windows ask it. Closed with the rest: saved once more first.
        if (mode != ui::UnloadMode::ControlMenu && storeAgain() == forms::WriteOutcome::Refused)
            cancel = true;
        return;
    }
    if (!editsPending())
        return;
    if (byUser) {
        // Kept open with the edits: a payment without its account says why.
        if (refusePosting()) {
            cancel = true;
            return;
        }
        ui::msgBox(QStringLiteral("Form_QueryUnload"), ui::vbOKOnly);
        cancel = true;
        return;
    }
    if (storeDocument() == forms::WriteOutcome::Refused)
        cancel = true;
}

bool frmBankPayment::saveRefusedEdits()
{
    storeAgain();
    return !refused_;
}

void frmBankPayment::discardRefusedEdits()
{
    refused_ = false;
    newAccount_.clear();
    storedAgainFrom_.clear();
    if (!showsPayment())
        return;
    const bool added = rs_->status() == data::RowStatus::New;
    rs_->cancelBatch();
    if (added || !showsPayment()) {
        rs_->close();
        showRow();
        return;
    }
    try {
        rs_->rereadCurrent();
    } catch (const data::DataError&) {
    }
    showRow();
    UnlockPaymentFields();
}

} // namespace qm::banking
