#include "kit/worker_grid.h"

#include "kit/cached_text_delegate.h"

#include <QHeaderView>

namespace {
constexpr int kPageColumns = 8;
// Row heights are given in the grid's own unit; 60 of them make a comfortable touch row.
constexpr int kPixelsPerTenHeightUnits = 11;
}

WorkerGrid::WorkerGrid(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(kColumns);
    setRowCount(5);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new CachedTextDelegate(this));
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) { clickCell(column + 1, row + 1); });
    showPage();
}

void WorkerGrid::setMaxRows(int rows)
{
    setRowCount(rows);
}

void WorkerGrid::setLogicalRowHeight(int row, int height)
{
    if (row < 1 || row > rowCount())
        return;
    const int pixels = height * kPixelsPerTenHeightUnits / 10;
    // Rows made later start at this height, so that a list refilled with the same heights
    // resizes no row: a resized row has the view paint the whole grid once more a moment later.
    if (verticalHeader()->defaultSectionSize() != pixels)
        verticalHeader()->setDefaultSectionSize(pixels);
    setRowHeight(row - 1, pixels);
}

QString WorkerGrid::cellText(int col, int row) const
{
    if (col < 1 || col > kColumns || row < 1 || row > rowCount())
        return QString();
    const QTableWidgetItem *it = item(row - 1, col - 1);
    return it ? it->text() : QString();
}

void WorkerGrid::setCellText(int col, int row, const QString &text)
{
    if (col < 1 || col > kColumns || row < 1 || row > rowCount())
        return;
    auto *it = new QTableWidgetItem(text);
    it->setTextAlignment(Qt::AlignCenter);
    setItem(row - 1, col - 1, it);
}

void WorkerGrid::setLeftCol(int col)
{
    leftCol_ = col;
    showPage();
}

void WorkerGrid::setActiveCell(int col, int row)
{
    activeCol_ = col;
    activeRow_ = row;
    // The active inspector's cell is the one drawn as current.
    if (col >= 1 && row >= 1 && row <= rowCount())
        setCurrentCell(row - 1, col - 1);
    else
        setCurrentCell(-1, -1);
}

void WorkerGrid::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    // The layout a refill asked for is done now, before the first paint, instead of by a timer
    // that would have the whole grid painted a second time.
    if (on)
        executeDelayedItemsLayout();
}

void WorkerGrid::clickCell(int col, int row)
{
    emit cellClickedAt(col, row);
}

void WorkerGrid::showPage()
{
    const int labelColumns = kPageColumns / 2;
    const int width = (viewport()->width() > 0 ? viewport()->width() : 560) / labelColumns;
    for (int c = 1; c <= kColumns; ++c) {
        const bool onPage = c >= leftCol_ && c < leftCol_ + kPageColumns;
        const bool keyColumn = c % 2 == 1;
        setColumnHidden(c - 1, keyColumn || !onPage);
        setColumnWidth(c - 1, width);
    }
}

#include "moc_worker_grid.cpp"
