// Damaged and crafted workbooks: each is refused with an error naming the file, or read with
// the fallback FORMAT.md gives, quickly and without a crash.

#include "PackagePart.h"
#include "platform/runtime/Error.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <zip.h>

#include <gtest/gtest.h>

using namespace wb;

namespace {

const QString kHostile = QStringLiteral(VELTO_FIXTURES "/workbook/hostile/");

// Each file takes about a second at most to open, also under the sanitizers; the bound leaves
// room for a machine busy with other builds, and still catches a reader that hangs or walks
// the sheet row by row (a split at 1e300 points never ended).
constexpr qint64 kQuickMs = 5000;

struct HostileBook {
    Application app;
    Workbook* book = app.addWorkbook();
    Worksheet& ws = *book->sheet(1);
};

// How a hostile workbook must come out: refused with an error holding `error`, or read so
// that `check` holds.
struct Outcome {
    const char* error = nullptr;
    std::function<void(const Workbook&)> check;
};

// Opens the file, quickly, and compares what comes out with what must.
void expectOutcome(const QString& file, const Outcome& want)
{
    Application app;
    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<Workbook> book;
    QString error;
    try {
        book = loadXlsx(&app, file);
    } catch (const rt::Error& e) {
        error = e.description();
    }
    if (want.error) {
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(want.error))) << error.toStdString();
    } else {
        ASSERT_TRUE(book) << error.toStdString();
        want.check(*book);
    }
    EXPECT_LT(clock.elapsed(), kQuickMs) << "ms";
}

void expectValue(const Worksheet& ws, int row, int col, const Value& want)
{
    const Value got = ws.valueAt(row, col);
    EXPECT_EQ(got.type, want.type) << ws.Name().toStdString() << " " << row << "," << col;
    EXPECT_EQ(got.text, want.text) << row << "," << col;
    EXPECT_EQ(got.number, want.number) << row << "," << col;
}

// A source of `size` zero bytes made as they are read, for an entry that inflates to gigabytes
// from a few kilobytes without the test holding it.
struct Zeros {
    zip_uint64_t size, at = 0;
};
zip_int64_t zerosSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* z = static_cast<Zeros*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        z->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min(len, z->size - z->at);
        std::memset(data, 0, n);
        z->at += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = z->size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

// Our own workbook of one text cell (on the first of `sheets` sheets) with parts replaced by
// what `source` makes of the archive (for each part named); empty when it cannot be written.
QString writeWithParts(
    const QString& path,
    const std::vector<std::pair<const char*, std::function<zip_source_t*(zip_t*)>>>& parts,
    int sheets = 1)
{
    HostileBook b;
    b.ws.Cells(1, 1).setValue(QStringLiteral("текст"));
    for (Worksheet* last = &b.ws; b.book->Count() < sheets;)
        last = b.book->addSheet(nullptr, last, QStringLiteral("Лист%1").arg(b.book->Count() + 1));
    saveXlsx(*b.book, path);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &code);
    if (!z) return {};
    for (const auto& [name, source] : parts) {
        zip_source_t* src = source(z);
        const zip_int64_t at = zip_name_locate(z, name, 0);
        if (!src || at < 0 || zip_file_replace(z, static_cast<zip_uint64_t>(at), src, 0) != 0 ||
            zip_set_file_compression(z, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 1) != 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return {};
        }
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return {};
    }
    return path;
}

// A part of the bytes given, which must outlive the archive's close.
std::function<zip_source_t*(zip_t*)> bytesPart(const QByteArray& bytes)
{
    return [&bytes](zip_t* z) {
        return zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    };
}

// Our own workbook with its sheet part replaced by `zeros` bytes that deflate to almost nothing.
QString writeInflationBomb(const QString& dir, Zeros& zeros)
{
    return writeWithParts(dir + QStringLiteral("/bomb.xlsx"),
                          {{"xl/worksheets/sheet1.xml", [&zeros](zip_t* z) {
                                return zip_source_function(z, zerosSource, &zeros);
                            }}});
}

const QByteArray kSheetStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                               "main\"><sheetData>";
const QByteArray kSheetEnd = "</sheetData></worksheet>";
const QByteArray kTableStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                               "main\">";
const QByteArray kTableEnd = "</sst>";

} // namespace

// Each file gives its error naming the file, or the fallback, within a second; before, some
// crashed (a relationship climbing out of the package, a huge claimed size, deep formulas),
// hung (a split at 1e300 points) or stored cells outside the sheet.
TEST(HostileWorkbook, EachFileIsRefusedOrReadWithItsFallback)
{
    const Value valueError = Value::error(QStringLiteral("#VALUE!"));
    struct Case {
        const char* file;
        Outcome outcome;
    };
    const Case cases[] = {
        {"climbing-relationship.xlsx", {"за пределами книги", {}}},
        {"huge-claimed-size.xlsx", {"больше 256 МБ", {}}},
        {"row-zero.xlsx", {"строка «0» вне листа", {}}},
        {"row-negative.xlsx", {"строка «-3» вне листа", {}}},
        {"row-beyond.xlsx", {"строка «1048577» вне листа", {}}},
        {"row-overflow.xlsx", {"строка «4294967297» вне листа", {}}},
        {"row-not-a-number.xlsx", {"строка «x» вне листа", {}}},
        {"cell-beyond.xlsx", {"неверная ячейка «XFE1»", {}}},
        {"cell-unnumbered-beyond.xlsx", {"ячейка (1, 16385) вне листа", {}}},
        {"cell-before-row.xlsx", {"ячейка (0, 1) вне листа", {}}},
        {"column-overflow.xlsx", {"столбцы «1:4294967297» вне листа", {}}},
        {"deep-formulas.xlsx",
         {nullptr,
          [&](const Workbook& b) {
              expectValue(*b.sheet(1), 1, 1, valueError);
              expectValue(*b.sheet(1), 2, 1, valueError);
              expectValue(*b.sheet(1), 3, 1, Value::num(2));
          }}},
        {"absurd-split.xlsx",
         {nullptr,
          [](const Workbook& b) {
              const SheetView& v = b.sheet(1)->view();
              EXPECT_FALSE(v.freezePanes);
              EXPECT_EQ(v.splitRow, MaxRows - 1);
              EXPECT_EQ(v.splitColumn, MaxCols - 1);
          }}},
        {"absurd-frozen.xlsx",
         {nullptr,
          [](const Workbook& b) {
              const SheetView& v = b.sheet(1)->view();
              EXPECT_TRUE(v.freezePanes);
              EXPECT_EQ(v.splitRow, 0);
              EXPECT_EQ(v.splitColumn, MaxCols - 1);
          }}},
        {"page-break-overflow.xlsx",
         {nullptr,
          [](const Workbook& b) {
              EXPECT_EQ(b.sheet(1)->hPageBreaks(), std::set<int>{10});
              EXPECT_EQ(b.sheet(1)->vPageBreaks(), std::set<int>{5});
          }}},
        {"text-rotation-overflow.xlsx",
         {nullptr,
          [](const Workbook& b) {
              const Cell* c = b.sheet(1)->cellAt(1, 1);
              ASSERT_TRUE(c);
              EXPECT_EQ(b.styles().at(c->style).alignment.orientation, 0);
          }}},
        {"theme-colour-overflow.xlsx",
         {nullptr,
          [](const Workbook& b) {
              const Cell* c = b.sheet(1)->cellAt(1, 1);
              ASSERT_TRUE(c);
              EXPECT_EQ(b.styles().at(c->style).font.themeColor, 0);
          }}},
        {"shared-string-index.xlsx",
         {nullptr,
          [](const Workbook& b) {
              for (int col = 1; col <= 4; ++col)
                  expectValue(*b.sheet(1), 1, col, Value());
              expectValue(*b.sheet(1), 1, 5, Value::str(QStringLiteral("первая")));
          }}},
        {"column-width.xlsx",
         {nullptr,
          [](const Workbook& b) {
              for (int col = 1; col <= 4; ++col)
                  EXPECT_EQ(b.sheet(1)->columnWidth(col), kStandardColumnWidth) << col;
              EXPECT_EQ(b.sheet(1)->columnWidth(5), 10);
          }}},
        {"sheet-names.xlsx",
         {nullptr,
          [](const Workbook& b) {
              const QStringList want = {QStringLiteral("a_b_c_d_e_f_g_h"), QString(31, u'Ж'),
                                        QStringLiteral("_кавычки_"), QStringLiteral("Лист4"),
                                        QStringLiteral("A_B_C_D_E_F_G_H (2)")};
              QStringList names;
              for (int i = 1; i <= b.Count(); ++i)
                  names << b.sheet(i)->Name();
              EXPECT_EQ(names, want);
              EXPECT_EQ(b.ActiveSheet(), b.sheet(5));
          }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        expectOutcome(kHostile + QString::fromUtf8(c.file), c.outcome);
    }
}

// A sheet part of a few kilobytes that inflates past the ceiling of a part is refused once it
// gets there, not inflated whole.
TEST(HostileWorkbook, AnInflationBombIsRefusedAtTheCeiling)
{
    QTemporaryDir dir;
    Zeros zeros{zip_uint64_t(257) << 20};
    const QString path = writeInflationBomb(dir.path(), zeros);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_LT(QFileInfo(path).size(), 1 << 20);
    expectOutcome(path, {"больше 256 МБ", {}});
}

namespace {

// The memory the process has held at most since the last call, over what it held at that call,
// in bytes; -1 where the system does not tell.
qint64 peakGrowth()
{
    static qint64 base = -1;
    auto field = [](const char* name) -> qint64 {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(qsizetype(std::strlen(name)))
                           .trimmed()
                           .split(' ')
                           .value(0)
                           .toLongLong() *
                       1024;
        return -1;
    };
    const qint64 grown = base < 0 ? 0 : field("VmHWM:") - base;
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
    reset.close();
    base = field("VmRSS:");
    return base < 0 ? -1 : grown;
}

} // namespace

// A workbook of 18 MB, 20 sheets of 100 MB of inline text each, was read sheet by sheet into its
// cells until the parts read passed the package's ceiling of 1 GiB: 2.44 GB were held by then,
// and the message named the ceiling of one part («часть … больше 256 МБ»). The sizes the
// package's directory gives the parts are held to the ceilings before a sheet is read: the file is
// refused at no more memory than the ceiling, and the message names the package's. Here each
// size and ceiling is a thirty-second of that.
TEST(HostileWorkbook, PartsPastThePackageCeilingTogetherAreRefusedBeforeTheyAreRead)
{
    ReadCeilings scaled;
    scaled.partBytes >>= 5;    // 8 MB
    scaled.packageBytes >>= 5; // 32 MB
    const ScopedReadCeilings ceilings(scaled);
    const QByteArray cell =
        "<c t=\"inlineStr\"><is><t>" + QByteArray("inline text ").repeated(80) + "</t></is></c>";
    const QByteArray row = "<row>" + cell.repeated(10) + "</row>";
    const QByteArray sheet = kSheetStart + row.repeated(340) + kSheetEnd; // 3.3 MB
    constexpr int kSheets = 20;
    std::vector<std::string> names;
    for (int i = 1; i <= kSheets; ++i)
        names.push_back("xl/worksheets/sheet" + std::to_string(i) + ".xml");
    std::vector<std::pair<const char*, std::function<zip_source_t*(zip_t*)>>> parts;
    for (const std::string& name : names)
        parts.emplace_back(name.c_str(), bytesPart(sheet));
    QTemporaryDir dir;
    const QString path = writeWithParts(dir.filePath(QStringLiteral("wide.xlsx")), parts, kSheets);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_LT(QFileInfo(path).size(), 2 << 20);

    const bool measured = peakGrowth() >= 0;
    expectOutcome(path, {"слишком велика: распакованная, она больше 32 МБ", {}});
    const qint64 grown = peakGrowth();
    if (!measured || grown < 0) GTEST_SKIP() << "the system does not tell the memory held at most";
    EXPECT_LT(grown, qint64(scaled.packageBytes)) << "bytes held at most by the refused reading";
}

// The ceiling passed is the one named: a part past its own, or parts under theirs each and past
// the package's together (which said «часть … больше 256 МБ» of a part of 105 MB).
TEST(HostileWorkbook, TheMessageNamesTheCeilingPassed)
{
    ReadCeilings scaled;
    scaled.partBytes = 1 << 20;    // 1 MB
    scaled.packageBytes = 3 << 20; // 3 MB
    const ScopedReadCeilings ceilings(scaled);
    Zeros small{zip_uint64_t(900) << 10}, large{zip_uint64_t(1100) << 10};
    QTemporaryDir dir;
    {
        SCOPED_TRACE("one part past its ceiling");
        const QString path =
            writeWithParts(dir.filePath(QStringLiteral("part.xlsx")),
                           {{"xl/worksheets/sheet1.xml", [&](zip_t* z) {
                                 return zip_source_function(z, zerosSource, &large);
                             }}});
        ASSERT_FALSE(path.isEmpty());
        expectOutcome(path, {"часть «xl/worksheets/sheet1.xml» больше 1 МБ", {}});
    }
    {
        SCOPED_TRACE("parts under their ceiling each, past the package's together");
        Zeros z1 = small, z2 = small, z3 = small, z4 = small;
        std::array<Zeros*, 4> each = {&z1, &z2, &z3, &z4};
        std::vector<std::string> names;
        for (int i = 1; i <= 4; ++i)
            names.push_back("xl/worksheets/sheet" + std::to_string(i) + ".xml");
        std::vector<std::pair<const char*, std::function<zip_source_t*(zip_t*)>>> parts;
        for (int i = 0; i < 4; ++i)
            parts.emplace_back(names[size_t(i)].c_str(), [&each, i](zip_t* z) {
                return zip_source_function(z, zerosSource, each[size_t(i)]);
            });
        const QString path = writeWithParts(dir.filePath(QStringLiteral("package.xlsx")), parts, 4);
        ASSERT_FALSE(path.isEmpty());
        expectOutcome(path, {"слишком велика: распакованная, она больше 3 МБ", {}});
    }
}

// One long shared string in the cells that use it: each cell held a copy of its font runs, so
// that a workbook of half a megabyte holding one text of ten megabytes in 100,000 cells took
// 12.5 GB and failed, and a save wrote the text again for each cell. The cells share the text
// and the runs of their item now, read by the quick scan or by the XML reader (a comment in the
// sheet data sends the part to it), and a save writes the item once.
TEST(HostileWorkbook, TheCellsOfASharedStringShareItsTextAndRuns)
{
    constexpr int kCells = 1000, kRuns = 400;
    QByteArray table =
        kTableStart + "<si><t>" + QByteArray("простой ").repeated(200) + "</t></si><si>";
    for (int i = 0; i < kRuns; ++i)
        table += i % 2 ? "<r><rPr><b/></rPr><t>жирный </t></r>" : "<r><t>обычный </t></r>";
    table += "</si>" + kTableEnd;
    for (const QByteArray& comment : {QByteArray(), QByteArray("<!-- -->")}) {
        SCOPED_TRACE(comment.isEmpty() ? "quick scan" : "XML reader");
        QByteArray sheet = kSheetStart + comment;
        for (int row = 1; row <= kCells; ++row)
            sheet += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" +
                     QByteArray::number(row) + "\" t=\"s\"><v>0</v></c><c r=\"B" +
                     QByteArray::number(row) + "\" t=\"s\"><v>1</v></c></row>";
        sheet += kSheetEnd;
        QTemporaryDir dir;
        const QString path = writeWithParts(dir.filePath(QStringLiteral("shared.xlsx")),
                                            {{"xl/sharedStrings.xml", bytesPart(table)},
                                             {"xl/worksheets/sheet1.xml", bytesPart(sheet)}});
        ASSERT_FALSE(path.isEmpty());
        expectOutcome(
            path,
            {nullptr, [&](const Workbook& b) {
                 std::set<const void*> texts[2], runs[2];
                 for (int row = 1; row <= kCells; ++row)
                     for (int col = 1; col <= 2; ++col) {
                         const Cell* c = b.sheet(1)->cellAt(row, col);
                         ASSERT_TRUE(c) << row << "," << col;
                         texts[col - 1].insert(c->value.text.constData());
                         runs[col - 1].insert(c->runs.begin());
                     }
                 const Cell& rich = *b.sheet(1)->cellAt(kCells, 2);
                 EXPECT_EQ(rich.runs.size(), size_t(kRuns));
                 EXPECT_TRUE(rich.value.text.startsWith(QStringLiteral("обычный жирный")));
                 EXPECT_EQ(texts[0].size(), 1u);
                 EXPECT_EQ(texts[1].size(), 1u);
                 EXPECT_EQ(runs[1].size(), 1u) << "a copy of the runs in each cell";
                 // Saved again, the rich text is written once, not once a cell.
                 const QString again = dir.filePath(QStringLiteral("again.xlsx"));
                 saveXlsx(b, again);
                 EXPECT_TRUE(
                     PackagePart(again, "xl/sharedStrings.xml").contains("uniqueCount=\"2\""));
             }});
    }
}

// A few bytes of a part that each give something much larger once read: four-byte empty cells
// (8.2 million of them took 2.2 GB and 26 s) and five-byte empty shared strings (20 million:
// 1.9 GB). Past their ceilings the file is refused, naming it, before the memory fills.
TEST(HostileWorkbook, CellsAndSharedStringsPastTheirCeilingsRefuseTheFile)
{
    const QByteArray row = "<row>" + QByteArray("<c/>").repeated(MaxCols) + "</row>";
    const QByteArray cells = kSheetStart + row.repeated(4'000'000 / MaxCols + 1) + kSheetEnd;
    const QByteArray strings = kTableStart + QByteArray("<si/>").repeated(1'000'001) + kTableEnd;
    const struct {
        const char* what;
        const char* part;
        const QByteArray& bytes;
        const char* error;
    } cases[] = {
        {"empty cells", "xl/worksheets/sheet1.xml", cells,
         "слишком велика: в ней больше 4 000 000 ячеек"},
        {"empty shared strings", "xl/sharedStrings.xml", strings,
         "слишком велика: в ней больше 1 000 000 текстов и их фрагментов"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = writeWithParts(dir.filePath(QStringLiteral("many.xlsx")),
                                            {{c.part, bytesPart(c.bytes)}});
        ASSERT_FALSE(path.isEmpty());
        ASSERT_LT(QFileInfo(path).size(), 1 << 20);
        expectOutcome(path, {c.error, {}});
    }
}

namespace {

// Our own workbook of one text cell whose workbook part lists `count` sheets, the i-th named
// name(i), all of the one sheet part, which holds `sheet` where that is given; empty when it
// cannot be written.
QString writeWithSheets(const QString& path, int count, const std::function<QString(int)>& name,
                        const QByteArray& sheet = {})
{
    if (writeWithParts(path, {}).isEmpty()) return {};
    QByteArray book = PackagePart(path, "xl/workbook.xml");
    const qsizetype from = book.indexOf("<sheets>"), to = book.indexOf("</sheets>");
    if (from < 0 || to < from) return {};
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("r:id=\"([^\"]+)\""))
                                           .match(QString::fromUtf8(book.mid(from, to - from)));
    if (!id.hasMatch()) return {};
    QByteArray sheets = "<sheets>";
    for (int i = 1; i <= count; ++i)
        sheets += "<sheet name=\"" + name(i).toUtf8() + "\" sheetId=\"" + QByteArray::number(i) +
                  "\" r:id=\"" + id.captured(1).toUtf8() + "\"/>";
    book.replace(from, to - from, sheets);
    std::vector<std::pair<const char*, std::function<zip_source_t*(zip_t*)>>> parts = {
        {"xl/workbook.xml", bytesPart(book)}};
    if (!sheet.isEmpty()) parts.emplace_back("xl/worksheets/sheet1.xml", bytesPart(sheet));
    return writeWithParts(path, parts);
}

QString numberedSheet(int i)
{
    return QStringLiteral("Лист%1").arg(i);
}

} // namespace

// A workbook of 70,001 one-cell sheets took 133 s to open. A workbook of more sheets than the
// spreadsheet applications open (10,000, as many as Calc opens) is refused before any sheet is
// read, here a sheet part that is damaged, the file, the sheets found and the limit named.
TEST(HostileWorkbook, MoreSheetsThanTheApplicationsOpenAreRefusedBeforeAnyIsRead)
{
    const QByteArray damaged = kSheetStart + "<row r=\"1\"><c r=\"A1\"";
    const struct {
        int sheets;
        const char* found;
    } cases[] = {{10001, "10 001 лист"},
                 {10003, "10 003 листа"},
                 {10012, "10 012 листов"},
                 {70001, "70 001 лист"}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheets);
        const QString path = writeWithSheets(dir.filePath(QStringLiteral("many.xlsx")), c.sheets,
                                             numberedSheet, damaged);
        ASSERT_FALSE(path.isEmpty());
        const std::string error = std::string("не открыта: в ней ") + c.found +
                                  ", а в книге может быть не больше 10 000 листов";
        expectOutcome(path, {error.c_str(), {}});
    }
}

// Each sheet read looked its name up over all the sheets before it (5,000 sheets 0.6 s, 20,000
// 8.5 s, 40,000 47.9 s), and one of a name read before tried every number given before. A sheet
// is found by its name at once: four times the sheets take about four times as long, the
// workbook of as many sheets as the applications open is read whole, names repeated or not.
TEST(HostileWorkbook, ManySheetsOpenInTimeInProportionToTheirNumber)
{
    const struct {
        const char* what;
        std::function<QString(int)> name;
        QString last;
    } cases[] = {
        {"names of their own", numberedSheet, QStringLiteral("Лист10000")},
        {"one name", [](int) { return QStringLiteral("Лист"); }, QStringLiteral("Лист (10000)")}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double least[2] = {};
        const int sizes[] = {2500, 10000};
        for (int k = 0; k < 2; ++k) {
            const QString path = writeWithSheets(
                dir.filePath(QStringLiteral("sheets%1.xlsx").arg(k)), sizes[k], c.name);
            ASSERT_FALSE(path.isEmpty());
            least[k] = std::numeric_limits<double>::max();
            for (int round = 0; round < 3; ++round) {
                Application app;
                QElapsedTimer clock;
                clock.start();
                const std::shared_ptr<Workbook> book = loadXlsx(&app, path);
                least[k] = std::min(least[k], double(clock.nsecsElapsed()));
                ASSERT_EQ(book->Count(), sizes[k]);
                EXPECT_EQ(book->sheet(sizes[k])->Cells(1, 1).Text(), QStringLiteral("текст"));
                if (k == 1) EXPECT_EQ(book->sheet(sizes[k])->Name(), c.last);
            }
        }
        EXPECT_LT(least[1] / least[0], 6) << least[0] / 1e6 << " ms, " << least[1] / 1e6 << " ms";
    }
}

// A chain of 50,000 cells, each referring to the next, overflowed the stack when calculated;
// it is calculated from a list now, also after a save (which writes the calculated values) and
// a reopen.
TEST(HostileWorkbook, ALongReferenceChainIsCalculated)
{
    constexpr int kChain = 50000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chain.xlsx"));
    {
        HostileBook b;
        for (int r = 1; r <= kChain; ++r)
            b.ws.cellRef(r, 1).formula = QStringLiteral("=R[1]C+1");
        saveXlsx(*b.book, path);
    }
    // a workbook of 50,000 formulas takes its time to read under the sanitizers: the clock
    // is for the calculation
    Application app;
    const auto book = loadXlsx(&app, path);
    QElapsedTimer clock;
    clock.start();
    expectValue(*book->sheet(1), 1, 1, Value::num(kChain));
    expectValue(*book->sheet(1), kChain, 1, Value::num(1));
    EXPECT_LT(clock.elapsed(), kQuickMs) << "ms";
}

// Formulas nested past the parser's depth give "#VALUE!" in their cell, never a crash; those
// of real documents are calculated as before.
TEST(HostileWorkbook, DeeplyNestedFormulasGiveAValueError)
{
    auto nested = [](int depth) {
        return QStringLiteral("=") + QString(depth, u'(') + QStringLiteral("1") +
               QString(depth, u')');
    };
    auto calls = [](int depth) {
        QString f = QStringLiteral("1");
        for (int i = 0; i < depth; ++i)
            f = QStringLiteral("LEN(%1)").arg(f);
        return QLatin1Char('=') + f;
    };
    struct Case {
        QString formula;
        Value want;
    };
    const Value tooDeep = Value::error(QStringLiteral("#VALUE!"));
    const Case cases[] = {
        {nested(60), Value::num(1)},
        {nested(100000), tooDeep},
        {QLatin1Char('=') + QString(100, u'-') + QStringLiteral("2"), Value::num(2)},
        {QLatin1Char('=') + QString(100001, u'-') + QStringLiteral("2"), tooDeep},
        {QLatin1Char('=') + QString(100000, u'+') + QStringLiteral("2"), tooDeep},
        {calls(60), Value::num(1)},
        {calls(2000), tooDeep},
    };
    for (const Case& c : cases) {
        HostileBook b;
        b.ws.cellRef(1, 1).formula = c.formula;
        expectValue(b.ws, 1, 1, c.want);
    }
}

// A cycle of references gives "#REF!" in each of its cells; cells that share a dependency
// without a cycle between them are calculated.
TEST(HostileWorkbook, ReferenceCyclesGiveAnErrorValue)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> cells; // A1 address, R1C1 formula
        std::vector<std::pair<const char*, Value>> want;
    };
    const Value cycle = Value::error(QStringLiteral("#REF!"));
    const Case cases[] = {
        {"itself", {{"A1", "=RC+1"}}, {{"A1", cycle}}},
        {"two cells", {{"A1", "=R[1]C+1"}, {"A2", "=R[-1]C+1"}}, {{"A1", cycle}, {"A2", cycle}}},
        {"over another sheet",
         {{"A1", "=Второй!RC+1"}, {"Второй!A1", "=Лист1!RC*2"}},
         {{"A1", cycle}, {"Второй!A1", cycle}}},
        {"through a sum", {{"A1", "=SUM(R[1]C:R[3]C)"}, {"A3", "=R[-2]C"}}, {{"A1", cycle}}},
        {"a shared dependency is no cycle",
         {{"A1", "=RC[1]+RC[2]"}, {"C1", "=RC[-1]*2"}, {"B1", "=3"}},
         {{"A1", Value::num(9)}, {"C1", Value::num(6)}}},
        {"a cycle beside the chain does not touch it",
         {{"A1", "=R[1]C+1"}, {"A2", "=5"}, {"B1", "=RC[1]"}, {"C1", "=RC[-1]"}},
         {{"A1", Value::num(6)}, {"B1", cycle}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileBook b;
        b.book->addSheet(nullptr, &b.ws, QStringLiteral("Второй"));
        auto place = [&](const QString& address) {
            const int bang = static_cast<int>(address.indexOf(u'!'));
            Worksheet* ws = bang < 0 ? &b.ws : b.book->sheet(address.left(bang));
            return std::make_pair(ws, parseAddress(address));
        };
        for (const auto& [address, formula] : c.cells) {
            const auto [ws, a] = place(QString::fromUtf8(address));
            ws->cellRef(a.r1, a.c1).formula = QString::fromUtf8(formula);
        }
        for (const auto& [address, want] : c.want) {
            const auto [ws, a] = place(QString::fromUtf8(address));
            expectValue(*ws, a.r1, a.c1, want);
        }
    }
}

// The R1C1 scanner read the flags of a part a reference lacks without setting them, and a
// relative position far off the sheet overflowed; such a reference is lost ("#REF!").
TEST(HostileWorkbook, ReferencesFarOffTheSheetAreLost)
{
    struct Case {
        const char* r1c1;
        int row, col;
        const char* a1;
    };
    const Case cases[] = {
        {"=C5", 2, 2, "=$E:$E"},
        {"=R3", 2, 2, "=$3:$3"},
        {"=R[2147483647]C", 5, 1, "=#REF!"},
        {"=RC[2147483647]", 1, 5, "=#REF!"},
        {"=R[-2147483647]C", 5, 1, "=#REF!"},
        {"=R4294967297C1", 1, 1, "=#REF!"},
        {"=R1048576C16384", 1, 1, "=$XFD$1048576"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r1c1ToA1(QString::fromUtf8(c.r1c1), c.row, c.col), QString::fromUtf8(c.a1))
            << c.r1c1;
}

// A plain split came back one row lower and one column further right at every save and
// reopen; frozen panes were right. Both stay where they are over two round trips, also past
// rows and columns of their own size.
TEST(HostileWorkbook, SplitsKeepTheirPlaceOverSaveAndReopen)
{
    struct Case {
        bool frozen;
        int row, col;
        bool sized; // rows and columns before the split have sizes of their own
    };
    const Case cases[] = {
        {false, 3, 2, false}, {true, 3, 2, false},  {false, 3, 2, true},
        {false, 1, 0, false}, {false, 0, 5, false}, {false, 20000, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frozen << " " << c.row << "/" << c.col);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.xlsx")),
                      second = dir.filePath(QStringLiteral("second.xlsx"));
        {
            HostileBook b;
            if (c.sized) {
                b.ws.Rows(2).setRowHeight(40.5);
                b.ws.Columns(1).setColumnWidth(21.5);
            }
            b.ws.view().freezePanes = c.frozen;
            b.ws.view().splitRow = c.row;
            b.ws.view().splitColumn = c.col;
            saveXlsx(*b.book, first);
        }
        Application app;
        saveXlsx(*loadXlsx(&app, first), second);
        QElapsedTimer clock;
        clock.start();
        const auto book = loadXlsx(&app, second);
        EXPECT_LT(clock.elapsed(), kQuickMs) << "ms";
        const SheetView& v = book->sheet(1)->view();
        EXPECT_EQ(v.freezePanes, c.frozen);
        EXPECT_EQ(v.splitRow, c.row);
        EXPECT_EQ(v.splitColumn, c.col);
    }
}

// A link laid in a workbook's place made the save write the link's target, and a dangling
// link create the file it named: the workbook replaces the link, the target stays as it was.
TEST(HostileWorkbook, ASaveReplacesALinkInTheWorkbooksPlaceNeverItsTarget)
{
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("other.txt"));
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        if (!dangling) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not ours");
        }
        ASSERT_TRUE(QFile::link(target, path));
        HostileBook b;
        b.ws.Cells(1, 1).setValue(QStringLiteral("ours"));
        saveXlsx(*b.book, path);
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        Application app;
        EXPECT_EQ(loadXlsx(&app, path)->sheet(1)->Cells(1, 1).Text(), QStringLiteral("ours"));
        if (dangling) {
            EXPECT_FALSE(QFileInfo::exists(target));
        } else {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("not ours"));
        }
    }
}

// A workbook of a legal long name (241 to 255 bytes) was not saved («File name too long»): the
// new file beside it ran past the longest name. Every legal name is saved now; one past the
// limit is refused with the file named and the reason in words.
TEST(HostileWorkbook, ALongLegalNameIsSavedAndOnePastTheLimitRefusedSayingSo)
{
    QTemporaryDir dir;
    for (const QString& name : {QString(119, u'Ж') + QStringLiteral(".xlsx"),
                                QString(250, u'a') + QStringLiteral(".xltx")}) {
        const QString path = dir.filePath(name);
        HostileBook b;
        b.ws.Cells(1, 1).setValue(QStringLiteral("ours"));
        saveXlsx(*b.book, path);
        Application app;
        EXPECT_EQ(loadXlsx(&app, path)->sheet(1)->Cells(1, 1).Text(), QStringLiteral("ours"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::remove(path);
    }
    const QString tooLong = dir.filePath(QString(126, u'Ж') + QStringLiteral(".xlsx"));
    HostileBook b;
    try {
        saveXlsx(*b.book, tooLong);
        ADD_FAILURE() << "saved";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.description(),
                  QStringLiteral("Не удалось записать файл «%1»: имя файла слишком длинное (257 "
                                 "байт при допустимых 255)")
                      .arg(tooLong));
    }
}

// The merges of a sheet are read as the address rules read them, the plain "B2:D5" of every
// writer at once and every other text by the rules: the same blocks, the same texts left out.
TEST(HostileWorkbook, MergesAreReadAsTheAddressRulesReadThem)
{
    QStringList refs;
    for (int k = 0; k < 3; ++k) {
        const int b = 10 * k + 1;
        // The pattern with %1 the block's first row and %2 its second.
        const auto block = [b](const char* pattern) {
            return QString::fromLatin1(pattern)
                .replace(QStringLiteral("%1"), QString::number(b))
                .replace(QStringLiteral("%2"), QString::number(b + 1));
        };
        for (const char* pattern :
             {"B%1:D%2", "D%2:B%1", "$A$%1:$C$%2", "a%1:b%2", "A0%1:B%2", " A%1:B%2 ",
              "Sheet1!A%1:B%2", "A%1:B%2:C%2", "A%1:", ":B%2", "%1:%2", "XFD%1:XFE%2", "AAAA%1:B%2",
              "A%1:A%1", "A%1:B1048577", "C%2:E%1"})
            refs << block(pattern);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merges.xlsx"));
    {
        HostileBook b;
        b.ws.Cells(1, 1).setValue(1);
        b.ws.range(QStringLiteral("A40:B41")).Merge();
        saveXlsx(*b.book, path);
    }
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &code);
    ASSERT_TRUE(z);
    const zip_int64_t at = zip_name_locate(z, "xl/worksheets/sheet1.xml", 0);
    ASSERT_GE(at, 0);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, zip_uint64_t(at), 0, &st), 0);
    QByteArray xml(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(at), 0);
    ASSERT_TRUE(f);
    ASSERT_EQ(zip_fread(f, xml.data(), st.size), zip_int64_t(st.size));
    zip_fclose(f);
    const qsizetype from = xml.indexOf("<mergeCells"), to = xml.indexOf("</mergeCells>");
    ASSERT_TRUE(from > 0 && to > from);
    QByteArray cells = "<mergeCells count=\"" + QByteArray::number(refs.size()) + "\">";
    for (const QString& ref : refs)
        cells += "<mergeCell ref=\"" + ref.toUtf8() + "\"/>";
    xml.replace(from, to + qsizetype(strlen("</mergeCells>")) - from, cells + "</mergeCells>");
    zip_source_t* src = zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0);
    ASSERT_TRUE(src);
    ASSERT_EQ(zip_file_replace(z, zip_uint64_t(at), src, 0), 0);
    ASSERT_EQ(zip_close(z), 0);

    std::vector<std::array<int, 4>> expected;
    for (const QString& ref : refs)
        if (const std::optional<Area> a = tryParseAddress(ref))
            expected.push_back({a->r1, a->c1, a->r2, a->c2});
    Application app;
    const std::shared_ptr<Workbook> book = loadXlsx(&app, path);
    std::vector<std::array<int, 4>> read;
    for (const Area& a : book->sheet(1)->merges())
        read.push_back({a.r1, a.c1, a.r2, a.c2});
    std::sort(expected.begin(), expected.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, expected);
    EXPECT_GT(expected.size(), size_t(20));
}
