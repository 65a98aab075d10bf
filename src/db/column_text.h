#pragma once

#include <QString>

class QVariant;

// How a column value reads as text. Texts stay as they are (decimals that a driver hands over
// as exact text keep every digit); whole numbers plainly; doubles in their shortest form after
// rounding to 15 significant digits, so 12.5 reads "12.5" and the binary noise of float
// arithmetic (23.299999999999997) reads as the decimal it stands for ("23.3"); date-times as
// "yyyy-MM-dd HH:mm:ss.zzz". A null value reads "".
QString columnText(const QVariant &value);

// A weight as the mill's server sends it, a decimal with two places ("23.50", "0.30"); a text
// that is no number stays as it is.
QString weightText(const QVariant &value);
