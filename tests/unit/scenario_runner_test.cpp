/*
 * Tests the scenario-runner support code first by direct calls and then the runner program itself.
 * The early slots feed sample lines and texts to the line reader, the quoting helper, the message
 * comparison, the message recorder, the SQL splitter and the site-configuration writer, and check
 * each result. One slot drives a StationHarness with a preset server clock and a statement sink.
 * The remaining slots write a scenario to a temporary file, run the station-scenario program from
 * STATION_BIN_DIR through runScenario, and check its exit code and merged output, where a failed
 * step is named as file:line followed by the step.
 */
#include "support/message_recorder.h"
#include "support/scenario_line.h"
#include "support/sql_script.h"
#include "support/station_harness.h"

#include "app/station.h"
#include "config/site_config.h"
#include "db/db_connector.h"
#include "db/server_time.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ScenarioRunnerTest : public QObject {
    Q_OBJECT

private:
    // Runs the real runner on one scenario text; returns its exit code and fills its output.
    int runScenario(const QString &text, QString *output, const QStringList &extraArgs = {});

private slots:
    void readsLines_data();
    void readsLines();
    void refusesUnreadableLines_data();
    void refusesUnreadableLines();
    void quotingRoundTrips();

    void comparesMessageTexts_data();
    void comparesMessageTexts();
    void answersQuestionsFromTheQueue();

    void splitsSqlStatements_data();
    void splitsSqlStatements();

    void writesSiteConfigurationsThatReadBack_data();
    void writesSiteConfigurationsThatReadBack();
    void harnessSeesStatementsAndSetsTheServerClock();

    void passingScenarioExitsZero();
    void failingScenarioExitsNonZeroAndSaysWhere();
    void scenarioGoesOnAfterAFailedStep();
    void clickReachesOnlyWhatIsOnTop();
    void tracesStatementsAndChecksThemOncePerAction();
    void typesAnyTextAndScans();
};

void ScenarioRunnerTest::readsLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");

    // Blank and comment-only lines must still parse as ok, yielding an empty word list rather than
    // an error.
    QTest::newRow("blank") << "   \t " << QStringList{};
    QTest::newRow("comment only") << "# click BTN_S(1)" << QStringList{};
    QTest::newRow("plain words") << "click  BTN_S(1)" << QStringList{"click", "BTN_S(1)"};
    // A '#' outside quotes ends the line's words; the next row shows that a '#' inside quotes is
    // plain text.
    QTest::newRow("comment after words") << "tick 3 # half a second each" << QStringList{"tick", "3"};
    QTest::newRow("hash inside quotes") << R"(type TxtBarcode "A#1")" << QStringList{"type", "TxtBarcode", "A#1"};
    // Quotes keep leading and trailing blanks as part of the word, and a pair of empty quotes
    // yields an empty word rather than being skipped.
    QTest::newRow("quoted blanks kept") << R"(expect text TXTPW " 7316 ")"
                                        << QStringList{"expect", "text", "TXTPW", " 7316 "};
    QTest::newRow("empty quotes") << R"(config sqlite "" "" station.db)"
                                  << QStringList{"config", "sqlite", "", "", "station.db"};
    // The escapes accepted here are \r, \n, \" and \\; refusesUnreadableLines shows that any other
    // escape, such as \t, makes the line unreadable.
    QTest::newRow("escapes") << R"(x "a\r\nb \"q\" c\\d")" << QStringList{"x", "a\r\nb \"q\" c\\d"};
    QTest::newRow("korean text") << R"(expect message "에러" exclamation OK "가\n나")"
                                 << QStringList{"expect", "message", "에러", "exclamation", "OK", "가\n나"};
    // A line read from a CR LF file keeps its CR, and the reader must drop it so that "start" is
    // not read as "start\r".
    QTest::newRow("line read with its CR") << "start\r" << QStringList{"start"};
}

void ScenarioRunnerTest::readsLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    const ScenarioLine parsed = parseScenarioLine(line);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(parsed.words, words);
}

void ScenarioRunnerTest::refusesUnreadableLines_data()
{
    QTest::addColumn<QString>("line");
    // A quote may only open a whole word and must close it: a quote left open, one inside a word,
    // or a word glued to a closing quote all fail.
    QTest::newRow("unclosed quote") << R"(type TxtBarcode "ABC)";
    QTest::newRow("unknown escape") << R"(sql "a\tb")";
    QTest::newRow("backslash at the end") << R"(sql "a\)";
    QTest::newRow("quote inside a word") << R"(click BTN"S")";
    QTest::newRow("word glued to a closing quote") << R"(sql "a"b)";
}

void ScenarioRunnerTest::refusesUnreadableLines()
{
    QFETCH(QString, line);
    QVERIFY(!parseScenarioLine(line).ok());
}

void ScenarioRunnerTest::quotingRoundTrips()
{
    // The text holds CR LF pairs, quotes, a backslash and a '#', which are the characters that
    // would otherwise end or break a word. quotedScenarioText must escape them so the reader
    // returns the text unchanged as one word.
    const QString text = QStringLiteral("서버\r\n\r\n\"x\" \\ # end");
    const ScenarioLine parsed = parseScenarioLine(QStringLiteral("w ") + quotedScenarioText(text));
    QCOMPARE(parsed.words, (QStringList{"w", text}));
}

void ScenarioRunnerTest::comparesMessageTexts_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("same");

    // Message texts are compared line by line. LF stands for CR LF and blanks at either end of a
    // line are ignored, but inner blanks, blank lines, line breaks and letter case must match.
    const QString serverError = QStringLiteral(
        "서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.\r\n\r\nServer not connected, please contact the administrator");
    QTest::newRow("identical") << serverError << serverError << true;
    QTest::newRow("LF written for CR LF") << QStringLiteral(
        "서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.\n\nServer not connected, please contact the administrator")
                                          << serverError << true;
    QTest::newRow("blanks at the line ends")
        << QStringLiteral("  a \r\n\r\n b  ") << QStringLiteral("a\r\n\r\nb") << true;
    QTest::newRow("inner blanks count") << QStringLiteral("a b") << QStringLiteral("a  b") << false;
    QTest::newRow("blank line missing") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\n\r\nb") << false;
    QTest::newRow("lines joined") << QStringLiteral("a b") << QStringLiteral("a\nb") << false;
    QTest::newRow("case counts") << QStringLiteral("Server") << QStringLiteral("server") << false;
}

void ScenarioRunnerTest::comparesMessageTexts()
{
    QFETCH(QString, expected);
    QFETCH(QString, shown);
    QFETCH(bool, same);
    QCOMPARE(sameMessageText(expected, shown), same);
}

void ScenarioRunnerTest::answersQuestionsFromTheQueue()
{
    using A = MessageBoxes::Answer;
    // Question boxes take their answers from this queue in order, so q1 gets Yes and q2 gets No.
    MessageRecorder recorder;
    recorder.queueAnswer(A::Yes);
    recorder.queueAnswer(A::No);

    QCOMPARE(recorder.ok(QStringLiteral("t"), QStringLiteral("info"), MessageBoxes::Icon::Information), A::Ok);
    // An OK-only message answers itself and leaves both queued answers in place.
    QCOMPARE(recorder.queuedAnswers(), 2);  // an OK message takes no answer
    QCOMPARE(recorder.show(QStringLiteral("q1"), QString(), MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo),
             A::Yes);
    QCOMPARE(recorder.show(QStringLiteral("q2"), QString(), MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo),
             A::No);
    QVERIFY(recorder.takeFailures().isEmpty());

    // With the queue empty, show still returns No but records a failure that quotes the message
    // text.
    QCOMPARE(recorder.show(QStringLiteral("q3"), QString(), MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo),
             A::No);
    const QStringList failures = recorder.takeFailures();
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures[0].contains(QStringLiteral("\"q3\"")));

    // All four boxes are recorded, including the one that failed. takeNext returns the oldest box,
    // which leaves 3 unseen.
    QCOMPARE(static_cast<int>(recorder.messages().size()), 4);
    QCOMPARE(recorder.takeNext()->title, QStringLiteral("t"));
    QCOMPARE(recorder.unseenCount(), 3);
}

void ScenarioRunnerTest::splitsSqlStatements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("statements");

    // Whitespace around each statement and its closing semicolon are dropped, so the second insert
    // comes back without the newline that followed the first semicolon.
    QTest::newRow("two inserts") << "INSERT INTO T VALUES (1);\nINSERT INTO T VALUES (2);\n"
                                 << QStringList{"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"};
    // Semicolons inside quoted SQL text, including after a doubled '' quote, do not split the
    // statement.
    QTest::newRow("semicolon in a text") << "INSERT INTO T VALUES ('a;b', 'it''s;');"
                                         << QStringList{"INSERT INTO T VALUES ('a;b', 'it''s;')"};
    // Semicolons inside comments do not split. The leading comment stays with its statement, while
    // the piece after the last semicolon holds only comments and yields no statement.
    QTest::newRow("semicolons in comments") << "-- first; roll\nINSERT INTO T VALUES (1); /* x; y */\n-- trailing;\n"
                                            << QStringList{"-- first; roll\nINSERT INTO T VALUES (1)"};
    // The semicolon inside the trigger's BEGIN ... END body belongs to the trigger, so only the
    // semicolon after END splits.
    QTest::newRow("trigger body")
        << "CREATE TRIGGER no_save BEFORE INSERT ON MK_CHECK BEGIN SELECT RAISE(ABORT, 'no'); END; SELECT 1"
        << QStringList{"CREATE TRIGGER no_save BEFORE INSERT ON MK_CHECK BEGIN SELECT RAISE(ABORT, 'no'); END",
                       "SELECT 1"};
    // The last statement is returned even with no closing semicolon.
    QTest::newRow("no final semicolon") << "DROP TABLE MK_CHECK" << QStringList{"DROP TABLE MK_CHECK"};
}

void ScenarioRunnerTest::splitsSqlStatements()
{
    QFETCH(QString, text);
    QFETCH(QStringList, statements);
    QCOMPARE(splitSqlStatements(text), statements);
}

void ScenarioRunnerTest::writesSiteConfigurationsThatReadBack_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("fits");

    // Each of the four fields may hold up to 30 characters of printable ASCII. Thirty-one
    // characters or Korean text make writeSiteConfig return false with an error.
    QTest::newRow("embedded default") << QStringList{"sqlite", "", "", "station.db"} << true;
    QTest::newRow("server with port and comma") << QStringList{"10.20.30.40,1433", "sa", "p@ss w0rd", "MILL"} << true;
    QTest::newRow("thirty characters") << QStringList{QString(30, u'x'), QString(30, u'y'), "", "db"} << true;
    QTest::newRow("thirty-one characters") << QStringList{"s", QString(31, u'u'), "", "db"} << false;
    QTest::newRow("not printable ASCII") << QStringList{"서버", "", "", "db"} << false;
}

void ScenarioRunnerTest::writesSiteConfigurationsThatReadBack()
{
    QFETCH(QStringList, values);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    QString error;
    const bool written = writeSiteConfig(dir.path(), SiteSettings{values[0], values[1], values[2], values[3]}, &error);
    QVERIFY2(written == fits, qPrintable(error));
    if (!fits)
        return;
    // Fields are read back by 1-based number, so field n must equal values[n - 1].
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(ReadSiteConfigField(dir.path(), n).value, values[n - 1]);
}

void ScenarioRunnerTest::harnessSeesStatementsAndSetsTheServerClock()
{
    StationHarness h;
    QVERIFY2(h.ok(), qPrintable(h.setupError()));
    // Given before the start, the clock waits for the station's connection.
    h.setServerClock(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 0)));
    QStringList sunk;
    // The sink receives each statement the station sends, so after the start it must hold the same
    // list as sentStatements.
    h.setStatementSink([&sunk](const QString &sql) { sunk << sql; });
    QString error;
    QCOMPARE(h.start(&error), StationHarness::StartResult::Running);

    // Only the start of the text is checked, so any fraction of a second the server adds after
    // 10:15:00 still passes.
    const QString now = GetServerTime(&h.station()->connector()).value_or(QString());
    QVERIFY2(now.startsWith(QStringLiteral("2026-03-02 10:15:00")), qPrintable(now));
    // Starting the station sends exactly one statement, the server-time query, with its
    // surrounding blanks kept.
    QCOMPARE(h.sentStatements(), QStringList{QStringLiteral(" SELECT GETDATE() ")});
    QCOMPARE(sunk, h.sentStatements());

    // The harness's own connection is not the station's: what it runs is not recorded.
    QCOMPARE(h.queryFirstRow(QStringLiteral("SELECT COUNT(*) FROM MK_CHECK")), QStringLiteral("0"));
    QCOMPARE(h.sentStatements().size(), 1);
}

// Returns -1 when the runner is missing, the scenario file cannot be written, the run takes longer
// than 120000 ms, or the process does not exit normally. Callers check for -1 so that a runner
// that never ran is not mistaken for a failing scenario.
int ScenarioRunnerTest::runScenario(const QString &text, QString *output, const QStringList &extraArgs)
{
    const QString runner = QDir(qEnvironmentVariable("STATION_BIN_DIR")).filePath(QStringLiteral("station-scenario"));
    if (!QFileInfo::exists(runner)) {
        *output = QStringLiteral("no runner at %1 (STATION_BIN_DIR)").arg(runner);
        return -1;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("probe.scenario"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    // The scenario is written as UTF-8, so Korean text in a step reaches the runner intact.
    out.write(text.toUtf8());
    out.close();

    QProcess process;
    // Merging the channels puts stderr into the output as well, so the tests can search failure
    // lines and the summary in one string.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(runner, extraArgs + QStringList{file});
    if (!process.waitForFinished(120000)) {
        *output = QStringLiteral("the runner did not finish");
        return -1;
    }
    *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void ScenarioRunnerTest::passingScenarioExitsZero()
{
    QString output;
    const int code = runScenario(QStringLiteral("# the database alone, no window\n"
                                                "sql \"CREATE TABLE PROBE (A TEXT, B INTEGER)\"\n"
                                                "sql \"INSERT INTO PROBE VALUES ('x', NULL)\"\n"
                                                "expect sql \"SELECT A, B FROM PROBE\" \"x|<null>\"\n"
                                                "expect sql \"SELECT A FROM PROBE WHERE B = 1\" \"<none>\"\n"),
                                 &output);
    QVERIFY2(code == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("1 passed, 0 failed")), qPrintable(output));
}

void ScenarioRunnerTest::failingScenarioExitsNonZeroAndSaysWhere()
{
    QString output;
    // The blank second line still counts, so the failing expect is reported as probe.scenario:3,
    // with the count actually read, "0", quoted in the output.
    const int code = runScenario(QStringLiteral("sql \"CREATE TABLE PROBE (A TEXT)\"\n"
                                                "\n"
                                                "expect sql \"SELECT COUNT(*) FROM PROBE\" \"1\"\n"),
                                 &output);
    QVERIFY2(code != 0 && code != -1, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("probe.scenario:3: expect sql")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("\"0\"")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("0 passed, 1 failed")), qPrintable(output));
}

void ScenarioRunnerTest::scenarioGoesOnAfterAFailedStep()
{
    // Each broken step is reported on its own line; the steps between them still run.
    QString output;
    // Steps 1, 2 and 5 each fail on their own (an unknown step, a click before start, an answer
    // the runner does not accept). Steps 3 and 4 still run and pass, so they never appear in the
    // output.
    const int code = runScenario(QStringLiteral("frobnicate BTN_S(1)\n"
                                                "click BTN_S(1)\n"
                                                "sql \"CREATE TABLE PROBE (A TEXT)\"\n"
                                                "expect sql \"SELECT COUNT(*) FROM PROBE\" \"0\"\n"
                                                "answer Maybe\n"),
                                 &output);
    QVERIFY2(code != 0 && code != -1, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral(":1: frobnicate BTN_S(1): unknown step")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral(":2: click BTN_S(1): the station is not started")), qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral(":3:")) && !output.contains(QStringLiteral(":4:")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral(":5: answer Maybe")), qPrintable(output));
}

void ScenarioRunnerTest::clickReachesOnlyWhatIsOnTop()
{
    // The exit-code panel opens over the home panel at the same place: the home picture can no
    // longer be touched, while the box on the panel in front can.
    QString output;
    // dblclick LBL opens SP2. The click on Picture2 at step 4 is refused because SP2 covers it,
    // while TXTPW on SP2 takes the click and the focus. Step 4 is the only failed step.
    const int code = runScenario(QStringLiteral("start\n"
                                                "dblclick LBL\n"
                                                "expect visible SP2\n"
                                                "click Picture2\n"
                                                "click TXTPW\n"
                                                "expect focus TXTPW\n"),
                                 &output);
    QVERIFY2(code != 0 && code != -1, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral(":4: click Picture2: Picture2 is covered by SP2")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("(1 step(s))")), qPrintable(output));
}

void ScenarioRunnerTest::tracesStatementsAndChecksThemOncePerAction()
{
    QTemporaryDir dir;
    const QString tracePath = dir.filePath(QStringLiteral("trace.sql"));
    QString output;
    // The two expect sent lines after tick 2 both pass, so each checks the statements sent by the
    // last action. The one after dblclick LBL fails because that action sent nothing.
    const int code = runScenario(QStringLiteral("clock \"2026-03-02 10:15:00\"\n"
                                                "start\n"
                                                "tick 2\n"
                                                "expect sent \"GETDATE()\"\n"
                                                "expect sent \" SELECT \"\n"  // same statements again
                                                "dblclick LBL\n"
                                                "expect sent \"GETDATE()\"\n"),  // nothing new sent
                                 &output, {QStringLiteral("--trace-sql"), tracePath});
    QVERIFY2(code != 0 && code != -1, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral(":4:")) && !output.contains(QStringLiteral(":5:")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral(":7: expect sent")), qPrintable(output));

    QFile trace(tracePath);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    // The trace writes each statement on its own line followed by a GO line. Here it holds two
    // server-time queries, with their blanks kept.
    QCOMPARE(trace.readAll(), QByteArray(" SELECT GETDATE() \nGO\n SELECT GETDATE() \nGO\n"));
}

void ScenarioRunnerTest::typesAnyTextAndScans()
{
    // A line feed has no key (the box drops it as a control character), Korean comes as an input
    // method's text; a scan types its number and Enter. `server latency` has nothing to stretch
    // on the embedded file, while other server commands are refused there.
    const QString fixture =
        qEnvironmentVariable("STATION_SOURCE_DIR") + QStringLiteral("/tests/scenarios/fixtures/lookup_rolls.sql");
    QString output;
    const int code =
        runScenario(QStringLiteral(
                        "fixture \"%1\"\n"
                        "start\n"
                        "click BTN_S(1)\n"
                        "cell SS2 2 1\n"
                        "type TxtBarcode \"a\\nb가\"\n"
                        "expect text TxtBarcode \"ab가\"\n"
                        "key TxtBarcode Enter\n"  // leaves the number selected
                        "expect message \"DIVADEROV\" none OK \"단번이 존재하지 않습니다!\\r\\n\\r\\nKhong co\"\n"
                        "server latency 40\n"
                        "server stop\n"
                        "scan \"R261210L00001\" later 5\n"
                        "scan \"R261210L00001\" after 20\n"
                        "expect text LBDPoor(14) \"R261210L00001\"\n"
                        "expect text TxtBarcode \"R261210L00001\"\n")
                        .arg(fixture),
                    &output);
    QVERIFY2(code != 0 && code != -1, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral(":10: server stop: only a scenario played with --server tds")),
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral(":11: scan")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("(2 step(s))")), qPrintable(output));
}

QTEST_MAIN(ScenarioRunnerTest)
#include "scenario_runner_test.moc"
