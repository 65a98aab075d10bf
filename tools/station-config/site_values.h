#pragma once

#include <QString>
#include <QStringList>

// The four settings of a site configuration file, in file order (fields 1 to 4).
inline const QStringList kSiteValueNames = {
    QStringLiteral("server"), QStringLiteral("user"), QStringLiteral("password"),
    QStringLiteral("database")};
inline constexpr int kPasswordField = 3;
