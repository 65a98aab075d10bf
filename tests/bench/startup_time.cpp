/*
 * Lays out a work folder holding the station executable, a site configuration that names a linked
 * database, and a private runtime folder. It then starts the station again and again with the
 * first-paint library preloaded. Each launch is timed from just before the start to the
 * CLOCK_MONOTONIC time that library writes to the mark file, and the median in milliseconds is
 * returned. Any layout or launch failure returns -1 with *error set.
 */
#include "startup_time.h"

#include "bench_stats.h"
#include "support/site_config_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <time.h>
#include <unistd.h>

namespace {

// The same clock and nanosecond arithmetic as the preloaded library, so its mark subtracts
// directly from the launch time.
qint64 monotonicNanos()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A hard link where the file system allows it, else a copy; the executable finds its system
// folder beside the path it was started by.
bool placeExecutable(const QString &from, const QString &to)
{
    // The old target is removed first because link fails on an existing path; the copy is the
    // fallback when linking fails.
    QFile::remove(to);
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 || QFile::copy(from, to);
}

} // namespace

double measureStartup(const QString &databaseFile, const QString &workFolder, int launches, QString *error)
{
    const QDir work(workFolder);
    const QString binDir = QCoreApplication::applicationDirPath();
    const QString executable = work.filePath(QStringLiteral("bin/roll-station"));
    const QString runtime = work.filePath(QStringLiteral("run"));
    if (!QDir().mkpath(work.filePath(QStringLiteral("bin"))) || !QDir().mkpath(work.filePath(QStringLiteral("etc")))
        || !QDir().mkpath(runtime) || !placeExecutable(binDir + QStringLiteral("/roll-station"), executable)) {
        *error = QStringLiteral("cannot lay out %1").arg(workFolder);
        return -1;
    }
    // Owner-only access to the runtime folder, which Qt expects for XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The configuration holds 30 characters of database name; a link in the system folder.
    SiteSettings settings;
    settings.database = QStringLiteral("bench.db");
    // Any earlier link is removed so QFile::link can create it again; the link makes the
    // configured short name reach the given file.
    QFile::remove(work.filePath(QStringLiteral("etc/bench.db")));
    if (!QFile::link(databaseFile, work.filePath(QStringLiteral("etc/bench.db")))) {
        *error = QStringLiteral("cannot link %1").arg(databaseFile);
        return -1;
    }
    if (!writeSiteConfig(work.filePath(QStringLiteral("etc")), settings, error))
        return -1;

    const QString mark = work.filePath(QStringLiteral("shown.mark"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), binDir + QStringLiteral("/libstation-bench-first-paint.so"));
    env.insert(QStringLiteral("STATION_BENCH_MARK"), mark);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The start-up registers its data source; here in the work folder, not the machine's files.
    env.insert(QStringLiteral("ODBCSYSINI"), workFolder);
    env.insert(QStringLiteral("FREETDSCONF"), work.filePath(QStringLiteral("freetds.conf")));

    std::vector<double> millis;
    for (int i = 0; i < launches; ++i) {
        // The mark is removed before each launch, so a time left by an earlier launch is never
        // read.
        QFile::remove(mark);
        QProcess station;
        station.setProcessEnvironment(env);
        station.setProcessChannelMode(QProcess::MergedChannels);
        const qint64 launched = monotonicNanos();
        station.start(executable, {});
        // After 30 s the station is killed; the preloaded library already ends it with exit 4
        // after 20 s without a paint.
        if (!station.waitForFinished(30000)) {
            station.kill();
            station.waitForFinished();
        }
        QFile shown(mark);
        const qint64 at = shown.open(QIODevice::ReadOnly) ? shown.readAll().toLongLong() : 0;
        // A launch counts only with exit 0 and a positive mark. The library's exits 3 (mark not
        // written), 4 (no paint) and 5 (no real exec found) all land here with the station's
        // merged output.
        if (station.exitCode() != 0 || at <= 0) {
            *error = QStringLiteral("the station showed no window (exit %1): %2")
                         .arg(station.exitCode())
                         .arg(QString::fromLocal8Bit(station.readAll()).trimmed());
            return -1;
        }
        // For example, launched at 1,000,000,000 ns with a mark of 1,850,000,000 ns gives 850 ms.
        millis.push_back(static_cast<double>(at - launched) / 1e6);
    }
    // The median of all launches; with no launches the list is empty and medianOf gives 0.
    return medianOf(millis);
}
