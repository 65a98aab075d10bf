/*
 * Scrambles and unscrambles site text by shifting each printable ASCII character cyclically within
 * 32..126, using a value drawn from SiteRandom. The generator is reset and seeded from KeyTextHash
 * of the key text on each call. Encoding adds the shift and decoding subtracts it, and each draws
 * exactly once per printable character.
 */
#include "config/site_config.h"
#include "config/site_random.h"

#include <cmath>

namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;
constexpr int kPrintableCount = kLastPrintable - kFirstPrintable + 1;  // 95

bool isPrintable(int code)
{
    return code >= kFirstPrintable && code <= kLastPrintable;
}

// Every scrambling starts the sequence afresh, so a character's shift depends only on its
// position among the printable characters.
SiteRandom startedGenerator()
{
    SiteRandom generator;
    generator.reset();
    generator.seed(KeyTextHash(kSiteKeyText));
    return generator;
}

int nextShift(SiteRandom &generator)
{
    // next() is below 1, so the shift lies in 0..94.
    return static_cast<int>(std::floor(generator.next() * kPrintableCount));
}

}  // namespace

QString DecodeSiteText(const QString &text)
{
    SiteRandom generator = startedGenerator();
    QString plain;
    plain.reserve(text.size());
    for (const QChar ch : text) {
        const int stored = ch.unicode();
        if (!isPrintable(stored))
            continue;
        // Wraps within the printable range. For example, stored 40 with shift 20 gives 20, which
        // becomes 115; encoding 115 + 20 = 135 wraps back to 40.
        int code = stored - nextShift(generator);
        if (code < kFirstPrintable)
            code += kPrintableCount;
        plain.append(QChar(code));
    }
    return plain;
}

QString EncodeSiteText(const QString &plain)
{
    SiteRandom generator = startedGenerator();
    QString stored;
    stored.reserve(plain.size());
    for (const QChar ch : plain) {
        const int code = ch.unicode();
        if (!isPrintable(code))
            continue;  // the reader would drop it without drawing, so it cannot be stored
        int shifted = code + nextShift(generator);
        if (shifted > kLastPrintable)
            shifted -= kPrintableCount;
        stored.append(QChar(shifted));
    }
    return stored;
}

qint32 KeyTextHash(const QString &text)
{
    quint32 hash = 0;
    int s = 0;
    int t = 0;
    for (const char byte : text.toLatin1()) {
        const quint32 code = static_cast<unsigned char>(byte);
        hash ^= (code << s) ^ (code << t);
        // The shift amounts cycle through 0..18 and 0..22, which keeps each shifted byte within 32
        // bits.
        s = (s + 7) % 19;
        t = (t + 13) % 23;
    }
    return static_cast<qint32>(hash);
}
