#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The mill's three shifts and the work date they belong to. The night shift that starts at 22:00
// keeps the date it started on, so the hours after midnight count for the previous day.
struct WorkShift {
    QDate workDate;
    QString caption;  // "(Day)", "(Night)" or "(Evening)"
};

// The server's date-time text as the database component renders it: "yyyy-MM-dd HH:mm:ss",
// optionally with a fraction of a second and with 'T' between date and time. Anything else,
// the empty text included, gives no value.
std::optional<QDateTime> parseServerTime(const QString &text);

// The shift and work date at a server time. Morning and afternoon come from the 24-hour hour,
// never from the locale's AM/PM designators, so every locale gives the same answer.
WorkShift shiftAt(const QDateTime &serverTime);

// The shift rule on the server's text; no value when the text is not a date-time.
std::optional<WorkShift> ShiftRule(const QString &serverTime);

// The header's date, "yyyy / MM / dd".
QString headerDateText(const QDate &date);
// The inspection date the registrations store, "yyyy/MM/dd".
QString inspectionDateText(const QDate &date);
