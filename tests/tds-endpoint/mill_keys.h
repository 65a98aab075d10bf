#pragma once

#include <QString>
#include <QStringList>

// The seek key of a production table at the mill: the leading columns of the index its rows are
// found by. A statement that names all or the first of them with a value touches only the rows
// under those values, as an index seek does; one that does not scans the whole table. Empty
// for a table the endpoint does not know: every statement on it scans.
QStringList seekKeyOf(const QString &table);
