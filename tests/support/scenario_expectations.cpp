/*
 * Implements the expect steps of a scenario session. Each step checks one fact about the running
 * station (messages shown, a control's visibility, enabled state, focus, text or colour, grid
 * cells, a SQL row, whether the program ended, statements sent) and returns "" when the fact
 * holds, or a sentence saying what was found instead. Controls are found by name through
 * expectedControl, which also says why none could be found. The steps index args directly, so the
 * caller must pass as many words as each step reads.
 */
#include "support/scenario_session.h"

#include "app/frmfac.h"
#include "kit/worker_grid.h"
#include "support/scenario_line.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

QString shownMessage(const RecordedMessage &m)
{
    // One line per message: the title, icon, buttons and text, with title and text quoted so that
    // CR and LF show.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(quotedScenarioText(m.title), iconName(m.icon), buttonsName(m.buttons), quotedScenarioText(m.text));
}

QString controlName(const QWidget *w)
{
    // A null control, such as no focus at all, is reported as "no control".
    if (!w)
        return QStringLiteral("no control");
    // An unnamed widget is shown by its class name, such as "QPushButton".
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A statement on one line, shortened, for a report.
QString statementDigest(const QString &sql)
{
    QString flat = sql.simplified();
    // A 150-character statement becomes its first 97 characters plus "...", 100 in all.
    if (flat.size() > 100)
        flat = flat.left(97) + QStringLiteral("...");
    return flat;
}

}  // namespace

QWidget *ScenarioSession::expectedControl(const QString &name, QString *why) const
{
    // Tells a station that was started but ended during start-up apart from one that was never
    // started.
    if (!harness_.window()) {
        *why = harness_.started() ? QStringLiteral("there is no window: the start-up ended the program")
                                  : QStringLiteral("the station is not started");
        return nullptr;
    }
    QWidget *w = harness_.control(name);
    if (!w)
        *why = QStringLiteral("no control named %1").arg(name);
    return w;
}

QString ScenarioSession::expectMessage(const QStringList &args)
{
    MessageBoxes::Icon icon;
    MessageBoxes::Buttons buttons;
    // The names are checked before a message is taken, so a misspelled step does not use up the
    // message it meant to check.
    if (!iconFromName(args[1], &icon))
        return QStringLiteral("unknown icon \"%1\" (none, error, exclamation, information, question)").arg(args[1]);
    if (!buttonsFromName(args[2], &buttons))
        return QStringLiteral("unknown buttons \"%1\" (OK or YesNo)").arg(args[2]);
    // Takes the oldest untaken message, so consecutive expect-message steps match the messages in
    // the order they were shown.
    const RecordedMessage *shown = harness_.messages().takeNext();
    if (!shown)
        return QStringLiteral("no message was shown");
    // Every field that differs is collected, not only the first one.
    QStringList differences;
    if (shown->title != args[0])
        differences << QStringLiteral("title %1").arg(quotedScenarioText(shown->title));
    if (shown->icon != icon)
        differences << QStringLiteral("icon %1").arg(iconName(shown->icon));
    if (shown->buttons != buttons)
        differences << QStringLiteral("buttons %1").arg(buttonsName(shown->buttons));
    // The text is compared line by line, ignoring blanks at the line ends; title, icon and buttons
    // must match exactly.
    if (!sameMessageText(args[3], shown->text))
        differences << QStringLiteral("text %1").arg(quotedScenarioText(shown->text));
    if (differences.isEmpty())
        return QString();
    return QStringLiteral("the message shown differs: %1").arg(differences.join(QStringLiteral(", ")));
}

QString ScenarioSession::expectNoMessage(const QStringList &)
{
    MessageRecorder &messages = harness_.messages();
    if (messages.unseenCount() == 0)
        return QString();
    QStringList shown;
    // All unseen messages are taken, so each one is reported once and the next step starts with
    // none pending.
    while (const RecordedMessage *m = messages.takeNext())
        shown << shownMessage(*m);
    return QStringLiteral("shown: %1").arg(shown.join(QStringLiteral("; ")));
}

QString ScenarioSession::expectVisible(const QStringList &args)
{
    QString why;
    QWidget *w = expectedControl(args[0], &why);
    if (!w)
        return why;
    // isHidden reports the control's own hidden flag: a control not hidden itself passes even when
    // its container is hidden.
    return w->isHidden() ? QStringLiteral("%1 is hidden").arg(args[0]) : QString();
}

QString ScenarioSession::expectHidden(const QStringList &args)
{
    QString why;
    QWidget *w = expectedControl(args[0], &why);
    if (!w)
        return why;
    return w->isHidden() ? QString() : QStringLiteral("%1 is visible").arg(args[0]);
}

// Enabled as the handlers set it on the control itself, whatever its containers' state.
QString ScenarioSession::expectEnabled(const QStringList &args)
{
    QString why;
    QWidget *w = expectedControl(args[0], &why);
    if (!w)
        return why;
    // WA_ForceDisabled is set only by setEnabled(false) on the control itself, whereas isEnabled
    // would also turn false when a parent is disabled.
    return w->testAttribute(Qt::WA_ForceDisabled) ? QStringLiteral("%1 is disabled").arg(args[0]) : QString();
}

QString ScenarioSession::expectDisabled(const QStringList &args)
{
    QString why;
    QWidget *w = expectedControl(args[0], &why);
    if (!w)
        return why;
    return w->testAttribute(Qt::WA_ForceDisabled) ? QString() : QStringLiteral("%1 is enabled").arg(args[0]);
}

QString ScenarioSession::expectFocus(const QStringList &args)
{
    QString why;
    QWidget *w = expectedControl(args[0], &why);
    if (!w)
        return why;
    // The application's focus widget is null when no window of the application is active; the
    // station window's own focus widget is used instead.
    QWidget *focus = QApplication::focusWidget();
    if (!focus && harness_.window())
        focus = harness_.window()->focusWidget();
    return focus == w ? QString() : QStringLiteral("the focus is on %1").arg(controlName(focus));
}

QString ScenarioSession::expectText(const QStringList &args)
{
    QString why;
    QWidget *w = expectedControl(args[0], &why);
    if (!w)
        return why;
    QString text;
    // Line edits, labels and buttons are tried in that order; any other control fails the step.
    if (auto *box = qobject_cast<QLineEdit *>(w))
        text = box->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        text = button->text();
    else
        return QStringLiteral("%1 is a %2, which has no text")
            .arg(args[0], QString::fromLatin1(w->metaObject()->className()));
    // An exact comparison, unlike the line-wise one used for message texts.
    return text == args[1] ? QString() : QStringLiteral("the text is %1").arg(quotedScenarioText(text));
}

QString ScenarioSession::expectColor(const QStringList &args)
{
    QString why;
    QWidget *w = expectedControl(args[0], &why);
    if (!w)
        return why;
    // args[1], args[2] and args[3] are R, G and B, each checked before any comparison is made.
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = args[1 + i].toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return QStringLiteral("R, G and B must be whole numbers from 0 to 255");
    }
    // Only the Button role of the control's own palette is compared: "255 0 0" passes only for
    // exactly that red.
    const QColor colour = w->palette().color(QPalette::Button);
    if (colour.red() == rgb[0] && colour.green() == rgb[1] && colour.blue() == rgb[2])
        return QString();
    return QStringLiteral("the colour is %1 %2 %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

WorkerGrid *ScenarioSession::expectedGrid(const QString &name, QString *why) const
{
    QWidget *w = expectedControl(name, why);
    if (!w)
        return nullptr;
    // qobject_cast gives null for any other widget type, which turns into the "not a grid" reason.
    auto *grid = qobject_cast<WorkerGrid *>(w);
    if (!grid)
        *why = QStringLiteral("%1 is not a grid").arg(name);
    return grid;
}

QString ScenarioSession::expectCell(const QStringList &args)
{
    QString why;
    WorkerGrid *grid = expectedGrid(args[0], &why);
    if (!grid)
        return why;
    int col = 0;
    int row = 0;
    // The column word comes before the row word, in the order parseCellAddress takes them.
    if (!parseCellAddress(args[1], args[2], &col, &row))
        return QStringLiteral("COL and ROW must be whole numbers");
    const QString text = grid->cellText(col, row);
    return text == args[3] ? QString() : QStringLiteral("the cell holds %1").arg(quotedScenarioText(text));
}

QString ScenarioSession::expectLeftCol(const QStringList &args)
{
    QString why;
    WorkerGrid *grid = expectedGrid(args[0], &why);
    if (!grid)
        return why;
    bool ok = false;
    const int expected = args[1].toInt(&ok);
    if (!ok)
        return QStringLiteral("N must be a whole number");
    return grid->leftCol() == expected ? QString()
                                       : QStringLiteral("the first visible column is %1").arg(grid->leftCol());
}

QString ScenarioSession::expectSql(const QStringList &args)
{
    QString error;
    // A query error is reported in place of the row comparison.
    const QString row = harness_.queryFirstRow(args[0], &error);
    if (!error.isEmpty())
        return QStringLiteral("the query failed: %1").arg(error);
    return row == args[1] ? QString() : QStringLiteral("the first row is %1").arg(quotedScenarioText(row));
}

QString ScenarioSession::expectEnded(const QStringList &)
{
    return harness_.ended() ? QString() : QStringLiteral("the station is still running");
}

QString ScenarioSession::expectRunning(const QStringList &)
{
    if (!harness_.started())
        return QStringLiteral("the station is not started");
    return harness_.ended() ? QStringLiteral("the station has ended") : QString();
}

// Looks for a sent statement containing args[0] as a substring, within a window of the sent list.
QString ScenarioSession::expectSent(const QStringList &args)
{
    const QStringList &sent = harness_.sentStatements();
    // When actionSinceSentCheck_ is set, the window starts where the previous check stopped
    // reading; otherwise it stays where it was, so several checks in a row search the same
    // statements. Example: an action sends statements 0 to 2, and two checks both search 0 to 2;
    // after another action sends 3 and 4, the next check searches only 3 and 4.
    if (actionSinceSentCheck_)
        sentWindowStart_ = sentSeenUpTo_;
    sentSeenUpTo_ = sent.size();
    actionSinceSentCheck_ = false;
    for (int i = sentWindowStart_; i < sent.size(); ++i) {
        if (sent[i].contains(args[0]))
            return QString();
    }
    // An empty window gets its own reason rather than an empty list of digests.
    if (sentWindowStart_ == sent.size())
        return QStringLiteral("no statement was sent since the previous check");
    QStringList digests;
    for (int i = sentWindowStart_; i < sent.size(); ++i)
        digests << statementDigest(sent[i]);
    return QStringLiteral("none of the %1 statement(s) sent contains it: %2")
        .arg(sent.size() - sentWindowStart_)
        .arg(digests.join(QStringLiteral(" | ")));
}
