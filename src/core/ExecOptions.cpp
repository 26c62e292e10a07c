#include "core/ExecOptions.h"

namespace velto {

bool OptionIsOn(const QString& stored)
{
    return stored != QLatin1String("0");
}

} // namespace velto
