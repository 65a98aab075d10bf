/*
 * Turns the --date and --shift words into a work date and a shift caption, and decides with
 * ShiftRule which saved registrations a ReportPeriod takes in.
 */
#include "report_period.h"

#include "time/shift_rule.h"

#include <QRegularExpression>

QString ReportPeriod::title() const
{
    return inspectionDateText(workDate) + QLatin1Char(' ')
           + (shiftCaption.isEmpty() ? QStringLiteral("(all shifts)") : shiftCaption);
}

bool ReportPeriod::holdsStamp(const QString &insertStamp) const
{
    // The whole day takes every stamp, even one ShiftRule cannot read.
    if (shiftCaption.isEmpty())
        return true;
    // The stamp is trimmed before ShiftRule sees it. A stamp it cannot read gives no shift, so the
    // row is left out of any single-shift period.
    const std::optional<WorkShift> shift = ShiftRule(insertStamp.trimmed());
    return shift && shift->caption == shiftCaption;
}

std::optional<QDate> workDateFromText(const QString &text)
{
    // The pattern is anchored at both ends, so surrounding text or one-digit parts do not match.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // A text can fit the pattern and still name no real day, such as month 02 with day 30; QDate
    // marks that invalid.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Matching is exact and case-sensitive, so "Day" gives nothing. "all" gives the empty caption that
// stands for the whole day.
std::optional<QString> shiftCaptionFromName(const QString &name)
{
    if (name == QStringLiteral("day"))
        return QStringLiteral("(Day)");
    if (name == QStringLiteral("night"))
        return QStringLiteral("(Night)");
    if (name == QStringLiteral("evening"))
        return QStringLiteral("(Evening)");
    if (name == QStringLiteral("all"))
        return QString();
    return std::nullopt;
}
