// The sections dialog's limit markers over its text boxes and the splitter that shares the
// height of the right-hand column between the executions tree and the section tree.

#include "ui/specification/frmSect.h"

#include "core/Context.h"
#include "core/ListSettings.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TreeView.h"
#include "specification/LimitMarkers.h"
#include "ui/specification/LimitMarkerBars.h"
#include "ui/specification/SectRules.h"

namespace sr = velto::sect;
using velto::ctx;

namespace {

constexpr float kSectFormHeight = 9195.0f;
constexpr float kSplitterHeight = 75.0f;

} // namespace

void frmSect::LimitMarkersPlace()
{
    // The three text-limit markers at their stored places, then the form's letter under the
    // name marker.
    limitBars->load(velto::LimitMarkerName, QStringLiteral("LimitForNaimSect"));
    limitBars->load(velto::LimitMarkerNote, QStringLiteral("LimitForPrimSectA"), true);
    limitBars->load(velto::LimitMarkerNotes, QStringLiteral("LimitForNoteSect"));
    limitBars->placeLetter();
    // The splitter at its stored height (the middle of the dialog when none is stored); letting it
    // go there stores it and sizes the two trees.
    const QString stored =
        velto::ReadSettingText(ctx().ExeName, QStringLiteral("LimiterVar"), QString());
    double value = 0;
    mSplitterTop =
        !stored.isEmpty() && rt::TryCDbl(stored, value) ? float(value) : kSectFormHeight * 0.5f;
    picLimitVar_MouseUp(1, 0, 0, 0);
}

void frmSect::picLimitVar_MouseDown(int button, int shift, float x, float y)
{
    (void)shift;
    (void)x;
    (void)y;
    if (button == 1) mbDragging = true;
}

void frmSect::picLimitVar_MouseMove(int button, int shift, float x, float y)
{
    (void)button;
    (void)shift;
    (void)x;
    if (!mbDragging) return;
    picLimitVar->setBackColor(QColor(64, 64, 64));
    const velto::TwipsRect var = velto::WidgetTwips(tvVar);
    const velto::TwipsRect sect = velto::WidgetTwips(tvSect);
    mSplitterTop =
        sr::SplitterDragTop(mSplitterTop, y, kSplitterHeight, var.Top, sect.Top, sect.Height);
    velto::TwipsRect bar = velto::WidgetTwips(picLimitVar);
    bar.Top = mSplitterTop;
    bar.Height = kSplitterHeight;
    velto::SetWidgetTwips(picLimitVar, bar);
}

void frmSect::picLimitVar_MouseUp(int button, int shift, float x, float y)
{
    (void)shift;
    (void)x;
    (void)y;
    if (button != 1) return;
    // The drag ends: the splitter's height stored, its colour back to normal.
    mbDragging = false;
    ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"),
                               QStringLiteral("LimiterVar"), rt::CStrSingle(mSplitterTop));
    picLimitVar->setBackColor(palette().color(QPalette::Button));
    // The executions tree down to the splitter, the section tree from below it down to the item
    // list's bottom.
    velto::TwipsRect bar = velto::WidgetTwips(picLimitVar);
    bar.Top = mSplitterTop;
    bar.Height = kSplitterHeight;
    velto::SetWidgetTwips(picLimitVar, bar);
    velto::TwipsRect var = velto::WidgetTwips(tvVar);
    velto::TwipsRect sect = velto::WidgetTwips(tvSect);
    const velto::TwipsRect list = velto::WidgetTwips(lstNaim);
    const sr::TreesLayout l =
        sr::TreesAtSplitter(mSplitterTop, kSplitterHeight, var.Top, list.Top + list.Height);
    var.Height = l.varHeight;
    sect.Top = l.sectTop;
    sect.Height = l.sectHeight;
    velto::SetWidgetTwips(tvVar, var);
    velto::SetWidgetTwips(tvSect, sect);
}

void frmSect::LimitsSave()
{
    // The marker and the letter of the form in force; the note broken again for its column.
    limitBars->applyVariant();
    const QString variant = ctx().settings->VariantSpec;
    QString text = velto::SingleLineText(txtPrim->Text());
    if (ctx().DesiDocDB)
        text = ctx().DesiDocDB->StringWithBreak2(text, velto::LimitMarkerNoteMask(variant));
    txtPrim->setText(text);
}
