// How the registration reads its boxes and shows stored values: the edges of the 16-bit counts,
// the decimal weights that may reach a statement, and the part of a summed weight the station
// writes.
#include "registration/registration_values.h"

#include <QtTest>
#include <clocale>

class RegistrationValuesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void countFromBox_data();
    void countFromBox();
    void weightFromBox_data();
    void weightFromBox();
    void ownPartOfWeight_data();
    void ownPartOfWeight();
    void storedValuesAsShown_data();
    void storedValuesAsShown();
};

// Runs once before all rows, so every test below runs under German number conventions.
void RegistrationValuesTest::initTestCase()
{
    // A decimal comma in the machine's locale must change nothing.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Setting both the C library locale and Qt's default locale covers a parse going through
    // either one.
    QLocale::setDefault(QLocale(QLocale::German));
}

// countFromBox gives a 16-bit count or nothing; empty and blank boxes count as 0.
void RegistrationValuesTest::countFromBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("count");
    QTest::newRow("empty counts 0") << "" << true << 0;
    QTest::newRow("blanks count 0") << "   " << true << 0;
    QTest::newRow("digits with blanks") << " 12 " << true << 12;
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.51
    // is past the half and gives 3.
    QTest::newRow("half to even, down") << "2.5" << true << 2;
    QTest::newRow("half to even, up") << "3.5" << true << 4;
    QTest::newRow("above half") << "2.51" << true << 3;
    QTest::newRow("negative half") << "-2.5" << true << -2;
    QTest::newRow("largest") << "32767" << true << 32767;
    QTest::newRow("smallest") << "-32768" << true << -32768;
    // The range is checked after rounding: 32767.4 rounds to 32767 and is kept, while 32767.5
    // rounds to 32768 and is refused.
    QTest::newRow("rounds to largest") << "32767.4" << true << 32767;
    QTest::newRow("one above") << "32768" << false << 0;
    QTest::newRow("rounds above") << "32767.5" << false << 0;
    QTest::newRow("one below") << "-32769" << false << 0;
    QTest::newRow("letters") << "12a" << false << 0;
    QTest::newRow("grouped") << "1,000" << false << 0;
    QTest::newRow("decimal comma") << "2,5" << false << 0;
    // Text carrying statement syntax is refused as a whole.
    QTest::newRow("statement text") << "1); DROP TABLE MK_CHECK; --" << false << 0;
    QTest::newRow("tab inside") << "1\t2" << false << 0;
}

void RegistrationValuesTest::countFromBox()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(int, count);
    const std::optional<int> value = ::countFromBox(text);
    QCOMPARE(value.has_value(), accepted);
    if (accepted)
        QCOMPARE(*value, count);
}

// weightFromBox returns the trimmed text to write, made of digits with at most one point. A
// refused box gives no value, compared here as "".
void RegistrationValuesTest::weightFromBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");  // "" when refused
    QTest::newRow("empty is 0") << "" << "0";
    QTest::newRow("blanks are 0") << "  " << "0";
    QTest::newRow("point first as typed") << ".5" << ".5";
    QTest::newRow("zero point as typed") << "0.5" << "0.5";
    QTest::newRow("trailing zeros kept") << "1.50" << "1.50";
    QTest::newRow("point last") << "5." << "5.";
    QTest::newRow("trimmed") << " 2.25 " << "2.25";
    // A point needs a digit beside it, so "." alone is refused while ".5" and "5." pass.
    QTest::newRow("point alone") << "." << "";
    QTest::newRow("two points") << "1.2.3" << "";
    QTest::newRow("sign") << "-1" << "";
    QTest::newRow("plus") << "+1" << "";
    QTest::newRow("exponent") << "1e3" << "";
    QTest::newRow("comma") << "1,5" << "";
    QTest::newRow("statement text") << "0, 0); DELETE FROM MK_CHECK; --" << "";
    // Only ASCII digits are accepted; the fullwidth form in this row is refused.
    QTest::newRow("korean digits") << "１" << "";
}

void RegistrationValuesTest::weightFromBox()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(::weightFromBox(text).value_or(QString()), written);
}

// ownPartOfWeight subtracts the other parts of a summed weight from the entered total and writes
// the rest. A negative remainder is refused.
void RegistrationValuesTest::ownPartOfWeight_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<double>("others");
    QTest::addColumn<QString>("written");  // "" when refused
    QTest::newRow("no others: as typed") << ".5" << 0.0 << ".5";
    QTest::newRow("less the others") << "2.00" << 0.25 << "1.75";
    // 1.3 - 0.1 as doubles is 1.2000000000000002, and the expected "1.2" shows the difference is
    // written without that noise.
    QTest::newRow("no binary noise") << "1.3" << 0.1 << "1.2";
    QTest::newRow("equal to the others") << "0.50" << 0.5 << "0";
    QTest::newRow("below the others") << "0.2" << 0.5 << "";
    // 0 less 0.1 is negative, so a zero entry is refused here.
    QTest::newRow("empty below the others") << "0" << 0.1 << "";
}

void RegistrationValuesTest::ownPartOfWeight()
{
    QFETCH(QString, entered);
    QFETCH(double, others);
    QFETCH(QString, written);
    QCOMPARE(::ownPartOfWeight(entered, others).value_or(QString()), written);
}

// countBoxText and weightBoxText turn a stored column text into box text; NULL and zero both give
// an empty box.
void RegistrationValuesTest::storedValuesAsShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("weight");
    QTest::newRow("NULL") << "" << "" << "";
    QTest::newRow("zero") << "0" << "" << "";
    QTest::newRow("zero decimal") << "0.00" << "" << "";
    QTest::newRow("whole") << "3" << "3" << "3.00";
    // Count boxes show whole numbers, so 1.75 shows 2 and 0.125 rounds to 0 and shows empty.
    // Weight boxes show two decimals, so 0.125 shows 0.13.
    QTest::newRow("decimal") << "1.75" << "2" << "1.75";
    QTest::newRow("three decimals") << "0.125" << "" << "0.13";
    // A text that is not a number stays as is in a count box but leaves a weight box empty.
    QTest::newRow("not a number") << "abc" << "abc" << "";
}

void RegistrationValuesTest::storedValuesAsShown()
{
    QFETCH(QString, stored);
    QFETCH(QString, count);
    QFETCH(QString, weight);
    QCOMPARE(countBoxText(stored), count);
    QCOMPARE(weightBoxText(stored), weight);
}

QTEST_GUILESS_MAIN(RegistrationValuesTest)
#include "registration_values_test.moc"
