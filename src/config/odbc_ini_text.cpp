/*
 * Edits and reads odbc.ini text as lists of lines, matching section names and keys without regard
 * to case. WithIniValues makes one pass that tracks whether it is outside the section, in its
 * first occurrence, or in a repeat. It then inserts the keys it did not meet, or appends a new
 * section. IniSectionValues applies the same matching rules and keeps the first value of each key.
 */
#include "config/odbc_ini_text.h"

#include <QStringList>

#include <optional>

namespace {

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    // With no closing bracket, the name runs to the end of the line. For example, "[ ODBC Data
    // Sources ]" gives "ODBC Data Sources". A trailing "\r" from a CR LF file is removed by
    // trimmed().
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// The key a line sets, or nothing for blank lines, comments and lines without "=".
std::optional<QString> keyOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(u'=');
    if (trimmed.isEmpty() || isComment(trimmed) || equals < 0)
        return std::nullopt;
    return trimmed.left(equals).trimmed();
}

// Index in values of the key, or -1.
qsizetype valueIndex(const OdbcKeyValues &values, const QString &key)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

QByteArray WithIniValues(const QByteArray &ini, const QString &section, const OdbcKeyValues &values)
{
    const QString text = QString::fromLatin1(ini);
    // An empty cr for LF files, so the lines we write follow whichever line end the file already
    // uses.
    const QString cr = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r") : QString();
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    const auto valueLine = [&](qsizetype i) { return values[i].first + u'=' + values[i].second + cr; };

    QStringList out;
    QList<bool> written(values.size(), false);
    // Ours is the first section with the name and OursAgain any later one. In OursAgain, matching
    // keys are only removed.
    enum class Place { Other, Ours, OursAgain } place = Place::Other;
    bool seen = false;
    qsizetype sectionEnd = -1;  // where missing keys go: after our last line that is no blank or comment
    for (const QString &line : lines) {
        if (const auto name = sectionName(line)) {
            const bool ours = name->compare(section, Qt::CaseInsensitive) == 0;
            // The seen flag makes only the first matching header count as Ours; every later one
            // becomes OursAgain.
            place = !ours ? Place::Other : (seen ? Place::OursAgain : Place::Ours);
            seen = seen || ours;
            out << line;
            // Set right after the header, so that in an empty section the missing keys follow the
            // header directly.
            if (place == Place::Ours)
                sectionEnd = out.size();
            continue;
        }
        if (place != Place::Other) {
            if (const auto key = keyOf(line)) {
                const qsizetype i = valueIndex(values, *key);
                if (i >= 0) {
                    // The first occurrence of a key in Ours is replaced in place. A repeat in
                    // Ours, or any occurrence in OursAgain, falls through to continue and is
                    // dropped.
                    if (place == Place::Ours && !written[i]) {
                        out << valueLine(i);
                        written[i] = true;
                        sectionEnd = out.size();
                    }
                    continue;
                }
            }
        }
        // Lines we do not touch, including a "\r" they may carry, are copied unchanged.
        out << line;
        // A comment after the last key more likely heads the next section than closes ours.
        if (place == Place::Ours && !line.trimmed().isEmpty() && !isComment(line.trimmed()))
            sectionEnd = out.size();
    }

    QStringList missing;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!written[i])
            missing << valueLine(i);
    }
    // Inserting at sectionEnd + i keeps the keys in the order of values. For example, with a
    // header at index 0, "Driver=x" at 1 and then a comment, sectionEnd is 2, so two missing keys
    // land at 2 and 3, above the comment.
    if (seen) {
        for (qsizetype i = 0; i < missing.size(); ++i)
            out.insert(sectionEnd + i, missing[i]);
    } else {
        // cr on its own forms a blank separator line, as long as the file is not empty and does
        // not already end with a blank line.
        if (!out.isEmpty() && !out.last().trimmed().isEmpty())
            out << cr;
        out << u'[' + section + u']' + cr;
        out << missing;
    }
    return (out.join(u'\n') + u'\n').toLatin1();
}

// values stays empty until a matching header is found, which is how a missing section is told
// apart from an empty one.
std::optional<OdbcKeyValues> IniSectionValues(const QByteArray &ini, const QString &section)
{
    std::optional<OdbcKeyValues> values;
    bool inSection = false;
    for (const QString &line : QString::fromLatin1(ini).split(u'\n')) {
        if (const auto name = sectionName(line)) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection && !values)
                values.emplace();
            continue;
        }
        if (!inSection)
            continue;
        // A matching header has already engaged values, so the dereference is valid. The key check
        // is case-insensitive, so "port" after "Port" is skipped, and only the first value is
        // kept.
        if (const auto key = keyOf(line); key && valueIndex(*values, *key) < 0) {
            const QString trimmed = line.trimmed();
            values->append({*key, trimmed.mid(trimmed.indexOf(u'=') + 1).trimmed()});
        }
    }
    return values;
}
