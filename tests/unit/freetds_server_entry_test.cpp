/*
 * Checks the functions that keep one server entry in a FreeTDS configuration file and read it back
 * the way FreeTDS does. The data-driven pairs first work on text: writing or replacing the entry,
 * finding it, and reading single settings with section and [global] precedence. They also check
 * whether the entry leads to a given host, and which names can be written. The file-level checks
 * then cover the read guard against files that are not configuration, and the writer. Every
 * written text must read back as the same entry, and writing it twice must change nothing.
 */
#include "config/freetds_server_entry.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Gives name, host, port and TDS version, in the order the written section shows them.
const FreeTdsServerEntry kMillDb{QStringLiteral("MillDb"), QStringLiteral("MillDb"), 14580, QStringLiteral("7.0")};

// The exact text expected for the entry: a header, then three tab-indented settings, with LF line
// ends.
const QByteArray kMillDbSection = "[MillDb]\n\thost = MillDb\n\tport = 14580\n\ttds version = 7.0\n";

}  // namespace

class FreeTdsServerEntryTest : public QObject {
    Q_OBJECT

private slots:
    void entryReplacesOrJoinsTheFile_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("empty file") << QByteArray() << kMillDbSection;
        // The last line gets its missing newline, then one blank line separates it from the
        // appended entry. Earlier sections and comments are kept as they are.
        QTest::newRow("appended after a blank line, other entries kept")
            << QByteArray("[global]\n\ttds version = auto\n# servers follow\n[other]\n\thost = x")
            << QByteArray("[global]\n\ttds version = auto\n# servers follow\n[other]\n\thost = x\n\n") + kMillDbSection;
        QTest::newRow("existing blank line not doubled")
            << QByteArray("[other]\n\thost = x\n\n") << QByteArray("[other]\n\thost = x\n\n") + kMillDbSection;
        // The header matches regardless of case. Its old host and port lines are dropped, and the
        // new section takes its place, while the blank line and following comment stay.
        QTest::newRow("replaced in place, whatever its case")
            << QByteArray("; head\n[MILLDB]\n\thost = old.example\n\tport = 1433\n\n# next one\n[other]\n\thost = x\n")
            << QByteArray("; head\n") + kMillDbSection + "\n# next one\n[other]\n\thost = x\n";
        // Only the entry's own keys are replaced, including the underscored TDS_Version. Comments
        // and other settings such as the client charset follow the new lines in their old order.
        QTest::newRow("the entry's settings replaced, the mill's other settings and comments kept")
            << QByteArray(
                   "[milldb]\n\t; the old port\n\tport = 1433\n   # note\n\tclient charset = UTF-8\n\tTDS_Version = 8.0\n")
            << kMillDbSection + "\t; the old port\n   # note\n\tclient charset = UTF-8\n";
        QTest::newRow("header with blanks and a trailing comment")
            << QByteArray("  [MillDB]   ; the mill\n\tport = 1433\n") << kMillDbSection;
        // The first section of the name receives the new lines. A later section of that name keeps
        // its header and other settings, but loses its own port, so nothing there can override the
        // entry.
        QTest::newRow("later entry of the same name loses only the entry's settings")
            << QByteArray(
                   "[milldb]\n\tport = 1\n[x]\n\thost = x\n# second\n[MILLDB]\n\tport = 2\n\tencryption = require\n")
            << kMillDbSection + "[x]\n\thost = x\n# second\n[MILLDB]\n\tencryption = require\n";
        QTest::newRow("names that only begin alike are other entries")
            << QByteArray("[MillDb2]\n\thost = y\n[Mill]\n\thost = z\n")
            << QByteArray("[MillDb2]\n\thost = y\n[Mill]\n\thost = z\n\n") + kMillDbSection;
        QTest::newRow("commented-out header is no entry")
            << QByteArray("#[MillDb]\n") << QByteArray("#[MillDb]\n\n") + kMillDbSection;
        // Line ends follow the file. The separator blank line and the new section use CR LF too.
        QTest::newRow("CR LF file stays CR LF")
            << QByteArray("[global]\r\n\tport = 1433\r\n")
            << QByteArray("[global]\r\n\tport = 1433\r\n\r\n[MillDb]\r\n\thost = MillDb\r\n\tport = 14580\r\n"
                          "\ttds version = 7.0\r\n");
    }
    void entryReplacesOrJoinsTheFile()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, expected);
        const QByteArray once = WithFreeTdsServerEntry(conf, kMillDb);
        QCOMPARE(once, expected);
        // Writing the entry into its own output must give the same bytes.
        QCOMPARE(WithFreeTdsServerEntry(once, kMillDb), once);
        // What was written reads back as the entry, as `station-config check` reads it.
        const std::optional<FreeTdsServerEntry> read = FindFreeTdsServerEntry(once, kMillDb.name);
        QVERIFY(read);
        QCOMPARE(read->host, kMillDb.host);
        QCOMPARE(read->port, kMillDb.port);
        QCOMPARE(read->tdsVersion, kMillDb.tdsVersion);
    }

    // FreeTDS applies every section of the server's name in turn, so the last setting counts; a
    // value ends at a comment mark.
    void entryIsReadAsFreeTdsReadsIt_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("tdsVersion");
        QTest::newRow("no such section") << QByteArray("[global]\n\tport = 1\n[MillDb2]\n\thost = y\n#[MillDb]\n")
                                         << false << "" << 0 << "";
        // The section exists but has no host, port or version, so the entry is found with empty
        // text and port 0. The port from [global] is not inherited.
        QTest::newRow("a section without the settings, global's not taken")
            << QByteArray("[global]\n\tport = 1\n[MILLDB]\n\tencryption = require\n") << true << "" << 0 << "";
        // Keys match regardless of case and with underscores for blanks. Runs of blanks inside a
        // value become one space, as in "mill db". A value ends at ; or #, so port=1433# gives
        // 1433, and a line starting with ; is skipped.
        QTest::newRow("comments and blanks around values")
            << QByteArray("[milldb] ; mill\n  HOST  =  mill   db  ; old\n\tport=1433# was 1\n;\tport = 2\n"
                          "\tTDS_Version = 7.4\n")
            << true << "mill db" << 1433 << "7.4";
        // The later section's port 2 wins, while host "a" from the first section stays. Settings
        // in [x] do not count.
        QTest::newRow("a later section of the name wins")
            << QByteArray("[MillDb]\n\thost = a\n\tport = 1\n[x]\n\tport = 9\n[MILLDB]\n\tport = 2\n") << true << "a"
            << 2 << "";
        // A port that is not a number reads as 0. CR LF lines are read too.
        QTest::newRow("a port that is no number")
            << QByteArray("[MillDb]\r\n\tport = abc\r\n") << true << "" << 0 << "";
    }
    void entryIsReadAsFreeTdsReadsIt()
    {
        QFETCH(QByteArray, conf);
        QFETCH(bool, found);
        const std::optional<FreeTdsServerEntry> read = FindFreeTdsServerEntry(conf, kMillDb.name);
        QCOMPARE(read.has_value(), found);
        if (!found)
            return;
        QTEST(read->host, "host");
        QTEST(read->port, "port");
        QTEST(read->tdsVersion, "tdsVersion");
    }

    // Accepted names include a host name, an address, and an instance name with a backslash. Names
    // that are empty, equal to global in another case, or that hold brackets, =, ;, # or a blank
    // are refused.
    void namesFreeTdsReadsBackAreWritable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writable");
        QTest::newRow("host name") << "MILL-DB01" << true;
        QTest::newRow("address") << "192.168.10.5" << true;
        QTest::newRow("named instance") << "MILLDB\\QC" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("global") << "Global" << false;
        QTest::newRow("closing bracket") << "a]b" << false;
        QTest::newRow("opening bracket") << "a[b" << false;
        QTest::newRow("equals sign") << "a=b" << false;
        QTest::newRow("semicolon") << "a;b" << false;
        QTest::newRow("hash") << "a#b" << false;
        QTest::newRow("blank") << "a b" << false;
    }
    void namesFreeTdsReadsBackAreWritable()
    {
        QFETCH(QString, name);
        QFETCH(bool, writable);
        QCOMPARE(IsWritableFreeTdsServerName(name), writable);
    }

    // The station connects through the entry only where it leads to the host it was given.
    void entryUsedForConnecting_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<bool>("leads");
        QTest::newRow("the station's entry with the site's settings")
            << kMillDbSection + "\tencryption = require\n\tca file = /etc/ssl/mill.pem\n"
            << true;
        QTest::newRow("name and host in another case") << QByteArray("[MILLDB]\n\thost = milldb\n") << true;
        QTest::newRow("no entry") << QByteArray("[global]\n\ttds version = auto\n") << false;
        QTest::newRow("entry leading elsewhere") << QByteArray("[MillDb]\n\thost = 10.0.0.9\n") << false;
        QTest::newRow("entry without a host") << QByteArray("[MillDb]\n\tencryption = require\n") << false;
        // A later [milldb] section moves the host elsewhere. Another section naming MillDb as its
        // host does not count.
        QTest::newRow("a later section of the name moves it")
            << kMillDbSection + "[other]\n\thost = MillDb\n[milldb]\n\thost = 10.0.0.9\n"
            << false;
        QTest::newRow("commented-out host") << QByteArray("[MillDb]\n;\thost = MillDb\n") << false;
    }
    void entryUsedForConnecting()
    {
        QFETCH(QByteArray, conf);
        QFETCH(bool, leads);
        QCOMPARE(FreeTdsEntryLeadsTo(conf, QStringLiteral("MillDb")), leads);
    }

    // What the site demands of the connection to the server, as FreeTDS settles it: the server's
    // sections over [global], a later line over an earlier one.
    void serverSettingIsReadAsFreeTdsReadsIt_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("encryption"); // "(none)": not set
        // The value stops at the comment mark, so only "require" is read.
        QTest::newRow("in the entry") << kMillDbSection + "\tencryption = require ; site rule\n" << "require";
        QTest::newRow("from [global]") << "[global]\n\tencryption = require\n" + kMillDbSection << "require";
        // The server's own section wins even though [global] comes after it in the file.
        QTest::newRow("the entry over [global]")
            << QByteArray("[milldb]\n\tencryption = off\n[global]\n\tencryption = require\n") << "off";
        QTest::newRow("a later section of the name") << kMillDbSection
                                                            + "\tencryption = off\n[MILLDB]\n\tEncryption = "
                                                              "request\n"
                                                     << "request";
        // No setting gives an empty optional, which value_or shows as "(none)".
        QTest::newRow("another server's, or commented out")
            << "[other]\n\tencryption = require\n" + kMillDbSection + "#\tencryption = require\n"
            << "(none)";
    }
    void serverSettingIsReadAsFreeTdsReadsIt()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QString, encryption);
        QCOMPARE(FreeTdsServerSetting(conf, QStringLiteral("MillDb"), QStringLiteral("encryption"))
                     .value_or(QStringLiteral("(none)")),
                 encryption);
    }

    // The file FREETDSCONF names is read at every login: what is no configuration (a device, a
    // FIFO nobody writes, a file of hundreds of megabytes) is taken as no file, at once, and the
    // station connects without the entry.
    void oddFileIsTakenAsNone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("leads");
        QTest::newRow("the entry in a regular file") << "regular" << true;
        QTest::newRow("a link to /dev/zero") << "zero" << false;
        QTest::newRow("a FIFO") << "fifo" << false;
        QTest::newRow("a folder") << "folder" << false;
        // 64 << 20 is 67,108,864 bytes. The entry is at the very start, so only the file's size
        // can make the reader refuse it.
        QTest::newRow("the entry first in a file of 64 MB") << "huge" << false;
    }
    // Builds a regular file, a link to a device, a FIFO, a folder or an oversized file at the same
    // path. Only the regular file may lead to the host.
    void oddFileIsTakenAsNone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, leads);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("freetds.conf"));
        if (kind == "regular" || kind == "huge") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kMillDbSection) > 0);
            if (kind == "huge")
                QVERIFY(file.resize(64 << 20));  // sparse: costs the disk nothing
        }
        if (kind == "zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        QCOMPARE(FreeTdsConfLeadsTo(path, QStringLiteral("MillDb")), leads);
    }

    // First creates the file with only the entry. Then it rewrites a file whose [milldb] section
    // has an old port, keeping [other]. The owner-only mode set beforehand must come through the
    // rewrite unchanged.
    void fileIsCreatedOrUpdated()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("freetds.conf"));
        QVERIFY(WriteFreeTdsServerEntry(path, kMillDb));
        QCOMPARE(readFile(path), kMillDbSection);

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[milldb]\n\tport = 1433\n[other]\n\thost = x\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(WriteFreeTdsServerEntry(path, kMillDb));
        QCOMPARE(readFile(path), kMillDbSection + "[other]\n\thost = x\n");
        const auto ownerGroupOther = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                     | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(path) & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Nothing but the file itself is left in its folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"freetds.conf"});
    }

    // Three targets the writer cannot use: a path whose folder is missing, a path under a plain
    // file, and a folder standing in the file's place.
    void unusableFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<bool>("makeFolder");
        QTest::newRow("folder missing") << "missing/freetds.conf" << false;
        QTest::newRow("under a plain file") << "plain/freetds.conf" << false;
        QTest::newRow("a folder in its place") << "freetds.conf" << true;
    }
    void unusableFileIsLeftAlone()
    {
        QFETCH(QString, relativePath);
        QFETCH(bool, makeFolder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        if (makeFolder)
            QVERIFY(QDir(dir.path()).mkdir(relativePath));

        // The write must fail and leave everything as it was. The folder stays a folder, nothing
        // new appears, and the plain file keeps its size of 0.
        QVERIFY(!WriteFreeTdsServerEntry(dir.filePath(relativePath), kMillDb));
        QCOMPARE(QFileInfo(dir.filePath(relativePath)).isDir(), makeFolder);
        QCOMPARE(QFileInfo(plain.fileName()).size(), 0);
    }
};

QTEST_GUILESS_MAIN(FreeTdsServerEntryTest)
#include "freetds_server_entry_test.moc"
