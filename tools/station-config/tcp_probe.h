#pragma once

#include <QString>

// Whether something accepts TCP connections on host:port within timeoutMillis; "" when it does,
// else why not (name not found, refused, no answer). Tells an installer whether a failed login
// is a network matter or a matter of the login and database.
QString tcpProbe(const QString &host, int port, int timeoutMillis);
