#pragma once

#include <QString>
#include <QVector>
#include <array>

namespace velto {

// The executions of an assembly: each is one variant the specification lists, with its own
// assembly file, designation and drawing. The reading fills the table, the builders read it.

// The fields of one execution of the assembly.
enum ExecutionField : int {
    ExecSheet = 0,         // sheet of the execution's view in the assembly drawing
    ExecView = 1,          // view on that sheet
    ExecFigure = 2,        // figure ("Рис.")
    ExecProject = 3,       // project name
    ExecBaseOboz = 4,      // base designation of the assembly
    ExecProjIndex = 5,     // project index, the code of the execution
    ExecNumber = 6,        // execution number ("00", "01"; "", "00", "000", "00.00" the basic one)
    ExecLiteras = 7,       // up to three literas separated by commas
    ExecMass = 8,          // mass in kilograms
    ExecPartNumber = 9,    // part number
    ExecDescription = 10,  // description
    ExecDrawPath = 11,     // path of the execution's drawing
    ExecDrawOboz = 12,     // designation of that drawing
    ExecDrawSize = 13,     // sheet formats of that drawing
    ExecDrawPrim = 14,     // format note of that drawing
    ExecAssemblyPath = 15, // path of the assembly file
};

// The executions of the assembly, sixteen text fields each, addressed (field, execution) in
// the order in which the executions are shown. It always holds at least one execution.
class ExecutionsTable {
public:
    static constexpr int Fields = 16;

    ExecutionsTable() : m_executions(1) {}

    int count() const { return int(m_executions.size()); }
    int upperBound() const { return count() - 1; }
    // A count below one keeps one execution; new executions are empty, kept ones keep their
    // fields.
    void resize(int executions);
    // Back to one empty execution.
    void clear();

    // A field; a field or execution out of range throws std::out_of_range.
    const QString& at(int field, int execution) const;
    QString& at(int field, int execution);

private:
    QVector<std::array<QString, Fields>> m_executions;
};

// The program's executions table (the context's), made with one empty execution on first use.
ExecutionsTable& TheExecutions();

// "", "00", "000" and "00.00" name the basic execution.
bool IsBasicExecution(const QString& number);
// The number an execution is told apart by: a basic execution entered without a number counts
// as "00", so that its rows, documents and kits are its own and not those of every execution.
// The number shown stays the one the user gave.
QString ExecutionKey(const QString& number);
// Two execution numbers naming one execution ("" and "00" name the basic one alike).
bool SameExecution(const QString& a, const QString& b);
// The designation of an execution: the base designation, "-" and the execution number unless
// the number names the basic execution.
QString ExecutionOboz(const ExecutionsTable& executions, int execution);

} // namespace velto
