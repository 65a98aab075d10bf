#pragma once

#include <QString>
#include <QtGlobal>

// Which entry box the touch keypad types into: a target (the values of input_targets.h, "" for
// none) and, for the box arrays, the element. The boxes point the keypad at themselves when they
// get the focus; losing it changes nothing, and no key changes it.
struct KeypadTarget {
    QString InputTarget;
    qint16 InputIndex = 0;

    // A box of its own: the index stays what the last array box left.
    void pointAt(const char *target) { InputTarget = QLatin1String(target); }
    // Element index of a box array.
    void pointAt(const char *target, int index)
    {
        InputTarget = QLatin1String(target);
        InputIndex = static_cast<qint16>(index);
    }
    // Keys type nowhere until a box gets the focus again; the index stays.
    void clear() { InputTarget.clear(); }

    bool is(const char *target) const { return InputTarget == QLatin1String(target); }
    // The element among `size` boxes; -1 when the index names none of them.
    int indexAmong(int size) const { return InputIndex >= 0 && InputIndex < size ? InputIndex : -1; }
};
