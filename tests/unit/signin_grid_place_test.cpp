/*
 * Tests workerGridPlace, which maps a 1-based worker number k to a row and key column. Every row
 * of the table fits row = (k-1) mod 5 + 1 and keyCol = 1 + 2 * floor((k-1) / 5); for example, k =
 * 21 gives row 1 and keyCol 1 + 2*4 = 9.
 */
#include "signin/worker_grid_place.h"

#include <QTest>

// The grid fills five rows down a column pair before it moves on; a page is four pairs.
class SigninGridPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void placesDownThenAcross_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("keyCol");

        QTest::newRow("first") << 1 << 1 << 1;
        QTest::newRow("last of the first pair") << 5 << 5 << 1;
        QTest::newRow("first of the second pair") << 6 << 1 << 3;
        QTest::newRow("last of page one") << 20 << 5 << 7;
        QTest::newRow("first of page two") << 21 << 1 << 9;
        // 40 is eight column pairs of five, two whole pages; its key column is 1 + 2*7 = 15.
        QTest::newRow("fortieth, the last the grid holds") << 40 << 5 << 15;
    }

    void placesDownThenAcross()
    {
        QFETCH(int, k);
        QFETCH(int, row);
        QFETCH(int, keyCol);
        const GridPlace place = workerGridPlace(k);
        QCOMPARE(place.row, row);
        QCOMPARE(place.keyCol, keyCol);
    }
};

QTEST_APPLESS_MAIN(SigninGridPlaceTest)
#include "signin_grid_place_test.moc"
