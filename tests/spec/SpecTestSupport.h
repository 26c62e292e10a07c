#pragma once

#include "db/DbFixture.h" // PrintTo of QString, the database of a test

#include <QString>

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}
