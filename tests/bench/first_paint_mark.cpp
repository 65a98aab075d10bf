// Loaded into the station executable by station-bench (LD_PRELOAD) to tell when its window was
// first shown: the station's own code stays as it runs on the mill's machine. It stands in for
// QApplication::exec, watches for the first paint of a top-level window, and once the event loop
// is past that paint writes the CLOCK_MONOTONIC time in nanoseconds to the file named by
// STATION_BENCH_MARK and ends the process.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

namespace {

void writeMarkAndEnd()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 nanos = static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
    QFile mark(qEnvironmentVariable("STATION_BENCH_MARK"));
    const bool written = mark.open(QIODevice::WriteOnly) && mark.write(QByteArray::number(nanos)) > 0;
    mark.close();
    ::_exit(written ? 0 : 3);
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen_ && event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window()->isVisible()) {
                seen_ = true;
                // Marked once this paint and the rest of its frame are done.
                QTimer::singleShot(0, [] { writeMarkAndEnd(); });
            }
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

int QApplication::exec()
{
    using Exec = int (*)();
    static const auto next = reinterpret_cast<Exec>(dlsym(RTLD_NEXT, "_ZN12QApplication4execEv"));
    static FirstPaint watcher;
    qApp->installEventFilter(&watcher);
    // A window that never paints is reported by the bench as not shown.
    QTimer::singleShot(20000, [] { ::_exit(4); });
    return next ? next() : 5;
}
