#include "cad/FrameCad.h"

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"

namespace velto::frame {

namespace {

clsVelto& velto()
{
    if (!ctx().Velto) ctx().Velto = std::make_shared<clsVelto>();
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

void ActiveSheetFrame(QString& titleBlockName, long& sheetCount, wid::StatusPanel* panel)
{
    titleBlockName.clear();
    QString file;
    long version = 0, active = 0;
    clsVelto::Doc drawing;
    sheetCount = 0;
    if (!velto().IsDrawDoc(file, version, drawing, sheetCount, active, panel)) sheetCount = 0;
}

void AddDrawing(wid::StatusPanel* panel)
{
    velto().AddDrawDoc(panel);
}

QString MasterDrawingPath()
{
    ProgramMsgBox(QStringLiteral("Вставка рамок пока недоступна."));
    return {};
}

void InsertFrame(const QString&, const QString&, long, bool, const QString&, wid::StatusPanel*) {}

bool DeleteSheet(long)
{
    return false;
}

} // namespace velto::frame
