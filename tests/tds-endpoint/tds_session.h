#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;
class SessionWorker;
class TdsChannel;
class TdsEndpoint;
namespace tds {
class Writer;
}

// One client connection: PRELOGIN, LOGIN7, then SQL batches, transaction-manager requests and
// ATTENTIONs. The requests run on the session's own thread (SessionWorker), so sessions are
// served side by side and an ATTENTION is answered at once, even while its statement waits on
// a lock or runs. RPCs (stored procedures, server cursors) are refused with SQL Server's error
// for an unknown procedure.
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
    void received(quint8 type, const QByteArray &payload);
    void startNext();
    void run(quint8 type, const QByteArray &payload);
    void finished(const QByteArray &tokens);
    void attention();
    void prelogin(const QByteArray &payload);
    void login(const QByteArray &payload);
    void batch(const QByteArray &payload);
    void transaction(const QByteArray &payload);
    void rpc(const QByteArray &payload);
    void reply(const tds::Writer &tokens);
    void post(const std::function<void(class SessionStore &, tds::Writer &)> &job);

    TdsChannel *channel_;
    TdsEndpoint &endpoint_;
    std::unique_ptr<SessionWorker> worker_;
    std::deque<std::pair<quint8, QByteArray>> queue_;
    bool running_ = false;           // a request is with the worker
    bool attentionPending_ = false;  // an ATTENTION came while it was
    bool waiting_ = false;
    // The request with the worker is a commit whose answer is to be lost (and whether the
    // endpoint then stops).
    std::optional<bool> loseAnswer_;
    int number_;  // in the order accepted, for the endpoint's request counts
};
