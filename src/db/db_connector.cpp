/*
 * Chooses and opens the process's one database connection from the login fields. Connect reads
 * Server: the word sqlite selects the embedded file named by Database, and anything else is parsed
 * as a SQL Server address. Each failure closes the shared connection first, so no link from an
 * earlier Connect stays open.
 */
#include "db/db_connector.h"

#include "db/db_connection.h"
#include "db/sql_server_address.h"

#include <QDir>

DbConnector::DbConnector(QString systemFolder)
    : systemFolder_(std::move(systemFolder)), connection_(std::make_shared<DbConnection>())
{
}

DbConnector::~DbConnector() = default;

bool DbConnector::Connect()
{
    if (!UsesSqlServer()) {
        const QString file = Database.trimmed();
        if (file.isEmpty()) {
            connection_->close();
            return false;
        }
        // QDir::filePath returns an absolute name unchanged, so an absolute Database field
        // overrides the system folder.
        return connection_->openSqlite(QDir(systemFolder_).filePath(file));
    }
    const SqlServerAddress address = parseSqlServerAddress(Server.trimmed());
    if (!address.ok) {
        connection_->close();
        return false;
    }
    return connection_->openSqlServer(address.host, address.port, Database, User, Password);
}

void DbConnector::setLinkTimeouts(const LinkTimeouts &timeouts)
{
    connection_->setTimeouts(timeouts);
}

LinkTimeouts DbConnector::linkTimeouts() const
{
    return connection_->timeouts();
}

bool IsEmbeddedServer(const QString &serverField)
{
    // Surrounding spaces and letter case are ignored: " SQLite " selects the embedded database.
    return serverField.trimmed().compare(QLatin1StringView("sqlite"), Qt::CaseInsensitive) == 0;
}

bool DbConnector::UsesSqlServer() const
{
    return !IsEmbeddedServer(Server);
}

std::shared_ptr<DbConnection> DbConnector::Connection() const
{
    return connection_;
}
