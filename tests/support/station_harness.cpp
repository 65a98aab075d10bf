#include "support/station_harness.h"

#include "app/frmfac.h"
#include "app/station.h"
#include "clock/shift_clock.h"
#include "config/site_config.h"
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/embedded_schema.h"
#include "kit/worker_grid.h"
#include "support/scenario_keys.h"
#include "support/sql_script.h"
#include "support/tds_endpoint_process.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

const QString kDatabaseFile = QStringLiteral("station.db");

// A server that answers does so within milliseconds; a generous bound for a loaded machine.
constexpr int kTickAnswerWaitMillis = 5000;

// Swallows the timer events of the object it watches, so a running QTimer never fires.
class TimerFreeze : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// Points an environment variable at a folder of the harness for as long as it lives, unless the
// test has pointed it somewhere itself; then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const QString &value) : name_(name), set_(!qEnvironmentVariableIsSet(name))
    {
        if (set_)
            qputenv(name_, value.toLocal8Bit());
    }
    ~ScopedVariable()
    {
        if (set_)
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *name_;
    bool set_;
};

bool isSelfOrInside(const QWidget *widget, const QWidget *hit)
{
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// The control that a touch at this spot of the widget reaches on the screen.
const QWidget *hitAt(const QWidget *widget, QPoint spot)
{
    const QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, spot);
    const QWidget *hit = window->childAt(inWindow);
    return hit ? hit : window;
}

// Where to click: a spot where the widget itself is on top (so that a panel gets the click and
// not one of its children), else one where a control inside it is; the centre first. Null when
// other controls cover all of it, with *cover the one over its centre.
std::optional<QPoint> clickSpot(const QWidget *widget, const QWidget **cover)
{
    const QPoint centre = widget->rect().center();
    const QWidget *atCentre = hitAt(widget, centre);
    if (atCentre == widget)
        return centre;
    const int stepX = std::max(2, widget->width() / 40);
    const int stepY = std::max(2, widget->height() / 40);
    std::optional<QPoint> inside;
    if (isSelfOrInside(widget, atCentre))
        inside = centre;
    for (int y = stepY / 2; y < widget->height(); y += stepY) {
        for (int x = stepX / 2; x < widget->width(); x += stepX) {
            const QWidget *hit = hitAt(widget, QPoint(x, y));
            if (hit == widget)
                return QPoint(x, y);
            if (!inside && isSelfOrInside(widget, hit))
                inside = QPoint(x, y);
        }
    }
    if (!inside)
        *cover = atCentre;
    return inside;
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The covering control named by the branch of the window it belongs to, as "SP2 (TXTPW)": the
// branch is the widget beside one of the covered control's containers.
QString describeCover(const QWidget *covered, const QWidget *cover)
{
    const QWidget *branch = cover;
    while (branch && branch->parentWidget() && !branch->parentWidget()->isAncestorOf(covered))
        branch = branch->parentWidget();
    if (!branch || branch == cover)
        return describe(cover);
    return QStringLiteral("%1 (%2)").arg(describe(branch), describe(cover));
}

}  // namespace

StationHarness::StationHarness()
{
    if (!dir_.isValid()) {
        setupError_ = QStringLiteral("cannot make a temporary folder: %1").arg(dir_.errorString());
        return;
    }
    environment_.systemFolder = dir_.path();
    environment_.instanceLockPath = dir_.filePath(QStringLiteral("station.lock"));
    environment_.messages = &messages_;
    environment_.programEnd = &programEnd_;
    environment_.linkTimeouts = kShortLinkTimeouts;

    QString error;
    if (!createEmbeddedDatabase(databasePath(), &error)) {
        setupError_ = QStringLiteral("cannot create the database: %1").arg(error);
        return;
    }
    // The folder's path makes the connection name unique to this harness.
    connectionName_ = QStringLiteral("station-harness:") + dir_.path();
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    database.setDatabaseName(databasePath());
    if (!database.open())
        setupError_ = QStringLiteral("cannot open the database: %1").arg(databasePath());
}

StationHarness::~StationHarness()
{
    stop();
    if (!connectionName_.isEmpty()) {
        QSqlDatabase::database(connectionName_, false).close();
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

QString StationHarness::databasePath() const
{
    return dir_.filePath(kDatabaseFile);
}

void StationHarness::serveThroughTdsEndpoint(const QString &file)
{
    if (!ok() || endpoint_)
        return;
    endpoint_ = std::make_unique<TdsEndpointProcess>();
    QString error;
    if (!endpoint_->start(file.isEmpty() ? databasePath() : file, &error))
        setupError_ = error;
    else
        applyClock();
}

void StationHarness::setSiteSettings(const SiteSettings &settings)
{
    siteSettings_ = settings;
}

void StationHarness::setNoSiteConfig()
{
    siteSettings_.reset();
}

bool StationHarness::runSql(const QString &text, QString *error)
{
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    return runSqlText(database, text, error);
}

bool StationHarness::runSqlFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return runSql(QString::fromUtf8(file.readAll()), error);
}

QString StationHarness::queryFirstRow(const QString &select, QString *error)
{
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    return firstRowText(database, select, error);
}

void StationHarness::setServerClock(const QDateTime &when)
{
    clock_ = when;
    applyClock();
}

void StationHarness::applyClock()
{
    if (station_ && clock_)
        station_->connector().Connection()->setFixedClock(clock_);
    if (endpoint_ && endpoint_->running() && clock_)
        endpoint_->control(QStringLiteral("clock ") + clock_->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

StationHarness::StartResult StationHarness::start(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return StartResult::Failed;
    };
    if (!ok())
        return fail(setupError_);
    if (startCalled_)
        return fail(QStringLiteral("the station was started already"));
    startCalled_ = true;

    QString why;
    if (siteSettings_) {
        // The default settings name the embedded file; served by the endpoint, they name it.
        if (endpoint_ && siteSettings_->server == SiteSettings{}.server
            && siteSettings_->database == SiteSettings{}.database)
            siteSettings_ = SiteSettings{endpoint_->serverField(), QStringLiteral("station"), QStringLiteral("secret"),
                                         QStringLiteral("MILL")};
        if (!writeSiteConfig(dir_.path(), *siteSettings_, &why))
            return fail(why);
    } else {
        QFile::remove(siteConfigPath(dir_.path()));
    }

    {
        // The start-up registers the data source for the mill's other programs; under test that
        // lands in the throw-away folder, never in the machine's ODBC and FreeTDS files, unless
        // the test chose ODBCSYSINI / FREETDSCONF itself. unixODBC keeps the first folder it is
        // told for the rest of the process, so a test that reads the registration back sets
        // ODBCSYSINI before the first station of its process starts.
        const ScopedVariable odbc("ODBCSYSINI", dir_.path());
        const ScopedVariable freetds("FREETDSCONF", dir_.filePath(QStringLiteral("freetds.conf")));
        station_ = Station::start(environment_);
    }
    if (!station_) {
        endedAtStartUp_ = true;
        return StartResult::EndedAtStartUp;
    }

    station_->connector().Connection()->setStatementObserver([this](const QString &sql) {
        sent_.append(sql);
        if (sink_)
            sink_(sql);
    });
    applyClock();

    Frmfac &window = station_->window();
    QTimer *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    if (timer) {
        timerFreeze_ = std::make_unique<TimerFreeze>();
        timer->installEventFilter(timerFreeze_.get());
    }

    station_->show(placement_, viewFactor_);
    if (!QTest::qWaitForWindowActive(&window))
        QApplication::setActiveWindow(&window);
    settle();
    // Activation may have armed the timer again; the filter keeps it silent either way.
    if (timer)
        timer->stop();

    if (!timer)
        return fail(QStringLiteral("the window has no Timer1"));
    if (!window.isActiveWindow())
        return fail(QStringLiteral("the window did not become active"));
    return StartResult::Running;
}

bool StationHarness::ended() const
{
    return endedAtStartUp_ || programEnd_.ended();
}

bool StationHarness::running() const
{
    return station_ && !ended();
}

Frmfac *StationHarness::window() const
{
    return station_ ? &station_->window() : nullptr;
}

QObject *StationHarness::object(const QString &name) const
{
    Frmfac *w = window();
    if (!w)
        return nullptr;
    if (w->objectName() == name)
        return w;
    return w->findChild<QObject *>(name);
}

QWidget *StationHarness::control(const QString &name) const
{
    return qobject_cast<QWidget *>(object(name));
}

QString StationHarness::reachable(const QString &name, QWidget **widget) const
{
    if (!station_)
        return QStringLiteral("the station is not running");
    if (ended())
        return QStringLiteral("the station has ended");
    QWidget *w = control(name);
    if (!w)
        return QStringLiteral("no control named %1").arg(name);
    if (!w->isVisible()) {
        if (w->isHidden())
            return QStringLiteral("%1 is hidden").arg(name);
        const QWidget *container = w->parentWidget();
        while (container && !container->isHidden())
            container = container->parentWidget();
        return QStringLiteral("%1 is not visible: its container %2 is hidden").arg(name, describe(container));
    }
    if (!w->isEnabled())
        return QStringLiteral("%1 is disabled").arg(name);
    *widget = w;
    return QString();
}

void StationHarness::settle() const
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QString StationHarness::click(const QString &name)
{
    QWidget *w = nullptr;
    const QString why = reachable(name, &w);
    if (!why.isEmpty())
        return why;
    const QWidget *cover = nullptr;
    const std::optional<QPoint> at = clickSpot(w, &cover);
    if (!at)
        return QStringLiteral("%1 is covered by %2").arg(name, describeCover(w, cover));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, *at);
    settle();
    return QString();
}

QString StationHarness::doubleClick(const QString &name)
{
    QWidget *w = nullptr;
    const QString why = reachable(name, &w);
    if (!why.isEmpty())
        return why;
    const QWidget *cover = nullptr;
    const std::optional<QPoint> spot = clickSpot(w, &cover);
    if (!spot)
        return QStringLiteral("%1 is covered by %2").arg(name, describeCover(w, cover));
    // The sequence a real double click produces: press, release, double click, release.
    const QPoint at = *spot;
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
    return QString();
}

QString StationHarness::invoke(const QString &name)
{
    if (!station_)
        return QStringLiteral("the station is not running");
    if (ended())
        return QStringLiteral("the station has ended");
    QObject *o = object(name);
    if (!o)
        return QStringLiteral("no control named %1").arg(name);
    if (o->metaObject()->indexOfSignal("clicked()") < 0)
        return QStringLiteral("%1 has no clicked signal").arg(name);
    QMetaObject::invokeMethod(o, "clicked", Qt::DirectConnection);
    settle();
    return QString();
}

QString StationHarness::clickCell(const QString &grid, int col, int row)
{
    QWidget *w = nullptr;
    const QString why = reachable(grid, &w);
    if (!why.isEmpty())
        return why;
    auto *g = qobject_cast<WorkerGrid *>(w);
    if (!g)
        return QStringLiteral("%1 is not a grid").arg(grid);
    g->clickCell(col, row);
    settle();
    return QString();
}

QString StationHarness::focusBox(const QString &name)
{
    QWidget *w = nullptr;
    const QString why = reachable(name, &w);
    if (!why.isEmpty())
        return why;
    if (QApplication::focusWidget() != w) {
        w->setFocus(Qt::MouseFocusReason);
        settle();
    }
    if (QApplication::focusWidget() != w)
        return QStringLiteral("%1 did not take the focus (%2 has it)").arg(name, describe(QApplication::focusWidget()));
    return QString();
}

QString StationHarness::type(const QString &name, const QString &text)
{
    const QString why = focusBox(name);
    if (!why.isEmpty())
        return why;
    const QList<TypedKey> keys = typedKeys(text);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (ended())
            return QStringLiteral("the station ended after %1 of the characters").arg(i);
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return QStringLiteral("no control has the focus after %1 of the characters").arg(i);
        QTest::sendKeyEvent(QTest::Click, target, keys[i].key, keys[i].text, Qt::NoModifier);
        settle();
    }
    return QString();
}

QString StationHarness::pressKey(const QString &name, int qtKey)
{
    const QString why = focusBox(name);
    if (!why.isEmpty())
        return why;
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(qtKey));
    settle();
    return QString();
}

QString StationHarness::tick(int count)
{
    if (!station_)
        return QStringLiteral("the station is not running");
    for (int i = 0; i < count; ++i) {
        if (ended())
            return i == 0 ? QStringLiteral("the station has ended") : QString();
        ShiftClock &clock = station_->window().clock();
        // A SQL Server's time arrives from the clock's own thread: the step waits for the answer
        // its tick asked for, so that what follows sees it. A silent server is waited for only
        // so long; the tick itself never waits.
        const bool asks = !clock.tickReadingPending();
        clock.Timer1_Timer();
        if (asks)
            waitForTickAnswer(clock);
        settle();
    }
    return QString();
}

void StationHarness::waitForTickAnswer(const ShiftClock &clock) const
{
    // Sleeps until an event comes rather than polling: a clock scenario has hundreds of ticks.
    const QDeadlineTimer deadline(kTickAnswerWaitMillis);
    QTimer wake;
    wake.start(kTickAnswerWaitMillis);
    while (clock.tickReadingPending() && !deadline.hasExpired())
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::WaitForMoreEvents);
}

void StationHarness::stop()
{
    if (!station_)
        return;
    station_->connector().Connection()->setStatementObserver({});
    station_.reset();
    timerFreeze_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}
