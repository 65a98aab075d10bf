#pragma once

#include <QByteArray>
#include <QtGlobal>

// The PRELOGIN message of TDS 7.x ([MS-TDS] 2.2.6.5), as both a client that probes a server and
// the test server that answers one spell it. Wire facts only: no code of either side.
namespace tds::prelogin {

inline constexpr quint8 kPacketType = 0x12;
// Every TDS packet starts with an 8-byte header; status bit 0x01 marks a message's last packet.
inline constexpr int kPacketHeaderSize = 8;
inline constexpr quint8 kEndOfMessage = 0x01;

// The option list: 5-byte entries (token, offset and length, big-endian, from the payload's
// start), closed by the terminator; the values follow.
enum Option : quint8 {
    kVersion = 0x00,
    kEncryption = 0x01,
    kInstance = 0x02,
    kThreadId = 0x03,
    kMars = 0x04,
    kTerminator = 0xFF,
};
inline constexpr int kOptionEntrySize = 5;

// The ENCRYPTION option's values.
enum Encryption : quint8 {
    kEncryptOff = 0x00,  // encrypt the login only (a client's "if available")
    kEncryptOn = 0x01,
    kEncryptNotSupported = 0x02,
    kEncryptRequired = 0x03,
};

// The ENCRYPTION value of a PRELOGIN payload; kEncryptNotSupported when it has none.
inline quint8 encryptionOf(const QByteArray &payload)
{
    for (qsizetype at = 0; at + kOptionEntrySize <= payload.size(); at += kOptionEntrySize) {
        const auto token = static_cast<quint8>(payload[at]);
        if (token == kTerminator)
            break;
        const int offset = (static_cast<quint8>(payload[at + 1]) << 8) | static_cast<quint8>(payload[at + 2]);
        if (token == kEncryption && offset < payload.size())
            return static_cast<quint8>(payload[offset]);
    }
    return kEncryptNotSupported;
}

} // namespace tds::prelogin
