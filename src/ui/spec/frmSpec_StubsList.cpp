// Component list commands of the window: what these members do until the component commands,
// the virtual components and manual order, the wiring documents and the catalogue lists get
// their own files. Each does the least its role needs: automatic sorting keeps its setting and
// marks, the catalogue lists fill the list.

#include "ui/spec/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Toolbar.h"
#include "spec/SpecWorkbookOutput.h"
#include "ui/spec/SpecWindowRules.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace sp = velto::spec;
using velto::ctx;

// Carries the automatic sorting switch through the window and hands menu commands on to the button
// handlers. AutoSortChange is the centre: it flips the setting if asked, stores it, brings the
// indicator, toolbar and move controls into line with it, then has the list filled again. The
// smaller members give the colour of a section and a document's text by row.
int frmSpec::NextIdentifierVC()
{
    return 0;
}

QStringList frmSpec::NaimForSel()
{
    return {};
}

void frmSpec::FillingDocsForWiring(bool bFlag)
{
    (void)bFlag;
    cboForWiring->clear();
}

// Rows count from 0. A row outside the array, such as -1 or one equal to count(), gives an empty
// string, so callers need not check the range first.
QString frmSpec::ObozDocFromArrayDoku(int row)
{
    if (row < 0 || row >= m_arrDoku.count()) return QString();
    return m_arrDoku.at(velto::Doku::Base, row);
}

void frmSpec::cboForWiring_Click() {}

// With bButtonClick true the setting is flipped first; with false the present setting is only
// applied to the controls again. Both ways run all the later steps, including the write to the
// store.
void frmSpec::AutoSortChange(bool& bButtonClick)
{
    velto::Settings& s = *ctx().settings;
    if (bButtonClick) {
        s.Autosorting = !s.Autosorting;
        mnuAsseAutoSort->setChecked(s.Autosorting);
    }
    ctx().settingsStore->write(ctx().ExeName, QStringLiteral("Settings"),
                               QStringLiteral("Autosorting"),
                               s.Autosorting ? QStringLiteral("1") : QStringLiteral("0"));
    const sp::Indicator sort = sp::AutoSortIndicator(s.Autosorting);
    txtAutoSort->setText(sort.text);
    QPalette p = txtAutoSort->palette();
    // The colour holds red in its lowest byte, then green, then blue, so 0x0000FF comes out as red
    // (255, 0, 0). Passing the number to QColor whole would swap red and blue.
    p.setColor(QPalette::Text, QColor(int(sort.colour & 0xFF), int((sort.colour >> 8) & 0xFF),
                                      int((sort.colour >> 16) & 0xFF)));
    txtAutoSort->setPalette(p);
    tbOccu->setValue(QStringLiteral("autosort"), s.Autosorting ? 1 : 0);
    // Moving by hand is open only while automatic sorting is off, so buttons and menu items must
    // change together.
    cmdMove[0]->setEnabled(!s.Autosorting);
    cmdMove[1]->setEnabled(!s.Autosorting);
    mnuOccuUp->setEnabled(!s.Autosorting);
    mnuOccuDown->setEnabled(!s.Autosorting);
    // With no entry or just one the refill is skipped.
    if (ctx().OccuArray.size() > 1) {
        bool bSort = s.Autosorting, bMove = false, bFillOccu = true;
        QString key;
        std::int32_t lastIndex = 0;
        FillingSpecAndOccu(bSort, key, bMove, bFillOccu, lastIndex);
    }
}

unsigned frmSpec::ForeColorBySect(const QString& sect)
{
    static const QStringList codes = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                      QStringLiteral("5"), QStringLiteral("6")};
    // Codes "2" to "6" take colours 0 to 4, so "4" gives 2. Any other text, the empty one
    // included, is not found (-1) and takes colour 5, so mSectColor needs at least six entries.
    const int i = int(codes.indexOf(sect));
    return unsigned(mSectColor[size_t(i < 0 ? 5 : i)]);
}

void frmSpec::cmdMove_Click(int index)
{
    (void)index;
    if (ctx().settings->Autosorting) return;
}

void frmSpec::mnuAsseAddVirt_Click() {}
void frmSpec::mnuPoziAsPrev_Click() {}
void frmSpec::mnuSubstituteAdd_Click() {}
void frmSpec::mnuSubstituteDel_Click() {}
void frmSpec::mnuOccuApplyOne_Click()
{
    // The three apply commands differ only in the index they pass: 0 for one, 1 for the current, 2
    // for Isp.
    cmdApply_Click(0);
}
void frmSpec::mnuOccuApplyCur_Click()
{
    cmdApply_Click(1);
}
void frmSpec::mnuOccuApplyIsp_Click()
{
    cmdApply_Click(2);
}
void frmSpec::mnuOccuFileToNaim_Click()
{
    cmdFileToNaim_Click();
}
void frmSpec::mnuOccuAttrToNaim_Click()
{
    cmdAttrToNaim_Click();
}
void frmSpec::mnuOccuPartOfBoughtArticle_Click() {}
void frmSpec::mnuOccuZagotDlya_Click() {}
void frmSpec::mnuOccuChangeKoli_Click() {}
