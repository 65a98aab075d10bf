/*
 * Builds the station window and wires its parts. It makes the main area picture1 and the dark
 * keypad strip picture4, fills both through the builders, and creates Timer1 at 500 ms without
 * starting it here. It then makes the subsystems, each holding references to those it uses, and
 * lets Timer1 drive the clock. Data_Exit runs its shutdown only once, whether reached directly or
 * from closeEvent. event() sets the idle time on the first activation only.
 */
#include "app/frmfac.h"

#include "app/shell_events.h"
#include "app/window_builders.h"
#include "clock/shift_clock.h"
#include "keypad/keypad.h"
#include "kit/control_factory.h"
#include "kit/program_end.h"
#include "lookup/roll_lookup.h"
#include "merge/merge.h"
#include "registration/registration.h"
#include "resources/faces.h"
#include "signin/sign_in.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

using controls::tw;

Frmfac::Frmfac(const StationEnvironment &environment, DbConnector &connector, QWidget *parent)
    : StationWindow(connector, environment.messages, environment.programEnd, parent), environment_(environment)
{
    setObjectName(QStringLiteral("FRMFAC"));
    setWindowTitle(QStringLiteral("Form1"));
    // Fixed at kWidth × kHeight so the builders' pixel layouts stay valid.
    setFixedSize(kWidth, kHeight);
    setFont(QFont(stationFontFamily()));

    auto *picture1 = controls::picture(this, QStringLiteral("Picture1"), QRect(tw(60), tw(60), tw(15205), tw(9375)));
    picture1->setScaledContents(true);
    ui.Picture1 = picture1;
    auto *picture4 = new QWidget(this);
    picture4->setObjectName(QStringLiteral("Picture4"));
    picture4->setGeometry(tw(60), tw(8580), tw(15225), tw(2835));
    picture4->setAutoFillBackground(true);
    // Auto-filled dark grey, so the keypad strip is opaque over the area it covers.
    QPalette dark = picture4->palette();
    dark.setColor(QPalette::Window, QColor(64, 64, 64));
    picture4->setPalette(dark);
    ui.Picture4 = picture4;

    // Qt stacks later children above earlier ones, so this order decides which overlapping panel
    // is in front when several are visible. buildRollCard also builds the registration panels.
    buildTopBar(ui, picture1);
    buildHomePanels(ui, picture1);
    buildWorkerPanel(ui, picture1);
    buildBarcodePanel(ui, picture1);
    buildRollCard(ui, picture1);
    buildMergePanel(ui, picture1);
    buildMessagePanel(ui, picture1);
    buildKeypad(ui, picture4);
    // The keypad strip lies in front of the lower edge of the main area.
    picture4->raise();

    ui.Timer1 = new QTimer(this);
    ui.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui.Timer1->setInterval(500);

    // Each subsystem is handed the ones below it that it uses, so they are made bottom up.
    clock_ = std::make_unique<ShiftClock>(*this);
    keypad_ = std::make_unique<Keypad>(*this);
    lookup_ = std::make_unique<RollLookup>(*this, *keypad_);
    registration_ = std::make_unique<Registration>(*this, *keypad_, *lookup_);
    merge_ = std::make_unique<Merge>(*this, *keypad_, *registration_);
    signIn_ = std::make_unique<SignIn>(*this, *clock_, *registration_, *merge_);
    shell_ = std::make_unique<ShellEvents>(*this);
    // Connected only after clock_ exists, since each timeout calls into it.
    connect(ui.Timer1, &QTimer::timeout, this, [this] { clock_->Timer1_Timer(); });
}

// Defined here, where the subsystem types are complete, because the header only forward-declares
// them for its unique_ptr members.
Frmfac::~Frmfac() = default;

void Frmfac::Data_Exit()
{
    // A second call, such as the close that may follow an explicit exit, does nothing.
    if (exiting_)
        return;
    exiting_ = true;
    ui.Timer1->stop();
    releaseQuery();
    programEnd().end(0);
}

bool Frmfac::event(QEvent *event)
{
    // Only the first activation arms the clock: the window is reactivated after every message
    // box, and that must not count as a minute of idleness.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        // Sets IdleMillis to 60000 once, on the first WindowActivate.
        vars.IdleMillis = 60000;
    }
    return QWidget::event(event);
}

void Frmfac::closeEvent(QCloseEvent *event)
{
    Data_Exit();
    // Accepting lets the window close after the shutdown steps have run.
    event->accept();
}

void Frmfac::ClearMergePanel() const
{
    // Forwards to the merge subsystem, which owns the merge panel's behaviour.
    merge_->ClearMergePanel();
}

#include "moc_frmfac.cpp"
