#include "write_command.h"
#include "exit_codes.h"
#include "site_values.h"

#include "config/site_config.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why the station could not get this value back from any file, or "" when it can.
QString refusal(const QString &name, const QString &value)
{
    if (value.size() > kSiteValueWidth)
        return QStringLiteral("the %1 is longer than %2 characters").arg(name).arg(kSiteValueWidth);
    for (const QChar ch : value) {
        if (ch.unicode() < 32 || ch.unicode() > 126)
            return QStringLiteral("the %1 holds a character outside printable ASCII (codes 32 to 126)")
                .arg(name);
    }
    if (value.startsWith(u' ') || value.endsWith(u' '))
        return QStringLiteral("the %1 begins or ends with a blank, which the station drops").arg(name);
    return {};
}

// At either end of the stored line a blank would be trimmed away, a comma would end a field
// and a double quote would open a quoted one.
bool isSafeAtLineEnd(QChar stored)
{
    return stored != u' ' && stored != u',' && stored != u'"';
}

// The scrambled character at a position depends only on the position and the plain character
// there, so a free position (field 0, the filler) can be given a plain character whose
// scrambled form is safe. Of 26 letters at most three can be unsafe.
void chooseFreeCharacter(QString &plain, qsizetype position)
{
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        plain[position] = QChar(letter);
        if (isSafeAtLineEnd(EncodeSiteText(plain).at(position)))
            return;
    }
}

// A comma in the stored text ends a field, and the reading trims blanks from both sides of it
// and takes a field that begins with a double quote as quoted. A tab between them keeps the
// blank or the quote inside the field; the unscrambling then drops the tab without drawing from
// the generator, so the value reads back whole.
QString guardedAroundCommas(const QString &stored)
{
    QString guarded;
    guarded.reserve(stored.size() + 8);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar ch = stored.at(i);
        const QChar next = i + 1 < stored.size() ? stored.at(i + 1) : QChar();
        guarded += ch;
        const bool blankBeforeComma = ch == u' ' && next == u',';
        const bool blankOrQuoteAfterComma = ch == u',' && (next == u' ' || next == u'"');
        if (blankBeforeComma || blankOrQuoteAfterComma)
            guarded += u'\t';
    }
    return guarded;
}

QString storedText(const QStringList &values)
{
    QString plain(1, u'A');  // field 0, unused by the station
    for (const QString &value : values)
        plain += value.leftJustified(kSiteValueWidth, u' ');
    plain += u'A';  // filler after the last field, so that the line cannot end in a blank
    chooseFreeCharacter(plain, 0);
    chooseFreeCharacter(plain, plain.size() - 1);
    return guardedAroundCommas(EncodeSiteText(plain));
}

// The first value the station would read back differently from the file at path, or "".
QString firstAlteredValue(const QString &path, const QStringList &values)
{
    for (int field = 1; field <= kSiteLastField; ++field) {
        const SiteField read = ReadSiteConfigFileField(path, field);
        if (!read.ok || read.value != values.at(field - 1))
            return kSiteValueNames.at(field - 1);
    }
    return {};
}

// The tool replaces a regular file or makes a missing one; a link, a folder, a FIFO or a device
// in its place is never replaced (run as root on /dev/null it would replace the device).
bool isReplaceable(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// The password in the file is only scrambled, and anyone can undo that: the file is its owner's
// alone, whatever it was before.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A file rewritten in place keeps its owner, so that the station's user, who must read it, still
// owns it after an administrator wrote new values. False when that is not allowed.
bool keepOwner(const QString &newFile, const QFileInfo &target)
{
    struct stat old{};
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) != 0)
        return true;
    struct stat made{};
    if (::stat(QFile::encodeName(newFile).constData(), &made) == 0 && made.st_uid == old.st_uid
        && made.st_gid == old.st_gid)
        return true;
    return ::chown(QFile::encodeName(newFile).constData(), old.st_uid, old.st_gid) == 0;
}

}  // namespace

int RunWriteCommand(const QString &filePath, const QStringList &values, QTextStream &out,
                    QTextStream &err)
{
    for (int i = 0; i < values.size(); ++i) {
        const QString reason = refusal(kSiteValueNames.at(i), values.at(i));
        if (!reason.isEmpty()) {
            err << "station-config: cannot store the values: " << reason << "; nothing was written"
                << Qt::endl;
            return kExitFileUnusable;
        }
    }

    const auto refuseTarget = [&] {
        err << "station-config: " << filePath
            << " is not a regular file (a link, folder, FIFO or device is never replaced); nothing was written"
            << Qt::endl;
        return kExitFileUnusable;
    };
    if (!isReplaceable(filePath))
        return refuseTarget();

    // The new content is checked in a file of its own beside the target, then renamed over
    // it, so a refused or failed write leaves the target as it was.
    const QFileInfo target(filePath);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.station-config-XXXXXX"));
    const QByteArray content = (storedText(values) + QStringLiteral("\r\n")).toLatin1();
    if (!temp.open() || temp.write(content) != content.size() || !temp.flush()) {
        err << "station-config: cannot write in " << target.absolutePath() << ": "
            << temp.errorString() << Qt::endl;
        return kExitFileUnusable;
    }
    temp.close();

    const QString altered = firstAlteredValue(temp.fileName(), values);
    if (!altered.isEmpty()) {
        err << "station-config: cannot store the " << altered
            << ": in its scrambled form a comma, double quote or blank falls where the station's"
               " reading would cut the text, so it would read back a different value;"
               " choose another value. Nothing was written."
            << Qt::endl;
        return kExitFileUnusable;
    }

    temp.setPermissions(kOwnerOnly);
    if (!keepOwner(temp.fileName(), target)) {
        err << "station-config: " << filePath << " belongs to another user, who must keep it;"
            << " write it as that user or as root. Nothing was written." << Qt::endl;
        return kExitFileUnusable;
    }
    if (!isReplaceable(filePath))  // something took its place while we wrote
        return refuseTarget();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(filePath).constData())
        != 0) {
        err << "station-config: cannot write " << filePath << ": " << std::strerror(errno)
            << Qt::endl;
        return kExitFileUnusable;
    }
    temp.setAutoRemove(false);
    out << "station-config: wrote " << filePath << Qt::endl;
    return kExitDone;
}
