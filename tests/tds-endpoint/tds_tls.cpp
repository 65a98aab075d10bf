/*
 * Adds optional TLS, through GnuTLS, to a TDS connection. TlsCredentials makes a self-signed RSA
 * certificate and key. Each connection's TlsChannel decides in answerPrelogin whether to encrypt
 * and starts a non-blocking server session in afterPreloginAnswer. It then filters bytes both
 * ways: received turns socket bytes into clear TDS bytes, and send turns TDS bytes into socket
 * bytes. GnuTLS never touches the socket: TlsTransport moves its records through the channel's
 * tlsIn_ and tlsOut_, and during the handshake those records travel inside PRELOGIN packets.
 */
#include "tds_tls.h"

#include "tds_wire.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

namespace tds {

namespace {

// Handshake packets go out in the packet size every client accepts before the login.
constexpr int kHandshakePacketSize = 4096;

gnutls_session_t sessionOf(void *p)
{
    return static_cast<gnutls_session_t>(p);
}

QString gnutlsText(int code)
{
    return QString::fromUtf8(gnutls_strerror(code));
}

} // namespace

// The library reads and writes through the channel's buffers; the socket is Qt's.
struct TlsTransport {
    // Hands GnuTLS up to size bytes of what received buffered. With nothing buffered it sets
    // EAGAIN and returns -1, which GnuTLS reports as GNUTLS_E_AGAIN, so the handshake or read
    // waits for the next received call.
    static ssize_t pull(gnutls_transport_ptr_t p, void *data, size_t size)
    {
        auto *channel = static_cast<TlsChannel *>(p);
        if (channel->tlsIn_.isEmpty()) {
            gnutls_transport_set_errno(sessionOf(channel->session_), EAGAIN);
            return -1;
        }
        const auto n = static_cast<qsizetype>(qMin<size_t>(size, static_cast<size_t>(channel->tlsIn_.size())));
        std::memcpy(data, channel->tlsIn_.constData(), static_cast<size_t>(n));
        channel->tlsIn_.remove(0, n);
        return n;
    }
    // Takes every byte at once into tlsOut_; flushHandshake or send later moves them to the
    // socket.
    static ssize_t push(gnutls_transport_ptr_t p, const void *data, size_t size)
    {
        static_cast<TlsChannel *>(p)->tlsOut_.append(static_cast<const char *>(data), static_cast<qsizetype>(size));
        return static_cast<ssize_t>(size);
    }
};

// Returns false for an unknown option or an unaccepted value, leaving settings unchanged.
bool setTlsOption(TlsSettings &settings, const QString &option, const QString &value)
{
    if (option == QLatin1String("--certificate") || option == QLatin1String("--capture")) {
        (option == QLatin1String("--capture") ? settings.captureFile : settings.certificateFile) = value;
        return true;
    }
    if (option == QLatin1String("--tls-version")) {
        if (value != QLatin1String("1.0") && value != QLatin1String("1.1") && value != QLatin1String("1.2"))
            return false;
        // "1.2" gives NORMAL:-VERS-ALL:+VERS-TLS1.2: every version is removed and only the named
        // one put back.
        settings.priority = QStringLiteral("NORMAL:-VERS-ALL:+VERS-TLS") + value;
        return true;
    }
    if (option != QLatin1String("--encryption"))
        return false;
    const struct {
        const char *name;
        quint8 encryption;
    } names[] = {{"off", kEncryptOff},
                 {"on", kEncryptOn},
                 {"required", kEncryptRequired},
                 {"not-supported", kEncryptNotSupported}};
    for (const auto &n : names) {
        if (value == QLatin1String(n.name)) {
            settings.encryption = n.encryption;
            return true;
        }
    }
    return false;
}

TlsCredentials::~TlsCredentials()
{
    if (credentials_)
        gnutls_certificate_free_credentials(static_cast<gnutls_certificate_credentials_t>(credentials_));
}

bool TlsCredentials::make(const TlsSettings &settings, QString *error)
{
    gnutls_x509_privkey_t key = nullptr;
    gnutls_x509_crt_t crt = nullptr;
    gnutls_certificate_credentials_t credentials = nullptr;
    const QByteArray name = settings.certificateName.toUtf8();
    // Shifted right by one so the top bit is clear and the 8-byte serial stays a positive number.
    const auto serial = QRandomGenerator::global()->generate64() >> 1;
    const std::time_t now = std::time(nullptr);
    // step names the stage reached, for the error message. Each call below runs only while rc
    // shows no error, so the first failure skips the rest.
    const char *step = "key";
    // Self-signed, as the certificate SQL Server makes for itself when none is installed.
    int rc = gnutls_x509_privkey_init(&key);
    if (rc >= 0)
        rc = gnutls_x509_privkey_generate(key, GNUTLS_PK_RSA, 2048, 0);
    if (rc >= 0) {
        step = "certificate";
        rc = gnutls_x509_crt_init(&crt);
    }
    if (rc >= 0)
        rc = gnutls_x509_crt_set_version(crt, 3);
    if (rc >= 0)
        rc = gnutls_x509_crt_set_serial(crt, &serial, sizeof serial);
    // Valid from a day before now until a year after.
    if (rc >= 0)
        rc = gnutls_x509_crt_set_activation_time(crt, now - 24 * 3600);
    if (rc >= 0)
        rc = gnutls_x509_crt_set_expiration_time(crt, now + 365 * 24 * 3600);
    if (rc >= 0)
        rc = gnutls_x509_crt_set_dn_by_oid(crt, GNUTLS_OID_X520_COMMON_NAME, 0, name.constData(),
                                           static_cast<unsigned>(name.size()));
    if (rc >= 0)
        rc = gnutls_x509_crt_set_subject_alt_name(crt, GNUTLS_SAN_DNSNAME, name.constData(),
                                                  static_cast<unsigned>(name.size()), GNUTLS_FSAN_SET);
    if (rc >= 0)
        rc = gnutls_x509_crt_set_key(crt, key);
    if (rc >= 0)
        rc = gnutls_x509_crt_set_basic_constraints(crt, 0, -1);
    if (rc >= 0)
        rc = gnutls_x509_crt_set_key_usage(crt, GNUTLS_KEY_DIGITAL_SIGNATURE | GNUTLS_KEY_KEY_ENCIPHERMENT);
    if (rc >= 0)
        rc = gnutls_x509_crt_set_key_purpose_oid(crt, GNUTLS_KP_TLS_WWW_SERVER, 0);
    // Signed with its own key, so issuer and subject are the same certificate.
    if (rc >= 0)
        rc = gnutls_x509_crt_sign2(crt, crt, key, GNUTLS_DIG_SHA256, 0);
    if (rc >= 0) {
        step = "credentials";
        rc = gnutls_certificate_allocate_credentials(&credentials);
    }
    if (rc >= 0)
        rc = gnutls_certificate_set_x509_key(credentials, &crt, 1, key);
    QByteArray pem;
    // A PEM copy is made only when a certificate file is asked for.
    if (rc >= 0 && !settings.certificateFile.isEmpty()) {
        step = "PEM";
        gnutls_datum_t out{};
        rc = gnutls_x509_crt_export2(crt, GNUTLS_X509_FMT_PEM, &out);
        if (rc >= 0) {
            pem = QByteArray(reinterpret_cast<const char *>(out.data), static_cast<qsizetype>(out.size));
            gnutls_free(out.data);
        }
    }
    // Released on both paths. On failure the credentials are freed too, and the error names the
    // step with GnuTLS's text.
    if (crt)
        gnutls_x509_crt_deinit(crt);
    if (key)
        gnutls_x509_privkey_deinit(key);
    if (rc < 0) {
        if (credentials)
            gnutls_certificate_free_credentials(credentials);
        *error = QStringLiteral("cannot make the TLS %1: %2").arg(QLatin1String(step), gnutlsText(rc));
        return false;
    }
    credentials_ = credentials;
    // The file is written after credentials_ is set, so a write failure returns false with the
    // credentials already in place.
    if (!settings.certificateFile.isEmpty()) {
        QFile file(settings.certificateFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pem) != pem.size()) {
            *error = QStringLiteral("cannot write %1: %2").arg(settings.certificateFile, file.errorString());
            return false;
        }
    }
    return true;
}

TlsChannel::TlsChannel(const TlsSettings &settings, const TlsCredentials &credentials, Sink toSocket, Log log)
    : settings_(settings), credentials_(credentials), toSocket_(std::move(toSocket)), log_(std::move(log))
{
}

TlsChannel::~TlsChannel()
{
    if (session_)
        gnutls_deinit(sessionOf(session_));
}

bool TlsChannel::answerPrelogin(quint8 client, quint8 *answer)
{
    const quint8 server = settings_.encryption;
    *answer = server;
    // Without credentials, encryption is never offered, whatever the settings.
    if (server == kEncryptNotSupported || !credentials_.handle()) {
        *answer = kEncryptNotSupported;
        return true;
    }
    // [MS-TDS] 2.2.6.5: a client that cannot encrypt gets no encryption from a server whose
    // setting is off, and is turned away by one that requires it.
    if (client == kEncryptNotSupported) {
        *answer = kEncryptNotSupported;
        return server == kEncryptOff;
    }
    // A client that asks for encryption gets the whole session encrypted, whatever the setting.
    if (client == kEncryptOn && server == kEncryptOff)
        *answer = kEncryptOn;
    // Otherwise the answer stays the server's setting. A client sending off to a server set to off
    // gets off, which loginOnly_ turns into encrypting the login alone; a server set to required
    // answers required.
    agreed_ = true;
    loginOnly_ = *answer == kEncryptOff;
    return true;
}

void TlsChannel::afterPreloginAnswer()
{
    // Acts once: only after an agreement, and only while the channel is still clear.
    if (!agreed_ || state_ != State::Clear)
        return;
    gnutls_session_t session = nullptr;
    const QByteArray priority = settings_.priority.toLatin1();
    int rc = gnutls_init(&session, GNUTLS_SERVER | GNUTLS_NONBLOCK | GNUTLS_NO_TICKETS);
    if (rc >= 0) {
        // Stored at once so the destructor frees it even if a later step fails.
        session_ = session;
        rc = gnutls_priority_set_direct(session, priority.constData(), nullptr);
    }
    if (rc >= 0)
        rc = gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials_.handle());
    if (rc < 0) {
        log_(QStringLiteral("tls: cannot begin: ") + gnutlsText(rc));
        // failed_ makes received return nothing from now on.
        failed_ = true;
        return;
    }
    // GnuTLS reads and writes through this channel's buffers via TlsTransport.
    gnutls_transport_set_ptr(session, this);
    gnutls_transport_set_pull_function(session, &TlsTransport::pull);
    gnutls_transport_set_push_function(session, &TlsTransport::push);
    state_ = State::Handshake;
    log_(loginOnly_ ? QStringLiteral("tls: handshake for the login alone")
                    : QStringLiteral("tls: handshake for the whole session"));
}

QByteArray TlsChannel::received(const QByteArray &raw)
{
    // Every chunk is appended raw to the capture file as it came off the socket, before any
    // decryption.
    if (!settings_.captureFile.isEmpty()) {
        QFile capture(settings_.captureFile);
        if (capture.open(QIODevice::WriteOnly | QIODevice::Append))
            capture.write(raw);
    }
    if (failed_)
        return QByteArray();
    if (state_ == State::Clear)
        return raw;
    if (state_ == State::Encrypted) {
        tlsIn_.append(raw);
        return decrypt();
    }
    // The handshake's records arrive as the payload of PRELOGIN packets.
    packetBuffer_.append(raw);
    // A PRELOGIN packet's length is the big-endian value in header bytes 2 and 3, and its payload
    // after the header goes to tlsIn_. A partial packet stays buffered, so a chunk holding one
    // whole packet and part of another passes the first and keeps the rest.
    while (packetBuffer_.size() >= kHeaderSize) {
        const int length = (static_cast<quint8>(packetBuffer_[2]) << 8) | static_cast<quint8>(packetBuffer_[3]);
        // Any other packet type, or a length too short to hold the header, ends TLS for the
        // connection.
        if (static_cast<quint8>(packetBuffer_[0]) != kPrelogin || length < kHeaderSize) {
            log_(QStringLiteral("tls: a packet of type %1 during the handshake")
                     .arg(static_cast<quint8>(packetBuffer_[0])));
            failed_ = true;
            return QByteArray();
        }
        if (packetBuffer_.size() < length)
            break;
        tlsIn_.append(packetBuffer_.mid(kHeaderSize, length - kHeaderSize));
        packetBuffer_.remove(0, length);
    }
    // Called even when no whole packet arrived; GnuTLS then finds tlsIn_ empty and waits.
    handshakeStep();
    if (state_ != State::Encrypted || failed_)
        return QByteArray();
    // What followed the last handshake packet is already TLS records.
    tlsIn_.append(packetBuffer_);
    packetBuffer_.clear();
    // Decrypted in this same call, so data that came with the handshake's last packet is not held
    // back.
    return decrypt();
}

void TlsChannel::handshakeStep()
{
    const int rc = gnutls_handshake(sessionOf(session_));
    // Each call advances the handshake as far as buffered input allows. Whatever GnuTLS wrote goes
    // out at once, wrapped in PRELOGIN packets.
    flushHandshake();
    if (rc == GNUTLS_E_AGAIN || rc == GNUTLS_E_INTERRUPTED)
        return;
    if (rc < 0) {
        log_(QStringLiteral("tls: handshake refused: ") + gnutlsText(rc));
        // The alert is flushed like any handshake output, so the client receives it before the
        // channel fails.
        gnutls_alert_send_appropriate(sessionOf(session_), rc);
        flushHandshake();
        failed_ = true;
        return;
    }
    char *description = gnutls_session_get_desc(sessionOf(session_));
    log_(QStringLiteral("tls: handshake done: ") + QString::fromUtf8(description));
    gnutls_free(description);
    // From here on, received decrypts and send encrypts.
    state_ = State::Encrypted;
}

void TlsChannel::flushHandshake()
{
    if (tlsOut_.isEmpty())
        return;
    toSocket_(packets(kPrelogin, tlsOut_, kHandshakePacketSize));
    tlsOut_.clear();
}

QByteArray TlsChannel::decrypt()
{
    QByteArray clear;
    char buffer[16384];
    // Reads records until GnuTLS has no complete one left. A return of 0, when the client closes
    // TLS, or an error marks the channel failed, but clear bytes already read are still returned.
    for (;;) {
        const ssize_t n = gnutls_record_recv(sessionOf(session_), buffer, sizeof buffer);
        if (n > 0) {
            clear.append(buffer, static_cast<qsizetype>(n));
            continue;
        }
        if (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED)
            break;
        if (n < 0)
            log_(QStringLiteral("tls: record refused: ") + gnutlsText(static_cast<int>(n)));
        failed_ = true; // an error, or the client closed TLS
        break;
    }
    return clear;
}

void TlsChannel::send(const QByteArray &tdsBytes)
{
    // With the login alone encrypted, the server's answer to it is in clear, and so is all that
    // follows.
    if (state_ == State::Encrypted && loginOnly_) {
        // Back in Clear, received also passes all later input through unchanged.
        state_ = State::Clear;
        log_(QStringLiteral("tls: login done, the session goes on in clear"));
    }
    if (state_ != State::Encrypted) {
        toSocket_(tdsBytes);
        return;
    }
    // gnutls_record_send may take only part of the buffer, so the loop sends the rest from at.
    qsizetype at = 0;
    while (at < tdsBytes.size()) {
        const ssize_t n = gnutls_record_send(sessionOf(session_), tdsBytes.constData() + at,
                                             static_cast<size_t>(tdsBytes.size() - at));
        // The push function never blocks, so any failure here is final.
        if (n < 0) {
            log_(QStringLiteral("tls: cannot send: ") + gnutlsText(static_cast<int>(n)));
            failed_ = true;
            break;
        }
        at += n;
    }
    // After the handshake, records go to the socket as they are, not wrapped in PRELOGIN packets;
    // after a failure, what was already encrypted still goes out.
    toSocket_(tlsOut_);
    tlsOut_.clear();
}

} // namespace tds
