#include "db/db_connection.h"

#include <QCoreApplication>
#include <QThread>

namespace {

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

DbConnection::DbConnection() : link_(std::make_unique<DbLink>(*this)) {}

DbConnection::~DbConnection()
{
    // Without processing events: nothing may be delivered to what is being torn down.
    if (thread_)
        thread_->runBlocking([this] { link_->close(); });
    else
        link_->close();
}

DbConnection::Backend DbConnection::backend() const
{
    return onLink([](DbLink &link) { return link.backend(); });
}

bool DbConnection::isOpen() const
{
    return onLink([](DbLink &link) { return link.isOpen(); });
}

bool DbConnection::openSqlServer(const QString &host, int port, const QString &database, const QString &user,
                                 const QString &password)
{
    // Closed where the old link lives, before a thread is made for the new one.
    close();
    // The screen's connection gets a thread of its own; one made on a worker's thread (the
    // clock's) already is off the screen's thread.
    if (!thread_ && onMainThread()) {
        thread_ = std::make_unique<DbLinkThread>();
        thread_->setWaitObserver(waitObserver_);
    }
    return onLink([&](DbLink &link) { return link.openSqlServer(host, port, database, user, password); });
}

bool DbConnection::openSqlite(const QString &file)
{
    close();
    // The embedded file is read on the caller's thread: it answers within a frame.
    thread_.reset();
    return onLink([&](DbLink &link) { return link.openSqlite(file); });
}

void DbConnection::close()
{
    onLink([](DbLink &link) { link.close(); });
}

void DbConnection::setStatementObserver(std::function<void(const QString &)> observer)
{
    observer_ = std::move(observer);
}

void DbConnection::notifyStatement(const QString &sql) const
{
    if (!observer_)
        return;
    // Observers live on the main thread, where the clock's statements are told too: from the
    // link's thread the news is queued there, ahead of the end of the wait for this statement.
    if (thread_ && thread_->isCurrent()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [observer = observer_, sql] { observer(sql); }, Qt::QueuedConnection);
        return;
    }
    observer_(sql);
}

void DbConnection::setWaitObserver(std::function<void(bool waiting)> observer)
{
    waitObserver_ = std::move(observer);
    if (thread_)
        thread_->setWaitObserver(waitObserver_);
}

void DbConnection::setFixedClock(std::optional<QDateTime> when)
{
    fixedClock_ = std::move(when);
}
