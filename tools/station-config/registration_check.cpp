#include "registration_check.h"

#include "config/data_source_registration.h"
#include "config/odbc_system_data_source.h"
#include "db/bounded_file_read.h"
#include "db/db_connector.h"

#include <QStringList>

#include <optional>

namespace {

// The file read as the station reads it. One that is missing or cannot be read as a
// configuration is taken alike as holding no entry: the other programs would not find it either.
FileBytes contentOf(const QString &path)
{
    return ReadRegularFile(path, kSharedConfigMaxBytes);
}

// The "missing:" line of an entry, with why its file could not be read when it is there.
QString missingLine(const QString &entry, const FileBytes &file)
{
    const QString line = QStringLiteral("missing: ") + entry;
    return file.error.isEmpty() || file.missing
               ? line
               : line + QStringLiteral(": the file cannot be read (%1)").arg(file.error);
}

QString valueOf(const OdbcKeyValues &keys, const QString &key)
{
    for (const auto &[name, value] : keys) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString shown(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("(none)") : value;
}

// "what found instead of wanted" where the two differ; host names are compared without regard
// to case, as the resolver does.
void compare(QStringList &differences, const QString &what, const QString &found, const QString &wanted,
             Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (found.compare(wanted, cs) != 0)
        differences << what + u' ' + shown(found) + QStringLiteral(" instead of ") + shown(wanted);
}

bool reportDataSource(const OdbcKeyValues &wanted, QTextStream &out)
{
    const QString path = SystemOdbcIniPath();
    const QString entry = QStringLiteral("data source ") + kDataSourceName + QStringLiteral(" in ") + path;
    const FileBytes ini = contentOf(path);
    const std::optional<OdbcKeyValues> found = ini.error.isEmpty() ? IniSectionValues(ini.content, kDataSourceName)
                                                                   : std::nullopt;
    if (!found) {
        out << missingLine(entry, ini) << Qt::endl;
        return false;
    }
    QStringList differences;
    compare(differences, QStringLiteral("Server"), valueOf(*found, QStringLiteral("Server")),
            valueOf(wanted, QStringLiteral("Server")), Qt::CaseInsensitive);
    for (const QString &key : {QStringLiteral("Port"), QStringLiteral("Database")})
        compare(differences, key, valueOf(*found, key), valueOf(wanted, key));
    if (!differences.isEmpty()) {
        out << "differs: " << entry << ": " << differences.join(QStringLiteral(", ")) << Qt::endl;
        return false;
    }
    out << entry << ": server " << valueOf(wanted, QStringLiteral("Server")) << " port "
        << valueOf(wanted, QStringLiteral("Port")) << ", database " << valueOf(wanted, QStringLiteral("Database"))
        << Qt::endl;
    return true;
}

bool reportServerEntry(const FreeTdsServerEntry &wanted, QTextStream &out)
{
    const QString path = FreeTdsConfPath();
    const QString entry = QStringLiteral("FreeTDS server entry ") + wanted.name + QStringLiteral(" in ") + path;
    const FileBytes conf = contentOf(path);
    const std::optional<FreeTdsServerEntry> found =
        conf.error.isEmpty() ? FindFreeTdsServerEntry(conf.content, wanted.name) : std::nullopt;
    if (!found) {
        out << missingLine(entry, conf) << Qt::endl;
        return false;
    }
    QStringList differences;
    compare(differences, QStringLiteral("host"), found->host, wanted.host, Qt::CaseInsensitive);
    compare(differences, QStringLiteral("port"), found->port > 0 ? QString::number(found->port) : QString(),
            QString::number(wanted.port));
    if (!differences.isEmpty()) {
        out << "differs: " << entry << ": " << differences.join(QStringLiteral(", ")) << Qt::endl;
        return false;
    }
    out << entry << ": host " << wanted.host << " port " << wanted.port << Qt::endl;
    return true;
}

}  // namespace

bool ReportRegistration(const DbConnector &connector, QTextStream &out)
{
    // The other programs reach the mill's SQL Server only; an embedded file is nobody's but the
    // station's, so station-config registers nothing for it.
    if (!connector.UsesSqlServer()) {
        out << "registration: none for an embedded database" << Qt::endl;
        return true;
    }
    const DataSourceEntries wanted = DataSourceEntriesFor(connector.Server, connector.User, connector.Database);
    const bool dataSource = reportDataSource(wanted.dataSourceKeys, out);
    const bool serverEntry = !wanted.serverEntry || reportServerEntry(*wanted.serverEntry, out);
    return dataSource && serverEntry;
}
