/*
 * Paints the faces of the station's controls into pixmaps. drawFace picks a drawing routine by
 * face.style. The helpers below share a bevelled, rounded frame, a bold font from
 * stationFontFamily and a loop that shrinks text to fit. Two-line faces put the top string above
 * the bottom string, each shrunk to the width on its own. Picture messages draw a sign at the left
 * and a word-wrapped sentence beside it.
 */
#include "resources/faces.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <iterator>

namespace {

// Every face text uses the one station family, sized in pixels to match the pixel sizes the faces
// are laid out in.
QFont faceFont(int pixelSize, bool bold)
{
    QFont font(stationFontFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Shrinks the font until the text fits the width, so long Vietnamese lines stay whole.
QFont fitted(QFont font, const QString &text, int width)
{
    // Steps down one pixel at a time but never below 8 px, where a text still too wide is returned
    // as it is. Example: a 191 px button gets 183 px, since drawTwoLines leaves 4 px on each side.
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void drawBevel(QPainter &p, const QRect &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(g);
    // The one-pixel shrink keeps the right and bottom edges of the 1 px outline inside the face.
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 6, 6);
}

void drawTwoLines(QPainter &p, const QRect &r, const QString &top, const QString &bottom, const QColor &topColor,
                  const QColor &bottomColor, int topSize, int bottomSize)
{
    // An empty bottom line gives a single legend centred in the whole face, as on the keypad keys.
    if (bottom.isEmpty()) {
        p.setPen(topColor);
        p.setFont(fitted(faceFont(topSize, true), top, r.width() - 8));
        p.drawText(r, Qt::AlignCenter, top);
        return;
    }
    // The halves overlap by 2 px. For a height of 50 the upper rect covers rows 0 to 26 and the
    // lower one starts at 25. The top line hugs the bottom of its rect and the bottom line the top
    // of its, so both sit close to the middle.
    const QRect upper(r.left(), r.top(), r.width(), r.height() / 2 + 2);
    const QRect lower(r.left(), r.top() + r.height() / 2, r.width(), r.height() / 2);
    p.setPen(topColor);
    p.setFont(fitted(faceFont(topSize, true), top, r.width() - 8));
    p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, top);
    p.setPen(bottomColor);
    p.setFont(fitted(faceFont(bottomSize, true), bottom, r.width() - 8));
    p.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, bottom);
}

void drawArrow(QPainter &p, const QRect &r, bool left)
{
    drawBevel(p, r, QColor(235, 235, 245), QColor(170, 170, 190));
    QPainterPath path;
    const QPointF c = QRectF(r).center();
    // The tip lies 30% of the width to one side of the centre and the base 30% to the other,
    // spanning 30% of the height above and below. On a 40 x 40 key that is 12 px each way.
    const qreal h = r.height() * 0.3, w = r.width() * 0.3;
    if (left) {
        path.moveTo(c.x() - w, c.y());
        path.lineTo(c.x() + w, c.y() - h);
        path.lineTo(c.x() + w, c.y() + h);
    } else {
        path.moveTo(c.x() + w, c.y());
        path.lineTo(c.x() - w, c.y() - h);
        path.lineTo(c.x() - w, c.y() + h);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 140));
    p.drawPath(path);
}

void drawBackspace(QPainter &p, const QRect &r)
{
    drawBevel(p, r, QColor(250, 250, 250), QColor(190, 190, 200));
    QPainterPath path;
    const qreal cx = r.center().x(), cy = r.center().y();
    // Fixed 16 px offsets make the shape 32 x 32 px whatever the key's size, centred on the key.
    path.moveTo(cx - 16, cy);
    path.lineTo(cx + 2, cy - 16);
    path.lineTo(cx + 2, cy - 6);
    path.lineTo(cx + 16, cy - 6);
    path.lineTo(cx + 16, cy + 6);
    path.lineTo(cx + 2, cy + 6);
    path.lineTo(cx + 2, cy + 16);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawPath(path);
}

// The sentence of a picture message, word-wrapped and as large as the space allows.
void drawMessageText(QPainter &p, const QRect &r, const QString &text, const QColor &ink)
{
    QFont font = faceFont(22, true);
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap;
    // Only the wrapped height is tested, since word wrap already keeps the width. The size goes
    // from 22 px down to 10 px at the least.
    while (font.pixelSize() > 10 && QFontMetrics(font).boundingRect(r, flags, text).height() > r.height())
        font.setPixelSize(font.pixelSize() - 1);
    p.setPen(ink);
    p.setFont(font);
    p.drawText(r, flags, text);
}

// The two messages of SPMSG must tell themselves apart at a glance: the mismatch in red with a
// not-equal sign, the missing roll number in amber with a barcode.
void drawPictureMessage(QPainter &p, const QRect &r, const QString &text, FaceStyle style)
{
    const bool mismatch = style == FaceStyle::MismatchMessage;
    const QColor ground = mismatch ? QColor(255, 232, 232) : QColor(255, 244, 214);
    const QColor edge = mismatch ? QColor(200, 20, 20) : QColor(220, 130, 0);
    p.fillRect(r, ground);
    p.setPen(QPen(edge, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(2, 2, -2, -2));

    // The sign is a square 10 px in from the top and bottom and 12 px from the left. On the 84 px
    // high PMSG faces it is 64 x 64 at (12, 10).
    const int side = r.height() - 20;
    const QRect sign(r.left() + 12, r.top() + 10, side, side);
    p.setPen(Qt::NoPen);
    if (mismatch) {
        p.setBrush(edge);
        p.drawEllipse(sign);
        const QPointF c = QRectF(sign).center();
        const qreal half = side * 0.26;
        p.setPen(QPen(Qt::white, side * 0.1, Qt::SolidLine, Qt::RoundCap));
        // With half at 26% of the side, two white bars at 0.45 of half above and below the centre
        // form an equals sign. The slanted stroke drawn after them makes it a not-equal sign.
        p.drawLine(QPointF(c.x() - half, c.y() - half * 0.45), QPointF(c.x() + half, c.y() - half * 0.45));
        p.drawLine(QPointF(c.x() - half, c.y() + half * 0.45), QPointF(c.x() + half, c.y() + half * 0.45));
        p.drawLine(QPointF(c.x() + half * 0.55, c.y() - half * 1.2), QPointF(c.x() - half * 0.55, c.y() + half * 1.2));
    } else {
        p.setBrush(Qt::white);
        p.setPen(QPen(edge, 3));
        p.drawRoundedRect(sign.adjusted(1, 1, -1, -1), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        // Only even entries are painted as bars. Each entry advances x by twice its value plus 1
        // px, so odd entries act as gaps.
        static const int kBars[] = {2, 1, 3, 1, 1, 2, 3, 1, 2, 1, 1, 3};
        int x = sign.left() + 8;
        // The loop stops once x passes 8 px short of the sign's right edge, keeping the bars
        // inside the white square.
        for (int i = 0; i < int(std::size(kBars)) && x < sign.right() - 8; ++i) {
            if (i % 2 == 0)
                p.drawRect(QRect(x, sign.top() + 10, kBars[i] * 2, side - 20));
            x += kBars[i] * 2 + 1;
        }
    }
    // For a 459 x 84 face the sentence rect starts at x 89 and is 361 wide and 72 high: 14 px
    // after the sign's right edge at 75, with margins on the right.
    const QRect textRect(sign.right() + 14, r.top() + 6, r.right() - sign.right() - 22, r.height() - 12);
    drawMessageText(p, textRect, text, mismatch ? QColor(130, 0, 0) : QColor(70, 40, 0));
}

void drawBackground(QPainter &p, const QRect &r, const QString &top, const QString &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(40, 70, 120));
    g.setColorAt(1, QColor(120, 150, 190));
    p.fillRect(r, g);
    // Without a top line the background is only the diagonal gradient. With one, the titles start
    // at 96 and 40 px and are shrunk to the width.
    if (!top.isEmpty())
        drawTwoLines(p, r, top, bottom, Qt::white, QColor(230, 240, 255), 96, 40);
}

} // namespace

QString stationFontFamily()
{
    // Looked up on the first call only and then kept. It is the first listed family that the font
    // database has, or an empty string when none of them is installed.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char *wanted : {"Noto Sans CJK KR", "Noto Sans KR", "NanumGothic", "DejaVu Sans"})
            if (families.contains(QString::fromLatin1(wanted)))
                return QString::fromLatin1(wanted);
        return QString();
    }();
    return family;
}

QPixmap drawFace(const Face &face)
{
    // A face without a valid, non-empty size, such as the empty face faceFor returns, gives a null
    // pixmap.
    if (!face.size.isValid() || face.size.isEmpty())
        return QPixmap();
    // Drawn at the screen's own resolution: on a scaled screen the picture stays crisp instead of
    // being stretched from the design's pixels.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : qreal(1);
    // The pixmap holds the size times the ratio in real pixels but carries that ratio, so the
    // painting below stays in layout coordinates. At ratio 2 a 191 x 50 button is 382 x 100
    // pixels.
    QPixmap pixmap(face.size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect r(QPoint(0, 0), face.size);
    switch (face.style) {
    case FaceStyle::Key:
        drawBevel(p, r, QColor(255, 255, 255), QColor(195, 200, 210));
        drawTwoLines(p, r, face.top, QString(), QColor(20, 20, 20), QColor(), 28, 0);
        break;
    case FaceStyle::Button:
        drawBevel(p, r, QColor(90, 140, 210), QColor(30, 70, 140));
        // Buttons taller than 40 px get lines of 20 and 15 px, smaller ones 14 and 11, so the 44
        // px close button takes the larger pair.
        drawTwoLines(p, r, face.top, face.bottom, Qt::white, QColor(255, 240, 150), r.height() > 40 ? 20 : 14,
                     r.height() > 40 ? 15 : 11);
        break;
    case FaceStyle::Legend:
    case FaceStyle::LegendRed: {
        const QColor ink = face.style == FaceStyle::LegendRed ? QColor(200, 20, 20) : QColor(20, 40, 110);
        drawBevel(p, r, QColor(250, 250, 240), QColor(215, 215, 200));
        drawTwoLines(p, r, face.top, face.bottom, ink, ink, 19, 14);
        break;
    }
    case FaceStyle::Defect:
        drawBevel(p, r, QColor(224, 214, 160), QColor(189, 178, 120));
        // Bottom and top are swapped here: the Vietnamese line goes large on top in magenta, the
        // Korean line small below in blue.
        drawTwoLines(p, r, face.bottom, face.top, QColor(190, 0, 160), QColor(20, 40, 200), 19, 14);
        break;
    case FaceStyle::ArrowLeft:
        drawArrow(p, r, true);
        break;
    case FaceStyle::ArrowRight:
        drawArrow(p, r, false);
        break;
    case FaceStyle::Backspace:
        drawBackspace(p, r);
        break;
    case FaceStyle::MismatchMessage:
    case FaceStyle::MissingRollMessage:
        // A picture message draws only the bottom string, and its style picks the red or the amber
        // version.
        drawPictureMessage(p, r, face.bottom, face.style);
        break;
    case FaceStyle::Background:
        drawBackground(p, r, face.top, face.bottom);
        break;
    }
    return pixmap;
}
