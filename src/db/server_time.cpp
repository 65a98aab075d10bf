#include "db/server_time.h"

#include "db/db_connector.h"
#include "db/db_query.h"

#include <memory>

std::optional<QString> GetServerTime(const DbConnector *connector)
{
    if (!connector)
        return std::nullopt;

    // Asked twice a second whether or not anyone looks: never worth waiting for a login.
    return ReadServerTime(connector->Connection(), false);
}

QString ReadServerTime(const std::shared_ptr<DbConnection> &connection, bool mayLogIn)
{
    // A query of its own, so whatever the window's query has open stays as it is.
    auto query = std::make_unique<DbQuery>();
    query->SetConnection(connection);
    query->SetBackground(!mayLogIn);
    const bool ran = query->OpenQuery(QStringLiteral(" SELECT GETDATE() "));
    const bool atEnd = query->IsEof();
    QString answer;
    if (ran && !atEnd)
        answer = query->ColumnText(0);
    return answer;
}
