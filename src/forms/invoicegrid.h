#pragma once
// Item-row rules of the document windows' item grids: the columns they show,
// the cut while typing and the cleaning when a cell is left, including the
// whole-number rule for quantities. Plain functions.
#include <QList>
#include <QString>
#include <optional>

namespace qm::forms {

// How a cell is cleaned when its edit ends or the current cell leaves it.
enum class CellCleaner {
    Text,     // FilterText
    Quantity, // FilterText, then the whole-number rule
    Currency, // FilterCurrency
};

// One shown column of an item grid.
struct ItemColumn {
    QString field;     // column of the item table
    QString caption;   // "Item Name"
    int widthTwips = 0;
    int cut = 0;       // typing cut, the column's width
    CellCleaner cleaner = CellCleaner::Text;
    bool readOnly = false; // the grid refuses edits while the cell is here
};

// The six shown columns of the sales item grids (invoices, receipts, credit
// memos): Item Name, Item Number, Description, Quantity, Unit Price, Amount.
QList<ItemColumn> salesItemColumns();

// A numeric quantity becomes its nearest whole number (halves to the even
// neighbour), without sign or grouping: 2.5 -> 2, 3.5 -> 4, -3 -> 3,
// 1,000 -> 1000. A text that is not numeric is returned unchanged.
QString wholeQuantity(const QString& text);

// The cell's text after its cleaner; empty becomes " ".
QString cleanCell(CellCleaner cleaner, const QString& text);

// The largest quantity a row takes, a whole number the cell shows as typed.
inline constexpr double kQuantityLimit = 999'999'999'999'999.0;

// A typed Quantity or Unit Price refused, named by its column's caption.
struct CellRefusal {
    QString message;
    QString title;
};
// Whether a Quantity or Unit Price cell (any other takes anything) refuses
// what is typed into it: a text that is no number, or a number larger than
// the cell holds (a price whose money text passes the column's width, a
// quantity past kQuantityLimit). A blank is taken. `sizeOnly`: a text that
// is no number yet passes (it is still being typed).
std::optional<CellRefusal> typedCellRefusal(const ItemColumn& column, const QString& typed, bool sizeOnly = false);

} // namespace qm::forms
