#include "config/locked_file_update.h"
#include "db/bounded_file_read.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool lockWithin(int fd, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
}

// Opens and locks the file the path names now. A writer that was waiting for the lock may find
// the file renamed away under it by the one before; it then starts again on the new file.
bool openLocked(const QByteArray &path, const QDeadlineTimer &deadline, Fd &fd, struct stat &st)
{
    for (;;) {
        fd.reset(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        if (!lockWithin(fd.get(), deadline))
            return false;
        struct stat now{};
        if (::stat(path.constData(), &now) == 0 && sameFile(now, st))
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

bool writeAll(int fd, const QByteArray &content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// The new content in a file of its own beside the target, with the target's owner and mode,
// flushed to disk before it takes the target's name.
bool replaceWith(const QByteArray &path, const struct stat &target, const QByteArray &content)
{
    QByteArray tempPath = path + ".XXXXXX";
    Fd temp(::mkstemp(tempPath.data()));
    if (temp.get() < 0)
        return false;
    const bool written = writeAll(temp.get(), content) && ::fchmod(temp.get(), target.st_mode & 07777) == 0
                         && ::fsync(temp.get()) == 0;
    if (written && (::fchown(temp.get(), target.st_uid, target.st_gid) != 0)) {
        // Only root can give the file away; as anyone else the owner stays ours, as it would
        // after any editor's save.
    }
    temp.reset();
    if (!written || std::rename(tempPath.constData(), path.constData()) != 0) {
        ::unlink(tempPath.constData());
        return false;
    }
    return true;
}

}  // namespace

bool UpdateSharedFile(const QString &path, const std::function<QByteArray(const QByteArray &)> &edit, int lockWaitMs)
{
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.symLinkTarget() : path;
    const QByteArray encoded = QFile::encodeName(resolved);
    const QDeadlineTimer deadline(lockWaitMs);

    Fd fd;
    struct stat st{};
    if (!openLocked(encoded, deadline, fd, st))
        return false;
    const FileBytes read = ReadOpenFile(fd.get(), kSharedConfigMaxBytes);
    if (!read.error.isEmpty())
        return false;
    const QByteArray &current = read.content;
    const QByteArray updated = edit(current);
    if (updated == current)
        return true;
    // The lock is held until the new file has the name, so the next writer reads what we wrote.
    return replaceWith(encoded, st, updated);
}
