// The roll lookup on the real window: the card it fills, the refusals with their messages and
// focus, and rows whose weights are not numbers.
#include "app/frmfac.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"
#include "lookup/roll_lookup.h"
#include "support/station_harness.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The name-over-code label of the signed-in inspector; openRollNumberPanel puts it in the sign-in
// and on LBLWORKER, and the card is expected to show its code 20510007 in LBLPoor[38].
const QString kInspectorLabel = QStringLiteral("KIM MINSU\r\n(20510007)");

// One roll for each case the tests look up: status codes with leading or trailing blanks or in
// lower case, NULL or non-numeric weights, extreme doubles, and rolls on machine M77, which has no
// MK_MACHINE row and no day order.
const char kFixture[] = R"(
INSERT INTO MK_MACHINE (MACH_CODE, MACH_NAME, USE_YN, FT_CODE) VALUES ('M01', '1호기', 'Y', '01');
INSERT INTO TSL15 (CODE, SNAME) VALUES ('C01', 'HANSOLL <VN>');
INSERT INTO MK_DAY_ORDER (ORDER_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, COM_CODE, PO_NO, WS_SERL, NAME_NO, CHIM_SU)
  VALUES ('2026/12/10', 'M01', '1', 'D', 'C01', 'PO1', '1', '1', '2280');
INSERT INTO MK_JSTYLE (COM_CODE, PO_NO, STYLE_NO) VALUES ('C01', 'PO1', 'ST-100');
INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME) VALUES ('C01', 'PO1', '1', 'JERSEY 30S');
INSERT INTO MK_WS_PATTERN (COM_CODE, PO_NO, WS_SERL, NAME_NO, GUBUN_NAME) VALUES ('C01', 'PO1', '1', '1', 'NAVY');
INSERT INTO MK_DAYMAKE (ROLL_NUM, JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, LOT_NO, WEIGHT, BAD_KG, CHULHA_STATUS, CHK_STATUS) VALUES
  ('R261210A00001', '2026/12/10', 'M01', '1', 'D', 'LOT-7', 20.3, 1.25, 'N', ' Y '),
  ('R261210A00002', '2026/12/10', 'M01', '1', 'D', 'LOT-8', 12.5, 0, 'N', 'N'),
  ('R261210A00003', '2026/12/10', 'M01', '1', 'D', 'LOT-9', 10, 0, 'Y', 'M'),
  ('R261210A00004', '2026/12/10', 'M01', '1', 'D', 'LOT-9', 10, 0, 'N', 'M'),
  ('R261210A00005', '2026/12/10', 'M01', '1', 'D', 'LOT-9', 10, 0, 'N', ' M'),
  ('R261210A00006', '2026/12/11', 'M77', '2', 'N', 'LOT-0', NULL, NULL, NULL, NULL),
  ('R261210A00007', '2026/12/11', 'M77', '2', 'N', 'LOT-0', 15, 'abc', 'N', 'N'),
  ('R261210A00008', '2026/12/11', 'M77', '2', 'N', 'LOT-0', 'n/a', 2, 'N', 'N'),
  ('R261210A00009', '2026/12/11', 'M77', '2', 'N', 'LOT-0', 8.125, 0.005, 'n', 'n'),
  ('R261210A00010', '2026/12/11', 'M77', '2', 'N', 'LOT-0', 1e308, -1e308, 'N', 'N'),
  ('R261210A00011', '2026/12/11', 'M77', '2', 'N', 'LOT-0', 1.23e29, 0, 'N', 'N'),
  ('R261210A00012', '2026/12/11', 'M77', '2', 'N', 'LOT-0', 10, 0, 'N', 'm '),
  ('R261210A00013', '2026/12/11', 'M77', '2', 'N', 'LOT-0', 10, 0, 'y ', 'N'),
  ('AB12', '2026/12/11', 'M77', '2', 'N', 'LOT-0', 1, 0, 'N', 'N');
-- 3 + (2 + 1) on the 9th; 4 + 1 on the 10th, whose pair is lost with its NULL G_SP: 11.
INSERT INTO MK_CHECK (ROLL_NUM, CHECK_DATE, G_BS, G_SP, G_SB, G_MS) VALUES
  ('R261210A00001', '2026/12/09', 3, 2, 1, NULL),
  ('R261210A00001', '2026/12/10', 4, NULL, 9, 1);
)";

} // namespace

// Drives the roll lookup through the running window's own controls, then checks the card labels,
// the panels, the focus and the recorded messages it leaves behind.
class LookupCardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fillsEveryFieldOfTheCard();
    void showsWeightsAndTotals_data();
    void showsWeightsAndTotals();
    void refusesWithMessageAndFocus_data();
    void refusesWithMessageAndFocus();
    void enterUpperCasesTheBoxAClickOnlyTheNumber();
    void serverErrorLeavesTheFocusAlone();
    void cancelEmptiesTheBoxAndClosesThePanel();

private:
    // Signed in and on the roll-number panel, with the focus in the box.
    void openRollNumberPanel();
    // Puts the number in the box and clicks CmdBarCode_Ok, as a touch does.
    void lookUp(const QString &typed);
    // Puts the number in the box and presses Enter in it, as the scanner does.
    void scan(const QString &typed);
    // Text of card label LBDPoor[index]: 0 to 11 are the roll's fields, 12 and 13 the registration
    // totals, and 14 the number that was looked up.
    QString card(int index) const { return w->ui.LBDPoor[index]->text(); }

    // Each test function gets a fresh harness, so fixture rows and window state never carry over;
    // cleanup destroys it.
    std::unique_ptr<StationHarness> h;
    // Taken from the harness, so it is only valid while h lives; cleanup clears both together.
    Frmfac *w = nullptr;
};

// Loads the fixture rows before the station starts, then brings every test to the same point:
// signed in, on the roll-number panel.
void LookupCardTest::init()
{
    h = std::make_unique<StationHarness>();
    QString error;
    QVERIFY2(h->runSql(QString::fromUtf8(kFixture), &error), qPrintable(error));
    QCOMPARE(h->start(&error), StationHarness::StartResult::Running);
    w = h->window();
    openRollNumberPanel();
}

void LookupCardTest::cleanup()
{
    h.reset();
    w = nullptr;
}

void LookupCardTest::openRollNumberPanel()
{
    // The sign-in is set directly instead of going through the inspector grid; LBLPoor[37] gets a
    // station value that fillsEveryFieldOfTheCard expects the lookup to leave untouched.
    w->vars.signedIn = SignedIn{3, QStringLiteral("20510007"), kInspectorLabel};
    w->ui.LBLWORKER->setText(kInspectorLabel);
    w->ui.LBLPoor[37]->setText("03");
    w->showPanel(w->ui.SPBarcode);
    w->ui.TxtBarcode->setFocus();
    // Lets the panel show and the focus settle before any test reads focusWidget.
    QCoreApplication::processEvents();
}

void LookupCardTest::lookUp(const QString &typed)
{
    w->ui.TxtBarcode->setText(typed);
    // The harness returns an empty string when the click went through; any other text says why it
    // failed.
    QCOMPARE(h->click("CmdBarCode_Ok"), QString());
}

void LookupCardTest::scan(const QString &typed)
{
    w->ui.TxtBarcode->setText(typed);
    QCOMPARE(h->pressKey("TxtBarcode", Qt::Key_Return), QString());
}

void LookupCardTest::fillsEveryFieldOfTheCard()
{
    // The sub-panel and merge panel are opened and totals 12 and 13 are set first, so the checks
    // below can show that the lookup closes those panels but leaves the totals alone.
    w->showPanel(w->ui.SPPoor);
    w->ui.SPPoor_SUB1->show();
    w->showPanel(w->ui.SPFAB_MERGE);
    w->ui.LBDPoor[12]->setText("1.5");
    w->ui.LBDPoor[13]->setText("7");

    // Scanned in lower case: Enter upper-cases the box and also finds the roll.
    scan("r261210a00001");

    QCOMPARE(h->messages().unseenCount(), 0);
    QVERIFY(!w->ui.SPPoor->isHidden());
    QVERIFY(w->ui.SPPoor_SUB1->isHidden());
    QVERIFY(w->ui.SPPoor_SUB2->isHidden());
    QVERIFY(w->ui.SPFAB_MERGE->isHidden());
    QVERIFY(!w->ui.SPBarcode->isHidden());
    QCOMPARE(w->ui.TxtBarcode->text(), QStringLiteral("R261210A00001"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ui.TxtBarcode));

    // The net weight 19.05 is 20.30 - 1.25, and the total 11 follows the sum in the fixture's
    // MK_CHECK comment.
    const QStringList shown = {"HANSOLL <VN>", "ST-100", "JERSEY 30S", "NAVY", "LOT-7", "2026/12/10",
                               "1호기",        "2280",   "20.30",      "1.25", "19.05", "11"};
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(card(i), shown[i]);
    // Plain text, so the company name "HANSOLL <VN>" is shown as typed and not read as a tag.
    QCOMPARE(w->ui.LBDPoor[0]->textFormat(), Qt::PlainText);
    QCOMPARE(card(14), QStringLiteral("R261210A00001"));
    QCOMPARE(w->ui.LBLPoor[34]->text(), QStringLiteral("M01"));
    QCOMPARE(w->ui.LBLPoor[35]->text(), QStringLiteral("1"));
    QCOMPARE(w->ui.LBLPoor[36]->text(), QStringLiteral("D"));
    QCOMPARE(w->ui.LBLPoor[37]->text(), QStringLiteral("03"));  // the station's, not the lookup's
    QCOMPARE(w->ui.LBLPoor[38]->text(), QStringLiteral("20510007"));
    // The stored ' Y ' comes back trimmed to "Y".
    QCOMPARE(w->lookup().card().RollCheckStatus, QStringLiteral("Y"));
    // The registration totals belong to the panels.
    QCOMPARE(card(12), QStringLiteral("1.5"));
    QCOMPARE(card(13), QStringLiteral("7"));
}

void LookupCardTest::showsWeightsAndTotals_data()
{
    QTest::addColumn<QString>("roll");
    QTest::addColumn<QStringList>("weights");  // WEIGHT, BAD_KG, net weight, G_TOT

    QTest::newRow("never inspected") << "R261210A00002" << QStringList{"12.50", "0.00", "12.50", "0"};
    // M77 has no machine row and no day order, yet the lookup still succeeds, with empty weights
    // and a zero total.
    QTest::newRow("NULL weights and no order") << "R261210A00006" << QStringList{"", "", "", "0"};
    QTest::newRow("defect weight not a number") << "R261210A00007" << QStringList{"15.00", "abc", "", "0"};
    QTest::newRow("weight not a number") << "R261210A00008" << QStringList{"n/a", "2.00", "", "0"};
    // Halves round up: 8.125 shows as 8.13 and 0.005 as 0.01, and the net weight is 8.12.
    QTest::newRow("halves round up") << "R261210A00009" << QStringList{"8.13", "0.01", "8.12", "0"};
    // Beyond 15 integer digits: as the database gives them; a net weight past the largest
    // number is none.
    QTest::newRow("largest numbers") << "R261210A00010" << QStringList{"1e+308", "-1e+308", "", "0"};
    // The weight beyond 15 digits stays as the database gives it, 1.23e+29, but the net weight is
    // written out in fixed notation: 30 digits and two decimals.
    QTest::newRow("large float") << "R261210A00011"
                                 << QStringList{"1.23e+29", "0.00", "123000000000000000000000000000.00", "0"};
}

// Goes through the click path, so card 14 holds the number that was looked up.
void LookupCardTest::showsWeightsAndTotals()
{
    QFETCH(QString, roll);
    QFETCH(QStringList, weights);
    lookUp(roll);
    QCOMPARE(h->messages().unseenCount(), 0);
    QVERIFY(!w->ui.SPPoor->isHidden());
    // The extra parentheses stop the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{card(8), card(9), card(10), card(11)}), weights);
    QCOMPARE(card(14), roll);
}

void LookupCardTest::refusesWithMessageAndFocus_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");    // the message, "" for none
    QTest::addColumn<QString>("status");  // RollCheckStatus afterwards: a refused roll leaves it

    const QString noText = QString();
    // An empty box gets its own message. A box of blanks only is not treated as empty: it is
    // looked up like any other number and is not found.
    QTest::newRow("empty box") << "" << "단번을 입력하세요!\r\n\r\nVul long nhap ma cuon vao." << "N";
    QTest::newRow("blanks only are looked up") << "   " << "단번이 존재하지 않습니다!\r\n\r\nKhong co" << "N";
    QTest::newRow("unknown") << "R261210Z99999" << "단번이 존재하지 않습니다!\r\n\r\nKhong co" << "N";
    // AB12 exists, but a leading blank stays part of the number, so the roll is not found.
    QTest::newRow("leading blank stays in the number") << " AB12" << "단번이 존재하지 않습니다!\r\n\r\nKhong co" << "N";
    // R261210A00003 is both shipped and marked M; the shipped message is the one expected.
    QTest::newRow("shipped beats merged")
        << "R261210A00003"
        << "이미 출고된 단번 입니다. 확인하세요!\r\n\r\nLa ma cuon da duoc xuat kho roi. vui long kiem tra lai"
        << "N";
    QTest::newRow("merged")
        << "R261210A00004"
        << "이미 병합된 단번 입니다. 확인하세요!\r\n\r\nLa ma cuon da duoc noi vai roi. vui long kiem tra lai"
        << "N";
    // A stored ' M' does not count as merged, so the roll opens with no message, yet
    // RollCheckStatus reads "M".
    QTest::newRow("M behind a blank is not merged") << "R261210A00005" << noText << "M";
    // Codes read as the server compares them: case and trailing blanks do not count.
    QTest::newRow("merged in lower case with a blank")
        << "R261210A00012"
        << "이미 병합된 단번 입니다. 확인하세요!\r\n\r\nLa ma cuon da duoc noi vai roi. vui long kiem tra lai"
        << "N";
    QTest::newRow("shipped in lower case with a blank")
        << "R261210A00013"
        << "이미 출고된 단번 입니다. 확인하세요!\r\n\r\nLa ma cuon da duoc xuat kho roi. vui long kiem tra lai"
        << "N";
    // An 'n' is neither a shipped nor a merged code; the status keeps its lower case.
    QTest::newRow("an n in lower case is no code of note") << "R261210A00009" << noText << "n";
}

void LookupCardTest::refusesWithMessageAndFocus()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, status);

    // A successful lookup comes first, so the test can show that a refusal leaves R261210A00002's
    // card and status in place. The panel is hidden to show that a refusal does not reopen it.
    lookUp("R261210A00002");
    QCOMPARE(h->messages().unseenCount(), 0);
    // A refused roll leaves the status of the card on view, R261210A00002's "N".
    w->ui.SPPoor->hide();

    lookUp(typed);

    // No message expected: the roll is accepted and its card is shown.
    if (text.isEmpty()) {
        QCOMPARE(h->messages().unseenCount(), 0);
        QVERIFY(!w->ui.SPPoor->isHidden());
        QCOMPARE(card(14), typed);
    } else {
        // A refusal must record exactly one message, with an Ok button and no icon, and put the
        // focus back in the box for the next scan.
        const RecordedMessage *shown = h->messages().takeNext();
        QVERIFY(shown);
        QCOMPARE(shown->title, QStringLiteral("DIVADEROV"));
        QCOMPARE(shown->text, text);
        QCOMPARE(shown->icon, MessageBoxes::Icon::None);
        QCOMPARE(shown->buttons, MessageBoxes::Buttons::Ok);
        QCOMPARE(h->messages().unseenCount(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ui.TxtBarcode));
        // The card of the last roll stays as it was, hidden or not.
        QVERIFY(w->ui.SPPoor->isHidden());
        QCOMPARE(card(14), QStringLiteral("R261210A00002"));
        QCOMPARE(card(8), QStringLiteral("12.50"));
        // The refused text stays in the box as typed.
        QCOMPARE(w->ui.TxtBarcode->text(), typed);
    }
    QCOMPARE(w->lookup().card().RollCheckStatus, status);
}

void LookupCardTest::enterUpperCasesTheBoxAClickOnlyTheNumber()
{
    // A click looks up the upper-cased number but leaves the box as typed; only Enter upper-cases
    // the box itself.
    QCOMPARE(h->type("TxtBarcode", "r261210a00002"), QString());
    QCOMPARE(h->click("CmdBarCode_Ok"), QString());
    QCOMPARE(w->ui.TxtBarcode->text(), QStringLiteral("r261210a00002"));
    QCOMPARE(card(14), QStringLiteral("R261210A00002"));

    w->ui.TxtBarcode->clear();
    QCOMPARE(h->type("TxtBarcode", "r261210a00001"), QString());
    QCOMPARE(h->pressKey("TxtBarcode", Qt::Key_Return), QString());
    QCOMPARE(w->ui.TxtBarcode->text(), QStringLiteral("R261210A00001"));
    QCOMPARE(card(14), QStringLiteral("R261210A00001"));

    // Trailing blanks are no part of the number; the box keeps them.
    w->ui.SPPoor->hide();
    // Trailing blanks are dropped for the lookup, so "ab12   " finds AB12, unlike the leading
    // blank in " AB12".
    lookUp("ab12   ");
    QCOMPARE(card(14), QStringLiteral("AB12"));
    QCOMPARE(w->ui.TxtBarcode->text(), QStringLiteral("ab12   "));
    QCOMPARE(h->messages().unseenCount(), 0);
}

void LookupCardTest::serverErrorLeavesTheFocusAlone()
{
    // Dropping MK_CHECK makes the lookup's query fail, which must show a Server Error instead of a
    // refusal.
    QVERIFY(h->runSql("DROP TABLE MK_CHECK"));
    lookUp("R261210A00002");
    const RecordedMessage *shown = h->messages().takeNext();
    QVERIFY(shown);
    QCOMPARE(shown->title, QStringLiteral("Server Error"));
    QCOMPARE(shown->icon, MessageBoxes::Icon::Error);
    // Unlike a refusal, a server error does not move the focus back to the box; it stays on the
    // button the click used.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ui.CmdBarCode_Ok));
    QVERIFY(w->ui.SPPoor->isHidden());
}

void LookupCardTest::cancelEmptiesTheBoxAndClosesThePanel()
{
    w->ui.TxtBarcode->setText("R261");
    // Cancel clears the typed number and hides the roll-number panel without any message.
    QCOMPARE(h->click("CmdBarCode_Cancel"), QString());
    QCOMPARE(w->ui.TxtBarcode->text(), QString());
    QVERIFY(w->ui.SPBarcode->isHidden());
    QCOMPARE(h->messages().unseenCount(), 0);
}

QTEST_MAIN(LookupCardTest)
#include "lookup_card_test.moc"
