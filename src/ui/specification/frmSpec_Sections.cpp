// Inclusion and sections of the component records: a row's check box includes or excludes its
// record (with the wiring filter it ties the record to the wiring document instead), the Delete
// key of database mode, and the six section buttons, which move the selected component with
// every record of the same name into a section, keep the purchased-items and materials
// catalogues in step and rebuild the specification. The decisions are the plain functions of
// SpecInclusion.h.

#include "ui/specification/frmSpec.h"

#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WaitCursor.h"
#include "specification/SpecNames.h"
#include "ui/specification/SpecInclusion.h"
#include "ui/specification/SpecListRules.h"
#include "ui/specification/SpecSectionControls.h"
#include "ui/specification/SpecWidgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

using velto::ctx;
namespace {
using SectionButton = velto::SpecSectionChoice;
}

namespace {

// The record of a list row; a row naming no record is a failure.
int sectionsRecordOfRow(const wid::ListItem* item)
{
    bool ok = false;
    const int index = item->toolTipText().toInt(&ok);
    if (!ok || index < 1 || index >= int(ctx().OccuArray.size()))
        throw rt::Error(QStringLiteral("Нет записи ") + item->toolTipText());
    return index;
}

// A handler's failure: its name, ": " and the description.
template <class Body> void sectionsReporting(const char* handler, Body&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        velto::ReportFailure(QLatin1String(handler), e);
    }
}

} // namespace

// ---- Inclusion by the check boxes -----------------------------------------------------------

void frmSpec::lvOccu_ItemCheck(wid::ListItem* item)
{
    if (mbEditData || !item) return;
    sectionsReporting("lvOccu_ItemCheck", [&] {
        auto& records = ctx().OccuArray;
        // The row's record, and what the refill needs of it later: the name to select, the section
        // and the execution.
        const int index = sectionsRecordOfRow(item);
        clsOccu& o = *records[size_t(index)];
        const bool ticked = item->checked();
        const QString name = lvOccu->columnHeaderCount() >= 3 ? item->subItem(2) : item->text();
        const QString section = o.Sect();
        const QString execution = o.VarNumb;
        // A record of no section, a blank or a substitute is refused silently: the box is set back.
        if (section == QLatin1String("9")) {
            item->setChecked(false);
            return;
        }
        if (o.ThisZagot || o.ThisSubstitute) {
            item->setChecked(!ticked);
            return;
        }
        // With the wiring filter the record is tied to the tab's document or untied; else it is
        // included or excluded.
        QString document;
        if (mbWiringFilter) {
            if (o.LineNew.startsWith(velto::kSpecExclusionMark)) {
                item->setChecked(false);
                return;
            }
            document = velto::SpecWiringDocumentOfTag(tsVars->tag(tsVars->selectedIndex()));
            o.ObozForWiring = ticked ? document : QString();
        } else {
            velto::IncludeExclude(o.LineNew, ticked, o.LineNew);
            if (!ticked) o.ObozForWiring.clear();
        }
        // The row to keep in view, measured before the refill.
        const double twipsPerPixel = 15;
        const std::int32_t keep = velto::SpecRowToKeep(
            lvOccu->topIndex(), lvOccu->height() * twipsPerPixel,
            lvOccu->visualItemRect(item).height() * twipsPerPixel, lvOccu->itemCount());
        // The instances a compact row stands for follow it, also in losing their tie.
        if (optViewOccu[0]->isChecked())
            for (int i : velto::SpecCompactFollowers(records, index)) {
                clsOccu& f = *records[size_t(i)];
                if (mbWiringFilter) {
                    f.ObozForWiring = ticked ? document : QString();
                } else {
                    velto::IncludeExclude(f.LineNew, ticked, f.LineNew);
                    if (!ticked) f.ObozForWiring.clear();
                }
            }
        // The part's blank and substitute follow its included count.
        int blank = 0, substitute = 0, substituteBlank = 0;
        velto::ZagotOrSubstituteChange(records, index, execution, section,
                                       velto::SpecNamePart(o.LineNew), blank, substitute,
                                       substituteBlank);
        markSpecChanged();
        // The grid and the list refilled with the row selected again and kept in view; the panel
        // counts the ticked rows.
        const wid::WaitCursor wait;
        QCoreApplication::processEvents();
        bool sort = true, move = false, fill = true;
        QString select = name;
        std::int32_t top = keep;
        FillingSpecAndOccu(sort, select, move, fill, top);
        std::int32_t count = 0;
        RefreshCheckedItems(count);
        sbOccu->panel(QStringLiteral("rec"))
            ->setText(QStringLiteral("%1 / %2").arg(count).arg(lvOccu->itemCount()));
        QCoreApplication::processEvents();
    });
}

void frmSpec::lvOccu_KeyUp(int keyCode)
{
    // The Delete key of the main block (46) and of the keypad (110).
    if (mbEditData && (keyCode == 46 || keyCode == 110)) cmdDataDel_Click();
}

// ---- Section buttons ------------------------------------------------------------------------

void frmSpec::optSbor_Click()
{
    sectionsReporting("optSbor_Click", [this] {
        if (sectionButtonHead(0)) assignSection(0, false);
    });
}

void frmSpec::optDeta_Click()
{
    sectionsReporting("optDeta_Click", [this] {
        if (sectionButtonHead(1)) assignSection(1, false);
    });
}

void frmSpec::optStan_Click()
{
    sectionsReporting("optStan_Click", [this] {
        if (sectionButtonHead(2)) ToStanPrch(true);
    });
}

void frmSpec::optPrch_Click()
{
    sectionsReporting("optPrch_Click", [this] {
        if (sectionButtonHead(3)) ToStanPrch(false);
    });
}

void frmSpec::optMate_Click()
{
    sectionsReporting("optMate_Click", [this] {
        if (sectionButtonHead(4)) assignSection(4, false);
    });
}

void frmSpec::optOthe_Click()
{
    sectionsReporting("optOthe_Click", [this] {
        if (sectionButtonHead(5)) assignSection(5, false);
    });
}

void frmSpec::ToStanPrch(bool bStan)
{
    if (mbItemClick) return;
    if (mbEditData) {
        catalogueOfButton(bStan ? 2 : 3);
        return;
    }
    assignSection(bStan ? 2 : 3, bStan);
}

bool frmSpec::sectionButtonHead(int button)
{
    const std::array<QRadioButton*, 6> options = {optSbor, optDeta, optStan,
                                                  optPrch, optMate, optOthe};
    // A pressed button lends its colour to the editor's limit markers and variant letter.
    if (options[size_t(button)]->isChecked()) {
        const QColor colour = velto::ColourOfBgr(unsigned(mSectColor[size_t(button)]));
        velto::SetBackColour(picLimit[0], colour);
        velto::SetBackColour(picLimit[1], colour);
        velto::SetForeColour(txtVarSp, colour);
    }
    // While the list shows a record only the colours follow it.
    const bool stanOrPrch = button == 2 || button == 3;
    if (!stanOrPrch && mbItemClick) return false;
    // Moving by hand only outside database mode with auto-sort off; the editor takes the section's
    // colours.
    const bool move = !mbEditData && !ctx().settings->Autosorting;
    cmdMove[0]->setEnabled(move);
    cmdMove[1]->setEnabled(move);
    mnuOccuUp->setEnabled(move);
    mnuOccuDown->setEnabled(move);
    ControlsColor(QLatin1String(velto::kSpecSectionWords[size_t(button)]));
    // Database mode lists the button's catalogue instead (the standard and other items
    // through ToStanPrch; the hidden optOthe has none).
    if (mbEditData) {
        if (stanOrPrch) return !mbItemClick;
        if (button < 5 && !mbItemClick) catalogueOfButton(button);
        return false;
    }
    if (mbItemClick) return false;
    lvOccu->setFocus();
    return true;
}

bool frmSpec::quantityStep(clsOccu& o, bool material)
{
    const QString title =
        material ? QStringLiteral("Изменение количества") : QStringLiteral("Изменеие количества");
    for (;;) {
        const QString answer = ctx().messages->InputBox(
            QStringLiteral("Пожалуйста, введите новое значение количества"), title, o.Quantity());
        velto::SpecQuantityAnswer a;
        if (!answer.isEmpty())
            a = material ? velto::SpecMaterialQuantity(answer) : velto::SpecProductQuantity(answer);
        if (!a.quantity.isEmpty()) {
            o.Quantity(a.quantity);
            return true;
        }
        if (!answer.isEmpty() &&
            velto::AppMsgBox(a.message, wid::mb::RetryCancel | wid::mb::Information) ==
                wid::mb::ResRetry)
            continue;
        // An empty answer or Cancel: the record shown again, nothing changed.
        lvOccu_ItemClick(lvOccu->selectedItem());
        return false;
    }
}

void frmSpec::assignSection(int button, bool stan)
{
    auto& c = ctx();
    auto& records = c.OccuArray;
    wid::ListItem* item = lvOccu->selectedItem();
    if (!item) return;
    const SectionButton b = SectionButton(button);
    const bool recognition = c.settings->ObozRecognition;
    // Preconditions.
    if ((b == SectionButton::Sbor || b == SectionButton::Deta) &&
        (recognition || !(b == SectionButton::Sbor ? optSbor : optDeta)->isChecked()))
        return;
    if ((b == SectionButton::Stan || b == SectionButton::Prch) && !optStan->isChecked() &&
        !optPrch->isChecked())
        return;
    if (b == SectionButton::Mate && !optMate->isChecked()) return;
    // The record of the selected row.
    const int index = sectionsRecordOfRow(item);
    clsOccu& o = *records[size_t(index)];
    const QString icon = item->iconKey();
    const auto holds = [&icon](const char* word) { return icon.contains(QLatin1String(word)); };
    // optOthe moves only assembly units and parts without recognition, other items, materials.
    if (b == SectionButton::Othe &&
        !(((holds("sbor") || holds("deta")) && !recognition) || holds("prch") || holds("mate")))
        return;
    const bool products =
        b == SectionButton::Stan || b == SectionButton::Prch || b == SectionButton::Mate;
    // Assembly units and parts: the hourglass, and a one-word name is told but assigned all the
    // same.
    std::optional<wid::WaitCursor> wait;
    if (b == SectionButton::Sbor || b == SectionButton::Deta) {
        wait.emplace();
        QCoreApplication::processEvents();
        const QString shown = velto::BoxTextCrLf(txtNaim);
        if (!shown.contains(QLatin1Char(' ')) && !shown.contains(QStringLiteral("\r\n")))
            velto::AppMsgBox(b == SectionButton::Sbor
                                 ? QStringLiteral("Обозначение и наименование "
                                                  "сборочной единицы не могут "
                                                  "состоять из одного слова.")
                                 : QStringLiteral("Обозначение и наименование "
                                                  "детали не могут состоять из "
                                                  "одного слова."),
                             wid::mb::Information);
    }
    // The row to select after the refill, chosen before the records change: a record leaving "no
    // section" passes the selection to its neighbour.
    const int row = velto::SpecRowAfterAssignment(icon, item->index(), lvOccu->itemCount(), b);
    QString key;
    const QString select =
        velto::SpecOccuKey(records[size_t(sectionsRecordOfRow(lvOccu->item(row)))]->LineNew, key);
    // A product without a file asks for its quantity; without one the command ends.
    if (products && o.FileName.isEmpty() && !quantityStep(o, b == SectionButton::Mate)) return;
    // The hourglass for products, unless it is on already.
    if (products && !wait) {
        wait.emplace();
        QCoreApplication::processEvents();
    }
    // The name by which the records and the catalogues are matched.
    const QString name =
        velto::SpecCleanName(b == SectionButton::Othe ? o.LineNew : velto::BoxTextCrLf(txtNaim));
    // The catalogues in one connection; without one nothing is stored.
    bool stored = false;
    if (clsDesiDocDB* db = c.DesiDocDB.get()) {
        clsDesiDocDB::ConnBracket bracket(*db);
        if (bracket) {
            const QString prch = QStringLiteral("PRCHS"), mate = QStringLiteral("MATES");
            auto drop = [&](bool purchased) {
                db->RecordDeleteByVal(purchased ? prch : mate,
                                      purchased ? QStringLiteral("PRCH") : QStringLiteral("MATE"),
                                      name);
            };
            auto reload = [&](bool purchased) {
                db->StanPrchMateFromDB(purchased ? prch : mate,
                                       purchased ? QStringLiteral("PRCH") : QStringLiteral("MATE"),
                                       QStringLiteral("SP"), purchased ? arrPrchDB : arrMateDB,
                                       c.SelectedStandardPrefixes, false);
            };
            switch (b) {
            case SectionButton::Sbor:
            case SectionButton::Deta:
                if (!name.startsWith(b == SectionButton::Sbor ? QStringLiteral("ДЕ ")
                                                              : QStringLiteral("СБ "))) {
                    drop(true);
                    drop(false);
                    reload(true);
                    reload(false);
                }
                break;
            case SectionButton::Stan:
            case SectionButton::Prch:
                drop(false);
                stored = db->PrchMateToDB({name}, {}) > 0;
                reload(false);
                if (stored) reload(true);
                break;
            case SectionButton::Mate:
                drop(true);
                stored = db->PrchMateToDB({}, {name}) > 0;
                reload(true);
                if (stored) reload(false);
                break;
            case SectionButton::Othe:
                if (holds("prch") || holds("mate")) {
                    drop(holds("prch"));
                    reload(holds("prch"));
                }
                break;
            }
        }
    }
    if (products && !stored) return;
    // Every record of that name, in every execution, takes the section; blanks and substitutes
    // follow.
    const QString section = b == SectionButton::Sbor   ? QStringLiteral("2")
                            : b == SectionButton::Deta ? QStringLiteral("3")
                            : b == SectionButton::Mate ? QStringLiteral("6")
                            : b == SectionButton::Othe ? QStringLiteral("9")
                            : optStan->isChecked() || (stan && !optPrch->isChecked())
                                ? QStringLiteral("4")
                                : QStringLiteral("5");
    QStringList executions;
    const velto::ExecutionsTable& table = velto::TheExecutions();
    for (int e = 0; e < table.count(); ++e)
        executions << table.at(velto::ExecNumber, e);
    velto::SpecAssignSection(records, index, name, b, section, executions);
    markSpecChanged();
    // The grid and the list refilled with the row chosen above selected.
    bool sort = true, move = false, fill = true;
    QString selectKey = select;
    std::int32_t top = 0;
    FillingSpecAndOccu(sort, selectKey, move, fill, top);
}
