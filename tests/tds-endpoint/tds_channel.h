#pragma once

#include <QByteArray>
#include <QObject>

class QTcpSocket;

// The one place where a session's bytes cross the wire: whole TDS messages in (packets joined up to
// the end-of-message flag) and out (cut into packets of the agreed size). A layer that wraps the
// stream, as TLS would, goes here and nowhere else.
class TdsChannel : public QObject {
    Q_OBJECT

public:
    // Takes the socket over.
    explicit TdsChannel(QTcpSocket *socket, QObject *parent = nullptr);

    void send(quint8 type, const QByteArray &payload);
    void setPacketSize(int bytes) { packetSize_ = bytes; }
    bool connected() const;
    // Closes at once; nothing more is signalled.
    void abort();

signals:
    void message(quint8 type, const QByteArray &payload);
    void closed();

private:
    void readPackets();

    QTcpSocket *socket_;
    QByteArray inbox_;
    QByteArray message_;
    int packetSize_ = 4096;
};
