#pragma once

#include <QString>
#include <QStringList>

// One run of the installer tool build/bin/station-config, as an installer would run it.
struct ToolRun {
    int exitCode = -1;  // -1: it crashed or did not end within a minute
    QString out;
    QString err;
};

QString stationConfigPath();

// The tool with args; with `runner` (a program and its arguments, such as setpriv) the tool run by it.
ToolRun runStationConfig(const QStringList &args, const QStringList &runner = {});
