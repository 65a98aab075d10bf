/*
 * Turns the server field into a host and port, finds the FreeTDS ODBC library, and builds the ODBC
 * connection string from them. In that string the host, database, user and password pass through
 * odbcValue, so a separator in any of them cannot add or change a key.
 */
#include "db/sql_server_address.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// A value with a separator, a brace or outer blanks is wrapped in braces, a closing brace
// doubled, as ODBC connection strings require.
QString odbcValue(const QString &value)
{
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{'))
                             || value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('='))
                             || value != value.trimmed();
    if (!needsBraces)
        return value;
    QString escaped = value;
    // For example "a}b" becomes "{a}}b}", and "x;y" becomes "{x;y}".
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

} // namespace

SqlServerAddress parseSqlServerAddress(const QString &serverField)
{
    SqlServerAddress address;
    // The last comma splits the field, so " srv , 1433 " gives host "srv" and port 1433; without a
    // comma the port keeps kDefaultSqlServerPort.
    const qsizetype comma = serverField.lastIndexOf(QLatin1Char(','));
    address.host = (comma < 0 ? serverField : serverField.left(comma)).trimmed();
    bool portOk = true;
    if (comma >= 0)
        address.port = serverField.mid(comma + 1).trimmed().toInt(&portOk);
    // "srv," leaves an empty port text, which toInt rejects, so it is not ok; port 0 or 70000 is
    // refused too.
    address.ok = !address.host.isEmpty() && portOk && address.port > 0 && address.port <= 65535;
    return address;
}

QString freeTdsDriver()
{
    const QString library = QStringLiteral("libtdsodbc.so");
    QStringList candidates;
    const QDir lib(QStringLiteral("/usr/lib"));
    // Multiarch directories such as x86_64-linux-gnu come first; the first candidate that is a
    // regular file wins.
    for (const QString &triplet : lib.entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs))
        candidates << lib.filePath(triplet + QStringLiteral("/odbc/") + library);
    candidates << QStringLiteral("/usr/lib/odbc/") + library << QStringLiteral("/usr/lib64/") + library
               << QStringLiteral("/usr/local/lib/") + library;
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return QStringLiteral("FreeTDS");
}

QString sqlServerConnectionString(const QString &driver, const QString &host, int port, const QString &database,
                                  const QString &user, const QString &password, int statementTimeoutSeconds,
                                  bool throughFreeTdsEntry)
{
    QStringList parts;
    parts << QStringLiteral("DRIVER={%1}").arg(driver)
          << (throughFreeTdsEntry ? QStringLiteral("Servername=") : QStringLiteral("Server=")) + odbcValue(host)
          << QStringLiteral("Port=%1").arg(port) << QStringLiteral("Database=") + odbcValue(database)
          << QStringLiteral("UID=") + odbcValue(user) << QStringLiteral("PWD=") + odbcValue(password)
          << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    // A timeout of 0 or below adds no Timeout key, so the driver's own default holds.
    if (statementTimeoutSeconds > 0)
        parts << QStringLiteral("Timeout=%1").arg(statementTimeoutSeconds);
    return parts.join(QLatin1Char(';'));
}
