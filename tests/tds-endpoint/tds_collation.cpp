/*
 * Maps a collation name to the name, the TDS collation bytes and the iconv code page that the
 * endpoint announces and that varchar text is encoded with.
 */
#include "tds_collation.h"

#include <iconv.h>

namespace {

// LCID in the low 20 bits, then ignore-case, (not) ignore-accent, ignore-width, ignore-kana:
// the flags of a _CI_AS collation; sort id 0 (a Windows collation).
QByteArray collationBytes(quint32 lcid)
{
    // 0x00D00000 sets bits 20, 22 and 23 (ignore-case, ignore-width, ignore-kana). 0x0412 gives
    // 0x00D00412, which is sent low byte first as 12 04 D0 00, followed by the sort id 00.
    const quint32 info = lcid | 0x00D00000u;
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((info >> (8 * i)) & 0xFF));
    b.append('\0');
    return b;
}

} // namespace

Collation collationNamed(const QString &which)
{
    if (which == QLatin1String("korean"))
        return {QStringLiteral("Korean_Wansung_CI_AS"), collationBytes(0x0412), "CP949"};
    if (which == QLatin1String("latin1"))
        return {QStringLiteral("Latin1_General_CI_AS"), collationBytes(0x0409), "CP1252"};
    return {};
}

QByteArray encodeInCodePage(const Collation &collation, const QString &text)
{
    QByteArray out;
    // When iconv cannot open the code page, the text is sent as Latin-1.
    iconv_t cd = iconv_open(collation.codePage.constData(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text.toLatin1();
    // Each UTF-16 code unit is converted on its own, so a failed unit costs one '?', and the
    // conversion state is reset before the next unit.
    for (const QChar c : text) {
        char16_t unit = c.unicode();
        char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        char buffer[8];
        char *inPtr = in;
        size_t inLeft = 2;
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            out.append('?');
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
    }
    iconv_close(cd);
    return out;
}
