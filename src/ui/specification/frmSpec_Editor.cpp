// The record editor showing the component list's current row: the record's texts in the
// editor's boxes, its rows selected in both grids, the apply buttons by its group, the section
// buttons, the component menu's entries, the name choices and the move buttons; in database
// mode the catalogue row's text. Part Number and file name are marked in colour when they
// disagree with the name box. The decisions are the plain functions of SpecEditorRules.h and
// SpecSectionControls.h.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "ui/specification/SpecEditorRules.h"
#include "ui/specification/SpecSectionControls.h"
#include "ui/specification/SpecWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <optional>

using velto::ctx;

namespace {

// The database's learnt line breaks; without a database the text stays on one line.
velto::SpecTextBreaker editorDatabaseBreaks()
{
    return [](const QString& text, const QString& column) {
        const auto& db = ctx().DesiDocDB;
        return db ? db->StringWithBreak2(text, column) : text;
    };
}

// The form whose grid is shown: 0 form A, 1 form B, -1 neither.
int editorShownForm(const std::array<wid::GridView*, 2>& grids)
{
    return !grids[0]->isHidden() ? 0 : !grids[1]->isHidden() ? 1 : -1;
}

} // namespace

void frmSpec::lvOccu_ItemClick(wid::ListItem* item)
{
    if (!item) return;
    mbItemClick = true;
    auto clearFlag = qScopeGuard([this] { mbItemClick = false; });
    std::optional<wid::RedrawFreeze> freeze;
    try {
        if (mbEditData) {
            showCatalogueRow(item);
            return;
        }
        auto& records = ctx().OccuArray;
        // The row's record: its item number, index and icon.
        const QString pozi = item->tag();
        bool ok = false;
        const int index = item->toolTipText().toInt(&ok);
        if (!ok || index < 1 || index >= int(records.size()))
            throw rt::Error(QStringLiteral("Нет записи ") + item->toolTipText());
        const QString icon = item->iconKey();
        clsOccu& o = *records[size_t(index)];
        // The record's name split for the editor, and the execution in view.
        const velto::ExecutionsTable& executions = velto::TheExecutions();
        const velto::SpecEditorParts parts = velto::SpecEditorPartsOf(o.LineNew, icon);
        const velto::SpecExecutionInView view =
            velto::SpecExecutionInViewOf(executions, tsVars->selectedIndex());
        // The record's rows in both grids; a row without an item number hides the heading boxes and
        // takes both grids to row 0. A row set from code is shown by the grid's change of row; the
        // next click on it is a click of its own.
        auto selectRow = [this](int grid, int row) {
            wid::GridView* g = fgSpec[size_t(grid)];
            if (g->row() == row) {
                fgSpec_Click(grid);
            } else {
                g->setRow(row);
                mGridRowShown[size_t(grid)] = false;
            }
            g->scrollTo(g->model()->index(row, velto::SpecColItem));
        };
        if (pozi.isEmpty()) {
            for (QPlainTextEdit* head : txtHead) {
                head->clear();
                head->hide();
            }
            chkHead->hide();
            txtNaim->show();
            selectRow(0, 0);
            selectRow(1, 0);
        } else if (!o.LineNew.startsWith(velto::kSpecExclusionMark) && !mbGridClick) {
            selectRow(0, FindFlexGridRow(arrSpA, pozi, parts.designation, parts.name, parts.note,
                                         velto::SheetColNote, view.designation));
            selectRow(1, FindFlexGridRow(arrSpB, pozi, parts.designation, parts.name, parts.note,
                                         velto::SpecColNote, QString()));
        }
        // From here the window is drawn once, at the end.
        if (!mRowShownUnfrozen) freeze.emplace(this);
        // Apply buttons by the record's group. Applying to one record of a compact row stays with
        // the detailed view.
        int groupSize = 0, included = 0;
        velto::CountInToSpec(records, index, view.number, velto::SpecNamePart(o.LineNew), groupSize,
                             included);
        const velto::SpecApplyButtons apply = velto::SpecApplyButtonsOf(
            o.ThisFinished, groupSize, o.ThisVirtComp, executions.count() > 1);
        cmdApply[0]->setEnabled(apply.one && mbViewOccuDeta);
        cmdApply[1]->setEnabled(apply.current);
        cmdApply[2]->setEnabled(apply.executions);
        // The editor's boxes from the record; the name and note broken as the database breaks them
        // for the form shown. Part Number and the file name go in before the name: the name box's
        // change colours both by the three texts while a row is selected, so that with the
        // record's own texts in place it colours them once, as they end.
        imcNaim->clearEntries();
        txtPartNumber->setText(o.ObozNew());
        txtFileName->setText(o.FileName);
        txtFileName->setToolTip(o.FileName);
        const velto::SpecTextBreaker breaks = editorDatabaseBreaks();
        velto::SetBoxTextCrLf(txtNaim, velto::SpecNameBoxText(parts, icon, breaks));
        velto::SetBoxTextCrLf(txtPrim,
                              velto::SpecNoteBoxText(parts.note, editorShownForm(fgSpec), breaks));
        txtRefDes->setText(o.RefDes);
        // Colours where no row is selected to have the name box's change do it; stock number and
        // description; the file in the state panel; material and mass of a model.
        if (!lvOccu->selectedItem()) ForeColorPartNumberAndFileName();
        txtStockNumber->setText(o.SnumNew());
        txtDescription->setText(o.DescNew());
        sbOccu->panel(QStringLiteral("state"))
            ->setText(QStringLiteral("Файл: ") +
                      (o.FullFileName.isEmpty() ? o.FileName : o.FullFileName));
        const bool model = o.FullFileName.contains(QStringLiteral(".ipt"), Qt::CaseInsensitive) ||
                           o.FullFileName.contains(QStringLiteral(".iam"), Qt::CaseInsensitive);
        lblOccuMate->setText(model ? o.Material() : QString());
        lblOccuMass->setText(model ? o.Mass() : QString());
        // The thumbnail, then the section buttons, the menu entries and the move buttons, which one
        // routine sets together.
        ViewThumbnail(o.FullFileName, picOccu);
        showSectionControls(item, o, parts.name);
        // The buttons take the section's pictures; the window is drawn.
        ControlsColor(icon);
        freeze.reset();
    } catch (const std::exception& e) {
        for (QPushButton* b : cmdMove)
            b->setEnabled(false);
        mnuOccuUp->setEnabled(false);
        mnuOccuDown->setEnabled(false);
        mbItemClick = false;
        freeze.reset();
        velto::MsgBox(QStringLiteral("lvOccu_ItemClick: ") + velto::DescriptionOf(e), wid::mb::OK,
                      velto::ProgramTitle());
    }
}

void frmSpec::showCatalogueRow(wid::ListItem* item)
{
    const QString document = lvOccu->columnHeaderCount() >= 2 ? item->subItem(1) : QString();
    const QString heading = lvOccu->columnHeaderCount() >= 1 ? lvOccu->column(1).text : QString();
    const velto::SpecCatalogueEntries e = velto::SpecCatalogueEntriesOf(document, heading);
    mnuDataDocumChange->setEnabled(e.change);
    mnuDataDocumAdd->setEnabled(e.add);
    if (!e.deleteCaption.isEmpty()) mnuDataDel->setText(e.deleteCaption);
    velto::SetBoxTextCrLf(txtNaim,
                          velto::SpecCatalogueRowText(item->text(), document, item->iconKey(),
                                                      editorDatabaseBreaks()));
}

void frmSpec::showSectionControls(wid::ListItem* item, const clsOccu& o, const QString& name)
{
    const velto::Context& c = ctx();
    const QString icon = item->iconKey();
    // Section buttons and their entries; pressing a button only recolours while the list-click
    // flag is set.
    const clsFunc f;
    QString prefix;
    velto::SpecSectionInput in;
    in.iconKey = icon;
    in.recognition = c.settings->ObozRecognition;
    in.standard = f.StandardProduct(name, c.SelectedStandardPrefixes, prefix);
    in.nameHasEquals = name.contains(QLatin1Char('='));
    in.zagot = o.ThisZagot;
    in.substitute = o.ThisSubstitute;
    const auto buttons = velto::SpecSectionButtons(in);
    const std::array<QRadioButton*, 6> options = {optSbor, optDeta, optStan,
                                                  optPrch, optMate, optOthe};
    const std::array<QAction*, 6> entries = {
        mnuOccuSbor, mnuOccuDeta, mnuOccuStan, mnuOccuPrch, mnuOccuMate->menuAction(), mnuOccuOthe};
    const std::array<void (frmSpec::*)(), 6> clicks = {
        &frmSpec::optSbor_Click, &frmSpec::optDeta_Click, &frmSpec::optStan_Click,
        &frmSpec::optPrch_Click, &frmSpec::optMate_Click, &frmSpec::optOthe_Click};
    for (size_t i = 0; i < options.size(); ++i) {
        QRadioButton* b = options[i];
        if (buttons[i].pressed && !b->isChecked()) {
            b->setChecked(true);
            (this->*clicks[i])();
        } else if (!buttons[i].pressed) {
            ClearOptions({b});
        }
        b->setEnabled(buttons[i].enabled);
        entries[i]->setEnabled(buttons[i].enabled);
        entries[i]->setText(velto::SpecSectionEntryCaption(entries[i]->text(), buttons[i].pressed));
    }

    // The item-number entry.
    const velto::SpecEntryState pozi =
        velto::SpecPoziAsPrevEntry(velto::TheExecutions().count(), item->tag(), o.ConstData,
                                   o.PoziAsPrev == QLatin1String("1"));
    mnuPoziAsPrev->setEnabled(pozi.enabled);
    mnuPoziAsPrev->setChecked(pozi.checked);

    // Substitute, blank and bought-article entries and the name choices by the first section
    // word of the key.
    mnuSubstitute->menuAction()->setEnabled(false);
    mnuSubstituteAdd->setEnabled(false);
    mnuSubstituteDel->setEnabled(false);
    mnuOccuZagotDlya->setEnabled(false);
    mnuOccuZagotDlya->setVisible(false);
    QString word;
    for (const char* w : velto::kSpecSectionWords)
        if (word.isEmpty() && icon.contains(QLatin1String(w))) word = QLatin1String(w);
    const velto::SpecNaimCatalogues catalogues{&arrSborDB, &arrDetaDB, &arrStanDB, &arrPrchDB,
                                               &arrMateDB};
    for (const velto::SpecNaimChoice& choice :
         velto::SpecNaimChoicesOf(icon, name, o.FileName, catalogues, c.SelectedStandardPrefixes))
        imcNaim->addEntry(choice.text, choice.picture);
    if (word == QLatin1String("sbor") || word == QLatin1String("deta") ||
        word == QLatin1String("othe")) {
        const velto::SpecSubstituteEntries s =
            velto::SpecSubstituteEntriesOf(o.ThisDetachable, o.ThisSubstitute);
        mnuSubstitute->menuAction()->setEnabled(s.menu.enabled);
        mnuSubstituteAdd->setEnabled(s.add.enabled);
        mnuSubstituteDel->setEnabled(s.del.enabled);
    }
    if (word == QLatin1String("othe")) {
        const QColor none = velto::ColourOfBgr(unsigned(mSectColor[5]));
        velto::SetBackColour(picLimit[0], none);
        velto::SetBackColour(picLimit[1], none);
    } else if (word == QLatin1String("prch")) {
        const velto::SpecEntryState bought = velto::SpecBoughtArticleEntry(
            icon, o.FullFileName, o.ThisAdaptedAsse == 1, o.PartOfBoughtArticle == 1);
        mnuOccuPartOfBoughtArticle->setEnabled(bought.enabled);
        mnuOccuPartOfBoughtArticle->setChecked(bought.checked);
        const velto::SpecEntryState zagot =
            velto::SpecZagotForEntry(icon, o.ThisVirtComp, o.ThisZagot);
        mnuOccuZagotDlya->setEnabled(zagot.enabled);
        mnuOccuZagotDlya->setVisible(zagot.visible);
        mnuOccuZagotDlya->setChecked(zagot.checked);
    }

    // The move buttons follow automatic sorting.
    const bool move = !c.settings->Autosorting;
    cmdMove[0]->setEnabled(move);
    cmdMove[1]->setEnabled(move);
    mnuOccuUp->setEnabled(move);
    mnuOccuDown->setEnabled(move);
}

void frmSpec::ForeColorPartNumberAndFileName()
{
    const velto::SpecEditorColours c = velto::SpecEditorColoursOf(
        velto::BoxTextCrLf(txtNaim), txtPartNumber->text(), txtFileName->text());
    const QColor normal = QApplication::palette().color(QPalette::ButtonText);
    velto::SetForeColour(txtPartNumber, c.partNumberMarked ? QColor(255, 0, 0) : normal);
    velto::SetBold(txtPartNumber, c.partNumberMarked);
    velto::SetForeColour(txtFileName, c.fileNameMarked ? QColor(0, 0, 255) : normal);
    velto::SetBold(txtFileName, c.fileNameBold);
}
