// The roll lookup statement on the embedded database: it must select exactly what the plain
// form that groups the whole of MK_CHECK selects, while reading only the roll's own rows, and a
// roll number can never change it.
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/embedded_schema.h"
#include "db/sql_text.h"
#include "lookup/roll_lookup_query.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The straightforward statement: every roll's total is worked out, then joined.
QString groupAllStatement(const QString &roll)
{
    return QStringList{
        "SELECT F.SNAME, C.STYLE_NO, D.WS_NAME, E.GUBUN_NAME, A.LOT_NO",
        ", A.JOB_DATE, G.MACH_NAME, A.WEIGHT, B.CHIM_SU, A.CHULHA_STATUS",
        ", A.CHK_STATUS, A.BAD_KG",
        ", A.MACH_CODE, A.ORD_SERL, A.DAY_GUBUN, ISNULL(H.G_TOT, 0)",
        "FROM MK_DAYMAKE A",
        "LEFT OUTER JOIN MK_DAY_ORDER B",
        "ON A.JOB_DATE = B.ORDER_DATE AND A.MACH_CODE = B.MACH_CODE",
        "AND A.ORD_SERL = B.ORD_SERL AND A.DAY_GUBUN = B.DAY_GUBUN",
        "LEFT OUTER JOIN MK_JSTYLE C ON B.COM_CODE = C.COM_CODE AND B.PO_NO = C.PO_NO",
        "LEFT OUTER JOIN MK_WORKSHEET D ON B.COM_CODE = D.COM_CODE AND B.PO_NO = D.PO_NO",
        "AND B.WS_SERL = D.WS_SERL",
        "LEFT OUTER JOIN MK_WS_PATTERN E ON B.COM_CODE = E.COM_CODE AND B.PO_NO = E.PO_NO",
        "AND B.WS_SERL = E.WS_SERL AND B.NAME_NO = E.NAME_NO",
        "LEFT OUTER JOIN TSL15 F ON B.COM_CODE = F.CODE",
        "LEFT OUTER JOIN MK_MACHINE G ON A.MACH_CODE = G.MACH_CODE",
        "LEFT OUTER JOIN (SELECT HH.ROLL_NUM",
        ", SUM(ISNULL(G_BS, 0) + ISNULL(G_MG, 0) + ISNULL(G_SS, 0)",
        "+ ISNULL(G_YD, 0) + ISNULL(G_HN, 0) + ISNULL(G_SJ, 0)",
        "+ ISNULL(G_SP + G_SB, 0) + ISNULL(G_OTHER, 0)",
        "+ ISNULL(G_FLO, 0) + ISNULL(G_ND, 0) + ISNULL(G_CJ, 0)",
        "+ ISNULL(G_OL, 0) + ISNULL(G_MS, 0) ) AS G_TOT",
        "FROM MK_CHECK HH",
        "GROUP BY HH.ROLL_NUM) H ON A.ROLL_NUM = H.ROLL_NUM",
        "WHERE A.ROLL_NUM = '" + sqlText(roll) + "' ",
    }
        .join("\r\n");
}

// Rolls with and without descriptions, inspected on several dates, with NULL counts, with a
// second production row, and rolls whose numbers differ only in case or blanks.
const char *const kFixture[] = {
    "INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) VALUES ('M01', '1호기', 'Y', '01')",
    "INSERT INTO TSL15 (CODE, SNAME) VALUES ('C01', 'HANSOLL')",
    "INSERT INTO MK_DAY_ORDER (ORDER_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, COM_CODE, PO_NO, WS_SERL, NAME_NO, CHIM_SU)"
    " VALUES ('2026/12/10', 'M01', '1', 'D', 'C01', 'PO1', '1', '1', '2280')",
    "INSERT INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO) VALUES ('C01', 'PO1', 'ST-100')",
    "INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME) VALUES ('C01', 'PO1', '1', 'JERSEY 30S')",
    "INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, GUBUN_NAME) VALUES ('C01', 'PO1', '1', '1', 'NAVY')",
    "INSERT INTO MK_DAYMAKE (ROLL_NUM, JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, WEIGHT, BAD_KG, CHULHA_STATUS, CHK_STATUS) VALUES"
    " ('R1', '2026/12/10', 'M01', '1', 'D', 'L1', 20.3, 1.25, 'N', 'Y'),"
    " ('R2', '2026/12/10', 'M01', '1', 'D', 'L2', 12.5, 0, 'N', 'N'),"
    " ('R3', '2026/12/11', 'M09', '2', 'N', 'L3', NULL, NULL, NULL, NULL),"
    " ('R4', '2026/12/10', 'M01', '1', 'D', 'L4', 18, 0, 'N', 'N'),"
    " ('R4', '2026/12/12', 'M01', '3', 'N', 'L4B', 19, 0, 'N', 'N'),"
    " ('r1', '2026/12/10', 'M01', '1', 'D', 'L5', 5, 0, 'N', 'N'),"
    " ('O''NEIL', '2026/12/10', 'M01', '1', 'D', 'L6', 7, 0, 'N', 'N')",
    // R1: two dates; one row has G_SP NULL, so G_SP + G_SB counts 0 there.
    "INSERT INTO MK_CHECK (ROLL_NUM, CHECK_DATE, G_BS, G_MG, G_SS, G_YD, G_HN, G_SJ, G_SP, G_OTHER, G_FLO, G_ND, G_CJ, G_OL, G_MS, G_SB) VALUES"
    " ('R1', '2026/12/10', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 100),"
    " ('R1', '2026/12/11', NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 2, 50),"
    " ('R4', '2026/12/12', 4, NULL, NULL, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    " ('r1', '2026/12/10', 1000, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    " ('R1 ', '2026/12/10', 2000, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    " ('O''NEIL', '2026/12/10', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    " ('GHOST', '2026/12/10', 9, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
};

} // namespace

class LookupQueryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectsWhatGroupingAllRollsSelects_data();
    void selectsWhatGroupingAllRollsSelects();
    void sumsOnlyTheRollsOwnCounts_data();
    void sumsOnlyTheRollsOwnCounts();
    void rollNumberCannotChangeTheStatement();
    void keepsTheLineLayout();

private:
    // Every row, columns joined by '|'; "<failed>" when the statement does not run.
    QStringList rows(const QString &sql);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DbConnector> connector_;
    DbQuery query_;
};

void LookupQueryTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(createEmbeddedDatabase(dir_->filePath("production.db")));
    connector_ = std::make_unique<DbConnector>(dir_->path());
    connector_->Server = "sqlite";
    connector_->Database = "production.db";
    QVERIFY(connector_->Connect());
    query_.SetConnection(connector_->Connection());
    for (const char *statement : kFixture)
        QVERIFY2(query_.ExecuteStatement(QString::fromUtf8(statement)), statement);
}

void LookupQueryTest::cleanup()
{
    query_.CloseQuery();
    query_.SetConnection(nullptr);
    connector_.reset();
    dir_.reset();
}

QStringList LookupQueryTest::rows(const QString &sql)
{
    if (!query_.OpenQuery(sql))
        return {"<failed>"};
    QStringList all;
    for (; !query_.IsEof(); query_.MoveNext()) {
        QStringList columns;
        for (int i = 0; i < 16; ++i)
            columns << query_.ColumnText(i);
        all << columns.join('|');
    }
    query_.CloseQuery();
    all.sort();
    return all;
}

void LookupQueryTest::selectsWhatGroupingAllRollsSelects_data()
{
    QTest::addColumn<QString>("roll");
    QTest::newRow("described roll, two inspections") << "R1";
    QTest::newRow("never inspected") << "R2";
    QTest::newRow("no order, no machine, NULL weights") << "R3";
    QTest::newRow("two production rows") << "R4";
    QTest::newRow("lower-case number") << "r1";
    QTest::newRow("quote in the number") << "O'NEIL";
    QTest::newRow("inspections without a roll") << "GHOST";
    QTest::newRow("trailing blank") << "R1 ";
    QTest::newRow("empty") << "";
}

void LookupQueryTest::selectsWhatGroupingAllRollsSelects()
{
    QFETCH(QString, roll);
    const QStringList expected = rows(groupAllStatement(roll));
    QVERIFY(!expected.contains("<failed>"));
    QCOMPARE(rows(RollLookupQuery(roll)), expected);
}

void LookupQueryTest::sumsOnlyTheRollsOwnCounts_data()
{
    QTest::addColumn<QString>("roll");
    QTest::addColumn<QStringList>("totals");
    // R1: 84 for the twelve single counts and 7 + 100 for the pair on the first date; 1 + 2 on
    // the second, whose G_SP is NULL and so takes its G_SB of 50 with it. Rows of "r1" and
    // "R1 " are other rolls.
    QTest::newRow("pair counted together") << "R1" << QStringList{"194"};
    QTest::newRow("no inspection gives 0") << "R2" << QStringList{"0"};
    // G_SB NULL: G_SP 1 is lost with it.
    QTest::newRow("each production row gets the total") << "R4" << QStringList{"4", "4"};
}

void LookupQueryTest::sumsOnlyTheRollsOwnCounts()
{
    QFETCH(QString, roll);
    QFETCH(QStringList, totals);
    QStringList seen;
    for (const QString &row : rows(RollLookupQuery(roll)))
        seen << row.section('|', 15);
    QCOMPARE(seen, totals);
}

void LookupQueryTest::rollNumberCannotChangeTheStatement()
{
    QCOMPARE(rows(RollLookupQuery("O'NEIL")).size(), 1);
    // Unquoted, this would select every roll.
    QCOMPARE(rows(RollLookupQuery("X' OR 'A'='A")), QStringList());
    QCOMPARE(rows(RollLookupQuery("X'; DELETE FROM MK_DAYMAKE; --")), QStringList());
    QVERIFY(query_.OpenQuery("SELECT COUNT(*) FROM MK_DAYMAKE"));
    QCOMPARE(query_.ColumnText(0), QStringLiteral("7"));
    query_.CloseQuery();
}

void LookupQueryTest::keepsTheLineLayout()
{
    const QStringList lines = RollLookupQuery("R1").split("\r\n");
    QCOMPARE(lines.size(), 25);
    QCOMPARE(lines.first(), QStringLiteral("SELECT F.SNAME, C.STYLE_NO, D.WS_NAME, E.GUBUN_NAME, A.LOT_NO"));
    QCOMPARE(lines[22], QStringLiteral("WHERE HH.ROLL_NUM = 'R1'"));
    QCOMPARE(lines[23], QStringLiteral("GROUP BY HH.ROLL_NUM) H ON A.ROLL_NUM = H.ROLL_NUM"));
    // The last line ends in the quote and one blank, with no line break after it.
    QCOMPARE(lines.last(), QStringLiteral("WHERE A.ROLL_NUM = 'R1' "));
}

QTEST_GUILESS_MAIN(LookupQueryTest)
#include "lookup_query_test.moc"
