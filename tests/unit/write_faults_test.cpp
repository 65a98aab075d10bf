// Every write of the station (count save, weight save, merge, merge cancel) with the database
// failing at each of its calls in turn: the failure message, the database exactly as before,
// and the station able to take the next roll.
#include "app/station.h"
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "support/database_dump.h"
#include "support/nth_call_faults.h"
#include "support/station_harness.h"

#include <QtTest>

#include <functional>

namespace {

using Steps = std::function<QString(StationHarness &, const QString &roll, const QString &partner)>;

// Harness steps return an empty string on success and a message on failure. Every element of the
// list is evaluated, left to right, before the loop runs, so later steps still run after one has
// failed; only the first message is kept.
QString firstFailure(std::initializer_list<QString> results)
{
    for (const QString &r : results) {
        if (!r.isEmpty())
            return r;
    }
    return {};
}

QString openCard(StationHarness &h, const QString &roll)
{
    return firstFailure({h.invoke("BTN_S(1)"), h.clickCell("SS2", 2, 1), h.type("TxtBarcode", roll),
                         h.pressKey("TxtBarcode", Qt::Key_Return)});
}

QString openMergePair(StationHarness &h, const QString &base, const QString &merged)
{
    return firstFailure({openCard(h, base), h.click("BtnFAB_MERGE"), h.type("TXTMEG_BARCODE(1)", merged),
                         h.pressKey("TXTMEG_BARCODE(1)", Qt::Key_Return)});
}

// One write under test, with everything needed to reach it, repeat it and recognise its messages.
struct WriteCase {
    QString fixture;
    QString roll, partner;          // the roll (and merge partner) the failing write is tried on
    QStringList copied;             // tables whose rows of those rolls are copied for the next roll
    Steps prepare;                  // up to the write, the answer to its question queued
    QString act;                    // the control whose click writes
    QString failureText, savedText; // the Korean lines of the messages
};

// Accepted in place of a case's failureText as the message of a failed write.
const QString kServerError = QStringLiteral("서버와의 연결이 원활하지 않습니다.");

// Any name other than the first three gives the merge-cancel case.
WriteCase writeCase(const QString &name)
{
    const QString saveFailed = QStringLiteral("자료에 에러가 발생하여 저장하지 못했습니다.");
    const QString saved = QStringLiteral("자료가 저장되었습니다.");
    if (name == "count save") {
        return {"registration_rolls.sql", "R261208R00001", "", {"MK_DAYMAKE"},
                [](StationHarness &h, const QString &roll, const QString &) {
                    // The answer is queued before the steps, for the question the save asks.
                    h.messages().queueAnswer(MessageBoxes::Answer::Yes);
                    return firstFailure({openCard(h, roll), h.click("CMDPoor_SUB1"), h.type("txtPoor_SUB1(0)", "3")});
                },
                "SPPoor_SUB1_SAVE", saveFailed, saved};
    }
    if (name == "weight save") {  // an update: the roll was registered today
        return {"registration_rolls.sql", "R261208R00002", "", {"MK_DAYMAKE", "MK_CHECK"},
                [](StationHarness &h, const QString &roll, const QString &) {
                    h.messages().queueAnswer(MessageBoxes::Answer::Yes);
                    return firstFailure({openCard(h, roll), h.click("CMDPoor_SUB2"), h.type("txtPoor_SUB2(1)", "2.5")});
                },
                "SPPoor_SUB2_SAVE", saveFailed, saved};
    }
    const Steps pair = [](StationHarness &h, const QString &roll, const QString &partner) {
        return openMergePair(h, roll, partner);
    };
    if (name == "merge") {
        return {"merge_rolls.sql", "R261210M00001", "R261210M00002", {"MK_DAYMAKE"}, pair, "CmdMer_OK1",
                QStringLiteral("원단 병합이 실행되지 않았습니다."), QStringLiteral("원단 병합되었습니다.")};
    }
    return {"merge_rolls.sql", "R261210M00001", "R261210M00002", {"MK_DAYMAKE"},
            [](StationHarness &h, const QString &roll, const QString &partner) {
                // The merge itself is done first, and its messages are cleared, so the cancel acts
                // on a merged pair.
                const QString why = firstFailure({openMergePair(h, roll, partner), h.click("CmdMer_OK1")});
                h.messages().skipUnseen();
                return why;
            },
            "CMD_DEL", QStringLiteral("원단 병합이 취소되지 않았습니다."), QStringLiteral("원단 병합이 취소되었습니다.")};
}

// The roll's copy for the next roll: same rows, another number.
QString nextRollNumber(const QString &roll)
{
    // Replaces the eighth character, so "R261208R00001" becomes "R261208X00001". An empty partner
    // stays empty.
    return roll.isEmpty() ? roll : roll.left(7) + u'X' + roll.mid(8);
}

bool copyRolls(StationHarness &h, const WriteCase &c, QString *error)
{
    // An empty partner is skipped, so the save cases copy only their one roll.
    for (const QString &roll : {c.roll, c.partner}) {
        if (roll.isEmpty())
            continue;
        for (const QString &table : c.copied) {
            // Copies the roll's rows through a temporary table whose ROLL_NUM is rewritten, then
            // drops the table so the next table can reuse its name.
            const QString sql = QStringLiteral(
                                    "CREATE TEMP TABLE copied AS SELECT * FROM %1 WHERE ROLL_NUM = '%2';"
                                    "UPDATE copied SET ROLL_NUM = '%3'; INSERT INTO %1 SELECT * FROM copied;"
                                    "DROP TABLE copied;")
                                    .arg(table, roll, nextRollNumber(roll));
            if (!h.runSql(sql, error))
                return false;
        }
    }
    return true;
}

// The three kinds of database call the test counts and makes fail.
const QList<QPair<DbOperation, const char *>> kOperations = {
    {DbOperation::OpenQuery, "OpenQuery"},
    {DbOperation::ExecuteStatement, "ExecuteStatement"},
    {DbOperation::CommitTransaction, "CommitTransaction"},
};

}  // namespace

class WriteFaultsTest : public QObject {
    Q_OBJECT

private:
    // A running station on the case's fixture, with a fault injector on its connection.
    bool startStation(StationHarness &h, const WriteCase &c, std::shared_ptr<NthCallFaults> &faults)
    {
        QString error;
        // The fixture is looked up under STATION_SOURCE_DIR, then the copies for the next roll are
        // added before the station starts.
        if (!h.runSqlFile(qEnvironmentVariable("STATION_SOURCE_DIR") + "/tests/scenarios/fixtures/" + c.fixture, &error)
            || !copyRolls(h, c, &error)) {
            qWarning() << error;
            return false;
        }
        h.setServerClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        if (h.start(&error) != StationHarness::StartResult::Running) {
            qWarning() << error;
            return false;
        }
        faults = std::make_shared<NthCallFaults>();
        // Faults are attached only after the station is running, so its start-up calls are not
        // counted.
        h.station()->connector().Connection()->setFaults(faults);
        return true;
    }

    // How many calls of each kind the write makes when nothing fails.
    QMap<DbOperation, int> callsOfTheWrite(const WriteCase &c)
    {
        StationHarness h;
        std::shared_ptr<NthCallFaults> faults;
        if (!startStation(h, c, faults))
            return {};
        const QString why = c.prepare(h, c.roll, c.partner);
        if (!why.isEmpty()) {
            qWarning() << why;
            return {};
        }
        h.messages().skipUnseen();
        // Arming with 0 before the click lets the injector count the calls of each kind the write
        // makes.
        faults->arm(DbOperation::OpenQuery, 0);
        // Any failure while measuring returns an empty map; the data function's checks then fail,
        // because it requires a nonzero ExecuteStatement count.
        if (!h.click(c.act).isEmpty())
            return {};
        QMap<DbOperation, int> calls;
        for (const auto &[operation, name] : kOperations)
            calls[operation] = faults->count(operation);
        return calls;
    }

private slots:
    void everyFailurePointLeavesTheDatabaseAndTheStationWhole_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("nth");
        for (const char *write : {"count save", "weight save", "merge", "merge cancel"}) {
            const QMap<DbOperation, int> calls = callsOfTheWrite(writeCase(write));
            QVERIFY2(calls.value(DbOperation::ExecuteStatement) > 0, write);
            // Each write must make exactly one commit.
            QVERIFY2(calls.value(DbOperation::CommitTransaction) == 1, write);
            for (const auto &[operation, name] : kOperations) {
                // One row for each call of each kind, numbered from 1, so every call made by the
                // write is failed once.
                for (int nth = 1; nth <= calls.value(operation); ++nth)
                    QTest::addRow("%s, %s %d fails", write, name, nth) << write << int(operation) << nth;
            }
        }
    }
    void everyFailurePointLeavesTheDatabaseAndTheStationWhole()
    {
        QFETCH(QString, write);
        QFETCH(int, operation);
        QFETCH(int, nth);
        const WriteCase c = writeCase(write);
        StationHarness h;
        std::shared_ptr<NthCallFaults> faults;
        QVERIFY(startStation(h, c, faults));
        QCOMPARE(c.prepare(h, c.roll, c.partner), QString());
        h.messages().skipUnseen();
        // Snapshot taken after the preparation, so the dump covers only what the write itself
        // changes.
        const QString before = databaseDump(h.databasePath());

        faults->arm(DbOperation(operation), nth);
        // The click returns no error even when a call fails; the failure shows up as a message.
        QCOMPARE(h.click(c.act), QString());
        faults->disarm();

        // The failure message, after the question if the write asks one.
        const RecordedMessage *m = nullptr;
        // Only the last message is checked, since a question may come before the failure message.
        while (const RecordedMessage *next = h.messages().takeNext())
            m = next;
        QVERIFY(m);
        QVERIFY2(m->text.startsWith(c.failureText) || m->text.startsWith(kServerError), qPrintable(m->text));
        // Whichever call failed, the file must be byte-for-byte the same dump as before the write.
        QCOMPARE(databaseDump(h.databasePath()), before);
        QVERIFY(h.running());
        QCOMPARE(h.messages().takeFailures(), QStringList());

        // The next roll goes through whole.
        QCOMPARE(c.prepare(h, nextRollNumber(c.roll), nextRollNumber(c.partner)), QString());
        h.messages().skipUnseen();
        QCOMPARE(h.click(c.act), QString());
        m = nullptr;
        while (const RecordedMessage *next = h.messages().takeNext())
            m = next;
        QVERIFY(m);
        QVERIFY2(m->text.startsWith(c.savedText), qPrintable(m->text));
        // This time the write must have changed the database.
        QVERIFY(databaseDump(h.databasePath()) != before);
    }
};

QTEST_MAIN(WriteFaultsTest)
#include "write_faults_test.moc"
