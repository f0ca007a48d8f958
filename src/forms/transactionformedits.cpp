// The document windows' unsaved edits: what holds them, and how a refused
// save is tried again.
#include "forms/transactionform.h"

#include "forms/invoiceamounts.h"
#include "platform/datagrid.h"

namespace qm::forms {

void TransactionForm::registerUnsavedEdits()
{
    ui::UnsavedEdits& edits = unsavedEdits();
    // A cell being typed goes before the rows it would enter, and the
    // amounts shown for it with it.
    edits.addPart([this] { return DataGrid2->editor() != nullptr; }, [this] { DataGrid2->cancelEdit(); });
    edits.addPart([] { return false; }, [this] { restoreTyping(); });
    // The rows changed, added and deleted (the item dates a new date gave
    // them among them), then the header with its notes, amounts, paid and
    // due: every box shows its row again as the set is dropped.
    edits.addRecordset(items_);
    edits.addRecordset(rs_);
    for (bool* mark : {&HeaderChanged, &ItemsChanged, &PartyChanged, &ItemNameChanged, &TotalsChanged, &retotal_,
                       &deletedElsewhere_, &refusalLocked_, &accountRefused_, &partyLookupLocked_})
        edits.addMark(mark);
    edits.setRefusedMark(&saveRefused_);
    edits.afterDrop([this] {
        RunningSubTotal = items_->isOpen() ? rowsTotal(*items_) : Money();
        ItemCount = items_->isOpen() ? items_->recordCount() : 0;
        applyEditLock();
    });
}

bool TransactionForm::saveRefusedEdits()
{
    saveAgain();
    return !saveRefused_;
}

void TransactionForm::saveAgain()
{
    // Everything shown goes, whether or not it was edited since.
    HeaderChanged = ItemsChanged = true;
    SaveFormData();
}

} // namespace qm::forms
