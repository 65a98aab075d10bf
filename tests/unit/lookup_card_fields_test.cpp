// The card fields worked out from the box, the inspector label and the weights.
#include "lookup/roll_card_fields.h"

#include <QtTest>

// Table-driven checks of two free functions, checkerCodeOf and netWeightText; QTEST_APPLESS_MAIN
// runs them without an application object, so neither may need one.
class LookupCardFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void checkerCodeComesFromTheLabel_data();
    void checkerCodeComesFromTheLabel();
    void netWeightNeedsTwoNumbers_data();
    void netWeightNeedsTwoNumbers();
};

void LookupCardFieldsTest::checkerCodeComesFromTheLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("code");
    QTest::newRow("name over code") << "KIM MINSU\r\n(20510007)" << "20510007";
    QTest::newRow("blanks around") << "  NGUYEN VAN AN\r\n(20530012)   " << "20530012";
    // The rows expect this rule: once the blanks are trimmed, a label of nine or more characters
    // gives its last nine less the final one, so "(2051000)" gives "(2051000", while a shorter
    // label such as "KIM" stays whole.
    QTest::newRow("exactly nine") << "(2051000)" << "(2051000";
    QTest::newRow("shorter than nine") << " KIM " << "KIM";
    QTest::newRow("nobody signed in") << "" << "";
}

void LookupCardFieldsTest::checkerCodeComesFromTheLabel()
{
    QFETCH(QString, label);
    QFETCH(QString, code);
    QCOMPARE(checkerCodeOf(label), code);
}

void LookupCardFieldsTest::netWeightNeedsTwoNumbers_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("badKg");
    QTest::addColumn<QString>("net");
    // The difference is shown with two decimals: 20.3 - 1.25 = 19.05, and 12.5 - 0 is 12.50; a
    // defect heavier than the roll is not clamped and gives -0.50.
    QTest::newRow("difference") << "20.3" << "1.25" << "19.05";
    QTest::newRow("no defect") << "12.5" << "0" << "12.50";
    QTest::newRow("more defect than weight") << "1" << "1.5" << "-0.50";
    // If either side is empty or not a number, the net weight is empty rather than zero.
    QTest::newRow("NULL weight") << "" << "0" << "";
    QTest::newRow("NULL defect weight") << "12.5" << "" << "";
    QTest::newRow("text") << "12.5" << "abc" << "";
}

void LookupCardFieldsTest::netWeightNeedsTwoNumbers()
{
    QFETCH(QString, weight);
    QFETCH(QString, badKg);
    QFETCH(QString, net);
    QCOMPARE(netWeightText(weight, badKg), net);
}

QTEST_APPLESS_MAIN(LookupCardFieldsTest)
#include "lookup_card_fields_test.moc"
