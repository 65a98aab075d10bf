/*
 * Builds the token bodies of the endpoint's replies and appends them to a reply stream: ENVCHANGE,
 * ERROR and LOGINACK bodies go into a separate Writer first so their byte length can precede them,
 * while DONE has a fixed layout and is written straight out.
 */
#include "tds_tokens.h"

namespace tds {

namespace {

constexpr quint8 kEnvChangeToken = 0xE3;
constexpr quint8 kErrorToken = 0xAA;
constexpr quint8 kLoginAckToken = 0xAD;
const QString kServerName = QStringLiteral("TDS-ENDPOINT");

// A token whose body follows a two-byte length.
void withLength(Writer &out, quint8 token, const Writer &body)
{
    // The length counts only the body, not the token byte or the two length bytes.
    out.u8(token).u16(static_cast<quint16>(body.size())).bytes(body.data());
}

} // namespace

void envChangeText(Writer &out, EnvChange type, const QString &newValue, const QString &oldValue)
{
    Writer body;
    body.u8(type).bVarchar(newValue).bVarchar(oldValue);
    withLength(out, kEnvChangeToken, body);
}

void envChangeBytes(Writer &out, EnvChange type, const QByteArray &newValue, const QByteArray &oldValue)
{
    Writer body;
    body.u8(type).bVarbyte(newValue).bVarbyte(oldValue);
    withLength(out, kEnvChangeToken, body);
}

void done(Writer &out, quint16 status, quint16 command, quint64 rows, quint8 token)
{
    out.u8(token).u16(status).u16(command).u64(rows);
}

void error(Writer &out, qint32 number, const QString &message, quint8 severity)
{
    Writer body;
    // After the number come a state of 1, the severity, the message, the server name, an empty
    // procedure name and line number 1.
    body.u32(static_cast<quint32>(number)).u8(1).u8(severity).usVarchar(message).bVarchar(kServerName)
        .bVarchar(QString()).u32(1);
    withLength(out, kErrorToken, body);
}

void loginAck(Writer &out)
{
    Writer body;
    // SQL interface, TDS 7.4 (sent high byte first), then the program's name and version.
    body.u8(1).u8(0x74).u8(0x00).u8(0x00).u8(0x04).bVarchar(QStringLiteral("Microsoft SQL Server"))
        .u8(15).u8(0).u8(0x07).u8(0xD0);
    withLength(out, kLoginAckToken, body);
}

} // namespace tds
