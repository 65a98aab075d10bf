#pragma once

#include "app/station.h"
#include "app/station_environment.h"
#include "db/link_timeouts.h"
#include "support/message_recorder.h"
#include "support/program_end_recorder.h"
#include "support/site_config_writer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

class Frmfac;
class ShiftClock;
class TdsEndpointProcess;
class QWidget;

// A whole station on a throw-away system folder: a fresh embedded database "station.db" with the
// empty production schema, the site configuration pointing at it, recorders in place of the
// message boxes and the end of the program, and the window's controls reachable by name.
// Timer1 is held still: only tick() advances the clock. Needs a QApplication.
class StationHarness {
public:
    enum class StartResult { Running, EndedAtStartUp, Failed };

    StationHarness();
    ~StationHarness();
    StationHarness(const StationHarness &) = delete;
    StationHarness &operator=(const StationHarness &) = delete;

    // False when the folder or the database could not be made; setupError() says why.
    bool ok() const { return setupError_.isEmpty(); }
    QString setupError() const { return setupError_; }
    QString systemFolder() const { return dir_.path(); }
    QString databasePath() const;

    // Before start(): the single-instance lock, by default a file of this harness's own folder.
    // Giving two harnesses the same path plays a second copy started beside a running one.
    QString instanceLockPath() const { return environment_.instanceLockPath; }
    void setInstanceLockPath(const QString &path) { environment_.instanceLockPath = path; }

    // Before start(): serves station.db through the test TDS endpoint, so that the default site
    // configuration points at the endpoint and the station reaches the file through ODBC and
    // FreeTDS. The harness's own SQL and the clock work on the same file. setupError() tells
    // when the endpoint does not come up. Given a file, the endpoint serves that one instead
    // (the harness's own SQL still works on station.db).
    void serveThroughTdsEndpoint(const QString &file = QString());
    TdsEndpointProcess *endpoint() const { return endpoint_.get(); }

    // The station's statement timeout and reconnection interval under test: a silent or lost
    // server costs a test about a second, and the paths are the station's own. The statement
    // timeout stays well above what an ordinary statement takes on a busy machine under
    // AddressSanitizer.
    static constexpr LinkTimeouts kShortLinkTimeouts{2, 1000};
    // Before start(): the waits of the station's links (kShortLinkTimeouts unless set).
    LinkTimeouts linkTimeouts() const { return environment_.linkTimeouts; }
    void setLinkTimeouts(const LinkTimeouts &timeouts) { environment_.linkTimeouts = timeouts; }

    // Before start(): the site configuration to write (the default points at station.db), or
    // none at all.
    void setSiteSettings(const SiteSettings &settings);
    void setNoSiteConfig();

    // The database through the harness's own connection, in SQLite's dialect. These may change
    // the schema, for example to make the station's statements fail.
    bool runSql(const QString &text, QString *error = nullptr);
    bool runSqlFile(const QString &path, QString *error = nullptr);
    // First row, columns joined by '|', NULL <null>, no row <none>; "" and *error on failure.
    QString queryFirstRow(const QString &select, QString *error = nullptr);

    // The server clock (GETDATE()) from now on; it stands still. Given before start(), it takes
    // effect as soon as the station's connection exists.
    void setServerClock(const QDateTime &when);

    // Before start(): how start() shows the window (by default Centred, as at its design size).
    void setPlacement(Station::Placement placement, qreal viewFactor = 1)
    {
        placement_ = placement;
        viewFactor_ = viewFactor;
    }

    // Writes the configuration, runs the start-up, shows and activates the window and holds
    // Timer1 still. EndedAtStartUp: the start-up ended the program (its message is recorded).
    StartResult start(QString *error = nullptr);
    bool started() const { return startCalled_; }
    // The start-up ended the program, or the program has asked to end since.
    bool ended() const;
    // Started and not ended: the window can be driven.
    bool running() const;
    Station *station() const { return station_.get(); }
    Frmfac *window() const;

    // The window itself (objectName "FRMFAC") or any object inside it, by objectName;
    // array elements are named with their index, as "BTN_S(1)".
    QObject *object(const QString &name) const;
    QWidget *control(const QString &name) const;
    template <class T> T *control(const QString &name) const { return qobject_cast<T *>(object(name)); }

    // Driving the window as a user would. Each returns "" or why the action could not be done.
    // click / doubleClick: a real mouse click on a visible, enabled control, on a spot where it is
    // on top (a panel gets the click itself where no child covers it); refused when other
    // controls cover it all, as on the screen. The focus moves as on the screen.
    QString click(const QString &name);
    QString doubleClick(const QString &name);
    // Emits the control's clicked signal, as code does for controls nobody can click.
    QString invoke(const QString &name);
    // A touch on a cell of a WorkerGrid, logical column and row from 1.
    QString clickCell(const QString &grid, int col, int row);
    // Focuses the box, then types on the physical keyboard; each key goes to the control that
    // has the focus at that moment. Any text: scenario_keys.h says how each character arrives.
    QString type(const QString &name, const QString &text);
    QString pressKey(const QString &name, int qtKey);
    // Ticks of Timer1, with the events processed after each; stops early when the program ends.
    QString tick(int count = 1);

    MessageRecorder &messages() { return messages_; }
    ProgramEndRecorder &programEnd() { return programEnd_; }

    // Every statement the station has handed to its connection since the start, as written
    // (SQL Server dialect). The sink, when set, sees each one as it goes.
    const QStringList &sentStatements() const { return sent_; }
    void setStatementSink(std::function<void(const QString &)> sink) { sink_ = std::move(sink); }

    // Closes the window and destroys the station; the single-instance lock is released.
    void stop();

private:
    QString reachable(const QString &name, QWidget **widget) const;
    QString focusBox(const QString &name);
    void settle() const;
    // Until the SQL Server's answer to the last tick has arrived, or a silent server's bound.
    void waitForTickAnswer(const ShiftClock &clock) const;
    void applyClock();

    QTemporaryDir dir_;
    QString setupError_;
    QString connectionName_;
    std::optional<SiteSettings> siteSettings_ = SiteSettings{};
    std::optional<QDateTime> clock_;
    MessageRecorder messages_;
    ProgramEndRecorder programEnd_;
    StationEnvironment environment_;
    QStringList sent_;
    std::function<void(const QString &)> sink_;
    Station::Placement placement_ = Station::Placement::Centred;
    qreal viewFactor_ = 1;
    bool startCalled_ = false;
    bool endedAtStartUp_ = false;
    std::unique_ptr<QObject> timerFreeze_;
    std::unique_ptr<TdsEndpointProcess> endpoint_;
    std::unique_ptr<Station> station_;
};
