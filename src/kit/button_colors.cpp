/*
 * Sets and reads a button's background colour through the Button role of its palette.
 */
#include "kit/button_colors.h"

#include <QPushButton>

void paintButton(QPushButton *button, const QColor &color)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, color);
    button->setPalette(palette);
    // Auto-fill makes the widget paint its palette background itself.
    button->setAutoFillBackground(true);
}

QColor buttonColor(const QPushButton *button)
{
    return button->palette().color(QPalette::Button);
}
