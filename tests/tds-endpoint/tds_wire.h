#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "wire/tds_prelogin.h"

// The byte level of TDS: packet headers and the little-endian fields the tokens are made of.
namespace tds {

enum PacketType : quint8 {
    kSqlBatch = 0x01,
    kRpc = 0x03,
    kTabularResult = 0x04,
    kAttention = 0x06,
    kLogin7 = 0x10,
    kTransactionManager = 0x0E,
    kPrelogin = prelogin::kPacketType,
};

inline constexpr int kHeaderSize = prelogin::kPacketHeaderSize;
inline constexpr quint8 kEndOfMessage = prelogin::kEndOfMessage;

// A message cut into packets of at most packetSize bytes, the last one marked end of message.
QByteArray packets(quint8 type, const QByteArray &payload, int packetSize);

// Appends the fields of a token stream.
class Writer {
public:
    Writer &u8(quint8 v);
    Writer &u16(quint16 v);
    Writer &u32(quint32 v);
    Writer &u64(quint64 v);
    Writer &bytes(const QByteArray &b);
    // UTF-16LE without a length.
    Writer &ucs2(const QString &s);
    // A length in characters (one byte / two bytes) and the UTF-16LE text.
    Writer &bVarchar(const QString &s);
    Writer &usVarchar(const QString &s);
    // A length in bytes (one byte) and the bytes.
    Writer &bVarbyte(const QByteArray &b);
    const QByteArray &data() const { return data_; }
    int size() const { return static_cast<int>(data_.size()); }

private:
    QByteArray data_;
};

// Reads little-endian fields; reading past the end yields zeros and sets failed().
class Reader {
public:
    explicit Reader(const QByteArray &data, int pos = 0) : data_(data), pos_(pos) {}
    quint8 u8();
    quint16 u16();
    quint32 u32();
    QString ucs2(int chars);
    QString bVarchar() { return ucs2(u8()); }
    void skip(int n) { pos_ += n; }
    int pos() const { return pos_; }
    bool failed() const { return failed_; }

private:
    bool need(int n);
    const QByteArray &data_;
    int pos_;
    bool failed_ = false;
};

// A field of the LOGIN7 record: offset and length (in characters) at the given place.
QString login7Field(const QByteArray &login, int at);

// The statement text of a SQL batch or the request after the ALL_HEADERS of TDS 7.2 and later.
int afterAllHeaders(const QByteArray &payload);

} // namespace tds
