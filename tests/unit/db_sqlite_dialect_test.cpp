/*
 * Drives adaptToSqlite through a table of SQL Server fragments paired with the exact SQLite text
 * each should become. A fixed timestamp stands in for the clock, so a GETDATE() result is
 * predictable. adapts_data registers one row per case, and QtTest runs adapts once per row,
 * fetching both columns by name and comparing the rewrite character for character.
 */
#include "db/sqlite_dialect.h"

#include <QTest>

class SqliteDialectTest : public QObject {
    Q_OBJECT

private slots:
    void adapts_data();
    void adapts();
};

void SqliteDialectTest::adapts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // The quoted form of the timestamp that adapts passes unquoted; a GETDATE() call is expected
    // to become this literal with its quotes, so the two strings must change together.
    const QString now = QStringLiteral("'2026-12-10 05:59:00'");

    // The trailing blank survives, so the rewrite is expected to leave untouched text, whitespace
    // included, exactly as it was.
    QTest::newRow("plain select untouched") << "SELECT A, B FROM T WHERE X = 'Y' " << "SELECT A, B FROM T WHERE X = 'Y' ";
    QTest::newRow("server time") << " SELECT GETDATE() " << " SELECT " + now + " ";
    // The whole call is replaced, including the blanks between the name and the parentheses, and
    // the name matches in any case.
    QTest::newRow("getdate any case, blanks inside") << "select getdate ( )" << "select " + now;
    QTest::newRow("getdate in values") << "VALUES ('A'\r\n        , GETDATE(), 'X')"
                                       << "VALUES ('A'\r\n        , " + now + ", 'X')";
    QTest::newRow("isnull") << "ISNULL(H.G_TOT, 0)" << "IFNULL(H.G_TOT, 0)";
    QTest::newRow("isnull nested and lower case") << "SUM(isnull(G_BS, 0) + ISNULL (G_SP + G_SB, 0))"
                                                  << "SUM(IFNULL(G_BS, 0) + IFNULL (G_SP + G_SB, 0))";
    // ISNULL with no opening parenthesis after it is a plain name and stays.
    QTest::newRow("isnull not a call") << "SELECT ISNULL FROM T" << "SELECT ISNULL FROM T";
    // Only whole words match: a letter or underscore on either side of the name blocks the
    // rewrite.
    QTest::newRow("longer words untouched") << "SELECT MY_ISNULL(A), GETDATE_OLD(), XGETDATE() FROM T"
                                            << "SELECT MY_ISNULL(A), GETDATE_OLD(), XGETDATE() FROM T";
    // The clause goes but the line break after it stays; on the same line, as in the next row, the
    // blank after it goes too.
    QTest::newRow("nocount on its own line") << "SET NOCOUNT ON\r\nINSERT INTO MK_CHECK" << "\r\nINSERT INTO MK_CHECK";
    QTest::newRow("nocount then update on the same line")
        << "SET NOCOUNT ON UPDATE MK_DAYMAKE SET\r\n       CHK_STATUS = 'Y'\r\nWHERE ROLL_NUM = 'R1' "
        << "UPDATE MK_DAYMAKE SET\r\n       CHK_STATUS = 'Y'\r\nWHERE ROLL_NUM = 'R1' ";
    // A semicolon ending the clause is removed together with the blank after it.
    QTest::newRow("nocount with semicolon, lower case") << "set nocount on; UPDATE T SET A = 1"
                                                        << "UPDATE T SET A = 1";
    QTest::newRow("nocount off") << "SET NOCOUNT OFF\nSELECT 1" << "\nSELECT 1";
    QTest::newRow("other set untouched") << "UPDATE T SET NOTE = NULL" << "UPDATE T SET NOTE = NULL";
    // Only the hint clause is cut; the blank before it remains, giving "MK_CHECK " before the line
    // break.
    QTest::newRow("table hints") << "SELECT CHECKER\r\nFROM MK_CHECK WITH (UPDLOCK, HOLDLOCK)\r\nWHERE A = 1"
                                 << "SELECT CHECKER\r\nFROM MK_CHECK \r\nWHERE A = 1";
    // Both blanks around the removed hint stay, so two blanks separate t and where.
    QTest::newRow("one hint, lower case, no blank") << "select a from t with(nolock) where b = 1"
                                                    << "select a from t  where b = 1";
    // WITH followed by parentheses that do not hold hints is left as written.
    QTest::newRow("with that is not hints untouched") << "WITH X AS (SELECT 1) SELECT * FROM X WITH (SELECT 1)"
                                                      << "WITH X AS (SELECT 1) SELECT * FROM X WITH (SELECT 1)";
    QTest::newRow("hints inside a literal") << "SET NOTE = 'T WITH (UPDLOCK)'" << "SET NOTE = 'T WITH (UPDLOCK)'";
    QTest::newRow("keywords inside a literal") << "UPDATE T SET NOTE = 'SET NOCOUNT ON GETDATE() ISNULL(' WHERE A = 1"
                                               << "UPDATE T SET NOTE = 'SET NOCOUNT ON GETDATE() ISNULL(' WHERE A = 1";
    // A doubled quote does not close the literal, so GETDATE() and ISNULL( inside it stay, while
    // the ISNULL after it is rewritten.
    QTest::newRow("escaped quote keeps the literal open")
        << "WHERE ROLL_NUM = 'A''GETDATE()'' ISNULL(' AND X = ISNULL(Y, 0)"
        << "WHERE ROLL_NUM = 'A''GETDATE()'' ISNULL(' AND X = IFNULL(Y, 0)";
    QTest::newRow("empty literal then keyword") << "SELECT '', GETDATE()" << "SELECT '', " + now;
    QTest::newRow("literal that is only quotes") << "SELECT '''', ISNULL(A, '')" << "SELECT '''', IFNULL(A, '')";
    // With no closing quote, everything after the opening quote counts as literal text and is
    // copied.
    QTest::newRow("unterminated literal copied as is") << "SELECT 'GETDATE() ISNULL(" << "SELECT 'GETDATE() ISNULL(";
    QTest::newRow("quoted names untouched") << "SELECT \"GETDATE()\", [ISNULL(x)] FROM T"
                                            << "SELECT \"GETDATE()\", [ISNULL(x)] FROM T";
    // The line comment ends at the newline, so the GETDATE() on the next line is replaced while
    // the block comment's content stays.
    QTest::newRow("comments untouched") << "SELECT 1 -- GETDATE()\n, GETDATE() /* ISNULL( */"
                                        << "SELECT 1 -- GETDATE()\n, " + now + " /* ISNULL( */";
    QTest::newRow("korean text kept") << "SELECT '김민수', ISNULL(A, '없음')" << "SELECT '김민수', IFNULL(A, '없음')";
}

void SqliteDialectTest::adapts()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(adaptToSqlite(sql, QStringLiteral("2026-12-10 05:59:00")), expected);
}

QTEST_GUILESS_MAIN(SqliteDialectTest)
#include "db_sqlite_dialect_test.moc"
