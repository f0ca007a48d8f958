/*
 * Wraps preparing, binding and reading of SQLite statements, and turns result codes into
 * DataError. A caller prepares into a Statement, binds the values, steps it and reads each column
 * as a QVariant. prepare hands its code back, while bindAll throws by itself.
 */
#include "platform/sqlitestatement.h"

#include "platform/storedtext.h"

#include <QByteArray>
#include <QRegularExpression>

namespace qm::data::detail {

namespace {

// A column's width check that failed names the field and its width, so
// the message can say which value was too long.
QString tooLongText(const QString& sqliteMessage)
{
    // Fits the check as widthCheckSql writes it: a message with length("Name") <= 30 yields Name
    // and 30. A message of another form is passed on unchanged.
    static const QRegularExpression width(
        QStringLiteral("CHECK constraint failed: length\\(\"?([^\")]+)\"?\\) <= (\\d+)"));
    const QRegularExpressionMatch m = width.match(sqliteMessage);
    if (!m.hasMatch())
        return sqliteMessage;
    return QStringLiteral("The value is too long for the field %1 (%2 characters at most).")
        .arg(m.captured(1), m.captured(2));
}

} // namespace

ErrorKind kindOf(int rc)
{
    // The low byte is the primary code, so extended codes fall in with their family:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::Locked;
    case SQLITE_CONSTRAINT:
        return ErrorKind::Constraint;
    case SQLITE_CANTOPEN:
        return ErrorKind::MissingFile;
    case SQLITE_READONLY:
        return ErrorKind::ReadOnly;
    default:
        return ErrorKind::Other;
    }
}

[[noreturn]] void fail(sqlite3* db, int rc, const QString& context)
{
    // sqlite3_errmsg tells of the connection's latest call, so fail has to come before any other
    // call on db. SQLITE_MISUSE gets its own text because prepare returns it for cases SQLite
    // itself accepted.
    QString detail = rc == SQLITE_MISUSE ? QStringLiteral("exactly one SQL statement is expected")
                     : db                ? QString::fromUtf8(sqlite3_errmsg(db))
                                         : QString::fromUtf8(sqlite3_errstr(rc));
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
        detail = tooLongText(detail);
    throw DataError(kindOf(rc), context.isEmpty() ? detail : context + QStringLiteral(": ") + detail);
}

// Returns the SQLite result code so a caller can try another form first.
int prepare(sqlite3* db, const QString& sql, Statement& st)
{
    // Kept in a variable because tail points into these bytes. st should come in empty, as its
    // pointer is overwritten without being finalized; after a failure it is null again, ready for
    // another try.
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st.s, &tail);
    // Semicolons and white space may follow the statement, so "SELECT 1; ;" passes, but "SELECT 1;
    // -- x" is refused, as a comment counts as more text.
    if (rc == SQLITE_OK && tail && !QByteArray(tail).replace(';', ' ').trimmed().isEmpty()) {
        // One statement per call: a second one would run unnoticed otherwise.
        sqlite3_finalize(st.s);
        st.s = nullptr;
        return SQLITE_MISUSE;
    }
    if (rc == SQLITE_OK && !st.s)
        return SQLITE_MISUSE; // only blanks or a comment
    return rc;
}

void bindAll(sqlite3* db, sqlite3_stmt* s, const Params& params)
{
    // SQLite would take a parameter left unbound as NULL without complaint, so the counts must
    // agree before anything is bound. Parameters are numbered from 1, hence i + 1 below.
    const int expected = sqlite3_bind_parameter_count(s);
    if (expected != params.size())
        throw DataError(ErrorKind::Other, QStringLiteral("The statement takes %1 values, %2 were given.")
                                              .arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        int rc;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(s, i + 1);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(s, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(s, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            // Bytes stored as a blob are compared as one: as text they
            // would never equal what was read.
            const QByteArray b = v.toByteArray();
            // A null pointer would bind NULL, so a null array passes "" and is stored as an empty
            // blob. SQLITE_TRANSIENT makes SQLite copy the bytes, as b is gone after this case.
            rc = sqlite3_bind_blob(s, i + 1, b.isNull() ? "" : b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            // A null QString is bound as empty text; a null value of another type reaching this
            // branch, such as a date, becomes NULL.
            if (v.isNull() && v.typeId() != QMetaType::QString) {
                rc = sqlite3_bind_null(s, i + 1);
            } else {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            fail(db, rc, QStringLiteral("Binding a value"));
    }
}

QVariant columnValue(sqlite3_stmt* s, int i)
{
    // Goes by the type of the value in this row, not the column's declared type. Blobs and texts
    // are copied out, since SQLite's own pointers last only until the next step.
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
    default:
        return QVariant(textFromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                     sqlite3_column_bytes(s, i)));
    }
}

} // namespace qm::data::detail
