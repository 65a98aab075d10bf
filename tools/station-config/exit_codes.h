#pragma once

// Every exit code of station-config, for all its commands, so that an install script can tell
// the outcomes apart and no two outcomes share a number. The usage text and the README list the
// same.
enum StationConfigExit {
    kExitDone = 0,                // write, register, show done; check: ready
    kExitFileUnusable =
        1, // write: values refused, no password, FILE not written; show, check, register: FILE unreadable
    kExitUsage = 2,               // wrong arguments
    kCheckNotConnected = 3,       // check: no connection
    kCheckDatabaseLacking = 4,    // check: connected, but no server time or tables or columns missing
    kCheckNotRegistered = 5, // check: the station is ready, the data source or FreeTDS entry is missing or differs
    kRegisterNotAllowed = 6, // write, register: FILE written and read, but odbc.ini or freetds.conf not written
    kCheckTlsRefused = 7, // check: no connection, the TLS handshake fails (what the server offers or presents)
    kCheckServerRisks = 8, // check: all there, but the SQL Server would make the station go wrong (risk: lines)
};

// The check command's names for the codes it shares with the others.
inline constexpr int kCheckReady = kExitDone;
inline constexpr int kCheckConfigUnreadable = kExitFileUnusable;
