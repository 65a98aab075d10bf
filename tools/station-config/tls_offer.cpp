/*
 * Learns what TLS a SQL Server would negotiate, using only sockets and hand-built bytes.
 * probeTlsOffer connects and sends prelogin(), then reads the reply with readMessage. Unless the
 * server says it does not encrypt, it next sends clientHello() wrapped in a PRELOGIN packet. The
 * server's TLS records, joined from their TDS packets, go to readServerHello, which takes out the
 * version and cipher and, through handshakeStream and certificatesOf, the certificate list. One
 * deadline covers the connect and both reads.
 */
#include "tls_offer.h"

#include "wire/tds_prelogin.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace wire = tds::prelogin;
constexpr int kTdsHeader = wire::kPacketHeaderSize;
constexpr quint8 kTlsHandshake = 0x16;
constexpr quint8 kTlsAlert = 0x15;
constexpr quint8 kServerHello = 0x02;

// Writes big-endian, as the TDS and TLS length fields are. Only the low 16 bits of v are kept, so
// 65541 is written as 00 05.
void put16(QByteArray &out, int v)
{
    out.append(static_cast<char>((v >> 8) & 0xFF)).append(static_cast<char>(v & 0xFF));
}

QByteArray withLength16(const QByteArray &body)
{
    QByteArray out;
    put16(out, static_cast<int>(body.size()));
    return out + body;
}

// A TLS extension is a 16-bit type, a 16-bit body length, then the body; e.g. extension(0x0017,
// {}) gives 00 17 00 00.
QByteArray extension(int type, const QByteArray &body)
{
    QByteArray out;
    put16(out, type);
    return out + withLength16(body);
}

QByteArray list16(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        put16(out, v);
    return out;
}

// The length field counts the header too, so an 18-byte payload is sent with a length of 18 +
// kTdsHeader. Each message here is a single packet.
QByteArray tdsPacket(quint8 type, const QByteArray &payload)
{
    QByteArray out;
    out.append(static_cast<char>(type)).append(static_cast<char>(wire::kEndOfMessage));
    put16(out, static_cast<int>(payload.size()) + kTdsHeader);
    out.append(QByteArray("\0\0\x01\0", 4)); // process id, packet 1, window
    return out + payload;
}

QByteArray prelogin()
{
    // VERSION (6 bytes) and ENCRYPTION (1 byte) after the two 5-byte entries and the terminator.
    constexpr char kValuesAt = 2 * wire::kOptionEntrySize + 1;
    QByteArray out;
    // Each entry is a token, a 16-bit offset and a 16-bit length. With 5-byte entries kValuesAt is
    // 11, so VERSION's 6 bytes start at 11 and ENCRYPTION's byte at 17. The offsets fit in one
    // byte, so their high byte is written as 0.
    out.append(static_cast<char>(wire::kVersion)).append('\0').append(kValuesAt).append('\0').append('\x06');
    out.append(static_cast<char>(wire::kEncryption))
        .append('\0')
        .append(static_cast<char>(kValuesAt + 6))
        .append('\0')
        .append('\x01');
    out.append(static_cast<char>(wire::kTerminator));
    out.append(QByteArray("\x09\x00\x00\x00\x00\x00", 6));
    out.append(static_cast<char>(wire::kEncryptOff)); // "if available", as FreeTDS asks by default
    return tdsPacket(wire::kPacketType, out);
}

// A hello as a current client sends it, but also offering what old servers speak.
QByteArray clientHello()
{
    QByteArray body("\x03\x03", 2); // up to TLS 1.2: SQL Server speaks no TLS 1.3 in TDS 7.x
    // 32 random bytes, made from eight 4-byte values; no key is derived from them, since the
    // connection ends at the server's hello.
    for (int i = 0; i < 8; ++i) {
        const quint32 r = QRandomGenerator::global()->generate();
        body.append(reinterpret_cast<const char *>(&r), 4);
    }
    body.append('\0'); // no session to resume
    // The list includes 0x000a, 0x0005 and 0x0004, the suites that obsoleteCipherName in
    // tls_refusal.cpp names, so a server limited to those can still pick one and show it.
    body += withLength16(list16({0xc02f, 0xc030, 0xc02b, 0xc02c, 0xc013, 0xc014, 0xc009, 0xc00a, 0x009c, 0x009d, 0x002f,
                                 0x0035, 0x000a, 0x0005, 0x0004, 0x00ff}));
    body.append(QByteArray("\x01\x00", 2)); // no compression
    QByteArray extensions;
    extensions += extension(0x000a, withLength16(list16({0x001d, 0x0017, 0x0018, 0x0019}))); // groups
    extensions += extension(0x000b, QByteArray("\x01\x00", 2));                              // uncompressed points
    extensions += extension(0x000d, withLength16(list16({0x0804, 0x0805, 0x0806, 0x0401, 0x0501, 0x0601, 0x0403, 0x0503,
                                                         0x0201, 0x0203}))); // signatures
    extensions += extension(0x0017, QByteArray());                           // extended master secret
    body += withLength16(extensions);
    // Handshake type 1 takes a 24-bit length, and the zero byte is its high byte, so the body must
    // stay under 64 KiB.
    QByteArray handshake(1, static_cast<char>(0x01));
    handshake.append(static_cast<char>(0)).append(withLength16(body));
    QByteArray record(1, static_cast<char>(kTlsHandshake));
    record.append(QByteArray("\x03\x01", 2)).append(withLength16(handshake));
    return tdsPacket(wire::kPacketType, record);
}

int connectTo(const QString &host, int port, const QDeadlineTimer &deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toLocal8Bit().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries each address until one connects. All of them share the one deadline, so later
    // addresses get only the time that is left. Returns -1 when the name does not resolve or no
    // address connects.
    for (const addrinfo *a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        const bool connected =
            ::connect(fd, a->ai_addr, a->ai_addrlen) == 0
            || (errno == EINPROGRESS && ::poll(&waiting, 1, static_cast<int>(deadline.remainingTime())) == 1
                && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0);
        if (!connected) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        // MSG_NOSIGNAL keeps a connection the peer has closed from raising SIGPIPE. On EAGAIN or
        // EINTR it waits up to 100 ms for room, then tries again.
        const ssize_t n = ::send(fd, bytes.constData() + at, static_cast<size_t>(bytes.size() - at), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n < 0) {
            pollfd waiting{fd, POLLOUT, 0};
            ::poll(&waiting, 1, 100);
            continue;
        }
        at += n;
    }
    return true;
}

// The payload of one TDS message, its packets joined; "" when none came in time.
QByteArray readMessage(int fd, const QDeadlineTimer &deadline)
{
    QByteArray raw;
    QByteArray payload;
    for (;;) {
        // Takes each complete packet off raw. Bytes 2-3 give its length including the header, and
        // bit 0 of byte 1 marks the last packet. E.g. packets with status 0 then 1 yield one
        // payload holding both bodies, while a partial packet waits for more bytes.
        while (raw.size() >= kTdsHeader) {
            const int length = (static_cast<quint8>(raw[2]) << 8) | static_cast<quint8>(raw[3]);
            if (length < kTdsHeader)
                return QByteArray();
            if (raw.size() < length)
                break;
            const bool last = static_cast<quint8>(raw[1]) & 0x01;
            payload += raw.mid(kTdsHeader, length - kTdsHeader);
            raw.remove(0, length);
            if (last)
                return payload;
        }
        pollfd waiting{fd, POLLIN, 0};
        // A timeout, a poll error or a closed connection returns empty, discarding any payload
        // already joined.
        if (::poll(&waiting, 1, static_cast<int>(deadline.remainingTime())) != 1)
            return QByteArray();
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return QByteArray();
        raw.append(buffer, n);
    }
}

int get24(const QByteArray &bytes, qsizetype at)
{
    return (static_cast<quint8>(bytes[at]) << 16) | (static_cast<quint8>(bytes[at + 1]) << 8)
           | static_cast<quint8>(bytes[at + 2]);
}

// The handshake messages of the records, joined: one message may span records.
QByteArray handshakeStream(const QByteArray &records)
{
    QByteArray stream;
    qsizetype at = 0;
    // Each TLS record has a 5-byte header with its length in bytes 3-4. Joining stops at the first
    // record that is not a handshake or lacks a full header.
    while (at + 5 <= records.size() && static_cast<quint8>(records[at]) == kTlsHandshake) {
        const int length = (static_cast<quint8>(records[at + 3]) << 8) | static_cast<quint8>(records[at + 4]);
        stream += records.mid(at + 5, length);
        at += 5 + length;
    }
    return stream;
}

// The certificate list of the Certificate message (type 11) among the server's first messages.
QList<QByteArray> certificatesOf(const QByteArray &records)
{
    constexpr quint8 kCertificateMessage = 11;
    const QByteArray stream = handshakeStream(records);
    // A handshake message is a type byte plus a 24-bit length, and a message cut short ends the
    // search.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const int length = get24(stream, at + 1);
        if (at + 4 + length > stream.size())
            break;
        if (static_cast<quint8>(stream[at]) == kCertificateMessage) {
            QList<QByteArray> certificates;
            const QByteArray body = stream.mid(at + 4, length);
            // c starts at 3 to skip the list's own 24-bit total. Each entry is a 24-bit length
            // followed by its DER, and a truncated entry ends the list while keeping those before
            // it.
            for (qsizetype c = 3; c + 3 <= body.size();) {
                const int size = get24(body, c);
                if (c + 3 + size > body.size())
                    break;
                certificates << body.mid(c + 3, size);
                c += 3 + size;
            }
            return certificates;
        }
        at += 4 + length;
    }
    return {};
}

} // namespace

TlsOffer readServerHello(const QByteArray &records)
{
    TlsOffer offer;
    if (records.size() < 5)
        return offer;
    const auto type = static_cast<quint8>(records[0]);
    if (type == kTlsAlert) {
        offer.outcome = TlsOffer::Outcome::Refused;
        return offer;
    }
    // Record header (5), handshake header (4), version (2), random (32), session id.
    const int sessionAt = 5 + 4 + 2 + 32;
    if (type != kTlsHandshake || records.size() < sessionAt + 1 || static_cast<quint8>(records[5]) != kServerHello)
        return offer;
    // sessionAt is 43, the position of the session id's length byte. With a 32-byte id the cipher
    // sits at 76, so records must hold at least 78 bytes; shorter or other input leaves the
    // outcome NoAnswer.
    const int cipherAt = sessionAt + 1 + static_cast<quint8>(records[sessionAt]);
    if (records.size() < cipherAt + 2)
        return offer;
    offer.outcome = TlsOffer::Outcome::Offered;
    // The hello's own version field, right after the record and handshake headers, at bytes 9 and
    // 10.
    offer.version = static_cast<quint16>((static_cast<quint8>(records[9]) << 8) | static_cast<quint8>(records[10]));
    offer.cipherSuite = static_cast<quint16>((static_cast<quint8>(records[cipherAt]) << 8)
                                             | static_cast<quint8>(records[cipherAt + 1]));
    offer.certificates = certificatesOf(records);
    return offer;
}

TlsOffer probeTlsOffer(const QString &host, int port, int timeoutMillis)
{
    const QDeadlineTimer deadline(timeoutMillis);
    TlsOffer offer;
    const int fd = connectTo(host, port, deadline);
    if (fd < 0)
        return offer;
    if (sendAll(fd, prelogin())) {
        const QByteArray answer = readMessage(fd, deadline);
        // Only an answer equal to kEncryptNotSupported gives NoEncryption. An empty answer leaves
        // NoAnswer, and any other encryption answer goes on to the hello.
        if (!answer.isEmpty() && wire::encryptionOf(answer) == wire::kEncryptNotSupported)
            offer.outcome = TlsOffer::Outcome::NoEncryption;
        else if (!answer.isEmpty() && sendAll(fd, clientHello()))
            offer = readServerHello(readMessage(fd, deadline));
    }
    ::close(fd);
    return offer;
}

QString tlsVersionName(quint16 version)
{
    // 0x0301 gives "TLS 1.0" and 0x0304 "TLS 1.3"; any other value shows as four hex digits, e.g.
    // "version 0x0200".
    if (version == 0x0300)
        return QStringLiteral("SSL 3.0");
    if (version >= 0x0301 && version <= 0x0304)
        return QStringLiteral("TLS 1.%1").arg(version - 0x0301);
    return QStringLiteral("version 0x%1").arg(version, 4, 16, QLatin1Char('0'));
}
