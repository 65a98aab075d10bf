/*
 * Prints each field of the site configuration file as a "name: value" line, reading every field
 * separately through ReadSiteConfigFileField and masking the password unless it is revealed.
 */
#include "show_command.h"
#include "exit_codes.h"
#include "site_values.h"

#include "config/site_config.h"

int RunShowCommand(const QString &filePath, bool revealPassword, QTextStream &out,
                   QTextStream &err)
{
    // Lines are collected first, so a field that cannot be read leaves out empty and only the
    // error reaches err.
    QStringList lines;
    for (int field = 1; field <= kSiteLastField; ++field) {
        const SiteField read = ReadSiteConfigFileField(filePath, field);
        if (!read.ok) {
            err << "station-config: " << read.error << Qt::endl;
            return kExitFileUnusable;
        }
        QString shown = read.value;
        // A fixed mask, so that not even the password's length shows; an empty one stays empty.
        if (field == kPasswordField && !revealPassword && !shown.isEmpty())
            shown = QStringLiteral("********");
        lines << kSiteValueNames.at(field - 1) + QStringLiteral(": ") + shown;
    }
    for (const QString &line : lines)
        out << line << Qt::endl;
    return kExitDone;
}
