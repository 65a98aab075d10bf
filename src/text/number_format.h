#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Numbers as the station reads and shows them: "." is the decimal point, thousands are never
// grouped, and whatever the machine's locale says does not matter.

// The value of a text that is a number (blanks around it allowed, an exponent too); nothing for
// any other text, the empty text included.
std::optional<double> numberFromText(const QString &text);

// A value's plain form keeps 15 significant digits; from this size on its integer part has
// more digits than that, so it cannot be shown digit for digit.
inline constexpr double kExactlyShownLimit = 1e15;
// Finite and below kExactlyShownLimit in size.
bool isShownExactly(double value);

// A display pattern: "#0.00" gives at least one integer digit and exactly two decimals, "#0" a
// whole number. Halves round away from zero, as the decimal the value is written as shows it:
// "2.675" gives "2.68". A text that is not a number is returned unchanged, and one whose value
// is not shown exactly (1e308, 1.23e29) is returned as it stands, without the blanks around it.
QString formatNumber(const QString &text, QStringView pattern);
// A value that is not finite (a sum beyond the largest number) gives the empty text.
QString formatNumber(double value, QStringView pattern);

// The shortest plain decimal form of a value, rounded to 15 significant digits: no exponent,
// no trailing zeros, no grouping ("2.5", "20", "0.3" for 0.1 + 0.2, "0" for an empty sum). Past
// the 15 digits a large value is filled up with zeros, never with the binary value's digits.
QString plainNumber(double value);
