// The document windows' unsaved edits: what holds them, how a refused save
// is tried again, and the item grid's new line, which becomes a row of the
// document only by something typed there and kept.
#include "forms/transactionform.h"

#include <QScopedValueRollback>

#include "forms/invoiceamounts.h"
#include "platform/datagrid.h"

namespace qm::forms {

void TransactionForm::registerUnsavedEdits()
{
    ui::UnsavedEdits& edits = unsavedEdits();
    // A cell being typed goes before the rows it would enter, and the
    // amounts shown for it with it.
    edits.addPart([this] { return DataGrid2->editor() && DataGrid2->isUnchecked(); },
                  [this] { DataGrid2->cancelEdit(); });
    edits.addPart([] { return false; }, [this] { restoreTyping(); });
    // The rows changed, added and deleted (the item dates a new date gave
    // them among them), then the header with its notes, amounts, paid and
    // due: every box shows its row again as the set is dropped.
    edits.addRecordset(items_);
    edits.addRecordset(rs_);
    for (bool* mark : {&HeaderChanged, &ItemsChanged, &PartyChanged, &ItemNameChanged, &TotalsChanged,
                       &deletedElsewhere_, &refusalLocked_, &accountRefused_, &partyLookupLocked_,
                       &totalsOnlyWorkedOut_})
        edits.addMark(mark);
    edits.setRefusedMark(&saveRefused_);
    edits.addDeletedMark(&deletedElsewhere_);
    edits.afterDrop([this] {
        roomTold_.clear();
        RunningSubTotal = items_->isOpen() ? rowsTotal(*items_) : Money();
        ItemCount = items_->isOpen() ? items_->recordCount() : 0;
        applyEditLock();
    });
}

bool TransactionForm::saveRefusedEdits()
{
    // Asked for again: a refusal is said again.
    roomTold_.clear();
    saveAgain();
    return !saveRefused_;
}

void TransactionForm::saveAgain()
{
    // Everything shown goes, whether or not it was edited since.
    HeaderChanged = ItemsChanged = true;
    SaveFormData();
}

bool TransactionForm::holdsNothingTyped(int row) const
{
    if (!items_->isOpen() || row < 0 || row >= items_->recordCount() || items_->statusAt(row) != data::RowStatus::New)
        return false;
    for (const ItemColumn& c : spec_.itemColumns) {
        const int column = items_->fieldIndex(c.field);
        if (column >= 0 && !items_->valueAt(row, column).toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

void TransactionForm::takeBackEmptyNewRow()
{
    const int row = items_->isOpen() ? items_->currentRow() : -1;
    if (takingBackRow_ || !holdsNothingTyped(row))
        return;
    const QScopedValueRollback guard(takingBackRow_, true);
    // As if never begun: the grid stands on its new line again.
    const int column = DataGrid2->col();
    items_->deleteCurrent();
    items_->setCurrentRow(-1);
    --ItemCount;
    if (column >= 0)
        DataGrid2->setCurrentIndex(DataGrid2->gridModel()->index(items_->recordCount(), column));
}

void TransactionForm::dropEmptyNewRows()
{
    if (!items_->isOpen())
        return;
    const data::Recordset::Bookmark current = items_->bookmark();
    for (int row = items_->recordCount() - 1; row >= 0; --row) {
        if (!holdsNothingTyped(row))
            continue;
        items_->setCurrentRow(row);
        items_->deleteCurrent();
        --ItemCount;
    }
    if (current < 0 || !items_->moveToBookmark(current))
        items_->setCurrentRow(-1);
}

} // namespace qm::forms
