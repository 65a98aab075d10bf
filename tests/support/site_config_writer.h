#pragma once

#include <QString>

// The four settings of the site configuration file. The defaults point the station at the
// embedded database "station.db" in its system folder.
struct SiteSettings {
    QString server = QStringLiteral("sqlite");
    QString user;
    QString password;
    QString database = QStringLiteral("station.db");
};

// Writes the scrambled file into the folder and reads every field back through the station's
// own reader; false with *error when a value does not fit or does not read back as written.
bool writeSiteConfig(const QString &systemFolder, const SiteSettings &settings, QString *error);
