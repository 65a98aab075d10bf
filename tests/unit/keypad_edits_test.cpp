// What one key does to the text of the box it types into.
#include "keypad/box_edits.h"
#include "keypad/key_characters.h"

#include <QtTest>

class KeypadEditsTest : public QObject {
    Q_OBJECT

private slots:
    void keysTypeTheirLegends();
    void editsText_data();
    void editsText();
    void rulesOfEachTarget_data();
    void rulesOfEachTarget();
};

// Calls digitKeyCharacter for indexes 0 to 12 and letterKeyCharacter for 0 to 26, writing "_"
// wherever a key types nothing: index 10 types "-", 11 types ".", and 12 and 26 type no character.
void KeypadEditsTest::keysTypeTheirLegends()
{
    QString digits;
    for (int i = 0; i <= 12; ++i)
        digits += digitKeyCharacter(i).isEmpty() ? QStringLiteral("_") : digitKeyCharacter(i);
    QCOMPARE(digits, QStringLiteral("0123456789-._"));
    QString letters;
    for (int i = 0; i <= 26; ++i)
        letters += letterKeyCharacter(i).isEmpty() ? QStringLiteral("_") : letterKeyCharacter(i);
    QCOMPARE(letters, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ_"));
}

void KeypadEditsTest::editsText_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");

    // Trimming comes before the key is added: "  R26 " trims to "R26", then "1" gives "R261".
    QTest::newRow("append trims both ends") << "append" << "  R26 " << "1" << "R261";
    QTest::newRow("append nothing still trims") << "append" << " 73 " << "" << "73";
    QTest::newRow("append to empty") << "append" << "" << "A" << "A";

    QTest::newRow("backspace") << "backspace" << "R2612" << "" << "R261";
    // Trailing blanks are dropped before one character goes, so "R26  " loses the 6. Leading
    // blanks stay, as the next row shows.
    QTest::newRow("backspace skips trailing blanks") << "backspace" << "R26  " << "" << "R2";
    QTest::newRow("backspace keeps leading blanks") << "backspace" << "  R26" << "" << "  R2";
    QTest::newRow("backspace on blanks only") << "backspace" << "   " << "" << "";
    QTest::newRow("backspace on empty") << "backspace" << "" << "" << "";

    // The count rule takes digits only, up to four characters counted after trimming: " 123 "
    // trims to "123", so "4" still fits and gives "1234".
    QTest::newRow("count digit") << "count" << "12" << "3" << "123";
    QTest::newRow("count fourth digit") << "count" << "123" << "4" << "1234";
    QTest::newRow("count fifth digit dropped") << "count" << "1234" << "5" << "1234";
    QTest::newRow("count point dropped") << "count" << "12" << "." << "12";
    QTest::newRow("count minus dropped") << "count" << "" << "-" << "";
    QTest::newRow("count dropped key still trims") << "count" << " 12 " << "." << "12";
    QTest::newRow("count length after trimming") << "count" << " 123 " << "4" << "1234";

    // The weight rule writes "0." for a point into an empty or blank box. It takes one point at
    // most, no minus and up to five characters: "12.55" refuses a "1".
    QTest::newRow("weight point first") << "weight" << "" << "." << "0.";
    QTest::newRow("weight point on blanks") << "weight" << "  " << "." << "0.";
    QTest::newRow("weight digit") << "weight" << "7." << "5" << "7.5";
    QTest::newRow("weight second point dropped") << "weight" << "7.5" << "." << "7.5";
    QTest::newRow("weight minus dropped") << "weight" << "7" << "-" << "7";
    QTest::newRow("weight fifth character") << "weight" << "12.5" << "5" << "12.55";
    QTest::newRow("weight sixth character dropped") << "weight" << "12.55" << "1" << "12.55";
    QTest::newRow("weight point after digits") << "weight" << "12" << "." << "12.";
    QTest::newRow("weight dropped key trims") << "weight" << " 7.5 " << "." << "7.5";
}

void KeypadEditsTest::editsText()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, result);

    QString edited;
    // Any rule other than the three named falls through to weightBoxKey.
    if (rule == "append")
        edited = appendKey(text, key);
    else if (rule == "backspace")
        edited = backspaceText(text);
    else if (rule == "count")
        edited = countBoxKey(text, key);
    else
        edited = weightBoxKey(text, key);
    QCOMPARE(edited, result);
}

// Each box kind under a backspace, a digit, a letter and DELETE ("=" where the box is unchanged).
void KeypadEditsTest::rulesOfEachTarget_data()
{
    QTest::addColumn<KeyRules>("rules");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");  // backspace, "7", "K", DELETE
    QTest::newRow("password") << KeyRules::Password << "7316" << QStringList{"", "73167", "7316K", ""};
    QTest::newRow("roll number") << KeyRules::RollNumber << "R26 " << QStringList{"R2", "R267", "R26K", ""};
    QTest::newRow("count") << KeyRules::Count << "12" << QStringList{"1", "127", "=", ""};
    QTest::newRow("weight") << KeyRules::Weight << "1.5" << QStringList{"1.", "1.57", "=", ""};
}

void KeypadEditsTest::rulesOfEachTarget()
{
    QFETCH(KeyRules, rules);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    // An empty key with the flag set stands for the backspace. It empties the password "7316"
    // whole, but takes one character from the roll number after the trailing blank goes: "R26 "
    // becomes "R2".
    QCOMPARE(digitKeyEdit(rules, text, QString(), true), after[0]);
    QCOMPARE(digitKeyEdit(rules, text, QStringLiteral("7"), false), after[1]);
    // letterKeyEdit returns an empty optional when the box stays as it was. It is shown as "=", as
    // for the count and weight boxes under "K".
    QCOMPARE(letterKeyEdit(rules, text, QStringLiteral("K"), false).value_or(QStringLiteral("=")), after[2]);
    // An empty key with the flag set stands for DELETE, which empties every kind of box in the
    // table.
    QCOMPARE(letterKeyEdit(rules, text, QString(), true).value_or(QStringLiteral("=")), after[3]);
}

// No application object is made: every test here calls only functions on strings.
QTEST_APPLESS_MAIN(KeypadEditsTest)
#include "keypad_edits_test.moc"
