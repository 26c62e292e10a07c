// The window's layout: the resize and the splitter drag. The rules are the plain functions of
// SpecLayout.h; these members copy the controls' rectangles into them and back.

#include "ui/specification/frmSpec.h"

#include "core/Twips.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "ui/specification/SpecLayout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

namespace sl = velto::speclayout;

namespace {

sl::SpecPanels PanelsOf(const frmSpec& w)
{
    sl::SpecPanels p;
    p.fraOccu = w.twips(w.fraOccu);
    p.lblOccu = w.twips(w.lblOccu);
    p.lblSpec = w.twips(w.lblSpec);
    p.cmdMove0 = w.twips(w.cmdMove[0]);
    p.cmdMove1 = w.twips(w.cmdMove[1]);
    p.tsVars = w.twips(w.tsVars);
    p.picSp = w.twips(w.picSp);
    p.lvOccu = w.twips(w.lvOccu);
    p.picSplitter = w.twips(w.picSplitter);
    p.fgSpec0 = w.twips(w.fgSpec[0]);
    p.fgSpec1 = w.twips(w.fgSpec[1]);
    p.cmdStop = w.twips(w.cmdStop);
    // A grid's own visibility, whether or not the window is shown.
    p.fgSpec0Visible = !w.fgSpec[0]->isHidden();
    p.fgSpec1Visible = !w.fgSpec[1]->isHidden();
    return p;
}

void ApplyPanels(frmSpec& w, const sl::SpecPanels& p)
{
    w.setTwips(w.fraOccu, p.fraOccu);
    w.setTwips(w.lblOccu, p.lblOccu);
    w.setTwips(w.lblSpec, p.lblSpec);
    w.setTwips(w.cmdMove[0], p.cmdMove0);
    w.setTwips(w.cmdMove[1], p.cmdMove1);
    w.setTwips(w.tsVars, p.tsVars);
    w.setTwips(w.picSp, p.picSp);
    w.setTwips(w.lvOccu, p.lvOccu);
    w.setTwips(w.picSplitter, p.picSplitter);
    w.setTwips(w.fgSpec[0], p.fgSpec0);
    w.setTwips(w.fgSpec[1], p.fgSpec1);
    w.setTwips(w.cmdStop, p.cmdStop);
}

} // namespace

void frmSpec::Form_Resize()
{
    if (isMinimized() || mbResizing || !centralWidget()) return;
    const QScopedValueRollback<bool> guard(mbResizing, true);
    wid::RedrawFreeze freeze(this);

    // The outer size springs back to the minimum in the dimension that is too small.
    const QRect outer = frameGeometry();
    float outerWidth = float(velto::PixelsToTwips(outer.width()));
    float outerHeight = float(velto::PixelsToTwips(outer.height()));
    if (!isMaximized() && !isFullScreen() && sl::ApplyMinimumSize(outerWidth, outerHeight))
        resize(width() + velto::TwipsToPixels(outerWidth) - outer.width(),
               height() + velto::TwipsToPixels(outerHeight) - outer.height());

    const QWidget* client = centralWidget();
    sl::ResizeInput in;
    in.clientWidth = float(velto::PixelsToTwips(client->width()));
    in.clientHeight = float(velto::PixelsToTwips(client->height()));
    velto::TwipsRect status = twips(sbOccu);
    in.sbOccuHeight = status.Height;
    in.maximised = isMaximized();
    in.editData = mbEditData;

    // The toolbar and the status bar keep to the client's top and bottom edges.
    velto::TwipsRect bar = twips(tbOccu);
    bar.Width = in.clientWidth;
    setTwips(tbOccu, bar);
    status.Top = in.clientHeight - status.Height;
    status.Width = in.clientWidth;
    setTwips(sbOccu, status);

    sl::SpecPanels p = PanelsOf(*this);
    float firstColumn = -1;
    // The shown grid stays inside the frame when the window narrows (down to its first-start
    // size).
    if (sl::Resize(p, in, &firstColumn) && !mbEditData)
        sl::FitGridsToFrame(p, p.picSplitter.Left, kListDesignWidth);
    ApplyPanels(*this, p);
    if (mbEditData && firstColumn >= 0 && lvOccu->columnHeaderCount() >= 1)
        lvOccu->setColumnWidthTwips(1, int(firstColumn));
}

// The panels for a splitter at `position`: the list's right edge, its move buttons and tab
// strip, the splitter, both grids and their label and header strip.
void frmSpec::ControlsSize(float& position)
{
    sl::SpecPanels p = PanelsOf(*this);
    sl::ControlsSize(p, position);
    ApplyPanels(*this, p);
}

void frmSpec::FitGridsToFrame()
{
    sl::SpecPanels p = PanelsOf(*this);
    sl::FitGridsToFrame(p, twips(picSplitter).Left, kListDesignWidth);
    ApplyPanels(*this, p);
}

void frmSpec::picSplitter_MouseDown(Qt::MouseButton button, float x, float y)
{
    (void)x;
    (void)y;
    if (button == Qt::LeftButton) mbDrag = true;
}

void frmSpec::picSplitter_MouseMove(Qt::MouseButtons buttons, float x, float y)
{
    (void)buttons;
    (void)y;
    if (!mbDrag) return;
    picSplitter->setBackColor(QColor(64, 64, 64));
    const float firstTab =
        tsVars->count() > 0 ? float(velto::PixelsToTwips(tsVars->tabRect(0).width())) : 0.0f;
    velto::TwipsRect bar = twips(picSplitter);
    bar.Left = sl::SplitterDragPosition(PanelsOf(*this), x, firstTab);
    setTwips(picSplitter, bar);
}

void frmSpec::picSplitter_MouseUp(Qt::MouseButton button, float x, float y)
{
    (void)x;
    (void)y;
    if (button != Qt::LeftButton) return;
    mbDrag = false;
    picSplitter->setBackColor(QApplication::palette().color(QPalette::Button));
    float position = twips(picSplitter).Left;
    ControlsSize(position);
}
