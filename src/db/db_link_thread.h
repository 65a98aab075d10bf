#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

// The thread a SQL Server link lives on. A statement to a distant server may take a tenth of a
// second or more, and up to the statement timeout on a bad day; on the screen's own thread the
// window would not paint meanwhile. The screen's thread hands the work over and keeps its
// events going until it is done. Qt's SQL connections may only be used on the thread that made
// them, so everything that touches the link goes through here.
class DbLinkThread {
public:
    DbLinkThread();
    ~DbLinkThread();
    DbLinkThread(const DbLinkThread &) = delete;
    DbLinkThread &operator=(const DbLinkThread &) = delete;

    bool isCurrent() const { return QThread::currentThread() == thread_.get(); }

    // Runs the work on the link's thread (at once when called there). The calling thread
    // processes its events until the work is done; work handed over meanwhile (an event
    // handler's) runs after it, in turn.
    void run(const std::function<void()> &work);
    // Runs the work there without processing the caller's events: for the end, when nothing
    // may be delivered to what is being torn down.
    void runBlocking(const std::function<void()> &work);

    // True while the caller's thread waits in run(), also in the events it processes meanwhile.
    bool waiting() const { return depth_ > 0; }
    // Told true as the first wait begins and false as it ends, on the waiting thread.
    void setWaitObserver(std::function<void(bool waiting)> observer) { observer_ = std::move(observer); }

private:
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<QObject> context_;  // lives on thread_: the handed-over work runs in its name
    int depth_ = 0;
    std::function<void(bool)> observer_;
};
