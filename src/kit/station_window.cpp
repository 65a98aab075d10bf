/*
 * Keeps the window's database connector, message boxes and program end, and owns the one query
 * object that panels reach through query(). It also stacks panels and shows the two shared error
 * messages.
 */
#include "kit/station_window.h"

#include "db/db_query.h"
#include "kit/message_boxes.h"

// The two pointers are stored as given, and messages() and programEnd() dereference them without a
// check, so both must be non-null.
StationWindow::StationWindow(DbConnector &connector, MessageBoxes *messages, ProgramEnd *programEnd, QWidget *parent)
    : QWidget(parent), connector_(connector), messages_(messages), programEnd_(programEnd)
{
}

StationWindow::~StationWindow() = default;

void StationWindow::createQuery()
{
    // A query object already held is destroyed and replaced.
    query_ = std::make_unique<DbQuery>();
}

void StationWindow::releaseQuery()
{
    // From here on query() returns null, and the roll lookup checks for that before opening.
    query_.reset();
}

void StationWindow::showPanel(QWidget *panel)
{
    // A panel already on screen keeps its place: the home panel, never hidden, stays the
    // bottom layer under whatever is open.
    if (!panel->isHidden())
        return;
    panel->show();
    // Raising after showing puts the panel in front of its visible siblings.
    panel->raise();
}

void StationWindow::showServerError()
{
    messages().ok(QStringLiteral("Server Error"),
                  twoLanguageText(QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오."),
                                  QStringLiteral("Server not connected, please contact the administrator")),
                  MessageBoxes::Icon::Error);
}

void StationWindow::showErrorTrap(const QString &description)
{
    messages().ok(QStringLiteral("자료 관리"), description, MessageBoxes::Icon::Exclamation);
}
