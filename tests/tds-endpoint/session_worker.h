#pragma once

#include "lock_table.h"
#include "tds_collation.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SessionStore;

// The thread a session's statements run on, so that one session waiting on a lock or a long
// statement holds up no other, and its connection can still take an ATTENTION meanwhile.
// Jobs run in order on the session's store; cancel() stops the running one at once.
class SessionWorker {
public:
    SessionWorker(QString databaseFile, Collation collation, LockTable &locks, LockTable::Owner owner);
    // Cancels what runs, rolls an open transaction back and ends the thread.
    ~SessionWorker();
    SessionWorker(const SessionWorker &) = delete;
    SessionWorker &operator=(const SessionWorker &) = delete;

    using Job = std::function<void(SessionStore &)>;
    // Clears an earlier cancel, then queues the job.
    void post(Job job);
    void cancel();

private:
    void loop(QString databaseFile, Collation collation, LockTable::Owner owner);

    LockTable &locks_;
    std::atomic_bool cancelled_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    SessionStore *store_ = nullptr;
    std::thread thread_;
};
