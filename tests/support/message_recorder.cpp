/*
 * MessageRecorder keeps every message shown, answers Yes/No questions from a first-in, first-out
 * queue, and holds a read cursor (seen_) so that checks take messages in the order they were
 * shown. Unanswered questions are collected as failures until they are taken. The free functions
 * map icons, buttons and answers to their scenario names and back, and compare message texts line
 * by line.
 */
#include "support/message_recorder.h"

#include "support/scenario_line.h"

#include <QRegularExpression>

MessageBoxes::Answer MessageRecorder::show(const QString &title, const QString &text, Icon icon, Buttons buttons)
{
    // An OK-only message is answered Ok without touching the queue, so queued answers wait for the
    // next real question.
    Answer answer = Answer::Ok;
    if (buttons == Buttons::YesNo) {
        if (answers_.empty()) {
            answer = Answer::No;
            failures_.append(QStringLiteral("question %1 asked with no answer queued (answered No)")
                                 .arg(quotedScenarioText(title)));
        } else {
            answer = answers_.front();
            answers_.pop_front();
        }
    }
    // Recorded after the answer is chosen, so the record holds the answer that was returned.
    messages_.push_back(RecordedMessage{title, text, icon, buttons, answer});
    return answer;
}

void MessageRecorder::queueAnswer(Answer answer)
{
    answers_.push_back(answer);
}

const RecordedMessage *MessageRecorder::takeNext()
{
    // seen_ indexes the oldest untaken message; forget resets it together with the vector, so it
    // stays within range. The pointer returned points into messages_ and may be invalidated by a
    // later show or forget.
    if (seen_ >= static_cast<int>(messages_.size()))
        return nullptr;
    return &messages_[seen_++];
}

QStringList MessageRecorder::takeFailures()
{
    QStringList out;
    // The swap leaves failures_ empty, so each failure is reported only once.
    out.swap(failures_);
    return out;
}

QString iconName(MessageBoxes::Icon icon)
{
    switch (icon) {
    case MessageBoxes::Icon::None: return QStringLiteral("none");
    case MessageBoxes::Icon::Error: return QStringLiteral("error");
    case MessageBoxes::Icon::Exclamation: return QStringLiteral("exclamation");
    case MessageBoxes::Icon::Information: return QStringLiteral("information");
    case MessageBoxes::Icon::Question: return QStringLiteral("question");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("?");
}

QString buttonsName(MessageBoxes::Buttons buttons)
{
    return buttons == MessageBoxes::Buttons::YesNo ? QStringLiteral("YesNo") : QStringLiteral("OK");
}

QString answerName(MessageBoxes::Answer answer)
{
    switch (answer) {
    case MessageBoxes::Answer::Ok: return QStringLiteral("Ok");
    case MessageBoxes::Answer::Yes: return QStringLiteral("Yes");
    case MessageBoxes::Answer::No: return QStringLiteral("No");
    }
    return QStringLiteral("?");
}

bool iconFromName(const QString &name, MessageBoxes::Icon *icon)
{
    // The reverse lookup goes through iconName, so names read and names written cannot disagree;
    // matching is case-sensitive, and icon is left untouched when nothing matches.
    for (auto candidate : {MessageBoxes::Icon::None, MessageBoxes::Icon::Error, MessageBoxes::Icon::Exclamation,
                           MessageBoxes::Icon::Information, MessageBoxes::Icon::Question}) {
        if (iconName(candidate) == name) {
            *icon = candidate;
            return true;
        }
    }
    return false;
}

bool buttonsFromName(const QString &name, MessageBoxes::Buttons *buttons)
{
    for (auto candidate : {MessageBoxes::Buttons::Ok, MessageBoxes::Buttons::YesNo}) {
        if (buttonsName(candidate) == name) {
            *buttons = candidate;
            return true;
        }
    }
    return false;
}

namespace {

QStringList trimmedLines(const QString &text)
{
    // Splitting happens at CR LF or LF; the trim then drops end blanks, including a stray CR, so
    // "Saved \r\nOK" and "Saved\nOK" give the same lines.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n"));
    QStringList lines = text.split(lineEnd);
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

}  // namespace

bool sameMessageText(const QString &expected, const QString &actual)
{
    // The line counts must match as well: "A\n" splits into "A" and "", so it differs from "A".
    return trimmedLines(expected) == trimmedLines(actual);
}
