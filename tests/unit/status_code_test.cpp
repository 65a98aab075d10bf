// Status codes read as the mill's server compares them in the station's statements: case and
// trailing blanks do not count, anything else does.
#include "db/production_tables.h"
#include "text/status_code.h"

#include <QtTest>

class StatusCodeTest : public QObject {
    Q_OBJECT

private slots:
    void readsAsTheServerCompares_data();
    void readsAsTheServerCompares();
};

void StatusCodeTest::readsAsTheServerCompares_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("is");
    // Each row compares a raw column value with a code constant. Letter case and trailing spaces
    // are ignored, but a leading blank, a tab, a repeated letter or another code makes the value
    // differ.
    QTest::newRow("the code") << "Y" << production::kShipped << true;
    QTest::newRow("lower case") << "y" << production::kShipped << true;
    QTest::newRow("trailing blanks, as char(2) pads") << "y " << production::kShipped << true;
    QTest::newRow("a leading blank counts") << " Y" << production::kShipped << false;
    QTest::newRow("a trailing tab counts") << "Y\t" << production::kShipped << false;
    QTest::newRow("another code") << "N" << production::kShipped << false;
    // An empty value, the form a NULL column takes, matches no code, and neither do blanks alone.
    QTest::newRow("empty, as NULL reads") << "" << production::kShipped << false;
    QTest::newRow("blanks only") << "  " << production::kInspected << false;
    QTest::newRow("the code twice") << "MM" << production::kMerged << false;
    QTest::newRow("merged in lower case with blanks") << "m  " << production::kMerged << true;
}

void StatusCodeTest::readsAsTheServerCompares()
{
    QFETCH(QString, value);
    QFETCH(QString, code);
    QFETCH(bool, is);
    // statusIs takes the code as a C string, and the Latin-1 temporary lives until the comparison
    // ends.
    QCOMPARE(statusIs(value, code.toLatin1().constData()), is);
}

QTEST_GUILESS_MAIN(StatusCodeTest)
#include "status_code_test.moc"
