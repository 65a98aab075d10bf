// The station holds the database password in memory: its process writes no core file and
// cannot be read by another process of the same user. Checked in a child process, so that this
// test keeps its own limits.

#include "app/core_files.h"

#include <QTest>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class CoreFilesTest : public QObject {
    Q_OBJECT

private slots:
    void startUpTurnsCoreFilesOff()
    {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // As a shell with `ulimit -c unlimited` would start it.
            rlimit core{};
            ::getrlimit(RLIMIT_CORE, &core);
            core.rlim_cur = core.rlim_max;
            ::setrlimit(RLIMIT_CORE, &core);
            ::prctl(PR_SET_DUMPABLE, 1);

            ForbidCoreFiles();

            int failures = 0;
            if (::getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_cur != 0 || core.rlim_max != 0)
                failures |= 1;
            if (::prctl(PR_GET_DUMPABLE) != 0)
                failures |= 2;
            ::_exit(failures);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // 1: a core file may still be written; 2: the process is still dumpable.
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(CoreFilesTest)
#include "core_files_test.moc"
