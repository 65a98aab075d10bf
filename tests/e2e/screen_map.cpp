/*
 * Starts its own StationHarness on a fresh demo database in the harness's system folder, then
 * reads positions from that offscreen station. Controls and grid cells are answered in window
 * coordinates. dialogButtons builds a throwaway message box and measures its buttons from the
 * bottom-right corner.
 */
#include "e2e/screen_map.h"

#include "app/frmfac.h"
#include "demo/demo_database.h"
#include "kit/dialog_message_boxes.h"
#include "kit/worker_grid.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {
const QString kMapDatabase = QStringLiteral("demo.db");
}

ScreenMap::ScreenMap() = default;

QString ScreenMap::start()
{
    if (!harness_.ok())
        return harness_.setupError();
    QString error;
    // The file must exist in the system folder before the settings name it by its bare file name.
    if (!createDemoDatabase(harness_.systemFolder() + u'/' + kMapDatabase, DemoOptions{}, nullptr, &error))
        return error;
    SiteSettings settings;
    settings.database = kMapDatabase;
    harness_.setSiteSettings(settings);
    if (harness_.start(&error) != StationHarness::StartResult::Running)
        return QStringLiteral("the map's station did not start: %1").arg(error);
    return QString();
}

QRect ScreenMap::rectOf(const QString &name) const
{
    const QWidget *control = harness_.control(name);
    const QWidget *window = harness_.window();
    if (!control || !window)
        return QRect();
    // Mapping the control's origin to the window gives window coordinates however deeply the
    // control is nested.
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

QPoint ScreenMap::cellSpot(const QString &grid, int col, int row) const
{
    const auto *g = harness_.control<WorkerGrid>(grid);
    if (!g)
        return QPoint(-1, -1);
    // Logical column and row count from 1, the model from 0: cell 2,1 is index(0, 1).
    const QRect cell = g->visualRect(g->model()->index(row - 1, col - 1));
    // A cell not laid out gives (-1,-1), which callers detect by its negative x.
    if (!cell.isValid())
        return QPoint(-1, -1);
    return g->viewport()->mapTo(harness_.window(), cell.center());
}

QString ScreenMap::cellText(const QString &grid, int col, int row) const
{
    const auto *g = harness_.control<WorkerGrid>(grid);
    return g ? g->cellText(col, row) : QString();
}

ScreenMap::DialogButtons ScreenMap::dialogButtons(MessageBoxes::Buttons buttons)
{
    const std::unique_ptr<QMessageBox> box = buildMessageDialog(QStringLiteral("map"), QStringLiteral("map"),
                                                                MessageBoxes::Icon::Question, buttons, nullptr);
    // The box settles its size when shown.
    box->show();
    // Offsets are measured from (width, height), so they come out negative: a centre at (300,180)
    // in a 400x200 box gives (-100,-20).
    const QPoint corner(box->width(), box->height());
    const auto offsetOf = [&box, corner](QMessageBox::StandardButton which) {
        const QAbstractButton *button = box->button(which);
        // A button the box lacks gives (0,0).
        return button ? button->mapTo(box.get(), button->rect().center()) - corner : QPoint();
    };
    DialogButtons layout{offsetOf(QMessageBox::Yes), offsetOf(QMessageBox::No), offsetOf(QMessageBox::Ok)};
    box->hide();
    return layout;
}
