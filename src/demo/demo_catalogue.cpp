/*
 * Fills the machine, customer, style, worksheet, pattern and day-order tables of a demo database
 * from constant tables, and hands the order keys to the roll data. insertDemoCatalogue first runs
 * insertMachines, which checks its own inserter. It then queues every other table's rows through
 * one RowInserter each, and checks those inserters only after all rows are queued, reporting the
 * first failure. On success it appends one count line per table group to the summary.
 * demoOrderKeys returns the keys of kOrders in listed order, so callers that index it by position
 * depend on that order.
 */
#include "demo/demo_tables.h"

#include "db/production_tables.h"
#include "demo/row_inserter.h"

#include <QSqlDatabase>

namespace {

// One TSL15 row; its code is what the style, worksheet, pattern and order tables below refer to.
struct Customer {
    const char *code;
    const char *name;
};
constexpr Customer kCustomers[] = {
    {"C0001", "(주)한빛섬유"}, {"C0002", "Saigon Knit Co., Ltd"}, {"C0003", "Công ty May Hà Nội"},
    {"C0004", "대한니트"},     {"C0005", "Binh Duong Textile"},
};

// One MK_JSTYLE row tying a customer code to a PO and a style number.
struct Style {
    const char *customer;
    const char *po;
    const char *style;
};
constexpr Style kStyles[] = {
    {"C0001", "2612-001", "HB-TEE-2601"},
    {"C0002", "2612-002", "SK-POLO-88"},
    {"C0003", "2612-003", "HN-LEGGING-3"},
    {"C0004", "2612-004", "DH-TEE-LITE"},
};

// One MK_WORKSHEET row; customer, po and serial form the key that patterns and orders point to,
// and the last four are the yarn and fabric codes.
struct Worksheet {
    const char *customer;
    const char *po;
    const char *serial;
    const char *name;
    const char *yarn;
    const char *tg;
    const char *tf;
    const char *tfs;
};
// 2612-002's two worksheets share their codes (their rolls may be merged); 2612-004 differs
// from 2612-001 only in TFS_CODE (theirs may not).
constexpr Worksheet kWorksheets[] = {
    {"C0001", "2612-001", "1", "CVC 30수 싱글저지", "CVC", "SJ", "30S", "170"},
    {"C0002", "2612-002", "1", "TC 20수 피케", "TC", "PK", "20S", "220"},
    {"C0002", "2612-002", "2", "TC 20수 피케 (추가)", "TC", "PK", "20S", "220"},
    {"C0003", "2612-003", "1", "레이온 스판 40수", "RAYON", "SP", "40S", "180"},
    {"C0004", "2612-004", "1", "CVC 30수 싱글저지 경량", "CVC", "SJ", "30S", "150"},
};

// One MK_WS_PATTERN row: nameNo numbers the pattern within its worksheet, and combo is stored as
// GUBUN_NAME.
struct Pattern {
    const char *customer;
    const char *po;
    const char *serial;
    const char *nameNo;
    const char *combo;
};
constexpr Pattern kPatterns[] = {
    {"C0001", "2612-001", "1", "1", "블랙 / Den"},        {"C0001", "2612-001", "1", "2", "화이트 / Trắng"},
    {"C0002", "2612-002", "1", "1", "네이비 / Xanh dam"}, {"C0002", "2612-002", "2", "1", "네이비 / Xanh đậm"},
    {"C0003", "2612-003", "1", "1", "그레이 / Xam"},      {"C0003", "2612-003", "1", "2", "멜란지 / Xám tiêu"},
    {"C0004", "2612-004", "1", "1", "레드 / Do"},
};

// One MK_DAY_ORDER row: key holds date, machine, serial and division, and the rest points at a
// worksheet pattern, with needles stored as CHIM_SU.
struct Order {
    DemoOrderKey key;
    const char *customer;
    const char *po;
    const char *serial;
    const char *nameNo;
    const char *needles;
};
// Position matters: demoOrderKeys returns these keys in this order and insertDemoRolls picks them
// by index. Entries 0 to 5 fall on 2026/12/10 and entries 6 to 10 on 2026/12/09.
constexpr Order kOrders[] = {
    {{"2026/12/10", "M101", "001", "1"}, "C0001", "2612-001", "1", "1", "24"},
    {{"2026/12/10", "M102", "001", "1"}, "C0002", "2612-002", "1", "1", "28"},
    {{"2026/12/10", "M201", "001", "1"}, "C0003", "2612-003", "1", "2", "32"},
    {{"2026/12/10", "M202", "001", "1"}, "C0002", "2612-002", "2", "1", "28"},
    {{"2026/12/10", "M301", "001", "1"}, "C0004", "2612-004", "1", "1", "24"},
    {{"2026/12/10", "M302", "002", "2"}, "C0001", "2612-001", "1", "2", "24"},
    {{"2026/12/09", "M103", "001", "1"}, "C0001", "2612-001", "1", "1", "24"},
    {{"2026/12/09", "M203", "001", "2"}, "C0003", "2612-003", "1", "1", "32"},
    {{"2026/12/09", "M303", "001", "1"}, "C0004", "2612-004", "1", "1", "24"},
    {{"2026/12/09", "M401", "001", "1"}, "C0002", "2612-002", "1", "1", "28"},
    {{"2026/12/09", "M402", "003", "1"}, "C0002", "2612-002", "2", "1", "28"},
};

// Four rooms of six machines give 24 MK_MACHINE rows, numbered by room and then a two-digit index:
// room 3, machine 4 gives M304.
constexpr int kRooms = 4;
constexpr int kMachinesPerRoom = 6;

// The tables hold UTF-8 literals, including Korean and accented Vietnamese text, so they are
// decoded as UTF-8 rather than Latin-1.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// On failure it copies the inserter's error into error when one is given, so the caller can simply
// return false. With a null error the message is dropped.
bool failed(const RowInserter &inserter, QString *error)
{
    if (inserter.ok())
        return false;
    if (error)
        *error = inserter.error();
    return true;
}

// Each row gets code "M" plus the number, a name made of the number and a fixed suffix, the use
// flag, and FT_CODE set to the two-digit room. For example, room 2 gives FT_CODE "02".
bool insertMachines(QSqlDatabase &db, DemoSummary &summary, QString *error)
{
    RowInserter machines(db, production::MK_MACHINE, {"MACH_CODE", "MACH_NAME", "USE_YN", "FT_CODE"});
    for (int room = 1; room <= kRooms; ++room) {
        for (int m = 1; m <= kMachinesPerRoom; ++m) {
            // Room 1, machine 6 gives "106": the room is written as is and the machine index is
            // zero-padded to two digits.
            const QString number = QStringLiteral("%1%2").arg(room).arg(m, 2, 10, QLatin1Char('0'));
            // The last machine of each room is out of use and never listed.
            const QString inUse = m == kMachinesPerRoom ? QStringLiteral("N") : QStringLiteral("Y");
            machines.insert({QStringLiteral("M") + number, number + QStringLiteral("호기"), inUse,
                             QStringLiteral("%1").arg(room, 2, 10, QLatin1Char('0'))});
        }
    }
    // Failure is read once, after the loop, from the inserter's ok().
    if (failed(machines, error))
        return false;
    summary.counts << QStringLiteral(
                          "MK_MACHINE: %1 machines, rooms 01 to 04, the last of each room not in use (USE_YN 'N')")
                          .arg(kRooms * kMachinesPerRoom);
    return true;
}

} // namespace

// Returns kOrders' keys in listed order; insertDemoRolls indexes the result by position.
QList<DemoOrderKey> demoOrderKeys()
{
    QList<DemoOrderKey> keys;
    for (const Order &order : kOrders)
        keys << order.key;
    return keys;
}

// Machines go in first and are checked at once. The other five tables are queued before any of
// them is checked.
bool insertDemoCatalogue(QSqlDatabase &db, DemoSummary &summary, QString *error)
{
    if (!insertMachines(db, summary, error))
        return false;

    // Inserts are not checked one by one here; the loop near the end checks each inserter.
    RowInserter customers(db, production::TSL15, {"CODE", "SNAME"});
    for (const Customer &c : kCustomers)
        customers.insert({text(c.code), text(c.name)});
    RowInserter styles(db, production::MK_JSTYLE, {"COM_CODE", "PO_NO", "STYLE_NO"});
    for (const Style &s : kStyles)
        styles.insert({text(s.customer), text(s.po), text(s.style)});
    RowInserter worksheets(db, production::MK_WORKSHEET,
                           {"COM_CODE", "PO_NO", "WS_SERL", "WS_NAME", "YARN_GUBUN", "TG_CODE", "TF_CODE", "TFS_CODE"});
    for (const Worksheet &w : kWorksheets)
        worksheets.insert({text(w.customer), text(w.po), text(w.serial), text(w.name), text(w.yarn), text(w.tg),
                           text(w.tf), text(w.tfs)});
    RowInserter patterns(db, production::MK_WS_PATTERN, {"COM_CODE", "PO_NO", "WS_SERL", "NAME_NO", "GUBUN_NAME"});
    for (const Pattern &p : kPatterns)
        patterns.insert({text(p.customer), text(p.po), text(p.serial), text(p.nameNo), text(p.combo)});
    RowInserter orders(db, production::MK_DAY_ORDER,
                       {"ORDER_DATE", "MACH_CODE", "ORD_SERL", "DAY_GUBUN", "COM_CODE", "PO_NO", "WS_SERL", "NAME_NO",
                        "CHIM_SU"});
    for (const Order &o : kOrders)
        orders.insert({text(o.key.date), text(o.key.machine), text(o.key.serial), text(o.key.division),
                       text(o.customer), text(o.po), text(o.serial), text(o.nameNo), text(o.needles)});

    // Checks in table order and reports the first failing inserter's error, so a later table's
    // error is not seen when an earlier one failed.
    for (const RowInserter *inserter : {&customers, &styles, &worksheets, &patterns, &orders}) {
        if (failed(*inserter, error))
            return false;
    }
    // std::size counts the table entries, so the summary keeps up when rows are added to the
    // tables.
    summary.counts << QStringLiteral("TSL15: %1 customers").arg(std::size(kCustomers))
                   << QStringLiteral("MK_JSTYLE: %1 styles, MK_WORKSHEET: %2 worksheets, MK_WS_PATTERN: %3 patterns")
                          .arg(std::size(kStyles))
                          .arg(std::size(kWorksheets))
                          .arg(std::size(kPatterns))
                   << QStringLiteral("MK_DAY_ORDER: %1 orders on 2026/12/09 and 2026/12/10").arg(std::size(kOrders));
    return true;
}
