/*
 * Runs the station-config tool as a child process through runStationConfig and judges its exit
 * code and output lines. init gives each row a fresh folder holding a new demo SQLite database and
 * a configuration written with `write`. Each case then removes the file, writes other settings,
 * damages the database or replaces the shared unixODBC and FreeTDS files before running `check`.
 * initTestCase points the tool's shared files into a temporary folder, and the registration cases
 * start a TDS endpoint once, serving a second demo database. The exit codes used are 0 ready, 1 no
 * configuration file, 3 cannot connect, 4 tables or columns missing, and 5 registration missing,
 * differing or unreadable.
 */
#include "demo/demo_database.h"
#include "support/file_bytes.h"
#include "support/station_config_run.h"
#include "support/tds_endpoint_process.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// `station-config check` as an installer runs it on the embedded demo database, whole and with
// parts missing, and the site configuration file kept from other users; and over the wire, with
// the data source and FreeTDS entry for the mill's other programs there or not.
class StationConfigCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void reportsTimeWorkDateAndShift();
    void namesWhatIsMissing_data();
    void namesWhatIsMissing();
    void failuresHaveTheirOwnExitCodes_data();
    void failuresHaveTheirOwnExitCodes();
    void writtenFileIsTheOwnersAlone();
    void namesMissingAndDifferingRegistration_data();
    void namesMissingAndDifferingRegistration();
    void oddSharedFileIsNamedAsUnreadable_data();
    void oddSharedFileIsNamedAsUnreadable();

private:
    QString config() const { return dir_->filePath(QStringLiteral("AGFDXQ_QQDU.DAT")); }
    QString database() const { return dir_->filePath(QStringLiteral("demo.db")); }
    // SHA-256 of the demo database's bytes, or an empty array when it cannot be opened; comparing
    // before and after shows the check wrote nothing.
    QByteArray databaseHash() const;
    void startEndpoint();

    // Replaced in init, which QTest calls before every row of a data-driven function, so each row
    // gets a new folder and the old one is deleted on reassignment.
    std::unique_ptr<QTemporaryDir> dir_;
    QTemporaryDir odbcFolder_;  // the machine's system folder of unixODBC and FreeTDS, for the test
    QTemporaryDir millFolder_;  // the database the endpoint serves
    // Started at most once by startEndpoint and kept running for all later rows.
    TdsEndpointProcess endpoint_;
};

QByteArray StationConfigCheckTest::databaseHash() const
{
    QFile file(database());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void StationConfigCheckTest::initTestCase()
{
    // The tool inherits these: its writes register there, and its check reads there.
    QVERIFY(odbcFolder_.isValid() && millFolder_.isValid());
    qputenv("ODBCSYSINI", QFile::encodeName(odbcFolder_.path()));
    // ODBCSYSINI names the folder where unixODBC looks for odbc.ini; FREETDSCONF names the FreeTDS
    // file itself.
    qputenv("FREETDSCONF", QFile::encodeName(odbcFolder_.filePath(QStringLiteral("freetds.conf"))));
}

void StationConfigCheckTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QString error;
    // "sqlite" with empty server and user fields and a relative database name; the tool resolves
    // "demo.db" against the configuration file's folder.
    QVERIFY2(createDemoDatabase(database(), DemoOptions{}, nullptr, &error), qPrintable(error));
    // Relative to the file's folder, as the station takes it relative to its system folder.
    QCOMPARE(runStationConfig({"write", config(), "sqlite", "", "", "demo.db"}).exitCode, 0);
}

void StationConfigCheckTest::reportsTimeWorkDateAndShift()
{
    // The work date is sampled before and after the run, so a run that crosses 06:00 still matches
    // one of them.
    const QString before = workDateOf(QDateTime::currentDateTime());
    const QByteArray hash = databaseHash();
    const ToolRun run = runStationConfig({"check", config()});
    const QString after = workDateOf(QDateTime::currentDateTime());

    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(QRegularExpression(
                 QStringLiteral("\nserver time: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d(\\.\\d+)?\n"))),
             qPrintable(run.out));
    // Captures the header form's year, month and day, the stored form and the shift; joining the
    // first three with '/' must give the stored form.
    const QRegularExpressionMatch date =
        QRegularExpression(
            QStringLiteral(
                "\nwork date: (\\d{4}) / (\\d\\d) / (\\d\\d) \\(stored as (\\S+)\\), shift \\((Day|Night|Evening)\\)\n"))
            .match(run.out);
    QVERIFY2(date.hasMatch(), qPrintable(run.out));
    const QString stored = date.captured(1) + u'/' + date.captured(2) + u'/' + date.captured(3);
    QCOMPARE(date.captured(4), stored);
    QVERIFY2(stored == before || stored == after, qPrintable(stored));
    QVERIFY(run.out.contains(QStringLiteral("\ntables: all 9 tables and ")));
    QVERIFY(run.out.endsWith(QStringLiteral("ready\n")));
    QVERIFY(!run.out.contains(QStringLiteral("missing")));
    // Only read: the database is byte for byte as before, and nothing was added beside it.
    QCOMPARE(databaseHash(), hash);
    // Hidden files are listed too, so any file left beside the database, such as a journal, would
    // fail this.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"AGFDXQ_QQDU.DAT", "demo.db"}));
}

void StationConfigCheckTest::namesWhatIsMissing_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("a column the lookup only reads")
        << QStringList{"ALTER TABLE MK_CHECK DROP COLUMN G_SB"} << QStringList{"MK_CHECK.G_SB"};
    QTest::newRow("a column the merge writes and a whole table")
        << QStringList{"ALTER TABLE MK_DAYMAKE DROP COLUMN ADD_KG", "DROP TABLE TSL15"}
        << QStringList{"MK_DAYMAKE.ADD_KG", "TSL15"};
    QTest::newRow("a table under another name")
        << QStringList{"ALTER TABLE TCFUSER RENAME TO TCFUSER_OLD"} << QStringList{"TCFUSER"};
}

void StationConfigCheckTest::namesWhatIsMissing()
{
    QFETCH(QStringList, damage);
    QFETCH(QStringList, missing);
    {
        // A separately named connection opened in its own block: the QSqlDatabase handle is
        // destroyed before removeDatabase, which Qt requires to close the connection without a
        // warning.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        db.setDatabaseName(database());
        QVERIFY(db.open());
        for (const QString &sql : damage) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(sql), qPrintable(sql));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));

    const ToolRun run = runStationConfig({"check", config()});
    QCOMPARE(run.exitCode, 4);
    QStringList named;
    // "missing: " is nine characters, so mid(9) keeps only the name; sorting makes the report
    // order irrelevant, and the expected lists are already sorted.
    for (const QString &line : run.out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("missing: ")))
            named << line.mid(9);
    }
    named.sort();
    QCOMPARE(named, missing);
    // The time and work date are still reported: the connection works.
    QVERIFY(run.out.contains(QStringLiteral("\nwork date: ")));
    QVERIFY(!run.out.contains(QStringLiteral("ready")));
}

void StationConfigCheckTest::failuresHaveTheirOwnExitCodes_data()
{
    QTest::addColumn<QStringList>("settings");  // empty: no configuration file at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    // With no settings, the file init wrote is removed, so the check has nothing to read and must
    // name the file.
    QTest::newRow("no configuration file") << QStringList() << 1 << "AGFDXQ_QQDU.DAT";
    QTest::newRow("embedded file missing") << QStringList{"sqlite", "", "", "gone.db"} << 3 << "cannot connect";
    // The configuration file itself given as the database: it exists but is no SQLite database.
    QTest::newRow("file that is no database")
        << QStringList{"sqlite", "", "", "AGFDXQ_QQDU.DAT"} << 3 << "cannot connect";
    // Nothing listens on port 1 of this machine: refused at once, named as a network matter.
    QTest::newRow("SQL Server that refuses")
        << QStringList{"127.0.0.1,1", "sa", "pw", "MILL"} << 3 << "port 1: Connection refused";
    QTest::newRow("server naming no port") << QStringList{"host,0", "sa", "pw", "MILL"} << 3 << "names no host";
}

void StationConfigCheckTest::failuresHaveTheirOwnExitCodes()
{
    QFETCH(QStringList, settings);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    if (settings.isEmpty())
        QVERIFY(QFile::remove(config()));
    else
        QCOMPARE(runStationConfig(QStringList{"write", config()} + settings).exitCode, 0);
    const ToolRun run = runStationConfig({"check", config()});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
    QVERIFY(!run.out.contains(QStringLiteral("ready")));
    // The embedded database is not created by the check when the named file is missing.
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("gone.db"))));
}

void StationConfigCheckTest::writtenFileIsTheOwnersAlone()
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The User flags describe the current process's access rather than the file's mode, so they
    // are masked out and only owner, group and other bits are compared.
    const auto mode = [this] {
        return QFile(config()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    QCOMPARE(mode(), ownerOnly);

    // A file an older tool left readable to all is closed when its values are written anew.
    QVERIFY(QFile(config()).setPermissions(ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QCOMPARE(runStationConfig({"write", config(), "MILLSERVER", "sa", "secret", "MILL_PROD"}).exitCode, 0);
    QCOMPARE(mode(), ownerOnly);

    // The station's user, who owns the file, still owns it after root wrote new values. Only root
    // can hand a file to another user to set this up.
    if (::geteuid() == 0) {
        const QByteArray path = QFile::encodeName(config());
        QVERIFY(::chown(path.constData(), 4321, 4322) == 0);
        QCOMPARE(runStationConfig({"write", config(), "OTHERSERVER", "sa", "secret", "MILL_PROD"}).exitCode, 0);
        struct stat after{};
        QVERIFY(::stat(path.constData(), &after) == 0);
        QCOMPARE(after.st_uid, uid_t(4321));
        QCOMPARE(after.st_gid, gid_t(4322));
        QCOMPARE(mode(), ownerOnly);
    }
}

void StationConfigCheckTest::namesMissingAndDifferingRegistration_data()
{
    QTest::addColumn<bool>("asWritten");  // the files as `write` registered them, not those below
    QTest::addColumn<QByteArray>("ini");      // a null array: no file; %PORT%: the endpoint's port
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QStringList>("named");   // %INI%, %CONF%: the two files' paths
    QTest::addColumn<int>("exitCode");
    // Both shared files absent: each entry is reported missing, with exit code 5.
    QTest::newRow("nothing registered") << false << QByteArray() << QByteArray()
                                        << QStringList{"missing: data source AGFDXQ_QQDU in %INI%",
                                                       "missing: FreeTDS server entry 127.0.0.1 in %CONF%"}
                                        << 5;
    // The data source lacks a Database entry, so "(none)" is reported; the FreeTDS entry names the
    // right port but another host.
    QTest::newRow("registered for another port, database and host")
        << false
        << QByteArray("[ODBC Data Sources]\nAGFDXQ_QQDU=SQL Server\n[AGFDXQ_QQDU]\nServer=127.0.0.1\nPort=1433\n")
        << QByteArray("[127.0.0.1]\n\thost = 10.0.0.9\n\tport = %PORT%\n")
        << QStringList{"differs: data source AGFDXQ_QQDU in %INI%: Port 1433 instead of %PORT%, Database (none) instead of MILL",
                       "differs: FreeTDS server entry 127.0.0.1 in %CONF%: host 10.0.0.9 instead of 127.0.0.1"}
        << 5;
    // Entries under other names do not count as this station's registration.
    QTest::newRow("only other programs' entries")
        << false << QByteArray("[REPORTS]\nServer=127.0.0.1\nPort=%PORT%\nDatabase=MILL\n")
        << QByteArray("[global]\n\tport = %PORT%\n[reports]\n\thost = 127.0.0.1\n")
        << QStringList{"missing: data source AGFDXQ_QQDU in %INI%", "missing: FreeTDS server entry 127.0.0.1 in %CONF%"}
        << 5;
    // The files exactly as `write` left them pass with no lines reported.
    QTest::newRow("registered by write") << true << QByteArray() << QByteArray() << QStringList() << 0;
    // Read as unixODBC and FreeTDS read them: names in any case, blanks and comments around values.
    QTest::newRow("written by hand")
        << false << QByteArray("[agfdxq_qqdu]\n server = 127.0.0.1 \nPORT=%PORT%\nDatabase = MILL\n")
        << QByteArray("[127.0.0.1]\n\tHost = 127.0.0.1 ; this machine\n\tport = 9\n[127.0.0.1]\n\tport = %PORT%\n")
        << QStringList() << 0;
}

void StationConfigCheckTest::startEndpoint()
{
    // Every row after the first reuses the running endpoint and its database.
    if (endpoint_.running())
        return;
    QString error;
    const QString mill = millFolder_.filePath(QStringLiteral("mill.db"));
    QVERIFY2(createDemoDatabase(mill, DemoOptions{}, nullptr, &error), qPrintable(error));
    QVERIFY2(endpoint_.start(mill, &error), qPrintable(error));
}

void StationConfigCheckTest::namesMissingAndDifferingRegistration()
{
    QFETCH(bool, asWritten);
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, conf);
    QFETCH(QStringList, named);
    QFETCH(int, exitCode);
    startEndpoint();
    const QString iniPath = odbcFolder_.filePath(QStringLiteral("odbc.ini"));
    const QString confPath = odbcFolder_.filePath(QStringLiteral("freetds.conf"));
    const QByteArray port = QByteArray::number(endpoint_.port());
    // Removes each shared file and writes the case's content with %PORT% filled in; a null array
    // leaves that file absent. The copy is needed because replace changes its array in place.
    const auto putCaseFiles = [&] {
        for (const auto &[path, content] : {std::pair{iniPath, ini}, std::pair{confPath, conf}}) {
            QFile::remove(path);
            QFile file(path);
            if (!content.isNull())
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(content).replace("%PORT%", port)) > 0);
        }
    };
    putCaseFiles();
    // The write also registers the data source and FreeTDS entry, which is why the case files are
    // put back afterwards.
    QCOMPARE(runStationConfig({"write", config(), endpoint_.serverField(), "station", "secret", "MILL"}).exitCode, 0);
    if (!asWritten)  // the write registered: the case's files again
        putCaseFiles();
    // Snapshots taken after the final setup, to prove the check changed neither file.
    const QByteArray iniBefore = readFile(iniPath);
    const QByteArray confBefore = readFile(confPath);

    const ToolRun run = runStationConfig({"check", config()});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    QStringList lines;
    for (const QString &line : run.out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("missing: ")) || line.startsWith(QStringLiteral("differs: ")))
            lines << line;
    }
    // Fills the placeholders so the expected lines carry this run's real paths and port.
    named.replaceInStrings(QStringLiteral("%INI%"), iniPath)
        .replaceInStrings(QStringLiteral("%CONF%"), confPath)
        .replaceInStrings(QStringLiteral("%PORT%"), QString::fromLatin1(port));
    QCOMPARE(lines, named);
    QCOMPARE(run.out.endsWith(QStringLiteral("\nready\n")), exitCode == 0);
    if (exitCode != 0)
        QVERIFY2(run.err.contains(QStringLiteral("station-config register ") + config()), qPrintable(run.err));
    // The check only reads.
    QCOMPARE(readFile(iniPath), iniBefore);
    QCOMPARE(readFile(confPath), confBefore);
}

void StationConfigCheckTest::oddSharedFileIsNamedAsUnreadable_data()
{
    QTest::addColumn<QString>("file");  // odbc.ini or freetds.conf
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");  // %PATH%: the file's path
    const QString ini = QStringLiteral("missing: data source AGFDXQ_QQDU in %PATH%: the file cannot be read (%1)");
    const QString conf =
        QStringLiteral("missing: FreeTDS server entry 127.0.0.1 in %PATH%: the file cannot be read (%1)");
    const QString notRegular = QStringLiteral("not a regular file");
    QTest::newRow("odbc.ini a link to /dev/zero") << "odbc.ini" << "zero" << ini.arg(notRegular);
    QTest::newRow("odbc.ini a FIFO") << "odbc.ini" << "fifo" << ini.arg(notRegular);
    QTest::newRow("freetds.conf a link to /dev/zero") << "freetds.conf" << "zero" << conf.arg(notRegular);
    QTest::newRow("freetds.conf a FIFO") << "freetds.conf" << "fifo" << conf.arg(notRegular);
    // 64 MiB exceeds the 1048576-byte limit that the message names.
    QTest::newRow("freetds.conf of 64 MB") << "freetds.conf" << "huge" << conf.arg("larger than 1048576 bytes");
}

// A shared file that is no configuration is read as none, at once: the check connects, says
// which file it could not read and why, and tells the administrator to register again.
void StationConfigCheckTest::oddSharedFileIsNamedAsUnreadable()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, named);
    startEndpoint();
    const QString path = odbcFolder_.filePath(file);
    // Both shared files are removed so the write registers both afresh; the one under test is then
    // removed and replaced with the odd kind.
    QFile::remove(odbcFolder_.filePath(QStringLiteral("odbc.ini")));
    QFile::remove(odbcFolder_.filePath(QStringLiteral("freetds.conf")));
    QCOMPARE(runStationConfig({"write", config(), endpoint_.serverField(), "station", "secret", "MILL"}).exitCode, 0);
    QVERIFY(QFile::remove(path));
    if (kind == "zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    if (kind == "huge") {
        QFile huge(path);
        // resize extends the empty file to 64 MiB of zeros without the test writing them.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(64 << 20));
    }
    const ToolRun run = runStationConfig({"check", config()});
    // Removed before the checks below, which may return early on failure, so the next row never
    // starts with a FIFO or link left here.
    QFile::remove(path);  // the next case starts without it
    QVERIFY2(run.exitCode == 5, qPrintable(run.out + run.err));
    // "connected" shows that the database was reached and that the failure lies only in the shared
    // file.
    QVERIFY2(run.out.contains(QStringLiteral("\nconnected\n")), qPrintable(run.out));
    QStringList lines;
    for (const QString &line : run.out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("missing: ")) || line.startsWith(QStringLiteral("differs: ")))
            lines << line;
    }
    // Exactly one line is reported: the unreadable file's entry, naming its path and the reason.
    QCOMPARE(lines, QStringList{QString(named).replace(QStringLiteral("%PATH%"), path)});
    QVERIFY2(run.err.contains(QStringLiteral("station-config register ") + config()), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(StationConfigCheckTest)
#include "station_config_check_test.moc"
