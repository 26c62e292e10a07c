// A row of a specification grid shown as its record everywhere else in the window: its
// execution tab, its row in the component list (which fills the editor), its common heading
// and the previews; the component menu on the right button, and a grid's top row on a scroll.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/TabStrip.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <optional>

using velto::ctx;

namespace {

QStringList gridClickOriginSymbols()
{
    const velto::Settings& s = *ctx().settings;
    return {s.SymbolOriginal, s.SymbolBorrow, s.SymbolPrimaryUsed, s.SymbolSecondaryUsed};
}

} // namespace

QString frmSpec::FindFullOboz(const velto::SpecTextTable& arrSp, int row, const QString& sMinusIsp)
{
    return velto::SpecFullDesignation(arrSp, row, sMinusIsp);
}

velto::SpecGridRecord frmSpec::FisrtRowRecFromSp(const velto::SpecTextTable& arrSp, int row,
                                                 int noteColumn)
{
    try {
        return velto::SpecRecordOfRow(arrSp, row, noteColumn, velto::TheExecutions(),
                                      gridClickOriginSymbols());
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("FisrtRowRecFromSp"), e);
        return {};
    }
}

std::int32_t frmSpec::FindFlexGridRow(const velto::SpecTextTable& arrSp, const QString& pozi,
                                      const QString& oboz, const QString& naim, const QString& prim,
                                      int noteColumn, const QString& heading)
{
    (void)pozi; // the designation, name and note decide
    try {
        return velto::SpecFindRecordRow(arrSp, oboz, naim, prim, noteColumn, heading,
                                        gridClickOriginSymbols());
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("FindFlexGridRow"), e);
        return 0;
    }
}

wid::ListItem* frmSpec::FindOccuItem(const QString& pozi, const QString& oboz, const QString& naim)
{
    if (pozi.isEmpty()) return nullptr;
    std::optional<wid::RedrawFreeze> freeze;
    if (!mRowShownUnfrozen) freeze.emplace(this);
    // A list without the shown text's column fails at its first row.
    if (lvOccu->itemCount() > 0) lvOccu->item(1)->subItem(2);
    // The item number first: an exact comparison that few rows pass, before the shown text is
    // taken for the searches ignoring letter case.
    for (int i = lvOccu->findSubItem(1, pozi); i > 0; i = lvOccu->findSubItem(1, pozi, i + 1)) {
        wid::ListItem* item = lvOccu->item(i);
        const QString shown = item->subItem(2);
        if (shown.contains(oboz, Qt::CaseInsensitive) &&
            shown.contains(naim, Qt::CaseInsensitive)) {
            lvOccu->ensureVisible(item);
            return item;
        }
    }
    return nullptr;
}

void frmSpec::fgSpec_Click(int index)
{
    auto& c = ctx();
    // Nothing to show before a load has read a record (entry 0 is the assembly itself).
    if (c.OccuArray.size() <= 1) return;
    // While the flag is up, the list row selected below fills the editor without taking the
    // grids to its rows again. The flag and the freeze end with the click, whichever way it ends.
    struct ClickFlag {
        bool& flag;
        explicit ClickFlag(bool& f) : flag(f) { flag = true; }
        ~ClickFlag() { flag = false; }
    } clicking(mbGridClick);
    wid::GridView* grid = fgSpec[size_t(index)];
    const int row = grid->row();
    if (row < 1) return;
    // Before the first fill the grid's table holds no columns yet: no row has a record.
    const bool formA = index == 0;
    const velto::SpecTextTable& table =
        formA ? static_cast<const velto::SpecTextTable&>(arrSpA) : arrSpB;
    const int noteColumn = formA ? int(velto::SheetColNote) : int(velto::SpecColNote);
    if (table.columns() <= noteColumn) return;
    // The window drawn once, after the click; a failure releases it before its message.
    std::optional<wid::RedrawFreeze> freeze;
    if (!mRowShownUnfrozen) freeze.emplace(this);
    try {
        // The clicked row's record: its first line, its execution tab, and its name and note
        // over all its lines.
        const velto::SpecGridRecord rec = FisrtRowRecFromSp(table, row, noteColumn);
        QString oboz = rec.oboz;
        // A bare suffix is completed from the rows above the record in its own table.
        if (velto::SpecIsBareSuffix(oboz)) oboz = FindFullOboz(table, rec.firstRow, oboz);
        // A record with an item number: its common heading, looked up in the rows table B,
        // goes into the heading boxes, shown in place of the name box while the heading check
        // box is on; a record missing from table B is a failure.
        if (!rec.item.isEmpty()) {
            const std::int32_t rowB = FindFlexGridRow(arrSpB, rec.item, oboz, rec.naim, rec.note,
                                                      velto::SpecColNote, QString());
            mHeadText0.clear();
            mHeadText1.clear();
            txtHead[0]->clear();
            txtHead[1]->clear();
            if (rowB == 0)
                throw rt::Error(QStringLiteral("Запись ") + oboz + QLatin1Char(' ') + rec.naim +
                                QStringLiteral(" не найдена в таблице спецификации"));
            const velto::SpecRecordHeading h = velto::SpecHeadingOfRecord(arrSpB, rowB);
            if (!h.heading.isEmpty()) {
                mHeadText0 = h.heading;
                mHeadText1 = h.recordName;
                txtHead[0]->setPlainText(mHeadText0);
                txtHead[1]->setPlainText(mHeadText1);
            }
            chkHead->setVisible(!mHeadText0.isEmpty() && !mHeadText1.isEmpty());
            const bool heads = chkHead->isChecked() && !chkHead->isHidden();
            txtHead[0]->setVisible(heads);
            txtHead[1]->setVisible(heads);
            txtNaim->setVisible(!heads);
        }
        // The record's execution tab selected, unless the click came from the list, whose tab
        // is the one in view. Before the list row is sought: the tab's switch refills the list
        // with that execution's rows.
        if (rec.tab > 0 && !mbItemClick && rec.tab <= tsVars->tabItemCount() &&
            tsVars->selectedIndex() != rec.tab)
            tsVars->selectTab(rec.tab);
        // The record's row in the list, by item number, designation and name.
        wid::ListItem* item = FindOccuItem(rec.item, oboz, rec.naim);
        const auto showAssembly = [this] {
            ViewThumbnail(mAsseFile, picTopSbor);
            lblAsseMass->setText(mAsseMass);
            txtTopSbor->setText(velto::FileNameOfPath(mAsseFile));
        };
        if (item) {
            // In the list: the drawing preview of its record, else the assembly's header; the
            // row selected and clicked, which fills the editor, unless the click came from it.
            const int record = item->toolTipText().toInt();
            if (record < 0 || record >= int(c.OccuArray.size()))
                throw rt::Error(QStringLiteral("Нет записи ") + QString::number(record));
            const QString drawing = c.OccuArray[size_t(record)]->DrawPath();
            if (!drawing.isEmpty()) {
                if (picOccuDraw->tag() != drawing) {
                    ViewThumbnail(drawing, picOccuDraw);
                    txtOccuDraw->setText(velto::FileNameOfPath(drawing));
                }
            } else {
                ViewThumbnail(QString(), picOccuDraw);
                txtOccuDraw->clear();
                if (picTopSbor->tag() != mAsseFile) showAssembly();
            }
            if (!mbItemClick) {
                lvOccu->setSelectedItem(item);
                lvOccu_ItemClick(item);
            }
        } else {
            // Not in the list (a document, a heading, any row without an item number): the
            // record's previews emptied; a row whose designation the assembly's drawing path
            // holds shows that drawing, else the assembly's header comes back.
            ViewThumbnail(QString(), picOccu);
            ViewThumbnail(QString(), picOccuDraw);
            lblOccuMate->clear();
            lblOccuMass->clear();
            txtFileName->clear();
            txtOccuDraw->clear();
            const QString cell = grid->grid()->text(row, velto::SpecColOboz);
            const QString topDrawing = c.OccuArray[0]->DrawPath();
            if (!cell.isEmpty() && topDrawing.indexOf(cell) > 0) {
                ViewThumbnail(topDrawing, picTopSbor);
                lblAsseMass->clear();
                txtTopSbor->setText(velto::FileNameOfPath(topDrawing));
            } else if (!mAsseFile.isEmpty() && picTopSbor->tag() != mAsseFile) {
                showAssembly();
            }
        }
    } catch (const std::exception& e) {
        // What was shown before the failure stays; the window is drawn again first.
        freeze.reset();
        velto::ReportFailure(QStringLiteral("fgSpec_Click"), e);
    }
}

void frmSpec::fgSpec_MouseDown(int index, Qt::MouseButton button)
{
    if (button != Qt::RightButton) return;
    const wid::GridModel& g = *fgSpec[size_t(index)]->grid();
    // The record's first line and its whole name: a continuation line stands for the record
    // above it.
    int row = fgSpec[size_t(index)]->row();
    if (row < 0) return;
    QString item = g.text(row, velto::SpecColItem).trimmed();
    QString name = g.text(row, velto::SpecColNaim);
    while (row > 0 && !g.text(row, velto::SpecColNaim).isEmpty() && item.isEmpty()) {
        --row;
        item = g.text(row, velto::SpecColItem).trimmed();
        name = g.text(row, velto::SpecColNaim) + QLatin1Char(' ') + name;
    }
    // A record with an item number opens the component menu, its entries set for the record's
    // row in the list.
    const QString oboz = g.text(row, velto::SpecColOboz).trimmed();
    if (item.isEmpty()) return;
    MenuKoliVisible(FindOccuItem(item, oboz, name));
    mnuOccu->popup(QCursor::pos());
}

void frmSpec::fgSpec_Scroll(int index, int oldTop, int oldLeft, int newTop, int newLeft)
{
    (void)oldTop;
    (void)oldLeft;
    (void)newLeft;
    mGridTop[size_t(index)] = newTop;
    if (fgSpec[size_t(index)]->topRow() != newTop) fgSpec[size_t(index)]->setTopRow(newTop);
}
