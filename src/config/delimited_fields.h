#pragma once

#include <QString>

// The longest field the delimited reading keeps; the rest of a longer field is cut off.
inline constexpr qsizetype kDelimitedFieldMaxLength = 255;

// Reads content as a sequence of delimited fields and joins them with ",". A field ends at a
// comma or a line end (CR LF, LF or CR); a field that begins with a double quote runs to the
// closing quote, without the quotes, and whatever follows that quote up to the next delimiter
// is skipped. Each field is cut to its first 255 characters and trimmed of blanks.
QString JoinDelimitedFields(const QString &content);
