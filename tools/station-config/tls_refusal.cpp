#include "tls_refusal.h"

#include "db/bounded_file_read.h"
#include "db/sql_server_address.h"

#include <QStringList>

namespace {

// As long as the check waits for the server to answer on its port.
constexpr int kOfferTimeoutMillis = 5000;

// The cipher suites of old servers that GnuTLS never offers.
QString obsoleteCipherName(quint16 suite)
{
    switch (suite) {
    case 0x000a:
        return QStringLiteral("TLS_RSA_WITH_3DES_EDE_CBC_SHA");
    case 0x0005:
        return QStringLiteral("TLS_RSA_WITH_RC4_128_SHA");
    case 0x0004:
        return QStringLiteral("TLS_RSA_WITH_RC4_128_MD5");
    default:
        return QString();
    }
}

// The settings of GnuTLS's configuration file as "key=value", comments and blanks dropped.
QStringList gnuTlsSettings(const QByteArray &config)
{
    QStringList settings;
    for (QString line : QString::fromUtf8(config).split(QLatin1Char('\n'))) {
        line = line.section(QLatin1Char('#'), 0, 0);
        if (line.contains(QLatin1Char('=')))
            settings << line.section(QLatin1Char('='), 0, 0).trimmed().toLower() + QLatin1Char('=')
                            + line.section(QLatin1Char('='), 1).trimmed().toLower();
    }
    return settings;
}

bool isAllowlist(const QByteArray &config)
{
    return gnuTlsSettings(config).contains(QStringLiteral("override-mode=allowlist"));
}

} // namespace

bool gnuTlsConfigRefuses(const QByteArray &config, const QString &version)
{
    const QStringList settings = gnuTlsSettings(config);
    if (isAllowlist(config))
        return !settings.contains(QStringLiteral("enabled-version=") + version);
    return settings.contains(QStringLiteral("disabled-version=") + version);
}

QString gnuTlsConfigPath()
{
    const QString fromEnvironment = qEnvironmentVariable("GNUTLS_SYSTEM_PRIORITY_FILE");
    return fromEnvironment.isEmpty() ? QStringLiteral("/etc/gnutls/config") : fromEnvironment;
}

QString tlsRefusalLine(const TlsOffer &offer, const QString &configPath, const QByteArray &config)
{
    if (offer.outcome != TlsOffer::Outcome::Offered)
        return QString();
    const QString version = tlsVersionName(offer.version);
    const QString cipher = obsoleteCipherName(offer.cipherSuite);
    if (!cipher.isEmpty()) {
        return QStringLiteral("TLS: the server offers %1 with the cipher %2 at best, which this machine's TLS library "
                              "(GnuTLS, as FreeTDS uses it) refuses; FreeTDS has no setting that allows it: the "
                              "server needs an AES cipher (TLS 1.2)")
            .arg(version, cipher);
    }
    const QString configName = QStringLiteral("tls1.%1").arg(offer.version - 0x0301);
    if (offer.version >= 0x0303 || !gnuTlsConfigRefuses(config, configName))
        return QString();
    const QString change = isAllowlist(config)
                               ? QStringLiteral("with the line \"enabled-version = %1\" added").arg(configName)
                               : QStringLiteral("without the line \"disabled-version = %1\"").arg(configName);
    return QStringLiteral("TLS: the server offers %1 at most, which this machine's TLS library (GnuTLS, as FreeTDS "
                          "uses it) refuses: %2 disables it for every program. For this station alone, start it with "
                          "GNUTLS_SYSTEM_PRIORITY_FILE naming a copy of that file %3 (see the README); better, give "
                          "the server TLS 1.2")
        .arg(version, configPath, change);
}

QString explainTlsRefusal(const QString &serverField)
{
    const SqlServerAddress address = parseSqlServerAddress(serverField);
    if (!address.ok)
        return QString();
    const TlsOffer offer = probeTlsOffer(address.host, address.port, kOfferTimeoutMillis);
    const QString path = gnuTlsConfigPath();
    // Read as the station's shared files are: a file that is no configuration counts as none.
    const QByteArray config = ReadRegularFile(path, kSharedConfigMaxBytes).content;
    return tlsRefusalLine(offer, path, config);
}
