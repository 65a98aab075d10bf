#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// FreeTDS's configuration file (freetds.conf) as FreeTDS reads it: the connection asks it which
// way to reach a server, and the registration for the mill's other programs writes to it.

// One server entry: a section named after the server, telling FreeTDS where and how to reach it.
struct FreeTdsServerEntry {
    QString name;
    QString host;
    int port = 0;
    QString tdsVersion;
};

// FreeTDS's configuration file: $FREETDSCONF when set, else /etc/freetds/freetds.conf.
QString FreeTdsConfPath();

// Whether FreeTDS would find a section of this name as written. Names it would read
// differently (brackets, "=", comment marks, blanks) or that it gives a meaning of its own
// ("global", the settings for every server; "", which it never looks up) cannot be written.
bool IsWritableFreeTdsServerName(const QString &name);

// The server entry `name` as FreeTDS reads it from conf: every section of that name (compared
// without regard to case) in turn, a later setting over an earlier one; a value ends at ";" or
// "#", runs of blanks made one. Host and TDS version are "" and the port 0 where no section sets
// them (or the port is no number). Nothing when no section has that name.
std::optional<FreeTdsServerEntry> FindFreeTdsServerEntry(const QByteArray &conf, const QString &name);

// Whether conf holds a section named `host` (compared as FreeTDS does) that leads to that same
// host: the station then connects through it, so the settings a site adds there (encryption,
// ca file, check certificate hostname) hold for the station too. A section that names another
// host (written by hand, or left from an earlier server) is not used.
bool FreeTdsEntryLeadsTo(const QByteArray &conf, const QString &host);
// The same for the file at confPath, read as ReadRegularFile does: one that is missing or no
// configuration (a device, a FIFO, larger than kSharedConfigMaxBytes) leads nowhere.
bool FreeTdsConfLeadsTo(const QString &confPath, const QString &host);

// The value FreeTDS takes for `setting` ("encryption", "ca file") when it connects to the server
// `name`: the last one in a section of that name, else the last one in [global], as FreeTDS
// reads [global] first. Nothing when neither sets it.
std::optional<QString> FreeTdsServerSetting(const QByteArray &conf, const QString &name, const QString &setting);

// The line syntax FreeTDS reads, for the writer of entries.
namespace freetds_conf {
bool isConfSpace(QChar ch);
QString withoutLeadingSpace(const QString &line);
bool isFreetdsComment(const QString &stripped);
bool isSettingLine(const QString &line);
std::optional<QString> freetdsSectionName(const QString &line);
QString settingName(const QString &line);
bool isEntrySetting(const QString &line);
QString settingValue(const QString &line);
} // namespace freetds_conf
