#pragma once

#include "db/clsDesiDocDB.h"

// The private helpers of the database object's writing side, for its tests.
class DesiDocDBWriteTestAccess {
public:
    static QString TextMask(const QString& s) { return clsDesiDocDB::TextMask(s); }
    static QString NaimFromNaTyDoc(const clsDesiDocDB& db, const QString& heading,
                                   const QString& name, const QString& document)
    {
        return db.NaimFromNaTyDoc(heading, name, document);
    }
};
