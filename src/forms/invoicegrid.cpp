/*
 * Holds the rules for the cells of an item grid: which columns there are, how a cell's text is
 * cleaned when it is left, and when typed text is refused. The column description drives the rest,
 * since its cleaner selects both the cleaning and the check, and its cut sets the width a price
 * must fit.
 */
#include "forms/invoicegrid.h"

#include "app/currencyentry.h"
#include "app/filters.h"
#include "platform/numscan.h"
#include "platform/usformat.h"

#include <cmath>

namespace qm::forms {

QList<ItemColumn> salesItemColumns()
{
    // Values follow the member order of ItemColumn: field, caption, width in twips, typing cut,
    // cleaner, read-only. Amount alone is read-only, being calculated from quantity and price.
    return {
        {QStringLiteral("ItemName"), QStringLiteral("Item Name"), 1600, 72, CellCleaner::Text, false},
        {QStringLiteral("ItemNumber"), QStringLiteral("Item Number"), 1000, 24, CellCleaner::Text, false},
        {QStringLiteral("Description"), QStringLiteral("Description"), 3200, 72, CellCleaner::Text, false},
        {QStringLiteral("Quantity"), QStringLiteral("Quantity"), 800, 16, CellCleaner::Quantity, false},
        {QStringLiteral("UnitPrice"), QStringLiteral("Unit Price"), 800, 16, CellCleaner::Currency, false},
        {QStringLiteral("Amount"), QStringLiteral("Amount"), 800, 16, CellCleaner::Currency, true},
    };
}

QString wholeQuantity(const QString& text)
{
    const std::optional<double> v = us::toDouble(text);
    // Beyond what a whole number can hold exactly the text stays as typed.
    if (!v || !std::isfinite(*v) || std::fabs(*v) >= 9.0e15)
        return text;
    const std::int64_t n = us::roundHalfEven(*v);
    return QString::number(n < 0 ? -n : n);
}

QString cleanCell(CellCleaner cleaner, const QString& text)
{
    QString t = text;
    switch (cleaner) {
    case CellCleaner::Text:
        app::FilterText(t);
        break;
    case CellCleaner::Quantity:
        app::FilterText(t);
        // Runs on the filtered text, so the number is read from what FilterText leaves.
        t = wholeQuantity(t);
        break;
    case CellCleaner::Currency:
        app::FilterCurrency(t);
        break;
    }
    return t;
}

std::optional<CellRefusal> typedCellRefusal(const ItemColumn& column, const QString& typed, bool sizeOnly)
{
    QString t = typed;
    app::FilterText(t);
    // The filtered copy serves the blank and quantity tests; the price check below gets the text
    // as typed.
    if (t.trimmed().isEmpty())
        return std::nullopt;
    const QString title = column.caption;
    if (column.cleaner == CellCleaner::Currency) {
        // A price may be negative; its money text must fit the column.
        const app::CurrencyEntry e = app::checkCurrencyEntry(
            typed, {.sign = app::AmountSign::AsTyped, .maxLength = column.cut, .what = column.caption});
        // While typing, only a price that is too large is refused; unfinished text passes until
        // the full check.
        if (!e.refused || (sizeOnly && !e.tooLarge))
            return std::nullopt;
        return CellRefusal{e.message, e.title};
    }
    if (column.cleaner != CellCleaner::Quantity)
        return std::nullopt;
    const QString tooLarge = column.caption + QStringLiteral(" cannot be larger than ")
                             + QString::number(qint64(kQuantityLimit)) + QLatin1Char('.');
    // 1E400 is a number all the same: too large, not a word.
    if (!numscan::scan(t))
        return sizeOnly ? std::nullopt
                        : std::optional<CellRefusal>(CellRefusal{QStringLiteral("Please enter a valid quantity."), title});
    const std::optional<double> v = us::toDouble(t);
    // No value after a successful scan means the number is beyond a double. The extra half admits
    // fractions that wholeQuantity rounds down to the limit, such as 999999999999999.25. The size
    // is tested without sign because wholeQuantity drops it.
    if (!v || std::fabs(*v) > kQuantityLimit + 0.5)
        return CellRefusal{tooLarge, title};
    return std::nullopt;
}

} // namespace qm::forms
