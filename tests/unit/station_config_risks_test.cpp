// `station-config check` against a SQL Server (the test TDS endpoint) that would make the station
// go wrong: the column types it writes into, triggers, NOCOUNT at login, collation and
// compatibility level, each read from the server's catalog without writing anything.

#include "demo/demo_database.h"
#include "support/sql_script.h"
#include "support/station_config_run.h"
#include "support/tds_endpoint_process.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

// Each data row runs once with a fresh demo database from init. The row's SQL alters the file, the
// TDS endpoint serves it with the row's collation and control command, `write` makes a site file
// pointing at the endpoint, and `check` runs on that site file. The test then compares the risk
// lines `check` printed, its exit code and the database's bytes before and after.
class StationConfigRisksTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namesEachRisk_data();
    void namesEachRisk();

private:
    // The site file that `write` creates and `check` then reads. It lives in the per-row temporary
    // folder, so no row sees another row's file.
    QString config() const { return dir_->filePath(QStringLiteral("AGFDXQ_QQDU.DAT")); }
    QString database() const { return dir_->filePath(QStringLiteral("mill.db")); }
    // The file and its write-ahead log, where a write would land first.
    QByteArray storedBytes() const;

    // Created anew in init and dropped in cleanup, so each data row starts from an untouched demo
    // database and leaves nothing behind.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Concatenates one SHA-256 digest each for the database file and its write-ahead log, skipping a
// path that is missing or empty. Comparing two results therefore detects a change in either file.
// A log that merely appears empty adds nothing, just as a missing one does.
QByteArray StationConfigRisksTest::storedBytes() const
{
    QByteArray bytes;
    for (const QString &path : {database(), database() + QStringLiteral("-wal")}) {
        QFile file(path);
        // An empty log is what opening the file leaves.
        if (file.open(QIODevice::ReadOnly) && file.size() > 0)
            bytes += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return bytes;
}

void StationConfigRisksTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QString error;
    // Default demo options. On failure the creator's error text is shown.
    QVERIFY2(createDemoDatabase(database(), DemoOptions{}, nullptr, &error), qPrintable(error));
}

void StationConfigRisksTest::cleanup()
{
    dir_.reset();
}

void StationConfigRisksTest::namesEachRisk_data()
{
    QTest::addColumn<QString>("schema");  // SQL run on the file first
    QTest::addColumn<QString>("control"); // an endpoint control command, "" for none
    QTest::addColumn<QString>("collation");
    // Each expected entry is compared as a prefix of the printed line. The trigger lines end at
    // the colon, so whatever the tool says after it is not checked.
    QTest::addColumn<QStringList>("risks"); // the start of each risk line, in order; none: ready
    // A null string: schema rows with it run no SQL, and control rows with it send no command.
    const QString none;
    QTest::newRow("a server as the station needs it") << none << none << "korean" << QStringList();
    QTest::newRow("ADD_KG as short text, NOTE too short for a roll number")
        << "ALTER TABLE MK_DAYMAKE DROP COLUMN ADD_KG; ALTER TABLE MK_DAYMAKE ADD COLUMN ADD_KG VARCHAR(5);"
           "ALTER TABLE MK_DAYMAKE DROP COLUMN NOTE; ALTER TABLE MK_DAYMAKE ADD COLUMN NOTE VARCHAR(10);"
        << none << "korean"
        << QStringList{"risk: MK_DAYMAKE.ADD_KG is varchar(5): the merge tests it as a number",
                       "risk: MK_DAYMAKE.NOTE is varchar(10): the partner's roll number (13 characters) is refused"};
    QTest::newRow("ADD_KG whole numbers, a weight with one decimal, a count as tinyint")
        << "ALTER TABLE MK_DAYMAKE DROP COLUMN ADD_KG; ALTER TABLE MK_DAYMAKE ADD COLUMN ADD_KG INT;"
           "ALTER TABLE MK_CHECK DROP COLUMN BY_SSBS; ALTER TABLE MK_CHECK ADD COLUMN BY_SSBS DECIMAL(9,1);"
           "ALTER TABLE MK_CHECK DROP COLUMN G_MG; ALTER TABLE MK_CHECK ADD COLUMN G_MG TINYINT;"
        << none << "korean"
        << QStringList{"risk: MK_DAYMAKE.ADD_KG is int: the merge writes the merged roll's net weight as '23.50'",
                       "risk: MK_CHECK.BY_SSBS is decimal with 1 decimals: a defect weight is rounded",
                       "risk: MK_CHECK.G_MG is tinyint: a piece count above 255 is refused"};
    // Created as audit then sum, but expected as TR_CHECK_SUM first. The comparison below goes
    // index by index, so this order is the order the tool prints them in.
    QTest::newRow("triggers on both tables")
        << "CREATE TRIGGER TR_DAYMAKE_AUDIT AFTER UPDATE ON MK_DAYMAKE BEGIN SELECT 1; END;"
           "CREATE TRIGGER TR_CHECK_SUM AFTER INSERT ON MK_CHECK BEGIN SELECT 1; END;"
        << none << "korean"
        << QStringList{"risk: trigger TR_CHECK_SUM on MK_CHECK runs with every save:",
                       "risk: trigger TR_DAYMAKE_AUDIT on MK_DAYMAKE runs with every merge, cancel and save:"};
    // This row and the two below change the server through the endpoint rather than the file's
    // schema.
    QTest::newRow("NOCOUNT on at every login") << none << "nocount-at-login on"
                                               << "korean" << QStringList{"risk: NOCOUNT is on at every login"};
    QTest::newRow("a Latin collation") << none << none << "latin1"
                                       << QStringList{"risk: collation Latin1_General_CI_AS is not a Korean one"};
    QTest::newRow("an old compatibility level")
        << none << "compatibility-level 80"
        << "korean" << QStringList{"risk: compatibility level 80 is older than SQL Server 2008"};
}

void StationConfigRisksTest::namesEachRisk()
{
    QFETCH(QString, schema);
    QFETCH(QString, control);
    QFETCH(QString, collation);
    QFETCH(QStringList, risks);
    {
        // A named connection, opened inside its own block. The QSqlDatabase handle is destroyed
        // before removeDatabase, which Qt requires for a connection that is no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
        db.setDatabaseName(database());
        QVERIFY(db.open());
        QString error;
        QVERIFY2(runSqlText(db, schema, &error), qPrintable(error));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema"));
    // Hashed after the row's schema change, so only what the endpoint and the tool do afterwards
    // can make the comparison at the end fail.
    const QByteArray before = storedBytes();

    TdsEndpointProcess endpoint;
    QString error;
    QVERIFY2(endpoint.start(database(), &error, collation), qPrintable(error));
    if (!control.isEmpty())
        QCOMPARE(endpoint.control(control), QString());
    // The site file names the endpoint's server field, user "station", password "secret" and
    // database "MILL". It must be written successfully before `check` can read it.
    QCOMPARE(runStationConfig({"write", config(), endpoint.serverField(), "station", "secret", "MILL"}).exitCode, 0);
    const ToolRun run = runStationConfig({"check", config()});

    QStringList said;
    // Keeps only the lines starting with "risk: ", in the order printed.
    for (const QString &line : run.out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("risk: ")))
            said << line;
    }
    // The count is compared first, so a missing or extra risk fails before the lines are matched
    // pairwise by prefix.
    QCOMPARE(said.size(), risks.size());
    for (qsizetype i = 0; i < risks.size(); ++i)
        QVERIFY2(said[i].startsWith(risks[i]), qPrintable(said[i]));
    // The exit code is 8 whenever any risk is named and 0 otherwise. The "ready" line appears only
    // in the second case.
    QCOMPARE(run.exitCode, risks.isEmpty() ? 0 : 8);
    QCOMPARE(run.out.contains(QStringLiteral("\nready")), risks.isEmpty());
    // The collation line is expected in every row, including the ready one.
    QVERIFY(run.out.contains(QStringLiteral("\nserver: database collation ")));
    // Reading the catalog wrote nothing.
    QCOMPARE(storedBytes(), before);
}

QTEST_GUILESS_MAIN(StationConfigRisksTest)
#include "station_config_risks_test.moc"
