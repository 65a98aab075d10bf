/*
 * Turns scenario text into the keys a keyboard would send: printable ASCII and CR get a Qt key
 * code of their own, and every other character travels only as text.
 */
#include "support/scenario_keys.h"

TypedKey typedKey(const QString &character)
{
    if (character.size() == 1) {
        const char16_t c = character.at(0).unicode();
        // CR is Enter; LF is not, so "\n" falls through to Key_unknown.
        if (c == u'\r')
            return {Qt::Key_Return, character};
        // Qt's codes of the printable ASCII keys are the characters themselves, letters upper-case.
        if (c >= 0x20 && c < 0x7f)
            return {static_cast<Qt::Key>(QChar(c).toUpper().unicode()), character};
    }
    return {Qt::Key_unknown, character};
}

QList<TypedKey> typedKeys(const QString &text)
{
    QList<TypedKey> keys;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by any unit counts as a pair, so an emoji of two UTF-16 units
        // is one key, while a high surrogate at the very end stands alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        keys.append(typedKey(text.mid(i, length)));
        // Skips the second unit of a pair, since the loop adds one more.
        i += length - 1;
    }
    return keys;
}
