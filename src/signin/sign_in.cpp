#include "signin/sign_in.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/worker_grid.h"

#include <QFocusEvent>
#include <QPushButton>

namespace {

// Reports the focus arriving on one of the station buttons, by a touch or from code.
class StationFocusWatcher : public QObject {
public:
    StationFocusWatcher(const Controls &ui, SignIn &signIn) : ui_(ui), signIn_(signIn) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Focus that comes back with the window's activation (at start-up, after a message box)
        // is no choice of the user's; counting it would reset the idle time the activation set.
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
            for (int n = 1; n < int(ui_.BTN_S.size()); ++n) {
                if (watched == ui_.BTN_S[n])
                    signIn_.BTN_S_GotFocus(n);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const Controls &ui_;
    SignIn &signIn_;
};

} // namespace

SignIn::SignIn(StationWindow &window, ShiftClock &clock, Registration &registration, Merge &merge)
    : w(window), clock_(clock), registration_(registration), merge_(merge)
{
    Controls &ui = w.ui;
    stationFocus_ = std::make_unique<StationFocusWatcher>(ui, *this);
    for (int n = 1; n < int(ui.BTN_S.size()); ++n) {
        ui.BTN_S[n]->installEventFilter(stationFocus_.get());
        QObject::connect(ui.BTN_S[n], &QPushButton::clicked, [this, n] { BTN_S_Click(n); });
    }
    for (int n = 1; n < int(ui.cmdWORKER_TEAM.size()); ++n)
        QObject::connect(ui.cmdWORKER_TEAM[n], &QPushButton::clicked, [this, n] { cmdWORKER_TEAM_Click(n); });
    for (int i = 0; i < int(ui.cmdMOVE.size()); ++i)
        QObject::connect(ui.cmdMOVE[i], &QPushButton::clicked, [this, i] { cmdMOVE_Click(i); });
    QObject::connect(ui.SS2, &WorkerGrid::cellClickedAt, [this](int col, int row) { SS2_Click(col, row); });
    QObject::connect(ui.LBLWORKER, &QPushButton::clicked, [this] { LBLWORKER_Click(); });
    QObject::connect(ui.SPWORKER, &Panel3D::clicked, [this] { SPWORKER_Click(); });
    QObject::connect(ui.BTNCLOSE, &QPushButton::clicked, [this] { BTNCLOSE_Click(); });
}

SignIn::~SignIn() = default;
