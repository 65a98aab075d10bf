#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures of the keys, buttons, legends and messages, drawn by our own code from a table.
enum class FaceStyle {
    Key,        // touch-keypad key: one large legend
    Button,     // action button: Korean over Vietnamese or English
    Legend,     // roll-card legend: Korean over Vietnamese
    LegendRed,  // the same in red
    Defect,     // defect key: Vietnamese large in magenta, Korean small in blue, khaki ground
    ArrowLeft,
    ArrowRight,
    Backspace,
    MismatchMessage,     // a sentence beside a red not-equal sign: two rolls that do not go together
    MissingRollMessage,  // a sentence beside a barcode on amber: a roll number is missing
    Background, // plain backgrounds (main area, home picture)
};

struct Face {
    QString top;     // Korean line (or the single legend)
    QString bottom;  // Vietnamese or English line
    QSize size;
    FaceStyle style;
};

// The face drawn on the control with this objectName; an empty face for a control without one.
Face faceFor(const QString &controlName);

// At the application's device pixel ratio: face.size in the window's pixels, sharp on the screen.
QPixmap drawFace(const Face &face);

// Fonts with Korean and Vietnamese glyphs, in order of preference.
QString stationFontFamily();
