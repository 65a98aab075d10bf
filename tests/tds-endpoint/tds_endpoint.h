#pragma once

#include "lock_table.h"
#include "server_faults.h"
#include "tds_collation.h"
#include "tds_tls.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class SessionWorker;
class TdsSession;

// A test server on 127.0.0.1 that speaks enough TDS 7.4 for FreeTDS and keeps its data in an
// SQLite file of the embedded schema. Each client connection is a session with a thread and a
// connection of its own to the file; the sessions share one lock table, so that a transaction
// holds the rows it wrote or locked until it ends, as on SQL Server, and a dropped client's open
// transaction is rolled back.
//
// The test that runs it can make the server go away and come back (stop, start), hang (read
// every request and answer none), drop a connection in the middle of a statement or of a
// commit, hold rows in a transaction of its own, and set the clock that GETDATE() reads.
class TdsEndpoint : public QObject {
public:
    TdsEndpoint(QString databaseFile, Collation collation);
    ~TdsEndpoint() override;

    // Listens on 127.0.0.1 (port 0: a free one); false when the port is taken.
    bool listen(quint16 port);
    quint16 port() const { return port_; }

    // One control command; the answer is "ok" or "error: why". The commands:
    //   stop | start          close the port and every connection / listen again on the same port
    //   hang | answer         from now on read and never answer / answer again (connections that
    //                         were left waiting are closed, as a restarted server would)
    //   drop-batch TEXT       the next batch containing TEXT closes its connection unanswered
    //   drop-commit           the next commit closes its connection before committing
    //   lose-commit-answer [stop]   the next commit is committed, and its connection closes
    //                         before the answer; with stop, the endpoint then stops too
    //   clock YYYY-MM-DD HH:MM:SS[.mmm] | clock now    what GETDATE() answers
    //   connections           "ok N": how many connections it has accepted since it began
    //   hold SQL              a session of the endpoint's own, as another program of the mill, begins
    //                         a transaction (unless it has one open) and runs SQL in it, keeping
    //                         its locks; meant for rows nobody else holds (it waits at most 10 s)
    //   release               that session rolls its transaction back and ends
    //   requests              "ok TOTAL N1 N2 ...": the requests (whole client messages) received
    //                         since it began, in all and per connection in the order accepted
    //   latency MS            from now on every answer leaves MS milliseconds after it is ready
    //   and the failures of SQL Server's own listed in server_faults.h (deadlock, trigger-rows,
    //   nocount-at-login, compatibility-level)
    QString control(const QString &line);

    // For the sessions.
    const QString &databaseFile() const { return databaseFile_; }
    const Collation &collation() const { return collation_; }
    LockTable &locks() { return locks_; }
    int nextSessionId() { return ++sessions_; }
    bool hung() const { return hung_; }
    // GETDATE() as the quoted literal the store runs.
    QString nowText() const;
    bool takeBatchDrop(const QString &sql);
    // --log: every request is written to the standard error, to see what a client sends.
    void setLogging(bool on) { logging_ = on; }
    // Before listen(): how the sessions answer a client's encryption (see tds_tls.h); false
    // with *error when the certificate cannot be made.
    bool setTls(const tds::TlsSettings &settings, QString *error);
    const tds::TlsSettings &tls() const { return tls_; }
    const tds::TlsCredentials &tlsCredentials() const { return tlsCredentials_; }
    void log(const QString &line) const;
    bool takeCommitDrop();
    // Whether the commit about to run is to lose its answer: nothing, or whether to stop after.
    std::optional<bool> takeCommitAnswerLoss();
    // --latency-ms: what a distant server adds to every answer, so its round trips can be counted
    // and felt here. The sessions delay their writes by it.
    void setLatency(int millis) { latencyMillis_ = millis; }
    int latency() const { return latencyMillis_; }
    // A session's number (from 0, in the order accepted) and each request it received.
    int sessionNumber();
    void countRequest(int session);
    ServerFaults &faults() { return faults_; }

private:
    void accept();
    void closeSessions(bool onlyWaiting);
    QString hold(const QString &sql);

    QString databaseFile_;
    Collation collation_;
    QTcpServer *server_;
    quint16 port_ = 0;
    int accepted_ = 0;
    int sessions_ = 50;  // session ids count on from SQL Server's first user session
    LockTable locks_;
    int latencyMillis_ = 0;
    std::vector<int> requests_;  // per session, by number
    bool logging_ = false;
    bool hung_ = false;
    QString dropBatch_;
    bool dropCommit_ = false;
    std::optional<bool> loseCommitAnswer_;  // whether to stop after
    std::optional<QDateTime> clock_;
    std::unique_ptr<SessionWorker> holder_;
    ServerFaults faults_;
    tds::TlsSettings tls_;
    tds::TlsCredentials tlsCredentials_;
};
