#include "config/site_config.h"
#include "config/delimited_fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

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

QString readError(const QFile &file)
{
    return QStringLiteral("Cannot read the site configuration file %1: %2")
        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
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
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = readError(file);
        return result;
    }
    // Single-byte reading: each byte is one character, so the bytes of a two-byte Korean
    // character arrive as two codes above 127 that the unscrambling drops.
    const QString content = QString::fromLatin1(file.readAll());
    if (file.error() != QFileDevice::NoError) {
        result.error = readError(file);
        return result;
    }
    result.ok = true;
    result.value = cutField(DecodeSiteText(JoinDelimitedFields(content)), n);
    return result;
}
