#include "support/site_config_writer.h"

#include "config/site_config.h"

#include <QFile>

namespace {

constexpr int kFieldWidth = 30;

bool writeFile(const QString &path, const QString &content, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write(content.toLatin1());
    file.write("\r\n");
    return true;
}

// The field that reads back differently, or 0 when all four read back as written.
int firstMisreadField(const QString &systemFolder, const QString (&values)[4], QString *seen)
{
    for (int n = 1; n <= 4; ++n) {
        const SiteField field = ReadSiteConfigField(systemFolder, n);
        if (!field.ok || field.value != values[n - 1].trimmed()) {
            *seen = field.ok ? field.value : field.error;
            return n;
        }
    }
    return 0;
}

}  // namespace

bool writeSiteConfig(const QString &systemFolder, const SiteSettings &settings, QString *error)
{
    const QString values[4] = {settings.server, settings.user, settings.password, settings.database};
    QString body;
    for (const QString &value : values) {
        if (value.size() > kFieldWidth) {
            *error = QStringLiteral("\"%1\" is longer than %2 characters").arg(value).arg(kFieldWidth);
            return false;
        }
        for (const QChar c : value) {
            if (c.unicode() < 32 || c.unicode() > 126) {
                *error = QStringLiteral("\"%1\" holds a character the file cannot carry").arg(value);
                return false;
            }
        }
        body += value.leftJustified(kFieldWidth, u' ');
    }

    // The reader trims blanks at the ends of the stored text (and around commas), so a scrambled
    // blank in first place would be lost. Field 0 is read by nobody: another first character is
    // tried until the file reads back intact.
    const QString path = siteConfigPath(systemFolder);
    QString seen;
    int misread = 0;
    for (ushort first = 32; first <= 126; ++first) {
        const QString plain = QChar(first) + body;
        if (!writeFile(path, EncodeSiteText(plain), error))
            return false;
        misread = firstMisreadField(systemFolder, values, &seen);
        if (misread == 0)
            return true;
    }
    *error = QStringLiteral("the site configuration does not read back: field %1 reads \"%2\"").arg(misread).arg(seen);
    return false;
}
