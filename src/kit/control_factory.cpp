/*
 * Creates the station's controls in one place: each factory sets the object name and geometry,
 * labels, buttons and text boxes get a font from the Text look, and buttons and text boxes take
 * the focus only by a click. Fonts come from stationFontFamily at a fixed pixel size per look;
 * pictures and picture buttons draw the face faceFor(name) gives, so the object name picks the
 * image.
 */
#include "kit/control_factory.h"

#include "kit/click_label.h"
#include "kit/fit_label.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"
#include "resources/faces.h"

#include <QLabel>
#include <QPushButton>

namespace controls {

namespace {
QFont fontOf(Text look)
{
    // Pixel sizes keep each look the same number of pixels high whatever the screen's DPI.
    QFont font(stationFontFamily());
    switch (look) {
    case Text::Plain:
        font.setPixelSize(15);
        break;
    case Text::Bold:
        font.setPixelSize(16);
        font.setBold(true);
        break;
    case Text::Title:
        font.setPixelSize(22);
        font.setBold(true);
        break;
    case Text::Value:
        font.setPixelSize(17);
        font.setBold(true);
        break;
    case Text::Big:
        font.setPixelSize(28);
        font.setBold(true);
        break;
    }
    return font;
}

// The focus moves only by a touch or by the code, never along a tab chain: when a panel with the
// focused box is hidden, Qt would otherwise hand the focus to some other control and run its
// focus handler (a station button's clears the keypad's target).
void takesFocusOnlyByTouch(QWidget *control)
{
    control->setFocusPolicy(Qt::ClickFocus);
}

// Name, place, font and left alignment: what every caption label gets, whatever it is.
QLabel *dressLabel(QLabel *l, const QString &name, const QRect &rect, Text look)
{
    l->setObjectName(name);
    l->setGeometry(rect);
    l->setFont(fontOf(look));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}
} // namespace

QString indexed(const char *array, int index)
{
    // ("BTN_NUM", 3) gives "BTN_NUM(3)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption, const QRect &rect, Text look)
{
    return dressLabel(new QLabel(caption, parent), name, rect, look);
}

QLabel *fitLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &rect, Text look)
{
    return dressLabel(new FitLabel(caption, parent), name, rect, look);
}

void showAsValueBox(QLabel *l)
{
    // Each call replaces the whole style sheet, so showInRed and showAsValueBox undo each other on
    // one label and the last one wins.
    l->setStyleSheet(QStringLiteral("background: white; border: 1px solid #8890a0;"));
}

void showInRed(QLabel *l)
{
    l->setStyleSheet(QStringLiteral("color: #d01010;"));
}

ClickLabel *clickLabel(QWidget *parent, const QString &name, const QRect &rect)
{
    auto *l = new ClickLabel(parent);
    l->setObjectName(name);
    l->setGeometry(rect);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &rect)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(rect);
    b->setFont(fontOf(Text::Bold));
    // Buttons too, so hiding a panel never hands the focus to a button.
    takesFocusOnlyByTouch(b);
    return b;
}

QPushButton *pictureButton(QWidget *parent, const QString &name, const QPoint &position)
{
    const Face face = faceFor(name);
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    // The button takes the face's own size, so only its position is given.
    b->setGeometry(QRect(position, face.size));
    b->setIcon(QIcon(drawFace(face)));
    b->setIconSize(face.size);
    b->setFlat(true);
    takesFocusOnlyByTouch(b);
    // The two-pixel shift down and right is the only sign of a press on this flat, borderless
    // button.
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"
                                    "QPushButton:pressed { padding-top: 2px; padding-left: 2px; }"));
    return b;
}

QLabel *picture(QWidget *parent, const QString &name, const QRect &rect)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(rect);
    l->setPixmap(drawFace(faceFor(name)));
    // Scaled contents stretch the face to the label's rect, whatever the face's own size.
    l->setScaledContents(true);
    return l;
}

TextBox *textBox(QWidget *parent, const QString &name, const QRect &rect, int maxLength)
{
    auto *t = new TextBox(parent);
    t->setObjectName(name);
    t->setGeometry(rect);
    // Text boxes use the Big look, 28 pixels and bold.
    t->setFont(fontOf(Text::Big));
    t->setTypingLimit(maxLength);
    takesFocusOnlyByTouch(t);
    return t;
}

Panel3D *panel(QWidget *parent, const QString &name, const QRect &rect)
{
    auto *p = new Panel3D(parent);
    p->setObjectName(name);
    p->setGeometry(rect);
    return p;
}

} // namespace controls
