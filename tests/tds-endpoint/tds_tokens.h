#pragma once

#include "tds_wire.h"

#include <QByteArray>
#include <QString>

// The tokens of the endpoint's replies.
namespace tds {

enum DoneStatus : quint16 {
    kDoneFinal = 0x00,
    kDoneMore = 0x01,
    kDoneError = 0x02,
    kDoneCount = 0x10,
    kDoneAttention = 0x20,
};

enum EnvChange : quint8 {
    kEnvDatabase = 1,
    kEnvPacketSize = 4,
    kEnvCollation = 7,
    kEnvBeginTransaction = 8,
    kEnvCommitTransaction = 9,
    kEnvRollbackTransaction = 10,
};

inline constexpr quint8 kDoneToken = 0xFD;
inline constexpr quint8 kDoneProcToken = 0xFE;
inline constexpr quint8 kDoneInProcToken = 0xFF;
inline constexpr quint16 kSelectCommand = 0xC1;

void envChangeText(Writer &out, EnvChange type, const QString &newValue, const QString &oldValue);
void envChangeBytes(Writer &out, EnvChange type, const QByteArray &newValue, const QByteArray &oldValue);
void done(Writer &out, quint16 status, quint16 command = 0, quint64 rows = 0, quint8 token = kDoneToken);
// An ERROR token; severity 16 is an ordinary statement error, 20 and above end the connection.
void error(Writer &out, qint32 number, const QString &message, quint8 severity = 16);
void loginAck(Writer &out);

} // namespace tds
