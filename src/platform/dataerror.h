#pragma once
#include <QString>
#include <stdexcept>

namespace qm::data {

// What went wrong, so a window can choose its message ("Database Locked",
// "Data Edit/Save", ...).
enum class ErrorKind {
    Locked,      // another workstation holds the file (busy/locked)
    Constraint,  // the database refused a value (too long for its column)
    Conflict,    // a batch update found rows changed or deleted by someone else
    MissingFile, // data-source definition or database file not found
    ReadOnly,    // the record set cannot be written back (join, aggregate)
    Other,
};

class DataError : public std::runtime_error {
public:
    DataError(ErrorKind kind, const QString& message);
    ErrorKind kind() const { return kind_; }
    QString message() const { return message_; }

private:
    ErrorKind kind_;
    QString message_;
};

} // namespace qm::data
