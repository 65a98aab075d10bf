/*
 * Reads the site file through the bounded regular-file reader, capped at kSiteFileMaxBytes.
 */
#include "config/site_file_bytes.h"

SiteFileBytes ReadSiteFileBytes(const QString &path)
{
    return ReadRegularFile(path, kSiteFileMaxBytes);
}
