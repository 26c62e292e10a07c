// Find and replace over the drawing: the chosen sheets and places (or the selection) walked in
// a fixed order, plain texts matched by TextFindReplace, formatted texts changed only where
// their plain text shows the search text, tables by title, column titles and cells, and the
// hand-edit mark of dimension texts.

#include "cad/clsVelto.h"

#include "cad/DrawingTexts.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StatusReporter.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <tuple>

using velto::TextFindReplace;

namespace {

// The status names of the places that have one.
const char* const kFindPlaceStatusNames[10] = {
    "Names Sheets", "Sketches Sheets",  "Sketches Views",    "Names Views", "Labels Views",
    "Leader Notes", "Sketched Symbols", "Balloons Override", "Dimensions",  "Title Block"};

// place must be 0 to 9, the size of the name table, as the index is not checked. The table places
// from 10 up have no name here: FT_TableFindReplace builds their status from the title of the
// table.
QString findPlaceStatusName(int place)
{
    return QString::fromLatin1(kFindPlaceStatusNames[place]);
}

// The part of a progress text that finding and replacing share; findStatusText and
// replaceStatusText put their verb in front. Sheet "Лист:1" and "Dimensions" give "Лист:1 >
// Dimensions...".
QString findBaseText(const QString& sheetName, const QString& what)
{
    return sheetName + QStringLiteral(" > ") + what + QStringLiteral("...");
}

QString findStatusText(const QString& base)
{
    return QStringLiteral("Поиск ") + base;
}

QString replaceStatusText(const QString& base)
{
    return QStringLiteral("Замена ") + base;
}

// Any value other than TextCompare makes the search case-sensitive.
Qt::CaseSensitivity findCaseOf(long nCompareMetod)
{
    return nCompareMetod == velto::TextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// A sheet's name up to its last ":" (the whole name without one), and what follows from there.
void splitSheetName(const QString& name, QString& base, QString& tail)
{
    // "Лист:2" gives "Лист" and ":2", "A:B:3" gives "A:B" and ":3". The tail keeps its colon, so
    // base + tail is the whole name again, which ftSheet needs to write the name back. The caller
    // must not pass one string as both name and base: base is written before the tail is cut out
    // of name.
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    base = colon < 0 ? name : name.left(colon);
    tail = colon < 0 ? QString() : name.mid(colon);
}

// ---- The objects with a formatted text ----------------------------------------------------

class SketchBoxText final : public clsVelto::FT_TextObject {
public:
    // Keeps references to the sketch and the box, as the other adapters here do to their objects:
    // it owns nothing and must not outlive the call it is made for.
    SketchBoxText(cadm::Sketch& sketch, cadm::TextBox& box) : m_sketch(sketch), m_box(box) {}
    int Type() const override { return 0; }
    QString Text() const override { return m_box.text; }
    QString FormattedText() const override
    {
        // A box without formatting offers its plain text, so that FT_FormatedTextReplaced finds
        // both texts equal and searches it as a plain one.
        return m_box.formattedText.isEmpty() ? m_box.text : m_box.formattedText;
    }
    // The write goes through the sketch, not straight into the box, and FT_ObjectTextReplace
    // encloses it in Edit() and ExitEdit() of the same sketch.
    void SetFormattedText(const QString& f) override { m_sketch.SetTextBoxFormattedText(m_box, f); }

private:
    cadm::Sketch& m_sketch;
    cadm::TextBox& m_box;
};

// A note stores its plain and its formatted text side by side, so a write has to set both; the
// plain one is derived anew from the formatted one.
class NoteText final : public clsVelto::FT_TextObject {
public:
    explicit NoteText(cadm::DrawingNote& note) : m_note(note) {}
    int Type() const override { return m_note.type; }
    QString Text() const override { return m_note.text; }
    QString FormattedText() const override
    {
        return m_note.formattedText.isEmpty() ? m_note.text : m_note.formattedText;
    }
    void SetFormattedText(const QString& f) override
    {
        m_note.formattedText = f;
        // Without this Text() would go on giving the words from before the replacement, and a
        // later search would count places that are gone.
        m_note.text = cadm::ShownOfFormattedText(f);
    }

private:
    cadm::DrawingNote& m_note;
};

// Only the formatted text of the label is stored through here; the plain text is asked of the view
// at each call.
class ViewLabelText final : public clsVelto::FT_TextObject {
public:
    explicit ViewLabelText(cadm::DrawingView& view) : m_view(view) {}
    int Type() const override { return cadm::kDrawingViewLabelObject; }
    QString Text() const override { return m_view.LabelText(); }
    QString FormattedText() const override { return m_view.label.formattedText; }
    void SetFormattedText(const QString& f) override { m_view.label.formattedText = f; }

private:
    cadm::DrawingView& m_view;
};

// The type comes from the dimension text itself. Where it is kDimensionTextObject,
// FT_ObjectTextReplace sets or clears the dimension mark before it searches.
class DimensionTextObject final : public clsVelto::FT_TextObject {
public:
    explicit DimensionTextObject(cadm::DimensionText& text) : m_text(text) {}
    int Type() const override { return m_text.type; }
    QString Text() const override { return m_text.Text(); }
    QString FormattedText() const override { return m_text.formattedText; }
    void SetFormattedText(const QString& f) override { m_text.formattedText = f; }

private:
    cadm::DimensionText& m_text;
};

// Used for the cells of hole and revision tables, which carry a formatted text. Cells of parts
// lists and custom tables hold a plain value and do not come through here.
class FormattedCellText final : public clsVelto::FT_TextObject {
public:
    explicit FormattedCellText(cadm::TableCell& cell) : m_cell(cell) {}
    int Type() const override { return m_cell.type; }
    QString Text() const override { return m_cell.Text(); }
    QString FormattedText() const override { return m_cell.formattedText; }
    void SetFormattedText(const QString& f) override { m_cell.formattedText = f; }

private:
    cadm::TableCell& m_cell;
};

// The program's own dimension mark: an opening "<StyleOverride FontSize='1,1'>" (or "1.1").
bool isDimensionMarkAt(QStringView piece, qsizetype at, qsizetype& length)
{
    // Both decimal separators are recognised whatever the current setting is, so a mark written
    // under the other one is still found. The tag has to end right after the font size: an
    // override with a further attribute is no mark. length is set only when true is returned.
    static const QString marks[2] = {QStringLiteral("<StyleOverride FontSize='1,1'>"),
                                     QStringLiteral("<StyleOverride FontSize='1.1'>")};
    for (const QString& m : marks)
        if (piece.mid(at).startsWith(m, Qt::CaseInsensitive)) {
            length = m.size();
            return true;
        }
    return false;
}

// The piece without the program's marks: each opening with its own closing tag (the one that
// closes it, style overrides opened inside it counted); a mark that is never closed goes alone.
// One pass over the piece: the style overrides open are held on a stack.
QString withoutDimensionMarks(const QString& piece)
{
    // With the mark M = "<StyleOverride FontSize='1,1'>", the piece M + "A<StyleOverride
    // Bold='True'>B</StyleOverride></StyleOverride>" becomes "A<StyleOverride
    // Bold='True'>B</StyleOverride>": the first closing tag belongs to the bold override and
    // stays, the second closes the mark and goes with it.
    static const QString open = QStringLiteral("<StyleOverride");
    static const QString close = QStringLiteral("</StyleOverride>");
    struct Opened {
        qsizetype at;
        qsizetype markLength; // 0: not a mark
    };
    std::vector<Opened> opened;
    // A mark is noted when its closing tag is met, after the marks inside it, so the entries do
    // not come in text order.
    std::vector<std::pair<qsizetype, qsizetype>> removed; // (at, length), unordered
    const QStringView view(piece);
    for (qsizetype at = piece.indexOf(QLatin1Char('<')); at >= 0;
         at = piece.indexOf(QLatin1Char('<'), at + 1)) {
        if (view.mid(at).startsWith(close, Qt::CaseInsensitive)) {
            // A closing tag with nothing open before it in this piece stays in the text.
            if (opened.empty()) continue;
            const Opened o = opened.back();
            opened.pop_back();
            // The closing tag is removed only along with a mark; that of an ordinary override
            // stays with its opening.
            if (o.markLength > 0) {
                removed.emplace_back(o.at, o.markLength);
                removed.emplace_back(at, close.size());
            }
        } else if (view.mid(at).startsWith(open, Qt::CaseInsensitive)) {
            qsizetype length = 0;
            // Ordinary overrides go on the stack too, with length 0. Were they left out, their
            // closing tags would be taken for those of the marks around them.
            opened.push_back({at, isDimensionMarkAt(view, at, length) ? length : 0});
        }
    }
    for (const Opened& o : opened)
        if (o.markLength > 0) removed.emplace_back(o.at, o.markLength);
    if (removed.empty()) return piece;
    // The copying below runs forward only and needs the ranges by position. Each range is a
    // different tag, so none overlap.
    std::sort(removed.begin(), removed.end());
    QString out;
    out.reserve(piece.size());
    qsizetype from = 0;
    // Copies what lies between the end of the last removed range and the start of the next one.
    for (const auto& [at, length] : removed) {
        out += view.mid(from, at - from);
        from = at + length;
    }
    out += view.mid(from);
    return out;
}

} // namespace

// ---- Tables ---------------------------------------------------------------------------------

struct clsVelto::FT_Table {
    // One table of any kind behind one set of accessors. Exactly one pointer is set: the accessors
    // ask for partsList, then customTable, and otherwise use table unchecked, so three null
    // pointers must not occur. Hole and revision tables share the table pointer. The pointers own
    // nothing, and the struct is filled by position, so the order of the three fields matters to
    // its callers.
    cadm::PartsList* partsList = nullptr;
    cadm::CustomTable* customTable = nullptr;
    cadm::DrawingTable* table = nullptr;

    QString Title() const
    {
        if (partsList) return partsList->title;
        if (customTable) return customTable->title;
        return table->title;
    }
    void SetTitle(const QString& t)
    {
        if (partsList)
            partsList->title = t;
        else if (customTable)
            customTable->title = t;
        else
            table->title = t;
    }
    int ColumnCount() const
    {
        if (partsList) return partsList->ColumnCount();
        if (customTable) return customTable->ColumnCount();
        return table->ColumnCount();
    }
    int RowCount() const
    {
        if (partsList) return partsList->RowCount();
        if (customTable) return customTable->RowCount();
        return table->RowCount();
    }
    QString ColumnTitle(int c) const
    {
        // value() gives an empty title for a column past the end of the list, while at() on a
        // custom table throws.
        if (partsList) return partsList->columnTitles.value(c);
        if (customTable) return customTable->columns.at(size_t(c)).title;
        return table->columnTitles.value(c);
    }
    void SetColumnTitle(int c, const QString& t)
    {
        if (partsList)
            partsList->columnTitles[c] = t;
        else if (customTable)
            customTable->columns.at(size_t(c)).title = t;
        else
            table->columnTitles[c] = t;
    }
    // The cells row r holds: a short row's missing cells are empty and hold nothing to find.
    int StoredCells(int r) const
    {
        // With five columns, a row of three stored cells gives 3 and a row of seven gives 5.
        qsizetype n = 0;
        if (partsList)
            n = partsList->rows.at(size_t(r)).cells.size();
        else if (customTable)
            n = customTable->rows.at(size_t(r)).size();
        else
            n = qsizetype(table->rows.at(size_t(r)).size());
        // Held to the column count because the caller walks columns, and a cell beyond the last
        // one belongs to none.
        return int(std::min(n, qsizetype(ColumnCount())));
    }
    int CellType(int r, int c) const
    {
        // Parts lists and custom tables have one cell type for the whole table; in the others each
        // cell tells its own. FT_TableCellTextReplace picks the plain or the formatted route by
        // it.
        if (partsList) return cadm::kPartsListCellObject;
        if (customTable) return cadm::kCustomTableCellObject;
        return table->Cell(r, c).type;
    }
    QString CellValue(int r, int c) const
    {
        // A cell that a short row does not store reads as empty.
        if (partsList) return partsList->rows.at(size_t(r)).cells.value(c);
        if (customTable) return customTable->Cell(r, c);
        return table->Cell(r, c).value;
    }
    void SetCellValue(int r, int c, const QString& t)
    {
        if (partsList) {
            QStringList& cells = partsList->rows.at(size_t(r)).cells;
            // A short row is filled with empty cells up to column c before the write: with two
            // cells stored and c = 4, three are added and the row holds five.
            while (cells.size() <= c)
                cells << QString();
            cells[c] = t;
        } else if (customTable) {
            customTable->SetCell(r, c, t);
        } else {
            table->Cell(r, c).value = t;
        }
    }
};

namespace {

// The name an untitled table of a kind shows, by its title place.
QString untitledTableName(int nTableTitle)
{
    // The title place is the place of the table kind plus one: 10, 14, 18 and 22 give 11, 15, 19
    // and 23.
    switch (nTableTitle) {
    case 11:
        return QStringLiteral("Parts List");
    case 15:
        return QStringLiteral("Custom Table");
    case 19:
        return QStringLiteral("Hole Table");
    default:
        return QStringLiteral("Revision Table");
    }
}

// The place of a table kind holds the sum of the three after it: title, column titles, cells. With
// 1, 2 and 5 found it becomes 8. The loop does this for the found row and the replaced row. The
// sum is set, not added to, so it can be repeated after each table without counting anything
// twice.
void sumTableKind(clsVelto::FindCounts& counts, int kind)
{
    for (auto& row : counts)
        row[size_t(kind)] = row[size_t(kind) + 1] + row[size_t(kind) + 2] + row[size_t(kind) + 3];
}

} // namespace

// ---- Polls ----------------------------------------------------------------------------------

// The panel shows every text at once; the event queue, which brings the stop button's click
// and paints the panel, is served at most every few milliseconds, so that a drawing of many
// small texts is not searched at the pace of the queue.
bool clsVelto::ftShow(rt::StatusLine* panel, const QString& text)
{
    // The result is that of ftPoll: true means the run is to stop, and the caller returns without
    // further work.
    if (panel) panel->setText(text);
    if (mFtProgress) mFtProgress(text);
    return ftPoll();
}

bool clsVelto::ftPoll()
{
    // The clock is read only every few polls: reading it costs more than a small text.
    if (++mFtPollsUnread >= 16 || !mFtLastEvents.isValid()) {
        // Fifteen polls out of sixteen do not look at the clock. An invalid clock, as at the start
        // of a run, gets past the count, so the first poll serves the events at once.
        mFtPollsUnread = 0;
        if (!mFtLastEvents.isValid() || mFtLastEvents.hasExpired(kFtEventsIntervalMs)) {
            // Handlers run inside this call and may set StopFlag, which is why the flag is read
            // after it and not before.
            QCoreApplication::processEvents();
            // Started after the events are served, so the interval is the time left to the search,
            // however long the handlers took.
            mFtLastEvents.start();
        }
    }
    // Read at every poll, not only when events were served. Once seen, the stop is kept in
    // mFtStopped until the next run begins, even if the flag is cleared meanwhile.
    if (velto::ctx().StopFlag) mFtStopped = true;
    return mFtStopped;
}

// ---- Formatted texts ------------------------------------------------------------------------

QString clsVelto::FT_DimensionMarked(const QString& sFtext, bool bSelDim,
                                     const QString& decimalSeparator)
{
    // Splits the text at the dimension value and marks the pieces around it, so the value itself
    // keeps its style. With bSelDim and a comma, "2x <DimensionValue/>" becomes "<StyleOverride
    // FontSize='1,1'>2x </StyleOverride><DimensionValue/>". Without bSelDim the marks are only
    // taken out.
    QString separator = QStringLiteral("<DimensionValue/>");
    QStringList pieces = sFtext.split(separator);
    // The value tag has two spellings. The one the text uses becomes the separator, so that the
    // join puts back the same spelling.
    if (pieces.size() < 2) {
        separator = QStringLiteral("<DimensionValue></DimensionValue>");
        pieces = sFtext.split(separator);
        if (pieces.size() < 2) {
            // No dimension value in either spelling: the whole text is treated as a single piece.
            pieces = QStringList{sFtext};
            separator.clear();
        }
    }
    // withoutDimensionMarks knows the mark with a comma or a point, so a mark written with either
    // separator is found again by a later run.
    const QString open =
        QStringLiteral("<StyleOverride FontSize='1") + decimalSeparator + QStringLiteral("1'>");
    for (QString& piece : pieces) {
        if (piece.isEmpty()) continue;
        // Old marks are taken off before a new one is put on. A second run with the same setting
        // therefore gives the same text instead of nested marks, and the caller sees that there is
        // nothing to write.
        const QString cleaned = withoutDimensionMarks(piece);
        if (!bSelDim)
            piece = cleaned;
        else if (!cleaned.isEmpty())
            piece = open + cleaned + QStringLiteral("</StyleOverride>");
    }
    return pieces.join(separator);
}

// Returns true only when sFtext has been changed and has to be written back. The plain text
// decides whether anything is found; a text whose two forms are equal goes to TextFindReplace, any
// other is searched here with the tags left alone.
bool clsVelto::FT_FormatedTextReplaced(bool bReplace, const QString& sText, QString& sFtext,
                                       const QString& sFind, const QString& sReplace,
                                       long& findCount, long& replaceCount, long nCompareMetod,
                                       bool bWholeWord, bool bFindByMask)
{
    const Qt::CaseSensitivity cs = findCaseOf(nCompareMetod);
    // An empty search text would match at every position, so it is turned away first.
    if (sFind.isEmpty() || sText.indexOf(sFind, 0, cs) < 0) return false;
    // Equal texts mean there are no tags to protect.
    if (sFtext.compare(sText, Qt::CaseInsensitive) == 0)
        return TextFindReplace(sFtext, bReplace, sFind, sReplace, findCount, replaceCount,
                               int(nCompareMetod), int(bWholeWord), bFindByMask, ftStop());
    long seen = 0;
    for (qsizetype p = sText.indexOf(sFind, 0, cs); p >= 0; p = sText.indexOf(sFind, p + 1, cs)) {
        ++findCount;
        // A stop while counting leaves sFtext untouched, and findCount holds what was counted up
        // to then.
        if (++seen % velto::kFindStopStride == 0 && ftPoll()) return false;
    }
    if (!bReplace) return false; // found is counted in the plain text
    // The formatted text is read once, left to right: positions are those of sFtext as read,
    // what is replaced is built beside it, and every place past `start` is still as read (a
    // replacement moves `start` past itself). The next place of each tag, and of a ">" after a
    // tag, is kept until `start` passes it, so that no part of the text is searched twice.
    QString out;
    // out always stands for sFtext up to copied with the replacements made; the rest is added in
    // one go after the loop.
    qsizetype copied = 0; // sFtext before this is in out
    long replaced = 0;
    // One remembered position for each entry of mXMLTags, sized from that array so that the two
    // cannot drift apart.
    std::array<qsizetype, std::tuple_size_v<decltype(mXMLTags)>> tagNext;
    tagNext.fill(-2); // -2: not searched yet; -1: none further
    qsizetype closingNext = -2;
    qsizetype start = 0;
    qsizetype pos = sFtext.indexOf(sFind, 0, cs);
    while (pos >= 0) {
        // seen runs on from the counting loop. A stop here drops out as well: sFtext and
        // replaceCount are written only at the end, so the text is never left half replaced.
        if (++seen % velto::kFindStopStride == 0 && ftPoll()) return false;
        qsizetype tagAt = -1;
        for (size_t t = 0; t < mXMLTags.size(); ++t) {
            qsizetype& next = tagNext[t];
            // A remembered position that start has passed is out of date and is looked up again;
            // -1 is final, since start only moves forward.
            if (next == -2 || (next >= 0 && next < start))
                next = sFtext.indexOf(mXMLTags[t], start, Qt::CaseSensitive);
            // Looks for a tag that begins before the end of the match. It may enclose the match,
            // be run into by it or lie wholly before it; the closing ">" tells which.
            if (next >= 0 && next < pos + sFind.size()) {
                tagAt = next;
                break;
            }
        }
        qsizetype closing = -1;
        if (tagAt >= 0) {
            // The remembered ">" serves as long as it does not lie before the tag in question.
            if (closingNext == -2 || (closingNext >= 0 && closingNext < tagAt))
                closingNext = sFtext.indexOf(QLatin1Char('>'), tagAt);
            closing = closingNext;
        }
        // If "<StyleOverride" is one of the tags, a search for "Bold" in "<StyleOverride
        // Bold='True'>Bold" first hits position 15, inside the tag that closes at 26. pos moves to
        // 26, the next hit is 27, and that one is replaced. A tag without any ">" after it
        // protects nothing.
        if (tagAt >= 0 && closing >= 0) {
            // Where the tag has closed before the match, pos stays. start then moves up to it, the
            // tag falls behind start, and the next turn tests the same match against later tags
            // only.
            if (pos < closing) pos = closing; // inside the tag: not replaced
        } else {
            out += QStringView(sFtext).mid(copied, pos - copied);
            out += sReplace;
            // Positions count in sFtext as read, so the length of sReplace plays no part here.
            copied = pos + sFind.size();
            ++replaced;
            // On after the inserted text (one place further for an empty one).
            pos = copied + (sReplace.isEmpty() ? 1 : 0);
        }
        start = pos;
        // Removing "мм" from the end of "5 мм" sets copied to 4 and pos to 5, past the length of
        // 4: the search ends there.
        pos = pos > sFtext.size() ? -1 : sFtext.indexOf(sFind, pos, cs);
    }
    // Every match lay in a tag. The false result keeps the caller from writing an unchanged text.
    if (replaced == 0) return false;
    out += QStringView(sFtext).mid(copied);
    sFtext = out;
    replaceCount += replaced;
    return true;
}

// Carries one formatted text through the whole step: status, reading, the mark of a dimension
// text, search, writing, and reading back. The adapter hides where the text is stored, and the
// counts go straight to the references the caller passes.
void clsVelto::FT_ObjectTextReplace(FT_TextObject& oObject, bool bReplace, const QString& sFind,
                                    const QString& sReplace, const QString& sStatusFind,
                                    const QString& sStatusReplace, long& findCount,
                                    long& replaceCount, long nCompareMetod, bool bWholeWord,
                                    bool bFindByMask, rt::StatusLine* oPanel,
                                    cadm::Sketch* oDrawSketch, bool bSelDim)
{
    if (ftShow(oPanel, sStatusFind)) return;
    const QString text = oObject.Text();
    // An empty plain text ends the step before the mark, so a dimension text that shows nothing
    // gets none.
    if (ftPoll() || text.isEmpty()) return;
    QString formatted = oObject.FormattedText();
    // Depends neither on bReplace nor on a match: bSelDim true sets the mark, false clears it.
    if (oObject.Type() == cadm::kDimensionTextObject) {
        // Only a text the mark changes is written: a run changes the drawing only where it
        // sets or clears marks as asked.
        const QString marked =
            FT_DimensionMarked(formatted, bSelDim, velto::ctx().DecimalSeparator);
        if (marked != formatted) {
            oObject.SetFormattedText(marked);
            // The replacement below builds on the marked text; working on the earlier one would
            // undo the mark when it is written.
            formatted = marked;
            if (mFtDrawing) mFtDrawing->markChanged();
        }
    }
    if (ftPoll()) return;
    // Kept so that the count can be taken back if the object does not accept the new text.
    const long replacedBefore = replaceCount;
    if (!FT_FormatedTextReplaced(bReplace, text, formatted, sFind, sReplace, findCount,
                                 replaceCount, nCompareMetod, bWholeWord, bFindByMask))
        return;
    if (ftShow(oPanel, sStatusReplace)) return;
    // A sketch text is written between Edit() and ExitEdit(). The catch below keeps a throwing
    // write from leaving the sketch in edit.
    if (oDrawSketch) oDrawSketch->Edit();
    try {
        oObject.SetFormattedText(formatted);
    } catch (const std::exception&) {
        // A refused write shows in the text read back.
    }
    // Reading back decides whether the write held. Only a text that now reads as intended counts
    // as replaced and marks the drawing as changed.
    if (oObject.FormattedText() != formatted)
        replaceCount = replacedBefore;
    else if (mFtDrawing)
        mFtDrawing->markChanged();
    if (oDrawSketch) oDrawSketch->ExitEdit();
    ftShow(oPanel, sStatusFind);
}

// ---- Tables ---------------------------------------------------------------------------------

void clsVelto::FT_TableColumnTitleReplace(FT_Table& oTable, int column, bool bReplace,
                                          const QString& sFind, const QString& sReplace,
                                          const QString& sStatusFind, const QString& sStatusReplace,
                                          long& findCount, long& replaceCount, long nCompareMetod,
                                          bool bWholeWord, bool bFindByMask, rt::StatusLine* oPanel)
{
    // A working copy: the table keeps its title until SetColumnTitle, which is reached only when
    // TextFindReplace returns true and no stop has come.
    QString title = oTable.ColumnTitle(column);
    if (ftShow(oPanel, sStatusFind)) return;
    if (!TextFindReplace(title, bReplace, sFind, sReplace, findCount, replaceCount,
                         int(nCompareMetod), int(bWholeWord), bFindByMask, ftStop()))
        return;
    if (ftShow(oPanel, sStatusReplace)) return;
    oTable.SetColumnTitle(column, title);
    if (mFtDrawing) mFtDrawing->markChanged();
    ftShow(oPanel, sStatusFind);
}

void clsVelto::FT_TableCellTextReplace(FT_Table& oTable, int row, int column, bool bReplace,
                                       const QString& sFind, const QString& sReplace,
                                       const QString& sStatusFind, const QString& sStatusReplace,
                                       long& findCount, long& replaceCount, long nCompareMetod,
                                       bool bWholeWord, bool bFindByMask, rt::StatusLine* oPanel)
{
    // Caught for each cell, so that one failing cell does not end the search of the table.
    try {
        const int type = oTable.CellType(row, column);
        // Plain values are handled here; the cells with a formatted text go through
        // FT_ObjectTextReplace.
        if (type == cadm::kPartsListCellObject || type == cadm::kCustomTableCellObject) {
            QString value = oTable.CellValue(row, column);
            // Runs of blanks are searched as one blank, so "M6   x 20" is found by "M6 x 20". One
            // pass leaves two of three blanks, hence the loop. The shortened value reaches the
            // table only along with a replacement.
            while (value.contains(QLatin1String("  ")))
                value.replace(QLatin1String("  "), QLatin1String(" "));
            if (!TextFindReplace(value, bReplace, sFind, sReplace, findCount, replaceCount,
                                 int(nCompareMetod), int(bWholeWord), bFindByMask, ftStop()))
                return;
            if (ftShow(oPanel, sStatusReplace)) return;
            oTable.SetCellValue(row, column, value);
            if (mFtDrawing) mFtDrawing->markChanged();
            ftShow(oPanel, sStatusFind);
        } else if (type == cadm::kHoleTableCellObject || type == cadm::kRevisionTableCellObject) {
            // table is set in this branch: CellType gives parts lists and custom tables the types
            // handled above.
            FormattedCellText cell(oTable.table->Cell(row, column));
            FT_ObjectTextReplace(cell, bReplace, sFind, sReplace, sStatusFind, sStatusReplace,
                                 findCount, replaceCount, nCompareMetod, bWholeWord, bFindByMask,
                                 oPanel, nullptr, false);
            ftPoll();
        }
    } catch (const std::exception&) {
        // A cell that cannot be read or written is passed over.
    }
}

// Searches one table: its title, then column by column the column title and the cells below it.
// nTableTitle, nColumnTitle and nCells are places, used both to ask bArrFindIn what is wanted and
// to pick the counts, found in row 0 and replaced in row 1.
void clsVelto::FT_TableFindReplace(const QString& sSheetNameColon, const QString& sFind,
                                   const QString& sReplace, bool bReplace, FT_Table& oTable,
                                   long& nTablesCount, const FindPlaces& bArrFindIn,
                                   FindCounts& arrFindReplace, int nTableTitle, int nColumnTitle,
                                   int nCells, long nCompareMetod, bool bWholeWord,
                                   bool bFindByMask, rt::StatusLine* oPanel)
{
    // Counts titled tables too, so an untitled parts list after a titled one is "Parts List 2".
    // The caller owns the counter and decides how far the numbering runs.
    ++nTablesCount;
    QString title = oTable.Title();
    // The made-up name is searched like a real title, and a replacement in it gives the table that
    // title.
    if (title.isEmpty())
        title = untitledTableName(nTableTitle) + QLatin1Char(' ') + QString::number(nTablesCount);
    QString base = findBaseText(sSheetNameColon, title);
    if (ftShow(oPanel, findStatusText(base))) return;
    if (bArrFindIn[size_t(nTableTitle)] &&
        TextFindReplace(title, bReplace, sFind, sReplace, arrFindReplace[0][size_t(nTableTitle)],
                        arrFindReplace[1][size_t(nTableTitle)], int(nCompareMetod), int(bWholeWord),
                        bFindByMask, ftStop())) {
        if (ftShow(oPanel, replaceStatusText(base))) return;
        oTable.SetTitle(title);
        if (mFtDrawing) mFtDrawing->markChanged();
        // The progress texts from here on, those of the columns included, show the new title.
        base = findBaseText(sSheetNameColon, title);
        if (ftShow(oPanel, findStatusText(base))) return;
    }
    if (!bArrFindIn[size_t(nColumnTitle)] && !bArrFindIn[size_t(nCells)]) return;
    const int columns = oTable.ColumnCount();
    const int rows = oTable.RowCount();
    // The cells the rows hold: a table of many columns and rows stored short costs only the
    // cells it holds.
    std::vector<int> stored(size_t(rows), 0);
    // The largest number of cells a row stores. With rows of one and two cells it is 2: from the
    // third column on the rows are not walked at all, and in the second column the first row is
    // skipped.
    int widest = 0;
    // Fills stored and finds its maximum in one go. The counts hold for the whole walk, because
    // replacements go only into cells that are already stored.
    for (int j = 0; j < rows; ++j)
        widest = std::max(widest, stored[size_t(j)] = oTable.StoredCells(j));
    for (int i = 0; i < columns; ++i) {
        // Made before the column title is searched, so the cells below are reported under the
        // title the column had until then.
        const QString columnBase =
            findBaseText(sSheetNameColon, title + QStringLiteral(" > ") + oTable.ColumnTitle(i));
        const QString statusFind = findStatusText(columnBase);
        const QString statusReplace = replaceStatusText(columnBase);
        if (bArrFindIn[size_t(nColumnTitle)]) {
            FT_TableColumnTitleReplace(oTable, i, bReplace, sFind, sReplace, statusFind,
                                       statusReplace, arrFindReplace[0][size_t(nColumnTitle)],
                                       arrFindReplace[1][size_t(nColumnTitle)], nCompareMetod,
                                       bWholeWord, bFindByMask, oPanel);
            if (ftPoll()) return;
        }
        if (bArrFindIn[size_t(nCells)] && i < widest) {
            for (int j = 0; j < rows; ++j) {
                if (i >= stored[size_t(j)]) continue;
                FT_TableCellTextReplace(oTable, j, i, bReplace, sFind, sReplace, statusFind,
                                        statusReplace, arrFindReplace[0][size_t(nCells)],
                                        arrFindReplace[1][size_t(nCells)], nCompareMetod,
                                        bWholeWord, bFindByMask, oPanel);
                if (ftPoll()) return;
            }
        }
    }
}

// ---- Prompted texts -------------------------------------------------------------------------

void clsVelto::ftPromptedTexts(const cadm::SketchDefinition& definition,
                               const std::function<QString(const cadm::TextBox&)>& shown,
                               const std::function<bool(const cadm::TextBox&, const QString&)>& set,
                               const QString& sBase, bool bReplace, const QString& sFind,
                               const QString& sReplace, long& findCount, long& replaceCount,
                               long nCompareMetod, bool bFindByMask, rt::StatusLine* oPanel)
{
    // Walks the text boxes of the definition, but the text comes from shown and goes back through
    // set: both work on the one title block or symbol, and the definition itself is only read.
    for (const auto& box : definition.sketch.textBoxes) {
        if (!box) continue;
        QString text = shown(*box);
        if (ftShow(oPanel, findStatusText(sBase)) || ftPoll()) return;
        const long replacedBefore = replaceCount;
        // There is no whole-word choice for these texts, hence the 0.
        if (!TextFindReplace(text, bReplace, sFind, sReplace, findCount, replaceCount,
                             int(nCompareMetod), 0, bFindByMask, ftStop()))
            continue;
        if (ftShow(oPanel, replaceStatusText(sBase))) return;
        // A set that returns false and one that throws are treated alike.
        bool refused = false;
        try {
            refused = !set(*box, text);
        } catch (const std::exception&) {
            refused = true;
        }
        // The count is taken back only if the text shown is not the wanted one either. The drawing
        // is marked as changed only when set has reported success.
        if (refused && shown(*box) != text) replaceCount = replacedBefore;
        if (!refused && mFtDrawing) mFtDrawing->markChanged();
        if (ftShow(oPanel, findStatusText(sBase))) return;
    }
}

// Supplies ftPromptedTexts with the reading and writing of one title block. sheetIndex counts from
// 0 and is handed on for the text as shown on that sheet. mFtDrawing must be set, so this can run
// only within FT_FindReplaceText.
void clsVelto::ftTitleBlockTexts(int sheetIndex, cadm::TitleBlock& block, const QString& sBase,
                                 bool bReplace, const QString& sFind, const QString& sReplace,
                                 long& findCount, long& replaceCount, long nCompareMetod,
                                 bool bFindByMask, rt::StatusLine* oPanel)
{
    const auto def = mFtDrawing->TitleBlockDefinition(block.definitionName);
    if (!def) return; // a title block without its definition shows no text
    ftPromptedTexts(
        *def,
        [&](const cadm::TextBox& b) {
            // The lambdas capture by reference, which holds because ftPromptedTexts uses them only
            // before it returns.
            return cadm::TitleBlockResultText(*mFtDrawing, sheetIndex, *def, b);
        },
        [&](const cadm::TextBox& b, const QString& t) {
            return block.SetPromptResultText(*def, b, t);
        },
        sBase, bReplace, sFind, sReplace, findCount, replaceCount, nCompareMetod, bFindByMask,
        oPanel);
}

// The counterpart of ftTitleBlockTexts for a sketched symbol; the text shown depends on the
// definition and the symbol, not on the sheet.
void clsVelto::ftSymbolTexts(cadm::SketchedSymbol& symbol, const QString& sBase, bool bReplace,
                             const QString& sFind, const QString& sReplace, long& findCount,
                             long& replaceCount, long nCompareMetod, bool bFindByMask,
                             rt::StatusLine* oPanel)
{
    std::shared_ptr<cadm::SketchDefinition> def;
    // The loop runs to the end, so among definitions of the same name the last one counts.
    for (const auto& d : mFtDrawing->sketchedSymbolDefinitions)
        if (d && d->name == symbol.definitionName) def = d;
    if (!def) return; // a symbol without its definition shows no text
    ftPromptedTexts(
        *def,
        [&](const cadm::TextBox& b) { return cadm::SketchedSymbolResultText(*def, symbol, b); },
        [&](const cadm::TextBox& b, const QString& t) {
            return symbol.SetPromptResultText(*def, b, t);
        },
        sBase, bReplace, sFind, sReplace, findCount, replaceCount, nCompareMetod, bFindByMask,
        oPanel);
}

// ---- The run --------------------------------------------------------------------------------

QString clsVelto::FT_SheetsList(long& nCurrSheet, rt::StatusLine* pnStatus)
{
    // Gives the sheet numbers as text, "1, 2, 3" for three sheets. Without an active drawing the
    // result is empty and nCurrSheet keeps its value.
    QString file;
    long appVer = 0, sheets = 0, active = 0;
    Doc drawing;
    if (!IsDrawDoc(file, appVer, drawing, sheets, active, pnStatus)) return QString();
    QStringList numbers;
    // Numbered from 1, like the entries of bArrSheets that choose sheets in FT_FindReplaceText.
    for (long n = 1; n <= sheets; ++n)
        numbers << QString::number(n);
    nCurrSheet = active;
    return numbers.join(QStringLiteral(", "));
}

// Searches one sheet in a fixed order: sheet name, sheet sketches, views, leader notes, symbols,
// balloons, dimensions, title block, then the four kinds of tables. sheetIndex counts from 0 and
// must lead to an existing sheet, which the callers check. After every step a stop is looked for
// and ends the sheet.
void clsVelto::ftSheet(int sheetIndex, bool bReplace, const QString& sFind, const QString& sReplace,
                       long nCompareMetod, bool bWholeWord, bool bFindByMask,
                       const FindPlaces& bArrFindIn, FindCounts& arrFindReplace, bool bSelDim,
                       rt::StatusLine* oPanel, long& nPartsListsCount)
{
    const Doc& drawing = mFtDrawing;
    cadm::Sheet& sheet = *drawing->sheets.at(size_t(sheetIndex));
    // A copy, so the progress texts keep the name the sheet had on entry even when place 0 renames
    // it.
    const QString sheetName = sheet.name;
    // References into the table of counts, so what the searches add arrives there directly. Row 0
    // is found, row 1 replaced.
    auto found = [&](int place) -> long& { return arrFindReplace[0][size_t(place)]; };
    auto replaced = [&](int place) -> long& { return arrFindReplace[1][size_t(place)]; };
    auto base = [&](int place) { return findBaseText(sheetName, findPlaceStatusName(place)); };
    // The progress texts of the places whose objects share them, made once for the sheet.
    QString statusFind[10], statusReplace[10];
    for (int place = 0; place < 10; ++place) {
        statusFind[place] = findStatusText(base(place));
        statusReplace[place] = replaceStatusText(base(place));
    }
    // A plain text of places 0, 3 and 7: read, searched, written back after a replacement.
    auto plainText = [&](int place, QString text,
                         const std::function<bool(const QString&)>& write) {
        // text is a copy of its own; the object sees a change only through write, after a
        // replacement.
        if (ftShow(oPanel, statusFind[place]) || ftPoll()) return;
        const long replacedBefore = replaced(place);
        if (!TextFindReplace(text, bReplace, sFind, sReplace, found(place), replaced(place),
                             int(nCompareMetod), int(bWholeWord), bFindByMask, ftStop()))
            return;
        if (ftShow(oPanel, statusReplace[place])) return;
        // write returns false where the object refuses the new text: the count goes back and the
        // drawing is not marked as changed.
        if (write(text))
            drawing->markChanged();
        else
            replaced(place) = replacedBefore;
        ftShow(oPanel, statusFind[place]);
    };
    auto boxes = [&](int place, cadm::Sketch& sk, const QString& b) {
        const QString boxFind = findStatusText(b), boxReplace = replaceStatusText(b);
        for (const auto& box : sk.textBoxes) {
            if (!box) continue;
            if (place == 1 && mAipApp) mAipApp->ExecuteCommand(QStringLiteral("AppZoomWindowCmd"));
            SketchBoxText text(sk, *box);
            // The sketch is passed along so that the write happens while it is being edited.
            FT_ObjectTextReplace(text, bReplace, sFind, sReplace, boxFind, boxReplace, found(place),
                                 replaced(place), nCompareMetod, bWholeWord, bFindByMask, oPanel,
                                 &sk, false);
            if (ftPoll()) return;
        }
    };

    if (bArrFindIn[0]) {
        QString name, tail;
        // Only the part before the last colon is searched. In "Лист2:2", replacing "2" by "3"
        // gives "Лист3:2".
        splitSheetName(sheet.name, name, tail);
        plainText(0, name, [&](const QString& t) {
            sheet.name = t + tail;
            return true;
        });
        if (mFtStopped) return;
    }
    if (bArrFindIn[1])
        for (const auto& sk : sheet.sketches) {
            if (!sk) continue;
            boxes(
                1, *sk,
                findBaseText(sheetName, findPlaceStatusName(1) + QStringLiteral(" > ") + sk->name));
            if (mFtStopped) return;
        }
    // Everything of one view, its sketches, name and label, is done before the next view.
    for (const auto& view : sheet.drawingViews) {
        if (!view) continue;
        if (bArrFindIn[2])
            for (const auto& sk : view->sketches) {
                if (!sk) continue;
                boxes(2, *sk, base(2));
                if (mFtStopped) return;
            }
        if (bArrFindIn[3]) {
            // Renaming goes through the drawing, which can refuse a name; plainText then takes the
            // count back.
            plainText(3, view->name,
                      [&](const QString& t) { return drawing->RenameView(*view, t); });
            if (mFtStopped) return;
        }
        if (bArrFindIn[4]) {
            ViewLabelText label(*view);
            FT_ObjectTextReplace(label, bReplace, sFind, sReplace, statusFind[4], statusReplace[4],
                                 found(4), replaced(4), nCompareMetod, bWholeWord, bFindByMask,
                                 oPanel, nullptr, false);
            if (ftPoll()) return;
        }
    }
    if (bArrFindIn[5])
        for (const auto& note : sheet.drawingNotes) {
            // Notes of other kinds are not searched.
            if (!note || !note->isLeaderNote()) continue;
            NoteText text(*note);
            FT_ObjectTextReplace(text, bReplace, sFind, sReplace, statusFind[5], statusReplace[5],
                                 found(5), replaced(5), nCompareMetod, bWholeWord, bFindByMask,
                                 oPanel, nullptr, false);
            if (ftPoll()) return;
        }
    if (bArrFindIn[6])
        for (const auto& symbol : sheet.sketchedSymbols) {
            if (!symbol) continue;
            ftSymbolTexts(*symbol, base(6), bReplace, sFind, sReplace, found(6), replaced(6),
                          nCompareMetod, bFindByMask, oPanel);
            if (ftPoll()) return;
        }
    if (bArrFindIn[7])
        for (const auto& balloon : sheet.balloons) {
            if (!balloon) continue;
            for (cadm::BalloonValueSet& set : balloon->valueSets) {
                // The override text alone is searched here; for a selected balloon without one,
                // FT_FindReplaceInSelected turns to the item number.
                plainText(7, set.overrideText, [&](const QString& t) {
                    set.overrideText = t;
                    return true;
                });
                if (mFtStopped) return;
            }
        }
    if (bArrFindIn[8])
        for (const auto& dim : sheet.dimensions) {
            if (!dim) continue;
            DimensionTextObject text(dim->text);
            // bSelDim matters only for dimension texts; the other places pass false.
            FT_ObjectTextReplace(text, bReplace, sFind, sReplace, statusFind[8], statusReplace[8],
                                 found(8), replaced(8), nCompareMetod, bWholeWord, bFindByMask,
                                 oPanel, nullptr, bSelDim);
            if (ftPoll()) return;
        }
    if (bArrFindIn[9] && sheet.titleBlock) {
        // A sheet without a title block (or without its definition) has nothing to search here.
        ftTitleBlockTexts(sheetIndex, *sheet.titleBlock, base(9), bReplace, sFind, sReplace,
                          found(9), replaced(9), nCompareMetod, bFindByMask, oPanel);
        if (mFtStopped) return;
    }
    // These three start at 0 on every sheet, while the counter of the parts lists comes from the
    // caller and runs on.
    long customCount = 0, holeCount = 0, revisionCount = 0;
    // kind is the place of the table kind as a whole: if it is off, its title, column titles and
    // cells are not asked about. The three places after it follow by adding 1, 2 and 3, so for
    // kind 14 they are 15, 16 and 17.
    auto tables = [&](int kind, long& counter, auto& list, auto makeTable) {
        if (!bArrFindIn[size_t(kind)]) return;
        for (const auto& t : list) {
            if (!t) continue;
            FT_Table table = makeTable(*t);
            FT_TableFindReplace(sheetName, sFind, sReplace, bReplace, table, counter, bArrFindIn,
                                arrFindReplace, kind + 1, kind + 2, kind + 3, nCompareMetod,
                                bWholeWord, bFindByMask, oPanel);
            // Leaves the loop rather than the lambda, so the sum below is made for a stopped run
            // as well.
            if (ftPoll()) break;
        }
        sumTableKind(arrFindReplace, kind);
    };
    tables(10, nPartsListsCount, sheet.partsLists, [](cadm::PartsList& l) {
        return FT_Table{&l, nullptr, nullptr};
    });
    if (mFtStopped) return;
    tables(14, customCount, sheet.customTables, [](cadm::CustomTable& t) {
        return FT_Table{nullptr, &t, nullptr};
    });
    if (mFtStopped) return;
    tables(18, holeCount, sheet.holeTables, [](cadm::DrawingTable& t) {
        return FT_Table{nullptr, nullptr, &t};
    });
    if (mFtStopped) return;
    tables(22, revisionCount, sheet.revisionTables, [](cadm::DrawingTable& t) {
        return FT_Table{nullptr, nullptr, &t};
    });
}

// Searches the selected objects in the order of the selection. The kind of object decides the
// place, and that place is switched on in bArrFindIn, so the caller can tell from it which counts
// belong to the run.
void clsVelto::FT_FindReplaceInSelected(const std::vector<cadm::SelectedItem>& oSelected,
                                        bool bReplace, const QString& sFind,
                                        const QString& sReplace, FindPlaces& bArrFindIn,
                                        FindCounts& arrFindReplace, bool bSelDim,
                                        long nCompareMetod, bool bWholeWord, bool bFindByMask,
                                        rt::StatusLine* oPanel, long& nNullCount)
{
    const Doc& drawing = mFtDrawing;
    // One counter for tables of all kinds: an untitled table is numbered by its position among the
    // selected tables.
    long tablesCount = 0;
    try {
        for (const cadm::SelectedItem& item : oSelected) {
            // An entry that resolved to no object is only counted for the caller.
            if (item.empty()) {
                ++nNullCount;
                continue;
            }
            const QString sheetName = item.sheet->name;
            // Each case sets place before it uses found() or replaced(); with -1 they would index
            // outside the counts.
            int place = -1;
            auto found = [&]() -> long& { return arrFindReplace[0][size_t(place)]; };
            auto replaced = [&]() -> long& { return arrFindReplace[1][size_t(place)]; };
            auto base = [&](const QString& status) { return findBaseText(sheetName, status); };
            switch (item.Type) {
            case cadm::kSelectedLeaderNoteObject: {
                place = 5;
                bArrFindIn[5] = true;
                NoteText text(*item.note);
                FT_ObjectTextReplace(
                    text, bReplace, sFind, sReplace, findStatusText(base(findPlaceStatusName(5))),
                    replaceStatusText(base(findPlaceStatusName(5))), found(), replaced(),
                    nCompareMetod, bWholeWord, bFindByMask, oPanel, nullptr, false);
                break;
            }
            case cadm::kDrawingViewLabelObject: {
                place = 4;
                bArrFindIn[4] = true;
                ViewLabelText text(*item.view);
                FT_ObjectTextReplace(
                    text, bReplace, sFind, sReplace, findStatusText(base(findPlaceStatusName(4))),
                    replaceStatusText(base(findPlaceStatusName(4))), found(), replaced(),
                    nCompareMetod, bWholeWord, bFindByMask, oPanel, nullptr, false);
                break;
            }
            case cadm::kBalloonObject: {
                place = 7;
                bArrFindIn[7] = true;
                const QString b = base(findPlaceStatusName(7));
                for (cadm::BalloonValueSet& set : item.balloon->valueSets) {
                    // Without an override the item number is searched. A replacement is written as
                    // override text either way, so the item number itself stays.
                    QString text = set.overrideText.isEmpty() ? set.itemNumber : set.overrideText;
                    if (ftShow(oPanel, findStatusText(b)) || ftPoll()) return;
                    if (TextFindReplace(text, bReplace, sFind, sReplace, found(), replaced(),
                                        int(nCompareMetod), int(bWholeWord), bFindByMask,
                                        ftStop())) {
                        if (ftShow(oPanel, replaceStatusText(b))) return;
                        set.overrideText = text;
                        drawing->markChanged();
                        if (ftShow(oPanel, findStatusText(b))) return;
                    }
                }
                break;
            }
            case cadm::kDrawingSketchObject: {
                // The same kind of object counts as a view sketch or a sheet sketch, depending on
                // its parent.
                place = item.ParentType() == cadm::kDrawingViewObject ? 2 : 1;
                bArrFindIn[size_t(place)] = true;
                const QString b =
                    base(findPlaceStatusName(place) + QStringLiteral(" > ") + item.sketch->name);
                for (const auto& box : item.sketch->textBoxes) {
                    if (!box) continue;
                    SketchBoxText text(*item.sketch, *box);
                    FT_ObjectTextReplace(text, bReplace, sFind, sReplace, findStatusText(b),
                                         replaceStatusText(b), found(), replaced(), nCompareMetod,
                                         bWholeWord, bFindByMask, oPanel, item.sketch.get(), false);
                    if (ftPoll()) return;
                }
                break;
            }
            case cadm::kTitleBlockObject: {
                place = 9;
                bArrFindIn[9] = true;
                int sheetIndex = 0;
                // The text of a title block needs the index of its sheet, which is found by
                // comparing the sheet pointers.
                for (size_t i = 0; i < drawing->sheets.size(); ++i)
                    if (drawing->sheets[i] == item.sheet) sheetIndex = int(i);
                ftTitleBlockTexts(sheetIndex, *item.titleBlock,
                                  base(QStringLiteral("Title Blocks")), bReplace, sFind, sReplace,
                                  found(), replaced(), nCompareMetod, bFindByMask, oPanel);
                break;
            }
            case cadm::kSketchedSymbolObject:
                place = 6;
                bArrFindIn[6] = true;
                ftSymbolTexts(*item.symbol, base(findPlaceStatusName(6)), bReplace, sFind, sReplace,
                              found(), replaced(), nCompareMetod, bFindByMask, oPanel);
                break;
            case cadm::kPartsListObject:
            case cadm::kCustomTableObject:
            case cadm::kHoleTableObject:
            case cadm::kRevisionTableObject: {
                // The first place of each kind, with the same numbering as in ftSheet: 10, 14, 18,
                // 22.
                const int kind = item.Type == cadm::kPartsListObject     ? 10
                                 : item.Type == cadm::kCustomTableObject ? 14
                                 : item.Type == cadm::kHoleTableObject   ? 18
                                                                         : 22;
                // A kind that is already on keeps the caller's choice of title, column titles and
                // cells. Otherwise all four places go on, 10 to 13 for a parts list.
                if (!bArrFindIn[size_t(kind)])
                    for (int k = kind; k <= kind + 3; ++k)
                        bArrFindIn[size_t(k)] = true;
                FT_Table table{item.partsList.get(), item.customTable.get(), item.table.get()};
                FT_TableFindReplace(sheetName, sFind, sReplace, bReplace, table, tablesCount,
                                    bArrFindIn, arrFindReplace, kind + 1, kind + 2, kind + 3,
                                    nCompareMetod, bWholeWord, bFindByMask, oPanel);
                sumTableKind(arrFindReplace, kind);
                break;
            }
            default:
                // Dimensions have several types, so they are recognised by a test instead of a
                // case.
                if (cadm::isDimensionType(item.Type)) {
                    place = 8;
                    bArrFindIn[8] = true;
                    DimensionTextObject text(item.dimension->text);
                    FT_ObjectTextReplace(text, bReplace, sFind, sReplace,
                                         findStatusText(base(findPlaceStatusName(8))),
                                         replaceStatusText(base(findPlaceStatusName(8))), found(),
                                         replaced(), nCompareMetod, bWholeWord, bFindByMask, oPanel,
                                         nullptr, bSelDim);
                }
                // Entries of any other type are passed over without a count.
                break;
            }
            if (ftPoll()) return;
        }
    } catch (const std::exception& e) {
        // An exception ends the walk through the selection; counts and changes made before it
        // stay.
        velto::ReportFailure(QStringLiteral("FT_FindReplaceInSelected"), e);
    }
}

// Runs one search: over the selection, the active sheet or the chosen sheets. bArrSheets[0] asks
// for the active sheet alone, and entry n from 1 on chooses sheet n. Counts are added to
// arrFindReplace and not cleared here.
void clsVelto::FT_FindReplaceText(bool bReplace, const QString& sFind, const QString& sReplace,
                                  long nCompareMetod, bool bWholeWord, bool bFindByMask,
                                  bool bOnlySelected, std::vector<bool>& bArrSheets,
                                  FindPlaces& bArrFindIn, FindCounts& arrFindReplace, bool bSelDim,
                                  rt::StatusLine* oPanel, long& nNullCount)
{
    // Clears what the last run left behind. The invalid clock makes the first poll serve the
    // events. StopFlag is not touched: if it is still set, the first poll ends the run.
    mFtStopped = false;
    mFtLastEvents.invalidate();
    mFtPollsUnread = 0;
    const Doc drawing = activeDrawingOrSay();
    if (!drawing) return;
    // The helpers reach the drawing through this member, so it is set before any of them runs and
    // released on every way out from here on.
    mFtDrawing = drawing;
    const bool onlyActive = !bArrSheets.empty() && bArrSheets[0];
    try {
        if (onlyActive) {
            // activeSheet is used as an index from 0, unlike the sheet numbers in bArrSheets.
            const int active = drawing->activeSheet;
            if (drawing->sheets.empty() || active < 0 || active >= int(drawing->sheets.size()) ||
                !drawing->sheets[size_t(active)]) {
                velto::ProgramMsgBox(QStringLiteral("Текущий лист недоступен"), 0);
                mFtDrawing.reset();
                return;
            }
            // The selection is considered only together with the active sheet; with chosen sheets
            // bOnlySelected has no effect.
            if (bOnlySelected) {
                if (mAipApp->selection.empty()) {
                    velto::ProgramMsgBox(QStringLiteral("Нет выделенных объектов"), 0);
                    mFtDrawing.reset();
                    return;
                }
                // Resolved into a list of its own before the search, which serves events and
                // changes texts while it runs.
                std::vector<cadm::SelectedItem> selected;
                for (const cadm::SelectedObject& entry : mAipApp->selection)
                    selected.push_back(cadm::ResolveSelected(*drawing, entry));
                FT_FindReplaceInSelected(selected, bReplace, sFind, sReplace, bArrFindIn,
                                         arrFindReplace, bSelDim, nCompareMetod, bWholeWord,
                                         bFindByMask, oPanel, nNullCount);
            } else {
                long partsLists = 0;
                ftSheet(active, bReplace, sFind, sReplace, nCompareMetod, bWholeWord, bFindByMask,
                        bArrFindIn, arrFindReplace, bSelDim, oPanel, partsLists);
            }
        } else {
            long partsLists = 0; // parts lists are numbered over the whole run
            for (size_t n = 1; n <= drawing->sheets.size(); ++n) {
                // A sheet past the end of bArrSheets counts as not chosen. With {false, true,
                // false, true} and four sheets, sheets 1 and 3 are searched.
                if (n >= bArrSheets.size() || !bArrSheets[n] || !drawing->sheets[n - 1]) continue;
                ftSheet(int(n - 1), bReplace, sFind, sReplace, nCompareMetod, bWholeWord,
                        bFindByMask, bArrFindIn, arrFindReplace, bSelDim, oPanel, partsLists);
                if (mFtStopped) break;
            }
        }
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("FT_FindReplaceText"), e);
    }
    mFtDrawing.reset();
    // After a stop the panel keeps its last text, which shows where the run ended.
    if (!mFtStopped) velto::SetStatusText(oPanel, QString());
}
