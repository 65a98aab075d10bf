#pragma once

#include <QColor>

class QPushButton;

// Station and room buttons carry their selection in their background colour.
inline const QColor kHighlightColor(166, 162, 85);
inline const QColor kNormalColor(217, 217, 230);

void paintButton(QPushButton *button, const QColor &color);
QColor buttonColor(const QPushButton *button);
