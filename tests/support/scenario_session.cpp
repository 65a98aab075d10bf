/*
 * Plays the steps of one scenario against a StationHarness. run looks a step's name up in a fixed
 * table that gives its argument range, the phase it may run in and its handler, checks both, and
 * calls the handler, whose empty result means the step passed. Before a step runs, a scan still
 * being typed is finished, unless this step is the one right after the scan and is not an
 * expectation. After each step, questions the station asked with no queued answer are added to
 * that step's result. finish checks what must hold once the file is over, that the scanner is done
 * and every queued answer was used, and then stops the harness.
 */
#include "support/scenario_session.h"

#include "app/frmfac.h"
#include "support/scenario_line.h"
#include "support/tds_endpoint_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QThread>
#include <array>
#include <utility>

namespace {

// Words the range for an error message: (1, 1) gives "1 argument", (2, 2) "2 arguments", (1, 3) "1
// to 3 arguments".
QString argumentCount(int min, int max)
{
    if (min == max)
        return min == 1 ? QStringLiteral("1 argument") : QStringLiteral("%1 arguments").arg(min);
    return QStringLiteral("%1 to %2 arguments").arg(min).arg(max);
}

}  // namespace

// Both are set before any step runs, so the sink and the choice of server hold for the whole
// scenario.
ScenarioSession::ScenarioSession(QString baseDir, const StatementSink &sink, ScenarioServer server)
    : baseDir_(std::move(baseDir))
{
    harness_.setStatementSink(sink);
    if (server == ScenarioServer::Tds)
        harness_.serveThroughTdsEndpoint();
}

const ScenarioSession::StepKind *ScenarioSession::findStep(const QString &name)
{
    // The array's size equals its 32 entries, so adding a step means raising it. Expect steps are
    // listed under both their words, as run builds the name.
    static const std::array<StepKind, 32> steps{{
        {"config", 1, 4, Kind::BeforeStart, &ScenarioSession::stepConfig},
        {"fixture", 1, 1, Kind::BeforeStart, &ScenarioSession::stepFixture},
        {"sql", 1, 1, Kind::Anytime, &ScenarioSession::stepSql},
        {"clock", 1, 1, Kind::Anytime, &ScenarioSession::stepClock},
        {"start", 0, 0, Kind::Start, &ScenarioSession::stepStart},
        {"click", 1, 1, Kind::Action, &ScenarioSession::stepClick},
        {"dblclick", 1, 1, Kind::Action, &ScenarioSession::stepDoubleClick},
        {"invoke", 1, 1, Kind::Action, &ScenarioSession::stepInvoke},
        {"cell", 3, 3, Kind::Action, &ScenarioSession::stepCell},
        {"type", 2, 2, Kind::Action, &ScenarioSession::stepType},
        {"key", 2, 2, Kind::Action, &ScenarioSession::stepKey},
        {"scan", 1, 3, Kind::Action, &ScenarioSession::stepScan},
        {"tick", 0, 1, Kind::Action, &ScenarioSession::stepTick},
        {"answer", 1, 1, Kind::Anytime, &ScenarioSession::stepAnswer},
        {"screenshot", 1, 1, Kind::Action, &ScenarioSession::stepScreenshot},
        {"expect message", 4, 4, Kind::Expect, &ScenarioSession::expectMessage},
        {"expect no-message", 0, 0, Kind::Expect, &ScenarioSession::expectNoMessage},
        {"expect visible", 1, 1, Kind::Expect, &ScenarioSession::expectVisible},
        {"expect hidden", 1, 1, Kind::Expect, &ScenarioSession::expectHidden},
        {"expect enabled", 1, 1, Kind::Expect, &ScenarioSession::expectEnabled},
        {"expect disabled", 1, 1, Kind::Expect, &ScenarioSession::expectDisabled},
        {"expect focus", 1, 1, Kind::Expect, &ScenarioSession::expectFocus},
        {"expect text", 2, 2, Kind::Expect, &ScenarioSession::expectText},
        {"expect color", 4, 4, Kind::Expect, &ScenarioSession::expectColor},
        {"expect cell", 4, 4, Kind::Expect, &ScenarioSession::expectCell},
        {"expect leftcol", 2, 2, Kind::Expect, &ScenarioSession::expectLeftCol},
        {"expect sql", 2, 2, Kind::Expect, &ScenarioSession::expectSql},
        {"expect ended", 0, 0, Kind::Expect, &ScenarioSession::expectEnded},
        {"expect running", 0, 0, Kind::Expect, &ScenarioSession::expectRunning},
        {"expect sent", 1, 1, Kind::Expect, &ScenarioSession::expectSent},
        {"server", 1, 2, Kind::Anytime, &ScenarioSession::stepServer},
        {"wait", 1, 1, Kind::Anytime, &ScenarioSession::stepWait},
    }};
    // A name matches only in full and the first match wins, so names must be unique.
    for (const StepKind &step : steps) {
        if (name == QLatin1String(step.name))
            return &step;
    }
    return nullptr;
}

// Returns why a step of this phase cannot run now, or "". Action steps need a start that was asked
// for, a station that has not ended, and a station that exists, which a failed start leaves
// without one. Expect steps run in every state, even after the end.
QString ScenarioSession::checkKind(Kind kind) const
{
    switch (kind) {
    case Kind::BeforeStart:
        if (harness_.started())
            return QStringLiteral("only allowed before start");
        return QString();
    case Kind::Action:
        if (!harness_.started())
            return QStringLiteral("the station is not started");
        if (harness_.ended())
            return QStringLiteral("the station has ended; only expect steps can follow");
        if (!harness_.station())
            return QStringLiteral("the station did not start");
        return QString();
    // Anytime steps (sql, clock, answer, server, wait) may also come before start; only the end
    // stops them.
    case Kind::Anytime:
        if (harness_.ended())
            return QStringLiteral("the station has ended; only expect steps can follow");
        return QString();
    case Kind::Start:
        if (harness_.started())
            return QStringLiteral("the station was started already");
        return QString();
    case Kind::Expect:
        return QString();
    }
    return QString();
}

QString ScenarioSession::run(const QStringList &words, int line, const QString &step, bool *stop)
{
    currentLine_ = line;
    currentStep_ = step;
    // An empty word list gives an empty name and so an unknown step. "expect text Name "X""
    // becomes the name "expect text" with its arguments from the third word on.
    QString name = words.value(0);
    int argsFrom = 1;
    if (name == QLatin1String("expect")) {
        name += u' ' + words.value(1);
        argsFrom = 2;
    }
    const StepKind *kind = findStep(name);
    if (!kind)
        return QStringLiteral("unknown step \"%1\"").arg(name);
    const QStringList args = words.mid(argsFrom);
    // Only the table's range is checked here; config and scan check the exact shape of their
    // arguments themselves.
    if (args.size() < kind->minArgs || args.size() > kind->maxArgs)
        return QStringLiteral("takes %1, got %2").arg(argumentCount(kind->minArgs, kind->maxArgs)).arg(args.size());
    // Any other step, even one that then fails, starts a new set of statements for the next
    // `expect sent`.
    if (kind->kind != Kind::Expect)
        actionSinceSentCheck_ = true;
    // The step right after a scan runs while the keys come; expectations and later steps see
    // them all typed.
    const bool afterScan = std::exchange(scanJustGiven_, false);
    QString result;
    // Trace: scan, click, expect; the click runs during the scan, and the expect finds the scanner
    // typing with afterScan false, so it waits for the last key first. A scan followed directly by
    // an expect waits at once.
    if (scanner_.typing() && (!afterScan || kind->kind == Kind::Expect))
        result = finishScan();
    // A scan that did not finish and a step out of its phase are reported together, joined by ";
    // ".
    if (const QString why = checkKind(kind->kind); !why.isEmpty())
        return result.isEmpty() ? why : result + QStringLiteral("; ") + why;

    if (const QString what = (this->*(kind->handler))(args); !what.isEmpty())
        result = result.isEmpty() ? what : result + QStringLiteral("; ") + what;
    // Only a failed start ends the file, because every later action needs the station; its error
    // is still returned as this step's failure.
    if (kind->kind == Kind::Start && startFailed_)
        *stop = true;
    // A question that found no answer belongs to the step that caused it.
    const QStringList unanswered = harness_.messages().takeFailures();
    if (!unanswered.isEmpty()) {
        const QString more = unanswered.join(QStringLiteral("; "));
        result = result.isEmpty() ? more : result + QStringLiteral("; ") + more;
    }
    return result;
}

QList<StepFailure> ScenarioSession::finish()
{
    QList<StepFailure> failures;
    if (scanner_.typing()) {
        if (const QString why = finishScan(); !why.isEmpty())
            failures.append({0, QString(), why});
    }
    const int unused = harness_.messages().queuedAnswers();
    if (unused > 0) {
        // The unused answers are the last ones queued, so the first of them sits at size minus
        // unused: with three answer steps and one unused, index 2, the last answer step. Each
        // queued answer pushed an entry, so the index is never negative.
        const QueuedAnswer &first = answerSteps_[answerSteps_.size() - unused];
        failures.append({first.line, first.step,
                         QStringLiteral("%1 queued answer(s) from here on were never asked for").arg(unused)});
    }
    // The harness stops only after the checks above have read its scanner and messages.
    harness_.stop();
    return failures;
}

QString ScenarioSession::stepConfig(const QStringList &args)
{
    // The table lets 1 to 4 words through; here only "none" or exactly four pass, so two or three
    // words get the shape message.
    if (args.size() == 1 && args[0] == QLatin1String("none")) {
        harness_.setNoSiteConfig();
        return QString();
    }
    if (args.size() != 4)
        return QStringLiteral("takes SERVER USER PASSWORD DATABASE, or none");
    harness_.setSiteSettings(SiteSettings{args[0], args[1], args[2], args[3]});
    return QString();
}

QString ScenarioSession::stepFixture(const QStringList &args)
{
    QString error;
    // The file is taken relative to baseDir_; an absolute path is used as it is.
    if (!harness_.runSqlFile(QDir(baseDir_).filePath(args[0]), &error))
        return error;
    return QString();
}

QString ScenarioSession::stepSql(const QStringList &args)
{
    QString error;
    if (!harness_.runSql(args[0], &error))
        return error;
    return QString();
}

QString ScenarioSession::stepClock(const QStringList &args)
{
    const QDateTime when = QDateTime::fromString(args[0], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid())
        return QStringLiteral("%1 is not a time written YYYY-MM-DD HH:MM:SS").arg(quotedScenarioText(args[0]));
    harness_.setServerClock(when);
    return QString();
}

QString ScenarioSession::stepStart(const QStringList &)
{
    QString error;
    // Only the Failed result counts as a failed start; startFailed_ is what lets run end the file.
    if (harness_.start(&error) == StationHarness::StartResult::Failed) {
        startFailed_ = true;
        return error;
    }
    return QString();
}

QString ScenarioSession::stepClick(const QStringList &args)
{
    return harness_.click(args[0]);
}

QString ScenarioSession::stepDoubleClick(const QStringList &args)
{
    return harness_.doubleClick(args[0]);
}

QString ScenarioSession::stepInvoke(const QStringList &args)
{
    return harness_.invoke(args[0]);
}

QString ScenarioSession::stepCell(const QStringList &args)
{
    int col = 0;
    int row = 0;
    // Both numbers are parsed before any click, so a bad column or row leaves the grid untouched.
    if (!parseCellAddress(args[1], args[2], &col, &row))
        return QStringLiteral("COL and ROW must be whole numbers");
    return harness_.clickCell(args[0], col, row);
}

QString ScenarioSession::stepType(const QStringList &args)
{
    return harness_.type(args[0], args[1]);
}

QString ScenarioSession::stepKey(const QStringList &args)
{
    // Names are compared case by case ("enter" is unknown), and Enter is sent as the Return key.
    static const std::array<std::pair<const char *, Qt::Key>, 3> keys{{
        {"Enter", Qt::Key_Return},
        {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete},
    }};
    for (const auto &[name, key] : keys) {
        if (args[1] == QLatin1String(name))
            return harness_.pressKey(args[0], key);
    }
    return QStringLiteral("unknown key \"%1\" (Enter, Backspace or Delete)").arg(args[1]);
}

QString ScenarioSession::stepScan(const QStringList &args)
{
    int after = 0;
    // "scan "X" after 200" types the first key 200 ms on; three words with another middle word, or
    // two words, get the shape message, and a negative delay is refused.
    if (args.size() == 3 && args[1] == QLatin1String("after")) {
        bool ok = false;
        after = args[2].toInt(&ok);
        if (!ok || after < 0)
            return QStringLiteral("the delay after a scan is a whole number of milliseconds");
    } else if (args.size() != 1) {
        return QStringLiteral("takes \"TEXT\" [after MS]");
    }
    scanner_.scan(args[0], after);
    // Lets the very next step run while the keys are typed; run clears it again.
    scanJustGiven_ = true;
    return QString();
}

QString ScenarioSession::finishScan()
{
    // Each key may start a lookup, and a lookup may wait out a silent server's timeout.
    constexpr int kScanBoundMillis = 60000;
    // Any keys still left after the bound are dropped by the scanner, and the step fails.
    const bool typed = scanner_.finish(kScanBoundMillis);
    // Two rounds of pending events follow the last key, so that events posted while handling it,
    // and those they post in turn, are done before the next step looks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return typed ? QString() : QStringLiteral("the scanner's keys were still not all typed after a minute");
}

QString ScenarioSession::stepTick(const QStringList &args)
{
    // "tick" alone gives one tick; "tick 0" or a word that is not a number fails.
    int count = 1;
    if (!args.isEmpty()) {
        bool ok = false;
        count = args[0].toInt(&ok);
        if (!ok || count < 1)
            return QStringLiteral("the number of ticks must be a whole number from 1");
    }
    return harness_.tick(count);
}

QString ScenarioSession::stepScreenshot(const QStringList &args)
{
    // For looking at a screen while writing a scenario; relative paths are the caller's folder.
    if (!harness_.window()->grab().save(args[0]))
        return QStringLiteral("could not write %1").arg(args[0]);
    return QString();
}

QString ScenarioSession::stepAnswer(const QStringList &args)
{
    // The answer is case-sensitive; a refused word queues nothing and records no answer step, so
    // answerSteps_ stays in step with the queue.
    if (args[0] == QLatin1String("Yes"))
        harness_.messages().queueAnswer(MessageBoxes::Answer::Yes);
    else if (args[0] == QLatin1String("No"))
        harness_.messages().queueAnswer(MessageBoxes::Answer::No);
    else
        return QStringLiteral("the answer is Yes or No, not \"%1\"").arg(args[0]);
    answerSteps_.push_back({currentLine_, currentStep_});
    return QString();
}

QString ScenarioSession::stepServer(const QStringList &args)
{
    TdsEndpointProcess *endpoint = harness_.endpoint();
    // On the embedded file the latency is only checked: "server latency" without a number fails,
    // "server latency 200" passes and changes nothing. Every other command fails there.
    if (!endpoint && args[0] == QLatin1String("latency")) {
        // The embedded file answers on the screen's thread at once: there is no wait to stretch,
        // so the same scenario plays both ways.
        bool ok = false;
        const int millis = args.value(1).toInt(&ok);
        return ok && millis >= 0 ? QString() : QStringLiteral("the latency is a whole number of milliseconds");
    }
    if (!endpoint)
        return QStringLiteral("only a scenario played with --server tds has a server to control");
    // All words go to the endpoint joined by one blank, e.g. "hold" and "SQL" become "hold SQL".
    return endpoint->control(args.join(u' '));
}

QString ScenarioSession::stepWait(const QStringList &args)
{
    bool ok = false;
    const double seconds = args[0].toDouble(&ok);
    // Fractions are allowed: "wait 1.5" sleeps 1500 ms; zero, negatives and more than 60 are
    // refused.
    if (!ok || seconds <= 0 || seconds > 60)
        return QStringLiteral("the wait is a number of seconds up to 60");
    // Real time passes for the station (its reconnection interval); its timer stays held.
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    return QString();
}
