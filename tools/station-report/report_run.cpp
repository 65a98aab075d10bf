/*
 * Runs one report from start to end. It reads the site fields into a DbConnector, connects, and
 * takes the server's time to fill in the missing parts of the period. It then reads the rows,
 * summarizes them, renders the charts and page and an optional CSV, and writes all the files
 * through QSaveFile. Each failure writes one line to err and returns its own exit-code constant,
 * so the caller can tell the stages apart.
 */
#include "report_run.h"

#include "config/site_config.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/server_time.h"
#include "report_charts.h"
#include "report_csv.h"
#include "report_exit_codes.h"
#include "report_page.h"
#include "report_rows.h"
#include "report_summary.h"
#include "time/shift_rule.h"

#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace {

// One file to write: its destination path and its complete contents.
struct Output {
    QString path;
    QByteArray bytes;
};

// Every file is written beside itself under a temporary name and renamed over the old one only
// when all of them were written, so that no reader ever sees half a report.
bool writeAll(const std::vector<Output> &outputs, QTextStream &err)
{
    // A QSaveFile writes into a temporary file and replaces the destination only on commit. Every
    // output is therefore written in full before any is committed.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const Output &output : outputs) {
        auto file = std::make_unique<QSaveFile>(output.path);
        if (!file->open(QIODevice::WriteOnly) || file->write(output.bytes) != output.bytes.size()) {
            err << "station-report: cannot write " << output.path << ": " << file->errorString() << "; nothing written"
                << Qt::endl;
            return false; // the destructors drop the temporary files
        }
        files.push_back(std::move(file));
    }
    // Commits run in the order of the outputs, with the HTML page first.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->commit()) {
            err << "station-report: cannot write " << outputs[i].path << ": " << files[i]->errorString() << Qt::endl;
            return false;
        }
    }
    return true;
}

} // namespace

int runReport(const ReportOptions &options, QTextStream &out, QTextStream &err)
{
    // The settings, read as the station reads them; the embedded file lies beside the site file.
    DbConnector connector(QFileInfo(options.siteFile).absolutePath());
    // Site field n is stored in targets[n-1], so fields 1 to 4 fill Server, User, Password and
    // Database in that order.
    QString *targets[] = {&connector.Server, &connector.User, &connector.Password, &connector.Database};
    for (int field = 1; field <= kSiteLastField; ++field) {
        const SiteField read = ReadSiteConfigFileField(options.siteFile, field);
        if (!read.ok) {
            err << "station-report: cannot read the site file " << options.siteFile << ": " << read.error << Qt::endl;
            return kReportSiteUnreadable;
        }
        *targets[field - 1] = read.value;
    }
    if (!connector.Connect()) {
        err << "station-report: cannot connect to the database on " << connector.Server << Qt::endl;
        return kReportNoServer;
    }
    // A missing server time becomes empty text. ShiftRule must then reject it, and the message
    // quotes the text that failed.
    const QString serverTime = GetServerTime(&connector).value_or(QString());
    const std::optional<WorkShift> now = ShiftRule(serverTime);
    if (!now) {
        err << "station-report: cannot read the server's time (\"" << serverTime << "\")" << Qt::endl;
        return kReportNoServer;
    }

    ReportPeriod period;
    // Without --date, the report covers the work date the server's time falls in.
    period.workDate = options.date.value_or(now->workDate);
    // If --shift is given, it wins, and "all" arrives here as the empty caption. Without it, a
    // given --date means the whole day, while no --date means the shift now running.
    period.shiftCaption = options.shift.value_or(options.date ? QString() : now->caption);

    DbQuery query;
    // The query runs on the connector's own connection, so the connector must outlive every use of
    // the query.
    query.SetConnection(connector.Connection());
    const std::optional<ReportData> data = readReportData(query, period);
    if (!data) {
        err << "station-report: the database did not answer the report's queries" << Qt::endl;
        return kReportNoServer;
    }
    // An empty period writes no files, not even an empty page.
    if (data->rolls.empty()) {
        err << "station-report: no roll was registered in " << period.title() << "; nothing written" << Qt::endl;
        return kReportNoRegistrations;
    }

    const ReportSummary summary = summarize(*data);
    const ReportCharts charts{stationsChartPng(summary), inspectorsChartPng(summary), kindsChartPng(summary),
                              machinesChartPng(summary)};
    // The HTML page is always written. The CSV joins it only when a path was given, and it lists
    // the raw rolls rather than the summary.
    std::vector<Output> outputs = {{options.htmlFile, reportPage(period, summary, charts, serverTime)}};
    if (!options.csvFile.isEmpty())
        outputs.push_back({options.csvFile, reportCsv(data->rolls)});
    if (!writeAll(outputs, err))
        return kReportNotWritten;
    // The success line names the period, the roll count and every file that was written.
    out << "station-report: " << period.title() << ": " << summary.rolls << " rolls; wrote " << options.htmlFile;
    if (!options.csvFile.isEmpty())
        out << " and " << options.csvFile;
    out << Qt::endl;
    return kReportWritten;
}
