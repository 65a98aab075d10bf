// What the saves and the merge write comes from what the lookups read, never from the labels that
// show it: a label changed after the lookup (another format, another look) changes no statement
// and no rule.
#include "app/frmfac.h"
#include "support/station_harness.h"

#include <QLabel>
#include <QtTest>

namespace {

// The fixture path is built under the directory named by STATION_SOURCE_DIR; an unset variable
// leaves a path starting at /tests.
QString fixture(const char *name)
{
    return qEnvironmentVariable("STATION_SOURCE_DIR") + QStringLiteral("/tests/scenarios/fixtures/")
           + QLatin1String(name);
}

} // namespace

class PanelValuesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after each test function and each data row, so every row starts from a
    // fresh harness made by startWithRoll.
    void cleanup() { h.reset(); }
    void countSaveKeepsTheLookedUpKey_data();
    void countSaveKeepsTheLookedUpKey();
    void weightRuleUsesTheLookedUpWeight();
    void mergeWritesWhatTheLookupsRead_data();
    void mergeWritesWhatTheLookupsRead();

private:
    // Station 1, the first inspector signed in, the roll looked up by a scan.
    void startWithRoll(const char *fixtureName, const QString &roll);
    // Fetches a named control as a QLabel; callers dereference the result directly.
    QLabel *label(const QString &name) const { return h->control<QLabel>(name); }

    // Null between tests once cleanup has reset it.
    std::unique_ptr<StationHarness> h;
};

// Fixture rows and the server clock are set before start, so the lookup sees them. The clock's
// date is the CHECK_DATE expected in the saved row.
void PanelValuesTest::startWithRoll(const char *fixtureName, const QString &roll)
{
    h = std::make_unique<StationHarness>();
    QString error;
    QVERIFY2(h->runSqlFile(fixture(fixtureName), &error), qPrintable(error));
    h->setServerClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    QCOMPARE(h->start(&error), StationHarness::StartResult::Running);
    // Each harness action returns an empty string on success, so comparing with QString() asserts
    // that the step went through.
    QCOMPARE(h->click("BTN_S(1)"), QString());
    QCOMPARE(h->clickCell("SS2", 2, 1), QString());
    QCOMPARE(h->type("TxtBarcode", roll), QString());
    QCOMPARE(h->pressKey("TxtBarcode", Qt::Key_Return), QString());
    // The scan must leave no message box pending.
    QCOMPARE(h->messages().unseenCount(), 0);
}

// Each row names a label showing part of the looked-up key. The test overwrites that label and
// checks that the saved row still holds the looked-up value.
void PanelValuesTest::countSaveKeepsTheLookedUpKey_data()
{
    QTest::addColumn<QString>("labelName");
    QTest::newRow("roll number") << "LBDPoor(14)";
    QTest::newRow("lot") << "LBDPoor(4)";
    QTest::newRow("production date") << "LBDPoor(5)";
    QTest::newRow("machine") << "LBLPoor(34)";
    QTest::newRow("order") << "LBLPoor(35)";
    QTest::newRow("day or night") << "LBLPoor(36)";
    QTest::newRow("station") << "LBLPoor(37)";
    QTest::newRow("inspector") << "LBLPoor(38)";
    QTest::newRow("inspector button") << "LBLWORKER";
    QTest::newRow("work date") << "LBLDATE";
}

void PanelValuesTest::countSaveKeepsTheLookedUpKey()
{
    QFETCH(QString, labelName);
    startWithRoll("registration_rolls.sql", QStringLiteral("R261208R00001"));
    QObject *shown = h->object(labelName);
    QVERIFY(shown);
    // h->object returns a plain QObject, so the text is set through the property system.
    shown->setProperty("text", QStringLiteral("OTHER"));

    QCOMPARE(h->click("CMDPoor_SUB1"), QString());
    QCOMPARE(h->messages().unseenCount(), 0);
    // The Yes answer is queued before the save click, so the question raised during the save is
    // answered.
    h->messages().queueAnswer(MessageBoxes::Answer::Yes);
    QCOMPARE(h->click("SPPoor_SUB1_SAVE"), QString());

    // The expected LOT_NO contains a single quote, so the row also shows the lot reached the table
    // intact through the statement's quoting.
    QString error;
    // The row the save inserted: the last one of the embedded file.
    QCOMPARE(h->queryFirstRow(
                 "SELECT ROLL_NUM, JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, IPT_CODE, CHECKER, CHECK_DATE "
                 "FROM MK_CHECK WHERE rowid = (SELECT MAX(rowid) FROM MK_CHECK)",
                 &error),
             QStringLiteral("R261208R00001|2026/12/08|M01|1|D|LOT'A|01|20510007|2026/12/10"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void PanelValuesTest::weightRuleUsesTheLookedUpWeight()
{
    // The card's roll weighs 20.50 kg: 5 kg of defects are within it, whatever the label says.
    startWithRoll("registration_rolls.sql", QStringLiteral("R261208R00001"));
    // 1.00 is below the 5 kg entered next, so the rule passes only if it uses the looked-up weight
    // rather than this label.
    label("LBDPoor(8)")->setText(QStringLiteral("1.00"));
    QCOMPARE(h->click("CMDPoor_SUB2"), QString());
    QCOMPARE(h->click("CMD_SUB2(0)"), QString());
    QCOMPARE(h->click("BTN_NUM(5)"), QString());
    QCOMPARE(h->messages().unseenCount(), 0);
    // LBDPoor(12) must show the entered 5, and no message may have been raised before it.
    QCOMPARE(label("LBDPoor(12)")->text(), QStringLiteral("5"));
}

// Each row overwrites one label that the merge panel fills from its lookups.
void PanelValuesTest::mergeWritesWhatTheLookupsRead_data()
{
    QTest::addColumn<QString>("labelName");
    QTest::newRow("merged net weight") << "LBLMRG(15)";
    QTest::newRow("base yarn kind") << "LBLSTD(16)";
    QTest::newRow("merged fabric code") << "LBLMRG(18)";
}

void PanelValuesTest::mergeWritesWhatTheLookupsRead()
{
    QFETCH(QString, labelName);
    startWithRoll("merge_rolls.sql", QStringLiteral("R261210M00001"));
    QCOMPARE(h->click("BtnFAB_MERGE"), QString());
    QCOMPARE(h->type("TXTMEG_BARCODE(1)", QStringLiteral("R261210M00002")), QString());
    QCOMPARE(h->pressKey("TXTMEG_BARCODE(1)", Qt::Key_Return), QString());
    QCOMPARE(h->messages().unseenCount(), 0);
    // 99.99 matches no looked-up value, so if it reached the table or the statements the checks
    // below would fail.
    label(labelName)->setText(QStringLiteral("99.99"));

    QCOMPARE(h->click("CmdMer_OK1"), QString());
    const RecordedMessage *done = h->messages().takeNext();
    QVERIFY(done);
    // The first recorded message after the merge must carry exactly this title.
    QCOMPARE(done->title, QStringLiteral("저장완료"));
    QString error;
    // The stored ADD_KG reads back as 23.5 while the sent statement carries '23.50', so the
    // statement text is checked on its own.
    QCOMPARE(h->queryFirstRow("SELECT ADD_KG, NOTE FROM MK_DAYMAKE WHERE ROLL_NUM = 'R261210M00001'", &error),
             QStringLiteral("23.5|R261210M00002"));
    QVERIFY(h->sentStatements().join(QString()).contains(QStringLiteral("ADD_KG = '23.50'")));
}

// QTEST_MAIN builds an application object, which the harness's widgets require.
QTEST_MAIN(PanelValuesTest)
#include "panel_values_test.moc"
