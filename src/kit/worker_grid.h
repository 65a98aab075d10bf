#pragma once

#include <QTableWidget>

// The inspector grid: a spreadsheet-like grid addressed by logical column and row, both counted
// from 1 (column 0 / row 0 stand for "no cell"). Odd columns are key columns that are never shown;
// only the eight columns from the first visible column on are displayed (one page).
class WorkerGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 16;

    explicit WorkerGrid(QWidget *parent = nullptr);

    int maxRows() const { return rowCount(); }
    void setMaxRows(int rows);
    void setLogicalRowHeight(int row, int height);

    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString &text);

    int leftCol() const { return leftCol_; }
    void setLeftCol(int col);

    int activeCol() const { return activeCol_; }
    int activeRow() const { return activeRow_; }
    void setActiveCell(int col, int row);

    void setRedraw(bool on);

    // A click on a logical cell, as the grid reports it for a touch.
    void clickCell(int col, int row);

signals:
    void cellClickedAt(int col, int row);

private:
    void showPage();

    int leftCol_ = 1;
    int activeCol_ = 0;
    int activeRow_ = 0;
};
