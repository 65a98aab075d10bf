// `station-config check` when encryption is why the station cannot log in: against the TDS
// endpoint offering an old TLS version, on a machine whose GnuTLS configuration refuses it, or
// refused by what the site demands in FreeTDS's entry for the server (encryption, a trusted
// certificate naming the host), and the explanation's rules for offers and configurations the
// endpoint cannot play.

#include "support/tds_endpoint_process.h"
#include "tls_refusal.h"

#include "db/embedded_schema.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Registers TlsOffer with Qt's metatype system so it can be a QTest data column in
// explanationRules_data.
Q_DECLARE_METATYPE(TlsOffer)

namespace {

// A current kiosk's machine-wide GnuTLS configuration: no TLS before 1.2, for every program.
const QByteArray kModernOnly = "[overrides]\ndisabled-version = tls1.0\ndisabled-version = tls1.1\n";

// Builds an offer whose outcome is Offered. Rows that do not care about the cipher get the default
// suite, so only the version decides their explanation.
TlsOffer offered(quint16 version, quint16 cipherSuite = 0xc013)
{
    TlsOffer offer;
    offer.outcome = TlsOffer::Outcome::Offered;
    offer.version = version;
    offer.cipherSuite = cipherSuite;
    return offer;
}

// What `station-config check` printed for a site file: its exit code, its standard output and the
// TLS lines of its standard error.
struct CheckRun {
    // Stays -1 when the tool does not finish in time, so any expected exit code then fails to
    // match.
    int exitCode = -1;
    QString out;
    QStringList err;
    // QStringList::filter keeps every line containing this text anywhere, not only lines starting
    // with it.
    QStringList tlsLines() const { return err.filter(QStringLiteral("station-config: TLS: ")); }
    // Used only as the message printed when an exit code does not match.
    QString all() const { return out + err.join('\n'); }
};

// Runs `check` with the given environment and waits up to 60 seconds. On timeout it returns the
// default CheckRun: exit code -1 and empty output.
CheckRun runCheck(const QString &tool, const QString &site, const QProcessEnvironment &environment)
{
    QProcess check;
    check.setProcessEnvironment(environment);
    check.start(tool, {"check", site});
    CheckRun run;
    if (!check.waitForFinished(60000))
        return run;
    run.exitCode = check.exitCode();
    run.out = QString::fromUtf8(check.readAllStandardOutput());
    // Splitting on newlines turns each error line into one list entry, so err.contains below
    // matches a whole line exactly, not a substring.
    run.err = QString::fromUtf8(check.readAllStandardError()).split('\n');
    return run;
}

} // namespace

// Four groups of tests. The first runs `check` end to end against the endpoint with a GnuTLS
// priority file given to the check alone. The second runs it with settings appended to the
// station's FreeTDS entry. The last two call tlsRefusalLine and readServerHello directly, covering
// offers and files the endpoint cannot produce.
class StationConfigTlsTest : public QObject {
    Q_OBJECT

private slots:
    void checkExplainsTheRefusal_data();
    void checkExplainsTheRefusal();
    void checkNamesWhatTheEntryRefuses_data();
    void checkNamesWhatTheEntryRefuses();
    void explanationRules_data();
    void explanationRules();
    void serverHelloRead_data();
    void serverHelloRead();
};

void StationConfigTlsTest::checkExplainsTheRefusal_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QByteArray>("gnutlsConfig");
    QTest::addColumn<int>("exitCode");
    // Empty means no TLS line is expected and `check` must report "connected". Otherwise the text
    // must appear inside the single TLS line.
    QTest::addColumn<QString>("explanation"); // "" : no TLS line

    // GNUTLS_CONFIG is a placeholder that the test replaces with the path of the file it writes.
    // The whole remedy sentence must appear in the line.
    QTest::newRow("TLS 1.0 server, machine refuses TLS 1.0")
        << "--encryption off --tls-version 1.0" << kModernOnly << 7
        << "station-config: TLS: the server offers TLS 1.0 at most, which this machine's TLS library (GnuTLS, as "
           "FreeTDS uses it) refuses: GNUTLS_CONFIG disables it for every program. For this station alone, start it "
           "with GNUTLS_SYSTEM_PRIORITY_FILE naming a copy of that file without the line \"disabled-version = "
           "tls1.0\" (see the README); better, give the server TLS 1.2";
    // Under an allowlist the remedy is adding an enabled-version line rather than removing a
    // disabled one. Only that fragment is checked here.
    QTest::newRow("TLS 1.1 server forcing encryption, allowlist of TLS 1.2")
        << "--encryption required --tls-version 1.1"
        << QByteArray("[global]\noverride-mode = allowlist\n[overrides]\nenabled-version = tls1.2\n") << 7
        << "with the line \"enabled-version = tls1.1\" added";
    // The remedy: the station's own copy without the line; the check then gets in.
    QTest::newRow("TLS 1.0 server, the station's own file allows it")
        << "--encryption off --tls-version 1.0" << QByteArray("[overrides]\ndisabled-version = tls1.1\n") << 0 << "";
    QTest::newRow("TLS 1.2 server, machine refuses older ones") << "--encryption required" << kModernOnly << 0 << "";
    QTest::newRow("server without encryption") << "--encryption not-supported" << kModernOnly << 0 << "";
}

void StationConfigTlsTest::checkExplainsTheRefusal()
{
    QFETCH(QString, endpoint);
    QFETCH(QByteArray, gnutlsConfig);
    QFETCH(int, exitCode);
    QFETCH(QString, explanation);

    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("mill.db"));
    QVERIFY(createEmbeddedDatabase(database));
    // The endpoint's TLS options are set only around its start. They are removed before the
    // QVERIFY below can return early, so they never linger for the tool or for later rows.
    qputenv("TDS_ENDPOINT_TLS", endpoint.toUtf8());
    TdsEndpointProcess server;
    QString error;
    const bool started = server.start(database, &error);
    qunsetenv("TDS_ENDPOINT_TLS");
    QVERIFY2(started, qPrintable(error));

    const QString gnutlsPath = dir.filePath(QStringLiteral("gnutls.config"));
    QFile config(gnutlsPath);
    // Written in every row, because the GnuTLS priority path is set for every check run.
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write(gnutlsConfig) == gnutlsConfig.size());
    config.close();

    const QString tool = qEnvironmentVariable("STATION_BIN_DIR") + QStringLiteral("/station-config");
    const QString site = dir.filePath(QStringLiteral("AGFDXQ_QQDU.DAT"));
    // QProcess::execute runs the write with the test's own environment, without the priority file,
    // so only the check meets the row's configuration.
    QCOMPARE(QProcess::execute(tool, {"write", site, server.serverField(), "station", "secret", "MILL"}), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GNUTLS_SYSTEM_PRIORITY_FILE"), gnutlsPath);
    const CheckRun run = runCheck(tool, site, environment);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.all()));
    const QStringList &err = run.err;
    const QString &out = run.out;
    const QStringList tlsLines = run.tlsLines();
    if (explanation.isEmpty()) {
        QVERIFY2(tlsLines.isEmpty(), qPrintable(err.join('\n')));
        // "connected" on its own line is what shows the check got through.
        QVERIFY2(out.contains(QStringLiteral("\nconnected\n")), qPrintable(out));
        return;
    }
    // Exactly one TLS line, with the placeholder replaced in a copy of the expected text.
    QCOMPARE(tlsLines.size(), 1);
    QVERIFY2(tlsLines[0].contains(QString(explanation).replace(QLatin1String("GNUTLS_CONFIG"), gnutlsPath)),
             qPrintable(tlsLines[0]));
    // The failure itself is still told as before.
    QVERIFY(err.contains(QStringLiteral("station-config: cannot connect; the station would start and show "
                                        "\"Server Error\" at its first query")));
}

void StationConfigTlsTest::checkNamesWhatTheEntryRefuses_data()
{
    QTest::addColumn<QString>("endpoint");
    // The IP rows make a certificate naming localhost fail the host name check, while the name
    // rows pass it.
    QTest::addColumn<QString>("host");     // how the site configuration names the endpoint
    QTest::addColumn<QString>("settings"); // added to the station's FreeTDS entry; CERT: the endpoint's PEM
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("explanation"); // parts of the TLS line; none: no line

    const QString ip = QStringLiteral("127.0.0.1");
    const QString name = QStringLiteral("localhost"); // the name in the endpoint's certificate
    QTest::newRow("server without encryption, the entry requires it")
        << "--encryption not-supported" << ip << "encryption = require" << 7
        << QStringList{"TLS: the server offers no encryption, but FreeTDS's entry for 127.0.0.1 in CONF demands it "
                       "(encryption = require)",
                       "set encryption = request"};
    // The host name check is turned off, so the only failure left is the missing trust.
    QTest::newRow("certificate of no trusted authority")
        << "--encryption required" << ip
        << "encryption = require\n\tca file = system\n\tcheck certificate hostname = no" << 7
        << QStringList{"TLS: the server's certificate (issued to localhost by localhost) is not trusted",
                       "not signed by a certificate of the system's trusted authorities (ca file = system)",
                       "put the server's certificate, or that of the authority that issued it"};
    // CERT points the ca file at the endpoint's own certificate, so trust holds and only the name
    // mismatch remains. The line then suggests turning the host name check off.
    QTest::newRow("trusted certificate for another host")
        << "--encryption required" << ip << "encryption = require\n\tca file = CERT" << 7
        << QStringList{"TLS: the server's certificate names localhost, not 127.0.0.1",
                       "check certificate hostname = no"};
    QTest::newRow("ca file that cannot be read")
        << "--encryption required" << name << "encryption = require\n\tca file = /nonexistent/mill.pem" << 7
        << QStringList{"TLS: the ca file /nonexistent/mill.pem that FreeTDS's entry for localhost in CONF names "
                       "cannot be read"};
    // Trust and name both hold, so the check connects with exit code 0 and prints no TLS line.
    QTest::newRow("trusted certificate naming the host")
        << "--encryption required" << name << "encryption = require\n\tca file = CERT" << 0 << QStringList();
    // Where the station does not connect through the entry, what it says of encryption counts
    // for nothing, and nothing is told of it (the entry differs from the site configuration).
    QTest::newRow("no encryption, an entry leading elsewhere requires it")
        << "--encryption not-supported" << ip << "encryption = require\n\thost = 10.0.0.9" << 5 << QStringList();
}

void StationConfigTlsTest::checkNamesWhatTheEntryRefuses()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, host);
    QFETCH(QString, settings);
    QFETCH(int, exitCode);
    QFETCH(QStringList, explanation);

    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("mill.db"));
    const QString certificate = dir.filePath(QStringLiteral("server.pem"));
    QVERIFY(createEmbeddedDatabase(database));
    // The endpoint gets the path for its certificate PEM. CERT in the settings is replaced with
    // this same path.
    qputenv("TDS_ENDPOINT_TLS", (endpoint + QStringLiteral(" --certificate ") + certificate).toUtf8());
    TdsEndpointProcess server;
    QString error;
    const bool started = server.start(database, &error);
    qunsetenv("TDS_ENDPOINT_TLS");
    QVERIFY2(started, qPrintable(error));

    // The tool registers the station's entry for the host; the site's settings go into it.
    const QString conf = dir.filePath(QStringLiteral("freetds.conf"));
    const QString tool = qEnvironmentVariable("STATION_BIN_DIR") + QStringLiteral("/station-config");
    const QString site = dir.filePath(QStringLiteral("AGFDXQ_QQDU.DAT"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // FREETDSCONF goes to both the write and the check, so the entry the tool registers is the one
    // the check reads.
    environment.insert(QStringLiteral("FREETDSCONF"), conf);
    QProcess write;
    write.setProcessEnvironment(environment);
    // The server field is "host,port". The host comes from the row and the port from the running
    // endpoint.
    write.start(tool, {"write", site, host + u',' + QString::number(server.port()), "station", "secret", "MILL"});
    QVERIFY(write.waitForFinished(60000) && write.exitCode() == 0);
    QFile file(conf);
    QVERIFY(file.open(QIODevice::Append));
    // The conf file is new in this folder, so the station's entry is its only section and these
    // tab-indented lines join it. Multi-line settings already carry their own tabs.
    file.write("\t" + QString(settings).replace(QStringLiteral("CERT"), certificate).toUtf8() + "\n");
    file.close();

    const CheckRun run = runCheck(tool, site, environment);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.all()));
    const QStringList &err = run.err;
    const QString &out = run.out;
    const QStringList tlsLines = run.tlsLines();
    if (explanation.isEmpty()) {
        QVERIFY2(tlsLines.isEmpty(), qPrintable(err.join('\n')));
        QVERIFY2(out.contains(QStringLiteral("\nconnected\n")), qPrintable(out));
        return;
    }
    QCOMPARE(tlsLines.size(), 1);
    for (const QString &part : explanation)
        QVERIFY2(tlsLines[0].contains(QString(part).replace(QStringLiteral("CONF"), conf)), qPrintable(tlsLines[0]));
    QVERIFY(err.contains(QStringLiteral("station-config: cannot connect; the station would start and show "
                                        "\"Server Error\" at its first query")));
}

void StationConfigTlsTest::explanationRules_data()
{
    QTest::addColumn<TlsOffer>("offer");
    QTest::addColumn<QByteArray>("gnutlsConfig");
    QTest::addColumn<QString>("explanation"); // a part of the line; "" : no line

    // This machine's GnuTLS speaks TLS 1.0 and 1.1 unless its configuration says otherwise, so
    // an old version alone explains nothing.
    QTest::newRow("TLS 1.0, nothing disabled") << offered(0x0301) << QByteArray() << "";
    QTest::newRow("TLS 1.1, machine refuses it")
        << offered(0x0302) << kModernOnly << "the server offers TLS 1.1 at most";
    QTest::newRow("TLS 1.2, machine refuses older ones") << offered(0x0303) << kModernOnly << "";
    // A commented-out line disables nothing.
    QTest::newRow("TLS 1.0 disabled in a comment only")
        << offered(0x0301) << QByteArray("[overrides]\n# disabled-version = tls1.0\n") << "";
    // The line is matched with surrounding blanks and letter case ignored. The remedy still quotes
    // it in its lower-case form with single blanks.
    QTest::newRow("blanks and case as written by hand")
        << offered(0x0301) << QByteArray("[overrides]\n  Disabled-Version =  TLS1.0  \n")
        << "without the line \"disabled-version = tls1.0\"";
    // Ciphers GnuTLS never offers, whatever its configuration says.
    QTest::newRow("3DES") << offered(0x0301, 0x000a) << QByteArray()
                          << "offers TLS 1.0 with the cipher TLS_RSA_WITH_3DES_EDE_CBC_SHA at best";
    QTest::newRow("RC4") << offered(0x0301, 0x0005) << QByteArray() << "TLS_RSA_WITH_RC4_128_SHA";
    TlsOffer none;
    none.outcome = TlsOffer::Outcome::NoEncryption;
    // With no encryption offered, or the hello refused, no TLS line results, even under the
    // modern-only configuration.
    QTest::newRow("no encryption offered") << none << kModernOnly << "";
    TlsOffer refused;
    refused.outcome = TlsOffer::Outcome::Refused;
    QTest::newRow("hello refused by the server") << refused << kModernOnly << "";
}

void StationConfigTlsTest::explanationRules()
{
    QFETCH(TlsOffer, offer);
    QFETCH(QByteArray, gnutlsConfig);
    QFETCH(QString, explanation);
    // A pure call taking the offer, the configuration's path to show and its content. No process
    // or endpoint is involved.
    const QString line = tlsRefusalLine(offer, QStringLiteral("/etc/gnutls/config"), gnutlsConfig);
    if (explanation.isEmpty())
        QCOMPARE(line, QString());
    else
        QVERIFY2(line.contains(explanation), qPrintable(line));
}

void StationConfigTlsTest::serverHelloRead_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("cipherSuite");

    // Record header, ServerHello header, version, 32 bytes of random, session id, cipher suite.
    const QByteArray random(32, '\x11');
    // One handshake record in the layout the comment above names, with a four-byte session id
    // before the cipher suite.
    const QByteArray hello = QByteArray::fromHex("160301005102000051") + QByteArray::fromHex("0301") + random
                             + QByteArray::fromHex("04aabbccdd") + QByteArray::fromHex("000a00");
    QTest::newRow("TLS 1.0, 3DES, with a session id") << hello << int(TlsOffer::Outcome::Offered) << 0x0301 << 0x000a;
    // The same layout with an empty session id.
    const QByteArray modern = QByteArray::fromHex("160303004a02000046") + QByteArray::fromHex("0303") + random
                              + QByteArray::fromHex("00") + QByteArray::fromHex("c03000");
    QTest::newRow("TLS 1.2, ECDHE AES-GCM") << modern << int(TlsOffer::Outcome::Offered) << 0x0303 << 0xc030;
    // An alert record reads as Refused, with version and cipher left at zero.
    QTest::newRow("alert") << QByteArray::fromHex("15030100020228") << int(TlsOffer::Outcome::Refused) << 0 << 0;
    // The first 40 bytes stop inside the random: 9 header bytes and 2 version bytes come before
    // it. A truncated hello reads as NoAnswer, not as a partial offer.
    QTest::newRow("cut short") << hello.left(40) << int(TlsOffer::Outcome::NoAnswer) << 0 << 0;
    QTest::newRow("nothing") << QByteArray() << int(TlsOffer::Outcome::NoAnswer) << 0 << 0;
}

void StationConfigTlsTest::serverHelloRead()
{
    QFETCH(QByteArray, records);
    QFETCH(int, outcome);
    QFETCH(int, version);
    QFETCH(int, cipherSuite);
    // Version and cipher suite are compared as zero in every row whose outcome is not Offered.
    const TlsOffer offer = readServerHello(records);
    QCOMPARE(int(offer.outcome), outcome);
    QCOMPARE(int(offer.version), version);
    QCOMPARE(int(offer.cipherSuite), cipherSuite);
}

QTEST_GUILESS_MAIN(StationConfigTlsTest)
#include "station_config_tls_test.moc"
