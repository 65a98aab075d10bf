// How the station takes a screen of any size: the fit of its design (factor and place), the
// start options that keep today's window or hide the pointer, and the full-screen host on a real
// station: what covers the screen, where a touch lands, what closing it does.
#include "app/frmfac.h"
#include "app/screen_fit.h"
#include "app/screen_host.h"
#include "app/start_options.h"
#include "app/station.h"
#include "support/station_harness.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QSize kDesign(Frmfac::kWidth, Frmfac::kHeight);
// The screen these tests run on (offscreen, set in main): wider than the design.
const QSize kScreen(1366, 768);
} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void designFitsTheScreen_data();
    void designFitsTheScreen();
    void startOptions_data();
    void startOptions();
    void hostCoversTheScreenAndTouchesLandOnTheDrawnControl_data();
    void hostCoversTheScreenAndTouchesLandOnTheDrawnControl();
    void closingTheHostEndsTheProgram();
};

void ScreenFitTest::designFitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRect>("design");

    // The limiting side fills the screen; the other is centred. Fractions stay fractions.
    QTest::newRow("design size") << QSize(1024, 768) << 1.0 << QRect(0, 0, 1024, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.40625 << QRect(240, 0, 1440, 1080);
    QTest::newRow("1366x768, height limits") << QSize(1366, 768) << 1.0 << QRect(171, 0, 1024, 768);
    QTest::newRow("1280x1024, width limits") << QSize(1280, 1024) << 1.25 << QRect(0, 32, 1280, 960);
    QTest::newRow("1280x800") << QSize(1280, 800) << 800.0 / 768 << QRect(106, 0, 1067, 800);
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 2.8125 << QRect(480, 0, 2880, 2160);
    QTest::newRow("800x600, smaller") << QSize(800, 600) << 0.78125 << QRect(0, 0, 800, 600);
    QTest::newRow("portrait 768x1024") << QSize(768, 1024) << 0.75 << QRect(0, 224, 768, 576);
    QTest::newRow("no screen") << QSize() << 1.0 << QRect(0, 0, 1024, 768);
}

void ScreenFitTest::designFitsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, factor);
    QFETCH(QRect, design);

    const ScreenFit fit = fitDesign(screen, kDesign);
    QVERIFY2(qFuzzyCompare(fit.factor, factor), qPrintable(QString::number(fit.factor, 'g', 12)));
    QCOMPARE(fit.design, design);
    QCOMPARE(fit.toScreen(QPoint(0, 0)), design.topLeft());
    // The far corner of the design is the far corner of its place, within the rounding.
    const QPoint far = fit.toScreen(QPoint(kDesign.width(), kDesign.height()));
    QVERIFY2((far - (design.bottomRight() + QPoint(1, 1))).manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(far.x()).arg(far.y())));
    // Qt scales up only; below 1 the host's view scales; never both.
    QCOMPARE(fit.qtFactor() * fit.viewFactor(), fit.factor);
    QVERIFY(fit.qtFactor() >= 1 && fit.viewFactor() <= 1);
}

void ScreenFitTest::startOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("scaling");
    QTest::addColumn<bool>("fillScreen");
    QTest::addColumn<bool>("kiosk");

    const QString program = QStringLiteral("roll-station");
    QTest::newRow("by hand") << QStringList{program} << QByteArray() << true << false;
    QTest::newRow("by the keeper") << QStringList{program, "--kiosk"} << QByteArray() << true << true;
    QTest::newRow("scaling off") << QStringList{program, "--kiosk"} << QByteArray("off") << false << true;
    QTest::newRow("OFF, blanks") << QStringList{program} << QByteArray(" OFF\n") << false << false;
    QTest::newRow("scaling on") << QStringList{program} << QByteArray("on") << true << false;
    QTest::newRow("empty setting") << QStringList{program} << QByteArray("") << true << false;
    QTest::newRow("program named --kiosk") << QStringList{"--kiosk"} << QByteArray() << true << false;
}

void ScreenFitTest::startOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, scaling);
    QFETCH(bool, fillScreen);
    QFETCH(bool, kiosk);

    const StartOptions options = startOptionsOf(arguments, scaling);
    QCOMPARE(options.fillScreen, fillScreen);
    QCOMPARE(options.kiosk, kiosk);
}

void ScreenFitTest::hostCoversTheScreenAndTouchesLandOnTheDrawnControl_data()
{
    QTest::addColumn<double>("viewFactor");
    // Factor 1: the window itself, centred; below 1: drawn through the host's scaled view.
    QTest::newRow("window as it is") << 1.0;
    QTest::newRow("scaled view") << 0.78125;
}

void ScreenFitTest::hostCoversTheScreenAndTouchesLandOnTheDrawnControl()
{
    QFETCH(double, viewFactor);

    StationHarness h;
    h.setPlacement(Station::Placement::FillScreen, viewFactor);
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    Frmfac &w = *h.window();
    QWidget *host = QApplication::activeWindow();
    QVERIFY(host && host != &w);
    QCOMPARE(host->geometry(), QRect(QPoint(0, 0), kScreen));
    QCOMPARE(host->windowTitle(), w.windowTitle());
    // The first activation reached the station's window: the clock is armed.
    QCOMPARE(w.vars.IdleMillis, 60000);

    const QSize drawn = kDesign * viewFactor;
    const QPoint origin((kScreen.width() - drawn.width()) / 2, (kScreen.height() - drawn.height()) / 2);
    const QImage screen = host->grab().toImage();
    QCOMPARE(screen.pixelColor(origin.x() / 2, kScreen.height() / 2), ScreenHost::ground());
    QCOMPARE(screen.pixelColor(kScreen.width() - 1 - origin.x() / 2, kScreen.height() / 2), ScreenHost::ground());
    QVERIFY(screen.pixelColor(kScreen.width() / 2, kScreen.height() / 2) != ScreenHost::ground());
    // The window keeps its own ground (its thin frame around the main picture); the host's dark
    // is not passed on to it.
    QCOMPARE(screen.pixelColor(origin + QPoint(1, 1)), w.palette().color(QPalette::Window));

    // A touch where a key is drawn presses that key, and nothing in the margin presses anything.
    for (const char *name : {"BTN_NUM(7)", "BTN_S(4)", "BTN_NUM(0)"}) {
        auto *key = h.control<QPushButton>(QString::fromLatin1(name));
        QVERIFY2(key, name);
        QSignalSpy pressed(key, &QPushButton::clicked);
        const QPoint centre = key->mapTo(&w, key->rect().center());
        const QPoint spot = origin + centre * viewFactor;
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, spot);
        QCOMPARE(pressed.count(), 1);
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, QPoint(origin.x() / 2, spot.y()));
        QCOMPARE(pressed.count(), 1);
    }
}

void ScreenFitTest::closingTheHostEndsTheProgram()
{
    StationHarness h;
    h.setPlacement(Station::Placement::FillScreen);
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    QWidget *host = QApplication::activeWindow();
    QVERIFY(host && host != h.window());
    host->close();
    QVERIFY(h.programEnd().ended());
    QCOMPARE(h.programEnd().exitCode(), 0);
}

int main(int argc, char *argv[])
{
    // An offscreen screen wider than the design, as the kiosk's 1366 x 768 monitors.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral(R"({"screens": [{"name": "kiosk", "x": 0, "y": 0, "width": %1, "height": %2,
                                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(kScreen.width())
                   .arg(kScreen.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
