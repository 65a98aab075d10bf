#include "config/site_config.h"
#include "config/delimited_fields.h"
#include "config/site_file_bytes.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Field n of the unscrambled text; fields 1 to 4 without their filling blanks.
QString cutField(const QString &plain, int n)
{
    if (n == 0)
        return plain.left(1);
    if (n < 1 || n > kSiteLastField)
        return {};
    QString field = plain.mid(1 + (n - 1) * kSiteValueWidth, kSiteValueWidth);
    while (field.startsWith(u' '))
        field.remove(0, 1);
    while (field.endsWith(u' '))
        field.chop(1);
    return field;
}

// The file as the stations' own code page reads it: a lead byte 0x81-0xFE with its trail byte
// is one Korean character, even when the trail byte alone would be an ASCII letter; every other
// byte is one character. Korean characters are above 126, so the unscrambling drops them whole.
QString readKoreanCodePage(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            const bool trailByte = (trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A)
                                   || (trail >= 0x81 && trail <= 0xFE);
            if (trailByte) {
                text += QChar(0xFFFD);
                ++i;
                continue;
            }
        }
        text += QChar(lead);
    }
    return text;
}

}  // namespace

QString GetSystemFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../etc"));
}

QString siteConfigPath(const QString &systemFolder)
{
    return systemFolder + u'/' + kSiteConfigFileName;
}

SiteField ReadSiteConfigField(const QString &systemFolder, int n)
{
    return ReadSiteConfigFileField(siteConfigPath(systemFolder), n);
}

SiteField ReadSiteConfigFileField(const QString &filePath, int n)
{
    SiteField result;
    const SiteFileBytes bytes = ReadSiteFileBytes(filePath);
    if (!bytes.error.isEmpty()) {
        result.error = QStringLiteral("Cannot read the site configuration file %1: %2")
                           .arg(QDir::toNativeSeparators(filePath), bytes.error);
        return result;
    }
    result.ok = true;
    result.value = cutField(DecodeSiteText(JoinDelimitedFields(readKoreanCodePage(bytes.content))), n);
    return result;
}
