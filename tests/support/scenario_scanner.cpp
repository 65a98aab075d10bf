#include "support/scenario_scanner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

ScenarioScanner::ScenarioScanner()
{
    clock_.start();
}

void ScenarioScanner::scan(const QString &text, int afterMillis)
{
    qint64 due = clock_.elapsed() + afterMillis;
    if (!keys_.empty() || pressesRunning_ > 0)
        due = std::max(due, lastDue_ + kKeyIntervalMillis);
    QList<TypedKey> keys = typedKeys(text);
    keys.append(typedKey(QStringLiteral("\r")));
    for (const TypedKey &key : keys) {
        keys_.push_back({key, due});
        lastDue_ = due;
        due += kKeyIntervalMillis;
    }
    schedule();
}

bool ScenarioScanner::finish(int boundMillis)
{
    const QDeadlineTimer deadline(boundMillis);
    QTimer wake;  // the scanner's own timer wakes the loop for each key; this one at the bound
    wake.start(boundMillis);
    while (typing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const bool done = !typing();
    stop();
    return done;
}

void ScenarioScanner::stop()
{
    keys_.clear();
}

void ScenarioScanner::schedule()
{
    if (scheduled_ || keys_.empty())
        return;
    scheduled_ = true;
    // A timer of its own for every key: a repeating timer does not fire again while its own
    // handler runs, and a key's handler may wait on the server.
    QTimer::singleShot(std::max<qint64>(0, keys_.front().due - clock_.elapsed()), Qt::PreciseTimer, this, [this] {
        scheduled_ = false;
        typeNext();
    });
}

void ScenarioScanner::typeNext()
{
    if (keys_.empty())
        return;
    if (release_)
        sendRelease();
    const TypedKey key = keys_.front().key;
    keys_.pop_front();
    schedule();
    // To the focus window as the window system hands keys over; with none, the key is lost.
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return;
    const quint64 serial = ++presses_;
    release_ = Pressed{serial, key};
    ++pressesRunning_;
    qt_handleKeyEvent(window, QEvent::KeyPress, key.key, Qt::NoModifier, key.text);
    --pressesRunning_;
    if (release_ && release_->serial == serial)
        sendRelease();
}

void ScenarioScanner::sendRelease()
{
    const TypedKey key = release_->key;
    release_.reset();
    if (QWindow *window = QGuiApplication::focusWindow())
        qt_handleKeyEvent(window, QEvent::KeyRelease, key.key, Qt::NoModifier, key.text);
}
