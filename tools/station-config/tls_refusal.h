#pragma once

#include "tls_offer.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Why FreeTDS could not encrypt a login, for `station-config check` after a failed connection.
// Debian's FreeTDS encrypts with GnuTLS, which speaks TLS 1.0 to 1.2 unless the machine's GnuTLS
// configuration file disables a version for every program; it never offers 3DES or RC4.

// Whether GnuTLS's configuration file text disables the version ("tls1.0"): a
// "disabled-version" line, or an allowlist without an "enabled-version" line for it.
bool gnuTlsConfigRefuses(const QByteArray &config, const QString &version);

// The file GnuTLS reads: $GNUTLS_SYSTEM_PRIORITY_FILE, else /etc/gnutls/config.
QString gnuTlsConfigPath();

// One line naming what the server offered, that this machine's TLS library refuses it and the
// remedy; "" when the offer is nothing this machine refuses (the failure lies elsewhere).
QString tlsRefusalLine(const TlsOffer &offer, const QString &configPath, const QByteArray &config);

// What FreeTDS's entry for the server demands of TLS, where the station connects through it.
struct FreeTdsTlsDemands {
    QString confPath;
    QString host;
    QString encryption = QStringLiteral("request"); // FreeTDS's default
    QString caFile;                                 // "": the certificate is not checked
    bool checkHostname = true;
};

// The demands of the entry for host in the FreeTDS configuration at confPath; nothing when the
// station would not connect through it (FreeTdsConfLeadsTo).
std::optional<FreeTdsTlsDemands> freeTdsTlsDemands(const QString &confPath, const QString &host);

// One line naming what of the entry's demands the server fails and the remedy: no encryption
// where it is required, a ca file that cannot be read, a certificate not trusted or naming
// another host; "" when it fails none.
QString entryRefusalLine(const TlsOffer &offer, const FreeTdsTlsDemands &demands);

// Asks the SQL Server of the site configuration's server field ("host" or "host,port") what it
// offers (probeTlsOffer) and reads the GnuTLS configuration and FreeTDS's entry for the server:
// tlsRefusalLine for them, else entryRefusalLine.
QString explainTlsRefusal(const QString &serverField);
