// How the merge panel reads a roll's merge state and its weights, at the edges of each rule.
#include "merge/merge_rules.h"

#include <QtTest>

class MergeRulesTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheMergeState_data();
    void readsTheMergeState();
    void roundsTheAddedWeight_data();
    void roundsTheAddedWeight();
    void addsUpTotals_data();
    void addsUpTotals();
    void storesOnlyPlainWeights_data();
    void storesOnlyPlainWeights();
    void writesTrimmedUpperCaseNumbers();
};

// Each row gives CHK_STATUS, ADD_KG and NOTE as text and whether isMergedRoll should call the roll
// merged. The rows treat four signs as merged: a status that reads as M, an added weight that
// rounds to a non-zero whole, an added weight that is no number, and a non-empty note. Any one of
// them is enough.
void MergeRulesTest::readsTheMergeState_data()
{
    QTest::addColumn<QString>("chkStatus");
    QTest::addColumn<QString>("addKg");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("merged");

    QTest::newRow("fresh roll") << "N"
                                << "0"
                                << "" << false;
    QTest::newRow("inspected roll, NULL weight and note") << "Y"
                                                          << ""
                                                          << "" << false;
    QTest::newRow("marked merged") << "M"
                                   << "0"
                                   << "" << true;
    // As the server compares it: case and trailing blanks do not count, a leading blank does.
    QTest::newRow("lower-case m, as the server reads it") << "m"
                                                          << "0"
                                                          << "" << true;
    QTest::newRow("M with trailing blanks") << "M  "
                                            << "0"
                                            << "" << true;
    QTest::newRow("M behind a blank is another code") << " M"
                                                      << "0"
                                                      << "" << false;
    // A base roll keeps CHK_STATUS "Y", so only its weight and note can mark it merged. Here both
    // do.
    QTest::newRow("base roll of a merge") << "Y"
                                          << "8"
                                          << "R261210M00010" << true;
    // This row and the next share the weight 0.3, which rounds to 0. Only the note differs, so the
    // note alone decides.
    QTest::newRow("0.3 with a partner") << "N"
                                        << "0.3"
                                        << "R261210M00007" << true;
    QTest::newRow("0.3 alone rounds to 0") << "N"
                                           << "0.3"
                                           << "" << false;
    // Rounding goes half to even: 0.5 gives 0, so the roll is free, while 0.51 gives 1 and the
    // roll counts as merged.
    QTest::newRow("a half rounds to the even 0") << "N"
                                                 << "0.5"
                                                 << "" << false;
    QTest::newRow("just above a half") << "N"
                                       << "0.51"
                                       << "" << true;
    // -0.5 rounds to the even 0 as well, so a small negative weight does not mark a roll either.
    QTest::newRow("a negative half rounds to 0") << "N"
                                                 << "-0.5"
                                                 << "" << false;
    QTest::newRow("whole weight") << "N"
                                  << "1"
                                  << "" << true;
    // Blanks are trimmed before the weight is read, and an empty weight reads as 0.
    QTest::newRow("blank weight counts 0") << "N"
                                           << "  "
                                           << "" << false;
    // Text that does not parse as a number, "8kg" included, makes the roll count as merged rather
    // than free.
    QTest::newRow("weight that is not a number") << "N"
                                                 << "abc"
                                                 << "" << true;
    QTest::newRow("weight with a unit is not a number") << "N"
                                                        << "8kg"
                                                        << "" << true;
    QTest::newRow("a note alone") << "N"
                                  << "0"
                                  << "R261210M00001" << true;
    // The note is not trimmed: a single blank is a note, unlike the weight's blanks above.
    QTest::newRow("a note of blanks is not empty") << "N"
                                                   << "0"
                                                   << " " << true;
}

void MergeRulesTest::readsTheMergeState()
{
    QFETCH(QString, chkStatus);
    QFETCH(QString, addKg);
    QFETCH(QString, note);
    QFETCH(bool, merged);
    QCOMPARE(isMergedRoll(chkStatus, addKg, note), merged);
}

void MergeRulesTest::roundsTheAddedWeight_data()
{
    QTest::addColumn<QString>("addKg");
    QTest::addColumn<double>("whole");

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("1.5 to the even 2") << "1.5" << 2.0;
    QTest::newRow("2.5 to the even 2") << "2.5" << 2.0;
    QTest::newRow("2.5001 up") << "2.5001" << 3.0;
    QTest::newRow("-1.5 to the even -2") << "-1.5" << -2.0;
    QTest::newRow("decimal text from the server") << "23.50" << 24.0;
    QTest::newRow("blanks around") << " 8 " << 8.0;
}

// Every row expects a value. After each row, "1,5" must give none, so a comma is never read as a
// decimal point.
void MergeRulesTest::roundsTheAddedWeight()
{
    QFETCH(QString, addKg);
    QFETCH(double, whole);
    const std::optional<double> read = wholeAddKg(addKg);
    QVERIFY(read);
    QCOMPARE(*read, whole);
    QVERIFY(!wholeAddKg(QStringLiteral("1,5")));
}

void MergeRulesTest::addsUpTotals_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<QString>("total");

    QTest::newRow("decimal noise") << "12.3"
                                   << "4.1"
                                   << "16.4";
    QTest::newRow("empty right side") << "19.5"
                                      << "0"
                                      << "19.5";
    QTest::newRow("whole sum") << "19.5"
                               << "0.5"
                               << "20";
    QTest::newRow("server decimals") << "20.00"
                                     << "8.30"
                                     << "28.3";
    QTest::newRow("no weight on one side") << "19.5"
                                           << ""
                                           << "";
    QTest::newRow("not a number") << "abc"
                                  << "1"
                                  << "";
}

void MergeRulesTest::addsUpTotals()
{
    QFETCH(QString, base);
    QFETCH(QString, merged);
    QFETCH(QString, total);
    QCOMPARE(mergeTotalText(base, merged), total);
}

// isStorableWeight accepts a plain decimal with an optional minus. It refuses empty text, blanks,
// exponents, grouping commas, a trailing point and quotes. The weight is written between quotes in
// the merge statement (ADD_KG = '23.5').
void MergeRulesTest::storesOnlyPlainWeights_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("storable");

    QTest::newRow("decimal") << "23.5" << true;
    QTest::newRow("whole") << "8" << true;
    QTest::newRow("negative") << "-0.25" << true;
    QTest::newRow("empty: no weights") << "" << false;
    QTest::newRow("text") << "abc" << false;
    QTest::newRow("blanks around") << " 23.5" << false;
    QTest::newRow("exponent") << "1e3" << false;
    QTest::newRow("grouped") << "1,234.5" << false;
    QTest::newRow("bare point") << "23." << false;
    QTest::newRow("quote") << "2'3" << false;
}

void MergeRulesTest::storesOnlyPlainWeights()
{
    QFETCH(QString, caption);
    QFETCH(bool, storable);
    QCOMPARE(isStorableWeight(caption), storable);
}

// statementRollNumber removes spaces at both ends and upper-cases what remains.
void MergeRulesTest::writesTrimmedUpperCaseNumbers()
{
    QCOMPARE(statementRollNumber(QStringLiteral(" r261210m00001  ")), QStringLiteral("R261210M00001"));
    // Blanks only; a tab typed into the box stays part of the number.
    QCOMPARE(statementRollNumber(QStringLiteral("s2\t ")), QStringLiteral("S2\t"));
}

// No QApplication is created: these rules work on text alone.
QTEST_APPLESS_MAIN(MergeRulesTest)
#include "merge_rules_test.moc"
