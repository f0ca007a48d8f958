#include "masters/frmvendoritems.h"

#include "app/accountentry.h"
#include "app/defaultcache.h"
#include "masters/itemaccounts.h"
#include "platform/dialogs.h"

namespace qm::masters {

namespace {
const QString kChartPrompt = QStringLiteral("Chart of Accounts");
}

frmVendorItems::frmVendorItems(QWidget* parent)
    : CardFileForm(vendorItemsConfig(), parent)
{
    accountField_ = fieldIndex(QStringLiteral("Account"));
}

void frmVendorItems::fillPickLists()
{
    qm::ui::ComboBox* accounts = fieldCombo(accountField_);
    qm::ui::ComboBox* accountSearch = nullptr;
    qm::ui::ComboBox* categorySearch = nullptr;
    for (int i = 0; i < config().search.size(); ++i) {
        if (config().search.at(i).column == QLatin1String("Account"))
            accountSearch = searchCombo(i);
        else if (config().search.at(i).column == QLatin1String("Category"))
            categorySearch = searchCombo(i);
    }
    for (qm::ui::ComboBox* box : {accounts, accountSearch}) {
        // The chart's type and category headings are shown, never picked.
        box->setPickable(app::isAccountText);
        box->clear();
        box->setText(kChartPrompt);
    }

    const data::QueryResult chart =
        connection().query(QStringLiteral("Select * From ChartofAccounts Where Not(AccountNumber = '') "));
    QList<forms::ChartRow> rows;
    for (int r = 0; r < chart.rows.size(); ++r)
        rows.append({chart.text(r, QStringLiteral("AccountNumber")), chart.text(r, QStringLiteral("AccountType")),
                     chart.text(r, QStringLiteral("AccountCategory")),
                     chart.text(r, QStringLiteral("AccountDescription"))});
    forms::sortChartRows(rows);
    const forms::AccountListing listing = buildAccountListing(rows);
    addListItems(accounts, listing.lines);
    addListItems(accountSearch, listing.lines);
    AccountList = listing.accountList;

    const QStringList categories = forms::cacheEntries(app::DefaultArray, app::DefaultArrayCount,
                                                QStringLiteral("VendorItemCategory|"), forms::CacheEntry::WholeRest);
    addListItems(fieldCombo(fieldIndex(QStringLiteral("Category"))), categories);
    addListItems(categorySearch, categories);
}

bool frmVendorItems::checkAccount()
{
    // An item may have no account yet: a blank box is left and stored as
    // it is, never held.
    if (fieldText(accountField_).trimmed().isEmpty())
        return true;
    // Kept as the chart writes it, whatever the letter case typed; the
    // item's own text, naming its account in other words, while the box
    // still shows it.
    const QString stored =
        hasCurrentRow() ? recordset().originalValue(QStringLiteral("Account")).toString() : QString();
    if (const auto account = app::accountToKeep(fieldText(accountField_), stored, AccountList)) {
        if (*account != fieldText(accountField_))
            setFieldText(accountField_, *account);
        return true;
    }
    qm::ui::msgBox(forms::kAccountMessage, qm::ui::vbOKOnly | qm::ui::vbExclamation, forms::kAccountTitle);
    setFieldText(accountField_, AccountAtFocus);
    return false;
}

void frmVendorItems::fieldGotFocus(int field)
{
    if (field != accountField_) {
        CardFileForm::fieldGotFocus(field);
        return;
    }
    AccountAtFocus = fieldText(field);
}

void frmVendorItems::fieldClick(int field)
{
    if (field != accountField_) {
        CardFileForm::fieldClick(field);
        return;
    }
    if (!checkAccount())
        return;
    CardFileForm::fieldClick(field);
}

void frmVendorItems::fieldValidate(int field, bool& cancel)
{
    if (field != accountField_) {
        CardFileForm::fieldValidate(field, cancel);
        return;
    }
    if (checkAccount())
        return;
    cancel = true;
}

bool frmVendorItems::beforeSave()
{
    return checkAccount();
}

void frmVendorItems::saveBesideBatch(data::Connection& connection)
{
    // The purchase rows take the item's account in the write that stores
    // it, so that an item left unsaved leaves them as they were.
    if (hasCurrentRow())
        rewriteItemAccounts(connection, recordset().field(QStringLiteral("ItemName")),
                            recordset().field(QStringLiteral("Account")));
}

void frmVendorItems::rowShown()
{
    // A refused account goes back to the one of the row shown, never to
    // an account of a row shown before.
    AccountAtFocus = fieldText(accountField_);
}

} // namespace qm::masters
