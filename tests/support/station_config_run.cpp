/*
 * Locates the station-config tool through STATION_BIN_DIR and runs it to completion, optionally
 * under a wrapper program, collecting its exit code and output.
 */
#include "support/station_config_run.h"

#include <QProcess>

QString stationConfigPath()
{
    return qEnvironmentVariable("STATION_BIN_DIR") + QStringLiteral("/station-config");
}

ToolRun runStationConfig(const QStringList &args, const QStringList &runner)
{
    QProcess process;
    if (runner.isEmpty())
        process.start(stationConfigPath(), args);
    else
        process.start(runner.first(), runner.mid(1) + QStringList{stationConfigPath()} + args);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}
