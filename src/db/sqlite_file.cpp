#include "db/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

QString uniqueConnectionName(const QString &prefix)
{
    return prefix + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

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
            if (!db.open())
                reason = db.lastError().text();
            else if (!fill(db, &reason) && reason.isEmpty())
                reason = QStringLiteral("could not fill %1").arg(file);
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
