#pragma once

#include "db/bounded_file_read.h"

#include <QString>

// The most a site configuration file can hold: one line of five fields, each field at most
// 255 characters as the reader keeps them, two bytes to a Korean character, with its line end.
// A larger file is no site configuration.
inline constexpr qsizetype kSiteFileMaxBytes = 4096;

using SiteFileBytes = FileBytes;

// The bytes of the site configuration file. Only a regular file (a link to one is followed) of
// at most kSiteFileMaxBytes is read; a FIFO, a device, a folder or a larger file gives an error
// at once, without waiting for a writer or reading on.
SiteFileBytes ReadSiteFileBytes(const QString &path);
