// Drawing frames: the generated master drawing, the frame of a sheet, the title-block prompts
// read and written, the split copies, the logo, the approval text and the view scale.

#include "attributes/AttDoc.h"
#include "cad/SheetFormats.h"
#include "cad/VeltoFrames.h"
#include "cad/clsVelto.h"
#include "cad/frmSplitPamka.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"

#include "CadWorld.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/system/Fonts.h"
#include "platform/widgets/StatusPanel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

// Reaches the wrapper's private members of the frames family.
struct FramesTestAccess {
    static QString code(clsVelto& v, const QString& p) { return v.PromptAttributeCode(p); }
    static QStringList split(clsVelto& v, const QString& t)
    {
        QString a, b, c;
        v.CommaSplitThree(a, b, c, t);
        return {a, b, c};
    }
    static QStringList arrange(clsVelto& v, const QString& a, const QString& b, const QString& c)
    {
        QString x, y, z;
        v.ThreeLinesArrange(x, y, z, a, b, c);
        return {x, y, z};
    }
    static QStringList prompts(clsVelto& v, clsAttDoc& r, const QString& name, long count)
    {
        return v.ArrayPromptStrings(r, name, count);
    }
    static void logo(clsVelto& v, const std::shared_ptr<cadm::SketchDefinition>& d, const QString& f)
    {
        v.TitleBlockLogoInsert(d, f);
    }
    static bool exists(clsVelto& v, clsVelto::Doc& src, const QString& master, const QString& name)
    {
        return v.TitleBlockDefIsExist(src, master, name);
    }
};

namespace {

const QString kMasterPath = QStringLiteral(VELTO_PROGRAM_DIR "/PAMKA.idw");

const cadm::Document& master()
{
    static const std::shared_ptr<cadm::Document> doc = [] {
        if (!QFile::exists(kMasterPath)) throw rt::Error(QStringLiteral("не построен ") + kMasterPath);
        return cadm::readDocument(kMasterPath);
    }();
    return *doc;
}

// The prompt codes of a first-sheet and of a next-sheet definition, in their list order.
const QStringList kFirstCodes = {
    "OBOZ", "CHEC", "NCON", "TCON", "IZME", "DESI", "APPR", "APPD", "NCOD", "ADDF", "CHED", "TCOD",
    "DESD", "ADDB", "ADDD", "NDOC", "IZMD", "SCAL", "OBOZ", "MASS", "LITE", "INDE", "L2", "PERV",
    "ALIT", "ADOC", "L3", "TDOC", "NAIM1", "NAIM2", "NAIM3", "MATE1", "MATE2", "MATE3", "FIRM1",
    "FIRM2", "FIRM3", "ICUS", "SPRA", "INPO", "INPD", "INVZ", "INDU", "INDD", "IZML", "PAGE"};
const QStringList kNextCodes = {"OBOZ", "IZME", "NDOC", "IZMD", "OBOZ", "INPO", "INPD", "INVZ", "INDU", "INDD", "IZML"};

// A drawing whose sheets wear the given definitions (empty: none), sizes taken from the names.
std::shared_ptr<cadm::Document> framedDrawing(const QStringList& defs)
{
    auto d = CadWorld::drawing(int(defs.size()));
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].isEmpty()) continue;
        auto& s = *d->sheets[size_t(i)];
        velto::DefinitionSheetSize(defs[i], s.width, s.height);
        s.orientation = defs[i].contains(QLatin1Char('h')) ? cadm::kLandscapePageOrientation : cadm::kPortraitPageOrientation;
        s.size = defs[i].mid(5, 2) == QLatin1String("A4") ? cadm::kA4DrawingSheetSize : cadm::kA3DrawingSheetSize;
        s.border = std::make_shared<cadm::Border>();
        s.border->marginLeft = 2;
        s.border->marginRight = s.border->marginTop = s.border->marginBottom = 0.5;
        s.titleBlock = std::make_shared<cadm::TitleBlock>();
        s.titleBlock->definitionName = defs[i];
        if (!d->TitleBlockDefinition(defs[i]))
            d->titleBlockDefinitions.push_back(velto::CloneDefinition(*master().TitleBlockDefinition(defs[i])));
    }
    return d;
}

void allFieldsToTitleBlock()
{
    for (auto& row : velto::ctx().settings->CustomProperties) row[1] = QStringLiteral("1");
}

struct FramesWorld : CadWorld {
    FramesWorld()
    {
        velto::SheetFormatsInit();
        velto::ctx().ProgramFolder = dir.path();
        allFieldsToTitleBlock();
        QFile::copy(kMasterPath, path(QStringLiteral("PAMKA.idw")));
    }
    std::shared_ptr<cadm::Document> open(const std::shared_ptr<cadm::Document>& d, int activeSheet = 0)
    {
        d->activeSheet = activeSheet;
        const QString f = save(*d, QStringLiteral("drawing.idw"));
        start({f});
        return cadm::Application::Running()->ActiveDocument();
    }
};

} // namespace

// ---- Master drawing ----------------------------------------------------------------------------

TEST(PamkaMaster, HoldsEveryDefinitionWithItsPromptsInListOrder)
{
    velto::SheetFormatsInit();
    const QStringList names = velto::FrameStyleNames();
    ASSERT_EQ(master().titleBlockDefinitions.size(), 94u);
    clsVelto v;
    for (int i = 1; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        auto def = master().TitleBlockDefinition(names[i]);
        ASSERT_TRUE(def);
        const auto boxes = def->promptedTextBoxes();
        const QStringList& expected = names[i].endsWith(QLatin1Char('1')) ? kFirstCodes : kNextCodes;
        ASSERT_EQ(int(boxes.size()), expected.size());
        for (size_t k = 0; k < boxes.size(); ++k)
            EXPECT_EQ(FramesTestAccess::code(v, boxes[k]->formattedText), expected[int(k)]) << k;
        // The designation twice: the first copy turned, the second upright.
        EXPECT_NE(boxes[0]->rotation, 0.0);
        EXPECT_EQ(boxes[names[i].endsWith(QLatin1Char('1')) ? 18 : 4]->rotation, 0.0);
        double w = 0, h = 0;
        ASSERT_TRUE(velto::DefinitionSheetSize(names[i], w, h));
        for (const auto& l : def->sketch.lines) {
            EXPECT_GE(l.start.x(), 0.79);
            EXPECT_LE(l.start.x(), w - 0.5 + 1e-9);
            EXPECT_LE(l.start.y(), h - 0.5 + 1e-9);
        }
        if (names[i].endsWith(QLatin1Char('1'))) {
            EXPECT_NEAR(boxes[34]->width, 5.0, 1e-9);
            EXPECT_NEAR(boxes[34]->height, 1.5, 1e-9);
            const bool sheets = std::any_of(def->sketch.textBoxes.begin(), def->sketch.textBoxes.end(), [](const auto& t) {
                return t->formattedText.contains(QLatin1String("Number of sheets"));
            });
            EXPECT_TRUE(sheets);
        }
    }
    for (const char* f : {"Обычный.idw", "Standard.idw", "SSS.idw"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(VELTO_PROGRAM_DIR "/") + QString::fromUtf8(f))) << f;
}

TEST(PamkaMaster, A3LandscapeFrameAndMainInscriptionMeasureTrueOnThePng)
{
    sys::RegisterDrawingFont();
    auto d = framedDrawing({QStringLiteral("ESKD_A3h1")});
    d->sheets[0]->titleBlock->promptStrings = QStringList(46, QString());
    d->sheets[0]->titleBlock->promptStrings[18] = QStringLiteral("АБВГ.123456.001");
    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    const QImage img = cadm::RenderSheetImage(*d, 0, o);
    ASSERT_EQ(img.width(), 4200);
    ASSERT_EQ(img.height(), 2970);
    const auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    // A line: at least 95 % of the pixels of a run are dark.
    const auto column = [&](int x, int y1, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y) n += dark(x, y);
        return n >= 0.95 * (y2 - y1);
    };
    const auto row = [&](int y, int x1, int x2) {
        int n = 0;
        for (int x = x1; x < x2; ++x) n += dark(x, y);
        return n >= 0.95 * (x2 - x1);
    };
    const auto firstColumn = [&](int from, int to, int step, int y1, int y2) {
        for (int x = from; x != to; x += step)
            if (column(x, y1, y2)) return x;
        return -1;
    };
    const auto firstRow = [&](int from, int to, int step, int x1, int x2) {
        for (int y = from; y != to; y += step)
            if (row(y, x1, x2)) return y;
        return -1;
    };
    // The frame: 20 mm from the left edge, 5 mm from the others (within a line's width).
    EXPECT_NEAR(firstColumn(0, 2100, 1, 300, 2700), 200, 4);
    EXPECT_NEAR(firstColumn(4199, 2100, -1, 300, 2700), 4150, 4);
    EXPECT_NEAR(firstRow(0, 1500, 1, 300, 4000), 50, 4);
    EXPECT_NEAR(firstRow(2969, 1500, -1, 300, 4000), 2920, 4);
    // The main inscription: 185 × 55 mm in the lower right corner of the frame.
    EXPECT_NEAR(firstColumn(300, 4150, 1, 2380, 2910), 4150 - 1850, 4);
    EXPECT_NEAR(firstRow(1500, 2920, 1, 2310, 4140), 2920 - 550, 4);
    // The designation stands in its column (120 × 15 mm at the top of the inscription).
    int inked = 0;
    for (int y = 2380; y < 2510; ++y)
        for (int x = 2960; x < 4140; ++x) inked += dark(x, y);
    EXPECT_GT(inked, 2000);
}

// ---- Rendering ----------------------------------------------------------------------------------

TEST(SheetRendering, PngAndPdfOfATitleBlockWithItsTexts)
{
    sys::RegisterDrawingFont();
    QTemporaryDir dir;
    auto d = framedDrawing({QStringLiteral("ESKD_A4v1"), QStringLiteral("ESKD_A4v2")});
    d->sheets[0]->titleBlock->promptStrings = QStringList(46, QString());
    d->sheets[0]->titleBlock->promptStrings[28] = QStringLiteral("Корпус");
    auto def = d->TitleBlockDefinition(QStringLiteral("ESKD_A4v1"));
    // The result texts: prompts by position, the number of sheets from the drawing.
    const auto boxes = def->promptedTextBoxes();
    EXPECT_EQ(cadm::TitleBlockResultText(*d, 0, *def, *boxes[28]), QStringLiteral("Корпус"));
    EXPECT_EQ(cadm::TitleBlockResultText(*d, 0, *def, *boxes[29]), QString());
    for (const auto& t : def->sketch.textBoxes) {
        if (t->formattedText.contains(QLatin1String("Number of sheets"))) {
            EXPECT_EQ(cadm::TitleBlockResultText(*d, 0, *def, *t), QStringLiteral("2"));
        }
    }

    cadm::RenderOptions o;
    o.dotsPerMm = 8;
    const QString png = dir.filePath(QStringLiteral("a4.png"));
    cadm::WriteSheetPng(*d, 0, png, o);
    QImage img(png);
    ASSERT_EQ(img.size(), QSize(1680, 2376));
    // The name box (column 1, 70 × 25 mm) holds ink only once a name is written.
    const auto inkIn = [](const QImage& im, const QRectF& cm, double ppcm) {
        int n = 0;
        for (int y = int(cm.top() * ppcm) + 4; y < int(cm.bottom() * ppcm) - 4; ++y)
            for (int x = int(cm.left() * ppcm) + 4; x < int(cm.right() * ppcm) - 4; ++x)
                n += qGray(im.pixel(x, y)) < 128;
        return n;
    };
    // The name lines of an A4 sheet: 8.5 to 15.5 cm across, 25.2 to 27.0 cm from the top.
    const QRectF nameLines(8.5, 25.2, 7.0, 1.8);
    EXPECT_GT(inkIn(img, nameLines, 80), 100);
    d->sheets[0]->titleBlock->promptStrings[28].clear();
    EXPECT_EQ(inkIn(cadm::RenderSheetImage(*d, 0, o), nameLines, 80), 0);

    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    cadm::WriteSheetsPdf(*d, {}, pdf, o);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);

    EXPECT_THROW(cadm::RenderSheetImage(*d, 5, o), rt::Error);
}
