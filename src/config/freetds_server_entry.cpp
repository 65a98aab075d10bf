/*
 * Rewrites freetds.conf text so that one named server section holds the entry's host, port and
 * protocol, then commits the result through the shared locked update. WithFreeTdsServerEntry walks
 * the lines once. At the first header whose name matches, it puts the entry's own lines in place
 * of that header. In that section and in any later section of the same name, it drops the setting
 * lines that isEntrySetting accepts, and it copies every other line. WriteFreeTdsServerEntry
 * passes this edit to UpdateSharedFile, so the read, the edit and the replacement all happen under
 * one lock.
 */
#include "config/freetds_server_entry.h"
#include "config/locked_file_update.h"

#include <QStringList>

using namespace freetds_conf;

namespace {

// Ends each line with lineEndRest, which is "\r" in a CR LF file, so that after the join's "\n"
// our lines match the file's own ends.
QStringList entryLines(const FreeTdsServerEntry &entry, const QString &lineEndRest)
{
    return {
        u'[' + entry.name + u']' + lineEndRest,
        QStringLiteral("\thost = ") + entry.host + lineEndRest,
        QStringLiteral("\tport = ") + QString::number(entry.port) + lineEndRest,
        QStringLiteral("\ttds version = ") + entry.tdsVersion + lineEndRest,
    };
}

}  // namespace

QByteArray WithFreeTdsServerEntry(const QByteArray &conf, const FreeTdsServerEntry &entry)
{
    const QString text = QString::fromLatin1(conf);
    // Lines are split at LF; a file written with CR LF keeps its CR on every line, ours too.
    const QString lineEndRest = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r") : QString();
    QStringList lines = text.split(u'\n');
    // A file ending in "\n" splits into a trailing empty element; dropping it keeps the final join
    // from adding a blank line. Empty input leaves no lines at all.
    if (lines.last().isEmpty())
        lines.removeLast();

    QStringList out;
    bool inEntry = false;
    bool written = false;
    for (const QString &line : lines) {
        if (const auto name = freetdsSectionName(line)) {
            // A later section of the same name sets inEntry again, but because written is already
            // true its header is kept and only its entry settings are skipped.
            inEntry = name->compare(entry.name, Qt::CaseInsensitive) == 0;
            if (inEntry && !written) {
                out << entryLines(entry, lineEndRest);
                written = true;
            } else {
                out << line;
            }
            continue;
        }
        // FreeTDS applies every section of the name in turn: none may set these three again.
        if (inEntry && isSettingLine(line) && isEntrySetting(line))
            continue;
        out << line;
    }
    if (!written) {
        // Separates the appended entry with a blank line, unless the output is empty or already
        // ends with a blank line.
        if (!out.isEmpty() && !withoutLeadingSpace(out.last()).isEmpty())
            out << lineEndRest;
        out << entryLines(entry, lineEndRest);
    }
    // The Latin-1 round trip gives back each byte of the original file unchanged.
    return (out.join(u'\n') + u'\n').toLatin1();
}

bool WriteFreeTdsServerEntry(const QString &confPath, const FreeTdsServerEntry &entry)
{
    return UpdateSharedFile(confPath, [&](const QByteArray &conf) { return WithFreeTdsServerEntry(conf, entry); });
}
