/*
 * Turns numbers and numeric texts into display strings with a fixed number of decimals, taken from
 * the digits after the point of a pattern such as "#0.00". A value is first written in plain
 * notation at 15 significant digits and then rounded as text. Texts are parsed in the C locale.
 */
#include "lookup/number_format.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Rounds a plain decimal text ("-12.345", "20") to a number of decimals, halves away from zero.
QString roundDecimalText(const QString &plain, int decimals)
{
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString unsigned_ = negative ? plain.mid(1) : plain;
    const qsizetype point = unsigned_.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? unsigned_ : unsigned_.left(point);
    QString fraction = point < 0 ? QString() : unsigned_.mid(point + 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    // At least decimals + 1 fraction digits are made, so the extra one decides the rounding. For
    // example, "2.5" at 0 decimals gives digits "2" and the rounding digit '5', so the result is
    // "3".
    fraction = fraction.leftJustified(decimals + 1, QLatin1Char('0'));

    QString digits = integer + fraction.left(decimals);
    if (fraction.at(decimals) >= QLatin1Char('5')) {
        qsizetype i = digits.size() - 1;
        // The carry turns trailing nines into zeros. For example, "9.996" at 2 decimals: "999"
        // becomes "000", a '1' is prepended, giving "1000", which is shown as "10.00".
        while (i >= 0 && digits.at(i) == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }

    QString whole = digits.left(digits.size() - decimals);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    QString result = whole;
    if (decimals > 0)
        result += QLatin1Char('.') + digits.right(decimals);
    // No "-0.00": a value that rounds to zero is shown without a sign.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar d) { return d == QLatin1Char('0'); });
    return negative && !zero ? QLatin1Char('-') + result : result;
}

int decimalsOf(QStringView pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    // For "#0.00" the point is at 2 of 5 characters, giving 2 decimals; "#0" has no point and
    // gives 0.
    return point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
}

} // namespace

std::optional<double> numberFromText(const QString &text)
{
    QLocale c = QLocale::c();
    // Only a point is a decimal separator, and a text such as "1,234" fails to parse.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // 'e' with 14 places is the value at 15 significant digits; its exponent tells how many
    // decimals the plain form needs to keep them.
    const QString scientific = QString::number(value, 'e', 14);
    const double rounded = scientific.toDouble();
    const int exponent = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
    // For example, 123.456 has exponent 2 and gets 12 decimals, 0.001 has exponent -3 and gets 17,
    // and values from 1e15 up get none.
    QString plain = QString::number(rounded, 'f', std::max(0, 14 - exponent));
    // Zeros are trimmed only after a point, so "100" keeps its zeros.
    if (plain.contains(QLatin1Char('.'))) {
        while (plain.endsWith(QLatin1Char('0')))
            plain.chop(1);
        if (plain.endsWith(QLatin1Char('.')))
            plain.chop(1);
    }
    // A small negative value can round to "-0" here.
    if (plain == QLatin1String("-0"))
        plain = QStringLiteral("0");
    return plain;
}

QString formatNumber(double value, QStringView pattern)
{
    return roundDecimalText(plainNumber(value), decimalsOf(pattern));
}

QString formatNumber(const QString &text, QStringView pattern)
{
    const std::optional<double> value = numberFromText(text);
    return value ? formatNumber(*value, pattern) : text;
}
