// The technical requirements written onto the active sheet as the requirements sketch and read
// back from it: the boxes' places, texts and looks, the split into the two blocks, what stays
// when there is nothing to write or the writing fails, and the reading of boxes moved by hand.

#include "CadWorld.h"

#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"
#include "platform/system/Fonts.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "support/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineF>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Four points making five lines: the third has a continuation line.
const QStringList kFivePoints = {QStringLiteral("Первый пункт."), QStringLiteral("Второй пункт."),
                                 QStringLiteral("Третий<Br/>с продолжением."),
                                 QStringLiteral("Четвёртый пункт.")};

const QString kSketchName = QStringLiteral("Технические требования");

struct TTDrawingWorld : CadWorld {
    std::shared_ptr<cadm::Document> doc;

    // An A3 sheet (42 × 29,7 cm) of an active drawing, with a sketch of another kind on it.
    explicit TTDrawingWorld(double width = 42.0, double height = 29.7)
    {
        auto d = CadWorld::drawing(1);
        d->sheets[0]->width = width;
        d->sheets[0]->height = height;
        auto other = std::make_shared<cadm::Sketch>();
        other->name = QStringLiteral("Эскиз1");
        d->sheets[0]->sketches.push_back(other);
        start({save(*d, QStringLiteral("Чертеж.idw"))});
        doc = velto::ctx().cadSession->Running()->ActiveDocument();
        velto::ctx().settings->TTLineSpacing = 1.5;
    }
    cadm::Sheet& sheet() const { return *doc->sheets[0]; }
    std::vector<std::shared_ptr<cadm::Sketch>> requirementSketches() const
    {
        std::vector<std::shared_ptr<cadm::Sketch>> out;
        for (const auto& s : sheet().sketches)
            if (s->attributeSets.NameIsUsed(QStringLiteral("TT"))) out.push_back(s);
        return out;
    }
    int locks() const { return velto::ctx().cadSession->Running()->windowUpdateLocks; }
};

struct ReadBack {
    bool found = false;
    QStringList points;
    long upper = -1, left = -1;
    double topRight = -1, topUp = -1, leftRight = -1, leftUp = -1;
};

ReadBack readBack(clsVelto& v, ReadBack r = {})
{
    bool fixes = false;
    r.found =
        v.TT_Read(r.points, fixes, r.upper, r.left, r.topRight, r.topUp, r.leftRight, r.leftUp);
    return r;
}

// A sheet framed as the frame window frames it: the master drawing's title block of that name,
// the sheet of its size, the frame 20 mm from the left edge and 5 mm from the others.
struct FramedSheetWorld : CadWorld {
    std::shared_ptr<cadm::Document> doc;

    explicit FramedSheetWorld(const QString& definition, double width, double height)
    {
        const auto master = cadm::readDocument(QStringLiteral(VELTO_PROGRAM_DIR "/PAMKA.idw"));
        auto d = CadWorld::drawing(1);
        cadm::Sheet& s = *d->sheets[0];
        s.width = width;
        s.height = height;
        s.border = std::make_shared<cadm::Border>();
        s.border->marginLeft = 2;
        s.border->marginRight = s.border->marginTop = s.border->marginBottom = 0.5;
        s.titleBlock = std::make_shared<cadm::TitleBlock>();
        s.titleBlock->definitionName = definition;
        d->titleBlockDefinitions.push_back(master->TitleBlockDefinition(definition));
        start({save(*d, QStringLiteral("Чертеж.idw"))});
        doc = velto::ctx().cadSession->Running()->ActiveDocument();
    }
    const cadm::Sheet& sheet() const { return *doc->sheets[0]; }
    // The frame's inner rectangle (y upwards).
    QRectF frame() const
    {
        const cadm::Border& b = *sheet().border;
        return QRectF(b.marginLeft, b.marginBottom, sheet().width - b.marginLeft - b.marginRight,
                      sheet().height - b.marginBottom - b.marginTop);
    }
    // The lines of the title block and of the frame.
    std::vector<QLineF> lines() const
    {
        std::vector<QLineF> out;
        for (const cadm::SketchLine& l :
             doc->TitleBlockDefinition(sheet().titleBlock->definitionName)->sketch.lines)
            out.emplace_back(l.start, l.end);
        const QRectF f = frame();
        out.insert(out.end(),
                   {QLineF(f.topLeft(), f.topRight()), QLineF(f.topRight(), f.bottomRight()),
                    QLineF(f.bottomRight(), f.bottomLeft()), QLineF(f.bottomLeft(), f.topLeft())});
        return out;
    }
};

// Whether a line runs through the rectangle or along its inside.
bool crosses(const QLineF& line, const QRectF& r)
{
    if (r.contains(line.p1()) || r.contains(line.p2())) return true;
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& e : edges)
        if (line.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

int lineCount(const cadm::TextBox& box)
{
    return int(box.formattedText.count(QStringLiteral("<Br/>"))) + 1;
}

} // namespace

TEST(TechReqDrawing, FiveLinesSplitIntoTheTwoBlocksAndReadBackTheSame)
{
    TTDrawingWorld w;
    clsVelto v = w.velto();
    wid::StatusPanel panel;
    v.TT_Insert(kFivePoints, 2, 5, 10, 3, 4, &panel);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();

    const auto sketches = w.requirementSketches();
    ASSERT_EQ(sketches.size(), 1u);
    const cadm::Sketch& s = *sketches.front();
    EXPECT_EQ(s.name, kSketchName);
    EXPECT_FALSE(s.inEdit);
    ASSERT_EQ(s.attributeSets.Count(), 1);
    const auto& set = *s.attributeSets.sets.front();
    EXPECT_EQ(set.name, QStringLiteral("TT"));
    ASSERT_EQ(set.attributes.size(), 1u);
    EXPECT_EQ(set.attributes[0].name, QStringLiteral("TT"));
    EXPECT_EQ(set.attributes[0].valueType, 14595);
    EXPECT_EQ(set.attributes[0].value.toString(), QStringLiteral("TT"));

    ASSERT_EQ(s.textBoxes.size(), 2u);
    const cadm::TextBox& upper = *s.textBoxes[0];
    const cadm::TextBox& left = *s.textBoxes[1];
    EXPECT_NEAR(upper.position.x(), 23.2, 1e-9);
    EXPECT_NEAR(upper.position.y(), 8.5, 1e-9);
    EXPECT_NEAR(left.position.x(), 4.8, 1e-9);
    EXPECT_NEAR(left.position.y(), 1.4, 1e-9);
    EXPECT_EQ(lineCount(upper), 2);
    EXPECT_EQ(lineCount(left), 3);
    EXPECT_EQ(upper.formattedText, QStringLiteral("   1 Первый пункт.<Br/>   2 Второй пункт."));
    EXPECT_EQ(upper.text, QStringLiteral("   1 Первый пункт.\r\n   2 Второй пункт."));
    for (const cadm::TextBox* b : {&upper, &left}) {
        EXPECT_EQ(b->horizontalJustification, 19970);
        EXPECT_EQ(b->verticalJustification, 25603);
        EXPECT_EQ(b->lineSpacingType, 29186);
        EXPECT_EQ(b->lineSpacing, 1.5);
        // Standing on the anchor: its lower-left corner.
        EXPECT_EQ(b->width, 0);
        EXPECT_EQ(b->height, 0);
    }
    EXPECT_TRUE(w.doc->dirty);
    EXPECT_EQ(w.locks(), 0);
    EXPECT_EQ(w.sheet().sketches.size(), 2u) << "the other sketch stays";

    const ReadBack r = readBack(v);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.points, kFivePoints);
    EXPECT_EQ(r.upper, 2);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.topRight, 5);
    EXPECT_EQ(r.topUp, 10);
    EXPECT_EQ(r.leftRight, 3);
    EXPECT_EQ(r.leftUp, 4);
}

// Six catalogue points, eight lines, as the demo's requirements: written with eight and with three
// rows above the title block on an A3 and an A4 sheet, every line stands inside the frame in a
// column no wider than the title block, clear of every line of the title block and the frame,
// and reads back as the same points. An A4 sheet has no room left of its title block: its lines
// all stand above it. The approval-sheet text stands above the title block too.
TEST(TechReqDrawing, TheBlocksStandInsideTheFrameAndClearOfTheTitleBlock)
{
    sys::RegisterDrawingFont();
    const QStringList points = {
        QStringLiteral("Неуказанные предельные отклонения размеров: H14, h14, ±IT14/2."),
        QStringLiteral("Неуказанные радиусы 2 мм."),
        QStringLiteral("Острые кромки притупить."),
        QStringLiteral("Покрытие: эмаль ПФ-115 серая<Br/>ГОСТ 6465-76, класс покрытия VI."),
        QStringLiteral("Маркировать обозначение, шрифт 5-Пр3 ГОСТ 2.304-81."),
        QStringLiteral("Клеймо ОТК ставить на бирке.<Br/>Бирку прикрепить к изделию.")};
    const struct {
        const char* definition;
        double width, height;
        long rows;
        int boxes;
    } cases[] = {{"ESKD_A3h1", 42.0, 29.7, 8, 1},
                 {"ESKD_A3h1", 42.0, 29.7, 3, 2},
                 {"ESKD_A3h1", 42.0, 29.7, 0, 1},
                 {"ESKD_A4v1", 21.0, 29.7, 8, 1},
                 {"ESKD_A4v1", 21.0, 29.7, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " rows " + std::to_string(c.rows));
        FramedSheetWorld w(QString::fromLatin1(c.definition), c.width, c.height);
        clsVelto v = w.velto();
        v.TT_Insert(points, c.rows, 0, 0, 0, 0);
        v.LU_Insert(w.doc->sheets[0], QStringLiteral("АБВГ.301100.000ЛУ"));
        std::vector<const cadm::TextBox*> boxes;
        int requirementBoxes = 0;
        for (const auto& sk : w.sheet().sketches)
            for (const auto& b : sk->textBoxes) {
                boxes.push_back(b.get());
                if (sk->attributeSets.NameIsUsed(QStringLiteral("TT"))) ++requirementBoxes;
            }
        EXPECT_EQ(requirementBoxes, c.boxes);
        int lines = 0;
        for (const cadm::TextBox* b : boxes) {
            const QRectF r = cadm::TextBoxLettering(*b, b->text);
            ASSERT_FALSE(r.isEmpty()) << b->text.toStdString();
            lines += int(cadm::ShownTextLines(b->text).size());
            EXPECT_TRUE(w.frame().contains(r)) << b->text.toStdString();
            EXPECT_LE(r.width(), 18.5) << b->text.toStdString();
            for (const QLineF& l : w.lines())
                EXPECT_FALSE(crosses(l, r))
                    << b->text.toStdString() << " crosses the line " << l.x1() << "," << l.y1()
                    << " - " << l.x2() << "," << l.y2();
        }
        EXPECT_EQ(lines, 8 + 2);
        EXPECT_EQ(readBack(v).points, points);
    }
}

TEST(TechReqDrawing, RowsCountDecidesWhichBoxesAreWritten)
{
    const struct {
        long rows;
        int upperLines, leftLines; // 0: no such box
    } cases[] = {{0, 0, 5}, {-3, 0, 5}, {1, 1, 4}, {4, 4, 1}, {5, 5, 0}, {7, 5, 0}};
    for (const auto& c : cases) {
        TTDrawingWorld w;
        clsVelto v = w.velto();
        v.TT_Insert(kFivePoints, c.rows, 0, 0, 0, 0);
        const auto sketches = w.requirementSketches();
        ASSERT_EQ(sketches.size(), 1u) << c.rows;
        int upper = 0, left = 0;
        for (const auto& b : sketches.front()->textBoxes) {
            if (b->position.x() >= 42 - 19.3 - 1e-9) {
                EXPECT_NEAR(b->position.x(), 22.7, 1e-9);
                EXPECT_NEAR(b->position.y(), 7.5, 1e-9);
                upper = lineCount(*b);
            } else {
                EXPECT_NEAR(b->position.x(), 4.5, 1e-9);
                EXPECT_NEAR(b->position.y(), 1.0, 1e-9);
                left = lineCount(*b);
            }
        }
        EXPECT_EQ(upper, c.upperLines) << c.rows;
        EXPECT_EQ(left, c.leftLines) << c.rows;
        const ReadBack r = readBack(v);
        EXPECT_EQ(r.points, kFivePoints) << c.rows;
        EXPECT_EQ(r.upper, c.upperLines) << c.rows;
    }
}

TEST(TechReqDrawing, InsertionsReplaceTheSketchAndNothingToWriteKeepsIt)
{
    TTDrawingWorld w;
    clsVelto v = w.velto();
    v.TT_Insert(kFivePoints, 2, 0, 0, 0, 0);
    v.TT_Insert({QStringLiteral("Один пункт.")}, 2, 15, 0, 0, 0);
    auto sketches = w.requirementSketches();
    ASSERT_EQ(sketches.size(), 1u);
    EXPECT_EQ(sketches.front()->name, kSketchName);
    ASSERT_EQ(sketches.front()->textBoxes.size(), 1u);
    EXPECT_EQ(sketches.front()->textBoxes[0]->formattedText, QStringLiteral("   Один пункт."));
    EXPECT_NEAR(sketches.front()->textBoxes[0]->position.x(), 42 - 17.8, 1e-9);

    // An empty list, or one of empty points only, leaves the sketch as it was.
    const auto before = sketches.front();
    w.doc->dirty = false;
    v.TT_Insert({QString()}, 2, 0, 0, 0, 0);
    v.TT_Insert({QString(), QString()}, 0, 0, 0, 0, 0);
    sketches = w.requirementSketches();
    ASSERT_EQ(sketches.size(), 1u);
    EXPECT_EQ(sketches.front(), before);
    EXPECT_FALSE(w.doc->dirty);
    EXPECT_EQ(w.locks(), 0);
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(TechReqDrawing, WithoutADrawingTheProgramBoxSaysSo)
{
    CadWorld w;
    w.start({w.save(*CadWorld::part(1), QStringLiteral("Деталь.ipt"))});
    clsVelto v = w.velto();
    v.TT_Insert(kFivePoints, 2, 0, 0, 0, 0);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Чертеж недоступен"));
    EXPECT_FALSE(velto::ctx().cadSession->Running()->ActiveDocument()->dirty);

    // The reading finds nothing, says nothing and puts the panel's text back.
    wid::StatusPanel panel;
    panel.setText(QStringLiteral("Готово"));
    ReadBack r;
    bool fixes = true;
    r.found = v.TT_Read(r.points, fixes, r.upper, r.left, r.topRight, r.topUp, r.leftRight,
                        r.leftUp, &panel);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.points, QStringList{QString()});
    EXPECT_EQ(panel.text(), QStringLiteral("Готово"));
    EXPECT_EQ(w.messages.messages().size(), 1u);
}

// The old sketch went first and a failure then left the sheet without requirements: the new
// sketch is made whole first, and a failure keeps the old one and is reported.
TEST(TechReqDrawing, AFailureWhileTheNewSketchIsMadeKeepsTheOldOne)
{
    TTDrawingWorld w;
    clsVelto v = w.velto();
    v.TT_Insert(kFivePoints, 2, 0, 0, 0, 0);
    const auto old = w.requirementSketches();
    ASSERT_EQ(old.size(), 1u);
    v.setTechReqSketchHook([](const cadm::Sketch& made) {
        EXPECT_EQ(made.textBoxes.size(), 1u) << "both boxes are made before it is refused";
        throw rt::Error(QStringLiteral("Эскиз не создан"));
    });
    v.TT_Insert({QStringLiteral("Новый пункт.")}, 2, 0, 0, 0, 0);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("TT_Insert: Эскиз не создан"));
    EXPECT_EQ(w.requirementSketches(), old);
    EXPECT_EQ(old.front()->textBoxes.size(), 2u);
    EXPECT_EQ(w.locks(), 0);
}

TEST(TechReqDrawing, BoxesMovedOrMarkedByHandReadAsTheirPlaceSays)
{
    TTDrawingWorld w;
    auto sketch = std::make_shared<cadm::Sketch>();
    sketch->attributeSets.Add(QStringLiteral("TT"));
    auto box = [&](const QString& text, double x, double y) {
        auto b = std::make_shared<cadm::TextBox>();
        b->formattedText = text;
        b->position = QPointF(x, y);
        sketch->textBoxes.push_back(b);
        return b;
    };
    // 0,49999… cm right of the base place reads as 5 mm; a box a little left of the upper
    // block's base place is a left block, and one below the left block's base reads 0.
    box(QStringLiteral("   1 Первый<Br/>   2 «&QUOT;А&quot;»"), 42 - 19.3 + 0.499999999, 7.5);
    box(QStringLiteral("   3 Слева"), 42 - 19.3 - 0.001, 0.5);
    w.sheet().sketches.push_back(sketch);
    clsVelto v = w.velto();
    ReadBack r = readBack(v);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.points, (QStringList{"Первый", "«\"А\"»", "Слева"}));
    EXPECT_EQ(r.upper, 2);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.topRight, 5);
    EXPECT_EQ(r.topUp, 0);
    EXPECT_EQ(r.leftRight, 182);
    EXPECT_EQ(r.leftUp, 0);

    // Only an upper block: the left count and offsets stay as the caller passed them.
    sketch->textBoxes.pop_back();
    ReadBack passed;
    passed.left = 7;
    passed.leftRight = 8;
    passed.leftUp = 9;
    r = readBack(v, passed);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.upper, 2);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.leftRight, 8);
    EXPECT_EQ(r.leftUp, 9);

    // A sketch whose first set has another name is no requirements sketch, whatever follows.
    sketch->attributeSets.sets.insert(sketch->attributeSets.sets.begin(),
                                      std::make_shared<cadm::AttributeSet>());
    sketch->attributeSets.sets.front()->name = QStringLiteral("Другой");
    r = readBack(v);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.points, QStringList{QString()});
    EXPECT_TRUE(w.messages.messages().empty());
}

namespace {

// Fifteen points most of them longer than the title block is wide, one with a line break of
// its own.
const QStringList kFifteenLongPoints = {
    QStringLiteral("Неуказанные предельные отклонения размеров: валов h14, отверстий H14, "
                   "остальных ±IT14/2."),
    QStringLiteral("Неуказанные радиусы скруглений 1 мм, неуказанные фаски 0,5×45°, острые "
                   "кромки притупить."),
    QStringLiteral("Покрытие: эмаль ПФ-115 серая ГОСТ 6465-76, класс покрытия VI по "
                   "ГОСТ 9.032-74, условия эксплуатации УХЛ1 по ГОСТ 15150-69."),
    QStringLiteral("Сварные швы по ГОСТ 14771-76, катет швов не менее наименьшей толщины "
                   "свариваемых деталей."),
    QStringLiteral("Маркировать обозначение и порядковый номер изделия шрифтом 5-Пр3 "
                   "ГОСТ 2.304-81 краской черной."),
    QStringLiteral("Допускается замена материалов на равноценные по механическим свойствам "
                   "с согласия разработчика."),
    QStringLiteral("Острые кромки притупить."),
    QStringLiteral("Размеры после покрытия; шероховатость поверхностей под покрытие не грубее "
                   "Ra 3,2 мкм."),
    QStringLiteral("Клеймо ОТК ставить на бирке.<Br/>Бирку прикрепить к изделию проволокой "
                   "ОВС-1,2 ГОСТ 3282-74 или шпагатом ГОСТ 17308-88."),
    QStringLiteral("Неуказанные допуски формы и расположения поверхностей — по ГОСТ 30893.2-К."),
    QStringLiteral("Общие допуски по ГОСТ 30893.1: линейных и угловых размеров — m, формы и "
                   "расположения — K."),
    QStringLiteral("Детали перед сборкой промыть в бензине Нефрас-С 50/170 ГОСТ 8505-80 и "
                   "просушить сжатым воздухом."),
    QStringLiteral("Резьбовые соединения затянуть моментом по таблице и застопорить клеем "
                   "Анатерм-6В ТУ 6-01-1285-84."),
    QStringLiteral("Трущиеся поверхности смазать смазкой ЦИАТИМ-201 ГОСТ 6267-74 тонким "
                   "слоем перед сборкой."),
    QStringLiteral("Испытать на герметичность давлением 0,6 МПа в течение 5 мин, падение "
                   "давления не допускается.")};

int shownLines(const cadm::TextBox& box)
{
    return int(cadm::ShownTextLines(box.text).size());
}

} // namespace

// Fifteen long points written onto a sheet framed as the frame window frames it, with the
// approval-sheet text on it: each point longer than the column goes on over further lines
// under its text, every line stands inside the frame in a column no wider than the title
// block, clear of every line of the frame and the title block and of the approval-sheet text;
// the rows count is of the lines as written, and the reading gives the points back whole. The
// lines that stood before ran off the sheet, the last ones onto «Утвержден».
TEST(TechReqDrawing, LongPointsGoOnUnderTheirTextInsideTheFrameClearOfTheApprovalText)
{
    sys::RegisterDrawingFont();
    const QStringList thirty = kFifteenLongPoints + kFifteenLongPoints;
    const struct {
        const char* definition;
        double width, height;
        long rows; // 100: every line above the title block
        bool approvalFirst;
        QStringList points;
        int above; // the lines written above the title block
    } cases[] = {
        {"ESKD_A3h1", 42.0, 29.7, 100, true, kFifteenLongPoints, 30},
        {"ESKD_A3h1", 42.0, 29.7, 100, false, kFifteenLongPoints, 30},
        {"ESKD_A3h1", 42.0, 29.7, 12, false, kFifteenLongPoints, 12},
        {"ESKD_A3h1", 42.0, 29.7, 0, true, kFifteenLongPoints, 0},
        {"ESKD_A4v1", 21.0, 29.7, 100, true, kFifteenLongPoints, 30},
        {"ESKD_A2h1", 59.4, 42.0, 100, true, kFifteenLongPoints, 30},
        // Sixty lines: the 38 the frame has room for above the title block, the rest left of it.
        {"ESKD_A3h1", 42.0, 29.7, 100, true, thirty, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " rows " + std::to_string(c.rows) +
                     (c.approvalFirst ? ", approval text first" : ""));
        FramedSheetWorld w(QString::fromLatin1(c.definition), c.width, c.height);
        clsVelto v = w.velto();
        const auto approval = [&] {
            v.LU_Insert(w.doc->sheets[0], QStringLiteral("АБВГ.301100.000 СБ-ЛУ"));
        };
        if (c.approvalFirst) approval();
        v.TT_Insert(c.points, c.rows, 0, 0, 0, 0);
        if (!c.approvalFirst) approval();
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();

        std::vector<const cadm::TextBox*> requirements, others;
        for (const auto& sk : w.sheet().sketches)
            for (const auto& b : sk->textBoxes)
                (sk->attributeSets.NameIsUsed(QStringLiteral("TT")) ? requirements : others)
                    .push_back(b.get());
        ASSERT_FALSE(requirements.empty());
        ASSERT_EQ(others.size(), 1u) << "the approval-sheet text";
        const QRectF approvalText = cadm::TextBoxLettering(*others[0], others[0]->text);
        int lines = 0;
        for (const cadm::TextBox* b : requirements) {
            lines += shownLines(*b);
            for (const QString& line : cadm::ShownTextLines(b->text)) {
                const QRectF r = cadm::TextBoxLettering(*b, line);
                if (r.isEmpty()) continue;
                EXPECT_LE(r.right() - b->position.x(), 18.5) << line.toStdString();
            }
            const QRectF r = cadm::TextBoxLettering(*b, b->text);
            EXPECT_TRUE(w.frame().contains(r)) << b->text.toStdString();
            for (const QLineF& l : w.lines())
                EXPECT_FALSE(crosses(l, r))
                    << b->text.toStdString() << " crosses the line " << l.x1() << "," << l.y1()
                    << " - " << l.x2() << "," << l.y2();
            EXPECT_FALSE(r.intersects(approvalText)) << b->text.toStdString();
        }
        for (const QLineF& l : w.lines())
            EXPECT_FALSE(crosses(l, approvalText)) << "the approval-sheet text";
        EXPECT_EQ(lines, 2 * c.points.size()) << "each long point goes on over a second line";

        // Read as the frame window reads it: the offsets of a block not there stay 0.
        ReadBack zero;
        zero.topRight = zero.topUp = zero.leftRight = zero.leftUp = 0;
        const ReadBack r = readBack(v, zero);
        EXPECT_EQ(r.points, c.points);
        EXPECT_EQ(r.upper, c.above);
        if (c.above < lines) EXPECT_EQ(r.left, lines - c.above);
        // Written again as read, it is the same text in the same places.
        std::vector<std::pair<QPointF, QString>> before;
        for (const cadm::TextBox* b : requirements)
            before.emplace_back(b->position, b->formattedText);
        v.TT_Insert(r.points, r.upper, r.topRight, r.topUp, r.leftRight, r.leftUp);
        std::vector<std::pair<QPointF, QString>> after;
        for (const auto& sk : w.sheet().sketches)
            if (sk->attributeSets.NameIsUsed(QStringLiteral("TT")))
                for (const auto& b : sk->textBoxes)
                    after.emplace_back(b->position, b->formattedText);
        EXPECT_EQ(after, before);
    }
}

// A text taller than the frame leaves the sheet as it was and says what does not fit; so does a
// word longer than the column, and a left block moved past the frame's top.
TEST(TechReqDrawing, RequirementsThatDoNotFitTheFrameAreSaidNotWritten)
{
    sys::RegisterDrawingFont();
    const QStringList thirty = kFifteenLongPoints + kFifteenLongPoints; // 60 lines
    const QString word = QStringLiteral("Слово") + QString(100, QChar(u'о'));
    const QString higher = QStringLiteral("Технические требования выше рамки листа: ");
    const QString corner = QStringLiteral(" заходят на основную надпись: ");
    const struct {
        const char* definition;
        double width, height;
        QStringList points;
        long rows;
        double leftRight, leftUp;
        QString said;
    } cases[] = {
        // The box of the designation in the frame's upper left corner ends what stands below
        // it: 36 lines above the title block of an A4 (which has no room left of it), 47 to
        // the left of an A3's; a left block moved clear of the box goes up to the frame's top.
        {"ESKD_A4v1", 21.0, 29.7, thirty, 100, 0, 0,
         QStringLiteral("Технические требования над основной надписью") + corner +
             QStringLiteral("строк: 60, умещается: 36.")},
        {"ESKD_A3h1", 42.0, 29.7, thirty, 5, 0, 0,
         QStringLiteral("Технические требования слева от основной надписи") + corner +
             QStringLiteral("строк: 55, умещается: 47.")},
        {"ESKD_A3h1", 42.0, 29.7, thirty + thirty, 100, 0, 0,
         QStringLiteral("Технические требования слева от основной надписи") + corner +
             QStringLiteral("строк: 82, умещается: 47.")},
        {"ESKD_A3h1", 42.0, 29.7, thirty + thirty, 100, 50, 0,
         higher + QStringLiteral("слева от основной надписи строк: 103, умещается: 50.")},
        {"ESKD_A3h1", 42.0, 29.7, kFifteenLongPoints, 0, 0, 240,
         QStringLiteral("Технические требования слева от основной надписи") + corner +
             QStringLiteral("строк: 30, умещается: 4.")},
        {"ESKD_A3h1", 42.0, 29.7, kFifteenLongPoints, 0, 50, 240,
         higher + QStringLiteral("слева от основной надписи строк: 34, умещается: 7.")},
        {"ESKD_A3h1",
         42.0,
         29.7,
         {word},
         1,
         0,
         0,
         QStringLiteral("Строка технических требований над основной надписью не умещается в "
                        "рамке листа: «") +
             word + QStringLiteral("».")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " rows " + std::to_string(c.rows));
        FramedSheetWorld w(QString::fromLatin1(c.definition), c.width, c.height);
        clsVelto v = w.velto();
        EXPECT_TRUE(v.TT_Insert({QStringLiteral("Прежний пункт.")}, 1, 0, 0, 0, 0));
        const auto before = w.sheet().sketches;
        w.doc->dirty = false;
        EXPECT_FALSE(v.TT_Insert(c.points, c.rows, 0, 0, c.leftRight, c.leftUp));
        EXPECT_EQ(
            w.messages.texts().join('|').toStdString(),
            (c.said + QStringLiteral("\r\nТехнические требования не записаны.")).toStdString());
        w.messages.clear();
        EXPECT_EQ(w.sheet().sketches, before);
        EXPECT_FALSE(w.doc->dirty);
        EXPECT_EQ(readBack(v).points, QStringList{QStringLiteral("Прежний пункт.")});
        EXPECT_EQ(velto::ctx().cadSession->Running()->windowUpdateLocks, 0);
    }
}

// An approval-sheet text written where it stood before (6.5 cm up, its second line reaching
// into the requirements' base place): the upper block stands above it, a whole number of
// millimetres up, and read back and written again it stands there again.
TEST(TechReqDrawing, TheUpperBlockStandsAboveAnApprovalTextWrittenBefore)
{
    sys::RegisterDrawingFont();
    FramedSheetWorld w(QStringLiteral("ESKD_A3h1"), 42.0, 29.7);
    clsVelto v = w.velto();
    v.LU_Insert(w.doc->sheets[0], QStringLiteral("АБВГ.301100.000 СБ-ЛУ"));
    cadm::TextBox& approval = *w.doc->sheets[0]->sketches.back()->textBoxes.front();
    approval.position.setY(6.5);
    const QRectF below = cadm::TextBoxLettering(approval, approval.text);
    ASSERT_GT(below.y() + below.height(), 7.5);

    v.TT_Insert(kFifteenLongPoints, 100, 0, 0, 0, 0);
    const cadm::TextBox* upper = nullptr;
    for (const auto& sk : w.sheet().sketches)
        if (sk->attributeSets.NameIsUsed(QStringLiteral("TT"))) upper = sk->textBoxes.front().get();
    ASSERT_TRUE(upper);
    EXPECT_FALSE(cadm::TextBoxLettering(*upper, upper->text).intersects(below));
    const double raised = (upper->position.y() - 7.5) * 10;
    EXPECT_NEAR(raised, std::round(raised), 1e-9);
    EXPECT_GT(raised, 0);

    const ReadBack r = readBack(v);
    EXPECT_EQ(r.topUp, std::round(raised));
    const double at = upper->position.y();
    v.TT_Insert(r.points, r.upper, r.topRight, r.topUp, r.leftRight, r.leftUp);
    for (const auto& sk : w.sheet().sketches)
        if (sk->attributeSets.NameIsUsed(QStringLiteral("TT")))
            EXPECT_NEAR(sk->textBoxes.front()->position.y(), at, 1e-9);
}

namespace {

// Whether two rectangles (y upwards) share a point, edges included; a rectangle of no size is
// its point or line.
bool share(const QRectF& a, const QRectF& b)
{
    const QRectF p = a.normalized(), q = b.normalized();
    return p.left() <= q.right() && q.left() <= p.right() && p.top() <= q.bottom() &&
           q.top() <= p.bottom();
}

// The lettering of every line of the requirements' boxes, each where it stands on the sheet.
std::vector<QRectF> requirementLines(const cadm::Sheet& sheet)
{
    std::vector<QRectF> out;
    for (const auto& sk : sheet.sketches) {
        if (!sk->attributeSets.NameIsUsed(QStringLiteral("TT"))) continue;
        for (const auto& box : sk->textBoxes) {
            const QStringList lines = cadm::ShownTextLines(box->text);
            const double step = cadm::TextLinesHeight(*box, 2) - cadm::TextLinesHeight(*box, 1);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                cadm::TextBox one = *box;
                one.position.ry() += double(lines.size() - 1 - i) * step;
                const QRectF r = cadm::TextBoxLettering(one, lines[i]);
                if (!r.isEmpty()) out.push_back(r);
            }
        }
    }
    return out;
}

// What a line of the requirements meets of what else the sheet shows, named for the failure.
QStringList overlaps(const cadm::Document& d, int sheetIndex)
{
    const cadm::Sheet& sheet = *d.sheets[size_t(sheetIndex)];
    QSet<const void*> requirements;
    for (const auto& sk : sheet.sketches)
        if (sk->attributeSets.NameIsUsed(QStringLiteral("TT"))) requirements.insert(sk.get());
    QStringList met;
    const std::vector<QRectF> lines = requirementLines(sheet);
    for (const cadm::SheetArea& a : cadm::SheetAreas(d, sheetIndex)) {
        if (requirements.contains(a.owner)) continue;
        for (const QRectF& l : lines) {
            const bool meets = a.line.isNull() ? share(l, a.rect) : crosses(a.line, l);
            if (meets) {
                met << QStringLiteral("%1 «%2» at (%3, %4)")
                           .arg(int(a.kind))
                           .arg(a.name)
                           .arg(l.left())
                           .arg(l.top());
                break;
            }
        }
    }
    return met;
}

// A view of a known extent (cm): its centre and size.
std::shared_ptr<cadm::DrawingView> viewOn(cadm::Sheet& s, const QString& name, QPointF centre,
                                          double width, double height)
{
    auto v = std::make_shared<cadm::DrawingView>();
    v->name = name;
    v->position = centre;
    v->width = width;
    v->height = height;
    s.drawingViews.push_back(v);
    return v;
}

} // namespace

// On the demo drawing fifteen points (33 lines) ran up to 38,6 mm below the sheet's top edge,
// over the parts list that hangs from the frame's top right corner, and a line ran over balloon
// «2»: the upper block ends below whatever stands above the title block, the rest goes to the
// left of it, and no line meets anything the sheet shows.
TEST(TechReqDrawing, OnTheDemoDrawingTheRequirementsStandClearOfThePartsListAndTheBalloons)
{
    sys::RegisterDrawingFont();
    CadWorld w;
    startDemo(w);
    clsVelto v = w.velto();
    ASSERT_TRUE(v.IsAIOpen());
    const auto drawing =
        v.AipApp()->Open(w.path(QStringLiteral("demo/Привод/АБВГ.301100.000 СБ Привод.idw")), true);
    ASSERT_TRUE(drawing && drawing->isDrawing());
    ASSERT_EQ(v.AipApp()->ActiveDocument(), drawing);
    const cadm::Sheet& sheet = *drawing->sheets[0];
    ASSERT_EQ(sheet.partsLists.size(), 1u);
    ASSERT_EQ(sheet.balloons.size(), 3u);

    EXPECT_TRUE(v.TT_Insert(kFifteenLongPoints, 100, 0, 0, 0, 0));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(overlaps(*drawing, 0), QStringList());
    // Balloon «2» at (24, 12) ends the upper block: seven lines stand under it, and the point
    // the seventh would cut goes on to the left whole.
    const ReadBack r = readBack(v);
    EXPECT_EQ(r.points, kFifteenLongPoints);
    EXPECT_EQ(r.upper, 6);
    EXPECT_EQ(r.upper + r.left, 30);
    double top = 0;
    for (const QRectF& l : requirementLines(sheet))
        top = std::max(top, l.bottom());
    EXPECT_LT(top, 22.3) << "below the parts list, which hangs down to 74 mm from the top edge";
    // The left block's lines, which rise beside the upper block, end a letter's height before it;
    // the point the upper block ends with is whole.
    std::shared_ptr<cadm::Sketch> tt;
    for (const auto& sk : sheet.sketches)
        if (sk->attributeSets.NameIsUsed(QStringLiteral("TT"))) tt = sk;
    ASSERT_TRUE(tt && tt->textBoxes.size() == 2);
    const auto& upperBox = *tt->textBoxes[0];
    const auto& leftBox = *tt->textBoxes[1];
    EXPECT_TRUE(cadm::ShownTextLines(leftBox.text).front().startsWith(QStringLiteral("   4 ")))
        << leftBox.text.toStdString();
    const QRectF upperSpan = cadm::TextBoxLettering(upperBox, upperBox.text);
    for (const QRectF& l : requirementLines(sheet))
        if (l.left() < upperSpan.left() && l.bottom() > upperSpan.top())
            EXPECT_LE(l.right(), upperSpan.left() - 0.35) << l.top();
    // For people to look at and measure, beside the test program.
    const QString artefacts = QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
    QDir().mkpath(artefacts);
    cadm::WriteSheetsPdf(*drawing, {0}, artefacts + QStringLiteral("/demo-requirements.pdf"));
}

// A view above the title block ends the upper block where its extent begins; what it leaves
// goes to the left of the title block. Where the left stands full as well, the requirements are
// not written, the message names the view by its letter, and those written before stay.
TEST(TechReqDrawing, AViewAboveTheTitleBlockEndsTheUpperBlockAndAFullSheetIsSaid)
{
    sys::RegisterDrawingFont();
    FramedSheetWorld w(QStringLiteral("ESKD_A3h1"), 42.0, 29.7);
    clsVelto v = w.velto();
    cadm::Sheet& sheet = *w.doc->sheets[0];
    // x 25 to 39 cm, y 14 to 22 cm: over the upper block's column, 6,5 cm above its base.
    viewOn(sheet, QStringLiteral("Б[Исп.=00][Лит.=О1]"), {32, 18}, 14, 8);
    ASSERT_TRUE(v.TT_Insert(kFifteenLongPoints, 100, 0, 0, 0, 0));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(overlaps(*w.doc, 0), QStringList());
    ReadBack r = readBack(v);
    EXPECT_EQ(r.points, kFifteenLongPoints);
    // Lines of 5,6 mm on a base of 75 mm stand below 140 mm: eleven, of them the ten of whole
    // points.
    EXPECT_EQ(r.upper, 10);
    EXPECT_EQ(r.upper + r.left, 30);

    // A second view over the left of the title block, up from 60 mm: of the 21 lines left of
    // the title block 8 stand below it.
    const auto before = sheet.sketches;
    viewOn(sheet, QStringLiteral("В"), {12, 15}, 16, 18);
    EXPECT_FALSE(v.TT_Insert(kFifteenLongPoints + QStringList{QStringLiteral("Новый пункт.")}, 100,
                             0, 0, 0, 0));
    ASSERT_EQ(w.messages.texts().size(), 1);
    EXPECT_EQ(w.messages.texts().front().toStdString(),
              QStringLiteral("Технические требования слева от основной надписи заходят на вид "
                             "«В»: строк: 21, умещается: 8.\r\nТехнические требования не "
                             "записаны.")
                  .toStdString());
    EXPECT_EQ(sheet.sketches, before) << "the requirements written before stay";
    r = readBack(v);
    EXPECT_EQ(r.points, kFifteenLongPoints);
}

// Whatever stands above the title block ends the upper block below it, each kind named by the
// message when the block cannot go on to the left (an A4 sheet).
TEST(TechReqDrawing, EveryKindOfObjectAboveTheTitleBlockEndsTheUpperBlock)
{
    sys::RegisterDrawingFont();
    const auto symbolDefinition = [] {
        auto def = std::make_shared<cadm::SketchDefinition>();
        def->name = QStringLiteral("Клеймо");
        def->sketch.lines.push_back({QPointF(-1, -0.5), QPointF(1, 0.5), 0.035});
        return def;
    };
    const struct {
        const char* what;
        std::function<void(cadm::Document&, cadm::Sheet&)> place;
        const char* named;
    } cases[] = {
        {"parts list",
         [](cadm::Document&, cadm::Sheet& s) {
             auto list = std::make_shared<cadm::PartsList>();
             list->position = {8, 17};
             list->columnTitles = {QStringLiteral("ITEM"), QStringLiteral("QTY")};
             list->rows.push_back({{QStringLiteral("1"), QStringLiteral("2")}, {}, {}});
             s.partsLists.push_back(list);
         },
         "список деталей"},
        {"custom table",
         [](cadm::Document&, cadm::Sheet& s) {
             s.AddCustomTable(QStringLiteral("Таблица 1"), {12, 17}, 1, {QStringLiteral("А")},
                              {QStringLiteral("1")}, {2.0});
         },
         "таблицу «Таблица 1»"},
        {"balloon",
         [](cadm::Document&, cadm::Sheet& s) {
             auto b = std::make_shared<cadm::Balloon>();
             b->position = {10, 15.5};
             b->valueSets.push_back({QStringLiteral("2"), {}, {}, 0});
             s.balloons.push_back(b);
         },
         "позицию «2»"},
        {"note",
         [](cadm::Document&, cadm::Sheet& s) {
             auto n = std::make_shared<cadm::DrawingNote>();
             n->type = cadm::kGeneralNoteObject;
             n->position = {5, 15};
             n->text = QStringLiteral("Размеры для справок");
             s.drawingNotes.push_back(n);
         },
         "надпись «Размеры для справок»"},
        {"leader line",
         [](cadm::Document&, cadm::Sheet& s) {
             auto n = std::make_shared<cadm::DrawingNote>();
             n->position = {19, 25};
             n->leaderPoint = {3, 15};
             n->text = QStringLiteral("8");
             s.drawingNotes.push_back(n);
         },
         "надпись «8»"},
        {"symbol",
         [&symbolDefinition](cadm::Document& d, cadm::Sheet& s) {
             d.sketchedSymbolDefinitions.push_back(symbolDefinition());
             auto sym = std::make_shared<cadm::SketchedSymbol>();
             sym->definitionName = QStringLiteral("Клеймо");
             sym->position = {10, 16};
             s.sketchedSymbols.push_back(sym);
         },
         "скетч-символ «Клеймо»"},
        {"dimension",
         [](cadm::Document&, cadm::Sheet& s) {
             auto dim = std::make_shared<cadm::Dimension>();
             dim->position = {10, 15.5};
             dim->text.value = QStringLiteral("125");
             s.dimensions.push_back(dim);
         },
         "размер «125»"},
        {"view label",
         [](cadm::Document&, cadm::Sheet& s) {
             auto view = viewOn(s, QStringLiteral("А[Исп.=01]"), {10, 24}, 10, 6);
             view->position = {10, 13.5}; // its label 2 cm above its centre, the view below
             view->width = view->height = 0;
             view->label.visible = true;
         },
         "вид «А»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramedSheetWorld w(QStringLiteral("ESKD_A4v1"), 21.0, 29.7);
        clsVelto v = w.velto();
        c.place(*w.doc, *w.doc->sheets[0]);
        EXPECT_FALSE(v.TT_Insert(kFifteenLongPoints, 100, 0, 0, 0, 0));
        ASSERT_EQ(w.messages.texts().size(), 1);
        EXPECT_TRUE(w.messages.texts().front().startsWith(
            QStringLiteral("Технические требования над основной надписью заходят на ") +
            QString::fromUtf8(c.named) + QStringLiteral(": строк: 30, умещается: ")))
            << w.messages.texts().front().toStdString();
        w.messages.clear();
        // Three points stand below it.
        EXPECT_TRUE(v.TT_Insert(kFifteenLongPoints.mid(0, 3), 100, 0, 0, 0, 0));
        EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
        EXPECT_EQ(overlaps(*w.doc, 0), QStringList());
    }
}

// With a view standing above the title block every requirement goes to the left of it, and the
// lines there ended 1.1 mm from the title block's left line, where the left block of two blocks
// keeps 6.5 mm: the left block keeps its clearance whatever stands above the title block, also
// when it holds every line.
TEST(TechReqDrawing, TheLeftBlockKeepsItsClearanceFromTheTitleBlockWhateverStandsAboveIt)
{
    sys::RegisterDrawingFont();
    const struct {
        const char* what;
        bool viewAbove;
        long rows;
        bool upperBlock;
    } cases[] = {{"both blocks", false, 8, true},
                 {"a view above the title block", true, 100, false},
                 {"every line to the left", false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramedSheetWorld w(QStringLiteral("ESKD_A3h1"), 42.0, 29.7);
        clsVelto v = w.velto();
        cadm::Sheet& sheet = *w.doc->sheets[0];
        // x 23,5 to 41 cm, y 7,5 to 28,5 cm: over the whole column above the title block.
        if (c.viewAbove) viewOn(sheet, QStringLiteral("Б"), {32.25, 18}, 17.5, 21);
        ASSERT_TRUE(v.TT_Insert(kFifteenLongPoints, c.rows, 0, 0, 0, 0));
        EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join('|').toStdString();
        EXPECT_EQ(overlaps(*w.doc, 0), QStringList());
        const ReadBack r = readBack(v);
        EXPECT_EQ(r.points, kFifteenLongPoints);
        EXPECT_EQ(r.upper > 0, c.upperBlock) << r.upper;
        // The title block's left line stands 19 cm from the sheet's right edge.
        const double titleBlockLeft = sheet.width - 19.0;
        double right = 0;
        for (const QRectF& l : requirementLines(sheet))
            if (l.left() < titleBlockLeft) right = std::max(right, l.right());
        ASSERT_GT(right, 0);
        EXPECT_GE(titleBlockLeft - right, 0.6) << "the left block's lines end at " << right;
        // For people to look at and measure, beside the test program.
        const QString artefacts =
            QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
        QDir().mkpath(artefacts);
        cadm::WriteSheetsPdf(*w.doc, {0},
                             artefacts + QStringLiteral("/left-block-") +
                                 QString::fromLatin1(c.what).replace(QLatin1Char(' '), u'-') +
                                 QStringLiteral(".pdf"));
    }
}

// A point of 60 000 letters that did not fit made a message box of 91 730 bytes: a message quotes
// a point, a line or the name of what the requirements run into up to 200 characters, then «…».
TEST(TechReqDrawing, AMessageQuotesALongTextOnlyInPart)
{
    sys::RegisterDrawingFont();
    const QString word = QStringLiteral("Слово") + QString(60000, QChar(u'о'));
    const QString quoted = velto::QuotedText(word);
    ASSERT_EQ(quoted, word.left(velto::kQuotedTextLength) + QChar(0x2026));
    const struct {
        const char* what;
        const char* definition;
        double width;
        QStringList points;
        bool noteAbove;
        int questions; // the asterisk questions, answered No
    } cases[] = {
        {"a point", "ESKD_A3h1", 42.0, {word}, false, 0},
        {"a point marked for dimensions there are none of",
         "ESKD_A3h1",
         42.0,
         {QStringLiteral("*Размеры для справок ") + word},
         false,
         1},
        {"the note it runs into", "ESKD_A4v1", 21.0, kFifteenLongPoints, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramedSheetWorld w(QString::fromLatin1(c.definition), c.width, 29.7);
        if (c.noteAbove) {
            auto n = std::make_shared<cadm::DrawingNote>();
            n->type = cadm::kGeneralNoteObject;
            n->position = {5, 15};
            n->text = word;
            w.doc->sheets[0]->drawingNotes.push_back(n);
        }
        clsVelto v = w.velto();
        for (int i = 0; i < c.questions; ++i)
            w.messages.answer(wid::mb::ResNo);
        EXPECT_FALSE(v.TT_Insert(c.points, 100, 0, 0, 0, 0));
        ASSERT_EQ(w.messages.texts().size(), c.questions + 1);
        // Each message quotes the text, cut.
        for (const QString& m : w.messages.texts()) {
            EXPECT_LT(m.size(), 1000) << m.left(300).toStdString();
            EXPECT_TRUE(m.contains(QString(100, QChar(u'о')) + QChar(0x2026)))
                << m.left(300).toStdString();
        }
    }
}
