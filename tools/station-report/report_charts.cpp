#include "report_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChartWidth = 860;
constexpr int kBarRowHeight = 26;

// The station's Korean text needs a CJK face; Noto's covers Vietnamese as well.
QFont chartFont(int pointSize)
{
    QFont font(QStringLiteral("Noto Sans CJK KR"));
    font.setPointSize(pointSize);
    return font;
}

double rounded2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

QByteArray renderPng(QChart *chart, int height)
{
    QGraphicsScene scene;
    scene.addItem(chart); // the scene owns the chart from here
    chart->setGeometry(0, 0, kChartWidth, height);
    QImage image(kChartWidth, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        scene.render(&painter, QRectF(0, 0, kChartWidth, height), QRectF(0, 0, kChartWidth, height));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// One series of bars under a title, upright or lying; categories in the order given (lying bars
// are drawn bottom up, so the first category is put on top).
QByteArray barChart(const QString &title, const QStringList &categories, const QList<qreal> &values,
                    const QString &valueTitle, bool lying, const QString &labelFormat, bool wholeNumbers)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(chartFont(11));
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);

    auto *set = new QBarSet(valueTitle);
    set->setColor(QColor(0x3b, 0x6e, 0xa8));
    set->setLabelColor(Qt::black);
    set->setLabelFont(chartFont(8));
    QStringList shownCategories = categories;
    QList<qreal> shownValues = values;
    if (lying) {
        std::reverse(shownCategories.begin(), shownCategories.end());
        std::reverse(shownValues.begin(), shownValues.end());
    }
    set->append(shownValues);

    QAbstractBarSeries *series = lying ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                       : static_cast<QAbstractBarSeries *>(new QBarSeries);
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(labelFormat);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setBarWidth(0.7);
    chart->addSeries(series);

    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(shownCategories);
    categoryAxis->setLabelsFont(chartFont(9));
    // A long column of names would otherwise come out as a column of "...".
    categoryAxis->setTruncateLabels(false);
    auto *valueAxis = new QValueAxis;
    valueAxis->setTitleText(valueTitle);
    valueAxis->setTitleFont(chartFont(9));
    valueAxis->setLabelsFont(chartFont(8));
    const qreal top = values.isEmpty() ? 1.0 : *std::max_element(values.cbegin(), values.cend());
    // Room beyond the longest bar for its label.
    valueAxis->setRange(0, top > 0 ? top * 1.15 : 1.0);
    valueAxis->applyNiceNumbers();
    if (wholeNumbers) {
        // Rolls come whole: ticks one, two, five ... apart, never at 0.5.
        valueAxis->setRange(0, std::max<qreal>(1.0, std::ceil(valueAxis->max())));
        valueAxis->setTickType(QValueAxis::TicksDynamic);
        valueAxis->setTickAnchor(0);
        const qreal span = valueAxis->max();
        qreal step = 1;
        while (span / step > 10)
            step *= span / step > 25 ? 5 : 2;
        valueAxis->setTickInterval(step);
        valueAxis->setLabelFormat(QStringLiteral("%d"));
    }
    chart->addAxis(categoryAxis, lying ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, lying ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);

    // Title above, the value axis with its labels and title below: about 130 pixels besides the bars. Qt
    // Charts elides the axis labels of a chart lower than about 280 pixels.
    const int height = lying ? std::max(280, 130 + kBarRowHeight * static_cast<int>(categories.size())) : 360;
    return renderPng(chart, height);
}

// Rolls per station or per inspector: whole numbers, each bar labelled with its count.
QByteArray rollsChart(const QString &title, const std::vector<RollsOf> &rows, bool lying)
{
    QStringList categories;
    QList<qreal> values;
    for (const RollsOf &row : rows) {
        categories << row.label;
        values << row.rolls;
    }
    return barChart(title, categories, values, QStringLiteral("rolls"), lying, QStringLiteral("@value"), true);
}

} // namespace

QByteArray stationsChartPng(const ReportSummary &summary)
{
    return rollsChart(QStringLiteral("Rolls inspected per station"), summary.stations, false);
}

QByteArray inspectorsChartPng(const ReportSummary &summary)
{
    return rollsChart(QStringLiteral("Rolls inspected per inspector"), summary.inspectors, true);
}

QByteArray kindsChartPng(const ReportSummary &summary)
{
    QStringList categories;
    QList<qreal> values;
    for (int k = 0; k < kDefectKindCount; ++k) {
        // The kind's Korean name, as on the keys; the table beside the chart adds the Vietnamese one, which
        // would leave the axis too little room here.
        categories << QString::fromUtf8(kDefectKinds[k].korean);
        values << rounded2(summary.kinds[k].share * 100.0);
    }
    return barChart(QStringLiteral("Defect kilograms per kind, % of the inspected kilograms"), categories, values,
                    QStringLiteral("% of inspected kg"), true, QStringLiteral("@value %"), false);
}

QByteArray machinesChartPng(const ReportSummary &summary)
{
    QStringList categories;
    QList<qreal> values;
    for (const MachineTotal &machine : summary.machines) {
        if (categories.size() == kChartedMachines)
            break;
        categories << machine.label;
        values << rounded2(machine.share * 100.0);
    }
    return barChart(QStringLiteral("Knitting machines by defect kilograms, % of their inspected kilograms"), categories,
                    values, QStringLiteral("% of inspected kg"), true, QStringLiteral("@value %"), false);
}
