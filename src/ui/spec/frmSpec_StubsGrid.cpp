// Catalogue records of the window's database mode: what these members do until they get their
// own file. Each does the least its role needs.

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

// Deletes the catalogue record selected in the list lvOccu and shows that catalogue again. The
// heading of column 1 tells which catalogue is on view; a local table turns it into a database
// table, an id field and a row array, and the selected item's key gives the record's number.
void frmSpec::DataOkOrAdd(bool bChange)
{
    (void)bChange;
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
    // Two pairs of catalogues share a table and id field, so the heading alone tells them apart.
    // The rows member points at the window's own array, not at a copy, so after ArraysFromDB it
    // shows the new contents.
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
        // A key that is not a whole number ends the deletion before the database is touched: "57"
        // gives 57, "headdeta" leaves ok false.
        if (!ok) return;
        // The flag stays set through the deletion, the reload and the refill.
        mbDataDel = true;
        ctx().DesiDocDB->RecordIsDelete(QLatin1String(l.table), QLatin1String(l.field), rid);
        ArraysFromDB();
        const QString section = QLatin1String(l.section);
        FillingListFromDB(*l.rows, heading, QStringLiteral("head") + section, section, true);
        mbDataDel = false;
        return;
    }
}
