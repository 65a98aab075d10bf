// The registration's statements line for line, as the mill's other programs expect them, with
// every text value quoted safely.
#include "registration/registration_statements.h"

#include <QtTest>

namespace {

// One fixed key serves every row; its lot's single quote must appear doubled in each statement.
RegistrationKey key()
{
    return {"R261208R00001", "2026/12/08", "2026/12/10", "LOT'A", "M01", "1", "D", "01", "20510007"};
}

// Every kind is filled with rest, then kind 0 is set to first and kind 12 to "12". The 12 marks
// where the last kind lands, as G_MS = 12 and BP_MS = 12 below.
KindValues values(const char *first, const char *rest)
{
    KindValues v;
    v.fill(QString::fromLatin1(rest));
    v[0] = QString::fromLatin1(first);
    v[12] = QStringLiteral("12");
    return v;
}

// Statements separate their lines with CR LF, so splitting on it lets rows compare line by line.
QStringList lines(const QString &statement)
{
    return statement.split(QStringLiteral("\r\n"));
}

// These are the VALUES lines both inserts share, in the order of the insert's column list, with
// the lot's quote doubled.
const QStringList kInsertKeyLines = {
    "VALUES ('2026/12/08'", "        , 'M01'",        "        , '1'",  "        , 'D'",
    "        , 'R261208R00001'", "        , '2026/12/10'", "        , 'LOT''A'", "        , '01'",
    "        , '20510007'",
};

} // namespace

class RegistrationStatementsTest : public QObject {
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void noLineEndAfterTheLast();
    void quotesCannotEndALiteral();
};

// In the select conditions every line but the last ends with a blank. The update conditions have
// no trailing blanks and add LOT_NO.
void RegistrationStatementsTest::statements_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("expected");
    const QStringList conditions = {"WHERE ROLL_NUM = 'R261208R00001' ", "AND JOB_DATE = '2026/12/08' ",
                                    "AND CHECK_DATE = '2026/12/10'"};
    const QStringList updateConditions = {"WHERE ROLL_NUM = 'R261208R00001'", "AND JOB_DATE = '2026/12/08'",
                                          "AND CHECK_DATE = '2026/12/10'", "AND LOT_NO = 'LOT''A'"};

    QTest::newRow("check") << RegistrationCheckQuery(key())
                           << QStringList{"SELECT CHECKER", "FROM MK_CHECK"} + conditions;
    // The second argument picks the conditions: false gives the three select lines, true gives the
    // four update lines with the lot.
    QTest::newRow("row lock, insert") << RegistrationRowLockQuery(key(), false)
                                      << QStringList{"SELECT CHECKER", "FROM MK_CHECK WITH (UPDLOCK, HOLDLOCK)"}
                                             + conditions;
    QTest::newRow("row lock, update") << RegistrationRowLockQuery(key(), true)
                                      << QStringList{"SELECT CHECKER", "FROM MK_CHECK WITH (UPDLOCK, HOLDLOCK)"}
                                             + updateConditions;

    // The kind columns come first in kind order, and CHECKER follows on its own line.
    QTest::newRow("count load")
        << CountLoadQuery(key())
        << QStringList{"SELECT G_BS,   G_MG, G_SS, G_YD, G_HN, G_SJ, G_SP, G_OTHER, G_FLO, G_ND, G_CJ, G_OL, G_MS",
                       "       , CHECKER", "FROM MK_CHECK"}
               + conditions;

    // Values go unquoted, five per line, in three lines of 5, 5 and 3. The first value is kind 0's
    // "3", and the 13th value, 12, comes just before GETDATE().
    QTest::newRow("count insert")
        << CountInsertStatement(key(), values("3", "0"))
        << QStringList{"SET NOCOUNT ON",
                       "INSERT INTO MK_CHECK",
                       "       (JOB_DATE,     MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM",
                       "        , CHECK_DATE, LOT_NO,    IPT_CODE, CHECKER",
                       "        , G_BS,       G_MG,      G_SS,     G_YD,      G_HN",
                       "        , G_SJ,       G_SP,      G_OTHER,  G_FLO,     G_ND",
                       "        , G_CJ,       G_OL,      G_MS",
                       "        , INS_DATE,   INS_SCODE)"}
               + kInsertKeyLines
               + QStringList{"        , 3, 0, 0, 0, 0 ", "        , 0, 0, 0, 0, 0 ", "        , 0, 0, 12 ",
                             "        , GETDATE(), '20510007')"};

    // Each kind is written as column = value, with "-3" passed through as given. UP_SCODE has no
    // blank after its equals sign.
    QTest::newRow("count update")
        << CountUpdateStatement(key(), values("-3", "1"))
        << QStringList{"SET NOCOUNT ON",         "UPDATE MK_CHECK SET",   "       CHECK_DATE = '2026/12/10'",
                       "       , G_BS = -3",     "       , G_MG = 1",     "       , G_SS = 1",
                       "       , G_YD = 1",      "       , G_HN = 1",     "       , G_SJ = 1",
                       "       , G_SP = 1",      "       , G_OTHER = 1",  "       , G_FLO = 1",
                       "       , G_ND = 1",      "       , G_CJ = 1",     "       , G_OL = 1",
                       "       , G_MS = 12",     "       , UP_DATE = GETDATE()", "       , UP_SCODE ='20510007'"}
               + updateConditions;

    // Kinds read as sums count a NULL column as 0; the parts of the sums the station does not
    // write follow CHECKER.
    QTest::newRow("weight load")
        << WeightLoadQuery(key())
        << QStringList{"SELECT BY_SSBS, BY_MGG, (ISNULL(BY_SSTS, 0) + ISNULL(BY_OTHER, 0))",
                       "       , (ISNULL(BY_IP, 0) + ISNULL(BP_YARN, 0) + ISNULL(BY_IY, 0) + ISNULL(BY_YB, 0) + "
                       "ISNULL(BF_YKD, 0) + ISNULL(BF_TGMURA, 0) + ISNULL(BF_TAPEMURA, 0)) ",
                       "       , (ISNULL(BF_HN, 0) + ISNULL(BF_BG, 0))",
                       "       , BF_ODP",
                       "       , (ISNULL(BY_SP, 0) + ISNULL(BP_REPEAT, 0) + ISNULL(BP_CUT, 0) + ISNULL(BP_OTHER, 0))",
                       "       , BF_OTHER, BF_FLO, BF_ND, BF_CJ",
                       "       , BP_OL, BP_MS, CHECKER",
                       "       , ISNULL(BY_OTHER, 0)",
                       "       , (ISNULL(BY_IP, 0) + ISNULL(BP_YARN, 0) + ISNULL(BY_IY, 0) + ISNULL(BY_YB, 0) + "
                       "ISNULL(BF_TGMURA, 0) + ISNULL(BF_TAPEMURA, 0))",
                       "       , ISNULL(BF_BG, 0)",
                       "       , (ISNULL(BP_REPEAT, 0) + ISNULL(BP_CUT, 0) + ISNULL(BP_OTHER, 0))",
                       "FROM MK_CHECK",
                       "WHERE ROLL_NUM = 'R261208R00001'",
                       "AND JOB_DATE = '2026/12/08'",
                       "AND CHECK_DATE = '2026/12/10'"};

    // The 13 kind columns precede INS_DATE, and ".5" is written as given. The last kind's 12
    // shares its line with GETDATE().
    QTest::newRow("weight insert")
        << WeightInsertStatement(key(), values(".5", "0"))
        << QStringList{"SET NOCOUNT ON",
                       "INSERT INTO MK_CHECK",
                       "       (JOB_DATE,     MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM",
                       "        , CHECK_DATE, LOT_NO,    IPT_CODE, CHECKER",
                       "        , BY_SSBS, BY_MGG, BY_SSTS, BF_YKD, BF_HN, BF_ODP, BY_SP, BF_OTHER, BF_FLO",
                       "        , BF_ND, BF_CJ, BP_OL, BP_MS, INS_DATE, INS_SCODE)"}
               + kInsertKeyLines
               + QStringList{"        , .5, 0, 0, 0, 0 ", "        , 0, 0, 0, 0, 0 ", "        , 0, 0 ",
                             "        , 12, GETDATE(), '20510007')"};

    // Unlike the count update, the weight update also sets CHECKER.
    QTest::newRow("weight update")
        << WeightUpdateStatement(key(), values("0.5", "0"))
        << QStringList{"SET NOCOUNT ON",          "UPDATE MK_CHECK SET",     "       CHECK_DATE = '2026/12/10'",
                       "       , CHECKER = '20510007'",
                       "       , BY_SSBS = 0.5",  "       , BY_MGG = 0",     "       , BY_SSTS = 0",
                       "       , BF_YKD = 0",     "       , BF_HN = 0",      "       , BF_ODP = 0",
                       "       , BY_SP = 0",      "       , BF_OTHER = 0",   "       , BF_FLO = 0",
                       "       , BF_ND = 0",      "       , BF_CJ = 0",      "       , BP_OL = 0",
                       "       , BP_MS = 12",     "       , UP_DATE = GETDATE()", "       , UP_SCODE ='20510007'"}
               + updateConditions;

    // The count status statement keeps SET NOCOUNT ON on the UPDATE line, and the weight one has
    // none. Both end the WHERE line with a blank.
    QTest::newRow("count status") << CountStatusStatement("R261208R00001")
                                  << QStringList{"SET NOCOUNT ON UPDATE MK_DAYMAKE SET", "       CHK_STATUS = 'Y'",
                                                 "WHERE ROLL_NUM = 'R261208R00001' "};
    QTest::newRow("weight status") << WeightStatusStatement("R261208R00001")
                                   << QStringList{"UPDATE MK_DAYMAKE SET", "       CHK_STATUS = 'Y'",
                                                  "WHERE ROLL_NUM = 'R261208R00001' "};
}

void RegistrationStatementsTest::statements()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, expected);
    QCOMPARE(lines(statement), expected);
}

// Three statement forms are checked to end with neither CR nor LF.
void RegistrationStatementsTest::noLineEndAfterTheLast()
{
    for (const QString &statement : {CountInsertStatement(key(), values("0", "0")), WeightLoadQuery(key()),
                                     CountStatusStatement("X")})
        QVERIFY(!statement.endsWith(QLatin1Char('\n')) && !statement.endsWith(QLatin1Char('\r')));
}

// Every key field holds quotes or statement text, and each must stay inside its own literal.
void RegistrationStatementsTest::quotesCannotEndALiteral()
{
    RegistrationKey odd = {"A'; DELETE FROM MK_CHECK; --", "'", "''", "L'", "M'", "1'", "D'", "0'", "K'"};
    const QString insert = CountInsertStatement(odd, values("0", "0"));
    // Doubling the roll's quote keeps the whole text as one literal.
    QVERIFY(insert.contains("'A''; DELETE FROM MK_CHECK; --'"));
    for (const QString &line : lines(insert)) {
        // Every quote of a value is doubled, so each line holds an even number of quotes.
        QVERIFY2(line.count(QLatin1Char('\'')) % 2 == 0, qPrintable(line));
    }
    // WeightStatusStatement takes a bare roll number and quotes it the same way.
    QVERIFY(WeightStatusStatement(odd.rollNumber).contains("WHERE ROLL_NUM = 'A''; DELETE FROM MK_CHECK; --' "));
}

// Nothing here uses widgets, so QTEST_GUILESS_MAIN is enough.
QTEST_GUILESS_MAIN(RegistrationStatementsTest)
#include "registration_statements_test.moc"
