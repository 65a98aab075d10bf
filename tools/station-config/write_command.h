#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// `station-config write FILE SERVER USER PASSWORD DATABASE`: writes FILE so that the station
// reads back exactly these values, or refuses and leaves FILE as it was. Returns the exit code.
int RunWriteCommand(const QString &filePath, const QStringList &values, QTextStream &out,
                    QTextStream &err);
