/*
 * Builds the inventory item window from its configuration and fills its category boxes, on the
 * card and in the search row alike.
 */
#include "masters/frminventoryitems.h"

#include "app/defaultcache.h"

namespace qm::masters {

frmInventoryItems::frmInventoryItems(QWidget* parent)
    : CardFileForm(inventoryItemsConfig(), parent)
{
}

void frmInventoryItems::fillPickLists()
{
    const QStringList categories = forms::cacheEntries(app::DefaultArray, app::DefaultArrayCount,
                                                QStringLiteral("ItemCategory|"), forms::CacheEntry::ItemValue);
    addListItems(fieldCombo(fieldIndex(QStringLiteral("Category"))), categories);
    // Search combos share the index of their configuration entry, so i finds the box of a Category
    // column.
    for (int i = 0; i < config().search.size(); ++i)
        if (config().search.at(i).column == QLatin1String("Category"))
            addListItems(searchCombo(i), categories);
}

} // namespace qm::masters
