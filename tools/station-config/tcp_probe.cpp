/*
 * Checks whether a host and port accept TCP connections. tcpProbe resolves the name with
 * getaddrinfo, and tryAddress then attempts a non-blocking connect to each address in turn until
 * one succeeds. Nothing is sent, and each socket is closed as soon as its outcome is known.
 */
#include "tcp_probe.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// "" when one address of the name answers; else the reason of the last one tried.
QString tryAddress(const addrinfo *address, int timeoutMillis)
{
    const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address->ai_protocol);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    QString reason;
    // The socket is non-blocking, so connect usually returns EINPROGRESS. POLLOUT then signals
    // that the attempt finished, and SO_ERROR tells whether it succeeded.
    if (::connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
        } else {
            pollfd waiting{fd, POLLOUT, 0};
            const int ready = ::poll(&waiting, 1, timeoutMillis);
            int error = 0;
            socklen_t size = sizeof error;
            if (ready == 0)
                reason = QStringLiteral("no answer within %1 s").arg(timeoutMillis / 1000);
            else if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                reason = QString::fromLocal8Bit(std::strerror(errno));
            else if (error != 0)
                reason = QString::fromLocal8Bit(std::strerror(error));
        }
    }
    ::close(fd);
    return reason;
}

} // namespace

QString tcpProbe(const QString &host, int port, int timeoutMillis)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray name = host.toLocal8Bit();
    const QByteArray service = QByteArray::number(port);
    const int lookup = ::getaddrinfo(name.constData(), service.constData(), &hints, &found);
    if (lookup != 0)
        return QStringLiteral("the name is not found (%1)").arg(QString::fromLocal8Bit(::gai_strerror(lookup)));
    QString reason;
    // Each address gets the full timeout. reason keeps the last failure, and it is empty once one
    // address connects.
    for (const addrinfo *address = found; address; address = address->ai_next) {
        reason = tryAddress(address, timeoutMillis);
        if (reason.isEmpty())
            break;
    }
    ::freeaddrinfo(found);
    return reason;
}
