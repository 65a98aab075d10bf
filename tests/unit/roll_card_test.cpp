// The roll card without a window: what a lookup's row becomes, the weight the defect weights are
// held to, and what the reset leaves.
#include "lookup/roll_card.h"
#include "lookup/roll_lookup_query.h"

#include <QtTest>

namespace {

RollRow row(const QString &weight, const QString &badKg)
{
    RollRow r;
    r.SNAME = QStringLiteral("HANSOLL <VN>");
    r.LOT_NO = QStringLiteral(" LOT-7 ");
    r.JOB_DATE = QStringLiteral("2026/12/10");
    r.WEIGHT = weight;
    r.BAD_KG = badKg;
    r.CHK_STATUS = QStringLiteral(" Y ");
    r.MACH_CODE = QStringLiteral("M01");
    r.ORD_SERL = QStringLiteral("1");
    r.DAY_GUBUN = QStringLiteral("D");
    r.G_TOT = QStringLiteral("11");
    return r;
}

} // namespace

class RollCardTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheRowAsRead();
    void holdsDefectsToTheShownWeight_data();
    void holdsDefectsToTheShownWeight();
    void resetKeepsTheKeys();
};

void RollCardTest::keepsTheRowAsRead()
{
    const RollCard card = RollCard::fromRow(row(QStringLiteral("20.3"), QStringLiteral("1.25")), QStringLiteral("R1"),
                                            QStringLiteral("20510007"));
    QCOMPARE(card.key, (RollKey{"2026/12/10", "M01", "1", "D", "R1"}));
    QCOMPARE(card.LOT_NO, QStringLiteral(" LOT-7 "));  // trimmed by the statements that use it, not here
    QCOMPARE(card.CHECKER, QStringLiteral("20510007"));
    QCOMPARE(card.RollCheckStatus, QStringLiteral("Y"));
    QCOMPARE(card.WEIGHT, QStringLiteral("20.3"));
    QCOMPARE(card.weightText(), QStringLiteral("20.30"));
    QCOMPARE(card.netWeightText(), QStringLiteral("19.05"));
    QCOMPARE(card.pieceCountText(), QStringLiteral("11"));
}

void RollCardTest::holdsDefectsToTheShownWeight_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<double>("shown");
    QTest::newRow("two decimals") << "20.5" << 20.5;
    // The inspector reads 8.13 on the card, and that is the limit.
    QTest::newRow("rounded to what the card shows") << "8.125" << 8.13;
    QTest::newRow("NULL") << "" << 0.0;
    QTest::newRow("no number") << "n/a" << 0.0;
}

void RollCardTest::holdsDefectsToTheShownWeight()
{
    QFETCH(QString, weight);
    QFETCH(double, shown);
    const RollCard card = RollCard::fromRow(row(weight, QStringLiteral("0")), QStringLiteral("R1"), QString());
    QCOMPARE(card.shownWeight(), shown);
}

void RollCardTest::resetKeepsTheKeys()
{
    RollCard card = RollCard::fromRow(row(QStringLiteral("20.3"), QStringLiteral("1.25")), QStringLiteral("R1"),
                                      QStringLiteral("20510007"));
    card.clearSummary();
    QCOMPARE(card.SNAME, QString());
    QCOMPARE(card.LOT_NO, QString());
    QCOMPARE(card.key.JOB_DATE, QString());
    QCOMPARE(card.shownWeight(), 0.0);
    QCOMPARE(card.key.ROLL_NUM, QStringLiteral("R1"));
    QCOMPARE(card.key.MACH_CODE, QStringLiteral("M01"));
    QCOMPARE(card.CHECKER, QStringLiteral("20510007"));
    QCOMPARE(card.RollCheckStatus, QStringLiteral("Y"));
}

QTEST_MAIN(RollCardTest)
#include "roll_card_test.moc"
