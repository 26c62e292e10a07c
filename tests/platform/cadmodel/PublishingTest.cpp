// Drawings leaving the CAD application: the PDF translator's copies with their options, the
// print manager's pages on their paper, and the sheet count of the title blocks.

#include "InkProbe.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/PrintManager.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"

#include "support/PdfProbe.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

// An A3 landscape sheet with a line along its bottom and a red picture, and an A4 portrait one.
std::shared_ptr<Document> twoSheets()
{
    auto d = Document::create(kDrawingDocumentObject);
    auto a3 = std::make_shared<Sheet>();
    auto sk = std::make_shared<Sketch>();
    sk->lines.push_back({QPointF(1, 1), QPointF(41, 1), 0.05});
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    auto pic = std::make_shared<Picture>();
    pic->png = png;
    // Two centimetres from 20 puts the point (21, 21) in the picture's middle, where the colour
    // test samples.
    pic->position = QPointF(20, 20);
    pic->width = pic->height = 2;
    sk->pictures.push_back(pic);
    a3->sketches.push_back(sk);
    auto a4 = std::make_shared<Sheet>();
    a4->size = kA4DrawingSheetSize;
    a4->orientation = kPortraitPageOrientation;
    a4->width = 21;
    a4->height = 29.7;
    // The A3 sheet comes first: the tests render it as sheet 0 and expect its size as the active
    // sheet's paper.
    d->sheets = {a3, a4};
    return d;
}

AddIn pdfTranslator()
{
    // The id is lower-cased so that recognising the translator can't depend on the letter case of
    // the registered id.
    return {QStringLiteral("Translator: PDF"),
            QString::fromLatin1(kPdfTranslatorClientId).toLower(), true};
}

} // namespace

TEST(PdfTranslator, OnlyItSavesCopiesOfDrawingsWithTheOptionsGiven)
{
    const AddIn pdf = pdfTranslator();
    const AddIn velto{QStringLiteral("Velto"), QStringLiteral("{5A1D7B3E}"), true};
    auto drawing = twoSheets();
    const TranslationContext context;
    NameValueMap options;
    // Both refusals must leave the map empty, which is checked before the accepted call fills in
    // its defaults.
    EXPECT_FALSE(velto.HasSaveCopyAsOptions(*drawing, context, options));
    EXPECT_FALSE(
        pdf.HasSaveCopyAsOptions(*Document::create(kPartDocumentObject), context, options));
    EXPECT_TRUE(options.isEmpty());
    ASSERT_TRUE(pdf.HasSaveCopyAsOptions(*drawing, context, options));
    EXPECT_EQ(options.value(QStringLiteral("Vector_Resolution")).toInt(), 400);
    EXPECT_EQ(options.value(QStringLiteral("Sheet_Range")).toInt(), int(kPrintCurrentSheet));

    QTemporaryDir dir;
    const DataMedium medium{dir.filePath(QStringLiteral("Чертеж.pdf"))};
    // The options go in just as the call above filled them, so one page comes from the default
    // range.
    pdf.SaveCopyAs(*drawing, context, options, medium);
    EXPECT_EQ(testing_support::PdfPageCount(testing_support::readFile(medium.FileName)), 1)
        << "the active sheet";

    options.insert(QStringLiteral("Sheet_Range"), int(kPrintAllSheets));
    options.insert(QStringLiteral("Vector_Resolution"), 1200);
    pdf.SaveCopyAs(*drawing, context, options, medium);
    // These bytes are also the reference for the failed copies below, which aim at the same path.
    const QByteArray all = testing_support::readFile(medium.FileName);
    EXPECT_EQ(testing_support::PdfPageCount(all), 2);
    // Points from 1200 dots an inch: the page's matrix scales by 72/1200.
    EXPECT_TRUE(testing_support::PdfStreams(all).contains("0.060000000 0 0 -0.060000000"))
        << testing_support::PdfStreams(all).left(200).toStdString();

    // A failed copy leaves the earlier file as it was; other add-ins save no copies.
    options.insert(QStringLiteral("Vector_Resolution"), 0);
    EXPECT_THROW(pdf.SaveCopyAs(*drawing, context, options, medium), rt::Error);
    // A newly created drawing has no sheets, so there is no page to write.
    EXPECT_THROW(pdf.SaveCopyAs(*Document::create(kDrawingDocumentObject), context, {}, medium),
                 rt::Error);
    EXPECT_THROW(velto.SaveCopyAs(*drawing, context, {}, medium), rt::Error);
    EXPECT_EQ(testing_support::readFile(medium.FileName), all);
    // Hidden files are listed too, so a temporary file left behind by a failed copy would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Чертеж.pdf")});
}

TEST(PdfTranslator, AllColoursBlackDrawsPicturesInGrey)
{
    auto drawing = twoSheets();
    RenderOptions o;
    // At one dot per millimetre, pixel numbers are millimetres on the sheet.
    o.dotsPerMm = 1;
    // Sheet heights count from the bottom and image rows from the top, so 210 mm up is row 297 -
    // 210 = 87.
    const QRgb coloured = RenderSheetImage(*drawing, 0, o).pixel(210, 297 - 210);
    EXPECT_GT(qRed(coloured), 200);
    EXPECT_LT(qGreen(coloured), 60);
    o.allColorsAsBlack = true;
    const QRgb grey = RenderSheetImage(*drawing, 0, o).pixel(210, 297 - 210);
    // Equal channels mean grey of any shade; the test doesn't ask for black.
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
}

TEST(PrintManager, PaperOfTheActiveSheetTurnedAndFilledAsAsked)
{
    auto drawing = twoSheets();
    std::vector<PrintRequest> printed;
    // The callback stands in for the printer and only records each request, so the test can
    // inspect it and paint its pages later.
    DrawingPrintManager print(drawing, [&](const PrintRequest& r) { printed.push_back(r); });
    EXPECT_DOUBLE_EQ(print.PaperWidth, 42);
    EXPECT_DOUBLE_EQ(print.PaperHeight, 29.7);
    EXPECT_THROW(print.SubmitPrint(), rt::Error) << "no printer named";

    print.Printer = QStringLiteral("Adobe PDF");
    print.SubmitPrint();
    // A count of one also shows that the refused submission above never reached the callback.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].pageCount, 1);
    // The manager takes its paper in centimetres and hands it on in millimetres.
    EXPECT_EQ(printed[0].paperMm, QSizeF(420, 297));
    EXPECT_FALSE(printed[0].allColorsAsBlack);

    // Portrait paper for all sheets, the A3 sheet fitted into it: its bottom line lies across
    // the paper's width, centred in its height.
    print.PrintRange = kPrintAllSheets;
    // The paper is still 42 by 29.7 cm here; the orientation alone swaps its sides in the request.
    print.Orientation = kPortraitOrientation;
    print.AllColorsAsBlack = true;
    print.SubmitPrint();
    // This reference points into the vector, and the next SubmitPrint may reallocate it, so r must
    // not be used after that.
    const PrintRequest& r = printed.back();
    EXPECT_EQ(r.pageCount, 2);
    EXPECT_EQ(r.paperMm, QSizeF(297, 420));
    EXPECT_TRUE(r.allColorsAsBlack);
    QImage page(297, 420, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter p(&page);
        r.paintPage(p, 0, 1);
    }
    const double k = 297.0 / 420;                                // fitted to the width
    // With k about 0.707 the sheet is 210 mm high, leaving 105 mm above it; the line is 203 mm
    // further down, at row 307.
    const int lineY = int((420 - 297 * k) / 2 + (297 - 10) * k); // 1 cm above the sheet's bottom
    // Five rows allow for rounding and smoothing. The line runs from about 7 to 290 mm, so it
    // crosses the whole 250-pixel strip.
    EXPECT_GT(inkIn(page, QRect(20, lineY - 2, 250, 5)), 200);
    EXPECT_EQ(inkIn(page, QRect(0, 0, 297, 50)), 0) << "nothing above the fitted sheet";

    // An orientation value of another kind leaves the paper as it lies.
    print.Orientation = kLandscapePageOrientation;
    print.PaperWidth = 21;
    print.PaperHeight = 29.7;
    print.SubmitPrint();
    // A landscape value that took effect would have given 297 by 210.
    EXPECT_EQ(printed.back().paperMm, QSizeF(210, 297));

    DrawingPrintManager refused(
        drawing, [](const PrintRequest&) { throw rt::Error(QStringLiteral("Принтер не найден")); });
    // With a printer named, the error has to come from the callback and pass out through
    // SubmitPrint, not from the missing-name check.
    refused.Printer = QStringLiteral("Нет");
    EXPECT_THROW(refused.SubmitPrint(), rt::Error);
}

TEST(SheetCount, TitleBlocksCountOnlyTheSheetsNotExcluded)
{
    auto d = Document::create(kDrawingDocumentObject);
    for (int i = 0; i < 3; ++i)
        d->sheets.push_back(std::make_shared<Sheet>());
    d->sheets[1]->excludeFromCount = true;
    SketchDefinition def;
    TextBox count;
    count.text = QStringLiteral("Number of sheets");
    count.formattedText = QStringLiteral("<Property>Number of sheets</Property>");
    EXPECT_EQ(d->CountedSheets(), 2);
    EXPECT_EQ(TitleBlockResultText(*d, 0, def, count), QStringLiteral("2"));
    d->sheets[1]->excludeFromCount = false;
    // The same text box gives a new answer once the flag changes, so the count is taken from the
    // sheets at each call.
    EXPECT_EQ(TitleBlockResultText(*d, 0, def, count), QStringLiteral("3"));
}
