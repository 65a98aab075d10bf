#include "kit/input_hold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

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

// A key's press or release, or text an input method types.
bool isKey(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Mouse, touch, wheel and tablet events, and Qt's question whether a key is a shortcut.
bool isOtherInput(const QEvent *event)
{
    return event->isInputEvent() && !isKey(event);
}

// The station's window an event goes to.
QWidget *windowOf(QObject *watched)
{
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return widget->window();
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (widget->windowHandle() == watched)
            return widget;
    }
    return nullptr;
}

// Where a kept key goes now: the focus of the active window, as a busy window's keys reach it,
// or that window itself when nothing in it has the focus. A message box just closed may still
// be the active window until the window under it is activated again, and then none may be:
// the key goes where the focus of the window under it, or of its own window, returns.
QWidget *keyTarget(QWidget *typedInto)
{
    QWidget *window = QApplication::activeWindow();
    while (window && !window->isVisible() && window->parentWidget())
        window = window->parentWidget()->window();
    if (!window || !window->isVisible())
        window = typedInto;
    if (!window || !window->isVisible())
        return nullptr;
    QWidget *focus = window->focusWidget();
    return focus ? focus : window;
}

} // namespace

InputHold::InputHold() = default;

InputHold::~InputHold()
{
    if (watching_)
        QCoreApplication::instance()->removeEventFilter(this);
}

void InputHold::setHeld(bool held)
{
    if (held == held_)
        return;
    held_ = held;
    watch();
    // Not at once: the handler that waited goes on first, as it would before a busy window
    // took its next key.
    if (!held_ && !kept_.empty())
        postReplay();
}

void InputHold::watch()
{
    const bool needed = held_ || !kept_.empty();
    if (needed == watching_)
        return;
    watching_ = needed;
    if (needed)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

void InputHold::postReplay()
{
    if (replayPosted_)
        return;
    replayPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            replayPosted_ = false;
            replay();
        },
        Qt::QueuedConnection);
}

void InputHold::replay()
{
    // A key delivered here may start another wait, or open a message box, and events run in
    // it: a replay they post finds this one under way and leaves the keys to it.
    if (replaying_)
        return;
    replaying_ = true;
    QPointer<InputHold> alive(this);
    while (!held_ && !kept_.empty() && !QApplication::activeModalWidget()) {
        const KeptKey key = std::move(kept_.front());
        kept_.pop_front();
        QWidget *target = keyTarget(key.window);
        if (!target)
            continue;
        const QEvent *outer = std::exchange(delivering_, key.event.get());
        QCoreApplication::sendEvent(target, key.event.get());
        if (!alive)
            return;
        delivering_ = outer;
    }
    replaying_ = false;
    watch();
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    // A message box answered while keys are owed: they can go now.
    if (event->type() == QEvent::WindowUnblocked && !held_ && !kept_.empty())
        postReplay();
    if (event == delivering_ || insideModal(watched))
        return QObject::eventFilter(watched, event);
    if (isKey(event) && (held_ || !kept_.empty())) {
        kept_.push_back({std::unique_ptr<QEvent>(event->clone()), windowOf(watched)});
        if (!held_)
            postReplay();
        return true;
    }
    if (held_ && isOtherInput(event))
        return true;
    return QObject::eventFilter(watched, event);
}
