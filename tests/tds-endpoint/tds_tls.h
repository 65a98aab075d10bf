#pragma once

#include "wire/tds_prelogin.h"
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// TLS as SQL Server does it inside TDS 7.x. The PRELOGIN answer carries the server's encryption
// setting; when client and server agree on encryption, the TLS handshake records travel as the
// payload of PRELOGIN (0x12) packets, and then either the LOGIN7 message alone is encrypted
// (the server's setting "off", SQL Server's default: its answer to the login is in clear again)
// or the whole session is (the server set to force encryption, or a client that asks for it).
// TLS records then go on the socket bare, each one holding TDS packets.
namespace tds {

using prelogin::kEncryptNotSupported;
using prelogin::kEncryptOff;
using prelogin::kEncryptOn;
using prelogin::kEncryptRequired;

// How the endpoint answers: its encryption setting and the TLS versions it offers.
struct TlsSettings {
    quint8 encryption = kEncryptNotSupported;
    // A GnuTLS priority string: by default what SQL Server speaks inside TDS 7.x (TLS 1.2 at
    // most; TLS 1.3 comes only with TDS 8.0); "--tls-version 1.0" offers TLS 1.0 alone, as an
    // old server does.
    QString priority = QStringLiteral("NORMAL:-VERS-TLS1.3");
    // The self-made certificate's name (CN and DNS name), and where its PEM is written so that a
    // client can be told to trust it ("" : nowhere).
    QString certificateName = QStringLiteral("localhost");
    QString certificateFile;
    // Every byte clients send, as it arrives on the socket, appended here ("" : nowhere), so
    // that a test can look for what travels in clear.
    QString captureFile;
};

// The endpoint's TLS options: "--encryption off|on|required|not-supported" (not-supported, the
// default, is how the endpoint answered before it spoke TLS), "--tls-version 1.0|1.1|1.2" (that
// version alone), "--certificate FILE" (where the certificate's PEM goes), "--capture FILE"
// (every byte the clients send). False for another option or value.
bool setTlsOption(TlsSettings &settings, const QString &option, const QString &value);
// Usage text of these options.
inline constexpr const char *kTlsOptionsUsage =
    "[--encryption off|on|required|not-supported] [--tls-version 1.0|1.1|1.2] [--certificate FILE]\n"
    "       [--capture FILE]";

// The key and certificate every session of one endpoint presents, made once at start-up.
class TlsCredentials {
public:
    ~TlsCredentials();
    // False with *error when GnuTLS cannot make them or the PEM file cannot be written.
    bool make(const TlsSettings &settings, QString *error);
    void *handle() const { return credentials_; }

private:
    void *credentials_ = nullptr;
};

// One connection's TLS layer between the socket and the TDS packets. Until the PRELOGIN answer
// agrees on encryption it passes bytes through unchanged.
class TlsChannel {
public:
    using Sink = std::function<void(const QByteArray &)>;
    using Log = std::function<void(const QString &)>;
    // toSocket writes bytes on the connection as they are.
    TlsChannel(const TlsSettings &settings, const TlsCredentials &credentials, Sink toSocket, Log log);
    ~TlsChannel();
    TlsChannel(const TlsChannel &) = delete;
    TlsChannel &operator=(const TlsChannel &) = delete;

    // The encryption value for the PRELOGIN answer to a client that sent `client`, and whether
    // the handshake follows. A client that cannot encrypt while the server requires it is
    // turned away: false, and the connection is to be closed.
    bool answerPrelogin(quint8 client, quint8 *answer);
    // After the PRELOGIN answer has been written: the handshake begins when it was agreed.
    void afterPreloginAnswer();

    // Bytes read from the socket; returns the clear TDS bytes among them (none while the
    // handshake runs). failed() tells a handshake or record the TLS library refused.
    QByteArray received(const QByteArray &raw);
    // Writes TDS bytes, encrypted while the session is.
    void send(const QByteArray &tdsBytes);
    bool failed() const { return failed_; }

private:
    enum class State { Clear, AwaitingHandshake, Handshake, Encrypted };
    void handshakeStep();
    void flushHandshake();
    QByteArray decrypt();

    const TlsSettings &settings_;
    const TlsCredentials &credentials_;
    Sink toSocket_;
    Log log_;
    State state_ = State::Clear;
    bool loginOnly_ = false;
    bool agreed_ = false;
    bool failed_ = false;
    void *session_ = nullptr;
    QByteArray packetBuffer_; // TDS packets carrying the handshake, not yet whole
    QByteArray tlsIn_;        // TLS bytes for the library to read
    QByteArray tlsOut_;       // TLS bytes the library wrote
    friend struct TlsTransport;
};

} // namespace tds
