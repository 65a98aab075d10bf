// Seeded random sessions on the merge panel of two stations sharing one embedded database, with
// registrations and another program shipping rolls in between. After every step the joined pairs
// are checked, on data that starts with whole pairs, a pair whose partner is shipped or missing,
// shipped rolls and added weights that are no number:
// - no shipped roll changes its CHK_STATUS, ADD_KG or NOTE;
// - a pair the step joined or separated is whole: an "M" roll names a base that names it back and
//   carries its net weight as ADD_KG; a separated pair has neither NOTE, the base ADD_KG 0 and the
//   merged roll inspected again;
// - no roll is joined that no lookup of that station accepted (found, not shipped, not merged).
// STATION_FUZZ_SEED and STATION_FUZZ_STEPS choose another run; STATION_FUZZ_TRACE prints each step.
#include "app/frmfac.h"
#include "support/fuzz_run.h"
#include "support/station_harness.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

constexpr int kDefaultSteps = 1500;

// What the boxes may be given: rolls of every kind in merge_rolls.sql, typed as a scanner or an
// inspector would (lower case, trailing blanks), and numbers that name nothing.
const QStringList kRolls = {
    "R261210M00001",
    "R261210M00002",
    "R261210M00003",
    "R261210M00004",
    "R261210M00005",
    "R261210M00006",
    "R261210M00007",
    "R261210M00008",
    "R261210M00009",
    "R261210M00010",
    "R261210M00011",
    "R261210M00012",
    "R261210M00013",
    "R261210M00014",
    "R261210M00015",
    "R261210M00016",
    "R261210M00017",
    "R261210M00018",
    "r261210m00001",
    "R261210M00002 ",
    "S1",
    "S2",
    "O'NEIL",
    "R261210Z00000",
};

struct RollState {
    QString shipped, status, addKg, note, net;
};
using Rolls = QMap<QString, RollState>;

QString rollKey(const QString &text)
{
    return text.trimmed().toUpper();
}

bool sameNumber(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.trimmed().isEmpty() ? 0 : b.toDouble(&okB);
    return okA && (okB || b.trimmed().isEmpty()) && std::abs(x - y) < 0.005;
}

}  // namespace

class MergePairsFuzzTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StationHarness> stations_[2];
    QStringList sent_[2];
    // Rolls each station's lookups accepted for a merge, as the statements name them.
    QSet<QString> accepted_[2];
    QString databasePath_;

    Rolls readRolls() const
    {
        Rolls rolls;
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("merge-fuzz"));
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT ROLL_NUM, IFNULL(CHULHA_STATUS, ''), IFNULL(CHK_STATUS, ''), "
                                  "IFNULL(ADD_KG, ''), IFNULL(NOTE, ''), IFNULL(WEIGHT - BAD_KG, '') FROM MK_DAYMAKE"));
        while (query.next()) {
            rolls.insert(rollKey(query.value(0).toString()),
                         {query.value(1).toString(), query.value(2).toString(), query.value(3).toString(),
                          query.value(4).toString(), query.value(5).toString()});
        }
        return rolls;
    }

    // The roll numbers of the merge lookups a station sent since the last call, and which of
    // them its panel then accepted: a lookup answered by no refusal message.
    void noteLookups(int s, const QStringList &shown)
    {
        static const QRegularExpression lookedUp(QStringLiteral("WHERE A\\.ROLL_NUM = '((?:[^']|'')*)' $"));
        const bool refused = std::any_of(shown.cbegin(), shown.cend(), [](const QString &text) {
            return text.startsWith(QStringLiteral("이미")) || text.startsWith(QStringLiteral("단번을"))
                   || text.startsWith(QStringLiteral("동일한"));
        });
        for (const QString &sql : std::as_const(sent_[s])) {
            if (!sql.startsWith(QLatin1String("SELECT F.SNAME")))
                continue;
            const QRegularExpressionMatch m = lookedUp.match(sql);
            // A single lookup with no refusal was accepted; with a refusal, nothing of the step was.
            if (m.hasMatch() && !refused)
                accepted_[s].insert(rollKey(m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"))));
        }
        sent_[s].clear();
    }

    bool start(int s, const QString &fixture, QString *error)
    {
        stations_[s] = std::make_unique<StationHarness>();
        StationHarness &h = *stations_[s];
        if (s == 0) {
            if (!h.runSqlFile(fixture, error))
                return false;
            databasePath_ = h.databasePath();
        } else if (!QFile::remove(h.databasePath()) || !QFile::link(databasePath_, h.databasePath())) {
            // The second station's own database is the first one's file (a path that would not
            // fit the site configuration's field).
            *error = QStringLiteral("cannot share the database");
            return false;
        }
        h.setServerClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        h.setStatementSink([this, s](const QString &sql) { sent_[s] << sql; });
        if (h.start(error) != StationHarness::StartResult::Running)
            return false;
        // Side by side, so that a click meant for one window never lands on the other.
        h.window()->move(s * 1100, 0);
        return true;
    }

    // A card, and the merge panel on it.
    static void openMergePanel(StationHarness &h, const QString &roll)
    {
        h.invoke(QStringLiteral("BTN_S(1)"));
        h.clickCell(QStringLiteral("SS2"), 2, 1);
        h.type(QStringLiteral("TxtBarcode"), roll);
        h.pressKey(QStringLiteral("TxtBarcode"), Qt::Key_Return);
        h.click(QStringLiteral("BtnFAB_MERGE"));
    }

    QString step(QRandomGenerator &random, int s)
    {
        StationHarness &h = *stations_[s];
        // The station in use is the active window, as the one an inspector touches.
        QApplication::setActiveWindow(h.window());
        h.messages().queueAnswer(MessageBoxes::Answer::Yes);
        const QString roll = kRolls[random.bounded(kRolls.size())];
        const int side = random.bounded(2);
        const QString box = QStringLiteral("TXTMEG_BARCODE(%1)").arg(side);
        // Weighted toward the panel's own work; a roll shipped by another program now and then.
        static const int kActionOfDraw[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2,  2,  3,  3,  4,  4,  5,  5,  6, 6,
                                            6, 6, 7, 7, 8, 8, 8, 9, 9, 10, 11, 12, 12, 12, 12, 13, 13, 13};
        switch (kActionOfDraw[random.bounded(int(std::size(kActionOfDraw)))]) {
        case 0:
            openMergePanel(h, roll);
            return QStringLiteral("open the merge panel on %1").arg(roll);
        case 1:
        case 2:  // a scan into a box, over what it holds
            h.click(box);
            h.click(QStringLiteral("BTN_STR(26)"));
            h.type(box, roll);
            h.pressKey(box, Qt::Key_Return);
            return QStringLiteral("scan %1 into %2").arg(roll, box);
        case 3:  // an edit on the keypad, not looked up
            h.click(box);
            if (random.bounded(2))
                h.click(QStringLiteral("BTN_STR(26)"));
            h.click(QStringLiteral("BTN_NUM(%1)").arg(random.bounded(10)));
            return QStringLiteral("keypad edit of %1").arg(box);
        case 4:
            h.click(QStringLiteral("CmdMer_OK(%1)").arg(side));
            return QStringLiteral("look up %1").arg(box);
        case 5:
            h.click(QStringLiteral("CmdMer_Cancel(%1)").arg(side));
            return QStringLiteral("clear side %1").arg(side);
        case 6:
        case 7:
            h.click(QStringLiteral("CmdMer_OK1"));
            return QStringLiteral("merge");
        case 8:
            h.click(QStringLiteral("CMD_DEL"));
            return QStringLiteral("cancel");
        case 9:  // a count registered for a card's roll
            h.invoke(QStringLiteral("BTN_S(1)"));
            h.clickCell(QStringLiteral("SS2"), 2, 1);
            h.type(QStringLiteral("TxtBarcode"), roll);
            h.pressKey(QStringLiteral("TxtBarcode"), Qt::Key_Return);
            h.click(QStringLiteral("CMDPoor_SUB1"));
            h.type(QStringLiteral("txtPoor_SUB1(0)"), QStringLiteral("1"));
            h.messages().queueAnswer(MessageBoxes::Answer::Yes);
            h.click(QStringLiteral("SPPoor_SUB1_SAVE"));
            return QStringLiteral("register %1").arg(roll);
        case 10:
            h.click(QStringLiteral("CmdMer_Cancel1"));
            return QStringLiteral("close the panel");
        case 12: {  // a merge as an inspector makes it: a card, a second roll, the button
            const QString second = kRolls[random.bounded(kRolls.size())];
            openMergePanel(h, roll);
            h.type(QStringLiteral("TXTMEG_BARCODE(1)"), second);
            h.pressKey(QStringLiteral("TXTMEG_BARCODE(1)"), Qt::Key_Return);
            h.click(QStringLiteral("CmdMer_OK1"));
            return QStringLiteral("merge %1 into %2").arg(second, roll);
        }
        case 13:  // a cancel as an inspector makes it: a joined roll's card, the button
            openMergePanel(h, roll);
            h.click(QStringLiteral("CMD_DEL"));
            return QStringLiteral("cancel the merge of %1").arg(roll);
        default: {  // another program ships a roll while the panels show it; rarely, or all would be
            if (random.bounded(10))
                return QStringLiteral("nothing");
            QSqlQuery ship(QSqlDatabase::database(QStringLiteral("merge-fuzz")));
            ship.exec(QStringLiteral("UPDATE MK_DAYMAKE SET CHULHA_STATUS = 'Y' WHERE ROLL_NUM = '%1'")
                          .arg(rollKey(roll).replace(QLatin1Char('\''), QStringLiteral("''"))));
            return QStringLiteral("another program ships %1").arg(roll);
        }
        }
    }

    // What is wrong with the pairs after a step, or "".
    QString brokenPair(const Rolls &before, const Rolls &after, const QSet<QString> &accepted) const
    {
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const QString &roll = it.key();
            const RollState &now = it.value();
            const RollState &was = before.value(roll);
            const bool mergeFieldsChanged = now.addKg != was.addKg || now.note != was.note
                                            || (now.status != was.status && (now.status == "M" || was.status == "M"));
            if (!mergeFieldsChanged)
                continue;
            if (was.shipped == QLatin1String("Y"))
                return roll + QStringLiteral(" is shipped and changed");
            if (!now.note.isEmpty()) {  // joined by this step
                if (!accepted.contains(roll))
                    return roll + QStringLiteral(" joined without an accepted lookup");
                const QString partner = rollKey(now.note);
                if (!after.contains(partner) || rollKey(after[partner].note) != roll)
                    return roll + QStringLiteral(" names ") + partner + QStringLiteral(", which does not name it back");
                const bool merged = now.status == QLatin1String("M");
                const RollState &base = merged ? after[partner] : now;
                const RollState &mergedRoll = merged ? now : after[partner];
                if (base.status == QLatin1String("M") || mergedRoll.status != QLatin1String("M"))
                    return roll + QStringLiteral(" is joined to ") + partner + QStringLiteral(" without one M");
                if (!sameNumber(base.addKg, mergedRoll.net))
                    return roll + QStringLiteral(" pair: ADD_KG %1, net weight %2").arg(base.addKg, mergedRoll.net);
            } else if (!was.note.isEmpty()) {  // separated by this step
                const QString partner = rollKey(was.note);
                if (after.contains(partner) && !after[partner].note.isEmpty())
                    return roll + QStringLiteral(" parted from ") + partner + QStringLiteral(", which still names ")
                           + after[partner].note;
                const bool wasMerged = was.status == QLatin1String("M");
                if (wasMerged ? now.status != QLatin1String("Y") : !sameNumber(QStringLiteral("0"), now.addKg))
                    return roll
                           + QStringLiteral(" parted but left ADD_KG %1, CHK_STATUS %2").arg(now.addKg, now.status);
            }
        }
        return QString();
    }

private slots:
    void randomSessionsKeepPairsWhole()
    {
        const auto [seed, steps] = fuzzRun(kDefaultSteps);
        const QString fixture =
            qEnvironmentVariable("STATION_SOURCE_DIR") + QStringLiteral("/tests/scenarios/fixtures/merge_rolls.sql");
        QString error;
        QVERIFY2(start(0, fixture, &error), qPrintable(error));
        QVERIFY2(start(1, fixture, &error), qPrintable(error));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("merge-fuzz"));
            db.setDatabaseName(databasePath_);
            QVERIFY(db.open());
        }
        QRandomGenerator random(seed);
        Rolls rolls = readRolls();
        int joined = 0;
        int parted = 0;
        for (int i = 0; i < steps; ++i) {
            const int s = random.bounded(2);
            const QString did = step(random, s);
            const QString where =
                QStringLiteral("seed %1, step %2, station %3: %4").arg(seed).arg(i).arg(s + 1).arg(did);
            QStringList shown;
            while (const RecordedMessage *m = stations_[s]->messages().takeNext())
                shown << m->text;
            stations_[s]->messages().takeFailures();
            if (fuzzTrace())
                qInfo() << where << shown;
            noteLookups(s, shown);
            QVERIFY2(stations_[s]->running(), qPrintable(where));

            const Rolls now = readRolls();
            const QString broken = brokenPair(rolls, now, accepted_[s]);
            QVERIFY2(broken.isEmpty(), qPrintable(where + ": " + broken + "\n" + shown.join(u'\n')));
            joined += std::any_of(shown.cbegin(), shown.cend(),
                                  [](const QString &t) { return t.startsWith("원단 병합되었습니다"); });
            parted += std::any_of(shown.cbegin(), shown.cend(),
                                  [](const QString &t) { return t.startsWith("원단 병합이 취소되었습니다"); });
            rolls = now;
        }
        qInfo("seed %u: %d steps, %d merges, %d cancels", seed, steps, joined, parted);
        // A run that never merged nor cancelled would check nothing.
        QVERIFY(joined > 0 && parted > 0);
        for (auto &station : stations_)
            station->stop();
        QSqlDatabase::removeDatabase(QStringLiteral("merge-fuzz"));
    }
};

QTEST_MAIN(MergePairsFuzzTest)
#include "merge_pairs_fuzz_test.moc"
