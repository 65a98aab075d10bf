#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// What a SQL Server offers for TLS, learnt the way FreeTDS starts a login but without a TLS
// library: a PRELOGIN asking for encryption if available, then, inside a PRELOGIN packet, a TLS
// hello offering TLS 1.0 to 1.2 with ciphers old and new. The server's hello names the highest
// version and the cipher it would use. Nothing is logged in; the connection is dropped there.
struct TlsOffer {
    enum class Outcome {
        NoAnswer,     // no connection, or no PRELOGIN answer
        NoEncryption, // the server does not encrypt ("not supported")
        Offered,      // its hello came: version and cipherSuite hold
        Refused,      // it answered the hello with an alert
    };
    Outcome outcome = Outcome::NoAnswer;
    quint16 version = 0; // as on the wire: 0x0301 TLS 1.0 … 0x0303 TLS 1.2
    quint16 cipherSuite = 0;
    // The certificates the server presents (DER), its own first, as they follow its hello in
    // clear up to TLS 1.2; empty when none came with it.
    QList<QByteArray> certificates;
};

TlsOffer probeTlsOffer(const QString &host, int port, int timeoutMillis);

// The server's first TLS record(s) read: its hello, or an alert. Exposed for the tests.
TlsOffer readServerHello(const QByteArray &records);

// "TLS 1.0" for 0x0301.
QString tlsVersionName(quint16 version);
