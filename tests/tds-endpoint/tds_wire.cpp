/*
 * Cuts replies into TDS packets and provides the little-endian field writer and bounds-checked
 * reader that tokens and request parsing use, plus helpers that find text in LOGIN7 records and in
 * batch or RPC payloads. Writer methods chain and build wide fields from narrower ones; Reader
 * keeps one failure flag that callers check after a run of reads.
 */
#include "tds_wire.h"

#include <QtEndian>

namespace tds {

QByteArray packets(quint8 type, const QByteArray &payload, int packetSize)
{
    // Sizes below 512 are raised to 512; with packetSize 4096 and the eight-byte header written
    // below, 4088 payload bytes fit per packet, so a 5000-byte payload goes out as 4088 then 912
    // bytes, only the second marked end of message.
    const int room = qMax(packetSize, 512) - kHeaderSize;
    QByteArray out;
    int at = 0;
    quint8 packetId = 1;
    // A do-while, so that an empty payload still yields one header-only packet that carries the
    // end-of-message flag.
    do {
        const int chunk = qMin(room, static_cast<int>(payload.size()) - at);
        const bool last = at + chunk >= payload.size();
        const quint16 length = static_cast<quint16>(chunk + kHeaderSize);
        out.append(static_cast<char>(type));
        out.append(static_cast<char>(last ? kEndOfMessage : 0));
        // The packet length is big-endian and includes the header, unlike the little-endian token
        // fields.
        out.append(static_cast<char>(length >> 8));
        out.append(static_cast<char>(length & 0xFF));
        out.append('\0').append('\0');  // server process id
        out.append(static_cast<char>(packetId++));
        out.append('\0');
        out.append(payload.mid(at, chunk));
        at += chunk;
    } while (at < payload.size());
    return out;
}

Writer &Writer::u8(quint8 v)
{
    data_.append(static_cast<char>(v));
    return *this;
}

Writer &Writer::u16(quint16 v)
{
    return u8(v & 0xFF).u8(v >> 8);
}

Writer &Writer::u32(quint32 v)
{
    return u16(v & 0xFFFF).u16(v >> 16);
}

Writer &Writer::u64(quint64 v)
{
    return u32(v & 0xFFFFFFFFu).u32(v >> 32);
}

Writer &Writer::bytes(const QByteArray &b)
{
    data_.append(b);
    return *this;
}

Writer &Writer::ucs2(const QString &s)
{
    for (const QChar c : s)
        u16(c.unicode());
    return *this;
}

Writer &Writer::bVarchar(const QString &s)
{
    return u8(static_cast<quint8>(s.size())).ucs2(s);
}

Writer &Writer::usVarchar(const QString &s)
{
    return u16(static_cast<quint16>(s.size())).ucs2(s);
}

Writer &Writer::bVarbyte(const QByteArray &b)
{
    return u8(static_cast<quint8>(b.size())).bytes(b);
}

bool Reader::need(int n)
{
    if (pos_ + n <= data_.size())
        return true;
    failed_ = true;
    // Moving to the end makes every later read fail too, so a short record never yields fields
    // read past its end.
    pos_ = static_cast<int>(data_.size());
    return false;
}

quint8 Reader::u8()
{
    if (!need(1))
        return 0;
    return static_cast<quint8>(data_[pos_++]);
}

quint16 Reader::u16()
{
    // The low byte is read in its own statement so that the two reads happen in order.
    const quint16 lo = u8();
    return lo | static_cast<quint16>(u8() << 8);
}

quint32 Reader::u32()
{
    const quint32 lo = u16();
    return lo | (static_cast<quint32>(u16()) << 16);
}

QString Reader::ucs2(int chars)
{
    if (!need(chars * 2))
        return QString();
    QString s(chars, Qt::Uninitialized);
    for (int i = 0; i < chars; ++i)
        s[i] = QChar(qFromLittleEndian<quint16>(data_.constData() + pos_ + 2 * i));
    pos_ += chars * 2;
    return s;
}

QString login7Field(const QByteArray &login, int at)
{
    Reader r(login, at);
    const int offset = r.u16();
    const int chars = r.u16();
    Reader field(login, offset);
    const QString value = field.ucs2(chars);
    return r.failed() || field.failed() ? QString() : value;
}

int afterAllHeaders(const QByteArray &payload)
{
    Reader r(payload);
    // ALL_HEADERS begins with its total length, which counts these four bytes, so the text starts
    // at that offset.
    const quint32 total = r.u32();
    // Before TDS 7.2 there are no headers: the text starts at once (its first bytes are no
    // length that fits the message).
    if (total < 4 || total > static_cast<quint32>(payload.size()))
        return 0;
    return static_cast<int>(total);
}

} // namespace tds
