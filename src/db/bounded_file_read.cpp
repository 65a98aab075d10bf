/*
 * Reads a file's bytes with POSIX calls and a size cap. ReadRegularFile opens the path without
 * blocking, checks with fstat that it is a regular file, and hands the descriptor to ReadOpenFile.
 * ReadOpenFile reads until end of file or one byte past the cap. Failures come back as text in
 * FileBytes.
 */
#include "db/bounded_file_read.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

FileBytes ReadOpenFile(int fd, qsizetype maxBytes)
{
    FileBytes result;
    // One byte more than allowed tells a file that is too large, even one still growing.
    QByteArray buffer(maxBytes + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < buffer.size()) {
        // A short read is normal: the loop keeps filling the rest of the buffer until read returns
        // 0 or the buffer is full.
        const ssize_t n = ::read(fd, buffer.data() + total, size_t(buffer.size() - total));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = errorText(errno);
            return result;
        }
        total += n;
    }
    // With maxBytes 10, an 11-byte file fills the 11-byte buffer, and a total of 11 gives the
    // error; a 10-byte file stops at end of file with a total of 10.
    if (total > maxBytes) {
        result.error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return result;
    }
    buffer.truncate(total);
    result.content = buffer;
    return result;
}

FileBytes ReadRegularFile(const QString &path, qsizetype maxBytes)
{
    FileBytes result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only ENOENT marks the file missing; a permission error sets the error text but leaves
        // missing false.
        result.missing = errno == ENOENT;
        result.error = errorText(errno);
        return result;
    }
    struct stat st{};
    // fstat on the open descriptor checks the very file that will be read, whatever the path names
    // afterwards.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.error = QStringLiteral("not a regular file");
        return result;
    }
    result = ReadOpenFile(fd, maxBytes);
    ::close(fd);
    return result;
}
