/*
 * Provides a bench database of a given roll count by reusing a cached file or by running a
 * generator tool found beside the program, and logs how long generating took.
 */
#include "bench_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

QString cachedDatabase(const QString &cacheFolder, int rolls, QTextStream &log, QString *error)
{
    const QDir cache(cacheFolder);
    const QString file = cache.absoluteFilePath(QStringLiteral("rolls-%1.db").arg(rolls));
    // An existing file is returned unchecked; only a finished run ever gets renamed to this name.
    if (QFile::exists(file))
        return file;
    if (!QDir().mkpath(cache.absolutePath())) {
        *error = QStringLiteral("cannot make the folder %1").arg(cache.absolutePath());
        return QString();
    }
    // Made under another name and renamed when complete, so that a run broken off halfway never
    // leaves a short database behind to be taken for a finished one.
    const QString partial = file + QStringLiteral(".part");
    // A leftover from an earlier broken run is removed first, so the tool starts from nothing.
    QFile::remove(partial);
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/station-demo-db");
    log << "making " << file << " (" << rolls << " rolls) ..." << Qt::endl;
    QElapsedTimer clock;
    clock.start();
    QProcess maker;
    maker.setProcessChannelMode(QProcess::MergedChannels);
    maker.start(tool, {partial, QStringLiteral("--rolls"), QString::number(rolls)});
    // Waits with no timeout; a failed start, crash or nonzero exit counts as failure, and the
    // merged output becomes the error text.
    if (!maker.waitForFinished(-1) || maker.exitStatus() != QProcess::NormalExit || maker.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(maker.readAll()).trimmed());
        QFile::remove(partial);
        return QString();
    }
    if (!QFile::rename(partial, file)) {
        *error = QStringLiteral("cannot rename %1").arg(partial);
        return QString();
    }
    log << "made in " << clock.elapsed() / 1000.0 << " s" << Qt::endl;
    return file;
}
