#pragma once

#include <QString>

// Keeps a second copy of the station from starting on the same machine, whoever starts it. The
// operating system drops the lock when the process dies, so a crashed station never blocks the
// next start.
class InstanceLock {
public:
    enum class Outcome {
        Held,         // this process holds the lock now
        Busy,         // another process holds it
        Unavailable,  // the lock file cannot be opened or locked: nobody can tell whether a
                      // station runs, so the start must be refused rather than let every copy in
    };

    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    Outcome take();
    // True when this process holds the lock.
    bool acquire() { return take() == Outcome::Held; }

    // The machine's lock: one file in the machine-wide lock folder (/run/lock), the same for
    // every user, service and shell, and independent of XDG_RUNTIME_DIR.
    static QString defaultPath();

private:
    QString path_;
    int fd_ = -1;
};
