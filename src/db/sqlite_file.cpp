#include "db/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

QString uniqueConnectionName(const QString &prefix)
{
    return prefix + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

namespace {

// A save commits by appending to the log instead of creating, syncing and deleting a rollback
// journal beside the file: a few milliseconds instead of tens on every write. The mode is kept
// in the file, so every later connection uses it too.
bool useWriteAheadLog(QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && query.next()
        && query.value(0).toString() == QLatin1String("wal");
}

} // namespace

bool withNewSqliteFile(const QString &file, QString *error,
                       const std::function<bool(QSqlDatabase &, QString *)> &fill)
{
    QString reason;
    if (file.isEmpty()) {
        reason = QStringLiteral("no database file named");
    } else if (QFileInfo::exists(file)) {
        reason = QStringLiteral("%1 already exists; remove it first").arg(file);
    } else {
        const QString name = uniqueConnectionName(QStringLiteral("new-sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            // The log mode is set last: a fill may choose a journal of its own for its speed.
            if (!db.open())
                reason = db.lastError().text();
            else if (!fill(db, &reason))
                reason = reason.isEmpty() ? QStringLiteral("could not fill %1").arg(file) : reason;
            else if (!useWriteAheadLog(db))
                reason = QStringLiteral("cannot switch %1 to write-ahead logging").arg(file);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!reason.isEmpty())
            QFile::remove(file);
    }
    if (reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}
