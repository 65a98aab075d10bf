#pragma once

#include <QRect>
#include <QString>

class QWidget;
class QLabel;
class QPushButton;
class ClickLabel;
class Panel3D;
class TextBox;

// Small helpers that create a control with its objectName, place and look.
namespace controls {

// Twips, the unit the window's fixed geometry is given in, to pixels.
constexpr int tw(int twips)
{
    return (twips + 7) / 15;
}

// "NAME(INDEX)", the objectName of an array element.
QString indexed(const char *array, int index);

enum class Text { Plain, Bold, Title, Value, Big };

QLabel *label(QWidget *parent, const QString &name, const QString &caption, const QRect &rect, Text look = Text::Bold);
// A label whose text is drawn smaller when it is too long for it (FitLabel).
QLabel *fitLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &rect, Text look);
// The looks several panels share: a value shown in a white box with the panels' grey-blue
// border, and the red of totals and sums that must catch the eye.
void showAsValueBox(QLabel *l);
void showInRed(QLabel *l);
ClickLabel *clickLabel(QWidget *parent, const QString &name, const QRect &rect);
// A button that shows a caption.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &rect);
// A button that shows the picture drawn for its name, at the picture's size.
QPushButton *pictureButton(QWidget *parent, const QString &name, const QPoint &position);
// A picture box showing the picture drawn for its name, scaled to the rectangle.
QLabel *picture(QWidget *parent, const QString &name, const QRect &rect);
TextBox *textBox(QWidget *parent, const QString &name, const QRect &rect, int maxLength = 0);
Panel3D *panel(QWidget *parent, const QString &name, const QRect &rect);

} // namespace controls
