/*
 * Times each bench operation on one headless BenchStation and checks that every run did what a
 * user would see. timeRuns is the common loop; lookups, openings, saves, mergeLookups and
 * mergeAndCancel supply its setup, action and check. measureStation runs them in one fixed order
 * in which each step relies on the screen the previous one left, such as the card shown or the
 * merge pair looked up, so reordering needs the bridging showCard or openMergePanel calls moved
 * too. peakRssAfterLookups starts its own station and reads the peak resident size after a run of
 * lookups.
 */
#include "bench_station.h"

#include "bench_driver.h"
#include "clock/shift_clock.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"
#include "still_watch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace {

constexpr char kSavedTitle[] = "저장완료";

// The timed part of a run, apart so that a profiler can collect this function alone
// (valgrind --tool=callgrind --toggle-collect='*timedAction*').
Q_NEVER_INLINE void timedAction(const std::function<void(int)> &act, int run)
{
    act(run);
}

// Each run: the setup (untimed), the action and its frame (timed, with the statements it sends
// counted), the check that it did what a user would see (untimed). The first runs, numbered
// below 0, warm the caches and are not kept. "" or why a run went wrong.
QString timeRuns(const QString &name, const RunPlan &plan, BenchStation &station, OpTiming &out,
                 const std::function<QString(int)> &setup, const std::function<void(int)> &act,
                 const std::function<QString(int)> &check)
{
    // out is reset first, so an operation skipped by plan.only reports empty timings rather than
    // stale ones.
    out = OpTiming{};
    if (!plan.only.isEmpty() && plan.only != name)
        return QString();
    out.micros.reserve(plan.runs);
    StillWatch still;
    // Warm-up runs use negative indices: with 3 warm-ups and 10 runs, i goes from -3 to 9 and only
    // 0 to 9 are kept.
    for (int i = -plan.warmups; i < plan.runs; ++i) {
        // A failed setup skips the timed part, and its reason is reported below like a failed
        // check.
        QString why = setup(i);
        if (why.isEmpty()) {
            const int before = station.statements();
            const int tripsBefore = station.roundTrips();
            QElapsedTimer clock;
            still.start();
            clock.start();
            timedAction(act, i);
            // The frame is painted inside the timed span, so a run's time includes drawing what it
            // changed.
            paintFrame(&station.window());
            const qint64 nanos = clock.nsecsElapsed();
            const double stillMicros = still.stop();
            // Statements and requests are differences across the timed span only, with setup and
            // check excluded. Across the kept runs, the largest count is kept, not a sum.
            const int sent = station.statements() - before;
            const int trips = station.overWire() ? station.roundTrips() - tripsBefore : -1;
            why = check(i);
            if (i >= 0) {
                out.micros.push_back(static_cast<double>(nanos) / 1000.0);
                out.stillMicros.push_back(stillMicros);
                out.statements = std::max(out.statements, sent);
                out.roundTrips = std::max(out.roundTrips, trips);
            }
        }
        if (!why.isEmpty())
            return QStringLiteral("%1, run %2: %3").arg(name).arg(i + plan.warmups + 1).arg(why);
        // Failures the message recorder caught end the operation even when the check passed.
        const QStringList failures = station.messages().takeFailures();
        if (!failures.isEmpty())
            return QStringLiteral("%1: %2").arg(name, failures.join(QStringLiteral("; ")));
    }
    return QString();
}

QString none(int)
{
    return QString();
}

// Lookups in turn of a normal, an unknown and a shipped roll; the two refusals show a message.
struct LookupRuns {
    BenchStation &s;
    int messagesBefore = 0;

    // Picks the lookup number for run i by inTurn over the station's lookup numbers.
    QString number(int i) const { return s.lookupNumbers()[inTurn(i, s.lookupNumbers().size())]; }
    QString setup(int)
    {
        messagesBefore = s.messageCount();
        if (!s.ui().TxtBarcode->hasFocus())
            s.ui().TxtBarcode->setFocus();
        return QString();
    }
    void act(int i) { scan(s.ui().TxtBarcode, number(i)); }
    QString check(int i) const
    {
        // A run counts as a found roll when inTurn(i, 3) is 0, matching the found rolls at the
        // first and fourth lookup numbers. Found rolls must show the card, with the number in
        // LBDPoor[14], and no message; refusals must show exactly one message.
        const bool found = inTurn(i, 3) == 0;
        if (found && (!s.ui().SPPoor->isVisible() || s.ui().LBDPoor[14]->text() != number(i)))
            return QStringLiteral("the card of %1 is not shown").arg(number(i));
        if (s.messageCount() != messagesBefore + (found ? 0 : 1))
            return QStringLiteral("%1 showed %2 messages").arg(number(i)).arg(s.messageCount() - messagesBefore);
        return QString();
    }
};

QString lookups(const QString &name, const RunPlan &plan, BenchStation &s, OpTiming &out)
{
    LookupRuns runs{s};
    return timeRuns(
        name, plan, s, out, [&](int i) { return runs.setup(i); }, [&](int i) { runs.act(i); },
        [&](int i) { return runs.check(i); });
}

// Opening a registration panel over the card, and leaving it again between runs.
QString openings(const QString &name, const RunPlan &plan, BenchStation &s, OpTiming &out, QPushButton *open,
                 QWidget *panel, QPushButton *exit)
{
    int messagesBefore = 0;
    return timeRuns(
        name, plan, s, out,
        [&](int) {
            // Leaving the panel happens in the untimed setup, so each timed run measures only the
            // opening.
            if (panel->isVisible())
                press(exit);
            messagesBefore = s.messageCount();
            return panel->isVisible() ? QStringLiteral("the panel did not close") : QString();
        },
        [&](int) { press(open); },
        [&](int) {
            if (s.messageCount() != messagesBefore)
                return QStringLiteral("a message: %1").arg(s.lastTitle());
            return panel->isVisible() ? QString() : QStringLiteral("the panel did not open");
        });
}

// Saving a panel as it was opened: the registration is written again with what it holds, so
// every run updates the same row alike. The save returns to the inspector panel.
QString saves(const QString &name, const RunPlan &plan, BenchStation &s, OpTiming &out, QPushButton *open,
              QWidget *panel, QPushButton *save)
{
    int messagesBefore = 0;
    return timeRuns(
        name, plan, s, out,
        [&](int) {
            // A previous save returns to the inspector panel, so the card is shown again before
            // the panel is reopened.
            if (!s.ui().SPPoor->isVisible() || s.ui().SPWORKER->isVisible()) {
                if (const QString why = s.showCard(); !why.isEmpty())
                    return why;
            }
            if (!panel->isVisible())
                press(open);
            if (!panel->isVisible())
                return QStringLiteral("the panel did not open");
            messagesBefore = s.messageCount();
            // The Yes is queued before the timed save; the check then requires the queue to be
            // empty, which proves the save asked its question.
            s.messages().queueAnswer(MessageBoxes::Answer::Yes);
            return QString();
        },
        [&](int) { press(save); },
        [&](int) {
            if (s.messages().queuedAnswers() != 0)
                return QStringLiteral("no question was asked");
            if (s.messageCount() != messagesBefore + 2 || s.lastTitle() != QString::fromUtf8(kSavedTitle)) {
                // Lists the titles of the messages this run added, for the failure text.
                QStringList titles;
                for (size_t k = messagesBefore; k < s.messages().messages().size(); ++k)
                    titles << s.messages().messages()[k].title;
                return QStringLiteral("not saved: %1").arg(titles.join(u'/'));
            }
            return s.ui().SPWORKER->isVisible() ? QString() : QStringLiteral("the inspector panel is not shown");
        });
}

QString mergeLookups(const RunPlan &plan, BenchStation &s, OpTiming &out)
{
    Controls &ui = s.ui();
    int messagesBefore = 0;
    return timeRuns(
        QStringLiteral("merge-lookup"), plan, s, out,
        [&](int) {
            // The cancel must empty the base box, so each run scans both rolls afresh.
            press(ui.CmdMer_Cancel[0]);
            ui.TXTMEG_BARCODE[0]->setFocus();
            messagesBefore = s.messageCount();
            return ui.TXTMEG_BARCODE[0]->text().isEmpty() ? QString() : QStringLiteral("the base box was not emptied");
        },
        [&](int) {
            scan(ui.TXTMEG_BARCODE[0], s.cardRoll());
            scan(ui.TXTMEG_BARCODE[1], s.partnerRoll());
        },
        [&](int) {
            if (s.messageCount() != messagesBefore)
                return QStringLiteral("a message: %1").arg(s.lastTitle());
            return ui.CmdMer_OK1->isEnabled() ? QString() : QStringLiteral("the pair cannot be merged");
        });
}

// A merge and its cancel: the pair ends as it began.
QString mergeAndCancel(const RunPlan &plan, BenchStation &s, OpTiming &out)
{
    Controls &ui = s.ui();
    int messagesBefore = 0;
    return timeRuns(
        QStringLiteral("merge"), plan, s, out,
        [&](int) {
            // A disabled merge key means no pair is ready, so the pair is cancelled and looked up
            // again outside the timed span.
            if (!ui.CmdMer_OK1->isEnabled()) {
                press(ui.CmdMer_Cancel[0]);
                if (const QString why = s.lookUpPair(); !why.isEmpty())
                    return why;
            }
            messagesBefore = s.messageCount();
            return QString();
        },
        [&](int) {
            press(ui.CmdMer_OK1);
            press(ui.CMD_DEL);
        },
        [&](int) {
            const auto &shown = s.messages().messages();
            // Both the merge and the cancel must show the saved title, and a disabled CMD_DEL
            // afterwards shows the pair was separated.
            if (s.messageCount() != messagesBefore + 2 || shown[messagesBefore].title != QString::fromUtf8(kSavedTitle)
                || shown.back().title != QString::fromUtf8(kSavedTitle))
                return QStringLiteral("merge and cancel not both done: %1").arg(s.lastTitle());
            return ui.CMD_DEL->isEnabled() ? QStringLiteral("the pair was not separated") : QString();
        });
}

} // namespace

QString measureStation(const QString &databaseFile, int rolls, const RunPlan &plan, StationTimings &timings,
                       bool overWire)
{
    BenchStation s(databaseFile, rolls, overWire);
    if (const QString why = s.start(); !why.isEmpty())
        return why;
    timings.startupRoundTrips = s.startupRoundTrips();
    timings.lookupNumbers = s.lookupNumbers();
    Controls &ui = s.ui();
    auto &ops = timings.ops;

    // The first failure stops the sequence; ops keeps the timings of the operations done up to
    // that point.
    QString why = timeRuns(
        QStringLiteral("tick"), plan, s, ops[QStringLiteral("tick")],
        [&](int) {
            // Kept short of the idle minute, so that every tick does the same work.
            s.window().vars.IdleMillis = 0;
            return QString();
        },
        [&](int) {
            // Timer1_Timer is called directly instead of waiting for the timer to fire.
            s.window().clock().Timer1_Timer();
            settle();
        },
        none);
    if (why.isEmpty())
        why = timeRuns(
            QStringLiteral("signin"), plan, s, ops[QStringLiteral("signin")], none,
            [&](int) {
                s.pressStation();
                s.pressInspector();
            },
            [&](int) { return ui.SPBarcode->isVisible() ? QString() : QStringLiteral("not signed in"); });
    if (why.isEmpty())
        why = lookups(QStringLiteral("lookup"), plan, s, ops[QStringLiteral("lookup")]);
    // The registration panels open over the card, so the found roll's card is shown first.
    if (why.isEmpty())
        why = s.showCard();
    if (why.isEmpty())
        why = openings(QStringLiteral("open-count"), plan, s, ops[QStringLiteral("open-count")], ui.CMDPoor_SUB1,
                       ui.SPPoor_SUB1, ui.SPPoor_SUB1_EXIT);
    if (why.isEmpty())
        why = saves(QStringLiteral("save-count"), plan, s, ops[QStringLiteral("save-count")], ui.CMDPoor_SUB1,
                    ui.SPPoor_SUB1, ui.SPPoor_SUB1_SAVE);
    // save-count ends on the inspector panel, so the card is shown again before the weight panel.
    if (why.isEmpty())
        why = s.showCard();
    if (why.isEmpty())
        why = openings(QStringLiteral("open-weight"), plan, s, ops[QStringLiteral("open-weight")], ui.CMDPoor_SUB2,
                       ui.SPPoor_SUB2, ui.SPPoor_SUB2_EXIT);
    if (why.isEmpty())
        why = saves(QStringLiteral("save-weight"), plan, s, ops[QStringLiteral("save-weight")], ui.CMDPoor_SUB2,
                    ui.SPPoor_SUB2, ui.SPPoor_SUB2_SAVE);
    // merge-lookup scans into the merge panel, and the pair it leaves looked up is the one merge
    // begins with.
    if (why.isEmpty())
        why = s.openMergePanel();
    if (why.isEmpty())
        why = mergeLookups(plan, s, ops[QStringLiteral("merge-lookup")]);
    if (why.isEmpty())
        why = mergeAndCancel(plan, s, ops[QStringLiteral("merge")]);
    return why;
}

long peakRssAfterLookups(const QString &databaseFile, int rolls, int lookupCount, QString *error)
{
    BenchStation s(databaseFile, rolls);
    QString why = s.start();
    OpTiming ignored;
    if (why.isEmpty())
        why = lookups(QStringLiteral("lookup"), RunPlan{lookupCount, 0, QString()}, s, ignored);
    if (!why.isEmpty()) {
        *error = why;
        return -1;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read /proc/self/status");
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        // VmHWM is the process's peak resident size. It is returned as /proc writes it, in kB,
        // with no conversion.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    *error = QStringLiteral("no VmHWM in /proc/self/status");
    return -1;
}
