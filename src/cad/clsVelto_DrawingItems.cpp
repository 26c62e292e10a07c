// The item numbers of an assembly drawing brought in line with the specification: the item
// references in the texts of a sheet, and the item cells of a parts list placed for each
// execution's view for the time of the update (the CAD system carries the edited cells over
// to the bill of materials and the balloons).

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/DrawingTexts.h"
#include "cad/ViewLabels.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "platform/runtime/EventPacing.h"
#include "platform/runtime/StatusReporter.h"

#include <algorithm>
#include <exception>

namespace {

const QString kItemsExcludedMark = QStringLiteral("—");

// What the renumbering needs of every record after the drawing's own record 0.
std::vector<velto::ItemRenumber> itemsOfRecords()
{
    // The values are copied, so the list does not follow later changes of the records. Null
    // entries are skipped and the order of OccuArray is kept.
    std::vector<velto::ItemRenumber> items;
    const auto& occuArray = velto::ctx().OccuArray;
    for (size_t i = 1; i < occuArray.size(); ++i)
        if (const clsOccu* r = occuArray[i].get())
            items.push_back({r->PoziOld(), r->POZI, r->ThisZagot});
    return items;
}

// Passes one text through the renumbering; true when it is to be written back.
bool renumbered(QString& text, const std::vector<velto::ItemRenumber>& items)
{
    QString none;
    return velto::SP_ItemsReplace(text, none, items);
}

// A sketch is opened for editing only around a text that really changed; a sketch without such
// texts is never put into edit mode.
void renumberSketch(cadm::Sketch& sketch, const std::vector<velto::ItemRenumber>& items)
{
    for (const auto& box : sketch.textBoxes) {
        if (!box) continue;
        // The renumbering rewrites its argument, so it works on a copy and the box is touched only
        // when there is something to write.
        QString text = box->text;
        if (!renumbered(text, items)) continue;
        sketch.Edit();
        box->text = text;
        box->formattedText = text;
        sketch.ExitEdit();
    }
}

// A leading dash in LineNew marks a record that takes no item number. The parts list update skips
// such records when it looks for the match of a row, but clears the item cell of a virtual
// component marked so.
bool excluded(const clsOccu& r)
{
    return r.LineNew.startsWith(kItemsExcludedMark);
}

// A 1-based number from a field of the executions table; an empty field is the first, a
// field that is no number is none (0).
int itemNumberOrFirst(const QString& field)
{
    // With surrounding blanks removed, an empty field gives 1, "3" gives 3 and "x" gives 0. A
    // negative number passes through, so the caller must check the range at both ends.
    const QString t = field.trimmed();
    if (t.isEmpty()) return 1;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 0;
}

// The parts list of one execution, removed from its sheet however the update of it ends.
struct TemporaryItemsPartsList {
    std::shared_ptr<cadm::Sheet> sheet;
    std::shared_ptr<cadm::PartsList> list;
    ~TemporaryItemsPartsList()
    {
        // Both pointers are needed: if placing the list failed, they are still empty and there is
        // nothing to delete. Being a destructor, this also covers the early returns on a stop
        // request.
        if (sheet && list) sheet->DeletePartsList(list);
    }
};

} // namespace

// Handles notes, sketches of the sheet, sketches of its views and custom tables, all with one item
// list built at the start. A null sheet is ignored. An exception ends the pass and is reported
// here; texts already rewritten stay so.
void clsVelto::SP_ItemsRenumberInToDrawingTexts(const std::shared_ptr<cadm::Sheet>& oSheet)
{
    if (!oSheet) return;
    try {
        const std::vector<velto::ItemRenumber> items = itemsOfRecords();
        for (const auto& note : oSheet->drawingNotes) {
            if (!note) continue;
            QString text = note->text;
            if (!renumbered(text, items)) continue;
            // Both forms of the note receive the same string, so that the plain and the formatted
            // text carry the same item numbers.
            note->text = text;
            note->formattedText = text;
        }
        for (const auto& sketch : oSheet->sketches)
            if (sketch) renumberSketch(*sketch, items);
        // Sketches that belong to a view are not in the sheet's own list as walked above, so they
        // are reached through each view.
        for (const auto& view : oSheet->drawingViews)
            if (view)
                for (const auto& sketch : view->sketches)
                    if (sketch) renumberSketch(*sketch, items);
        for (const auto& table : oSheet->customTables) {
            if (!table) continue;
            for (int c = 0; c < table->ColumnCount(); ++c) {
                // Column titles are texts of the table as well and may refer to items, so they
                // pass through the same renumbering as the cells.
                QString title = table->columns[size_t(c)].title;
                if (renumbered(title, items)) table->columns[size_t(c)].title = title;
            }
            // Only the cells a row holds: a cell it does not hold is empty.
            for (QStringList& row : table->rows)
                for (qsizetype c = 0; c < std::min(row.size(), qsizetype(table->ColumnCount()));
                     ++c) {
                    // The bound also cuts a row longer than the table: with 4 columns and 6 cells
                    // only the first 4 are visited, and with 3 cells only those 3.
                    QString text = row.at(c);
                    if (renumbered(text, items)) row[c] = text;
                }
        }
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("SP_ItemsRenumberInToDrawingTexts"), e);
    }
}

// Keeps what stands before the first "или": "12 или 13" gives "12". A text without it is only
// trimmed, and one that begins with it gives an empty string.
QString clsVelto::PoziWithoutAlternative(const QString& sPozi)
{
    const qsizetype alternative = sPozi.indexOf(QStringLiteral("или"));
    return (alternative < 0 ? sPozi : sPozi.left(alternative)).trimmed();
}

// For each execution in the range it collects the records, finds the view, renames it if asked,
// places a temporary parts list and writes the new item numbers into its rows. Rows with
// referenced files are matched by file, the others by part number. A stop request leaves the
// method, but cells already written are not restored.
void clsVelto::SP_PartsListsUpdate(const Doc& oDrawDoc, velto::ExecutionsTable& arrVar, long nFirst,
                                   long nLast, const QString& sTitleItem, const QString& sTitlePnum,
                                   const QString& sTitleDesc, rt::StatusReporter* sbOccu,
                                   bool bNaimToPartNumber, bool bViewNames)
{
    if (!oDrawDoc) return;
    const auto& occuArray = velto::ctx().OccuArray;
    const QString rec = QStringLiteral("rec");
    const QString state = QStringLiteral("state");
    const QPointF placement(100, 100);
    const bool several = arrVar.count() > 1;
    const auto clearPanels = [&] {
        rt::WritePanel(sbOccu, rec, QString());
        rt::WritePanel(sbOccu, state, QString());
    };
    // The designation of a record matches a part-number text, blank runs aside.
    const auto matches = [&](const clsOccu& r, const QString& p) {
        // The old designation always counts; the new one only with bNaimToPartNumber, when the
        // part number column may already carry it.
        const QString text = velto::CollapseDoubleBlanks(p);
        return text == velto::CollapseDoubleBlanks(r.ObozOld()) ||
               (bNaimToPartNumber && text == velto::CollapseDoubleBlanks(r.ObozNew()));
    };

    // Only the executions this drawing documents: the views of another drawing's executions
    // are not on this one.
    const long first = std::max(0L, nFirst);
    // The upper bound is inclusive. With nFirst -1, nLast 9 and an upper bound of 3 the loop runs
    // from 0 to 3; if the range is empty it does not run at all.
    const long last = std::min(nLast, long(arrVar.upperBound()));
    for (long e = first; e <= last; ++e) {
        const QString code = arrVar.at(velto::ExecProjIndex, e);
        // The records of this execution, in their order.
        std::vector<clsOccu*> records;
        // Starts at 1 because record 0 is the drawing's own. The order matters below, where the
        // first fitting record wins.
        for (size_t i = 1; i < occuArray.size(); ++i)
            if (occuArray[i] && occuArray[i]->VarCode == code)
                records.push_back(occuArray[i].get());

        std::shared_ptr<cadm::Sheet> sheet;
        std::shared_ptr<cadm::DrawingView> view;
        const int sheetNumber = itemNumberOrFirst(arrVar.at(velto::ExecSheet, e));
        // Numbers in the table count from 1, so 0 from an unreadable field fails this test just
        // like a number beyond the last sheet. Sheet and view then stay null and the execution is
        // passed over.
        if (sheetNumber >= 1 && sheetNumber <= int(oDrawDoc->sheets.size())) {
            sheet = oDrawDoc->sheets[size_t(sheetNumber - 1)];
            const int viewNumber = itemNumberOrFirst(arrVar.at(velto::ExecView, e));
            if (sheet && viewNumber >= 1 && viewNumber <= int(sheet->drawingViews.size()))
                view = sheet->drawingViews[size_t(viewNumber - 1)];
        }
        if (view) {
            const QString tag = velto::cadfmt::ViewTag(code, arrVar.at(velto::ExecNumber, e),
                                                       arrVar.at(velto::ExecLiteras, e));
            // Kept before RenameView because the label still has to be related to the former name,
            // and view->name is different afterwards.
            const QString former = view->name;
            // The conditions are evaluated in order, so a view that already bears the tag is not
            // renamed again. If RenameView refuses, the label stays as it was and the drawing is
            // not marked as changed.
            if (bViewNames && view->name != tag && oDrawDoc->RenameView(*view, tag)) {
                // Its label shows the code, not the tags the name now carries.
                view->label.formattedText = velto::ViewLabelShowingCode(
                    velto::ViewLabelWithNameTag(view->label.formattedText,
                                                velto::ViewNameCode(former)),
                    view->name);
                oDrawDoc->markChanged();
            }

            // Lives until the end of this view's block, so the list of one execution is removed
            // before that of the next is placed.
            TemporaryItemsPartsList temporary;
            try {
                // If the list cannot be placed, the exception is swallowed, temporary.list stays
                // null and the loop goes on with the next execution. The view may have been
                // renamed by then.
                temporary.list = oDrawDoc->AddPartsList(sheet, view, placement, cadm::kStructured);
                temporary.sheet = sheet;
            } catch (const std::exception&) {
            }
            if (temporary.list) {
                cadm::PartsList& list = *temporary.list;
                const int rows = list.RowCount();
                const int columns = list.ColumnCount();
                rt::WritePanel(sbOccu, rec, QStringLiteral("1 / ") + QString::number(rows));
                const QString quote = QStringLiteral("\"");
                rt::WritePanel(
                    sbOccu, state,
                    several
                        ? velto::JoinedText({QStringLiteral("Обновление"), QStringLiteral("  "),
                                             quote, code, quote, QStringLiteral("  "),
                                             QStringLiteral(">"), QStringLiteral("  "),
                                             QStringLiteral("Parts List"), QStringLiteral("...")})
                        : velto::JoinedText({QStringLiteral("Обновление"), QStringLiteral("  "),
                                             QStringLiteral("Parts List"), QStringLiteral("...")}));
                // Returning here is enough to take the list off the sheet, as temporary goes out
                // of scope.
                if (velto::cad::SharedEventPacer().stopRequested()) return;

                // -1 stands for a column not found yet. The item and part number columns must both
                // be found before any row is touched.
                int itemColumn = -1, pnumColumn = -1;
                bool descFound = false;
                for (int c = 0; c < columns; ++c) {
                    const QString& title = list.columnTitles.at(c);
                    // Titles are compared without regard to case and the first fitting column is
                    // kept. The description column is not used for the update and its absence is
                    // not reported; finding it only lets the search end early.
                    if (itemColumn < 0 && title.compare(sTitleItem, Qt::CaseInsensitive) == 0)
                        itemColumn = c;
                    else if (pnumColumn < 0 && title.compare(sTitlePnum, Qt::CaseInsensitive) == 0)
                        pnumColumn = c;
                    else if (title.compare(sTitleDesc, Qt::CaseInsensitive) == 0)
                        descFound = true;
                    if (itemColumn >= 0 && pnumColumn >= 0 && descFound) break;
                }
                if (itemColumn < 0 || pnumColumn < 0) {
                    // One title is named per message: if both columns are missing, it is the item
                    // column.
                    const QString missing = itemColumn < 0 ? sTitleItem : sTitlePnum;
                    const QString text =
                        QStringLiteral("не обновлен. Не найден столбец ") + quote + missing +
                        quote + QStringLiteral(". Проверьте настройки и стиль Parts List.");
                    // Only this execution is given up; the loop continues with the following ones.
                    velto::ProgramMsgBox(several
                                             ? QStringLiteral("Parts List для исполнения ") +
                                                   quote + code + quote + QStringLiteral(" ") + text
                                             : QStringLiteral("Parts List ") + text,
                                         0);
                } else {
                    // A row may hold fewer cells than the list has columns; a cell beyond its end
                    // reads as empty.
                    const auto cell = [&](int r, int c) {
                        const QStringList& cells = list.rows[size_t(r)].cells;
                        return c < cells.size() ? cells.at(c) : QString();
                    };
                    for (int r = 0; r < rows; ++r) {
                        const QStringList files = list.rows[size_t(r)].referencedFiles;
                        const clsOccu* found = nullptr;
                        bool byFile = false;
                        // The presence of files decides the way of matching for good: a row with
                        // files that fit no record is not tried by part number and stays
                        // unchanged.
                        if (!files.isEmpty()) {
                            for (const QString& file : files) {
                                // Files are tried in the row's order, and for each file the
                                // records in theirs. If the first file fits no record, the second
                                // one is tried against all of them again.
                                for (const clsOccu* o : records)
                                    if (!o->ThisZagot && !excluded(*o) && o->FullFileName == file) {
                                        found = o;
                                        break;
                                    }
                                if (found) break;
                            }
                            byFile = found != nullptr;
                        } else {
                            const QString p = cell(r, pnumColumn);
                            // ThisZagot is not tested here, unlike in the search by file. If the
                            // first match is such a record, the search ends with it and the row is
                            // left alone below.
                            for (const clsOccu* o : records)
                                if (matches(*o, p) && !excluded(*o)) {
                                    found = o;
                                    break;
                                }
                        }
                        if (velto::cad::SharedEventPacer().stopRequested()) return;

                        if (found && byFile) {
                            // Written only when the number differs from the old one. The cell
                            // takes a single number, so "5 или 6" is written as "5".
                            if (found->POZI != found->PoziOld())
                                oDrawDoc->SetPartsListCell(list, r, itemColumn,
                                                           PoziWithoutAlternative(found->POZI));
                        } else if (found && !found->ThisZagot) {
                            QString p = cell(r, pnumColumn);
                            // The hyphens are normalized only for this second search and the
                            // comparison with ObozNew; the search above used the cell's text as it
                            // stands.
                            velto::NormalizeHyphens(p);
                            // Searched separately from found because only virtual components are
                            // updated by part number. Here an excluded record counts as well, so
                            // virt may be a different record than found.
                            const clsOccu* virt = nullptr;
                            for (const clsOccu* o : records)
                                if (o->ThisVirtComp && matches(*o, p)) {
                                    virt = o;
                                    break;
                                }
                            if (virt) {
                                // An excluded virtual component gets an empty item cell; the
                                // others get their number without the alternative. There is no
                                // comparison with the old number as there is for rows matched by
                                // file.
                                oDrawDoc->SetPartsListCell(
                                    list, r, itemColumn,
                                    PoziWithoutAlternative(excluded(*virt) ? QString()
                                                                           : virt->POZI));
                                // The row may have matched by the old designation; then its part
                                // number is brought to the new one too. A cell that already has it
                                // is not written.
                                if (p != virt->ObozNew())
                                    oDrawDoc->SetPartsListCell(list, r, pnumColumn,
                                                               virt->ObozNew());
                            }
                        }
                        // A row that matches no record keeps its cells.
                        rt::WritePanel(sbOccu, rec,
                                       QString::number(r + 1) + QStringLiteral(" / ") +
                                           QString::number(rows));
                    }
                }
            }
        }
        // Reached also when the execution had no view or no list, so the panels do not keep the
        // text of the previous step.
        clearPanels();
        if (velto::cad::SharedEventPacer().stopRequested()) return;
    }
}
