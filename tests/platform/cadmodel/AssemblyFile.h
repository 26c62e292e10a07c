#pragma once

// An assembly document file written by hand, for the model's tests of what it reads.

#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// An assembly file whose components are the files given (relative to it), each named
// "<file>:1".
inline void writeAssembly(const QString& path, const QStringList& files)
{
    QByteArray occs;
    for (const QString& f : files)
        occs += (occs.isEmpty() ? "" : ",") + QByteArray(R"({"name":")") + f.toUtf8() +
                R"(:1","file":")" + f.toUtf8() + "\"}";
    testing_support::writeFile(
        path,
        R"({"format":"velto-cad-document","version":1,"type":"assembly","component":{"occurrences":[)" +
            occs + "]}}");
}
