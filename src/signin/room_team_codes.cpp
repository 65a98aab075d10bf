#include "signin/sign_in.h"

#include "db/production_tables.h"

#include <iterator>

QString SignIn::RoomTeamCodes(int n)
{
    // Station and room n are inspection room n; its inspectors are this team of TCFUSER.
    if (n < 1 || n > static_cast<int>(std::size(production::kInspectionTeams)))
        return QString();
    return QLatin1String(production::kInspectionTeams[n - 1]);
}
