// The wiring documents of the window: the choice box cboForWiring lists the documents of the
// selected execution by which components are installed during electrical installation; with
// one chosen the list is in wiring mode, its check boxes tying components to that document.
// Each entry keeps the documents row it names. The decisions are the plain functions of
// SpecWiringRules.h.

#include "ui/specification/frmSpec.h"

#include "core/Context.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WaitCursor.h"
#include "ui/specification/SpecInclusion.h"
#include "ui/specification/SpecWidgets.h"
#include "ui/specification/SpecWiringRules.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>

using velto::ctx;

namespace {

QString wiringExecutionNumber(const wid::TabStrip* tabs)
{
    const velto::ExecutionsTable& e = velto::TheExecutions();
    const int tab = tabs->selectedIndex();
    return e.at(velto::ExecNumber, tab >= 1 && tab <= e.count() ? tab - 1 : 0);
}

QColor wiringBack()
{
    return velto::ColourOfBgr(velto::kSpecWiringBack);
}

// The choice box shows the background of wiring mode.
bool wiringShown(const QComboBox* box)
{
    return box->palette().color(QPalette::Base) == wiringBack();
}

void wiringColours(QComboBox* box, wid::ListView* list, bool wiring)
{
    const QColor back = wiring ? wiringBack() : QApplication::palette().color(QPalette::Button);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Button, back);
    box->setPalette(p);
    list->setBackColor(wiring ? wiringBack() : QColor(Qt::white));
}

} // namespace

QString frmSpec::ObozDocFromArrayDoku(int row)
{
    return velto::SpecDocumentOboz(m_arrDoku, row);
}

bool frmSpec::FillingDocsForWiring(bool bFlag)
{
    // A chosen document stays unless the documents may have changed.
    if (!bFlag && wiringShown(cboForWiring)) return false;
    // The combo refilled: the empty entry, then the wiring documents of the tab's execution.
    const QStringList kinds = velto::SpecWiringKinds(ctx().settings->DocsForWiring);
    const bool wiring = mbWiringFilter || wiringShown(cboForWiring);
    cboForWiring->clear();
    cboForWiring->addItem(QString(), -1);
    const std::vector<velto::SpecWiringEntry> entries =
        velto::SpecWiringEntries(m_arrDoku, wiringExecutionNumber(tsVars), kinds);
    for (const velto::SpecWiringEntry& e : entries)
        cboForWiring->addItem(e.heading, e.row);
    // The empty entry shown ends wiring mode, also when it is the only entry.
    cboForWiring->setCurrentIndex(0);
    if (cboForWiring->count() > 1 || wiring) cboForWiring_Click();
    return !entries.empty();
}

void frmSpec::cboForWiring_Click()
{
    const wid::WaitCursor wait;
    QCoreApplication::processEvents();
    // The entry chosen and the tab's previous document, read before the tag is rewritten.
    const int k = std::max(0, cboForWiring->currentIndex());
    const int tab = tsVars->selectedIndex();
    const bool hasTab = tab >= 1 && tab <= tsVars->tabItemCount();
    const QString previous = hasTab ? velto::SpecWiringDocumentOfTag(tsVars->tag(tab)) : QString();
    QString tag = QString::number(k);
    // The wiring filter is on for any entry but the empty one.
    const QString execution = wiringExecutionNumber(tsVars);
    mbWiringFilter = k > 0;
    // The entry's own document; one gone from the documents section names none.
    if (k > 0) {
        bool ok = false;
        const int row = cboForWiring->itemData(k).toInt(&ok);
        const QStringList kinds = velto::SpecWiringKinds(ctx().settings->DocsForWiring);
        const QString document = ok && velto::SpecIsWiringDocument(m_arrDoku, row, execution, kinds)
                                     ? ObozDocFromArrayDoku(row)
                                     : QString();
        if (!document.isEmpty()) tag += QStringLiteral("  ") + document;
        if (!previous.isEmpty() && previous != document &&
            velto::SpecBringToWiringDocument(ctx().OccuArray, execution, document) > 0)
            markSpecChanged();
        if (hasTab) tsVars->setTag(tab, tag);
        if (lvOccu->itemCount() > 0) {
            bool sort = true, move = false, fill = false;
            QString select;
            std::int32_t top = 0;
            FillingSpecAndOccu(sort, select, move, fill, top);
        }
    } else if (hasTab) {
        tsVars->setTag(tab, tag);
    }
    // The list refilled, only the rows of the wiring document ticked while the filter is on; the
    // colours show the mode.
    if (lvOccu->itemCount() > 0) FillingOccu(QString(), 0);
    wiringColours(cboForWiring, lvOccu, mbWiringFilter);
}
