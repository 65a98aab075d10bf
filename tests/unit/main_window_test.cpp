// The window as start-up leaves it, the panel stacking rule, the exit-code panel and the
// start-up refusals, driven on the real window offscreen.
#include "app/frmfac.h"
#include "app/instance_lock.h"
#include "app/station.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"
#include "support/station_harness.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Apart from initTestCase, each test builds its own StationHarness or temporary folder, so no
// panel state, idle count or lock carries over from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpLeavesOnlyTheHomePanelVisible();
    void controlsStartInTheirFirstState_data();
    void controlsStartInTheirFirstState();
    void firstDateIsTheStationDateWithSpacedSeparators();
    void rollNumberBoxesStopAtThirteenKeys_data();
    void rollNumberBoxesStopAtThirteenKeys();
    void shownPanelComesInFrontOfVisibleOnes();
    void idleReturnLeavesAnOpenCardInFront();
    void doubleClickOnTheBarOpensAndClosesTheExitPanel();
    void exitCodeMustMatchExactly_data();
    void exitCodeMustMatchExactly();
    void missingSiteConfigurationEndsBeforeTheWindow();
    void secondCopyIsRefusedWhileTheFirstRuns();
    void crashedStationDoesNotBlockTheNext();
    void startRegistersTheDataSource();

private:
    // Lives as long as the test object, so the folder that ODBCSYSINI points at stays in place for
    // every test; QTemporaryDir removes it when the object is destroyed.
    QTemporaryDir odbcFolder_;
};

void MainWindowTest::initTestCase()
{
    // Every start registers the data source, and unixODBC fixes its folder at the first call:
    // keep the entries out of the machine's own files from the start.
    if (qEnvironmentVariableIsEmpty("ODBCSYSINI")) {
        qputenv("ODBCSYSINI", odbcFolder_.path().toLocal8Bit());
        qputenv("FREETDSCONF", odbcFolder_.filePath("freetds.conf").toLocal8Bit());
    }
}

void MainWindowTest::startUpLeavesOnlyTheHomePanelVisible()
{
    StationHarness h;
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    QVERIFY(!h.control("SP1")->isHidden());
    // QVERIFY2 names the panel, so a failure says which of the six was left showing.
    for (const char *panel : {"SP2", "SPWORKER", "SPBarcode", "SPPoor", "SPFAB_MERGE", "SPMSG"})
        QVERIFY2(h.control(QString::fromLatin1(panel))->isHidden(), panel);
    QCOMPARE(h.window()->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(h.window()->size(), QSize(1024, 768));
    QCOMPARE(h.messages().unseenCount(), 0);
}

void MainWindowTest::controlsStartInTheirFirstState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("caption");

    QTest::newRow("merged-roll box") << "TXTMEG_BARCODE(1)" << true << false << "";
    QTest::newRow("merge button") << "CmdMer_OK1" << true << false << "";
    QTest::newRow("merge cancel") << "CMD_DEL" << true << false << "";
    QTest::newRow("merged-roll lookup") << "CmdMer_OK(1)" << true << false << "";
    QTest::newRow("base-roll box") << "TXTMEG_BARCODE(0)" << true << true << "";
    QTest::newRow("page forward") << "cmdMOVE(0)" << false << true << "";
    QTest::newRow("page back") << "cmdMOVE(1)" << false << true << "";
    QTest::newRow("room button") << "cmdWORKER_TEAM(3)" << false << false << "3검단실";
    QTest::newRow("station button") << "BTN_S(4)" << true << true << "DOZ 4";
    QTest::newRow("work date") << "LBLDATE" << false << true << QString();
    QTest::newRow("inspector code") << "LBLWORK_CODE" << false << true << "사번";
    QTest::newRow("station code") << "LBLPoor(37)" << false << true << "IPT_CODE";
    QTest::newRow("count panel") << "SPPoor_SUB1" << false << true << QString();
    QTest::newRow("yarn code") << "LBLMRG(16)" << false << true << "YARN";
    QTest::newRow("mismatch picture") << "PMSG(0)" << false << true << QString();
    QTest::newRow("enter-roll picture") << "PMSG(1)" << true << true << QString();
    QTest::newRow("page caption") << "lblEMP_PAGE" << true << true << "1/1";
    QTest::newRow("password caption") << "Label13(1)" << true << true << "Please enter password.";
    QTest::newRow("merge total") << "LBLTot" << true << true << "0";
    QTest::newRow("count unit") << "LBLPoor(45)" << true << true << "EA";
    QTest::newRow("weight unit") << "LBLPoor(31)" << true << true << "Kg";
    QTest::newRow("produced caption of the merged roll") << "LBLSTD(34)" << true << true << "생산량(Kg) :";
}

void MainWindowTest::controlsStartInTheirFirstState()
{
    QFETCH(QString, name);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    QFETCH(QString, caption);

    StationHarness h;
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    QWidget *control = h.control(name);
    QVERIFY2(control, qPrintable(name));
    // isHidden reports only the control's own hidden flag, so a control that was never hidden
    // counts as visible here even when a panel above it is hidden.
    QCOMPARE(!control->isHidden(), visible);
    QCOMPARE(control->isEnabled(), enabled);
    // Only rows given QString() skip the text check; a row given "" is empty but not null, so it
    // still demands empty text, as with the merged-roll box.
    if (caption.isNull())
        return;
    // Only labels, buttons and line edits have their text compared; a control of another kind is
    // checked for visibility and enablement alone.
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), caption);
    else if (auto *box = qobject_cast<QLineEdit *>(control))
        QCOMPARE(box->text(), caption);
}

void MainWindowTest::firstDateIsTheStationDateWithSpacedSeparators()
{
    StationHarness h;
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    // The expected text is built the same way as the label's, for example "2026 / 12 / 10", with a
    // blank on each side of both slashes.
    QCOMPARE(h.control<QLabel>("LBLDATE")->text(), QDate::currentDate().toString("yyyy / MM / dd"));
}

void MainWindowTest::rollNumberBoxesStopAtThirteenKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("roll number") << "TxtBarcode";
    QTest::newRow("base roll") << "TXTMEG_BARCODE(0)";
    QTest::newRow("merged roll") << "TXTMEG_BARCODE(1)";
}

void MainWindowTest::rollNumberBoxesStopAtThirteenKeys()
{
    QFETCH(QString, name);
    StationHarness h;
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    auto *box = h.control<QLineEdit>(name);
    QVERIFY(box);
    // The merged-roll box starts disabled, so every box is enabled first to let the key clicks
    // reach it; of the 17 letters typed, only the first 13 remain.
    box->setEnabled(true);
    QTest::keyClicks(box, "ABCDEFGHIJKLMNOPQ");
    QCOMPARE(box->text(), QStringLiteral("ABCDEFGHIJKLM"));
}

void MainWindowTest::shownPanelComesInFrontOfVisibleOnes()
{
    StationHarness h;
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    Frmfac *w = h.window();
    QWidget *area = w->ui.Picture1;
    // The centre of the home panel lies under every stacked panel, so the widget found there shows
    // which panel is in front.
    const QPoint middle = w->ui.SP1->geometry().center();
    auto onTop = [&](QWidget *panel) {
        // childAt returns the deepest child at the point, so a panel counts as in front when it,
        // or any widget inside it, is found there.
        QWidget *top = area->childAt(middle);
        return top && (top == panel || panel->isAncestorOf(top));
    };

    w->showPanel(w->ui.SPWORKER);
    w->showPanel(w->ui.SP2);
    QVERIFY(onTop(w->ui.SP2));
    // Shown again while on screen, a panel keeps its place.
    w->showPanel(w->ui.SPWORKER);
    QVERIFY(onTop(w->ui.SP2));
    // Hiding first makes the next showPanel bring SPWORKER forward, unlike the call above it,
    // which found the panel already on screen.
    w->ui.SPWORKER->hide();
    w->showPanel(w->ui.SPWORKER);
    QVERIFY(onTop(w->ui.SPWORKER));
    // The home panel is never hidden and stays the bottom layer.
    w->showPanel(w->ui.SP1);
    QVERIFY(onTop(w->ui.SPWORKER));
}

void MainWindowTest::idleReturnLeavesAnOpenCardInFront()
{
    StationHarness h;
    h.setServerClock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    Frmfac *w = h.window();
    w->showPanel(w->ui.SPWORKER);
    w->showPanel(w->ui.SPPoor);
    // Starting the idle count at 59500 lets a single tick trigger the idle return, which hides
    // SPWORKER but leaves the open card SPPoor on top of SP1.
    w->vars.IdleMillis = 59500;
    QCOMPARE(h.tick(), QString());

    QVERIFY(w->ui.SPWORKER->isHidden());
    QVERIFY(!w->ui.SP1->isHidden());
    QVERIFY(!w->ui.SPPoor->isHidden());
    const QPoint middle = w->ui.SP1->geometry().center();
    QWidget *top = w->ui.Picture1->childAt(middle);
    QVERIFY(top && w->ui.SPPoor->isAncestorOf(top));
}

void MainWindowTest::doubleClickOnTheBarOpensAndClosesTheExitPanel()
{
    StationHarness h;
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    Frmfac *w = h.window();
    // A non-zero idle count makes the reset to 0 on opening the exit panel observable.
    w->vars.IdleMillis = 30000;

    QCOMPARE(h.doubleClick("LBL"), QString());
    QVERIFY(!w->ui.SP2->isHidden());
    QCOMPARE(w->vars.IdleMillis, 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ui.TXTPW));
    // Typing into the code box makes the clearing done by the second double-click observable.
    w->ui.TXTPW->setText("12");

    QCOMPARE(h.doubleClick("LBL"), QString());
    QVERIFY(w->ui.SP2->isHidden());
    QVERIFY(!w->ui.SP1->isHidden());
    QCOMPARE(w->ui.TXTPW->text(), QString());
    QCOMPARE(w->vars.keypadTarget.InputTarget, QString());
    QCOMPARE(h.messages().unseenCount(), 0);
}

void MainWindowTest::exitCodeMustMatchExactly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ends");
    // Only the exact string ends the program; the typed text is not trimmed, so a leading or
    // trailing blank already refuses it.
    QTest::newRow("the code") << "7316" << true;
    QTest::newRow("trailing blank") << "7316 " << false;
    QTest::newRow("leading blank") << " 7316" << false;
    QTest::newRow("other digits") << "7317" << false;
    QTest::newRow("empty") << "" << false;
}

void MainWindowTest::exitCodeMustMatchExactly()
{
    QFETCH(QString, typed);
    QFETCH(bool, ends);

    StationHarness h;
    QCOMPARE(h.start(), StationHarness::StartResult::Running);
    Frmfac *w = h.window();
    // The inspector panel is open under the exit-code panel; a wrong code closes both.
    w->showPanel(w->ui.SPWORKER);
    QCOMPARE(h.doubleClick("LBL"), QString());
    w->ui.TXTPW->setText(typed);
    QCOMPARE(h.click("cmdEXIT"), QString());

    QCOMPARE(h.programEnd().ended(), ends);
    if (ends) {
        // The end is requested exactly once, and the window's query has already been released by
        // then.
        QCOMPARE(h.programEnd().calls(), 1);
        QVERIFY(!w->query());  // released before the end
        return;
    }
    QVERIFY(!w->ui.SP1->isHidden());
    QVERIFY(w->ui.SP2->isHidden());
    QVERIFY(w->ui.SPWORKER->isHidden());
    // A refused code closes the panels but leaves the typed text in the box.
    QCOMPARE(w->ui.TXTPW->text(), typed);
    QCOMPARE(h.messages().unseenCount(), 0);
}

void MainWindowTest::missingSiteConfigurationEndsBeforeTheWindow()
{
    StationHarness h;
    h.setNoSiteConfig();
    QCOMPARE(h.start(), StationHarness::StartResult::EndedAtStartUp);
    QVERIFY(!h.window());
    // takeNext consumes the recorded message, so the checks below are on the first message shown.
    const RecordedMessage *m = h.messages().takeNext();
    QVERIFY(m);
    QCOMPARE(m->title, QStringLiteral("에러"));
    QCOMPARE(m->icon, MessageBoxes::Icon::Exclamation);
    // Joined by a single line feed, not CR LF.
    QCOMPARE(m->text,
             QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.\n프로그램 종료후 다시 시도해 주십시요."));
    QVERIFY(h.programEnd().ended());
}

void MainWindowTest::secondCopyIsRefusedWhileTheFirstRuns()
{
    StationHarness first;
    QCOMPARE(first.start(), StationHarness::StartResult::Running);

    // A second station on the same machine shares the first one's lock.
    MessageRecorder messages;
    ProgramEndRecorder end;
    // The second start checks this path, and the test holds its lock itself in place of the first
    // station, so the refusal comes from this lock.
    const QString lockPath = first.systemFolder() + "/shared.lock";
    InstanceLock held(lockPath);
    QVERIFY(held.acquire());
    const StationEnvironment second{first.systemFolder(), lockPath, &messages, &end,
                                    StationHarness::kShortLinkTimeouts};
    QVERIFY(!Station::start(second));

    QVERIFY(end.ended());
    // The refusal shows exactly one message and then ends the program through the recorder.
    QCOMPARE(messages.messages().size(), size_t(1));
    const RecordedMessage &m = messages.messages().front();
    QCOMPARE(m.title, QStringLiteral("Warning"));
    QCOMPARE(m.icon, MessageBoxes::Icon::Information);
    // This text separates its lines with CR LF, and sameMessageText does the comparison instead of
    // QCOMPARE.
    QVERIFY(sameMessageText("프로그램이 이미 실행중입니다.\r\n\r\nThe program is already running.", m.text));
    // The refusal of the second copy does not stop the station that is already running.
    QVERIFY(first.running());
}

void MainWindowTest::crashedStationDoesNotBlockTheNext()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("station.lock");
    // The child opens the file without O_CREAT, so the file must exist before the fork.
    QVERIFY(InstanceLock(path).acquire());  // makes the file, as a first start would
    // The name is encoded before the fork so that the child needs no Qt calls to open the file.
    const QByteArray file = QFile::encodeName(path);

    // The child holds the lock as a running station would, and says so through the pipe. After
    // fork in a threaded process it may only make async-signal-safe calls, so it locks the file
    // itself rather than through InstanceLock.
    int ready[2];
    QVERIFY(pipe(ready) == 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const int fd = open(file.constData(), O_RDONLY);
        // On failure the child exits at once; since the parent has closed its own write end, its
        // read then returns 0 instead of blocking, and childHolds fails.
        if (fd < 0 || flock(fd, LOCK_EX) != 0)
            _exit(2);
        const char held = 'h';
        if (write(ready[1], &held, 1) != 1)
            _exit(2);
        // The child waits here holding the lock until the parent kills it.
        for (;;)
            pause();
    }
    // Closing the parent's copy of the write end leaves the child as the only writer, which is
    // what lets the read see end-of-file if the child dies.
    close(ready[1]);
    char held = 0;
    const bool childHolds = read(ready[0], &held, 1) == 1;
    close(ready[0]);
    QVERIFY(childHolds);

    InstanceLock mine(path);
    // take reports Busy without waiting while another process holds the flock.
    QCOMPARE(mine.take(), InstanceLock::Outcome::Busy);
    kill(child, SIGKILL);
    // SIGKILL ends the child without cleanup, as a crash would; the kernel drops its flock when
    // the process's descriptors close, and waitpid makes sure that has happened before the next
    // acquire.
    waitpid(child, nullptr, 0);
    QVERIFY(mine.acquire());
}

void MainWindowTest::startRegistersTheDataSource()
{
    StationHarness h;
    QCOMPARE(h.start(), StationHarness::StartResult::Running);

    QProcess odbcinst;
    // With ODBCSYSINI set in initTestCase, odbcinst -q -s lists the data sources from the
    // temporary folder rather than from the machine's own files.
    odbcinst.start("odbcinst", {"-q", "-s"});
    QVERIFY(odbcinst.waitForFinished(10000));
    QVERIFY2(odbcinst.readAllStandardOutput().contains("[AGFDXQ_QQDU]"), "data source not listed");
}

// QTEST_MAIN rather than the GUI-less form, because the tests create real widgets and need a
// QApplication.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
