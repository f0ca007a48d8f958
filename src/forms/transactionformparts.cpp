// The header parts, missing-record offers and printout pieces the document
// windows share; see the "Header parts" section of transactionform.h.
#include "forms/transactionform.h"
#include "forms/fieldrules.h"

#include "app/defaultcache.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "forms/invoiceamounts.h"
#include "platform/twips.h"

#include <QGridLayout>
#include <QScopedValueRollback>
#include <QHBoxLayout>

namespace qm::forms {

TransactionSpec documentSpec(const QString& caption, const QString& document, const QString& rowOwner)
{
    TransactionSpec s;
    s.caption = s.firstTabCaption = s.firstTabToolTip = caption;
    s.newTitle = QStringLiteral("New ") + document;
    s.newLine1 = s.newTitle + QStringLiteral(" will be Created.");
    s.newLine2 = QStringLiteral("Do you want to Create a ") + s.newTitle + u'?';
    s.deleteTitle = QStringLiteral("Delete ") + document;
    s.deleteLine1 = QStringLiteral("WARNING: ") + document + QStringLiteral(" will be Deleted.");
    s.deleteLine2 = QStringLiteral("Do you want to ") + s.deleteTitle + u'?';
    s.deleteItemTitle = QStringLiteral("Delete ") + rowOwner + QStringLiteral(" Item");
    s.deleteItemLine1 = QStringLiteral("WARNING: Item will be Deleted.");
    s.deleteItemLine2 = QStringLiteral("Do you want to ") + s.deleteItemTitle + u'?';
    s.partyColumn = QStringLiteral("CustomerName");
    s.missingParty = missingCustomer();
    s.itemColumns = salesItemColumns();
    s.itemPickTag = QStringLiteral("Items|");
    return s;
}

QList<ListColumn> documentListColumns(const QString& numberField, const QString& numberCaption,
                                      const QString& partyField, const QString& partyCaption)
{
    return {{numberField, numberCaption, 1000},
            {QStringLiteral("DateCreated"), QStringLiteral("Date"), 1000},
            {partyField, partyCaption, 2200},
            {QStringLiteral("Address"), QStringLiteral("Address"), 900},
            {QStringLiteral("City"), QStringLiteral("City"), 900},
            {QStringLiteral("StateProvince"), QStringLiteral("State"), 600},
            {QStringLiteral("PostalCode"), QStringLiteral("Zip"), 600},
            {QStringLiteral("TotalAmnt"), QStringLiteral("Total"), 1000, true}};
}

HeaderFieldRule TransactionForm::fieldRule(const char* column, FieldCleaner cleaner, int cut, const char* tip)
{
    HeaderFieldRule r;
    r.column = QString::fromLatin1(column);
    r.cleaner = cleaner;
    r.cut = cut;
    r.toolTip = QString::fromLatin1(tip);
    return r;
}

HeaderFieldRule TransactionForm::shownOnlyRule(const char* column, FieldCleaner cleaner, const char* tip, bool saved)
{
    HeaderFieldRule r;
    r.column = QString::fromLatin1(column);
    r.cleaner = cleaner;
    r.saved = saved;
    r.marksChange = false;
    r.toolTip = QString::fromLatin1(tip);
    return r;
}

HeaderFieldRule TransactionForm::notSavedRule(const char* column, const char* tip)
{
    HeaderFieldRule r = fieldRule(column, FieldCleaner::Text, 0, tip);
    r.saved = false;
    return r;
}

HeaderFieldRule TransactionForm::linkRule(const char* column, const char* tip)
{
    HeaderFieldRule r = fieldRule(column, FieldCleaner::Text, 0, tip);
    r.marksTotals = true;
    return r;
}

ui::TextBox* TransactionForm::fileTextBox(const char* name)
{
    return new ui::TextBox(QString::fromLatin1(name), FrameFile);
}

ui::ComboBox* TransactionForm::fileCombo(const char* name)
{
    return new ui::ComboBox(QString::fromLatin1(name), ui::ComboBox::DropdownCombo, FrameFile);
}

void TransactionForm::createAddressBoxes(bool withShipTo)
{
    // Each box is named after its column: TextCity, TextShipCity.
    const char* columns[] = {"Address", "City", "StateProvince", "PostalCode", "Country", "PhoneNumber"};
    ui::TextBox** address[] = {&TextAddress, &TextCity, &TextStateProvince,
                               &TextPostalCode, &TextCountry, &TextPhoneNumber};
    for (int i = 0; i < 6; ++i)
        *address[i] = new ui::TextBox(QStringLiteral("Text") + QLatin1String(columns[i]), FrameFile);
    if (!withShipTo)
        return;
    TextShipName = fileTextBox("TextShipName");
    ui::TextBox** ship[] = {&TextShipAddress, &TextShipCity, &TextShipStateProvince,
                            &TextShipPostalCode, &TextShipCountry, &TextShipPhoneNumber};
    for (int i = 0; i < 6; ++i)
        *ship[i] = new ui::TextBox(QStringLiteral("TextShip") + QLatin1String(columns[i]), FrameFile);
}

void TransactionForm::createNotesAndAmountBoxes(bool withPaidDue)
{
    TextNotes = new ui::MultiLineTextBox(QStringLiteral("TextNotes"), FrameFile);
    ComboReceivedBy = fileCombo("ComboReceivedBy");
    TextSubTotal = fileTextBox("TextSubTotal");
    TextDiscount = fileTextBox("TextDiscount");
    TextShipping = fileTextBox("TextShipping");
    TextSalesTax = fileTextBox("TextSalesTax");
    TextTotalAmnt = fileTextBox("TextTotalAmnt");
    if (!withPaidDue)
        return;
    TextTotalPaid = fileTextBox("TextTotalPaid");
    TextTotalDue = fileTextBox("TextTotalDue");
}

int TransactionForm::addPartyField(ui::ComboBox* combo, const char* tip)
{
    HeaderFieldRule r = fieldRule("", FieldCleaner::Name, 72, tip);
    r.column = spec_.partyColumn;
    const int field = addField(combo, r);
    setPartyCombo(combo, field);
    return field;
}

void TransactionForm::addAddressFields(const QStringList& toolTips)
{
    using C = FieldCleaner;
    const std::pair<const char*, C> columns[] = {{"Address", C::Text},    {"City", C::Text},
                                                 {"StateProvince", C::State}, {"PostalCode", C::Text},
                                                 {"Country", C::Text},    {"PhoneNumber", C::Phone}};
    ui::TextBox* boxes[] = {TextAddress, TextCity, TextStateProvince, TextPostalCode, TextCountry, TextPhoneNumber};
    for (int i = 0; i < 6; ++i) {
        HeaderFieldRule r = fieldRule(columns[i].first, columns[i].second);
        r.toolTip = toolTips.value(i);
        addField(boxes[i], r, i == 3 ? 24 : -1);
    }
}

void TransactionForm::addShipFields(int phoneMaxLength)
{
    using C = FieldCleaner;
    addField(TextShipName, fieldRule("ShipName", C::Text, 0, "Name of Destination"));
    addField(TextShipAddress, fieldRule("ShipAddress", C::Text, 0, "Address"));
    addField(TextShipCity, fieldRule("ShipCity", C::Text, 0, "City"));
    addField(TextShipStateProvince, fieldRule("ShipStateProvince", C::State, 0, "State Province"));
    addField(TextShipPostalCode, fieldRule("ShipPostalCode", C::Text, 0, "Postal Code"), 24);
    addField(TextShipCountry, fieldRule("ShipCountry", C::Text, 0, "Country"));
    addField(TextShipPhoneNumber, fieldRule("ShipPhoneNumber", C::Phone, 0, "Phone Number"), phoneMaxLength);
}

void TransactionForm::addNotesFields(int notesCut, const char* notesTip, const char* receivedByTip)
{
    addField(TextNotes, fieldRule("Notes", FieldCleaner::Text, notesCut, notesTip));
    addField(ComboReceivedBy, fieldRule("ReceivedBy", FieldCleaner::Text, 24, receivedByTip));
}

int TransactionForm::addAmountFields(int& discount, int& shipping, int& salesTax, const char* totalTip)
{
    using C = FieldCleaner;
    // The subtotal is read with the row too, so that a document without
    // item rows never keeps the subtotal of the one shown before it.
    addField(TextSubTotal, shownOnlyRule("SubTotal", C::Currency, "", true));
    discount = amountFields_[0] = addField(TextDiscount, fieldRule("Discount", C::Currency));
    shipping = amountFields_[1] = addField(TextShipping, fieldRule("Shipping", C::Currency));
    salesTax = amountFields_[2] = addField(TextSalesTax, fieldRule("SalesTax", C::Currency));
    totalField_ = addField(TextTotalAmnt, shownOnlyRule("TotalAmnt", C::Currency, totalTip, true));
    return totalField_;
}

void TransactionForm::addPaidDueFields()
{
    using C = FieldCleaner;
    // Worked out from the settlements by every save: shown, never typed.
    for (ui::TextBox* computed : {TextTotalPaid, TextTotalDue})
        computed->setReadOnly(true);
    addField(TextTotalPaid, shownOnlyRule("TotalPaid", C::Currency, "Total Amount Paid from Receipts for this Invoice", true));
    totalDueField_ = addField(TextTotalDue, shownOnlyRule("TotalDue", C::Currency, "Total Amount Due on Invoice", true));
    // Every write that settles the document (its own, a payment's, a
    // receipt's) works them out from what is stored: a change elsewhere is
    // no conflict of what the user typed.
    rs_->setWorkedOut({QStringLiteral("TotalPaid"), QStringLiteral("TotalDue")});
}

ui::Label* TransactionForm::fileLabel(const QString& caption, QWidget* buddy)
{
    return ui::labelFor(buddy, buddy->objectName() + QStringLiteral("Label"), caption, FrameFile);
}

void TransactionForm::placeLabelled(const QString& caption, QWidget* box, int row, int column, int columnSpan,
                                    int rowSpan)
{
    fileLayout_->addWidget(fileLabel(caption, box), row, column - 1);
    fileLayout_->addWidget(box, row, column, rowSpan, columnSpan);
}

namespace {

// City, state and postal code in one grid cell.
QHBoxLayout* row3(QWidget* city, QWidget* state, QWidget* postalCode)
{
    auto* h = new QHBoxLayout;
    h->addWidget(city, 2);
    h->addWidget(state, 1);
    h->addWidget(postalCode, 1);
    return h;
}

} // namespace

void TransactionForm::placeFileFields(const FilePlacement& p)
{
    QGridLayout* g = fileLayout_;
    const int span = p.partySpan;
    // The party and its address down the left, the ship-to block beside it.
    g->addWidget(fileLabel(p.partyCaption, party_), 0, 0);
    g->addWidget(LabelCommand, 0, span - 1);
    g->addWidget(party_, 1, 0, 1, span);
    g->addWidget(TextAddress, 2, 0, 1, span);
    g->addLayout(row3(TextCity, TextStateProvince, TextPostalCode), 3, 0, 1, span);
    g->addWidget(TextCountry, 4, 0, 1, span);
    placeLabelled(QStringLiteral("Phone"), TextPhoneNumber, 5, 1, span - 1);
    if (TextShipName) {
        g->addWidget(fileLabel(QStringLiteral("Ship to"), TextShipName), 0, 2);
        g->addWidget(TextShipName, 1, 2, 1, 2);
        g->addWidget(TextShipAddress, 2, 2, 1, 2);
        g->addLayout(row3(TextShipCity, TextShipStateProvince, TextShipPostalCode), 3, 2, 1, 2);
        g->addWidget(TextShipCountry, 4, 2, 1, 2);
        placeLabelled(QStringLiteral("Phone"), TextShipPhoneNumber, 5, 3);
    }
    // A screen reader tells the two address blocks apart by their names.
    const char* captions[] = {"Address", "City", "State", "Zip", "Country", "Phone"};
    ui::TextBox* bill[] = {TextAddress, TextCity, TextStateProvince, TextPostalCode, TextCountry, TextPhoneNumber};
    ui::TextBox* ship[] = {TextShipAddress, TextShipCity, TextShipStateProvince, TextShipPostalCode, TextShipCountry,
                           TextShipPhoneNumber};
    for (int i = 0; i < 6; ++i) {
        bill[i]->setAccessibleName(p.partyCaption + u' ' + QLatin1String(captions[i]));
        if (ship[i])
            ship[i]->setAccessibleName(QStringLiteral("Ship To ") + QLatin1String(captions[i]));
    }
    if (TextShipName)
        TextShipName->setAccessibleName(QStringLiteral("Ship To Name"));
    TextMessage->setAccessibleName(QStringLiteral("Footer Message"));
    DataGrid2->setAccessibleName(QStringLiteral("Items"));
    // The right column: the window's boxes around the date.
    placeLabelled(QStringLiteral("Date"), TextDateCreated, 1, 5);
    // The calendar button is a small square beside the date, not as wide as
    // the amounts below it in its column.
    const int side = TextDateCreated->sizeHint().height();
    CommandDateCreated->setFixedSize(std::max(side, ui::textWidth(CommandDateCreated->font(), QStringLiteral("..."))), side);
    g->addWidget(CommandDateCreated, 1, 6, Qt::AlignLeft | Qt::AlignVCenter);
    int row = 0;
    rightColumn_.clear();
    for (const FileCell& c : p.rightColumn) {
        placeLabelled(c.caption, c.box, row, 5, c.columnSpan);
        rightColumn_ << c.box;
        if (row == 0)
            rightColumn_ << TextDateCreated << CommandDateCreated;
        row += row == 0 ? 2 : 1;
    }
    if (p.rightColumn.isEmpty())
        rightColumn_ << TextDateCreated << CommandDateCreated;
    // The item rows, the message and print, notes and received-by.
    g->addWidget(DataGrid2, 6, 0, 1, 8);
    g->setRowStretch(6, 1);
    g->addWidget(CommandMessage, 7, 0);
    g->addWidget(TextMessage, 7, 1, 1, 2);
    g->addWidget(CommandPrint, 7, 7);
    placeLabelled(QStringLiteral("Notes"), TextNotes, 8, 1, 2, 2);
    placeLabelled(p.receivedByCaption, ComboReceivedBy, 10, 1, 2);
    // Paid and due over the tax percent, the amounts beside them.
    if (TextTotalPaid) {
        placeLabelled(QStringLiteral("Amt Paid"), TextTotalPaid, 7, 4);
        placeLabelled(QStringLiteral("Amt Due"), TextTotalDue, 8, 4);
    }
    placeLabelled(QStringLiteral("Tax (%)"), TextTaxPercent, p.taxRow, 4);
    int r = 7;
    for (auto [caption, box] : {std::pair{"Sub Total", TextSubTotal}, std::pair{"Discount", TextDiscount},
                                std::pair{"Shipping", TextShipping}, std::pair{"Sales Tax", TextSalesTax},
                                std::pair{"Total", TextTotalAmnt}})
        placeLabelled(QString::fromLatin1(caption), box, r++, 6);
}

void TransactionForm::tabAfter(QWidget* control, QWidget* after)
{
    tabAfter_.append(qMakePair(control, after));
}

void TransactionForm::orderFileTabStops()
{
    QList<QWidget*> chain = {party_, TextAddress, TextCity, TextStateProvince, TextPostalCode, TextCountry,
                             TextPhoneNumber};
    chain << QList<QWidget*>{TextShipName, TextShipAddress, TextShipCity, TextShipStateProvince,
                             TextShipPostalCode, TextShipCountry, TextShipPhoneNumber};
    chain << rightColumn_;
    // The lower part: message, notes and received-by on the left, then the
    // amounts, the tax percent just before the sales tax it gives.
    chain << QList<QWidget*>{DataGrid2, CommandMessage, TextMessage, ComboItem, TextNotes, ComboReceivedBy,
                             TextTotalPaid, TextTotalDue, TextSubTotal, TextDiscount, TextShipping,
                             TextTaxPercent, TextSalesTax, TextTotalAmnt, CommandPrint};
    chain.removeAll(nullptr);
    for (const auto& [control, after] : std::as_const(tabAfter_)) {
        chain.removeAll(control);
        const qsizetype at = chain.indexOf(after);
        chain.insert(at < 0 ? chain.size() : at + 1, control);
    }
    // Whatever a window added without a place comes last, in the order it was made.
    for (QWidget* w : FrameFile->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->focusPolicy() != Qt::NoFocus && !chain.contains(w))
            chain << w;
    for (const Field& f : std::as_const(fields_))
        if (auto* t = qobject_cast<ui::TextBox*>(f.box); t && t->isReadOnly())
            t->setFocusPolicy(Qt::ClickFocus);
    ui::setTabChain(chain);
}

void TransactionForm::fillPickList(ui::ComboBox* box, const QStringList& entries)
{
    box->addItems(entries);
    if (auto* twin = qobject_cast<ui::ComboBox*>(searchBox(box->objectName() + QStringLiteral("Search"))))
        twin->addItems(entries);
}

void TransactionForm::fillPartyAndEmployeeLists(ui::ComboBox* terms, ui::ComboBox* methods)
{
    const QStringList& a = app::DefaultArray;
    const qint32 n = app::DefaultArrayCount;
    fillPickList(ComboReceivedBy, pickEntries(a, n, QStringLiteral("Employee|"), 2, true));
    if (terms)
        fillPickList(terms, pickRests(a, n, QStringLiteral("PurchaseTerm|")));
    if (methods)
        fillPickList(methods, pickRests(a, n, QStringLiteral("ShippingMethod|")));
    fillPickList(party_, pickEntries(a, n, spec_.partyColumn + u'|', 1));
}

bool TransactionForm::recalculateTotals(bool marksTotals, const QString& limitTitle)
{
    if (marksTotals)
        TotalsChanged = true;
    RecalcEnabled = false;
    const Totals t = calculateTotals({boxText(TextSubTotal), boxText(TextDiscount), boxText(TextShipping),
                                      boxText(TextTaxPercent), boxText(TextSalesTax)});
    RunningSubTotal = t.subTotal;
    if (t.taxComputed)
        TextSalesTax->setText(t.salesTaxText);
    totalsRefused_ = t.refused;
    // A total typed that the document it settles could not take is refused
    // as it is typed, by the box's name, with the largest one allowed.
    const QString typed = typedBoxName();
    const std::optional<QString> noRoom =
        t.refused || typed.isEmpty() ? std::nullopt : roomRefusal(t.total, typed, true);
    // Refused under the name of the box or cell being typed, where one is.
    if (t.refused) {
        ui::msgBox(totalLimitMessage(), ui::vbOKOnly + ui::vbExclamation,
                   !typedName_.isEmpty() ? typedName_ : limitTitle.isEmpty() ? totalLimitTitle() : limitTitle);
    } else if (noRoom) {
        totalsRefused_ = true;
        ui::msgBox(*noRoom, ui::vbOKOnly + ui::vbExclamation, typed);
    } else {
        TextTotalAmnt->setText(t.totalText);
        if (!typed.isEmpty())
            totalTypedIn_ = typed;
    }
    RecalcEnabled = true;
    return !totalsRefused_;
}

void TransactionForm::recalculateLineAmount()
{
    QLineEdit* editor = DataGrid2->editor();
    const ItemColumn* typing = editor ? itemColumnOf(DataGrid2->col()) : nullptr;
    const int row = DataGrid2->row();
    if (!typing || !hasCurrentItem() || row != items_->currentRow())
        return;
    beginTyping(editor, true);
    // A number larger than the cell holds is refused by its own name at
    // once; a text that is no number (yet) changes no amount shown.
    const QString typed = editor->text();
    if (const std::optional<CellRefusal> r = typedCellRefusal(*typing, typed, true)) {
        refuseTypedCell(r->message, r->title);
        return;
    }
    if (!typed.trimmed().isEmpty() && !amountValue(typed.trimmed()))
        return;
    // The amount follows the quantity and price as they will be stored
    // (a typed -2 or 2.5 is stored as a whole positive quantity).
    const auto asStored = [this](const QString& field) {
        const QString text = itemCell(field);
        for (const ItemColumn& c : spec_.itemColumns)
            if (c.field == field)
                return text == forms::kBlank ? text : cleanCell(c.cleaner, text);
        return text;
    };
    LineAmountInput in;
    in.quantity = asStored(QStringLiteral("Quantity"));
    in.unitPrice = asStored(QStringLiteral("UnitPrice"));
    in.storedAmount = items_->valueAt(row, items_->fieldIndex(QStringLiteral("Amount"))).toString();
    in.runningSubTotal = typing_->runningSubTotal;
    const LineAmount r = calculateLineAmount(in);
    if (r.refused) {
        refuseTypedCell(lineLimitMessage(), typing->caption);
        return;
    }
    // The row's amount unchanged (no price yet): the totals stay as the
    // commit will leave them, a blank total blank.
    if (r.amountText == in.storedAmount) {
        DataGrid2->gridModel()->clearShownInPlace();
        const QScopedValueRollback<bool> back(puttingBack_, true);
        for (const auto& [box, text] : typing_->boxes)
            if (box && box->text() != text)
                box->setText(text);
        RunningSubTotal = typing_->runningSubTotal;
        return;
    }
    // Shown, not stored: the row and the header take amounts only from a
    // committed cell.
    {
        const QScopedValueRollback<bool> shown(showOnly_, true);
        DataGrid2->gridModel()->showInPlace(row, items_->fieldIndex(QStringLiteral("Amount")), r.amountText);
        RunningSubTotal = r.runningSubTotal;
        TextSubTotal->setText(r.subTotalText);
        if (fileTabSelected()) {
            totalsRefused_ = false;
            const QScopedValueRollback<QString> named(typedName_, typing->caption);
            CalculateTotals();
        }
    }
    if (totalsRefused_)
        refuseTypedCell(QString(), QString()); // the message named the limit
}

void TransactionForm::beginTyping(QObject* typed, bool cell)
{
    if (typing_ && typing_->typed == typed)
        return;
    TypingShown t;
    t.typed = typed;
    t.cell = cell;
    // The box typed into goes back to its own last checked text instead:
    // its first key is in it already.
    for (ui::TextBox* box : {TextSubTotal, TextSalesTax, TextTotalAmnt, TextTotalDue})
        if (box && box != typed)
            t.boxes.append({box, box->text()});
    t.runningSubTotal = RunningSubTotal;
    typing_ = t;
}

void TransactionForm::restoreTyping()
{
    const std::optional<TypingShown> t = std::exchange(typing_, std::nullopt);
    if (!t)
        return;
    DataGrid2->gridModel()->clearShownInPlace();
    {
        const QScopedValueRollback<bool> back(puttingBack_, true);
        for (const auto& [box, text] : t->boxes)
            if (box && box->text() != text)
                box->setText(text);
    }
    RunningSubTotal = t->runningSubTotal;
}

void TransactionForm::refuseTypedCell(const QString& message, const QString& title)
{
    if (!message.isEmpty())
        ui::msgBox(message, ui::vbOKOnly + ui::vbExclamation, title);
    // Nothing of the refused text is kept: the cell shows what its row
    // holds, ready to be typed over.
    DataGrid2->cancelEdit();
    restoreTyping();
}

bool TransactionForm::retotalTyped(ui::TextBox* box, std::optional<app::CurrencyEntryRules> rules)
{
    if (box->isUnchecked())
        beginTyping(box, false);
    // A number larger than the box holds is refused by its name at once,
    // before it could be taken into the totals.
    const QString name = box->accessibleName();
    if (rules) {
        rules->maxLength = box->maxLength();
        if (!name.isEmpty())
            rules->what = name;
        if (const app::CurrencyEntry e = app::checkCurrencyEntry(box->text(), *rules); e.tooLarge) {
            refuseTypedBox(box, e.message, rules->what);
            return false;
        }
    }
    totalsRefused_ = false;
    {
        // An amount box's refusal goes under its name.
        const QScopedValueRollback<QString> named(typedName_, rules ? name : QString());
        CalculateTotals();
    }
    if (!totalsRefused_)
        return true;
    refuseTypedBox(box, QString(), QString()); // the message named the limit
    return false;
}

void TransactionForm::refuseTypedBox(ui::TextBox* box, const QString& message, const QString& title)
{
    if (!message.isEmpty())
        ui::msgBox(message, ui::vbOKOnly + ui::vbExclamation, title);
    // Nothing of the refused text is kept: the box shows what it held
    // before the typing began (its row with it), and so do the totals.
    {
        const QScopedValueRollback<bool> back(puttingBack_, true);
        box->setText(checkedAmounts_.value(box, box == TextTaxPercent ? QString() : forms::kBlank));
        box->setUnchecked(false);
        if (box->hasFocus())
            box->selectAllText();
    }
    if (typing_ && typing_->typed == box)
        restoreTyping();
}

void TransactionForm::fillPartyAddress(bool onlyGiven)
{
    if (!party_ || !TextAddress)
        return;
    const QString row = app::defaultRowContaining(spec_.partyColumn + QLatin1Char('|') + party_->text());
    if (row.isEmpty())
        return;
    const QStringList f = row.split(u'|');
    ui::TextBox* boxes[] = {TextAddress, TextCity, TextStateProvince, TextCountry, TextPostalCode, TextPhoneNumber};
    for (int i = 0; i < 6; ++i)
        if (!onlyGiven || i + 2 < f.size())
            boxes[i]->setText(f.value(i + 2));
}

void TransactionForm::checkMissingParty(const MissingParty& what, QWidget* notes)
{
    const QString name = boxText(party_);
    // After a lookup a lock refused, the name waits for the user's next tab
    // change or close: a save that follows by itself neither waits nor says
    // so again.
    if (name == forms::kBlank || !connection().isOpen() || partyLookupLocked_)
        return;
    bool exists = false;
    {
        ui::WaitCursor wait;
        try {
            exists = what.exists(connection(), name);
        } catch (const data::DataError& e) {
            // Held elsewhere: this wait is the command's one, said now, and
            // the name stays to be looked up.
            if (ui::blamesAnotherWorkstation(e)) {
                partyLookupLocked_ = true;
                showLocked(e);
            } else {
                PartyChanged = false;
            }
            return;
        }
    }
    // Found or asked about: not looked up again until the name changes.
    PartyChanged = false;
    if (exists)
        return;
    if (ui::msgBox(what.question, ui::vbYesNo + ui::vbExclamation, what.title) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    const InsertResult r = what.insert(connection(), {name, boxText(TextAddress), boxText(TextCity), boxText(TextStateProvince),
                                                      boxText(TextCountry), boxText(TextPostalCode),
                                                      boxText(TextPhoneNumber), boxText(notes)});
    if (!r.ok)
        ui::msgBox(twoLines(what.notCreated, r.error), ui::vbOKOnly + ui::vbExclamation, what.title);
}

void TransactionForm::checkMissingItem(const MissingRecord& what,
                                       const std::function<InsertResult(const QString& name)>& insert,
                                       const std::function<bool(QString& name)>& acceptName)
{
    ItemNameChanged = false;
    if (!connection().isOpen() || !hasCurrentItem())
        return;
    // The name the row holds, whether typed into the cell or the picker.
    QString name = itemCell(QStringLiteral("ItemName"));
    if (acceptName && !acceptName(name))
        return;
    bool exists = false;
    {
        ui::WaitCursor wait;
        try {
            exists = what.exists(connection(), name);
        } catch (const data::DataError&) {
            return;
        }
    }
    if (exists || ui::msgBox(what.question, ui::vbYesNo + ui::vbExclamation, what.title) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    const InsertResult r = insert(name);
    if (!r.ok)
        ui::msgBox(twoLines(what.notCreated, r.error), ui::vbOKOnly + ui::vbExclamation, what.title);
    ItemNameChanged = false;
}

ItemFromRow TransactionForm::itemFromRow(const QString& name) const
{
    return {name, itemCell(QStringLiteral("ItemNumber")), itemCell(QStringLiteral("Description")),
            itemCell(QStringLiteral("UnitPrice"))};
}

void TransactionForm::putPickedItemWithAccount(const QString& name, const QString& number,
                                               const QString& description, const QString& unitPrice,
                                               const QString& account)
{
    const QString oldAmount = itemCell(QStringLiteral("Amount"));
    setItemCell(QStringLiteral("ItemName"), name);
    setItemCell(QStringLiteral("ItemNumber"), number);
    setItemCell(QStringLiteral("Description"), description);
    setItemCell(QStringLiteral("UnitPrice"), unitPrice);
    setItemCell(QStringLiteral("Quantity"), forms::kBlank);
    setItemCell(QStringLiteral("Amount"), forms::kBlank);
    setItemCell(QStringLiteral("Account"), account);
    ItemsChanged = true;
    if (const auto old = amountValue(oldAmount)) {
        RunningSubTotal -= *old;
        TextSubTotal->setText(moneyText(RunningSubTotal));
        CalculateTotals();
    }
}

QList<PrintItem> TransactionForm::printItems(bool nullAsBlank) const
{
    QList<PrintItem> items;
    const data::Recordset& rs = *items_;
    if (!rs.isOpen())
        return items;
    auto cell = [&rs, nullAsBlank](int row, const char* field) {
        const QVariant v = rs.valueAt(row, rs.fieldIndex(QString::fromLatin1(field)));
        return nullAsBlank && v.isNull() ? forms::kBlank : v.toString();
    };
    for (int r = 0; r < rs.recordCount(); ++r)
        items.append({cell(r, "ItemName"), cell(r, "ItemNumber"), cell(r, "Description"), cell(r, "Quantity"),
                      cell(r, "UnitPrice"), cell(r, "Amount")});
    return items;
}

} // namespace qm::forms
