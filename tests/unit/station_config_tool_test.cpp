#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/stat.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList &args)
{
    QProcess process;
    process.start(qEnvironmentVariable("STATION_BIN_DIR") + QStringLiteral("/station-config"), args);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString shownValues(const QStringList &values)
{
    return QStringLiteral("server: %1\nuser: %2\npassword: %3\ndatabase: %4\n")
        .arg(values.at(0), values.at(1), values.at(2), values.at(3));
}

// The scrambling of the files on existing stations, written here from the published
// description of their generator rather than with the station's code.
class ExistingStationScrambler {
public:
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

    int nextShift() { return static_cast<int>(next() * 95); }

private:
    double next()
    {
        state_ = static_cast<quint32>((quint64(state_) * 0xFD43FD + 0xC39EC3) % 0x1000000);
        return state_ / 16777216.0;
    }

    quint32 state_ = 0;
};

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
    const int start = 1 + (field - 1) * 30;
    return QString(plainFor(u',', start)) + plainFor(u' ', start + 1) + QStringLiteral("abc");
}

QString valueScrambledToCommaQuote(int field)
{
    const int start = 1 + (field - 1) * 30;
    return QStringLiteral("xy") + plainFor(u',', start + 2) + plainFor(u'"', start + 3) + QStringLiteral("z");
}

}  // namespace

class StationConfigToolTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    QString filePath(const QString &name = QStringLiteral("AGFDXQ_QQDU.DAT")) const
    {
        return folder_.filePath(name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
    }

    void cleanup()
    {
        QFile::remove(filePath());
    }

    void writtenValuesReadBack_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("typical")
            << QStringList{"MILLSERVER", "sa", "secret", "MILL_PROD"};
        QTest::newRow("address")
            << QStringList{"192.168.10.5", "inspector", "Pa$$w0rd!", "KNIT2024"};
        QTest::newRow("full width")
            << QStringList{"abcdefghijklmnopqrstuvwxyz0123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ4567",
                           "!#$%&'()*+-./:;<=>?@[\\]^_`{|}~", "012345678901234567890123456789"};
        QTest::newRow("inner blanks, commas and quotes")
            << QStringList{"db host", "mill user", "p,w\"d 'x", "Data Base"};
        QTest::newRow("empty") << QStringList{"", "", "", ""};
        // Values whose scrambled form puts a blank or a quote beside a comma, where the
        // reading would trim or unquote it: the file guards them.
        QTest::newRow("server scrambled to comma and blank")
            << QStringList{valueCutApartByTheReading(1), "u", "p", "d"};
        QTest::newRow("user scrambled to comma and blank")
            << QStringList{"s", valueCutApartByTheReading(2), "p", "d"};
        QTest::newRow("database scrambled to comma and blank")
            << QStringList{"s", "u", "p", valueCutApartByTheReading(4)};
        QTest::newRow("password scrambled to comma and quote")
            << QStringList{"s", "u", valueScrambledToCommaQuote(3), "d"};
    }
    void writtenValuesReadBack()
    {
        QFETCH(QStringList, values);
        const ToolRun write = runTool(QStringList{"write", filePath()} + values);
        QVERIFY2(write.exitCode == 0, qPrintable(write.err));

        QFile file(filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.endsWith("\r\n"));
        const QByteArray line = content.chopped(2);
        QVERIFY(!line.contains('\n') && !line.contains('\r'));
        QVERIFY(line.size() >= 121);
        for (const char end : {line.front(), line.back()})
            QVERIFY2(end != ' ' && end != ',' && end != '"', content.constData());

        const ToolRun show = runTool({"show", filePath(), "--reveal"});
        QCOMPARE(show.exitCode, 0);
        QCOMPARE(show.out, shownValues(values));
    }

    void unstorableValuesAreRefused_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("field");
        QTest::newRow("server longer than 30")
            << QStringList{QString(31, u's'), "u", "p", "d"} << "server";
        QTest::newRow("non-ASCII database") << QStringList{"s", "u", "p", "생산DB"} << "database";
        QTest::newRow("tab in password") << QStringList{"s", "u", "p\tw", "d"} << "password";
        QTest::newRow("leading blank in user") << QStringList{"s", " u", "p", "d"} << "user";
        QTest::newRow("trailing blank in server") << QStringList{"s ", "u", "p", "d"} << "server";
    }
    void unstorableValuesAreRefused()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, field);
        const ToolRun write = runTool(QStringList{"write", filePath()} + values);
        QVERIFY(write.exitCode > 0);
        QVERIFY2(write.err.contains(field), qPrintable(write.err));
        QVERIFY(!QFile::exists(filePath()));
        // No temporary file is left beside it either.
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void refusalKeepsTheEarlierFile()
    {
        const QStringList earlier{"MILLSERVER", "sa", "secret", "MILL_PROD"};
        QCOMPARE(runTool(QStringList{"write", filePath()} + earlier).exitCode, 0);
        QVERIFY(runTool({"write", filePath(), QString(31, u's'), "u", "p", "d"}).exitCode > 0);
        QCOMPARE(runTool({"show", filePath(), "--reveal"}).out, shownValues(earlier));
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
            QVERIFY(QFile::link(real, path));
        }
        if (kind == "fifo")
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        if (kind == "device")
            path = QStringLiteral("/dev/null");
        struct stat before {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &before) == 0);

        const ToolRun write = runTool({"write", path, "MILLSERVER", "sa", "secret", "MILL_PROD"});
        QCOMPARE(write.exitCode, 1);
        QVERIFY2(write.err.contains(QStringLiteral("is not a regular file")), qPrintable(write.err));

        struct stat after {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &after) == 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (kind == "link") {
            QFile file(real);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mill"));
        }
        if (kind != "device") {
            QCOMPARE(QDir(dir.path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                         .size(),
                     kind == "link" ? 2 : 1);
        }
    }

    void showMasksThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "pw" << "********";
        QTest::newRow("long") << "a-much-longer-password-123" << "********";
        QTest::newRow("empty") << "" << "";
    }
    void showMasksThePassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, shown);
        QCOMPARE(runTool({"write", filePath(), "srv", "usr", password, "db"}).exitCode, 0);
        const ToolRun show = runTool({"show", filePath()});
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
        const QByteArray stored = scrambleLikeExistingStations(plain).toLatin1();
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored.left(50) + "\t\xb0\xa1" + stored.mid(50) + "\r\n");
        file.close();

        const ToolRun show = runTool({"show", filePath(), "--reveal"});
        QCOMPARE(show.exitCode, 0);
        QCOMPARE(show.out, shownValues({"HQ-SQL01", "report", "r3p0rt!", "DERURI"}));
    }

    void showOfAMissingFileFails()
    {
        const ToolRun show = runTool({"show", filePath(QStringLiteral("missing.DAT"))});
        QVERIFY(show.exitCode > 0);
        QVERIFY(show.out.isEmpty());
        QVERIFY2(show.err.contains(QStringLiteral("missing.DAT")), qPrintable(show.err));
    }

    void wrongArgumentsShowUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("none") << QStringList();
        QTest::newRow("unknown command") << QStringList{"list", "x"};
        QTest::newRow("write with three values") << QStringList{"write", "f", "s", "u", "p"};
        QTest::newRow("show with an unknown option") << QStringList{"show", "f", "--all"};
    }
    void wrongArgumentsShowUsage()
    {
        QFETCH(QStringList, args);
        const ToolRun run = runTool(args);
        QVERIFY(run.exitCode > 0);
        QVERIFY(run.err.contains(QStringLiteral("Usage")));
    }
};

QTEST_GUILESS_MAIN(StationConfigToolTest)
#include "station_config_tool_test.moc"
