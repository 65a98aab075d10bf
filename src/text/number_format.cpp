#include "text/number_format.h"

#include "text/blank_trim.h"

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
    fraction = fraction.leftJustified(decimals + 1, QLatin1Char('0'));

    QString digits = integer + fraction.left(decimals);
    if (fraction.at(decimals) >= QLatin1Char('5')) {
        qsizetype i = digits.size() - 1;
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
    return point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
}

} // namespace

std::optional<double> numberFromText(const QString &text)
{
    QLocale c = QLocale::c();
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
    // 'e' with 14 places gives the 15 significant digits and the exponent; the plain form is
    // made from those digits alone, so a large value shows no digits the value does not have.
    const QString scientific = QString::number(value, 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    QString digits = scientific.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString integer;
    QString fraction;
    if (exponent >= 0) {
        digits = digits.leftJustified(exponent + 1, QLatin1Char('0'));
        integer = digits.left(exponent + 1);
        fraction = digits.mid(exponent + 1);
    } else {
        integer = QStringLiteral("0");
        fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString plain = fraction.isEmpty() ? integer : integer + QLatin1Char('.') + fraction;
    if (negative && plain != QLatin1String("0"))
        plain.prepend(QLatin1Char('-'));
    return plain;
}

bool isShownExactly(double value)
{
    return std::isfinite(value) && std::fabs(value) < kExactlyShownLimit;
}

QString formatNumber(double value, QStringView pattern)
{
    if (!std::isfinite(value))
        return QString();
    return roundDecimalText(plainNumber(value), decimalsOf(pattern));
}

QString formatNumber(const QString &text, QStringView pattern)
{
    const std::optional<double> value = numberFromText(text);
    if (!value)
        return text;
    // A value beyond what the pattern can show digit for digit is shown as the database holds it.
    return isShownExactly(*value) ? formatNumber(*value, pattern) : trimBlanks(text);
}
