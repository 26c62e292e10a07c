#pragma once

#include "db/DbFixture.h" // PrintTo of QString, the database of a test

#include "core/Context.h"
#include "db/clsDesiDocDB.h"

#include <QString>
#include <memory>

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A test database that the program context knows as its database object; withSeed fills it
// with the demo catalogue.
class ProgramDatabase {
public:
    explicit ProgramDatabase(bool withSeed = false) : f(withSeed)
    {
        db = std::make_shared<clsDesiDocDB>(f.dbPath);
        db->ThisAppPath(QString());
        velto::ctx().DesiDocDB = db;
    }
    DbFixture f;
    std::shared_ptr<clsDesiDocDB> db;
};
