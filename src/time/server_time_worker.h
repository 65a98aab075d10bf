#pragma once

#include "db/link_timeouts.h"

#include <QObject>
#include <QString>
#include <memory>

class DbConnector;

// Lives on the clock's own thread and reads the server time there over a login of its own; the
// connection is made, used and closed on that thread only, as Qt's SQL connections require.
class ServerTimeWorker : public QObject {
    Q_OBJECT

public:
    struct Login {
        QString server;
        QString user;
        QString password;
        QString database;
        LinkTimeouts timeouts;
    };

    explicit ServerTimeWorker(Login login);
    ~ServerTimeWorker() override;

    // Reads the time, logging in first when there is no link yet or it was lost (not more often
    // than the connection allows); answers through readingDone, "" when it cannot be read.
    void read();
    // Closes the link; called on the worker's thread as it ends.
    void closeLink();

signals:
    // Each statement as it goes to the server, for whoever traces the station's statements.
    void statementSent(const QString &sql);
    void readingDone(const QString &serverTime);

private:
    Login login_;
    std::unique_ptr<DbConnector> connector_;
};
