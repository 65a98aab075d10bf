/*
 * Runs one session's jobs in posting order on a thread of its own, which builds the session's
 * store and lists it in store_ under mutex_ so that cancel() can interrupt it from other threads.
 * The destructor cancels, drops queued jobs, wakes the loop and joins it.
 */
#include "session_worker.h"

#include "session_store.h"

// The thread starts in this initializer; thread_ is the last member, so everything loop uses
// already exists by then.
SessionWorker::SessionWorker(QString databaseFile, Collation collation, LockTable &locks, LockTable::Owner owner)
    : locks_(locks), thread_([this, databaseFile, collation, owner] { loop(databaseFile, collation, owner); })
{
}

SessionWorker::~SessionWorker()
{
    cancel();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void SessionWorker::post(Job job)
{
    {
        std::lock_guard lock(mutex_);
        cancelled_ = false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void SessionWorker::cancel()
{
    cancelled_ = true;
    locks_.wakeAll();
    std::lock_guard lock(mutex_);
    if (store_)
        store_->interrupt();
}

void SessionWorker::loop(QString databaseFile, Collation collation, LockTable::Owner owner)
{
    SessionStore store(std::move(databaseFile), std::move(collation), locks_, owner, cancelled_);
    {
        std::lock_guard lock(mutex_);
        store_ = &store;
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(store);
    }
    std::lock_guard lock(mutex_);
    store_ = nullptr;
}
