#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

using OdbcKeyValues = QList<QPair<QString, QString>>;

// ini with `values` set in the first section named `section` (names of sections and keys
// compared without regard to case, as unixODBC does): a key already there gets its new value
// in place, a missing one is added at the end of the section (above comments that end it, which
// rather head the next section), and the section is appended when there is none. A key set
// twice in the section, or again in a later section of the same name, loses those repeats, so
// the file ends with one value per key. Every other line — other sections, other keys,
// comments, blank lines — stays as it was, and a file written with CR LF keeps its line ends.
QByteArray WithIniValues(const QByteArray &ini, const QString &section, const OdbcKeyValues &values);

// The keys and values of the sections named `section` in ini, as unixODBC reads them (names
// compared without regard to case, blanks around keys and values dropped): the first value of
// each key, in file order. Nothing when no section has that name.
std::optional<OdbcKeyValues> IniSectionValues(const QByteArray &ini, const QString &section);
