/*
 * Plays a scenario text line by line through one ScenarioSession. Each line is parsed; an
 * unreadable line is reported and play goes on, and blank or comment lines are skipped. Every
 * other line is run as a step, and its failure is kept with the line number and the trimmed step.
 * The session's finish failures are always appended at the end, even when a step stops the run
 * early. Only a setup error ends play before any line, and then finish is not called.
 */
#include "support/scenario_player.h"

#include "support/scenario_line.h"
#include "support/scenario_session.h"

#include <QFile>
#include <QFileInfo>

QList<StepFailure> playScenario(const QString &text, const QString &baseDir, const StatementSink &sink,
                                ScenarioServer server)
{
    QList<StepFailure> failures;
    ScenarioSession session(baseDir, sink, server);
    if (!session.setupError().isEmpty()) {
        failures.append({0, QString(), session.setupError()});
        return failures;
    }
    // The text is split at LF only; a CR left at a line's end is a blank to the parser, so CR LF
    // files play as well.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Line numbers count from 1 and include blank and comment lines, so they match the file as
        // written.
        const int lineNumber = i + 1;
        const QString step = lines[i].trimmed();
        const ScenarioLine parsed = parseScenarioLine(lines[i]);
        if (!parsed.ok()) {
            failures.append({lineNumber, step, QStringLiteral("cannot read the step: %1").arg(parsed.error)});
            continue;
        }
        if (parsed.words.isEmpty())
            continue;
        bool stop = false;
        const QString what = session.run(parsed.words, lineNumber, step, &stop);
        if (!what.isEmpty())
            failures.append({lineNumber, step, what});
        // The failure of the stopping step is already recorded before play ends.
        if (stop)
            return failures + session.finish();
    }
    return failures + session.finish();
}

QList<StepFailure> playScenarioFile(const QString &path, const StatementSink &sink, ScenarioServer server)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {StepFailure{0, QString(), QStringLiteral("cannot read the file: %1").arg(file.errorString())}};
    return playScenario(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath(), sink, server);
}
