#include "kit/screen_scaling.h"

#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace {

// The primary screen in device pixels, asked of the platform through an application object
// of its own that ends before the station's begins; an empty size when there is no screen.
QSize measureScreen(int argc, char **argv)
{
    // The application takes the platform's options out of the argument list it is given:
    // it gets a copy, so the station's own application sees them too.
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    QGuiApplication probe(count, arguments.data());
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

ScreenFit scaleToScreen(int argc, char **argv, QSize design)
{
    // The desktop's own scale (its font DPI) is left out: on top of the factor set here it would
    // make the design larger than the screen. Without it and without a factor, the probe measures
    // in device pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    const QSize screen = measureScreen(argc, argv);
    const ScreenFit fit = fitDesign(screen, design);
    if (!qFuzzyCompare(fit.qtFactor(), qreal(1)))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(wholePixelScaleFactor(screen, fit.qtFactor()), 'g', 12));
    // Qt's default, stated because fractional factors are the point: none is rounded.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    return fit;
}
