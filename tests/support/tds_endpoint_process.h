#pragma once

#include <QProcess>
#include <QString>
#include <memory>
#include <vector>

class DbConnector;

// The test TDS endpoint (build/bin/tds-endpoint) run as a child process on a free port of
// 127.0.0.1, serving an SQLite file of the embedded schema. Ends with this object.
class TdsEndpointProcess {
public:
    TdsEndpointProcess() = default;
    ~TdsEndpointProcess();
    TdsEndpointProcess(const TdsEndpointProcess &) = delete;
    TdsEndpointProcess &operator=(const TdsEndpointProcess &) = delete;

    // collation: "korean" or "latin1". False with *error when it does not come up.
    bool start(const QString &databaseFile, QString *error, const QString &collation = QStringLiteral("korean"));
    bool running() const { return process_.state() == QProcess::Running; }
    int port() const { return port_; }
    // The server field of a site configuration that points at it: "127.0.0.1,PORT".
    QString serverField() const;
    // A connector to it as a site configuration would make one (it takes any login); not yet
    // connected.
    std::unique_ptr<DbConnector> connector() const;

    // One control command (see tests/tds-endpoint/tds_endpoint.h); "" when it was done, else why not.
    QString control(const QString &command);

    // How many connections the endpoint has accepted since it began; -1 when it cannot tell.
    int connectionsAccepted();

    // The requests (whole client messages) each connection has sent, in the order the endpoint
    // accepted them; empty when it cannot tell.
    std::vector<int> requestsReceived();
    // Those of the first connection accepted (a station's own, which logs in first); -1 when
    // there is none or the endpoint cannot tell.
    int firstConnectionRequests();

    // Where the endpoint program is: STATION_BIN_DIR when set, else beside this program.
    static QString programPath();

private:
    QString readLine(int timeoutMillis);

    QProcess process_;
    int port_ = 0;
};
