#pragma once
// A pick list laid over a grid's cell (an item or an account): it sits over
// its own cell only, takes the cell's list keys, and gives the keys that
// end a pick back to the grid. The document windows and the bank deposit's
// items share it.
#include <functional>

#include <QString>

class QKeyEvent;

namespace qm::ui {
class ComboBox;
class DataGrid;
} // namespace qm::ui

namespace qm::forms {

// Lays `picker` over the grid's cell (in the picker's parent), showing the
// cell's text; its list opens at least as wide as its longest entry.
void placeOverCell(ui::ComboBox* picker, ui::DataGrid* grid, int row, int column, const QString& text);

// Alt+Down, Alt+Up or F4: the keys that open a cell's pick list.
bool isListKey(const QKeyEvent* key);

// A key pressed on the grid (no cell editor open) while `picker` lies over
// its current cell: Alt+Down, Alt+Up and F4 open the list, F2 goes into
// it, and with `takeTyped` a typed character replaces the cell's text in
// it. True when the key went to the picker.
bool gridKeyToCellPicker(ui::ComboBox* picker, QKeyEvent* key, bool takeTyped);

// The grid's own editor never opens on a cell that has a pick list (a key,
// F2, a double click, Tab or Enter carrying the typing on from the cell
// before): the edit goes into the list laid over the cell, where what is
// typed shows and the list keys work. `pickerOfCell` lays the current cell's
// list over it and returns it; nullptr for a cell without one.
void editCellsInPickers(ui::DataGrid* grid, const std::function<ui::ComboBox*()>& pickerOfCell);

// A key in the picker with its list closed: Tab and Shift+Tab step the
// grid from the picker's cell, Enter comes back to the cell once the
// picker's check passes (then `onEnter` runs), Escape comes back with the
// cell's text put back (`restoreCell`). True when the key was taken.
bool cellPickerKeyToGrid(ui::ComboBox* picker, ui::DataGrid* grid, QKeyEvent* key,
                         const std::function<void()>& restoreCell, const std::function<void()>& onEnter);

} // namespace qm::forms
