/*
 * Gives a line edit focus and key signals and a typing limit that text set by writeText may
 * exceed. The limit comes back once edits bring the text within it.
 */
#include "app/text_box.h"

#include <QKeyEvent>

#include <algorithm>

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        // With limit 4, writeText of six characters sets max length 6; once edits shrink the text
        // to 4 or fewer, it drops back to 4.
        if (typingLimit_ > 0 && text.size() <= typingLimit_ && maxLength() != typingLimit_)
            setMaxLength(typingLimit_);
    });
}

void TextBox::setTypingLimit(int limit)
{
    typingLimit_ = limit;
    if (limit > 0)
        setMaxLength(limit);
}

void TextBox::writeText(const QString &text)
{
    if (typingLimit_ > 0)
        setMaxLength(std::max(typingLimit_, static_cast<int>(text.size())));
    setText(text);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit lostFocus();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is not passed on, so the line edit does not act on it too.
    if (enter) {
        // The handler acts on Enter itself; the line edit has nothing to add.
        emit keyDown(Qt::Key_Return);
        return;
    }
    QLineEdit::keyPressEvent(event);
    // Emitted after the edit has applied the key, so handlers see the new text.
    emit keyDown(event->key());
}
