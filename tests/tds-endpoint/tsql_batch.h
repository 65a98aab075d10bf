#pragma once

#include <QString>
#include <QStringList>

// A batch as SQL Server reads it: statements one after another, with or without semicolons
// between them ("SET NOCOUNT ON UPDATE ..." is two). Each comes back as its own text, in order.
QStringList batchStatements(const QString &batch);
