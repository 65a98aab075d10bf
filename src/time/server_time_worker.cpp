#include "time/server_time_worker.h"

#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/server_time.h"

ServerTimeWorker::ServerTimeWorker(Login login) : login_(std::move(login)) {}

ServerTimeWorker::~ServerTimeWorker() = default;

void ServerTimeWorker::read()
{
    if (!connector_) {
        connector_ = std::make_unique<DbConnector>();
        connector_->Server = login_.server;
        connector_->User = login_.user;
        connector_->Password = login_.password;
        connector_->Database = login_.database;
        connector_->setLinkTimeouts(login_.timeouts);
        connector_->Connection()->setStatementObserver([this](const QString &sql) { emit statementSent(sql); });
        // A failed login is kept: the next read logs in again once the interval has passed.
        connector_->Connect();
    }
    // This thread may wait for a login: nobody touches the screen here.
    emit readingDone(ReadServerTime(connector_->Connection(), true));
}

void ServerTimeWorker::closeLink()
{
    connector_.reset();
}

#include "moc_server_time_worker.cpp"
