#pragma once

#include <QString>

// Whether a status column holds the code (production::kShipped, kInspected, kMerged), read as the
// mill's server compares it in the station's statements: its collation ignores case and SQL
// Server ignores trailing blanks, so 'm' and 'M ' are "M" there. Leading blanks count, as they do
// on the server. The panels decide with this what the statements then test, so the two agree.
bool statusIs(const QString &value, const char *code);
