// While held, the station's window takes no touch and no key, but a message box opened
// meanwhile still takes its answer; released, everything works again.

#include "app/input_hold.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

class InputHoldTest : public QObject {
    Q_OBJECT

private slots:
    void dropsInputButLetsAMessageBoxAnswer();
};

void InputHoldTest::dropsInputButLetsAMessageBoxAnswer()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *key = new QPushButton(QStringLiteral("save"), &window);
    auto *box = new QLineEdit(&window);
    layout->addWidget(key);
    layout->addWidget(box);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    connect(key, &QPushButton::clicked, &window, [&clicks] { ++clicks; });

    InputHold hold;
    hold.setHeld(true);
    QTest::mouseClick(key, Qt::LeftButton);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("R26"));
    QCOMPARE(clicks, 0);
    QCOMPARE(box->text(), QString());

    // A modal dialog opened while held answers its button.
    QDialog dialog(&window);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QTimer::singleShot(0, &dialog, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    QTimer::singleShot(2000, &dialog, &QDialog::reject);  // only if the answer was dropped
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    hold.setHeld(false);
    QTest::mouseClick(key, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("R26"));
    QCOMPARE(clicks, 1);
    QCOMPARE(box->text(), QStringLiteral("R26"));
}

QTEST_MAIN(InputHoldTest)
#include "input_hold_test.moc"
