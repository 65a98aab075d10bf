#pragma once

#include <QString>
#include <functional>

class QSqlDatabase;

// A private Qt connection name, so that connections of several owners never collide.
QString uniqueConnectionName(const QString &prefix);

// Makes a new SQLite file in write-ahead-log mode and lets fill() write into it over a connection
// of its own, which is closed and removed afterwards. Refuses a file that already exists; when fill() fails (false)
// the file is removed again so that no half-made database is left behind.
bool withNewSqliteFile(const QString &file, QString *error,
                       const std::function<bool(QSqlDatabase &, QString *)> &fill);
