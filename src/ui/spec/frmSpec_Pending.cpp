// Database mode, record editor, layout, title block and settings of the window: these bodies
// hold the members' places until their own files (frmSpec_Data.cpp, frmSpec_Layout.cpp,
// frmSpec_Title.cpp) hold them; then this file goes.

#include "ui/spec/frmSpec.h"

void frmSpec::DataEdit() {}
void frmSpec::mnuViewEditData_Click() {}
void frmSpec::mnuDataDocumAdd_Click() {}
void frmSpec::mnuDataDocumChange_Click() {}
void frmSpec::mnuDataDel_Click() {}
bool frmSpec::DataDelAllowed() const
{
    return true;
}
void frmSpec::ControlsColor(const QString& key)
{
    (void)key;
}
void frmSpec::LineCount(const QString& text, int& count, QString& description)
{
    (void)text;
    count = 0;
    description.clear();
}
void frmSpec::mnuTitle_Click() {}
void frmSpec::mnuSettOpt_Click() {}
void frmSpec::Form_Resize() {}
void frmSpec::picSplitter_MouseDown(Qt::MouseButton button, float x, float y)
{
    (void)button;
    (void)x;
    (void)y;
}
void frmSpec::picSplitter_MouseMove(Qt::MouseButtons buttons, float x, float y)
{
    (void)buttons;
    (void)x;
    (void)y;
}
void frmSpec::picSplitter_MouseUp(Qt::MouseButton button, float x, float y)
{
    (void)button;
    (void)x;
    (void)y;
}
void frmSpec::RecordEditorConnect() {}
