// The requirements window and the drawing: the composed list written onto the active sheet,
// the requirements of the sheet read back into the list and the insertion fields, and the
// rows count kept to the list's line count.

#include "tt/frmTT.h"

#include "cad/TechReqText.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/runtime/Numbers.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/SpinScrollBar.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/WaitCursor.h"
#include "tt/TTIcons.h"
#include "tt/TTInsertRules.h"
#include "tt/TTText.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <cstdint>
#include <iterator>

namespace ti = velto::ttinsert;

namespace {

const QString kTTBreakTag = QStringLiteral("<Br/>");

// The offset boxes in the order of the reading's fields.
const char* const kTTOffsetBoxNames[] = {"txtTopUp", "txtTopRight", "txtLeftUp", "txtLeftRight"};

} // namespace

void frmTT::TTSetFromDrawing(std::vector<int>& references, bool asteriskFixes, bool showItems)
{
    // The reading lets events through: a close meanwhile waits for its end.
    const Work reading(*this);
    velto::Context& c = velto::ctx();
    wid::StatusPanel* panel = m_c.as<wid::StatusBar>(QStringLiteral("sbStatus"))->panel(1);
    clsVelto* cad = c.Velto.get();
    QString file;
    long version = 0, sheets = 0, active = 0;
    clsVelto::Doc drawing;
    const bool drawingActive = cad && cad->IsDrawDoc(file, version, drawing, sheets, active, panel);

    QStringList points, groups;
    bool found = false;
    long upper = 0, left = 0;
    double topRight = 0, topUp = 0, leftRight = 0, leftUp = 0;
    if (drawingActive) {
        references.clear();
        if (c.settings && c.settings->FindReferencesTT)
            for (const std::int16_t n : cad->TT_FindReferences(panel))
                if (n > 0) references.push_back(n);
        bool fixes = asteriskFixes;
        found = cad->TT_Read(points, fixes, upper, left, topRight, topUp, leftRight, leftUp, panel,
                             &groups);
        std::shared_ptr<cadm::Sheet> sheet;
        m_sheetFormat = cad->CurrentSheetSize(sheet);
    }
    mbTTNotFound = !found;

    auto* texts = m_c.as<wid::ListView>(QStringLiteral("lvTextTT"));
    switch (ti::DrawingReadFill(drawingActive, found, texts->itemCount(), int(points.size()))) {
    case ti::ReadFill::KeepAll:
        return;
    case ti::ReadFill::TextsOnly:
        for (int i = 1; i <= texts->itemCount(); ++i)
            texts->item(i)->setSubItem(
                2, velto::ReplaceString(points.at(i - 1), kTTBreakTag, msBreakMark));
        m_onSheet = composedPoints();
        return;
    case ti::ReadFill::Clear:
        texts->clearItems();
        break;
    case ti::ReadFill::Rebuild:
        texts->clearItems();
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QString& point = points.at(i);
            if (point.isEmpty()) continue;
            const QString text = velto::ReplaceString(point, kTTBreakTag, msBreakMark);
            wid::ListItem* item = texts->addItem(QString(), QStringLiteral("empty"));
            item->setSubItem(2, text);
            if (showItems) texts->ensureVisible(item);
            // The group of the catalogue point the text is, else the group it was written with
            // (a catalogue point edited in the list keeps its group).
            const int row = ti::CatalogueRowOf(text, marrPoints);
            const QString group = row >= 0 ? marrPoints.at(row).value(2) : groups.value(i);
            if (!group.isEmpty()) {
                item->setTag(group);
                item->setIconKey(velto::IconByGroup(group));
            }
        }
        break;
    }

    if (texts->itemCount() > 0) {
        texts->clearSelection();
        texts->setSelectedItem(texts->item(1));
        lvTextTT_ItemClick(texts->item(1));
    } else {
        m_c.as<wid::TextBox>(QStringLiteral("txtPoint"))->setText(QString());
    }
    NumberUpdate();
    m_onSheet = composedPoints();

    const ti::RowsFields f = ti::FieldsFromReading(upper, left, topRight, topUp, leftRight, leftUp);
    SetRowsTotal(f.total);
    m_c.as<QLineEdit>(QStringLiteral("txtRowsCount"))->setText(QString::number(f.rows));
    m_c.as<wid::SpinScrollBar>(QStringLiteral("scrRowsCount"))->setSpinValue(f.rows);
    for (size_t i = 0; i < f.offsets.size(); ++i)
        m_c.as<QLineEdit>(QString::fromLatin1(kTTOffsetBoxNames[i]))->setText(f.offsets[i]);
}

double frmTT::requirementsColumn() const
{
    double topRight = 0, leftRight = 0;
    rt::TryCDbl(m_c.as<QLineEdit>(QStringLiteral("txtTopRight"))->text(), topRight);
    rt::TryCDbl(m_c.as<QLineEdit>(QStringLiteral("txtLeftRight"))->text(), leftRight);
    topRight = ti::FirstInsertXOffset(topRight, mbTTNotFound, mbFirstXOffsetA4, m_sheetFormat,
                                      mdFirstXOffset1);
    return velto::TT_ColumnWidth(topRight, leftRight);
}

void frmTT::RowsCountUpdate(bool follow)
{
    QStringList list;
    for (const velto::ttlist::Row& r : textRows())
        list << r.text;
    // The lines as they are written: each point wrapped to the requirements' column.
    const int lines = list.isEmpty()
                          ? 0
                          : velto::TT_LinesCount(velto::TT_TextWrap(
                                velto::TT_PointsRenumber(list, kTTBreakTag), requirementsColumn()));
    auto* rows = m_c.as<QLineEdit>(QStringLiteral("txtRowsCount"));
    // What the rows count stood for before the total changes under it.
    const bool leftHidden = m_c.widget(QStringLiteral("txtLeftRight"))->isHidden();
    const QString rowsText = rows->text();
    SetRowsTotal(lines);
    switch (ti::RowsCountFollow(follow, leftHidden, rowsText)) {
    case ti::RowsFollow::ValueToLines:
        m_c.as<wid::SpinScrollBar>(QStringLiteral("scrRowsCount"))->setSpinValue(lines);
        break;
    case ti::RowsFollow::TextToLines:
        rows->setText(QString::number(lines));
        break;
    case ti::RowsFollow::Recheck:
        numberBoxCheck(QStringLiteral("txtRowsCount"), QStringLiteral("scrRowsCount"));
        offsetsVisible();
        break;
    case ti::RowsFollow::Nothing:
        break;
    }
}

bool frmTT::insertRequirements()
{
    const Work writing(*this); // a close meanwhile waits for the writing's end
    // A red option box ends the command without a word.
    const QString rowsName = QStringLiteral("txtRowsCount");
    if (m_redBoxes.contains(rowsName)) return false;
    double offsets[4] = {};
    for (size_t i = 0; i < std::size(kTTOffsetBoxNames); ++i) {
        const QString name = QString::fromLatin1(kTTOffsetBoxNames[i]);
        if (m_redBoxes.contains(name)) return false;
        rt::TryCDbl(m_c.as<QLineEdit>(name)->text(), offsets[i]);
    }
    const double topUp = offsets[0], leftUp = offsets[2], leftRight = offsets[3];
    double topRight = offsets[1];
    long rows = 0;
    {
        double r = 0;
        if (rt::TryCDbl(m_c.as<QLineEdit>(rowsName)->text(), r)) rows = rt::CLng(r);
    }

    // The hourglass until the command ends, however it ends.
    const wid::WaitCursor wait;
    QCoreApplication::processEvents();

    // Only onto a drawing; the CAD wrapper says in the status panel when there is none.
    velto::Context& c = velto::ctx();
    clsVelto* cad = c.Velto.get();
    wid::StatusPanel* panel = m_c.as<wid::StatusBar>(QStringLiteral("sbStatus"))->panel(1);
    QString file;
    long version = 0, sheets = 0, active = 0;
    clsVelto::Doc drawing;
    if (!cad) {
        velto::SetStatusText(panel, QStringLiteral("Чертеж недоступен"));
        return false;
    }
    if (!cad->IsDrawDoc(file, version, drawing, sheets, active, panel)) return false;

    // The points in drawing form: each line break becomes the drawing's break tag; each with
    // its catalogue group.
    QStringList list, groups;
    for (const velto::ttlist::Row& r : textRows()) {
        list << r.text;
        groups << r.tag;
    }
    const QStringList points = ti::InsertPoints(list, msBreakMark);
    if (list.isEmpty()) groups.clear();

    // While the drawing held no requirements, an upper X offset of 0 becomes the first-insertion
    // offset.
    std::shared_ptr<cadm::Sheet> sheet;
    m_sheetFormat = cad->CurrentSheetSize(sheet);
    topRight = ti::FirstInsertXOffset(topRight, mbTTNotFound, mbFirstXOffsetA4, m_sheetFormat,
                                      mdFirstXOffset1);

    // The CAD window in front for the writing, and this window back afterwards, also after a
    // failure.
    auto* top = findChild<QAction*>(QStringLiteral("mnuViewWtop"));
    const bool keepState = !(top && top->isChecked());
    QString dialogTitle, dialogHandle, layout;
    velto::ActivateCadWindow(this, keepState, dialogTitle, dialogHandle, layout);
    bool written = false;
    try {
        written = cad->TT_Insert(points, rows, topRight, topUp, leftRight, leftUp, panel, groups);
    } catch (...) {
        velto::ReturnFromCad(this, keepState, dialogTitle, dialogHandle, layout);
        throw;
    }
    velto::ReturnFromCad(this, keepState, dialogTitle, dialogHandle, layout);
    if (written) m_onSheet = composedPoints();
    return written;
}

QStringList frmTT::composedPoints() const
{
    QStringList out;
    for (const velto::ttlist::Row& r : textRows())
        if (!r.placeholder()) out << r.text;
    return out;
}

bool frmTT::composedUnwritten() const
{
    const QStringList points = composedPoints();
    return !points.isEmpty() && points != m_onSheet;
}

bool frmTT::confirmClose()
{
    if (!composedUnwritten()) return true;
    const int answer = velto::ProgramMsgBox(
        QStringLiteral("Технические требования не записаны на лист.\r\nЗаписать их перед "
                       "закрытием?"),
        wid::mb::YesNoCancel);
    if (answer == wid::mb::ResCancel) return false;
    // Not written (no drawing, a red box, what does not fit): the window stays with the list.
    return answer == wid::mb::ResNo || insertRequirements();
}

void frmTT::cmdInsert_Click()
{
    insertRequirements();
}

void frmTT::cmdExit_Click()
{
    const bool written = insertRequirements();
    if (!written) {
        // A refused insertion keeps the window, so that the composed points are not lost.
        for (const velto::ttlist::Row& r : textRows())
            if (!r.placeholder()) return;
    }
    close();
}
