// A TDS 7.4 endpoint for tests: SQL Server as FreeTDS sees it, with its data in an SQLite file of
// the embedded schema.
//
//   tds-endpoint --database FILE [--port N] [--collation korean|latin1] [--latency-ms N] [--log]
//                [TLS options]
//
// --latency-ms plays a distant server: every answer leaves N ms after it is ready.
// The TLS options (tds_tls.h) say whether and how it encrypts as SQL Server does.
// Prints "listening PORT" once it listens (port 0 or none: a free port), then reads control
// commands from its standard input, one a line, and answers each with a line "ok" or
// "error: ...". It ends when its input ends. The commands are listed in tds_endpoint.h.

#include "tds_endpoint.h"
#include "undo_log.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: tds-endpoint --database FILE [--port N] [--collation korean|latin1] [--latency-ms N] "
                 "[--log]\n"
                 "       %s\n",
                 tds::kTlsOptionsUsage);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString database;
    quint16 port = 0;
    QString collationName = QStringLiteral("korean");
    int latencyMillis = 0;
    tds::TlsSettings tls;
    QStringList args = app.arguments().mid(1);
    const bool logging = args.removeAll(QStringLiteral("--log")) > 0;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--database"))
            database = args[i + 1];
        else if (args[i] == QLatin1String("--port"))
            port = static_cast<quint16>(args[i + 1].toUInt());
        else if (args[i] == QLatin1String("--collation"))
            collationName = args[i + 1];
        else if (args[i] == QLatin1String("--latency-ms"))
            latencyMillis = args[i + 1].toInt();
        else if (!tds::setTlsOption(tls, args[i], args[i + 1]))
            return usage();
    }
    const Collation collation = collationNamed(collationName);
    if (database.isEmpty() || args.size() % 2 != 0 || collation.name.isEmpty())
        return usage();

    // What a killed endpoint left of its open transactions is rolled back before anyone reads.
    QString recoveryError;
    if (!UndoLog::recover(database, &recoveryError)) {
        std::fprintf(stderr, "tds-endpoint: cannot roll back what %s holds uncommitted: %s\n", qPrintable(database),
                     qPrintable(recoveryError));
        return 1;
    }
    TdsEndpoint endpoint(database, collation);
    endpoint.setLogging(logging);
    endpoint.setLatency(qMax(0, latencyMillis));
    QString tlsError;
    if (!endpoint.setTls(tls, &tlsError)) {
        std::fprintf(stderr, "tds-endpoint: %s\n", qPrintable(tlsError));
        return 1;
    }
    if (!endpoint.listen(port)) {
        std::fprintf(stderr, "tds-endpoint: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    say(QStringLiteral("listening %1").arg(endpoint.port()));

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                say(endpoint.control(line));
        }
    });
    return app.exec();
}
