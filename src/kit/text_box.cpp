#include "kit/text_box.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

bool isControl(QChar ch)
{
    return ch.category() == QChar::Other_Control;
}

bool holdsControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

QString withoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text) {
        if (!isControl(ch))
            clean += ch;
    }
    return clean;
}

}  // namespace

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A pasted NUL would cut the statement the box ends up in; tabs and line ends are no
        // part of a number or a name either. Whatever way a control character came in, it goes.
        if (holdsControlCharacter(text)) {
            const int cursor = cursorPosition();
            setText(withoutControlCharacters(text));
            setCursorPosition(std::min(cursor, static_cast<int>(this->text().size())));
            return;
        }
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
    if (enter) {
        // The handler acts on Enter itself; the line edit has nothing to add.
        emit keyDown(Qt::Key_Return);
        return;
    }
    QLineEdit::keyPressEvent(event);
    emit keyDown(event->key());
}

#include "moc_text_box.cpp"
