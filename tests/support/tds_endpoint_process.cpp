/*
 * Runs the test TDS endpoint as a child process and talks to it over the child's standard input
 * and output, one line per command and one line per answer. start launches the program with
 * arguments taken partly from the environment, then reads the first line, "listening PORT", to
 * learn the port. serverField and connector build their address from that port. control,
 * connectionsAccepted and requestsReceived each write one command line and wait for one answer
 * line through readLine, so they need a successful start and must not be interleaved. The
 * destructor closes the child's input so that it ends, and kills it if it does not.
 */
#include "support/tds_endpoint_process.h"

#include "db/db_connector.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

namespace {

// The endpoint answers at once; this only bounds a broken one.
constexpr int kAnswerMillis = 20000;

} // namespace

TdsEndpointProcess::~TdsEndpointProcess()
{
    // There is nothing to stop when start was never called or the program has already ended.
    if (process_.state() == QProcess::NotRunning)
        return;
    // The endpoint ends when its input ends.
    process_.closeWriteChannel();
    // Each wait is five seconds, so the destructor takes at most about ten seconds; kill is only
    // the fallback for when closing the input does not end the endpoint.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString TdsEndpointProcess::programPath()
{
    const QString binDir = qEnvironmentVariableIsSet("STATION_BIN_DIR") ? qEnvironmentVariable("STATION_BIN_DIR")
                                                                        : QCoreApplication::applicationDirPath();
    // This only joins the path. Nothing here checks that the file exists; a missing program shows
    // up in start through errorString.
    return QDir(binDir).filePath(QStringLiteral("tds-endpoint"));
}

bool TdsEndpointProcess::start(const QString &databaseFile, QString *error, const QString &collation)
{
    // Sending the child's standard error to ours keeps its diagnostics visible, while its standard
    // output stays reserved for the line protocol that readLine reads.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args = {QStringLiteral("--database"), databaseFile, QStringLiteral("--collation"), collation};
    // To see what the client sends: TDS_ENDPOINT_LOG=1 before a test or a scenario run.
    if (qEnvironmentVariableIsSet("TDS_ENDPOINT_LOG"))
        args << QStringLiteral("--log");
    // How it encrypts, as "--encryption off" (tests/tds-endpoint/tds_tls.h): TDS_ENDPOINT_TLS,
    // which `station-scenario --encryption` and CTest set.
    args << qEnvironmentVariable("TDS_ENDPOINT_TLS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A distant server, as "50": TDS_ENDPOINT_LATENCY_MS, which `station-bench --latency-ms` sets.
    if (qEnvironmentVariableIsSet("TDS_ENDPOINT_LATENCY_MS"))
        args << QStringLiteral("--latency-ms") << qEnvironmentVariable("TDS_ENDPOINT_LATENCY_MS");
    process_.start(programPath(), args);
    // Both this wait and the first line's wait are bounded by kAnswerMillis, so a hung endpoint
    // fails start after at most about forty seconds.
    if (!process_.waitForStarted(kAnswerMillis)) {
        *error = QStringLiteral("cannot start %1: %2").arg(programPath(), process_.errorString());
        return false;
    }
    // The first line announces the port, for example "listening 51234"; mid(10) skips the ten
    // characters of "listening " and leaves "51234".
    const QString line = readLine(kAnswerMillis);
    bool ok = false;
    if (line.startsWith(QLatin1String("listening ")))
        port_ = line.mid(10).toInt(&ok);
    // ok stays false both when the prefix is missing and when the rest is not a number, so an
    // empty line from a dead process also ends here, with its text quoted.
    if (!ok) {
        *error = QStringLiteral("the TDS endpoint did not come up (it said \"%1\")").arg(line);
        return false;
    }
    return true;
}

QString TdsEndpointProcess::serverField() const
{
    return QStringLiteral("127.0.0.1,%1").arg(port_);
}

std::unique_ptr<DbConnector> TdsEndpointProcess::connector() const
{
    // The caller owns the returned connector and opens it; nothing here makes a connection.
    auto connector = std::make_unique<DbConnector>();
    connector->Server = serverField();
    connector->User = QStringLiteral("station");
    connector->Password = QStringLiteral("secret");
    connector->Database = QStringLiteral("MILL");
    return connector;
}

QString TdsEndpointProcess::readLine(int timeoutMillis)
{
    // One deadline covers the whole loop, so several partial reads together never wait longer than
    // timeoutMillis.
    const QDeadlineTimer deadline(timeoutMillis);
    while (!process_.canReadLine()) {
        // The loop stops when the process is no longer running or no data arrives in the remaining
        // time; readLine then returns whatever partial text is buffered, or an empty string.
        if (process_.state() != QProcess::Running || !process_.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

QString TdsEndpointProcess::control(const QString &command)
{
    if (!running())
        return QStringLiteral("the TDS endpoint is not running");
    process_.write(command.toUtf8() + '\n');
    process_.waitForBytesWritten(kAnswerMillis);
    const QString answer = readLine(kAnswerMillis);
    // "ok" alone means success and maps to the empty string; any other non-empty line is the
    // endpoint's own reason and is returned as it is.
    if (answer == QLatin1String("ok"))
        return QString();
    return answer.isEmpty() ? QStringLiteral("the TDS endpoint did not answer \"%1\"").arg(command) : answer;
}

int TdsEndpointProcess::connectionsAccepted()
{
    if (!running())
        return -1;
    process_.write("connections\n");
    process_.waitForBytesWritten(kAnswerMillis);
    const QString answer = readLine(kAnswerMillis);
    bool ok = false;
    // An answer of "ok 3" gives 3; anything else, including the empty line of a timeout, gives -1.
    const int count = answer.startsWith(QLatin1String("ok ")) ? answer.mid(3).toInt(&ok) : -1;
    return ok ? count : -1;
}

std::vector<int> TdsEndpointProcess::requestsReceived()
{
    std::vector<int> perConnection;
    if (!running())
        return perConnection;
    process_.write("requests\n");
    process_.waitForBytesWritten(kAnswerMillis);
    // For example, "ok 7 4 3" splits into four words: words[0] is "ok", words[1] is the total 7,
    // and the loop from index 2 yields {4, 3}. A word that is not a number becomes 0 through
    // toInt.
    const QStringList words = readLine(kAnswerMillis).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.value(0) != QLatin1String("ok"))
        return perConnection;
    // The total comes first, then one count per connection.
    for (qsizetype i = 2; i < words.size(); ++i)
        perConnection.push_back(words[i].toInt());
    return perConnection;
}

int TdsEndpointProcess::firstConnectionRequests()
{
    const std::vector<int> perConnection = requestsReceived();
    // With {4, 3} from the example above, this returns 4.
    return perConnection.empty() ? -1 : perConnection.front();
}
