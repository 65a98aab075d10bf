#pragma once

#include "db/freetds_conf.h"

#include <QByteArray>
#include <QString>

// conf with `entry` in place of the first section of the same name (compared without regard
// to case, as FreeTDS does) or appended at the end. Host, port and protocol are dropped from
// the old section and from any later section of the same name; their other settings, every
// comment, blank line and other section stay.
QByteArray WithFreeTdsServerEntry(const QByteArray &conf, const FreeTdsServerEntry &entry);

// Puts `entry` into the file at confPath, creating it if missing: one write of the whole file,
// under a lock, replaced in one step (see UpdateSharedFile), so stations starting together
// never lose or repeat another entry. Returns false when the file could not be read or written;
// it is then left as it was.
bool WriteFreeTdsServerEntry(const QString &confPath, const FreeTdsServerEntry &entry);
