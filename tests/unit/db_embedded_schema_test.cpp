/*
 * Checks the SQLite file that createEmbeddedDatabase writes. initTestCase builds it once in a
 * temporary folder and opens it under one named connection, which every test then reads through
 * rows(). The table names and each table's columns are compared with production::tables(), and
 * column types are derived from each column's kind. Index coverage is checked table by table
 * against a data table of leading key columns. Two further tests show that an existing file, or a
 * path in a missing folder, is refused with an error message.
 */
#include "db/embedded_schema.h"
#include "db/production_tables.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The embedded database that tools and fixtures make: every production table and column,
// nothing required, and indexes on the keys the station's lookups use.
class EmbeddedSchemaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyColumnIsThereAndNullable();
    void keysAreIndexed_data();
    void keysAreIndexed();
    void refusesAnExistingFile();
    void failureLeavesNoFile();

private:
    QStringList rows(const QString &sql, int column);

    QTemporaryDir dir_;
    QString file_;
    // One name serves addDatabase, every query and removeDatabase, so all the tests read the same
    // open file.
    const QString connection_ = QStringLiteral("schema-test");
};

// Runs sql on the shared connection and returns the given column of each row as text. A failed
// exec returns the single entry "<failed>", so a comparison with the expected names fails visibly
// instead of matching an empty list.
QStringList EmbeddedSchemaTest::rows(const QString &sql, int column)
{
    QSqlQuery query(QSqlDatabase::database(connection_));
    QStringList out;
    if (!query.exec(sql))
        return {QStringLiteral("<failed>")};
    while (query.next())
        out << query.value(column).toString();
    return out;
}

void EmbeddedSchemaTest::initTestCase()
{
    file_ = dir_.filePath(QStringLiteral("production.db"));
    QString error;
    // The file must exist before the connection opens it, because opening an SQLite path creates
    // an empty file, and refusesAnExistingFile shows that the creator rejects a file that is
    // already there.
    QVERIFY2(createEmbeddedDatabase(file_, &error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(file_);
    QVERIFY(db.open());
}

void EmbeddedSchemaTest::cleanupTestCase()
{
    QSqlDatabase::database(connection_).close();
    QSqlDatabase::removeDatabase(connection_);
}

void EmbeddedSchemaTest::everyColumnIsThereAndNullable()
{
    // Sorting both lists by name makes the comparison ignore the order in which
    // production::tables() lists the tables.
    QStringList tables = rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", 0);
    QStringList expectedTables;
    for (const production::Table &table : production::tables())
        expectedTables << table.name;
    expectedTables.sort();
    QCOMPARE(tables, expectedTables);

    for (const production::Table &table : production::tables()) {
        const QString name = QString::fromLatin1(table.name);
        QStringList expected;
        for (const production::Column &column : table.columns) {
            // Weight columns are expected as NUMERIC, Count columns as INTEGER, and any other kind
            // as TEXT; a Weight column WEIGHT is expected as "WEIGHT NUMERIC notnull=0 pk=0".
            const QString type = column.kind == production::ColumnKind::Weight  ? "NUMERIC"
                               : column.kind == production::ColumnKind::Count ? "INTEGER"
                                                                              : "TEXT";
            expected << QStringLiteral("%1 %2 notnull=0 pk=0").arg(column.name, type);
        }
        QSqlQuery info(QSqlDatabase::database(connection_));
        QVERIFY(info.exec("PRAGMA table_info(" + name + ")"));
        QStringList actual;
        while (info.next())
            actual << QStringLiteral("%1 %2 notnull=%3 pk=%4")
                          .arg(info.value(1).toString(), info.value(2).toString(), info.value(3).toString(),
                               info.value(5).toString());
        QCOMPARE(actual, expected);

        // No column is required: a row of one value goes in.
        QSqlQuery insert(QSqlDatabase::database(connection_));
        // The table's name is the failure message, so a table that rejects the row is identified.
        QVERIFY2(insert.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('x')").arg(name, table.columns[0].name)),
                 qPrintable(name));
    }
}

void EmbeddedSchemaTest::keysAreIndexed_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("leading");
    // Each row names a table and the columns that some index must start with, in this order.
    QTest::newRow("rolls by number") << "MK_DAYMAKE" << QStringList{"ROLL_NUM"};
    QTest::newRow("registrations by roll") << "MK_CHECK" << QStringList{"ROLL_NUM"};
    QTest::newRow("orders by roll key") << "MK_DAY_ORDER"
                                        << QStringList{"ORDER_DATE", "MACH_CODE", "ORD_SERL", "DAY_GUBUN"};
    QTest::newRow("styles") << "MK_JSTYLE" << QStringList{"COM_CODE", "PO_NO"};
    QTest::newRow("worksheets") << "MK_WORKSHEET" << QStringList{"COM_CODE", "PO_NO", "WS_SERL"};
    QTest::newRow("patterns") << "MK_WS_PATTERN" << QStringList{"COM_CODE", "PO_NO", "WS_SERL", "NAME_NO"};
    QTest::newRow("customers") << "TSL15" << QStringList{"CODE"};
    QTest::newRow("machines") << "MK_MACHINE" << QStringList{"MACH_CODE"};
    QTest::newRow("staff by team") << "TCFUSER" << QStringList{"TEAM_CODE"};
}

void EmbeddedSchemaTest::keysAreIndexed()
{
    QFETCH(QString, table);
    QFETCH(QStringList, leading);
    bool found = false;
    // index_list gives each index's name in column 1, and index_info gives its column names in
    // column 2, in index order.
    for (const QString &index : rows("PRAGMA index_list(" + table + ")", 1)) {
        const QStringList columns = rows("PRAGMA index_info(" + index + ")", 2);
        // Only the leading part is compared: an index on (ROLL_NUM, CHK_STATUS) satisfies
        // {ROLL_NUM}, but one on (CHK_STATUS, ROLL_NUM) does not, and an index shorter than the
        // list cannot match.
        found = found || columns.mid(0, leading.size()) == leading;
    }
    QVERIFY2(found, qPrintable(table + " has no index on " + leading.join(", ")));
}

void EmbeddedSchemaTest::refusesAnExistingFile()
{
    const QString path = dir_.filePath(QStringLiteral("existing.db"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain bytes rather than a database, so that an unchanged readback shows the creator
        // neither overwrote the file nor wrote into it.
        file.write("keep me");
    }
    QString error;
    QVERIFY(!createEmbeddedDatabase(path, &error));
    QVERIFY(!error.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));

    // The file made in initTestCase is refused too: a second run never doubles the tables.
    QVERIFY(!createEmbeddedDatabase(file_));
}

void EmbeddedSchemaTest::failureLeavesNoFile()
{
    // The folder does not exist, so creation must fail, and the file must not be left behind
    // either.
    const QString path = dir_.filePath(QStringLiteral("no-such-folder/production.db"));
    QString error;
    QVERIFY(!createEmbeddedDatabase(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(EmbeddedSchemaTest)
#include "db_embedded_schema_test.moc"
