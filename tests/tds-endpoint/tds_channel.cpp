#include "tds_channel.h"

#include "tds_wire.h"

#include <QTcpSocket>

TdsChannel::TdsChannel(QTcpSocket *socket, QObject *parent) : QObject(parent), socket_(socket)
{
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { readPackets(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { emit closed(); });
}

void TdsChannel::send(quint8 type, const QByteArray &payload)
{
    socket_->write(tds::packets(type, payload, packetSize_));
    socket_->flush();
}

bool TdsChannel::connected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void TdsChannel::abort()
{
    socket_->disconnect(this);
    socket_->abort();
}

void TdsChannel::readPackets()
{
    inbox_.append(socket_->readAll());
    while (inbox_.size() >= tds::kHeaderSize) {
        const quint8 type = static_cast<quint8>(inbox_[0]);
        const quint8 status = static_cast<quint8>(inbox_[1]);
        const int length = (static_cast<quint8>(inbox_[2]) << 8) | static_cast<quint8>(inbox_[3]);
        if (length < tds::kHeaderSize) {
            abort();
            emit closed();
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
        emit message(type, payload);
        if (!connected())
            return;
    }
}
