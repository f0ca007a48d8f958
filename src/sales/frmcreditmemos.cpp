/*
 * Builds the credit memo window on the shared transaction form and keeps the paid and due amounts
 * of the credited invoices up to date. The links a memo has named gather in linkedInvoices_:
 * rowShown adds the one it was read with, and storeLinkedInvoices adds the one in the box before
 * it stores the amounts of them all. A save runs through documentWriteStarting, documentWritten
 * and documentWriteEnded in that order, and saving_ holds CalculateTotalDue back until the memo's
 * row is written. A delete does its work in documentWritten alone. The invoice picker only fills
 * in the invoice box; the amounts follow later by the same path.
 */
#include "sales/frmcreditmemos.h"
#include "forms/fieldrules.h"

#include "app/defaultcache.h"
#include "app/filters.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"
#include "print/companyname.h"
#include "sales/creditmemorules.h"
#include "forms/invoiceamounts.h"
#include "forms/missingrecords.h"

#include <utility>

#include <QFontDatabase>
#include <QGridLayout>

namespace qm::sales {

forms::TransactionSpec creditMemoSpec()
{
    // documentSpec supplies the starting values, and the lines below replace or add what differs
    // for credit memos.
    forms::TransactionSpec s = forms::documentSpec(QStringLiteral("Credit Memos"),
                                     QStringLiteral("Credit Memo"), QStringLiteral("Credit Memo"));
    s.document.headerTable = QStringLiteral("CreditMemos");
    s.document.itemTable = QStringLiteral("CreditMemoItems");
    s.document.itemLink = QStringLiteral("CreditMemo");
    s.document.displayColumn = QStringLiteral("CreditMemo");
    s.document.displayPrefix = QStringLiteral("C-");
    s.document.extraValues = {{QStringLiteral("Country"), QStringLiteral("USA")}};
    s.listAllEntry = QStringLiteral("List All - by Credit Memo");
    s.taxFile = QStringLiteral("SFHVFISP.dat");
    s.footerFile = QStringLiteral("ALNQK2L7.dat");
    // The company name becomes the first of the three default lines.
    s.defaultFooter = [](const QString& company) {
        return QStringList{company, QStringLiteral("Credit Refund"), QStringLiteral("THANK YOU FOR YOUR BUSINESS")};
    };
    s.messageEditCaption = QStringLiteral("Credit Memo - Message Edit");
    s.listColumns = forms::documentListColumns(QStringLiteral("CreditMemo"), QStringLiteral("CreditMemo #"),
                                        QStringLiteral("CustomerName"), QStringLiteral("Customer"));
    s.searchBoxes = creditMemoSearchBoxes();
    return s;
}

frmCreditMemos::frmCreditMemos()
    : TransactionForm(creditMemoSpec())
{
    buildFields();
    CommandMessage->setToolTipText(QStringLiteral("Edit Custom Message on Credit Memos"));
    // A search box the form did not create comes back as null and is passed over.
    for (const forms::SearchBox& b : spec().searchBoxes)
        if (QWidget* box = searchBox(b.name))
            box->setToolTip(creditMemoSearchToolTip(b.name));
}

frmCreditMemos::~frmCreditMemos() = default;

void frmCreditMemos::buildFields()
{
    QWidget* page = FrameFile;
    TextCreditMemo = fileTextBox("TextCreditMemo");
    TextCreditMemo->setReadOnly(true);
    TextCreditMemo->setFocusPolicy(Qt::ClickFocus);
    ComboCustomerName = fileCombo("ComboCustomerName");
    // This has to come before the next line, which already uses TextCountry.
    createAddressBoxes();
    TextCountry->setText(QStringLiteral("USA"));
    TextInvoice = fileTextBox("TextInvoice");
    CommandInvoices = new ui::CommandButton(QStringLiteral("CommandInvoices"), QStringLiteral("Invoices"), page);
    CommandInvoices->setToolTipText(QStringLiteral("Customer's Invoices"));
    connect(CommandInvoices, &ui::CommandButton::Click, this, &frmCreditMemos::CommandInvoices_Click);
    ListInvoices = new ui::ListBox(QStringLiteral("ListInvoices"), false, page);
    ListInvoices->setPickList(true);
    ListInvoices->setAccessibleName(QStringLiteral("Customer's Invoices"));
    // Picker lines are padded with spaces, so their columns line up only in a fixed-width font.
    ListInvoices->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListInvoices->hide();
    connect(ListInvoices, &ui::ListBox::Click, this, &frmCreditMemos::ListInvoices_Click);
    createNotesAndAmountBoxes();
    // These boxes show values that are not typed here. With click focus the Tab key passes them
    // by, while a click still allows their text to be selected and copied.
    for (ui::TextBox* shown : {TextCreditMemo, TextSubTotal, TextTotalAmnt}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::ClickFocus);
        ui::setBackColor(shown, ui::SysColor::ThreeDHighlight);
    }
    for (ui::TextBox* right : {TextCreditMemo, TextDateCreated, TextInvoice, TextSubTotal, TextTaxPercent,
                               TextDiscount, TextShipping, TextSalesTax, TextTotalAmnt})
        right->setAlignment(Qt::AlignRight);

    using C = forms::FieldCleaner;
    // Registered in the order the save writes them; each box takes no more
    // than its column holds.
    addField(TextCreditMemo, shownOnlyRule("CreditMemo", C::None, "", false));
    addPartyField(ComboCustomerName);
    // The fourth entry is left empty here; the invoice window passes "Postal Code" in that place.
    addAddressFields({QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("State"), QString(),
                      QStringLiteral("Country"), QStringLiteral("Phone Number")});
    // A date typed in words is longer than the stored MM/DD/YY; only a
    // recognised date reaches the row.
    addField(TextDateCreated, fieldRule("DateCreated", C::Text, 0, "Date of Invoice"), 24);
    // The limit of 14 equals the width of the invoice text in a picker line, so a picked number
    // fits.
    addField(TextInvoice, linkRule("Invoice", "Invoice number to Credit"), 14);
    addNotesFields(0, "Personal Note (not printed on ", "Received By");
    // The three indexes start at -1 and are handed over here; moneyBoxRules later compares field
    // numbers with them.
    addAmountFields(discountField_, shippingField_, salesTaxField_);

    placeFileFields({.partyCaption = QStringLiteral("Customer"),
                     .partySpan = 3,
                     .rightColumn = {{QStringLiteral("Credit Memo"), TextCreditMemo},
                                     {QStringLiteral("Invoice"), TextInvoice, 1}},
                     .taxRow = 8});
    fileLayout()->addWidget(CommandInvoices, 2, 6);
    // Tab leads from the invoice box to the button and from there to the list.
    tabAfter(CommandInvoices, TextInvoice);
    tabAfter(ListInvoices, CommandInvoices);
}

void frmCreditMemos::hideMorePopups()
{
    ListInvoices->hide();
}

// ---- Fields ----

std::optional<app::CurrencyEntryRules> frmCreditMemos::moneyBoxRules(int field) const
{
    // Fields other than these three get no currency rules from this window.
    if (field != discountField_ && field != shippingField_ && field != salesTaxField_)
        return std::nullopt;
    // Shipping tests the text as typed, discount and sales tax the cleaned one.
    return app::CurrencyEntryRules{.testTyped = field == shippingField_};
}

// ---- Invoice picker ----

void frmCreditMemos::CommandInvoices_Click()
{
    // A second click on the button closes the list without choosing.
    if (ListInvoices->isVisible()) {
        ListInvoices->hide();
        return;
    }
    // The list is a child of FrameFile, so the lower left corner of the invoice box is converted
    // to that frame's coordinates.
    const QPoint at = TextInvoice->mapTo(FrameFile, QPoint(0, TextInvoice->height()));
    // Room for 60 characters, slightly more than the 58 of a picker line.
    const int width = ListInvoices->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('M')));
    // Moves the list left when it would pass the right edge, but never beyond 0. In a frame 800
    // wide, a list 480 wide wanted at 500 lands at 320; in a frame 400 wide the limit would be
    // -80, so it lands at 0.
    ListInvoices->setGeometry(qMax(0, qMin(at.x(), FrameFile->width() - width)), at.y(), width,
                              ui::twipsToPixels(2400));
    ListInvoices->show();
    ListInvoices->raise();
    ListInvoices->setFocus();
    ListInvoices->clear();
    // Set before the query so that a closed connection still shows the heading. Since lines is
    // assigned only when the call returns, a failed query leaves the heading too.
    QStringList lines{invoicePickerHeading()};
    if (connection().isOpen()) {
        ui::WaitCursor wait;
        try {
            lines = invoicePickerLines(connection(), ComboCustomerName->text(), us::today());
        } catch (const data::DataError&) {
            // The heading alone: nothing to choose.
        }
    }
    for (const QString& line : lines)
        ListInvoices->addItem(line);
    // The first invoice is current, not the heading above it: Enter picks it.
    ListInvoices->setCurrentRow(ListInvoices->count() > 1 ? 1 : 0);
}

void frmCreditMemos::ListInvoices_Click()
{
    const int index = ListInvoices->listIndex();
    // No row is selected.
    if (index < 0)
        return;
    const QString choice = invoiceOfPickerLine(ListInvoices->list(index));
    // Tested before the choice is used, because the heading would otherwise put the word "Invoice"
    // into the box.
    if (index == 0) {
        ui::msgBox(QStringLiteral("Please Select an Invoice"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Customer's Invoices"));
        return;
    }
    // A row with a blank invoice number changes nothing, and the list stays open for another
    // choice.
    if (choice.isEmpty())
        return;
    TextInvoice->setText(choice);
    // Marks the header as changed, since the link was filled in by code and not typed.
    HeaderChanged = true;
    ListInvoices->hide();
}

// ---- Paid and due of the linked invoices ----

void frmCreditMemos::rememberLink(const QString& invoice)
{
    // FilterText changes its argument in place, so it works on a copy. Blank links are not kept,
    // and the set drops repeated ones.
    QString t = invoice;
    app::FilterText(t);
    if (t != forms::kBlank)
        linkedInvoices_.insert(t);
}

// Adds to the set without clearing it; CalculateTotalDue and documentWriteEnded clear it before
// they call this.
void frmCreditMemos::rowShown()
{
    // The link the memo was read with: a later change must recompute it too.
    if (hasCurrentHeader())
        rememberLink(headerRecordset().field(QStringLiteral("Invoice")));
}

void frmCreditMemos::storeLinkedInvoices()
{
    // The box may hold a link newer than the one read. If a memo read with I-10 now names I-12,
    // both are in the set, so I-10 stops counting the memo and I-12 starts to. The set is left for
    // the caller to clear.
    rememberLink(TextInvoice->text());
    forms::storeInvoicePaidDue(connection(), QStringList(linkedInvoices_.cbegin(), linkedInvoices_.cend()));
}

// Works from the invoice box alone and leaves linkedInvoices_ as it is.
void frmCreditMemos::documentStoredAgain(const forms::NewDocument& stored)
{
    (void)stored;
    // The invoice it credits counts it again.
    forms::storeInvoicePaidDue(connection(), TextInvoice->text());
}

std::optional<forms::TransactionForm::Settled> frmCreditMemos::settledNow(data::Connection& connection) const
{
    QString invoice = TextInvoice->text();
    app::FilterText(invoice);
    if (invoice == forms::kBlank)
        return std::nullopt;
    // The table name and strNumber tell the call which memo is being edited. No result is passed
    // on as "nothing to compare".
    const std::optional<forms::SettledNow> now = forms::invoiceSettledBesides(
        connection, invoice, QStringLiteral("CreditMemos"), headerRecordset().field(QStringLiteral("strNumber")));
    if (!now)
        return std::nullopt;
    return Settled{QStringLiteral("invoice ") + invoice, *now};
}

void frmCreditMemos::CalculateTotalDue()
{
    // Within a save it waits until the header is written (documentWritten).
    if (saving_ || !connection().isOpen())
        return;
    try {
        storeLinkedInvoices();
    } catch (const data::DataError&) {
        // The remembered links are kept, so the next call tries the same invoices again.
        return;
    }
    // Only when the row has no unsaved edits can the older links be forgotten; the set then starts
    // again from the link the row holds. Otherwise they are still needed once the edits are saved.
    if (!headerRecordset().hasPendingChanges()) {
        linkedInvoices_.clear();
        rowShown();
    }
}

void frmCreditMemos::documentWriteStarting(DocumentWrite write)
{
    // Within the save's transaction the invoices wait until the memo is
    // written (documentWritten); whatever the save changed (or an earlier
    // one that failed left), the invoices it named as stored and names now
    // count it as stored.
    if (write == DocumentWrite::Save) {
        // From here on CalculateTotalDue returns at once, until documentWritten or
        // documentWriteEnded resets the flag.
        saving_ = true;
        relink_ = true;
        // Read before the row is overwritten: afterwards the old link could no longer be found in
        // the table.
        if (hasCurrentHeader())
            rememberLink(storedMemoLink());
    }
}

void frmCreditMemos::documentWritten(DocumentWrite write)
{
    // Inside the save's or the delete's transaction: a failure here undoes
    // the memo's write too.
    if (write == DocumentWrite::Delete) {
        // The invoice no longer counts the memo.
        rememberLink(TextInvoice->text());
        // Covers the invoice in the box and every link remembered before, as the memo no longer
        // counts for any of them.
        forms::storeInvoicePaidDue(connection(), QStringList(linkedInvoices_.cbegin(), linkedInvoices_.cend()));
        linkedInvoices_.clear();
        return;
    }
    // The header is written now. relink_ stays set, because documentWriteEnded still needs to know
    // that this save handled the invoices.
    saving_ = false;
    if (!relink_ || !connection().isOpen())
        return;
    // The second read gives the link as just written, which can differ from the one read at the
    // start of the save.
    if (hasCurrentHeader())
        rememberLink(storedMemoLink());
    // The set is not cleared here, since the transaction may still be undone; documentWriteEnded
    // does that once the outcome is known.
    storeLinkedInvoices();
}

QString frmCreditMemos::storedMemoLink()
{
    const data::QueryResult r = connection().query(QStringLiteral("SELECT Invoice FROM CreditMemos WHERE strNumber = ?"),
                                                   {headerRecordset().field(QStringLiteral("strNumber"))});
    // A missing row and a NULL link both give a null string.
    return r.isEmpty() || r.rows.first().value(0).isNull() ? QString() : r.rows.first().value(0).toString();
}

void frmCreditMemos::documentWriteEnded(DocumentWrite write, bool stored)
{
    // Reset again for a save that failed before it reached documentWritten.
    saving_ = false;
    // Reads and clears the flag in one step, so it cannot carry over into the next write.
    const bool relinked = std::exchange(relink_, false);
    // After a failed save the links stay remembered, and the next save stores their invoices as
    // well.
    if (write == DocumentWrite::Save && stored && relinked && !headerRecordset().hasPendingChanges()) {
        linkedInvoices_.clear();
        rowShown();
    }
}

// ---- Missing customer and item ----

void frmCreditMemos::CheckItem()
{
    // The name the row holds is both looked up and inserted; a blank name
    // is no item.
    checkMissingItem(
        forms::missingItem(), [this](const QString& name) { return forms::insertItem(connection(), itemFromRow(name)); },
        [](QString& name) { return !name.trimmed().isEmpty(); });
}

// ---- Printout ----

bool frmCreditMemos::printout(QString& caption, QString& rtf)
{
    forms::PrintHeader h;
    fillPrintHeader(h);
    // Set after the shared fields are filled in, and used for the caption as well as the text.
    h.number = TextCreditMemo->text();
    const QList<forms::PrintItem> items = printItems();
    // This name serves only the default footer lines; the company block at the top comes from the
    // cache.
    const QString company = print::companyNameFromCaption(print::mainWindowCaption());
    caption = creditMemoPrintoutCaption(h.number);
    rtf = creditMemoPrintout(h, items, forms::printCompanyFromCache(), creditMemoFooter(company));
    return true;
}

} // namespace qm::sales
