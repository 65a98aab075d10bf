#pragma once

#include <QColor>
#include <QWidget>

// The kiosk's full-screen window: a plain dark ground that takes the whole screen, so nothing of
// the desktop shows or takes a touch, with the station's window centred on it.
class ScreenHost : public QWidget {
public:
    // Takes the station's window; its title becomes the host's. With a viewFactor below 1 the
    // window is shown through a view scaled by it (screens smaller than the design); else it
    // is the host's child as it is.
    ScreenHost(QWidget &station, qreal viewFactor);

    // The margins' plain dark: not black, so that a picture of the screen tells the station's
    // margins from an empty desktop.
    static QColor ground() { return QColor(24, 26, 30); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Closing the host (the desktop's close) closes the station's window, which ends the program.
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget &station_;
    // What is centred on the host: the view, or the station's window itself.
    QWidget *centred_ = nullptr;
};
