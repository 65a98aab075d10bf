/*
 * Builds the report as one self-contained HTML page. Small helpers turn numbers into text and wrap
 * escaped text in table cells, and three table builders render the summary's lists. reportPage
 * then writes the head with a fixed style sheet, a facts table and four sections, each an optional
 * embedded chart followed by its table, and returns the page as UTF-8 bytes. The style sheet's
 * classes carry meaning for the helpers: "n" right-aligns number cells, "sum" bolds the total row,
 * and "facts" drops the borders of the facts table.
 */
#include "report_page.h"

#include "text/number_format.h"
#include "time/shift_rule.h"

namespace {

// Every kilogram figure on the page goes through this one formatting call with the pattern
// "#0.00", so all weights share the same shape.
QString kg(double value)
{
    return formatNumber(value, u"#0.00");
}

// share is a fraction, not a percentage: 0.0375 is passed to formatNumber as 3.75, and " %" is
// appended to the result.
QString percent(double share)
{
    return formatNumber(share * 100.0, u"#0.00") + QStringLiteral(" %");
}

// An empty PNG yields no markup at all, so a section whose chart could not be drawn keeps only its
// heading and table. The bytes are inlined as a base64 data: URI, so the page needs no files
// beside it, and the alt text is escaped because it sits inside a double-quoted attribute.
QString image(const QByteArray &png, const QString &alt)
{
    if (png.isEmpty())
        return QString();
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" alt=\"%2\">\n")
        .arg(QString::fromLatin1(png.toBase64()), htmlText(alt));
}

// All text passes through htmlText here, so names read from the database cannot add markup. Number
// cells get class "n", which the style sheet right-aligns.
QString cell(const QString &text, bool number = false)
{
    return (number ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) + htmlText(text)
           + QStringLiteral("</td>");
}

// Rows come out in the order of the vector given, so the order is decided by summarize.
QString rollsTable(const QString &heading, const std::vector<RollsOf> &rows)
{
    QString html = QStringLiteral("<table>\n<tr><th>%1</th><th>Rolls</th></tr>\n").arg(htmlText(heading));
    for (const RollsOf &row : rows)
        html += QStringLiteral("<tr>") + cell(row.label) + cell(QString::number(row.rolls), true)
                + QStringLiteral("</tr>\n");
    return html + QStringLiteral("</table>\n");
}

// Walks the catalogue by index, so summary.kinds[k] must hold the totals of kDefectKinds[k]. The
// name column joins the kind's two names, both read as UTF-8.
QString kindsTable(const ReportSummary &summary)
{
    QString html = QStringLiteral("<table>\n<tr><th>Defect kind</th><th>Pieces (EA)</th><th>Kg</th>"
                                  "<th>% of inspected kg</th></tr>\n");
    for (int k = 0; k < kDefectKindCount; ++k) {
        const DefectKind &kind = kDefectKinds[k];
        const KindTotal &total = summary.kinds[k];
        html +=
            QStringLiteral("<tr>")
            + cell(QStringLiteral("%1 / %2").arg(QString::fromUtf8(kind.korean), QString::fromUtf8(kind.vietnamese)))
            + cell(QString::number(total.pieces), true) + cell(kg(total.kg), true) + cell(percent(total.share), true)
            + QStringLiteral("</tr>\n");
    }
    // The total's percentage is worked out afresh from the sums rather than by adding the kinds'
    // shares. For example, 12 defect kg over 400 inspected kg gives 0.03, which percent shows as
    // 3. Zero inspected kg gives 0 and avoids a division by zero.
    html += QStringLiteral("<tr class=\"sum\">") + cell(QStringLiteral("Total"))
            + cell(QString::number(summary.pieces), true) + cell(kg(summary.defectKg), true)
            + cell(percent(summary.inspectedKg > 0 ? summary.defectKg / summary.inspectedKg : 0.0), true)
            + QStringLiteral("</tr>\n");
    return html + QStringLiteral("</table>\n");
}

QString machinesTable(const ReportSummary &summary)
{
    QString html = QStringLiteral("<table>\n<tr><th>Rank</th><th>Knitting machine</th><th>Rolls</th>"
                                  "<th>Inspected kg</th><th>Defect kg</th><th>% defect</th></tr>\n");
    // The rank is only the row's position in summary.machines, which summarize sorts by descending
    // share. Machines with equal shares therefore still get distinct ranks, in code order.
    int rank = 0;
    for (const MachineTotal &machine : summary.machines) {
        html += QStringLiteral("<tr>") + cell(QString::number(++rank), true) + cell(machine.label)
                + cell(QString::number(machine.rolls), true) + cell(kg(machine.inspectedKg), true)
                + cell(kg(machine.defectKg), true) + cell(percent(machine.share), true) + QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace

// toHtmlEscaped replaces &, <, > and the double quote, so the result fits both element content and
// a double-quoted attribute.
QString htmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray reportPage(const ReportPeriod &period, const ReportSummary &summary, const ReportCharts &charts,
                      const QString &generatedAt)
{
    // The title is escaped once and fills both %1 markers, the <title> and the <h1>, because arg
    // replaces every occurrence of the lowest marker.
    const QString title = QStringLiteral("Inspection report %1").arg(period.title());
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                       "<style>\n"
                       "body { font-family: 'Noto Sans CJK KR', 'Malgun Gothic', sans-serif; margin: 24px; "
                       "color: #202020; }\n"
                       "h1 { font-size: 22px; } h2 { font-size: 17px; margin-top: 28px; }\n"
                       "table { border-collapse: collapse; margin: 8px 0; }\n"
                       "th, td { border: 1px solid #b0b8c8; padding: 3px 8px; }\n"
                       "th { background: #e8ecf4; } td.n { text-align: right; } tr.sum td { font-weight: bold; }\n"
                       ".facts td { border: none; padding: 1px 12px 1px 0; }\n"
                       "img { display: block; max-width: 100%; margin: 8px 0; }\n"
                       "</style>\n</head>\n<body>\n<h1>%1</h1>\n")
            .arg(htmlText(title));
    html += QStringLiteral("<table class=\"facts\">\n");
    // An empty shift caption means the whole work date, so it is shown as "all shifts".
    // generatedAt is shown as given and escaped by cell like every other value.
    const std::pair<QString, QString> facts[] = {
        {QStringLiteral("Work date"), inspectionDateText(period.workDate)},
        {QStringLiteral("Shift"), period.shiftCaption.isEmpty() ? QStringLiteral("all shifts") : period.shiftCaption},
        {QStringLiteral("Rolls inspected"), QString::number(summary.rolls)},
        {QStringLiteral("Inspected kg"), kg(summary.inspectedKg)},
        {QStringLiteral("Defect kg"), kg(summary.defectKg)},
        {QStringLiteral("Defect pieces (EA)"), QString::number(summary.pieces)},
        {QStringLiteral("Server time of the report"), generatedAt},
    };
    for (const auto &[name, value] : facts)
        html += QStringLiteral("<tr>") + cell(name) + cell(value) + QStringLiteral("</tr>\n");
    html += QStringLiteral("</table>\n");

    // The sections follow a fixed order: stations, inspectors, defect kinds, then machines. Each
    // section pairs its chart with the same data as a table.
    html += QStringLiteral("<h2>Rolls per station</h2>\n") + image(charts.stations, QStringLiteral("Rolls per station"))
            + rollsTable(QStringLiteral("Station"), summary.stations);
    html += QStringLiteral("<h2>Rolls per inspector</h2>\n")
            + image(charts.inspectors, QStringLiteral("Rolls per inspector"))
            + rollsTable(QStringLiteral("Inspector"), summary.inspectors);
    html += QStringLiteral("<h2>Defects by kind</h2>\n") + image(charts.kinds, QStringLiteral("Defects by kind"))
            + kindsTable(summary);
    html += QStringLiteral("<h2>Knitting machines by share of defect kilograms</h2>\n")
            + image(charts.machines, QStringLiteral("Knitting machines by defect share")) + machinesTable(summary);
    html += QStringLiteral("</body>\n</html>\n");
    // The bytes are UTF-8 to match the meta charset declared in the head.
    return html.toUtf8();
}
