// Parts of a saved workbook written straight into bytes: the shared strings and the merges as
// the stream writer writes them, byte for byte, whatever they hold.

#include "PackagePart.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "platform/workbook/XlsxCommon.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>
#include <zip.h>

using namespace wb;

namespace {

// The part as a stream writer writes it, element by element.
QByteArray streamWritten(const QStringList& texts)
{
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buf);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("sst"));
    w.writeDefaultNamespace(ooxml::kMainNs);
    w.writeAttribute(QStringLiteral("count"), QString::number(texts.size()));
    w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(texts.size()));
    for (const QString& t : texts) {
        w.writeStartElement(QStringLiteral("si"));
        w.writeStartElement(QStringLiteral("t"));
        if (t.startsWith(u' ') || t.endsWith(u' ') || t.contains(u'\n') || t.contains(u'\t') ||
            t.contains(u'\r'))
            w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(ooxml::escapeText(t));
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return data;
}

} // namespace

TEST(SharedStrings, PlainTextsAreWrittenAsTheStreamWriterWritesThem)
{
    const QStringList texts = {
        QStringLiteral("Спецификация"),
        QString(),
        QStringLiteral(" leading"),
        QStringLiteral("trailing "),
        QStringLiteral("two\nlines"),
        QStringLiteral("tab\there"),
        QStringLiteral("cr\rhere"),
        QStringLiteral("<a href=\"x\">&amp;</a> 'q'"),
        QStringLiteral("_x0041_ and _x00"),
        QString(QChar(0x01)) + QStringLiteral("ctl") + QChar(0x1F),
        QString(QChar(0xFFFE)) + QChar(0xFFFF),
        QStringLiteral("emoji \U0001F600 end"),
        QStringLiteral("Ø ½ — «ёлка»"),
    };
    Application app;
    Workbook& book = *app.addWorkbook();
    Worksheet& ws = *book.sheet(1);
    for (int i = 0; i < texts.size(); ++i)
        ws.cellRef(i + 1, 1).value = Value::str(texts[i]);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.xlsx"));
    saveXlsx(book, file);
    EXPECT_EQ(PackagePart(file, "xl/sharedStrings.xml").toStdString(),
              streamWritten(texts).toStdString());
}

// Rich texts among plain ones: each keeps its runs, the plain ones around them their texts.
TEST(SharedStrings, RichTextsAmongPlainOnesReadBack)
{
    Application app;
    Workbook& book = *app.addWorkbook();
    Worksheet& ws = *book.sheet(1);
    const QStringList plain = {QStringLiteral("one"), QStringLiteral(" two "),
                               QStringLiteral("three<")};
    ws.Cells(1, 1).setValue(plain[0]);
    ws.Cells(2, 1).setValue(QStringLiteral("bold and not"));
    ws.Cells(2, 1).Characters(1, 4).Font().setBold(true);
    ws.Cells(3, 1).setValue(plain[1]);
    ws.Cells(4, 1).setValue(QStringLiteral("italic"));
    ws.Cells(4, 1).Characters(2, 3).Font().setItalic(true);
    ws.Cells(5, 1).setValue(plain[2]);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.xlsx"));
    saveXlsx(book, file);
    Application app2;
    Workbook& back = *app2.open(file);
    Worksheet& rs = *back.sheet(1);
    EXPECT_EQ(rs.textAt(1, 1), plain[0]);
    EXPECT_EQ(rs.textAt(3, 1), plain[1]);
    EXPECT_EQ(rs.textAt(5, 1), plain[2]);
    EXPECT_EQ(rs.textAt(2, 1), QStringLiteral("bold and not"));
    EXPECT_TRUE(rs.Cells(2, 1).Characters(1, 4).Font().font().bold);
    EXPECT_FALSE(rs.Cells(2, 1).Characters(5, 8).Font().font().bold);
    EXPECT_TRUE(rs.Cells(4, 1).Characters(2, 3).Font().font().italic);
    EXPECT_FALSE(rs.Cells(4, 1).Characters(1, 1).Font().font().italic);
}

// A text with a lone surrogate (half of a character) is written with "?" in its place, and the
// texts after it stay whole: written through the stream writer it broke the part for good and
// the workbook could not be read back.
TEST(SharedStrings, ALoneSurrogateLeavesTheTextsAfterItWhole)
{
    Application app;
    Workbook& book = *app.addWorkbook();
    Worksheet& ws = *book.sheet(1);
    ws.Cells(1, 1).setValue(QString(QChar(0xD800)) + QStringLiteral("lone") + QChar(0xDC00));
    ws.Cells(2, 1).setValue(QStringLiteral("после"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("l.xlsx"));
    saveXlsx(book, file);
    Application app2;
    Workbook* back = app2.open(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->sheet(1)->textAt(1, 1), QStringLiteral("?lone?"));
    EXPECT_EQ(back->sheet(1)->textAt(2, 1), QStringLiteral("после"));
}

// The merges of a sheet: blocks, whole rows and columns, the last columns, and a one-cell merge
// read from a file, in the order of the list.
TEST(MergeCells, WrittenAsTheStreamWriterWritesThem)
{
    const std::vector<Area> merges = {
        {1, 1, 2, 3},
        {5, 27, 9, 52},
        {3, 1, 4, MaxCols},
        {1, 5, MaxRows, 6},
        {7, 7, 7, 7},
        {10, 702, 11, 703},
        {100, 16383, 1048575, MaxCols},
        {1, 1, MaxRows, MaxCols},
        {2, 2, 3, 2},
    };
    Application app;
    Workbook& book = *app.addWorkbook();
    Worksheet& ws = *book.sheet(1);
    ws.mergesRef() = merges;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.xlsx"));
    saveXlsx(book, file);
    const QByteArray part = PackagePart(file, "xl/worksheets/sheet1.xml");
    const qsizetype from = part.indexOf("<mergeCells"), to = part.indexOf("</mergeCells>");
    ASSERT_GE(from, 0);
    ASSERT_GT(to, from);

    QByteArray want;
    QBuffer buf(&want);
    buf.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buf);
    w.writeStartElement(QStringLiteral("mergeCells"));
    w.writeAttribute(QStringLiteral("count"), QString::number(merges.size()));
    for (const Area& m : merges) {
        w.writeEmptyElement(QStringLiteral("mergeCell"));
        w.writeAttribute(QStringLiteral("ref"), m.address(false));
    }
    w.writeEndElement();
    EXPECT_EQ(part.mid(from, to + 13 - from).toStdString(), want.toStdString());
}

// Numbers are written as the stream writer's number text writes them, the whole ones below
// 100,000 without it and the others kept from the cell before when they repeat: the text kept
// is never given to another number (a zero of either sign, the whole numbers either side of
// the bound, a repeated height between others).
TEST(SheetData, NumbersAreWrittenAsTheirShortestText)
{
    const std::vector<double> numbers = {0,
                                         -0.0,
                                         1,
                                         -1,
                                         99999,
                                         -99999,
                                         100000,
                                         -100000,
                                         123456,
                                         22.5,
                                         22.5,
                                         0.1,
                                         22.5,
                                         1e-7,
                                         1e15,
                                         1e21,
                                         2.5e-5,
                                         99999.5,
                                         -22.5,
                                         1.0 / 3,
                                         4294967296.0,
                                         1e100,
                                         0.30000000000000004,
                                         7,
                                         7.0000001};
    Application app;
    Workbook& book = *app.addWorkbook();
    Worksheet& ws = *book.sheet(1);
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        ws.cellRef(r, 1).value = Value::num(numbers[i]);
        // heights repeat from row to row as the sheet's rows do
        ws.rowInfo()[r].size = i % 3 == 0 ? 12.75 : 22.5;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("n.xlsx"));
    saveXlsx(book, file);
    const QString xml = QString::fromUtf8(PackagePart(file, "xl/worksheets/sheet1.xml"));
    const auto text = [](double d) {
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    };
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const QString row =
            QStringLiteral(
                "<row r=\"%1\" ht=\"%2\" customHeight=\"1\"><c r=\"A%1\"><v>%3</v></c></row>")
                .arg(r)
                .arg(text(i % 3 == 0 ? 12.75 : 22.5), text(numbers[i]));
        EXPECT_TRUE(xml.contains(row)) << row.toStdString();
    }
}
