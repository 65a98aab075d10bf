#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The stretch of work a report covers: one work date, and one shift of it or the whole day.
// A registration belongs to the shift in which it was first saved (its INS_DATE), by the same
// rule the station's header follows.
struct ReportPeriod {
    QDate workDate;
    QString shiftCaption; // "(Day)", "(Night)", "(Evening)"; empty for the whole work date

    // "2026/12/11 (Day)", or "2026/12/11 (all shifts)".
    QString title() const;
    // Whether a registration of this work date saved at insertStamp (the server's INS_DATE text)
    // belongs here. A stamp that is not a date-time belongs to the whole day only.
    bool holdsStamp(const QString &insertStamp) const;
};

// A --date value: four-digit year, month and day joined by "/", a real calendar date.
std::optional<QDate> workDateFromText(const QString &text);

// A --shift value ("day", "evening", "night" or "all") as a caption; "" for all; nothing for
// any other word.
std::optional<QString> shiftCaptionFromName(const QString &name);
