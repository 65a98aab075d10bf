#include "db/column_text.h"

#include <QDateTime>
#include <QTest>
#include <QVariant>

class ColumnTextTest : public QObject {
    Q_OBJECT

private slots:
    void renders_data();
    void renders();
};

void ColumnTextTest::renders_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "";
    QTest::newRow("null number") << QVariant(QMetaType::fromType<double>()) << "";
    QTest::newRow("text kept with its blanks") << QVariant(QStringLiteral(" M ")) << " M ";
    QTest::newRow("decimal text kept exactly") << QVariant(QStringLiteral("12.50")) << "12.50";
    QTest::newRow("integer") << QVariant(qlonglong(123)) << "123";
    QTest::newRow("negative integer") << QVariant(-7) << "-7";
    QTest::newRow("whole double") << QVariant(25.0) << "25";
    QTest::newRow("double shortest") << QVariant(12.5) << "12.5";
    QTest::newRow("double one tenth") << QVariant(0.1) << "0.1";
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

QTEST_GUILESS_MAIN(ColumnTextTest)
#include "db_column_text_test.moc"
