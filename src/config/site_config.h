#pragma once

#include <QString>
#include <QtGlobal>

// The scrambled site configuration file "AGFDXQ_QQDU.DAT": four settings at fixed positions.
inline const QString kSiteConfigFileName = QStringLiteral("AGFDXQ_QQDU.DAT");
inline const QString kSiteKeyText = QStringLiteral("AGFDXQ_QQDU");

// Layout of the unscrambled text: field 0 is one character at position 1, fields 1 to 4
// (server, user, password, database) follow it, 30 characters each, filled up with blanks.
inline constexpr int kSiteValueWidth = 30;
inline constexpr int kSiteLastField = 4;

// The station's system folder: "etc" beside the folder of the running executable
// (build/etc for a build, etc/ beside bin/ on an installed station). No trailing separator.
QString GetSystemFolder();

QString siteConfigPath(const QString &systemFolder);

struct SiteField {
    bool ok = false;     // false: the file is missing or unreadable
    QString value;       // the field (fields 1 to 4 trimmed)
    QString error;       // what went wrong, for the caller's message
};

// Reads the whole file anew and returns field n (0 to 4); any other n gives "" after reading.
SiteField ReadSiteConfigField(const QString &systemFolder, int n);
// The same for a file given by its own path (the installer's tool checks what it wrote).
SiteField ReadSiteConfigFileField(const QString &filePath, int n);

// Undoes the scrambling; characters outside 32..126 are dropped and draw nothing.
QString DecodeSiteText(const QString &text);
// The writer's counterpart: DecodeSiteText(EncodeSiteText(p)) == p for printable ASCII p.
QString EncodeSiteText(const QString &plain);

qint32 KeyTextHash(const QString &text);
