// The item numbers an assembly drawing already shows, taken over into the records of each
// execution: a parts list placed for the execution's view for the time of the reading, its
// rows matched to the records by file, or by part number for a row without files.

#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/clsFunc.h"
#include "platform/runtime/StatusReporter.h"

#include <QHash>
#include <optional>
#include <vector>

namespace {

// The parts list of one execution, removed from its sheet however the reading of it ends.
struct TemporaryPartsList {
    std::shared_ptr<cadm::Sheet> sheet;
    std::shared_ptr<cadm::PartsList> list;
    void remove()
    {
        if (sheet && list) sheet->DeletePartsList(list);
        list.reset();
    }
    ~TemporaryPartsList() { remove(); }
};

QString missingColumnMessage(const QString& title)
{
    return QStringLiteral("В Parts List не найден столбец ") + QLatin1Char('"') +
           velto::QuotedText(title) + QLatin1Char('"') +
           QStringLiteral(". Проверьте настройки и стиль Parts List.");
}

// A 1-based number from a field of the executions table; an empty field is the first.
int numberOrFirst(const QString& field)
{
    return field.trimmed().isEmpty() ? 1 : field.trimmed().toInt();
}

} // namespace

bool clsVelto::SP_PartsListsQuery(const Doc& oDrawDoc, const velto::ExecutionsTable& arrVar,
                                  const QString& sTitleItem, const QString& sTitlePnum,
                                  rt::StatusReporter* sbOccu)
{
    if (!oDrawDoc) return true;
    auto& occuArray = velto::ctx().OccuArray;
    const size_t upper = occuArray.empty() ? 0 : occuArray.size() - 1;
    rt::StatusLine* recPanel = rt::PanelOf(sbOccu, QStringLiteral("rec"));
    const QPointF placement(100, 100);
    const bool drawingWasChanged = oDrawDoc->dirty;
    // The temporary lists leave the drawing as it was, its changed mark included.
    struct DirtyRestore {
        cadm::Document& doc;
        bool was;
        ~DirtyRestore() { doc.dirty = was; }
    } restore{*oDrawDoc, drawingWasChanged};

    for (int e = 0; e <= arrVar.upperBound(); ++e) {
        const QString code = arrVar.at(velto::ExecProjIndex, e);
        const int sheetNumber = numberOrFirst(arrVar.at(velto::ExecSheet, e));
        if (sheetNumber < 1 || sheetNumber > int(oDrawDoc->sheets.size())) continue;
        const auto& sheet = oDrawDoc->sheets[size_t(sheetNumber - 1)];
        const int viewNumber = numberOrFirst(arrVar.at(velto::ExecView, e));
        if (viewNumber < 1 || viewNumber > int(sheet->drawingViews.size())) continue;
        const auto& view = sheet->drawingViews[size_t(viewNumber - 1)];

        TemporaryPartsList temporary;
        try {
            temporary.list = oDrawDoc->AddPartsList(sheet, view, placement, cadm::kStructured);
            temporary.sheet = sheet;
        } catch (const std::exception&) {
            continue;
        }
        cadm::PartsList& list = *temporary.list;
        const int rows = list.RowCount();
        const int columns = list.ColumnCount();
        if (stopPoint()) return false;

        int itemColumn = -1;
        int pnumColumn = -1;
        for (int c = 0; c < columns; ++c) {
            const QString& title = list.columnTitles.at(c);
            if (title.compare(sTitleItem, Qt::CaseInsensitive) == 0)
                itemColumn = c;
            else if (title.compare(sTitlePnum, Qt::CaseInsensitive) == 0)
                pnumColumn = c;
        }
        if (itemColumn < 0) {
            velto::ProgramMsgBox(missingColumnMessage(sTitleItem), 0);
            continue;
        }
        list.Sort(itemColumn);

        auto cell = [&](int row, int column) {
            const QStringList& cells = list.rows[size_t(row)].cells;
            return column < cells.size() ? cells.at(column) : QString();
        };
        // The records of this execution by file and by designation, each in the records'
        // order, made at their first use: a row finds its records without a walk over all of
        // them (a walk per row made the reading of a large drawing quadratic).
        using RecordIndex = QHash<QString, std::vector<clsOccu*>>;
        std::optional<RecordIndex> byFile, byOboz;
        const auto recordsOf = [&](std::optional<RecordIndex>& index, bool file,
                                   const QString& key) -> const std::vector<clsOccu*>* {
            if (!index) {
                index.emplace();
                for (size_t i = 1; i <= upper && i < occuArray.size(); ++i) {
                    clsOccu* record = occuArray[i].get();
                    if (!record || record->VarCode != code) continue;
                    (*index)[file ? record->FullFileName : record->ObozOld()].push_back(record);
                }
            }
            const auto it = index->constFind(key);
            return it == index->cend() ? nullptr : &*it;
        };
        // Gives the item to every record of this execution that the index holds under the key.
        auto assign = [&](const QString& item, std::optional<RecordIndex>& index, bool file,
                          const QString& key) {
            if (const std::vector<clsOccu*>* records = recordsOf(index, file, key))
                for (clsOccu* record : *records) {
                    if (!ItemNumberCheck(item)) return false;
                    record->PoziOld(item);
                }
            return true;
        };
        for (int r = 0; r < rows; ++r) {
            const QString item = cell(r, itemColumn);
            // The row's item shows, and the window's events (the Stop button among them) are
            // let through, every few milliseconds, as the reading's walk lets them, not for
            // every row: a pass over the queue for each row repainted the status bar each time.
            if (recPanel) recPanel->setText(item);
            if (pollStop()) return false;
            const QStringList files = list.rows[size_t(r)].referencedFiles;
            if (files.isEmpty()) {
                if (pnumColumn < 0) {
                    velto::ProgramMsgBox(missingColumnMessage(sTitlePnum), 0);
                    continue;
                }
                const QString pn = cell(r, pnumColumn);
                if (!assign(item, byOboz, false, pn)) return false;
                continue;
            }
            for (const QString& file : files)
                if (!assign(item, byFile, true, file)) return false;
        }
        temporary.remove();
        if (stopPoint()) return false;
    }
    return true;
}

bool clsVelto::ItemNumberCheck(const QString& item)
{
    bool digitsOnly = true;
    for (const QChar ch : item)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) digitsOnly = false;
    if (digitsOnly) return true;

    QString before, after;
    const QString number = clsFunc().ExtractNaturalNumber(item, before, after);
    const QString quoted = QLatin1Char('"') + velto::QuotedText(item) + QLatin1Char('"');
    QString message;
    if (number.isEmpty()) {
        message = QStringLiteral("В Parts List номер позиции  ") + quoted +
                  QStringLiteral("  должен быть натуральным числом.");
    } else {
        message = QStringLiteral("В Parts List номер позиции  ") + quoted +
                  QStringLiteral("  не является натуральным числом.") + QStringLiteral("\r\n") +
                  QStringLiteral("При обновлении номеров позициий вместо  ") + quoted +
                  QStringLiteral("\r\n") + QStringLiteral("будет использован номер позиции  ") +
                  QLatin1Char('"') + velto::QuotedText(number) + QLatin1Char('"') +
                  QLatin1Char('.') + QStringLiteral("\r\n") +
                  QStringLiteral("Или задайте номер позиции натуральным числом.");
    }
    return velto::ProgramMsgBox(message, 1) != 2;
}
