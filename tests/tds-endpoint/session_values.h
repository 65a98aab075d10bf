#pragma once

#include <QString>

// The session's values that the store cannot know, written into the statement as numbers:
// @@ROWCOUNT (the rows of the session's previous statement), @@OPTIONS and @@TRANCOUNT.
struct SessionValues {
    qint64 rowCount = 0;
    qint64 options = 0;
    int transactionCount = 0;
};
QString withSessionValues(const QString &sql, const SessionValues &values);
