// The merge panel's values without a window: what a merge writes comes from the rolls the
// lookups read and accepted, the net weight exactly as read.
#include "merge/merge_pair.h"
#include "merge/merge_statements.h"

#include <QtTest>

namespace {

MergeRollRow roll(const QString &realKg, const QString &tgCode = QStringLiteral("SJ"))
{
    MergeRollRow row;
    row.SNAME = QStringLiteral("HANSOLL");
    row.WEIGHT = QStringLiteral("24");
    row.BAD_KG = QStringLiteral("0.5");
    row.REAL_KG = realKg;
    row.YARN_GUBUN = QStringLiteral("CVC");
    row.TG_CODE = tgCode;
    row.TF_CODE = QStringLiteral("30S");
    row.TFS_CODE = QStringLiteral("170");
    return row;
}

} // namespace

class MergePairTest : public QObject {
    Q_OBJECT

private slots:
    void carriesTheNetWeightAsRead_data();
    void carriesTheNetWeightAsRead();
    void mergesOnlyTheAcceptedRolls_data();
    void mergesOnlyTheAcceptedRolls();
    void comparesTheCodesOfWhatIsShown();
    void clearsAsThePanelDoes();
    void findsTheJoinedPairInEitherOrder();
};

void MergePairTest::carriesTheNetWeightAsRead_data()
{
    QTest::addColumn<QString>("realKg");
    QTest::newRow("two decimals stay two") << "23.50";
    QTest::newRow("more decimals than the card shows") << "7.125";
    QTest::newRow("whole") << "8";
    QTest::newRow("no number: stays what it is, for the refusal") << "";
}

void MergePairTest::carriesTheNetWeightAsRead()
{
    QFETCH(QString, realKg);
    MergePair pair;
    pair.show(kBaseSide, roll(QStringLiteral("19.5")));
    pair.show(kMergedSide, roll(realKg));
    QCOMPARE(pair.netWeight(), realKg);
    QVERIFY(mergeBaseRollStatement(pair.netWeight(), QStringLiteral("R2"), QStringLiteral("R1"))
                .contains(QStringLiteral("ADD_KG = '%1'").arg(realKg)));
    // The totals add what both sides show.
    QCOMPARE(pair.totalText(&MergeRollRow::WEIGHT), QStringLiteral("48"));
}

void MergePairTest::mergesOnlyTheAcceptedRolls_data()
{
    QTest::addColumn<QString>("baseAccepted");   // "" for a side its lookup did not accept
    QTest::addColumn<QString>("mergedAccepted");
    QTest::addColumn<QString>("baseBox");        // the boxes when the merge is asked for
    QTest::addColumn<QString>("mergedBox");
    QTest::addColumn<bool>("mayMerge");

    QTest::newRow("both accepted, boxes unchanged") << "R1" << "R2" << "R1" << "R2" << true;
    QTest::newRow("blanks and case around the same numbers") << "R1 " << "R2" << " r1" << "R2  " << true;
    QTest::newRow("merged side refused") << "R1" << "" << "R1" << "R2" << false;
    QTest::newRow("box edited since its lookup") << "R1" << "R2" << "R1" << "R3" << false;
    QTest::newRow("one roll on both sides") << "R1" << "R1 " << "R1" << "R1 " << false;
}

void MergePairTest::mergesOnlyTheAcceptedRolls()
{
    QFETCH(QString, baseAccepted);
    QFETCH(QString, mergedAccepted);
    QFETCH(QString, baseBox);
    QFETCH(QString, mergedBox);
    QFETCH(bool, mayMerge);

    MergePair pair;
    if (!baseAccepted.isEmpty())
        pair.accept(kBaseSide, baseAccepted);
    if (!mergedAccepted.isEmpty())
        pair.accept(kMergedSide, mergedAccepted);
    QCOMPARE(pair.mayMerge(baseBox, mergedBox), mayMerge);
    // The notes are the box texts the lookups accepted.
    QCOMPARE(pair.sides[kMergedSide].acceptedText, mergedAccepted);

    pair.forgetAccepted();
    QVERIFY(!pair.mayMerge(baseBox, mergedBox));
}

void MergePairTest::comparesTheCodesOfWhatIsShown()
{
    MergePair pair;
    QVERIFY(pair.compatible());
    pair.show(kBaseSide, roll(QStringLiteral("19.5")));
    pair.show(kMergedSide, roll(QStringLiteral("23.5")));
    QVERIFY(pair.compatible());
    // A refused roll is shown too, and it is what the buttons compare against.
    pair.show(kMergedSide, roll(QStringLiteral("23.5"), QStringLiteral("PK")));
    QVERIFY(!pair.compatible());
}

void MergePairTest::clearsAsThePanelDoes()
{
    MergePair pair;
    pair.show(kBaseSide, roll(QStringLiteral("19.5")));
    pair.show(kMergedSide, roll(QStringLiteral("23.5")));
    pair.accept(kBaseSide, QStringLiteral("R1"));

    // The panel's reset: texts and weights go, the hidden codes stay for the next lookup.
    pair.clearValues(kMergedSide);
    QCOMPARE(pair.sides[kMergedSide].shown.SNAME, QString());
    QCOMPARE(pair.netWeight(), QStringLiteral("0"));
    QCOMPARE(pair.totalText(&MergeRollRow::REAL_KG), QStringLiteral("19.5"));
    QVERIFY(pair.compatible());
    QCOMPARE(pair.sides[kBaseSide].acceptedRoll, QStringLiteral("R1"));

    // A side's cancel: the codes and the acceptance go with it.
    pair.clearSide(kBaseSide);
    QCOMPARE(pair.sides[kBaseSide].shown.YARN_GUBUN, QString());
    QCOMPARE(pair.sides[kBaseSide].acceptedRoll, QString());
    QVERIFY(!pair.compatible());
}

void MergePairTest::findsTheJoinedPairInEitherOrder()
{
    MergePair pair;
    QVERIFY(!pair.joinedOnView(QStringLiteral("R1"), QStringLiteral("R2")));
    pair.joined = JoinedPair{QStringLiteral("R1"), QStringLiteral("R2")};
    QVERIFY(pair.joinedOnView(QStringLiteral("r1 "), QStringLiteral("R2")));
    QVERIFY(pair.joinedOnView(QStringLiteral("R2"), QStringLiteral("R1")));
    QVERIFY(!pair.joinedOnView(QStringLiteral("R1"), QStringLiteral("R3")));
}

QTEST_MAIN(MergePairTest)
#include "merge_pair_test.moc"
