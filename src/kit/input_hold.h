#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>

class QEvent;

// While the station waits on the server its window keeps painting, but takes no touch: a second
// touch of a save key would send the save again, and any other touch would start one operation
// in the middle of another's statements. What is touched meanwhile is dropped, as on a busy
// button.
//
// Keys are kept instead, as the window system keeps them for a window that is busy: a barcode
// scanner types a roll number and Enter within a fifth of a second, often while the last scan
// or touch still waits. Once the wait is over and the handler that waited has returned, the kept
// keys (presses, releases, auto-repeats and input-method text) go in the order they came to
// whatever has the focus then. A key that comes after the wait while keys are still owed queues
// behind them, so nothing overtakes; a replayed key that starts another wait has the keys that
// come during it kept again, behind the rest. A message box opened after the wait takes none of
// the kept keys: they were typed for the screen, and a scanned Enter would answer a question the
// inspector has not read while the roll number went into the box and was lost. They wait until
// the box is answered and then go to the focus. A box opened during the wait takes its answer
// as usual, or neither it nor the wait could end. The station has no shortcuts; kept keys are
// delivered as keys.
class InputHold : public QObject {
public:
    InputHold();
    ~InputHold() override;

    void setHeld(bool held);
    // Keys kept and not yet delivered.
    std::size_t keptKeys() const { return kept_.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replay();
    void postReplay();
    void watch();

    bool held_ = false;
    bool watching_ = false;
    bool replaying_ = false;
    bool replayPosted_ = false;
    struct KeptKey {
        std::unique_ptr<QEvent> event;
        QPointer<QWidget> window;  // the window it was typed into
    };
    std::deque<KeptKey> kept_;
    const QEvent *delivering_ = nullptr;  // a kept key on its way: the filter lets it pass
};
