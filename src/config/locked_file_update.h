#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Rewrites a configuration file that other programs and other stations share (odbc.ini,
// freetds.conf): under an exclusive lock on the file, the whole current content is read, `edit`
// turns it into the new content, and that is written to a temporary file beside it and renamed
// over it in one step. Two writers at the same time thus apply their edits one after the other,
// and a reader sees either the old file or the new one, never a mix.
//
// A missing file is taken as empty and created (mode 0644); a link is followed and its target
// replaced. Anything that is not a regular file, a file larger than kSharedConfigMaxBytes (not
// read on), a lock not had within `lockWaitMs`, or a failed write leaves the file as it was and
// gives false. An edit that changes nothing writes
// nothing.
bool UpdateSharedFile(const QString &path, const std::function<QByteArray(const QByteArray &)> &edit,
                      int lockWaitMs = 10000);
