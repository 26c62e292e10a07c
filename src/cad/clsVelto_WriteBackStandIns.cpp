// Stand-in for the browser order and section folders until they land.

#include "cad/clsVelto.h"

void clsVelto::SP_OccurienceReorder(const std::shared_ptr<cadm::ComponentDefinition>&,
                                    const QString&, wid::StatusBar*, std::int32_t)
{
}
