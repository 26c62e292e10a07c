// Stand-in until the table-of-variants update lands.
#include "cad/clsVelto.h"

void clsVelto::TableProdsAddUpdate(const std::shared_ptr<cadm::Sheet>&, velto::ExecutionsTable&,
                                   long, long, const QString&, const QString&, wid::StatusBar*)
{
}

void clsVelto::TitleBlockTextBoxTextUpdate(const std::shared_ptr<cadm::Sheet>&, const QString&,
                                           const QString&, const QString&, const QString&,
                                           const QString&, const QString&)
{
}
