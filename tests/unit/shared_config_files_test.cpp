// odbc.ini and freetds.conf are shared with the mill's other programs: the station's edit of
// them keeps every other line, and stations writing at the same time lose nothing and repeat
// nothing. The concurrent cases run real processes.
#include "config/data_source_registration.h"
#include "config/freetds_server_entry.h"
#include "config/locked_file_update.h"
#include "config/odbc_system_data_source.h"
#include "support/file_bytes.h"
#include "support/site_config_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

namespace {

// True only when the file opens truncated and every byte is written; a short write counts as
// failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// How often each line occurs in the text.
QMap<QString, int> lineCounts(const QByteArray &text)
{
    // Lines are split on LF and trimmed, so indentation and the CR of CRLF text do not matter;
    // Latin-1 keeps each byte as one character, and blank lines are counted too, under the empty
    // key.
    QMap<QString, int> counts;
    for (const QString &line : QString::fromLatin1(text).split(u'\n'))
        ++counts[line.trimmed()];
    return counts;
}

// Entries of other programs written before each run, each of which must still stand exactly once
// afterwards.
constexpr int kOtherPrograms = 200;

QByteArray otherProgramsIni()
{
    // The list of data sources comes first, then one section per program; Driver=FreeTDS repeats
    // in every section, so the checks count only lines unique to a program.
    QByteArray ini = "[ODBC Data Sources]\n";
    for (int i = 0; i < kOtherPrograms; ++i)
        ini += "REPORT_" + QByteArray::number(i) + "=FreeTDS\n";
    for (int i = 0; i < kOtherPrograms; ++i)
        ini += "\n[REPORT_" + QByteArray::number(i) + "]\nDriver=FreeTDS\nServer=host" + QByteArray::number(i) + "\n";
    return ini;
}

QByteArray otherServersConf()
{
    // Every other server uses port 1433, so the stations' ports, from 14580 up, are told apart by
    // their lines.
    QByteArray conf = "[global]\n\ttds version = auto\n";
    for (int i = 0; i < kOtherPrograms; ++i)
        conf += "\n[server" + QByteArray::number(i) + "]\n\thost = h" + QByteArray::number(i) + "\n\tport = 1433\n";
    return conf;
}

// Runs `writers` children that wait at a common gate and then each call work(k) at once.
// True when every child exited 0.
bool runTogether(int writers, const std::function<bool(int)> &work)
{
    // The pipe is the gate: each child blocks reading it until the parent closes its write end,
    // and then every read ends at once with end of file; reads failing with an error are retried.
    int gate[2];
    if (pipe(gate) != 0)
        return false;
    QList<pid_t> children;
    for (int k = 0; k < writers; ++k) {
        const pid_t child = fork();
        if (child == 0) {
            ::close(gate[1]);
            char byte;
            while (::read(gate[0], &byte, 1) < 0) {
            }
            // _exit ends the child without running the exit handlers and destructors it inherited
            // from the test process.
            _exit(work(k) ? 0 : 1);
        }
        children << child;
    }
    ::close(gate[0]);
    ::close(gate[1]);  // opens the gate for all of them
    // Every child is waited for, even after one has failed, and the result holds only when each
    // exited normally with status 0.
    bool allDone = true;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        allDone = allDone && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return allDone;
}

}  // namespace

class SharedConfigFilesTest : public QObject {
    Q_OBJECT

private:
    // odbc.ini gets a folder of its own so the last concurrent check can count the files in it;
    // both folders live for the whole test case, since the environment keeps pointing at them.
    QTemporaryDir odbcFolder_;
    QTemporaryDir folder_;
    QString odbcIni() const { return odbcFolder_.filePath(QStringLiteral("odbc.ini")); }
    QString freeTdsConf() const { return folder_.filePath(QStringLiteral("freetds.conf")); }

private slots:
    // ODBCSYSINI names the folder of odbc.ini and FREETDSCONF the FreeTDS file itself; the compare
    // proves SystemOdbcIniPath follows the variable, so the tests write only into the temporary
    // folders.
    void initTestCase()
    {
        QVERIFY(odbcFolder_.isValid() && folder_.isValid());
        qputenv("ODBCSYSINI", QFile::encodeName(odbcFolder_.path()));
        qputenv("FREETDSCONF", QFile::encodeName(freeTdsConf()));
        QCOMPARE(SystemOdbcIniPath(), odbcIni());
    }

    void valuesJoinTheIniText_data()
    {
        // Each row holds the text before, and the text after Server=db and Port=1433 are set in
        // the DS section.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty file") << QByteArray() << QByteArray("[DS]\nServer=db\nPort=1433\n");
        QTest::newRow("appended after a blank line, the rest kept")
            << QByteArray("; mill\n[Other]\nDriver=x")
            << QByteArray("; mill\n[Other]\nDriver=x\n\n[DS]\nServer=db\nPort=1433\n");
        // Section and key names match regardless of case and spacing; a matched key is rewritten
        // in the written form, and a key not yet there joins after the section's last key.
        QTest::newRow("set in place whatever the case, other keys and comments kept")
            << QByteArray("[ds]\n  port = 1\n# note\nTrace=No\n\n[Other]\nServer=o\n")
            << QByteArray("[ds]\nPort=1433\n# note\nTrace=No\nServer=db\n\n[Other]\nServer=o\n");
        // The first DS section and its first Server line keep their place; Port, found only in the
        // later DS section, goes into the first, and the later one keeps only User.
        QTest::newRow("a repeated key and a repeated section lose the repeats, nothing else")
            << QByteArray("[DS]\nServer=a\nServer=b\n[X]\nServer=x\n[DS]\nPort=2\nUser=me\n")
            << QByteArray("[DS]\nServer=db\nPort=1433\n[X]\nServer=x\n[DS]\nUser=me\n");
        // A comment over the next section is that section's: added keys go above it.
        QTest::newRow("a comment heading the next section stays with it")
            << QByteArray("[DS]\nServer=a\n\n; reports\n[Other]\nServer=o\n")
            << QByteArray("[DS]\nServer=db\nPort=1433\n\n; reports\n[Other]\nServer=o\n");
        QTest::newRow("names that only begin alike are other sections")
            << QByteArray("[DS2]\nServer=2\n") << QByteArray("[DS2]\nServer=2\n\n[DS]\nServer=db\nPort=1433\n");
        QTest::newRow("CR LF stays CR LF")
            << QByteArray("[DS]\r\nServer=a\r\n") << QByteArray("[DS]\r\nServer=db\r\nPort=1433\r\n");
    }
    void valuesJoinTheIniText()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, expected);
        const OdbcKeyValues values = {{"Server", "db"}, {"Port", "1433"}};
        const QByteArray once = WithIniValues(ini, QStringLiteral("DS"), values);
        QCOMPARE(once, expected);
        // A second pass changes nothing, so writing the same values again never grows the file.
        QCOMPARE(WithIniValues(once, QStringLiteral("DS"), values), once);
        // What was written reads back, as `station-config check` reads it.
        const std::optional<OdbcKeyValues> read = IniSectionValues(once, QStringLiteral("DS"));
        QVERIFY(read);
        for (const auto &value : values)
            QVERIFY2(read->contains(value), qPrintable(value.first));
    }

    void onlyRegularFilesAreReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("missing folder") << "missing";
        // Hundreds of megabytes are no configuration: not read into memory, not rewritten.
        QTest::newRow("file of 64 MB") << "huge";
    }
    // Each kind is a path that is not a regular file or is 64 MB long; the update must refuse it
    // and leave the folder holding just what was there before, so no temporary file remains.
    void onlyRegularFilesAreReplaced()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("target"));
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        if (kind == "fifo")
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        if (kind == "missing")
            path = dir.filePath(QStringLiteral("none/target"));
        if (kind == "huge") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(64 << 20));
        }
        QVERIFY(!UpdateSharedFile(path, [](const QByteArray &) { return QByteArray("new"); }));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
                 kind == "missing" ? 0 : 1);
        // The large file keeps its size, so it was neither truncated nor rewritten.
        if (kind == "huge")
            QCOMPARE(QFileInfo(path).size(), qint64(64) << 20);
    }

    void linkedFileIsReplacedBehindItsLink()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.conf"));
        const QString link = dir.filePath(QStringLiteral("link.conf"));
        QVERIFY(writeFile(real, "old"));
        QVERIFY(QFile::link(real, link));
        // The callback is handed the current bytes; the link stays a link and the target file gets
        // the new text.
        QVERIFY(UpdateSharedFile(link, [](const QByteArray &old) { return old + "+new"; }));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("old+new"));
    }

    // A writer that holds the lock is waited for; one that holds it too long makes the next give
    // up without touching the file.
    void heldLockIsWaitedForThenGivenUp()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("held.conf"));
        QVERIFY(writeFile(path, "old"));
        // A second descriptor holding an exclusive flock stands for another station mid-write; the
        // third argument, 200, bounds how long the update waits for it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
        QVERIFY(!UpdateSharedFile(path, [](const QByteArray &) { return QByteArray("new"); }, 200));
        QCOMPARE(readFile(path), QByteArray("old"));
        ::close(fd);
        // Closing the descriptor releases the lock, so the same call now goes through.
        QVERIFY(UpdateSharedFile(path, [](const QByteArray &) { return QByteArray("new"); }, 200));
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    // Ten rounds of eight writers at once, each with an entry of its own beside the 200 other
    // programs' ones: after every round each entry stands exactly once.
    void concurrentWritersLoseAndRepeatNothing()
    {
        constexpr int kWriters = 8;
        QVERIFY(writeFile(odbcIni(), otherProgramsIni()));
        QVERIFY(writeFile(freeTdsConf(), otherServersConf()));
        for (int round = 0; round < 10; ++round) {
            // Child k writes its own data source STATION_k and FreeTDS entry station k; the round
            // number changes the ports, so each round rewrites entries that already exist.
            QVERIFY(runTogether(kWriters, [&](int k) {
                const QString name = QStringLiteral("STATION_%1").arg(k);
                const QString host = QStringLiteral("station%1").arg(k);
                const OdbcKeyValues keys = {{"Server", host}, {"Port", QString::number(round)}};
                return WriteSystemDataSource(name, keys, QStringLiteral("SQL Server"))
                       && WriteFreeTdsServerEntry(freeTdsConf(), {host, host, 14580 + round, "7.0"});
            }));
            const QMap<QString, int> ini = lineCounts(readFile(odbcIni()));
            const QMap<QString, int> conf = lineCounts(readFile(freeTdsConf()));
            // The header and every line unique to another program stand exactly once.
            QCOMPARE(ini.value("[ODBC Data Sources]"), 1);
            for (int i = 0; i < kOtherPrograms; ++i) {
                QCOMPARE(ini.value(QStringLiteral("REPORT_%1=FreeTDS").arg(i)), 1);
                QCOMPARE(ini.value(QStringLiteral("[REPORT_%1]").arg(i)), 1);
                QCOMPARE(ini.value(QStringLiteral("Server=host%1").arg(i)), 1);
                QCOMPARE(conf.value(QStringLiteral("[server%1]").arg(i)), 1);
                QCOMPARE(conf.value(QStringLiteral("host = h%1").arg(i)), 1);
            }
            for (int k = 0; k < kWriters; ++k) {
                QCOMPARE(ini.value(QStringLiteral("[STATION_%1]").arg(k)), 1);
                QCOMPARE(ini.value(QStringLiteral("STATION_%1=SQL Server").arg(k)), 1);
                QCOMPARE(ini.value(QStringLiteral("Server=station%1").arg(k)), 1);
                QCOMPARE(conf.value(QStringLiteral("[station%1]").arg(k)), 1);
            }
            // No other section has a Port key, so eight hits mean each station holds one Port line
            // with this round's value, the earlier one replaced rather than added.
            QCOMPARE(ini.value(QStringLiteral("Port=%1").arg(round)), kWriters);
            QCOMPARE(conf.value(QStringLiteral("port = %1").arg(14580 + round)), kWriters);
        }
        // No temporary file is left beside either.
        QCOMPARE(QDir(odbcFolder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Whole station registrations at once, as when the stations of a room start together.
    void stationsStartingTogetherRegisterOnce()
    {
        // The four values are what registration reads; the first reappears as the FreeTDS section
        // checked below.
        QTemporaryDir site;
        QString error;
        QVERIFY2(writeSiteConfig(site.path(),
                                 {QStringLiteral("MILLDB"), QStringLiteral("sa"), QStringLiteral("pw"),
                                  QStringLiteral("KNIT")},
                                 &error),
                 qPrintable(error));
        QVERIFY(writeFile(odbcIni(), otherProgramsIni()));
        QVERIFY(writeFile(freeTdsConf(), otherServersConf()));
        for (int round = 0; round < 10; ++round) {
            // RegisterDataSource's own result is ignored, so each round is judged only by the
            // files' contents.
            QVERIFY(runTogether(4, [&](int) {
                RegisterDataSource(site.path());
                return true;
            }));
            const QMap<QString, int> ini = lineCounts(readFile(odbcIni()));
            // The station's data source section and list line stand once after every round, and
            // the last of the other programs' sections survives beside them.
            QCOMPARE(ini.value("[AGFDXQ_QQDU]"), 1);
            QCOMPARE(ini.value("AGFDXQ_QQDU=SQL Server"), 1);
            QCOMPARE(ini.value("[REPORT_199]"), 1);
            QCOMPARE(lineCounts(readFile(freeTdsConf())).value("[MILLDB]"), 1);
        }
    }
};

QTEST_GUILESS_MAIN(SharedConfigFilesTest)
#include "shared_config_files_test.moc"
