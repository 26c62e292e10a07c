#include "platform/workbook/SheetDataScan.h"
#include "platform/workbook/Workbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace wb;
using namespace wb::ooxml;

namespace {

QByteArray zipEntry(const QString& file, const char* name)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(qsizetype(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

QByteArray sheetPart(const QByteArray& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           rows + "</sheetData><mergeCells count=\"0\"/></worksheet>";
}

} // namespace

TEST(SheetDataScan, ReadsWhatOurWriterWrites)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scan.xlsx");
    {
        Application app;
        Workbook* book = app.addWorkbook();
        Worksheet& ws = *book->sheet(1);
        ws.Rows(1, 3).setRowHeight(22.5);
        ws.Cells(1, 1).setValue(QStringLiteral("Болт <М8> & \"шайба\""));
        ws.Cells(1, 2).setValue(2.5);
        ws.Cells(2, 3).setFormulaR1C1(QStringLiteral("=R1C2*2&\"<\""));
        ws.Cells(3, 1).Font().setBold(true);
        book->SaveAs(path);
    }
    const QByteArray part = zipEntry(path, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(part.isEmpty());
    const std::optional<ScannedSheetData> data = scanSheetData(part);
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->rows.size(), 3u);
    EXPECT_EQ(data->rows[0].r, QStringLiteral("1"));
    EXPECT_EQ(data->rows[0].ht, QStringLiteral("22.5"));
    EXPECT_TRUE(data->rows[0].customHeight);
    ASSERT_EQ(data->rows[0].cells.size(), 2u);
    EXPECT_EQ(data->rows[0].cells[0].ref, QStringLiteral("A1"));
    EXPECT_EQ(data->rows[0].cells[0].type, QStringLiteral("s"));
    EXPECT_EQ(data->rows[0].cells[1].v, QStringLiteral("2.5"));
    EXPECT_EQ(data->rows[1].cells[0].f, QStringLiteral("$B$1*2&\"<\""));
    EXPECT_EQ(data->rows[1].cells[0].type, QStringLiteral("str"));
    EXPECT_FALSE(data->rows[2].cells[0].style.isEmpty());
    // the rest of the part stays for the XML reader, the sheet data emptied
    EXPECT_TRUE(data->hollowPart.contains("<sheetData></sheetData>"));
    EXPECT_FALSE(data->hollowPart.contains("<row"));

    // and the file reads back the same through it
    Application app;
    Worksheet& ws = *app.open(path)->sheet(1);
    EXPECT_EQ(ws.Cells(1, 1).Text(), QStringLiteral("Болт <М8> & \"шайба\""));
    EXPECT_EQ(ws.Cells(1, 2).Value().toDouble(), 2.5);
    EXPECT_EQ(ws.Cells(2, 3).Text(), QStringLiteral("5<"));
    EXPECT_EQ(ws.Cells(2, 3).FormulaR1C1(), QStringLiteral("=R1C2*2&\"<\""));
    EXPECT_EQ(ws.Rows(2, 2).RowHeight(), 22.5);
    EXPECT_TRUE(ws.Cells(3, 1).Font().Bold());
}

TEST(SheetDataScan, DecodesEntitiesAndKeepsLineBreaksForTheReader)
{
    const std::optional<ScannedSheetData> data = scanSheetData(
        sheetPart("\n<row r='2' spans=\"1:2\" x14ac:dyDescent=\"0.25\">\n"
                  "  <c r=\"A2\" t=\"str\"><f>\"a\"&amp;\"&#1041;&#x42;\"</f><v>a&#1041;B</v></c>\n"
                  "  <c r=\"B2\"/>\n</row>\n<row r=\"3\"/>"));
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->rows.size(), 2u);
    ASSERT_EQ(data->rows[0].cells.size(), 2u);
    EXPECT_EQ(data->rows[0].cells[0].f, QStringLiteral("\"a\"&\"БB\""));
    EXPECT_EQ(data->rows[0].cells[0].v, QStringLiteral("aБB"));
    EXPECT_TRUE(data->rows[1].cells.empty());
    EXPECT_EQ(data->hollowPart.count('\n'), sheetPart("").count('\n') + 5);
}

TEST(SheetDataScan, GivesUpOnAnythingButThePlainForm)
{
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
        EXPECT_FALSE(scanSheetData(sheetPart(rows)).has_value()) << rows;

    QByteArray latin = sheetPart("<row r=\"1\"/>");
    latin.replace("UTF-8", "ISO-8859-1");
    EXPECT_FALSE(scanSheetData(latin).has_value());
    EXPECT_FALSE(scanSheetData(sheetPart("").replace("<sheetData></sheetData>", "<sheetData/>"))
                     .has_value());
}
