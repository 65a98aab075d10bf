/*
 * Explains why a TLS login from this machine through FreeTDS would be refused. explainTlsRefusal
 * parses the site's server field and probes the server with probeTlsOffer. It first weighs the
 * offer against this machine's GnuTLS settings with tlsRefusalLine. Only when that finds nothing
 * does it read the FreeTDS entry for the host with freeTdsTlsDemands and compare the offer with
 * its encryption and certificate demands in entryRefusalLine. The result is one explaining line,
 * or empty when nothing explains a refusal.
 */
#include "tls_refusal.h"

#include "certificate_check.h"

#include "db/bounded_file_read.h"
#include "db/freetds_conf.h"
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
    // Sections are not tracked, so a key counts wherever it stands. E.g. "Disabled-Version =
    // TLS1.1 # old" becomes "disabled-version=tls1.1", and a line left without '=' once its
    // comment is cut is dropped.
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
    // In allowlist mode a version is refused unless it is enabled; otherwise it is refused only
    // when disabled. Settings are lower-cased, so version must also be lower case, as in "tls1.0".
    if (isAllowlist(config))
        return !settings.contains(QStringLiteral("enabled-version=") + version);
    return settings.contains(QStringLiteral("disabled-version=") + version);
}

QString gnuTlsConfigPath()
{
    const QString fromEnvironment = qEnvironmentVariable("GNUTLS_SYSTEM_PRIORITY_FILE");
    // An unset variable and an empty one both fall back to the system file.
    return fromEnvironment.isEmpty() ? QStringLiteral("/etc/gnutls/config") : fromEnvironment;
}

QString tlsRefusalLine(const TlsOffer &offer, const QString &configPath, const QByteArray &config)
{
    if (offer.outcome != TlsOffer::Outcome::Offered)
        return QString();
    const QString version = tlsVersionName(offer.version);
    const QString cipher = obsoleteCipherName(offer.cipherSuite);
    // The cipher is checked before the version, so a server choosing an RC4 suite at TLS 1.2 still
    // gets this line.
    if (!cipher.isEmpty()) {
        return QStringLiteral("TLS: the server offers %1 with the cipher %2 at best, which this machine's TLS library "
                              "(GnuTLS, as FreeTDS uses it) refuses; FreeTDS has no setting that allows it: the "
                              "server needs an AES cipher (TLS 1.2)")
            .arg(version, cipher);
    }
    // 0x0301 gives "tls1.0" and 0x0302 "tls1.1", while TLS 1.2 and above are accepted without
    // reading the configuration.
    const QString configName = QStringLiteral("tls1.%1").arg(offer.version - 0x0301);
    if (offer.version >= 0x0303 || !gnuTlsConfigRefuses(config, configName))
        return QString();
    // The advice follows the mode: an allowlist needs the version added, while otherwise its
    // disabling line must be removed.
    const QString change = isAllowlist(config)
                               ? QStringLiteral("with the line \"enabled-version = %1\" added").arg(configName)
                               : QStringLiteral("without the line \"disabled-version = %1\"").arg(configName);
    return QStringLiteral("TLS: the server offers %1 at most, which this machine's TLS library (GnuTLS, as FreeTDS "
                          "uses it) refuses: %2 disables it for every program. For this station alone, start it with "
                          "GNUTLS_SYSTEM_PRIORITY_FILE naming a copy of that file %3 (see the README); better, give "
                          "the server TLS 1.2")
        .arg(version, configPath, change);
}

std::optional<FreeTdsTlsDemands> freeTdsTlsDemands(const QString &confPath, const QString &host)
{
    const FileBytes conf = ReadRegularFile(confPath, kSharedConfigMaxBytes);
    // When the file cannot be read or has no entry leading to the host, the whole FreeTDS check is
    // skipped.
    if (!conf.error.isEmpty() || !FreeTdsEntryLeadsTo(conf.content, host))
        return std::nullopt;
    FreeTdsTlsDemands demands;
    demands.confPath = confPath;
    demands.host = host;
    const auto setting = [&](const char *name) {
        return FreeTdsServerSetting(conf.content, host, QLatin1String(name)).value_or(QString());
    };
    // An absent or empty setting leaves the struct's default in place. The value is lower-cased,
    // so "Require" matches the tests in entryRefusalLine.
    if (const QString encryption = setting("encryption").toLower(); !encryption.isEmpty())
        demands.encryption = encryption;
    demands.caFile = setting("ca file");
    // FreeTDS's words for false; anything else leaves the check on.
    const QString check = setting("check certificate hostname").toLower();
    // An absent setting reads as empty, which is none of these words, so the hostname check stays
    // on.
    demands.checkHostname = !QStringList{"no", "off", "false", "0"}.contains(check);
    return demands;
}

QString entryRefusalLine(const TlsOffer &offer, const FreeTdsTlsDemands &demands)
{
    const QString entry = QStringLiteral("FreeTDS's entry for %1 in %2").arg(demands.host, demands.confPath);
    // Only "require" and "strict" count as demanding encryption; "request" or an unset value do
    // not.
    const bool required = demands.encryption == QLatin1String("require")
                          || demands.encryption == QLatin1String("strict");
    if (offer.outcome == TlsOffer::Outcome::NoEncryption && required) {
        return QStringLiteral(
                   "TLS: the server offers no encryption, but %1 demands it (encryption = %2), so FreeTDS "
                   "does not log in: turn on encryption on the SQL Server (with a certificate for %3), or, to "
                   "let the login go in clear, set encryption = request in that entry")
            .arg(entry, demands.encryption, demands.host);
    }
    // Certificates are judged only when a ca file is named, so without one an offered TLS raises
    // nothing here.
    if (offer.outcome != TlsOffer::Outcome::Offered || demands.caFile.isEmpty())
        return QString();
    const CertificateVerdict verdict =
        judgeServerCertificate(offer.certificates, demands.caFile, demands.checkHostname, demands.host);
    // The value "system", in any case, changes only the wording of the NotTrusted line.
    const bool systemStore = demands.caFile.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0;
    switch (verdict.outcome) {
    case CertificateVerdict::Outcome::CaFileUnreadable:
        return QStringLiteral("TLS: the ca file %1 that %2 names cannot be read (%3), so FreeTDS trusts no "
                              "certificate: put there the PEM of the server's certificate or of the authority that "
                              "issued it, or name the right file in that entry")
            .arg(demands.caFile, entry, verdict.reason);
    case CertificateVerdict::Outcome::NotTrusted:
        return QStringLiteral(
                   "TLS: the server's certificate (issued to %1 by %2) is not trusted: it is not signed by %3, "
                   "as %4 demands (GnuTLS: %5). %6")
            .arg(verdict.subject, verdict.issuer,
                 systemStore ? QStringLiteral("a certificate of the system's trusted authorities (ca file = system)")
                             : QStringLiteral("a certificate in %1 (ca file)").arg(demands.caFile),
                 entry, verdict.reason.trimmed(),
                 systemStore ? QStringLiteral("Either put the server's certificate, or that of the authority that "
                                              "issued it, in a PEM file and name that file as the entry's ca file, "
                                              "or give the server a certificate from a trusted authority")
                             : QStringLiteral("Either put the server's certificate, or that of the authority that "
                                              "issued it, into %1 (PEM), or give the server a certificate signed by "
                                              "one there")
                                   .arg(demands.caFile));
    case CertificateVerdict::Outcome::OtherHost:
        return QStringLiteral("TLS: the server's certificate names %1, not %2, which the station connects to, and %3 "
                              "checks the name: name the server in the site configuration as its certificate does, "
                              "give the server a certificate for %2, or set check certificate hostname = no in that "
                              "entry")
            .arg(verdict.names, demands.host, entry);
    case CertificateVerdict::Outcome::Accepted:
    // A trusted certificate, or no certificate to judge, explains nothing.
    case CertificateVerdict::Outcome::NoCertificate:
        break;
    }
    return QString();
}

QString explainTlsRefusal(const QString &serverField)
{
    const SqlServerAddress address = parseSqlServerAddress(serverField);
    // An unparsable server field returns empty without contacting the server.
    if (!address.ok)
        return QString();
    const TlsOffer offer = probeTlsOffer(address.host, address.port, kOfferTimeoutMillis);
    const QString path = gnuTlsConfigPath();
    // Read as the station's shared files are: a file that is no configuration counts as none.
    const QByteArray config = ReadRegularFile(path, kSharedConfigMaxBytes).content;
    // A GnuTLS refusal takes precedence, and the FreeTDS entry is read only when there is none.
    const QString refused = tlsRefusalLine(offer, path, config);
    if (!refused.isEmpty())
        return refused;
    const std::optional<FreeTdsTlsDemands> demands = freeTdsTlsDemands(FreeTdsConfPath(), address.host);
    return demands ? entryRefusalLine(offer, *demands) : QString();
}
