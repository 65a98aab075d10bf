// Long seeded random sequences of keypad keys, physical keys, typing and clicks on every control
// of every panel, on a database of odd rows. After every step: the station still runs (or ended
// through its own exit), every statement it sent parses, MK_CHECK and MK_DAYMAKE change only
// with a confirmed save or merge, and no keypad key raises the weight total above the roll
// weight. STATION_FUZZ_SEED and STATION_FUZZ_STEPS choose another run; STATION_FUZZ_TRACE prints
// every step and the messages it brought.
#include "app/frmfac.h"
#include "app/station.h"
#include "db/db_connection.h"
#include "db/db_connector.h"
#include "kit/panel3d.h"
#include "kit/text_box.h"
#include "kit/worker_grid.h"
#include "support/database_dump.h"
#include "support/fuzz_run.h"
#include "support/station_harness.h"
#include "text/number_format.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

constexpr int kDefaultSteps = 3000;

const QStringList kWords = {
    "R261210Z00001",
    "r261210z00002",
    "R261210Z00003",
    "R261210Z00004",
    "R'--;김Z00005",
    "R261210Z00006",
    "R261210Z00007",
    "R261210Z00008",
    "R261210Z00009",
    "R261210Z00010",
    "R261210Z0000",
    "7316",
    "0",
    "3",
    "12.5",
    "99999",
    "1e308",
    "-",
    "'",
    "--",
    ";",
    "김",
    " ",
    "2.5",
    "1",
    "0.75",
    "4",
    "10",
    ".",
    "abc",
    "' OR '1'='1",
    "1.23e29",
};

const QStringList kSuccessTexts = {
    QStringLiteral("자료가 저장되었습니다."),
    QStringLiteral("원단 병합되었습니다."),
    QStringLiteral("원단 병합이 취소되었습니다."),
};

const int kKeys[] = {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Space};

}  // namespace

class StationFuzzTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StationHarness> h_;
    QStringList sent_;
    QString fixture_;

    bool startStation()
    {
        h_ = std::make_unique<StationHarness>();
        QString error;
        if (!h_->runSqlFile(fixture_, &error)) {
            qWarning() << error;
            return false;
        }
        h_->setServerClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        h_->setStatementSink([this](const QString &sql) { sent_ << sql; });
        return h_->start(&error) == StationHarness::StartResult::Running;
    }

    // The names of the window's controls a user can reach now, of one kind.
    template <class T> QStringList visibleNamed() const
    {
        QStringList names;
        for (T *w : h_->window()->template findChildren<T *>()) {
            if (!w->objectName().isEmpty() && w->isVisible() && w->isEnabled())
                names << w->objectName();
        }
        return names;
    }

    // One random action; returns what it did, for the report of a failing step.
    QString step(QRandomGenerator &random)
    {
        if (h_->messages().queuedAnswers() == 0)
            h_->messages().queueAnswer(random.bounded(2) ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No);
        int kind = random.bounded(100);
        if (kind >= 45 && kind < 85 && visibleNamed<TextBox>().isEmpty())
            kind = 0;  // no box to type into: a touch instead
        if (kind < 8) {  // a roll as an inspector opens it: station, name, number and Enter
            const QString station = QStringLiteral("BTN_S(%1)").arg(1 + random.bounded(4));
            const int row = 1 + random.bounded(4);
            const QString roll = kWords[random.bounded(10)];
            h_->invoke(station);
            h_->clickCell(QStringLiteral("SS2"), 2, row);
            h_->type(QStringLiteral("TxtBarcode"), roll);
            if (h_->running())
                h_->pressKey(QStringLiteral("TxtBarcode"), Qt::Key_Return);
            // and often on into a panel of the card, with a first value or partner
            const QString next = QStringList{"CMDPoor_SUB1", "CMDPoor_SUB2", "BtnFAB_MERGE", ""}[random.bounded(4)];
            if (!next.isEmpty() && h_->running() && h_->click(next).isEmpty()) {
                const QString value = kWords[random.bounded(kWords.size())];
                if (next == QLatin1String("BtnFAB_MERGE")) {
                    h_->type(QStringLiteral("TXTMEG_BARCODE(1)"), value);
                    if (h_->running())
                        h_->pressKey(QStringLiteral("TXTMEG_BARCODE(1)"), Qt::Key_Return);
                } else {
                    const QString box = next.endsWith(u'1') ? QStringLiteral("txtPoor_SUB1(%1)")
                                                            : QStringLiteral("txtPoor_SUB2(%1)");
                    h_->type(box.arg(random.bounded(13)), value);
                }
            }
            return QStringLiteral("open %1, name %2, roll %3, then %4").arg(station).arg(row).arg(roll, next);
        }
        if (kind < 14) {  // a write as an inspector confirms it, whatever the boxes hold
            QStringList writes;
            for (const char *name : {"SPPoor_SUB1_SAVE", "SPPoor_SUB2_SAVE", "CmdMer_OK1", "CMD_DEL"}) {
                const QWidget *control = h_->control(QLatin1String(name));
                if (control && control->isVisible() && control->isEnabled())
                    writes << QLatin1String(name);
            }
            if (!writes.isEmpty()) {
                const QString name = writes[random.bounded(writes.size())];
                h_->messages().queueAnswer(MessageBoxes::Answer::Yes);
                h_->click(name);
                return QStringLiteral("confirm ") + name;
            }
        }
        if (kind < 45) {  // a touch on a button, a label or a panel
            QStringList names = visibleNamed<QAbstractButton>() + visibleNamed<QLabel>();
            // The keypad's forty keys would drown the rest: half the touches go to the others.
            if (random.bounded(2)) {
                names.removeIf([](const QString &n) {
                    return n.startsWith(QLatin1String("BTN_NUM")) || n.startsWith(QLatin1String("BTN_STR"));
                });
            }
            if (names.isEmpty())
                return QStringLiteral("nothing to click");
            const QString name = names[random.bounded(names.size())];
            h_->click(name);
            return QStringLiteral("click ") + name;
        }
        if (kind < 70) {  // typing on the physical keyboard
            const QStringList boxes = visibleNamed<TextBox>();
            if (boxes.isEmpty())
                return QStringLiteral("no box");
            const QString box = boxes[random.bounded(boxes.size())];
            const QString text = kWords[random.bounded(kWords.size())];
            h_->type(box, text);
            if (random.bounded(2) && h_->running())  // as the scanner ends a number
                h_->pressKey(box, Qt::Key_Return);
            return QStringLiteral("type %1 \"%2\" (and maybe Enter)").arg(box, text);
        }
        if (kind < 85) {  // a physical key
            const QStringList boxes = visibleNamed<TextBox>();
            if (boxes.isEmpty())
                return QStringLiteral("no box");
            const QString box = boxes[random.bounded(boxes.size())];
            const int key = kKeys[random.bounded(int(std::size(kKeys)))];
            h_->pressKey(box, key);
            return QStringLiteral("key %1 %2").arg(box).arg(key);
        }
        if (kind < 95) {  // a name in the grid
            // The names stand in column 2 (and further columns on a full page); others are empty.
            const int col = random.bounded(4) ? 2 : 1 + random.bounded(6);
            const int row = 1 + random.bounded(5);
            h_->clickCell(QStringLiteral("SS2"), col, row);
            return QStringLiteral("cell %1 %2").arg(col).arg(row);
        }
        const int ticks = random.bounded(2) ? 1 : 121;  // now and then a minute without keys
        h_->tick(ticks);
        return QStringLiteral("tick %1").arg(ticks);
    }

    // Statements sent during the step that SQLite cannot parse, with its reason.
    QStringList unparsedStatements()
    {
        QStringList bad;
        h_->station()->connector().Connection()->onLink([this, &bad](DbLink &link) {
            for (const QString &sql : std::as_const(sent_)) {
                QSqlQuery query(link.database());
                if (!query.prepare(link.adapt(sql)))
                    bad << sql + QStringLiteral(" -- ") + query.lastError().text();
            }
        });
        sent_.clear();
        return bad;
    }

private slots:
    void initTestCase()
    {
        fixture_ =
            qEnvironmentVariable("STATION_SOURCE_DIR") + QStringLiteral("/tests/scenarios/fixtures/odd_rows.sql");
    }

    void randomStepsKeepTheStationAndTheDataWhole()
    {
        const auto [seed, steps] = fuzzRun(kDefaultSteps);
        QRandomGenerator random(seed);
        QVERIFY(startStation());
        const QStringList watched = {QStringLiteral("MK_CHECK"), QStringLiteral("MK_DAYMAKE")};
        QString data = databaseDump(h_->databasePath(), watched);
        int saves = 0;
        int onCard = 0;
        int restarts = 0;
        for (int i = 0; i < steps; ++i) {
            const QString totalBefore = h_->window()->ui.LBDPoor[12]->text();
            const QString did = step(random);
            const QString where = QStringLiteral("seed %1, step %2: %3").arg(seed).arg(i).arg(did);
            const bool trace = fuzzTrace();
            if (trace)
                qInfo() << where;

            QStringList shown;
            while (const RecordedMessage *m = h_->messages().takeNext())
                shown << m->text;
            h_->messages().takeFailures();
            if (trace)
                qInfo() << shown;

            const QStringList bad = unparsedStatements();
            QVERIFY2(bad.isEmpty(), qPrintable(where + "\n" + bad.join(u'\n')));

            const QString now = databaseDump(h_->databasePath(), watched);
            if (now != data) {
                const bool confirmed = std::any_of(shown.cbegin(), shown.cend(), [](const QString &text) {
                    return std::any_of(kSuccessTexts.cbegin(), kSuccessTexts.cend(),
                                       [&](const QString &s) { return text.startsWith(s); });
                });
                QVERIFY2(confirmed, qPrintable(where + "\nchanged without a confirmed write:\n" + shown.join(u'\n')));
                ++saves;
                data = now;
            }

            const Frmfac &w = *h_->window();
            if (h_->ended()) {  // the exit code was typed, or the window closed: a new start
                h_->stop();
                QVERIFY(startStation());
                data = databaseDump(h_->databasePath(), watched);
                ++restarts;
                continue;
            }
            QVERIFY2(h_->running(), qPrintable(where));

            onCard += w.ui.SPPoor->isVisible();
            // A total the keypad raised stays within the roll weight shown on the card. (Opening
            // the panel shows what is stored, and a physical keyboard types past the keypad's check.)
            const QString total = w.ui.LBDPoor[12]->text();
            const bool keypadKey = did.startsWith(QLatin1String("click BTN_NUM"))
                                   || did.startsWith(QLatin1String("click BTN_STR"));
            if (w.ui.SPPoor_SUB2->isVisible() && total != totalBefore && keypadKey) {
                const double weight = numberFromText(total).value_or(0);
                const double roll = numberFromText(w.ui.LBDPoor[8]->text()).value_or(0);
                // Stored weights may already stand above it: a key then never raises the total.
                const double before = numberFromText(totalBefore).value_or(0);
                QVERIFY2(weight <= roll || weight <= before,
                         qPrintable(where + ": total " + total + " above " + w.ui.LBDPoor[8]->text()));
            }
        }
        qInfo("seed %u: %d steps, %d with a roll card open, %d confirmed writes, %d new starts", seed, steps, onCard,
              saves, restarts);
    }
};

QTEST_MAIN(StationFuzzTest)
#include "station_fuzz_test.moc"
