#pragma once
// A file kept between sessions that proves itself: its bytes followed by
// their BLAKE2b-256 checksum. Read back only when the checksum agrees, so a
// flipped bit, a cut file or bytes added at the end are never taken for
// data. Written through a temporary file renamed into place.
#include <QByteArray>
#include <QString>
#include <optional>

namespace qm::files {

bool writeSealed(const QString& path, const QByteArray& bytes);
// nullopt when the file is missing, unreadable or does not prove itself.
std::optional<QByteArray> readSealed(const QString& path);

// The same on bytes in memory.
QByteArray sealed(const QByteArray& bytes);
std::optional<QByteArray> unsealed(const QByteArray& file);

} // namespace qm::files
