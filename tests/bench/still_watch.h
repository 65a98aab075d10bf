#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The longest stretch of an action in which the screen's thread handled no event: how long a
// window would stand unpainted and deaf meanwhile. A precise 1 ms timer marks every time the
// thread's events run; the gaps between the marks are what is measured.
class StillWatch : public QObject {
public:
    StillWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] { mark(); });
    }

    void start()
    {
        longest_ = 0;
        since_.start();
        timer_.start();
    }
    // Microseconds.
    double stop()
    {
        mark();
        timer_.stop();
        return static_cast<double>(longest_) / 1000.0;
    }

private:
    void mark()
    {
        longest_ = std::max(longest_, since_.nsecsElapsed());
        since_.restart();
    }

    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};
