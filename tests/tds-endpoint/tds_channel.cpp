/*
 * Carries one session's TDS messages over its socket through a TLS layer. readPackets passes the
 * socket's bytes through the TLS layer, joins packets into whole messages and signals each one.
 * send cuts a payload into packets, which the TLS layer hands back to write. write either puts
 * bytes on the socket at once or, when a latency applies, queues them with a due time; writeDue
 * empties that queue in order, and abort stops both paths.
 */
#include "tds_channel.h"

#include "tds_tls.h"
#include "tds_wire.h"

#include <QTcpSocket>
#include <QTimer>
#include <utility>

TdsChannel::TdsChannel(QTcpSocket *socket, const tds::TlsSettings &tls, const tds::TlsCredentials &credentials,
                       std::function<void(const QString &)> log, QObject *parent)
    : QObject(parent), socket_(socket), delayTimer_(new QTimer(this))
{
    // The channel becomes the socket's parent, so the socket is deleted with it.
    socket_->setParent(this);
    // Whatever the TLS layer produces, handshake or records, leaves through write and so through
    // the same delay queue.
    tls_ = std::make_unique<
        tds::TlsChannel>(tls, credentials, [this](const QByteArray &bytes) { write(bytes); }, std::move(log));
    sinceStart_.start();
    delayTimer_->setSingleShot(true);
    delayTimer_->setTimerType(Qt::PreciseTimer);
    connect(delayTimer_, &QTimer::timeout, this, [this] { writeDue(); });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { readPackets(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { emit closed(); });
}

TdsChannel::~TdsChannel() = default;

void TdsChannel::send(quint8 type, const QByteArray &payload)
{
    tls_->send(tds::packets(type, payload, packetSize_));
}

void TdsChannel::write(const QByteArray &bytes)
{
    const int latency = latency_ ? latency_() : 0;
    // Bytes go out at once only when no delay applies and nothing is queued; with latency 0 but a
    // queue, they wait behind it so that the order holds.
    if (latency <= 0 && delayed_.empty()) {
        socket_->write(bytes);
        socket_->flush();
        return;
    }
    // The due time is counted on sinceStart_: with latency 30 at 1000 ms since the start, the
    // bytes are due at 1030.
    delayed_.emplace_back(sinceStart_.elapsed() + qMax(0, latency), bytes);
    // The timer is armed for the front entry only; writeDue rearms it for the next one.
    if (!delayTimer_->isActive())
        delayTimer_->start(static_cast<int>(qMax<qint64>(0, delayed_.front().first - sinceStart_.elapsed())));
}

void TdsChannel::writeDue()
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
    delayTimer_->stop();
    delayed_.clear();
    // Cutting the socket's connections first keeps its disconnected signal from emitting closed.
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
    // Each packet holds the type, the status, then a big-endian length that includes the header;
    // length bytes 0x01 0x00 give 256.
    while (inbox_.size() >= tds::kHeaderSize) {
        const quint8 type = static_cast<quint8>(inbox_[0]);
        const quint8 status = static_cast<quint8>(inbox_[1]);
        const int length = (static_cast<quint8>(inbox_[2]) << 8) | static_cast<quint8>(inbox_[3]);
        // A length below the header size cannot be a packet, so the connection is closed.
        if (length < tds::kHeaderSize) {
            abort();
            emit closed();
            return;
        }
        // A partial packet stays in inbox_ until more bytes arrive.
        if (inbox_.size() < length)
            return;
        message_.append(inbox_.mid(tds::kHeaderSize, length - tds::kHeaderSize));
        inbox_.remove(0, length);
        if (!(status & tds::kEndOfMessage))
            continue;
        const QByteArray payload = message_;
        message_.clear();
        emit message(type, payload);
        // A handler of message may have closed the channel; the remaining bytes are then left
        // unread.
        if (!connected())
            return;
    }
}
