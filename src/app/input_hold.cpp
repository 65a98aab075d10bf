#include "app/input_hold.h"

#include <QCoreApplication>
#include <QEvent>

void InputHold::setHeld(bool held)
{
    if (held == held_)
        return;
    held_ = held;
    if (held)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse, touch, wheel, key and shortcut events are all input events; a typed character
    // may also come by way of an input method.
    if (held_ && (event->isInputEvent() || event->type() == QEvent::InputMethod))
        return true;
    return QObject::eventFilter(watched, event);
}
