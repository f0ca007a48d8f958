// The header parts, missing-record offers and printout pieces the document
// windows share; see the "Header parts" section of transactionform.h.
#include "forms/transactionform.h"

#include "app/defaultcache.h"
#include "platform/dialogs.h"
#include "forms/invoiceamounts.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace qm::sales {

namespace {
const QString Blank = QStringLiteral(" ");
} // namespace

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
            {QStringLiteral("TotalAmnt"), QStringLiteral("Total"), 1000}};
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
    r.lockable = false;
    r.saved = saved;
    r.marksChange = false;
    r.toolTip = QString::fromLatin1(tip);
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

void TransactionForm::createAddressBoxes(ui::TextBox*& address, ui::TextBox*& city, ui::TextBox*& state,
                                         ui::TextBox*& postalCode, ui::TextBox*& country, ui::TextBox*& phone)
{
    const auto text = [this](const char* name) { return fileTextBox(name); };
    address_.address = address = text("TextAddress");
    address_.city = city = text("TextCity");
    address_.state = state = text("TextStateProvince");
    address_.postalCode = postalCode = text("TextPostalCode");
    address_.country = country = text("TextCountry");
    address_.phone = phone = text("TextPhoneNumber");
}

void TransactionForm::addAddressFields(const QStringList& toolTips)
{
    using C = FieldCleaner;
    const std::pair<const char*, C> columns[] = {{"Address", C::Text},    {"City", C::Text},
                                                 {"StateProvince", C::State}, {"PostalCode", C::Text},
                                                 {"Country", C::Text},    {"PhoneNumber", C::Phone}};
    ui::TextBox* boxes[] = {address_.address,    address_.city,    address_.state,
                            address_.postalCode, address_.country, address_.phone};
    for (int i = 0; i < 6; ++i) {
        HeaderFieldRule r = fieldRule(columns[i].first, columns[i].second);
        r.toolTip = toolTips.value(i);
        addField(boxes[i], r, i == 3 ? 24 : -1);
    }
}

void TransactionForm::createShipBoxes(ui::TextBox*& name, ui::TextBox*& address, ui::TextBox*& city,
                                      ui::TextBox*& state, ui::TextBox*& postalCode, ui::TextBox*& country,
                                      ui::TextBox*& phone)
{
    const auto text = [this](const char* n) { return fileTextBox(n); };
    ship_.name = name = text("TextShipName");
    ship_.address = address = text("TextShipAddress");
    ship_.city = city = text("TextShipCity");
    ship_.state = state = text("TextShipStateProvince");
    ship_.postalCode = postalCode = text("TextShipPostalCode");
    ship_.country = country = text("TextShipCountry");
    ship_.phone = phone = text("TextShipPhoneNumber");
}

void TransactionForm::addShipFields(int phoneMaxLength)
{
    using C = FieldCleaner;
    addField(ship_.name, fieldRule("ShipName", C::Text, 0, "Name of Destination"));
    addField(ship_.address, fieldRule("ShipAddress", C::Text, 0, "Address"));
    addField(ship_.city, fieldRule("ShipCity", C::Text, 0, "City"));
    addField(ship_.state, fieldRule("ShipStateProvince", C::State, 0, "State Province"));
    addField(ship_.postalCode, fieldRule("ShipPostalCode", C::Text, 0, "Postal Code"), 24);
    addField(ship_.country, fieldRule("ShipCountry", C::Text, 0, "Country"));
    addField(ship_.phone, fieldRule("ShipPhoneNumber", C::Phone, 0, "Phone Number"), phoneMaxLength);
}

ui::Label* TransactionForm::fileLabel(const QString& caption, QWidget* buddy)
{
    auto* l = new ui::Label(buddy->objectName() + QStringLiteral("Label"), caption, FrameFile);
    ui::setBuddyLabel(l, buddy);
    return l;
}

QHBoxLayout* TransactionForm::row3(QWidget* city, QWidget* state, QWidget* postalCode)
{
    auto* h = new QHBoxLayout;
    h->addWidget(city, 2);
    h->addWidget(state, 1);
    h->addWidget(postalCode, 1);
    return h;
}

void TransactionForm::placeTotals(int firstRow, ui::TextBox* subTotal, ui::TextBox* discount,
                                  ui::TextBox* shipping, ui::TextBox* salesTax, ui::TextBox* total)
{
    totals_ = {subTotal, discount, shipping, salesTax, total};
    int r = firstRow;
    for (auto [caption, box] : {std::pair{"Sub Total", subTotal}, std::pair{"Discount", discount},
                                std::pair{"Shipping", shipping}, std::pair{"Sales Tax", salesTax},
                                std::pair{"Total", total}}) {
        fileLayout_->addWidget(fileLabel(QString::fromLatin1(caption), box), r, 5);
        fileLayout_->addWidget(box, r++, 6);
    }
}

void TransactionForm::fillPickList(ui::ComboBox* box, const QStringList& entries)
{
    box->addItems(entries);
    if (auto* twin = qobject_cast<ui::ComboBox*>(searchBox(box->objectName() + QStringLiteral("Search"))))
        twin->addItems(entries);
}

void TransactionForm::recalculateTotals(bool marksTotals, const QString& limitTitle)
{
    if (marksTotals)
        TotalsChanged = true;
    RecalcEnabled = false;
    const Totals t = calculateTotals({boxText(totals_.subTotal), boxText(totals_.discount), boxText(totals_.shipping),
                                      boxText(TextTaxPercent), boxText(totals_.salesTax)});
    RunningSubTotal = t.subTotal;
    if (t.taxComputed)
        totals_.salesTax->setText(t.salesTaxText);
    if (t.refused)
        ui::msgBox(totalLimitMessage(), ui::vbOKOnly + ui::vbExclamation,
                   limitTitle.isEmpty() ? totalLimitTitle() : limitTitle);
    else
        totals_.total->setText(t.totalText);
    RecalcEnabled = true;
}

void TransactionForm::recalculateLineAmount(const std::function<QString()>& storedAmount)
{
    LineAmountInput in;
    // The amount follows the quantity and price as they will be stored
    // (a typed -2 or 2.5 is stored as a whole positive quantity).
    const auto asStored = [this](const QString& field) {
        const QString typed = itemCell(field);
        for (const ItemColumn& c : spec_.itemColumns)
            if (c.field == field)
                return typed == Blank ? typed : cleanCell(c.cleaner, typed);
        return typed;
    };
    in.quantity = asStored(QStringLiteral("Quantity"));
    in.unitPrice = asStored(QStringLiteral("UnitPrice"));
    in.onRow = hasCurrentItem();
    if (in.onRow)
        in.storedAmount = storedAmount ? storedAmount() : itemCell(QStringLiteral("Amount"));
    in.runningSubTotal = RunningSubTotal;
    const LineAmount r = calculateLineAmount(in);
    if (r.refused) {
        // Neither the cell nor the subtotal takes an amount nobody can store.
        ui::msgBox(lineLimitMessage(), ui::vbOKOnly + ui::vbExclamation, lineLimitTitle());
        return;
    }
    setItemCell(QStringLiteral("Amount"), r.amountText);
    RunningSubTotal = r.runningSubTotal;
    totals_.subTotal->setText(r.subTotalText);
    if (fileTabSelected())
        CalculateTotals();
}

void TransactionForm::fillPartyAddress(bool onlyGiven)
{
    if (!party_ || !address_.address)
        return;
    const QString row = app::defaultRowContaining(spec_.partyColumn + QLatin1Char('|') + party_->text());
    if (row.isEmpty())
        return;
    const QStringList f = row.split(u'|');
    ui::TextBox* boxes[] = {address_.address, address_.city,       address_.state,
                            address_.country, address_.postalCode, address_.phone};
    for (int i = 0; i < 6; ++i)
        if (!onlyGiven || i + 2 < f.size())
            boxes[i]->setText(f.value(i + 2));
}

void TransactionForm::checkMissingParty(const MissingParty& what, QWidget* notes)
{
    const QString name = boxText(party_);
    if (name == Blank || !connection().isOpen())
        return;
    bool exists = false;
    {
        ui::WaitCursor wait;
        PartyChanged = false;
        try {
            exists = what.exists(connection(), name);
        } catch (const data::DataError&) {
            return;
        }
    }
    // Found stays marked, so the next save looks again.
    if (exists) {
        PartyChanged = true;
        return;
    }
    if (ui::msgBox(what.question, ui::vbYesNo + ui::vbExclamation, what.title) != ui::vbYes)
        return;
    ui::WaitCursor wait;
    const InsertResult r = what.insert(connection(), {name, boxText(address_.address), boxText(address_.city), boxText(address_.state),
                                                      boxText(address_.country), boxText(address_.postalCode),
                                                      boxText(address_.phone), boxText(notes)});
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

QList<PrintItem> TransactionForm::printItems(bool nullAsBlank) const
{
    QList<PrintItem> items;
    const data::Recordset& rs = *items_;
    if (!rs.isOpen())
        return items;
    auto cell = [&rs, nullAsBlank](int row, const char* field) {
        const QVariant v = rs.valueAt(row, rs.fieldIndex(QString::fromLatin1(field)));
        return nullAsBlank && v.isNull() ? Blank : v.toString();
    };
    for (int r = 0; r < rs.recordCount(); ++r)
        items.append({cell(r, "ItemName"), cell(r, "ItemNumber"), cell(r, "Description"), cell(r, "Quantity"),
                      cell(r, "UnitPrice"), cell(r, "Amount")});
    return items;
}

} // namespace qm::sales
