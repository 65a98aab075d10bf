#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class DbConnector;
class TdsEndpointProcess;

// For tests of the SQL Server link without a station: a throw-away embedded database of the
// production schema, filled by a script, served by the test TDS endpoint, and read directly
// through a connection of its own, which sees what the server has committed.
class ServedDatabase {
public:
    ServedDatabase();
    ~ServedDatabase();
    ServedDatabase(const ServedDatabase &) = delete;
    ServedDatabase &operator=(const ServedDatabase &) = delete;

    // Makes the file, runs the script on it (SQLite's dialect) and starts the endpoint; "" when
    // all went well, else why not.
    QString start(const QString &script);

    TdsEndpointProcess &endpoint() const { return *endpoint_; }
    // A connector to the endpoint, not yet connected.
    std::unique_ptr<DbConnector> connector() const;
    // The first row of a query on the file itself, as firstRowText gives it; the error on failure.
    QString storeValue(const QString &select) const;

private:
    QTemporaryDir dir_;
    QString connectionName_;
    std::unique_ptr<TdsEndpointProcess> endpoint_;
};
