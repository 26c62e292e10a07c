// The ESKD title-block forms as sketch lines and text boxes.

#include "PamkaForms.h"

#include "cad/FrameSupport.h"
#include "cad/SheetFormats.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <cmath>
#include <functional>

namespace pamka {

namespace {

constexpr double kThick = 0.07;        // cm, main lines of the forms
constexpr double kThin = 0.025;        // cm, thin lines
constexpr double kLabel = 0.25;        // cm, lettering of the captions
constexpr double kValue = 0.35;        // cm, lettering of the values
constexpr double kClearanceMm = 0.5;   // mm, between a text and the lines of its cell
constexpr double kLetterRaiseMm = 0.3; // mm, the letters' offset below the middle of their line

// Drawing in millimetres relative to an origin on the sheet (the lower-left corner of a form).
class Pen {
public:
    Pen(cadm::Sketch& sketch, double originXmm, double originYmm)
        : m_s(sketch), m_x(originXmm), m_y(originYmm)
    {
    }

    void line(double x1, double y1, double x2, double y2, double weight = kThin)
    {
        m_s.lines.push_back({QPointF((m_x + x1) / 10, (m_y + y1) / 10),
                             QPointF((m_x + x2) / 10, (m_y + y2) / 10), weight});
    }
    void rect(double x1, double y1, double x2, double y2, double weight = kThick)
    {
        line(x1, y1, x2, y1, weight);
        line(x2, y1, x2, y2, weight);
        line(x2, y2, x1, y2, weight);
        line(x1, y2, x1, y1, weight);
    }
    // A text box filling the cell x1..x2, y1..y2 (its anchor at the centre).
    cadm::TextBox& box(const QString& text, const QString& formatted, double x1, double y1,
                       double x2, double y2, double fontSize, double rotation = 0,
                       int hj = cadm::kAlignTextCenter, int vj = cadm::kAlignTextMiddle)
    {
        auto t = std::make_shared<cadm::TextBox>();
        t->text = text;
        t->formattedText = formatted;
        // The letters of a line stand below its middle (the line keeps room for accents above
        // the capitals): the box is raised by that much along the text's upward direction, so
        // that the letters keep the same distance from the lines above and below.
        const QPointF up(-std::sin(rotation), std::cos(rotation));
        t->position = QPointF((m_x + (x1 + x2) / 2) / 10, (m_y + (y1 + y2) / 2) / 10) +
                      up * (kLetterRaiseMm / 10);
        const bool across = std::fabs(std::fmod(rotation, M_PI) - M_PI / 2) < 1e-6;
        // The lettering keeps clear of the cell's lines: the box is the cell less half a main
        // line and a clearance on every side, and a text longer than it is narrowed to it.
        const double inset = 2 * (kThick * 10 / 2 + kClearanceMm);
        t->width = std::max(0.0, (across ? std::fabs(y2 - y1) : std::fabs(x2 - x1)) - inset) / 10;
        t->height = std::max(0.0, (across ? std::fabs(x2 - x1) : std::fabs(y2 - y1)) - inset) / 10;
        t->rotation = rotation;
        t->fontSize = fontSize;
        t->horizontalJustification = hj;
        t->verticalJustification = vj;
        t->style = QStringLiteral("ISOCPEUR");
        m_s.textBoxes.push_back(t);
        return *t;
    }
    cadm::TextBox& prompt(const QString& code, double x1, double y1, double x2, double y2,
                          double fontSize = kValue, double rotation = 0,
                          int hj = cadm::kAlignTextCenter, int vj = cadm::kAlignTextMiddle)
    {
        return box(code, QStringLiteral("<Prompt>") + code + QStringLiteral("</Prompt>"), x1, y1,
                   x2, y2, fontSize, rotation, hj, vj);
    }
    // A circle and a half circle (the upper one) as short strokes about a centre.
    void circle(double cx, double cy, double r) { arcOf(cx, cy, r, 0, 2 * M_PI, 24); }
    void arc(double cx, double cy, double r) { arcOf(cx, cy, r, 0, M_PI, 12); }
    cadm::TextBox& label(const QString& text, double x1, double y1, double x2, double y2,
                         double rotation = 0, double fontSize = kLabel)
    {
        return box(text, text, x1, y1, x2, y2, fontSize, rotation);
    }

private:
    void arcOf(double cx, double cy, double r, double from, double to, int strokes)
    {
        for (int i = 0; i < strokes; ++i) {
            const double a = from + (to - from) * i / strokes;
            const double b = from + (to - from) * (i + 1) / strokes;
            line(cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b),
                 cy + r * std::sin(b));
        }
    }

    cadm::Sketch& m_s;
    double m_x, m_y;
};

constexpr double kQuarter = M_PI / 2;

// Columns 19 to 23 along the left margin (inventory numbers, signatures), from the bottom of
// the frame: label strip 5 mm, value strip 7 mm, 12 mm wide left of the frame line.
void marginColumns(cadm::Sketch& s, bool prompts)
{
    Pen p(s, 8, 5);
    if (prompts) {
        const char* codes[] = {"INPO", "INPD", "INVZ", "INDU", "INDD"};
        const double bottoms[] = {0, 25, 60, 85, 110, 145};
        for (int i = 0; i < 5; ++i)
            p.prompt(QString::fromLatin1(codes[i]), 5, bottoms[i], 12, bottoms[i + 1], kValue,
                     kQuarter);
        return;
    }
    const double bottoms[] = {0, 25, 60, 85, 110, 145};
    const QString labels[] = {QStringLiteral("Инв. № подл."), QStringLiteral("Подп. и дата"),
                              QStringLiteral("Взам. инв. №"), QStringLiteral("Инв. № дубл."),
                              QStringLiteral("Подп. и дата")};
    p.line(0, 0, 0, 145, kThick);
    p.line(5, 0, 5, 145, kThick);
    for (double b : bottoms)
        p.line(0, b, 12, b, kThick);
    for (int i = 0; i < 5; ++i)
        p.label(labels[i], 0, bottoms[i], 5, bottoms[i + 1], kQuarter);
}

// Columns 24 and 25 (first use, reference number) along the left margin from the top.
void firstUseColumns(cadm::Sketch& s, double sheetHeightMm, bool prompts)
{
    Pen p(s, 8, sheetHeightMm - 5 - 120);
    if (prompts) {
        p.prompt(QStringLiteral("PERV"), 5, 60, 12, 120, kValue, kQuarter);
        p.prompt(QStringLiteral("SPRA"), 5, 0, 12, 60, kValue, kQuarter);
        return;
    }
    p.line(0, 0, 0, 120, kThick);
    p.line(5, 0, 5, 120, kThick);
    p.line(0, 0, 12, 0, kThick);
    p.line(0, 60, 12, 60, kThick);
    p.line(0, 120, 12, 120, kThick);
    p.label(QStringLiteral("Перв. примен."), 0, 60, 5, 120, kQuarter);
    p.label(QStringLiteral("Справ. №"), 0, 0, 5, 60, kQuarter);
}

// Column 26: the designation turned by 180° in the upper left corner of the frame, 70 × 14 mm.
void turnedDesignation(cadm::Sketch& s, double sheetHeightMm, bool prompts)
{
    Pen p(s, 20, sheetHeightMm - 5 - 14);
    if (prompts) {
        p.prompt(QStringLiteral("OBOZ"), 0, 0, 70, 14, 0.5, M_PI);
        return;
    }
    p.line(0, 0, 70, 0, kThick);
    p.line(70, 0, 70, 14, kThick);
}

// The change block's grid of the left 65 mm (columns 14 to 18): verticals at 7, 17, 40, 55.
void changeGrid(Pen& p, double y1, double y2, bool withIzm)
{
    if (withIzm) p.line(7, y1, 7, y2, kThick);
    for (double x : {17.0, 40.0, 55.0})
        p.line(x, y1, x, y2, kThick);
}

void changeHeader(Pen& p, double y)
{
    p.label(QStringLiteral("Изм."), 0, y, 7, y + 5);
    p.label(QStringLiteral("Лист"), 7, y, 17, y + 5);
    p.label(QStringLiteral("№ докум."), 17, y, 40, y + 5);
    p.label(QStringLiteral("Подп."), 40, y, 55, y + 5);
    p.label(QStringLiteral("Дата"), 55, y, 65, y + 5);
}

// Form 1: the main inscription of a drawing's first sheet, 185 × 55 mm, with the additional
// columns above it. The prompted boxes come first, in the order of the prompt-value list.
void firstSheetForm(cadm::Sketch& s, double wMm, double hMm)
{
    const double ox = wMm - 5 - 185, oy = 5;
    Pen p(s, ox, oy);

    turnedDesignation(s, hMm, true);                          // 0 OBOZ (turned)
    p.prompt(QStringLiteral("CHEC"), 17, 20, 40, 25, kLabel); // 1
    p.prompt(QStringLiteral("NCON"), 17, 5, 40, 10, kLabel);  // 2
    p.prompt(QStringLiteral("TCON"), 17, 15, 40, 20, kLabel); // 3
    p.prompt(QStringLiteral("IZME"), 0, 35, 7, 40, kLabel);   // 4
    p.prompt(QStringLiteral("DESI"), 17, 25, 40, 30, kLabel); // 5
    p.prompt(QStringLiteral("APPR"), 17, 0, 40, 5, kLabel);   // 6
    p.prompt(QStringLiteral("APPD"), 55, 0, 65, 5, kLabel);   // 7
    p.prompt(QStringLiteral("NCOD"), 55, 5, 65, 10, kLabel);  // 8
    p.prompt(QStringLiteral("ADDF"), 17, 10, 40, 15, kLabel); // 9
    p.prompt(QStringLiteral("CHED"), 55, 20, 65, 25, kLabel); // 10
    p.prompt(QStringLiteral("TCOD"), 55, 15, 65, 20, kLabel); // 11
    p.prompt(QStringLiteral("DESD"), 55, 25, 65, 30, kLabel); // 12
    p.prompt(QStringLiteral("ADDB"), 0, 10, 17, 15, kLabel);  // 13
    p.prompt(QStringLiteral("ADDD"), 55, 10, 65, 15, kLabel); // 14
    p.prompt(QStringLiteral("NDOC"), 17, 35, 40, 40, kLabel); // 15
    p.prompt(QStringLiteral("IZMD"), 55, 35, 65, 40, kLabel); // 16
    p.prompt(QStringLiteral("SCAL"), 167, 20, 185, 35, 0.5);  // 17
    p.prompt(QStringLiteral("OBOZ"), 65, 40, 185, 55, 0.7);   // 18
    p.prompt(QStringLiteral("MASS"), 150, 20, 167, 35);       // 19
    p.prompt(QStringLiteral("LITE"), 135, 20, 140, 35);       // 20
    p.prompt(QStringLiteral("INDE"), 155, 55, 185, 62);       // 21
    p.prompt(QStringLiteral("L2"), 140, 20, 145, 35);         // 22
    firstUseColumns(s, hMm, true);                            // 23 PERV (and 38 SPRA below)
    // firstUseColumns added PERV then SPRA; SPRA belongs at index 38: move it there later.
    auto spra = s.textBoxes.back();
    s.textBoxes.pop_back();
    p.prompt(QStringLiteral("ALIT"), 65, 55, 92, 62);           // 24
    p.prompt(QStringLiteral("ADOC"), 92, 55, 120, 62);          // 25
    p.prompt(QStringLiteral("L3"), 145, 20, 150, 35);           // 26
    p.prompt(QStringLiteral("TDOC"), 65, 15, 135, 22);          // 27
    p.prompt(QStringLiteral("NAIM1"), 65, 34, 135, 40, 0.5);    // 28
    p.prompt(QStringLiteral("NAIM2"), 65, 28, 135, 34, 0.5);    // 29
    p.prompt(QStringLiteral("NAIM3"), 65, 22, 135, 28, 0.5);    // 30
    p.prompt(QStringLiteral("MATE1"), 65, 10, 135, 15, kLabel); // 31
    p.prompt(QStringLiteral("MATE2"), 65, 5, 135, 10, kLabel);  // 32
    p.prompt(QStringLiteral("MATE3"), 65, 0, 135, 5, kLabel);   // 33
    // FIRM1 spans the organisation's column (5.0 × 1.5 cm): the logo goes into that box.
    cadm::TextBox& firm = p.prompt(QStringLiteral("FIRM1"), 135, 0, 185, 15, kValue, 0,
                                   cadm::kAlignTextCenter, cadm::kAlignTextUpper); // 34
    firm.width = 5.0; // the logo fills the whole column, from its corner
    firm.height = 1.5;
    firm.position.ry() -= kLetterRaiseMm / 10;
    p.prompt(QStringLiteral("FIRM2"), 135, 5, 185, 10, kLabel); // 35
    p.prompt(QStringLiteral("FIRM3"), 135, 0, 185, 5, kLabel);  // 36
    p.prompt(QStringLiteral("ICUS"), 120, 55, 155, 62);         // 37
    s.textBoxes.push_back(spra);                                // 38 SPRA
    marginColumns(s, true);                                  // 39..43 INPO, INPD, INVZ, INDU, INDD
    p.prompt(QStringLiteral("IZML"), 7, 35, 17, 40, kLabel); // 44
    p.prompt(QStringLiteral("PAGE"), 145, 15, 155, 20, kLabel); // 45
    // The number of sheets: a drawing property, not a prompt.
    p.box(QStringLiteral("Number of sheets"),
          QStringLiteral("<Property>Number of sheets</Property>"), 172, 15, 185, 20, kLabel);

    // Lines of form 1.
    p.rect(0, 0, 185, 55);
    p.line(65, 0, 65, 55, kThick);
    changeGrid(p, 30, 55, true);
    changeGrid(p, 0, 30, false);
    for (double y : {40.0, 45.0, 50.0})
        p.line(0, y, 65, y, kThin);
    p.line(0, 35, 65, 35, kThick);
    p.line(0, 30, 65, 30, kThick);
    for (double y : {5.0, 10.0, 15.0, 20.0, 25.0})
        p.line(0, y, 65, y, kThin);
    p.line(65, 40, 185, 40, kThick);
    p.line(65, 15, 185, 15, kThick);
    p.line(135, 0, 135, 40, kThick);
    p.line(135, 35, 185, 35, kThick);
    p.line(135, 20, 185, 20, kThick);
    p.line(150, 20, 150, 40, kThick);
    p.line(167, 20, 167, 40, kThick);
    p.line(140, 20, 140, 35, kThin);
    p.line(145, 20, 145, 35, kThin);
    p.line(155, 15, 155, 20, kThick);
    // Additional columns above the inscription.
    p.rect(65, 55, 185, 62, kThin);
    for (double x : {92.0, 120.0, 155.0})
        p.line(x, 55, x, 62, kThin);

    changeHeader(p, 30);
    p.label(QStringLiteral("Разраб."), 0, 25, 17, 30);
    p.label(QStringLiteral("Пров."), 0, 20, 17, 25);
    p.label(QStringLiteral("Т.контр."), 0, 15, 17, 20);
    p.label(QStringLiteral("Н.контр."), 0, 5, 17, 10);
    p.label(QStringLiteral("Утв."), 0, 0, 17, 5);
    p.label(QStringLiteral("Лит."), 135, 35, 150, 40);
    p.label(QStringLiteral("Масса"), 150, 35, 167, 40);
    p.label(QStringLiteral("Масштаб"), 167, 35, 185, 40);
    p.label(QStringLiteral("Лист"), 135, 15, 145, 20);
    p.label(QStringLiteral("Листов"), 155, 15, 172, 20);

    marginColumns(s, false);
    firstUseColumns(s, hMm, false);
    turnedDesignation(s, hMm, false);
}

// Form 2a: the inscription of the following sheets, 185 × 15 mm.
void nextSheetForm(cadm::Sketch& s, double wMm, double hMm)
{
    const double ox = wMm - 5 - 185, oy = 5;
    Pen p(s, ox, oy);
    turnedDesignation(s, hMm, true);                         // 0 OBOZ (turned)
    p.prompt(QStringLiteral("IZME"), 0, 5, 7, 10, kLabel);   // 1
    p.prompt(QStringLiteral("NDOC"), 17, 5, 40, 10, kLabel); // 2
    p.prompt(QStringLiteral("IZMD"), 55, 5, 65, 10, kLabel); // 3
    p.prompt(QStringLiteral("OBOZ"), 65, 0, 175, 15, 0.7);   // 4
    marginColumns(s, true);                                  // 5..9
    p.prompt(QStringLiteral("IZML"), 7, 5, 17, 10, kLabel);  // 10
    p.box(QStringLiteral("Sheet number"), QStringLiteral("<Property>Sheet number</Property>"), 175,
          0, 185, 8, kValue);

    p.rect(0, 0, 185, 15);
    p.line(65, 0, 65, 15, kThick);
    changeGrid(p, 0, 15, true);
    p.line(0, 5, 65, 5, kThick);
    p.line(0, 10, 65, 10, kThin);
    p.line(175, 0, 175, 15, kThick);
    p.line(175, 8, 185, 8, kThin);
    changeHeader(p, 0);
    p.label(QStringLiteral("Лист"), 175, 8, 185, 15);

    marginColumns(s, false);
    turnedDesignation(s, hMm, false);
}

} // namespace

bool SheetSizeOfDefinition(const QString& name, double& width, double& height)
{
    velto::SheetFormatsInit();
    return velto::DefinitionSheetSize(name, width, height);
}

std::shared_ptr<cadm::SketchDefinition> BuildTitleBlockDefinition(const QString& name)
{
    double w = 0, h = 0;
    if (!SheetSizeOfDefinition(name, w, h))
        throw rt::Error(QStringLiteral("Неизвестная рамка: ") + name);
    auto def = std::make_shared<cadm::SketchDefinition>();
    def->name = name;
    def->sketch.name = name;
    if (name.endsWith(QLatin1Char('1')))
        firstSheetForm(def->sketch, w * 10, h * 10);
    else
        nextSheetForm(def->sketch, w * 10, h * 10);
    return def;
}

std::shared_ptr<cadm::Document> BuildMasterDrawing()
{
    auto doc = cadm::Document::create(cadm::kDrawingDocumentObject);
    doc->displayName = QStringLiteral("PAMKA.idw");
    const QStringList names = velto::FrameStyleNames();
    for (int i = 1; i < names.size(); ++i)
        doc->titleBlockDefinitions.push_back(BuildTitleBlockDefinition(names[i]));
    return doc;
}

std::shared_ptr<cadm::Document> BuildDrawingTemplate()
{
    auto doc = cadm::Document::create(cadm::kDrawingDocumentObject);
    auto sheet = std::make_shared<cadm::Sheet>();
    sheet->name = QStringLiteral("Лист:1");
    sheet->size = cadm::kA3DrawingSheetSize;
    sheet->orientation = cadm::kLandscapePageOrientation;
    sheet->width = 42.0;
    sheet->height = 29.7;
    sheet->border = std::make_shared<cadm::Border>();
    sheet->border->marginLeft = 2;
    sheet->border->marginRight = sheet->border->marginTop = sheet->border->marginBottom = 0.5;
    sheet->titleBlock = std::make_shared<cadm::TitleBlock>();
    sheet->titleBlock->definitionName = QStringLiteral("ESKD_A3h1");
    for (int i = 0; i < 46; ++i)
        sheet->titleBlock->promptStrings << QString();
    doc->sheets.push_back(sheet);
    doc->titleBlockDefinitions.push_back(BuildTitleBlockDefinition(QStringLiteral("ESKD_A3h1")));
    return doc;
}

namespace {

// A sketched-symbol definition drawn with the pen in millimetres about the symbol's point.
std::shared_ptr<cadm::SketchDefinition> symbolDefinition(const QString& name,
                                                         const std::function<void(Pen&)>& draw)
{
    auto def = std::make_shared<cadm::SketchDefinition>();
    def->name = name;
    Pen p(def->sketch, 0, 0);
    draw(p);
    return def;
}

} // namespace

std::shared_ptr<cadm::Document> BuildSymbolsDrawing()
{
    auto doc = cadm::Document::create(cadm::kDrawingDocumentObject);
    auto sheet = std::make_shared<cadm::Sheet>();
    sheet->name = QStringLiteral("Лист:1");
    doc->sheets.push_back(sheet);
    auto& defs = doc->sketchedSymbolDefinitions;
    // A stamp mark to the east of its point: a short stroke and the stamp's number in a box.
    defs.push_back(symbolDefinition(QStringLiteral("Клеймо Восток"), [](Pen& p) {
        p.line(0, 0, 4, 0);
        p.rect(4, -3, 16, 3, kThin);
        p.prompt(QStringLiteral("Номер клейма"), 4, -3, 16, 3);
    }));
    // Glue along the outline: the glue sign (a stroke bent back) with the glue's brand.
    defs.push_back(symbolDefinition(QStringLiteral("Клей По контуру"), [](Pen& p) {
        p.line(0, 0, 5, 5);
        p.line(5, 5, 25, 5);
        p.line(3, 3, 5, 1);
        p.circle(0, 0, 1);
        p.prompt(QStringLiteral("Марка клея"), 5, 5, 25, 11);
    }));
    // Soldering: the solder sign (a half circle on the stroke) with the solder's brand.
    defs.push_back(symbolDefinition(QStringLiteral("Пайка"), [](Pen& p) {
        p.line(0, 0, 5, 5);
        p.line(5, 5, 25, 5);
        p.arc(4, 4, 1.5);
        p.prompt(QStringLiteral("Припой"), 5, 5, 25, 11);
    }));
    // Marking: the stroke and the text to mark in a box.
    defs.push_back(symbolDefinition(QStringLiteral("Маркировка"), [](Pen& p) {
        p.line(0, 0, 5, 5);
        p.rect(5, 2, 35, 10, kThin);
        p.prompt(QStringLiteral("Текст маркировки"), 5, 2, 35, 10);
    }));
    // The approval block standing to the lower right of its point.
    defs.push_back(symbolDefinition(QStringLiteral("Утверждаю"), [](Pen& p) {
        p.label(QStringLiteral("УТВЕРЖДАЮ"), 0, -8, 60, 0, 0, kValue);
        p.prompt(QStringLiteral("Должность"), 0, -16, 60, -8);
        p.prompt(QStringLiteral("Организация"), 0, -24, 60, -16);
        p.line(0, -32, 25, -32);
        p.prompt(QStringLiteral("Подпись"), 0, -32, 25, -24);
        p.prompt(QStringLiteral("Фамилия И.О."), 25, -32, 60, -24);
        p.prompt(QStringLiteral("Дата"), 0, -40, 60, -32);
    }));
    return doc;
}

void WriteProgramDrawings(const QString& folder)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    cadm::writeDocument(*BuildMasterDrawing(), dir.filePath(QStringLiteral("PAMKA.idw")));
    cadm::writeDocument(*BuildDrawingTemplate(), dir.filePath(QStringLiteral("Обычный.idw")));
    cadm::writeDocument(*BuildDrawingTemplate(), dir.filePath(QStringLiteral("Standard.idw")));
    cadm::writeDocument(*BuildSymbolsDrawing(), dir.filePath(QStringLiteral("SSS.idw")));
}

} // namespace pamka
