#pragma once

#include "catalogue/defect_catalogue.h"
#include "report_rows.h"

#include <QString>

#include <array>
#include <vector>

// What the page shows, worked out from the period's registrations.
struct RollsOf {
    QString code;
    QString label;  // as the station shows it: "DOZ 1", or the inspector's name with the code
    int rolls = 0;
};

struct KindTotal {
    qint64 pieces = 0;
    double kg = 0;
    double share = 0;  // kg / inspected kg; 0 when no inspected roll has a weight
};

struct MachineTotal {
    QString code;
    QString label;  // the machine's name with its code
    int rolls = 0;
    double inspectedKg = 0;
    double defectKg = 0;
    double share = 0;
};

struct ReportSummary {
    int rolls = 0;
    double inspectedKg = 0;   // the roll weights of the period's rolls
    double defectKg = 0;      // the thirteen weights of all of them
    qint64 pieces = 0;
    std::vector<RollsOf> stations;    // by station code
    std::vector<RollsOf> inspectors;  // most rolls first
    std::array<KindTotal, kDefectKindCount> kinds{};
    std::vector<MachineTotal> machines;  // largest share first: where the defects come from
};

ReportSummary summarize(const ReportData &data);

// A station code as the station's buttons name it: "01" is "DOZ 1"; another code stays itself.
QString stationLabel(const QString &code);
// An inspector as name and code, "홍길동 (20510001)"; the code alone when the staff table lacks it.
QString inspectorLabel(const QString &code, const QString &name);
