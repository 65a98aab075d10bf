/*
 * Aggregates a period's rolls into the totals the page shows. A single pass adds each roll's
 * weight, counts and defect weights into the overall figures, the per-kind totals, and three QMaps
 * keyed by station, checker and machine code. The maps are then turned into labelled rows. QMap
 * iterates in key order, which gives the stations their code order and the two stable sorts their
 * order for ties.
 */
#include "report_summary.h"

#include <QMap>

#include <algorithm>

namespace {

// An unknown name leaves the code alone; otherwise the result is "name (code)".
QString nameWithCode(const QString &name, const QString &code)
{
    return name.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(name, code);
}

} // namespace

QString stationLabel(const QString &code)
{
    static const QStringList known = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                      QStringLiteral("04")};
    // Only the four known codes are renamed, using their last character: "03" becomes "DOZ 3". An
    // empty code is shown as "-".
    if (known.contains(code))
        return QStringLiteral("DOZ %1").arg(code.right(1));
    return code.isEmpty() ? QStringLiteral("-") : code;
}

QString inspectorLabel(const QString &code, const QString &name)
{
    return nameWithCode(name, code.isEmpty() ? QStringLiteral("-") : code);
}

ReportSummary summarize(const ReportData &data)
{
    ReportSummary summary;
    QMap<QString, int> stations;
    QMap<QString, int> inspectors;
    QMap<QString, MachineTotal> machines;
    for (const RegisteredRoll &roll : data.rolls) {
        ++summary.rolls;
        // A roll with no weight adds nothing to the inspected kilograms, but its defect weights
        // and counts still add up.
        const double weight = roll.rollWeight.value_or(0.0);
        summary.inspectedKg += weight;
        ++stations[roll.station];
        ++inspectors[roll.checker];
        MachineTotal &machine = machines[roll.machineCode];
        ++machine.rolls;
        machine.inspectedKg += weight;
        for (int k = 0; k < kDefectKindCount; ++k) {
            summary.kinds[k].pieces += roll.counts[k];
            summary.kinds[k].kg += roll.weights[k];
            summary.pieces += roll.counts[k];
            summary.defectKg += roll.weights[k];
            machine.defectKg += roll.weights[k];
        }
    }
    // Each kind's share is measured against all inspected kilograms and is 0 when none of the
    // rolls has a weight.
    for (KindTotal &kind : summary.kinds)
        kind.share = summary.inspectedKg > 0 ? kind.kg / summary.inspectedKg : 0.0;

    for (auto it = stations.cbegin(); it != stations.cend(); ++it)
        summary.stations.push_back({it.key(), stationLabel(it.key()), it.value()});
    for (auto it = inspectors.cbegin(); it != inspectors.cend(); ++it)
        summary.inspectors.push_back(
            {it.key(), inspectorLabel(it.key(), data.inspectorNames.value(it.key())), it.value()});
    // The stable sort puts the most rolls first, and inspectors with equal counts stay in
    // checker-code order.
    std::stable_sort(summary.inspectors.begin(), summary.inspectors.end(),
                     [](const RollsOf &a, const RollsOf &b) { return a.rolls > b.rolls; });

    for (auto it = machines.begin(); it != machines.end(); ++it) {
        MachineTotal machine = it.value();
        machine.code = it.key();
        // The label falls back to "-" for an empty code and to the code alone when the machine
        // table has no name for it.
        machine.label =
            nameWithCode(data.machineNames.value(it.key()), it.key().isEmpty() ? QStringLiteral("-") : it.key());
        // A machine whose rolls have no weight gets a share of 0, whatever its defect kilograms.
        machine.share = machine.inspectedKg > 0 ? machine.defectKg / machine.inspectedKg : 0.0;
        summary.machines.push_back(machine);
    }
    // Ties keep the machine codes' order.
    std::stable_sort(summary.machines.begin(), summary.machines.end(),
                     [](const MachineTotal &a, const MachineTotal &b) { return a.share > b.share; });
    return summary;
}
