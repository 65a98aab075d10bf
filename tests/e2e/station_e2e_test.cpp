#include "app/frmfac.h"
#include "app/screen_host.h"
#include "demo/demo_database.h"
#include "e2e/screen_map.h"
#include "e2e/x_session.h"
#include "kit/screen_fit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// The inspector's day on the real station program: build/bin/roll-station on a display of its
// own (Xvfb) and a fresh demo database, worked with pointer clicks and key presses sent to the
// X server, as a person at the inspection table works it. The database is read after every
// write; each screen is photographed into STATION_SCREENSHOT_DIR (build/e2e-screens by default),
// named with the screen's size where that is not the design's (home-1920x1080.png).
// On a screen of any size the station fills it: every touch goes where the control is drawn.
// The functions run in order and share the one station; fitsTheScreen and endsByItsExitCode
// alone make the quick check of a screen size.
class StationEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fitsTheScreen();
    void oneRollsRoad();
    void endsByItsExitCode();

private:
    // Steps; each returns "" or why it failed.
    QString touch(const QString &control);
    QString touchCell(int col, int row);
    QString keypad(const QString &digits);
    QString scan(const QString &rollNumber);
    QString answer(const QString &title, const QString &button, const QString &picture = QString());
    QString photo(const QString &name);
    // Waits until the database answers `expected` (first row, columns joined by '|').
    QString expectRow(const QString &select, const QString &expected);
    QString firstRow(const QString &select);
    // Where a point of the station's window (as the map knows it) is drawn on the screen.
    QPoint onScreen(QPoint inWindow) const { return fit_.toScreen(inWindow); }

    QTemporaryDir dir_;
    QSize screen_;
    ScreenFit fit_;
    QString screens_;
    ScreenMap map_;
    XSession x_;
    QProcess station_;
    QString inspector_;
};

namespace {

constexpr int kWindowTimeoutMillis = 20000;
constexpr int kWriteTimeoutMillis = 10000;
// After a touch that changes the screen, before photographing it.
constexpr int kPaintMillis = 700;
const QString kDatabaseConnection = QStringLiteral("e2e-check");

} // namespace

// One step of the road: fails the test with the step and why, when it returns a reason.
#define STEP(expression)                                                                                               \
    do {                                                                                                               \
        const QString why = (expression);                                                                              \
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral(#expression ": ") + why));                                   \
    } while (false)

void StationEndToEndTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on an X display: under xvfb-run");
    QVERIFY(dir_.isValid());
    screens_ = qEnvironmentVariable("STATION_SCREENSHOT_DIR");
    if (screens_.isEmpty())
        screens_ = qEnvironmentVariable("STATION_BIN_DIR") + QStringLiteral("/../e2e-screens");
    QVERIFY(QDir().mkpath(screens_));

    // An installed station's layout, bin/ and etc/, so that the program finds this system folder
    // and not the build's: the real executable, copied.
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    const QString etc = dir_.filePath(QStringLiteral("etc"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(etc));
    const QString built = qEnvironmentVariable("STATION_BIN_DIR");
    QVERIFY(QFile::copy(built + QStringLiteral("/roll-station"), bin + QStringLiteral("/roll-station")));
    QString error;
    QVERIFY2(createDemoDatabase(etc + QStringLiteral("/demo.db"), DemoOptions{}, nullptr, &error), qPrintable(error));
    QProcess write;
    write.start(built + QStringLiteral("/station-config"),
                {"write", etc + QStringLiteral("/AGFDXQ_QQDU.DAT"), "sqlite", "", "", "demo.db"});
    QVERIFY(write.waitForFinished(20000) && write.exitCode() == 0);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kDatabaseConnection);
    db.setDatabaseName(etc + QStringLiteral("/demo.db"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY"));
    QVERIFY(db.open());

    const QString mapError = map_.start();
    QVERIFY2(mapError.isEmpty(), qPrintable(mapError));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ODBCSYSINI"), etc);
    env.insert(QStringLiteral("FREETDSCONF"), etc + QStringLiteral("/freetds.conf"));
    station_.setProcessEnvironment(env);
    station_.setProcessChannelMode(QProcess::ForwardedChannels);
    station_.start(bin + QStringLiteral("/roll-station"));
    QVERIFY2(station_.waitForStarted(), qPrintable(station_.errorString()));
    const std::optional<QRect> window = x_.waitForWindow(QStringLiteral("Form1"), kWindowTimeoutMillis);
    QVERIFY2(window, "the station's window did not appear");
    screen_ = x_.screenSize();
    QVERIFY(!screen_.isEmpty());
    fit_ = fitDesign(screen_, QSize(Frmfac::kWidth, Frmfac::kHeight));
    // The station's window is the whole screen, whatever its size: nothing of the desktop shows.
    QCOMPARE(*window, QRect(QPoint(0, 0), screen_));
}

void StationEndToEndTest::cleanupTestCase()
{
    if (station_.state() != QProcess::NotRunning) {
        station_.kill();
        station_.waitForFinished();
    }
    QSqlDatabase::database(kDatabaseConnection).close();
    QSqlDatabase::removeDatabase(kDatabaseConnection);
}

QString StationEndToEndTest::touch(const QString &control)
{
    const QRect rect = map_.rectOf(control);
    if (rect.isEmpty())
        return QStringLiteral("no control %1 on the map").arg(control);
    return x_.click(onScreen(rect.center()));
}

QString StationEndToEndTest::touchCell(int col, int row)
{
    const QPoint spot = map_.cellSpot(QStringLiteral("SS2"), col, row);
    if (spot.x() < 0)
        return QStringLiteral("no cell %1,%2 on the map").arg(col).arg(row);
    return x_.click(onScreen(spot));
}

QString StationEndToEndTest::keypad(const QString &digits)
{
    for (const QChar digit : digits) {
        const int key = digit == u'.' ? 11 : digit.digitValue();
        const QString why = touch(QStringLiteral("BTN_NUM(%1)").arg(key));
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

QString StationEndToEndTest::scan(const QString &rollNumber)
{
    // The scanner types the thirteen characters and Enter into whatever box has the focus.
    const QString why = x_.type(rollNumber);
    return why.isEmpty() ? x_.key(QStringLiteral("Return")) : why;
}

QString StationEndToEndTest::answer(const QString &title, const QString &button, const QString &picture)
{
    const std::optional<QRect> box = x_.waitForWindow(title, kWindowTimeoutMillis);
    if (!box)
        return QStringLiteral("no message box \"%1\" came").arg(title);
    QThread::msleep(kPaintMillis);
    if (!picture.isEmpty()) {
        const QString why = photo(picture);
        if (!why.isEmpty())
            return why;
    }
    const ScreenMap::DialogButtons buttons = ScreenMap::dialogButtons(
        button == QLatin1String("OK") ? MessageBoxes::Buttons::Ok : MessageBoxes::Buttons::YesNo);
    const QPoint offset = button == QLatin1String("Yes")  ? buttons.yes
                          : button == QLatin1String("No") ? buttons.no
                                                          : buttons.ok;
    // A message box is a window of its own: Qt's scale reaches it, the host's view does not.
    QString why = x_.click(box->bottomRight() + QPoint(1, 1) + offset * fit_.qtFactor());
    if (why.isEmpty() && !x_.waitForNoWindow(title, kWindowTimeoutMillis))
        why = QStringLiteral("the message box \"%1\" stayed after its %2 button was touched").arg(title, button);
    return why;
}

QString StationEndToEndTest::photo(const QString &name)
{
    const QString size = screen_ == QSize(Frmfac::kWidth, Frmfac::kHeight)
                             ? QString()
                             : QStringLiteral("-%1x%2").arg(screen_.width()).arg(screen_.height());
    return x_.screenshot(screens_ + u'/' + name + size + QStringLiteral(".png"));
}

QString StationEndToEndTest::firstRow(const QString &select)
{
    QSqlQuery query(QSqlDatabase::database(kDatabaseConnection));
    if (!query.exec(select))
        return QStringLiteral("<failed>");
    if (!query.next())
        return QStringLiteral("<none>");
    QStringList columns;
    for (int i = 0; i < query.record().count(); ++i)
        columns << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
    return columns.join(u'|');
}

QString StationEndToEndTest::expectRow(const QString &select, const QString &expected)
{
    QElapsedTimer waited;
    waited.start();
    QString row;
    do {
        row = firstRow(select);
        if (row == expected)
            return QString();
        QThread::msleep(100);
    } while (waited.elapsed() < kWriteTimeoutMillis);
    return QStringLiteral("%1\n  gives \"%2\", expected \"%3\"").arg(select, row, expected);
}

void StationEndToEndTest::fitsTheScreen()
{
    // The header fills at the first tick of the clock.
    QThread::msleep(1500);
    const QString file = dir_.filePath(QStringLiteral("fit.png"));
    STEP(x_.screenshot(file));
    const QImage shot(file);
    QCOMPARE(shot.size(), screen_);
    // The design is what is not the margins' dark, across the middle of the screen both ways.
    const auto drawnSpan = [&shot](QPoint from, QPoint step, int count) {
        int first = -1, last = -1;
        for (int i = 0; i < count; ++i) {
            if (shot.pixelColor(from + step * i) != ScreenHost::ground()) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        return std::pair{first, last};
    };
    const auto [left, right] = drawnSpan(QPoint(0, screen_.height() / 2), QPoint(1, 0), screen_.width());
    const auto [top, bottom] = drawnSpan(QPoint(screen_.width() / 2, 0), QPoint(0, 1), screen_.height());
    const QRect drawn(QPoint(left, top), QPoint(right, bottom));
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QString seen = QStringLiteral("drawn %1, fit %2").arg(text(drawn), text(fit_.design));
    // The margins are the station's dark up to the screen's corners, not the desktop's black.
    for (const QPoint corner : {QPoint(0, 0), QPoint(screen_.width() - 1, screen_.height() - 1)}) {
        if (!fit_.design.adjusted(-2, -2, 2, 2).contains(corner))
            QCOMPARE(shot.pixelColor(corner), ScreenHost::ground());
    }
    // Two pixels for the rounding of fractional factors at the edges.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    QVERIFY2(near(drawn.left(), fit_.design.left()) && near(drawn.right(), fit_.design.right())
                 && near(drawn.top(), fit_.design.top()) && near(drawn.bottom(), fit_.design.bottom()),
             qPrintable(seen));
    // The design's proportions, and the screen filled on its limiting side.
    QVERIFY2(std::abs(drawn.width() * 3 - drawn.height() * 4) <= 8, qPrintable(seen));
    QVERIFY2(drawn.width() >= screen_.width() - 2 || drawn.height() >= screen_.height() - 2, qPrintable(seen));
}

void StationEndToEndTest::oneRollsRoad()
{
    const QString workDate = workDateOf(QDateTime::currentDateTime());
    // The header fills at the first tick of the clock.
    QThread::msleep(1500);
    STEP(photo(QStringLiteral("home")));

    // Station 1, then the first inspector of its room.
    STEP(touch(QStringLiteral("BTN_S(1)")));
    STEP(map_.clickHere(QStringLiteral("BTN_S(1)")));
    QThread::msleep(kPaintMillis);
    STEP(photo(QStringLiteral("inspector-grid")));
    inspector_ = map_.cellText(QStringLiteral("SS2"), 1, 1).trimmed();
    QVERIFY(!inspector_.isEmpty());
    STEP(touchCell(2, 1));
    QThread::msleep(kPaintMillis);
    STEP(photo(QStringLiteral("roll-number")));

    // A roll number as the scanner types it; its card.
    STEP(scan(QString::fromLatin1(demo::kNormalRoll)));
    QThread::msleep(kPaintMillis);
    STEP(photo(QStringLiteral("roll-card")));

    // Twelve pieces of the first defect kind through the on-screen keypad, confirmed and saved.
    STEP(touch(QStringLiteral("CMDPoor_SUB1")));
    STEP(touch(QStringLiteral("CMD_SUB1(0)")));
    STEP(keypad(QStringLiteral("12")));
    QThread::msleep(kPaintMillis);
    STEP(photo(QStringLiteral("count-panel")));
    STEP(touch(QStringLiteral("SPPoor_SUB1_SAVE")));
    STEP(answer(QStringLiteral("정단등록"), QStringLiteral("Yes"), QStringLiteral("message")));
    STEP(answer(QStringLiteral("저장완료"), QStringLiteral("OK")));
    STEP(
        expectRow(QStringLiteral("SELECT G_BS, G_MG, CHECKER, IPT_CODE, CHECK_DATE FROM MK_CHECK WHERE ROLL_NUM = '%1'")
                      .arg(QLatin1String(demo::kNormalRoll)),
                  QStringLiteral("12|0|%1|01|%2").arg(inspector_, workDate)));
    STEP(expectRow(QStringLiteral("SELECT CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'")
                       .arg(QLatin1String(demo::kNormalRoll)),
                   QStringLiteral("Y")));

    // Back at the grid: the next roll's defect weight, 1.5 kg of the first kind.
    QThread::msleep(kPaintMillis);
    STEP(touchCell(2, 1));
    STEP(scan(QString::fromLatin1(demo::kSecondNormalRoll)));
    STEP(touch(QStringLiteral("CMDPoor_SUB2")));
    STEP(touch(QStringLiteral("CMD_SUB2(0)")));
    STEP(keypad(QStringLiteral("1.5")));
    QThread::msleep(kPaintMillis);
    STEP(photo(QStringLiteral("weight-panel")));
    STEP(touch(QStringLiteral("SPPoor_SUB2_SAVE")));
    STEP(answer(QStringLiteral("불량등록"), QStringLiteral("Yes")));
    STEP(answer(QStringLiteral("저장완료"), QStringLiteral("OK")));
    STEP(expectRow(QStringLiteral("SELECT BY_SSBS, CHECKER, CHECK_DATE FROM MK_CHECK WHERE ROLL_NUM = '%1'")
                       .arg(QLatin1String(demo::kSecondNormalRoll)),
                   QStringLiteral("1.5|%1|%2").arg(inspector_, workDate)));

    // A merge of two rolls of the same yarn and fabric, then its cancel.
    const QString base = QString::fromLatin1(demo::kMergeableRollA);
    const QString merged = QString::fromLatin1(demo::kMergeableRollB);
    const QString partnerNet =
        firstRow(QStringLiteral("SELECT ROUND(WEIGHT - BAD_KG, 2) FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'").arg(merged));
    QThread::msleep(kPaintMillis);
    STEP(touchCell(2, 1));
    STEP(scan(base));
    STEP(touch(QStringLiteral("BtnFAB_MERGE")));
    STEP(touch(QStringLiteral("TXTMEG_BARCODE(1)")));
    STEP(scan(merged));
    QThread::msleep(kPaintMillis);
    STEP(photo(QStringLiteral("merge-panel")));
    STEP(touch(QStringLiteral("CmdMer_OK1")));
    STEP(answer(QStringLiteral("저장완료"), QStringLiteral("OK")));
    STEP(expectRow(QStringLiteral(
                       "SELECT ROUND(CAST(ADD_KG AS REAL), 2) = %1, NOTE FROM MK_DAYMAKE WHERE ROLL_NUM = '%2'")
                       .arg(partnerNet, base),
                   QStringLiteral("1|%1").arg(merged)));
    STEP(expectRow(QStringLiteral("SELECT NOTE, CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'").arg(merged),
                   QStringLiteral("%1|M").arg(base)));
    STEP(touch(QStringLiteral("CMD_DEL")));
    STEP(answer(QStringLiteral("저장완료"), QStringLiteral("OK")));
    STEP(expectRow(QStringLiteral("SELECT CAST(ADD_KG AS REAL), NOTE FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'").arg(base),
                   QStringLiteral("0|<null>")));
    STEP(expectRow(QStringLiteral("SELECT NOTE, CHK_STATUS FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'").arg(merged),
                   QStringLiteral("<null>|Y")));
    STEP(touch(QStringLiteral("CmdMer_Cancel1")));
}

void StationEndToEndTest::endsByItsExitCode()
{
    // The exit code on the hidden panel behind the header ends the program with status 0: six
    // touches from the header to the keypad's corner, each where its control is drawn.
    STEP(x_.doubleClick(onScreen(map_.spotOf(QStringLiteral("LBL")))));
    STEP(keypad(QStringLiteral("7316")));
    QThread::msleep(kPaintMillis);
    STEP(photo(QStringLiteral("exit-code")));
    STEP(touch(QStringLiteral("cmdEXIT")));
    QVERIFY2(station_.waitForFinished(kWindowTimeoutMillis), "the station did not end after its exit code");
    QCOMPARE(station_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(station_.exitCode(), 0);
}

int main(int argc, char *argv[])
{
    // This process lays out its own copy of the station offscreen; only the program under test
    // is on the X display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    StationEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "station_e2e_test.moc"
