/*
 * Tests DbConnector against an embedded SQLite file, chosen when Server reads "sqlite" in any case
 * with blanks around it, and against an unreachable SQL Server address. It also tests how
 * parseSqlServerAddress splits the server field, how sqlServerConnectionString quotes values, and
 * that DbQuery calls on a connection that failed return failure and end of data. Embedded files
 * are made with createEmbeddedDatabase in a temporary folder that lives as long as the test
 * object; relative names resolve against the folder given to the connector. SilentListener
 * supplies both a refused port and a port that accepts connections but never answers.
 */
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/embedded_schema.h"
#include "db/sql_server_address.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A TCP port on 127.0.0.1 that accepts connections into its backlog and never says a word:
// a server that hangs during login. Closing it leaves a port where nothing listens.
class SilentListener {
public:
    // Binding port 0 lets the kernel choose a free port, which getsockname reads back. On any
    // failure port_ stays 0, which the caller's port() > 0 check catches.
    SilentListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        // With a backlog, the kernel completes the handshake for queued connections without any
        // accept, so a client connects and then waits for a reply that never comes.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { close(); }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    int port() const { return port_; }
    void close()
    {
        // fd_ is set to -1 so the destructor does not close the same descriptor again after an
        // explicit close.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace

class DbConnectorTest : public QObject {
    Q_OBJECT

private slots:
    void embeddedFileLocation_data();
    void embeddedFileLocation();
    void embeddedFileRefused_data();
    void embeddedFileRefused();
    void reconnectSwitchesFile();
    void serverAddress_data();
    void serverAddress();
    void connectionString();
    void unreachableServer_data();
    void unreachableServer();

private:
    QTemporaryDir dir_;
};

void DbConnectorTest::embeddedFileLocation_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("absolute");
    QTest::newRow("relative to the system folder") << "sqlite" << false;
    // In this row the connector's folder does not exist, so the file can be found only through its
    // absolute path.
    QTest::newRow("absolute path") << "sqlite" << true;
    QTest::newRow("word in any case, with blanks") << " SQLite " << false;
}

void DbConnectorTest::embeddedFileLocation()
{
    QFETCH(QString, server);
    QFETCH(bool, absolute);
    const QString file = dir_.filePath(QStringLiteral("located.db"));
    // The file is created once and reused by the later rows, since dir_ lasts for the whole test
    // object.
    if (!QFileInfo::exists(file))
        QVERIFY(createEmbeddedDatabase(file));

    DbConnector connector(absolute ? QStringLiteral("/nonexistent-folder") : dir_.path());
    connector.Server = server;
    connector.Database = absolute ? file : QStringLiteral("located.db");
    QVERIFY(connector.Connect());
    QCOMPARE(connector.Connection()->backend(), DbConnection::Backend::Sqlite);
    DbQuery query;
    query.SetConnection(connector.Connection());
    // A count of 0 from TCFUSER shows that the file with its schema was opened, not a new empty
    // database.
    QVERIFY(query.OpenQuery("SELECT COUNT(*) FROM TCFUSER"));
    QCOMPARE(query.ColumnText(0), QStringLiteral("0"));
}

void DbConnectorTest::embeddedFileRefused_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QByteArray>("content");  // written to the file first unless empty
    QTest::newRow("missing file") << "missing.db" << QByteArray();
    QTest::newRow("no file named") << "" << QByteArray();
    // 4096 bytes of 'x' cannot be read as an SQLite file, so the open is refused.
    QTest::newRow("not a database") << "notes.db" << QByteArray(4096, 'x');
}

void DbConnectorTest::embeddedFileRefused()
{
    QFETCH(QString, database);
    QFETCH(QByteArray, content);
    const QString path = dir_.filePath(database);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    DbConnector connector(dir_.path());
    connector.Server = QStringLiteral("sqlite");
    connector.Database = database;
    QVERIFY(!connector.Connect());
    // The connection object exists even after a failed Connect, so queries can be attached to it
    // and simply fail.
    QVERIFY(connector.Connection());
    QVERIFY(!connector.Connection()->isOpen());
    DbQuery query;
    query.SetConnection(connector.Connection());
    QVERIFY(!query.OpenQuery("SELECT 1"));
    QVERIFY(query.IsEof());
    QVERIFY(!query.ExecuteStatement("SELECT 1"));
    // A wrong name must not leave an empty database behind.
    if (content.isEmpty() && !database.isEmpty())
        QVERIFY(!QFileInfo::exists(path));
}

void DbConnectorTest::reconnectSwitchesFile()
{
    const QString first = dir_.filePath(QStringLiteral("first.db"));
    const QString second = dir_.filePath(QStringLiteral("second.db"));
    QVERIFY(createEmbeddedDatabase(first));
    QVERIFY(createEmbeddedDatabase(second));

    DbConnector connector(dir_.path());
    connector.Server = QStringLiteral("sqlite");
    connector.Database = QStringLiteral("first.db");
    QVERIFY(connector.Connect());
    DbQuery query;
    query.SetConnection(connector.Connection());
    // The query keeps the connection it was given before the reconnect; a count of 0 afterwards
    // shows it now reads second.db and that Connect reused the same connection object.
    QVERIFY(query.ExecuteStatement("INSERT INTO TSL15 (CODE, SNAME) VALUES ('C1', 'first')"));

    connector.Database = QStringLiteral("second.db");
    QVERIFY(connector.Connect());
    QVERIFY(query.OpenQuery("SELECT COUNT(*) FROM TSL15"));
    QCOMPARE(query.ColumnText(0), QStringLiteral("0"));
}

void DbConnectorTest::serverAddress_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // Without a port the field gives 14580; the failing rows still report whatever host and port
    // they could read, e.g. 70000 above the TCP range or 0 for "abc".
    QTest::newRow("host alone") << "DBSERVER" << true << "DBSERVER" << 14580;
    QTest::newRow("address alone") << "127.0.0.1" << true << "127.0.0.1" << 14580;
    QTest::newRow("host and port") << "127.0.0.1,1433" << true << "127.0.0.1" << 1433;
    QTest::newRow("blanks around the parts") << " DBSERVER , 2000 " << true << "DBSERVER" << 2000;
    QTest::newRow("empty") << "" << false << "" << 14580;
    QTest::newRow("port not a number") << "DBSERVER,abc" << false << "DBSERVER" << 0;
    QTest::newRow("port out of range") << "DBSERVER,70000" << false << "DBSERVER" << 70000;
    QTest::newRow("no host") << ",1433" << false << "" << 1433;
}

void DbConnectorTest::serverAddress()
{
    QFETCH(QString, field);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    const SqlServerAddress address = parseSqlServerAddress(field);
    QCOMPARE(address.ok, ok);
    QCOMPARE(address.host, host);
    QCOMPARE(address.port, port);
}

void DbConnectorTest::connectionString()
{
    const QString text = sqlServerConnectionString(QStringLiteral("/usr/lib/odbc/libtdsodbc.so"),
                                                   QStringLiteral("DBSERVER"), 14580, QStringLiteral("MILL"),
                                                   QStringLiteral("station"), QStringLiteral("p;w}d"));
    // These parts are checked by splitting on ";", which is why the password, which itself holds
    // ";", is checked separately with contains.
    const QStringList expected = {"DRIVER={/usr/lib/odbc/libtdsodbc.so}",
                                  "Server=DBSERVER",
                                  "Port=14580",
                                  "Database=MILL",
                                  "UID=station",
                                  "TDS_Version=7.4",
                                  "ClientCharset=UTF-8"};
    for (const QString &part : expected)
        QVERIFY2(text.split(';').contains(part), qPrintable(part + " missing in " + text));
    // A separator or brace inside a value must not end it early.
    QVERIFY2(text.contains(QStringLiteral("PWD={p;w}}d}")), qPrintable(text));
    // Through FreeTDS's entry for the host, port and protocol still given here.
    const QStringList throughEntry = sqlServerConnectionString(QStringLiteral("FreeTDS"), QStringLiteral("DBSERVER"),
                                                               14580, QStringLiteral("MILL"), QStringLiteral("station"),
                                                               QStringLiteral("pw"), 0, true)
                                         .split(';');
    // With the final true, the host is given as Servername=, the name of an entry in freetds.conf,
    // instead of Server=.
    QVERIFY(throughEntry.contains(QStringLiteral("Servername=DBSERVER")));
    QVERIFY(!throughEntry.contains(QStringLiteral("Server=DBSERVER")));
    QVERIFY(throughEntry.contains(QStringLiteral("Port=14580")));

    const QString driver = freeTdsDriver();
    // The driver is either the name "FreeTDS" or the path of a library file that exists.
    QVERIFY(driver == QStringLiteral("FreeTDS") || QFileInfo(driver).isFile());
}

void DbConnectorTest::unreachableServer_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("connection refused") << false;
    QTest::newRow("server that never answers") << true;
}

void DbConnectorTest::unreachableServer()
{
    QFETCH(bool, listening);
    SilentListener listener;
    QVERIFY(listener.port() > 0);
    // Closing the port before connecting gives a refused connection; keeping it open gives a login
    // that hangs, and the test finishes only if Connect gives up by itself.
    if (!listening)
        listener.close();

    // No system folder is given; only a server address is used here.
    DbConnector connector;
    connector.Server = QStringLiteral("127.0.0.1,%1").arg(listener.port());
    connector.User = QStringLiteral("station");
    connector.Password = QStringLiteral("secret");
    connector.Database = QStringLiteral("MILL");
    QVERIFY(!connector.Connect());
    QVERIFY(!connector.Connection()->isOpen());

    DbQuery query;
    query.SetConnection(connector.Connection());
    QVERIFY(!query.OpenQuery(" SELECT GETDATE() "));
    QVERIFY(query.IsEof());
    QVERIFY(!query.ExecuteStatement("UPDATE MK_DAYMAKE SET CHK_STATUS = 'Y'"));
    // These calls are made on the dead connection only to show that they return; nothing is
    // checked after them.
    query.BeginTransaction();
    query.RollbackTransaction();
    query.CloseQuery();
}

QTEST_GUILESS_MAIN(DbConnectorTest)
#include "db_connector_test.moc"
