#include "db/freetds_conf.h"
#include "db/bounded_file_read.h"

#include <QStringList>

namespace freetds_conf {

// The characters C's isspace() accepts, which FreeTDS uses when it reads the file.
bool isConfSpace(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\v' || ch == u'\f' || ch == u'\r';
}

QString withoutLeadingSpace(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && isConfSpace(line[i]))
        ++i;
    return line.mid(i);
}

bool isFreetdsComment(const QString &stripped)
{
    return stripped.startsWith(u';') || stripped.startsWith(u'#');
}

// A line FreeTDS takes as a setting (or a section header): not blank, not a comment.
bool isSettingLine(const QString &line)
{
    const QString stripped = withoutLeadingSpace(line);
    return !stripped.isEmpty() && !isFreetdsComment(stripped);
}

// The section name FreeTDS reads from a header line: the text before any "=", runs of blanks
// made one, from after "[" up to "]".
std::optional<QString> freetdsSectionName(const QString &line)
{
    const QString stripped = withoutLeadingSpace(line);
    if (!stripped.startsWith(u'['))
        return std::nullopt;
    QString option;
    QChar previous;
    for (const QChar ch : stripped) {
        if (ch == u'=')
            break;
        if (!isConfSpace(ch)) {
            if (isConfSpace(previous))
                option.append(u' ');
            option.append(ch);
        }
        previous = ch;
    }
    const qsizetype close = option.indexOf(u']');
    return option.mid(1, close < 0 ? -1 : close - 1);
}

// A setting's name as FreeTDS compares it: lower case, runs of blanks made one; an underscore
// is taken as a blank so "tds_version" counts as ours too.
QString settingName(const QString &line)
{
    QString name = withoutLeadingSpace(line);
    name = name.left(name.indexOf(u'=')).toLower().replace(u'_', u' ').simplified();
    return name;
}

// The settings the entry writes; any other setting of the server's section is the mill's own
// (encryption, client charset …) and stays.
bool isEntrySetting(const QString &line)
{
    const QString name = settingName(line);
    return name == QLatin1String("host") || name == QLatin1String("port") || name == QLatin1String("tds version");
}

// A setting's value as FreeTDS reads it: after the "=", up to a comment mark, runs of blanks
// made one and none at either end.
QString settingValue(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return {};
    QString value;
    QChar previous;
    for (const QChar ch : line.mid(equals + 1)) {
        if (ch == u';' || ch == u'#')
            break;
        if (!isConfSpace(ch)) {
            if (isConfSpace(previous) && !value.isEmpty())
                value.append(u' ');
            value.append(ch);
        }
        previous = ch;
    }
    return value;
}

} // namespace freetds_conf

using namespace freetds_conf;

QString FreeTdsConfPath()
{
    const QString fromEnvironment = qEnvironmentVariable("FREETDSCONF");
    return fromEnvironment.isEmpty() ? QStringLiteral("/etc/freetds/freetds.conf") : fromEnvironment;
}

bool IsWritableFreeTdsServerName(const QString &name)
{
    if (name.isEmpty() || name.compare(QStringLiteral("global"), Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar ch : name) {
        const bool printable = ch.unicode() > 32 && ch.unicode() < 127;
        if (!printable || QStringLiteral("[]=;#").contains(ch))
            return false;
    }
    return true;
}

std::optional<FreeTdsServerEntry> FindFreeTdsServerEntry(const QByteArray &conf, const QString &name)
{
    std::optional<FreeTdsServerEntry> entry;
    bool inEntry = false;
    for (const QString &line : QString::fromLatin1(conf).split(u'\n')) {
        if (const auto section = freetdsSectionName(line)) {
            inEntry = section->compare(name, Qt::CaseInsensitive) == 0;
            if (inEntry && !entry)
                entry = FreeTdsServerEntry{*section, {}, 0, {}};
            continue;
        }
        if (!inEntry || !isSettingLine(line))
            continue;
        const QString setting = settingName(line);
        const QString value = settingValue(line);
        if (setting == QLatin1String("host"))
            entry->host = value;
        else if (setting == QLatin1String("port"))
            entry->port = value.toInt();
        else if (setting == QLatin1String("tds version"))
            entry->tdsVersion = value;
    }
    return entry;
}

bool FreeTdsEntryLeadsTo(const QByteArray &conf, const QString &host)
{
    if (!IsWritableFreeTdsServerName(host))
        return false;
    bool inEntry = false;
    std::optional<QString> entryHost;
    for (const QString &line : QString::fromLatin1(conf).split(u'\n')) {
        if (const auto name = freetdsSectionName(line)) {
            inEntry = name->compare(host, Qt::CaseInsensitive) == 0;
            continue;
        }
        // FreeTDS applies every section of the name in turn: the last host setting holds.
        if (inEntry && isSettingLine(line) && settingName(line) == QLatin1String("host"))
            entryHost = line.mid(line.indexOf(u'=') + 1).trimmed();
    }
    return entryHost && entryHost->compare(host, Qt::CaseInsensitive) == 0;
}

std::optional<QString> FreeTdsServerSetting(const QByteArray &conf, const QString &name, const QString &setting)
{
    std::optional<QString> inEntry;
    std::optional<QString> inGlobal;
    std::optional<QString> *current = nullptr;
    for (const QString &line : QString::fromLatin1(conf).split(u'\n')) {
        if (const auto section = freetdsSectionName(line)) {
            current = section->compare(name, Qt::CaseInsensitive) == 0                       ? &inEntry
                      : section->compare(QStringLiteral("global"), Qt::CaseInsensitive) == 0 ? &inGlobal
                                                                                             : nullptr;
            continue;
        }
        if (current && isSettingLine(line) && settingName(line) == setting)
            *current = settingValue(line);
    }
    return inEntry ? inEntry : inGlobal;
}

bool FreeTdsConfLeadsTo(const QString &confPath, const QString &host)
{
    // A file that cannot be read as a configuration is no entry: the station connects without it.
    const FileBytes conf = ReadRegularFile(confPath, kSharedConfigMaxBytes);
    return conf.error.isEmpty() && FreeTdsEntryLeadsTo(conf.content, host);
}
