#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One server entry of FreeTDS's configuration file (freetds.conf): a section named after the
// server, telling FreeTDS where and how to reach it.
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

// conf with `entry` in place of the first section of the same name (compared without regard
// to case, as FreeTDS does) or appended at the end. Host, port and protocol are dropped from
// the old section and from any later section of the same name; their other settings, every
// comment, blank line and other section stay.
QByteArray WithFreeTdsServerEntry(const QByteArray &conf, const FreeTdsServerEntry &entry);

// Whether conf holds a section named `host` (compared as FreeTDS does) that leads to that same
// host: the station then connects through it, so the settings a site adds there (encryption,
// ca file, check certificate hostname) hold for the station too. A section that names another
// host (written by hand, or left from an earlier server) is not used.
bool FreeTdsEntryLeadsTo(const QByteArray &conf, const QString &host);
bool FreeTdsConfLeadsTo(const QString &confPath, const QString &host);

// Puts `entry` into the file at confPath, creating it if missing: one write of the whole file,
// under a lock, replaced in one step (see UpdateSharedFile), so stations starting together
// never lose or repeat another entry. Returns false when the file could not be read or written;
// it is then left as it was.
bool WriteFreeTdsServerEntry(const QString &confPath, const FreeTdsServerEntry &entry);
