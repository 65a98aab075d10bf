#include "time/shift_rule.h"

#include <QRegularExpression>

std::optional<QDateTime> parseServerTime(const QString &text)
{
    // Parsed by hand rather than with QDateTime's ISO reader, which also takes time zones,
    // "24:00" and dates without a time, none of which the server sends.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,7}))?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;

    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The fraction of a second is checked for form only; nothing here needs it.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Kept as written, in no time zone: a daylight-saving gap on the station must not move it.
    return QDateTime(date, time, Qt::UTC);
}

WorkShift shiftAt(const QDateTime &serverTime)
{
    const int hour = serverTime.time().hour();
    const QDate day = serverTime.date();
    if (hour < 6)
        return {day.addDays(-1), QStringLiteral("(Evening)")};
    if (hour < 14)
        return {day, QStringLiteral("(Day)")};
    if (hour < 22)
        return {day, QStringLiteral("(Night)")};
    return {day, QStringLiteral("(Evening)")};
}

std::optional<WorkShift> ShiftRule(const QString &serverTime)
{
    const std::optional<QDateTime> when = parseServerTime(serverTime);
    if (!when)
        return std::nullopt;
    return shiftAt(*when);
}

QString headerDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy / MM / dd"));
}

QString inspectionDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}
