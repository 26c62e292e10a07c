// The frame window's calls into the CAD wrapper: the active sheet's frame and drawing, the master
// drawing, inserting a frame, adding a drawing and deleting a sheet.

#include "cad/FrameCad.h"

#include "cad/FrameSupport.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"

namespace velto::frame {

namespace {

clsVelto& velto()
{
    Context& c = ctx();
    if (!c.Velto)
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
    return *ctx().Velto;
}

} // namespace

bool ActiveDrawing(long& sheetCount)
{
    QString file;
    long version = 0, active = 0;
    clsVelto::Doc drawing;
    sheetCount = 0;
    return velto().IsDrawDoc(file, version, drawing, sheetCount, active, nullptr);
}

void ActiveSheetFrame(QString& titleBlockName, long& sheetCount, rt::StatusLine* panel)
{
    QString size, orientation;
    sheetCount = 0;
    velto().TitleBlockIsExist(titleBlockName, size, orientation, sheetCount, panel);
}

void AddDrawing(rt::StatusLine* panel)
{
    velto().AddDrawDoc(panel);
}

QString MasterDrawingPath()
{
    return ProgramFolderFilePath(ctx().ProgramFolder, QStringLiteral("PAMKA.idw"));
}

std::optional<QStringList> MasterFrameNames()
{
    return velto().TitleBlockDefNames(
        PathCombine(ctx().ProgramFolder, QStringLiteral("PAMKA.idw")));
}

void InsertFrame(const QString& masterPath, const QString& definitionName, long sheetChoice,
                 bool addSheet, const QString& logoFile, rt::StatusLine* panel)
{
    std::shared_ptr<clsAttDoc> record = ctx().AttDoc;
    velto().TitleBlockInsert(record, masterPath, definitionName, sheetChoice, addSheet, logoFile,
                             panel);
    ctx().AttDoc = record;
}

bool DeleteSheet(long sheetChoice)
{
    return velto().FR_SheetIsDelete(sheetChoice);
}

} // namespace velto::frame
