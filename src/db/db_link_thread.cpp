#include "db/db_link_thread.h"

#include <QEventLoop>
#include <QMetaObject>

DbLinkThread::DbLinkThread() : thread_(std::make_unique<QThread>()), context_(std::make_unique<QObject>())
{
    thread_->setObjectName(QStringLiteral("server-link"));
    context_->moveToThread(thread_.get());
    thread_->start();
}

DbLinkThread::~DbLinkThread()
{
    // The context is deleted on its own thread, as that thread finishes.
    context_.release()->deleteLater();
    thread_->quit();
    thread_->wait();
}

void DbLinkThread::run(const std::function<void()> &work)
{
    if (isCurrent()) {
        work();
        return;
    }
    if (depth_++ == 0 && observer_)
        observer_(true);
    QEventLoop loop;
    // The quit is queued on the loop's own thread, so it cannot come before the loop runs and
    // the loop outlives it.
    QMetaObject::invokeMethod(
        context_.get(),
        [&work, &loop] {
            work();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
    if (--depth_ == 0 && observer_)
        observer_(false);
}

void DbLinkThread::runBlocking(const std::function<void()> &work)
{
    if (isCurrent()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(context_.get(), work, Qt::BlockingQueuedConnection);
}
