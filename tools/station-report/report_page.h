#pragma once

#include "report_period.h"
#include "report_summary.h"

#include <QByteArray>
#include <QString>

// The pictures of the page as PNG bytes; empty ones are left out.
struct ReportCharts {
    QByteArray stations;
    QByteArray inspectors;
    QByteArray kinds;
    QByteArray machines;
};

// One self-contained HTML page (UTF-8): the charts as data: URIs, the tables beside them. Every
// text from the database is escaped. generatedAt is the server's time of the report.
QByteArray reportPage(const ReportPeriod &period, const ReportSummary &summary, const ReportCharts &charts,
                      const QString &generatedAt);

// Text for HTML element content or a double-quoted attribute.
QString htmlText(const QString &text);
