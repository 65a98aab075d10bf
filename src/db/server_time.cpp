#include "db/server_time.h"

#include "app/message_boxes.h"
#include "app/program_end.h"
#include "db/db_connector.h"
#include "db/db_query.h"

#include <memory>

QString GetServerTime(const DbConnector *connector, MessageBoxes &messages, ProgramEnd &programEnd)
{
    if (!connector) {
        // The error trap: without a connector there is nothing to hand the query, which in the
        // station can only mean it is shutting down or broken.
        messages.ok(QStringLiteral("자료 관리"), QStringLiteral("Object variable or With block variable not set"),
                    MessageBoxes::Icon::Exclamation);
        programEnd.end(0);
        return QString();
    }

    // Asked twice a second whether or not anyone looks: never worth waiting for a login.
    return ReadServerTime(connector->Connection(), false);
}

QString ReadServerTime(const std::shared_ptr<DbConnection> &connection, bool mayLogIn)
{
    // A query of its own, so whatever the window's query has open stays as it is.
    auto query = std::make_unique<DbQuery>();
    query->SetConnection(connection);
    query->SetBackground(!mayLogIn);
    const bool ran = query->OpenQuery(QStringLiteral(" SELECT GETDATE() "), 1, 3);
    const bool atEnd = query->IsEof();
    QString answer;
    if (ran && !atEnd)
        answer = query->ColumnText(0);
    return answer;
}
