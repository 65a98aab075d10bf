// How the station takes a screen of any size: the fit of its design (factor and place), the
// start options that keep today's window or hide the pointer, and the full-screen host on a real
// station: what covers the screen, where a touch lands, what closing it does, and the value boxes
// that shrink a long name, on screens of the sizes mills have.
#include "app/frmfac.h"
#include "app/screen_host.h"
#include "app/start_options.h"
#include "app/station.h"
#include "kit/fit_label.h"
#include "kit/panel3d.h"
#include "kit/screen_fit.h"
#include "kit/screen_scaling.h"
#include "support/station_harness.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QSize kDesign(Frmfac::kWidth, Frmfac::kHeight);
// The screen of the tests that place the window by hand: wider than the design, as the kiosk's
// 1366 x 768 monitors.
const QSize kScreen(1366, 768);

// An application on an offscreen screen of the given size, made as the station's main makes it:
// with fillScreen, the screen is measured and Qt's scale factor set by scaleToScreen first. One
// at a time; each test that shows a window makes its own, for the screen it needs.
class ScreenApplication {
public:
    ScreenApplication(QSize screen, bool fillScreen)
    {
        const QString config = dir_.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral(R"({"screens": [{"name": "kiosk", "x": 0, "y": 0, "width": %1, "height": %2,
                                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                           .arg(screen.width())
                           .arg(screen.height())
                           .toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        qunsetenv("QT_SCALE_FACTOR");
        if (fillScreen)
            fit_ = scaleToScreen(argc_, argv_, kDesign);
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setStyle(QStringLiteral("Fusion"));
    }

    const ScreenFit &fit() const { return fit_; }

private:
    QTemporaryDir dir_;
    char program_[16] = "screen_fit_test";
    char *argv_[2] = {program_, nullptr};
    int argc_ = 1;
    ScreenFit fit_;
    std::unique_ptr<QApplication> app_;
};

// The screen sizes of the tests that start the station as a kiosk starts it.
void addScreenSizes()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080), QSize(2560, 1440),
                             QSize(3840, 2160), QSize(800, 600)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// The first and last column, in the picture's pixels, where some pixel of the rows given is as
// dark as letters (the value boxes' grey border is lighter); {-1, -1} when there is none.
std::pair<int, int> inkColumns(const QImage &picture, int top, int bottom)
{
    std::pair<int, int> ink{-1, -1};
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = std::max(0, top); y < std::min(picture.height(), bottom); ++y) {
            if (qGray(picture.pixel(x, y)) < 96) {
                if (ink.first < 0)
                    ink.first = x;
                ink.second = x;
                break;
            }
        }
    }
    return ink;
}

// How wide the text's letters are when drawn whole in the font, at the device pixel ratio.
int inkWidth(const QString &text, const QFont &font, qreal ratio)
{
    const QFontMetrics metrics(font);
    const QSize room(metrics.horizontalAdvance(text) + 4 * metrics.height(), 2 * metrics.height());
    QImage picture(room * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), room), Qt::AlignCenter, text);
    painter.end();
    const auto [first, last] = inkColumns(picture, 0, picture.height());
    return last - first + 1;
}
} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void designFitsTheScreen_data();
    void designFitsTheScreen();
    void qtFactorKeepsTheScreenWhole_data();
    void qtFactorKeepsTheScreenWhole();
    void startOptions_data();
    void startOptions();
    void hostCoversTheScreenAndTouchesLandOnTheDrawnControl_data();
    void hostCoversTheScreenAndTouchesLandOnTheDrawnControl();
    void closingTheHostEndsTheProgram();
    void hostCoversEveryPixelOfTheScreen_data();
    void hostCoversEveryPixelOfTheScreen();
    void fabricNameShowsWhole_data();
    void fabricNameShowsWhole();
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

void ScreenFitTest::qtFactorKeepsTheScreenWhole_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("asFitted");  // the fit's factor does already

    QTest::newRow("1280x1024") << QSize(1280, 1024) << true;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
    QTest::newRow("2560x1440") << QSize(2560, 1440) << false;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << false;
    QTest::newRow("1280x800") << QSize(1280, 800) << true;
    QTest::newRow("1600x900") << QSize(1600, 900) << true;
    QTest::newRow("2560x1080, wide") << QSize(2560, 1080) << false;
    QTest::newRow("3440x1440, wide") << QSize(3440, 1440) << false;
    QTest::newRow("2560x1600") << QSize(2560, 1600) << true;
    QTest::newRow("5120x2880") << QSize(5120, 2880) << false;
    QTest::newRow("2048x1536, twice the design") << QSize(2048, 1536) << true;
}

void ScreenFitTest::qtFactorKeepsTheScreenWhole()
{
    QFETCH(QSize, screen);
    QFETCH(bool, asFitted);

    const ScreenFit fit = fitDesign(screen, kDesign);
    const qreal qt = wholePixelScaleFactor(screen, fit.qtFactor());
    QCOMPARE(qt == fit.qtFactor(), asFitted);
    // Qt takes each side as a whole number of its pixels; a window of that size is the side.
    for (const int side : {screen.width(), screen.height()}) {
        const int own = qRound(side / qt);
        QCOMPARE(qRound(own * qt), side);
    }
    // The window at Qt's factor is the fit's design within a device pixel, and still fits.
    const QSize window = kDesign * qt;
    QVERIFY2(std::abs(window.width() - fit.design.width()) <= 1 && std::abs(window.height() - fit.design.height()) <= 1,
             qPrintable(QString::number(qt, 'g', 12)));
    QVERIFY(window.width() <= screen.width() && window.height() <= screen.height());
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

    ScreenApplication app(kScreen, false);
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
    ScreenApplication app(kScreen, false);
    StationHarness h;
    h.setPlacement(Station::Placement::FillScreen);
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    QWidget *host = QApplication::activeWindow();
    QVERIFY(host && host != h.window());
    host->close();
    QVERIFY(h.programEnd().ended());
    QCOMPARE(h.programEnd().exitCode(), 0);
}

void ScreenFitTest::hostCoversEveryPixelOfTheScreen_data()
{
    addScreenSizes();
}

void ScreenFitTest::hostCoversEveryPixelOfTheScreen()
{
    QFETCH(QSize, screen);

    ScreenApplication app(screen, true);
    StationHarness h;
    h.setPlacement(Station::Placement::FillScreen, app.fit().viewFactor());
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    QWidget *host = QApplication::activeWindow();
    QVERIFY(host && host != h.window());

    // What the host paints, in the screen's own pixels: the whole screen, not a column or a row
    // less (the desktop would show there and take a touch), nor more.
    QCOMPARE(host->pos(), QPoint(0, 0));
    const QImage shot = host->grab().toImage();
    QCOMPARE(shot.size(), screen);
    // The screen's last column and row are the host's: its ground where the design leaves a margin.
    const QRect design = app.fit().design;
    if (design.width() < screen.width())
        QCOMPARE(shot.pixelColor(screen.width() - 1, screen.height() / 2), ScreenHost::ground());
    if (design.height() < screen.height())
        QCOMPARE(shot.pixelColor(screen.width() / 2, screen.height() - 1), ScreenHost::ground());
}

void ScreenFitTest::fabricNameShowsWhole_data()
{
    addScreenSizes();
}

void ScreenFitTest::fabricNameShowsWhole()
{
    QFETCH(QSize, screen);

    ScreenApplication app(screen, true);
    StationHarness h;
    h.setPlacement(Station::Placement::FillScreen, app.fit().viewFactor());
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    h.window()->ui.SPFAB_MERGE->show();
    h.window()->ui.SPFAB_MERGE->raise();

    struct Case {
        const char *text;
        bool shrunk;
    };
    // A name a little too long for the box in its own font, and one that needs a font well
    // smaller, on both sides of the merge.
    const Case cases[] = {{"CVC 30수 싱글저지", false}, {"CVC 30수 싱글저지 스판", true}};
    for (const char *name : {"LBLSTD(10)", "LBLMRG(10)"}) {
        auto *box = h.control<FitLabel>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        for (const Case &c : cases) {
            const QString text = QString::fromUtf8(c.text);
            box->setText(text);
            const QFont font = box->fittedFont();
            if (c.shrunk)
                QVERIFY2(font.pixelSize() < box->font().pixelSize(), c.text);
            // Every letter is drawn, inside the box's border: the ink in the box is as wide as
            // the text's own in the font the box uses, and ends inside the box's contents.
            const QImage shot = box->grab().toImage();
            const qreal ratio = shot.devicePixelRatio();
            const QRectF inside(QPointF(box->contentsRect().topLeft()) * ratio,
                                QSizeF(box->contentsRect().size()) * ratio);
            const auto [first, last] = inkColumns(shot, int(inside.top()) + 1, int(inside.bottom()) - 1);
            const int whole = inkWidth(text, font, ratio);
            const QString seen = QStringLiteral("%1 \"%2\" in %3 px: ink %4..%5 (%6 wide of %7), contents %8..%9")
                                     .arg(QLatin1String(name), text)
                                     .arg(font.pixelSize())
                                     .arg(first)
                                     .arg(last)
                                     .arg(last - first + 1)
                                     .arg(whole)
                                     .arg(inside.left())
                                     .arg(inside.right());
            QVERIFY2(first >= inside.left() && last < inside.right() - 1, qPrintable(seen));
            QVERIFY2(last - first + 1 >= whole - 1, qPrintable(seen));
        }
    }
}

int main(int argc, char *argv[])
{
    // No application here: each test that needs one makes it, on the screen it needs.
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
