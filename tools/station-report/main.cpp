// station-report: the inspection room's report of a work date and shift for the supervisor, as an
// HTML page with charts and a CSV file, read from the station's database without changing it.
#include "report_exit_codes.h"
#include "report_options.h"
#include "report_run.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The charts are drawn into images, never onto a screen: no display is needed or used.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const ParsedOptions parsed = parseReportOptions(app.arguments().mid(1));
    if (!parsed.options) {
        err << "station-report: " << parsed.error << Qt::endl;
        // Wrong arguments get the whole usage; a bad date, which the line explains, does not.
        if (parsed.exitCode == kReportUsage)
            err << reportUsage();
        return parsed.exitCode;
    }
    if (parsed.options->help) {
        out << reportUsage();
        return kReportWritten;
    }
    return runReport(*parsed.options, out, err);
}
