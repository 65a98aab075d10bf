// Four real station processes on one embedded database, registering and merging the same rolls
// at once while another program holds the database's write lock for a while: every confirmed
// save is stored whole, no pair is half written, a busy database answers with the failure
// message instead of hanging, and nothing confirmed is lost.
//
// The test program is also the station process: started with FOUR_STATIONS_WORKER set it runs
// one station on the shared database and reports every write it confirmed or refused.
#include "db/embedded_schema.h"
#include "support/sql_script.h"
#include "support/station_harness.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

constexpr int kStations = 4;
constexpr int kRounds = 12;
const QStringList kRegisteredRolls = {"R261210F00001", "R261210F00002", "R261210F00003"};
const QList<QPair<QString, QString>> kPairs = {{"R261210F00011", "R261210F00012"}, {"R261210F00013", "R261210F00014"}};
// Generous: a save that waits longer than this is a hang, not a busy database.
constexpr qint64 kAnswerBoundMs = 20000;

const char kFixture[] = R"(
INSERT INTO TCFUSER (TEAM_CODE, EMP_CODE, EMP_KNAME, USE_OX) VALUES ('2051', '20510007', 'KIM MINSU', '0');
INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) VALUES ('M01', '1호기', 'Y', '01');
INSERT INTO TSL15 (CODE, SNAME) VALUES ('C01', 'HANSOLL');
INSERT INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO) VALUES ('C01', 'PO-1', 'ST-100');
INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME, YARN_GUBUN, TG_CODE, TF_CODE, TFS_CODE) VALUES
  ('C01', 'PO-1', '1', 'JERSEY 30S', 'CVC', 'SJ', '30S', '170');
INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, GUBUN_NAME) VALUES ('C01', 'PO-1', '1', '1', 'NAVY');
INSERT INTO MK_DAY_ORDER (ORDER_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, COM_CODE, PO_NO, WS_SERL, NAME_NO, CHIM_SU) VALUES
  ('2026/12/10', 'M01', '1', 'D', 'C01', 'PO-1', '1', '1', '2280');
INSERT INTO MK_DAYMAKE (ROLL_NUM, JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, WEIGHT, BAD_KG, CHULHA_STATUS, CHK_STATUS, ADD_KG, NOTE) VALUES
  ('R261210F00001', '2026/12/10', 'M01', '1', 'D', 'LOT-1', 50, 0, 'N', 'N', NULL, NULL),
  ('R261210F00002', '2026/12/10', 'M01', '1', 'D', 'LOT-1', 50, 0, 'N', 'N', NULL, NULL),
  ('R261210F00003', '2026/12/10', 'M01', '1', 'D', 'LOT-1', 50, 0, 'N', 'N', NULL, NULL),
  ('R261210F00011', '2026/12/10', 'M01', '1', 'D', 'LOT-2', 20, 0.5, 'N', 'N', NULL, NULL),
  ('R261210F00012', '2026/12/10', 'M01', '1', 'D', 'LOT-2', 24, 0.5, 'N', 'N', NULL, NULL),
  ('R261210F00013', '2026/12/10', 'M01', '1', 'D', 'LOT-3', 20, 0.5, 'N', 'N', NULL, NULL),
  ('R261210F00014', '2026/12/10', 'M01', '1', 'D', 'LOT-3', 24, 0.5, 'N', 'N', NULL, NULL);
)";

QString firstFailure(std::initializer_list<QString> results)
{
    for (const QString &r : results) {
        if (!r.isEmpty())
            return r;
    }
    return {};
}

// The last message since the previous call: "OK" for the saved text, "FAIL" for a failure text,
// else the text itself.
QString outcome(StationHarness &h, const QString &saved, const QString &failed)
{
    QString last;
    while (const RecordedMessage *m = h.messages().takeNext())
        last = m->text;
    if (last.startsWith(saved))
        return QStringLiteral("OK");
    if (last.startsWith(failed) || last.startsWith(QStringLiteral("서버와의 연결이 원활하지 않습니다.")))
        return QStringLiteral("FAIL");
    return QStringLiteral("OTHER:") + QString(last).replace(u'\n', u' ').replace(u'\r', u' ');
}

// One station: kRounds rounds of a count save, a weight save, a merge and its cancel. Each write
// is reported as "KIND|ROLL|VALUE|OUTCOME|MILLISECONDS"; a step the window refused ends it.
int runStation(int k, const QString &database)
{
    QTextStream out(stdout);
    StationHarness h;
    h.setSiteSettings({QStringLiteral("sqlite"), QString(), QString(), database});
    h.setServerClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    // Each process has a lock of its own: four stations play four machines.
    QString error;
    if (!h.ok() || h.start(&error) != StationHarness::StartResult::Running) {
        out << "START|" << error << Qt::endl;
        return 2;
    }
    const QString saved = QStringLiteral("자료가 저장되었습니다.");
    const QString saveFailed = QStringLiteral("자료에 에러가 발생하여 저장하지 못했습니다.");
    const auto openCard = [&](const QString &roll) {
        return firstFailure({h.invoke("BTN_S(1)"), h.clickCell("SS2", 2, 1), h.type("TxtBarcode", roll),
                             h.pressKey("TxtBarcode", Qt::Key_Return)});
    };
    // The boxes open with what is stored; the new value replaces it.
    const auto replaceIn = [&](const QString &box, const QString &text) {
        if (auto *edit = h.control<QLineEdit>(box))
            edit->clear();
        return h.type(box, text);
    };
    const auto timedClick = [&](const QString &name, qint64 *ms) {
        QElapsedTimer timer;
        timer.start();
        const QString why = h.click(name);
        *ms = timer.elapsed();
        return why;
    };
    for (int r = 0; r < kRounds; ++r) {
        const QString roll = kRegisteredRolls[(k + r) % kRegisteredRolls.size()];
        const QString count = QString::number(k * 100 + r + 1);
        const QString weight = QString::number(k + 1) + u'.' + QString::number(r) + u'1';  // no trailing zero
        qint64 ms = 0;

        h.messages().queueAnswer(MessageBoxes::Answer::Yes);
        QString why = firstFailure({openCard(roll), h.click("CMDPoor_SUB1"), replaceIn("txtPoor_SUB1(0)", count)});
        h.messages().skipUnseen();
        why = firstFailure({why, timedClick("SPPoor_SUB1_SAVE", &ms)});
        if (!why.isEmpty()) {
            out << "STEP|count|" << why << Qt::endl;
            return 3;
        }
        out << "count|" << roll << '|' << count << '|' << outcome(h, saved, saveFailed) << '|' << ms << Qt::endl;

        h.messages().queueAnswer(MessageBoxes::Answer::Yes);
        why = firstFailure({openCard(roll), h.click("CMDPoor_SUB2"), replaceIn("txtPoor_SUB2(1)", weight)});
        h.messages().skipUnseen();
        why = firstFailure({why, timedClick("SPPoor_SUB2_SAVE", &ms)});
        if (!why.isEmpty()) {
            out << "STEP|weight|" << why << Qt::endl;
            return 3;
        }
        out << "weight|" << roll << '|' << weight << '|' << outcome(h, saved, saveFailed) << '|' << ms << Qt::endl;

        const auto &[base, merged] = kPairs[(k + r) % kPairs.size()];
        why = openCard(base);
        if (why.isEmpty() && h.messages().unseenCount() > 0) {
            // The base roll is merged into another by a station just now: nothing to do this round.
            h.messages().skipUnseen();
            continue;
        }
        why = firstFailure({why, h.click("BtnFAB_MERGE"), h.type("TXTMEG_BARCODE(1)", merged),
                            h.pressKey("TXTMEG_BARCODE(1)", Qt::Key_Return)});
        if (!why.isEmpty()) {
            out << "STEP|merge|" << why << Qt::endl;
            return 3;
        }
        if (h.messages().unseenCount() > 0) {  // the partner is taken: refused by the lookup
            h.messages().skipUnseen();
            continue;
        }
        why = timedClick("CmdMer_OK1", &ms);
        const QString merge = why.isEmpty() ? outcome(h, QStringLiteral("원단 병합되었습니다."),
                                                      QStringLiteral("원단 병합이 실행되지 않았습니다."))
                                            : QStringLiteral("STEP ") + why;
        out << "merge|" << base << '|' << merged << '|' << merge << '|' << ms << Qt::endl;
        if (merge != QLatin1String("OK"))
            continue;
        why = timedClick("CMD_DEL", &ms);
        const QString cancel = why.isEmpty() ? outcome(h, QStringLiteral("원단 병합이 취소되었습니다."),
                                                       QStringLiteral("원단 병합이 취소되지 않았습니다."))
                                             : QStringLiteral("STEP ") + why;
        out << "cancel|" << base << '|' << merged << '|' << cancel << '|' << ms << Qt::endl;
    }
    out << "DONE" << Qt::endl;
    return 0;
}

QString value(QSqlDatabase &db, const QString &select)
{
    QString error;
    const QString row = firstRowText(db, select, &error);
    return error.isEmpty() ? row : QStringLiteral("error: ") + error;
}

}  // namespace

class FourStationsTest : public QObject {
    Q_OBJECT

private slots:
    void fourStationsShareOneDatabase()
    {
        // The site file holds at most 30 characters of database path.
        QTemporaryDir dir(QStringLiteral("/tmp/st4-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("s.db"));
        QString error;
        QVERIFY2(createEmbeddedDatabase(path, &error), qPrintable(error));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY2(runSqlText(db, QString::fromUtf8(kFixture), &error), qPrintable(error));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));

        // Another program holds the write lock from before the stations start until one of them
        // has answered a save with the failure message (a station waits 5 s for the lock), so
        // the busy database is met however fast or slow the machine is.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        QVERIFY(holder.open());
        auto hold = std::make_unique<QSqlQuery>(holder);
        QVERIFY(hold->exec(QStringLiteral("BEGIN IMMEDIATE")));

        QList<QProcess *> stations;
        QList<QByteArray> reports(kStations);
        // Stations still running when a check fails are stopped, not left behind.
        const auto stopAll = qScopeGuard([&] {
            for (QProcess *p : stations) {
                p->kill();
                p->waitForFinished(5000);
            }
        });
        for (int k = 0; k < kStations; ++k) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("FOUR_STATIONS_WORKER"), QString::number(k));
            env.insert(QStringLiteral("FOUR_STATIONS_DB"), path);
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {});
            stations << p;
        }
        for (QProcess *p : stations)
            QVERIFY(p->waitForStarted(20000));

        QElapsedTimer held;
        held.start();
        const auto anyRefused = [&] {
            return std::any_of(reports.cbegin(), reports.cend(), [](const QByteArray &r) { return r.contains("|FAIL|"); });
        };
        while (!anyRefused() && held.elapsed() < 120000) {
            QTest::qWait(100);
            for (int k = 0; k < kStations; ++k)
                reports[k] += stations[k]->readAllStandardOutput();
        }
        QVERIFY(hold->exec(QStringLiteral("ROLLBACK")));
        hold.reset();
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));

        QMap<QString, QSet<QString>> confirmedCounts, confirmedWeights, refusedCounts, refusedWeights;
        int failures = 0;
        int confirmed = 0;
        for (int k = 0; k < kStations; ++k) {
            QProcess *p = stations[k];
            // A station may have ended while the lock was held; waitForFinished says false then.
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(240000));
            const QString report = QString::fromUtf8(reports[k] + p->readAllStandardOutput());
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QVERIFY2(p->exitCode() == 0 && report.contains(QStringLiteral("DONE")), qPrintable(report));
            for (const QString &line : report.split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList f = line.split(u'|');
                if (f.size() != 5)
                    continue;
                QVERIFY2(f[3] == "OK" || f[3] == "FAIL", qPrintable(line));
                QVERIFY2(f[4].toLongLong() < kAnswerBoundMs, qPrintable(line));
                failures += f[3] == "FAIL";
                confirmed += f[3] == "OK";
                if (f[0] == "count")
                    (f[3] == "OK" ? confirmedCounts : refusedCounts)[f[1]] << f[2];
                if (f[0] == "weight")
                    (f[3] == "OK" ? confirmedWeights : refusedWeights)[f[1]] << f[2];
            }
        }
        qInfo("%d writes confirmed, %d answered with the failure message", confirmed, failures);
        QVERIFY(failures > 0);  // the held lock was met
        QVERIFY(confirmed > 0);

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &roll : kRegisteredRolls) {
            if (confirmedCounts.value(roll).isEmpty() && confirmedWeights.value(roll).isEmpty())
                continue;
            // One row for the day, holding the last confirmed count and weight, the roll marked.
            QCOMPARE(value(db, QStringLiteral("SELECT COUNT(*) FROM MK_CHECK WHERE ROLL_NUM = '%1'").arg(roll)), "1");
            QCOMPARE(
                value(db, QStringLiteral("SELECT TRIM(CHK_STATUS) FROM MK_DAYMAKE WHERE ROLL_NUM = '%1'").arg(roll)),
                "Y");
            const QString count =
                value(db, QStringLiteral("SELECT G_BS FROM MK_CHECK WHERE ROLL_NUM = '%1'").arg(roll));
            QVERIFY2(confirmedCounts.value(roll).contains(count), qPrintable(roll + ": " + count));
            const QString weight =
                value(db, QStringLiteral("SELECT BY_MGG FROM MK_CHECK WHERE ROLL_NUM = '%1'").arg(roll));
            QVERIFY2(confirmedWeights.value(roll).contains(weight) || confirmedWeights.value(roll).isEmpty(),
                     qPrintable(roll + ": " + weight));
        }
        // Every pair is either whole or apart: no roll is marked merged without its partner.
        for (const auto &[base, merged] : kPairs) {
            const QString pair =
                value(db, QStringLiteral("SELECT B.NOTE || '/' || COALESCE(B.ADD_KG, '') || '/' || M.NOTE || "
                                         "'/' || M.CHK_STATUS FROM MK_DAYMAKE B, MK_DAYMAKE M "
                                         "WHERE B.ROLL_NUM = '%1' AND M.ROLL_NUM = '%2'")
                              .arg(base, merged));
            const QString apart =
                value(db, QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE WHERE ROLL_NUM IN ('%1', '%2') "
                                         "AND NOTE IS NULL AND COALESCE(CHK_STATUS, '') <> 'M' "
                                         "AND COALESCE(ADD_KG, 0) = 0")
                              .arg(base, merged));
            QVERIFY2(apart == "2" || pair == merged + "/23.5/" + base + "/M",
                     qPrintable(base + ": " + pair + " " + apart));
        }
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("FOUR_STATIONS_WORKER"))
        return runStation(qEnvironmentVariableIntValue("FOUR_STATIONS_WORKER"),
                          qEnvironmentVariable("FOUR_STATIONS_DB"));
    FourStationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "four_stations_test.moc"
