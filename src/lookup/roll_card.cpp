#include "lookup/roll_card.h"

#include "lookup/roll_card_fields.h"
#include "lookup/roll_lookup_query.h"
#include "text/blank_trim.h"
#include "text/number_format.h"

RollCard RollCard::fromRow(const RollRow &row, const QString &rollNumber, const QString &checker)
{
    RollCard card;
    card.SNAME = row.SNAME;
    card.STYLE_NO = row.STYLE_NO;
    card.WS_NAME = row.WS_NAME;
    card.GUBUN_NAME = row.GUBUN_NAME;
    card.LOT_NO = row.LOT_NO;
    card.MACH_NAME = row.MACH_NAME;
    card.CHIM_SU = row.CHIM_SU;
    card.WEIGHT = row.WEIGHT;
    card.BAD_KG = row.BAD_KG;
    card.G_TOT = row.G_TOT;
    card.key = {row.JOB_DATE, row.MACH_CODE, row.ORD_SERL, row.DAY_GUBUN, rollNumber};
    card.CHECKER = checker;
    card.RollCheckStatus = trimBlanks(row.CHK_STATUS);
    return card;
}

void RollCard::clearSummary()
{
    for (QString *text : {&SNAME, &STYLE_NO, &WS_NAME, &GUBUN_NAME, &LOT_NO, &key.JOB_DATE, &MACH_NAME, &CHIM_SU})
        text->clear();
    WEIGHT = QStringLiteral("0");
    BAD_KG = QStringLiteral("0");
}

QString RollCard::weightText() const
{
    return formatNumber(WEIGHT, u"#0.00");
}

QString RollCard::badKgText() const
{
    return formatNumber(BAD_KG, u"#0.00");
}

QString RollCard::netWeightText() const
{
    return ::netWeightText(WEIGHT, BAD_KG);
}

QString RollCard::pieceCountText() const
{
    return formatNumber(G_TOT, u"#0");
}

double RollCard::shownWeight() const
{
    return numberFromText(weightText()).value_or(0);
}
