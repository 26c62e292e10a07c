// The executions table of an assembly (the program's one, TheExecutions), execution keys and the
// designation of an execution.

#include "core/Executions.h"

#include "core/Context.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace velto {

// Keeps the executions table at one row or more, so that execution 0 can be addressed at any time,
// and creates the context's table on first request. Field access is range-checked, and the number
// helpers decide which spellings count as one execution and when a designation gets a suffix.
void ExecutionsTable::resize(int executions)
{
    m_executions.resize(std::max(executions, 1));
}

void ExecutionsTable::clear()
{
    m_executions = QVector<std::array<QString, Fields>>(1);
}

const QString& ExecutionsTable::at(int field, int execution) const
{
    if (field < 0 || field >= Fields || execution < 0 || execution >= count())
        throw std::out_of_range("ExecutionsTable: no field " + std::to_string(field) +
                                " of execution " + std::to_string(execution));
    return m_executions.at(execution)[field];
}

QString& ExecutionsTable::at(int field, int execution)
{
    static_cast<const ExecutionsTable&>(*this).at(field, execution); // checks the address
    // The reference points into the vector, so a later resize or clear can leave it dangling.
    return m_executions[execution][field];
}

ExecutionsTable& TheExecutions()
{
    Context& c = ctx();
    if (!c.Executions) c.Executions = std::make_shared<ExecutionsTable>();
    return *c.Executions;
}

bool IsBasicExecution(const QString& number)
{
    return number.isEmpty() || number == u"00" || number == u"000" || number == u"00.00";
}

QString ExecutionKey(const QString& number)
{
    // Only empty text is replaced: "000" and "00.00" keep keys of their own, though
    // IsBasicExecution accepts them.
    return number.isEmpty() ? QStringLiteral("00") : number;
}

bool SameExecution(const QString& a, const QString& b)
{
    return ExecutionKey(a) == ExecutionKey(b);
}

QString ExecutionOboz(const ExecutionsTable& executions, int execution)
{
    const QString& base = executions.at(ExecBaseOboz, execution);
    const QString& number = executions.at(ExecNumber, execution);
    // Base "A.100" with number "01" gives "A.100-01"; with "00" it stays "A.100".
    return IsBasicExecution(number) ? base : base + u'-' + number;
}

} // namespace velto
