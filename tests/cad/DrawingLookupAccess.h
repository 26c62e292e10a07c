#pragma once

// The private members of the drawing lookup and the drawing formats, for their tests.

#include "cad/clsVelto.h"
#include "support/QtText.h"

struct DrawingLookupTestAccess {
    static QString LatestDrawingFileName(const QString& folder, const QString& name)
    {
        return clsVelto::LatestDrawingFileName(folder, name);
    }
    static QString DrawingFileCopyNumber(const QString& fileName, const QString& name)
    {
        return clsVelto::DrawingFileCopyNumber(fileName, name);
    }
    static QString SP_DrawingSheetsSize(clsVelto& v, const QString& ffn, QString& sOboz,
                                        QString& sPrim)
    {
        return v.SP_DrawingSheetsSize(ffn, sOboz, sPrim, 14);
    }
};
