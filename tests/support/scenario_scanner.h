#pragma once

#include "support/scenario_keys.h"

#include <QElapsedTimer>
#include <QObject>
#include <deque>
#include <optional>

// A barcode scanner on the station's keyboard: it types a code and Enter, one key every 15 ms,
// as the window system delivers keys (to the focus window, which hands them to its focus widget
// at that moment), while the scenario goes on. A key whose handler waits on the server does not
// hold the scanner up: the next keys arrive during that wait, as from a real scanner.
class ScenarioScanner : public QObject {
public:
    static constexpr int kKeyIntervalMillis = 15;

    ScenarioScanner();

    // Types the text and Enter, the first key afterMillis from now, or after the keys still to
    // come, whichever is later.
    void scan(const QString &text, int afterMillis);
    // Keys still to come, or one whose handler still runs.
    bool typing() const { return !keys_.empty() || pressesRunning_ > 0; }
    // Runs events until the scanner has typed everything; false when that took longer than
    // boundMillis (the keys left are dropped).
    bool finish(int boundMillis);
    // Drops the keys not yet typed.
    void stop();

private:
    struct Key {
        TypedKey key;
        qint64 due;  // ms on clock_
    };
    void schedule();
    void typeNext();
    void sendRelease();

    QElapsedTimer clock_;
    std::deque<Key> keys_;
    bool scheduled_ = false;
    qint64 lastDue_ = 0;
    int pressesRunning_ = 0;
    // The key pressed last, until its release is sent: before the next key's press, when the
    // press's handler still waits on the server as that key comes.
    struct Pressed {
        quint64 serial;
        TypedKey key;
    };
    std::optional<Pressed> release_;
    quint64 presses_ = 0;
};
