/*
 * Runs a compressed shift through one BenchStation: sign-in, card, count save, weight save, merge
 * lookup, then merge and cancel. It repeats this cycle and samples the process's resident memory
 * and open descriptors from /proc. Warm-up cycles run first and the first sample is taken only
 * after them, so caches filled once do not count as growth; later samples follow every tenth of
 * the cycles. shiftJson and shiftTable format the finished ShiftReport, whose growth figures
 * compare the last sample with the first.
 */
#include "bench_shift.h"

#include "bench_driver.h"
#include "kit/panel3d.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTextStream>

namespace {

constexpr char kCycleSavedTitle[] = "저장완료";
constexpr int kShiftWarmupCycles = 10;

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Counts the entries of /proc/self/fd. Any constant offset in this count cancels in fdGrowth,
// which only compares samples.
int openDescriptors()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// The save key of an open panel, answered Yes; the save shows its two messages and returns to
// the inspector panel.
QString saveOn(BenchStation &s, QPushButton *open, QWidget *panel, QPushButton *save)
{
    if (const QString why = s.showCard(); !why.isEmpty())
        return why;
    press(open);
    if (!panel->isVisible())
        return QStringLiteral("the panel did not open");
    const int before = s.messageCount();
    s.messages().queueAnswer(MessageBoxes::Answer::Yes);
    press(save);
    // Two new messages are expected: the question answered by the queued Yes, then the save's
    // confirmation. The last one must carry the saved title.
    if (s.messageCount() != before + 2 || s.lastTitle() != QString::fromUtf8(kCycleSavedTitle))
        return QStringLiteral("not saved: %1").arg(s.lastTitle());
    return QString();
}

QString cycle(BenchStation &s)
{
    Controls &ui = s.ui();
    QString why = s.signIn();
    if (why.isEmpty())
        why = s.showCard();
    if (why.isEmpty())
        why = saveOn(s, ui.CMDPoor_SUB1, ui.SPPoor_SUB1, ui.SPPoor_SUB1_SAVE);
    if (why.isEmpty())
        why = saveOn(s, ui.CMDPoor_SUB2, ui.SPPoor_SUB2, ui.SPPoor_SUB2_SAVE);
    if (why.isEmpty())
        why = s.openMergePanel();
    if (why.isEmpty())
        why = s.lookUpPair();
    // The merge and its cancel must each add one message, and a disabled CMD_DEL shows the pair
    // was separated again, so each cycle starts from the same pair.
    if (why.isEmpty()) {
        const int before = s.messageCount();
        press(ui.CmdMer_OK1);
        press(ui.CMD_DEL);
        if (s.messageCount() != before + 2 || ui.CMD_DEL->isEnabled())
            why = QStringLiteral("merge and cancel not both done: %1").arg(s.lastTitle());
    }
    // Failures the recorder caught are reported only when the steps themselves found nothing. They
    // are taken either way, so they never carry into the next cycle.
    const QStringList failures = s.messages().takeFailures();
    if (why.isEmpty() && !failures.isEmpty())
        why = failures.join(QStringLiteral("; "));
    // The recorder keeps every message; a shift's worth would be the bench's growth, not the
    // station's.
    s.messages().forget();
    return why;
}

} // namespace

QString runShift(const QString &databaseFile, int rolls, int cycles, bool overWire, ShiftReport &report,
                 QTextStream &log)
{
    report = ShiftReport{};
    report.cycles = cycles;
    report.overWire = overWire;
    report.warmupCycles = kShiftWarmupCycles;
    BenchStation s(databaseFile, rolls, overWire);
    if (const QString why = s.start(); !why.isEmpty())
        return why;
    for (int i = 0; i < kShiftWarmupCycles; ++i) {
        if (const QString why = cycle(s); !why.isEmpty())
            return QStringLiteral("warm-up cycle %1: %2").arg(i + 1).arg(why);
    }
    report.samples.push_back({0, residentMb(), openDescriptors()});
    QElapsedTimer clock;
    clock.start();
    // A tenth of the cycles, at least 1. For example, 25 cycles give 2, so samples land at cycles
    // 2, 4, …, 24 and then at 25 for the last one.
    const int tenth = qMax(1, cycles / 10);
    for (int i = 1; i <= cycles; ++i) {
        if (const QString why = cycle(s); !why.isEmpty())
            return QStringLiteral("cycle %1: %2").arg(i).arg(why);
        if (i % tenth == 0 || i == cycles) {
            if (report.samples.back().cycle != i)
                report.samples.push_back({i, residentMb(), openDescriptors()});
            log << "cycle " << i << ": " << report.samples.back().rssMb << " MB, " << report.samples.back().fds
                << " descriptors" << Qt::endl;
        }
    }
    // The seconds cover only the measured cycles, not start-up or warm-up.
    report.seconds = clock.elapsed() / 1000.0;
    return QString();
}

QString shiftJson(const ShiftReport &report)
{
    QStringList samples;
    for (const ShiftSample &sample : report.samples)
        samples << QStringLiteral("{\"cycle\": %1, \"rss_mb\": %2, \"fds\": %3}")
                       .arg(sample.cycle)
                       .arg(QString::number(sample.rssMb, 'f', 2))
                       .arg(sample.fds);
    return QStringLiteral("{\"cycles\": %1, \"server\": \"%2\", \"seconds\": %3, \"rss_growth_mb\": %4, "
                          "\"fd_growth\": %5, \"samples\": [%6]}")
        .arg(report.cycles)
        .arg(report.overWire ? QStringLiteral("tds") : QStringLiteral("sqlite"))
        .arg(QString::number(report.seconds, 'f', 1), QString::number(report.rssGrowthMb(), 'f', 2))
        .arg(report.fdGrowth())
        .arg(samples.join(QStringLiteral(", ")));
}

QString shiftTable(const ShiftReport &report)
{
    QStringList lines;
    lines << QStringLiteral("shift: %1 cycles on the %2 (after %3 warm-up cycles) in %4 s")
                 .arg(report.cycles)
                 .arg(report.overWire ? QStringLiteral("test TDS endpoint") : QStringLiteral("embedded database"))
                 .arg(report.warmupCycles)
                 .arg(QString::number(report.seconds, 'f', 1));
    lines << QStringLiteral("%1 %2 %3")
                 .arg(QStringLiteral("cycle"), 8)
                 .arg(QStringLiteral("RSS MB"), 9)
                 .arg(QStringLiteral("fds"), 5);
    for (const ShiftSample &sample : report.samples)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(sample.cycle, 8)
                     .arg(QString::number(sample.rssMb, 'f', 2), 9)
                     .arg(sample.fds, 5);
    lines << QStringLiteral("growth: %1 MB, %2 descriptors")
                 .arg(QString::number(report.rssGrowthMb(), 'f', 2))
                 .arg(report.fdGrowth());
    return lines.join(u'\n');
}
