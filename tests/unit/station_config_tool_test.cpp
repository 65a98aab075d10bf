/*
 * Tests of the station-config tool's write, register and show commands, each run as a separate
 * process. `write` stores the four values scrambled on one CRLF-ended line, and it and `register`
 * add the station's ODBC data source and FreeTDS server entry, kept away from the machine's own
 * files by ODBCSYSINI and FREETDSCONF set for the whole run in initTestCase. Other tests cover
 * values and paths the tool refuses, the password read from standard input or asked for on a
 * terminal, the masking in `show`, and files made by existing stations. The scrambler in the
 * anonymous namespace reproduces the existing files' per-position shift, so values can be built
 * whose stored form puts a comma beside a blank or quote.
 */
#include "config/data_source_registration.h"
#include "config/tds_driver_library.h"
#include "support/file_bytes.h"
#include "support/station_config_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Removes the path first. A null array then leaves it absent, while an empty non-null array
// creates an empty file. QVERIFY here returns only from this helper, not from the calling test.
void writeOrRemove(const QString &path, const QByteArray &content)
{
    QFile::remove(path);
    QFile file(path);
    if (!content.isNull())
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
}

// Other programs' entries in the machine's files, which a registration must leave as they are.
const QByteArray kOtherProgramsIni = "; reports of the mill\n[ODBC Data Sources]\nREPORTS=FreeTDS\n\n[REPORTS]\n"
                                     "Driver=FreeTDS\nServer=rep.example\nPort=1433\n";
const QByteArray kOtherServersConf = "# mill servers\n[global]\n\ttds version = auto\n\n[reports]\n"
                                     "\thost = rep.example\n\tport = 1433\n";
// The station's entries for the server MILLDB, user sa, database KNIT; %DRIVER% stands for the
// FreeTDS driver library.
const QByteArray kStationDataSource = "[AGFDXQ_QQDU]\nDatabase=KNIT\nDescription=DSN for DERURI Report\n"
                                      "Driver=%DRIVER%\nLastUser=sa\nServer=MILLDB\nPort=14580\nTDS_Version=7.0\n";
// The entry carries port 14580 and tds version 7.0 although `write` is given only the name MILLDB.
const QByteArray kStationServerEntry = "[MILLDB]\n\thost = MILLDB\n\tport = 14580\n\ttds version = 7.0\n";

// The exact text `show` prints. It needs at least four values.
QString shownValues(const QStringList &values)
{
    return QStringLiteral("server: %1\nuser: %2\npassword: %3\ndatabase: %4\n")
        .arg(values.at(0), values.at(1), values.at(2), values.at(3));
}

// The scrambling of the files on existing stations, written here from the published
// description of their generator rather than with the station's code.
class ExistingStationScrambler {
public:
    // Seeds the 24-bit state from the constant's bits, takes one step, then XORs bits from the
    // upper 32 bits of the double's representation into the middle two bytes of the state, keeping
    // its low byte.
    ExistingStationScrambler()
    {
        const quint32 minusOneBits = 0xBF800000;
        state_ = (minusOneBits + (minusOneBits >> 24)) % 0x1000000;
        next();
        const double keyHash = 396883264.0;
        quint64 bits = 0;
        std::memcpy(&bits, &keyHash, sizeof bits);
        const quint32 hi = bits >> 32;
        state_ = (((hi & 0xFFFF) << 8) ^ ((hi >> 8) & 0xFFFF00)) | (state_ & 0xFF0000FF);
    }

    // next() lies in [0, 1), so truncating it times 95 gives a shift from 0 to 94.
    int nextShift() { return static_cast<int>(next() * 95); }

private:
    double next()
    {
        // A linear congruential step modulo 2^24. The state stays below 2^24, so the product stays
        // below 2^48 and cannot overflow 64 bits.
        state_ = static_cast<quint32>((quint64(state_) * 0xFD43FD + 0xC39EC3) % 0x1000000);
        return state_ / 16777216.0;
    }

    quint32 state_ = 0;
};

// Adds the shift for each position to that character and wraps back by 95 above 126, so printable
// ASCII from 32 to 126 stays in that range. For example, 'z' (122) with a shift of 10 gives 132,
// which wraps to 37, '%'.
QString scrambleLikeExistingStations(const QString &plain)
{
    ExistingStationScrambler scrambler;
    QString stored;
    for (const QChar ch : plain) {
        int code = ch.unicode() + scrambler.nextShift();
        if (code > 126)
            code -= 95;
        stored += QChar(code);
    }
    return stored;
}

// The plain character that is stored as `stored` at position `index`.
QChar plainFor(QChar stored, int index)
{
    // A fresh scrambler advanced index times reproduces the shift at that position. Subtracting it
    // and wrapping below 32 inverts scrambleLikeExistingStations.
    ExistingStationScrambler scrambler;
    for (int i = 0; i < index; ++i)
        scrambler.nextShift();
    int code = stored.unicode() - scrambler.nextShift();
    if (code < 32)
        code += 95;
    return QChar(code);
}

// A value for field `field` whose first two characters are stored as a comma and a blank: the
// delimited reading ends a field at that comma and trims the blank away.
QString valueCutApartByTheReading(int field)
{
    // Fields are 30 wide after one leading character, so field 1 starts at position 1, field 2 at
    // 31 and field 4 at 91. The two plain characters are chosen so they are stored as ',' then ' '
    // at those positions.
    const int start = 1 + (field - 1) * 30;
    return QString(plainFor(u',', start)) + plainFor(u' ', start + 1) + QStringLiteral("abc");
}

QString valueScrambledToCommaQuote(int field)
{
    const int start = 1 + (field - 1) * 30;
    // Two ordinary characters first, so the stored comma and quote fall at positions start+2 and
    // start+3, inside the field rather than at its edge.
    return QStringLiteral("xy") + plainFor(u',', start + 2) + plainFor(u'"', start + 3) + QStringLiteral("z");
}

}  // namespace

class StationConfigToolTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    // ODBCSYSINI and FREETDSCONF point into this folder for the whole run.
    QTemporaryDir odbcFolder_;  // the machine's system folder of unixODBC and FreeTDS, for the test

    // Defaults to the site file name every test writes.
    QString filePath(const QString &name = QStringLiteral("AGFDXQ_QQDU.DAT")) const { return folder_.filePath(name); }
    QString odbcIni() const { return odbcFolder_.filePath(QStringLiteral("odbc.ini")); }
    QString freeTdsConf() const { return odbcFolder_.filePath(QStringLiteral("freetds.conf")); }

private slots:
    // Every write registers (the tool inherits these): never into the machine's own files.
    void initTestCase()
    {
        QVERIFY(folder_.isValid() && odbcFolder_.isValid());
        // Set in the test process, so every tool run and the in-process RegisterDataSource call
        // see these paths instead of the machine's.
        qputenv("ODBCSYSINI", QFile::encodeName(odbcFolder_.path()));
        qputenv("FREETDSCONF", QFile::encodeName(freeTdsConf()));
    }

    // Removes the site file so each test starts without one. FREETDSCONF is reset because
    // registrationThatCannotBeWrittenSaysWhatToRun points it elsewhere.
    void cleanup()
    {
        QFile::remove(filePath());
        qputenv("FREETDSCONF", QFile::encodeName(freeTdsConf()));
    }

    // `write` registers the data source and the FreeTDS entry as the station does at start: once,
    // in place of an earlier registration, and every other program's entry as it was.
    void writeRegistersOnceBesideOtherPrograms_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QByteArray>("ini");  // before; a null array: no file
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("iniAfter");
        QTest::addColumn<QByteArray>("confAfter");
        // Without files, the data source section is written first and the [ODBC Data Sources] list
        // after it.
        QTest::newRow("no files yet") << "MILLDB" << QByteArray() << QByteArray()
                                      << QByteArray(kStationDataSource
                                                    + "\n[ODBC Data Sources]\nAGFDXQ_QQDU=SQL Server\n")
                                      << kStationServerEntry;
        // The station's section is appended after the other programs' entries, and its name is
        // added to the existing data source list.
        QTest::newRow("beside other programs' entries")
            << "MILLDB" << kOtherProgramsIni << kOtherServersConf
            << QByteArray("; reports of the mill\n[ODBC Data Sources]\nREPORTS=FreeTDS\nAGFDXQ_QQDU=SQL Server\n\n"
                          "[REPORTS]\nDriver=FreeTDS\nServer=rep.example\nPort=1433\n\n"
                          + kStationDataSource)
            << QByteArray(kOtherServersConf + "\n" + kStationServerEntry);
        // The host, port and database are set in place; the mill's own settings stay.
        QTest::newRow("an earlier registration elsewhere")
            << "MILLDB"
            << QByteArray("[AGFDXQ_QQDU]\nServer=OLDHOST\nPort=1433\nDatabase=OLD\nTrace=Yes\n\n" + kOtherProgramsIni)
            << QByteArray("[MILLDB]\n\thost = OLDHOST\n\tport = 1433\n\tencryption = require\n\n" + kOtherServersConf)
            << QByteArray("[AGFDXQ_QQDU]\nServer=MILLDB\nPort=14580\nDatabase=KNIT\nTrace=Yes\n"
                          "Description=DSN for DERURI Report\nDriver=%DRIVER%\nLastUser=sa\nTDS_Version=7.0\n\n"
                          "; reports of the mill\n[ODBC Data Sources]\nREPORTS=FreeTDS\nAGFDXQ_QQDU=SQL Server\n\n"
                          "[REPORTS]\nDriver=FreeTDS\nServer=rep.example\nPort=1433\n")
            << QByteArray(kStationServerEntry + "\tencryption = require\n\n" + kOtherServersConf);
        // Nobody but the station reaches an embedded file.
        QTest::newRow("embedded database")
            << "sqlite" << kOtherProgramsIni << kOtherServersConf << kOtherProgramsIni << kOtherServersConf;
    }
    void writeRegistersOnceBesideOtherPrograms()
    {
        QFETCH(QString, server);
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, iniAfter);
        QFETCH(QByteArray, confAfter);
        writeOrRemove(odbcIni(), ini);
        writeOrRemove(freeTdsConf(), conf);
        // The placeholder becomes the library path FindTdsDriverLibrary reports on this machine.
        iniAfter.replace("%DRIVER%", FindTdsDriverLibrary().toLatin1());

        const ToolRun write = runStationConfig({"write", filePath(), server, "sa", "secret", "KNIT"});
        QVERIFY2(write.exitCode == 0, qPrintable(write.err));
        QCOMPARE(readFile(odbcIni()), iniAfter);
        QCOMPARE(readFile(freeTdsConf()), confAfter);
        // The password appears in neither registration file.
        QVERIFY(!readFile(odbcIni()).contains("secret") && !readFile(freeTdsConf()).contains("secret"));

        // Registering again changes nothing, nor does the station's own registration at its start
        // (which also writes entries for an embedded file).
        QCOMPARE(runStationConfig({"register", filePath()}).exitCode, 0);
        // Skipped for the embedded row because, as noted above, the station's own registration
        // also writes entries for an embedded file, which that row expects to stay absent.
        if (server != QStringLiteral("sqlite"))
            RegisterDataSource(folder_.path());
        QCOMPARE(readFile(odbcIni()), iniAfter);
        QCOMPARE(readFile(freeTdsConf()), confAfter);
    }

    // Where the tool may not write a file, the site file is written all the same, and the tool
    // says which file failed and what to run, with its own exit code.
    void registrationThatCannotBeWrittenSaysWhatToRun_data()
    {
        QTest::addColumn<bool>("iniIsFolder");
        QTest::addColumn<QString>("conf");  // FREETDSCONF, in the test's system folder
        QTest::newRow("odbc.ini is a folder") << true << "freetds.conf";
        QTest::newRow("freetds.conf under a plain file") << false << "plain/freetds.conf";
        QTest::newRow("freetds.conf in a missing folder") << false << "missing/freetds.conf";
        QTest::newRow("neither") << true << "missing/freetds.conf";
    }
    void registrationThatCannotBeWrittenSaysWhatToRun()
    {
        QFETCH(bool, iniIsFolder);
        QFETCH(QString, conf);
        // Null arrays, so both files start absent.
        writeOrRemove(odbcIni(), {});
        writeOrRemove(freeTdsConf(), {});
        // A regular file named "plain" makes "plain/freetds.conf" impossible to create.
        writeOrRemove(odbcFolder_.filePath(QStringLiteral("plain")), "x");
        if (iniIsFolder)
            QVERIFY(QDir().mkdir(odbcIni()));
        const QString confPath = odbcFolder_.filePath(conf);
        qputenv("FREETDSCONF", QFile::encodeName(confPath));
        // Removes the odbc.ini folder at scope exit, even when a check below returns early.
        const auto cleanUp = qScopeGuard([this] { QDir(odbcIni()).removeRecursively(); });

        const QStringList values{"MILLDB", "sa", "secret", "KNIT"};
        // The suggested command names the site file by its absolute path.
        const QString command = QStringLiteral(" register ") + QFileInfo(filePath()).absoluteFilePath();
        // `write` and `register` must fail the same way: exit code 6, "cannot write", and the
        // command to run.
        for (const QStringList &args :
             {QStringList{"write", filePath()} + values, QStringList{"register", filePath()}}) {
            const ToolRun run = runStationConfig(args);
            QCOMPARE(run.exitCode, 6);
            QVERIFY2(run.err.contains(QStringLiteral("cannot write")), qPrintable(run.err));
            // odbc.ini is named only when it is the folder. The conf path is named in every row
            // where it is not the plain freetds.conf in the folder.
            QCOMPARE(run.err.contains(odbcIni()), iniIsFolder);
            QCOMPARE(run.err.contains(confPath), conf != QStringLiteral("freetds.conf"));
            QVERIFY2(run.err.contains(stationConfigPath() + command), qPrintable(run.err));
        }
        // The site file is there, and whichever file could be written holds its entry.
        QCOMPARE(runStationConfig({"show", filePath(), "--reveal"}).out, shownValues(values));
        QCOMPARE(readFile(odbcIni()).contains("[AGFDXQ_QQDU]"), !iniIsFolder);
        QCOMPARE(readFile(confPath).contains("[MILLDB]"), conf == QStringLiteral("freetds.conf"));
        // The file that blocked the conf path is left as it was.
        QCOMPARE(readFile(odbcFolder_.filePath(QStringLiteral("plain"))), QByteArray("x"));
    }

    // The story of a kiosk user who writes the site file: the machine's files are root's, so the
    // tool says to run register as the administrator, and that then registers.
    void kioskUserIsSentToTheAdministrator()
    {
        // Running the tool as another user through setpriv needs root.
        if (::geteuid() != 0)
            QSKIP("only root can act as another user here");
        QTemporaryDir dir;
        const QString etc = dir.filePath(QStringLiteral("etc"));
        const QString system = dir.filePath(QStringLiteral("system"));
        QVERIFY(QDir().mkpath(etc) && QDir().mkpath(system));
        // Owner rwx, group and others r-x. User 65534 can enter the folders but cannot write the
        // files in system.
        const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), everyone) && QFile::setPermissions(system, everyone));
        // etc is given to 65534, so the site file itself can be written there, while odbc.ini and
        // freetds.conf stay root's.
        QVERIFY(::chown(QFile::encodeName(etc).constData(), 65534, 65534) == 0);
        const QString ini = system + QStringLiteral("/odbc.ini");
        const QString conf = system + QStringLiteral("/freetds.conf");
        writeOrRemove(ini, kOtherProgramsIni);
        writeOrRemove(conf, kOtherServersConf);
        qputenv("ODBCSYSINI", QFile::encodeName(system));
        qputenv("FREETDSCONF", QFile::encodeName(conf));
        // ODBCSYSINI is restored here. FREETDSCONF is reset by cleanup.
        const auto restore = qScopeGuard([this] { qputenv("ODBCSYSINI", QFile::encodeName(odbcFolder_.path())); });
        const QString file = etc + QStringLiteral("/AGFDXQ_QQDU.DAT");

        // Runs the tool with user and group 65534 and no supplementary groups.
        const QStringList asNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        const ToolRun write = runStationConfig({"write", file, "MILLDB", "sa", "secret", "KNIT"}, asNobody);
        // Exit code 6, as for any registration that cannot be written. The hint names sudo with
        // the file as given.
        QCOMPARE(write.exitCode, 6);
        QVERIFY2(write.err.contains(QStringLiteral("Permission denied")), qPrintable(write.err));
        QVERIFY2(write.err.contains(QStringLiteral("run: sudo ") + stationConfigPath() + QStringLiteral(" register ")
                                    + file),
                 qPrintable(write.err));
        // The failed registration left both machine files untouched.
        QCOMPARE(readFile(ini), kOtherProgramsIni);
        QCOMPARE(readFile(conf), kOtherServersConf);

        // Run as the test's user, which is root, register succeeds on the same site file.
        const ToolRun registered = runStationConfig({"register", file});
        QVERIFY2(registered.exitCode == 0, qPrintable(registered.err));
        QVERIFY(readFile(ini).contains("[AGFDXQ_QQDU]") && readFile(conf).contains("[MILLDB]"));
        // The other programs' text still opens the file, so the station's section was added after
        // it.
        QVERIFY(readFile(ini).startsWith(kOtherProgramsIni.left(40)));
    }

    void writtenValuesReadBack_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("typical") << QStringList{"MILLSERVER", "sa", "secret", "MILL_PROD"};
        QTest::newRow("address") << QStringList{"192.168.10.5", "inspector", "Pa$$w0rd!", "KNIT2024"};
        // Each value is 30 characters, the largest a field holds.
        QTest::newRow("full width") << QStringList{"abcdefghijklmnopqrstuvwxyz0123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ4567",
                                                   "!#$%&'()*+-./:;<=>?@[\\]^_`{|}~", "012345678901234567890123456789"};
        QTest::newRow("inner blanks, commas and quotes")
            << QStringList{"db host", "mill user", "p,w\"d 'x", "Data Base"};
        // Four empty values must also survive the round trip.
        QTest::newRow("empty") << QStringList{"", "", "", ""};
        // Values whose scrambled form puts a blank or a quote beside a comma, where the
        // reading would trim or unquote it: the file guards them.
        QTest::newRow("server scrambled to comma and blank")
            << QStringList{valueCutApartByTheReading(1), "u", "p", "d"};
        QTest::newRow("user scrambled to comma and blank") << QStringList{"s", valueCutApartByTheReading(2), "p", "d"};
        QTest::newRow("database scrambled to comma and blank")
            << QStringList{"s", "u", "p", valueCutApartByTheReading(4)};
        QTest::newRow("password scrambled to comma and quote")
            << QStringList{"s", "u", valueScrambledToCommaQuote(3), "d"};
    }
    void writtenValuesReadBack()
    {
        QFETCH(QStringList, values);
        const ToolRun write = runStationConfig(QStringList{"write", filePath()} + values);
        QVERIFY2(write.exitCode == 0, qPrintable(write.err));

        QFile file(filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Exactly one line, ended by CRLF.
        QVERIFY(content.endsWith("\r\n"));
        const QByteArray line = content.chopped(2);
        QVERIFY(!line.contains('\n') && !line.contains('\r'));
        // At least 121 characters: the leading character plus four fields of 30.
        QVERIFY(line.size() >= 121);
        // Neither end of the line may be a blank, comma or quote, which a delimited reading would
        // trim or treat as quoting.
        for (const char end : {line.front(), line.back()})
            QVERIFY2(end != ' ' && end != ',' && end != '"', content.constData());

        const ToolRun show = runStationConfig({"show", filePath(), "--reveal"});
        QCOMPARE(show.exitCode, 0);
        QCOMPARE(show.out, shownValues(values));
    }

    void unstorableValuesAreRefused_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("field");
        // 31 characters, one more than a field holds.
        QTest::newRow("server longer than 30") << QStringList{QString(31, u's'), "u", "p", "d"} << "server";
        QTest::newRow("non-ASCII database") << QStringList{"s", "u", "p", "생산DB"} << "database";
        QTest::newRow("tab in password") << QStringList{"s", "u", "p\tw", "d"} << "password";
        QTest::newRow("leading blank in user") << QStringList{"s", " u", "p", "d"} << "user";
        QTest::newRow("trailing blank in server") << QStringList{"s ", "u", "p", "d"} << "server";
    }
    void unstorableValuesAreRefused()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, field);
        const ToolRun write = runStationConfig(QStringList{"write", filePath()} + values);
        // Any positive exit code. The error must name the refused field.
        QVERIFY(write.exitCode > 0);
        QVERIFY2(write.err.contains(field), qPrintable(write.err));
        QVERIFY(!QFile::exists(filePath()));
        // No temporary file is left beside it either.
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void refusalKeepsTheEarlierFile()
    {
        const QStringList earlier{"MILLSERVER", "sa", "secret", "MILL_PROD"};
        QCOMPARE(runStationConfig(QStringList{"write", filePath()} + earlier).exitCode, 0);
        QVERIFY(runStationConfig({"write", filePath(), QString(31, u's'), "u", "p", "d"}).exitCode > 0);
        // The earlier values survive the refused second write.
        QCOMPARE(runStationConfig({"show", filePath(), "--reveal"}).out, shownValues(earlier));
    }

    // Only a regular file or a missing path is written; whatever else the path names stays.
    void placesThatAreNoFileAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("device") << "device";
    }
    void placesThatAreNoFileAreRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("AGFDXQ_QQDU.DAT"));
        const QString real = dir.filePath(QStringLiteral("real.dat"));
        if (kind == "link") {
            QFile file(real);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mill") == 4);
            file.close();
            // The site file path is a symbolic link to a real file holding "mill".
            QVERIFY(QFile::link(real, path));
        }
        if (kind == "fifo")
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        // The device row uses /dev/null, so nothing is created in the test's folder.
        if (kind == "device")
            path = QStringLiteral("/dev/null");
        struct stat before{};
        // lstat inspects the link itself, not its target.
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &before) == 0);

        const ToolRun write = runStationConfig({"write", path, "MILLSERVER", "sa", "secret", "MILL_PROD"});
        QCOMPARE(write.exitCode, 1);
        QVERIFY2(write.err.contains(QStringLiteral("is not a regular file")), qPrintable(write.err));

        struct stat after{};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &after) == 0);
        // The same mode and inode show the path was neither replaced nor turned into a file.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (kind == "link") {
            QFile file(real);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mill"));
        }
        // The folder holds only what the test made: the link and its target, or the one FIFO or
        // folder. No temporary file is left.
        if (kind != "device") {
            QCOMPARE(QDir(dir.path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                         .size(),
                     kind == "link" ? 2 : 1);
        }
    }

    // The password kept off the command line: given as "-", one line of standard input, its line
    // end dropped; no line at all is no password, and nothing is written.
    void passwordFromStandardInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a line") << QByteArray("Pa$$ w0rd\n") << 0 << "Pa$$ w0rd";
        QTest::newRow("a line of a Windows editor") << QByteArray("Pa$$ w0rd\r\n") << 0 << "Pa$$ w0rd";
        QTest::newRow("without a line end") << QByteArray("Pa$$ w0rd") << 0 << "Pa$$ w0rd";
        QTest::newRow("an empty line: the empty password") << QByteArray("\n") << 0 << "";
        // With no input at all, the tool exits 1 and writes nothing. An empty line, by contrast,
        // is the empty password.
        QTest::newRow("nothing at all") << QByteArray() << 1 << "";
    }
    void passwordFromStandardInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, stored);
        QProcess tool;
        // "-" in the password position makes the tool read one line from standard input.
        tool.start(stationConfigPath(), {"write", filePath(), "srv", "usr", "-", "db"});
        QVERIFY(tool.waitForStarted());
        tool.write(input);
        // Closing the channel gives the tool end of input, which the "nothing at all" row relies
        // on.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(tool.readAllStandardError());
        QVERIFY2(tool.exitCode() == exitCode, qPrintable(err));
        if (exitCode != 0) {
            QVERIFY2(err.contains(QStringLiteral("no password on standard input; nothing was written")),
                     qPrintable(err));
            QVERIFY(!QFile::exists(filePath()));
            return;
        }
        const ToolRun show = runStationConfig({"show", filePath(), "--reveal"});
        QCOMPARE(show.out, shownValues({"srv", "usr", stored, "db"}));
    }

    // Left out on a terminal, the password is asked for, and what is typed does not show.
    void passwordIsAskedOnATerminalWithoutEcho()
    {
        // A pseudo-terminal. The test plays the keyboard through the master side, and the tool
        // reads the slave side as its standard input.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QByteArray terminal = ::ptsname(master);
        // The test opens the slave too, only to read its terminal settings in echoes().
        const int slave = ::open(terminal.constData(), O_RDWR | O_NOCTTY);
        QVERIFY(slave >= 0);
        const auto echoes = [slave] {
            termios settings{};
            return ::tcgetattr(slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
        };
        QVERIFY(echoes());

        QProcess tool;
        tool.setStandardInputFile(QString::fromLocal8Bit(terminal));
        // No password argument, so on a terminal the tool asks for one.
        tool.start(stationConfigPath(), {"write", filePath(), "srv", "usr", "db"});
        QVERIFY(tool.waitForStarted());
        QString asked;
        // Error output is collected until the prompt has arrived in full, retried up to
        // QTRY_VERIFY's default timeout.
        QTRY_VERIFY(
            (asked += QString::fromLocal8Bit(tool.readAllStandardError())).endsWith(QStringLiteral("Password: ")));
        // Echo is off while the tool waits for the password.
        QVERIFY(!echoes());
        // Nine bytes: the password "Typed pw" and its line end.
        QCOMPARE(::write(master, "Typed pw\n", 9), ssize_t(9));
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitCode() == 0, qPrintable(asked + tool.readAllStandardError()));
        // Echo is back on once the tool has finished.
        QVERIFY(echoes());
        // Whatever the terminal showed meanwhile: the line end, never the password.
        QByteArray shown;
        // A zero timeout, so the loop reads only what is already queued on the master side and
        // stops when nothing more is there.
        pollfd waiting{master, POLLIN, 0};
        char buffer[256];
        while (::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN)) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            shown.append(buffer, n);
        }
        QVERIFY2(!shown.contains("Typed"), shown.constData());
        ::close(slave);
        ::close(master);
        const ToolRun show = runStationConfig({"show", filePath(), "--reveal"});
        QCOMPARE(show.out, shownValues({"srv", "usr", "Typed pw", "db"}));
    }

    void showMasksThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shown");
        // The mask is eight asterisks whatever the password's length, and nothing at all for an
        // empty password.
        QTest::newRow("short") << "pw" << "********";
        QTest::newRow("long") << "a-much-longer-password-123" << "********";
        QTest::newRow("empty") << "" << "";
    }
    void showMasksThePassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, shown);
        QCOMPARE(runStationConfig({"write", filePath(), "srv", "usr", password, "db"}).exitCode, 0);
        const ToolRun show = runStationConfig({"show", filePath()});
        QCOMPARE(show.exitCode, 0);
        QCOMPARE(show.out, shownValues({"srv", "usr", shown, "db"}));
    }

    void showReadsFilesOfExistingStations()
    {
        // Field 0, four values filled up to 30, then characters past position 121 that the
        // station ignores; a tab and Korean bytes in the stored text are dropped when read.
        const QString plain = QStringLiteral("K") + QStringLiteral("HQ-SQL01").leftJustified(30)
                              + QStringLiteral("report").leftJustified(30) + QStringLiteral("r3p0rt!").leftJustified(30)
                              + QStringLiteral("DERURI").leftJustified(30) + QStringLiteral("tail");
        // 125 characters, all printable ASCII, so Latin-1 stores them one byte each.
        const QByteArray stored = scrambleLikeExistingStations(plain).toLatin1();
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The tab and two high bytes go in after stored byte 50, inside the second field, which
        // spans positions 31 to 60. The reading must drop them before unscrambling, or every later
        // character would be shifted by the wrong position's value.
        file.write(stored.left(50) + "\t\xb0\xa1" + stored.mid(50) + "\r\n");
        file.close();

        const ToolRun show = runStationConfig({"show", filePath(), "--reveal"});
        QCOMPARE(show.exitCode, 0);
        // Values are shown without the padding and without the tail past position 121.
        QCOMPARE(show.out, shownValues({"HQ-SQL01", "report", "r3p0rt!", "DERURI"}));
    }

    void showOfAMissingFileFails()
    {
        const ToolRun show = runStationConfig({"show", filePath(QStringLiteral("missing.DAT"))});
        QVERIFY(show.exitCode > 0);
        QVERIFY(show.out.isEmpty());
        // The error names the missing file, and nothing is printed on standard output.
        QVERIFY2(show.err.contains(QStringLiteral("missing.DAT")), qPrintable(show.err));
    }

    void wrongArgumentsShowUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("none") << QStringList();
        QTest::newRow("unknown command") << QStringList{"list", "x"};
        QTest::newRow("write with three values") << QStringList{"write", "f", "s", "u", "p"};
        QTest::newRow("show with an unknown option") << QStringList{"show", "f", "--all"};
        // register needs a site file.
        QTest::newRow("register without a file") << QStringList{"register"};
    }
    void wrongArgumentsShowUsage()
    {
        QFETCH(QStringList, args);
        const ToolRun run = runStationConfig(args);
        QVERIFY(run.exitCode > 0);
        // Every malformed command line exits with a positive code and prints usage on standard
        // error.
        QVERIFY(run.err.contains(QStringLiteral("Usage")));
    }
};

QTEST_GUILESS_MAIN(StationConfigToolTest)
#include "station_config_tool_test.moc"
