#pragma once
// One write of a document the user edits: begin, change, commit. Every
// window that saves a document (the transaction windows, the bank editors,
// payroll, the general journal) puts its save through one of these, so that
// a save is checked the same way and stored whole or not at all:
//
//   DocumentTransaction write(connection);
//   write.document(header);             // its own row, checked by identity
//   write.rule([&] { return ...; });    // the window's rules, before anything
//   write.rows(items);                  // its rows
//   write.step([&](Connection& c) { ... });  // what is worked out from them
//   switch (write.commit()) { ... }
//
// The rules run first; then, inside one transaction, the document's row is
// checked to be stored still under the identity it was read with, and the
// record sets and steps run in the order given, each set's account texts
// checked against the chart first (requireChartAccounts). Any failure rolls all of it
// back: the record sets keep their edits pending (as before the write) and
// nothing is stored. The outcome says which failure it was.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/data.h"

namespace qm::forms {

enum class WriteOutcome {
    Stored,           // committed, every part of it
    Refused,          // a rule refused it before anything was written (and said why)
    ChangedElsewhere, // rows changed at another workstation since read: nothing written
    DeletedElsewhere, // the document is stored no more under its identity: nothing written
    Failed,           // any other data error, a lock held elsewhere among them: nothing written
};

class DocumentTransaction {
public:
    explicit DocumentTransaction(data::Connection& connection);
    DocumentTransaction(const DocumentTransaction&) = delete;
    DocumentTransaction& operator=(const DocumentTransaction&) = delete;

    // The document's own row: the current row of `header`. Unless it was
    // added here, the write stores nothing once that row is stored no more
    // under its identity (deleted elsewhere, whatever took its number
    // since). Its pending changes are written where this call stands among
    // the parts.
    void document(data::Recordset& header);
    // A set of the document's rows (or of other rows the write stores): its
    // pending changes are written where this call stands among the parts.
    void rows(data::Recordset& rows);
    // Work inside the transaction, where the call stands among the parts: a
    // total stored from the rows, running balances, paid and due. A
    // data::DataError it throws fails the whole write.
    void step(std::function<void(data::Connection&)> work);
    // Checked before the transaction begins, in the order given; false
    // refuses the write (the rule has told the user why).
    void rule(std::function<bool()> check);

    WriteOutcome commit();

    // The failure of a write that did not store; none after Stored or Refused.
    // The window shows it (ui::showSaveFailure: "Database Locked" for a lock
    // held elsewhere, else "Data Edit/Save" with the cause), once; after
    // DeletedElsewhere it asks its delete question instead.
    const std::optional<data::DataError>& error() const { return error_; }

private:
    struct Part {
        data::Recordset* set = nullptr;
        std::function<void(data::Connection&)> work;
    };
    data::Connection& connection_;
    data::Recordset* document_ = nullptr;
    std::vector<Part> parts_;
    std::vector<std::function<bool()>> rules_;
    std::optional<data::DataError> error_;
    WriteOutcome outcome_ = WriteOutcome::Stored;
    bool committed_ = false;
};

// Whether a failure is a document found deleted at another workstation: the
// write's own identity check, or a batch that met its row removed.
bool isDeletedElsewhere(const data::DataError& error);

// Inside a write that deletes a document's rows by their link: throws
// data::DataError (Conflict, as a record set's batch does) unless the rows
// stored under `link` = `number` in `table` are, value for value, the rows
// `read` holds as it read them (its own added rows aside): a row changed,
// added or deleted at another workstation since is never deleted unseen.
void requireRowsAsRead(data::Connection& connection, const data::Recordset& read, const QString& table,
                       const QString& link, const QString& number);

} // namespace qm::forms
