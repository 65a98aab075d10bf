#pragma once

#include "report_summary.h"

#include <QByteArray>

// The page's charts, drawn with Qt Charts into PNG images. Needs a QApplication (the charts are
// graphics widgets); without a display it runs on the offscreen platform.

// Rolls per station, as upright bars.
QByteArray stationsChartPng(const ReportSummary &summary);
// Rolls per inspector, most first.
QByteArray inspectorsChartPng(const ReportSummary &summary);
// Each defect kind's kilograms as a share of the inspected kilograms, in percent.
QByteArray kindsChartPng(const ReportSummary &summary);
// The machines with the largest shares of defect kilograms, at most kChartedMachines of them.
QByteArray machinesChartPng(const ReportSummary &summary);

inline constexpr int kChartedMachines = 15;
