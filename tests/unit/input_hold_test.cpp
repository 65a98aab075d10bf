// While held, the station's window takes no touch but keeps every key; released, the kept keys go
// in order to whatever has the focus then, behind none of the keys typed later. A message box
// opened during the wait takes its answer; one opened after it takes none of the kept keys.

#include "kit/input_hold.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A window with a save key and two entry boxes, active, so that keys reach the focus.
struct Screen {
    QWidget window;
    QPushButton *save = new QPushButton(QStringLiteral("save"), &window);
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);
    int saves = 0;

    // A touch on the save key as the window system delivers it: to the window first.
    void touchSave()
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          save->mapTo(&window, save->rect().center()));
    }

    Screen()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(save);
        layout->addWidget(first);
        layout->addWidget(second);
        QObject::connect(save, &QPushButton::clicked, &window, [this] { ++saves; });
        window.show();
        window.activateWindow();
    }
};

// A modal dialog with an entry box and an OK key, as a message box a handler opens.
struct Question {
    QDialog dialog;
    QLineEdit *answer = new QLineEdit(&dialog);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);

    explicit Question(QWidget *parent) : dialog(parent)
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(answer);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
};

} // namespace

class InputHoldTest : public QObject {
    Q_OBJECT

private slots:
    void dropsTouchesAndKeepsKeysForTheFocusAfterTheWait();
    void keysOfAReplayedKeysWaitComeBehindTheRest();
    void messageBoxDuringTheWaitTakesItsAnswer();
    void messageBoxAfterTheWaitTakesNoneOfTheKeptKeys();
};

void InputHoldTest::dropsTouchesAndKeepsKeysForTheFocusAfterTheWait()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.first->setFocus();

    InputHold hold;
    hold.setHeld(true);
    s.touchSave();
    // Keys as the window system hands them to the window, and as a test hands them to a box.
    QTest::keyClick(s.window.windowHandle(), 'R');
    QTest::keyClicks(s.first, QStringLiteral("26"));
    QTest::sendKeyEvent(QTest::Click, s.first, Qt::Key_unknown, QStringLiteral("가"), Qt::NoModifier);
    // A handler that runs in the wait moves the focus: the keys go where it is when they do.
    s.second->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(s.saves, 0);
    QCOMPARE(s.first->text(), QString());
    QCOMPARE(s.second->text(), QString());
    QCOMPARE(hold.keptKeys(), std::size_t(8));  // presses and releases

    hold.setHeld(false);
    // The handler that waited goes on before them; a key typed meanwhile queues behind them.
    QCOMPARE(s.second->text(), QString());
    QTest::keyClicks(s.second, QStringLiteral("x"));
    QCOMPARE(s.second->text(), QString());
    QCoreApplication::processEvents();
    QCOMPARE(s.second->text(), QStringLiteral("R26가x"));
    QCOMPARE(s.first->text(), QString());
    QCOMPARE(hold.keptKeys(), std::size_t(0));

    // Released and nothing owed: touches and keys work at once.
    s.touchSave();
    QTest::keyClicks(s.second, QStringLiteral("y"));
    QCOMPARE(s.saves, 1);
    QCOMPARE(s.second->text(), QStringLiteral("R26가xy"));
}

void InputHoldTest::keysOfAReplayedKeysWaitComeBehindTheRest()
{
    // The scanner's Enter starts a lookup that waits while the next keys come: they are kept
    // again, behind the keys still owed from the first wait.
    Screen s;
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.first->setFocus();
    InputHold hold;
    QStringList looked;
    connect(s.first, &QLineEdit::returnPressed, &s.window, [&] {
        looked << s.first->text();
        if (looked.size() > 1)
            return;
        hold.setHeld(true);
        QTest::keyClicks(s.first, QStringLiteral("Z\r"));
        s.touchSave();
        hold.setHeld(false);
        s.first->clear();
    });

    hold.setHeld(true);
    QTest::keyClicks(s.first, QStringLiteral("AB\rCD"));
    hold.setHeld(false);
    QTRY_COMPARE(looked.size(), 2);
    QCOMPARE(looked, (QStringList{QStringLiteral("AB"), QStringLiteral("CDZ")}));
    QCOMPARE(s.saves, 0);
    QCOMPARE(hold.keptKeys(), std::size_t(0));
}

void InputHoldTest::messageBoxDuringTheWaitTakesItsAnswer()
{
    Screen s;
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.first->setFocus();
    InputHold hold;
    hold.setHeld(true);
    QTest::keyClicks(s.first, QStringLiteral("R1"));

    // Opened by a handler that runs in the wait: a touch and keys answer it, or neither it nor
    // the wait could end.
    Question question(&s.window);
    QTimer::singleShot(0, &question.dialog, [&question] {
        question.answer->setFocus();
        QTest::keyClicks(question.answer, QStringLiteral("ok"));
        QTest::mouseClick(question.ok, Qt::LeftButton);
    });
    QTimer::singleShot(2000, &question.dialog, &QDialog::reject);  // only if the answer was dropped
    QCOMPARE(question.dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(question.answer->text(), QStringLiteral("ok"));

    hold.setHeld(false);
    QTRY_COMPARE(s.first->text(), QStringLiteral("R1"));
}

void InputHoldTest::messageBoxAfterTheWaitTakesNoneOfTheKeptKeys()
{
    // A refusal shown once the wait is over: the next scan's keys, Enter included, must neither
    // answer it unread nor be lost in it; they reach the box after it.
    Screen s;
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.first->setFocus();
    int enters = 0;
    connect(s.first, &QLineEdit::returnPressed, &s.window, [&enters] { ++enters; });
    InputHold hold;
    hold.setHeld(true);
    QTest::keyClicks(s.first, QStringLiteral("R2\r"));
    hold.setHeld(false);

    Question question(&s.window);
    QString answerWhenTouched = QStringLiteral("not touched");
    QTimer::singleShot(50, &question.dialog, [&] {
        answerWhenTouched = question.answer->text();
        QTest::mouseClick(question.ok, Qt::LeftButton);
    });
    QTimer::singleShot(2000, &question.dialog, &QDialog::reject);
    question.answer->setFocus();
    QCOMPARE(question.dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(answerWhenTouched, QString());
    QCOMPARE(s.first->text(), QString());

    QTRY_COMPARE(s.first->text(), QStringLiteral("R2"));
    QCOMPARE(enters, 1);
    QCOMPARE(question.answer->text(), QString());
}

QTEST_MAIN(InputHoldTest)
#include "input_hold_test.moc"
