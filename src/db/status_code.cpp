/*
 * Compares rtrimBlanks of a value to a code, ignoring letter case.
 */
#include "db/status_code.h"

#include "lookup/blank_trim.h"

bool statusIs(const QString &value, const char *code)
{
    return rtrimBlanks(value).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}
