#include "config/data_source_registration.h"
#include "config/odbc_system_data_source.h"
#include "config/site_config.h"
#include "config/tds_driver_library.h"
#include "db/sql_server_address.h"

namespace {
constexpr int kServerField = 1;
constexpr int kUserField = 2;
constexpr int kDatabaseField = 4;
const QString kAliasTdsVersion = QStringLiteral("7.0");

EntryWrite entryWrite(bool written)
{
    return written ? EntryWrite::Written : EntryWrite::Failed;
}
}  // namespace

DataSourceEntries DataSourceEntriesFor(const QString &server, const QString &user, const QString &database)
{
    // "host,port" reaches the host on that port, as the station's own connection does; the other
    // programs are told the two apart. A field that names no usable address (no host, a port
    // that is none) is written as it stands, with the mill's port.
    const SqlServerAddress address = parseSqlServerAddress(server);
    const QString host = address.ok ? address.host : server;
    const int port = address.ok ? address.port : kDefaultSqlServerPort;

    DataSourceEntries entries;
    entries.dataSourceKeys = {
        {QStringLiteral("Database"), database},
        {QStringLiteral("Description"), kDataSourceDescription},
        {QStringLiteral("Driver"), FindTdsDriverLibrary()},
        {QStringLiteral("LastUser"), user},
        {QStringLiteral("Server"), host},
        // FreeTDS's driver reads a DSN's Server as a host and does not consult the alias
        // below; without the port and protocol here it would try 1433 and fail.
        {QStringLiteral("Port"), QString::number(port)},
        {QStringLiteral("TDS_Version"), kAliasTdsVersion},
    };
    // FreeTDS plays the part of the SQL Server client alias: the server's name leads to the host
    // on its port with protocol 7.0. An empty name (or one FreeTDS would read differently) gives
    // no entry: FreeTDS never looks up a section "[]", and a section "[global]" would overwrite
    // the settings of every server.
    if (IsWritableFreeTdsServerName(host))
        entries.serverEntry = FreeTdsServerEntry{host, host, port, kAliasTdsVersion};
    return entries;
}

DataSourceRegistration RegisterDataSourceOfFile(const QString &siteFilePath)
{
    DataSourceRegistration result;
    const SiteField database = ReadSiteConfigFileField(siteFilePath, kDatabaseField);
    const SiteField user = ReadSiteConfigFileField(siteFilePath, kUserField);
    const SiteField server = ReadSiteConfigFileField(siteFilePath, kServerField);
    if (!database.ok || !user.ok || !server.ok) {
        result.siteError = !database.ok ? database.error : !user.ok ? user.error : server.error;
        return result;
    }
    // The password (field 3) is never read here.
    result.entries = DataSourceEntriesFor(server.value, user.value, database.value);
    const DataSourceEntries &entries = result.entries;

    result.odbcIniPath = SystemOdbcIniPath();
    result.dataSource =
        entryWrite(WriteSystemDataSource(kDataSourceName, entries.dataSourceKeys, kDataSourceDriverDescription));
    result.freeTdsConfPath = FreeTdsConfPath();
    if (entries.serverEntry)
        result.serverEntry = entryWrite(WriteFreeTdsServerEntry(result.freeTdsConfPath, *entries.serverEntry));
    return result;
}

void RegisterDataSource(const QString &systemFolder)
{
    // The other programs find the database whether or not this succeeds for us; nothing to report.
    RegisterDataSourceOfFile(siteConfigPath(systemFolder));
}
