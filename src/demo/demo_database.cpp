/*
 * Builds a demo SQLite database file. createDemoDatabase hands a new file to withNewSqliteFile,
 * and fillDemo turns off journaling, then creates the tables and inserts staff, catalogue and
 * rolls inside one transaction. Indexes are created after the commit. workDateOf maps a moment to
 * its shift's work date, and DemoSummary::lines renders the summary for display.
 */
#include "demo/demo_database.h"

#include "db/embedded_schema.h"
#include "db/sqlite_file.h"
#include "demo/demo_tables.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

bool fillDemo(QSqlDatabase &db, const DemoOptions &options, DemoSummary &summary, QString *error)
{
    // Nothing else sees the file while it is made, so there is nothing to protect with a journal;
    // this and one transaction make a million rolls a matter of seconds.
    QSqlQuery pragmas(db);
    pragmas.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    pragmas.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    pragmas.finish();

    // A failed begin or commit reports the database's last error; a failed filling step rolls back
    // and keeps the error that step set.
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    const bool filled = createEmbeddedTables(db, error) && insertDemoStaff(db, summary, error)
                        && insertDemoCatalogue(db, summary, error) && insertDemoRolls(db, options, summary, error);
    if (!filled) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    // Indexes are built after the commit, outside the transaction.
    return createEmbeddedIndexes(db, error);
}

} // namespace

QString workDateOf(const QDateTime &moment)
{
    // Times before 06:00 belong to the previous day: 2026-12-11 05:59 gives "2026/12/10", and
    // 06:00 gives "2026/12/11".
    const QDate day = moment.time() < QTime(6, 0) ? moment.date().addDays(-1) : moment.date();
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

QStringList DemoSummary::lines() const
{
    QStringList out = counts;
    out << QStringLiteral("today's work date: %1").arg(workDate) << QStringLiteral("rolls to try:");
    for (const DemoCase &c : cases)
        out << QStringLiteral("  %1  %2").arg(c.rollNumber, c.shows);
    return out;
}

bool createDemoDatabase(const QString &file, const DemoOptions &options, DemoSummary *summary, QString *error)
{
    DemoSummary made;
    const bool ok = withNewSqliteFile(file, error, [&](QSqlDatabase &db, QString *reason) {
        return fillDemo(db, options, made, reason);
    });
    // The caller's summary is written only on success, so a failed call leaves it untouched.
    if (ok && summary)
        *summary = made;
    return ok;
}
