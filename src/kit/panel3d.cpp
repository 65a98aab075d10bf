#include "kit/panel3d.h"

#include <QHideEvent>
#include <QMouseEvent>

Panel3D::Panel3D(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
}

void Panel3D::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // A release that a child control let through is a touch on that child, not on the panel.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at))
        emit clicked();
}

void Panel3D::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // A box on a hidden panel must not keep the focus: the next opening gives it the focus
    // again, and only a real change of focus runs the handler that points the keypad at it.
    // Qt moves the focus on only to a control that takes it by Tab, and ours take it by touch
    // alone, so it would stay. The window's own focus child is asked, not the application's
    // focus widget, so that this holds also while a message box has the window inactive.
    // A minimised window (a spontaneous hide) keeps its focus.
    if (event->spontaneous())
        return;
    QWidget *focused = window()->focusWidget();
    if (focused && isAncestorOf(focused))
        focused->clearFocus();
}

#include "moc_panel3d.cpp"
