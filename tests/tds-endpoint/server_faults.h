#pragma once

#include "tds_wire.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// What SQL Server does that an SQLite file never does by itself: it ends a transaction on its
// own (a deadlock victim, a trigger that rolls back), a mill's trigger sends row counts of its
// own statements, and a server's "user options" can turn the row counts off for every login.
// Set by the endpoint's control commands; each request carries a copy to its session's thread.
class ServerFaults {
public:
    // Its control commands; nothing when the command is none of them.
    //   deadlock TEXT            in the next batch containing TEXT, the statement where TEXT ends is
    //                            chosen as a deadlock victim: what ran before it stays, its open
    //                            transaction (begun in the batch or before) is rolled back whole and
    //                            the batch ends with error 1205
    //   trigger-rows TABLE N|off every UPDATE of TABLE fires an AFTER UPDATE trigger whose own
    //                            statement counts N rows (a DONEINPROC before the UPDATE's DONE),
    //                            also when the UPDATE matched none, as SQL Server fires it per statement
    //   nocount-at-login on|off  sessions that log in from now on start with NOCOUNT on
    //                            (the server's "user options" 512)
    //   compatibility-level N    what sys.databases reports for the database (150 unless set)
    std::optional<QString> control(const QString &command, const QString &rest);

    // The text of a deadlock set for this batch, taken: its statement is the victim.
    std::optional<QString> takeDeadlock(const QString &sql);
    // The rows a trigger counts on an UPDATE of this table; nothing when it has none.
    std::optional<quint64> triggerRows(const QString &table) const;
    bool noCountAtLogin() const { return noCountAtLogin_; }
    int compatibilityLevel() const { return compatibilityLevel_; }

private:
    QString deadlockBatch_;
    QHash<QString, quint64> triggerRows_; // upper-case table name
    bool noCountAtLogin_ = false;
    int compatibilityLevel_ = 150; // SQL Server 2019's, the version the endpoint announces
};

// The table an UPDATE statement writes; "" for any other statement.
QString updatedTable(const QString &sql);

namespace tds {

// A deadlock victim's answer: the rollback of its transaction (none when transactionId is empty:
// the statement's own was rolled back) and error 1205.
void deadlockVictim(Writer &out, const QByteArray &transactionId);
// A statement whose trigger rolled the transaction back: what the trigger raised, the rollback,
// and error 3609, which aborts the batch.
void transactionEndedInTrigger(Writer &out, qint32 raisedNumber, const QString &raised,
                               const QByteArray &transactionId);

} // namespace tds
