// Sheet rendering: paper, border, title block, sketches, tables, balloons, notes, symbols; PNG
// and PDF output.

#include "platform/cadmodel/SheetRenderer.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/SaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTransform>
#include <cmath>

namespace cadm {

namespace {

constexpr double kBorderWeight = 0.07; // cm, the main line of the frame

const Sheet& sheetAt(const Document& drawing, int sheetIndex)
{
    if (sheetIndex < 0 || sheetIndex >= int(drawing.sheets.size()))
        throw rt::Error(QStringLiteral("Лист %1 не существует (листов в чертеже: %2)")
                            .arg(sheetIndex + 1)
                            .arg(drawing.sheets.size()));
    return *drawing.sheets[size_t(sheetIndex)];
}

// The picture in grey, its transparency kept.
QImage greyed(const QImage& picture)
{
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return img;
}

// What a balloon shows: the item numbers of its value sets, or the texts that override them,
// parted by commas.
QString balloonText(const Balloon& b)
{
    QString shown;
    for (const BalloonValueSet& v : b.valueSets) {
        if (!shown.isEmpty()) shown += QLatin1Char(',');
        shown += v.overrideText.isEmpty() ? v.itemNumber : v.overrideText;
    }
    return shown;
}

// The pitch of a box's lines, in units of its text height.
constexpr double kPitchPerTextHeight = 1.6;

// The line spacing of a box: its multiple for multiple spacing, else single.
double lineSpacingOf(const TextBox& box)
{
    return box.lineSpacingType == kMultipleLineSpacing && box.lineSpacing > 0 ? box.lineSpacing
                                                                              : 1.0;
}

// Where a text box's lines stand, in painter units (scale pixels a centimetre, y downwards)
// about its anchor before rotation: the font, the line pitch, the box and its upper-left
// corner, and how much longer lines are narrowed.
struct TextPlace {
    QStringList lines;
    QFont font;
    QFontMetricsF fm;
    double pitch = 0, lineH = 0, textW = 0, textH = 0;
    double bw = 0, bh = 0; // the box
    double x0 = 0, y0 = 0; // its upper-left corner relative to the anchor
    double squeeze = 1.0;

    TextPlace(const TextBox& box, const QString& shown, double scale, const QString& family)
        : lines(ShownTextLines(shown)), font(family), fm(font)
    {
        if (empty()) return;
        font.setPixelSize(std::max(1, int(std::lround(box.fontSize * scale * kEmPerTextHeight))));
        font.setUnderline(
            box.formattedText.startsWith(QLatin1String("<StyleOverride Underline='True'>")));
        fm = QFontMetricsF(font);
        pitch = box.fontSize * scale * kPitchPerTextHeight;
        lineH = pitch * lineSpacingOf(box);
        for (const QString& l : lines)
            textW = std::max(textW, fm.horizontalAdvance(l));
        textH = pitch + lineH * double(lines.size() - 1);

        // A fitted box (width and height given) has its anchor at the centre; a free text
        // stands against its anchor by its justification.
        bw = box.width * scale;
        bh = box.height * scale;
        if (bw > 0 && bh > 0) {
            x0 = -bw / 2;
            y0 = -bh / 2;
        } else {
            bw = textW;
            bh = textH;
            x0 = box.horizontalJustification == kAlignTextLeft    ? 0
                 : box.horizontalJustification == kAlignTextRight ? -bw
                                                                  : -bw / 2;
            y0 = box.verticalJustification == kAlignTextUpper   ? 0
                 : box.verticalJustification == kAlignTextLower ? -bh
                                                                : -bh / 2;
        }
        // A text longer than its box is narrowed, as lettering in a column is.
        squeeze = (textW > bw && textW > 0) ? bw / textW : 1.0;
        vertical = box.verticalJustification;
    }
    bool empty() const { return lines.isEmpty() || (lines.size() == 1 && lines.front().isEmpty()); }
    // Where a line starts, by the horizontal justification.
    double lineLeft(const QString& line, int horizontal) const
    {
        const double w = fm.horizontalAdvance(line) * squeeze;
        return horizontal == kAlignTextLeft    ? x0
               : horizontal == kAlignTextRight ? x0 + bw - w
                                               : x0 + (bw - w) / 2;
    }
    // The upper edge of the first line's slot.
    double firstLineTop() const
    {
        return vertical == kAlignTextUpper   ? y0
               : vertical == kAlignTextLower ? y0 + bh - textH
                                             : y0 + (bh - textH) / 2;
    }

private:
    int vertical = kAlignTextUpper;
};

// Takes down what a walk over the sheet draws, item by item: an item taken whole becomes one
// area, the rectangle all it draws spans; an item taken in parts gives an area for each line,
// text and picture it draws.
class AreaRecorder {
public:
    explicit AreaRecorder(std::vector<SheetArea>& out) : m_out(out) {}

    void begin(SheetArea::Kind kind, const void* owner, const QString& name, bool whole)
    {
        m_item = {kind, QRectF(), QLineF(), owner, name};
        m_whole = whole;
        m_any = false;
    }
    void end()
    {
        if (m_whole && m_any) m_out.push_back(m_item);
        m_whole = false;
        m_any = false;
    }
    void line(const QPointF& a, const QPointF& b)
    {
        const QRectF spanned = QRectF(a, b).normalized();
        if (m_whole) return unite(spanned);
        SheetArea area = m_item;
        area.rect = spanned;
        area.line = QLineF(a, b);
        m_out.push_back(area);
    }
    void rect(const QRectF& r)
    {
        if (m_whole) return unite(r);
        SheetArea area = m_item;
        area.rect = r;
        m_out.push_back(area);
    }

private:
    void unite(const QRectF& r)
    {
        m_item.rect = m_any ? QRectF(QPointF(std::min(m_item.rect.left(), r.left()),
                                             std::min(m_item.rect.top(), r.top())),
                                     QPointF(std::max(m_item.rect.right(), r.right()),
                                             std::max(m_item.rect.bottom(), r.bottom())))
                            : r;
        m_any = true;
    }

    std::vector<SheetArea>& m_out;
    SheetArea m_item;
    bool m_whole = false;
    bool m_any = false;
};

// Draws a sheet's objects on a painter, or takes down where they stand (a recorder and no
// painter): one walk over the sheet serves both, so that the areas are where the drawing is.
class SheetPainter {
public:
    SheetPainter(QPainter& p, const Sheet& sheet, double scale, const RenderOptions& o)
        : m_p(&p), m_sheet(sheet), m_s(scale), m_o(o)
    {
    }
    SheetPainter(AreaRecorder& r, const Sheet& sheet, const RenderOptions& o)
        : m_rec(&r), m_sheet(sheet), m_s(1), m_o(o)
    {
    }

    // The items of the walk, for the recorder.
    void begin(SheetArea::Kind kind, const void* owner, const QString& name, bool whole)
    {
        if (m_rec) m_rec->begin(kind, owner, name, whole);
    }
    void end()
    {
        if (m_rec) m_rec->end();
    }
    // What an item covers without drawing it (a view's model, which the sheet does not draw).
    void area(const QRectF& r)
    {
        if (m_rec) m_rec->rect(r);
    }

    QPointF map(const QPointF& cm) const { return {cm.x() * m_s, (m_sheet.height - cm.y()) * m_s}; }

    void line(const QPointF& a, const QPointF& b, double weightCm)
    {
        if (m_rec) m_rec->line(a, b);
        if (!m_p) return;
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, weightCm * m_s));
        pen.setCapStyle(Qt::SquareCap);
        m_p->setPen(pen);
        m_p->drawLine(map(a), map(b));
    }

    // The frame, which stands around what a sheet holds: drawn, never taken down.
    void border(const Border& b)
    {
        if (!m_p) return;
        const double l = b.marginLeft, r = m_sheet.width - b.marginRight;
        const double bt = b.marginBottom, t = m_sheet.height - b.marginTop;
        line({l, bt}, {r, bt}, kBorderWeight);
        line({r, bt}, {r, t}, kBorderWeight);
        line({r, t}, {l, t}, kBorderWeight);
        line({l, t}, {l, bt}, kBorderWeight);
    }

    void picture(const Picture& pic)
    {
        if (m_rec) m_rec->rect(QRectF(pic.position, QSizeF(pic.width, pic.height)));
        if (!m_p) return;
        QImage img;
        if (!img.loadFromData(pic.png)) return;
        if (m_o.allColorsAsBlack) img = greyed(img);
        const QPointF topLeft = map({pic.position.x(), pic.position.y() + pic.height});
        m_p->drawImage(QRectF(topLeft, QSizeF(pic.width * m_s, pic.height * m_s)), img);
    }

    void text(const TextBox& box, const QString& shown, const QPointF& offset = {})
    {
        if (m_rec) recordText(box, shown, offset);
        if (!m_p) return;
        const TextPlace t(box, shown, m_s, m_o.fontFamily);
        if (t.empty()) return;
        m_p->save();
        m_p->translate(map(box.position + offset));
        m_p->rotate(-box.rotation * 180.0 / M_PI);
        m_p->setFont(t.font);
        m_p->setPen(Qt::black);
        double y = t.firstLineTop();
        for (const QString& l : t.lines) {
            const double x = t.lineLeft(l, box.horizontalJustification);
            const double baseline = y + (t.pitch + t.fm.capHeight()) / 2;
            m_p->save();
            m_p->translate(x, baseline);
            m_p->scale(t.squeeze, 1.0);
            m_p->drawText(QPointF(0, 0), l);
            m_p->restore();
            y += t.lineH;
        }
        m_p->restore();
    }

    // The lettering of a text as it stands, a turned text by the rectangle its turned lettering
    // spans.
    void recordText(const TextBox& box, const QString& shown, const QPointF& offset)
    {
        TextBox moved = box;
        moved.position += offset;
        const QRectF r = TextBoxLettering(moved, shown, m_o.fontFamily);
        if (r.isEmpty()) return;
        if (box.rotation == 0) return m_rec->rect(r);
        QTransform turn;
        turn.translate(moved.position.x(), moved.position.y());
        turn.rotateRadians(box.rotation);
        turn.translate(-moved.position.x(), -moved.position.y());
        m_rec->rect(turn.mapRect(r));
    }

    // A dimension's shown text, centred on its position.
    void dimension(const Dimension& dim)
    {
        TextBox box;
        box.position = dim.position;
        box.horizontalJustification = kAlignTextCenter;
        box.verticalJustification = kAlignTextMiddle;
        text(box, dim.text.Text());
    }

    // A placed symbol: its definition's lines, pictures and texts scaled, turned and moved to
    // its position, each prompted box showing the symbol's own text; the leader drawn from the
    // position through its points (pictures keep upright).
    void symbol(const SketchDefinition& def, const SketchedSymbol& sym)
    {
        const Sketch& sk = def.sketch;
        begin(SheetArea::Kind::Symbol, &sym, sym.DisplayName(), false);
        QPointF from = sym.position;
        for (const QPointF& p : sym.leaderPoints) {
            if (p != from) line(from, p, 0.025);
            from = p;
        }
        end();
        begin(SheetArea::Kind::Symbol, &sym, sym.DisplayName(), true);
        for (const SketchLine& l : sk.lines)
            line(sym.SheetPoint(l.start), sym.SheetPoint(l.end), l.lineWeight * sym.scale);
        for (const auto& pic : sk.pictures) {
            Picture moved = *pic;
            moved.position = sym.SheetPoint(pic->position);
            moved.width *= sym.scale;
            moved.height *= sym.scale;
            picture(moved);
        }
        for (const auto& t : sk.textBoxes) {
            TextBox placed = *t;
            placed.position = sym.SheetPoint(t->position);
            placed.rotation += sym.rotation;
            placed.fontSize *= sym.scale;
            placed.width *= sym.scale;
            placed.height *= sym.scale;
            text(placed, SketchedSymbolResultText(def, sym, *t));
        }
        end();
    }

    void sketch(const Sketch& sk, const QPointF& offset = {})
    {
        for (const SketchLine& l : sk.lines)
            line(l.start + offset, l.end + offset, l.lineWeight);
        for (const auto& pic : sk.pictures) {
            Picture moved = *pic;
            moved.position += offset;
            picture(moved);
        }
        for (const auto& t : sk.textBoxes)
            text(*t, t->text, offset);
    }

    // A table hanging from its upper-left corner: an optional title row, the column titles,
    // then the rows; a column without a width is as wide as its longest text.
    void table(const QPointF& topLeft, const QString& title, const QStringList& titles,
               const std::vector<QStringList>& rows, std::vector<double> widths,
               const std::vector<double>& heights)
    {
        constexpr double kRowHeight = 0.8, kWeight = 0.035, kFont = 0.35;
        const int columns = int(titles.size());
        widths.resize(size_t(columns), 0);
        // The longest text of each column, over the cells the rows hold (a short row's missing
        // cells are empty).
        std::vector<qsizetype> longest(size_t(columns), 0);
        for (int c = 0; c < columns; ++c)
            longest[size_t(c)] = titles.at(c).size();
        for (const QStringList& r : rows)
            for (qsizetype c = 0; c < std::min(r.size(), qsizetype(columns)); ++c)
                longest[size_t(c)] = std::max(longest[size_t(c)], r.at(c).size());
        for (int c = 0; c < columns; ++c)
            if (!(widths[size_t(c)] > 0))
                widths[size_t(c)] = 0.6 + 0.25 * double(longest[size_t(c)]);
        double total = 0;
        for (double w : widths)
            total += w;
        if (columns == 0) return;
        // A row's own height where it has one.
        const auto rowHeight = [&](size_t r) {
            return r < heights.size() && heights[r] > 0 ? heights[r] : kRowHeight;
        };
        if (m_rec) {
            double height = title.isEmpty() ? kRowHeight : 2 * kRowHeight;
            for (size_t r = 0; r < rows.size(); ++r)
                height += rowHeight(r);
            m_rec->rect(QRectF(topLeft.x(), topLeft.y() - height, total, height));
        }
        if (!m_p) return;
        auto cellText = [&](double x, double y, double w, double h, const QString& t) {
            TextBox box;
            box.text = t;
            box.position = {x + w / 2, y - h / 2};
            box.width = w - 0.1;
            box.height = h;
            box.horizontalJustification = kAlignTextCenter;
            box.verticalJustification = kAlignTextMiddle;
            box.fontSize = kFont;
            text(box, t);
        };
        auto rowLine = [&](double y, bool withColumns, double h) {
            line({topLeft.x(), y}, {topLeft.x() + total, y}, kWeight);
            line({topLeft.x(), y - h}, {topLeft.x() + total, y - h}, kWeight);
            line({topLeft.x(), y}, {topLeft.x(), y - h}, kWeight);
            double x = topLeft.x();
            for (int c = 0; c < columns; ++c) {
                x += widths[size_t(c)];
                if (x > m_sheet.width + widths[size_t(c)]) break; // beyond the paper
                if (withColumns || c == columns - 1) line({x, y}, {x, y - h}, kWeight);
            }
        };
        double y = topLeft.y();
        if (!title.isEmpty()) {
            rowLine(y, false, kRowHeight);
            cellText(topLeft.x(), y, total, kRowHeight, title);
            y -= kRowHeight;
        }
        // Only what lies on the paper is drawn: a table of many rows or columns runs past it.
        auto textRow = [&](const QStringList& texts, double h) {
            if (y - h <= m_sheet.height) {
                rowLine(y, true, h);
                double x = topLeft.x();
                for (int c = 0; c < std::min(columns, int(texts.size())) && x < m_sheet.width;
                     ++c) {
                    if (x + widths[size_t(c)] > 0)
                        cellText(x, y, widths[size_t(c)], h, texts.at(c));
                    x += widths[size_t(c)];
                }
            }
            y -= h;
        };
        textRow(titles, kRowHeight);
        for (size_t r = 0; r < rows.size() && y > 0; ++r)
            textRow(rows[r], rowHeight(r));
    }

    void balloon(const Balloon& b)
    {
        constexpr double kRadius = 0.5;
        const QString shown = balloonText(b);
        TextBox box;
        box.position = b.position;
        box.horizontalJustification = kAlignTextCenter;
        box.verticalJustification = kAlignTextMiddle;
        box.fontSize = 0.5;
        // The circle grows round a text wider than an item number («2 или 3»), as the CAD
        // application draws it, more than half a letter's height clear of its ends.
        constexpr double kClearance = 0.3;
        const double radius = std::max(kRadius, TextLineAdvance(box, shown) / 2 + kClearance);
        box.width = box.height = 2 * radius;
        if (m_rec) {
            m_rec->rect(
                QRectF(b.position - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)));
            return; // its text stands inside the circle
        }
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, 0.035 * m_s));
        m_p->setPen(pen);
        m_p->setBrush(Qt::NoBrush);
        m_p->drawEllipse(map(b.position), radius * m_s, radius * m_s);
        text(box, shown);
    }

    // A note's text hangs from its position; a leader note's line runs to its leader point.
    void note(const DrawingNote& n)
    {
        const QString name = ShownTextLines(n.text).value(0);
        begin(SheetArea::Kind::Note, &n, name, false);
        if (n.isLeaderNote() && !n.leaderPoint.isNull()) line(n.position, n.leaderPoint, 0.035);
        end();
        begin(SheetArea::Kind::Note, &n, name, true);
        TextBox box;
        box.position = n.position;
        box.horizontalJustification = kAlignTextLeft;
        box.verticalJustification = kAlignTextLower;
        box.fontSize = 0.5;
        text(box, n.text);
        end();
    }

private:
    QPainter* m_p = nullptr;
    AreaRecorder* m_rec = nullptr;
    const Sheet& m_sheet;
    double m_s;
    const RenderOptions& m_o;
};

} // namespace

QStringList ShownTextLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("<Br/>"), QLatin1String("\n"));
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    t.remove(tag);
    return t.split(QLatin1Char('\n'));
}

QRectF TextBoxLettering(const TextBox& box, const QString& shown, const QString& fontFamily)
{
    // Measured large, so that the font's rounding to whole pixels does not count.
    constexpr double kScale = 100.0;
    const TextPlace t(box, shown, kScale, fontFamily);
    if (t.empty()) return QRectF();
    // From the first letter of a line to its last: the blanks around it draw nothing.
    double left = 0, right = 0;
    bool any = false;
    for (const QString& l : t.lines) {
        const QString letters = l.trimmed();
        if (letters.isEmpty()) continue;
        const double start = t.lineLeft(l, box.horizontalJustification) +
                             t.fm.horizontalAdvance(l.left(l.indexOf(letters))) * t.squeeze;
        const double end = start + t.fm.horizontalAdvance(letters) * t.squeeze;
        left = any ? std::min(left, start) : start;
        right = any ? std::max(right, end) : end;
        any = true;
    }
    if (!any) return QRectF();
    const double top = t.firstLineTop(); // painter units, downwards from the anchor
    return QRectF(box.position.x() + left / kScale, box.position.y() - (top + t.textH) / kScale,
                  (right - left) / kScale, t.textH / kScale);
}

double TextLineAdvance(const TextBox& box, const QString& line, const QString& fontFamily)
{
    if (line.isEmpty()) return 0;
    // Laid out large and unhinted, so that the width scales to the box's height exactly.
    constexpr int kPixels = 1000;
    QFont font(fontFamily);
    font.setPixelSize(kPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(line) * box.fontSize * kEmPerTextHeight / kPixels;
}

double TextLinesHeight(const TextBox& box, int lines)
{
    if (lines <= 0) return 0;
    const double pitch = box.fontSize * kPitchPerTextHeight;
    return pitch + pitch * lineSpacingOf(box) * double(lines - 1);
}

namespace {

bool isPromptedBox(const TextBox& box)
{
    return box.formattedText.contains(QLatin1String("<Prompt"));
}

// The position of a prompted box among the prompted boxes of its definition; the count of them
// for a box the definition does not hold.
int promptPosition(const SketchDefinition& definition, const TextBox& box)
{
    int k = 0;
    for (const auto& t : definition.sketch.textBoxes) {
        if (!isPromptedBox(*t)) continue;
        if (t.get() == &box) break;
        ++k;
    }
    return k;
}

} // namespace

QString TitleBlockResultText(const Document& drawing, int sheetIndex,
                             const SketchDefinition& definition, const TextBox& box)
{
    if (isPromptedBox(box)) {
        const int k = promptPosition(definition, box);
        if (sheetIndex < 0 || sheetIndex >= int(drawing.sheets.size())) return QString();
        const auto& tb = drawing.sheets[size_t(sheetIndex)]->titleBlock;
        if (!tb || k >= tb->promptStrings.size()) return QString();
        return tb->promptStrings[k];
    }
    if (box.formattedText.contains(QLatin1String("Number of sheets")))
        return QString::number(drawing.CountedSheets());
    if (box.formattedText.contains(QLatin1String("Sheet number")))
        return QString::number(sheetIndex + 1);
    return box.text;
}

QString SketchedSymbolResultText(const SketchDefinition& definition, const SketchedSymbol& symbol,
                                 const TextBox& box)
{
    if (!isPromptedBox(box)) return box.text;
    const int k = promptPosition(definition, box);
    return k < symbol.promptStrings.size() ? symbol.promptStrings[k] : QString();
}

// How far above a view's position its label stands, cm.
constexpr double kViewLabelRise = 2.0;

namespace {

// One walk over the sheet's objects in the order they are drawn, each marked as an item of
// the painter's recorder.
void walkSheet(SheetPainter& sp, const Document& drawing, int sheetIndex)
{
    using Kind = SheetArea::Kind;
    const Sheet& sheet = sheetAt(drawing, sheetIndex);
    if (sheet.border) sp.border(*sheet.border);
    if (sheet.titleBlock) {
        if (auto def = drawing.TitleBlockDefinition(sheet.titleBlock->definitionName)) {
            sp.begin(Kind::TitleBlock, sheet.titleBlock.get(), def->name, false);
            for (const SketchLine& l : def->sketch.lines)
                sp.line(l.start, l.end, l.lineWeight);
            for (const auto& pic : def->sketch.pictures)
                sp.picture(*pic);
            for (const auto& t : def->sketch.textBoxes)
                sp.text(*t, TitleBlockResultText(drawing, sheetIndex, *def, *t));
            sp.end();
        }
    }
    for (const auto& sk : sheet.sketches) {
        sp.begin(Kind::Sketch, sk.get(), sk->name, false);
        sp.sketch(*sk);
        sp.end();
    }
    for (const auto& v : sheet.drawingViews) {
        sp.begin(Kind::View, v.get(), v->name, false);
        for (const auto& sk : v->sketches)
            sp.sketch(*sk);
        // The model the view shows, which the sheet does not draw: its extent, or its centre
        // where the extent is not known.
        if (v->width > 0 && v->height > 0)
            sp.area(QRectF(v->Left(), v->Top() - v->height, v->width, v->height));
        else
            sp.area(QRectF(v->position, QSizeF(0, 0)));
        sp.end();
        if (v->label.visible) {
            TextBox label;
            label.position = v->position + QPointF(0, kViewLabelRise);
            label.horizontalJustification = kAlignTextCenter;
            label.verticalJustification = kAlignTextLower;
            label.fontSize = 0.5;
            sp.begin(Kind::ViewLabel, v.get(), v->name, true);
            sp.text(label, v->LabelText());
            sp.end();
        }
    }
    for (const auto& list : sheet.partsLists) {
        std::vector<QStringList> rows;
        for (const PartsListRow& r : list->rows)
            rows.push_back(r.cells);
        sp.begin(Kind::PartsList, list.get(), list->title, true);
        sp.table(list->position, list->title, list->columnTitles, rows, {}, {});
        sp.end();
    }
    for (const auto* tables : {&sheet.holeTables, &sheet.revisionTables})
        for (const auto& t : *tables) {
            std::vector<QStringList> rows;
            for (const std::vector<TableCell>& r : t->rows) {
                QStringList texts;
                for (const TableCell& c : r)
                    texts << c.Text();
                rows.push_back(texts);
            }
            sp.begin(Kind::Table, t.get(), t->title, true);
            sp.table(t->position, t->title, t->columnTitles, rows, {}, {});
            sp.end();
        }
    for (const auto& t : sheet.customTables) {
        QStringList titles;
        std::vector<double> widths;
        for (const CustomTableColumn& c : t->columns) {
            titles << c.title;
            widths.push_back(c.width);
        }
        sp.begin(Kind::Table, t.get(), t->title, true);
        sp.table(t->position, t->showTitle ? t->title : QString(), titles, t->rows, widths,
                 t->rowHeights);
        sp.end();
    }
    for (const auto& b : sheet.balloons) {
        sp.begin(Kind::Balloon, b.get(), balloonText(*b), true);
        sp.balloon(*b);
        sp.end();
    }
    for (const auto& n : sheet.drawingNotes)
        sp.note(*n);
    for (const auto& sym : sheet.sketchedSymbols) {
        for (const auto& def : drawing.sketchedSymbolDefinitions) {
            if (def->name != sym->definitionName) continue;
            sp.symbol(*def, *sym);
            break;
        }
    }
    for (const auto& dim : sheet.dimensions) {
        sp.begin(Kind::Dimension, dim.get(), dim->text.Text(), true);
        sp.dimension(*dim);
        sp.end();
    }
}

} // namespace

void PaintSheet(QPainter& painter, const Document& drawing, int sheetIndex, double pixelsPerCm,
                const RenderOptions& options)
{
    const Sheet& sheet = sheetAt(drawing, sheetIndex);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(0, 0, sheet.width * pixelsPerCm, sheet.height * pixelsPerCm),
                     Qt::white);
    SheetPainter sp(painter, sheet, pixelsPerCm, options);
    walkSheet(sp, drawing, sheetIndex);
    painter.restore();
}

std::vector<SheetArea> SheetAreas(const Document& drawing, int sheetIndex,
                                  const RenderOptions& options)
{
    std::vector<SheetArea> areas;
    AreaRecorder recorder(areas);
    SheetPainter sp(recorder, sheetAt(drawing, sheetIndex), options);
    walkSheet(sp, drawing, sheetIndex);
    return areas;
}

QImage RenderSheetImage(const Document& drawing, int sheetIndex, const RenderOptions& options)
{
    const Sheet& sheet = sheetAt(drawing, sheetIndex);
    const double pxPerCm = options.dotsPerMm * 10.0;
    QImage img(int(std::lround(sheet.width * pxPerCm)), int(std::lround(sheet.height * pxPerCm)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(options.dotsPerMm * 1000)));
    img.setDotsPerMeterY(int(std::lround(options.dotsPerMm * 1000)));
    img.fill(Qt::white);
    QPainter p(&img);
    PaintSheet(p, drawing, sheetIndex, pxPerCm, options);
    p.end();
    return img;
}

namespace {

// Replaces the file, or says which file was not written and why.
void writeOrThrow(const QString& path, const QByteArray& bytes)
{
    const QString why = rt::replaceFile(path, bytes);
    if (!why.isEmpty())
        throw rt::Error(QStringLiteral("Не удалось записать файл: %1: %2").arg(path, why));
}

} // namespace

void WriteSheetPng(const Document& drawing, int sheetIndex, const QString& path,
                   const RenderOptions& options)
{
    const QImage img = RenderSheetImage(drawing, sheetIndex, options);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!img.save(&png, "PNG"))
        throw rt::Error(QStringLiteral("Не удалось записать файл: ") + path);
    writeOrThrow(path, png.data());
}

void WriteSheetsPdf(const Document& drawing, const std::vector<int>& sheetIndexes,
                    const QString& path, const RenderOptions& options)
{
    std::vector<int> pages = sheetIndexes;
    if (pages.empty())
        for (int i = 0; i < int(drawing.sheets.size()); ++i)
            pages.push_back(i);
    for (int i : pages)
        sheetAt(drawing, i);
    if (pages.empty()) throw rt::Error(QStringLiteral("В чертеже нет листов: ") + path);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        if (options.pdfResolution <= 0)
            throw rt::Error(
                QStringLiteral("Недопустимое разрешение PDF: %1").arg(options.pdfResolution));
        const int dpi = options.pdfResolution;
        pdf.setResolution(dpi);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        for (size_t n = 0; n < pages.size(); ++n) {
            const Sheet& s = *drawing.sheets[size_t(pages[n])];
            const QPageSize size(QSizeF(s.width * 10.0, s.height * 10.0), QPageSize::Millimeter);
            pdf.setPageSize(size);
            if (n == 0) {
                if (!p.begin(&pdf))
                    throw rt::Error(QStringLiteral("Не удалось записать файл: ") + path);
            } else {
                pdf.newPage();
            }
            PaintSheet(p, drawing, pages[n], dpi / 2.54, options);
        }
        p.end();
    }
    writeOrThrow(path, buffer.data());
}

} // namespace cadm
