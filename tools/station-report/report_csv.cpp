/*
 * Turns registered rolls into CSV text. csvField escapes each free-text field, and reportCsv
 * writes a header built from the defect kind table, then one CR LF ended row per roll, all encoded
 * as UTF-8 at the end.
 */
#include "report_csv.h"

#include "text/number_format.h"

#include <QStringList>

QString csvField(const QString &text)
{
    // Only these four characters force quoting, so a value such as AB 12 is written bare, while
    // A"B becomes "A""B".
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted)
        return text;
    QString escaped = text;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray reportCsv(const std::vector<RegisteredRoll> &rolls)
{
    QStringList header = {QStringLiteral("ROLL_NUM"), QStringLiteral("MACH_CODE"), QStringLiteral("IPT_CODE"),
                          QStringLiteral("CHECKER")};
    // All count columns come before all weight columns, both in kDefectKinds order; the rows below
    // append roll.counts and then roll.weights, so the two must keep the same order and length as
    // the header.
    for (const DefectKind &kind : kDefectKinds)
        header << QLatin1StringView(kind.countColumn);
    for (const DefectKind &kind : kDefectKinds)
        header << QLatin1StringView(kind.weightColumn);
    header << QStringLiteral("WEIGHT");

    QString text = header.join(u',') + QStringLiteral("\r\n");
    for (const RegisteredRoll &roll : rolls) {
        QStringList fields = {csvField(roll.rollNumber), csvField(roll.machineCode), csvField(roll.station),
                              csvField(roll.checker)};
        for (qint64 count : roll.counts)
            fields << QString::number(count);
        // Numbers need no csvField: counts are plain digits and weights use the "#0.00" pattern.
        for (double weight : roll.weights)
            fields << formatNumber(weight, u"#0.00");
        // A roll without a weight leaves the last field empty, so its row ends in a comma.
        fields << (roll.rollWeight ? formatNumber(*roll.rollWeight, u"#0.00") : QString());
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}
