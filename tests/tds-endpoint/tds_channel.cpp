#include "tds_channel.h"

#include "tds_tls.h"
#include "tds_wire.h"

#include <QTcpSocket>
#include <utility>

TdsChannel::TdsChannel(QTcpSocket *socket, const tds::TlsSettings &tls, const tds::TlsCredentials &credentials,
                       std::function<void(const QString &)> log, QObject *parent)
    : QObject(parent), socket_(socket)
{
    socket_->setParent(this);
    tls_ = std::make_unique<tds::TlsChannel>(
        tls, credentials,
        [this](const QByteArray &bytes) {
            socket_->write(bytes);
            socket_->flush();
        },
        std::move(log));
    connect(socket_, &QTcpSocket::readyRead, this, [this] { readPackets(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { emit closed(); });
}

TdsChannel::~TdsChannel() = default;

void TdsChannel::send(quint8 type, const QByteArray &payload)
{
    tls_->send(tds::packets(type, payload, packetSize_));
}

bool TdsChannel::answerPrelogin(quint8 client, quint8 *answer)
{
    return tls_->answerPrelogin(client, answer);
}

void TdsChannel::afterPreloginAnswer()
{
    tls_->afterPreloginAnswer();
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
    inbox_.append(tls_->received(socket_->readAll()));
    if (tls_->failed()) {
        abort();
        emit closed();
        return;
    }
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
