// The room a document's total has: a total the document it settles (an
// invoice a receipt pays) could not take into its paid and due, or one
// whose own paid and due its settlements push past their columns, is
// refused before anything is written, in the words of the box typed into.
#include "forms/transactionform.h"

#include "forms/invoiceamounts.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"

#include <QScopedValueRollback>

namespace qm::forms {

std::optional<QString> TransactionForm::roomRefusal(Money total, const QString& box, bool quick) const
{
    if (!hasCurrentHeader() || !conn_.isOpen() || documentReadOnly())
        return std::nullopt;
    data::Connection connection = conn_;
    std::optional<Settled> settled;
    try {
        std::optional<data::Connection::NoWait> noWait;
        if (quick)
            noWait.emplace(connection);
        settled = settledNow(connection);
    } catch (const data::DataError&) {
        // Not read now: the save asks again, and the write itself holds.
        return std::nullopt;
    }
    if (!settled)
        return std::nullopt;
    const SettlingRoom room = settlingRoom(settled->now.total, settled->now.others);
    if (room.holds(total))
        return std::nullopt;
    return roomRefusalText(box, QStringLiteral("total"), total, settled->name + QStringLiteral("'s Amt Paid and Amt Due"),
                           room);
}

QString TransactionForm::typedBoxName() const
{
    if (!typing_ || !typing_->typed)
        return {};
    if (typing_->cell) {
        const ItemColumn* ic = itemColumnOf(DataGrid2->col());
        return ic ? ic->caption : QString();
    }
    const auto* box = qobject_cast<const QWidget*>(typing_->typed.data());
    return box ? box->accessibleName() : QString();
}

bool TransactionForm::roomForSave()
{
    if (!hasCurrentHeader() || !conn_.isOpen() || !TextTotalAmnt || documentReadOnly())
        return true;
    const QString totalText = boxText(TextTotalAmnt);
    QString refusal;
    QString title = DataEditSaveTitle;
    if (const std::optional<Money> total = amountValue(totalText.trimmed())) {
        if (const std::optional<QString> r = roomRefusal(*total, totalTypedIn_, false)) {
            refusal = *r;
            if (!totalTypedIn_.isEmpty())
                title = totalTypedIn_;
        }
    }
    if (refusal.isEmpty()) {
        // Its own paid and due, as what settles it makes them.
        try {
            if (const std::optional<PaidDue> pd =
                    paidDueOnFile(conn_, rs_->fieldOrBlank(spec_.document.displayColumn), totalText);
                pd && (!fitsMoneyColumn(pd->paid) || !fitsMoneyColumn(pd->due))) {
                // Said as a save that failed is, of the totals alone where
                // nothing typed waits; the boxes show what they would be.
                refusal = (holdsOnlyWorkedOutTotals() ? kWorkedOutTotalsNotSaved
                                                      : QStringLiteral("The changes could not be saved.\r\n"))
                          + settledBeyondRoomText(pd->paidText, pd->dueText);
                const QScopedValueRollback<bool> shown(binding_, true);
                if (TextTotalPaid)
                    TextTotalPaid->setText(pd->paidText);
                if (TextTotalDue)
                    TextTotalDue->setText(pd->dueText);
            }
        } catch (const data::DataError&) {
            return true; // the write meets it, and says it
        }
    }
    if (refusal.isEmpty())
        return true;
    // Said once for the same amounts: a save that follows by itself, with
    // nothing typed since, is refused in silence.
    if (std::exchange(roomTold_, refusal) != refusal)
        ui::msgBox(refusal, ui::vbOKOnly + ui::vbExclamation, title);
    return false;
}

} // namespace qm::forms
