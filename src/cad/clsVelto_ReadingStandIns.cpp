// Stand-ins for the leader-note and parts-list readings; this file goes when those files land.

#include "cad/clsVelto.h"

void clsVelto::SP_LeaderNotesQuery(const Doc&, const velto::ExecutionsTable&, std::int32_t,
                                   clsFunc&, wid::StatusBar*, std::int32_t&)
{
}

bool clsVelto::SP_PartsListsQuery(const Doc&, const velto::ExecutionsTable&, const QString&,
                                  const QString&, wid::StatusBar*)
{
    return true;
}

bool clsVelto::ItemNumberCheck(const QString&)
{
    return true;
}
