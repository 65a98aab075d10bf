/*
 * Turns box text into the values a save writes, and stored values back into box text. Counts are
 * rounded and range-checked, weights stay as typed decimal text, and a kind shown as a sum writes
 * only its own share.
 */
#include "registration/registration_values.h"

#include "text/blank_trim.h"
#include "text/number_format.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Halves go to the even neighbour, as the mill's programs convert counts.
double roundHalfEven(double value)
{
    // For example, 2.5 stays 2 and 3.5 becomes 4. For -0.5 the floor is -1 with a rest of 0.5, and
    // since that floor is odd the result is 0.
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0))
        return floor + 1.0;
    return floor;
}

} // namespace

std::optional<int> countFromBox(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    if (trimmed.isEmpty())
        return 0;
    const std::optional<double> value = numberFromText(trimmed);
    if (!value)
        return std::nullopt;
    // Rounding comes before the range check: 32767.4 becomes 32767 and is kept, while 32767.5
    // rounds to the even 32768 and is refused.
    const double whole = roundHalfEven(*value);
    if (whole < kCountMin || whole > kCountMax)
        return std::nullopt;
    return static_cast<int>(whole);
}

std::optional<QString> weightFromBox(const QString &text)
{
    static const QRegularExpression plainDecimal(QStringLiteral(R"(^(\d+\.?\d*|\.\d+)$)"));
    const QString trimmed = trimBlanks(text);
    if (trimmed.isEmpty())
        return QStringLiteral("0");
    if (!plainDecimal.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> ownPartOfWeight(const QString &entered, double others)
{
    // The check is exact, and others of 0 skip parsing, so the text goes on as weightFromBox
    // passed it.
    if (others == 0)
        return entered;
    const std::optional<double> value = numberFromText(entered);
    if (!value)
        return std::nullopt;
    // Rounded to what a decimal column holds: 2.00 less 0.25 is 1.75, not 1.7500000000000002.
    const QString own = plainNumber(*value - others);
    // A share below zero shows as a leading minus, so entered 1 with others of 1.5 is refused.
    if (own.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return own;
}

QString countBoxText(const QString &stored)
{
    const std::optional<double> value = numberFromText(stored);
    if (!value)
        return trimBlanks(stored);
    const QString shown = formatNumber(stored, u"#0");
    return shown == QLatin1String("0") ? QString() : shown;
}

QString weightBoxText(const QString &stored)
{
    const std::optional<double> value = numberFromText(stored);
    if (!value || *value == 0)
        return QString();
    return formatNumber(stored, u"#0.00");
}
