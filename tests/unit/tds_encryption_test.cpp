// What this machine's FreeTDS (through GnuTLS) does with each way SQL Server offers encryption,
// and what travels in clear: the endpoint keeps every byte the station sends, and the test looks
// for the password in the form it takes inside a clear LOGIN7 record, and for a statement's text.

#include "db/db_connector.h"
#include "db/db_query.h"
#include "db/embedded_schema.h"
#include "support/tds_endpoint_process.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPassword = QStringLiteral("Wire-Secret-77");
const QString kMarker = QStringLiteral("wire_marker");

QByteArray ucs2(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    return out;
}

// LOGIN7 carries the password in UCS-2, each byte's halves swapped and XORed with 0xA5
// ([MS-TDS] 2.2.6.4): that is what a listener reads when the login goes in clear.
QByteArray loginPasswordBytes(const QString &password)
{
    QByteArray out = ucs2(password);
    for (char &b : out) {
        const auto u = static_cast<quint8>(b);
        b = static_cast<char>(static_cast<quint8>((u << 4) | (u >> 4)) ^ 0xA5);
    }
    return out;
}

} // namespace

class TdsEncryptionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void whatTravelsInClear_data();
    void whatTravelsInClear();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TdsEncryptionTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(createEmbeddedDatabase(dir_->filePath(QStringLiteral("mill.db"))));
}

void TdsEncryptionTest::cleanup()
{
    qunsetenv("TDS_ENDPOINT_TLS");
    QFile::remove(qEnvironmentVariable("FREETDSCONF"));
    dir_.reset();
}

void TdsEncryptionTest::whatTravelsInClear_data()
{
    QTest::addColumn<QString>("endpoint");     // the endpoint's TLS options
    QTest::addColumn<QString>("siteSettings"); // lines of the server's freetds.conf entry; "" no entry
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<bool>("passwordInClear");
    QTest::addColumn<bool>("statementsInClear");

    const QString ip = QStringLiteral("127.0.0.1");
    const QString name = QStringLiteral("localhost"); // the name in the endpoint's certificate
    // The detector sees a clear login: the rows below that find nothing are not blind.
    QTest::newRow("server without encryption: all in clear") << "--encryption not-supported"
                                                             << "" << ip << true << true << true;
    // SQL Server's default: the login alone goes through TLS, the session goes on in clear.
    QTest::newRow("off: the login alone encrypted") << "--encryption off"
                                                    << "" << ip << true << false << true;
    QTest::newRow("on: the whole session") << "--encryption on"
                                           << "" << ip << true << false << false;
    QTest::newRow("required: the whole session") << "--encryption required"
                                                 << "" << ip << true << false << false;
    // Debian 12's GnuTLS, as FreeTDS 1.3 sets it up, still speaks TLS 1.0 and 1.1 (with AES).
    QTest::newRow("server with TLS 1.0 alone") << "--encryption off --tls-version 1.0"
                                               << "" << ip << true << false << true;
    QTest::newRow("server with TLS 1.1 alone") << "--encryption required --tls-version 1.1"
                                               << "" << ip << true << false << false;
    // A site that demands encryption: a server set to off then encrypts all, one that cannot
    // encrypt gets no login at all.
    QTest::newRow("site requires, server off") << "--encryption off"
                                               << "encryption = require" << ip << true << false << false;
    QTest::newRow("site requires, server cannot") << "--encryption not-supported"
                                                  << "encryption = require" << ip << false << false << false;
    // Certificate checks happen only with a ca file; the name is checked unless turned off.
    const QString caFile = QStringLiteral("ca file = CERT");
    QTest::newRow("certificate trusted, name matches") << "--encryption off" << caFile << name << true << false << true;
    QTest::newRow("certificate trusted, name differs") << "--encryption off" << caFile << ip << false << false << false;
    QTest::newRow("certificate trusted, name not checked")
        << "--encryption off" << caFile + "\n\tcheck certificate hostname = no" << ip << true << false << true;
    QTest::newRow("certificate of no trusted authority")
        << "--encryption off"
        << "ca file = system\n\tcheck certificate hostname = no" << ip << false << false << false;
}

void TdsEncryptionTest::whatTravelsInClear()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, siteSettings);
    QFETCH(QString, host);
    QFETCH(bool, connects);
    QFETCH(bool, passwordInClear);
    QFETCH(bool, statementsInClear);

    const QString capture = dir_->filePath(QStringLiteral("wire.bin"));
    const QString certificate = dir_->filePath(QStringLiteral("server.pem"));
    qputenv("TDS_ENDPOINT_TLS",
            QStringLiteral("%1 --capture %2 --certificate %3").arg(endpoint, capture, certificate).toUtf8());
    TdsEndpointProcess server;
    QString error;
    QVERIFY2(server.start(dir_->filePath(QStringLiteral("mill.db")), &error), qPrintable(error));

    // The entry the station writes at start, with what the site added to it.
    const QString confPath = qEnvironmentVariable("FREETDSCONF");
    QVERIFY(!confPath.isEmpty());
    QFile::remove(confPath);
    if (!siteSettings.isEmpty()) {
        QFile conf(confPath);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[%1]\n\thost = %1\n\tport = %2\n\ttds version = 7.0\n\t%3\n")
                       .arg(host)
                       .arg(server.port())
                       .arg(QString(siteSettings).replace(QLatin1String("CERT"), certificate))
                       .toUtf8());
    }

    {
        DbConnector connector;
        connector.Server = QStringLiteral("%1,%2").arg(host).arg(server.port());
        connector.User = QStringLiteral("station");
        connector.Password = kPassword;
        connector.Database = QStringLiteral("MILL");
        QCOMPARE(connector.Connect(), connects);
        if (connects) {
            DbQuery query;
            query.SetConnection(connector.Connection());
            QVERIFY(query.OpenQuery(QStringLiteral("SELECT COUNT(*) AS %1 FROM MK_DAYMAKE").arg(kMarker)));
            QCOMPARE(query.ColumnText(0), QStringLiteral("0"));
        }
    }
    QFile wire(capture);
    QVERIFY(wire.open(QIODevice::ReadOnly));
    const QByteArray bytes = wire.readAll();
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(bytes.contains(loginPasswordBytes(kPassword)), passwordInClear);
    QVERIFY(!bytes.contains(ucs2(kPassword)));
    QVERIFY(!bytes.contains(kPassword.toUtf8()));
    QCOMPARE(bytes.contains(ucs2(kMarker)), statementsInClear);
}

QTEST_GUILESS_MAIN(TdsEncryptionTest)
#include "tds_encryption_test.moc"
