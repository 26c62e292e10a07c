// The texts of a drawing's objects beyond their plain fields: table cells of the two kinds,
// hole and revision tables, view labels with the view's name and scale, formatted-text writes
// into a sketch's boxes, and what a selection entry of a
// drawing stands for.

#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/Model.h"

#include "platform/runtime/Error.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace cadm {

// Derives shown text from formatted text and manages the drawing objects that carry it: table
// cells, view labels, sketch boxes and sketched symbols. A view label first has its placeholders
// expanded under a length limit and then goes through the same tag removal as a cell or a text
// box. Sketched symbols refer to their definition by name, so finding, copying, deleting and
// placing one all rest on that name, and those changes set the document's dirty flag. A selection
// entry is resolved to an object on one sheet by number or by name, and an entry that matches
// nothing gives an empty item.
QString ShownOfFormattedText(QString t)
{
    if (!t.contains(QLatin1Char('<'))) return t;
    // Line breaks must be turned first, since the general pattern below would remove them as tags:
    // "A<Br/>B<b>C</b>" gives "A", a line break, then "BC". A "<" with no ">" after it is no tag
    // and stays in the text.
    t.replace(QLatin1String("<Br/>"), QLatin1String("\r\n"));
    static const QRegularExpression anyTagOfObjects(QStringLiteral("<[^>]*>"));
    t.remove(anyTagOfObjects);
    return t;
}

// Walks the "<" characters of the source, copies the stretches between known placeholders and puts
// their texts in. The limit counts only the inserted texts, not the surrounding text. When no
// placeholder is met, the source comes back unchanged.
QString ExpandedFormattedText(const QString& formatted, std::initializer_list<Placeholder> tags,
                              bool& cut)
{
    cut = false;
    if (!formatted.contains(QLatin1Char('<'))) return formatted;
    QString out;
    qsizetype from = 0;
    qsizetype room = kShownTextLimit; // what the placeholders may still put in
    for (qsizetype at = formatted.indexOf(QLatin1Char('<')); at >= 0;
         at = formatted.indexOf(QLatin1Char('<'), at + 1)) {
        const Placeholder* found = nullptr;
        for (const Placeholder& p : tags)
            if (QStringView(formatted).mid(at).startsWith(p.tag)) {
                found = &p;
                break;
            }
        // An unknown tag is left for later: from does not move, so the tag is copied with the next
        // stretch or with the tail.
        if (!found) continue;
        out += QStringView(formatted).mid(from, at - from);
        // With a limit of 10 and two texts of 6 characters, the first leaves room for 4; the
        // second then gives its first 4 characters, and the rest of the source is dropped.
        if (found->text.size() > room) {
            out += QStringView(found->text).left(room);
            cut = true;
            break;
        }
        out += found->text;
        room -= found->text.size();
        from = at + found->tag.size();
        // The loop searches from at + 1, so stepping back by one lets a placeholder standing
        // directly after this one be found. Inserted texts are not searched, so a placeholder
        // inside a name is not expanded.
        at = from - 1;
    }
    if (!cut) {
        if (from == 0) return formatted;
        out += QStringView(formatted).mid(from);
        return out;
    }
    // The cut may fall inside a tag that an inserted text carried. Such a tag has no ">" any more
    // and would survive the tag removal, so the result ends before it.
    const qsizetype open = out.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && out.indexOf(QLatin1Char('>'), open) < 0) out.truncate(open);
    return out;
}

namespace {

// One number of a scale ratio: up to three decimals, trailing zeros dropped, decimal comma.
QString scaleNumberText(double v)
{
    // 2.5 becomes "2.500", then "2.5", then "2,5". For 100 the zeros are dropped only down to the
    // point, which stops the loop, so "100" keeps its own zeros.
    QString t = QString::number(v, 'f', 3);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// The 1-based number of an entry's name within a list of that many; 0 when it names none.
int entryNumberIn(const QString& name, size_t count)
{
    bool ok = false;
    const int n = name.trimmed().toInt(&ok);
    return ok && n >= 1 && size_t(n) <= count ? n : 0;
}

// "3" gives list[2]. Null stands both for a name that is no valid number and for an empty slot, so
// callers need to test only the pointer.
template <class T>
std::shared_ptr<T> numberedEntry(const std::vector<std::shared_ptr<T>>& list, const QString& name)
{
    const int n = entryNumberIn(name, list.size());
    return n > 0 ? list[size_t(n - 1)] : nullptr;
}

} // namespace

QString TableCell::Text() const
{
    return isValueCell() ? value : ShownOfFormattedText(formattedText);
}

// A row may be stored shorter than the table is wide. It is filled with empty cells up to the
// column count before the reference is given out, so a valid column can be indexed even in such a
// row.
TableCell& DrawingTable::Cell(int row, int column)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        throw rt::Error(QStringLiteral("Ячейка таблицы %1, %2 вне таблицы").arg(row).arg(column));
    std::vector<TableCell>& r = rows[size_t(row)];
    while (int(r.size()) < ColumnCount())
        r.push_back(TableCell{cellType(), QString(), QString()});
    return r[size_t(column)];
}

// Texts beyond the last column are ignored, and missing ones become empty cells. The returned
// reference points into rows, so adding another row may invalidate it.
std::vector<TableCell>& DrawingTable::AddRow(const QStringList& texts)
{
    std::vector<TableCell> r;
    for (int c = 0; c < ColumnCount(); ++c)
        r.push_back(TableCell{cellType(), QString(), texts.value(c)});
    rows.push_back(std::move(r));
    return rows.back();
}

QString ViewScaleText(double scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale)) return QString();
    if (scale >= 1) return scaleNumberText(scale) + QStringLiteral(":1");
    return QStringLiteral("1:") + scaleNumberText(1 / scale);
}

// Tags are removed after the expansion, so markup inside the view's name goes too. The cut mark is
// added last and is not touched by that removal.
QString DrawingView::LabelText() const
{
    bool cut = false;
    const QString t =
        ExpandedFormattedText(label.formattedText,
                              {{QLatin1String("<DrawingViewName/>"), name},
                               {QLatin1String("<DrawingViewScale/>"), ViewScaleText(scale)}},
                              cut);
    return cut ? ShownOfFormattedText(t) + kShownTextCutMark : ShownOfFormattedText(t);
}

// Keeps both forms of the text in step: text is derived from formattedText on each write. Both
// checks come before the first assignment, so a refused call leaves the box as it was.
void Sketch::SetTextBoxFormattedText(TextBox& box, const QString& formatted)
{
    const bool own =
        std::any_of(textBoxes.begin(), textBoxes.end(),
                    [&box](const std::shared_ptr<TextBox>& t) { return t.get() == &box; });
    if (!own) throw rt::Error(QStringLiteral("Надпись не принадлежит эскизу ") + name);
    if (!inEdit)
        throw rt::Error(QStringLiteral("Эскиз ") + name +
                        QStringLiteral(" не открыт для редактирования"));
    box.formattedText = formatted;
    box.text = ShownOfFormattedText(formatted);
}

std::shared_ptr<SketchDefinition> Document::SketchedSymbolDefinition(const QString& name) const
{
    for (const auto& d : sketchedSymbolDefinitions)
        if (d && d->name == name) return d;
    return nullptr;
}

bool Document::SketchedSymbolDefinitionInUse(const QString& name) const
{
    for (const auto& s : sheets)
        if (s)
            for (const auto& y : s->sketchedSymbols)
                if (y && y->definitionName == name) return true;
    return false;
}

// Without replace, a definition of that name in the target is returned as it stands and the target
// is not changed. With replace, the target's definitions of that name give way to a clone, which
// its symbols then reach by the same name.
std::shared_ptr<SketchDefinition>
Document::CopySketchedSymbolDefinitionTo(const QString& name, Document& target, bool replace) const
{
    const auto def = SketchedSymbolDefinition(name);
    if (!def) throw rt::Error(QStringLiteral("Нет определения скетч-символа \"%1\"").arg(name));
    if (const auto existing = target.SketchedSymbolDefinition(name); existing && !replace)
        return existing;
    auto copy = def->clone();
    std::erase_if(target.sketchedSymbolDefinitions,
                  [&](const auto& d) { return d && d->name == name; });
    target.sketchedSymbolDefinitions.push_back(copy);
    target.dirty = true;
    return copy;
}

void Document::DeleteSketchedSymbolDefinition(const QString& name)
{
    if (!SketchedSymbolDefinition(name))
        throw rt::Error(QStringLiteral("Нет определения скетч-символа \"%1\"").arg(name));
    // Placed symbols hold only the definition's name, so removing one still in use would leave
    // them naming nothing.
    if (SketchedSymbolDefinitionInUse(name))
        throw rt::Error(QStringLiteral("Определение скетч-символа \"%1\" используется").arg(name));
    std::erase_if(sketchedSymbolDefinitions, [&](const auto& d) { return d && d->name == name; });
    dirty = true;
}

// Turns, scales and then moves a point of the symbol; rotation is in radians. With rotation π/2,
// scale 2 and position (10, 5), the point (3, 0) turns to (0, 3), grows to (0, 6) and lands at
// (10, 11).
QPointF SketchedSymbol::SheetPoint(const QPointF& p) const
{
    const double c = std::cos(rotation), sn = std::sin(rotation);
    return position + QPointF((p.x() * c - p.y() * sn) * scale, (p.x() * sn + p.y() * c) * scale);
}

std::shared_ptr<SketchedSymbol>
Sheet::AddSketchedSymbol(const std::shared_ptr<SketchDefinition>& def, const QPointF& at,
                         bool withLeader, double rotation, double scale,
                         const QStringList& promptStrings)
{
    const auto drawing = Parent();
    if (!drawing) throw rt::Error(QStringLiteral("Лист не принадлежит чертежу"));
    // The very object is compared, not just its name: a definition of the same name from another
    // drawing is refused, because the symbol would later resolve to this drawing's own.
    if (!def || drawing->SketchedSymbolDefinition(def->name) != def)
        throw rt::Error(QStringLiteral("Определение скетч-символа не принадлежит чертежу"));
    if (!(scale > 0)) throw rt::Error(QStringLiteral("Масштаб скетч-символа должен быть больше 0"));
    auto y = std::make_shared<SketchedSymbol>();
    y->definitionName = def->name;
    y->position = at;
    if (withLeader) y->leaderPoints.push_back(at);
    y->rotation = rotation;
    y->scale = scale;
    const qsizetype prompted = qsizetype(def->promptedTextBoxes().size());
    // The strings are matched by position to the prompted boxes, one for each: with three boxes
    // and one string given, two empty ones are added, and surplus strings are dropped.
    y->promptStrings = promptStrings.mid(0, prompted);
    while (y->promptStrings.size() < prompted)
        y->promptStrings << QString();
    sketchedSymbols.push_back(y);
    drawing->dirty = true;
    return y;
}

int SelectedItem::ParentType() const
{
    if (!sketch) return 0;
    return view ? kDrawingViewObject : kSheetObject;
}

SelectedItem ResolveSelected(const Document& drawing, const SelectedObject& entry)
{
    SelectedItem item;
    if (entry.kind.isEmpty()) return item;
    // Sheet numbers in an entry start at 1, so 3 means index 2; zero or less means the active
    // sheet, which is already an index.
    const int sheetIndex = entry.sheet > 0 ? entry.sheet - 1 : drawing.activeSheet;
    if (sheetIndex < 0 || sheetIndex >= int(drawing.sheets.size())) return item;
    const std::shared_ptr<Sheet> sheet = drawing.sheets[size_t(sheetIndex)];
    if (!sheet) return item;
    const QString& kind = entry.kind;
    int type = 0;
    if (kind == QLatin1String("note")) {
        item.note = numberedEntry(sheet->drawingNotes, entry.name);
        if (item.note)
            type = item.note->isLeaderNote() ? kSelectedLeaderNoteObject : item.note->type;
    } else if (kind == QLatin1String("balloon")) {
        item.balloon = numberedEntry(sheet->balloons, entry.name);
        if (item.balloon) type = kBalloonObject;
    } else if (kind == QLatin1String("dimension")) {
        item.dimension = numberedEntry(sheet->dimensions, entry.name);
        if (item.dimension) type = item.dimension->type;
    } else if (kind == QLatin1String("sketchedSymbol")) {
        item.symbol = numberedEntry(sheet->sketchedSymbols, entry.name);
        if (item.symbol) type = kSketchedSymbolObject;
    } else if (kind == QLatin1String("partsList")) {
        item.partsList = numberedEntry(sheet->partsLists, entry.name);
        if (item.partsList) type = kPartsListObject;
    } else if (kind == QLatin1String("customTable")) {
        item.customTable = numberedEntry(sheet->customTables, entry.name);
        if (item.customTable) type = kCustomTableObject;
    } else if (kind == QLatin1String("holeTable")) {
        item.table = numberedEntry(sheet->holeTables, entry.name);
        if (item.table) type = kHoleTableObject;
    } else if (kind == QLatin1String("revisionTable")) {
        item.table = numberedEntry(sheet->revisionTables, entry.name);
        if (item.table) type = kRevisionTableObject;
    } else if (kind == QLatin1String("view") || kind == QLatin1String("viewLabel")) {
        item.view = sheet->ViewNamed(entry.name);
        if (item.view)
            type = kind == QLatin1String("view") ? kDrawingViewObject : kDrawingViewLabelObject;
    } else if (kind == QLatin1String("titleBlock")) {
        item.titleBlock = sheet->titleBlock;
        if (item.titleBlock) type = kTitleBlockObject;
    } else if (kind == QLatin1String("sketch")) {
        const std::vector<std::shared_ptr<Sketch>>* sketches = &sheet->sketches;
        // A sketch with a view named is looked for in that view only. If the view is not found,
        // there is no fallback to the sheet's sketches.
        if (!entry.view.isEmpty()) {
            item.view = sheet->ViewNamed(entry.view);
            sketches = item.view ? &item.view->sketches : nullptr;
        }
        if (sketches)
            for (const auto& sk : *sketches)
                if (sk && sk->name == entry.name) {
                    item.sketch = sk;
                    break;
                }
        if (item.sketch) type = kDrawingSketchObject;
    }
    // Some fields may be set by now, such as the view of a sketch that was not found, so a fresh
    // item is returned instead of a half-filled one.
    if (type == 0) return SelectedItem();
    item.Type = type;
    item.sheet = sheet;
    return item;
}

} // namespace cadm
