/*
 * Tests the site configuration: a plain text made of field 0 followed by values padded to
 * kSiteValueWidth, stored scrambled character by character with shifts drawn from SiteRandom
 * seeded by KeyTextHash(kSiteKeyText). The checks cover the generator's fixed values, decoding and
 * encoding, JoinDelimitedFields, which joins a file's lines and fields with commas,
 * ReadSiteConfigField, which reads field n of the file found in a folder, its refusal of files
 * that are not regular or are too large, and GetSystemFolder. The helpers build plain texts, and
 * the class writes them into one temporary folder shared by its slots.
 */
#include "config/delimited_fields.h"
#include "config/site_config.h"
#include "config/site_file_bytes.h"
#include "config/site_random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <sys/stat.h>

namespace {

// The first twelve shifts floor(r * 95) after reset and seeding with the key text's hash, as
// drawn by the tool that wrote the existing stations' files.
const QList<int> kFirstShifts = {15, 21, 13, 1, 68, 9, 16, 23, 26, 82, 75, 88};

// Twelve blanks scrambled with those shifts: each stored character is 32 + shift.
const QString kTwelveBlanksStored = QStringLiteral("/5-!d)07:rkx");

// leftJustified does not cut a longer value, so a value wider than kSiteValueWidth would push
// every later field along; the values used here fit.
QString paddedField(const QString &value)
{
    return value.leftJustified(kSiteValueWidth, u' ');
}

// Field 0 goes in unpadded, so with a one-character field 0, value n (1 to 4) starts at 1 + (n-1)
// * width; with the 30-wide password below, field 3 starts at 61.
QString plainSiteText(const QString &field0, const QStringList &values)
{
    QString plain = field0;
    for (const QString &value : values)
        plain += paddedField(value);
    return plain;
}

}  // namespace

class SiteConfigTest : public QObject {
    Q_OBJECT

private:
    // Created once for the test object and shared by the slots; writeSiteFile truncates, so each
    // slot reads only what it last wrote.
    QTemporaryDir folder_;

    void writeSiteFile(const QByteArray &content)
    {
        // siteConfigPath appends the configuration file's name to the folder, as the system-folder
        // test shows.
        QFile file(siteConfigPath(folder_.path()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
    }

private slots:
    void generatorReproducesTheCheckValues()
    {
        SiteRandom generator;
        // Both values are fixed, so any change in the generator or the hash would change how every
        // existing stored file decodes.
        QVERIFY(std::abs(generator.reset() - 0.2240070104599) < 1e-12);
        QCOMPARE(KeyTextHash(kSiteKeyText), 396883264);

        // Reset then seed, in that order, is how kFirstShifts were drawn; floor(next() * 95) gives
        // 0 to 94 for next() below 1, one step for each of the 95 printable codes 32 to 126.
        generator.reset();
        generator.seed(KeyTextHash(kSiteKeyText));
        QList<int> shifts;
        for (int i = 0; i < kFirstShifts.size(); ++i)
            shifts << static_cast<int>(std::floor(generator.next() * 95));
        QCOMPARE(shifts, kFirstShifts);
    }

    void decodeUndoesTheShifts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        // Each stored character is 32 plus its shift, so removing the shift leaves 32, a blank,
        // twelve times.
        QTest::newRow("shifts of the check values") << kTwelveBlanksStored << QString(12, u' ');
        // 33 - 15 falls below 32 and wraps to 113; 126 - 15 does not wrap.
        QTest::newRow("wrap below 32") << QStringLiteral("!") << QStringLiteral("q");
        // The first shift, 15, applies: 126 - 15 = 111, which is 'o'.
        QTest::newRow("top of the range") << QStringLiteral("~") << QStringLiteral("o");
        // Empty in, empty out, with no shift drawn.
        QTest::newRow("empty") << QString() << QString();
        // Dropped characters draw nothing: the blanks still come out of the same shifts.
        QTest::newRow("tab, line end, DEL and Korean bytes dropped")
            << QStringLiteral("\t/5-\r\n!d)\x7f") + QString::fromLatin1("\xc7\xd1") + QStringLiteral("07:rkx\t")
            << QString(12, u' ');
    }
    void decodeUndoesTheShifts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(DecodeSiteText(stored), plain);
    }

    void encodeIsUndoneByDecode()
    {
        // All 95 printable codes, doubled to 190 characters so that shifts beyond one site text's
        // length are exercised too.
        QString everyPrintable;
        for (char16_t code = 32; code <= 126; ++code)
            everyPrintable += QChar(code);
        const QString plain = everyPrintable + everyPrintable;  // longer than a whole site text
        const QString stored = EncodeSiteText(plain);
        QCOMPARE(stored.size(), plain.size());
        // Proves at least one drawn shift is not zero.
        QVERIFY(stored != plain);
        QCOMPARE(DecodeSiteText(stored), plain);
        // Ties encoding to the same shift sequence that decoding uses.
        QCOMPARE(EncodeSiteText(QString(12, u' ')), kTwelveBlanksStored);
    }

    // The rows fix the joining rules: CR LF, LF and CR each end a field and a final line end adds
    // none; fields are trimmed of blanks but keep tabs; a field that starts with a quote runs to
    // the closing quote, keeping commas and line ends, and drops text after it up to the next
    // comma; a quote elsewhere is literal; each field is cut to 255 characters before trimming.
    void delimitedFieldsAreJoinedWithCommas_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("joined");
        QTest::newRow("one line") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("empty file") << QString() << QString();
        QTest::newRow("final line end") << QStringLiteral("abc\r\n") << QStringLiteral("abc");
        QTest::newRow("commas") << QStringLiteral("ab,cd,ef") << QStringLiteral("ab,cd,ef");
        QTest::newRow("line ends of every kind")
            << QStringLiteral("ab\r\ncd\nef\rgh") << QStringLiteral("ab,cd,ef,gh");
        QTest::newRow("empty line") << QStringLiteral("a\r\n\r\nb") << QStringLiteral("a,,b");
        QTest::newRow("trailing comma") << QStringLiteral("a,\r\n") << QStringLiteral("a,");
        QTest::newRow("blanks trimmed, tabs kept")
            << QStringLiteral("  ab  , \tcd\t \r\n") << QStringLiteral("ab,\tcd\t");
        QTest::newRow("quoted field keeps its commas")
            << QStringLiteral("\"a,b\",c") << QStringLiteral("a,b,c");
        QTest::newRow("quoted field keeps line ends")
            << QStringLiteral("\"a\r\nb\"") << QStringLiteral("a\r\nb");
        QTest::newRow("text after the closing quote skipped")
            << QStringLiteral("\" a b \"junk,c") << QStringLiteral("a b,c");
        // With no closing quote, the rest of the content, including the trailing CR LF, becomes
        // one field.
        QTest::newRow("unclosed quote runs to the end")
            << QStringLiteral("x,\"ab,cd\r\n") << QStringLiteral("x,ab,cd\r\n");
        QTest::newRow("quote not at the field's start")
            << QStringLiteral("a\"b,c\"") << QStringLiteral("a\"b,c\"");
        // The blank makes the quote not the field's first character, so it stays literal; trimming
        // then removes the blank but keeps both quotes.
        QTest::newRow("quote after a blank is no quoted field")
            << QStringLiteral(" \"a,b\"") << QStringLiteral("\"a,b\"");
        QTest::newRow("cut to 255") << QString(300, u'a') + QStringLiteral(",b")
                                    << QString(255, u'a') + QStringLiteral(",b");
        // 254 'a's, a blank and 'b' make 256 characters; cutting to 255 drops the 'b', and
        // trimming then drops the blank.
        QTest::newRow("cut before trimming")
            << QString(254, u'a') + QStringLiteral(" b") << QString(254, u'a');
    }
    void delimitedFieldsAreJoinedWithCommas()
    {
        QFETCH(QString, content);
        QFETCH(QString, joined);
        QCOMPARE(JoinDelimitedFields(content), joined);
    }

    void readsEachField_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // Field 0 is returned as it stands, while the other fields are trimmed; numbers outside 0
        // to 4 give an empty value with ok set, not an error.
        QTest::newRow("field 0 untrimmed") << 0 << QStringLiteral(" ");
        QTest::newRow("server") << 1 << QStringLiteral("10.20.30.40");
        QTest::newRow("user, inner blank kept") << 2 << QStringLiteral("mill user");
        // The comma and quote are plain characters inside the password, so fields are taken by
        // position and do not split there.
        QTest::newRow("password of full width") << 3 << QStringLiteral("p,w\"d 567890123456789012345678");
        QTest::newRow("database, leading blanks trimmed") << 4 << QStringLiteral("MILL");
        QTest::newRow("field 5") << 5 << QString();
        QTest::newRow("field -1") << -1 << QString();
    }
    void readsEachField()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        QVERIFY(folder_.isValid());
        // 1 + 4 * 30 = 121 characters of fields; the text appended after them belongs to no field.
        const QString plain = plainSiteText(
            QStringLiteral(" "), {QStringLiteral("10.20.30.40"), QStringLiteral("mill user"),
                                  QStringLiteral("p,w\"d 567890123456789012345678"),
                                  QStringLiteral("   MILL")})
            + QStringLiteral("ignored after position 121");
        // Stored characters outside 32..126 anywhere in the file change nothing.
        const QString stored = EncodeSiteText(plain);
        // Among them Korean characters, also one whose second byte alone would read as "A".
        writeSiteFile(stored.left(40).toLatin1() + "\t\xc7\xd1" + stored.mid(40, 30).toLatin1() + "\x81\x41"
                      + stored.mid(70).toLatin1() + "\r\n");

        // Reads the file from the folder afresh on each call and returns ok, value and error
        // together.
        const SiteField field = ReadSiteConfigField(folder_.path(), n);
        QVERIFY(field.ok);
        QCOMPARE(field.value, expected);
        QVERIFY(field.error.isEmpty());
    }

    void shortFileGivesEmptyOrPartialFields()
    {
        QVERIFY(folder_.isValid());
        // Four plain characters: field 0 gets 'X', field 1 gets only the three it has, and field 2
        // is empty but still ok.
        writeSiteFile(EncodeSiteText(QStringLiteral("Xsrv")).toLatin1());
        QCOMPARE(ReadSiteConfigField(folder_.path(), 0).value, QStringLiteral("X"));
        QCOMPARE(ReadSiteConfigField(folder_.path(), 1).value, QStringLiteral("srv"));
        const SiteField user = ReadSiteConfigField(folder_.path(), 2);
        QVERIFY(user.ok);
        QCOMPARE(user.value, QString());
    }

    // A stored comma may stand on a line end instead, and a whole line may be quoted: the
    // reading turns both back into the same text.
    void lineEndsAndQuotesReadLikeTheStoredText()
    {
        QVERIFY(folder_.isValid());
        QString plain = plainSiteText(QStringLiteral("Z"), {QStringLiteral("inspection-server"), QStringLiteral("user"),
                                                            QStringLiteral("password"), QStringLiteral("db")});
        // Give position 70 (inside the password's filling) the plain character stored as ",".
        const qsizetype at = 69;
        // The shift at a position does not depend on the character, so encoding maps the 95
        // printable codes at index 69 onto all 95 stored codes, and one of them comes out as ','.
        for (char16_t code = 32; code <= 126 && EncodeSiteText(plain).at(at) != u','; ++code)
            plain[at] = QChar(code);
        const QString stored = EncodeSiteText(plain);
        QCOMPARE(stored.at(at), QChar(u','));
        // A blank beside the comma would be trimmed away once the comma becomes a line end, and a
        // quote after it would start a quoted field; either would change the text that is read
        // back.
        QVERIFY(stored.at(at - 1) != u' ' && stored.at(at + 1) != u' ' && stored.at(at + 1) != u'"');
        // With no quote in the stored text, wrapping the whole text in quotes below makes it one
        // quoted field.
        QVERIFY(!stored.contains(u'"'));

        // The line end replaces the stored comma; joining turns it back into a comma, so the
        // decoded password is unchanged.
        writeSiteFile(stored.left(at).toLatin1() + "\r\n" + stored.mid(at + 1).toLatin1());
        QCOMPARE(ReadSiteConfigField(folder_.path(), 4).value, QStringLiteral("db"));
        // Plain positions 61 to 90 are the password field, including the character the loop chose.
        QCOMPARE(ReadSiteConfigField(folder_.path(), 3).value, plain.mid(61, 30).trimmed());

        // The quoted field keeps its inner commas; the CR LF after the closing quote only ends the
        // line.
        writeSiteFile('"' + stored.toLatin1() + "\"\r\n");
        QCOMPARE(ReadSiteConfigField(folder_.path(), 1).value, QStringLiteral("inspection-server"));
        QCOMPARE(ReadSiteConfigField(folder_.path(), 4).value, QStringLiteral("db"));
    }

    // Only a regular file of a configuration line's size is read: a FIFO must not hang the start
    // and a link to an endless device must not exhaust the memory.
    void unreadableFileIsAnError_data()
    {
        // Each kind puts something other than a readable configuration at the file's path in a
        // fresh empty folder; "missing" leaves it absent.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("n");
        QTest::newRow("missing file") << "missing" << 1;
        // Field 5 gives an error here rather than an empty ok value: the file is checked before
        // the field number.
        QTest::newRow("missing file, field 5") << "missing" << 5;
        QTest::newRow("a folder in its place") << "folder" << 1;
        QTest::newRow("a FIFO in its place") << "fifo" << 1;
        QTest::newRow("a link to /dev/zero") << "zero" << 1;
        QTest::newRow("a link to /dev/null") << "null" << 1;
        QTest::newRow("larger than a configuration line can be") << "large" << 1;
    }
    void unreadableFileIsAnError()
    {
        QFETCH(QString, kind);
        QFETCH(int, n);
        QTemporaryDir emptyFolder;
        QVERIFY(emptyFolder.isValid());
        const QString path = siteConfigPath(emptyFolder.path());
        if (kind == "folder")
            QVERIFY(QDir(emptyFolder.path()).mkdir(kSiteConfigFileName));
        if (kind == "fifo")
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        if (kind == "zero" || kind == "null")
            QVERIFY(QFile::link(QStringLiteral("/dev/") + kind, path));
        // One byte over kSiteFileMaxBytes.
        if (kind == "large") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray(kSiteFileMaxBytes + 1, 'A')) == kSiteFileMaxBytes + 1);
        }

        const SiteField field = ReadSiteConfigField(emptyFolder.path(), n);
        QVERIFY(!field.ok);
        QCOMPARE(field.value, QString());
        // Whatever the cause, the error must name the file.
        QVERIFY2(field.error.contains(kSiteConfigFileName), qPrintable(field.error));
    }

    void fileOfTheLargestSizeIsRead()
    {
        const QString plain = plainSiteText(QStringLiteral("X"), {"server", "user", "password", "db"});
        const QByteArray line = EncodeSiteText(plain).toLatin1();
        // Exactly kSiteFileMaxBytes bytes, so the limit is inclusive; the padding tabs are outside
        // 32 to 126 and are dropped on reading, leaving field 4 intact.
        writeSiteFile(line + QByteArray(kSiteFileMaxBytes - line.size(), '\t'));
        QCOMPARE(ReadSiteConfigField(folder_.path(), 4).value, QStringLiteral("db"));
    }

    void systemFolderIsEtcBesideTheProgramsFolder()
    {
        // The tests run from a folder beside bin/, as the programs of a build do.
        const QString folder = GetSystemFolder();
        // STATION_BIN_DIR/../etc, cleaned, so no ".." and no trailing slash are left in it.
        QCOMPARE(folder, QDir::cleanPath(qEnvironmentVariable("STATION_BIN_DIR") + QStringLiteral("/../etc")));
        QVERIFY(!folder.endsWith(u'/'));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(siteConfigPath(folder), folder + QStringLiteral("/AGFDXQ_QQDU.DAT"));
    }
};

// Runs under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(SiteConfigTest)
#include "site_config_test.moc"
