#pragma once

#include "support/scenario_player.h"
#include "support/scenario_scanner.h"
#include "support/station_harness.h"

#include <QStringList>
#include <deque>

class WorkerGrid;

// The state of one scenario being played: its station and what the expectations have taken.
class ScenarioSession {
public:
    ScenarioSession(QString baseDir, const StatementSink &sink, ScenarioServer server);

    // Readiness of the harness itself; when false nothing can be played.
    QString setupError() const { return harness_.setupError(); }

    // Runs one step (its words; step is the line as written); "" when it passed, else what
    // differed. *stop is set when the rest of the file cannot be played.
    QString run(const QStringList &words, int line, const QString &step, bool *stop);

    // Checks that hold for the whole file once its last step has run.
    QList<StepFailure> finish();

private:
    enum class Kind { BeforeStart, Action, Anytime, Expect, Start };
    using Handler = QString (ScenarioSession::*)(const QStringList &args);
    struct StepKind {
        const char *name;
        int minArgs;
        int maxArgs;
        Kind kind;
        Handler handler;
    };
    static const StepKind *findStep(const QString &name);
    QString checkKind(Kind kind) const;
    // Lets the scanner type its last key and the station settle; "" or why not.
    QString finishScan();

    // Set-up and actions (scenario_session.cpp).
    QString stepConfig(const QStringList &args);
    QString stepFixture(const QStringList &args);
    QString stepSql(const QStringList &args);
    QString stepClock(const QStringList &args);
    QString stepStart(const QStringList &args);
    QString stepClick(const QStringList &args);
    QString stepDoubleClick(const QStringList &args);
    QString stepInvoke(const QStringList &args);
    QString stepCell(const QStringList &args);
    QString stepType(const QStringList &args);
    QString stepKey(const QStringList &args);
    QString stepScan(const QStringList &args);
    QString stepTick(const QStringList &args);
    QString stepAnswer(const QStringList &args);
    QString stepScreenshot(const QStringList &args);
    QString stepServer(const QStringList &args);
    QString stepWait(const QStringList &args);

    // Expectations (scenario_expectations.cpp).
    QString expectMessage(const QStringList &args);
    QString expectNoMessage(const QStringList &args);
    QString expectVisible(const QStringList &args);
    QString expectHidden(const QStringList &args);
    QString expectEnabled(const QStringList &args);
    QString expectDisabled(const QStringList &args);
    QString expectFocus(const QStringList &args);
    QString expectText(const QStringList &args);
    QString expectColor(const QStringList &args);
    QString expectCell(const QStringList &args);
    QString expectLeftCol(const QStringList &args);
    QString expectSql(const QStringList &args);
    QString expectEnded(const QStringList &args);
    QString expectRunning(const QStringList &args);
    QString expectSent(const QStringList &args);

    // The control for an expectation, or why there is none.
    QWidget *expectedControl(const QString &name, QString *why) const;
    WorkerGrid *expectedGrid(const QString &name, QString *why) const;

    QString baseDir_;
    StationHarness harness_;
    struct QueuedAnswer {
        int line;
        QString step;
    };
    std::deque<QueuedAnswer> answerSteps_;  // the answer steps, in queue order
    int currentLine_ = 0;
    QString currentStep_;
    bool startFailed_ = false;
    // The statements an `expect sent` looks at start here; expectations in a row share it.
    int sentWindowStart_ = 0;
    int sentSeenUpTo_ = 0;
    bool actionSinceSentCheck_ = true;
    ScenarioScanner scanner_;
    bool scanJustGiven_ = false;  // the step before this one was a scan
};
