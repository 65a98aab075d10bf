#include "config/data_source_registration.h"
#include "config/freetds_server_entry.h"
#include "config/odbc_system_data_source.h"
#include "config/site_config.h"
#include "config/tds_driver_library.h"

namespace {
constexpr int kServerField = 1;
constexpr int kUserField = 2;
constexpr int kDatabaseField = 4;
constexpr int kAliasPort = 14580;
const QString kAliasTdsVersion = QStringLiteral("7.0");
}  // namespace

void RegisterDataSource(const QString &systemFolder)
{
    const SiteField database = ReadSiteConfigField(systemFolder, kDatabaseField);
    const SiteField user = ReadSiteConfigField(systemFolder, kUserField);
    const SiteField server = ReadSiteConfigField(systemFolder, kServerField);
    if (!database.ok || !user.ok || !server.ok)
        return;

    // The password (field 3) is never written anywhere.
    const OdbcKeyValues keys = {
        {QStringLiteral("Database"), database.value},
        {QStringLiteral("Description"), kDataSourceDescription},
        {QStringLiteral("Driver"), FindTdsDriverLibrary()},
        {QStringLiteral("LastUser"), user.value},
        {QStringLiteral("Server"), server.value},
        // FreeTDS's driver reads a DSN's Server as a host and does not consult the alias
        // below; without the port and protocol here it would try 1433 and fail.
        {QStringLiteral("Port"), QString::number(kAliasPort)},
        {QStringLiteral("TDS_Version"), kAliasTdsVersion},
    };
    // The other programs find the database whether or not this succeeds for us; nothing to report.
    WriteSystemDataSource(kDataSourceName, keys, kDataSourceDriverDescription);

    // FreeTDS plays the part of the SQL Server client alias: the server name leads to the host
    // on the mill's port with protocol 7.0. An empty server name (or one FreeTDS would read
    // differently) gives no entry: FreeTDS never looks up a section "[]", and a section
    // "[global]" would overwrite the settings of every server.
    if (IsWritableFreeTdsServerName(server.value))
        WriteFreeTdsServerEntry(FreeTdsConfPath(),
                                {server.value, server.value, kAliasPort, kAliasTdsVersion});
}
