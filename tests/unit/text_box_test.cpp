// Entry boxes never hold a control character, whichever way it comes in: a NUL that reached a
// statement would cut it short in the driver.
#include "kit/text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

// Each insertion path is tried with the same inputs, plus a check on typed keys.
class TextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void controlCharactersAreDropped_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // The NUL sits between kept characters, so dropping it must not cut off "12".
        const QString withNul = QStringLiteral("AB") + QChar(0) + QStringLiteral("12");
        for (const char *way : {"setText", "writeText", "insert", "paste"}) {
            QTest::addRow("%s: NUL", way) << way << withNul << "AB12";
            QTest::addRow("%s: tab, line ends, DEL, C1", way)
                << way << QStringLiteral("\tA\r\nB\x7f") + QChar(0x85) + QStringLiteral("C") << "ABC";
            // Quotes, a comment marker and a semicolon are not control characters and stay as
            // typed.
            QTest::addRow("%s: Korean and quotes stay", way) << way << "김'--;\"" << "김'--;\"";
        }
    }
    void controlCharactersAreDropped()
    {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        TextBox box;
        box.setTypingLimit(13);
        if (way == "setText")
            box.setText(text);
        if (way == "writeText")
            box.writeText(text);
        if (way == "insert")
            box.insert(text);
        if (way == "paste") {
            QApplication::clipboard()->setText(text);
            // When the clipboard does not hold the text back, a paste cannot be tested.
            if (QApplication::clipboard()->text() != text)
                QSKIP("no clipboard on this platform");
            box.paste();
        }
        QCOMPARE(box.text(), kept);
    }

    void controlKeysTypeNothing()
    {
        TextBox box;
        box.show();
        QTest::keyClicks(&box, QStringLiteral("R1"));
        // Key events that carry a NUL or U+0001 as their text must add nothing between "R1" and
        // "2".
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(QChar(0)), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("\x01"), Qt::NoModifier);
        QTest::keyClicks(&box, QStringLiteral("2"));
        QCOMPARE(box.text(), QStringLiteral("R12"));
    }
};

QTEST_MAIN(TextBoxTest)
#include "text_box_test.moc"
