/*
 * Edits one payment row of the bank register, from opening or adding it to writing it back. A row
 * is opened, added or turned into a payment, shown in boxes that are each tied to a column, and
 * stored by storeDocument in one transaction together with the balances and vendor invoices it
 * touches. Form_Load must have run first, because it opens the connection and collects the valid
 * accounts that the later checks use. Each box is checked as it is left, and leaving the date box
 * also starts a write. The values as typed, the references as last read and the last refusal are
 * kept between calls, so a failed write can be tried again without losing edits.
 */
#include "banking/frmbankpayment.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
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
#include "purchasing/vendorpaiddue.h"

namespace qm::banking {

namespace {

// Runs parallel to boxes(): the constructor pairs the two by index, so index 2 ties Payment to
// TextAmount and index 9 ties Account to ComboChartofAccounts. Both lists hold twelve entries; a
// change of order or length in one has to be made in the other.
const QStringList BoxColumns = {
    QStringLiteral("NumberTrans"), QStringLiteral("DateTrans"), QStringLiteral("Payment"),
    QStringLiteral("Payee"),       QStringLiteral("Address1"),  QStringLiteral("Address2"),
    QStringLiteral("City"),        QStringLiteral("StateProvince"), QStringLiteral("PostalCode"),
    QStringLiteral("Account"),     QStringLiteral("Notes"),     QStringLiteral("VendorInvoice"),
};

} // namespace

frmBankPayment::frmBankPayment(QWidget* parent)
    : BankTransEditor(parent, QStringLiteral("frmBankPayment"), QStringLiteral("Bank Payment"), QStringLiteral("payment"))
{
    // A payee typed waits for the question whether to make it, with the rest.
    unsavedEdits().addMark(&payeeChanged_);

    ComboPayee = new ui::ComboBox(QStringLiteral("ComboPayee"), ui::ComboBox::DropdownCombo, this);
    ComboPayee->setToolTip(QStringLiteral("Person/Vendor payment is made to."));
    TextAddress1 = new ui::TextBox(QStringLiteral("TextAddress1"), this);
    TextAddress2 = new ui::TextBox(QStringLiteral("TextAddress2"), this);
    TextCity = new ui::TextBox(QStringLiteral("TextCity"), this);
    TextStateProvince = new ui::TextBox(QStringLiteral("TextStateProvince"), this);
    TextPostalCode = new ui::TextBox(QStringLiteral("TextPostalCode"), this);
    ComboChartofAccounts = new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, this);
    ComboChartofAccounts->setToolTip(QStringLiteral("Account Payment is applied to."));
    // The chart's type and category headings are shown, never picked.
    ComboChartofAccounts->setPickable(app::isAccountText);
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
    // A fixed-pitch font keeps the columns of the invoice lines aligned under the header line.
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
    // Adds one captioned line to the grid and moves r on, since r is captured by reference. The
    // twelve calls below take rows 0 to 11, which leaves row 12 for the invoice list and row 13
    // for the save button.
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
    // The payment's own Tab order, the date picker right after the date
    // box it sets.
    ui::setTabChain({ComboPayee, TextAddress1, TextAddress2, TextCity, TextStateProvince, TextPostalCode,
                     ComboChartofAccounts, TextNotes, ComboNumberTrans, TextDate, DTPicker1, TextAmount,
                     TextVendorInvoice, CommandInvoices, CommandEnterSave, ListInvoices});

    // Its running balance is the write's own work, never the user's.
    row_->setWorkedOut({QStringLiteral("Balance")});

    // The boxes show the payment's row, each its column.
    const QList<QWidget*> bound = boxes();
    // boxes() returns the member pointers as they are now, so it can only be used for binding once
    // every control above has been created. Each lambda captures its own box pointer by value and
    // so outlives the loop.
    for (int i = 0; i < bound.size(); ++i) {
        QWidget* box = bound.at(i);
        shown_.add({BoxColumns.at(i), [box] { return textOf(box); },
                    [box](const QString& value) { setTextOf(box, value); }});
    }

    // Text boxes select their whole text on entry, so typing replaces it. Both kinds of box share
    // fieldChanged and validate, which tell the boxes apart by pointer.
    for (QWidget* f : bound) {
        if (auto* t = qobject_cast<ui::TextBox*>(f)) {
            connect(t, &ui::TextBox::GotFocus, this, [t] { t->selectAllText(); });
            connect(t, &ui::TextBox::Change, this, [this, f] { fieldChanged(f); });
            connect(t, &ui::TextBox::Validate, this, [this, f](bool& cancel) { validate(f, cancel); });
        } else if (auto* c = qobject_cast<ui::ComboBox*>(f)) {
            // Only the account box remembers its text on entry; validate puts that text back when
            // the account typed is refused.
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
    connectDatePicker();
}

frmBankPayment::~frmBankPayment() = default;

// Opens the connection that every later read and write here uses, and fills the pick lists from
// the cached default rows. ValidAccounts is rebuilt at the same time; the account checks and the
// posting check depend on it.
void frmBankPayment::Form_Load()
{
    ui::WaitCursor wait;
    conn_ = data::Connection::open(app::MDIMain::instance().ConnectString);
    ListInvoices->hide();
    ComboNumberTrans->clear();
    // This entry is a command, not a number. ComboNumberTrans_Click recognises it by its exact
    // text, so the two strings must stay the same.
    ComboNumberTrans->addItem(QStringLiteral("Next Check #"));
    ComboChartofAccounts->clear();
    ComboChartofAccounts->setText(QStringLiteral("Chart of Accounts"));
    ValidAccounts.clear();
    // Entries are read from index 1, and the loop is bounded by both the count and the real size,
    // so a count larger than the array never reads past its end.
    for (int i = 1; i <= app::DefaultArrayCount && i < app::DefaultArray.size(); ++i) {
        const app::DefaultRowParts parts = app::splitDefaultRow(app::DefaultArray.at(i));
        if (parts.rest.isEmpty() || !app::DefaultArray.at(i).contains(u'|'))
            continue;
        const QString entry = parts.rest.section(u'|', 0, 0);
        if (parts.tag == QLatin1String("Payee|")) {
            ComboPayee->addItem(entry.trimmed());
        } else if (parts.tag == QLatin1String("ChrtAccnts|")) {
            ComboChartofAccounts->addItem(entry);
            // Headings go into the list for show, but only an entry whose first word is a number
            // counts as an account. "1000 Cash" adds "1000 Cash|" to ValidAccounts, while a
            // heading such as "Assets" adds nothing.
            if (us::isNumeric(entry.section(u' ', 0, 0)))
                ValidAccounts += entry + QStringLiteral("|");
        }
    }
}

// The order has to match BoxColumns, as the two are paired by index.
QList<QWidget*> frmBankPayment::boxes() const
{
    return {ComboNumberTrans, TextDate,       TextAmount,           ComboPayee, TextAddress1,     TextAddress2,
            TextCity,         TextStateProvince, TextPostalCode, ComboChartofAccounts, TextNotes, TextVendorInvoice};
}

// The date box is left out, so locking or unlocking the payment fields does not touch it. The
// vendor invoice has to stay last, because reconcileLockFields drops the last entry.
QList<QWidget*> frmBankPayment::paymentFields() const
{
    return {ComboNumberTrans, TextAmount, ComboPayee, TextAddress1, TextAddress2, TextCity,
            TextStateProvince, TextPostalCode, ComboChartofAccounts, TextNotes, TextVendorInvoice};
}

QList<QWidget*> frmBankPayment::reconcileLockFields() const
{
    QList<QWidget*> f = paymentFields();
    // Takes off TextVendorInvoice, which leaves ten of the eleven fields.
    f.removeLast();
    return f;
}

void frmBankPayment::setFieldLocked(QWidget* field, bool locked)
{
    // Each box paints its locked look itself.
    if (auto* t = qobject_cast<ui::TextBox*>(field))
        t->setLocked(locked);
    else if (auto* c = qobject_cast<ui::ComboBox*>(field))
        c->setLocked(locked);
}

void frmBankPayment::LockPaymentFields()
{
    for (QWidget* f : paymentFields())
        setFieldLocked(f, true);
}

void frmBankPayment::UnlockPaymentFields()
{
    for (QWidget* f : paymentFields())
        setFieldLocked(f, false);
    // Has to come after the loop, which has just unlocked the account box: a payment that names a
    // vendor invoice needs that box locked again.
    applyPayableRule();
}

// ---- The payment shown ------------------------------------------------------------

BankTransEditor::Opened frmBankPayment::openRow(const QString& number)
{
    ui::WaitCursor wait;
    // Marks left by the payment shown before must not carry over to this one, or its first save
    // could be taken as already refused or ask about the wrong payee.
    refused_ = payeeChanged_ = false;
    try {
        row_->open(conn_, RowStatement, {number});
    } catch (const data::DataError& e) {
        return openFailed(e);
    }
    // The bank account and vendor invoice are remembered as read. If an edit changes either,
    // storeDocument still knows the old one and can work it out again.
    readRefs_.clear();
    if (showsDocument())
        readRefs_ = {row_->field(QStringLiteral("BankAccount")), row_->field(QStringLiteral("VendorInvoice"))};
    // The boxes are filled first because UnlockPaymentFields applies the payable rule to the
    // vendor invoice text now in its box.
    showRow();
    UnlockPaymentFields();
    // The statement can succeed and still find no row; that is reported as Gone, apart from a
    // failed read.
    return showsDocument() ? Opened::Shown : Opened::Gone;
}

// Serves both a fresh payment and one started again from the values of another. It catches no data
// error itself; newPayment does that around its call.
void frmBankPayment::startNewRow(const QList<QPair<QString, QVariant>>& values)
{
    // An empty set of the table, the new row added to it: stored by the write.
    row_->open(conn_, RowStatement, {QString()});
    row_->addNew();
    fillNewRow(*row_, values);
    row_->update();
}

// Adds a payment dated today to the given bank account and tries to store it straight away.
// Returns false when the row could not be set up or when that first write did not go through.
bool frmBankPayment::newPayment(const QString& bankAccount)
{
    ui::WaitCursor wait;
    refused_ = payeeChanged_ = false;
    readRefs_.clear();
    // Read once, so the sortable and the displayed date always name the same day, even when the
    // calls fall around midnight.
    const QDate today = us::today();
    try {
        startNewRow({{QStringLiteral("Type"), QStringLiteral("P")},
                     {QStringLiteral("BankAccount"), bankAccount},
                     {QStringLiteral("DateSort"), us::dateSort(today)},
                     {QStringLiteral("DateTrans"), us::displayDate(today)}});
    } catch (const data::DataError& e) {
        openFailed(e);
        return false;
    }
    // The account a too long text could not hold is given again by the write.
    newAccount_ = bankAccount;
    showRow();
    UnlockPaymentFields();
    return storedAtOnce();
}

// Turns an existing row into a payment and stores it at once. When the row cannot be opened or is
// gone, that result is returned unchanged and nothing is written.
BankTransEditor::Opened frmBankPayment::makePayment(const QString& number)
{
    if (const Opened o = openRow(number); o != Opened::Shown)
        return o;
    row_->setField(QStringLiteral("Type"), QStringLiteral("P"));
    // These columns are blanked with a single space, the same blank that validate lets pass in a
    // box.
    for (const char* f : {"Reconcile", "Deposit", "Balance"})
        row_->setField(QLatin1String(f), QStringLiteral(" "));
    return storedAtOnce() ? Opened::Shown : Opened::Failed;
}

// ---- Editing ------------------------------------------------------------------

void frmBankPayment::fieldChanged(QWidget* field)
{
    if (field == TextDate)
        showDateLong();
    if (field == TextVendorInvoice)
        TextVendorInvoice_Change();
    // The date and payable rules above also run while a row is being loaded. The payee mark below
    // does not: it stands only for a change made in the visible window, so merely showing a
    // payment never leads to the question about a new payee.
    if (showing_ || !isVisible())
        return;
    if (field == ComboPayee)
        payeeChanged_ = true;
}

void frmBankPayment::TextVendorInvoice_Change()
{
    applyPayableRule();
}

// A payment that names a vendor invoice must post to accounts payable, so the account is set to it
// and locked. When the invoice is cleared the box takes picks again, but its text stays accounts
// payable until another account is chosen. The text is compared first, so an account that is
// already right is not set again.
void frmBankPayment::applyPayableRule()
{
    if (namesVendorInvoice(TextVendorInvoice->text())) {
        ComboChartofAccounts->setLocked(true);
        if (ComboChartofAccounts->text() != kAccountsPayable)
            ComboChartofAccounts->setText(kAccountsPayable);
    } else if (ComboChartofAccounts->isLocked()) {
        ComboChartofAccounts->setLocked(false);
    }
}

// Checks and tidies a box as it is left. Setting cancel refuses the value, and each refusal
// returns at once, so a refused date never reaches the write. The filters change their argument in
// place, which is why they are given a copy of the text.
void frmBankPayment::validate(QWidget* field, bool& cancel)
{
    const QString typed = textOf(field);
    // A single space stands for a blank and needs no check, except in the date box, where the date
    // rule decides.
    if (typed == QLatin1String(" ") && field != TextDate)
        return;
    const int excl = ui::vbOKOnly + ui::vbExclamation;
    if (field == TextStateProvince) {
        QString t = typed;
        app::FilterState(t);
        setTextOf(field, t);
    } else if (field == ComboPayee) {
        QString t = typed;
        app::FilterName(t);
        // The cut comes after the filter, so what goes back into the box keeps to the same 72
        // characters as its typing limit.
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
        // An emptied box stays empty for the date to be typed.
        if (c.ok || c.text != QLatin1String(" "))
            setTextOf(field, c.text);
        if (!c.ok) {
            // The payment keeps its date until a date is entered.
            ui::msgBox(us::dateRefusal(c.text), excl, QStringLiteral("Date"));
            cancel = true;
            return;
        }
        // A date is stored as it is left, with the rest of the payment.
        storeDocument(TextDate);
    } else if (field == ComboChartofAccounts) {
        QString t = typed;
        app::FilterText(t);
        t = t.left(72);
        // The account the text names; the payment's own text is kept while
        // the box still shows it.
        const std::optional<QString> account = app::accountToKeep(
            t, showsDocument() ? row_->originalValue(QStringLiteral("Account")).toString() : QString(), ValidAccounts);
        if (!account) {
            ui::msgBox(QStringLiteral("Please select a valid Account Description"), excl,
                       QStringLiteral("Chart of Accounts"));
            // Puts back the text the box had when it was entered, so a refused account does not
            // stay on show.
            ComboChartofAccounts->setText(accountOnEntry_);
            cancel = true;
            return;
        }
        ComboChartofAccounts->setText(account->left(72));
    } else if (field == TextAmount) {
        const AmountCheck c = amountRule(typed);
        // The rule's text is written back even when the amount is refused, so the user sees it in
        // that form beside the message.
        setTextOf(field, c.text);
        if (!c.ok) {
            if (!c.limitMessage.isEmpty())
                ui::msgBox(c.limitMessage, excl, QStringLiteral("Amount"));
            else
                ui::msgBox(QStringLiteral("Please enter a valid currency amount"), excl, QStringLiteral("Currency"));
            cancel = true;
            return;
        }
        // Refused as it is left where what it pays could not take it.
        if (const std::optional<Money> amount = us::ccur(c.text)) {
            // The size of the amount is checked without its sign, so -50.00 needs the same room as
            // 50.00. The quick form is used because the user is only leaving a box. Keeping the
            // text in roomTold_ lets a write that follows with the same refusal stay silent.
            if (const std::optional<QString> noRoom = roomRefusal(*amount < Money{} ? -*amount : *amount, true)) {
                roomTold_ = *noRoom;
                ui::msgBox(*noRoom, excl, QStringLiteral("Amount"));
                cancel = true;
                return;
            }
        }
    } else {
        QString t = typed;
        app::FilterText(t);
        setTextOf(field, t);
    }
}

// Acts only on the "Next Check #" entry; a number in the box is left as it is. The number found is
// put in the box and not stored here, and after a failed read the entry stays there.
void frmBankPayment::ComboNumberTrans_Click()
{
    if (ComboNumberTrans->text() != QLatin1String("Next Check #"))
        return;
    // The next number of the payment's own bank account.
    const QString account = showsDocument() ? row_->field(QStringLiteral("BankAccount")) : QString();
    try {
        // A row without a bank account of its own falls back on newAccount_, the account
        // newPayment was given.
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
        // Pieces 0 and 1 are the tag and the name, so address box k takes piece k + 2, and only
        // when another piece follows it. "Payee|Ann|1 Main|Apt 2|Reno|NV|89501|" splits into eight
        // pieces and fills all five boxes; without the closing bar there would be seven, and the
        // postal code would be left alone.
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
    // A single space counts as a blank, which validate lets pass when the box is left.
    if (ComboChartofAccounts->text().isEmpty())
        ComboChartofAccounts->setText(QStringLiteral(" "));
    ui::msgBox(app::kInvalidAccountMessage, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
}

void frmBankPayment::CommandInvoices_Click()
{
    // The button works as a switch: a second click puts the list away without reading anything.
    if (ListInvoices->isVisible()) {
        ListInvoices->hide();
        return;
    }
    ListInvoices->show();
    ListInvoices->setFocus();
    ListInvoices->clear();
    // The header takes index 0, which ListInvoices_Click relies on to refuse a click on it. If the
    // read below fails, the list stays open with this line alone.
    ListInvoices->addItem(vendorInvoiceHeaderLine());
    try {
        // Asked for with the payee now in the box and the date 90 days back; on 1 April of a
        // common year that is 1 January.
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
    // Index 0 is the header line, not an invoice; a negative index means nothing is selected.
    if (index == 0) {
        ui::msgBox(QStringLiteral("Please Select a Vendor Invoice"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Vendor Invoices"));
        return;
    }
    // vendorInvoiceLine is given the date first and the invoice second, so the second word of the
    // line is taken as the invoice number.
    TextVendorInvoice->setText(secondWord(ListInvoices->list(index)));
    ListInvoices->hide();
}

// ---- The one write -----------------------------------------------------------------

QString frmBankPayment::valueToStore(const QString& column) const
{
    // Works out what a column would hold if the payment were stored now: a changed box wins, and
    // otherwise the row's own value stands. A box with unchecked text is passed over, so
    // half-typed input is never judged. One box can supply more than one column, which is why
    // DateSort can be asked for although no box is tied to it.
    const QList<QWidget*> bound = boxes();
    for (int i = 0; i < bound.size(); ++i) {
        if (!shown_.changed(i) || ui::holdsUncheckedText(bound.at(i)))
            continue;
        for (const ColumnValue& v : boxValues(shown_.column(i), shown_.text(i)))
            if (v.column.compare(column, Qt::CaseInsensitive) == 0)
                return v.value;
    }
    return showsDocument() ? row_->field(column) : QString();
}

// Gives the message to show when the amount does not fit, first against the vendor invoice and
// then against the balance of the bank account. Both reads are told this payment's number, so its
// own stored amount can be kept apart from the others. An empty result does not prove there is
// room: it also comes back when nothing is shown, the connection is closed or a read failed.
std::optional<QString> frmBankPayment::roomRefusal(Money amount, bool quick)
{
    if (!showsDocument() || !conn_.isOpen())
        return std::nullopt;
    const QString number = row_->field(QStringLiteral("strNumber"));
    const QString account = newAccount_.isEmpty() ? row_->field(QStringLiteral("BankAccount")) : newAccount_;
    // Takes the invoice as it would be stored, typed or not, and filters it so that a blank can be
    // recognised below as a single space.
    QString invoice = valueToStore(QStringLiteral("VendorInvoice"));
    app::FilterText(invoice);
    try {
        // The no-wait setting lasts as long as this object, that is to the end of the try block,
        // and so covers the reads for both checks.
        std::optional<data::Connection::NoWait> noWait;
        if (quick)
            noWait.emplace(conn_);
        if (invoice != QLatin1String(" ")) {
            if (const std::optional<forms::SettledNow> now =
                    purchasing::vendorInvoiceSettledBesides(conn_, invoice, QStringLiteral("BankTrans"), number)) {
                if (const forms::SettlingRoom room = forms::settlingRoom(now->total, now->others); !room.holds(amount))
                    return forms::roomRefusalText(QStringLiteral("Amount"), QStringLiteral("payment"), amount,
                                                  QStringLiteral("vendor invoice ") + invoice
                                                      + QStringLiteral("'s Amt Paid and Amt Due"),
                                                  room);
            }
        }
        const forms::SettlingRoom room =
            paymentRoom(readBalanceRows(conn_, account), number, valueToStore(QStringLiteral("DateSort")));
        if (!room.holds(amount))
            return forms::roomRefusalText(QStringLiteral("Amount"), QStringLiteral("payment"), amount,
                                          QStringLiteral("the balance of ") + account.trimmed(), room);
    } catch (const data::DataError&) {
        // Not read now: the write meets it.
    }
    return std::nullopt;
}

// The room check made inside the write, this time without the no-wait setting. An amount that
// cannot be read as money is not refused here. The new message replaces roomTold_ whether or not
// it is shown, so the next call compares with the latest refusal.
bool frmBankPayment::roomForWrite()
{
    const std::optional<Money> amount = us::ccur(valueToStore(QStringLiteral("Payment")));
    const std::optional<QString> noRoom = amount ? roomRefusal(*amount, false) : std::nullopt;
    if (!noRoom)
        return true;
    // Said once for the same amounts: a save that follows by itself, with
    // nothing typed since, is refused in silence; one the user asks for
    // again (a close's Yes) says it again.
    if (std::exchange(roomTold_, *noRoom) != *noRoom || forced_)
        ui::msgBox(*noRoom, ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Amount"));
    // As a failed write: everything typed waits on show, and the close asks.
    keepRefused(forms::WriteOutcome::Refused);
    return false;
}

// Judges the payment by the values about to be stored, not by the row as it was read. An account
// counts only if ValidAccounts names it, so the result depends on Form_Load having filled that
// list.
std::optional<forms::PostingRefusal> frmBankPayment::postingRefusal() const
{
    const forms::PostingRow row{valueToStore(QStringLiteral("Payment")), valueToStore(QStringLiteral("Account")),
                                QStringLiteral("The payment")};
    return forms::postingRefusal({row}, [this](const QString& text) { return app::namesAccount(text, ValidAccounts); });
}

void frmBankPayment::focusRefusedAccount(const forms::PostingRefusal&)
{
    ComboChartofAccounts->setFocus(Qt::OtherFocusReason);
}

// The one way a payment reaches the database. Typed values are copied into the row, the rule may
// refuse them, and then the number, the row and the touched balances and invoices are written
// together or not at all. The box passed in is the one just being left. With no payment shown or
// no open connection there is nothing to lose, so the answer is Stored and the caller may go on.
forms::WriteOutcome frmBankPayment::storeDocument(QWidget* passed)
{
    if (!showsDocument() || !conn_.isOpen())
        return forms::WriteOutcome::Stored;
    // Refused already for this key or click: told once, not tried again.
    if (refusedForThisAction())
        return lastFailure_;
    // Has to come before the test for pending changes, or text that is only in the boxes would
    // count as nothing to store.
    copyBoxes(passed);
    // Taken before the write, because committing can change the row's status and the steps below
    // still need to know what it was.
    const bool isNew = row_->status() == data::RowStatus::New;
    if (!isNew && !row_->hasPendingChanges())
        return nothingToStore();
    // Notes what was typed before the write, so that after a change made elsewhere the message can
    // say which of the other values were typed over.
    const ui::TypedBoxes typed(shown_, *row_);
    ui::WaitCursor wait;
    // A payment stored again under a new number was the one of its old number.
    const QString before = isNew ? storedAgainFrom_ : strNumber();
    QStringList accounts, invoices;
    forms::DocumentTransaction write(conn_);
    // The posting check comes first; when it refuses, the room check is not run, so the user is
    // not told of two refusals at once.
    write.rule([this] { return !refusePosting() && roomForWrite(); });
    write.step([&](data::Connection& c) {
        if (isNew) {
            // Its number, and its bank account, given inside the write.
            giveNewNumber(c);
            return;
        }
        // What the row named as read and as stored: its old account and
        // vendor invoice are worked out again too.
        accounts << readRefs_.value(0);
        invoices << readRefs_.value(1);
        // Reads the references as stored now, since they may have changed after this window read
        // them. For a payment moved from account A to account B, A comes from here and from
        // readRefs_, and B is added after the row is written; both balances then get worked out.
        for (const StoredRefs& s : storedRefs(c, {before})) {
            accounts << s.bankAccount;
            invoices << s.vendorInvoice;
        }
    });
    // Stands between the two steps on purpose: a new payment must have its number before the row
    // is stored, and the balances and invoices are worked out from the row as stored.
    write.document(*row_);
    write.step([&](data::Connection& c) {
        checkPayablePosting(c, row_->field(QStringLiteral("strNumber")));
        accounts << row_->field(QStringLiteral("BankAccount"));
        invoices << row_->field(QStringLiteral("VendorInvoice"));
        storeTouched(c, accounts, invoices);
    });
    switch (write.commit()) {
    case forms::WriteOutcome::Stored: {
        forgetRefusal();
        roomTold_.clear();
        try {
            // The write has already been committed, so a failed read here must not be reported as
            // a failed save.
            row_->rereadCurrent();
        } catch (const data::DataError&) {
            // Shown as written: the next look reads it again.
        }
        // The references just stored become the old ones for the next save from this window.
        readRefs_ = {row_->field(QStringLiteral("BankAccount")), row_->field(QStringLiteral("VendorInvoice"))};
        showStored();
        UnlockPaymentFields();
        // Carries the old number as well as the new one, so a listener can find the payment under
        // the number it knew.
        emit stored(row_->field(QStringLiteral("strNumber")), before);
        return forms::WriteOutcome::Stored;
    }
    case forms::WriteOutcome::Refused:
        return forms::WriteOutcome::Refused;
    case forms::WriteOutcome::ChangedElsewhere:
        // The refusal is recorded before the stored row is taken over, and the message comes last,
        // when the boxes already show the state it describes.
        keepRefused(forms::WriteOutcome::ChangedElsewhere);
        // The boxes left alone show the payment as stored now; the next
        // save stores what is shown.
        followStoredRow();
        ui::showSaveFailure(*write.error(), typedOverTheirs(typed));
        return forms::WriteOutcome::ChangedElsewhere;
    case forms::WriteOutcome::DeletedElsewhere:
        return deletedElsewhere();
    case forms::WriteOutcome::Failed:
        // Everything typed stays, and the boxes take typing: the next save
        // stores it all once the lock is gone.
        keepRefused(forms::WriteOutcome::Failed);
        ui::showSaveFailure(*write.error());
        return forms::WriteOutcome::Failed;
    }
    // Each case above returns, so this is reached only with an outcome that none of them names.
    return forms::WriteOutcome::Failed;
}

void frmBankPayment::startAgainAsNew()
{
    // Whole, as shown, as a new payment: its number and balance are the write's.
    QList<QPair<QString, QVariant>> values;
    for (int c = 0; c < row_->fieldCount(); ++c) {
        const QString name = row_->fieldName(c);
        if (name.compare(QLatin1String("Balance"), Qt::CaseInsensitive) != 0)
            values.append({name, row_->value(name)});
    }
    // The values were copied out first because startNewRow opens the same row_ on an empty set,
    // which would otherwise take them away.
    startNewRow(values);
}

// Offers to make a payee card when the name was changed and has none yet. The mark is cleared as
// it is read, so the question comes once for each change, even after a No or a failed insert.
void frmBankPayment::CheckPayee()
{
    if (!std::exchange(payeeChanged_, false))
        return;
    // No name, no card: a payment may go to nobody, a payee card may not
    // be without its name.
    if (ComboPayee->text().trimmed().isEmpty())
        return;
    try {
        if (payeeExists(conn_, ComboPayee->text()))
            return;
        if (ui::msgBox(QStringLiteral("Payee File does not exist.\r\nDo you want to Create a New Payee File?"),
                       ui::vbYesNo + ui::vbExclamation, QStringLiteral("Payee File"))
            != ui::vbYes)
            return;
        ui::WaitCursor wait;
        // The card takes the name and address from the boxes as they stand, not from the stored
        // row.
        insertPayee(conn_, {ComboPayee->text(), TextAddress1->text(), TextAddress2->text(), TextCity->text(),
                            TextStateProvince->text(), TextPostalCode->text()});
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
    }
}

// The payment is stored before the payee question, so a No or a failed payee insert cannot hold it
// up. If the save does not go through, the window stays open with the edits. On success it is
// hidden, not unloaded.
void frmBankPayment::CommandEnterSave_Click()
{
    if (!saveForExit())
        return;
    CheckPayee();
    hide();
}

// ---- Closing -----------------------------------------------------------------------

bool frmBankPayment::closingWithEdits(bool& cancel, ui::UnloadMode mode)
{
    // Only a close by the user or by the main window is handled here; for another kind of unload,
    // false leaves the decision to the caller.
    if (mode != ui::UnloadMode::ControlMenu && mode != ui::UnloadMode::MdiForm)
        return false;
    // Kept open with the edits: a payment without its account says why.
    cancel = true;
    // refusePosting returns true when it has turned the payment down for its posting, so the
    // general message is shown only when that was not the reason.
    if (!refusePosting())
        ui::msgBox(QStringLiteral("Form_QueryUnload"), ui::vbOKOnly);
    return true;
}

// Drops what was typed and shows the row as the database has it. If the new read fails, the values
// still held in the row are shown instead.
void frmBankPayment::showAsStored()
{
    if (!row_->isOpen())
        return;
    // One added here and never stored went with the drop.
    if (!showsDocument()) {
        // With the row closed there is no payment left to show, so showRow runs without one and
        // the fields are not unlocked for typing.
        row_->close();
        showRow();
        return;
    }
    try {
        row_->rereadCurrent();
    } catch (const data::DataError&) {
    }
    showRow();
    UnlockPaymentFields();
}

} // namespace qm::banking
