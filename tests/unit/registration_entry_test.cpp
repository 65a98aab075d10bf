// What a registration save reads from a panel's boxes: the value per kind it writes, the first
// box it refuses, and the total the confirmation states.
#include "registration/registration_entry.h"
#include "text/number_format.h"

#include <QtTest>

namespace {

// Fills the first boxes with the given texts and leaves the rest default-constructed. readsCounts
// expects the last kind of such a box to read "0".
BoxTexts boxes(const QStringList &texts)
{
    BoxTexts all;
    for (int k = 0; k < texts.size(); ++k)
        all[k] = texts[k];
    return all;
}

} // namespace

class RegistrationEntryTest : public QObject {
    Q_OBJECT

private slots:
    void readsCounts_data();
    void readsCounts();
    void readsWeights_data();
    void readsWeights();
};

// refusedKind is the index of the first refused box, or -1 when all are read. firstValue is the
// text written for kind 0. totalStored says whether isCountTotal accepts the total.
void RegistrationEntryTest::readsCounts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("refusedKind");
    QTest::addColumn<QString>("firstValue");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("totalStored");

    QTest::newRow("all empty") << QStringList{} << -1 << "0" << qint64(0) << true;
    // " 2.5" rounds half to even to 2 and "3.5" to 4, so the first value is "2" and the total is
    // 6.
    QTest::newRow("halves to the even count") << QStringList{" 2.5", "3.5"} << -1 << "2" << qint64(6) << true;
    // "x" at index 1 is reported; "y" after it is not.
    QTest::newRow("first refusal named") << QStringList{"1", "x", "y"} << 1 << "1" << qint64(0) << true;
    // 32768 is one past the largest 16-bit value, so box 1 is refused.
    QTest::newRow("count beyond 16 bits") << QStringList{"1", "32768"} << 1 << "1" << qint64(0) << true;
    // Each box fits in 16 bits but 32767 + 1 = 32768 does not, so the total is read while
    // isCountTotal rejects it.
    QTest::newRow("total beyond 16 bits") << QStringList{"32767", "1"} << -1 << "32767" << qint64(32768) << false;
    QTest::newRow("negative total at the edge") << QStringList{"-32768"} << -1 << "-32768" << qint64(-32768) << true;
}

void RegistrationEntryTest::readsCounts()
{
    QFETCH(QStringList, texts);
    QFETCH(int, refusedKind);
    QFETCH(QString, firstValue);
    QFETCH(qint64, total);
    QFETCH(bool, totalStored);

    const KindsRead read = readCounts(boxes(texts));
    QCOMPARE(read.refusedKind, refusedKind);
    QCOMPARE(read.values[0], firstValue);
    // These rows define no total after a refusal, so only the refusal index and the first value
    // are checked.
    if (refusedKind >= 0)
        return;
    QCOMPARE(static_cast<qint64>(read.total), total);
    QCOMPARE(isCountTotal(total), totalStored);
    QCOMPARE(read.values[kDefectKindCount - 1], QStringLiteral("0"));
}

// Weight values keep their typed text, while the total is a double compared through plainNumber.
void RegistrationEntryTest::readsWeights_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("refusedKind");
    QTest::addColumn<QString>("firstValue");
    QTest::addColumn<QString>("total");

    QTest::newRow("all empty") << QStringList{} << -1 << "0" << "0";
    // Written as typed, added up as shown: 0.1 + 0.2 is 0.3.
    QTest::newRow("as typed") << QStringList{" 0.10", "0.2"} << -1 << "0.10" << "0.3";
    // ".5" plus "5." is 0.5 + 5 = 5.5, while the written first value keeps its leading point.
    QTest::newRow("point first and last") << QStringList{".5", "5."} << -1 << ".5" << "5.5";
    // Box 0's "1" is already written when box 1 is refused.
    QTest::newRow("sign refused") << QStringList{"1", "-1"} << 1 << "1" << QString();
    // A refused box 0 leaves its value empty.
    QTest::newRow("exponent refused") << QStringList{"1e2"} << 0 << QString() << QString();
}

void RegistrationEntryTest::readsWeights()
{
    QFETCH(QStringList, texts);
    QFETCH(int, refusedKind);
    QFETCH(QString, firstValue);
    QFETCH(QString, total);

    const KindsRead read = readWeights(boxes(texts));
    QCOMPARE(read.refusedKind, refusedKind);
    QCOMPARE(read.values[0], firstValue);
    if (refusedKind < 0)
        QCOMPARE(plainNumber(read.total), total);
}

QTEST_MAIN(RegistrationEntryTest)
#include "registration_entry_test.moc"
