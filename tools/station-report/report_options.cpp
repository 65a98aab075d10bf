/*
 * Reads station-report's arguments into ReportOptions. On a problem it returns an empty options
 * value with an exit code and a message instead. main prints that message, and adds reportUsage
 * only for kReportUsage. The arguments are first collected in one pass, and the shift and date
 * texts are checked only after the loop.
 */
#include "report_options.h"

#include "report_exit_codes.h"
#include "report_period.h"

namespace {

// The result carries no options, so main can tell a refusal apart from a successful parse.
ParsedOptions refused(int exitCode, const QString &error)
{
    ParsedOptions parsed;
    parsed.exitCode = exitCode;
    parsed.error = error;
    return parsed;
}

} // namespace

ParsedOptions parseReportOptions(const QStringList &args)
{
    ReportOptions options;
    QStringList positional;
    std::optional<QString> dateText;
    std::optional<QString> shiftName;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // --help is answered as soon as it is seen, so "--help --bogus" shows the help, while
        // "--bogus --help" is refused as an unknown option first.
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            options.help = true;
            return {options, 0, QString()};
        }
        const bool takesValue = arg == QStringLiteral("--date") || arg == QStringLiteral("--shift")
                                || arg == QStringLiteral("--html") || arg == QStringLiteral("--csv");
        if (takesValue) {
            // A value option given as the last argument, for example a lone trailing "--csv", is a
            // usage error.
            if (i + 1 >= args.size())
                return refused(kReportUsage, QStringLiteral("%1 needs a value").arg(arg));
            // The next argument is always taken as the value, even if it looks like an option:
            // "--html --csv" sets the page file to "--csv". If an option is repeated, its last
            // value wins.
            const QString value = args.at(++i);
            if (arg == QStringLiteral("--date"))
                dateText = value;
            else if (arg == QStringLiteral("--shift"))
                shiftName = value;
            else if (arg == QStringLiteral("--html"))
                options.htmlFile = value;
            else
                options.csvFile = value;
        } else if (arg.startsWith(QStringLiteral("--"))) {
            return refused(kReportUsage, QStringLiteral("unknown option %1").arg(arg));
        } else {
            positional << arg;
        }
    }
    // The checks run in this order: site file, then --html, then shift, then date. So a bad date
    // given together with a missing --html exits with kReportUsage, not kReportBadDate.
    if (positional.size() != 1)
        return refused(kReportUsage, QStringLiteral("give one site file"));
    options.siteFile = positional.first();
    if (options.htmlFile.isEmpty())
        return refused(kReportUsage, QStringLiteral("--html FILE is required"));
    if (shiftName) {
        // When --shift is not given, options.shift stays unset, and so does options.date when
        // --date is absent.
        options.shift = shiftCaptionFromName(*shiftName);
        if (!options.shift)
            return refused(kReportUsage,
                           QStringLiteral("unknown shift \"%1\": day, evening, night or all").arg(*shiftName));
    }
    if (dateText) {
        options.date = workDateFromText(*dateText);
        // Only a text that workDateFromText cannot read gets kReportBadDate (3), which main
        // reports without the usage text.
        if (!options.date)
            return refused(kReportBadDate,
                           QStringLiteral("\"%1\" is not a date; give --date YYYY/MM/DD").arg(*dateText));
    }
    return {options, 0, QString()};
}

QString reportUsage()
{
    // The numbers %1 to %7 are filled from the exit code enum in order, so the listed codes follow
    // the enum if its values change.
    return QStringLiteral(
               "Usage: station-report SITE_FILE [--date YYYY/MM/DD] [--shift day|evening|night|all] --html FILE\n"
               "                      [--csv FILE]\n"
               "\n"
               "Writes the inspection room's report of one work date and shift, read from the database that\n"
               "the site configuration file SITE_FILE names, as the station reaches it. Only reads.\n"
               "  --date   the work date; by default the current one, from the server's clock, as the\n"
               "           station's header shows it\n"
               "  --shift  day (06:00-14:00), night (14:00-22:00), evening (22:00-06:00) or all; by default\n"
               "           the current shift, or all when --date is given. A roll counts in the shift in\n"
               "           which its registration was first saved.\n"
               "  --html   the page: one file, charts included\n"
               "  --csv    one row per registered roll of the period\n"
               "Each file is written whole or not at all.\n"
               "\n"
               "Exit codes:\n"
               "  %1  written\n"
               "  %2  a file could not be written; no file was changed\n"
               "  %3  wrong arguments\n"
               "  %4  the date is not a date YYYY/MM/DD\n"
               "  %5  the site file cannot be read\n"
               "  %6  the database cannot be reached (no connection, no server time, or a query failed)\n"
               "  %7  the period has no registered roll; nothing written\n")
        .arg(kReportWritten)
        .arg(kReportNotWritten)
        .arg(kReportUsage)
        .arg(kReportBadDate)
        .arg(kReportSiteUnreadable)
        .arg(kReportNoServer)
        .arg(kReportNoRegistrations);
}
