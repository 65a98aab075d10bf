/*
 * Runs the `check` command. It reads the site file's connection fields into a DbConnector, prints
 * the target and its registration, connects, and then checks the server time, the tables and
 * columns, and on SQL Server the server's settings. Failing to read the file or to connect returns
 * at once. A missing time or missing columns only set `lacking`, so every later finding is still
 * printed before the exit code is chosen. The code is then picked in a fixed order: lacking, then
 * not registered, then server risks, then ready.
 */
#include "check_command.h"
#include "register_command.h"
#include "registration_check.h"
#include "server_risks.h"
#include "site_values.h"
#include "tcp_probe.h"
#include "tls_refusal.h"

#include "config/site_config.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/production_schema_check.h"
#include "db/production_tables.h"
#include "db/server_time.h"
#include "db/sql_server_address.h"
#include "time/shift_rule.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kProbeTimeoutMillis = 5000;

// Whitespace around the name and its case are ignored, so " SQLite " counts as embedded.
bool isEmbedded(const QString &server)
{
    return server.trimmed().compare(QLatin1StringView("sqlite"), Qt::CaseInsensitive) == 0;
}

// Says where the connection goes; for SQL Server also whether the host answers on its port, so
// that a failed connection can be told apart as a network or a login matter.
void describeTarget(const DbConnector &connector, const QString &folder, QTextStream &out)
{
    // The database name is taken relative to the site file's folder, not the current directory.
    if (isEmbedded(connector.Server)) {
        out << "connection: embedded database " << QDir(folder).filePath(connector.Database.trimmed()) << Qt::endl;
        return;
    }
    const SqlServerAddress address = parseSqlServerAddress(connector.Server);
    if (!address.ok) {
        out << "connection: the server \"" << connector.Server << "\" names no host and port" << Qt::endl;
        return;
    }
    out << "connection: SQL Server " << address.host << " port " << address.port << ", database " << connector.Database
        << ", user " << connector.User << ", ODBC driver " << freeTdsDriver() << Qt::endl;
    // An empty result means the host answered within five seconds; otherwise the text says why it
    // did not.
    const QString unreachable = tcpProbe(address.host, address.port, kProbeTimeoutMillis);
    if (unreachable.isEmpty())
        out << "network: " << address.host << " answers on port " << address.port << Qt::endl;
    else
        out << "network: " << address.host << " port " << address.port << ": " << unreachable << Qt::endl;
}

// The total column count across all production tables, used only in the "all present" line.
int columnCount()
{
    int count = 0;
    for (const production::Table &table : production::tables())
        count += static_cast<int>(table.columns.size());
    return count;
}

} // namespace

int RunCheckCommand(const QString &filePath, QTextStream &out, QTextStream &err)
{
    // The settings, read as InitializeSystem reads them.
    const QString folder = QFileInfo(filePath).absolutePath();
    DbConnector connector(folder);
    // Field n goes to targets[n-1], so fields 1 to 4 must be Server, User, Password, Database, and
    // kSiteLastField must not exceed four.
    QString *targets[] = {&connector.Server, &connector.User, &connector.Password, &connector.Database};
    for (int field = 1; field <= kSiteLastField; ++field) {
        const SiteField read = ReadSiteConfigFileField(filePath, field);
        if (!read.ok) {
            err << "station-config: " << read.error << Qt::endl;
            return kCheckConfigUnreadable;
        }
        *targets[field - 1] = read.value;
    }
    out << "site configuration: " << QFileInfo(filePath).absoluteFilePath() << Qt::endl;
    describeTarget(connector, folder, out);
    // Registration is reported before connecting so its lines appear even when the connection
    // fails; its result only affects the exit code at the end.
    const bool registered = ReportRegistration(connector, out);

    if (!connector.Connect()) {
        // A TLS explanation is sought only for SQL Server, and a non-empty one turns the exit code
        // from kCheckNotConnected into kCheckTlsRefused.
        const QString tls = isEmbedded(connector.Server) ? QString() : explainTlsRefusal(connector.Server);
        if (!tls.isEmpty())
            err << "station-config: " << tls << Qt::endl;
        err << "station-config: cannot connect; the station would start and show \"Server Error\" at its"
               " first query"
            << Qt::endl;
        return tls.isEmpty() ? kCheckNotConnected : kCheckTlsRefused;
    }
    out << "connected" << Qt::endl;

    bool lacking = false;
    // A time that cannot be read becomes an empty string, which is then quoted in the message when
    // ShiftRule yields no shift.
    const QString serverTime = GetServerTime(&connector).value_or(QString());
    const std::optional<WorkShift> shift = ShiftRule(serverTime);
    if (shift) {
        out << "server time: " << serverTime << Qt::endl
            << "work date: " << headerDateText(shift->workDate) << " (stored as " << inspectionDateText(shift->workDate)
            << "), shift " << shift->caption << Qt::endl;
    } else {
        err << "station-config: the server's time cannot be read (\"" << serverTime
            << "\"); the station would show no work date" << Qt::endl;
        lacking = true;
    }

    // One query on the open connection serves both the column check and the risk check.
    DbQuery query;
    query.SetConnection(connector.Connection());
    const QStringList missing = missingProductionColumns(query);
    for (const QString &name : missing)
        out << "missing: " << name << Qt::endl;
    if (missing.isEmpty()) {
        out << "tables: all " << production::tables().size() << " tables and " << columnCount()
            << " columns the station reads or writes are there" << Qt::endl;
    } else {
        err << "station-config: the database lacks " << missing.size()
            << " of the tables and columns the station reads or writes" << Qt::endl;
        lacking = true;
    }
    QStringList risks;
    // Facts are printed before risks, and both go to out; only the count of risks affects the exit
    // code.
    if (!isEmbedded(connector.Server)) {
        QStringList facts;
        risks = serverRisks(query, &facts);
        for (const QString &line : facts + risks)
            out << line << Qt::endl;
    }
    // Lacking data outranks a missing registration, which outranks server risks.
    if (lacking)
        return kCheckDatabaseLacking;
    if (!registered) {
        err << "station-config: the station is ready, but the mill's other programs do not find its database"
               " as the site configuration names it; as the administrator run: "
            << RegisterCommandLine(filePath) << Qt::endl;
        return kCheckNotRegistered;
    }
    if (!risks.isEmpty()) {
        err << "station-config: the server would make the station go wrong in " << risks.size() << " way(s)"
            << Qt::endl;
        return kCheckServerRisks;
    }
    out << "ready" << Qt::endl;
    return kCheckReady;
}
