#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class DbConnection;
class DbConnector;
class QThread;
class ServerTimeWorker;

// Reads a SQL Server's time on a thread of its own, so that a server that stops answering holds
// that thread for the statement timeout and never the screen. Readings arrive on the thread that
// made the reader, through the callback.
class ServerTimeReader : public QObject {
public:
    ServerTimeReader(const DbConnector &connector, std::function<void(const QString &)> onReading);
    ~ServerTimeReader() override;
    ServerTimeReader(const ServerTimeReader &) = delete;
    ServerTimeReader &operator=(const ServerTimeReader &) = delete;

    // Asks for a reading unless one is still under way: a silent server is asked once, not at
    // every tick.
    void request();
    bool pending() const { return pending_; }

private:
    QThread *thread_;
    QPointer<ServerTimeWorker> worker_;
    std::function<void(const QString &)> onReading_;
    bool pending_ = false;
};
