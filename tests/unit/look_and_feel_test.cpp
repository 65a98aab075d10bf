#include "app/frmfac.h"
#include "demo/demo_database.h"
#include "kit/dialog_message_boxes.h"
#include "kit/fit_label.h"
#include "support/station_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTest>

// Every screen at the station's 1024 x 768, as an inspector at the table meets it on the demo
// database: what can be touched is at least 40 x 40 pixels, no caption is cut off, nothing
// reaches out of the window, and the message boxes are big enough to read and to touch.
class LookAndFeelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void screens_data();
    void screens();
    void messageBoxes_data();
    void messageBoxes();

private:
    QStringList problemsOnScreen() const;
    StationHarness harness_;
};

namespace {

constexpr int kTouchSize = 40;
// Blanks of the design's captions may run a pixel or two past the edge without cutting a letter.
constexpr int kCaptionSlack = 2;

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The widest line of a caption and the height its letters take, in the label's font. The ink
// rather than the line height: the Korean font's lines are taller than its letters.
QSize captionSize(const QLabel *label)
{
    const auto *fitting = qobject_cast<const FitLabel *>(label);
    const QFontMetrics metrics(fitting ? fitting->fittedFont() : label->font());
    int width = 0;
    const QStringList lines = label->text().split(u'\n');
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int inkHeight = metrics.tightBoundingRect(label->text()).height();
    const int height = lines.size() == 1 ? inkHeight
                                         : metrics.lineSpacing() * static_cast<int>(lines.size() - 1) + inkHeight;
    return QSize(width, height);
}

// The letters of a caption that the control's font cannot draw (Korean, Vietnamese with its
// diacritics): a kiosk without the fonts would show empty boxes there.
QString lettersWithoutGlyph(const QWidget *w)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    const QFontMetrics metrics(w->font());
    QString missing;
    for (const QChar ch : text) {
        if (!ch.isSpace() && !metrics.inFont(ch) && !missing.contains(ch))
            missing += ch;
    }
    return missing;
}

// True when some pixel of the control is clearly red.
bool showsRed(QWidget *w)
{
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    }
    return false;
}

// A label without a caption or a picture shows nothing, wherever it lies.
bool showsNothing(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    return label && label->text().isEmpty() && label->pixmap().isNull() && label->styleSheet().isEmpty();
}

} // namespace

void LookAndFeelTest::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY2(harness_.ok(), qPrintable(harness_.setupError()));
    QString error;
    QVERIFY2(createDemoDatabase(harness_.systemFolder() + QStringLiteral("/demo.db"), DemoOptions{}, nullptr, &error),
             qPrintable(error));
    SiteSettings settings;
    settings.database = QStringLiteral("demo.db");
    harness_.setSiteSettings(settings);
    QCOMPARE(harness_.start(&error), StationHarness::StartResult::Running);
}

QStringList LookAndFeelTest::problemsOnScreen() const
{
    QStringList problems;
    const QWidget *window = harness_.window();
    const QRect screen(QPoint(0, 0), window->size());
    QList<std::pair<const QWidget *, QRect>> targets;  // what can be touched, where
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->size().isEmpty() || showsNothing(w))
            continue;
        const QRect onScreen(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!screen.contains(onScreen))
            problems << QStringLiteral("%1 reaches out of the window: %2,%3 %4x%5")
                            .arg(nameOf(w))
                            .arg(onScreen.x())
                            .arg(onScreen.y())
                            .arg(onScreen.width())
                            .arg(onScreen.height());
        const bool touchable = qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w);
        if (touchable && w->isEnabled() && (w->width() < kTouchSize || w->height() < kTouchSize))
            problems
                << QStringLiteral("%1 is %2x%3, too small to touch").arg(nameOf(w)).arg(w->width()).arg(w->height());
        const QWidget *top = window->childAt(onScreen.center());
        const bool inFront = top && (top == w || w->isAncestorOf(top));
        if (touchable && w->isEnabled() && inFront) {
            // Two targets in front on top of each other: a touch meant for one may land on the
            // other. (Controls of a panel covered by another are out of reach, and left out.)
            for (const auto &[other, rect] : targets) {
                if (rect.intersects(onScreen))
                    problems << QStringLiteral("%1 overlaps %2").arg(nameOf(w), nameOf(other));
            }
            targets.append({w, onScreen});
        }
        if (const QString missing = lettersWithoutGlyph(w); !missing.isEmpty())
            problems << QStringLiteral("%1 has no letters for \"%2\" in its font").arg(nameOf(w), missing);
        if (const auto *label = qobject_cast<const QLabel *>(w);
            label && !label->wordWrap() && !label->text().isEmpty()) {
            const QSize needed = captionSize(label);
            const QRect room = label->contentsRect();
            if (needed.width() > room.width() + kCaptionSlack || needed.height() > room.height() + kCaptionSlack)
                problems << QStringLiteral("%1 cuts off \"%2\": needs %3x%4, has %5x%6")
                                .arg(nameOf(w), label->text())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height());
        }
    }
    return problems;
}

void LookAndFeelTest::screens_data()
{
    // The steps that lead to each screen, done one after the other on the same station.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QStringList>("red");  // the totals that must show in red
    const QString roll = QString::fromLatin1(demo::kNormalRoll);
    QTest::newRow("home") << QStringList() << "SP1" << QStringList();
    QTest::newRow("exit code") << QStringList{"double LBL"} << "SP2" << QStringList();
    QTest::newRow("inspector grid") << QStringList{"double LBL", "click BTN_S(1)"} << "SPWORKER" << QStringList();
    QTest::newRow("roll number") << QStringList{"cell 2 1"} << "SPBarcode" << QStringList();
    QTest::newRow("roll card") << QStringList{"type TxtBarcode " + roll, "key TxtBarcode"} << "SPPoor"
                               << QStringList{"LBDPoor(9)", "LBDPoor(11)"};
    QTest::newRow("piece counts") << QStringList{"click CMDPoor_SUB1"} << "SPPoor_SUB1" << QStringList{"LBDPoor(13)"};
    QTest::newRow("defect weights") << QStringList{"click SPPoor_SUB1_EXIT", "click CMDPoor_SUB2"} << "SPPoor_SUB2"
                                    << QStringList{"LBDPoor(12)"};
    QTest::newRow("merge") << QStringList{"click SPPoor_SUB2_EXIT",
                                          "click BtnFAB_MERGE",
                                          "type TXTMEG_BARCODE(0) " + QString::fromLatin1(demo::kMergeableRollA),
                                          "key TXTMEG_BARCODE(0)",
                                          "type TXTMEG_BARCODE(1) " + QString::fromLatin1(demo::kMergeableRollB),
                                          "key TXTMEG_BARCODE(1)"}
                           << "SPFAB_MERGE" << QStringList{"LBLBad"};
}

void LookAndFeelTest::screens()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shows);
    QFETCH(QStringList, red);
    for (const QString &step : steps) {
        const QStringList words = step.split(u' ');
        QString why;
        if (words[0] == QLatin1String("click"))
            why = harness_.click(words[1]);
        else if (words[0] == QLatin1String("double"))
            why = harness_.doubleClick(words[1]);
        else if (words[0] == QLatin1String("cell"))
            why = harness_.clickCell(QStringLiteral("SS2"), words[1].toInt(), words[2].toInt());
        else if (words[0] == QLatin1String("type"))
            why = harness_.type(words[1], words[2]);
        else if (words[0] == QLatin1String("key"))
            why = harness_.pressKey(words[1], Qt::Key_Return);
        QVERIFY2(why.isEmpty(), qPrintable(step + QStringLiteral(": ") + why));
    }
    QVERIFY2(harness_.control(shows)->isVisible(), qPrintable(shows + QStringLiteral(" is not on the screen")));
    const auto &messages = harness_.messages().messages();
    QVERIFY2(messages.empty(),
             qPrintable(QStringLiteral("a message came: ") + (messages.empty() ? QString() : messages.back().text)));
    for (const QString &total : red)
        QVERIFY2(showsRed(harness_.control(total)), qPrintable(total + QStringLiteral(" is not red")));
    const QStringList problems = problemsOnScreen();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void LookAndFeelTest::messageBoxes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("question");
    QTest::newRow("server error") << QStringLiteral(
        "서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.\r\n\r\nServer not connected, please contact the administrator")
                                  << false;
    QTest::newRow("save question") << QStringLiteral(
        "거래처명 : HANSOLL\r\n스타일명 : ST-100\r\n원 단 명 : JERSEY 30S\r\n콤 보 명 : NAVY\r\n LOT NO : LOT'A\r\n"
        "생 산 일 : 2026/12/08, 호기: 1호기,  중량: 20.50 kg\r\n정    단 : 0 EA\r\n으로 정단등록하시겠습니까?")
                                   << true;
    QTest::newRow("saved") << QStringLiteral("자료가 저장되었습니다.\r\n\r\nDa luu du lieu") << false;
    // A refusal quotes what was typed; a typed tag is shown as typed, not as markup.
    QTest::newRow("typed markup") << QStringLiteral("<b>1.2.3</b> : 숫자가 아닙니다.") << false;
}

void LookAndFeelTest::messageBoxes()
{
    QFETCH(QString, text);
    QFETCH(bool, question);
    const auto box = buildMessageDialog(QStringLiteral("title"), text, MessageBoxes::Icon::Question,
                                        question ? MessageBoxes::Buttons::YesNo : MessageBoxes::Buttons::Ok,
                                        harness_.window());
    box->show();
    QVERIFY(box->width() <= 1024 && box->height() <= 768);
    const QLabel *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY2(QFontInfo(box->font()).pixelSize() >= 18, "message text smaller than 18 pixels");
    for (const QAbstractButton *button : box->buttons())
        QVERIFY2(button->width() >= kTouchSize && button->height() >= kTouchSize,
                 qPrintable(
                     QStringLiteral("%1 is %2x%3").arg(button->text()).arg(button->width()).arg(button->height())));
    box->hide();
}

QTEST_MAIN(LookAndFeelTest)
#include "look_and_feel_test.moc"
