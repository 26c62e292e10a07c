// The rule by which a stored output option of the execute dialog reads as on.

#include "core/ExecOptions.h"

namespace velto {

bool OptionIsOn(const QString& stored)
{
    return stored != QLatin1String("0");
}

} // namespace velto
