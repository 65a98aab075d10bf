/*
 * Paints item cells with the style's own background, frame and focus, then draws the text itself
 * from a cache of QStaticText keyed by text and available width. A miss lays the text out once,
 * centred, with line ends turned into line separators and wrapping only when the item asks for it;
 * a hit reuses that layout.
 */
#include "kit/cached_text_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace {

// At 512 entries the whole cache is cleared before the next insert, not trimmed.
constexpr qsizetype kMaxLaidOutTexts = 512;

} // namespace

void CachedTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QString text = opt.text;
    // Background, frame and focus as the style draws them; the text is drawn here.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty())
        return;

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
    // The separator keeps text and width apart in the key: "ab" at width 12 and "ab1" at width 2
    // would both read "ab12" without it.
    const QString key = text + QChar(0x1f) + QString::number(area.width());
    auto found = laidOut_.find(key);
    if (found == laidOut_.end()) {
        if (laidOut_.size() >= kMaxLaidOutTexts)
            laidOut_.clear();
        // Replacing "\r\n" before "\n" keeps a Windows line end from leaving a stray "\r" before
        // the break.
        text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.setTextWidth(area.width());
        QTextOption layout(Qt::AlignHCenter);
        layout.setWrapMode(opt.features & QStyleOptionViewItem::WrapText ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                                         : QTextOption::ManualWrap);
        laid.setTextOption(layout);
        laid.prepare(QTransform(), opt.font);
        found = laidOut_.insert(key, laid);
    }

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(opt.rect);
    // The height, rounded up, centres the text: a 20-pixel-high text in a 30-pixel area starts 5
    // pixels down.
    const int height = qCeil(found->size().height());
    painter->drawStaticText(QPointF(area.left(), area.top() + (area.height() - height) / 2), *found);
    painter->restore();
}
