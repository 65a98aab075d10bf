#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <utility>

class QTcpSocket;
class QTimer;
class TdsEndpoint;
namespace tds {
class TlsChannel;
class Writer;
}

// One client connection: PRELOGIN, LOGIN7, then SQL batches, transaction-manager requests and
// ATTENTIONs, each answered in full before the next is read. RPCs (stored procedures, server
// cursors) are refused with SQL Server's error for an unknown procedure.
class TdsSession : public QObject {
    Q_OBJECT

public:
    TdsSession(QTcpSocket *socket, TdsEndpoint &endpoint);
    ~TdsSession() override;

    // Whether a request arrived while the endpoint was hung and is still unanswered.
    bool waiting() const { return waiting_; }
    // Closes the connection at once; an open transaction is rolled back.
    void drop();

private:
    void readPackets();
    void handle(quint8 type, const QByteArray &payload);
    void prelogin(const QByteArray &payload);
    void login(const QByteArray &payload);
    void batch(const QByteArray &payload);
    void transaction(const QByteArray &payload);
    // Begins, commits or rolls back (kBegin, kCommit, kRollback), for a transaction-manager
    // request or the same statement sent as a batch; false when the connection was dropped
    // instead of answering.
    bool runTransactionRequest(quint16 request, bool beginAnother, tds::Writer &out);
    void rpc(const QByteArray &payload);
    void reply(const tds::Writer &tokens);
    // Every byte for the client goes through here: at once, or after the endpoint's latency.
    void write(const QByteArray &bytes);
    void writeDue();
    bool openStore();
    void closeStore();
    // Runs one statement of a batch on the store and writes its tokens; more: others follow.
    // False when the statement aborted the batch (its transaction ended on the server).
    bool runStatement(const QString &sql, tds::Writer &out, bool more);
    // Writes a failed statement's error; false when it ended the open transaction (server_faults).
    bool statementFailed(const QString &storeError, tds::Writer &out, quint16 next);
    bool storeTransactionEnded();
    bool runOnStore(const QString &sql, QString *error);
    QByteArray nextTransactionId();

    QTcpSocket *socket_;
    TdsEndpoint &endpoint_;
    std::unique_ptr<tds::TlsChannel> tls_;  // between the socket and the packets
    QString storeName_;
    QString databaseName_;  // as the login named it
    QByteArray inbox_;
    QByteArray message_;
    int packetSize_ = 4096;
    bool waiting_ = false;
    bool noCount_ = false;  // SET NOCOUNT ON: no row counts in the DONE tokens
    qint64 rowCount_ = 0;   // @@ROWCOUNT: the rows of the session's last statement
    QByteArray transactionId_;  // empty: no transaction open
    quint64 transactions_ = 0;
    int number_;  // the endpoint's count of its requests
    QElapsedTimer sinceStart_;
    std::deque<std::pair<qint64, QByteArray>> delayed_;  // bytes and when they are due
    QTimer *delayTimer_;
};
