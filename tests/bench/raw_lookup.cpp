/*
 * Opens the database read-only through SQLite directly and builds, once for each roll number, the
 * station's lookup text as adaptToSqlite turns it for the embedded backend. The runs then cycle
 * through those texts, warm-ups first, timing prepare, step and finalize together. The first
 * failure ends the loop, and its SQLite message is the returned reason.
 */
#include "raw_lookup.h"

#include "db/sqlite_dialect.h"
#include "lookup/roll_lookup_query.h"

#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>

namespace {

// The statement's rows and columns as text, as the station reads them; false on an error.
bool runStatement(sqlite3 *db, const QByteArray &sql, size_t *bytes)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // Each column is fetched as text, as the station reads it; the byte total carries
            // across every run of the loop.
            sqlite3_column_text(statement, i);
            *bytes += static_cast<size_t>(sqlite3_column_bytes(statement, i));
        }
    }
    sqlite3_finalize(statement);
    // Stepping that stops on anything other than SQLITE_DONE, such as an error partway through the
    // rows, counts as a failure.
    return step == SQLITE_DONE;
}

} // namespace

QString measureRawLookup(const QString &databaseFile, const QStringList &numbers, const RunPlan &plan, OpTiming &out)
{
    if (numbers.isEmpty())
        return QStringLiteral("raw-lookup: no roll numbers");
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The handle is closed even though the open failed, because SQLite can hand back a handle
        // on failure.
        sqlite3_close(db);
        return QStringLiteral("raw-lookup: cannot open %1").arg(databaseFile);
    }
    QList<QByteArray> statements;
    for (const QString &number : numbers)
        statements << adaptToSqlite(RollLookupQuery(number), QStringLiteral("2026-12-11 10:00:00")).toUtf8();

    out = OpTiming{};
    // When another operation is singled out, an empty timing is returned with no error; the
    // statement texts have already been built by then.
    if (!plan.only.isEmpty() && plan.only != QLatin1String("raw-lookup"))
        return QString();
    out.statements = 1;
    size_t bytes = 0;
    QString why;
    // i starts at -warmups: with 10 warm-ups and 3 numbers, inTurn(-10, 3) = 2, so warm-ups cycle
    // too; only i at 0 or above is recorded.
    for (int i = -plan.warmups; i < plan.runs && why.isEmpty(); ++i) {
        QElapsedTimer clock;
        clock.start();
        const bool ok = runStatement(db, statements[inTurn(i, statements.size())], &bytes);
        const qint64 nanos = clock.nsecsElapsed();
        if (!ok)
            why = QStringLiteral("raw-lookup: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        else if (i >= 0)
            out.micros.push_back(static_cast<double>(nanos) / 1000.0);
    }
    sqlite3_close(db);
    return why;
}
