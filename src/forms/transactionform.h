#pragma once
// The transaction document form: the window that invoices, receipts, credit
// memos, purchase orders, vendor invoices and vendor returns share. Three
// pages (the list, "File/Edit", "Search"), a header record set behind the
// list and the header fields, the item rows of the shown document in a
// second grid, list modes and period presets, the new-document sequence,
// delete, search, the save with its "Database Locked" and "Data Edit/Save"
// handling, the tax-percent and footer settings files and the printout
// hook. Each window gives its TransactionSpec, makes its header fields with
// addField() and overrides the hooks below where it differs.
#include "app/currencyentry.h"
#include "forms/documenttransaction.h"
#include "forms/periodspicker.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "platform/savefailure.h"
#include "platform/money.h"
#include "forms/invoiceamounts.h"
#include "forms/invoicegrid.h"
#include "forms/invoiceprint.h"
#include "forms/invoicesearch.h"
#include "forms/missingrecords.h"
#include "forms/transactionformrules.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QStackedWidget;

namespace qm::ui {
class DataGrid;
}

namespace qm::forms {

// The cleaner a header field applies when it is left and at the save.
enum class FieldCleaner { Text, Name, Phone, State, Currency, Date, None };

struct HeaderFieldRule {
    QString column;
    FieldCleaner cleaner = FieldCleaner::Text;
    int cut = 0;              // cut after cleaning; 0: none
    bool saved = true;        // cleaned and written by the save
    bool marksChange = true;  // its Change sets HeaderChanged on File/Edit
    bool marksTotals = false; // its Change sets TotalsChanged on File/Edit
    QString toolTip;
};

struct ListColumn {
    QString field;
    QString caption;
    int widthTwips = 0;
    bool money = false; // right-aligned
};

// What one document kind fills in.
struct TransactionSpec {
    QString caption;                 // "Invoices"
    QString firstTabCaption;         // "Invoices"
    QString firstTabToolTip;
    NewDocumentSpec document;        // tables, link, display number, new-row values
    QString partyColumn;             // "CustomerName"
    MissingParty missingParty;       // the offer to create a party the master file lacks
    QString listAllEntry;            // "List All - by Invoice"
    QString taxFile;                 // "NBCRBENU.dat"
    QString footerFile;              // "KQBUJVXZ.dat"
    std::function<QStringList(const QString& companyName)> defaultFooter;
    QString messageEditCaption;      // "Invoice - Message Edit"
    QList<ListColumn> listColumns;
    QList<ItemColumn> itemColumns;
    QString itemPickTag;             // "Items|"
    QList<SearchBox> searchBoxes;
    // Confirmations: title, first line, second line.
    QString newTitle, newLine1, newLine2;
    QString deleteTitle, deleteLine1, deleteLine2;
    QString deleteItemTitle, deleteItemLine1, deleteItemLine2;
};

// A spec with `caption` on the window and its first tab (caption and tip),
// and the New, Delete and Delete Item confirmations of a `document`
// ("Customer Invoice") whose rows are "`rowOwner` Item" ("Invoice Item").
// The document is made out to a customer and its rows are picked from the
// items, unless the window names another party and pick list.
TransactionSpec documentSpec(const QString& caption, const QString& document, const QString& rowOwner);

// The list page's columns: the display number, the date, the party, its
// address and the total.
QList<ListColumn> documentListColumns(const QString& numberField, const QString& numberCaption,
                                      const QString& partyField, const QString& partyCaption);

// What the question asked when a save finds the document deleted at
// another workstation calls it (ui::askStoreAgain).
inline const QString kDeletedDocument = QStringLiteral("This document");
// A Delete that finds the document deleted at another workstation already.
inline const QString kDeletedAlreadyText =
    QStringLiteral("This document was deleted at another workstation already.");
// What the questions of an item row's delete call the row.
inline const QString kItemRowNoun = QStringLiteral("item row");
// A New that cannot go on and has not said why yet.
inline const QString kNewWaitsForSaveText =
    QStringLiteral("The changes on show are not stored yet.\r\n"
                   "Save them, or close the window to drop them, before a new document is made.");
inline const QString kNewNotShownText =
    QStringLiteral("The new document could not be shown.\r\nPlease try again.");

class TransactionForm : public ui::Form {
    Q_OBJECT
public:
    explicit TransactionForm(TransactionSpec spec, QWidget* parent = nullptr);
    ~TransactionForm() override;

    const TransactionSpec& spec() const { return spec_; }

    // ---- Public operations ----
    // Re-reads the list for the mode in ComboList and the period.
    void ListData();
    // A new document with its blank item rows, shown on File/Edit.
    void CreateNewRecord();
    // Deletes the current item row after the confirmation.
    void DeleteItem();
    // Saves the shown document's pending edits; false when some stay
    // pending (the save failed and said why).
    bool saveShownDocument();
    // Lists every document and shows this one on File/Edit, marked "New".
    void showCreatedDocument(const QString& strNumber);
    // The offer to create the current row's item when it is missing.
    virtual void CheckItem() {}
    // Paid and due of the shown document as the settlements on file give
    // them, into its boxes (windows without them do nothing). No tab change
    // asks for it: every write works them out itself (paidDueOnFile).
    virtual void CalculateTotalDue();

    // The footer editor puts a saved message here.
    void setMessageText(const QString& text);

    // Set by the main program: shows a printout in a new document window,
    // and opens the footer editor for a caption at a position (twips).
    static inline std::function<void(const QString& caption, const QString& rtf)> openDocument;
    static inline std::function<void(const QString& caption, int top, int left)> openMessageEditor;

    // ---- Controls ----
    ui::TabStrip* TabStrip1 = nullptr;
    ui::Frame* FrameList = nullptr;
    ui::Frame* FrameFile = nullptr;
    ui::Frame* FrameSearch = nullptr;
    ui::DataGrid* DataGrid1 = nullptr;
    ui::ComboBox* ComboList = nullptr;
    ui::ComboBox* ComboTime = nullptr;
    ui::DatePicker* DTPicker1 = nullptr;
    ui::DatePicker* DTPicker2 = nullptr;
    ui::Label* LabelstrNumber = nullptr;
    ui::Label* LabelRecordCount = nullptr;
    ui::CommandButton* CommandFirst = nullptr;
    ui::CommandButton* CommandPrev = nullptr;
    ui::CommandButton* CommandNext = nullptr;
    ui::CommandButton* CommandLast = nullptr;
    ui::CommandButton* CommandNew = nullptr;
    ui::CommandButton* CommandDelete = nullptr;
    ui::TextBox* TextDateCreated = nullptr;
    ui::CommandButton* CommandDateCreated = nullptr;
    ui::MonthView* MonthViewDateCreated = nullptr;
    ui::TextBox* TextTaxPercent = nullptr;
    ui::MultiLineTextBox* TextMessage = nullptr;
    ui::CommandButton* CommandMessage = nullptr;
    ui::Label* LabelCommand = nullptr;
    ui::CommandButton* CommandPrint = nullptr;
    ui::DataGrid* DataGrid2 = nullptr;
    ui::ComboBox* ComboItem = nullptr;
    QAction* ActionDeleteItem = nullptr; // the item grid's menu entry
    ui::CommandButton* CommandSearch = nullptr;
    ui::Label* LabelSearchDate = nullptr;
    ui::Label* LabelSearchDateFrom = nullptr;
    ui::Label* LabelSearchDateTo = nullptr;

    // ---- Header boxes the windows share, made by createAddressBoxes() and
    // createNotesAndAmountBoxes(); nullptr where a window has none ----
    ui::TextBox* TextAddress = nullptr;
    ui::TextBox* TextCity = nullptr;
    ui::TextBox* TextStateProvince = nullptr;
    ui::TextBox* TextPostalCode = nullptr;
    ui::TextBox* TextCountry = nullptr;
    ui::TextBox* TextPhoneNumber = nullptr;
    ui::TextBox* TextShipName = nullptr;
    ui::TextBox* TextShipAddress = nullptr;
    ui::TextBox* TextShipCity = nullptr;
    ui::TextBox* TextShipStateProvince = nullptr;
    ui::TextBox* TextShipPostalCode = nullptr;
    ui::TextBox* TextShipCountry = nullptr;
    ui::TextBox* TextShipPhoneNumber = nullptr;
    ui::MultiLineTextBox* TextNotes = nullptr;
    ui::ComboBox* ComboReceivedBy = nullptr;
    ui::TextBox* TextSubTotal = nullptr;
    ui::TextBox* TextDiscount = nullptr;
    ui::TextBox* TextShipping = nullptr;
    ui::TextBox* TextSalesTax = nullptr;
    ui::TextBox* TextTotalAmnt = nullptr;
    ui::TextBox* TextTotalPaid = nullptr;
    ui::TextBox* TextTotalDue = nullptr;

    // ---- State, for the windows and tests ----
    bool FileTabShown = false;
    bool HeaderChanged = false;
    bool ItemsChanged = false;
    bool PartyChanged = false;    // CustomerChanged / VendorChanged
    bool ItemNameChanged = false;
    bool TotalsChanged = false;
    bool RecalcEnabled = true;
    Money RunningSubTotal;
    int ItemCount = 0;

    const data::Recordset& headerRecordset() const { return *rs_; }
    const data::Recordset& itemRecordset() const { return *items_; }
    const data::Connection& documentConnection() const { return conn_; }
    QString listStatementText() const { return listStatement_; }
    QWidget* searchBox(const QString& name) const;
    QWidget* frontPage() const;
    int fieldIndexOf(const QString& column) const;
    QWidget* fieldBox(int field) const { return fields_.at(field).box; }
    // Text of any field or search box.
    static QString boxText(const QWidget* box);
    static void setBoxText(QWidget* box, const QString& text);
    static bool boxLocked(const QWidget* box);

protected:
    // ---- For the windows' constructors ----
    // Registers a header field bound to a column; text boxes and combos get
    // the column's width as their typing limit unless `maxLength` is given.
    int addField(QWidget* box, const HeaderFieldRule& rule, int maxLength = -1);
    // The party combo (ComboCustomerName, ComboVendorName): Change marks
    // PartyChanged, a pick runs partyPicked().
    void setPartyCombo(ui::ComboBox* combo, int field);
    ui::ComboBox* partyCombo() const { return party_; }
    // The File/Edit page's layout; placeFileFields() fills what the windows share.
    QGridLayout* fileLayout() const { return fileLayout_; }

    // ---- Header parts the windows share ----
    static HeaderFieldRule fieldRule(const char* column, FieldCleaner cleaner, int cut = 0, const char* tip = "");
    // Shown from the row, never locked, marks nothing; `saved`: written back.
    static HeaderFieldRule shownOnlyRule(const char* column, FieldCleaner cleaner, const char* tip, bool saved);
    // Bound and checked, but rewritten by no save: it reaches the row as its
    // check left it.
    static HeaderFieldRule notSavedRule(const char* column, const char* tip);
    // The number of the document this one settles: typing it marks the
    // totals, so that the save stores the paid and due it changes.
    static HeaderFieldRule linkRule(const char* column, const char* tip);
    // TextAddress … TextPhoneNumber on File/Edit, and after them
    // TextShipName … TextShipPhoneNumber where the window has a ship-to block.
    void createAddressBoxes(bool withShipTo = false);
    // TextNotes, ComboReceivedBy, TextSubTotal … TextTotalAmnt, and after
    // them TextTotalPaid and TextTotalDue where the window shows them.
    void createNotesAndAmountBoxes(bool withPaidDue = false);
    // The party combo bound to spec().partyColumn; its field.
    int addPartyField(ui::ComboBox* combo, const char* tip = "Name - Last Name, First Name Middle Name");
    // Registers the address boxes in save order; `toolTips` in the same order (none: no tips).
    void addAddressFields(const QStringList& toolTips = {});
    // The ship-to boxes, likewise.
    void addShipFields(int phoneMaxLength = -1);
    // Notes (cut after `notesCut` characters, 0: none) and received-by.
    void addNotesFields(int notesCut, const char* notesTip, const char* receivedByTip);
    // SubTotal … TotalAmnt; the discount, shipping and sales tax fields into
    // the given ints; the total's field returned.
    int addAmountFields(int& discount, int& shipping, int& salesTax, const char* totalTip = "");
    // TotalPaid and TotalDue, shown from the row.
    void addPaidDueFields();
    // A text box or drop-down combo on the File/Edit page.
    ui::TextBox* fileTextBox(const char* name);
    ui::ComboBox* fileCombo(const char* name);
    // A caption on the File/Edit page naming its box for Alt-keys.
    ui::Label* fileLabel(const QString& caption, QWidget* buddy);
    // A box with its caption in the grid column to its left.
    void placeLabelled(const QString& caption, QWidget* box, int row, int column, int columnSpan = 1,
                       int rowSpan = 1);

    // Where a window's File/Edit grid differs from the others'.
    struct FileCell {
        QString caption;
        QWidget* box = nullptr;
        int columnSpan = 2;
    };
    struct FilePlacement {
        QString partyCaption;           // over the party combo: "Customer"
        int partySpan = 2;              // columns the party and address boxes take
        QList<FileCell> rightColumn;    // captioned boxes at column 5, from row 0 (row 1 is the date's)
        QString receivedByCaption = QStringLiteral("Received By");
        int taxRow = 9;                 // the tax percent's row
    };
    // Places what the windows share: the party block with LabelCommand at
    // its right end, the ship-to block beside it where there is one, the
    // right column with the date, the item grid, message and print, notes,
    // received-by, paid and due where there are, the tax percent and the
    // amounts column.
    void placeFileFields(const FilePlacement& p);
    // A control a window places beside the shared ones follows `after` in
    // the File/Edit page's Tab order.
    void tabAfter(QWidget* control, QWidget* after);
    // A File/Edit combo's pick list and its twin's on the Search page.
    void fillPickList(ui::ComboBox* box, const QStringList& entries);
    // The received-by combo's employees, the purchase terms and shipping
    // methods where a window has those combos, and the party combo's names.
    void fillPartyAndEmployeeLists(ui::ComboBox* terms = nullptr, ui::ComboBox* methods = nullptr);

    // ---- Amounts ----
    // Sales tax from the tax percent, then the total unless it passes the
    // limit (`limitTitle` over the refusal; empty: the usual one).
    // `marksTotals`: the recompute marks TotalsChanged.
    // Returns false when the total was refused.
    bool recalculateTotals(bool marksTotals = true, const QString& limitTitle = QString());
    // While a Quantity or Unit Price is typed: the amount it would give
    // shown in the row's Amount cell, the subtotal and totals in their boxes
    // (the rows themselves change only when the cell is committed). A number
    // larger than the cell holds, or one whose row or document total could
    // not be stored, is refused by the cell's name, and the cell, its amount
    // and the totals show again what they held before the typing began.
    void recalculateLineAmount();
    // The picked party's cache line into the address boxes; `onlyGiven`: a
    // short line leaves the boxes past its end alone.
    void fillPartyAddress(bool onlyGiven = false);

    // ---- Missing party and item: look up, ask, insert, report ----
    // The party combo's name with the address boxes and `notes`.
    void checkMissingParty(const MissingParty& what, QWidget* notes);
    // The current item row's name; `acceptName` may clean it or refuse it.
    void checkMissingItem(const MissingRecord& what, const std::function<InsertResult(const QString& name)>& insert,
                          const std::function<bool(QString& name)>& acceptName = {});
    // The current row's item as the grid shows it, under `name`.
    ItemFromRow itemFromRow(const QString& name) const;
    // A picked item with its account into the current row (quantity and
    // amount blanked); the subtotal drops by the amount the row held.
    void putPickedItemWithAccount(const QString& name, const QString& number, const QString& description,
                                  const QString& unitPrice, const QString& account);

    // ---- Printout ----
    // The item rows as printed; `nullAsBlank`: an empty cell prints " ".
    QList<PrintItem> printItems(bool nullAsBlank = false) const;
    // Date, party, address, ship-to (when the window has it) and amounts.
    template <class Header>
    void fillPrintHeader(Header& h) const
    {
        h.date = boxText(TextDateCreated);
        if constexpr (requires { h.customerName; })
            h.customerName = boxText(party_);
        else
            h.vendorName = boxText(party_);
        h.address = boxText(TextAddress);
        h.city = boxText(TextCity);
        h.state = boxText(TextStateProvince);
        h.postalCode = boxText(TextPostalCode);
        h.country = boxText(TextCountry);
        if constexpr (requires { h.shipName; }) {
            if (TextShipName) {
                h.shipName = boxText(TextShipName);
                h.shipAddress = boxText(TextShipAddress);
                h.shipCity = boxText(TextShipCity);
                h.shipState = boxText(TextShipStateProvince);
                h.shipPostalCode = boxText(TextShipPostalCode);
                h.shipCountry = boxText(TextShipCountry);
            }
        }
        h.subTotal = boxText(TextSubTotal);
        h.discount = boxText(TextDiscount);
        h.shipping = boxText(TextShipping);
        h.salesTax = boxText(TextSalesTax);
        h.totalAmnt = boxText(TextTotalAmnt);
    }

    // ---- Where the windows differ ----
    // The pick lists: by default the received-by combo's employees and the
    // party combo's names.
    virtual void fillPickLists() { fillPartyAndEmployeeLists(); }
    // The offer to create the party the master file lacks.
    virtual void CheckParty() { checkMissingParty(spec_.missingParty, TextNotes); }
    virtual bool listTabRunsCheckItem() const { return false; }
    // Selecting File/Edit while it is shown runs the item check too.
    virtual bool fileTabRunsCheckItem() const { return listTabRunsCheckItem(); }
    // Paid and due of a document of this window numbered `display` whose
    // total is `total`, as the settlements on file give them (an invoice's
    // receipts and credit memos, a vendor invoice's payments and returns);
    // none where the documents keep no paid and due of their own. Every
    // write of the header asks it inside its transaction.
    virtual std::optional<PaidDue> paidDueOnFile(data::Connection& connection, const QString& display,
                                                 const QString& total)
    {
        (void)connection;
        (void)display;
        (void)total;
        return std::nullopt;
    }
    // The document this one settles as its link shows it now ("invoice
    // I-1"), and what the others that settle it pay; none where it settles
    // none. Asked before a total is taken, so that the settled document's
    // paid and due always fit their columns. Throws data::DataError.
    struct Settled {
        QString name;
        SettledNow now;
    };
    virtual std::optional<Settled> settledNow(data::Connection& connection) const
    {
        (void)connection;
        return std::nullopt;
    }
    // Further pop-ups that HidePopups hides (an invoice list).
    virtual void hideMorePopups() {}
    // The header fields lock on File/Edit when this is true.
    virtual bool headerLockRule() const;
    // The item grid locks on File/Edit when this is true, until the current
    // cell first moves.
    virtual bool itemLockRule() const;
    // The shown document is read-only for good (a deposited receipt): header
    // and item rows, whatever moves.
    virtual bool documentReadOnly() const { return false; }
    virtual bool subtotalSetsHeaderChanged() const { return true; }
    // Blank item rows the New command gives a new document (CreateNewRecord
    // gives spec().document.blankItemRows); header and rows in one transaction.
    virtual int newCommandBlankRows() const { return spec_.document.blankItemRows; }
    // The subtotal a removed or repriced row corrects; nullptr: none.
    virtual ui::TextBox* subTotalBox() const { return TextSubTotal; }
    virtual void CalculateTotals() { recalculateTotals(); }
    // A Quantity or Unit Price cell typed while File/Edit is selected.
    virtual void CalculateLineAmount() { recalculateLineAmount(); }
    // An entry chosen in the item picker: the cache row's rest after the
    // tag and name ("number|category|description|price" for "Items|").
    virtual void itemPicked(const QString& name, const QString& rest);
    // The item grid's current cell moved (after the item picker's handling):
    // windows with further pickers over the grid place them here.
    virtual void itemCellMoved() {}
    // A pick list laid over the item grid's current cell (the item picker,
    // a window's account picker). While it shows there, the grid's list keys
    // (Alt+Down, F4, F2) and typed text go to it; Tab and Shift+Tab in it go
    // on to the grid's next or previous cell, Enter and Esc back to its own.
    void addCellPicker(ui::ComboBox* picker);
    // A `field` cell typed into the item grid keeps only what `accept` makes
    // of its cleaned text (a blank passes); a text it refuses (nullopt)
    // leaves the cell as it was, and the message says why.
    void acceptTypedItemCell(const QString& field, std::function<std::optional<QString>(const QString&)> accept,
                             const QString& message, const QString& title);
    // The item rows post their amounts to the account in `field`: a save
    // with a row whose amount is not nil and whose account `isAccount`
    // refuses stores nothing, names the row and goes to its account cell.
    void setPostingAccountCell(const QString& field, std::function<bool(const QString&)> isAccount);
    // After the tab change's own steps for File/Edit.
    virtual void fileTabEntered() {}
    // Around the writes of the save and of the delete, for a window that
    // keeps rows of other tables in step (paid and due of a linked document)
    // in the same transaction. Both run inside the transaction:
    // documentWriteStarting before anything is written, documentWritten
    // after the record sets' batch updates. A data::DataError thrown by
    // either undoes the whole save or delete. documentWriteEnded runs once
    // the transaction is over; `stored`: it was committed.
    enum class DocumentWrite { Save, Delete };
    virtual void documentWriteStarting(DocumentWrite write) { (void)write; }
    virtual void documentWritten(DocumentWrite write) { (void)write; }
    virtual void documentWriteEnded(DocumentWrite write, bool stored) { (void)write; (void)stored; }
    // Inside the transaction that stored a document deleted elsewhere again
    // as `stored` (its own paid and due stored already): the paid and due it
    // changes in the documents it settles are stored with it. A
    // data::DataError undoes it.
    virtual void documentStoredAgain(const NewDocument& stored) { (void)stored; }
    // Asked before the current document is deleted; false: it stays (the
    // window has told the user why).
    virtual bool documentDeletable() { return true; }
    // Asked before a save writes anything; false: nothing is written, the
    // edits stay pending and the window has told the user why.
    virtual bool documentSavable() { return true; }
    // A field's Change (not while binding), Validate and combo Click.
    virtual void fieldChange(int field);
    virtual void fieldValidate(int field, bool& cancel);
    virtual void fieldClick(int field);
    // How a money box (discount, shipping, sales tax) is checked when left;
    // none for any other field. The base shows the refusal.
    virtual std::optional<app::CurrencyEntryRules> moneyBoxRules(int field) const
    {
        (void)field;
        return std::nullopt;
    }
    // A party picked from the list: its address into the boxes.
    virtual void partyPicked() { fillPartyAddress(); }
    // The printout of the shown document: caption and RTF; false: none.
    virtual bool printout(QString& caption, QString& rtf) { (void)caption; (void)rtf; return false; }
    // The text a field shows when the binding puts a row value in.
    virtual void rowShown() {}

    // ---- The form's routines ----
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;
    void TabStrip1_Click();
    void BindFields();
    void DataGrid1_Connect();
    // The one decision of what the user may edit of the shown document:
    // none where none is shown, none of a document read-only for good, not
    // the fields a save refused by a lock held elsewhere has locked, not
    // the rows of a document shown without any until the current cell
    // moves. Asked on every cell move, tab change and record move; it
    // holds for every control of the File/Edit page (lockControl).
    void applyEditLock();
    void HidePopups();
    bool ADODB_ErrorSave();
    bool ADODB2_ErrorSave();
    void LoadItems();
    void DataGrid2_Connect();
    void SaveFormData();
    // The header boxes, cleaned and cut, into the current header row.
    void writeFieldsToRow();
    void ClearSearchFields();
    void CommandSearch_Click();
    void ComboList_Click();
    void ComboTime_Click();
    void CommandNew_Click();
    void CommandDelete_Click();
    // Deletes the document shown, its rows with it, in one write. One
    // changed elsewhere since it was read is shown as stored now (the
    // current one; false from showStoredDocument: it is stored no more), to
    // be asked about again; one deleted there is said gone; any other
    // failure is said.
    WriteOutcome deleteShownDocument();
    bool showStoredDocument(const QString& number);
    // The current item row deleted by a save of its own (with whatever
    // else waits). One changed elsewhere since it was read comes back as
    // stored now, current, to be asked about again (ChangedElsewhere); one
    // deleted there is said gone.
    WriteOutcome deleteShownItem();
    // An item row a delete is writing away, and what the write met of it.
    struct ItemDelete {
        data::Recordset::Bookmark mark = -1;
        QList<QVariant> asRead; // its values as this window read them
        bool alone = false;     // nothing else of the document waited
        bool changedThere = false;
        bool goneThere = false;
    };
    // After a write refused by a change elsewhere: the row's delete taken
    // back when the change was to that row (or it is gone there). True when
    // the delete was all there was to store: the document is then shown as
    // stored now, nothing pending, and the question is all that is said.
    bool takeBackChangedDelete();
    // Opens the list on `sql`; false, the list empty, when it cannot be
    // read for a cause other than a lock, which is said (a lock throws).
    bool readList(const QString& sql, const data::Params& params, bool lastFirst);
    void CommandFirst_Click();
    void CommandPrev_Click();
    void CommandNext_Click();
    void CommandLast_Click();
    void LabelstrNumber_Change();
    void createNewRecord(int blankItemRows);
    // While a window holds a transaction around the save, the "Database
    // Locked" / "Data Edit/Save" messages wait; releasing shows them.
    void holdLockMessages(bool hold);
    void DataGrid1_DblClick();
    void CommandPrint_Click();
    void CommandMessage_Click();
    void TextMessage_Click();
    // The footer file's lines, or the default lines naming the company of
    // the main caption as it stands now.
    void showFooter();
    int messageHeight(int lines) const;
    void CommandDateCreated_Click();
    void MonthViewDateCreated_DateClick(const QDate& date);
    void UpdateItemDates();
    void TextTaxPercent_Validate(bool& cancel);
    void TextTaxPercent_Change();

    // ---- Helpers for the windows ----
    bool fileTabSelected() const;
    bool hasHeaderRows() const { return rs_->readCount() > 0 || rs_->recordCount() > 0; }
    bool hasItemRows() const { return items_->recordCount() > 0; }
    bool hasCurrentHeader() const;
    bool hasCurrentItem() const;
    // A document is on File/Edit, its rows in the item grid.
    bool documentShown() const;
    data::Connection& connection() { return conn_; }
    data::Recordset& headerSet() { return *rs_; }
    data::Recordset& itemSet() { return *items_; }
    QString fieldText(int field) const { return boxText(fields_.at(field).box); }
    // Writes a field as code does: its Change runs.
    void setFieldText(int field, const QString& text) { setBoxText(fields_.at(field).box, text); }
    // The current item row's cell under a field name, the open editor's text
    // while that cell is edited; "" when there is no current row.
    QString itemCell(const QString& field) const;
    void setItemCell(const QString& field, const QString& text);
    bool binding() const { return binding_; }
    void refreshPosition();
    static QString cleaned(FieldCleaner cleaner, const QString& text);

private:
    struct Field {
        QWidget* box = nullptr;
        HeaderFieldRule rule;
    };
    void buildWindow();
    // The parts that hold the window's unsaved edits, for the window base's
    // question and its drop.
    void registerUnsavedEdits();
    void buildListPage();
    void buildFilePage();
    void buildSearchPage();
    // The File/Edit page's Tab order: the header boxes down each block
    // (party, ship-to, then the right column with the date), the item grid,
    // the message, notes and money boxes, then the buttons. Boxes that are
    // only shown (read-only) are no Tab stop.
    void orderFileTabStops();
    void bringToFront(QWidget* page);
    void connectField(int field);
    void fieldChanged(int field);
    // `whole`: an amount wider than its column too, which the record set
    // refuses (a DataError).
    void writeFieldToRow(int field, bool whole = false);
    void showCurrentRow();
    void clearMarks();
    void runPendingChecks(bool withItemCheck);
    // The subtotal from the item rows, the totals worked again when it
    // differs from the one shown (`always`: in any case).
    void subtotalCheck(bool always = false);
    // One control under the edit lock's decision (applyEditLock).
    void lockControl(QWidget* control, bool locked);
    void gridChange();
    void gridAfterColUpdate(int column);
    void gridAfterColEdit(int column);
    void gridRowColChange(int lastRow, int lastCol);
    void gridLostFocus();
    void cleanItemCell(int row, int column);
    // A Quantity or Unit Price typed that is no number, more than the cell
    // holds, or a number whose row or document total could not be stored,
    // is refused by the cell's name before it enters the row.
    void checkTypedCell(int column, const QString& old, bool& cancel);
    std::optional<CellRefusal> typedAmountsRefusal(int row, int column, const QString& typed) const;
    // Typing a cell or an amount box begins: what the amounts show now is
    // kept to be put back.
    void beginTyping(QObject* typed, bool cell);
    // The amounts shown when the typing began, back in their boxes; the
    // running subtotal too.
    void restoreTyping();
    // The typing of a cell refused: its text back to what the row holds.
    void refuseTypedCell(const QString& message, const QString& title);
    // A keystroke in an amount box or the tax percent: the totals follow it,
    // unless it is refused (false).
    bool retotalTyped(ui::TextBox* box, std::optional<app::CurrencyEntryRules> rules);
    // The box's typing refused: it shows what it held before the typing
    // began, and so do the totals.
    void refuseTypedBox(ui::TextBox* box, const QString& message, const QString& title);
    // The row's amount as its own quantity and price give it, the subtotal
    // and totals following.
    void amountFromRow(int row);
    void addGridRow();
    // A row added on the grid's new line that holds nothing typed and kept
    // (every shown cell blank).
    bool holdsNothingTyped(int row) const;
    // The current row, begun by typing on the new line, taken back as if
    // never begun when its edit ended with nothing kept (refused, Escape).
    void takeBackEmptyNewRow();
    // Every such row, before a write: none is stored.
    void dropEmptyNewRows();
    // The grid stands on the line below the last row, which is no row yet.
    bool onNewItemLine() const;
    // Makes that line a row of the document (something is typed or picked there).
    void ensureItemRow();
    void showItemPicker();
    void ComboItem_Validate(bool& cancel);
    void ComboItem_Click();
    // The item of that name into the current row, as a pick of it does;
    // false when the item file has no such item.
    bool pickItem(const QString& name);
    // A name typed into the current row's Item Name cell.
    void itemNameTyped(const QString& name);
    // A name picked or typed into the current row's Item Name cell, through
    // the grid's commit as any cell's value.
    void commitItemName(const QString& name);
    // The current row's amount out of the row and its subtotal.
    void dropLineAmount();
    bool gridKeyToPicker(QKeyEvent* key);
    // The pickers of the grid's current cell over it.
    void showCellPickers();
    // The pick list over the grid's current cell, laid over it again where
    // it was put away; nullptr for a cell without one.
    ui::ComboBox* pickerOverCurrentCell();
    bool pickerKeyToGrid(ui::ComboBox* picker, QKeyEvent* key);
    // False (the user told, the focus in the row's account cell) while an
    // item row with an amount has no account.
    bool postingAccountsComplete();
    bool locateNumber(const QString& strNumber);
    void applyPeriodFilter();
    void moreListRowsRead(bool all);
    // `typedOver`: boxes and cells whose typing is kept over a change made
    // elsewhere, named in place of the plain advice when edits are kept.
    void showLocked(const data::DataError& error, bool editsKept = true,
                    const QList<ui::TypedOverTheirs>& typedOver = {});
    // The steps of the tab shown now.
    void showTab(int tab);
    // The save's one transaction; a refusal is shown, a document changed
    // elsewhere read again as stored. What follows from what it stores (the
    // rows' dates, the amounts shown, paid and due, the documents settled)
    // it works out itself, whatever marks the window keeps.
    void writeDocument();
    // The item rows dated as the header row holds its date, where it holds
    // one; the rows' pending edits. dateItemRows: given the date and its
    // DateSort, true when a row changed.
    void dateRowsAsDocument();
    bool dateItemRows(const QString& date, const QString& sort);
    // New's steps; false when no new document is on show.
    bool makeNewRecord(int blankItemRows);
    // After a save refused by a change elsewhere: the header and the item
    // rows as stored now with the user's edits on top, the totals worked
    // from the rows shown. False when the document is stored no more.
    bool takeStoredDocument();
    // Inside a write, for each header row it stores: paid and due worked
    // out from the total stored and the settlements on file (where the
    // window keeps them), the boxes showing them.
    void storePaidDue(data::Connection& connection);
    // Amt Due follows the total shown, less Amt Paid.
    void followTotalDue();
    // Before a write: each row's amount worked from its own quantity and
    // price, the totals from the rows. False (told) when an amount passes
    // the limit; nothing is written then.
    bool deriveFromRows();
    // Rows added here take line numbers no stored row of the document has.
    void numberNewRows();
    // The document was deleted elsewhere: the one question; Yes stores it
    // again whole at once, No lets it go, Cancel keeps it on show.
    void documentDeletedElsewhere();
    // Stores it again as shown, under its own number where that is free.
    void storeAgain();
    // The shown document's edits dropped and the list in front, read
    // again when `listAgain`.
    void dropDocument(bool listAgain = true);
    // The refused save once more, with every value shown.
    void saveAgain();
    void reportHeaderFailure(const data::DataError& error, bool editsKept = true,
                             const QList<ui::TypedOverTheirs>& typedOver = {});
    // After the document was read again as stored now: what `header` and
    // `items` (taken before the write) hold typed over a change made there.
    QList<ui::TypedOverTheirs> typedOverTheirs(const ui::TypedRows& header, const ui::TypedRows& items) const;
    // A total the document settled (`settled`) cannot take, made by the
    // box or cell named `box`: the refusal in its words; none when it fits
    // or cannot be read now. `quick`: a lock held elsewhere is not waited for.
    std::optional<QString> roomRefusal(Money total, const QString& box, bool quick) const;
    // Before the write: the total to be stored fits what the documents it
    // settles, and what settles it, can take; refused (said once for the
    // same amounts) otherwise, nothing written.
    bool roomForSave();
    // The name of the box or cell being typed, as the window shows it.
    QString typedBoxName() const;
    // The box or cell whose typing last changed the totals, for a refusal
    // met by the save; the refusal said last, not said again until the
    // amounts change or the user asks for the save again.
    QString totalTypedIn_;
    QString roomTold_;
    bool holdLocked_ = false;
    bool saveRefused_ = false; // the last save failed; its edits are pending
    // Saves begun so far: a save put off until a click is through is done
    // by any save that comes before it.
    quint64 savesBegun_ = 0;
    // A party lookup met a lock held elsewhere (and said so): the command
    // goes no further, and the name is looked up again by the next tab
    // change or close.
    bool partyLookupLocked_ = false;
    bool deletedElsewhere_ = false; // the shown document is stored no more
    ItemDelete* itemDelete_ = nullptr; // the item row the write under way deletes
    QString itemsOf_; // the document whose rows the item set holds
    // The number of a document New made but could not show yet.
    QString unshownNew_;
    int shownTab_ = 0;         // the tab of the page in front
    QList<ui::SaveFailureMessage> heldLocked_;
    const ItemColumn* itemColumnOf(int gridColumn) const;

    TransactionSpec spec_;
    QList<Field> fields_;
    int dateField_ = -1;
    int amountFields_[3] = {-1, -1, -1}; // discount, shipping, sales tax
    int totalField_ = -1;
    int totalDueField_ = -1;
    ui::ComboBox* party_ = nullptr;
    int partyField_ = -1;
    QList<QPair<SearchBox, QWidget*>> search_;
    PeriodPicker* period_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    // Where the focus goes when the File/Edit page comes to the front from
    // a control of the page that goes (a New's party box).
    QPointer<QWidget> fileFocus_;
    QGridLayout* fileLayout_ = nullptr;
    QList<QWidget*> rightColumn_; // the right column's boxes, top down
    QList<QPair<QWidget*, QWidget*>> tabAfter_; // control, the stop it follows
    data::Connection conn_;
    data::Recordset* rs_ = nullptr;
    data::Recordset* items_ = nullptr;
    QString listStatement_;
    QString positionText_ = QStringLiteral("0");
    // The last row shown while the list is read: still current when every
    // row is in, the last row is shown.
    data::Recordset::Bookmark followLast_ = -1;
    bool binding_ = false;
    bool addingRow_ = false;
    bool takingBackRow_ = false; // the grid's editor, closed by the take-back itself, asks again
    bool pickerFilling_ = false;
    // The grid's own cell editor is committing an Item Name.
    bool nameTypedInCell_ = false;
    // A click on the Item Name cell went to its picker: its release too.
    bool pressToPicker_ = false;
    QList<ui::ComboBox*> cellPickers_;
    QString postingAccountField_;
    std::function<bool(const QString&)> isPostingAccount_;
    bool accountRefused_ = false; // the last save was refused for a row's account
    bool tellingRowWithoutAccount_ = false;
    // The totals of the last recalculation were refused.
    bool totalsRefused_ = false;
    // The box or cell whose typing is being worked into the totals: their
    // refusal goes under its name.
    QString typedName_;
    // What the amounts showed when the typing of a cell or box began.
    struct TypingShown {
        QPointer<QObject> typed; // the cell editor or the box
        bool cell = false;
        QList<QPair<QPointer<ui::TextBox>, QString>> boxes;
        Money runningSubTotal;
    };
    std::optional<TypingShown> typing_;
    // Each amount box's (and the tax percent's) text as last checked: shown
    // from the row, written by the window, or passed by its check.
    QHash<const QWidget*, QString> checkedAmounts_;
    // Boxes are written to show what typing would make of them, not into
    // the row.
    bool showOnly_ = false;
    // Boxes are being put back as they were before a typing.
    bool puttingBack_ = false;
    // A save refused by a lock held elsewhere has locked the fields and rows.
    bool refusalLocked_ = false;
    // Rows locked on File/Edit until the current cell first moves.
    bool itemsLockedTillMove_ = false;
    // The totals were worked out again from the rows as File/Edit showed
    // the document, and nothing was typed since: what waits unsaved is the
    // window's own arithmetic, and a failed save of it says so.
    bool totalsOnlyWorkedOut_ = false;
    bool holdsOnlyWorkedOutTotals() const;
    // The closing question over a refused save of worked-out totals alone;
    // false keeps the window open.
    bool settleWorkedOutTotals();
};

} // namespace qm::forms
