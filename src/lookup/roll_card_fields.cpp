/*
 * Works out the card's derived fields: the searched roll number, the inspector code and the net
 * weight.
 */
#include "lookup/roll_card_fields.h"

#include "text/blank_trim.h"
#include "text/number_format.h"

QString rollNumberOf(const QString &boxText)
{
    return rtrimBlanks(boxText.toUpper());
}

QString checkerCodeOf(const QString &inspectorLabel)
{
    // For example, "KIM\r\n(AB123456)": right(9) gives "AB123456)", and left(8) gives "AB123456".
    return trimBlanks(inspectorLabel).right(9).left(8);
}

QString netWeightText(const QString &weight, const QString &badKg)
{
    const std::optional<double> gross = numberFromText(weight);
    const std::optional<double> bad = numberFromText(badKg);
    if (!gross || !bad)
        return QString();
    return formatNumber(*gross - *bad, u"#0.00");
}
