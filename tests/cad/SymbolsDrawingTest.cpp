// The program folder's symbols drawing: its five definitions with their prompted boxes, drawn
// inside a few centimetres of their point.

#include "platform/cadmodel/DocumentFile.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/system/Fonts.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(SymbolsDrawing, TheProgramFolderHoldsTheFiveMarksWithPromptedBoxes)
{
    // The macro is a string literal joined to the file name at compile time, so the real drawing
    // from the program folder is read, not one built here.
    const auto doc = cadm::readDocument(QStringLiteral(VELTO_PROGRAM_DIR "/SSS.idw"));
    ASSERT_TRUE(doc && doc->isDrawing());
    ASSERT_EQ(doc->sheets.size(), 1u);
    const struct {
        const char* name;
        QStringList prompts;
    } expected[] = {
        {"Клеймо Восток", {QStringLiteral("Номер клейма")}},
        {"Клей По контуру", {QStringLiteral("Марка клея")}},
        {"Пайка", {QStringLiteral("Припой")}},
        {"Маркировка", {QStringLiteral("Текст маркировки")}},
        {"Утверждаю",
         {QStringLiteral("Должность"), QStringLiteral("Организация"), QStringLiteral("Подпись"),
          QStringLiteral("Фамилия И.О."), QStringLiteral("Дата")}},
    };
    // The loop below pairs definitions with expectations by position, so the count must match
    // before indexing, and the order in the drawing matters too.
    ASSERT_EQ(doc->sketchedSymbolDefinitions.size(), std::size(expected));
    sys::RegisterDrawingFont();
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& def = doc->sketchedSymbolDefinitions[i];
        EXPECT_EQ(def->name, QString::fromUtf8(expected[i].name));
        QStringList prompts;
        for (const auto& t : def->promptedTextBoxes())
            prompts << t->text;
        EXPECT_EQ(prompts, expected[i].prompts) << expected[i].name;

        // Placed in the middle of a small sheet with a value in each box, the symbol shows
        // ink near its point and nothing far from it.
        auto d = cadm::Document::create(cadm::kDrawingDocumentObject);
        auto sheet = d->AddSheet();
        sheet->width = 20;
        sheet->height = 20;
        // The definition is copied into a fresh drawing, so the ink counted below comes from this
        // one symbol and not from the sheet of the source file.
        auto copy = doc->CopySketchedSymbolDefinitionTo(def->name, *d, false);
        QStringList values;
        for (qsizetype k = 0; k < prompts.size(); ++k)
            values << QStringLiteral("12");
        sheet->AddSketchedSymbol(copy, QPointF(10, 10), true, 0, 1, values);
        cadm::RenderOptions o;
        // Sheet sizes are in centimetres: 20 cm at 4 dots per mm gives 20 * 10 * 4 = 800 pixels a
        // side, which puts the symbol's point at pixel (400, 400).
        o.dotsPerMm = 4;
        const QImage img = cadm::RenderSheetImage(*d, 0, o);
        int near = 0, far = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Pixels of grey level 160 or lighter count as paper, so faint antialiased edges
                // are ignored.
                if (qGray(img.pixel(x, y)) >= 160) continue;
                // The allowed box reaches 260 / 4 = 65 mm to either side of the point and 200 / 4
                // = 50 mm up and down. A dark pixel outside it fails the test, so a definition
                // drawn off its origin is caught.
                const bool inside = std::abs(x - 400) < 260 && std::abs(y - 400) < 200;
                (inside ? near : far) += 1;
            }
        EXPECT_GT(near, 100) << expected[i].name;
        EXPECT_EQ(far, 0) << expected[i].name;
    }
}
