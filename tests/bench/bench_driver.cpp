#include "bench_driver.h"

#include "app/station.h"
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "demo/demo_database.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"
#include "kit/worker_grid.h"
#include "support/tds_endpoint_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// The generated rolls were registered on this work date; with the server clock on it, their
// registrations belong to today and may be opened and saved again.
const QDateTime kServerClock(QDate(2026, 12, 11), QTime(10, 0));

QString generatedRoll(int i)
{
    return QStringLiteral("G%1").arg(i, 12, 10, QLatin1Char('0'));
}

// Reads the bench's database beside the station, to choose rolls that show the normal case.
class Reader {
public:
    explicit Reader(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        db.open();
    }
    ~Reader() { QSqlDatabase::removeDatabase(name_); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Columns of the first row joined by '|'; "" for none.
    QString firstRow(const QString &sql) const
    {
        QString out;
        {
            QSqlQuery query(QSqlDatabase::database(name_, false));
            if (query.exec(sql) && query.next()) {
                QStringList cells;
                for (int i = 0; i < query.record().count(); ++i)
                    cells << query.value(i).toString().trimmed();
                out = cells.join(u'|');
            }
        }
        return out;
    }

private:
    QString name_ = QStringLiteral("station-bench-reader");
};

} // namespace

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void paintFrame(QWidget *window)
{
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &update);
}

void press(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    settle();
}

void scan(TextBox *box, const QString &number)
{
    QTest::keyClicks(box, number);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
}

QString BenchStation::start()
{
    if (overWire_) {
        // The default site configuration then names the endpoint.
        harness_.serveThroughTdsEndpoint(file_);
    } else {
        // The configuration holds 30 characters of database name: the file is reached through a
        // link beside the configuration, named relative to the system folder.
        SiteSettings settings;
        settings.database = QStringLiteral("bench.db");
        if (!QFile::link(file_, QDir(harness_.systemFolder()).filePath(settings.database)))
            return QStringLiteral("cannot link %1 into %2").arg(file_, harness_.systemFolder());
        harness_.setSiteSettings(settings);
    }
    harness_.setServerClock(kServerClock);
    // Measured as installed: a slow statement of a large database must not meet a test's timeout.
    harness_.setLinkTimeouts(LinkTimeouts{});
    QString why;
    if (harness_.start(&why) != StationHarness::StartResult::Running)
        return why.isEmpty() ? QStringLiteral("the station ended at start-up") : why;
    // The login itself is two requests (PRELOGIN and LOGIN7); what follows it before the screen
    // is usable is the start-up's own.
    if (overWire_)
        startupTrips_ = roundTrips() - 2;
    // Replaces the harness's list of statements: a counter costs nothing and does not grow.
    harness_.station()->connector().Connection()->setStatementObserver([this](const QString &) { ++statements_; });
    if (const QString signedIn = signIn(); !signedIn.isEmpty())
        return signedIn;
    return chooseRolls();
}

int BenchStation::roundTrips()
{
    if (!overWire_ || !harness_.endpoint())
        return -1;
    // The station's connection logs in first, at start-up; the clock's own login comes later.
    return harness_.endpoint()->firstConnectionRequests();
}

QString BenchStation::lastTitle()
{
    return messages().messages().empty() ? QString() : messages().messages().back().title;
}

void BenchStation::pressStation()
{
    press(ui().BTN_S[1]);
}

void BenchStation::pressInspector()
{
    ui().SS2->clickCell(2, 1);
    settle();
}

QString BenchStation::signIn()
{
    pressStation();
    pressInspector();
    if (!ui().SPBarcode->isVisible())
        return QStringLiteral("signing in did not show the roll-number panel");
    inspector_ = ui().LBLWORK_CODE->text().trimmed();
    return inspector_.isEmpty() ? QStringLiteral("nobody was signed in") : QString();
}

QString BenchStation::showCard()
{
    if (!ui().SPBarcode->isVisible())
        pressInspector();
    ui().TxtBarcode->setFocus();
    scan(ui().TxtBarcode, cardRoll_);
    if (!ui().SPPoor->isVisible() || ui().LBDPoor[14]->text() != cardRoll_)
        return QStringLiteral("the card of %1 is not shown").arg(cardRoll_);
    return QString();
}

QString BenchStation::openMergePanel()
{
    if (const QString why = showCard(); !why.isEmpty())
        return why;
    press(ui().BtnFAB_MERGE);
    return ui().SPFAB_MERGE->isVisible() ? QString() : QStringLiteral("the merge panel did not open");
}

QString BenchStation::lookUpPair()
{
    Controls &c = ui();
    c.TXTMEG_BARCODE[0]->setFocus();
    scan(c.TXTMEG_BARCODE[0], cardRoll_);
    scan(c.TXTMEG_BARCODE[1], partnerRoll_);
    return c.CmdMer_OK1->isEnabled() ? QString() : QStringLiteral("the pair cannot be merged");
}

// The found roll: a generated one near the middle, registered today by the signed-in inspector;
// and a roll of the same worksheet to merge it with.
QString BenchStation::chooseRolls()
{
    const Reader reader(file_);
    const int middle = rolls_ / 2 + 1;
    const QString checker = QStringLiteral("SELECT CHECKER FROM MK_CHECK WHERE ROLL_NUM = '%1'");
    for (int i = middle; i <= rolls_ && i < middle + 200 && cardRoll_.isEmpty(); ++i) {
        if (reader.firstRow(checker.arg(generatedRoll(i))) == inspector_)
            cardRoll_ = generatedRoll(i);
    }
    if (cardRoll_.isEmpty())
        return QStringLiteral("no generated roll near the middle is registered by %1").arg(inspector_);
    const QString order = QStringLiteral("SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN FROM MK_DAYMAKE "
                                         "WHERE ROLL_NUM = '%1'");
    const QString cardOrder = reader.firstRow(order.arg(cardRoll_));
    const int card = cardRoll_.mid(1).toInt();
    for (int i = card + 1; i <= rolls_ && i < card + 200 && partnerRoll_.isEmpty(); ++i) {
        if (reader.firstRow(order.arg(generatedRoll(i))) == cardOrder)
            partnerRoll_ = generatedRoll(i);
    }
    if (partnerRoll_.isEmpty())
        return QStringLiteral("no roll of the worksheet of %1 to merge it with").arg(cardRoll_);
    // Two found rolls in turn, so that every found lookup changes the card and paints it.
    const QString unknown = generatedRoll(rolls_ + 1);
    const QString shipped = QString::fromLatin1(demo::kShippedRoll);
    lookupNumbers_ = {cardRoll_, unknown, shipped, partnerRoll_, unknown, shipped};
    return QString();
}
