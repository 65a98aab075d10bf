#pragma once

#include "catalogue/defect_catalogue.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class DbQuery;
struct ReportPeriod;

// One roll registered in the period, with the values the registration panels show for it.
struct RegisteredRoll {
    QString rollNumber;
    QString machineCode;
    QString station;   // IPT_CODE, "01" to "04"
    QString checker;   // CHECKER without the blanks around it
    QString insertStamp;
    std::array<qint64, kDefectKindCount> counts{};   // NULL counts as 0, as an empty box does
    std::array<double, kDefectKindCount> weights{};  // each the sum the weight panel shows
    std::optional<double> rollWeight;                // MK_DAYMAKE.WEIGHT; none when NULL or missing
};

// The registrations of one inspection date. Filtered by CHECK_DATE only: the shift of a row is
// told from its INS_DATE by the station's own rule, afterwards, which needs no date arithmetic
// in the server's dialect. Sorted by nobody: the caller sorts.
QString registrationsSql(const QDate &workDate);
// The staff's names and the machines' names, each table small enough to read whole.
QString staffNamesSql();
QString machineNamesSql();

// The rows of an open registrationsSql query that belong to the period, sorted by roll number.
std::vector<RegisteredRoll> readRegistrations(DbQuery &query, const ReportPeriod &period);

// Code (without blanks around it) to name, from an open staffNamesSql or machineNamesSql query.
QHash<QString, QString> readNames(DbQuery &query);

struct ReportData {
    std::vector<RegisteredRoll> rolls;
    QHash<QString, QString> inspectorNames;
    QHash<QString, QString> machineNames;
};

// Runs the three SELECTs; nothing when one of them fails.
std::optional<ReportData> readReportData(DbQuery &query, const ReportPeriod &period);
