// The single-instance lock: one station per machine whoever starts it, and a lock that cannot be
// had refuses the start instead of letting every copy in.
#include "app/instance_lock.h"
#include "app/station.h"
#include "support/station_harness.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What take() gives in a child process, run as `uid` (or as we are, for -1) with `umask`.
int outcomeInChild(const QString &path, uid_t uid, mode_t mask)
{
    const pid_t child = fork();
    if (child == 0) {
        umask(mask);
        if (uid != uid_t(-1) && (setgid(uid) != 0 || setuid(uid) != 0))
            _exit(100);
        InstanceLock lock(path);
        _exit(static_cast<int>(lock.take()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr uid_t kNobody = 65534;

}  // namespace

class InstanceLockTest : public QObject {
    Q_OBJECT

private slots:
    void machineLockIgnoresTheUsersEnvironment()
    {
        const QString path = InstanceLock::defaultPath();
        for (const char *runtime : {"/run/user/1000", "/tmp/other-runtime", ""}) {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("TMPDIR", "/var/tmp/elsewhere");
            QCOMPARE(InstanceLock::defaultPath(), path);
        }
        QVERIFY2(path.startsWith(QStringLiteral("/run/lock/")) || !QFileInfo(QStringLiteral("/run/lock")).isDir(),
                 qPrintable(path));
    }

    // A station started by root with a strict umask holds the lock; a copy started by another
    // user is told it runs, not let in and not stopped by an unreadable file.
    void copyOfAnotherUserIsRefusedAsRunning()
    {
        if (getuid() != 0)
            QSKIP("needs root to start a copy as another user");
        QTemporaryDir dir;
        QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);  // as /run/lock
        const QString path = dir.filePath(QStringLiteral("station.lock"));
        const mode_t old = umask(077);
        InstanceLock first(path);
        const InstanceLock::Outcome taken = first.take();
        umask(old);
        QCOMPARE(taken, InstanceLock::Outcome::Held);

        QCOMPARE(outcomeInChild(path, kNobody, 077), int(InstanceLock::Outcome::Busy));
        QCOMPARE(outcomeInChild(path, uid_t(-1), 022), int(InstanceLock::Outcome::Busy));
    }

    // Made by one user, the file serves the next user's station once the first has ended.
    void fileLeftByAnotherUserStillLocks()
    {
        if (getuid() != 0)
            QSKIP("needs root to start a copy as another user");
        QTemporaryDir dir;
        QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);
        const QString path = dir.filePath(QStringLiteral("station.lock"));
        QCOMPARE(outcomeInChild(path, kNobody, 077), int(InstanceLock::Outcome::Held));  // made and released
        InstanceLock mine(path);
        QCOMPARE(mine.take(), InstanceLock::Outcome::Held);
        QCOMPARE(outcomeInChild(path, kNobody, 077), int(InstanceLock::Outcome::Busy));
    }

    void lockThatCannotBeHadRefusesTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder missing") << "missing";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("a FIFO in its place") << "fifo";  // must not hang the start either
        QTest::newRow("a link in its place") << "link";
    }
    void lockThatCannotBeHadRefusesTheStart()
    {
        QFETCH(QString, kind);
        StationHarness h;
        QVERIFY2(h.ok(), qPrintable(h.setupError()));
        const QString path = h.systemFolder() + QStringLiteral("/lock-place");
        const QByteArray encoded = QFile::encodeName(path);
        if (kind == "missing")
            h.setInstanceLockPath(path + QStringLiteral("/no-folder/station.lock"));
        else
            h.setInstanceLockPath(path);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        if (kind == "fifo")
            QVERIFY(mkfifo(encoded.constData(), 0666) == 0);
        if (kind == "link")
            QVERIFY(symlink("/tmp/somewhere-else.lock", encoded.constData()) == 0);

        QCOMPARE(h.start(), StationHarness::StartResult::EndedAtStartUp);
        const RecordedMessage *m = h.messages().takeNext();
        QVERIFY(m);
        QCOMPARE(m->title, QStringLiteral("에러"));
        QCOMPARE(m->text,
                 QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.\n프로그램 종료후 다시 시도해 주십시요."));
        QVERIFY(h.messages().takeNext() == nullptr);
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/somewhere-else.lock")));
    }
};

QTEST_MAIN(InstanceLockTest)
#include "instance_lock_test.moc"
