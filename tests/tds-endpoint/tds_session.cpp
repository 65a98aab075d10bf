/*
 * Serves one TDS client connection on the main thread while its statements run on a SessionWorker
 * thread. received counts each packet from TdsChannel, handles ATTENTION at once and queues the
 * rest. startNext then passes one request at a time to run, which dispatches by packet type.
 * Requests that need the store go through post: the job builds its token stream on the worker and
 * returns it by a queued call to finished. running_ keeps the next request from starting until
 * then. Fault switches taken from the endpoint can drop the connection, stop the endpoint or lose
 * a commit's answer.
 */
#include "tds_session.h"

#include "session_store.h"
#include "session_worker.h"
#include "tds_channel.h"
#include "tds_endpoint.h"
#include "tds_tls.h"
#include "tds_tokens.h"
#include "tds_wire.h"

#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <iterator>

// The channel is the session's child and dies with it. Each session gets its own worker, bound to
// the endpoint's database file, collation and shared locks, plus a fresh session id.
TdsSession::TdsSession(QTcpSocket *socket, TdsEndpoint &endpoint)
    : QObject(&endpoint), channel_(new TdsChannel(
                              socket, endpoint.tls(), endpoint.tlsCredentials(),
                              [&endpoint](const QString &line) { endpoint.log(line); }, this)),
      endpoint_(endpoint), worker_(std::make_unique<SessionWorker>(endpoint.databaseFile(), endpoint.collation(),
                                                                   endpoint.locks(), endpoint.nextSessionId())),
      number_(endpoint.sessionNumber())
{
    channel_->setLatency([&endpoint] { return endpoint.latency(); });
    connect(channel_, &TdsChannel::message, this,
            [this](quint8 type, const QByteArray &payload) { received(type, payload); });
    // A closed connection goes through drop like any other, so the worker ends and its transaction
    // rolls back.
    connect(channel_, &TdsChannel::closed, this, [this] { drop(); });
}

TdsSession::~TdsSession() = default;

void TdsSession::drop()
{
    // The worker rolls an open transaction back and lets go of its locks as it ends; before the
    // client sees the connection close, so that what it reads next no longer holds the writes.
    worker_.reset();
    channel_->abort();
    // deleteLater rather than delete, since drop is reached from the channel's closed signal and
    // from finished, whose callers are still running.
    deleteLater();
}

void TdsSession::received(quint8 type, const QByteArray &payload)
{
    // Counted before the hang check, so requests that will never be answered still show in the
    // endpoint's counts.
    endpoint_.countRequest(number_);
    if (endpoint_.hung()) {
        // While hung, the request is discarded rather than queued. It stays unanswered even once
        // the hang ends, and waiting() reports it.
        waiting_ = true;
        return;
    }
    // ATTENTION skips the queue, so it is seen even while a statement is running.
    if (type == tds::kAttention) {
        attention();
        return;
    }
    queue_.emplace_back(type, payload);
    startNext();
}

void TdsSession::attention()
{
    endpoint_.log(QStringLiteral("attention"));
    // Requests queued behind the running one are dropped unanswered; only the running statement is
    // cancelled and answered.
    queue_.clear();
    if (running_) {
        // Answered as soon as the worker has stopped the statement, which it does at once.
        attentionPending_ = true;
        worker_->cancel();
        return;
    }
    tds::Writer out;
    tds::done(out, tds::kDoneAttention);
    reply(out);
}

void TdsSession::startNext()
{
    // run either posts to the worker, which sets running_ and ends the loop, or answers on the
    // spot (prelogin, rpc) and lets the next queued request run. A null worker_ after drop stops
    // the loop.
    while (!running_ && !queue_.empty() && worker_) {
        // A copy of the front, so pop_front does not free the payload that run reads.
        const auto [type, payload] = queue_.front();
        queue_.pop_front();
        run(type, payload);
    }
}

void TdsSession::run(quint8 type, const QByteArray &payload)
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
    default:
        // An unexpected packet type ends the connection.
        drop();
        break;
    }
}

void TdsSession::post(const std::function<void(SessionStore &, tds::Writer &)> &job)
{
    // Set before posting so startNext stops; finished clears it.
    running_ = true;
    // Only the finished bytes cross back from the worker thread, through a queued call on the
    // session's thread. The QPointer makes that call do nothing if the session was deleted in the
    // meantime.
    QPointer<TdsSession> self(this);
    worker_->post([self, job](SessionStore &store) {
        tds::Writer out;
        job(store, out);
        QMetaObject::invokeMethod(
            self.data(),
            [self, tokens = out.data()] {
                if (self)
                    self->finished(tokens);
            },
            Qt::QueuedConnection);
    });
}

void TdsSession::finished(const QByteArray &tokens)
{
    running_ = false;
    // The commit has run; the client never hears so.
    if (const std::optional<bool> stopAfter = std::exchange(loseAnswer_, std::nullopt)) {
        if (*stopAfter)
            endpoint_.control(QStringLiteral("stop"));
        else
            drop();
        return;
    }
    if (attentionPending_) {
        // What the statement sent before it stopped is discarded by the client anyway.
        attentionPending_ = false;
        tds::Writer out;
        tds::done(out, tds::kDoneAttention);
        reply(out);
    } else {
        channel_->send(tds::kTabularResult, tokens);
    }
    // The next queued request may start now.
    startNext();
}

void TdsSession::reply(const tds::Writer &tokens)
{
    channel_->send(tds::kTabularResult, tokens.data());
}

void TdsSession::prelogin(const QByteArray &payload)
{
    quint8 encryption = tds::kEncryptNotSupported;
    if (!channel_->answerPrelogin(tds::prelogin::encryptionOf(payload), &encryption)) {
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
    namespace prelogin = tds::prelogin;
    const Option options[] = {
        {prelogin::kVersion, QByteArray::fromHex("0f0007d00000")},
        {prelogin::kEncryption, QByteArray(1, static_cast<char>(encryption))},
        {prelogin::kInstance, QByteArray(1, '\0')},
        {prelogin::kThreadId, QByteArray()},
        {prelogin::kMars, QByteArray(1, '\0')},
    };
    const int count = static_cast<int>(std::size(options));
    // Offsets count from the payload start, so data begins after five 5-byte entries and the
    // terminator, at 26. VERSION is at 26 (6 bytes), ENCRYPTION at 32, INSTOPT at 33, THREADID at
    // 34 with length 0, and MARS at 34. Offsets and lengths are big-endian.
    quint16 offset = static_cast<quint16>(count * prelogin::kOptionEntrySize + 1);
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
    head.append(static_cast<char>(prelogin::kTerminator));
    channel_->send(tds::kTabularResult, head + body);
    // Only after this answer has gone out in clear does the channel begin a TLS handshake, if one
    // was agreed.
    channel_->afterPreloginAnswer();
}

void TdsSession::login(const QByteArray &payload)
{
    tds::Reader r(payload, 8);
    const int asked = static_cast<int>(r.u32());
    // A requested size outside 512..32767 is replaced by 4096, and the same number is reported in
    // the envchange.
    const int packetSize = asked >= 512 && asked <= 32767 ? asked : 4096;
    QString database = tds::login7Field(payload, 68);
    // A login naming no database gets master.
    if (database.isEmpty())
        database = QStringLiteral("master");
    const QByteArray collation = endpoint_.collation().wire;
    const bool noCount = endpoint_.faults().noCountAtLogin();
    post([database, collation, packetSize, noCount](SessionStore &store, tds::Writer &out) {
        // Runs on the worker. A store that will not open answers error 4060 and a DONE with the
        // error flag, and the store is never marked logged in.
        if (!store.open()) {
            tds::error(out, 4060, QStringLiteral("Cannot open database \"%1\" requested by the login.").arg(database),
                       11);
            tds::done(out, tds::kDoneError);
            return;
        }
        store.loggedIn(database, noCount);
        // The answer in order: database change from master, collation, LOGINACK, packet size, then
        // the final DONE.
        tds::envChangeText(out, tds::kEnvDatabase, database, QStringLiteral("master"));
        tds::envChangeBytes(out, tds::kEnvCollation, collation, QByteArray());
        tds::loginAck(out);
        tds::envChangeText(out, tds::kEnvPacketSize, QString::number(packetSize), QString::number(packetSize));
        tds::done(out, tds::kDoneFinal);
    });
    // Set at once, while the job is still queued, so the login's answer, sent later from finished,
    // already goes out at the agreed size.
    channel_->setPacketSize(packetSize);
}

void TdsSession::batch(const QByteArray &payload)
{
    const int start = tds::afterAllHeaders(payload);
    tds::Reader r(payload, start);
    // The payload after the headers is UCS-2, two bytes a character; an odd trailing byte is not
    // read.
    const QString sql = r.ucs2(static_cast<int>((payload.size() - start) / 2));
    // Turning CRLF into spaces keeps a multi-line batch on one log line.
    endpoint_.log(QStringLiteral("batch: ") + QString(sql).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    if (endpoint_.takeBatchDrop(sql)) {
        drop();
        return;
    }
    // COMMIT TRANSACTION as a batch of its own is the station's commit as much as the
    // transaction manager's request.
    static const QRegularExpression commitAlone(QStringLiteral("^\\s*COMMIT(\\s+TRAN(SACTION)?)?\\s*;?\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The pattern matches COMMIT, commit tran; and COMMIT TRANSACTION in any case. A commit drop
    // is taken only for such a batch, before it reaches the worker, so the commit never runs and
    // drop's worker reset rolls the transaction back.
    if (commitAlone.match(sql).hasMatch() && endpoint_.takeCommitDrop()) {
        drop();
        return;
    }
    if (commitAlone.match(sql).hasMatch())
        loseAnswer_ = endpoint_.takeCommitAnswerLoss();
    const QString now = endpoint_.nowText();
    // The deadlock fault is taken here, on the main thread, and travels with this batch alone.
    const QString victimAt = endpoint_.faults().takeDeadlock(sql).value_or(QString());
    // The init-capture copies the faults, so the job on the worker reads them as they were when
    // posted.
    post([sql, now, victimAt, faults = endpoint_.faults()](SessionStore &store, tds::Writer &out) {
        store.setFaults(faults);
        store.batch(sql, now, out, victimAt);
    });
}

void TdsSession::transaction(const QByteArray &payload)
{
    tds::Reader r(payload, tds::afterAllHeaders(payload));
    const quint16 request = r.u16();
    endpoint_.log(QStringLiteral("transaction request %1").arg(request));
    bool beginAnother = false;
    if (request == SessionStore::kCommit || request == SessionStore::kRollback) {
        r.bVarchar();  // the transaction's name
        // For COMMIT and ROLLBACK, the transaction name is skipped and the low bit of the next
        // byte asks to begin a new transaction afterwards.
        beginAnother = r.u8() & 0x01;
        endpoint_.log(beginAnother ? QStringLiteral("  and begin the next") : QStringLiteral("  and end"));
    }
    // As with a commit batch, the connection ends before the store sees the request, so the
    // transaction rolls back; answer loss is never applied here.
    if (request == SessionStore::kCommit && endpoint_.takeCommitDrop()) {
        drop();
        return;
    }
    post([request, beginAnother](SessionStore &store, tds::Writer &out) {
        store.transaction(request, beginAnother, out);
    });
}

void TdsSession::rpc(const QByteArray &payload)
{
    tds::Reader r(payload, tds::afterAllHeaders(payload));
    // A length of 0xFFFF means the procedure is given by number instead of by name.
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
        // The table is indexed by that number with slot 0 empty; a number past its end is named
        // #n.
        name = id < numbered.size() ? numbered[id] : QStringLiteral("#%1").arg(id);
    } else {
        name = r.ucs2(nameLength);
    }
    endpoint_.log(QStringLiteral("rpc: ") + name);
    // Answered here, without the worker, so startNext goes on to any queued request; the DONE is
    // sent with kDoneProcToken.
    tds::Writer out;
    tds::error(out, 2812,
               QStringLiteral("Could not find stored procedure '%1'. This test endpoint runs plain SQL batches only: "
                              "no stored procedures, prepared statements or server cursors (a scrollable query "
                              "opens one).")
                   .arg(name));
    tds::done(out, tds::kDoneError, 0, 0, tds::kDoneProcToken);
    reply(out);
}
