/*
 * Compares a status code after dropping trailing spaces, ignoring letter case.
 */
#include "text/status_code.h"

#include "text/blank_trim.h"

bool statusIs(const QString &value, const char *code)
{
    return rtrimBlanks(value).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}
