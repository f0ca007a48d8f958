/*
 * Builds the vendor return window from the shared transaction form: a settings record describes
 * the document, and the constructor then adds the header boxes and lays two pickers over them, one
 * for vendor invoices and one for item accounts. The hooks called around a save or delete collect
 * in write_ the vendor invoices the return named before and names now, and once the rows are
 * written they recompute paid and due for that collection. The account picker floats over the
 * grid's Account cell, and accountOnEntry_ holds the text to put back when an entry is refused.
 */
#include "purchasing/frmvendorreturns.h"
#include "forms/fieldrules.h"

#include "app/accountentry.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "print/footermessages.h"
#include "purchasing/vendorinvoicerules.h"
#include "purchasing/vendorpaiddue.h"
#include "purchasing/vendorreturnprint.h"
#include "purchasing/vendorreturnrules.h"
#include "forms/cellpickers.h"
#include "forms/invoiceamounts.h"

#include <QFont>
#include <QGridLayout>

namespace qm::purchasing {

using forms::TransactionForm;

// What a save or delete in progress keeps in step.
struct frmVendorReturns::Write {
    // CalculateTotalDue reads this to stay out of the way while a save is under way.
    DocumentWrite kind = DocumentWrite::Save;
    // Stays empty when the write began without an open connection or a current header, and
    // documentWritten then does nothing.
    QString strNumber;
    QStringList links; // vendor invoices named before and after
};

// Starts from the form's common document settings and replaces what is particular to returns. The
// constructor hands the result to the base class, so nothing here may depend on the window's own
// members.
forms::TransactionSpec vendorReturnSettings()
{
    forms::TransactionSpec s = forms::documentSpec(QStringLiteral("Vendor Returns"),
                                                   QStringLiteral("Vendor Return"), QStringLiteral("Vendor Return"));
    s.firstTabToolTip = QStringLiteral("Vendor Returns List");
    s.document.headerTable = QStringLiteral("VendorReturns");
    s.document.itemTable = QStringLiteral("VendorReturnItems");
    s.document.itemLink = QStringLiteral("VendorReturn");
    s.document.displayColumn = QStringLiteral("VendorReturn");
    s.document.displayPrefix = QStringLiteral("VR-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")}};
    s.partyColumn = QStringLiteral("VendorName");
    s.missingParty = missingVendor();
    s.listAllEntry = QStringLiteral("List All - by Return");
    s.taxFile = QStringLiteral("G862ECS7.dat");
    s.footerFile = print::footerFileName(print::FooterKind::VendorReturn);
    // A function rather than fixed lines, because the default footer contains the company name,
    // which is known only when the form asks.
    s.defaultFooter = [](const QString& company) {
        return print::defaultFooterLines(print::FooterKind::VendorReturn, company);
    };
    s.messageEditCaption = print::footerCaption(print::FooterKind::VendorReturn);
    s.listColumns = forms::documentListColumns(QStringLiteral("VendorReturn"), QStringLiteral("Vendor Return #"),
                                               QStringLiteral("VendorName"), QStringLiteral("Vendor"));
    s.itemColumns = vendorReturnItemColumns();
    s.itemPickTag = QStringLiteral("VendorItem|");
    s.searchBoxes = vendorReturnSearchBoxes();
    return s;
}

frmVendorReturns::frmVendorReturns()
    : TransactionForm(vendorReturnSettings())
{
    CommandMessage->setToolTipText(QStringLiteral("Edit Custom Message on Vendor Returns"));
    // The order matters: buildPickers places its button in the tab order after TextInvoice, which
    // buildFields creates.
    buildFields();
    buildPickers();
}

// Defined here and not in the header because write_ is a unique_ptr to Write, which is complete
// only in this file; the deleter needs the full type.
frmVendorReturns::~frmVendorReturns() = default;

void frmVendorReturns::buildFields()
{
    TextVendorReturn = fileTextBox("TextVendorReturn");
    TextVendorReturn->setReadOnly(true);
    ComboVendorName = fileCombo("ComboVendorName");
    createAddressBoxes();
    TextVendorInvoice = fileTextBox("TextVendorInvoice");
    TextSalesRep = fileTextBox("TextSalesRep");
    TextInvoice = fileTextBox("TextInvoice");
    createNotesAndAmountBoxes();
    // Both amounts are worked out from the items and the other amounts, so they can't be typed
    // into and are greyed to show it.
    for (ui::TextBox* shown : {TextSubTotal, TextTotalAmnt}) {
        shown->setReadOnly(true);
        ui::setBackColor(shown, ui::SysColor::ThreeDLight);
    }

    using C = forms::FieldCleaner;
    // Registered in the order the save writes them. Every box types at most
    // what its column holds (the postal code and date boxes less or more, as
    // their texts need).
    addField(TextVendorReturn, shownOnlyRule("VendorReturn", C::Currency, "", false));
    addPartyField(ComboVendorName, "");
    addAddressFields();
    addField(TextDateCreated, fieldRule("DateCreated", C::Text, 0), 10);
    addField(TextVendorInvoice, fieldRule("VendorInvoice", C::Text, 0));
    addField(TextSalesRep, fieldRule("SalesRep", C::Text, 0));
    // This is the box that links the return to a vendor invoice: paid and due follow its text.
    // TextVendorInvoice above is plain text that no calculation here reads.
    addField(TextInvoice, linkRule("Invoice", ""));
    addNotesFields(254, "", "");
    // Sets the three field indexes that moneyBoxRules compares against; until then they are -1.
    addAmountFields(discountField_, shippingField_, salesTaxField_);

    // Mind the captions: "Invoice #" stands beside TextVendorInvoice, while "Vendor Invoice"
    // stands beside TextInvoice, the linking box.
    placeFileFields({.partyCaption = QStringLiteral("Vendor"),
                     .rightColumn = {{QStringLiteral("Return #"), TextVendorReturn},
                                     {QStringLiteral("Invoice #"), TextVendorInvoice},
                                     {QStringLiteral("Sales Rep"), TextSalesRep},
                                     {QStringLiteral("Vendor Invoice"), TextInvoice, 1}}});
}

void frmVendorReturns::buildPickers()
{
    CommandInvoices = new ui::CommandButton(QStringLiteral("CommandInvoices"), QStringLiteral("Vendor Invoices"), FrameFile);
    connect(CommandInvoices, &ui::CommandButton::Click, this, &frmVendorReturns::CommandInvoices_Click);
    fileLayout()->addWidget(CommandInvoices, 4, 6);
    ListInvoices = new ui::ListBox(QStringLiteral("ListInvoices"), false, FrameFile);
    ListInvoices->setPickList(true);
    ListInvoices->setAccessibleName(QStringLiteral("Vendor Invoices"));
    ListInvoices->setFont(QFont(QStringLiteral("Courier New")));
    ListInvoices->hide();
    connect(ListInvoices, &ui::ListBox::Click, this, &frmVendorReturns::ListInvoices_Click);
    // The button and its list follow the invoice box they fill.
    tabAfter(CommandInvoices, TextInvoice);
    tabAfter(ListInvoices, CommandInvoices);

    ComboChartofAccounts = new ui::ComboBox(QStringLiteral("ComboChartofAccounts"), ui::ComboBox::DropdownCombo, FrameFile);
    ComboChartofAccounts->setToolTip(QStringLiteral("Account Payment is applied to."));
    ComboChartofAccounts->hide();
    ComboItem->setToolTip(QStringLiteral("Select Item"));
    // Remembers the text the picker had when it got the focus, so that Validate and Click can
    // restore it after refusing an entry.
    connect(ComboChartofAccounts, &ui::ComboBox::GotFocus, this,
            [this] { accountOnEntry_ = ComboChartofAccounts->text(); });
    connect(ComboChartofAccounts, &ui::ComboBox::Validate, this, &frmVendorReturns::ComboChartofAccounts_Validate);
    connect(ComboChartofAccounts, &ui::ComboBox::Click, this, &frmVendorReturns::ComboChartofAccounts_Click);
    ComboChartofAccounts->setAccessibleName(QStringLiteral("Account"));
    // The chart's type and category headings are shown, never picked.
    ComboChartofAccounts->setPickable(app::isAccountText);
    addCellPicker(ComboChartofAccounts);
    // An account typed into the grid's own cell meets the picker's check.
    setPostingAccountCell(QStringLiteral("Account"), [this](const QString& text) {
        return app::namesAccount(text, ComboChartofAccounts->listTexts());
    });
    // Takes a typed account only if it names one in the picker's list, and otherwise refuses it
    // with the same message that the picker's own handlers show.
    acceptTypedItemCell(QStringLiteral("Account"),
                        [this](const QString& text) { return app::accountNamedBy(text, ComboChartofAccounts->listTexts()); },
                        QStringLiteral("Please select a valid Account Description"), QStringLiteral("Chart of Accounts"));
}

void frmVendorReturns::fillPickLists()
{
    fillPartyAndEmployeeLists();
    // Accounts come from the application's cached defaults under the ChrtAccnts| tag, so filling
    // the list needs no query here.
    ComboChartofAccounts->addItems(
        forms::pickEntries(app::DefaultArray, app::DefaultArrayCount, QStringLiteral("ChrtAccnts|"), 1));
}

void frmVendorReturns::fileTabEntered()
{
    // Both lists float over other controls and would otherwise still be open from an earlier visit
    // to the tab.
    ListInvoices->hide();
    ComboChartofAccounts->hide();
}

// ---- Header fields ----

std::optional<app::CurrencyEntryRules> frmVendorReturns::moneyBoxRules(int field) const
{
    // The indexes come from addAmountFields, so the comparison keeps working if fields are added
    // or moved in buildFields.
    if (field == discountField_)
        return returnAmountRules(ReturnAmountBox::Discount);
    if (field == shippingField_)
        return returnAmountRules(ReturnAmountBox::Shipping);
    if (field == salesTaxField_)
        return returnAmountRules(ReturnAmountBox::SalesTax);
    // Any other field has no money rules of its own in this window.
    return std::nullopt;
}

// ---- Vendor invoice picker ----

void frmVendorReturns::CommandInvoices_Click()
{
    // The button is a toggle: a second click closes the list without picking.
    if (ListInvoices->isVisible()) {
        ListInvoices->hide();
        return;
    }
    // Opens directly under the invoice box and at least 5535 twips wide, even if the box is
    // narrower. At 96 dpi, with 15 twips to a pixel, that is 369 pixels by 120 high.
    ListInvoices->setGeometry(TextInvoice->x(), TextInvoice->y() + TextInvoice->height(),
                              qMax(ui::twipsToPixels(5535), TextInvoice->width()), ui::twipsToPixels(1800));
    ListInvoices->show();
    ListInvoices->raise();
    ListInvoices->setFocus();
    // Emptied on each opening, because the vendor may have changed since the last one. Row 0 is
    // then the caption, which ListInvoices_Click relies on.
    ListInvoices->clear();
    ListInvoices->addItem(invoicePickerCaption());
    if (!connection().isOpen())
        return;
    QStringList lines;
    try {
        // Asks for the vendor as it stands in the box, saved or not, counting back from today.
        lines = recentVendorInvoiceLines(connection(), ComboVendorName->text(), us::today());
    } catch (const data::DataError& error) {
        // No list to pick from, and the user is told why rather than left
        // with its heading alone after the wait.
        ListInvoices->hide();
        ui::showFailure(error, ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Vendor Invoices"));
        return;
    }
    for (const QString& line : lines) {
        ListInvoices->addItem(line);
        HeaderChanged = true;
    }
    // The first invoice is current, not the heading above it: Enter picks it.
    if (ListInvoices->count() > 1)
        ListInvoices->setCurrentRow(1);
}

void frmVendorReturns::ListInvoices_Click()
{
    // No row is current, so there is nothing to pick.
    if (ListInvoices->listIndex() < 0)
        return;
    // Row 0 is the column heading added by CommandInvoices_Click; the user is told so and the list
    // stays open for another try.
    if (ListInvoices->listIndex() == 0) {
        ui::msgBox(PickCaptionMessage, ui::vbOKOnly + ui::vbExclamation, PickCaptionTitle);
        return;
    }
    // A line that yields no number leaves both the box and the open list as they are.
    const std::optional<QString> number = pickedInvoiceNumber(ListInvoices->text());
    if (!number)
        return;
    TextInvoice->setText(*number);
    ListInvoices->hide();
}

// ---- Amounts ----

void frmVendorReturns::CalculateTotals()
{
    recalculateTotals(true, ReturnTotalLimitTitle);
}

// ---- Paid and due of the returned vendor invoice ----

void frmVendorReturns::documentStoredAgain(const forms::NewDocument& stored)
{
    (void)stored;
    // The vendor invoice it returns against counts it again.
    storeVendorInvoicePaidDue(connection(), touchedInvoices({TextInvoice->text()}));
}

std::optional<forms::TransactionForm::Settled> frmVendorReturns::settledNow(data::Connection& connection) const
{
    QString invoice = TextInvoice->text();
    // Cleaned first, so the number is looked up in the form in which text is stored; a box that is
    // blank after cleaning links to no invoice and has nothing to settle.
    app::FilterText(invoice);
    if (invoice == forms::kBlank)
        return std::nullopt;
    // Passes this return's own table and strNumber along, so that its stored amount can be told
    // apart from the others that settle the invoice. The query runs on the connection handed in,
    // which need not be the form's own.
    const std::optional<forms::SettledNow> now = vendorInvoiceSettledBesides(
        connection, invoice, QStringLiteral("VendorReturns"), headerRecordset().field(QStringLiteral("strNumber")));
    if (!now)
        return std::nullopt;
    return Settled{QStringLiteral("vendor invoice ") + invoice, *now};
}

void frmVendorReturns::CalculateTotalDue()
{
    // During a save the return is not stored yet; documentWritten stores
    // paid and due once it is.
    if ((write_ && write_->kind == DocumentWrite::Save) || !connection().isOpen() || !hasCurrentHeader())
        return;
    // Takes in both the invoice the stored return names and the one now in the box. If storage
    // says 1001 and the box says 1002, both are recomputed, so neither keeps an outdated figure.
    // Another kind of write in progress does not hold this back; a save does.
    try {
        const QString number = headerRecordset().field(QStringLiteral("strNumber"));
        storeVendorInvoicePaidDue(connection(),
                                  touchedInvoices({storedReturnLink(connection(), number), TextInvoice->text()}));
    } catch (const data::DataError&) {
        // Derived values only: the next save of the return stores them, and
        // a failed save has reported the lock already.
    }
}

// Both run inside the form's transaction: a failure undoes the return's
// write too, and the record sets keep what was typed.
void frmVendorReturns::documentWriteStarting(DocumentWrite kind)
{
    write_ = std::make_unique<Write>();
    Write& w = *write_;
    // Set before the early return below, so that CalculateTotalDue recognizes a save even when
    // there is no header to read.
    w.kind = kind;
    if (!connection().isOpen() || !hasCurrentHeader())
        return;
    // The old link has to be read now: once the save has replaced it or the delete has removed it,
    // nothing would lead back to the invoice that lost this return.
    w.strNumber = headerRecordset().field(QStringLiteral("strNumber"));
    // The vendor invoice the stored return names, and the one it is about to.
    w.links << storedReturnLink(connection(), w.strNumber);
    w.links << headerRecordset().fieldOrBlank(QStringLiteral("Invoice"));
}

void frmVendorReturns::documentWritten(DocumentWrite kind)
{
    // Whatever the write changed, or an earlier one that failed left: the
    // vendor invoices it named and names count it as stored.
    const std::unique_ptr<Write> w = std::move(write_);
    // The move above has already emptied write_, so from here on CalculateTotalDue is no longer
    // held back by this save.
    if (!w || w->strNumber.isEmpty())
        return;
    // After a save the link is read again as stored, together with the box. After a delete there
    // is no return left to read, and the links gathered beforehand are enough. Moving a return
    // from 1001 to 1002 gathers 1001 once and 1002 several times.
    if (kind == DocumentWrite::Save)
        w->links << storedReturnLink(connection(), w->strNumber) << TextInvoice->text();
    // Errors are left to pass through here, unlike in CalculateTotalDue, because a failure must
    // undo the return's write as well.
    storeVendorInvoicePaidDue(connection(), touchedInvoices(w->links));
}

void frmVendorReturns::documentWriteEnded(DocumentWrite kind, bool stored)
{
    (void)kind;
    (void)stored;
    // Matters when the write failed before documentWritten could take write_. A leftover save
    // would make CalculateTotalDue return early from then on.
    write_.reset();
}

// ---- Item grid ----

void frmVendorReturns::itemPicked(const QString& name, const QString& rest)
{
    // The picked entry's remaining text is split into the item's fields. The account is cut to 72
    // characters, the same limit the account picker applies.
    const VendorItemFields f = vendorItemFields(rest);
    putPickedItemWithAccount(name, f.number, f.description, f.unitPrice, f.account.left(72));
}

void frmVendorReturns::itemCellMoved()
{
    // Hidden on every move and shown again only when the new cell is an Account cell of an
    // existing row.
    ComboChartofAccounts->hide();
    const data::Recordset& rs = itemRecordset();
    const int row = DataGrid2->row();
    // A closed record set gives -1, which the next test treats like a missing column.
    const int account = rs.isOpen() ? rs.fieldIndex(QStringLiteral("Account")) : -1;
    if (account < 0 || DataGrid2->col() != account || row < 0 || row >= rs.recordCount())
        return;
    // Putting the cell's text into the picker would otherwise look like a user's choice and run
    // the handlers that write to the grid.
    ComboChartofAccounts->blockSignals(true);
    forms::placeOverCell(ComboChartofAccounts, DataGrid2, row, account, rs.valueAt(row, account).toString());
    ComboChartofAccounts->blockSignals(false);
}

void frmVendorReturns::ComboChartofAccounts_Validate(bool& cancel)
{
    // Leaving the picker blank is allowed and leaves the cell as it was.
    if (ComboChartofAccounts->text() == forms::kBlank)
        return;
    // The row's own text is kept while the list over its cell still shows it.
    if (const auto account = app::accountToKeep(ComboChartofAccounts->text(), itemCell(QStringLiteral("Account")),
                                                ComboChartofAccounts->listTexts())) {
        ComboChartofAccounts->setText(*account);
    } else {
        ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Chart of Accounts"));
        // Keeps the focus in the picker with its earlier text. The steps below still run, on that
        // restored text.
        ComboChartofAccounts->setText(accountOnEntry_);
        cancel = true;
    }
    // Cleans before cutting, so the 72 characters are counted on the text that is stored; a
    // cleaned account of 80 characters loses its last 8.
    QString t = ComboChartofAccounts->text();
    app::FilterText(t);
    t = t.left(72);
    ComboChartofAccounts->setText(t);
    // Written only if it differs, so that merely passing through the cell does not mark the items
    // as changed.
    if (itemCell(QStringLiteral("Account")) != t) {
        setItemCell(QStringLiteral("Account"), t);
        ItemsChanged = true;
    }
}

void frmVendorReturns::ComboChartofAccounts_Click()
{
    const QString picked = ComboChartofAccounts->text();
    // Stricter than Validate: the cell's present text gets no exception here, and a choice must
    // name a listed account. After a refusal the picker stays open with its earlier text.
    if (!app::accountNamedBy(picked, ComboChartofAccounts->listTexts())) {
        ui::msgBox(QStringLiteral("Please select a valid Account Description"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Chart of Accounts"));
        ComboChartofAccounts->setText(accountOnEntry_);
        return;
    }
    QString t = picked;
    app::FilterText(t);
    setItemCell(QStringLiteral("Account"), t.left(72));
    ItemsChanged = true;
    // The choice is complete, so the picker gives way to the cell and the keyboard returns to the
    // grid.
    ComboChartofAccounts->hide();
    DataGrid2->setFocus();
}

void frmVendorReturns::CheckItem()
{
    // The form does the checking and asking; this window supplies the wording, the way to insert
    // the item and the way to clean its name.
    checkMissingItem(
        missingVendorItem(),
        [this](const QString& name) {
            // The new vendor item takes its values from the grid row that named it, including the
            // account now in that row.
            const forms::ItemFromRow row = itemFromRow(name);
            return insertVendorItem(connection(), {row.name, row.number, row.description, row.unitPrice,
                                                   itemCell(QStringLiteral("Account"))});
        },
        // Looked up and stored as cleaned; a blank name is no item.
        [](QString& name) {
            app::FilterText(name);
            return name != forms::kBlank;
        });
}

// ---- Printout ----

bool frmVendorReturns::printout(QString& caption, QString& rtf)
{
    VendorReturnPrint h;
    fillPrintHeader(h);
    // Prints the number as displayed in its box, not the strNumber key that the paid and due steps
    // use.
    h.number = TextVendorReturn->text();
    const QList<forms::PrintItem> items = printItems(true);
    // This name serves the footer; the company block of the printout is taken from the cache
    // instead.
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = vendorReturnPrintoutCaption(h.number);
    rtf = vendorReturnPrintout(h, items, forms::printCompanyFromCache(), vendorReturnFooter(company));
    return true;
}

} // namespace qm::purchasing
