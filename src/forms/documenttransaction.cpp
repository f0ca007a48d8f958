/*
 * Stores a document's edits as one transaction and sorts any data error into an outcome.
 * document(), rows() and step() only queue parts, and commit() runs the rules, checks the
 * document's row and then works through the queue in call order. An exception from a part skips
 * tx.commit() and is kept for error(). requireRowsAsRead() throws a Conflict, so a step that calls
 * it ends the write as ChangedElsewhere.
 */
#include "forms/documenttransaction.h"
#include "forms/postingwrite.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <utility>

namespace qm::forms {

namespace {

// This text is also the mark by which isDeletedElsewhere() tells a deletion from other conflicts,
// so whatever reports one must throw this very constant.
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
    // Kept apart from the queue so that the identity check comes before every part, even when
    // rows() was called first. Only pointers are held: the record sets must outlive commit().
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
    // One object makes one write. A second call returns the first outcome, a refusal included, so
    // another try needs a new object.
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
                // A set that is closed or has nothing pending is passed over, its chart check too,
                // so callers may queue sets unconditionally.
                if (part.set->isOpen() && part.set->hasPendingChanges()) {
                    // The accounts the rows name, against the chart as stored now.
                    requireChartAccounts(connection_, *part.set);
                    part.set->updateBatch();
                }
            } else if (part.work) {
                // The step works on the same connection after the earlier parts were written, so a
                // total must be queued behind the rows it adds up.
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

namespace {

QString rowKey(const QList<QVariant>& values)
{
    // The marks keep different rows from giving the same key: null differs from an empty text, and
    // "ab", "c" from "a", "bc".
    QStringList cells;
    for (const QVariant& v : values)
        cells << (v.isNull() ? QStringLiteral("\x01") : v.toString());
    return cells.join(QChar(0x1f));
}

} // namespace

void requireRowsAsRead(data::Connection& connection, const data::Recordset& read, const QString& table,
                       const QString& link, const QString& number)
{
    QStringList columns;
    for (int c = 0; c < read.fieldCount(); ++c)
        columns << data::quoteIdentifier(read.fieldName(c));
    QStringList seen;
    for (int r = 0; r < read.recordCount(); ++r) {
        if (read.statusAt(r) == data::RowStatus::New)
            continue;
        QList<QVariant> values;
        // The values as read, not as edited: the user's own pending changes must not count as a
        // conflict.
        for (int c = 0; c < read.fieldCount(); ++c)
            values << read.originalValueAt(r, c);
        seen << rowKey(values);
    }
    const data::QueryResult now = connection.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(columns.join(QStringLiteral(", ")), data::quoteIdentifier(table), data::quoteIdentifier(link)),
        {number});
    QStringList stored;
    for (const QVector<QVariant>& row : now.rows)
        stored << rowKey(QList<QVariant>(row.begin(), row.end()));
    // The query sets no order, so both sides are sorted; duplicate rows still have to match in
    // number.
    seen.sort();
    stored.sort();
    if (seen == stored)
        return;
    qsizetype differ = 0;
    for (const QString& k : stored)
        differ += seen.contains(k) ? 0 : 1;
    for (const QString& k : seen)
        differ += stored.contains(k) ? 0 : 1;
    // The count can be 0 although the lists differ: with A, A read and A stored, each key is found
    // on the other side. At least 1 is reported.
    throw data::DataError(data::ErrorKind::Conflict,
                          QStringLiteral("%1 record(s) were changed or deleted at another workstation after they "
                                         "were read.")
                              .arg(std::max<qsizetype>(1, differ)));
}

} // namespace qm::forms
