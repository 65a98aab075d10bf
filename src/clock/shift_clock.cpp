#include "clock/shift_clock.h"

#include "db/server_time.h"
#include "kit/error_trap.h"
#include "kit/panel3d.h"
#include "kit/program_end.h"
#include "kit/station_window.h"
#include "time/server_time_reader.h"
#include "time/shift_rule.h"

#include <QLabel>
#include <QPushButton>

ShiftClock::ShiftClock(StationWindow &window) : w(window) {}

ShiftClock::~ShiftClock() = default;

void ShiftClock::RefreshShiftClock()
{
    showShiftFor(serverTime());
}

QString ShiftClock::serverTime() const
{
    const std::optional<QString> time = GetServerTime(&w.connector());
    if (!time) {
        // The error trap: without a connector there is nothing to hand the query, which in the
        // station can only mean it is shutting down or broken.
        w.showErrorTrap(QString::fromLatin1(kNoQueryObject));
        w.programEnd().end(0);
        return QString();
    }
    return *time;
}

bool ShiftClock::showShiftFor(const QString &serverTime)
{
    const std::optional<WorkShift> shift = ShiftRule(serverTime);
    if (!shift)
        return false;
    // The rule decides on every server time, so the hidden inspection date gets the plain work
    // date straight away; a stamp with the time of day would end up in the stored results.
    w.ui.LBLDATE1->setText(headerDateText(shift->workDate));
    w.ui.LBLDN->setText(shift->caption);
    w.vars.InspectionDate = inspectionDateText(shift->workDate);
    w.ui.LBLDATE->setText(w.vars.InspectionDate);
    return true;
}

void ShiftClock::returnToStartState()
{
    w.showPanel(w.ui.SP1);
    w.ui.SP2->hide();
    w.ui.SPWORKER->hide();
    w.vars.IdleMillis = 0;
    for (QPushButton *station : w.ui.BTN_S) {
        if (station)
            station->show();
    }
}
