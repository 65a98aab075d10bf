#pragma once

#include <QString>

class QTextStream;

// The embedded database of `rolls` generated rolls, made by station-demo-db (found beside this
// program) on first use and kept in the cache folder for later runs. Its path, or "" with *error.
QString cachedDatabase(const QString &cacheFolder, int rolls, QTextStream &log, QString *error);
