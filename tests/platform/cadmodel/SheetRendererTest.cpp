// Sheet rendering at true scale: lines, texts by their justification and rotation, pictures,
// symbols moved to their place, and the PDF pages of their sheets' sizes.

#include "platform/cadmodel/SheetRenderer.h"

#include "InkProbe.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<cadm::Document> smallDrawing()
{
    auto d = cadm::Document::create(cadm::kDrawingDocumentObject);
    auto s = std::make_shared<cadm::Sheet>();
    s->width = 10;
    s->height = 5;
    auto sk = std::make_shared<cadm::Sketch>();
    sk->lines.push_back({QPointF(1, 1), QPointF(9, 1), 0.05});
    d->sheets.push_back(s);
    s->sketches.push_back(sk);
    return d;
}

} // namespace

TEST(SheetRenderer, LinesTextsPicturesAndSymbolsWhereTheSheetSaysAtTrueScale)
{
    auto d = smallDrawing();
    auto& sheet = *d->sheets[0];
    // A free text hanging from its upper-left anchor at (2, 4).
    auto t = std::make_shared<cadm::TextBox>();
    t->text = QStringLiteral("ТЕКСТ");
    t->position = QPointF(2, 4);
    t->fontSize = 0.5;
    sheet.sketches[0]->textBoxes.push_back(t);
    // A red picture 1 × 1 cm with its lower-left corner at (7, 2).
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    auto pic = std::make_shared<cadm::Picture>();
    QBuffer b(&pic->png);
    b.open(QIODevice::WriteOnly);
    red.save(&b, "PNG");
    pic->position = QPointF(7, 2);
    pic->width = pic->height = 1;
    sheet.sketches[0]->pictures.push_back(pic);
    // A symbol whose definition draws a vertical line at x = 0, placed at x = 5.
    auto def = std::make_shared<cadm::SketchDefinition>();
    def->name = QStringLiteral("Знак");
    def->sketch.lines.push_back({QPointF(0, 2), QPointF(0, 4), 0.05});
    d->sketchedSymbolDefinitions.push_back(def);
    auto sym = std::make_shared<cadm::SketchedSymbol>();
    sym->definitionName = def->name;
    sym->position = QPointF(5, 0);
    sheet.sketchedSymbols.push_back(sym);

    cadm::RenderOptions o;
    o.dotsPerMm = 10; // 100 pixels a centimetre
    const QImage img = cadm::RenderSheetImage(*d, 0, o);
    ASSERT_EQ(img.size(), QSize(1000, 500));
    EXPECT_GT(inkIn(img, QRect(100, 398, 800, 4)), 3000); // the line at y = 1 cm
    EXPECT_EQ(inkIn(img, QRect(100, 300, 380, 80)), 0);   // nothing between line and text
    EXPECT_GT(inkIn(img, QRect(200, 100, 200, 60)), 200); // the text right below its anchor
    EXPECT_EQ(inkIn(img, QRect(0, 0, 190, 380)), 0);      // nothing left of the text
    const QRgb c = img.pixel(750, 250);
    EXPECT_GT(qRed(c), 200);
    EXPECT_LT(qGreen(c), 60);
    EXPECT_GT(inkIn(img, QRect(497, 110, 6, 180)), 600); // the symbol's line at x = 5 cm
}

TEST(SheetRenderer, RotatedAndFittedTextsAndShownLines)
{
    EXPECT_EQ(cadm::ShownTextLines(QStringLiteral("Утвержден\r\nАБВГ")),
              (QStringList{"Утвержден", "АБВГ"}));
    EXPECT_EQ(cadm::ShownTextLines(
                  QStringLiteral("<StyleOverride Underline='True'>А<Br/>Б</StyleOverride>")),
              (QStringList{"А", "Б"}));

    auto d = smallDrawing();
    auto t = std::make_shared<cadm::TextBox>();
    t->text = QStringLiteral("ОЧЕНЬ ДЛИННАЯ НАДПИСЬ В УЗКОЙ ГРАФЕ");
    t->position = QPointF(5, 3); // centre of a fitted box 2 × 0.5 cm, turned upright
    t->width = 2;
    t->height = 0.5;
    t->rotation = M_PI / 2;
    t->horizontalJustification = cadm::kAlignTextCenter;
    t->verticalJustification = cadm::kAlignTextMiddle;
    d->sheets[0]->sketches[0]->textBoxes.push_back(t);
    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    const QImage img = cadm::RenderSheetImage(*d, 0, o);
    // Turned by 90°, narrowed to its 2 cm: all ink within x 4.75..5.25, y 1..3 cm from the top.
    EXPECT_GT(inkIn(img, QRect(470, 95, 60, 210)), 300);
    EXPECT_EQ(inkIn(img, QRect(0, 0, 1000, 90)), 0);
    EXPECT_EQ(inkIn(img, QRect(0, 310, 1000, 80)), 0);
    EXPECT_EQ(inkIn(img, QRect(540, 0, 460, 390)), 0);
}

TEST(SheetRenderer, PdfPagesOfTheirSheetsAndMissingSheets)
{
    auto d = smallDrawing();
    auto big = std::make_shared<cadm::Sheet>(*d->sheets[0]);
    big->width = 42;
    big->height = 29.7;
    d->sheets.push_back(big);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
    cadm::WriteSheetsPdf(*d, {}, pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Media boxes in points: 10 × 5 cm and 42 × 29.7 cm.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 28")) << bytes.left(2000).toStdString();
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 119")) << bytes.left(2000).toStdString();

    EXPECT_THROW(cadm::WriteSheetsPdf(*d, {3}, pdf), rt::Error);
    EXPECT_THROW(cadm::WriteSheetPng(*d, -1, dir.filePath(QStringLiteral("x.png"))), rt::Error);
    EXPECT_THROW(cadm::WriteSheetPng(*d, 0, dir.filePath(QStringLiteral("нет/x.png"))), rt::Error);
}

// Every file written beside a document replaced a link in its place by writing the link's
// target, and a dangling link created the file it named: the link itself is replaced by the
// file, its target left as it was, and a file kept in place keeps its permissions.
TEST(SheetRenderer, PdfPngAndDocumentReplaceALinkInTheirPlaceNeverItsTarget)
{
    const auto d = smallDrawing();
    const struct {
        const char* name;
        std::function<void(const QString&)> write;
    } writers[] = {
        {"d.pdf", [&](const QString& p) { cadm::WriteSheetsPdf(*d, {}, p); }},
        {"d.png", [&](const QString& p) { cadm::WriteSheetPng(*d, 0, p); }},
        {"d.idw", [&](const QString& p) { cadm::writeDocument(*d, p); }},
    };
    for (const auto& w : writers) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (dangling ? " dangling" : " to a file"));
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("other.txt"));
            const QString path = dir.filePath(QLatin1String(w.name));
            if (!dangling) testing_support::writeFile(target, "not ours");
            ASSERT_TRUE(QFile::link(target, path));
            ASSERT_NO_THROW(w.write(path));
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_GT(QFileInfo(path).size(), 0);
            if (dangling)
                EXPECT_FALSE(QFileInfo::exists(target));
            else
                EXPECT_EQ(testing_support::readFile(target), QByteArray("not ours"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                      dangling ? 1 : 2)
                << "no temporary file stays behind";
        }
    }
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("d.pdf"));
    testing_support::writeFile(kept, "old");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(kept, perms));
    cadm::WriteSheetsPdf(*d, {}, kept);
    EXPECT_EQ(QFile::permissions(kept) & QFileDevice::Permissions(0x7077),
              perms); // not the user bits
}

TEST(SheetRenderer, TablesHangFromTheirCornerBalloonsAndNotesStandWhereTheyAre)
{
    auto d = smallDrawing();
    auto& sheet = *d->sheets[0];
    sheet.sketches.clear();
    // A custom table of one 2 cm column, title shown: title, header and one row of 0.8 cm
    // hang from (1, 4.5) down to y = 2.1.
    sheet.AddCustomTable(QStringLiteral("Т"), {1, 4.5}, 1, {QStringLiteral("А")},
                         {QStringLiteral("1")}, {2.0});
    // A balloon of radius 0.5 cm around (6, 3.5); a leader note at (8, 1) leading to (9, 3).
    auto balloon = std::make_shared<cadm::Balloon>();
    balloon->position = {6, 3.5};
    balloon->valueSets.push_back({QStringLiteral("7"), {}, {}, 0});
    sheet.balloons.push_back(balloon);
    auto note = std::make_shared<cadm::DrawingNote>();
    note->position = {8, 1};
    note->leaderPoint = {9, 3};
    note->text = QStringLiteral("5");
    sheet.drawingNotes.push_back(note);

    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    const QImage img = cadm::RenderSheetImage(*d, 0, o);
    EXPECT_GT(inkIn(img, QRect(98, 48, 4, 242)), 600);   // the table's left edge, x = 1 cm
    EXPECT_GT(inkIn(img, QRect(298, 48, 4, 242)), 600);  // its right edge, 2 cm further
    EXPECT_GT(inkIn(img, QRect(100, 286, 200, 6)), 300); // its bottom at y = 2.1 cm
    EXPECT_EQ(inkIn(img, QRect(100, 300, 200, 190)), 0); // nothing below it
    EXPECT_EQ(inkIn(img, QRect(305, 40, 240, 440)), 0);  // nor between it and the balloon
    EXPECT_GT(inkIn(img, QRect(548, 140, 4, 20)), 10);   // the circle's left side, x = 5.5 cm
    EXPECT_GT(inkIn(img, QRect(580, 125, 40, 50)), 20);  // the number inside it
    EXPECT_GT(inkIn(img, QRect(870, 240, 20, 20)), 10);  // the leader line at x = 8.8 cm
    EXPECT_GT(inkIn(img, QRect(800, 340, 60, 60)), 20);  // the note's text on (8, 1)
}

// A balloon of a part with a permitted substitute shows «2 или 3»: its circle grows round the
// text, clear of it on either side (the circle kept the size of one number and ran through
// the text).
TEST(SheetRenderer, ABalloonGrowsRoundItsText)
{
    auto d = smallDrawing();
    auto& sheet = *d->sheets[0];
    sheet.sketches.clear();
    auto balloon = std::make_shared<cadm::Balloon>();
    balloon->position = {5, 2.5};
    balloon->valueSets.push_back({QStringLiteral("2"), QStringLiteral("2 или 3"), {}, 0});
    sheet.balloons.push_back(balloon);
    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    const QImage img = cadm::RenderSheetImage(*d, 0, o);
    // Along the middle row from the left and from the right: the circle's side, a blank run,
    // then the text.
    const int row = 250;
    const auto dark = [&img, row](int x) { return qGray(img.pixel(x, row)) < 128; };
    const auto inside = [&img](int x) { return x >= 0 && x < img.width(); };
    const auto gapFrom = [&](int from, int step) {
        int x = from;
        while (inside(x) && !dark(x))
            x += step;
        while (inside(x) && dark(x))
            x += step;
        const int start = x;
        while (inside(x) && !dark(x))
            x += step;
        return inside(x) ? std::abs(x - start) : 0;
    };
    EXPECT_GE(gapFrom(0, 1), 15) << "1.5 mm between the circle and the text on its left";
    EXPECT_GE(gapFrom(img.width() - 1, -1), 15) << "and on its right";
}

// A placed symbol shows its own texts in the prompted boxes of its definition; the fixed boxes
// show the definition's text.
TEST(SheetRenderer, SymbolsShowTheirOwnPromptedTexts)
{
    cadm::SketchDefinition def;
    auto fixed = std::make_shared<cadm::TextBox>();
    fixed->text = fixed->formattedText = QStringLiteral("Ra");
    auto first = std::make_shared<cadm::TextBox>();
    first->text = QStringLiteral("ШЕРОХ");
    first->formattedText = QStringLiteral("<Prompt>ШЕРОХ</Prompt>");
    auto second = std::make_shared<cadm::TextBox>();
    second->text = QStringLiteral("БАЗА");
    second->formattedText = QStringLiteral("<Prompt>БАЗА</Prompt>");
    def.sketch.textBoxes = {first, fixed, second};
    cadm::SketchedSymbol sym;
    sym.promptStrings = QStringList{QStringLiteral("3,2")};
    EXPECT_EQ(cadm::SketchedSymbolResultText(def, sym, *first), QStringLiteral("3,2"));
    EXPECT_EQ(cadm::SketchedSymbolResultText(def, sym, *fixed), QStringLiteral("Ra"));
    EXPECT_EQ(cadm::SketchedSymbolResultText(def, sym, *second), QString()); // list too short
    sym.promptStrings << QStringLiteral("А");
    EXPECT_EQ(cadm::SketchedSymbolResultText(def, sym, *second), QStringLiteral("А"));

    // On paper: a symbol without prompt strings shows no text; with them its text.
    auto d = smallDrawing();
    auto symDef = std::make_shared<cadm::SketchDefinition>();
    symDef->name = QStringLiteral("Знак");
    auto prompted = std::make_shared<cadm::TextBox>();
    prompted->text = QStringLiteral("ТЕКСТ");
    prompted->formattedText = QStringLiteral("<Prompt>ТЕКСТ</Prompt>");
    prompted->position = QPointF(0, 4);
    prompted->fontSize = 0.5;
    symDef->sketch.textBoxes.push_back(prompted);
    d->sketchedSymbolDefinitions.push_back(symDef);
    auto placed = std::make_shared<cadm::SketchedSymbol>();
    placed->definitionName = symDef->name;
    placed->position = QPointF(2, 0);
    d->sheets[0]->sketchedSymbols.push_back(placed);
    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    EXPECT_EQ(inkIn(cadm::RenderSheetImage(*d, 0, o), QRect(150, 80, 500, 150)), 0);
    placed->promptStrings = QStringList{QStringLiteral("ЖЖЖЖ")};
    EXPECT_GT(inkIn(cadm::RenderSheetImage(*d, 0, o), QRect(200, 100, 200, 60)), 200);
}

// Lines of a box with multiple spacing stand that many times further apart; a dimension shows
// its text centred on its position.
TEST(SheetRenderer, LineSpacingAndDimensionTexts)
{
    auto d = smallDrawing();
    auto t = std::make_shared<cadm::TextBox>();
    t->text = QStringLiteral("ЖЖЖ\r\nЖЖЖ");
    t->position = QPointF(1, 4.5);
    t->fontSize = 0.5;
    d->sheets[0]->sketches[0]->textBoxes.push_back(t);
    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    // The lowest row of ink below the anchor, in pixels from the top.
    auto lowestInk = [&] {
        const QImage img = cadm::RenderSheetImage(*d, 0, o);
        for (int y = 380; y >= 50; --y)
            if (inkIn(img, QRect(100, y, 300, 1)) > 0) return y;
        return -1;
    };
    const int single = lowestInk();
    t->lineSpacingType = cadm::kMultipleLineSpacing;
    t->lineSpacing = 2;
    const int twice = lowestInk();
    // One line pitch is 0.5 × 1.6 cm = 80 px; doubled, the second line stands 80 px lower.
    EXPECT_NEAR(twice - single, 80, 4);
    t->lineSpacingType = cadm::kSingleLineSpacing;
    EXPECT_EQ(lowestInk(), single); // the spacing counts only for the multiple kind

    auto dim = std::make_shared<cadm::Dimension>();
    dim->position = QPointF(7, 3);
    dim->text.value = QStringLiteral("25");
    dim->text.formattedText = QStringLiteral("<DimensionValue/>*");
    d->sheets[0]->dimensions.push_back(dim);
    const QImage img = cadm::RenderSheetImage(*d, 0, o);
    EXPECT_GT(inkIn(img, QRect(650, 180, 100, 40)), 30);
    EXPECT_EQ(inkIn(img, QRect(500, 100, 150, 150)), 0);
    EXPECT_EQ(inkIn(img, QRect(760, 100, 200, 150)), 0);
}

// A line's advance is how far it runs on paper, blanks counted, in proportion to the box's text
// height; the height of a box's lines is that of its lettering.
TEST(SheetRenderer, ALineRunsOnPaperAsFarAsItsAdvanceSays)
{
    auto d = smallDrawing();
    auto t = std::make_shared<cadm::TextBox>();
    t->text = QStringLiteral("   ЖЖЖЖ ЖЖЖЖ ЖЖЖЖ");
    t->position = QPointF(1, 3);
    t->horizontalJustification = cadm::kAlignTextLeft;
    t->verticalJustification = cadm::kAlignTextLower;
    d->sheets[0]->sketches[0]->textBoxes.push_back(t);
    const double advance = cadm::TextLineAdvance(*t, t->text);
    ASSERT_GT(advance, 1.0);
    ASSERT_LT(advance, 8.5);
    EXPECT_NEAR(cadm::TextLineAdvance(*t, QStringLiteral("   ")),
                3 * cadm::TextLineAdvance(*t, QStringLiteral(" ")), 1e-9);
    cadm::TextBox twice = *t;
    twice.fontSize *= 2;
    EXPECT_NEAR(cadm::TextLineAdvance(twice, t->text), 2 * advance, 1e-9);

    cadm::RenderOptions o;
    o.dotsPerMm = 20; // 200 px a centimetre
    const QImage img = cadm::RenderSheetImage(*d, 0, o);
    int right = -1, left = -1;
    for (int x = 0; x < img.width(); ++x)
        if (inkIn(img, QRect(x, 200, 1, 180)) > 0) {
            if (left < 0) left = x;
            right = x;
        }
    const double end = (t->position.x() + advance) * 200;
    EXPECT_LE(right, end + 2);
    EXPECT_GE(right, end - 0.1 * 200) << "within a millimetre of where the advance ends";
    EXPECT_GT(left, (t->position.x() + cadm::TextLineAdvance(*t, QStringLiteral("   "))) * 200 - 2);

    t->text = QStringLiteral("А\r\nБ\r\nВ");
    t->lineSpacingType = cadm::kMultipleLineSpacing;
    t->lineSpacing = 1.5;
    EXPECT_NEAR(cadm::TextLinesHeight(*t, 3), cadm::TextBoxLettering(*t, t->text).height(), 1e-6);
    EXPECT_NEAR(cadm::TextLinesHeight(*t, 1), 0.35 * 1.6, 1e-9);
    EXPECT_EQ(cadm::TextLinesHeight(*t, 0), 0);
}

// A shown view label stands centred 2 cm above its view's position with the view's name; a
// hidden one is not drawn.
TEST(SheetRenderer, ShownViewLabelsStandAboveTheirView)
{
    auto d = smallDrawing();
    d->sheets[0]->sketches.clear();
    auto v = std::make_shared<cadm::DrawingView>();
    v->name = QStringLiteral("ЖЖ");
    v->position = QPointF(5, 1);
    d->sheets[0]->drawingViews.push_back(v);
    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    EXPECT_EQ(inkIn(cadm::RenderSheetImage(*d, 0, o), QRect(0, 0, 1000, 500)), 0);
    v->label.visible = true;
    const QImage img = cadm::RenderSheetImage(*d, 0, o);
    // The text stands on a line 3 cm from the bottom (200 px from the top), centred on
    // x = 500 px.
    EXPECT_GT(inkIn(img, QRect(440, 150, 120, 50)), 30);
    EXPECT_EQ(inkIn(img, QRect(0, 0, 1000, 90)), 0);
    EXPECT_EQ(inkIn(img, QRect(0, 210, 1000, 290)), 0);
    EXPECT_EQ(inkIn(img, QRect(0, 0, 400, 500)), 0);
}

TEST(SheetRenderer, PlacedSymbolsAreDrawnScaledAndTurnedAboutTheirPosition)
{
    auto d = smallDrawing();
    d->sheets[0]->sketches.clear();
    auto def = std::make_shared<cadm::SketchDefinition>();
    def->name = QStringLiteral("Метка");
    def->sketch.lines.push_back({QPointF(0, 0), QPointF(1, 0), 0.05});
    d->sketchedSymbolDefinitions.push_back(def);
    auto y = std::make_shared<cadm::SketchedSymbol>();
    y->definitionName = def->name;
    y->position = QPointF(2, 2.5);
    d->sheets[0]->sketchedSymbols.push_back(y);
    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    // At scale 1 the line runs from x = 2 to 3 cm; at scale 2 to 4 cm; turned a quarter it
    // runs up from the position instead.
    EXPECT_EQ(inkIn(cadm::RenderSheetImage(*d, 0, o), QRect(320, 0, 680, 500)), 0);
    y->scale = 2;
    const QImage scaled = cadm::RenderSheetImage(*d, 0, o);
    EXPECT_GT(inkIn(scaled, QRect(320, 240, 70, 20)), 50);
    EXPECT_EQ(inkIn(scaled, QRect(420, 0, 580, 500)), 0);
    y->rotation = M_PI / 2;
    const QImage turned = cadm::RenderSheetImage(*d, 0, o);
    EXPECT_EQ(inkIn(turned, QRect(220, 0, 780, 500)), 0);
    EXPECT_GT(inkIn(turned, QRect(190, 60, 20, 160)), 50); // y from 2.5 to 4.5 cm
}

namespace {

// The rectangle of the ink of an image (pixels darker than light grey); empty without ink.
QRect inkBox(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Where a sheet's objects stand, as those who place something on the sheet ask for it: each
// object drawn alone leaves its ink inside its area and reaches the area's edges, a view's
// model counts by its extent (or its centre), a leader note's line is a part of its own.
TEST(SheetRenderer, TheAreasOfASheetsObjectsAreWhereTheirInkIs)
{
    using Kind = cadm::SheetArea::Kind;
    constexpr double kDotsPerMm = 10;
    const auto onlyThis = [](const std::function<void(cadm::Sheet&)>& place) {
        auto d = smallDrawing();
        d->sheets[0]->sketches.clear();
        place(*d->sheets[0]);
        return d;
    };
    const struct {
        const char* what;
        Kind kind;
        std::function<void(cadm::Sheet&)> place;
    } cases[] = {
        {"parts list", Kind::PartsList,
         [](cadm::Sheet& s) {
             auto list = std::make_shared<cadm::PartsList>();
             list->position = {1, 4.5};
             list->columnTitles = {QStringLiteral("ITEM"), QStringLiteral("QTY")};
             list->rows.push_back({{QStringLiteral("1"), QStringLiteral("2")}, {}, {}});
             s.partsLists.push_back(list);
         }},
        {"custom table", Kind::Table,
         [](cadm::Sheet& s) {
             s.AddCustomTable(QStringLiteral("Т"), {2, 4}, 2, {QStringLiteral("А")},
                              {QStringLiteral("1"), QStringLiteral("22")}, {2.0});
         }},
        {"balloon", Kind::Balloon,
         [](cadm::Sheet& s) {
             auto b = std::make_shared<cadm::Balloon>();
             b->position = {6, 2.5};
             b->valueSets.push_back({QStringLiteral("2 или 3"), {}, {}, 0});
             s.balloons.push_back(b);
         }},
        {"dimension", Kind::Dimension,
         [](cadm::Sheet& s) {
             auto dim = std::make_shared<cadm::Dimension>();
             dim->position = {5, 2};
             dim->text.value = QStringLiteral("125");
             s.dimensions.push_back(dim);
         }},
    };
    for (const auto& c : cases) {
        const auto d = onlyThis(c.place);
        const std::vector<cadm::SheetArea> areas = cadm::SheetAreas(*d, 0);
        ASSERT_EQ(areas.size(), 1u) << c.what;
        EXPECT_EQ(areas[0].kind, c.kind) << c.what;
        cadm::RenderOptions o;
        o.dotsPerMm = kDotsPerMm;
        const QImage img = cadm::RenderSheetImage(*d, 0, o);
        const QRect ink = inkBox(img);
        ASSERT_FALSE(ink.isEmpty()) << c.what;
        // The area in pixels (y downwards from the sheet's top).
        const QRectF& a = areas[0].rect;
        const double px = kDotsPerMm * 10;
        const QRectF area(a.left() * px, (d->sheets[0]->height - a.bottom()) * px, a.width() * px,
                          a.height() * px);
        constexpr double kSlack = 3; // a line's width and the font's rounding, pixels
        EXPECT_GE(ink.left(), area.left() - kSlack) << c.what;
        EXPECT_LE(ink.right(), area.right() + kSlack) << c.what;
        EXPECT_GE(ink.top(), area.top() - kSlack) << c.what;
        EXPECT_LE(ink.bottom(), area.bottom() + kSlack) << c.what;
        // A text's lettering slot is taller than its letters and its advance wider than their
        // ink by the letters' side bearings: a box, not the ink, bounds it.
        const bool text = c.kind == Kind::Dimension;
        const double tight = text ? 0.45 * area.height() : kSlack;
        const double side = text ? 8 : kSlack;
        EXPECT_LE(ink.left(), area.left() + side) << c.what;
        EXPECT_GE(ink.right(), area.right() - side) << c.what;
        EXPECT_LE(ink.top(), area.top() + tight) << c.what;
        EXPECT_GE(ink.bottom(), area.bottom() - tight) << c.what;
    }

    // A view: its model by its extent, or by its centre; a shown label above it; its sketches
    // in parts. A leader note: its line and its text.
    const auto d = onlyThis([](cadm::Sheet& s) {
        auto known = std::make_shared<cadm::DrawingView>();
        known->name = QStringLiteral("А[Исп.=00]");
        known->position = {3, 2};
        known->width = 4;
        known->height = 2;
        known->label.visible = true;
        s.drawingViews.push_back(known);
        auto unknown = std::make_shared<cadm::DrawingView>();
        unknown->name = QStringLiteral("Б");
        unknown->position = {8, 3};
        s.drawingViews.push_back(unknown);
        auto note = std::make_shared<cadm::DrawingNote>();
        note->position = {8, 1};
        note->leaderPoint = {9, 3};
        note->text = QStringLiteral("5");
        s.drawingNotes.push_back(note);
    });
    const std::vector<cadm::SheetArea> areas = cadm::SheetAreas(*d, 0);
    ASSERT_EQ(areas.size(), 5u);
    EXPECT_EQ(areas[0].kind, Kind::View);
    EXPECT_EQ(areas[0].rect, QRectF(1, 1, 4, 2));
    EXPECT_EQ(areas[0].name, QStringLiteral("А[Исп.=00]"));
    EXPECT_EQ(areas[1].kind, Kind::ViewLabel);
    EXPECT_NEAR(areas[1].rect.bottom() - areas[1].rect.height(), 4.0, 1e-9)
        << "the label stands 2 cm above the view's centre";
    EXPECT_EQ(areas[2].kind, Kind::View);
    EXPECT_EQ(areas[2].rect, QRectF(8, 3, 0, 0));
    EXPECT_EQ(areas[3].kind, Kind::Note);
    EXPECT_EQ(areas[3].line, QLineF(QPointF(8, 1), QPointF(9, 3)));
    EXPECT_EQ(areas[4].kind, Kind::Note);
    EXPECT_TRUE(areas[4].line.isNull());
    EXPECT_GE(areas[4].rect.left(), 8);
    EXPECT_NEAR(areas[4].rect.top(), 1, 1e-9) << "the note's text stands on its position";
}
