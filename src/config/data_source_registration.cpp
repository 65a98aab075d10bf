#include "config/data_source_registration.h"
#include "config/freetds_server_entry.h"
#include "config/odbc_system_data_source.h"
#include "config/site_config.h"
#include "config/tds_driver_library.h"
#include "db/sql_server_address.h"

namespace {
constexpr int kServerField = 1;
constexpr int kUserField = 2;
constexpr int kDatabaseField = 4;
const QString kAliasTdsVersion = QStringLiteral("7.0");
}  // namespace

void RegisterDataSource(const QString &systemFolder)
{
    const SiteField database = ReadSiteConfigField(systemFolder, kDatabaseField);
    const SiteField user = ReadSiteConfigField(systemFolder, kUserField);
    const SiteField server = ReadSiteConfigField(systemFolder, kServerField);
    if (!database.ok || !user.ok || !server.ok)
        return;
    // "host,port" reaches the host on that port, as the station's own connection does; the other
    // programs are told the two apart. A field that names no usable address (no host, a port
    // that is none) is written as it stands, with the mill's port.
    const SqlServerAddress address = parseSqlServerAddress(server.value);
    const QString host = address.ok ? address.host : server.value;
    const int port = address.ok ? address.port : kDefaultSqlServerPort;

    // The password (field 3) is never written anywhere.
    const OdbcKeyValues keys = {
        {QStringLiteral("Database"), database.value},
        {QStringLiteral("Description"), kDataSourceDescription},
        {QStringLiteral("Driver"), FindTdsDriverLibrary()},
        {QStringLiteral("LastUser"), user.value},
        {QStringLiteral("Server"), host},
        // FreeTDS's driver reads a DSN's Server as a host and does not consult the alias
        // below; without the port and protocol here it would try 1433 and fail.
        {QStringLiteral("Port"), QString::number(port)},
        {QStringLiteral("TDS_Version"), kAliasTdsVersion},
    };
    // The other programs find the database whether or not this succeeds for us; nothing to report.
    WriteSystemDataSource(kDataSourceName, keys, kDataSourceDriverDescription);

    // FreeTDS plays the part of the SQL Server client alias: the server's name leads to the host
    // on its port with protocol 7.0. An empty name (or one FreeTDS would read differently) gives
    // no entry: FreeTDS never looks up a section "[]", and a section "[global]" would overwrite
    // the settings of every server.
    if (IsWritableFreeTdsServerName(host))
        WriteFreeTdsServerEntry(FreeTdsConfPath(), {host, host, port, kAliasTdsVersion});
}
