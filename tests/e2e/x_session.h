#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The X display named by DISPLAY, driven as a person would: the pointer moved and clicked,
// keys pressed, through the X test extension (xdotool); pictures of the whole screen
// (ImageMagick's import). Each action returns "" or why it failed.
class XSession {
public:
    QString click(QPoint at);
    QString doubleClick(QPoint at);
    // Types text as a keyboard (or a barcode scanner) does, key by key.
    QString type(const QString &text);
    // One key by its X name ("Return").
    QString key(const QString &name);

    // The rectangle of the visible window with exactly this title, once there is one within
    // timeoutMillis; no value when none came.
    std::optional<QRect> waitForWindow(const QString &title, int timeoutMillis);
    // True when no visible window has this title any more within timeoutMillis.
    bool waitForNoWindow(const QString &title, int timeoutMillis);

    QString screenshot(const QString &file);
    // The size of the display's screen in pixels; an empty size when it cannot be asked.
    QSize screenSize();

private:
    QString xdotool(const QStringList &args, QString *out = nullptr);
    std::optional<QRect> findWindow(const QString &title);
};
