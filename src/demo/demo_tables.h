#pragma once

#include "demo/demo_database.h"

#include <QString>

class QSqlDatabase;

// The parts of the demo database, each filling its own tables; used by createDemoDatabase.
// Each adds a line per table to summary.counts and answers false with error set on failure.

// TCFUSER: the four inspection teams (some people inactive) and a team of knitters.
bool insertDemoStaff(QSqlDatabase &db, DemoSummary &summary, QString *error);

// TSL15, MK_MACHINE, MK_JSTYLE, MK_WORKSHEET, MK_WS_PATTERN and MK_DAY_ORDER.
bool insertDemoCatalogue(QSqlDatabase &db, DemoSummary &summary, QString *error);

// The order keys the catalogue holds, which rolls refer to: ORDER_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN.
struct DemoOrderKey {
    const char *date;
    const char *machine;
    const char *serial;
    const char *division;
};
QList<DemoOrderKey> demoOrderKeys();

// MK_DAYMAKE and MK_CHECK: the rolls of every case, and options.generatedRolls more.
bool insertDemoRolls(QSqlDatabase &db, const DemoOptions &options, DemoSummary &summary, QString *error);
