/*
 * Table-driven tests of columnText and weightText, which turn a database value held in a QVariant
 * into display text. renders covers typed nulls giving empty text, strings kept with their blanks,
 * integers, doubles in their shortest form so that binary noise disappears, and dates laid out
 * down to milliseconds. weights covers two decimal places, trimmed numeric text, non-numbers kept
 * as they are, and magnitudes past 15 integer digits kept in exponent form.
 */
#include "db/column_text.h"

#include <QDateTime>
#include <QTest>
#include <QVariant>

class ColumnTextTest : public QObject {
    Q_OBJECT

private slots:
    void renders_data();
    void renders();
    void weights_data();
    void weights();
};

void ColumnTextTest::renders_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // A typed but null QVariant, as a null column gives, not an invalid one.
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "";
    QTest::newRow("null number") << QVariant(QMetaType::fromType<double>()) << "";
    QTest::newRow("text kept with its blanks") << QVariant(QStringLiteral(" M ")) << " M ";
    QTest::newRow("decimal text kept exactly") << QVariant(QStringLiteral("12.50")) << "12.50";
    QTest::newRow("integer") << QVariant(qlonglong(123)) << "123";
    QTest::newRow("negative integer") << QVariant(-7) << "-7";
    QTest::newRow("whole double") << QVariant(25.0) << "25";
    QTest::newRow("double shortest") << QVariant(12.5) << "12.5";
    QTest::newRow("double one tenth") << QVariant(0.1) << "0.1";
    // The double sum is 0.30000000000000004; the shortest text that reads back to the same value
    // is "0.3".
    QTest::newRow("sum with binary noise") << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("difference with binary noise") << QVariant(23.45 - 0.35) << "23.1";
    QTest::newRow("negative double") << QVariant(-0.25) << "-0.25";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 12, 10), QTime(5, 59, 1, 7)))
                               << "2026-12-10 05:59:01.007";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 2)) << "2026-01-02";
}

void ColumnTextTest::renders()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(columnText(value), expected);
}

// Weights read as the server's decimals with two places, except where that would show digits the
// value does not have.
void ColumnTextTest::weights_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << "";
    QTest::newRow("double to two places") << QVariant(23.5) << "23.50";
    QTest::newRow("sum with binary noise") << QVariant(0.1 + 0.2) << "0.30";
    QTest::newRow("text number") << QVariant(QStringLiteral(" 8.3")) << "8.30";
    QTest::newRow("not a number kept") << QVariant(QStringLiteral("abc")) << "abc";
    // Fifteen integer digits still fit the two-place form; 1.23e29 would show digits a double does
    // not hold, so it keeps the exponent.
    QTest::newRow("15 integer digits") << QVariant(999999999999999.0) << "999999999999999.00";
    QTest::newRow("past 15 integer digits as held") << QVariant(1.23e29) << "1.23e+29";
    QTest::newRow("largest negative as held") << QVariant(-1e308) << "-1e+308";
}

void ColumnTextTest::weights()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(weightText(value), expected);
}

QTEST_GUILESS_MAIN(ColumnTextTest)
#include "db_column_text_test.moc"
