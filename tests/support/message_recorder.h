#pragma once

#include "kit/message_boxes.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

struct RecordedMessage {
    QString title;
    QString text;
    MessageBoxes::Icon icon = MessageBoxes::Icon::None;
    MessageBoxes::Buttons buttons = MessageBoxes::Buttons::Ok;
    MessageBoxes::Answer answer = MessageBoxes::Answer::Ok;
};

// Stands in for the message boxes: keeps every message and answers the Yes/No questions from
// answers queued in advance. A question asked with none queued is answered No and noted as a
// failure, so that a test cannot pass by a question nobody foresaw.
class MessageRecorder : public MessageBoxes {
public:
    Answer show(const QString &title, const QString &text, Icon icon, Buttons buttons) override;

    // Yes or No, for the next question.
    void queueAnswer(Answer answer);
    int queuedAnswers() const { return static_cast<int>(answers_.size()); }

    const std::vector<RecordedMessage> &messages() const { return messages_; }

    // Messages not yet taken by takeNext, oldest first.
    int unseenCount() const { return static_cast<int>(messages_.size()) - seen_; }
    // The oldest message not yet taken; null when there is none.
    const RecordedMessage *takeNext();
    void skipUnseen() { seen_ = static_cast<int>(messages_.size()); }
    // Forgets every message kept so far, for a long run that must not grow with them.
    void forget()
    {
        messages_.clear();
        seen_ = 0;
    }

    // Questions that found no answer queued, since the last call.
    QStringList takeFailures();

private:
    std::vector<RecordedMessage> messages_;
    std::deque<Answer> answers_;
    QStringList failures_;
    int seen_ = 0;
};

// Names used in scenario files and reports: none, error, exclamation, information, question;
// OK and YesNo.
QString iconName(MessageBoxes::Icon icon);
QString buttonsName(MessageBoxes::Buttons buttons);
QString answerName(MessageBoxes::Answer answer);
bool iconFromName(const QString &name, MessageBoxes::Icon *icon);
bool buttonsFromName(const QString &name, MessageBoxes::Buttons *buttons);

// Message texts are equal when they have the same lines (split at CR LF or LF) and the lines are
// equal apart from blanks at their ends.
bool sameMessageText(const QString &expected, const QString &actual);
