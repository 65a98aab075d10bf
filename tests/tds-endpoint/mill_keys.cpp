#include "mill_keys.h"

QStringList seekKeyOf(const QString &table)
{
    struct Key {
        const char *table;
        const char *columns;
    };
    // The indexes of the embedded schema, which follow the mill's: every lookup starts from a roll
    // number, the joins from the order and worksheet keys.
    static const Key keys[] = {
        {"MK_DAYMAKE", "ROLL_NUM"},
        {"MK_CHECK", "ROLL_NUM,JOB_DATE,CHECK_DATE"},
        {"MK_DAY_ORDER", "ORDER_DATE,MACH_CODE,ORD_SERL,DAY_GUBUN"},
        {"MK_JSTYLE", "COM_CODE,PO_NO"},
        {"MK_WORKSHEET", "COM_CODE,PO_NO,WS_SERL"},
        {"MK_WS_PATTERN", "COM_CODE,PO_NO,WS_SERL,NAME_NO"},
        {"TSL15", "CODE"},
        {"MK_MACHINE", "MACH_CODE"},
        {"TCFUSER", "TEAM_CODE"},
    };
    for (const Key &key : keys) {
        if (table.compare(QLatin1StringView(key.table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(key.columns).split(QLatin1Char(','));
    }
    return {};
}
