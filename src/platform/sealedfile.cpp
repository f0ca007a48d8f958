/*
 * Appends a 32-byte checksum to a byte string, and on the way back recomputes it over everything
 * before those last 32 bytes. The file functions only put this pair around writeBytes and
 * readBytes, so a failed read and a failed check both reach the caller as nullopt.
 */
#include "platform/sealedfile.h"

#include "platform/textfile.h"

#include <sodium.h>

namespace qm::files {

namespace {

constexpr qsizetype kChecksumBytes = 32;

QByteArray checksumOf(const char* data, qsizetype size)
{
    // Being static, this runs sodium_init once, before the first hash is made.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    QByteArray out(kChecksumBytes, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), kChecksumBytes,
                       reinterpret_cast<const unsigned char*>(data), static_cast<unsigned long long>(size), nullptr,
                       0);
    return out;
}

} // namespace

QByteArray sealed(const QByteArray& bytes)
{
    return bytes + checksumOf(bytes.constData(), bytes.size());
}

std::optional<QByteArray> unsealed(const QByteArray& file)
{
    // A file of exactly 32 bytes passes here: it is sealed empty content, and gives an empty array
    // rather than nullopt.
    if (file.size() < kChecksumBytes)
        return std::nullopt;
    const qsizetype size = file.size() - kChecksumBytes;
    const QByteArray kept = checksumOf(file.constData(), size);
    if (sodium_memcmp(kept.constData(), file.constData() + size, kChecksumBytes) != 0)
        return std::nullopt;
    return file.left(size);
}

bool writeSealed(const QString& path, const QByteArray& bytes)
{
    return writeBytes(path, sealed(bytes));
}

std::optional<QByteArray> readSealed(const QString& path)
{
    const std::optional<QByteArray> file = readBytes(path);
    if (!file)
        return std::nullopt;
    return unsealed(*file);
}

} // namespace qm::files
