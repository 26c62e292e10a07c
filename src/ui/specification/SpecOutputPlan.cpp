// The output of the specification window as plain rules: the steps a run takes and the record
// counter text.

#include "ui/specification/SpecOutputPlan.h"

#include "core/ExecOptions.h"

#include <utility>

namespace velto {

SpecOutputPlan PlanSpecOutput(const ExecOptions& o, bool viewCodes, const QString& projIndexName,
                              int executionTabs)
{
    SpecOutputPlan p;
    p.assemblyWrite = o.AsseUpdate || o.NaimToPartNumber || o.RenameOccurences || o.CompInSequence;
    p.drawingUpdate = o.PoziUpdate || o.TableUpdate;
    p.cadWork = p.assemblyWrite || p.drawingUpdate;
    p.showStop = p.cadWork && (o.RenameOccurences || o.PoziUpdate);
    p.emptyList = p.cadWork && o.RenameOccurences && executionTabs > 1;
    p.rebuild = o.PoziUpdate;
    p.workbook = o.GetSpecification;
    p.print = o.SpecificationFor == QLatin1String("Print");
    p.finished = p.print || o.SpecificationFor == QLatin1String("View");
    p.indexName = viewCodes ? projIndexName : QString();
    return p;
}

std::optional<SpecTextTable>
SpecOutputTable(const QString& variantSpec, const SpecTextTable& sheetA, const SpecTextTable& rowsB)
{
    std::optional<SpecTextTable> table;
    if (variantSpec == QLatin1String("0")) {
        SpecSheetArray cut;
        cut.assignColumnsOf(sheetA, SheetShownColumns);
        table = std::move(cut);
    } else if (variantSpec == QLatin1String("1")) {
        table = rowsB;
    }
    if (table && table->columns() < 2) table.reset();
    return table;
}

QString SpecRecCounterText(int included, int rows)
{
    return QString::number(included) + QStringLiteral(" / ") + QString::number(rows);
}

} // namespace velto
