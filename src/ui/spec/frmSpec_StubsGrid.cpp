// Records and output of the window: what these members do until the row selection, the
// apply, the catalogue records and the output get their own files. Each does the least its
// role needs: the busy state switches the controls, the output writes the chosen table to its
// workbook. The panels for a splitter position are laid out with the resize, in
// frmSpec_Layout.cpp.

#include "ui/spec/frmSpec.h"

#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "db/clsDesiDocDB.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageCombo.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "spec/SpecItemListA.h"
#include "spec/SpecRowsBuild.h"
#include "spec/SpecSorting.h"
#include "spec/SpecWorkbookOutput.h"
#include "ui/spec/LimitMarkerBars.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using velto::ctx;

void frmSpec::EnableControls(bool& enable)
{
    for (QMenu* m : {mnuFile, mnuView, mnuAsse, mnuOccu, mnuDocu, mnuSect, mnuSett})
        m->menuAction()->setEnabled(enable);
    for (QAction* a : {mnuFileExec, mnuTitle, mnuReg, mnuEco})
        a->setEnabled(enable);
    for (QWidget* w :
         {static_cast<QWidget*>(txtNaim), static_cast<QWidget*>(txtHead[0]),
          static_cast<QWidget*>(txtHead[1]), static_cast<QWidget*>(txtPrim), picLimit[0],
          picLimit[1], static_cast<QWidget*>(imcNaim), static_cast<QWidget*>(tbOccu)})
        if (w) w->setEnabled(enable);
    if (!enable) {
        ClearOptions({optSbor, optDeta, optStan, optPrch, optMate, optOthe});
        cboForWiring->clear();
        lvOccu->setSelectedItem(nullptr);
        for (QPlainTextEdit* t : {txtNaim, txtHead[0], txtHead[1], txtPrim})
            t->clear();
        for (QLineEdit* t : {txtPartNumber, txtStockNumber, txtDescription, txtFileName, txtRefDes})
            t->clear();
    } else {
        wid::StatusPanel* rec = sbOccu->panel(QStringLiteral("rec"));
        if (!rec->text().isEmpty()) rec->setPicture(ilOccu->picture(QStringLiteral("nothing")));
    }
}

void frmSpec::DataOkOrAdd(bool bChange)
{
    (void)bChange;
}

QString frmSpec::ZagotForOboz(const QString& oboz)
{
    (void)oboz;
    return QString();
}

void frmSpec::NaimsToPartsNumbers(int i)
{
    (void)i;
}

void frmSpec::MoveToNaim(QLineEdit* txtSource1, QLineEdit* txtSource2)
{
    (void)txtSource1;
    (void)txtSource2;
}

QString frmSpec::FindFullOboz(const velto::SpecTextTable& arrSp, int row, const QString& sMinusIsp)
{
    (void)arrSp;
    (void)row;
    (void)sMinusIsp;
    return QString();
}

// The output's last step: the specification table of the chosen form into its workbook.
void frmSpec::Execute(std::int32_t nFirstPageNumber)
{
    // The execute dialog's option globals, as it left them.
    const velto::ExecOptions& o = *ctx().execOptions;
    if (!o.GetSpecification) return;
    const QString target = o.SpecificationFor;
    velto::SpecTextTable table = arrSpB;
    if (ctx().settings->VariantSpec == QLatin1String("0")) {
        table = velto::SpecTextTable(arrSpA.rows(), std::min(7, arrSpA.columns()));
        for (int r = 0; r < arrSpA.rows(); ++r)
            for (int c = 0; c < table.columns(); ++c)
                table.set(r, c, arrSpA.text(r, c));
    }
    const bool print = target == QLatin1String("Print");
    const bool show = print || target == QLatin1String("View");
    if (velto::SpecToExcel(table, nFirstPageNumber, print, show, mPj, mDirPj, sbOccu)) {
        mbSpecChanged = false;
        velto::StatusText(sbOccu, QStringLiteral("Спецификация выведена"));
    } else {
        velto::StatusText(sbOccu, QStringLiteral("Спецификация не выведена"));
    }
}

void frmSpec::cmdApply_Click(int index)
{
    (void)index;
    if (mbEditData || lvOccu->itemCount() == 0) return;
    markSpecChanged();
}

void frmSpec::cmdDataDel_Click()
{
    if (!mbEditData || !DataDelAllowed()) return;
    wid::ListItem* item = lvOccu->selectedItem();
    if (!item || !ctx().DesiDocDB || lvOccu->columnHeaderCount() < 1) return;
    const QString heading = lvOccu->column(1).text;
    struct ListOf {
        const char* heading;
        const char* table;
        const char* field;
        const QVector<QStringList>* rows;
        const char* section;
    };
    const ListOf lists[] = {
        {"Сборочные единицы", "DOCUS", "DOCU_ID", &arrSborDB, "sbor"},
        {"Детали", "DOCUS", "DOCU_ID", &arrDetaDB, "deta"},
        {"Стандартные изделия", "PRCHS", "PRCH_ID", &arrStanDB, "stan"},
        {"Прочие изделия", "PRCHS", "PRCH_ID", &arrPrchDB, "prch"},
        {"Материалы", "MATES", "MATE_ID", &arrMateDB, "mate"},
    };
    for (const ListOf& l : lists) {
        if (heading != QString::fromUtf8(l.heading)) continue;
        bool ok = false;
        const int rid = item->key().toInt(&ok);
        if (!ok) return;
        mbDataDel = true;
        ctx().DesiDocDB->RecordIsDelete(QLatin1String(l.table), QLatin1String(l.field), rid);
        ArraysFromDB();
        const QString section = QLatin1String(l.section);
        FillingListFromDB(*l.rows, heading, QStringLiteral("head") + section, section, true);
        mbDataDel = false;
        return;
    }
}

void frmSpec::fgSpec_Click(int index)
{
    (void)index;
}

void frmSpec::imcNaim_DropDown()
{
    velto::ComboDropWidthFit(this, imcNaim, Timer1, 0);
}
