/*
 * Tests that registering the data source writes an ODBC entry into odbc.ini and a server entry
 * into freetds.conf, both kept in temporary folders that ODBCSYSINI and FREETDSCONF point to. Each
 * test writes an encoded site file with writeSiteFile, calls RegisterDataSource on the system
 * folder, then reads the files back and compares sections through sectionLines. Other tests check
 * that a second run leaves the same bytes, that the password reaches no file, that each unwritable
 * place is skipped and reported on its own, that the installer's config mode comes back, and that
 * the driver library is chosen among candidates.
 */
#include "support/file_bytes.h"
#include "config/data_source_registration.h"
#include "config/site_config.h"
#include "config/tds_driver_library.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <odbcinst.h>

namespace {

// Truncate so an earlier test's content never lingers; a failed check here returns only from this
// helper, but the calling test is still marked failed.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// The non-blank lines of an ini section, "key = value" written as "key=value".
QStringList sectionLines(const QByteArray &ini, const QString &section)
{
    // Lines before the first header belong to no section and are skipped; a line without "=" is
    // kept whole.
    QStringList lines;
    bool inSection = false;
    for (const QString &raw : QString::fromLatin1(ini).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // The match is exact and case-sensitive after trimming, so asking for "MILLDB" will
            // not find "[milldb]".
            inSection = line == u'[' + section + u']';
            continue;
        }
        if (inSection && !line.isEmpty()) {
            const qsizetype equals = line.indexOf(u'=');
            // Only the first "=" splits, so "a = b=c" becomes "a=b=c"; blanks inside the value
            // stay.
            lines << (equals < 0 ? line : line.left(equals).trimmed() + u'=' + line.mid(equals + 1).trimmed());
        }
    }
    return lines;
}

// A distinctive value, so passwordIsWrittenNowhere can look for its bytes in every file and find
// no accidental match.
const QString kPassword = QStringLiteral("Secr3tPw");

}  // namespace

// unixODBC settles on its system folder at its first call in a process and keeps it, so one
// ODBCSYSINI folder serves the whole test; every test starts with it emptied.
class DataSourceRegistrationTest : public QObject {
    Q_OBJECT

private:
    // Serves as ODBCSYSINI for the whole run; folder_ holds freetds.conf and the system folder
    // "etc" with the site file.
    QTemporaryDir odbcFolder_;
    QTemporaryDir folder_;

    QString odbcIni() const { return odbcFolder_.filePath(QStringLiteral("odbc.ini")); }
    QString freeTdsConf() const { return folder_.filePath(QStringLiteral("freetds.conf")); }
    QString systemFolder() const { return folder_.filePath(QStringLiteral("etc")); }

    void writeSiteFile(const QString &server, const QString &user, const QString &database)
    {
        // The record is "X" followed by the four values, each padded with blanks to
        // kSiteValueWidth; leftJustified does not cut a longer value. The password is always
        // kPassword.
        QString plain = QStringLiteral("X");
        for (const QString &value : {server, user, kPassword, database})
            plain += value.leftJustified(kSiteValueWidth, u' ');
        writeFile(siteConfigPath(systemFolder()), EncodeSiteText(plain).toLatin1() + "\r\n");
    }

    // removeRecursively also removes the folder itself and succeeds when it is already gone, so
    // the folder is made again afterwards.
    void emptyFolder(const QString &path)
    {
        QDir dir(path);
        QVERIFY(dir.removeRecursively());
        QVERIFY(QDir().mkpath(path));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(odbcFolder_.isValid() && folder_.isValid());
        // Set before the first unixODBC call in the process, because the driver manager settles on
        // its folder then.
        qputenv("ODBCSYSINI", QFile::encodeName(odbcFolder_.path()));
        qputenv("FREETDSCONF", QFile::encodeName(freeTdsConf()));
    }

    void init()
    {
        emptyFolder(odbcFolder_.path());
        emptyFolder(folder_.path());
        QVERIFY(QDir().mkpath(systemFolder()));
        // Put back each time because unwritablePlacesAreSkipped points FREETDSCONF elsewhere.
        qputenv("FREETDSCONF", QFile::encodeName(freeTdsConf()));
    }

    void entriesAreWritten_data()
    {
        QTest::addColumn<QString>("server");  // the site configuration's field
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("host");  // what the entries name as the server's host and port
        QTest::addColumn<QString>("port");
        // The expected port 14580 is what the entries carry whenever the server field gives no
        // port of its own.
        QTest::newRow("host name") << "MILLDB" << "inspector" << "KNIT" << "MILLDB" << "14580";
        QTest::newRow("address") << "10.1.2.3" << "sa" << "KNIT_2024" << "10.1.2.3" << "14580";
        QTest::newRow("empty fields") << "" << "" << "" << "" << "14580";
        // The port the station connects to, apart from the host.
        QTest::newRow("address and port") << "10.1.2.3,1433" << "sa" << "KNIT" << "10.1.2.3" << "1433";
        // "MILLDB , 2000" splits at the comma and is trimmed on both sides to host "MILLDB" and
        // port "2000".
        QTest::newRow("blanks around the parts") << "MILLDB , 2000" << "sa" << "KNIT" << "MILLDB" << "2000";
        // No address the station could reach either: written as it stands.
        QTest::newRow("port that is none") << "MILLDB,abc" << "sa" << "KNIT" << "MILLDB,abc" << "14580";
    }
    void entriesAreWritten()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(QString, host);
        QFETCH(QString, port);
        writeSiteFile(server, user, database);

        RegisterDataSource(systemFolder());

        const QByteArray ini = readFile(odbcIni());
        // QStringList comparison also checks the order of the keys, not only their presence.
        QCOMPARE(sectionLines(ini, QStringLiteral("AGFDXQ_QQDU")),
                 QStringList({"Database=" + database, "Description=DSN for DERURI Report",
                              "Driver=" + FindTdsDriverLibrary(), "LastUser=" + user, "Server=" + host,
                              "Port=" + port, "TDS_Version=7.0"}));
        QCOMPARE(sectionLines(ini, QStringLiteral("ODBC Data Sources")), QStringList{"AGFDXQ_QQDU=SQL Server"});

        // With an empty host no server entry is written, and freetds.conf is not even created.
        if (host.isEmpty()) {
            QVERIFY(!QFile::exists(freeTdsConf()));
        } else {
            const QByteArray conf = readFile(freeTdsConf());
            QCOMPARE(sectionLines(conf, host), QStringList({"host=" + host, "port=" + port, "tds version=7.0"}));
            QVERIFY2(host == server || !conf.contains(server.toLatin1()), conf.constData());
        }
    }

    void driverManagerListsTheDataSource()
    {
        writeSiteFile(QStringLiteral("10.1.2.3"), QStringLiteral("sa"), QStringLiteral("KNIT"));
        RegisterDataSource(systemFolder());

        QProcess odbcinst;
        // The child process inherits ODBCSYSINI, so the driver manager's own tool reads the same
        // odbc.ini; "-q -s" lists the data source sections.
        odbcinst.start(QStringLiteral("odbcinst"), {"-q", "-s"});
        QVERIFY(odbcinst.waitForFinished(60000));
        QCOMPARE(odbcinst.exitCode(), 0);
        // Compared as a whole line, so a section whose name merely contains this one would not
        // pass.
        QVERIFY(QString::fromLocal8Bit(odbcinst.readAllStandardOutput()).split(u'\n').contains("[AGFDXQ_QQDU]"));

        odbcinst.start(QStringLiteral("odbcinst"), {"-q", "-s", "-n", "AGFDXQ_QQDU"});
        QVERIFY(odbcinst.waitForFinished(60000));
        const QString details = QString::fromLocal8Bit(odbcinst.readAllStandardOutput());
        QVERIFY2(details.contains(QStringLiteral("Server=10.1.2.3")), qPrintable(details));
    }

    void secondRunLeavesTheSameFiles()
    {
        // The existing [MILLDB] section differs from the site's "milldb" only in case. The
        // expected result replaces it in place with the new host, port and version, and keeps
        // comments, [global] and [reports] byte for byte.
        writeFile(freeTdsConf(), "# mill servers\n[global]\n\ttds version = auto\n\n[MILLDB]\n\thost = old\n\tport = 1433\n"
                                 "\n# reports\n[reports]\n\thost = rep.example\n\tport = 1433\n");
        writeFile(odbcIni(), "[Other]\nDriver=FreeTDS\nServer=other\n");
        writeSiteFile(QStringLiteral("milldb"), QStringLiteral("sa"), QStringLiteral("KNIT"));

        RegisterDataSource(systemFolder());
        const QByteArray ini = readFile(odbcIni());
        const QByteArray conf = readFile(freeTdsConf());
        QCOMPARE(conf, QByteArray("# mill servers\n[global]\n\ttds version = auto\n\n[milldb]\n\thost = milldb\n"
                                  "\tport = 14580\n\ttds version = 7.0\n\n# reports\n[reports]\n\thost = rep.example\n"
                                  "\tport = 1433\n"));
        QCOMPARE(sectionLines(ini, QStringLiteral("Other")), QStringList({"Driver=FreeTDS", "Server=other"}));

        // A second run must give identical bytes in both files, so registering again adds no
        // duplicate entries.
        RegisterDataSource(systemFolder());
        QCOMPARE(readFile(odbcIni()), ini);
        QCOMPARE(readFile(freeTdsConf()), conf);
    }

    void passwordIsWrittenNowhere()
    {
        writeSiteFile(QStringLiteral("MILLDB"), QStringLiteral("sa"), QStringLiteral("KNIT"));
        RegisterDataSource(systemFolder());
        QVERIFY(QFile::exists(odbcIni()) && QFile::exists(freeTdsConf()));
        // The site file lies under folder_ too, so this also requires its encoded form not to hold
        // the plain password.
        for (const QString &root : {odbcFolder_.path(), folder_.path()}) {
            QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                QVERIFY2(!readFile(path).contains(kPassword.toLatin1()), qPrintable(path));
            }
        }
    }

    // The rows break odbc.ini by making it a folder, and break freetds.conf by putting it under a
    // plain file, by making it a folder, or by putting it in a folder that does not exist.
    void unwritablePlacesAreSkipped_data()
    {
        QTest::addColumn<bool>("odbcBroken");
        QTest::addColumn<QString>("freeTdsPath");
        QTest::newRow("odbc.ini is a folder") << true << "freetds.conf";
        QTest::newRow("freetds.conf under a plain file") << false << "plain/freetds.conf";
        QTest::newRow("freetds.conf is a folder") << false << "conf-folder";
        QTest::newRow("both") << true << "missing/freetds.conf";
    }
    void unwritablePlacesAreSkipped()
    {
        QFETCH(bool, odbcBroken);
        QFETCH(QString, freeTdsPath);
        writeSiteFile(QStringLiteral("MILLDB"), QStringLiteral("sa"), QStringLiteral("KNIT"));
        // The plain file and the folder are made in every row, so each row also checks that both
        // stay untouched.
        writeFile(folder_.filePath(QStringLiteral("plain")), "x");
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("conf-folder")));
        if (odbcBroken)
            QVERIFY(QDir(odbcFolder_.path()).mkdir(QStringLiteral("odbc.ini")));
        const QString conf = folder_.filePath(freeTdsPath);
        qputenv("FREETDSCONF", QFile::encodeName(conf));

        RegisterDataSource(systemFolder());

        // Whatever could be written, was; the rest stayed as it was.
        QCOMPARE(QFileInfo(odbcIni()).isDir(), odbcBroken);
        if (!odbcBroken)
            QVERIFY(!readFile(odbcIni()).isEmpty());
        QCOMPARE(readFile(folder_.filePath(QStringLiteral("plain"))), QByteArray("x"));
        QVERIFY(QFileInfo(folder_.filePath(QStringLiteral("conf-folder"))).isDir());
        if (freeTdsPath == QStringLiteral("freetds.conf"))
            QVERIFY(readFile(conf).contains("[MILLDB]"));

        // station-config learns which file failed, to say so.
        const DataSourceRegistration again = RegisterDataSourceOfFile(siteConfigPath(systemFolder()));
        QVERIFY(again.siteError.isEmpty());
        // A failure on one file does not stop the other from being written.
        QCOMPARE(again.dataSource, odbcBroken ? EntryWrite::Failed : EntryWrite::Written);
        QCOMPARE(again.odbcIniPath, odbcIni());
        QCOMPARE(again.serverEntry,
                 freeTdsPath == QStringLiteral("freetds.conf") ? EntryWrite::Written : EntryWrite::Failed);
        QCOMPARE(again.freeTdsConfPath, conf);
    }

    void missingSiteFileWritesNothing()
    {
        RegisterDataSource(systemFolder());
        // With no site file, odbc.ini holds nothing afterwards and no freetds.conf is created.
        QVERIFY(readFile(odbcIni()).isEmpty());
        QVERIFY(!QFile::exists(freeTdsConf()));
        const DataSourceRegistration done = RegisterDataSourceOfFile(siteConfigPath(systemFolder()));
        // The site error names the site file that could not be read.
        QVERIFY(done.siteError.contains(QStringLiteral("AGFDXQ_QQDU.DAT")));
        QVERIFY(!QFile::exists(freeTdsConf()));
    }

    void installerConfigModeIsRestored()
    {
        writeSiteFile(QStringLiteral("MILLDB"), QStringLiteral("sa"), QStringLiteral("KNIT"));
        QVERIFY(SQLSetConfigMode(ODBC_USER_DSN));
        RegisterDataSource(systemFolder());
        UWORD mode = ODBC_BOTH_DSN;
        QVERIFY(SQLGetConfigMode(&mode));
        // The process-wide mode is reset before the comparison, because a failed QCOMPARE returns
        // at once and would leave user mode for later tests.
        SQLSetConfigMode(ODBC_BOTH_DSN);
        QCOMPARE(mode, UWORD(ODBC_USER_DSN));
        // odbc.ini here is the system file, so the entry goes there even while user mode was set.
        QVERIFY(!readFile(odbcIni()).isEmpty());
    }

    void driverLibraryIsFoundAmongTheCandidates_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first present wins") << QStringList{"b", "c"} << "b";
        QTest::newRow("later candidate") << QStringList{"c"} << "c";
        // With no candidate present, the fixed default path is returned without checking that it
        // exists.
        QTest::newRow("none present") << QStringList() << "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so";
    }
    void driverLibraryIsFoundAmongTheCandidates()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        for (const QString &name : present)
            writeFile(folder_.filePath(name), "");
        // "a" exists and comes first but is a folder, so only regular files count as a library.
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("a")));  // a folder is no library
        QStringList candidates;
        for (const char *name : {"a", "b", "c"})
            candidates << folder_.filePath(QString::fromLatin1(name));
        const QString found = FindTdsDriverLibrary(candidates);
        // An expected value starting with "/" is the absolute default; any other is a name inside
        // folder_.
        QCOMPARE(found, expected.startsWith(u'/') ? expected : folder_.filePath(expected));
    }
};

QTEST_GUILESS_MAIN(DataSourceRegistrationTest)
#include "data_source_registration_test.moc"
