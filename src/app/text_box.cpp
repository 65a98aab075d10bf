#include "app/text_box.h"

#include <QKeyEvent>

TextBox::TextBox(QWidget *parent) : QLineEdit(parent) {}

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
