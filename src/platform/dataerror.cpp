/*
 * Constructs the data layer's exception.
 */
#include "platform/dataerror.h"

namespace qm::data {

// what() returns the text as UTF-8, message() the original QString.
DataError::DataError(ErrorKind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message)
{
}

} // namespace qm::data
