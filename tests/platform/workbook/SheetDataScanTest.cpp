/*
 * Checks that the quick scan of a worksheet part finds what the XML reader finds, and that it
 * declines other forms. The parts are saved by the program or built from literal rows.
 * scanSheetData yields counts, merge references and a hollow part, and walkSheetData then hands
 * out the rows; these are views, so the part must outlive them. The two comparing tests put a
 * plain and a slightly altered part into copies of one saved workbook, open both and compare the
 * sheets.
 */
#include "platform/workbook/SheetDataScan.h"
#include "PackagePart.h"
#include "platform/workbook/Workbook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

using namespace wb;
using namespace wb::ooxml;

namespace {

// Wraps the rows in the smallest part the scan accepts. Tests edit the result by exact text: with
// no rows it holds "<sheetData></sheetData>", and the merge tests swap "<mergeCells count="0"/>"
// for their own list, so a change to these literals would make those replacements silently do
// nothing.
QByteArray sheetPart(const QByteArray& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           rows + "</sheetData><mergeCells count=\"0\"/></worksheet>";
}

// Puts `part` in place of an entry of the package.
bool replaceEntry(const QString& file, const char* name, const QByteArray& part)
{
    // With no create flag the package must already exist, so a wrong path fails here instead of
    // making a new archive.
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), 0, &code);
    if (!z) return false;
    // The last argument 0 leaves the buffer with the caller: libzip reads it only when the archive
    // is closed, so `part` has to live until zip_close below.
    zip_source_t* src = zip_source_buffer(z, part.constData(), zip_uint64_t(part.size()), 0);
    // Once zip_file_add succeeds the archive owns the source, so it is freed by hand only on
    // failure. Discarding then leaves the package on disk as it was.
    if (!src || zip_file_add(z, name, src, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(src);
        zip_discard(z);
        return false;
    }
    // The new entry is written to disk only here, so success is not known before the close
    // returns.
    return zip_close(z) == 0;
}

// Whether the quick scan takes the part.
bool scans(const QByteArray& part)
{
    return scanSheetData(part).has_value();
}

// The rows a walk hands out (views into the part, which the caller keeps).
std::vector<ScannedRow> rowsOf(const ScannedSheetData& data)
{
    std::vector<ScannedRow> rows;
    walkSheetData(data, [&](const ScannedRow& row) { rows.push_back(row); });
    return rows;
}

} // namespace

// Follows one workbook from our writer through the scan and back through open, so a change in the
// writer's form that the scan no longer takes shows up here.
TEST(SheetDataScan, ReadsWhatOurWriterWrites)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scan.xlsx");
    {
        Application app;
        Workbook* book = app.addWorkbook();
        Worksheet& ws = *book->sheet(1);
        // Height on rows 1 to 3 and content in A1, B1, C2 and A3 give the 3 rows and 4 cells
        // expected below; A3 has a format and no value, yet it counts as a cell.
        ws.Rows(1, 3).setRowHeight(22.5);
        ws.Cells(1, 1).setValue(QStringLiteral("Болт <М8> & \"шайба\""));
        ws.Cells(1, 2).setValue(2.5);
        ws.Cells(2, 3).setFormulaR1C1(QStringLiteral("=R1C2*2&\"<\""));
        ws.Cells(3, 1).Font().setBold(true);
        book->SaveAs(path);
    }
    const QByteArray part = PackagePart(path, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(part.isEmpty());
    const std::optional<ScannedSheetData> data = scanSheetData(part);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->rows, 3);
    EXPECT_EQ(data->cells, 4);
    const std::vector<ScannedRow> rows = rowsOf(*data);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].r, "1");
    EXPECT_EQ(rows[0].ht, "22.5");
    EXPECT_TRUE(rows[0].customHeight);
    // A null view means the attribute or element is absent, here a row with no style of its own.
    EXPECT_TRUE(rows[0].style.isNull());
    ASSERT_EQ(rows[0].cells.size(), 2u);
    EXPECT_EQ(rows[0].cells[0].ref, "A1");
    // Type "s" says that the value is an index into the shared strings, so the text of A1 is not
    // in this part and is checked only after reading back.
    EXPECT_EQ(rows[0].cells[0].type, "s");
    EXPECT_EQ(rows[0].cells[1].v, "2.5");
    EXPECT_TRUE(rows[0].cells[1].f.isNull());
    // The file keeps formulas in A1 notation without the leading "=", so R1C2 comes back as $B$1.
    // The view still holds the entities; scannedText decodes them.
    EXPECT_EQ(scannedText(rows[1].cells[0].f), QStringLiteral("$B$1*2&\"<\""));
    EXPECT_EQ(rows[1].cells[0].type, "str");
    EXPECT_FALSE(rows[2].cells[0].style.isEmpty());
    // the rest of the part stays for the XML reader, the sheet data emptied
    EXPECT_TRUE(data->hollowPart.contains("<sheetData></sheetData>"));
    EXPECT_FALSE(data->hollowPart.contains("<row"));

    // and the file reads back the same through it
    Application app;
    Worksheet& ws = *app.open(path)->sheet(1);
    EXPECT_EQ(ws.Cells(1, 1).Text(), QStringLiteral("Болт <М8> & \"шайба\""));
    EXPECT_EQ(ws.Cells(1, 2).Value().toDouble(), 2.5);
    // B1 is 2.5, so 2.5 * 2 joined with "<" gives "5<".
    EXPECT_EQ(ws.Cells(2, 3).Text(), QStringLiteral("5<"));
    EXPECT_EQ(ws.Cells(2, 3).FormulaR1C1(), QStringLiteral("=R1C2*2&\"<\""));
    EXPECT_EQ(ws.Rows(2, 2).RowHeight(), 22.5);
    EXPECT_TRUE(ws.Cells(3, 1).Font().Bold());
}

TEST(SheetDataScan, DecodesEntitiesAndKeepsLineBreaksForTheReader)
{
    // (the scan's views point into the part, which must outlive them)
    const QByteArray part =
        sheetPart("\n<row r='2' spans=\"1:2\" x14ac:dyDescent=\"0.25\">\n"
                  "  <c r=\"A2\" t=\"str\"><f>\"a\"&amp;\"&#1041;&#x42;\"</f><v>a&#1041;B</v></c>\n"
                  "  <c r=\"B2\"/>\n</row>\n<row r=\"3\"/>");
    // The accepted form is wider than our writer's: the row has a single-quoted attribute, a
    // prefixed one, and blanks and line breaks between its tags.
    const std::optional<ScannedSheetData> data = scanSheetData(part);
    ASSERT_TRUE(data.has_value());
    const std::vector<ScannedRow> rows = rowsOf(*data);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].cells.size(), 2u);
    EXPECT_EQ(scannedText(rows[0].cells[0].f), QStringLiteral("\"a\"&\"БB\""));
    // The decimal reference &#1041; is U+0411, so "a&#1041;B" decodes to "aБB".
    EXPECT_EQ(scannedText(rows[0].cells[0].v), QStringLiteral("aБB"));
    EXPECT_TRUE(rows[0].cells[1].v.isNull());
    // A self-closed row is still handed out, with no cells, so that a row without content is not
    // lost.
    EXPECT_TRUE(rows[1].cells.empty());
    // The rows hold 5 line breaks, and sheetPart has one of its own after the XML declaration, so
    // the hollow part must keep 6 though the rows themselves are gone.
    EXPECT_EQ(data->hollowPart.count('\n'), sheetPart("").count('\n') + 5);
}

TEST(SheetDataScan, GivesUpOnAnythingButThePlainForm)
{
    // Each entry is set into an otherwise acceptable part, so the refusal comes from that entry
    // alone. One such spot makes the scan refuse the whole part, not just the row or cell.
    const char* notPlain[] = {
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>", // inline text
        "<x:row r=\"1\"/>",                                                     // a prefix
        "<row r=\"1\"><!-- note --></row>",                                     // a comment
        "<row r=\"1\"><c r=\"A1\"><v>1</v></row>",                              // c not closed
        "<row r=\"1\" ht=22.5/>",                                               // unquoted value
        "<row r=\"1\"><c r=\"A1\"><v>&nbsp;</v></c></row>",                     // unknown entity
        "<row r=\"1\"><c r=\"A1\"><v>&#0;</v></c></row>",                       // no XML character
        "<row r=\"1\"><c r=\"A1\"><v>\xC3\x28</v></c></row>",                   // broken UTF-8
        "<row r=\"1\"><c r=\"A1\"><v>a\rb</v></c></row>",                       // a bare CR
        "<row r=\"1\"ht=\"2\"/>",                                               // no blank
        "text<row/>",                                                           // text between
    };
    for (const char* rows : notPlain)
        EXPECT_FALSE(scans(sheetPart(rows))) << rows;

    // Only the declared encoding differs and the bytes stay plain ASCII, so it is the declaration
    // that the scan must heed.
    QByteArray latin = sheetPart("<row r=\"1\"/>");
    latin.replace("UTF-8", "ISO-8859-1");
    EXPECT_FALSE(scanSheetData(latin).has_value());
    // A self-closed sheetData means the same in XML as an empty pair of tags, but the scan takes
    // only the pair.
    EXPECT_FALSE(scans(sheetPart("").replace("<sheetData></sheetData>", "<sheetData/>")));
    // what stands outside the sheet data counts too
    const QByteArray plain = sheetPart("<row r=\"1\"/>");
    // replace() edits in place, hence a fresh copy of `plain` for each case. In the last one "<m"
    // takes over the rest of the old mergeCells tag, which leaves "<m count="0"/>" and so a second
    // sheetData as the only oddity.
    const QByteArray outside[] = {
        QByteArray(plain).replace("</sheetData>", ""),                         // no end
        QByteArray(plain).replace("<mergeCells", "<!-- note --><mergeCells"),  // a comment
        QByteArray(plain).replace("<mergeCells", "<![CDATA[x]]><mergeCells"),  // CDATA
        QByteArray(plain).replace("<mergeCells", "<sheetData></sheetData><m"), // a second one
    };
    for (const QByteArray& part : outside)
        EXPECT_FALSE(scanSheetData(part).has_value()) << part.constData();
    // a formula's "!" is no declaration
    EXPECT_TRUE(scans(sheetPart("<row r=\"1\"><c r=\"A1\"><f>Лист1!A2</f></c></row>")));
}

// The quick scan must place what the XML reader places: the same sheet data read once by each
// (a comment makes the scan give up) gives the same cells, formats and rows.
TEST(SheetDataScan, PlacesTheSameCellsAsTheXmlReader)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/base.xlsx");
    {
        // The base workbook supplies the shared strings and formats to which the hand-written rows
        // refer by index; only its sheet part is replaced later.
        Application app;
        Workbook* book = app.addWorkbook();
        Worksheet& ws = *book->sheet(1);
        ws.Cells(1, 1).setValue(QStringLiteral("первая"));
        ws.Cells(1, 2).setValue(QStringLiteral("вторая"));
        ws.Cells(2, 1).Font().setBold(true);
        ws.Cells(3, 1).Font().setItalic(true);
        ws.Rows(5, 5).Font().setBold(true);
        book->SaveAs(base);
    }
    // Mixes ordinary cells with edge cases: a row and a cell without a reference, string indexes
    // that are out of range or no number, a number with a comma, an unknown style, an empty value,
    // shared formulas with and without a known master, A7 given twice, and a formula that does not
    // parse.
    const QByteArray rows =
        "<row r=\"1\" ht=\"22.5\" customHeight=\"1\">"
        "<c r=\"A1\" t=\"s\" s=\"1\"><v>0</v></c><c t=\"s\"><v> 1 </v></c>"
        "<c r=\"D1\" t=\"s\"><v>7</v></c><c r=\"E1\" t=\"s\"><v>x</v></c></row>"
        "<row><c r=\"A2\" s=\"2\"><v>1.5e3</v></c><c r=\"B2\"><v>-0.25</v></c>"
        "<c r=\"C2\"><v>&#49;2</v></c><c r=\"D2\" s=\" 2\"><v>1,5</v></c>"
        "<c r=\"E2\" s=\"99\"/><c r=\"F2\"><v></v></c></row>"
        "<row r=\"4\" ht=\"12.75\"><c r=\"A4\" t=\"b\"><v>1</v></c>"
        "<c r=\"B4\" t=\"b\"><v>&#x31;</v></c><c r=\"C4\" t=\"e\"><v>#N/A</v></c>"
        "<c r=\"D4\" t=\"str\"><f>\"a\"&amp;\"б\"</f><v>a&amp;б_x0041_</v></c></row>"
        "<row r=\"5\" s=\"3\" customFormat=\"1\" hidden=\"1\">"
        "<c r=\"A5\"><f t=\"shared\" si=\"0\" ref=\"A5:C5\">B4+1</f><v>2</v></c>"
        "<c r=\"B5\"><f t=\"shared\" si=\"0\"/><v>3</v></c>"
        "<c r=\"C5\"><f t=\"shared\" si=\"7\"/></c><c r=\"D5\"><f>SUM(A5:C5)</f></c></row>"
        "<row r=\"7\"><c r=\"A7\"><v>1</v></c><c r=\"A7\" t=\"s\"><v>1</v></c>"
        "<c r=\"B7\"><f>1+</f><v>4</v></c></row>";
    const QByteArray plain = sheetPart(rows);
    QByteArray commented = plain;
    commented.replace("<sheetData>", "<!-- read by the XML reader --><sheetData>");
    // Both checks are needed: if the two parts went the same way, the comparison below would hold
    // one reader against itself and prove nothing.
    ASSERT_TRUE(scanSheetData(plain).has_value());
    ASSERT_FALSE(scanSheetData(commented).has_value());

    // Copies the base under its own name and puts the part in. The names must differ, because
    // QFile::copy does not overwrite an existing file.
    auto readWith = [&](const char* name, const QByteArray& part) {
        const QString file = dir.path() + u'/' + QLatin1String(name);
        EXPECT_TRUE(QFile::copy(base, file));
        EXPECT_TRUE(replaceEntry(file, "xl/worksheets/sheet1.xml", part));
        return file;
    };
    Application app;
    const Worksheet& scanned = *app.open(readWith("scanned.xlsx", plain))->sheet(1);
    const Worksheet& parsed = *app.open(readWith("parsed.xlsx", commented))->sheet(1);

    // Has to stop the test on a mismatch, since the loop below advances `p` with no end check of
    // its own.
    ASSERT_EQ(scanned.cells().size(), parsed.cells().size());
    // The distinct references are 4 in row 1, 6 in row 2, 4 each in rows 4 and 5, and 2 in row 7,
    // where A7 counts once.
    EXPECT_EQ(scanned.cells().size(), 20u);
    auto p = parsed.cells().begin();
    for (const auto [key, cell] : scanned.cells()) {
        const auto [parsedKey, parsedCell] = *p;
        const QString at =
            QStringLiteral("(%1, %2)").arg(Worksheet::keyRow(key)).arg(Worksheet::keyCol(key));
        EXPECT_EQ(key, parsedKey) << at.toStdString();
        EXPECT_EQ(cell.value, parsedCell.value) << at.toStdString();
        EXPECT_EQ(cell.formula, parsedCell.formula) << at.toStdString();
        EXPECT_EQ(cell.style, parsedCell.style) << at.toStdString();
        EXPECT_EQ(cell.runs, parsedCell.runs) << at.toStdString();
        ++p;
    }
    EXPECT_EQ(scanned.rowInfo(), parsed.rowInfo());
    // Fixed values guard against both readers being wrong alike: "&#49;2" is the number 12, and
    // "a&amp;б_x0041_" loses first its entity and then its _x0041_ escape, giving "a&бA".
    EXPECT_EQ(scanned.cellAt(2, 3)->value, Value::num(12));
    EXPECT_EQ(scanned.cellAt(4, 4)->value, Value::str(QStringLiteral("a&бA")));
}

// The merges' list in its plain form is taken by the scan, in its order, and left out of the
// hollow part (its line breaks kept); a list in any other form is left whole to the XML reader.
TEST(SheetDataScan, TakesAPlainMergeListAndLeavesAnyOtherToTheReader)
{
    // The references come out as written: the dollar signs and the lower-case "e5" are not
    // normalised by the scan.
    const QByteArray list = "<mergeCells count=\"3\"><mergeCell ref=\"A1:B2\"/>\n"
                            "  <mergeCell ref=\"$C$3:D4\"/><mergeCell ref=\"e5:F6\"/></mergeCells>";
    const QByteArray plain = sheetPart("<row r=\"1\"/>").replace("<mergeCells count=\"0\"/>", list);
    const std::optional<ScannedSheetData> data = scanSheetData(plain);
    ASSERT_TRUE(data.has_value());
    ASSERT_TRUE(data->mergeRefs.has_value());
    std::vector<QByteArray> refs;
    for (const QByteArrayView r : *data->mergeRefs)
        refs.emplace_back(r.toByteArray());
    EXPECT_EQ(refs, (std::vector<QByteArray>{"A1:B2", "$C$3:D4", "e5:F6"}));
    // The opening tag keeps its count and the one line break in the list survives, while the
    // elements and the blanks between them go.
    EXPECT_TRUE(data->hollowPart.contains("<mergeCells count=\"3\">\n</mergeCells></worksheet>"));
    EXPECT_EQ(data->hollowPart.count('\n'), plain.count('\n'));

    const char* notPlain[] = {
        "<mergeCells><mergeCell ref=\"A1:B2\" x=\"1\"/></mergeCells>",      // another attribute
        "<mergeCells><mergeCell ref=\"A1&#58;B2\"/></mergeCells>",          // an entity
        "<mergeCells><mergeCell ref='A1:B2'/></mergeCells>",                // other quotes
        "<mergeCells><mergeCell ref=\"A1:B2\"></mergeCell></mergeCells>",   // an end tag
        "<mergeCells><x:mergeCell ref=\"A1:B2\"/></mergeCells>",            // a prefix
        "<mergeCells><mergeCell ref=\"A1 :B2\"/></mergeCells>",             // a blank inside
        "<mergeCells>x<mergeCell ref=\"A1:B2\"/></mergeCells>",             // text
        "<mergeCells><mergeCell ref=\"A1:B2\"/></mergeCells><mergeCells/>", // a second list
        "<mergeCells><mergeCell ref=\"A1:B2\"/>",                           // no end
    };
    // An odd merge list costs only the list: the rows are still scanned, and the reader finds the
    // list unchanged in the hollow part. This holds even for the list with no end tag.
    for (const char* l : notPlain) {
        const QByteArray part = sheetPart("<row r=\"1\"/>").replace("<mergeCells count=\"0\"/>", l);
        const std::optional<ScannedSheetData> d = scanSheetData(part);
        ASSERT_TRUE(d.has_value()) << l; // the sheet data is still scanned
        EXPECT_FALSE(d->mergeRefs.has_value()) << l;
        EXPECT_TRUE(d->hollowPart.contains(l)) << l;
    }
    const QByteArray empty = sheetPart("");
    EXPECT_FALSE(scanSheetData(empty).value().mergeRefs.has_value()) << "an empty list";
}

// A workbook reads the same merges whether the scan took its list or the XML reader read it.
TEST(SheetDataScan, PlacesTheSameMergesAsTheXmlReader)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/base.xlsx");
    {
        Application app;
        app.addWorkbook()->SaveAs(base);
    }
    // Column XFE is 16385, one past XFD, the last column of the format, so of the five references
    // four remain.
    const QByteArray list = "<mergeCells count=\"4\"><mergeCell ref=\"C1:D2\"/>"
                            "<mergeCell ref=\"A1:B1\"/><mergeCell ref=\"$E$3:F$4\"/>"
                            "<mergeCell ref=\"XFE1:XFF2\"/><mergeCell ref=\"G7:H8\"/></mergeCells>";
    const QByteArray plain = sheetPart("<row r=\"1\"/>").replace("<mergeCells count=\"0\"/>", list);
    QByteArray other = plain;
    // One blank before "/>" changes nothing in XML but is enough for the scan to leave the list
    // alone, so the two files differ only in who reads the merges.
    other.replace("<mergeCell ref=\"G7:H8\"/>", "<mergeCell ref=\"G7:H8\" />");
    ASSERT_TRUE(scanSheetData(plain).value().mergeRefs.has_value());
    ASSERT_FALSE(scanSheetData(other).value().mergeRefs.has_value());
    // The lambda returns by value, so the result is made before its local application is
    // destroyed.
    auto merges = [&](const char* name, const QByteArray& part) {
        const QString file = dir.path() + u'/' + QLatin1String(name);
        EXPECT_TRUE(QFile::copy(base, file));
        EXPECT_TRUE(replaceEntry(file, "xl/worksheets/sheet1.xml", part));
        Application app;
        return app.open(file)->sheet(1)->merges();
    };
    const std::vector<Area> scanned = merges("scanned.xlsx", plain);
    // Comparing vectors checks the order too, which here is the order in the file, C1:D2 before
    // A1:B1, or at least the same one from both readers.
    EXPECT_EQ(scanned, merges("parsed.xlsx", other));
    EXPECT_EQ(scanned.size(), 4u) << "a ref off the sheet is left out";
}
