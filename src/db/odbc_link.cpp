#include "db/odbc_link.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <cstring>

#include <sql.h>
#include <sqlext.h>

bool odbcLinkDead(const QSqlDatabase &database)
{
    const QSqlDriver *driver = database.driver();
    if (!driver)
        return false;
    // Qt's ODBC driver hands out its connection handle (SQLHDBC) this way.
    const QVariant handle = driver->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHDBC))
        return false;
    SQLHDBC hdbc = *static_cast<const SQLHDBC *>(handle.constData());
    if (!hdbc)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN r = SQLGetConnectAttr(hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return SQL_SUCCEEDED(r) && dead == SQL_CD_TRUE;
}

bool odbcTimedOut(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    // Qt's ODBC result hands out its statement handle (SQLHSTMT) this way.
    const QVariant handle = result ? result->handle() : QVariant();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHSTMT))
        return false;
    SQLHSTMT hstmt = *static_cast<const SQLHSTMT *>(handle.constData());
    if (!hstmt)
        return false;
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1;; ++i) {
        const SQLRETURN r = SQLGetDiagRec(SQL_HANDLE_STMT, hstmt, i, state, &native, nullptr, 0, &length);
        if (!SQL_SUCCEEDED(r))
            return false;
        // The ODBC 2 name of the same state, which the driver reports to Qt.
        if (std::memcmp(state, "HYT00", 5) == 0 || std::memcmp(state, "S1T00", 5) == 0)
            return true;
    }
}
