// The drawing-tool commands that the command line starts, until the drawing tools are built:
// each tells the user that the command is not available yet.

#include "cad/clsVelto.h"

#include "core/Messages.h"

void clsVelto::CreatePDF()
{
    velto::ProgramMsgBox(QStringLiteral("Экспорт чертежа в PDF пока недоступен."), 0);
}

bool clsVelto::MV_ModelReplacementForView(const QString&, const QString&, const QString&)
{
    velto::ProgramMsgBox(QStringLiteral("Замена модели вида пока недоступна."), 0);
    return false;
}
