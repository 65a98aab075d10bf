/*
 * Runs the test server: a TCP listener whose accepted sockets each become a TdsSession, plus the
 * shared state the sessions read and the control commands that change it. control parses one
 * command line and either sets one-shot flags that the sessions consume through the take methods,
 * reports connection and request counts, or runs SQL in the endpoint's own SessionWorker through
 * hold. nowText gives the clock, set or real. The destructor tears the sessions down before the
 * state they use.
 */
#include "tds_endpoint.h"

#include "session_store.h"
#include "session_worker.h"
#include "tds_session.h"
#include "tds_wire.h"

#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <future>
#include <utility>

TdsEndpoint::TdsEndpoint(QString databaseFile, Collation collation)
    : databaseFile_(std::move(databaseFile)), collation_(std::move(collation)), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

TdsEndpoint::~TdsEndpoint()
{
    // The sessions use the lock table, the TLS credentials and the faults: they go first, not
    // after the members as children would.
    qDeleteAll(findChildren<TdsSession *>(Qt::FindDirectChildrenOnly));
    holder_.reset();
}

bool TdsEndpoint::listen(quint16 port)
{
    // Listens on the loopback address only; with port 0 a free port is picked, and port_ keeps it
    // so that start listens on the same port again.
    if (!server_->listen(QHostAddress::LocalHost, port))
        return false;
    port_ = server_->serverPort();
    return true;
}

bool TdsEndpoint::setTls(const tds::TlsSettings &settings, QString *error)
{
    tls_ = settings;
    // Credentials are made only when encryption is not refused outright; a failure to make them is
    // reported through error.
    return tls_.encryption == tds::kEncryptNotSupported || tlsCredentials_.make(tls_, error);
}

void TdsEndpoint::accept()
{
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        ++accepted_;
        // closeSessions and the destructor find each session later among the endpoint's direct
        // children.
        new TdsSession(socket, *this);
    }
}

void TdsEndpoint::closeSessions(bool onlyWaiting)
{
    for (TdsSession *session : findChildren<TdsSession *>(Qt::FindDirectChildrenOnly)) {
        // With onlyWaiting, only the sessions left without an answer (after hang) are dropped.
        if (!onlyWaiting || session->waiting())
            session->drop();
    }
}

QString TdsEndpoint::control(const QString &line)
{
    // The first word is the command, and the rest is everything after the first space: drop-batch
    // UPDATE COILS gives the rest UPDATE COILS.
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("stop")) {
        server_->close();
        closeSessions(false);
    } else if (command == QLatin1String("start")) {
        if (!server_->isListening() && !server_->listen(QHostAddress::LocalHost, port_))
            return QStringLiteral("error: cannot listen on port %1 again").arg(port_);
    } else if (command == QLatin1String("hang")) {
        hung_ = true;
    } else if (command == QLatin1String("answer")) {
        hung_ = false;
        closeSessions(true);
    } else if (command == QLatin1String("drop-batch") && !rest.isEmpty()) {
        dropBatch_ = rest;
    } else if (command == QLatin1String("drop-commit")) {
        dropCommit_ = true;
    } else if (command == QLatin1String("lose-commit-answer") && (rest.isEmpty() || rest == QLatin1String("stop"))) {
        loseCommitAnswer_ = rest == QLatin1String("stop");
    } else if (command == QLatin1String("hold") && !rest.isEmpty()) {
        return hold(rest);
    } else if (command == QLatin1String("release")) {
        holder_.reset();
    } else if (command == QLatin1String("connections")) {
        return QStringLiteral("ok %1").arg(accepted_);
    } else if (command == QLatin1String("requests")) {
        int total = 0;
        QStringList each;
        for (int n : requests_) {
            total += n;
            each << QString::number(n);
        }
        // With sessions counting 2 and 1 this gives ok 3 2 1; with no sessions it gives ok 0, the
        // trailing space trimmed.
        return QStringLiteral("ok %1 %2").arg(total).arg(each.join(u' ')).trimmed();
    } else if (command == QLatin1String("latency")) {
        bool ok = false;
        const int millis = rest.toInt(&ok);
        if (!ok || millis < 0)
            return QStringLiteral("error: the latency is a whole number of milliseconds");
        latencyMillis_ = millis;
    } else if (command == QLatin1String("clock") && rest == QLatin1String("now")) {
        clock_.reset();
    } else if (command == QLatin1String("clock")) {
        // Whole seconds are tried first, then milliseconds; clock now clears the set time so that
        // the real clock is used.
        QDateTime when = QDateTime::fromString(rest, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid())
            when = QDateTime::fromString(rest, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (!when.isValid())
            return QStringLiteral("error: the clock reads YYYY-MM-DD HH:MM:SS[.mmm] or now");
        clock_ = when;
    } else if (const std::optional<QString> answer = faults_.control(command, rest)) {
        return *answer;
    } else {
        return QStringLiteral("error: unknown command \"%1\"").arg(line);
    }
    return QStringLiteral("ok");
}

QString TdsEndpoint::hold(const QString &sql)
{
    // The worker, with a session id of its own, is made on the first hold and kept until release
    // or a timeout.
    if (!holder_)
        holder_ = std::make_unique<SessionWorker>(databaseFile_, collation_, locks_, nextSessionId());
    // The promise is shared with the posted task, so the task can still set it after hold has
    // stopped waiting.
    auto answer = std::make_shared<std::promise<QString>>();
    std::future<QString> answered = answer->get_future();
    // now is read at posting time. The task opens the store, begins a transaction only if none is
    // open, and leaves it open after the batch.
    holder_->post([answer, sql, now = nowText()](SessionStore &store) {
        tds::Writer out;
        if (!store.isOpen() && !store.open()) {
            answer->set_value(QStringLiteral("error: the endpoint's own session cannot open the store"));
            return;
        }
        if (!store.inTransaction())
            store.transaction(SessionStore::kBegin, false, out);
        answer->set_value(store.batch(sql, now, out) ? QStringLiteral("ok") : QStringLiteral("error: it failed"));
    });
    // After 10 s the worker is dropped, as release would do.
    if (answered.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        holder_.reset();
        return QStringLiteral("error: it waited 10 s on another session's locks");
    }
    return answered.get();
}

QString TdsEndpoint::nowText() const
{
    // SQL Server's clock has milliseconds; a clock set to a whole second stores the stamp as the
    // embedded database does, so that the scenarios read the same text both ways.
    const QDateTime now = clock_.value_or(QDateTime::currentDateTime());
    // A clock at 08:15:30.000 gives ...08:15:30, while one at 08:15:30.250 keeps the .250.
    return now.toString(now.time().msec() == 0 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                               : QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

bool TdsEndpoint::takeBatchDrop(const QString &sql)
{
    // One-shot: the first batch that contains the text, compared case-sensitively, takes the drop
    // and clears it.
    if (dropBatch_.isEmpty() || !sql.contains(dropBatch_))
        return false;
    dropBatch_.clear();
    return true;
}

int TdsEndpoint::sessionNumber()
{
    // Numbers count from 0 and index requests_; countRequest accepts only numbers given out here.
    requests_.push_back(0);
    return static_cast<int>(requests_.size()) - 1;
}

void TdsEndpoint::countRequest(int session)
{
    ++requests_[static_cast<size_t>(session)];
}

bool TdsEndpoint::takeCommitDrop()
{
    // Returns the flag and clears it, so only the next commit is dropped.
    return std::exchange(dropCommit_, false);
}

std::optional<bool> TdsEndpoint::takeCommitAnswerLoss()
{
    // Returns whether a loss is set, and whether to stop after it, clearing it for later commits.
    return std::exchange(loseCommitAnswer_, std::nullopt);
}

void TdsEndpoint::log(const QString &line) const
{
    if (logging_)
        std::fprintf(stderr, "tds-endpoint: %s\n", qPrintable(line));
}
