#pragma once

#include "kit/controls.h"
#include "kit/window_state.h"

#include <QWidget>
#include <memory>

class DbConnector;
class DbQuery;
class MessageBoxes;
class ProgramEnd;

// The station's window as every panel sees it: the controls, the shared variables and the
// window's services. The window itself (Frmfac) stands above all panels and implements the one
// reset a panel must ask of a panel above it; so each subsystem knows this class, never the window.
class StationWindow : public QWidget {
public:
    Controls ui;
    WindowState vars;

    // The window's query object; null once released by Data_Exit.
    DbQuery *query() const { return query_.get(); }
    void createQuery();
    DbConnector &connector() const { return connector_; }
    MessageBoxes &messages() const { return *messages_; }
    ProgramEnd &programEnd() const { return *programEnd_; }

    // Makes a hidden panel visible in front of every visible panel.
    void showPanel(QWidget *panel);

    // The message a panel shows when its query does not open.
    void showServerError();
    // The message of the procedures that trap run-time errors.
    void showErrorTrap(const QString &description);

    // The merge panel's reset, for the registration below the merge, which must not know it.
    virtual void ClearMergePanel() const = 0;

protected:
    // messages and programEnd: the seams tests put recorders in; they outlive the window.
    StationWindow(DbConnector &connector, MessageBoxes *messages, ProgramEnd *programEnd, QWidget *parent);
    ~StationWindow() override;
    void releaseQuery();

private:
    DbConnector &connector_;
    MessageBoxes *messages_;
    ProgramEnd *programEnd_;
    std::unique_ptr<DbQuery> query_;
};
