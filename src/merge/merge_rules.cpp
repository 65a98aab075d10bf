/*
 * Rules the merge panel applies to a roll's text columns: ADD_KG as a whole number, whether a roll
 * is merged, totals, storable weights and the roll number statements use.
 */
#include "merge/merge_rules.h"

#include "db/production_tables.h"
#include "text/blank_trim.h"
#include "text/number_format.h"
#include "text/status_code.h"

#include <QRegularExpression>
#include <cmath>

std::optional<double> wholeAddKg(const QString &addKg)
{
    if (trimBlanks(addKg).isEmpty())
        return 0.0;
    const std::optional<double> value = numberFromText(addKg);
    if (!value)
        return std::nullopt;
    // Ties go to the even neighbour: 2.5 gives below 2 and fraction 0.5, and 2 is even, so 2
    // stays; 3.5 gives 4.
    const double below = std::floor(*value);
    const double fraction = *value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

bool isMergedStatus(const QString &chkStatus)
{
    return statusIs(chkStatus, production::kMerged);
}

bool isMergedRoll(const QString &chkStatus, const QString &addKg, const QString &note)
{
    if (isMergedStatus(chkStatus))
        return true;
    const std::optional<double> added = wholeAddKg(addKg);
    // NOTE is not trimmed here, so a note of blanks alone counts as merged.
    return !added || *added != 0 || !note.isEmpty();
}

QString mergeTotalText(const QString &base, const QString &merged)
{
    const std::optional<double> a = numberFromText(base);
    const std::optional<double> b = numberFromText(merged);
    // Either caption unreadable gives an empty total rather than a partial sum.
    if (!a || !b)
        return QString();
    return plainNumber(*a + *b);
}

bool isStorableWeight(const QString &caption)
{
    // Static, so the pattern is built once; "23." and ".5" do not match.
    static const QRegularExpression plainDecimal(QStringLiteral(R"(^-?[0-9]+(\.[0-9]+)?$)"));
    return plainDecimal.match(caption).hasMatch();
}

QString statementRollNumber(const QString &boxText)
{
    return trimBlanks(boxText).toUpper();
}
