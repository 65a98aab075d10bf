#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

class QTcpSocket;
class QTimer;
namespace tds {
class TlsChannel;
class TlsCredentials;
struct TlsSettings;
} // namespace tds

// The one place where a session's bytes cross the wire: whole TDS messages in (packets joined up to
// the end-of-message flag) and out (cut into packets of the agreed size). TLS wraps the stream
// here and nowhere else: the handshake inside PRELOGIN packets, then the login or the whole
// session encrypted (tds_tls.h).
class TdsChannel : public QObject {
    Q_OBJECT

public:
    // Takes the socket over; log tells what the TLS layer did.
    TdsChannel(QTcpSocket *socket, const tds::TlsSettings &tls, const tds::TlsCredentials &credentials,
               std::function<void(const QString &)> log, QObject *parent = nullptr);
    ~TdsChannel() override;

    void send(quint8 type, const QByteArray &payload);
    // The ENCRYPTION value of the PRELOGIN answer to a client that asked for `client`; false when
    // the client cannot encrypt and the server requires it (the connection is to be closed).
    bool answerPrelogin(quint8 client, quint8 *answer);
    // After the PRELOGIN answer was sent: the TLS handshake follows when encryption was agreed.
    void afterPreloginAnswer();
    void setPacketSize(int bytes) { packetSize_ = bytes; }
    // What a distant server adds to every answer, asked at each write: the bytes leave that many
    // milliseconds after they are ready, in the order written.
    void setLatency(std::function<int()> millis) { latency_ = std::move(millis); }
    bool connected() const;
    // Closes at once; nothing more is signalled.
    void abort();

signals:
    void message(quint8 type, const QByteArray &payload);
    void closed();

private:
    void readPackets();
    void write(const QByteArray &bytes);
    void writeDue();

    QTcpSocket *socket_;
    std::unique_ptr<tds::TlsChannel> tls_; // between the socket and the packets
    QByteArray inbox_;
    QByteArray message_;
    int packetSize_ = 4096;
    std::function<int()> latency_;
    QElapsedTimer sinceStart_;
    QTimer *delayTimer_;
    std::deque<std::pair<qint64, QByteArray>> delayed_;  // when due (sinceStart_), what
};
