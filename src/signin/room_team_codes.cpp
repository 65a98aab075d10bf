#include "signin/sign_in.h"

QString SignIn::RoomTeamCodes(int n)
{
    // Station and room n are inspection room n; its inspectors are this team of TCFUSER.
    switch (n) {
    case 1:
        return QStringLiteral("2051");
    case 2:
        return QStringLiteral("2053");
    case 3:
        return QStringLiteral("2055");
    case 4:
        return QStringLiteral("2057");
    default:
        return QString();
    }
}
