// Technical requirements on the drawing: the requirements sketch written and read back; the
// dimensions marked with asterisks counted for the requirement checks, and their marks removed;
// the point numbers the drawing's texts refer to.

#include "cad/clsVelto.h"

#include "cad/DrawingEdit.h"
#include "cad/TechReqAsterisks.h"
#include "cad/TechReqRefs.h"
#include "cad/TechReqText.h"
#include "cad/ViewLabels.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

const QString kTTSketchName = QStringLiteral("Технические требования");
const QString kTTSetName = QStringLiteral("TT");
// The attribute of the set that keeps the catalogue group of each point written, in order.
const QString kTTGroupsName = QStringLiteral("GROUPS");
const QString kApprovalSetName = QStringLiteral("OBOZ_LU");
const QString kTTBreakTag = QStringLiteral("<Br/>");

// The base places of the two blocks, centimetres: the upper block's anchor stands 19.3 left of
// the sheet's right edge and 7.5 above its lower edge, the left block's 37.5 and 1.0.
constexpr double kUpperFromRight = 19.3;
constexpr double kUpperFromBottom = 7.5;
constexpr double kLeftFromRight = 37.5;
constexpr double kLeftFromBottom = 1.0;
// The title block's left line: its 185 mm and the frame's 5 mm from the sheet's right edge.
constexpr double kTitleBlockFromRight = 19.0;
// What a block keeps clear of the frame, the title block and the approval-sheet text, cm.
constexpr double kClearance = 0.05;
// What stands between the left block's lines and the upper block's anchor, cm: a letter's
// height, so that lines side by side never read as one.
constexpr double kBlocksGap = velto::kTTTextHeight;
// Anchors written by the insertion come back to within rounding: the comparison allows that.
constexpr double kAnchorTolerance = 1e-6;

// An offset read back in whole millimetres: the distance in centimetres times ten, rounded to
// the millimetre the box was written at, below zero taken as 0.
double offsetMillimetres(double distance)
{
    const double mm = std::round(distance * 10.0);
    return mm > 0 ? mm : 0.0;
}

// A text box of the requirements standing on its anchor (its lower-left corner), so that its
// lines stand above the place it was written at, at the spacing the window chose.
cadm::TextBox requirementsLettering(QPointF anchor, double spacing)
{
    cadm::TextBox box;
    box.position = anchor;
    box.horizontalJustification = cadm::kAlignTextLeft;
    box.verticalJustification = cadm::kAlignTextLower;
    box.fontSize = velto::kTTTextHeight;
    box.lineSpacingType = cadm::kMultipleLineSpacing;
    box.lineSpacing = spacing;
    return box;
}

std::shared_ptr<cadm::TextBox> requirementsBox(cadm::Sketch& sketch, const QString& formatted,
                                               QPointF anchor, double spacing)
{
    auto box = std::make_shared<cadm::TextBox>(requirementsLettering(anchor, spacing));
    sketch.textBoxes.push_back(box);
    sketch.SetTextBoxFormattedText(*box, formatted);
    return box;
}

// Where the upper block stands: on its base place moved up by its offset, and, where an
// approval-sheet text stands under its column, above that text, by whole millimetres from the
// base place, so that the offset read back writes it at the same place again.
double upperBlockBase(const cadm::Sheet& sheet, double offsetUp, double left, double right)
{
    double base = kUpperFromBottom + offsetUp / 10.0;
    for (const auto& s : sheet.sketches) {
        if (!s || !s->attributeSets.NameIsUsed(kApprovalSetName)) continue;
        for (const auto& box : s->textBoxes) {
            if (!box) continue;
            const QRectF r = cadm::TextBoxLettering(*box, box->text);
            if (r.isEmpty() || r.right() <= left || r.left() >= right) continue;
            const double clear = r.y() + r.height() + kClearance;
            if (clear > base)
                base = kUpperFromBottom + std::ceil((clear - kUpperFromBottom) * 10.0) / 10.0;
        }
    }
    return base;
}

// What stands on the sheet, which the requirements keep clear of: its area grown by the
// clearance, or a drawn line, and how a message names it ("на список деталей").
struct Obstacle {
    QRectF rect;
    QLineF line; // null for an area
    QString what;
};

// The name of what stands on the sheet, as "заходят на …" says it.
QString obstacleName(const cadm::SheetArea& a)
{
    using Kind = cadm::SheetArea::Kind;
    const auto named = [&](const char* kind, const QString& name) {
        const QString k = QString::fromUtf8(kind);
        return name.isEmpty()
                   ? k
                   : k + QStringLiteral(" «") + velto::QuotedText(name) + QStringLiteral("»");
    };
    switch (a.kind) {
    case Kind::TitleBlock:
        return QStringLiteral("основную надпись");
    case Kind::Sketch:
        return named("эскиз", a.name);
    case Kind::View:
        return named("вид", velto::ViewNameCode(a.name));
    case Kind::ViewLabel:
        return named("надпись вида", velto::ViewNameCode(a.name));
    case Kind::PartsList:
        return named("список деталей", a.name);
    case Kind::Table:
        return named("таблицу", a.name);
    case Kind::Balloon:
        return named("позицию", a.name);
    case Kind::Note:
        return named("надпись", rt::Trim(a.name));
    case Kind::Symbol:
        return named("скетч-символ", a.name);
    case Kind::Dimension:
        return named("размер", a.name);
    }
    return QString();
}

// Everything the active sheet shows but the requirements written before, which the new ones
// replace.
std::vector<Obstacle> sheetObstacles(const cadm::Document& doc, const cadm::Sheet& sheet)
{
    int index = 0;
    while (index < int(doc.sheets.size()) && doc.sheets[size_t(index)].get() != &sheet)
        ++index;
    if (index >= int(doc.sheets.size())) return {};
    QSet<const void*> replaced;
    for (const auto& s : sheet.sketches)
        if (s && s->attributeSets.NameIsUsed(kTTSetName)) replaced.insert(s.get());
    std::vector<Obstacle> out;
    for (const cadm::SheetArea& a : cadm::SheetAreas(doc, index)) {
        if (a.kind == cadm::SheetArea::Kind::Sketch && replaced.contains(a.owner)) continue;
        out.push_back({a.rect.adjusted(-kClearance, -kClearance, kClearance, kClearance), a.line,
                       obstacleName(a)});
    }
    return out;
}

// Whether a line's lettering (a rectangle) meets an obstacle: its area, or its drawn line
// passing within the clearance. Edges that touch meet.
bool meets(const QRectF& r, const Obstacle& o)
{
    const QRectF& a = o.rect;
    if (r.right() < a.left() || a.right() < r.left() || r.bottom() < a.top() ||
        a.bottom() < r.top())
        return false;
    if (o.line.isNull()) return true;
    // The drawn line clipped to the lettering grown by the clearance (Liang–Barsky).
    const QRectF g = r.adjusted(-kClearance, -kClearance, kClearance, kClearance);
    const QPointF p = o.line.p1();
    const QPointF d = o.line.p2() - p;
    double t0 = 0, t1 = 1;
    const double ps[] = {-d.x(), d.x(), -d.y(), d.y()};
    const double qs[] = {p.x() - g.left(), g.right() - p.x(), p.y() - g.top(), g.bottom() - p.y()};
    for (int k = 0; k < 4; ++k) {
        if (ps[k] == 0) {
            if (qs[k] < 0) return false;
            continue;
        }
        const double t = qs[k] / ps[k];
        if (ps[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Where the letters of a block's line run, measured once: from the first letter to the last
// (no letters: a blank line, which meets nothing).
struct LineRun {
    bool letters = false;
    double left = 0, right = 0;
};

// How many of a block's first lines stand on its anchor clear of the top and of what stands on
// the sheet, the block growing upwards as its lines are added (its first line at the top), and
// what it runs into first: nothing when all fit, the top (`top` set) or an obstacle.
struct Room {
    int lines = 0;
    bool top = false;
    const Obstacle* hit = nullptr;
};

Room blockRoom(const cadm::TextBox& box, const QStringList& lines, double top,
               const std::vector<Obstacle>& obstacles)
{
    const double pitch = cadm::TextLinesHeight(box, 1);
    const double step = cadm::TextLinesHeight(box, 2) - pitch;
    const double y = box.position.y();
    // Only what stands right of the anchor and reaches above it can meet the block's lines.
    std::vector<const Obstacle*> near;
    for (const Obstacle& o : obstacles)
        if (o.rect.right() >= box.position.x() && o.rect.bottom() >= y) near.push_back(&o);
    std::vector<LineRun> runs;
    Room room;
    for (int n = 1; n <= int(lines.size()); ++n) {
        if (y + cadm::TextLinesHeight(box, n) > top + kAnchorTolerance) {
            room.top = true;
            return room;
        }
        const QRectF r = cadm::TextBoxLettering(box, lines[n - 1]);
        runs.push_back({!r.isEmpty(), r.left(), r.right()});
        for (int i = 0; i < n; ++i) {
            if (!runs[size_t(i)].letters) continue;
            const QRectF slot(runs[size_t(i)].left, y + (n - 1 - i) * step,
                              runs[size_t(i)].right - runs[size_t(i)].left, pitch);
            for (const Obstacle* o : near)
                if (meets(slot, *o)) {
                    room.hit = o;
                    return room;
                }
        }
        room.lines = n;
    }
    return room;
}

// The lettering of each line of a box standing on its anchor, where it stands.
std::vector<QRectF> blockLines(const cadm::TextBox& box)
{
    const QStringList lines = cadm::ShownTextLines(box.text);
    const double step = cadm::TextLinesHeight(box, 2) - cadm::TextLinesHeight(box, 1);
    std::vector<QRectF> out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        cadm::TextBox one = box;
        one.position.ry() += double(lines.size() - 1 - i) * step;
        const QRectF r = cadm::TextBoxLettering(one, lines[i]);
        if (!r.isEmpty()) out.push_back(r);
    }
    return out;
}

// One block of the requirements and the room it has on the sheet, centimetres.
struct TTBlock {
    const cadm::TextBox* box = nullptr;
    QString where; // "над основной надписью", "слева от основной надписи"
    double left = 0, right = 0, top = 0;
    const std::vector<Obstacle>* clearOf = nullptr; // what it keeps clear of
};

// What keeps the blocks from their places, as the message says it; empty when each stands
// inside its room, clear of what stands on the sheet.
QString blocksOffTheirPlaces(const std::vector<TTBlock>& blocks)
{
    QStringList said;
    for (const TTBlock& b : blocks) {
        const cadm::TextBox& box = *b.box;
        const QStringList lines = cadm::ShownTextLines(box.text);
        for (const QString& line : lines) {
            // From the line's first letter to its last: the blanks before it draw nothing.
            const QRectF r = cadm::TextBoxLettering(box, line);
            if (r.isEmpty()) continue;
            if (r.right() > b.right - kClearance + kAnchorTolerance ||
                r.left() < b.left + kClearance - kAnchorTolerance) {
                said << QStringLiteral("Строка технических требований %1 не умещается в рамке "
                                       "листа: «%2».")
                            .arg(b.where, velto::QuotedText(rt::Trim(line)));
                break;
            }
        }
        const int lineCount = int(lines.size());
        const Room room = blockRoom(box, lines, b.top - kClearance, *b.clearOf);
        if (room.lines < lineCount && room.top)
            said << QStringLiteral("Технические требования выше рамки листа: %1 строк: %2, "
                                   "умещается: %3.")
                        .arg(b.where)
                        .arg(lineCount)
                        .arg(room.lines);
        else if (room.lines < lineCount && room.hit)
            said << QStringLiteral("Технические требования %1 заходят на %2: строк: %3, "
                                   "умещается: %4.")
                        .arg(b.where, room.hit->what)
                        .arg(lineCount)
                        .arg(room.lines);
    }
    if (said.isEmpty()) return QString();
    said << QStringLiteral("Технические требования не записаны.");
    return said.join(rt::kCrLf);
}

} // namespace

bool clsVelto::TT_Insert(const QStringList& sLines, long nCount, double TopRight, double TopUp,
                         double LeftRight, double LeftUp, rt::StatusLine* pnStatus,
                         const QStringList& sGroups)
{
    App app;
    Doc doc;
    try {
        app = appAlive() ? mAipApp : AipApp();
        doc = app ? app->ActiveDocument() : nullptr;
    } catch (const std::exception&) {
        // a broken session is no drawing
    }
    if (!doc || !doc->isDrawing()) {
        velto::ProgramMsgBox(QStringLiteral("Чертеж недоступен"), 0);
        return false;
    }
    // The CAD window draws again however the insertion ends.
    velto::cad::RedrawLock lock(app);
    try {
        long a1c = 0, a2c = 0, a3c = 0, a4c = 0;
        const long total = TT_DimensionsCount(doc, a1c, a2c, a3c, a4c, pnStatus);
        // The asterisk questions come before anything on the sheet changes; the points so
        // fitted are numbered, wrapped to the column and split into the blocks' texts.
        QStringList points = sLines;
        QString upper, left;
        const int rows = int(std::max(0L, nCount));
        const double column = velto::TT_ColumnWidth(TopRight, LeftRight);
        if (!velto::TT_PointSplitAtBr(points, upper, left, int(total), int(a1c), int(a2c), int(a3c),
                                      int(a4c), rows, column))
            return true; // nothing to write: the requirements written before stay
        const auto sheet = doc->ActiveSheet();
        if (!sheet) throw rt::Error(QStringLiteral("В чертеже нет листов"));

        // The new sketch is made whole before the sheet loses anything.
        auto sketch = std::make_shared<cadm::Sketch>();
        sketch->name = kTTSketchName;
        auto set = sketch->attributeSets.Add(kTTSetName);
        if (set->attributes.empty()) set->Add(kTTSetName, cadm::kStringType, kTTSetName);
        if (sGroups.size() == sLines.size()) {
            QStringList written;
            for (qsizetype i = 0; i < points.size(); ++i)
                if (!points[i].isEmpty()) written << sGroups[i];
            set->Add(kTTGroupsName, cadm::kStringType, written.join(QLatin1Char(',')));
        }
        const double w = sheet->width;
        const cadm::Border* border = sheet->border.get();
        const double frameLeft = border ? border->marginLeft : 0.0;
        const double frameRight = w - (border ? border->marginRight : 0.0);
        const double frameTop = sheet->height - (border ? border->marginTop : 0.0);
        // Where no column is left of the title block (an A4 sheet, whose title block spans
        // its frame), the left block would stand off the frame: its lines stay above the
        // title block, after the upper ones.
        const QPointF leftAt(w - kLeftFromRight + LeftRight / 10.0,
                             kLeftFromBottom + LeftUp / 10.0);
        const bool leftColumn = leftAt.x() >= frameLeft - kAnchorTolerance;
        const double spacing = mSettings.TTLineSpacing > 0 ? mSettings.TTLineSpacing : 1.0;
        const double upperX = w - kUpperFromRight + TopRight / 10.0;
        const QPointF upperAt(upperX, upperBlockBase(*sheet, TopUp, upperX, frameRight));
        // What the requirements keep clear of: the parts lists, tables, views, balloons,
        // notes and everything else the sheet shows.
        const std::vector<Obstacle> obstacles = sheetObstacles(*doc, *sheet);
        // The blocks of the text as split: its first lines above the title block, up to the
        // frame and whatever stands above the block, the rest to the left of it.
        const auto layOut = [&] {
            if (!leftColumn) {
                if (!left.isEmpty()) upper = upper.isEmpty() ? left : upper + kTTBreakTag + left;
                left.clear();
                return;
            }
            if (upper.isEmpty()) return;
            const QStringList lines = cadm::ShownTextLines(upper);
            int room = blockRoom(requirementsLettering(upperAt, spacing), lines,
                                 frameTop - kClearance, obstacles)
                           .lines;
            if (lines.size() > room) {
                const QStringList written = upper.split(kTTBreakTag);
                // A point goes on to the left whole: the block ends before the point that
                // would be cut, unless that point is its first.
                static const QRegularExpression pointStart(QStringLiteral("^ {3}\\d"));
                int whole = room;
                while (whole > 0 && !pointStart.match(written[whole]).hasMatch())
                    --whole;
                if (whole > 0) room = whole;
                const QString rest = written.mid(room).join(kTTBreakTag);
                upper = rt::RTrim(written.mid(0, room).join(kTTBreakTag));
                left = left.isEmpty() ? rt::RTrim(rest) : rest + kTTBreakTag + left;
            }
        };
        layOut();
        // A left block, which may rise beside the upper one, ends a letter's height left of the
        // upper block's anchor, whether or not the upper block holds lines, so that it keeps one
        // clearance from the title block whatever stands above it; both blocks are wrapped to
        // that narrower column.
        if (!left.isEmpty()) {
            upper.clear();
            left.clear();
            velto::TT_TextSplit(velto::TT_PointsRenumber(points, kTTBreakTag), rows,
                                std::min(column, upperX - kBlocksGap - leftAt.x()), upper, left);
            layOut();
        }
        std::vector<TTBlock> blocks;
        // The left block keeps clear of the upper one as well.
        std::vector<Obstacle> besideUpper = obstacles;
        sketch->Edit();
        if (!upper.isEmpty()) {
            const auto box = requirementsBox(*sketch, upper, upperAt, spacing);
            blocks.push_back({box.get(), QStringLiteral("над основной надписью"), frameLeft,
                              frameRight, frameTop, &obstacles});
            for (const QRectF& r : blockLines(*box))
                besideUpper.push_back(
                    {r.adjusted(-kClearance, -kClearance, kClearance, kClearance), QLineF(),
                     QStringLiteral("технические требования над основной надписью")});
        }
        if (!left.isEmpty())
            blocks.push_back({requirementsBox(*sketch, left, leftAt, spacing).get(),
                              QStringLiteral("слева от основной надписи"), frameLeft,
                              w - kTitleBlockFromRight, frameTop, &besideUpper});
        sketch->ExitEdit();
        // Requirements that would run off the sheet, onto the frame or over what the sheet
        // shows are not written: the message says what does not fit, and the requirements
        // written before stay.
        const QString off = blocksOffTheirPlaces(blocks);
        if (!off.isEmpty()) {
            lock.release();
            velto::ProgramMsgBox(off);
            return false;
        }
        if (mTtSketchMade) mTtSketchMade(*sketch);

        // Only now the requirements written before go, and the new ones take their place.
        auto& sketches = sheet->sketches;
        sketches.erase(std::remove_if(sketches.begin(), sketches.end(),
                                      [](const std::shared_ptr<cadm::Sketch>& s) {
                                          return s && s->attributeSets.NameIsUsed(kTTSetName);
                                      }),
                       sketches.end());
        sketches.push_back(sketch);
        doc->markChanged();
        return true;
    } catch (const std::exception& e) {
        lock.release();
        velto::ReportFailure(QStringLiteral("TT_Insert"), e);
        return false;
    }
}

bool clsVelto::TT_Read(QStringList& sLines, bool& bAsterisk, long& nUpperCount, long& nLeftCount,
                       double& TopRight, double& TopUp, double& LeftRight, double& LeftUp,
                       rt::StatusLine* pnStatus, QStringList* sGroups)
{
    sLines = QStringList{QString()};
    if (sGroups) sGroups->clear();
    const QString panelText = pnStatus ? pnStatus->text() : QString();
    bool found = false;
    try {
        QString file;
        long version = 0, sheets = 0, active = 0;
        Doc doc;
        if (IsDrawDoc(file, version, doc, sheets, active, pnStatus) && doc) {
            const auto sheet = doc->ActiveSheet();
            long a1c = 0, a2c = 0, a3c = 0, a4c = 0;
            const long total = TT_DimensionsCount(doc, a1c, a2c, a3c, a4c, pnStatus);
            std::shared_ptr<cadm::Sketch> sketch;
            if (sheet)
                for (const auto& s : sheet->sketches)
                    if (s && !s->attributeSets.empty() &&
                        s->attributeSets.sets.front()->name == kTTSetName) {
                        sketch = s;
                        break;
                    }
            if (sketch) {
                static const QRegularExpression quot(QStringLiteral("&quot;"),
                                                     QRegularExpression::CaseInsensitiveOption);
                const double w = sheet->width;
                QString upper, left;
                for (const auto& box : sketch->textBoxes) {
                    if (!box) continue;
                    const QString text =
                        QString(box->formattedText).replace(quot, QStringLiteral("\""));
                    const QPointF at = box->position;
                    if (at.x() >= w - kUpperFromRight - kAnchorTolerance) {
                        TopRight = offsetMillimetres(at.x() - (w - kUpperFromRight));
                        TopUp = offsetMillimetres(at.y() - kUpperFromBottom);
                        upper = text;
                    } else {
                        LeftRight = offsetMillimetres(at.x() - (w - kLeftFromRight));
                        LeftUp = offsetMillimetres(at.y() - kLeftFromBottom);
                        left = text;
                    }
                }
                found = !upper.isEmpty() || !left.isEmpty();
                nUpperCount = velto::TT_LinesCount(upper);
                if (!left.isEmpty()) nLeftCount = velto::TT_LinesCount(left);
                sLines = velto::TT_PointsFromText(upper, left, bAsterisk, int(total), int(a1c),
                                                  int(a2c), int(a3c), int(a4c));
                // The groups written with the points, when the texts still hold as many.
                const cadm::AttributeSet* set = sketch->attributeSets.sets.front().get();
                for (const cadm::Attribute& a : set->attributes)
                    if (sGroups && a.name == kTTGroupsName) {
                        const QStringList groups = a.value.toString().split(QLatin1Char(','));
                        if (groups.size() == sLines.size()) *sGroups = groups;
                    }
            }
        }
    } catch (const std::exception& e) {
        found = false;
        velto::ReportFailure(QStringLiteral("TT_Read"), e);
    }
    if (pnStatus) velto::SetStatusText(pnStatus, panelText);
    return found;
}

long clsVelto::TT_DimensionsCount(const Doc& oDrawDoc, long& a1c, long& a2c, long& a3c, long& a4c,
                                  rt::StatusLine* pnStatus)
{
    a1c = a2c = a3c = a4c = 0;
    long total = 0;
    velto::SetStatusText(pnStatus, QStringLiteral("Анализ текста в размерах..."));
    if (oDrawDoc) {
        long* groups[] = {nullptr, &a1c, &a2c, &a3c, &a4c};
        for (const auto& sheet : oDrawDoc->sheets) {
            for (const auto& dim : sheet->dimensions) {
                const QString text = dim->text.Text();
                if (text.isEmpty()) continue;
                ++total;
                if (const int k = velto::TT_DimensionAsteriskGroup(text)) ++*groups[k];
            }
        }
    }
    velto::SetStatusText(pnStatus, QString());
    return total;
}

long clsVelto::TT_AllAsteriksRemove()
{
    App app = appAlive() ? mAipApp : AipApp();
    const Doc doc = app ? app->ActiveDocument() : nullptr;
    if (!doc || !doc->isDrawing()) return 0;
    long changed = 0;
    for (const auto& sheet : doc->sheets) {
        for (const auto& dim : sheet->dimensions) {
            if (!dim->text.Text().contains(QLatin1Char('*'))) continue;
            // The value never holds an asterisk: the marks are typed into the formatted text.
            dim->text.formattedText.remove(QLatin1Char('*'));
            ++changed;
        }
    }
    if (changed > 0) doc->markChanged();
    return changed;
}

QVector<std::int16_t> clsVelto::TT_FindReferences(rt::StatusLine* pnStatus)
{
    QString file;
    long version = 0, sheets = 0, active = 0;
    Doc drawing;
    if (!IsDrawDoc(file, version, drawing, sheets, active, pnStatus) || !drawing) return {0};
    const QStringList& markers = velto::TT_ReferenceMarkers();
    velto::TTReferenceList collected;
    velto::TT_ForEachReferringText(*drawing, [&](const QString& text) {
        if (!collected.full()) velto::TT_ReferencesInTextInto(text, markers, collected);
    });
    if (collected.empty()) return {0};
    // The held numbers read in ascending order: what sorting the collected list would give.
    QVector<std::int16_t> result;
    result.reserve(collected.size());
    for (int n : collected.ascending())
        result.push_back(std::int16_t(n));
    return result;
}
