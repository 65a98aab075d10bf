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
// operations use chosen. Counts the statements the station hands to its connection.
class BenchStation {
public:
    BenchStation(const QString &file, int rolls) : file_(file), rolls_(rolls) {}

    // "" or why the station could not be started or signed in.
    QString start();

    Controls &ui() const { return harness_.window()->ui; }
    Frmfac &window() const { return *harness_.window(); }
    MessageRecorder &messages() { return harness_.messages(); }
    int statements() const { return statements_; }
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

private:
    QString chooseRolls();

    QString file_;
    int rolls_;
    StationHarness harness_;
    int statements_ = 0;
    QString inspector_;
    QString cardRoll_;
    QString partnerRoll_;
    QStringList lookupNumbers_;
};
