#pragma once

#include "db/DbFixture.h" // the database of a test

#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "support/QtText.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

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

// The UTF-8 texts as a list.
inline QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << u(t);
    return out;
}

// The column heads of a specification sheet.
inline const std::initializer_list<const char*> kHead = {
    "Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Приме-\nчание"};
