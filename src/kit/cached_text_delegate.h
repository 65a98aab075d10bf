#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Paints item cells as the standard delegate does, but keeps each cell's laid-out text between
// paints: laying the names out anew on every paint was most of the cost of showing the
// inspector grid, which is shown again after every sign-in and every save. Text is centred and
// wrapped within the cell; line ends in the text break the line.
class CachedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Laid-out texts by text and width; a handful of pages of names, cleared when it grows.
    mutable QHash<QString, QStaticText> laidOut_;
};
