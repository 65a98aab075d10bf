#include "app/instance_lock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock is opened read-only: flock needs no more, and a file made by another user (who may
// have a strict umask) stays openable because it is made readable for everyone. O_NOFOLLOW and
// O_NONBLOCK keep a link or a FIFO planted in the shared folder from redirecting or hanging us.
int openLockFile(const QByteArray &path)
{
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.constData(), kFlags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        // Existing files are never opened with O_CREAT: in a sticky shared folder the kernel may
        // refuse that for a file another user owns.
        fd = ::open(path.constData(), kFlags | O_CREAT | O_EXCL, 0444);
        if (fd >= 0) {
            ::fchmod(fd, 0444);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool isRegularFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

InstanceLock::Outcome InstanceLock::take()
{
    if (fd_ >= 0)
        return Outcome::Held;
    const int fd = openLockFile(QFile::encodeName(path_));
    if (fd < 0)
        return Outcome::Unavailable;
    if (!isRegularFile(fd)) {
        ::close(fd);
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Outcome::Busy : Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Held;
}

QString InstanceLock::defaultPath()
{
    // /run/lock is the machine's folder for such locks (/var/lock leads there on Debian); /tmp
    // only where neither exists.
    QString folder = QStringLiteral("/tmp");
    for (const QString &candidate : {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")}) {
        if (QFileInfo(candidate).isDir()) {
            folder = candidate;
            break;
        }
    }
    return folder + QStringLiteral("/roll-inspection-station.lock");
}
