#include "app/input_hold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Whether the event goes to a modal window (a message box) or into it.
bool insideModal(QObject *watched)
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (const QWidget *widget = qobject_cast<const QWidget *>(watched))
        return widget == modal || modal->isAncestorOf(widget);
    if (const QWindow *window = qobject_cast<const QWindow *>(watched))
        return window == modal->windowHandle();
    return false;
}

} // namespace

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
    // may also come by way of an input method. A message box opened meanwhile (by a handler
    // that ran during the wait) still takes its answer, or neither it nor the wait could end.
    if (held_ && (event->isInputEvent() || event->type() == QEvent::InputMethod) && !insideModal(watched))
        return true;
    return QObject::eventFilter(watched, event);
}
