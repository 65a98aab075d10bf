// The display patterns and plain sums shared by the roll card, the keypad totals and the
// registration panels.
#include "text/number_format.h"

#include <QtTest>

// Each _data slot fills a table of rows, and the slot of the same name runs once per row, reading
// that row's columns with QFETCH.
class NumberFormatTest : public QObject {
    Q_OBJECT

private slots:
    void formatsWithAPattern_data();
    void formatsWithAPattern();
    void writesPlainNumbers_data();
    void writesPlainNumbers();
    void sumsBeyondTheLargestNumberShowNothing();
    void readsWholeTextsAsNumbers_data();
    void readsWholeTextsAsNumbers();
    void ignoresTheMachineLocale();
};

// Rows pair a stored text and a pattern with the text expected on screen. A text that does not
// read wholly as one number comes back unchanged, as the "abc", "1,234" and "12kg" rows show.
void NumberFormatTest::formatsWithAPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("shown");

    QTest::newRow("two decimals added") << "12.5" << "#0.00" << "12.50";
    QTest::newRow("zero") << "0" << "#0.00" << "0.00";
    QTest::newRow("integer digit before the point") << ".5" << "#0.00" << "0.50";
    QTest::newRow("no grouping") << "1234567.891" << "#0.00" << "1234567.89";
    // As a double, 2.675 lies just below 2.675, so rounding the double would give 2.67. Expecting
    // 2.68 requires rounding the decimal digits as written.
    QTest::newRow("half rounds up as written") << "2.675" << "#0.00" << "2.68";
    // Carry example: the third decimal 5 rounds 99.99 up to 100.00, so the integer part gains a
    // digit.
    QTest::newRow("carry through nines") << "99.995" << "#0.00" << "100.00";
    QTest::newRow("negative") << "-3.1" << "#0.00" << "-3.10";
    // -0.001 rounds to zero at two decimals, and the expected text carries no minus sign.
    QTest::newRow("negative rounding to zero has no sign") << "-0.001" << "#0.00" << "0.00";
    QTest::newRow("leading zeros dropped") << "007.1" << "#0.00" << "7.10";
    QTest::newRow("blanks around a number") << " 12.5 " << "#0.00" << "12.50";
    // An exponent form still reads as a number: 1.5e-05 is 0.000015, which shows as 0.00.
    QTest::newRow("exponent from a float column") << "1.5e-05" << "#0.00" << "0.00";
    QTest::newRow("whole") << "17" << "#0" << "17";
    QTest::newRow("whole from decimals rounds half up") << "2.5" << "#0" << "3";
    QTest::newRow("whole below a half") << "0.49" << "#0" << "0";
    QTest::newRow("not a number stays") << "abc" << "#0.00" << "abc";
    QTest::newRow("empty stays empty") << "" << "#0.00" << "";
    QTest::newRow("two points is not a number") << "1.2.3" << "#0.00" << "1.2.3";
    QTest::newRow("grouped text is not a number") << "1,234" << "#0" << "1,234";
    QTest::newRow("number with a unit is not a number") << "12kg" << "#0.00" << "12kg";
    QTest::newRow("infinity is not a number") << "inf" << "#0.00" << "inf";
    // Beyond 15 integer digits the value is shown as the database holds it.
    QTest::newRow("largest numbers as held") << " 1e308" << "#0.00" << "1e308";
    // The held text is returned trimmed, since " 1e308" above loses its leading blank. Otherwise
    // it keeps its own spelling, such as "-1.0e+308".
    QTest::newRow("largest negative as held") << "-1.0e+308" << "#0.00" << "-1.0e+308";
    QTest::newRow("large float as held") << "1.23e29" << "#0" << "1.23e29";
    // Fifteen integer digits is still formatted, with the pattern's two decimals added.
    QTest::newRow("fifteen integer digits still shown") << "999999999999999" << "#0.00" << "999999999999999.00";
}

void NumberFormatTest::formatsWithAPattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, shown);
    QCOMPARE(formatNumber(text, pattern), shown);
}

// plainNumber writes a double with no exponent and no trailing zeros.
void NumberFormatTest::writesPlainNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");

    QTest::newRow("no trailing zeros") << 2.5 << "2.5";
    QTest::newRow("whole") << 20.0 << "20";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    // As a double, 0.1 + 0.2 is 0.30000000000000004. The expected "0.3" matches writing at most 15
    // significant digits, the count the "fifteen digits kept" row preserves.
    QTest::newRow("binary noise of a sum") << (0.1 + 0.2) << "0.3";
    QTest::newRow("small without exponent") << 0.00001 << "0.00001";
    QTest::newRow("large without exponent") << 1e20 << "100000000000000000000";
    QTest::newRow("fifteen digits kept") << 123456.789012345 << "123456.789012345";
    // The double nearest 1.23e29 is not exactly 123 followed by 27 zeros. The expected text keeps
    // only the leading significant digits and pads the rest with zeros.
    QTest::newRow("no digits the value does not have") << 1.23e29 << "123000000000000000000000000000";
    QTest::newRow("negative small") << -0.000125 << "-0.000125";
}

void NumberFormatTest::writesPlainNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, plain);
    QCOMPARE(plainNumber(value), plain);
}

// This calls the double overload of formatNumber: a value past the double range gives an empty
// string.
void NumberFormatTest::sumsBeyondTheLargestNumberShowNothing()
{
    // 1e308 - (-1e308) is 2e308, beyond the largest double of about 1.8e308, so the sum overflows
    // to infinity.
    QCOMPARE(formatNumber(1e308 - (-1e308), u"#0.00"), QString());
    // -1e308 * 10 overflows to negative infinity in the same way.
    QCOMPARE(formatNumber(-1e308 * 10, u"#0"), QString());
    // The text overload keeps "1.23e29" as held, but a double of that size is written out in full
    // with the pattern's decimals.
    QCOMPARE(formatNumber(1.23e29, u"#0.00"), QStringLiteral("123000000000000000000000000000.00"));
}

// numberFromText accepts a text only when the whole of it is one number with a decimal point.
void NumberFormatTest::readsWholeTextsAsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    QTest::newRow("decimal") << "7.55" << true << 7.55;
    // "0." with nothing after the point still reads as 0.
    QTest::newRow("point first") << "0." << true << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("letters after digits") << "12A" << false << 0.0;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    // A comma is never taken as the decimal separator, so "7,5" is refused outright.
    QTest::newRow("comma decimal") << "7,5" << false << 0.0;
}

void NumberFormatTest::readsWholeTextsAsNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // has_value() says whether the text was read; the value itself is compared only for rows
    // expecting a number.
    const std::optional<double> read = numberFromText(text);
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*read, value);
}

// setDefault changes process-wide state, so the saved locale is restored before any QCOMPARE. A
// failing QCOMPARE returns from the slot and would otherwise leave German as the default.
void NumberFormatTest::ignoresTheMachineLocale()
{
    // A German station writes "12,50" by default; the card must not.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString shown = formatNumber(QStringLiteral("1234.5"), u"#0.00");
    const std::optional<double> read = numberFromText(QStringLiteral("7.5"));
    QLocale::setDefault(saved);
    QCOMPARE(shown, QStringLiteral("1234.50"));
    QCOMPARE(read.value_or(0), 7.5);
}

// QTEST_APPLESS_MAIN creates no application object, and these formatting calls do not need one.
QTEST_APPLESS_MAIN(NumberFormatTest)
#include "number_format_test.moc"
