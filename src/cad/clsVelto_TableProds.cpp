// The table of variants of an assembly drawing: a custom table recognised by its attribute set
// "VeltoTableProds", which keeps the executions it shows in a form that can be read back.

#include "cad/clsVelto.h"
#include "core/Messages.h"

#include <functional>

namespace {

const QString kTableProdsSet = QStringLiteral("VeltoTableProds");

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The path from the separator in front of a whole folder named like the project onward; the
// full path when the project is empty or no folder of the path carries its name.
QString pathFromProject(const QString& path, const QString& sProj)
{
    if (sProj.isEmpty()) return path;
    for (qsizetype at = path.indexOf(sProj); at >= 0; at = path.indexOf(sProj, at + 1)) {
        const qsizetype end = at + sProj.size();
        if (at > 0 && isSeparator(path.at(at - 1)) && end < path.size() &&
            isSeparator(path.at(end)))
            return path.mid(at - 1);
    }
    return path;
}

QString blankWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString dashWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// An execution number that makes a suffix of the designation: any but none, "00", "000" and
// "00.00", as the executions table defines the designation of an execution.
bool isSuffix(const QString& number)
{
    return !(number.isEmpty() || number == QLatin1String("00") || number == QLatin1String("000") ||
             number == QLatin1String("00.00"));
}

// The designation cell of an execution: the first row names the base and its suffix, a later
// one the suffix alone, set right of the base by twice its length and two blanks.
QString designationCell(const QString& base, const QString& number, bool first)
{
    if (first) return isSuffix(number) ? base + QLatin1Char('-') + number : base;
    return QString(2 * base.size() + 2, QLatin1Char(' ')) + QLatin1Char('-') + number;
}

// True when some execution after the first has another text in the field than the first.
bool fieldDiffers(const velto::ExecutionsTable& arrVar, int field, long nFirst, long nLast)
{
    for (long e = nFirst + 1; e <= nLast; ++e)
        if (arrVar.at(field, int(e)) != arrVar.at(field, int(nFirst))) return true;
    return false;
}

} // namespace

std::shared_ptr<cadm::CustomTable>
clsVelto::TableProdsAdd(const std::shared_ptr<cadm::Sheet>& oSheet, velto::ExecutionsTable& arrVar,
                        long nFirst, long nLast, const QString& sIndexName)
{
    if (!oSheet) return nullptr;
    try {
        const int first = int(nFirst);
        const QString base = arrVar.at(velto::ExecBaseOboz, first);
        if (base.isEmpty()) return nullptr;
        const QString kDesignation = QStringLiteral("Обозначение");
        const QString kFigure = QStringLiteral("Рис.");
        const QString kSpare = QStringLiteral("<*>");
        const QString kLitera = QStringLiteral("Лит.");
        const QString kMass = QStringLiteral("Масса, кг");

        // The columns: title, width and the text of an execution's cell.
        struct Column {
            QString title;
            double width;
            std::function<QString(int)> text;
        };
        std::vector<Column> columns;
        columns.push_back({kDesignation, 5.0, [&](int e) {
                               return designationCell(base, arrVar.at(velto::ExecNumber, e),
                                                      e == first);
                           }});
        if (!sIndexName.isEmpty() && nLast > nFirst)
            columns.push_back(
                {sIndexName, 2.5, [&](int e) { return arrVar.at(velto::ExecProjIndex, e); }});
        if (fieldDiffers(arrVar, velto::ExecFigure, nFirst, nLast))
            columns.push_back(
                {kFigure, 1.5, [&](int e) { return arrVar.at(velto::ExecFigure, e); }});
        columns.push_back({kSpare, 2.0, [&](int) { return kSpare; }});
        if (fieldDiffers(arrVar, velto::ExecLiteras, nFirst, nLast))
            columns.push_back({kLitera, 1.5, [&](int e) {
                                   return dashWhenEmpty(arrVar.at(velto::ExecLiteras, e));
                               }});
        if (fieldDiffers(arrVar, velto::ExecMass, nFirst, nLast))
            columns.push_back(
                {kMass, 2.5, [&](int e) { return dashWhenEmpty(arrVar.at(velto::ExecMass, e)); }});

        QStringList titles, contents;
        std::vector<double> widths, heights;
        for (const Column& c : columns) {
            titles << c.title;
            widths.push_back(c.width);
        }
        for (long e = nFirst; e <= nLast; ++e) {
            heights.push_back(0.7);
            for (const Column& c : columns)
                contents << c.text(int(e));
        }
        auto table = oSheet->AddCustomTable(QStringLiteral("Таблица исполнений"),
                                            QPointF(oSheet->width - 18, 20), int(heights.size()),
                                            titles, contents, widths, heights);
        table->showTitle = false;
        for (auto& column : table->columns)
            column.horizontalAlignment =
                column.title == kDesignation ? cadm::kAlignTextLeft : cadm::kAlignTextCenter;
        SP_TableProdsAttribsAdd(table, arrVar, nFirst, nLast, arrVar.at(velto::ExecProject, first));
        return table;
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("TableProdsAdd"), e);
        return nullptr;
    }
}

bool clsVelto::TableProdsExist(const std::shared_ptr<cadm::Sheet>& oSheet,
                               std::shared_ptr<cadm::CustomTable>& oCustomTable)
{
    if (!oSheet) return false;
    for (const auto& table : oSheet->customTables)
        if (table && table->attributeSets.NameIsUsed(kTableProdsSet)) {
            oCustomTable = table;
            return true;
        }
    return false;
}

void clsVelto::SP_TableProdsAttribsAdd(const std::shared_ptr<cadm::CustomTable>& oTableProds,
                                       const velto::ExecutionsTable& arrVar, long nFirst,
                                       long nLast, const QString& sProj)
{
    if (!oTableProds) return;
    try {
        // The new set is built whole and then takes the old one's place, so that a table never
        // carries a part-written set.
        auto built = std::make_shared<cadm::AttributeSet>();
        built->name = kTableProdsSet;
        built->Add(QStringLiteral("BaseOboz"), cadm::kStringType,
                   arrVar.at(velto::ExecBaseOboz, int(nFirst)));
        for (long e = nFirst; e <= nLast; ++e) {
            const int j = int(e);
            const QString n = arrVar.at(velto::ExecNumber, j);
            built->Add(QStringLiteral("Path") + n, cadm::kStringType,
                       pathFromProject(arrVar.at(velto::ExecAssemblyPath, j), sProj));
            built->Add(QStringLiteral("Code") + n, cadm::kStringType,
                       blankWhenEmpty(arrVar.at(velto::ExecProjIndex, j)));
            built->Add(QStringLiteral("Lite") + n, cadm::kStringType,
                       blankWhenEmpty(arrVar.at(velto::ExecLiteras, j)));
            built->Add(QStringLiteral("PicN") + n, cadm::kStringType,
                       blankWhenEmpty(arrVar.at(velto::ExecFigure, j)));
        }
        auto& sets = oTableProds->attributeSets.sets;
        bool replaced = false;
        for (auto& set : sets)
            if (set && set->name == kTableProdsSet) {
                set = built;
                replaced = true;
                break;
            }
        if (!replaced) sets.push_back(built);
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("SP_TableProdsAttribsAdd"), e);
    }
}

velto::ExecutionsTable
clsVelto::SP_TableProdsAttribsQuery(const std::shared_ptr<cadm::Sheet>& oSheet, QString sProjDir)
{
    velto::ExecutionsTable result;
    std::shared_ptr<cadm::CustomTable> table;
    if (!TableProdsExist(oSheet, table)) return result;
    const auto set = table->attributeSets.Item(kTableProdsSet);
    if (!set) return result;
    const cadm::Attribute* base = set->Item(QStringLiteral("BaseOboz"));
    if (!base || base->value.toString().isEmpty()) return result;
    const QString baseOboz = base->value.toString().trimmed();
    while (!sProjDir.isEmpty() && isSeparator(sProjDir.back()))
        sProjDir.chop(1);

    enum Kind { Path, Code, Lite, PicN };
    for (const cadm::Attribute& attribute : set->attributes) {
        const QString& name = attribute.name;
        Kind kind;
        QString number;
        if (name.startsWith(QLatin1String("Path")) || name.startsWith(QLatin1String("Var"))) {
            kind = Path;
            number = name;
            number.remove(QStringLiteral("Path")).remove(QStringLiteral("Var"));
        } else if (name.startsWith(QLatin1String("Code"))) {
            kind = Code;
            number = name.mid(4);
        } else if (name.startsWith(QLatin1String("Lite"))) {
            kind = Lite;
            number = name.mid(4);
        } else if (name.startsWith(QLatin1String("PicN"))) {
            kind = PicN;
            number = name.mid(4);
        } else {
            continue;
        }
        int column = -1;
        if (result.at(velto::ExecBaseOboz, 0).isEmpty()) {
            column = 0;
        } else {
            for (int j = 0; j <= result.upperBound() && column < 0; ++j)
                if (result.at(velto::ExecNumber, j) == number) column = j;
            if (column < 0) {
                result.resize(result.count() + 1);
                column = result.upperBound();
            }
        }
        result.at(velto::ExecBaseOboz, column) = baseOboz;
        result.at(velto::ExecNumber, column) = number;
        const QString value = attribute.value.toString().trimmed();
        switch (kind) {
        case Path:
            // A path kept from the project folder on lies under the projects folder; a full
            // path stays as it was stored.
            result.at(velto::ExecAssemblyPath, column) =
                !sProjDir.isEmpty() && !value.isEmpty() && isSeparator(value.front())
                    ? sProjDir + value
                    : value;
            break;
        case Code:
            result.at(velto::ExecProjIndex, column) = value;
            break;
        case Lite:
            result.at(velto::ExecLiteras, column) = value;
            break;
        case PicN:
            result.at(velto::ExecFigure, column) = value;
            break;
        }
    }
    return result;
}
