/*
 * Keeps the fault switches that control commands set, and writes the TDS tokens for two server
 * failures. control returns "ok", an error line, or nothing for a command that is not its own.
 * takeDeadlock fires once, for the first batch that contains the armed text. triggerRows looks a
 * count up by upper-cased table name. updatedTable takes the table an UPDATE names, even after a
 * leading SET NOCOUNT.
 */
#include "server_faults.h"

#include "tds_tokens.h"

#include <QRegularExpression>

std::optional<QString> ServerFaults::control(const QString &command, const QString &rest)
{
    // "deadlock" with nothing after it falls through to nothing, as if the command were not this
    // one's.
    if (command == QLatin1String("deadlock") && !rest.isEmpty()) {
        deadlockBatch_ = rest;
    } else if (command == QLatin1String("trigger-rows")) {
        const QString table = rest.section(QLatin1Char(' '), 0, 0).toUpper();
        const QString rows = rest.section(QLatin1Char(' '), 1);
        bool ok = false;
        const quint64 n = rows.toULongLong(&ok);
        // "trigger-rows MK_CHECK 3" stores 3, "off" removes the entry, and "MK_CHECK x" or a
        // missing table gives the error.
        if (table.isEmpty() || (!ok && rows != QLatin1String("off")))
            return QStringLiteral("error: trigger-rows TABLE N|off");
        if (ok)
            triggerRows_.insert(table, n);
        else
            triggerRows_.remove(table);
    } else if (command == QLatin1String("nocount-at-login")
               && (rest == QLatin1String("on") || rest == QLatin1String("off"))) {
        noCountAtLogin_ = rest == QLatin1String("on");
    } else if (command == QLatin1String("compatibility-level") && rest.toInt() > 0) {
        compatibilityLevel_ = rest.toInt();
    } else {
        return std::nullopt;
    }
    return QStringLiteral("ok");
}

std::optional<QString> ServerFaults::takeDeadlock(const QString &sql)
{
    // A case-sensitive substring match; exchange clears the text, so only one batch gets the
    // deadlock.
    if (deadlockBatch_.isEmpty() || !sql.contains(deadlockBatch_))
        return std::nullopt;
    return std::exchange(deadlockBatch_, QString());
}

std::optional<quint64> ServerFaults::triggerRows(const QString &table) const
{
    const auto found = triggerRows_.constFind(table.toUpper());
    if (found == triggerRows_.constEnd())
        return std::nullopt;
    return *found;
}

QString updatedTable(const QString &sql)
{
    // Example: "SET NOCOUNT ON; UPDATE dbo.[MK_CHECK] SET ..." captures MK_CHECK with the schema
    // prefix skipped; anything else gives "".
    static const QRegularExpression update(QStringLiteral("^\\s*(?:SET\\s+NOCOUNT\\s+O(?:N|FF)\\b\\s*;?\\s*)?"
                                                          "UPDATE\\s+(?:\\w+\\.)*\\[?(\\w+)\\]?"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = update.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace tds {

namespace {

// The server process id the messages name; any number serves.
constexpr int kProcessId = 57;

void rolledBack(Writer &out, const QByteArray &transactionId)
{
    // With no transaction id, no rollback change is sent.
    if (!transactionId.isEmpty())
        envChangeBytes(out, kEnvRollbackTransaction, QByteArray(), transactionId);
}

} // namespace

void deadlockVictim(Writer &out, const QByteArray &transactionId)
{
    rolledBack(out, transactionId);
    // Severity 13, as SQL Server sends it: a user transaction error, the connection stays.
    error(out, 1205,
          QStringLiteral("Transaction (Process ID %1) was deadlocked on lock resources with another process and "
                         "has been chosen as the deadlock victim. Rerun the transaction.")
              .arg(kProcessId),
          13);
    done(out, kDoneError);
}

void transactionEndedInTrigger(Writer &out, qint32 raisedNumber, const QString &raised, const QByteArray &transactionId)
{
    // The order is the raised error, then the rollback change, then 3609, then the error done
    // token.
    error(out, raisedNumber, raised);
    rolledBack(out, transactionId);
    error(out, 3609, QStringLiteral("The transaction ended in the trigger. The batch has been aborted."));
    done(out, kDoneError);
}

} // namespace tds
