#pragma once
// A file edited in place as a tool that hides its edit would: other bytes
// of the same number written over it, and its write time put back. Only the
// change time, which no program can set, still tells.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::test {

// False when the bytes are not as many as the file's or the file cannot be
// written. Returns once the change time moved (the clock has its step).
inline bool editInPlaceKeepingSizeAndTime(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || before.st_size != bytes.size())
        return false;
    const int fd = ::open(name.constData(), O_WRONLY);
    if (fd < 0)
        return false;
    bool ok = ::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), 0) == bytes.size();
    for (int tries = 0; ok && tries < 2000; ++tries) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        struct stat now {};
        ok = ::futimens(fd, times) == 0 && ::fstat(fd, &now) == 0;
        if (ok && (now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec))
            break;
        ::usleep(1000);
    }
    ::close(fd);
    return ok;
}

} // namespace qm::test
