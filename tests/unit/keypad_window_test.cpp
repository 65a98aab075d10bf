// The touch keypad on the real window: which box it types into, when it acts at all, the
// roll-number lookup and merge submission it starts, and the registration panels' totals.
#include "app/frmfac.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"
#include "support/station_harness.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kNotFound = QStringLiteral("단번이 존재하지 않습니다!\r\n\r\nKhong co");
const QString kOverWeight = QStringLiteral("불량 중량이 전체 중량보다 큽니다. 등록된 불량 중량을 삭제 합니다\r\n\r\n"
                                           "Trong luong hang loi lon hon trong luong cuon vai.");

} // namespace

class KeypadWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void focusPointsTheKeypadAtTheBox_data();
    void focusPointsTheKeypadAtTheBox();
    void reopenedPanelPointsTheKeypadAtItsBoxAgain_data();
    void reopenedPanelPointsTheKeypadAtItsBoxAgain();
    void keysActOnlyWhileAnEntryPanelIsUp_data();
    void keysActOnlyWhileAnEntryPanelIsUp();
    void emptyTargetOnlyResetsTheIdleCount();
    void passwordKeys();
    void rollNumberIsLookedUpFromThe13thCharacter();
    void mergeBoxIsSubmittedAtExactly13();
    void countBoxKeepsItsTotal();
    void weightBoxKeepsItsTotalUpToTheRollWeight();
    void refusedWeightLeavesTheTotalOfWhatIsLeft_data();
    void refusedWeightLeavesTheTotalOfWhatIsLeft();
    void hiddenTargetBoxDoesNotStopTheKeys();

private:
    void num(int index) { QCOMPARE(h->click(QStringLiteral("BTN_NUM(%1)").arg(index)), QString()); }
    void str(int index) { QCOMPARE(h->click(QStringLiteral("BTN_STR(%1)").arg(index)), QString()); }
    void digits(const QString &typed)
    {
        for (QChar c : typed)
            num(c == '-' ? 10 : c == '.' ? 11 : c.digitValue());
    }
    // Roll lookups sent since the start.
    int lookups() const { return int(h->sentStatements().filter("FROM MK_DAYMAKE A").size()); }
    QString text(const char *label) const { return h->control<QLabel>(label)->text(); }
    // The card of a roll of `weight` kg ("" for none), as a lookup shows it; the registration
    // panels stand over that card.
    void showCardOfWeight(const QString &weight)
    {
        const QString roll = QStringLiteral("W%1").arg(++cards_);
        QVERIFY(h->runSql(QStringLiteral("INSERT INTO MK_DAYMAKE (ROLL_NUM, WEIGHT, BAD_KG, CHULHA_STATUS, CHK_STATUS) "
                                         "VALUES ('%1', %2, 0, 'N', 'N')")
                              .arg(roll, weight.isEmpty() ? QStringLiteral("NULL") : weight)));
        w->ui.TxtBarcode->setText(roll);
        QCOMPARE(h->invoke("CmdBarCode_Ok"), QString());
        QCOMPARE(text("LBDPoor(14)"), roll);
    }

    std::unique_ptr<StationHarness> h;
    Frmfac *w = nullptr;
    int cards_ = 0;
};

void KeypadWindowTest::init()
{
    h = std::make_unique<StationHarness>();
    QVERIFY(h->runSql("INSERT INTO MK_DAYMAKE (ROLL_NUM, WEIGHT, BAD_KG, CHULHA_STATUS, CHK_STATUS) "
                      "VALUES ('2612100000013', 20, 0, 'N', 'N')"));
    QCOMPARE(h->start(), StationHarness::StartResult::Running);
    w = h->window();
}

void KeypadWindowTest::cleanup()
{
    h.reset();
    w = nullptr;
}

void KeypadWindowTest::focusPointsTheKeypadAtTheBox_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("index");  // -1: InputIndex left as it was

    QTest::newRow("password") << "SP2" << "TXTPW" << "TXTPW" << -1;
    QTest::newRow("roll number") << "SPBarcode" << "TxtBarcode" << "SPBARCODE" << -1;
    QTest::newRow("merged roll") << "SPFAB_MERGE" << "TXTMEG_BARCODE(0)" << "SPFAB_MERGE" << 0;
    QTest::newRow("count") << "SPPoor_SUB1" << "txtPoor_SUB1(12)" << "SPPoor_SUB1" << 12;
    QTest::newRow("weight") << "SPPoor_SUB2" << "txtPoor_SUB2(4)" << "SPPoor_SUB2" << 4;
}

void KeypadWindowTest::focusPointsTheKeypadAtTheBox()
{
    QFETCH(QString, panel);
    QFETCH(QString, box);
    QFETCH(QString, target);
    QFETCH(int, index);

    w->showPanel(w->ui.SPPoor);
    w->showPanel(h->control(panel));
    w->vars.keypadTarget.InputIndex = 7;
    QCOMPARE(h->type(box, ""), QString());  // focuses the box
    QCOMPARE(w->vars.keypadTarget.InputTarget, target);
    QCOMPARE(int(w->vars.keypadTarget.InputIndex), index < 0 ? 7 : index);

    // Losing the focus points the keypad nowhere else.
    w->ui.CmdBarCode_Ok->setFocus();
    w->ui.Picture1->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(w->vars.keypadTarget.InputTarget, target);
}

void KeypadWindowTest::reopenedPanelPointsTheKeypadAtItsBoxAgain_data()
{
    QTest::addColumn<QString>("panel");   // the panel that holds the box
    QTest::addColumn<QString>("closed");  // the panel hidden: the box's own or one around it
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("target");

    QTest::newRow("password") << "SP2" << "SP2" << "TXTPW" << "TXTPW";
    QTest::newRow("roll number") << "SPBarcode" << "SPBarcode" << "TxtBarcode" << "SPBARCODE";
    QTest::newRow("merged roll") << "SPFAB_MERGE" << "SPFAB_MERGE" << "TXTMEG_BARCODE(0)" << "SPFAB_MERGE";
    QTest::newRow("count") << "SPPoor_SUB1" << "SPPoor_SUB1" << "txtPoor_SUB1(3)" << "SPPoor_SUB1";
    QTest::newRow("count, card closed") << "SPPoor_SUB1" << "SPPoor" << "txtPoor_SUB1(3)" << "SPPoor_SUB1";
    QTest::newRow("weight, card closed") << "SPPoor_SUB2" << "SPPoor" << "txtPoor_SUB2(0)" << "SPPoor_SUB2";
}

void KeypadWindowTest::reopenedPanelPointsTheKeypadAtItsBoxAgain()
{
    QFETCH(QString, panel);
    QFETCH(QString, closed);
    QFETCH(QString, box);
    QFETCH(QString, target);

    w->showPanel(w->ui.SPPoor);
    w->showPanel(h->control(panel));
    QCOMPARE(h->type(box, ""), QString());  // focuses the box
    QCOMPARE(w->vars.keypadTarget.InputTarget, target);

    // Closing takes the focus from the box, whichever panel around it is hidden.
    h->control(closed)->hide();
    QCoreApplication::processEvents();
    QVERIFY(w->focusWidget() != h->control(box));

    // Meanwhile the keypad was pointed elsewhere; the next opening's focus points it back.
    w->vars.keypadTarget.InputTarget.clear();
    w->showPanel(h->control(closed));
    h->control(box)->setFocus();
    QCOMPARE(w->vars.keypadTarget.InputTarget, target);
}

void KeypadWindowTest::keysActOnlyWhileAnEntryPanelIsUp_data()
{
    QTest::addColumn<QString>("panel");  // the one panel up, "" for none
    QTest::addColumn<QString>("typed");

    QTest::newRow("none") << "" << "";
    QTest::newRow("roll card only") << "SPPoor" << "";
    QTest::newRow("inspector panel") << "SPWORKER" << "";
    // Any of the five will do, whichever holds the box.
    QTest::newRow("exit-code panel") << "SP2" << "7A";
    QTest::newRow("merge panel") << "SPFAB_MERGE" << "7A";
    QTest::newRow("count panel inside a hidden card") << "SPPoor_SUB1" << "7A";
}

void KeypadWindowTest::keysActOnlyWhileAnEntryPanelIsUp()
{
    QFETCH(QString, panel);
    QFETCH(QString, typed);

    w->vars.keypadTarget.InputTarget = "SPBARCODE";
    if (!panel.isEmpty())
        h->control(panel)->show();
    w->vars.IdleMillis = 30000;
    w->ui.BTN_NUM[7]->click();
    QCOMPARE(w->vars.IdleMillis, 0);
    w->vars.IdleMillis = 30000;
    w->ui.BTN_STR[0]->click();
    QCOMPARE(w->vars.IdleMillis, 0);
    QCOMPARE(w->ui.TxtBarcode->text(), typed);
}

void KeypadWindowTest::emptyTargetOnlyResetsTheIdleCount()
{
    w->showPanel(w->ui.SP2);
    w->ui.TXTPW->setText("12");
    for (const QString target : {"", "SPPoor"}) {
        w->vars.keypadTarget.InputTarget = target;
        for (QPushButton *key : {w->ui.BTN_NUM[1], w->ui.BTN_NUM[12], w->ui.BTN_STR[3], w->ui.BTN_STR[26]}) {
            w->vars.IdleMillis = 500;
            key->click();
            QCOMPARE(w->vars.IdleMillis, 0);
        }
    }
    QCOMPARE(w->ui.TXTPW->text(), QStringLiteral("12"));
    QCOMPARE(h->messages().unseenCount(), 0);
}

void KeypadWindowTest::passwordKeys()
{
    QCOMPARE(h->doubleClick("LBL"), QString());
    w->ui.TXTPW->setText(" 73");
    digits("16");
    QCOMPARE(w->ui.TXTPW->text(), QStringLiteral("7316"));
    str(25);
    QCOMPARE(w->ui.TXTPW->text(), QStringLiteral("7316Z"));
    num(12);  // backspace takes the whole code
    QCOMPARE(w->ui.TXTPW->text(), QString());
    num(12);
    QCOMPARE(w->ui.TXTPW->text(), QString());
    digits("7316");
    str(26);
    QCOMPARE(w->ui.TXTPW->text(), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ui.TXTPW));
}

void KeypadWindowTest::rollNumberIsLookedUpFromThe13thCharacter()
{
    w->showPanel(w->ui.SPBarcode);
    QCOMPARE(h->type("TxtBarcode", ""), QString());

    digits("999999999999");
    QCOMPARE(lookups(), 0);
    num(9);  // the 13th
    QCOMPARE(lookups(), 1);
    QCOMPARE(h->messages().takeNext()->text, kNotFound);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ui.TxtBarcode));

    // The number stays; every further digit-block key looks it up again while it is that long,
    // also past the 13 characters a keyboard may type.
    num(11);
    QCOMPARE(w->ui.TxtBarcode->text(), QStringLiteral("9999999999999."));
    QCOMPARE(lookups(), 2);
    QVERIFY(h->sentStatements().last().contains("'9999999999999.'"));
    num(12);
    QCOMPARE(lookups(), 3);
    num(12);
    QCOMPARE(w->ui.TxtBarcode->text(), QStringLiteral("999999999999"));
    QCOMPARE(lookups(), 3);
    QCOMPARE(w->ui.TxtBarcode->maxLength(), 13);

    // Letters never start a lookup, even at 13.
    str(0);
    QCOMPARE(w->ui.TxtBarcode->text(), QStringLiteral("999999999999A"));
    str(1);
    QCOMPARE(lookups(), 3);

    // Trailing blanks typed on the keyboard do not count; the key trims them away first.
    w->ui.TxtBarcode->setText("261210000001 ");
    num(3);
    QCOMPARE(lookups(), 4);
    QVERIFY(!w->ui.SPPoor->isHidden());
    QCOMPARE(w->ui.LBDPoor[14]->text(), QStringLiteral("2612100000013"));
    h->messages().skipUnseen();
}

void KeypadWindowTest::mergeBoxIsSubmittedAtExactly13()
{
    w->showPanel(w->ui.SPFAB_MERGE);
    TextBox *box = w->ui.TXTMEG_BARCODE[0];
    QCOMPARE(h->type("TXTMEG_BARCODE(0)", "r2612"), QString());

    // The submission is the box's Enter, which upper-cases what the keyboard typed.
    digits("1000000");
    QCOMPARE(box->text(), QStringLiteral("r26121000000"));
    num(1);
    QCOMPARE(box->text(), QStringLiteral("R261210000001"));

    box->setText("r261210000001");
    num(5);
    QCOMPARE(box->text(), QStringLiteral("r2612100000015"));
    num(12);
    QCOMPARE(box->text(), QStringLiteral("R261210000001"));
}

void KeypadWindowTest::countBoxKeepsItsTotal()
{
    w->showPanel(w->ui.SPPoor);
    w->showPanel(w->ui.SPPoor_SUB1);
    w->ui.txtPoor_SUB1[0]->setText("7");
    w->ui.txtPoor_SUB1[5]->setText("x1");  // typed on a keyboard: counts 0
    QCOMPARE(h->type("txtPoor_SUB1(3)", ""), QString());

    digits("1.-2345");
    QCOMPARE(w->ui.txtPoor_SUB1[3]->text(), QStringLiteral("1234"));
    QCOMPARE(text("LBDPoor(13)"), QStringLiteral("1241"));
    num(12);
    QCOMPARE(text("LBDPoor(13)"), QStringLiteral("130"));

    // A letter changes nothing in the box but recounts the panel.
    w->ui.txtPoor_SUB1[0]->setText("70");
    str(2);
    QCOMPARE(w->ui.txtPoor_SUB1[3]->text(), QStringLiteral("123"));
    QCOMPARE(text("LBDPoor(13)"), QStringLiteral("193"));
    str(26);
    QCOMPARE(w->ui.txtPoor_SUB1[3]->text(), QString());
    QCOMPARE(text("LBDPoor(13)"), QStringLiteral("70"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ui.txtPoor_SUB1[3]));
    QCOMPARE(h->messages().unseenCount(), 0);
}

void KeypadWindowTest::weightBoxKeepsItsTotalUpToTheRollWeight()
{
    showCardOfWeight("20.00");
    w->showPanel(w->ui.SPPoor);
    w->showPanel(w->ui.SPPoor_SUB2);
    w->ui.txtPoor_SUB2[0]->setText("12.5");
    w->ui.txtPoor_SUB2[9]->setText("abc");  // typed on a keyboard: counts 0
    QCOMPARE(h->type("txtPoor_SUB2(6)", ""), QString());

    digits("-7..5");
    QCOMPARE(w->ui.txtPoor_SUB2[6]->text(), QStringLiteral("7.5"));
    QCOMPARE(text("LBDPoor(12)"), QStringLiteral("20"));  // equal to the roll weight: accepted
    QCOMPARE(h->messages().unseenCount(), 0);

    num(5);  // 7.55 takes the total over 20
    const RecordedMessage *shown = h->messages().takeNext();
    QVERIFY(shown);
    QCOMPARE(shown->title, QStringLiteral("Server Error"));
    QCOMPARE(shown->text, kOverWeight);
    QCOMPARE(shown->icon, MessageBoxes::Icon::Error);
    QCOMPARE(shown->buttons, MessageBoxes::Buttons::Ok);
    QCOMPARE(w->ui.txtPoor_SUB2[6]->text(), QString());
    QCOMPARE(w->ui.txtPoor_SUB2[0]->text(), QStringLiteral("12.5"));
    QCOMPARE(text("LBDPoor(12)"), QStringLiteral("12.5"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ui.txtPoor_SUB2[6]));

    num(11);
    QCOMPARE(w->ui.txtPoor_SUB2[6]->text(), QStringLiteral("0."));
    digits("10");
    QCOMPARE(text("LBDPoor(12)"), QStringLiteral("12.6"));
    str(26);
    QCOMPARE(text("LBDPoor(12)"), QStringLiteral("12.5"));

    // Sums are compared as written: 0.1 + 0.2 fits a roll of 0.3.
    showCardOfWeight("0.30");
    w->showPanel(w->ui.SPPoor_SUB2);
    w->ui.txtPoor_SUB2[0]->setText("0.1");
    digits("0.2");
    QCOMPARE(text("LBDPoor(12)"), QStringLiteral("0.3"));
    QCOMPARE(h->messages().unseenCount(), 0);
}

void KeypadWindowTest::refusedWeightLeavesTheTotalOfWhatIsLeft_data()
{
    QTest::addColumn<QString>("rollWeight");  // of the roll on the card
    QTest::addColumn<QStringList>("boxes");   // txtPoor_SUB2(0), (1), ... before the keys
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("keys");        // digit-block keys typed into the edited box
    QTest::addColumn<QString>("box");         // the edited box afterwards
    QTest::addColumn<QString>("total");       // LBDPoor(12) afterwards
    QTest::addColumn<int>("refusals");

    QTest::newRow("accepted up to the roll weight")
        << "20.00" << QStringList{"12.5"} << 6 << "7.5" << "7.5" << "20" << 0;
    // The emptied box held 7.5 before the refused 5: the total drops it too.
    QTest::newRow("box with a weight before the key")
        << "20.00" << QStringList{"12.5", "", "", "", "", "", "7.5"} << 6 << "5" << "" << "12.5" << 1;
    QTest::newRow("box empty before the key") << "20.00" << QStringList{"12.5"} << 3 << "8" << "" << "12.5" << 1;
    QTest::newRow("refused, then a fitting weight")
        << "20.00" << QStringList{"12.5", "", "", "", "", "", "7.5"} << 6 << "57" << "7" << "19.5" << 1;
    // The other boxes alone are over the weight (typed on a keyboard): the total still says so.
    QTest::newRow("rest over the weight") << "20.00" << QStringList{"25", "3"} << 1 << "1" << "" << "25" << 1;
    QTest::newRow("card without a roll weight") << "" << QStringList{"", "", "0.5"} << 2 << "1" << "" << "0" << 1;
}

void KeypadWindowTest::refusedWeightLeavesTheTotalOfWhatIsLeft()
{
    QFETCH(QString, rollWeight);
    QFETCH(QStringList, boxes);
    QFETCH(int, edited);
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QString, total);
    QFETCH(int, refusals);

    showCardOfWeight(rollWeight);
    w->showPanel(w->ui.SPPoor);
    w->showPanel(w->ui.SPPoor_SUB2);
    for (int i = 0; i < boxes.size(); ++i)
        w->ui.txtPoor_SUB2[i]->setText(boxes[i]);
    w->ui.LBDPoor[12]->setText("99");  // a total from before, which no case keeps
    QCOMPARE(h->type(QStringLiteral("txtPoor_SUB2(%1)").arg(edited), ""), QString());

    digits(keys);
    QCOMPARE(w->ui.txtPoor_SUB2[edited]->text(), box);
    QCOMPARE(text("LBDPoor(12)"), total);
    for (int i = 0; i < refusals; ++i) {
        const RecordedMessage *shown = h->messages().takeNext();
        QVERIFY(shown);
        QCOMPARE(shown->text, kOverWeight);
    }
    QCOMPARE(h->messages().unseenCount(), 0);
}

void KeypadWindowTest::hiddenTargetBoxDoesNotStopTheKeys()
{
    // The count panel's own state is up, but the card around it is hidden.
    w->ui.SPPoor_SUB1->show();
    w->vars.keypadTarget.InputTarget = "SPPoor_SUB1";
    w->vars.keypadTarget.InputIndex = 2;
    digits("42");
    str(7);
    QCOMPARE(w->ui.txtPoor_SUB1[2]->text(), QStringLiteral("42"));
    QCOMPARE(text("LBDPoor(13)"), QStringLiteral("42"));

    // An index beyond the array names no box.
    w->vars.keypadTarget.InputIndex = 13;
    digits("1");
    QCOMPARE(text("LBDPoor(13)"), QStringLiteral("42"));
}

QTEST_MAIN(KeypadWindowTest)
#include "keypad_window_test.moc"
