#pragma once

// The output of the specification window as plain rules: which steps a run takes from the
// execute dialog's options, the table it writes and the record counter it leaves.

#include "specification/SpecTables.h"

#include <QString>
#include <optional>

namespace velto {

struct ExecOptions;

// What one output run does, decided before it starts.
struct SpecOutputPlan {
    bool assemblyWrite = false; // the components written back into the assembly
    bool drawingUpdate = false; // item numbers and parts list of the drawing (while not stopped)
    bool cadWork = false;       // either of the two: the CAD bracket runs
    bool showStop = false;      // renaming or item numbering can take long: Stop is offered
    bool emptyList = false;     // renaming several executions: the list is refilled afterwards
    bool rebuild = false;       // item numbers may have changed: the grid is rebuilt
    bool workbook = false;      // the specification is formed as a workbook
    bool print = false;         // the workbook is printed
    bool finished = false;      // the workbook is shown finished rather than left for editing
    QString indexName;          // handed to the drawing update: the project index name or ""
};

// The plan from the options, the project-index display ("ViewCodes" with "ProjIndexName") and
// the number of execution tabs. "SpecificationFor" is compared exactly: "Print" prints and
// finishes, "View" finishes, anything else leaves the workbook open for editing.
SpecOutputPlan PlanSpecOutput(const ExecOptions& options, bool viewCodes,
                              const QString& projIndexName, int executionTabs);

// The table the workbook gets by the form ("VariantSpec"): "0" the sheet array A cut to its
// seven visible columns (every row kept), "1" the rows table B as it is, another form none.
// A table of a single column counts as none.
std::optional<SpecTextTable> SpecOutputTable(const QString& variantSpec,
                                             const SpecTextTable& sheetA,
                                             const SpecTextTable& rowsB);

// The "rec" panel after an output: included records " / " list rows, "12 / 15".
QString SpecRecCounterText(int included, int rows);

} // namespace velto
