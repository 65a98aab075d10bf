#pragma once

#include <QString>

// Keeps a second copy of the station from starting. The operating system drops the lock when
// the process dies, so a crashed station never blocks the next start.
class InstanceLock {
public:
    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // False when another process holds the lock.
    bool acquire();

    // The lock of this executable: one station per program file on the machine.
    static QString defaultPath();

private:
    QString path_;
    int fd_ = -1;
};
