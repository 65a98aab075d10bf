#pragma once

#include <QString>

// A failure of the store told as SQL Server tells it, with its error number, so that FreeTDS
// gives the client the SQLSTATE it would get from the mill's server.
struct ServerError {
    qint32 number;
    QString message;
};

ServerError serverErrorFor(const QString &sqliteMessage);
