#pragma once

#include <QAnyStringView>
#include <QString>
#include <span>

// The tables and columns of the mill's production database that the station reads or writes.
// Other programs own these tables; the station only needs the values, so the kinds below say
// how a value is treated, not how the mill's server declares it.
namespace production {

inline constexpr char MK_DAYMAKE[] = "MK_DAYMAKE";
inline constexpr char MK_DAY_ORDER[] = "MK_DAY_ORDER";
inline constexpr char MK_JSTYLE[] = "MK_JSTYLE";
inline constexpr char MK_WORKSHEET[] = "MK_WORKSHEET";
inline constexpr char MK_WS_PATTERN[] = "MK_WS_PATTERN";
inline constexpr char TSL15[] = "TSL15";
inline constexpr char MK_MACHINE[] = "MK_MACHINE";
inline constexpr char MK_CHECK[] = "MK_CHECK";
inline constexpr char TCFUSER[] = "TCFUSER";

enum class ColumnKind {
    Text,    // codes, names, dates kept as text ('2026/12/10')
    Weight,  // decimal kilograms
    Count,   // whole numbers of pieces
    Stamp,   // server clock stamps (INS_DATE, UP_DATE)
};

struct Column {
    const char *name;
    ColumnKind kind;
    // A text column the station fills with a text of its own (a roll number, a date, a code): the
    // most characters it writes there, which the mill's server must take. 0 where it writes no
    // text, or only copies a value read from the column of the same name.
    int writtenLength = 0;
};

struct Table {
    const char *name;
    std::span<const Column> columns;
};

// Every table, in a fixed order, each with its columns in a fixed order.
std::span<const Table> tables();

// nullptr when the name is not one of the tables (exact, upper-case match).
const Table *findTable(QAnyStringView name);
// nullptr when the table or its column is not one of these (exact, upper-case match).
const Column *findColumn(QAnyStringView table, QAnyStringView column);

// The five columns that identify one produced roll, as MK_DAYMAKE and MK_CHECK name them.
inline constexpr const char *kRollKeyColumns[] = {"JOB_DATE", "MACH_CODE", "ORD_SERL", "DAY_GUBUN", "ROLL_NUM"};

// A whole roll number: what a scanner types, and what the touch keypad submits.
inline constexpr int kRollNumberLength = 13;

// Status codes the station tests or writes.
inline constexpr char kShipped[] = "Y";         // MK_DAYMAKE.CHULHA_STATUS
inline constexpr char kInspected[] = "Y";       // MK_DAYMAKE.CHK_STATUS
inline constexpr char kMerged[] = "M";          // MK_DAYMAKE.CHK_STATUS
inline constexpr char kMachineInUse[] = "Y";    // MK_MACHINE.USE_YN
inline constexpr char kWorkerListed[] = "0";    // TCFUSER.USE_OX

// The team codes of the four inspection rooms, room 1 first.
inline constexpr const char *kInspectionTeams[] = {"2051", "2053", "2055", "2057"};

} // namespace production
