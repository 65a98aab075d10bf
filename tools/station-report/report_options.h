#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of station-report.
struct ReportOptions {
    QString siteFile;
    std::optional<QDate> date;         // none: the current work date
    std::optional<QString> shift;      // a caption, "" for all; none: see defaultShift
    QString htmlFile;
    QString csvFile;                   // "" when no CSV is asked for
    bool help = false;
};

struct ParsedOptions {
    std::optional<ReportOptions> options;
    int exitCode = 0;   // when there are no options: kReportUsage or kReportBadDate
    QString error;      // the line that says why
};

// Arguments without the program's name.
ParsedOptions parseReportOptions(const QStringList &args);

// The --help text, with the exit codes.
QString reportUsage();
