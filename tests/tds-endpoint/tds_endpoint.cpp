#include "tds_endpoint.h"

#include "tds_session.h"

#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <utility>

TdsEndpoint::TdsEndpoint(QString databaseFile, Collation collation)
    : databaseFile_(std::move(databaseFile)), collation_(std::move(collation)), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

TdsEndpoint::~TdsEndpoint() = default;

bool TdsEndpoint::listen(quint16 port)
{
    if (!server_->listen(QHostAddress::LocalHost, port))
        return false;
    port_ = server_->serverPort();
    return true;
}

bool TdsEndpoint::setTls(const tds::TlsSettings &settings, QString *error)
{
    tls_ = settings;
    return tls_.encryption == tds::kEncryptNotSupported || tlsCredentials_.make(tls_, error);
}

void TdsEndpoint::accept()
{
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        ++accepted_;
        new TdsSession(socket, *this);
    }
}

void TdsEndpoint::closeSessions(bool onlyWaiting)
{
    for (TdsSession *session : findChildren<TdsSession *>(Qt::FindDirectChildrenOnly)) {
        if (!onlyWaiting || session->waiting())
            session->drop();
    }
}

QString TdsEndpoint::control(const QString &line)
{
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("stop")) {
        server_->close();
        closeSessions(false);
    } else if (command == QLatin1String("start")) {
        if (!server_->isListening() && !server_->listen(QHostAddress::LocalHost, port_))
            return QStringLiteral("error: cannot listen on port %1 again").arg(port_);
    } else if (command == QLatin1String("hang")) {
        hung_ = true;
    } else if (command == QLatin1String("answer")) {
        hung_ = false;
        closeSessions(true);
    } else if (command == QLatin1String("drop-batch") && !rest.isEmpty()) {
        dropBatch_ = rest;
    } else if (command == QLatin1String("drop-commit")) {
        dropCommit_ = true;
    } else if (command == QLatin1String("connections")) {
        return QStringLiteral("ok %1").arg(accepted_);
    } else if (command == QLatin1String("requests")) {
        int total = 0;
        QStringList each;
        for (int n : requests_) {
            total += n;
            each << QString::number(n);
        }
        return QStringLiteral("ok %1 %2").arg(total).arg(each.join(u' ')).trimmed();
    } else if (command == QLatin1String("latency")) {
        bool ok = false;
        const int millis = rest.toInt(&ok);
        if (!ok || millis < 0)
            return QStringLiteral("error: the latency is a whole number of milliseconds");
        latencyMillis_ = millis;
    } else if (command == QLatin1String("clock") && rest == QLatin1String("now")) {
        clock_.reset();
    } else if (command == QLatin1String("clock")) {
        const QDateTime when = QDateTime::fromString(rest, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid())
            return QStringLiteral("error: the clock reads YYYY-MM-DD HH:MM:SS or now");
        clock_ = when;
    } else if (const std::optional<QString> answer = faults_.control(command, rest)) {
        return *answer;
    } else {
        return QStringLiteral("error: unknown command \"%1\"").arg(line);
    }
    return QStringLiteral("ok");
}

QString TdsEndpoint::nowText() const
{
    return clock_.value_or(QDateTime::currentDateTime()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool TdsEndpoint::takeBatchDrop(const QString &sql)
{
    if (dropBatch_.isEmpty() || !sql.contains(dropBatch_))
        return false;
    dropBatch_.clear();
    return true;
}

int TdsEndpoint::sessionNumber()
{
    requests_.push_back(0);
    return static_cast<int>(requests_.size()) - 1;
}

void TdsEndpoint::countRequest(int session)
{
    ++requests_[static_cast<size_t>(session)];
}

bool TdsEndpoint::takeCommitDrop()
{
    return std::exchange(dropCommit_, false);
}

void TdsEndpoint::log(const QString &line) const
{
    if (logging_)
        std::fprintf(stderr, "tds-endpoint: %s\n", qPrintable(line));
}
