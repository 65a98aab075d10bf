#pragma once

#include <QList>
#include <QString>
#include <Qt>

// A character of a scenario's text as a keyboard delivers it: printable ASCII and CR (Enter) by
// a key of their own; anything else (Korean, a line feed, an emoji) as the text of a key without
// a key code, as an input method delivers it.
struct TypedKey {
    Qt::Key key = Qt::Key_unknown;
    QString text;
};

TypedKey typedKey(const QString &character);
// The keys of a text in order; a surrogate pair is one character.
QList<TypedKey> typedKeys(const QString &text);
