#pragma once

#include "db/db_query.h"

#include <QStringList>

// For the length of a handler: the reads it is about to make, in the order it makes them, go to
// the server as one batch (DbQuery::ReadAhead), and what it did not take is dropped when the
// handler ends, so nothing read ahead can be taken later for a fresh answer.
class DbReadAhead {
public:
    DbReadAhead(DbQuery *query, const QStringList &selects) : query_(query), sent_(query && query->ReadAhead(selects))
    {
    }
    ~DbReadAhead()
    {
        if (sent_)
            query_->DropReadAhead();
    }
    DbReadAhead(const DbReadAhead &) = delete;
    DbReadAhead &operator=(const DbReadAhead &) = delete;

private:
    DbQuery *query_;
    bool sent_;
};
