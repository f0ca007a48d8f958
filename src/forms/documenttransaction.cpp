#include "forms/documenttransaction.h"

#include <utility>

namespace qm::forms {

namespace {

const QString kDeletedText = QStringLiteral("The document was deleted at another workstation.");

} // namespace

bool isDeletedElsewhere(const data::DataError& error)
{
    return error.kind() == data::ErrorKind::Conflict && error.message() == kDeletedText;
}

DocumentTransaction::DocumentTransaction(data::Connection& connection)
    : connection_(connection)
{
}

void DocumentTransaction::document(data::Recordset& header)
{
    document_ = &header;
    parts_.push_back({&header, {}});
}

void DocumentTransaction::rows(data::Recordset& rows)
{
    parts_.push_back({&rows, {}});
}

void DocumentTransaction::step(std::function<void(data::Connection&)> work)
{
    parts_.push_back({nullptr, std::move(work)});
}

void DocumentTransaction::rule(std::function<bool()> check)
{
    rules_.push_back(std::move(check));
}

WriteOutcome DocumentTransaction::commit()
{
    if (committed_)
        return outcome_;
    committed_ = true;
    error_.reset();
    for (const auto& check : rules_)
        if (!check())
            return outcome_ = WriteOutcome::Refused;
    try {
        data::Transaction tx(connection_);
        // Nothing is stored under a document deleted elsewhere, nor under
        // another that has taken its number since: its identity is checked
        // inside the write, after the lock is held.
        if (document_ && document_->currentRow() >= 0 && document_->status() != data::RowStatus::New
            && !document_->currentRowStored())
            throw data::DataError(data::ErrorKind::Conflict, kDeletedText);
        if (document_ && document_->currentRow() >= 0 && document_->isRemovedAt(document_->currentRow()))
            throw data::DataError(data::ErrorKind::Conflict, kDeletedText);
        for (const Part& part : parts_) {
            if (part.set) {
                if (part.set->isOpen() && part.set->hasPendingChanges())
                    part.set->updateBatch();
            } else if (part.work) {
                part.work(connection_);
            }
        }
        tx.commit();
    } catch (const data::DataError& e) {
        error_ = e;
        if (isDeletedElsewhere(e))
            return outcome_ = WriteOutcome::DeletedElsewhere;
        if (e.kind() == data::ErrorKind::Conflict) {
            // A batch that met the document's own row removed.
            if (document_ && document_->currentRow() >= 0 && document_->isRemovedAt(document_->currentRow()))
                return outcome_ = WriteOutcome::DeletedElsewhere;
            return outcome_ = WriteOutcome::ChangedElsewhere;
        }
        return outcome_ = WriteOutcome::Failed;
    }
    return outcome_ = WriteOutcome::Stored;
}

} // namespace qm::forms
