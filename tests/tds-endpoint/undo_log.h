#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// What a session's open transaction changed, kept so that it can be rolled back although every
// write reached the store at once. Temporary triggers of the session's own connection (other
// connections never see them) note each inserted, updated and deleted row with its former
// values and its seek key before and after, while the session has a transaction open. Updates
// and deletes are noted before they happen, so that a write made by another trigger of the same
// statement is noted after the one that caused it and undone before it.
//
// The notes live in the store's file (kUndoTable), written in the same store transaction as the
// row they undo: a server killed mid-transaction leaves them behind, and recover() undoes them at
// the next start, as SQL Server's recovery rolls back what was not committed.
class UndoLog {
public:
    static constexpr char kUndoTable[] = "tds_endpoint_undo";

    struct WrittenKey {
        QString table;
        QStringList key;  // normalised
    };

    // Undoes every transaction a killed server left open in the file; before the server takes its
    // first client. False with *error when it cannot.
    static bool recover(const QString &databaseFile, QString *error);

    // Readies the log for the session owner; false when that fails.
    bool install(QSqlDatabase &db, int owner);
    // From now on the session's writes are noted: its transaction has begun.
    void begin(QSqlDatabase &db);
    // The keys of the rows written since the last call, and forgets nothing.
    std::vector<WrittenKey> keysWrittenSinceMark(QSqlDatabase &db);
    // Undoes everything noted, newest first, then forgets it and stops noting.
    bool undo(QSqlDatabase &db, QString *error);
    // Forgets what was noted and stops noting: the writes stay (a commit).
    void forget(QSqlDatabase &db);

private:
    // The log's table and the triggers on every table of the store.
    bool makeTriggers(QSqlDatabase &db, QString *error);

    int owner_ = 0;
    bool triggersMade_ = false;
    qint64 mark_ = 0;
};
