#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The server's certificate judged as FreeTDS judges it through GnuTLS when FreeTDS's entry for
// the server names a ca file: signed by a certificate of that file ("system": the system's
// trusted authorities), then, unless "check certificate hostname = no", naming the host the
// station connects to.
struct CertificateVerdict {
    enum class Outcome {
        Accepted,
        CaFileUnreadable, // the ca file holds no certificate GnuTLS can read
        NotTrusted,
        OtherHost,
        NoCertificate, // the server presented none that could be read
    };
    Outcome outcome = Outcome::NoCertificate;
    QString subject; // the server certificate's common name
    QString issuer;  // its issuer's common name
    QString names;   // the names it holds (DNS names, else the common name), ", " between
    QString reason;  // GnuTLS's words for why it is not trusted
};

// chain: DER, the server's own certificate first.
CertificateVerdict judgeServerCertificate(const QList<QByteArray> &chain, const QString &caFile, bool checkHostname,
                                          const QString &host);
