#include "app/station.h"

#include "app/frmfac.h"
#include "app/instance_lock.h"
#include "app/screen_host.h"
#include "config/data_source_registration.h"
#include "config/site_config.h"
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "kit/control_factory.h"
#include "kit/input_hold.h"
#include "kit/message_boxes.h"
#include "kit/panel3d.h"
#include "kit/program_end.h"

#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

using controls::tw;

namespace {

void showStartFailure(const StationEnvironment &env)
{
    env.messages->ok(QStringLiteral("에러"),
                     QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.\n"
                                    "프로그램 종료후 다시 시도해 주십시요."),
                     MessageBoxes::Icon::Exclamation);
    env.programEnd->end(1);
}

// A lock that cannot be opened tells nothing about other copies; starting anyway would let every
// copy run, so the start fails as when the settings cannot be read.
bool refuseSecondInstance(const StationEnvironment &env, InstanceLock &lock)
{
    const InstanceLock::Outcome outcome = lock.take();
    if (outcome == InstanceLock::Outcome::Held)
        return false;
    if (outcome == InstanceLock::Outcome::Unavailable) {
        showStartFailure(env);
        return true;
    }
    env.messages->ok(QStringLiteral("Warning"),
                     twoLanguageText(QStringLiteral("프로그램이 이미 실행중입니다."),
                                     QStringLiteral("The program is already running.")),
                     MessageBoxes::Icon::Information);
    env.programEnd->end(1);
    return true;
}

// Reads the four settings into a new connector and connects; null when the settings cannot be
// read, after the start-up failure message and the end of the program.
std::unique_ptr<DbConnector> InitializeSystem(const StationEnvironment &env)
{
    auto connector = std::make_unique<DbConnector>(env.systemFolder);
    connector->setLinkTimeouts(env.linkTimeouts);
    QString *targets[] = {&connector->User, &connector->Password, &connector->Database, &connector->Server};
    const int fields[] = {2, 3, 4, 1};
    for (int i = 0; i < 4; ++i) {
        const SiteField field = ReadSiteConfigField(env.systemFolder, fields[i]);
        if (!field.ok) {
            showStartFailure(env);
            return nullptr;
        }
        *targets[i] = field.value;
    }
    // A connection that fails shows up later as the query error messages of the screens.
    connector->Connect();
    return connector;
}

void placePanels(Controls &ui)
{
    const QPoint home(tw(3070), tw(990));
    const QPoint wide(0, tw(930));
    ui.SP1->move(home);
    ui.SP2->move(home);
    ui.SPWORKER->move(home);
    ui.SPFAB_MERGE->move(wide);
    ui.SPPoor->move(wide);
    ui.SPMSG->move(tw(4260), tw(3840));

    ui.SP1->show();
    ui.SP2->hide();
    ui.SPWORKER->hide();
    ui.SPFAB_MERGE->hide();
    ui.SPPoor->hide();
}

} // namespace

Station::~Station() = default;

std::unique_ptr<Station> Station::start(const StationEnvironment &environment)
{
    std::unique_ptr<Station> station(new Station);
    station->lock_ = std::make_unique<InstanceLock>(environment.instanceLockPath);
    if (refuseSecondInstance(environment, *station->lock_))
        return nullptr;

    station->connector_ = InitializeSystem(environment);
    if (!station->connector_)
        return nullptr;
    station->inputHold_ = std::make_unique<InputHold>();
    station->connector_->Connection()->setWaitObserver(
        [hold = station->inputHold_.get()](bool waiting) { hold->setHeld(waiting); });

    station->window_ = std::make_unique<Frmfac>(environment, *station->connector_);
    Frmfac &w = *station->window_;
    w.createQuery();
    w.query()->SetConnection(station->connector_->Connection());

    RegisterDataSource(environment.systemFolder);

    placePanels(w.ui);
    w.vars.InspectionDate = QDate::currentDate().toString(QStringLiteral("yyyy / MM / dd"));
    w.ui.LBLDATE->setText(w.vars.InspectionDate);
    w.ui.Timer1->start();
    return station;
}

void Station::show(Placement placement, qreal viewFactor)
{
    Frmfac &w = *window_;
    if (placement == Placement::FillScreen) {
        host_ = std::make_unique<ScreenHost>(w, viewFactor);
        // The whole screen whether or not a window manager honours full-screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            host_->setGeometry(screen->geometry());
        host_->showFullScreen();
        host_->activateWindow();
        return;
    }
    // Full screen on a screen of the window's size; centred on a larger one.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        if (area.width() > Frmfac::kWidth || area.height() > Frmfac::kHeight) {
            w.setWindowFlags(Qt::FramelessWindowHint);
            w.move(area.center() - QPoint(Frmfac::kWidth / 2, Frmfac::kHeight / 2));
            w.show();
        } else {
            w.showFullScreen();
        }
    } else {
        w.show();
    }
    w.activateWindow();
}
