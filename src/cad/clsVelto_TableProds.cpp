// The table of variants of an assembly drawing: a custom table recognised by its attribute set
// "VeltoTableProds", which keeps the executions it shows in a form that can be read back.

#include "cad/clsVelto.h"
#include "core/Messages.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/StatusReporter.h"

#include <functional>
#include <utility>

namespace {

// The one key by which a table is recognised. TableProdsExist looks it up, SP_TableProdsAttribsAdd
// writes it and SP_TableProdsAttribsQuery reads it. With another name here, tables already on
// drawings would no longer be found and TableProdsAddUpdate would add a second one beside them.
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
    // The search goes on from at + 1, because a hit may be only part of a folder's name. With the
    // project "Valve", "D:/Valve2/Valve/a.iam" fails at "Valve2", matches the next folder and
    // gives "/Valve/a.iam". The separator kept in front is what SP_TableProdsAttribsQuery tests
    // before it joins the projects folder on again.
    for (qsizetype at = path.indexOf(sProj); at >= 0; at = path.indexOf(sProj, at + 1)) {
        const qsizetype end = at + sProj.size();
        if (at > 0 && isSeparator(path.at(at - 1)) && end < path.size() &&
            isSeparator(path.at(end)))
            return path.mid(at - 1);
    }
    return path;
}

// Stands in for an empty value in the attribute set. SP_TableProdsAttribsQuery trims what it
// reads, so the blank comes back as an empty text.
QString blankWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString dashWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// Used only when the table is created, and hidden there. An existing table is recognised by its
// attribute set, not by this title.
const QString kTableTitle = QStringLiteral("Таблица исполнений");
// This title and those of the figure, litera and mass columns are also keys: TableProdsAddUpdate
// finds the columns of an existing table by comparing titles exactly. A changed designation title
// would make it refuse tables made before the change.
const QString kDesignation = QStringLiteral("Обозначение");
const QString kFigure = QStringLiteral("Рис.");
// Serves both as the title of the spare column and as the text of its cells. The update also puts
// it into a new row under titles it does not know.
const QString kSpare = QStringLiteral("<*>");
const QString kLitera = QStringLiteral("Лит.");
const QString kMass = QStringLiteral("Масса, кг");
constexpr double kRowHeight = 0.7;

// The designation cell of an execution: the first row names the execution's designation as
// the executions table defines it, a later one the suffix alone, set right of the base by
// twice its length and two blanks.
QString designationCell(const velto::ExecutionsTable& arrVar, int execution, bool first)
{
    if (first) return velto::ExecutionOboz(arrVar, execution);
    // For the base "AB.123", six characters long, and the number "01" this gives 14 blanks and
    // then "-01". The update trims the cell before comparing it, so the padding does not hinder
    // finding the row again.
    return QString(2 * arrVar.at(velto::ExecBaseOboz, execution).size() + 2, QLatin1Char(' ')) +
           QLatin1Char('-') + arrVar.at(velto::ExecNumber, execution);
}

// True when some execution after the first has another text in the field than the first.
bool fieldDiffers(const velto::ExecutionsTable& arrVar, int field, long nFirst, long nLast)
{
    // Comparing with the first execution alone is enough: if none differs from it, none differ
    // from one another. With a single execution the loop does not run and the answer is false.
    for (long e = nFirst + 1; e <= nLast; ++e)
        if (arrVar.at(field, int(e)) != arrVar.at(field, int(nFirst))) return true;
    return false;
}

} // namespace

// Describes each column by a title, a width and a function giving an execution's cell, then
// flattens these into the lists AddCustomTable takes. Optional columns appear only where they tell
// executions apart. The result is null without a sheet, without a base designation for the first
// execution, or after a failure, which is reported; the caller touches the title block only when a
// table comes back.
std::shared_ptr<cadm::CustomTable>
clsVelto::TableProdsAdd(const std::shared_ptr<cadm::Sheet>& oSheet, velto::ExecutionsTable& arrVar,
                        long nFirst, long nLast, const QString& sIndexName)
{
    if (!oSheet) return nullptr;
    try {
        const int first = int(nFirst);
        if (arrVar.at(velto::ExecBaseOboz, first).isEmpty()) return nullptr;

        // The columns: title, width and the text of an execution's cell.
        struct Column {
            QString title;
            double width;
            // Takes the index of the execution in arrVar, not the row of the table. The lambdas
            // stored here hold references to arrVar and first, so they must not outlive this call.
            std::function<QString(int)> text;
        };
        std::vector<Column> columns;
        columns.push_back(
            {kDesignation, 5.0, [&](int e) { return designationCell(arrVar, e, e == first); }});
        // Unlike figure, litera and mass, the code column does not depend on the values differing:
        // a title and more than one execution are enough.
        if (!sIndexName.isEmpty() && nLast > nFirst)
            columns.push_back(
                {sIndexName, 2.5, [&](int e) { return arrVar.at(velto::ExecProjIndex, e); }});
        if (fieldDiffers(arrVar, velto::ExecFigure, nFirst, nLast))
            columns.push_back(
                {kFigure, 1.5, [&](int e) { return arrVar.at(velto::ExecFigure, e); }});
        // The update does not know this title, so it leaves existing cells of the column as they
        // are, including whatever was typed into them.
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
        // Cells go in row by row, each row in the order of the columns. Three executions and four
        // columns give twelve texts, and the two loops must not be swapped. heights gets one entry
        // per execution, so its size later serves as the row count.
        for (long e = nFirst; e <= nLast; ++e) {
            heights.push_back(kRowHeight);
            for (const Column& c : columns)
                contents << c.text(int(e));
        }
        // ActivateSheet takes an index, so the sheet is looked up among the drawing's sheets by
        // pointer.
        if (const auto drawing = oSheet->Parent()) {
            for (size_t i = 0; i < drawing->sheets.size(); ++i)
                if (drawing->sheets[i] == oSheet) drawing->ActivateSheet(int(i));
        }
        auto table = oSheet->AddCustomTable(kTableTitle, QPointF(oSheet->width - 18, 20),
                                            int(heights.size()), titles, contents, widths, heights);
        table->showTitle = false;
        for (auto& column : table->columns)
            column.horizontalAlignment =
                column.title == kDesignation ? cadm::kAlignTextLeft : cadm::kAlignTextCenter;
        // Marks the new table as the table of variants. Without this set TableProdsExist would
        // pass it by and the next update would create another.
        SP_TableProdsAttribsAdd(table, arrVar, nFirst, nLast, arrVar.at(velto::ExecProject, first));
        return table;
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("TableProdsAdd"), e);
        return nullptr;
    }
}

// Creates the table when the sheet has none. Otherwise it fits the existing one in a fixed order:
// columns first, then rows, then the title block, and the attribute set last. An early return
// after a message leaves the title block and the stored set as they were.
void clsVelto::TableProdsAddUpdate(const std::shared_ptr<cadm::Sheet>& oSheet,
                                   velto::ExecutionsTable& arrVar, long nFirst, long nLast,
                                   const QString& sIndexName, const QString& sProj,
                                   rt::StatusReporter* sbOccu)
{
    rt::StatusLine* state = rt::PanelOf(sbOccu, QStringLiteral("state"));
    const QString seeTable = QStringLiteral("См.\r\nтабл.");
    try {
        // With one execution all the flags below are false, so an update removes the figure,
        // litera, mass and code columns the table may still have from a time when it showed
        // several.
        const bool several = nLast > nFirst;
        const bool figuresDiffer =
            several && fieldDiffers(arrVar, velto::ExecFigure, nFirst, nLast);
        const bool literasDiffer =
            several && fieldDiffers(arrVar, velto::ExecLiteras, nFirst, nLast);
        const bool massesDiffer = several && fieldDiffers(arrVar, velto::ExecMass, nFirst, nLast);
        // The title block's litera and mass entries point into the table wherever the table
        // holds those values.
        const auto titleBlockToTable = [&] {
            if (literasDiffer)
                TitleBlockTextBoxTextUpdate(oSheet, QStringLiteral("*L2*"), seeTable, QString(),
                                            QString(), QString(), QString());
            if (massesDiffer)
                TitleBlockTextBoxTextUpdate(oSheet, QStringLiteral("*MASS*"), seeTable, QString(),
                                            QString(), QString(), QString());
        };

        std::shared_ptr<cadm::CustomTable> table;
        if (!TableProdsExist(oSheet, table)) {
            velto::SetStatusText(state, QStringLiteral("Создание таблицы исполнений..."));
            // The order of the conditions matters: a requested stop prevents the creation, and the
            // title block refers to the table only once the table exists.
            if (!velto::DoEventsStopRequested() &&
                TableProdsAdd(oSheet, arrVar, nFirst, nLast, sIndexName))
                titleBlockToTable();
            velto::DoEventsStopRequested();
            return;
        }
        velto::SetStatusText(state, QStringLiteral("Обновление таблицы исполнений..."));
        // The last point at which this method asks about a stop. Everything after it changes the
        // table, and a stop halfway would leave columns and rows out of step.
        if (velto::DoEventsStopRequested()) return;

        const bool hasCode = several && !sIndexName.isEmpty();
        if (table->ColumnCount() == 0) {
            velto::AppMsgBox(QStringLiteral("В таблице исполнений отсутствуют столбцы"),
                             rt::mb::Information);
            return;
        }

        // The code column is the one titled "Код" or "Шифр", or like the code title asked for;
        // its title names the code column for the rest of the update.
        QString codeTitle = sIndexName;
        const auto isCodeTitle = [&](const QString& title) {
            return title == u"Код" || title == u"Шифр" ||
                   (!sIndexName.isEmpty() && title == sIndexName);
        };
        // The column of each kind, the last one of a repeated title.
        int designation = -1, code = -1, figure = -1, litera = -1, mass = -1;
        // The five numbers are positions, so adding or deleting a column can make them stale. If
        // column 1 goes, the one at 3 is now at 2. That is why addColumn and deleteColumn both end
        // with a new scan.
        const auto scan = [&] {
            designation = code = figure = litera = mass = -1;
            for (int c = 0; c < table->ColumnCount(); ++c) {
                const QString& title = table->columns[size_t(c)].title;
                if (title == kDesignation) {
                    designation = c;
                } else if (isCodeTitle(title)) {
                    code = c;
                    // Keeps the title the table already has. An existing column titled "Код" is
                    // therefore filled as it stands even when sIndexName asks for another title.
                    codeTitle = title;
                } else if (title == kFigure) {
                    figure = c;
                } else if (title == kLitera) {
                    litera = c;
                } else if (title == kMass) {
                    mass = c;
                }
            }
        };
        scan();
        // Rows are matched to executions by the text of this column, so without it the update
        // could not tell which row to change.
        if (designation < 0) {
            velto::AppMsgBox(
                QStringLiteral("В таблице исполнений не найдена графа \"Обозначение\""),
                rt::mb::Information);
            return;
        }
        const auto addColumn = [&](const QString& title, double width, int position) {
            auto& column = table->AddColumn(title, position);
            column.width = width;
            column.horizontalAlignment = cadm::kAlignTextCenter;
            scan();
        };
        const auto deleteColumn = [&](int column) {
            table->DeleteColumn(column);
            scan();
        };
        // The order of these four steps gives each new column its place: litera goes in at the
        // mass column, so mass must be settled first, and figure goes behind code, so code comes
        // before it. A table of designation and spare columns that needs all four grows to
        // designation, code, figure, spare, litera, mass, the same order TableProdsAdd builds.
        if (mass >= 0 && !massesDiffer)
            deleteColumn(mass);
        else if (mass < 0 && massesDiffer)
            addColumn(kMass, 2.5, -1);
        if (litera >= 0 && !literasDiffer)
            deleteColumn(litera);
        else if (litera < 0 && literasDiffer)
            addColumn(kLitera, 1.5, mass);
        if (code >= 0 && !hasCode)
            deleteColumn(code);
        else if (code < 0 && hasCode)
            addColumn(codeTitle, 2.5, designation + 1);
        if (figure >= 0 && !figuresDiffer)
            deleteColumn(figure);
        else if (figure < 0 && figuresDiffer)
            addColumn(kFigure, 1.5, (code >= 0 ? code : designation) + 1);

        if (table->RowCount() == 0) {
            velto::AppMsgBox(QStringLiteral("В таблице исполнений отсутствуют строки"),
                             rt::mb::Information);
            return;
        }

        const int executions = int(nLast - nFirst + 1);
        // Here k is the row an execution belongs in and e its index in arrVar. At the start of
        // each pass rows 0 to k - 1 already hold the first k executions in order, so the search
        // for a row starts at k and cannot take one that is already placed.
        for (int k = 0; k < executions; ++k) {
            const int e = int(nFirst) + k;
            const QString& number = arrVar.at(velto::ExecNumber, e);
            const QString oboz = velto::ExecutionOboz(arrVar, e);
            const QString suffix = QLatin1Char('-') + number;
            int found = -1;
            for (int j = k; j < table->RowCount() && found < 0; ++j) {
                // Both forms are accepted because an execution may change its place: the one shown
                // with its full designation in the first row may now come later and need only the
                // suffix, or the other way round. The first matching row is taken.
                const QString text = table->Cell(j, designation).trimmed();
                if (text == oboz || text == suffix) found = j;
            }
            const QString designationText = designationCell(arrVar, e, k == 0);
            const QString& figureText = arrVar.at(velto::ExecFigure, e);
            const QString literaText = dashWhenEmpty(arrVar.at(velto::ExecLiteras, e));
            const QString massText = dashWhenEmpty(arrVar.at(velto::ExecMass, e));
            if (found >= 0) {
                // Only the recognised columns are rewritten; the user's own cells stay and travel
                // with their row.
                table->SetCell(found, designation, designationText);
                if (code >= 0) table->SetCell(found, code, arrVar.at(velto::ExecProjIndex, e));
                if (figure >= 0) table->SetCell(found, figure, figureText);
                if (litera >= 0) table->SetCell(found, litera, literaText);
                if (mass >= 0) table->SetCell(found, mass, massText);
                // The move comes after the writes, because found is the row's position before it
                // moves. With k = 1 and found = 3, row 3 becomes row 1 and the old rows 1 and 2
                // slide down by one.
                if (found > k) table->MoveRow(found, k);
                continue;
            }
            // A new row: every column filled by its title, the user's own columns with "<*>".
            QStringList texts;
            // The texts must follow the present order of the columns, whatever it is, so each
            // position is compared with the scanned numbers. An empty figure becomes "?" only in a
            // new row; a row that was found gets the empty text.
            for (int c = 0; c < table->ColumnCount(); ++c) {
                if (c == designation)
                    texts << designationText;
                else if (c == code)
                    texts << arrVar.at(velto::ExecProjIndex, e);
                else if (c == figure)
                    texts << (figureText.isEmpty() ? QStringLiteral("?") : figureText);
                else if (c == litera)
                    texts << literaText;
                else if (c == mass)
                    texts << massText;
                else
                    texts << kSpare;
            }
            // The new row goes in at k, ahead of rows not yet matched, which keeps the finished
            // rows together at the top. When k equals the row count there is no row to put it
            // before, and -1 is passed instead.
            table->AddRow(k < table->RowCount() ? k : -1, texts, kRowHeight);
        }

        // The execution rows, one blank row, then the rows with text that followed them.
        if (table->RowCount() > executions) {
            // With three executions, an old blank row at 3 and a note at 4, the new blank takes 3
            // and the others move to 4 and 5. The loop then deletes the old blank and the note
            // returns to 4, so blank rows do not pile up from one update to the next. Rows of
            // executions no longer listed also stay below the blank one.
            table->AddRow(executions, {}, kRowHeight);
            // Runs from the bottom up, so that a deletion does not shift the rows still to be
            // looked at, and stops short of the blank row just added.
            for (int j = table->RowCount() - 1; j > executions; --j) {
                bool empty = true;
                // A cell holding only blanks counts as text here, since it is not trimmed.
                for (int c = 0; c < table->ColumnCount() && empty; ++c)
                    empty = table->Cell(j, c).isEmpty();
                if (empty) table->DeleteRow(j);
            }
        }

        titleBlockToTable();
        SP_TableProdsAttribsAdd(table, arrVar, nFirst, nLast, sProj);
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("TableProdsAddUpdate"), e);
    }
}

// Writes up to three values into the title block's prompted entries, each to the entries whose
// text matches its mask. An empty mask switches its pair off, which is how the callers here pass a
// single pair.
void clsVelto::TitleBlockTextBoxTextUpdate(const std::shared_ptr<cadm::Sheet>& oSheet,
                                           const QString& sMaskName1, const QString& sValue1,
                                           const QString& sMaskName2, const QString& sValue2,
                                           const QString& sMaskName3, const QString& sValue3)
{
    try {
        if (!oSheet || !oSheet->titleBlock) return;
        const auto drawing = oSheet->Parent();
        if (!drawing) return;
        const auto& block = oSheet->titleBlock;
        // Only the title block of a first sheet carries these entries.
        if (!rt::Like(block->definitionName, QStringLiteral("*[hv]1"))) return;
        const auto definition = drawing->TitleBlockDefinition(block->definitionName);
        if (!definition) return;
        // Holds pointers to the arguments, not copies, so the array is good only during this call.
        const std::array<std::pair<const QString*, const QString*>, 3> pairs = {
            {{&sMaskName1, &sValue1}, {&sMaskName2, &sValue2}, {&sMaskName3, &sValue3}}};
        // The definition is only read, to find the prompted boxes; the value is set on the block
        // of this sheet. The drawing is marked as changed only when SetPromptResultText reports
        // success. A box that matches several masks gets their values in turn, so the last one
        // written stays.
        for (const auto& box : definition->sketch.textBoxes) {
            if (!rt::Like(box->formattedText, QStringLiteral("*Prompt*"))) continue;
            for (const auto& [mask, value] : pairs)
                if (!mask->isEmpty() && rt::Like(box->formattedText, *mask) &&
                    block->SetPromptResultText(*definition, *box, *value))
                    drawing->markChanged();
        }
    } catch (...) {
        // A title block that cannot be written keeps what it shows.
    }
}

// Returns the first table on the sheet that carries the set. When there is none, oCustomTable
// keeps the value the caller gave it, so the result must be checked first.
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

// Stores what SP_TableProdsAttribsQuery needs to rebuild the executions: the base designation
// once, then four attributes per execution, named by kind and number, such as "Path01", "Code01",
// "Lite01" and "PicN01". The mass is not stored, so it cannot be read back from the table.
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
        // The old set is replaced at its own position in the list, and sets with other names are
        // left alone.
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

// The reverse of SP_TableProdsAttribsAdd: sorts the attributes by the number in their names into
// one column per execution. Without a table, a set or a base designation the result is returned as
// constructed, so its base designation should be checked before use.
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
    // A stored short path begins with its own separator. "D:/Projects/" is cut to "D:/Projects",
    // so that joining "/Valve/a.iam" gives "D:/Projects/Valve/a.iam" without a doubled separator.
    while (!sProjDir.isEmpty() && isSeparator(sProjDir.back()))
        sProjDir.chop(1);

    enum Kind { Path, Code, Lite, PicN };
    for (const cadm::Attribute& attribute : set->attributes) {
        const QString& name = attribute.name;
        Kind kind;
        QString number;
        // Two prefixes mean a path: "Path01" and "Var01" both lead to the number "01".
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
            // Skips "BaseOboz", already read above, and whatever else the set may hold.
            continue;
        }
        int column = -1;
        // An empty base designation marks column 0 as still unused, so the first attribute takes
        // it instead of adding a column. Writing the base into the column below ends that state.
        if (result.at(velto::ExecBaseOboz, 0).isEmpty()) {
            column = 0;
        } else {
            // Attributes of one number meet in one column, whatever their order in the set.
            // Numbers are compared as text, so "1" and "01" would be two executions. "Path01",
            // "Code01", "Path02" go to columns 0, 0 and 1.
            for (int j = 0; j <= result.upperBound() && column < 0; ++j)
                if (result.at(velto::ExecNumber, j) == number) column = j;
            if (column < 0) {
                result.resize(result.count() + 1);
                column = result.upperBound();
            }
        }
        result.at(velto::ExecBaseOboz, column) = baseOboz;
        result.at(velto::ExecNumber, column) = number;
        // Trimming turns the single blank that was stored for an empty value back into an empty
        // text.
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
    // The columns stand in the order in which their numbers first appear in the set, which for a
    // set written here is the order of the table's execution rows.
    return result;
}
