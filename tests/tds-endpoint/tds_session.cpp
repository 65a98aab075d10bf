#include "tds_session.h"

#include "batch_statements.h"
#include "catalog_views.h"
#include "db/sqlite_dialect.h"
#include "db/sqlite_file.h"
#include "server_errors.h"
#include "server_faults.h"
#include "tds_endpoint.h"
#include "tds_result.h"
#include "tds_tls.h"
#include "tds_tokens.h"
#include "tds_wire.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// A writer waits this long for another client's write lock, then gets SQL Server's lock timeout.
constexpr int kBusyTimeoutMillis = 2000;

enum TransactionRequest : quint16 { kBegin = 5, kCommit = 7, kRollback = 8 };

// @@OPTIONS' bit for SET NOCOUNT ON.
constexpr qint64 kNoCountOption = 512;

bool isSessionOption(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("SET "), Qt::CaseInsensitive);
}

// SET NOCOUNT ON / OFF at the head of a batch: ON or OFF, or nothing when it has none.
std::optional<bool> noCountSetting(const QString &sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SET\\s+NOCOUNT\\s+(ON|OFF)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
}

// BEGIN / COMMIT / ROLLBACK [TRAN[SACTION]] alone in a batch: the transaction request it stands
// for, or nothing.
std::optional<quint16> transactionStatement(const QString &sql)
{
    static const QRegularExpression alone(QStringLiteral(
                                              "^\\s*(BEGIN|COMMIT|ROLLBACK)(\\s+TRAN(SACTION)?)?\\s*;?\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = alone.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    const QString verb = m.captured(1).toUpper();
    return verb == QLatin1String("BEGIN") ? kBegin : verb == QLatin1String("COMMIT") ? kCommit : kRollback;
}

} // namespace

TdsSession::TdsSession(QTcpSocket *socket, TdsEndpoint &endpoint)
    : QObject(&endpoint), socket_(socket), endpoint_(endpoint),
      storeName_(uniqueConnectionName(QStringLiteral("tds-session"))), number_(endpoint.sessionNumber()),
      delayTimer_(new QTimer(this))
{
    socket_->setParent(this);
    tls_ = std::make_unique<tds::TlsChannel>(
        endpoint_.tls(), endpoint_.tlsCredentials(), [this](const QByteArray &bytes) { write(bytes); },
        [this](const QString &line) { endpoint_.log(line); });
    sinceStart_.start();
    delayTimer_->setSingleShot(true);
    delayTimer_->setTimerType(Qt::PreciseTimer);
    connect(delayTimer_, &QTimer::timeout, this, [this] { writeDue(); });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { readPackets(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { drop(); });
}

TdsSession::~TdsSession()
{
    closeStore();
}

void TdsSession::closeStore()
{
    if (!QSqlDatabase::contains(storeName_))
        return;
    // Closing the store ends an open transaction without committing it.
    QSqlDatabase::database(storeName_, false).close();
    QSqlDatabase::removeDatabase(storeName_);
}

void TdsSession::drop()
{
    socket_->disconnect(this);
    socket_->abort();
    closeStore();
    transactionId_.clear();
    deleteLater();
}

void TdsSession::readPackets()
{
    inbox_.append(tls_->received(socket_->readAll()));
    if (tls_->failed()) {
        drop();
        return;
    }
    while (inbox_.size() >= tds::kHeaderSize) {
        const quint8 type = static_cast<quint8>(inbox_[0]);
        const quint8 status = static_cast<quint8>(inbox_[1]);
        const int length = (static_cast<quint8>(inbox_[2]) << 8) | static_cast<quint8>(inbox_[3]);
        if (length < tds::kHeaderSize) {
            drop();
            return;
        }
        if (inbox_.size() < length)
            return;
        message_.append(inbox_.mid(tds::kHeaderSize, length - tds::kHeaderSize));
        inbox_.remove(0, length);
        if (!(status & tds::kEndOfMessage))
            continue;
        const QByteArray payload = message_;
        message_.clear();
        endpoint_.countRequest(number_);
        if (endpoint_.hung()) {
            waiting_ = true;
            continue;
        }
        handle(type, payload);
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return;
    }
}

void TdsSession::handle(quint8 type, const QByteArray &payload)
{
    switch (type) {
    case tds::kPrelogin:
        prelogin(payload);
        break;
    case tds::kLogin7:
        login(payload);
        break;
    case tds::kSqlBatch:
        batch(payload);
        break;
    case tds::kTransactionManager:
        transaction(payload);
        break;
    case tds::kRpc:
        rpc(payload);
        break;
    case tds::kAttention: {
        endpoint_.log(QStringLiteral("attention"));
        // Everything was answered already; the client waits for the acknowledgement.
        tds::Writer out;
        tds::done(out, tds::kDoneAttention);
        reply(out);
        break;
    }
    default:
        drop();
        break;
    }
}

void TdsSession::reply(const tds::Writer &tokens)
{
    tls_->send(tds::packets(tds::kTabularResult, tokens.data(), packetSize_));
}

void TdsSession::write(const QByteArray &bytes)
{
    if (endpoint_.latency() <= 0 && delayed_.empty()) {
        socket_->write(bytes);
        socket_->flush();
        return;
    }
    delayed_.emplace_back(sinceStart_.elapsed() + endpoint_.latency(), bytes);
    if (!delayTimer_->isActive())
        delayTimer_->start(static_cast<int>(qMax<qint64>(0, delayed_.front().first - sinceStart_.elapsed())));
}

void TdsSession::writeDue()
{
    // In the order written: a later answer never overtakes an earlier one.
    while (!delayed_.empty() && delayed_.front().first <= sinceStart_.elapsed()) {
        socket_->write(delayed_.front().second);
        delayed_.pop_front();
    }
    socket_->flush();
    if (!delayed_.empty())
        delayTimer_->start(static_cast<int>(qMax<qint64>(0, delayed_.front().first - sinceStart_.elapsed())));
}

void TdsSession::prelogin(const QByteArray &payload)
{
    quint8 encryption = tds::kEncryptNotSupported;
    if (!tls_->answerPrelogin(tds::clientEncryption(payload), &encryption)) {
        endpoint_.log(QStringLiteral("prelogin: the client cannot encrypt; encryption is required"));
        drop();
        return;
    }
    // Options VERSION, ENCRYPTION, INSTOPT, THREADID, MARS: offsets after the 5-byte entries
    // and the terminator.
    struct Option {
        quint8 token;
        QByteArray value;
    };
    const Option options[] = {
        {0x00, QByteArray::fromHex("0f0007d00000")},
        {0x01, QByteArray(1, static_cast<char>(encryption))},
        {0x02, QByteArray(1, '\0')},
        {0x03, QByteArray()},
        {0x04, QByteArray(1, '\0')},
    };
    const int count = static_cast<int>(std::size(options));
    quint16 offset = static_cast<quint16>(count * 5 + 1);
    QByteArray head;
    QByteArray body;
    for (const Option &o : options) {
        head.append(static_cast<char>(o.token));
        head.append(static_cast<char>(offset >> 8)).append(static_cast<char>(offset & 0xFF));
        const auto size = static_cast<quint16>(o.value.size());
        head.append(static_cast<char>(size >> 8)).append(static_cast<char>(size & 0xFF));
        body.append(o.value);
        offset += size;
    }
    head.append('\xFF');
    tls_->send(tds::packets(tds::kTabularResult, head + body, packetSize_));
    tls_->afterPreloginAnswer();
}

void TdsSession::login(const QByteArray &payload)
{
    tds::Reader r(payload, 8);
    const int asked = static_cast<int>(r.u32());
    packetSize_ = asked >= 512 && asked <= 32767 ? asked : 4096;
    QString database = tds::login7Field(payload, 68);
    if (database.isEmpty())
        database = QStringLiteral("master");
    databaseName_ = database;

    noCount_ = endpoint_.faults().noCountAtLogin();
    tds::Writer out;
    if (!openStore()) {
        tds::error(out, 4060, QStringLiteral("Cannot open database \"%1\" requested by the login.").arg(database), 11);
        tds::done(out, tds::kDoneError);
        reply(out);
        return;
    }
    tds::envChangeText(out, tds::kEnvDatabase, database, QStringLiteral("master"));
    tds::envChangeBytes(out, tds::kEnvCollation, endpoint_.collation().wire, QByteArray());
    tds::loginAck(out);
    tds::envChangeText(out, tds::kEnvPacketSize, QString::number(packetSize_), QString::number(packetSize_));
    tds::done(out, tds::kDoneFinal);
    reply(out);
}

bool TdsSession::openStore()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), storeName_);
    db.setDatabaseName(endpoint_.databaseFile());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMillis));
    return db.open();
}

void TdsSession::batch(const QByteArray &payload)
{
    const int start = tds::afterAllHeaders(payload);
    tds::Reader r(payload, start);
    const QString sql = r.ucs2(static_cast<int>((payload.size() - start) / 2));
    endpoint_.log(QStringLiteral("batch: ") + QString(sql).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    if (endpoint_.takeBatchDrop(sql)) {
        drop();
        return;
    }
    tds::Writer out;
    if (endpoint_.faults().takeDeadlock(sql)) {
        if (!transactionId_.isEmpty())
            runOnStore(QStringLiteral("ROLLBACK"), nullptr);
        tds::deadlockVictim(out, std::exchange(transactionId_, QByteArray()));
        reply(out);
        return;
    }
    // BEGIN, COMMIT or ROLLBACK TRANSACTION as a batch of its own: as the transaction manager's
    // requests, with the same ENVCHANGEs, which SQL Server sends for these statements too.
    if (const std::optional<quint16> request = transactionStatement(sql)) {
        if (runTransactionRequest(*request, false, out))
            reply(out);
        return;
    }
    const QStringList statements = splitBatch(sql);
    if (statements.isEmpty())
        runStatement(sql, out, false);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (!runStatement(statements[i], out, i + 1 < statements.size()))
            break;
    }
    reply(out);
}

bool TdsSession::runStatement(const QString &sql, tds::Writer &out, bool more)
{
    // As on SQL Server, NOCOUNT holds for the rest of the session, not only for its batch.
    if (const auto noCount = noCountSetting(sql))
        noCount_ = *noCount;
    const quint16 next = more ? tds::kDoneMore : tds::kDoneFinal;
    const quint16 counted = (noCount_ ? tds::kDoneFinal : tds::kDoneCount) | next;
    const QString now = endpoint_.nowText();
    const QString cataloged =
        withCatalogViews(sql, QSqlDatabase::database(storeName_, false),
                         {databaseName_, endpoint_.collation().name, endpoint_.faults().compatibilityLevel()});
    const QString adapted = adaptToSqlite(withSessionValues(cataloged, {rowCount_, noCount_ ? kNoCountOption : 0,
                                                                        transactionId_.isEmpty() ? 0 : 1}),
                                          now);
    // Session options (SET QUOTED_IDENTIFIER ON, which Qt sends when it opens) change nothing here;
    // they send no DONE of their own ahead of the statements that follow them.
    if (adapted.trimmed().isEmpty() || isSessionOption(adapted)) {
        rowCount_ = 0;
        if (!more)
            tds::done(out, tds::kDoneFinal);
        return true;
    }
    QSqlQuery query(QSqlDatabase::database(storeName_, false));
    query.setForwardOnly(true);
    if (!query.exec(adapted)) {
        rowCount_ = 0;
        return statementFailed(query.lastError().databaseText(), out, next);
    }
    if (!query.isSelect()) {
        rowCount_ = qMax(0, query.numRowsAffected());
        // A trigger of the mill's counts its own statement's rows ahead of the UPDATE's DONE.
        if (const auto triggered = endpoint_.faults().triggerRows(updatedTable(sql)))
            tds::done(out, (noCount_ ? 0 : tds::kDoneCount) | tds::kDoneMore, 0, noCount_ ? 0 : *triggered,
                      tds::kDoneInProcToken);
        tds::done(out, counted, 0, noCount_ ? 0 : static_cast<quint64>(rowCount_));
        return true;
    }
    ResultSet result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns.push_back({record.fieldName(i), record.field(i).tableName()});
    while (query.next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < record.count(); ++i)
            row.push_back(query.value(i));
        result.rows.push_back(std::move(row));
    }
    rowCount_ = static_cast<qint64>(result.rows.size());
    if (query.lastError().isValid())
        return statementFailed(query.lastError().databaseText(), out, next);
    qint32 number = 0;
    QString why;
    tds::Writer rows;
    if (!writeResult(rows, result, endpoint_.collation(), QLatin1Char('\'') + now + QLatin1Char('\''), &number, &why)) {
        tds::error(out, number, why);
        tds::done(out, tds::kDoneError | next);
        return true;
    }
    out.bytes(rows.data());
    tds::done(out, counted, tds::kSelectCommand, noCount_ ? 0 : result.rows.size());
    return true;
}

bool TdsSession::statementFailed(const QString &storeError, tds::Writer &out, quint16 next)
{
    const ServerError e = serverErrorFor(storeError);
    // A trigger's RAISE(ROLLBACK, ...) ends the store's transaction: SQL Server's trigger that
    // rolls back, which aborts the batch.
    if (!transactionId_.isEmpty() && storeTransactionEnded()) {
        tds::transactionEndedInTrigger(out, e.number, e.message, std::exchange(transactionId_, QByteArray()));
        return false;
    }
    tds::error(out, e.number, e.message);
    tds::done(out, tds::kDoneError | next);
    return true;
}

bool TdsSession::storeTransactionEnded()
{
    // BEGIN fails inside a transaction; one that succeeds shows there was none, and is undone.
    if (!runOnStore(QStringLiteral("BEGIN"), nullptr))
        return false;
    runOnStore(QStringLiteral("ROLLBACK"), nullptr);
    return true;
}

bool TdsSession::runOnStore(const QString &sql, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(storeName_, false));
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().databaseText();
    return false;
}

QByteArray TdsSession::nextTransactionId()
{
    ++transactions_;
    QByteArray id;
    for (int i = 0; i < 8; ++i)
        id.append(static_cast<char>((transactions_ >> (8 * i)) & 0xFF));
    return id;
}

void TdsSession::transaction(const QByteArray &payload)
{
    tds::Reader r(payload, tds::afterAllHeaders(payload));
    const quint16 request = r.u16();
    endpoint_.log(QStringLiteral("transaction request %1").arg(request));
    bool beginAnother = false;
    if (request == kCommit || request == kRollback) {
        r.bVarchar();  // the transaction's name
        beginAnother = r.u8() & 0x01;
        endpoint_.log(beginAnother ? QStringLiteral("  and begin the next") : QStringLiteral("  and end"));
    }
    tds::Writer out;
    if (runTransactionRequest(request, beginAnother, out))
        reply(out);
}

bool TdsSession::runTransactionRequest(quint16 request, bool beginAnother, tds::Writer &out)
{
    QString why;
    auto fail = [&out](qint32 number, const QString &message) {
        tds::error(out, number, message);
        tds::done(out, tds::kDoneError);
    };

    if (request == kBegin) {
        if (!transactionId_.isEmpty()) {
            fail(266, QStringLiteral("A transaction is already open on this connection."));
        } else if (!runOnStore(QStringLiteral("BEGIN IMMEDIATE"), &why)) {
            const ServerError e = serverErrorFor(why);
            fail(e.number, e.message);
        } else {
            transactionId_ = nextTransactionId();
            tds::envChangeBytes(out, tds::kEnvBeginTransaction, transactionId_, QByteArray());
            tds::done(out, tds::kDoneFinal);
        }
        return true;
    }
    if (request != kCommit && request != kRollback) {
        fail(8509, QStringLiteral("This transaction request is not supported."));
        return true;
    }

    const bool commit = request == kCommit;
    if (commit && endpoint_.takeCommitDrop()) {
        drop();
        return false;
    }
    if (transactionId_.isEmpty()) {
        fail(commit ? 3902 : 3903,
             commit ? QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")
                    : QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        return true;
    }
    if (!runOnStore(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), &why)) {
        const ServerError e = serverErrorFor(why);
        fail(e.number, e.message);
        return true;
    }
    tds::envChangeBytes(out, commit ? tds::kEnvCommitTransaction : tds::kEnvRollbackTransaction, QByteArray(),
                        transactionId_);
    transactionId_.clear();
    // Ending with autocommit still off opens the next transaction at once. It takes no lock until
    // it writes, so readers and other writers are not held up by a client that only reads.
    if (beginAnother && runOnStore(QStringLiteral("BEGIN"), &why)) {
        transactionId_ = nextTransactionId();
        tds::envChangeBytes(out, tds::kEnvBeginTransaction, transactionId_, QByteArray());
    }
    tds::done(out, tds::kDoneFinal);
    return true;
}

void TdsSession::rpc(const QByteArray &payload)
{
    tds::Reader r(payload, tds::afterAllHeaders(payload));
    const quint16 nameLength = r.u16();
    // Procedures the driver names by number: the server cursor and prepared statement calls.
    static const QStringList numbered = {QString(),
                                         QStringLiteral("sp_cursor"),
                                         QStringLiteral("sp_cursoropen"),
                                         QStringLiteral("sp_cursorprepare"),
                                         QStringLiteral("sp_cursorexecute"),
                                         QStringLiteral("sp_cursorprepexec"),
                                         QStringLiteral("sp_cursorunprepare"),
                                         QStringLiteral("sp_cursorfetch"),
                                         QStringLiteral("sp_cursoroption"),
                                         QStringLiteral("sp_cursorclose"),
                                         QStringLiteral("sp_executesql"),
                                         QStringLiteral("sp_prepare"),
                                         QStringLiteral("sp_execute"),
                                         QStringLiteral("sp_prepexec"),
                                         QStringLiteral("sp_prepexecrpc"),
                                         QStringLiteral("sp_unprepare")};
    QString name;
    if (nameLength == 0xFFFF) {
        const quint16 id = r.u16();
        name = id < numbered.size() ? numbered[id] : QStringLiteral("#%1").arg(id);
    } else {
        name = r.ucs2(nameLength);
    }
    endpoint_.log(QStringLiteral("rpc: ") + name);
    tds::Writer out;
    tds::error(out, 2812,
               QStringLiteral("Could not find stored procedure '%1'. This test endpoint runs plain SQL batches only: "
                              "no stored procedures, prepared statements or server cursors (a scrollable query "
                              "opens one).")
                   .arg(name));
    tds::done(out, tds::kDoneError, 0, 0, tds::kDoneProcToken);
    reply(out);
}
