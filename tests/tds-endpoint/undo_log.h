#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// What a session's writes changed, kept so that its transaction can be rolled back although
// every write reached the store at once. Temporary triggers of the session's own connection
// (other connections never see them) note each inserted, updated and deleted row with its
// former values and its seek key before and after. Updates and deletes are noted before they
// happen, so that a write made by another trigger of the same statement is noted after the
// one that caused it and undone before it.
class UndoLog {
public:
    struct WrittenKey {
        QString table;
        QStringList key;  // normalised
    };

    // Creates the log and the triggers on every table of the store; false when that fails.
    bool install(QSqlDatabase &db);
    // The keys of the rows written since the last call, and forgets nothing.
    std::vector<WrittenKey> keysWrittenSinceMark(QSqlDatabase &db);
    // Undoes everything noted, newest first, then forgets it.
    bool undo(QSqlDatabase &db, QString *error);
    // Forgets what was noted: the writes stay (a commit, or a statement outside a transaction).
    void forget(QSqlDatabase &db);

private:
    struct TableColumns {
        QString table;
        QStringList columns;
    };
    std::vector<TableColumns> tables_;
    qint64 mark_ = 0;
};
