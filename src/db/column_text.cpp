#include "db/column_text.h"

#include <QDateTime>
#include <QVariant>

#include <cmath>

QString columnText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // 15 digits is all a double holds reliably; 'g' drops the trailing zeros.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString weightText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    // Two places only where the digits are the value's own: past 15 integer digits a double's
    // fixed form shows digits that are not in the data, so such a value keeps its own text.
    if (!ok || !std::isfinite(number) || std::fabs(number) >= 1e15)
        return columnText(value);
    return QString::number(number, 'f', 2);
}
