// Hostile drawings: small files that would grow without bound when read or shown (placeholders
// repeated behind a long value, tables of many columns stored as short rows), fields of a later
// format version in an earlier file, damaged points and cells, and a model reference pointed
// at a file that is no model. Each file is read, written back and painted as PNG and PDF within
// a few seconds and a bounded memory (in a child process held to both), or refused by name.

#include "platform/cadmodel/DocumentFile.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"

#include "support/TestSupport.h"
#include "support/TimeLimit.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

QString hostileRefusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        return e.description();
    }
    return QString();
}

QByteArray drawingOf(const QByteArray& sheetFields, int version = 5)
{
    return R"({"format":"velto-cad-document","version":)" + QByteArray::number(version) +
           R"(,"type":"drawing","sheets":[{"name":"Лист:1","width":42,"height":29.7,)" +
           sheetFields + "}]}";
}

QByteArray repeated(const QByteArray& piece, int times, const QByteArray& separator = {})
{
    QByteArray out;
    out.reserve((piece.size() + separator.size()) * times);
    for (int i = 0; i < times; ++i) {
        if (i > 0) out += separator;
        out += piece;
    }
    return out;
}

// Everything a drawing goes through in the program that does not need the program: read,
// written back and read again, every sheet painted as PNG and written as PDF.
bool readWrittenAndPainted(const QString& file, const QString& folder)
{
    auto d = readDocument(file);
    const QString again = folder + QStringLiteral("/Снова.idw");
    writeDocument(*d, again);
    d = readDocument(again);
    RenderOptions o;
    o.dotsPerMm = 2;
    o.pdfResolution = 300;
    WriteSheetPng(*d, 0, folder + QStringLiteral("/Лист.png"), o);
    WriteSheetsPdf(*d, {}, folder + QStringLiteral("/Лист.pdf"), o);
    return true;
}

} // namespace

// A placeholder repeated 100,000 times behind a 100 KB value (a dimension's value, a view's
// name) would show a text of 10^10 characters: the shown text stops at its bound with the cut
// mark, and the drawing reads, writes and paints within 5 s and 1 GB.
TEST(HostileDrawing, RepeatedPlaceholdersShowABoundedText)
{
    QTemporaryDir dir;
    const QByteArray value = repeated("7", 100000);
    const struct {
        const char* what;
        QByteArray fields;
    } cases[] = {
        {"dimension", R"("dimensions":[{"type":117454848,"position":[20,15],"value":")" + value +
                          R"(","formattedText":")" + repeated("<DimensionValue/>", 100000) +
                          "\"}]"},
        {"view label", R"("views":[{"name":")" + value +
                           R"(","position":[20,15],"label":{"visible":true,"formattedText":")" +
                           repeated("<DrawingViewName/>", 100000) + "\"}}]"},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("Чертеж.idw"));
        testing_support::writeFile(file, drawingOf(c.fields));
        const auto run = testing_support::RunWithin(5, 1024, [&] {
            const auto d = readDocument(file);
            const Sheet& s = *d->sheets.at(0);
            const QString shown = s.dimensions.empty() ? s.drawingViews.at(0)->LabelText()
                                                       : s.dimensions[0]->text.Text();
            return shown.size() <= kShownTextLimit + 1 && shown.size() >= kShownTextLimit &&
                   shown.endsWith(kShownTextCutMark) &&
                   shown.startsWith(QString::fromLatin1(value.left(1000))) &&
                   readWrittenAndPainted(file, dir.path());
        });
        EXPECT_TRUE(run.ok()) << c.what << ": " << run.why.toStdString();
    }

    // A text the placeholders keep within the bound shows whole, without the mark.
    DimensionText t;
    t.value = QStringLiteral("25");
    t.formattedText = QStringLiteral("⌀<DimensionValue/> (<DimensionValue></DimensionValue>)");
    EXPECT_EQ(t.Text(), QStringLiteral("⌀25 (25)"));
    // The formatted text's own characters do not count: a long hand-typed text shows whole.
    t.formattedText = QStringLiteral("<DimensionValue/>") + QString(200000, QLatin1Char('x'));
    EXPECT_EQ(t.Text(), QStringLiteral("25") + QString(200000, QLatin1Char('x')));
    DrawingView v;
    v.name = QStringLiteral("А");
    v.scale = 0.5;
    v.label.formattedText = QStringLiteral("<DrawingViewName/> (<DrawingViewScale/>)");
    EXPECT_EQ(v.LabelText(), QStringLiteral("А (1:2)"));
}

// A hole, revision or custom table of 10,000 empty column titles and 10,000 empty rows (83 KB)
// is 10^8 cells once its rows are filled up to the column count: the rows stay as short as
// stored, their missing cells read empty, and the drawing reads, writes and paints within 5 s
// and 1 GB.
TEST(HostileDrawing, ShortRowsOfWideTablesCostOnlyTheirCells)
{
    QTemporaryDir dir;
    const QByteArray titles = repeated("\"\"", 10000, ",");
    const QByteArray rows = repeated("[]", 10000, ",");
    const QByteArray customColumns = repeated("{\"title\":\"\"}", 10000, ",");
    const struct {
        const char* what;
        QByteArray fields;
    } cases[] = {
        {"hole table", R"("holeTables":[{"columns":[)" + titles + R"(],"rows":[)" + rows + "]}]"},
        {"revision table",
         R"("revisionTables":[{"columns":[)" + titles + R"(],"rows":[)" + rows + "]}]"},
        {"custom table",
         R"("customTables":[{"columns":[)" + customColumns + R"(],"rows":[)" + rows + "]}]"},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("Чертеж.idw"));
        testing_support::writeFile(file, drawingOf(c.fields));
        const auto run = testing_support::RunWithin(5, 1024, [&] {
            auto d = readDocument(file);
            Sheet& s = *d->sheets.at(0);
            if (!s.customTables.empty()) {
                CustomTable& t = *s.customTables[0];
                return t.ColumnCount() == 10000 && t.RowCount() == 10000 &&
                       t.Cell(9999, 9999).isEmpty() && readWrittenAndPainted(file, dir.path());
            }
            DrawingTable& t = s.holeTables.empty() ? *s.revisionTables.at(0) : *s.holeTables[0];
            return t.ColumnCount() == 10000 && t.RowCount() == 10000 &&
                   t.Cell(9999, 9999).Text().isEmpty() && t.Cell(9999, 9999).type == t.cellType() &&
                   readWrittenAndPainted(file, dir.path());
        });
        EXPECT_TRUE(run.ok()) << c.what << ": " << run.why.toStdString();
    }

    // A short row written back stays short and reads as before.
    testing_support::writeFile(
        dir.filePath(QStringLiteral("Малый.idw")),
        drawingOf(R"("holeTables":[{"columns":["A","B","C"],"rows":[["1"],["1","2","3"]]}],
                     "customTables":[{"columns":[{"title":"A"},{"title":"B"}],"rows":[["x"]]}])"));
    auto d = readDocument(dir.filePath(QStringLiteral("Малый.idw")));
    writeDocument(*d, dir.filePath(QStringLiteral("Снова.idw")));
    d = readDocument(dir.filePath(QStringLiteral("Снова.idw")));
    DrawingTable& t = *d->sheets[0]->holeTables.at(0);
    EXPECT_EQ(t.rows[0].size(), 1u);
    EXPECT_EQ(t.Cell(0, 2).Text(), QString());
    EXPECT_EQ(t.Cell(1, 2).Text(), QStringLiteral("3"));
    EXPECT_EQ(d->sheets[0]->customTables.at(0)->Cell(0, 1), QString());
}

// A 2 MB drawing of one long note (one line, or many short ones) reads, writes and paints within
// 5 s and 1 GB. The sanitizers paint a tenth of it: the same paths, in a time that says nothing
// there anyway.
TEST(HostileDrawing, ATwoMegabyteNoteIsPaintedInTime)
{
    QTemporaryDir dir;
    const int letters = testing_support::kSanitized ? 100000 : 1000000;
    for (const QByteArray& text : {repeated("Ж", letters), repeated("Ж", letters / 5, "\\n")}) {
        const QString file = dir.filePath(QStringLiteral("Чертеж.idw"));
        testing_support::writeFile(
            file,
            drawingOf(R"("notes":[{"kind":"general","position":[5,20],"text":")" + text + "\"}]"));
        const auto run = testing_support::RunWithin(
            5, 1024, [&] { return readWrittenAndPainted(file, dir.path()); });
        EXPECT_TRUE(run.ok()) << text.size() << ": " << run.why.toStdString();
    }
}

// A version 1 to 4 file holding fields a later version named (a version-3 file's hole tables,
// a parts list's title, a shown label, an excluded sheet; a version-4 file's symbol name,
// leader, rotation and scale) has them read as that later version defines them: nothing the
// file holds is lost when it is written back as the current version.
TEST(HostileDrawing, LaterFieldsOfAnEarlierFileAreReadAndKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Старый.idw"));
    testing_support::writeFile(file, drawingOf(R"("excludeFromCount":true,
            "views":[{"name":"Б","scale":2,"width":4,"height":3,
                      "label":{"visible":true,"formattedText":"Вид <DrawingViewName/>"}}],
            "partsLists":[{"title":"Перечень","view":"Б","columns":["ITEM"],"rows":[]}],
            "holeTables":[{"title":"Отверстия","columns":["A"],"rows":[["1"]]}],
            "sketchedSymbols":[{"definition":"А","name":"Клеймо","position":[1,2],
                                "leaderPoints":[[3,4]],"rotation":1.5,"scale":2}])",
                                               3));
    for (int round = 0; round < 2; ++round) {
        auto d = readDocument(file);
        const Sheet& s = *d->sheets.at(0);
        EXPECT_TRUE(s.excludeFromCount) << round;
        EXPECT_EQ(s.drawingViews.at(0)->LabelText(), QStringLiteral("Вид Б")) << round;
        EXPECT_DOUBLE_EQ(s.drawingViews.at(0)->height, 3) << round;
        EXPECT_EQ(s.partsLists.at(0)->title, QStringLiteral("Перечень")) << round;
        ASSERT_EQ(s.holeTables.size(), 1u) << round;
        EXPECT_EQ(s.holeTables[0]->Cell(0, 0).Text(), QStringLiteral("1")) << round;
        const SketchedSymbol& y = *s.sketchedSymbols.at(0);
        EXPECT_EQ(y.name, QStringLiteral("Клеймо")) << round;
        ASSERT_EQ(y.leaderPoints.size(), 1u) << round;
        EXPECT_DOUBLE_EQ(y.rotation, 1.5) << round;
        EXPECT_DOUBLE_EQ(y.scale, 2) << round;
        writeDocument(*d, file); // written back as the current version
    }
}

// Wrong kinds are refused by the field they stand in: a leader point is two numbers (an empty
// list is no point); a cell of a hole or revision table is a text or an object in its table's
// "rows".
TEST(HostileDrawing, LeaderPointsAndTableCellsOfAWrongKindAreRefusedByTheirField)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Плохой.idw"));
    for (const char* point : {"[]", "[1]", "[1,2,3]", "[\"1\",2]"}) {
        testing_support::writeFile(
            file, drawingOf(QByteArray(R"("sketchedSymbols":[{"definition":"А","leaderPoints":[)") +
                            point + "]}]"));
        EXPECT_TRUE(
            hostileRefusal([&] { readDocument(file); }).contains(QStringLiteral("leaderPoints")))
            << point;
    }
    for (const char* table : {"holeTables", "revisionTables"})
        for (const char* cell : {"true", "5", "[\"a\"]", "null"}) {
            testing_support::writeFile(file, drawingOf(QByteArray("\"") + table +
                                                       R"(":[{"columns":["A"],"rows":[[)" + cell +
                                                       "]]}]"));
            const QString e = hostileRefusal([&] { readDocument(file); });
            EXPECT_TRUE(e.contains(QStringLiteral("\"rows\"")))
                << table << " " << cell << ": " << e.toStdString();
            EXPECT_FALSE(e.contains(QStringLiteral("cells"))) << table << " " << cell;
        }
}

// A view's model stored under a name of no document kind (model.step), which tells no kind: only
// a model, a part or an assembly, takes its place — never a drawing, the drawing itself least of
// all.
TEST(HostileDrawing, AModelOfNoDocumentKindIsReplacedOnlyByAModelOfItsKind)
{
    QTemporaryDir dir;
    const QString step = dir.filePath(QStringLiteral("model.step"));
    const QString part = dir.filePath(QStringLiteral("Деталь.ipt"));
    const QString assembly = dir.filePath(QStringLiteral("Сборка.iam"));
    const QString drawing = dir.filePath(QStringLiteral("Чертеж.idw"));
    const QString other = dir.filePath(QStringLiteral("Другой.idw"));
    writeDocument(*Document::create(kPartDocumentObject), part);
    writeDocument(*Document::create(kAssemblyDocumentObject), assembly);
    writeDocument(*Document::create(kDrawingDocumentObject), other);
    auto d = Document::create(kDrawingDocumentObject);
    d->sheets.push_back(std::make_shared<Sheet>());
    auto v = std::make_shared<DrawingView>();
    v->name = QStringLiteral("А");
    v->referencedFile = step;
    d->sheets[0]->drawingViews.push_back(v);
    writeDocument(*d, drawing);

    for (const QString& refused : {drawing, other}) {
        auto read = readDocument(drawing);
        auto refs = read->ReferencedFileDescriptors();
        ASSERT_EQ(refs.size(), 1u);
        EXPECT_THROW(refs[0].ReplaceReference(refused), rt::Error) << refused.toStdString();
        EXPECT_EQ(read->sheets[0]->drawingViews[0]->referencedFile, step);
    }
    for (const QString& taken : {part, assembly}) {
        auto read = readDocument(drawing);
        auto refs = read->ReferencedFileDescriptors();
        refs.at(0).ReplaceReference(taken);
        EXPECT_EQ(read->sheets[0]->drawingViews[0]->referencedFile, taken);
    }
}
