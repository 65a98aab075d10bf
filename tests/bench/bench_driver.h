#pragma once

#include "app/frmfac.h"
#include "support/station_harness.h"

#include <QString>
#include <QStringList>

class TextBox;
class QWidget;

// What a user's hands and the screen do to the headless window.
void settle();
// Paints what changed, as the next frame would: the window's backing store is brought up to
// date now instead of at the platform's next update, so that every run pays for its own frame
// and none for another's.
void paintFrame(QWidget *window);
void press(QWidget *control);
// What a barcode scanner does: the characters, then Enter.
void scan(TextBox *box, const QString &number);

// A headless station on a bench database of `rolls` generated rolls, with the server clock on
// the day the generated rolls were registered, signed in at station 1, and the rolls the
// operations use chosen. Counts the statements the station hands to its connection. Over the
// wire, the test TDS endpoint serves the file (with the latency TDS_ENDPOINT_LATENCY_MS names)
// and counts the requests it receives.
class BenchStation {
public:
    BenchStation(const QString &file, int rolls, bool overWire = false)
        : file_(file), rolls_(rolls), overWire_(overWire)
    {
    }

    // "" or why the station could not be started or signed in.
    QString start();

    Controls &ui() const { return harness_.window()->ui; }
    Frmfac &window() const { return *harness_.window(); }
    MessageRecorder &messages() { return harness_.messages(); }
    int statements() const { return statements_; }
    bool overWire() const { return overWire_; }
    // Over the wire: the requests the station's own connection has sent so far, as the endpoint
    // counted them (the clock's login of its own is not counted: nothing waits for it); -1 on
    // the embedded database.
    int roundTrips();
    // Over the wire: the requests from the end of the login to the start-up's first shown screen.
    int startupRoundTrips() const { return startupTrips_; }
    int messageCount() { return static_cast<int>(harness_.messages().messages().size()); }
    QString lastTitle();

    // A found roll, a roll of its worksheet to merge it with, and the numbers the lookups scan
    // in turn: found, not found, shipped, the other found roll, not found, shipped.
    QString cardRoll() const { return cardRoll_; }
    QString partnerRoll() const { return partnerRoll_; }
    const QStringList &lookupNumbers() const { return lookupNumbers_; }

    void pressStation();
    void pressInspector();
    QString signIn();
    // Signs in again when a save has returned to the inspector panel, and shows the card of the
    // found roll.
    QString showCard();
    // Shows the card and opens the merge panel over it.
    QString openMergePanel();
    // Scans the found roll and its partner into the merge boxes; the pair is then ready to merge.
    QString lookUpPair();

private:
    QString chooseRolls();

    QString file_;
    int rolls_;
    bool overWire_;
    int startupTrips_ = -1;
    StationHarness harness_;
    int statements_ = 0;
    QString inspector_;
    QString cardRoll_;
    QString partnerRoll_;
    QStringList lookupNumbers_;
};
