// The tables of a drawing: parts lists made from the bill of materials of the assembly a view
// shows, the balloons that show its item numbers, custom tables, and the drawing's view names.

#include "platform/cadmodel/Model.h"

#include "platform/runtime/Error.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace cadm {

namespace {

// Builds parts lists from the bill of materials of an assembly shown in a view, and carries edits
// of item numbers back to that bill, to balloons and to other lists. An edited cell is stored in
// its row first, then in the matching bill row, from which the balloons read it again. Rows are
// matched by their first file or, without files, by their virtual component. A list without a
// model is linked to one through its view's name before an edit, so renaming a view also updates
// the names kept by lists, notes and child views. Custom tables stand apart and keep their rows,
// columns and row heights aligned by position.
[[noreturn]] void outOfRange(const char* what, int index)
{
    throw rt::Error(QStringLiteral("%1 %2 вне таблицы").arg(QLatin1String(what)).arg(index));
}

// The documents behind the files an assembly's occurrences refer to, at any depth, each the
// one a search of the structure meets first: a definition's own occurrences before those of
// its sub-assemblies, these in their order. Made once, at the first file asked for, for all
// the rows of a list: a search of the whole structure for each row made the parts list of a
// large assembly quadratic.
class FileDocuments {
public:
    // Only a reference is kept, so the assembly must outlive this object. Occurrences added after
    // the first lookup are not seen, because the map is filled once.
    explicit FileDocuments(const ComponentDefinition& assembly) : m_assembly(assembly) {}
    const Document* of(const QString& file)
    {
        if (!m_built) {
            m_built = true;
            add(m_assembly);
        }
        return m_byFile.value(file);
    }

private:
    const ComponentDefinition& m_assembly;
    bool m_built = false;
    QHash<QString, const Document*> m_byFile;
    // A definition met again adds nothing: every file below it is in already.
    QSet<const ComponentDefinition*> m_seen;

    void add(const ComponentDefinition& definition)
    {
        // The check comes before the descent, so it would also end the recursion if a definition
        // were met again below itself.
        if (m_seen.contains(&definition)) return;
        m_seen.insert(&definition);
        for (const auto& o : definition.occurrences)
            if (!o->isVirtual() && o->document) {
                // Indexing the map creates a null entry for a new file, and the reference lets the
                // document be stored in place. A later occurrence of the same file finds it filled
                // and leaves the first one.
                const Document*& d = m_byFile[o->referencedFile];
                if (!d) d = o->document.get();
            }
        for (const auto& o : definition.occurrences)
            if (const ComponentDefinition* sub = o->Definition(); sub && !o->isVirtual()) add(*sub);
    }
};

// The property sets a row of the bill of materials shows: its document's, or a virtual
// component's own; null when there are none.
const PropertySets* rowProperties(FileDocuments& documents, const BOMRow& row)
{
    // A row with files is judged by its first file alone. If no document is found for it, the
    // result is null, without trying the component definitions.
    if (!row.componentFiles.isEmpty()) {
        const Document* d = documents.of(row.componentFiles.front());
        return d ? &d->propertySets : nullptr;
    }
    if (!row.componentDefinitions.empty() && row.componentDefinitions.front())
        return row.componentDefinitions.front()->virtualProperties.get();
    return nullptr;
}

QString propertyText(const PropertySets* sets, int position)
{
    // Takes the value by position from one fixed set. A set or property refused with an rt::Error
    // gives an empty cell, so one incomplete document does not stop the whole list.
    if (!sets) return QString();
    try {
        return sets->Item(3)->Item(position).value.toString();
    } catch (const rt::Error&) {
        return QString();
    }
}

// The sets are searched in their order and the first property of that name wins, even if its value
// is empty.
QString propertyByName(const PropertySets* sets, const QString& name)
{
    if (!sets) return QString();
    for (const auto& set : sets->sets)
        if (const Property* p = std::as_const(*set).ItemByName(name)) return p->value.toString();
    return QString();
}

QString cellOf(FileDocuments& documents, const BOMRow& row, const QString& title)
{
    switch (partsListColumnKind(title)) {
    case PartsListColumnKind::Item:
        return row.itemNumber;
    case PartsListColumnKind::Quantity:
        return row.itemQuantity;
    case PartsListColumnKind::PartNumber:
        return propertyText(rowProperties(documents, row), kPartNumberPos);
    case PartsListColumnKind::Description:
        return propertyText(rowProperties(documents, row), kDescriptionPos);
    case PartsListColumnKind::Property:
        // A title outside the four fixed ones leaves the switch and is used as a property name, so
        // a column can show any named property of the component.
        break;
    }
    return propertyByName(rowProperties(documents, row), title);
}

// The row of a BOM view that stands for the same components as a parts-list row.
// Two rows of parts lists stand for one row of a bill of materials: the same first file, or,
// without files, the same virtual component.
bool sameBomRow(const PartsListRow& a, const PartsListRow& b)
{
    // If either row has files, both must have them and agree on the first. A row with files thus
    // never matches a virtual component's row.
    if (!a.referencedFiles.isEmpty() || !b.referencedFiles.isEmpty())
        return !a.referencedFiles.isEmpty() && !b.referencedFiles.isEmpty() &&
               a.referencedFiles.front() == b.referencedFiles.front();
    return !a.componentDefinitions.empty() && !b.componentDefinitions.empty() &&
           a.componentDefinitions.front() &&
           a.componentDefinitions.front() == b.componentDefinitions.front();
}

// Returns a pointer into the view's own rows, so that the caller can write through it; it holds
// only as long as those rows are not added to or removed.
BOMRow* bomRowOf(BOMView& view, const PartsListRow& row)
{
    for (BOMRow& r : view.rows) {
        if (!row.referencedFiles.isEmpty()) {
            if (!r.componentFiles.isEmpty() &&
                r.componentFiles.front() == row.referencedFiles.front())
                return &r;
        } else if (r.componentFiles.isEmpty() && !row.componentDefinitions.empty() &&
                   !r.componentDefinitions.empty() &&
                   r.componentDefinitions.front() == row.componentDefinitions.front()) {
            return &r;
        }
    }
    return nullptr;
}

// The conversion follows the C locale: "2.5" and " 10 " are numbers, while "2,5" and an empty cell
// are texts.
bool isNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

} // namespace

// ---- Parts lists ---------------------------------------------------------------------------

PartsListColumnKind partsListColumnKind(const QString& title)
{
    // Spaces around the title and letter case do not matter, so " qty " is the quantity column.
    // Any other title, even an empty one, counts as a property name.
    const QString t = title.trimmed();
    auto is = [&](const char* name) {
        return t.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("ITEM")) return PartsListColumnKind::Item;
    if (is("QTY")) return PartsListColumnKind::Quantity;
    if (is("PART NUMBER")) return PartsListColumnKind::PartNumber;
    if (is("DESCRIPTION")) return PartsListColumnKind::Description;
    return PartsListColumnKind::Property;
}

// The search does not stop at a match, so of several columns with the same title the last is
// returned. Letter case is ignored but surrounding spaces are not; -1 means none.
int PartsList::ColumnIndex(const QString& title) const
{
    int found = -1;
    for (int c = 0; c < columnTitles.size(); ++c)
        if (columnTitles.at(c).compare(title, Qt::CaseInsensitive) == 0) found = c;
    return found;
}

// Sorts small keys holding the row's index and then moves the rows into that order. A column
// outside the list leaves the order as it was.
void PartsList::Sort(int column, bool ascending)
{
    if (column < 0 || column >= ColumnCount()) return;
    // Numbers by value before texts, texts in their character order. Each row's cell is read
    // as a number once, not at every comparison.
    struct Key {
        bool number = false;
        double value = 0;
        QString text;
        size_t row = 0;
    };
    std::vector<Key> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        Key& k = keys[i];
        const QStringList& cells = rows[i].cells;
        // A row stored short of this column keeps an empty key and is sorted as an empty text.
        if (column < cells.size()) k.text = cells.at(column);
        k.number = isNumber(k.text, k.value);
        k.row = i;
    }
    // Ascending, the cells "10", "A", "9" come out as "9", "10", "A", where a comparison of texts
    // would put "10" before "9". Descending turns this round, so texts then come before numbers.
    auto less = [](const Key& a, const Key& b) {
        if (a.number && b.number) return a.value < b.value;
        if (a.number != b.number) return a.number;
        return a.text < b.text;
    };
    // Descending swaps the arguments instead of negating the result: negation would call equal
    // rows less than each other, which breaks the ordering std::stable_sort requires. Equal rows
    // keep their earlier order in both directions.
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        return ascending ? less(a, b) : less(b, a);
    });
    std::vector<PartsListRow> sorted;
    sorted.reserve(rows.size());
    // Each index occurs in exactly one key, so no row is moved from twice.
    for (const Key& k : keys)
        sorted.push_back(std::move(rows[k.row]));
    rows = std::move(sorted);
}

// Makes a list on the sheet from the bill rows as they stand now: the cells are copied texts, not
// links to the bill. All checks come before the first change, so a refused call alters neither the
// assembly nor the drawing.
std::shared_ptr<PartsList> Document::AddPartsList(const std::shared_ptr<Sheet>& sheet,
                                                  const std::shared_ptr<DrawingView>& view,
                                                  const QPointF& at, int level)
{
    if (!sheet || !view ||
        std::find(sheet->drawingViews.begin(), sheet->drawingViews.end(), view) ==
            sheet->drawingViews.end())
        throw rt::Error(QStringLiteral("Вид не принадлежит листу"));
    if (!view->document || !view->document->isAssembly() || !view->document->componentDefinition)
        throw rt::Error(QStringLiteral("Вид \"%1\" не показывает сборку").arg(view->name));
    if (level != kStructured && level != kPartsOnly)
        throw rt::Error(QStringLiteral("Неизвестный уровень списка: %1").arg(level));

    ComponentDefinition& assembly = *view->document->componentDefinition;
    // A reference to the assembly's own flag, so that the assignment below switches the view on in
    // the bill itself.
    bool& enabled = level == kStructured ? assembly.bom.StructuredViewEnabled
                                         : assembly.bom.PartsOnlyViewEnabled;
    // Switching the view on changes the assembly's document, not only the drawing, so that
    // document is marked as well. With the view already on, it is left unmarked here.
    if (!enabled) {
        enabled = true;
        view->document->markChanged();
    }
    const int viewType = level == kStructured ? kStructuredBOMViewType : kPartsOnlyBOMViewType;
    BOMView* bomView = assembly.BOMViewOfType(viewType);

    auto list = std::make_shared<PartsList>();
    list->viewName = view->name;
    list->level = level;
    list->position = at;
    list->model = view->document;
    list->bomViewType = viewType;
    // The first style gives the name and the columns. A style without columns still gives its
    // name, but the default columns are used.
    if (!partsListStyles.empty() && !partsListStyles.front().columnTitles.isEmpty()) {
        list->styleName = partsListStyles.front().name;
        list->columnTitles = partsListStyles.front().columnTitles;
    } else {
        if (!partsListStyles.empty()) list->styleName = partsListStyles.front().name;
        list->columnTitles = defaultPartsListColumns();
    }
    // One lookup object serves all rows, so the assembly's structure is walked at most once for
    // the list. Without a bill view the list is still added, with its columns and no rows.
    FileDocuments documents(assembly);
    if (bomView)
        for (const BOMRow& r : bomView->rows) {
            PartsListRow row;
            row.referencedFiles = r.componentFiles;
            row.componentDefinitions = r.componentDefinitions;
            for (const QString& title : list->columnTitles)
                row.cells << cellOf(documents, r, title);
            list->rows.push_back(std::move(row));
        }
    sheet->partsLists.push_back(list);
    markChanged();
    return list;
}

// Gives a list that has no model its assembly, bill view type and virtual components again. It
// does nothing for a list already linked, so callers can run it before each use. If the view or
// its assembly is not found, the list stays unlinked.
void Document::linkPartsList(PartsList& list) const
{
    if (list.model) return;
    std::shared_ptr<DrawingView> view;
    // Goes on over the sheets only until a view is found, so the first sheet with a view of that
    // name decides.
    for (const auto& s : sheets)
        if (!view) view = s->ViewNamed(list.viewName);
    if (!view || !view->document || !view->document->componentDefinition) return;
    list.model = view->document;
    list.bomViewType = list.level == kPartsOnly ? kPartsOnlyBOMViewType : kStructuredBOMViewType;
    ComponentDefinition& assembly = *list.model->componentDefinition;
    BOMView* bom = assembly.BOMViewOfType(list.bomViewType);
    if (!bom) return;
    // A virtual component's row refers to no file: it is known by its part number.
    int pnColumn = -1;
    for (int c = 0; c < list.ColumnCount(); ++c)
        if (partsListColumnKind(list.columnTitles.at(c)) == PartsListColumnKind::PartNumber)
            pnColumn = c;
    FileDocuments documents(assembly);
    for (PartsListRow& r : list.rows) {
        // Rows that already have files or components can be matched as they are. Without a part
        // number column there is nothing to recognise the others by.
        if (!r.referencedFiles.isEmpty() || !r.componentDefinitions.empty() || pnColumn < 0)
            continue;
        for (const BOMRow& b : bom->rows)
            if (b.componentFiles.isEmpty() && !b.componentDefinitions.empty() &&
                propertyText(rowProperties(documents, b), kPartNumberPos) ==
                    r.cells.value(pnColumn)) {
                r.componentDefinitions = b.componentDefinitions;
                break;
            }
    }
}

// Stores the text in the list and then carries two kinds of edits further: a virtual component's
// part number goes to its properties, and an item number goes to the bill, the balloons and the
// other lists. Edits of other columns stay in this list.
void Document::SetPartsListCell(PartsList& list, int row, int column, const QString& text)
{
    if (row < 0 || row >= list.RowCount()) outOfRange("Строка", row);
    if (column < 0 || column >= list.ColumnCount()) outOfRange("Столбец", column);
    // The link has to come before the row is used: it may fill in the row's component definitions
    // and the list's model, on which the steps below depend.
    linkPartsList(list);
    PartsListRow& r = list.rows[size_t(row)];
    // Fills a short row up to the column: with one cell stored and column 3 edited, three empty
    // cells are added and the index becomes valid.
    while (r.cells.size() <= column)
        r.cells << QString();
    r.cells[column] = text;
    markChanged();

    const PartsListColumnKind kind = partsListColumnKind(list.columnTitles.at(column));
    if (kind == PartsListColumnKind::PartNumber && r.referencedFiles.isEmpty() &&
        !r.componentDefinitions.empty() && r.componentDefinitions.front()) {
        ComponentDefinition& virt = *r.componentDefinitions.front();
        // A virtual component may have no properties yet; it then gets the standard sets, so that
        // the part number has a place to be written. The definition is shared, so other holders
        // see the new number too.
        if (!virt.virtualProperties)
            virt.virtualProperties = std::make_shared<PropertySets>(PropertySets::standard());
        virt.virtualProperties->Item(3)->Item(kPartNumberPos).value = text;
        if (list.model) list.model->markChanged();
        return;
    }
    // Only an item number goes on from here, and only when an assembly is linked, because the
    // number belongs to that assembly's bill.
    if (kind != PartsListColumnKind::Item || !list.model || !list.model->componentDefinition)
        return;
    if (BOMView* view = list.model->componentDefinition->BOMViewOfType(list.bomViewType))
        if (BOMRow* b = bomRowOf(*view, r)) {
            // Must be written before the balloons are refreshed below: showBillNumber takes the
            // number from the bill, not from the edited text.
            b->itemNumber = text;
            list.model->markChanged();
        }
    // The balloons of the row's components show the number again: a balloon on a view of
    // another assembly keeps that assembly's number.
    for (const auto& s : sheets)
        for (const auto& balloon : s->balloons)
            for (BalloonValueSet& v : balloon->valueSets)
                if (!v.referencedFiles.isEmpty() && !r.referencedFiles.isEmpty() &&
                    r.referencedFiles.contains(v.referencedFiles.front()))
                    showBillNumber(*s, v);
    // The other lists take the edited text itself, so they are updated even when no bill row
    // matched the edited one.
    showItemInOtherLists(list, r, text);
}

// The edited list is skipped, as its cell is already set. Every matching row of another list is
// updated, in each of its item columns, since there is no stop at the first match.
void Document::showItemInOtherLists(const PartsList& list, const PartsListRow& row,
                                    const QString& text)
{
    for (const auto& s : sheets)
        for (const auto& other : s->partsLists) {
            if (!other || other.get() == &list) continue;
            // Another list may not have been linked yet. Without this its model would be null and
            // the comparison on the next line would pass over it.
            linkPartsList(*other);
            // Structured and parts-only views number their rows separately, so a number is carried
            // over only between lists of the same assembly and the same view type.
            if (other->model != list.model || other->bomViewType != list.bomViewType) continue;
            for (PartsListRow& o : other->rows) {
                if (!sameBomRow(o, row)) continue;
                for (int c = 0; c < other->ColumnCount(); ++c) {
                    if (partsListColumnKind(other->columnTitles.at(c)) != PartsListColumnKind::Item)
                        continue;
                    while (o.cells.size() <= c)
                        o.cells << QString();
                    o.cells[c] = text;
                }
            }
        }
}

// Looks through the sheet's views in order and takes the number from the first bill that holds the
// set's first file. If none does, the value set keeps the number it had.
void Document::showBillNumber(const Sheet& sheet, BalloonValueSet& v)
{
    if (v.referencedFiles.isEmpty()) return;
    for (const auto& view : sheet.drawingViews) {
        if (!view->document || !view->document->componentDefinition) continue;
        ComponentDefinition& d = *view->document->componentDefinition;
        // Balloons follow the structured view when it is enabled and the model data view
        // otherwise. The parts-only view is not read, so a number edited in a parts-only list does
        // not reach them from there.
        BOMView* bom = d.BOMViewOfType(d.bom.StructuredViewEnabled ? kStructuredBOMViewType
                                                                   : kModelDataBOMViewType);
        if (!bom) continue;
        for (const BOMRow& r : bom->rows)
            if (r.componentFiles.contains(v.referencedFiles.front())) {
                // Marks the drawing only for a real difference, so a refresh that finds equal
                // numbers does not make it look edited.
                if (v.itemNumber != r.itemNumber) {
                    v.itemNumber = r.itemNumber;
                    markChanged();
                }
                return;
            }
    }
}

// Each balloon is compared with the views of its own sheet, so the same file can show different
// numbers on sheets that show different assemblies.
void Document::RefreshBalloons()
{
    for (const auto& s : sheets)
        for (const auto& balloon : s->balloons)
            for (BalloonValueSet& v : balloon->valueSets)
                showBillNumber(*s, v);
}

void Sheet::DeletePartsList(const std::shared_ptr<PartsList>& list)
{
    std::erase(partsLists, list);
}

std::shared_ptr<DrawingView> Sheet::ViewNamed(const QString& viewName) const
{
    for (const auto& v : drawingViews)
        if (v->name == viewName) return v;
    return nullptr;
}

// Refuses an empty name and a name held by another view on any sheet, because other objects refer
// to views by name. The view's present name counts as success and changes nothing.
bool Document::RenameView(DrawingView& view, const QString& newName)
{
    if (newName.isEmpty()) return false;
    if (view.name == newName) return true;
    for (const auto& s : sheets)
        for (const auto& v : s->drawingViews)
            if (v.get() != &view && v->name == newName) return false;
    // The old name is copied before the view takes the new one; the loops below need it to find
    // the references.
    const QString old = view.name;
    view.name = newName;
    for (const auto& s : sheets) {
        for (const auto& v : s->drawingViews)
            if (v->parentView == old) v->parentView = newName;
        for (const auto& p : s->partsLists)
            if (p->viewName == old) p->viewName = newName;
        // A note stays attached to the geometry of its view, whatever the view is called.
        for (const auto& n : s->drawingNotes) {
            if (n->attachedView == old) n->attachedView = newName;
            if (n->leaderAttachedView == old) n->leaderAttachedView = newName;
        }
    }
    markChanged();
    return true;
}

// ---- Custom tables -------------------------------------------------------------------------

void CustomTable::checkColumn(int column, bool end) const
{
    // With three columns, 0 to 2 are accepted, and also 3 when end is set, which stands for the
    // place after the last column when inserting.
    if (column < 0 || column > ColumnCount() - (end ? 0 : 1)) outOfRange("Столбец", column);
}

void CustomTable::checkRow(int row, bool end) const
{
    if (row < 0 || row > RowCount() - (end ? 0 : 1)) outOfRange("Строка", row);
}

// The title must match exactly, letter case included, and the first such column wins; -1 means
// none.
int CustomTable::ColumnIndex(const QString& columnTitle) const
{
    for (int c = 0; c < ColumnCount(); ++c)
        if (columns[size_t(c)].title == columnTitle) return c;
    return -1;
}

// A negative position appends; otherwise the column goes in before the one at that position. The
// returned reference points into columns and may be invalid after the next column is added.
CustomTableColumn& CustomTable::AddColumn(const QString& columnTitle, int position)
{
    if (position < 0) position = ColumnCount();
    checkColumn(position, true);
    CustomTableColumn column;
    column.title = columnTitle;
    columns.insert(columns.begin() + position, column);
    // A row stored short is filled up to the new column first, so that its texts keep their
    // columns.
    for (QStringList& r : rows) {
        while (r.size() < position)
            r << QString();
        r.insert(position, QString());
    }
    return columns[size_t(position)];
}

// A row stored shorter than this column has no text there, so only longer rows lose one. Texts
// further right move one place left together with their columns.
void CustomTable::DeleteColumn(int column)
{
    checkColumn(column);
    columns.erase(columns.begin() + column);
    for (QStringList& r : rows)
        if (column < r.size()) r.removeAt(column);
}

// A negative position appends. Texts are cut or filled to the number of columns, so a new row
// always starts at full width.
QStringList& CustomTable::AddRow(int position, const QStringList& texts, double height)
{
    if (position < 0) position = RowCount();
    checkRow(position, true);
    QStringList row = texts.mid(0, ColumnCount());
    while (row.size() < ColumnCount())
        row << QString();
    rows.insert(rows.begin() + position, row);
    // rowHeights may be shorter than rows, so it is first brought to the count before this
    // insertion. With three rows, heights {5} and a row of height 8 added at 1, it becomes {5, 0,
    // 0} and then {5, 8, 0, 0}.
    rowHeights.resize(rows.size() - 1, 0);
    rowHeights.insert(rowHeights.begin() + position, height);
    return rows[size_t(position)];
}

void CustomTable::DeleteRow(int row)
{
    checkRow(row);
    rows.erase(rows.begin() + row);
    // A row past the stored heights has none to remove. For the others the height must go too, or
    // the rows below would take over their neighbours' heights.
    if (size_t(row) < rowHeights.size()) rowHeights.erase(rowHeights.begin() + row);
}

// position is the index the row has afterwards, counted with the row already taken out: moving row
// 0 of A, B, C, D to 2 gives B, C, A, D.
void CustomTable::MoveRow(int row, int position)
{
    checkRow(row);
    checkRow(position);
    // Gives every row a stored height first, with 0 for those that had none, so that the same
    // erase and insert can be done on both lists.
    rowHeights.resize(rows.size(), 0);
    QStringList texts = rows[size_t(row)];
    const double height = rowHeights[size_t(row)];
    rows.erase(rows.begin() + row);
    rowHeights.erase(rowHeights.begin() + row);
    rows.insert(rows.begin() + position, texts);
    rowHeights.insert(rowHeights.begin() + position, height);
}

// A valid column beyond a short row's stored texts reads as empty; reading does not lengthen the
// row.
QString CustomTable::Cell(int row, int column) const
{
    checkRow(row);
    checkColumn(column);
    const QStringList& r = rows[size_t(row)];
    return column < r.size() ? r.at(column) : QString();
}

void CustomTable::SetCell(int row, int column, const QString& text)
{
    checkRow(row);
    checkColumn(column);
    QStringList& r = rows[size_t(row)];
    // Grows a short row just far enough to hold the column, so cells further right may still be
    // unstored.
    while (r.size() <= column)
        r << QString();
    r[column] = text;
}

// Fills the new table from a flat list of texts, row by row. The columns must be added before the
// rows, since AddRow cuts its texts to the number of columns.
std::shared_ptr<CustomTable> Sheet::AddCustomTable(const QString& tableTitle, const QPointF& at,
                                                   int rowCount, const QStringList& columnTitles,
                                                   const QStringList& contents,
                                                   const std::vector<double>& columnWidths,
                                                   const std::vector<double>& heights)
{
    if (rowCount < 0) outOfRange("Строк", rowCount);
    auto t = std::make_shared<CustomTable>();
    t->title = tableTitle;
    t->position = at;
    for (int c = 0; c < columnTitles.size(); ++c) {
        CustomTableColumn& column = t->AddColumn(columnTitles.at(c));
        // A column without a given width keeps the default of CustomTableColumn.
        if (size_t(c) < columnWidths.size()) column.width = columnWidths[size_t(c)];
    }
    const int n = int(columnTitles.size());
    // With three columns, row 1 takes the texts 3 to 5. The product is formed in qsizetype,
    // because r * n could overflow an int. Where the contents run out, AddRow fills with empty
    // texts, and a missing height becomes 0.
    for (int r = 0; r < rowCount; ++r)
        t->AddRow(-1, contents.mid(qsizetype(r) * n, n),
                  size_t(r) < heights.size() ? heights[size_t(r)] : 0);
    customTables.push_back(t);
    return t;
}

void Sheet::DeleteCustomTable(const std::shared_ptr<CustomTable>& table)
{
    std::erase(customTables, table);
}

} // namespace cadm
