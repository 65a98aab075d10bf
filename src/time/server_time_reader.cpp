#include "time/server_time_reader.h"

#include "db/db_connection.h"
#include "db/db_connector.h"
#include "time/server_time_worker.h"

#include <QThread>

namespace {

// At the end the reading thread is idle and stops at once; one held by a silent server is not
// waited for: it ends by itself within the statement timeout and then deletes itself.
constexpr int kStopWaitMillis = 2000;

} // namespace

ServerTimeReader::ServerTimeReader(const DbConnector &connector, std::function<void(const QString &)> onReading)
    : thread_(new QThread), worker_(new ServerTimeWorker({connector.Server, connector.User, connector.Password,
                                                          connector.Database, connector.linkTimeouts()})),
      onReading_(std::move(onReading))
{
    thread_->setObjectName(QStringLiteral("server-time"));
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &ServerTimeWorker::closeLink, Qt::DirectConnection);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);

    // The statements go into the trace of the station's own connection, where they belong.
    std::weak_ptr<DbConnection> traced = connector.Connection();
    connect(worker_, &ServerTimeWorker::statementSent, this, [traced](const QString &sql) {
        if (const auto connection = traced.lock())
            connection->notifyStatement(sql);
    });
    connect(worker_, &ServerTimeWorker::readingDone, this, [this](const QString &serverTime) {
        pending_ = false;
        onReading_(serverTime);
    });
    thread_->start();
}

ServerTimeReader::~ServerTimeReader()
{
    thread_->quit();
    if (!thread_->wait(kStopWaitMillis))
        return;
    // Stopped: the worker went with its thread's last deferred deletions; the thread object
    // would otherwise wait for an event loop that may not run again.
    delete worker_.data();
    delete thread_;
}

void ServerTimeReader::request()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(worker_, &ServerTimeWorker::read, Qt::QueuedConnection);
}
