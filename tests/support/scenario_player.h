#pragma once

#include <QList>
#include <QString>
#include <functional>

struct StepFailure {
    int line = 0;   // 1-based line of the scenario file; 0 for the file as a whole
    QString step;   // the step as written
    QString what;   // what differed or why it could not be done
};

// Sees every statement the station hands to its database connection, as written.
using StatementSink = std::function<void(const QString &)>;

// The database a scenario plays against: the embedded file, or the same file served by the test
// TDS endpoint, which the station then reaches through ODBC and FreeTDS as it reaches the mill's
// SQL Server. `fixture`, `sql`, `expect sql` and `clock` work on that file either way.
enum class ScenarioServer { Embedded, Tds };

// A scenario is one step a line; '#' starts a comment; words are separated by blanks and a word
// with blanks stands in double quotes (escapes \r \n \" \\).
//
//   config SERVER USER PASSWORD DATABASE | config none     before start; default sqlite "" "" station.db
//   fixture FILE                 before start; SQL file (SQLite dialect), relative to the scenario
//   sql "STATEMENT"              on the runner's own connection, now
//   clock "YYYY-MM-DD HH:MM:SS"  the server's GETDATE() from now on; it stands still
//   start                        start the station and activate its window (a failed start ends the file)
//   click NAME | dblclick NAME   real mouse click on a visible, enabled control (or panel)
//   invoke NAME                  emit the control's clicked signal (for controls nobody can click)
//   cell NAME COL ROW            touch a grid cell
//   type NAME "TEXT"             focus the box, type on the keyboard; any text (printable ASCII and
//                                \r by their keys, anything else as an input method's text)
//   key NAME Enter|Backspace|Delete
//   scan "TEXT" [after MS]       a barcode scanner types TEXT and Enter, one key every 15 ms, the
//                                first MS ms (default 0) after this step, each to whatever has the
//                                focus as it arrives. The next step runs at once, so the keys can
//                                come during its wait on the server; expectations, and every step
//                                after that one, first wait until the last key is typed and the
//                                station has settled. A scan during a scan types after it.
//   tick [N]                     N ticks of Timer1 (the real timer is held still)
//   screenshot FILE              saves the window as a picture (PNG by the file's ending)
//   answer Yes|No                answer for the next question; a question without one fails its step
//   expect message "TITLE" ICON BUTTONS "TEXT"   oldest message not yet expected; ICON none error
//                                exclamation information question; BUTTONS OK YesNo; text compared
//                                line by line, blanks at line ends ignored
//   expect no-message
//   expect visible|hidden|enabled|disabled NAME   the control's own state, whatever its containers'
//   expect focus NAME
//   expect text NAME "TEXT" | expect color NAME R G B
//   expect cell NAME COL ROW "TEXT" | expect leftcol NAME N
//   expect sql "SELECT ..." "VALUE"   first row joined by '|', <null>, <none> for no row
//   expect ended | expect running
//   server COMMAND [ARG]         with --server tds only: a control command for the TDS endpoint
//                                (stop, start, hang, answer, drop-batch "TEXT", drop-commit,
//                                hold "SQL", release, and SQL Server's own: deadlock "TEXT", trigger-rows "TABLE N",
//                                nocount-at-login on, compatibility-level N)
//   server latency MS            every answer of the server takes MS ms more from now on; on the
//                                embedded file, which answers on the screen's thread and never
//                                waits, it does nothing, so that a scenario plays both ways
//   wait SECONDS                 real time passes (the timer stays held); at most 60. The station
//                                plays with a 2 s statement timeout and a 1 s reconnection
//                                interval (StationHarness::kShortLinkTimeouts)
//   expect sent "TEXT"           a statement sent since the previous `expect sent` contains TEXT;
//                                `expect sent` steps with only expectations between them look at
//                                the same statements
//
// A failed step is reported and the file goes on. After the program has ended only expectations
// may follow. Queued answers that no question used fail the file.

// Plays a scenario on a fresh station with a fresh database and returns the failed steps; an
// empty list means the scenario passed. Paths in the scenario (fixtures) are relative to baseDir.
QList<StepFailure> playScenario(const QString &text, const QString &baseDir, const StatementSink &sink = {},
                                ScenarioServer server = ScenarioServer::Embedded);
QList<StepFailure> playScenarioFile(const QString &path, const StatementSink &sink = {},
                                    ScenarioServer server = ScenarioServer::Embedded);
