// Drawing frames: the generated master drawing, the frame of a sheet, the title-block prompts
// read and written, the split copies, the logo, the approval text and the view scale.

#include "attributes/clsAttDoc.h"
#include "cad/FramePicker.h"
#include "cad/FrameSupport.h"
#include "cad/SheetFormats.h"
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
#include <cmath>
#include <gtest/gtest.h>
#include <map>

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
    static void logo(clsVelto& v, const std::shared_ptr<cadm::SketchDefinition>& d,
                     const QString& f)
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
        if (!QFile::exists(kMasterPath))
            throw rt::Error(QStringLiteral("не построен ") + kMasterPath);
        return cadm::readDocument(kMasterPath);
    }();
    return *doc;
}

// The prompt codes of a first-sheet and of a next-sheet definition, in their list order.
const QStringList kFirstCodes = {
    "OBOZ",  "CHEC",  "NCON",  "TCON",  "IZME",  "DESI",  "APPR",  "APPD", "NCOD",  "ADDF",
    "CHED",  "TCOD",  "DESD",  "ADDB",  "ADDD",  "NDOC",  "IZMD",  "SCAL", "OBOZ",  "MASS",
    "LITE",  "INDE",  "L2",    "PERV",  "ALIT",  "ADOC",  "L3",    "TDOC", "NAIM1", "NAIM2",
    "NAIM3", "MATE1", "MATE2", "MATE3", "FIRM1", "FIRM2", "FIRM3", "ICUS", "SPRA",  "INPO",
    "INPD",  "INVZ",  "INDU",  "INDD",  "IZML",  "PAGE"};
const QStringList kNextCodes = {"OBOZ", "IZME", "NDOC", "IZMD", "OBOZ", "INPO",
                                "INPD", "INVZ", "INDU", "INDD", "IZML"};

// A drawing whose sheets wear the given definitions (empty: none), sizes taken from the names.
std::shared_ptr<cadm::Document> framedDrawing(const QStringList& defs)
{
    auto d = CadWorld::drawing(int(defs.size()));
    for (int i = 0; i < defs.size(); ++i) {
        if (defs[i].isEmpty()) continue;
        auto& s = *d->sheets[size_t(i)];
        velto::DefinitionSheetSize(defs[i], s.width, s.height);
        s.orientation = defs[i].contains(QLatin1Char('h')) ? cadm::kLandscapePageOrientation
                                                           : cadm::kPortraitPageOrientation;
        s.size = defs[i].mid(5, 2) == QLatin1String("A4") ? cadm::kA4DrawingSheetSize
                                                          : cadm::kA3DrawingSheetSize;
        s.border = std::make_shared<cadm::Border>();
        s.border->marginLeft = 2;
        s.border->marginRight = s.border->marginTop = s.border->marginBottom = 0.5;
        s.titleBlock = std::make_shared<cadm::TitleBlock>();
        s.titleBlock->definitionName = defs[i];
        if (!d->TitleBlockDefinition(defs[i]))
            d->titleBlockDefinitions.push_back(
                velto::CloneDefinition(*master().TitleBlockDefinition(defs[i])));
    }
    return d;
}

void allFieldsToTitleBlock()
{
    for (auto& row : velto::ctx().settings->CustomProperties)
        row[1] = QStringLiteral("1");
}

struct FramesWorld : CadWorld {
    FramesWorld()
    {
        velto::SheetFormatsInit();
        velto::ctx().ProgramFolder = dir.path();
        allFieldsToTitleBlock();
        QFile::copy(kMasterPath, path(QStringLiteral("PAMKA.idw")));
    }
    std::shared_ptr<cadm::Document> open(const std::shared_ptr<cadm::Document>& d,
                                         int activeSheet = 0)
    {
        d->activeSheet = activeSheet;
        const QString f = save(*d, QStringLiteral("drawing.idw"));
        start({f});
        return velto::ctx().cadSession->Running()->ActiveDocument();
    }
    // No message so far; else the messages, for the failure text.
    ::testing::AssertionResult silent() const
    {
        if (messages.messages().empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << messages.texts().join(" | ").toStdString();
    }
    // Puts the named frame from the program folder's master drawing on the given sheet.
    void insertFrame(clsVelto& v, const QString& name, long sheet, bool addSheet,
                     wid::StatusPanel& panel)
    {
        auto record = std::make_shared<clsAttDoc>();
        v.TitleBlockInsert(record, path(QStringLiteral("PAMKA.idw")), name, sheet, addSheet,
                           QString(), &panel);
    }
};

// The wrapper finds the running application's active drawing.
::testing::AssertionResult drawingIsActive(clsVelto& v)
{
    QString file;
    long version = 0, sheets = 0, active = 0;
    clsVelto::Doc doc;
    if (v.IsDrawDoc(file, version, doc, sheets, active)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no active drawing";
}

// The first-sheet title block of a sheet with all its 46 prompts empty but the given ones.
void firstSheetPrompts(cadm::Document& d, int sheet,
                       const std::vector<std::pair<int, QString>>& set)
{
    QStringList& prompts = d.sheets[size_t(sheet)]->titleBlock->promptStrings;
    prompts = QStringList(46, QString());
    for (const auto& [index, text] : set)
        prompts[index] = text;
}

} // namespace

// ---- Master drawing ----------------------------------------------------------------------------

TEST(PamkaMaster, HoldsEveryDefinitionWithItsPromptsInListOrder)
{
    velto::SheetFormatsInit();
    const QStringList names = velto::FrameStyleNames();
    ASSERT_EQ(master().titleBlockDefinitions.size(), 94u);
    clsVelto v = makeVelto(velto::ctx());
    for (int i = 1; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        auto def = master().TitleBlockDefinition(names[i]);
        ASSERT_TRUE(def);
        const auto boxes = def->promptedTextBoxes();
        const QStringList& expected =
            names[i].endsWith(QLatin1Char('1')) ? kFirstCodes : kNextCodes;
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
            const bool sheets = std::any_of(
                def->sketch.textBoxes.begin(), def->sketch.textBoxes.end(), [](const auto& t) {
                    return t->formattedText.contains(QLatin1String("Number of sheets"));
                });
            EXPECT_TRUE(sheets);
        }
    }
    for (const char* f : {"Обычный.idw", "Standard.idw", "SSS.idw"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(VELTO_PROGRAM_DIR "/") + QString::fromUtf8(f)))
            << f;
}

TEST(PamkaMaster, A3LandscapeFrameAndMainInscriptionMeasureTrueOnThePng)
{
    sys::RegisterDrawingFont();
    auto d = framedDrawing({QStringLiteral("ESKD_A3h1")});
    firstSheetPrompts(*d, 0, {{18, QStringLiteral("АБВГ.123456.001")}});
    cadm::RenderOptions o;
    o.dotsPerMm = 10;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("a3.png"));
    cadm::WriteSheetPng(*d, 0, png, o);
    const QImage img(png);
    ASSERT_EQ(img.width(), 4200);
    ASSERT_EQ(img.height(), 2970);
    const auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    // A line: at least 95 % of the pixels of a run are dark.
    const auto column = [&](int x, int y1, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            n += dark(x, y);
        return n >= 0.95 * (y2 - y1);
    };
    const auto row = [&](int y, int x1, int x2) {
        int n = 0;
        for (int x = x1; x < x2; ++x)
            n += dark(x, y);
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
        for (int x = 2960; x < 4140; ++x)
            inked += dark(x, y);
    EXPECT_GT(inked, 2000);
}

// ---- Rendering ----------------------------------------------------------------------------------

TEST(SheetRendering, PngAndPdfOfATitleBlockWithItsTexts)
{
    sys::RegisterDrawingFont();
    QTemporaryDir dir;
    auto d = framedDrawing({QStringLiteral("ESKD_A4v1"), QStringLiteral("ESKD_A4v2")});
    firstSheetPrompts(*d, 0, {{28, QStringLiteral("Корпус")}});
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
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page "),
              2);

    EXPECT_THROW(cadm::RenderSheetImage(*d, 5, o), rt::Error);
}

// ---- Prompts and the attribute record -----------------------------------------------------------

TEST(TitleBlockPrompts, CodesSplitsAndLineArrangement)
{
    clsVelto v = makeVelto(velto::ctx());
    const std::pair<const char*, const char*> codes[] = {
        {"<Prompt>INPO OBOZ</Prompt>", "INPO"},
        {"<Prompt>NAIM2</Prompt>", "NAIM2"},
        {"<Prompt>Что-то</Prompt>", ""},
        {"<Prompt>oboz</Prompt>", ""},
    };
    for (const auto& [prompt, code] : codes)
        EXPECT_EQ(FramesTestAccess::code(v, QString::fromUtf8(prompt)), QString::fromUtf8(code))
            << prompt;

    const std::vector<std::pair<QString, QStringList>> splits = {
        {QStringLiteral(" О1 , А "), {QStringLiteral("О1"), QStringLiteral("А"), QString()}},
        {QStringLiteral("О"), {QStringLiteral("О"), QString(), QString()}},
        {QStringLiteral("a,b,c,d"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QString(), {QString(), QString(), QString()}},
    };
    for (const auto& [in, out] : splits)
        EXPECT_EQ(FramesTestAccess::split(v, in), out) << in.toStdString();

    // A name of one line stands in the middle line, whichever line it was given in.
    const QString a = QStringLiteral("Корпус"), b = QStringLiteral("редуктора");
    const std::vector<std::pair<QStringList, QStringList>> arrangements = {
        {{a, "", ""}, {"", a, ""}}, {{"", "", " " + a}, {"", a, ""}}, {{"", a, ""}, {"", a, ""}},
        {{a, "", b}, {a, "", b}},   {{"", "", ""}, {"", "", ""}},
    };
    for (const auto& [in, out] : arrangements)
        EXPECT_EQ(FramesTestAccess::arrange(v, in[0], in[1], in[2]), out)
            << in.join(u'|').toStdString();
}

TEST(TitleBlockPrompts, ListsOfFirstAndNextSheets)
{
    velto::ContextScope scope;
    allFieldsToTitleBlock();
    clsVelto v = makeVelto(velto::ctx());
    clsAttDoc r;
    r.aOboz(QStringLiteral("АБВГ.123456.001"));
    r.aLite(QStringLiteral("О1,А"));
    r.aNaim1(QStringLiteral("Корпус"));
    r.aIzme(QStringLiteral("2"));
    r.aNdoc(QStringLiteral("АБВГ.12-24"));
    r.aIzml(QStringLiteral("Все"));
    QStringList first = FramesTestAccess::prompts(v, r, QStringLiteral("ESKD_A3h1"), 1);
    ASSERT_EQ(first.size(), 46);
    const std::pair<int, const char*> prompts[] = {
        {0, "АБВГ.123456.001"},
        {18, "АБВГ.123456.001"},
        {20, "О1"},
        {22, "А"},
        {26, ""},
        {29, "Корпус"}, // a one-line name stands in the middle line
        {17, ""},       // no scale, no mass
        {19, ""},
        {45, ""}, // one sheet: no sheet number
    };
    for (const auto& [index, text] : prompts)
        EXPECT_EQ(first[index], QString::fromUtf8(text)) << index;

    QStringList next = FramesTestAccess::prompts(v, r, QStringLiteral("ESKD_A3h2"), 3);
    ASSERT_EQ(next.size(), 11);
    EXPECT_EQ(next[1], QString()); // the change columns only for "Зам."
    r.aIzml(QStringLiteral("Зам."));
    next = FramesTestAccess::prompts(v, r, QStringLiteral("ESKD_A3h2"), 3);
    EXPECT_EQ(next[1], QStringLiteral("2"));
    EXPECT_EQ(next[2], QStringLiteral("АБВГ.12-24"));
    EXPECT_EQ(next[10], QStringLiteral("Зам."));
    EXPECT_TRUE(FramesTestAccess::prompts(v, r, QStringLiteral("ESKD_A3h3"), 3).isEmpty());
}

TEST(TitleBlockPrompts, RecordWrittenIntoThreeSheetsReadsBackTheSame)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1"), QStringLiteral("ESKD_A3h1"),
                                     QStringLiteral("ESKD_A3h1")}),
                      2);
    clsVelto v = w.velto();
    clsAttDoc r;
    const QStringList plain = {
        "aOboz", "aDesi", "aChec", "aTcon", "aNcon", "aAppr", "aDesd", "aChed", "aTcod", "aAddb",
        "aAddf", "aAddd", "aNcod", "aAppd", "aPerv", "aSpra", "aInpo", "aInpd", "aInvz", "aIndu",
        "aIndd", "aAlit", "aAdoc", "aIcus", "aIzme", "aIzml", "aNdoc", "aIzmd", "aTdoc"};
    int n = 0;
    for (const QString& m : plain)
        r.SetByName(m, QStringLiteral("З%1").arg(++n));
    r.aLite(QStringLiteral("О1,А,Б"));
    r.aNaim1(QStringLiteral("Корпус"));
    r.aNaim2(QStringLiteral("редуктора"));
    r.aNaim3(QStringLiteral("левый"));
    r.aMate1(QStringLiteral("Лист 2"));
    r.aMate2(QStringLiteral("Сталь 45"));
    r.aMate3(QStringLiteral("калиброванная"));
    r.aFirm1(QStringLiteral("ООО"));
    r.aFirm2(QStringLiteral("Фирма"));
    r.ObozLU(QStringLiteral("АБВГ.123456.001ЛУ"));
    v.AttribsToTitleBlocks(r, QString());
    EXPECT_TRUE(w.silent());

    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(doc->sheets[size_t(i)]->titleBlock->promptStrings.size(), 46);
        EXPECT_EQ(doc->sheets[size_t(i)]->titleBlock->promptStrings[45], QString::number(i + 1));
    }
    EXPECT_EQ(v.LU_Read(doc->sheets[0]), QStringLiteral("АБВГ.123456.001ЛУ"));
    EXPECT_EQ(doc->PartNumber(), QString());

    // The active sheet is the third; the first first-sheet block is read.
    doc->sheets[2]->titleBlock->promptStrings[18] = QStringLiteral("ДРУГОЕ");
    clsAttDoc back;
    QString sheetName, nameTitle;
    v.AttribsFromTitleBlock(back, sheetName, nameTitle);
    EXPECT_EQ(sheetName, QStringLiteral("Лист:3"));
    EXPECT_EQ(back.aShee(), QStringLiteral("Лист:3"));
    EXPECT_EQ(back.aFile(), QStringLiteral("drawing.idw"));
    EXPECT_EQ(nameTitle, QStringLiteral("ESKD_A3h1"));
    EXPECT_EQ(back.aForm(), QStringLiteral("A3"));
    for (const QString& m : plain)
        EXPECT_EQ(back.GetByName(m).toString(), r.GetByName(m).toString()) << m.toStdString();
    EXPECT_EQ(back.aLite(), QStringLiteral("О1,А,Б"));
    EXPECT_EQ(back.aNaim(), r.aNaim());
    EXPECT_EQ(back.aMate(), r.aMate());
    EXPECT_EQ(back.aFirm(), r.aFirm());
    EXPECT_EQ(back.ObozLU(), QStringLiteral("АБВГ.123456.001ЛУ"));
    EXPECT_EQ(back.aPagsFirst(), QStringLiteral("3"));
    EXPECT_TRUE(w.silent());
}

TEST(TitleBlockPrompts, NextSheetsOnlyReadNoPrompts)
{
    FramesWorld w;
    auto d = framedDrawing({QStringLiteral("ESKD_A3h2"), QStringLiteral("ESKD_A4v2")});
    d->sheets[0]->titleBlock->promptStrings = QStringList(11, QStringLiteral("X"));
    w.open(d);
    clsVelto v = w.velto();
    clsAttDoc back;
    QString sheetName = QStringLiteral("дано"), nameTitle;
    v.AttribsFromTitleBlock(back, sheetName, nameTitle);
    EXPECT_EQ(nameTitle, QStringLiteral("ESKD_A4v2"));
    EXPECT_EQ(back.aOboz(), QString());
    EXPECT_EQ(back.aForm(), QString());
    EXPECT_EQ(back.aShee(), QString()); // a given sheet name leaves the identification alone
}

// ---- Frames on sheets ---------------------------------------------------------------------------

TEST(TitleBlockInsert, ReframesTheMiddleSheetAndDropsTheUnusedDefinition)
{
    FramesWorld w;
    auto d = framedDrawing(
        {QStringLiteral("ESKD_A3h1"), QStringLiteral("ESKD_A4v2"), QStringLiteral("ESKD_A3h1")});
    auto keep = std::make_shared<cadm::Sketch>();
    keep->name = QStringLiteral("Эскиз");
    d->sheets[1]->sketches.push_back(keep);
    firstSheetPrompts(*d, 0, {{18, QStringLiteral("АБВГ.123456.001")}});
    auto doc = w.open(d, 1);
    clsVelto v = makeVelto(velto::ctx());
    wid::StatusPanel panel;
    w.insertFrame(v, QStringLiteral("ESKD_A3h1"), 0, false, panel);
    EXPECT_TRUE(w.silent());
    ASSERT_EQ(doc->sheets.size(), 3u);
    const auto& s = *doc->sheets[1];
    EXPECT_EQ(s.size, cadm::kA3DrawingSheetSize);
    EXPECT_EQ(s.orientation, cadm::kLandscapePageOrientation);
    EXPECT_DOUBLE_EQ(s.width, 42.0);
    EXPECT_DOUBLE_EQ(s.height, 29.7);
    ASSERT_TRUE(s.border);
    EXPECT_DOUBLE_EQ(s.border->marginLeft, 2.0);
    EXPECT_DOUBLE_EQ(s.border->marginTop, 0.5);
    ASSERT_TRUE(s.titleBlock);
    EXPECT_EQ(s.titleBlock->definitionName, QStringLiteral("ESKD_A3h1"));
    EXPECT_EQ(s.titleBlock->promptStrings.value(18), QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(s.titleBlock->promptStrings.value(45), QStringLiteral("2"));
    EXPECT_EQ(s.sketches.size(), 1u);
    // Sheets 1 and 3 wore the definition being replaced: they carry the fresh copy as well.
    EXPECT_EQ(doc->sheets[0]->titleBlock->promptStrings.value(45), QStringLiteral("1"));
    EXPECT_EQ(doc->sheets[2]->titleBlock->promptStrings.value(45), QStringLiteral("3"));
    EXPECT_FALSE(doc->TitleBlockDefinition(QStringLiteral("ESKD_A4v2")));
    EXPECT_EQ(doc->titleBlockDefinitions.size(), 1u);
    EXPECT_EQ(doc->activeSheet, 1);
    EXPECT_EQ(panel.text(), QString());
    auto app = velto::ctx().cadSession->Running();
    EXPECT_EQ(app->windowUpdateLocks, 0);
    EXPECT_TRUE(app->commandLog.contains(QStringLiteral("2344")));
}

// The requirements of a sheet whose frame changes are written back at the same distance from
// the new sheet's right edge.
TEST(TitleBlockInsert, RequirementsFollowTheNewSheetWidth)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1")}));
    clsVelto v = makeVelto(velto::ctx());
    const QStringList points = {QStringLiteral("Первый."), QStringLiteral("Второй."),
                                QStringLiteral("Третий.")};
    v.TT_Insert(points, 2, 5, 10, 3, 4);
    wid::StatusPanel panel;
    w.insertFrame(v, QStringLiteral("ESKD_A2h1"), 1, false, panel);
    EXPECT_TRUE(w.silent());
    const auto& s = *doc->sheets[0];
    EXPECT_DOUBLE_EQ(s.width, 59.4);
    std::vector<std::shared_ptr<cadm::Sketch>> tt;
    for (const auto& k : s.sketches)
        if (k->attributeSets.NameIsUsed(QStringLiteral("TT"))) tt.push_back(k);
    ASSERT_EQ(tt.size(), 1u);
    ASSERT_EQ(tt[0]->textBoxes.size(), 2u);
    EXPECT_NEAR(tt[0]->textBoxes[0]->position.x(), 40.6, 1e-9);
    EXPECT_NEAR(tt[0]->textBoxes[0]->position.y(), 8.5, 1e-9);
    EXPECT_NEAR(tt[0]->textBoxes[1]->position.x(), 59.4 - 37.5 + 0.3, 1e-9);
    QStringList read;
    bool fixes = false;
    long upper = 0, left = 0;
    double topRight = 0, topUp = 0, leftRight = 0, leftUp = 0;
    EXPECT_TRUE(v.TT_Read(read, fixes, upper, left, topRight, topUp, leftRight, leftUp));
    EXPECT_EQ(read, points);
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(topRight, 5);
    EXPECT_EQ(topUp, 10);
    EXPECT_EQ(leftRight, 3);
    EXPECT_EQ(leftUp, 4);
    EXPECT_EQ(velto::ctx().cadSession->Running()->windowUpdateLocks, 0);
}

// Requirements the new frame cannot hold (an A4 sheet has no room left of its title block) are
// said and kept as they stood, not written off the sheet nor lost.
TEST(TitleBlockInsert, RequirementsTheNewFrameCannotHoldAreSaidAndKept)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1")}));
    clsVelto v = makeVelto(velto::ctx());
    QStringList points;
    for (int i = 1; i <= 60; ++i)
        points << QStringLiteral("Пункт %1.").arg(i);
    ASSERT_TRUE(v.TT_Insert(points, 100, 0, 0, 0, 0));
    std::vector<std::shared_ptr<cadm::Sketch>> before;
    for (const auto& k : doc->sheets[0]->sketches)
        if (k->attributeSets.NameIsUsed(QStringLiteral("TT"))) before.push_back(k);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(before[0]->textBoxes.size(), 2u) << "38 lines above the title block, 22 left of it";

    wid::StatusPanel panel;
    w.insertFrame(v, QStringLiteral("ESKD_A4v1"), 1, false, panel);
    EXPECT_DOUBLE_EQ(doc->sheets[0]->width, 21.0);
    EXPECT_EQ(w.messages.texts().join('|').toStdString(),
              "Технические требования над основной надписью заходят на основную надпись: строк: "
              "60, умещается: 36.\r\nТехнические требования не записаны.");
    std::vector<std::shared_ptr<cadm::Sketch>> after;
    for (const auto& k : doc->sheets[0]->sketches)
        if (k->attributeSets.NameIsUsed(QStringLiteral("TT"))) after.push_back(k);
    EXPECT_EQ(after, before);
}

TEST(TitleBlockInsert, ExtendedFormatGetsItsTrueSizeAndIsReportedAsSuch)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1")}));
    clsVelto v = makeVelto(velto::ctx());
    wid::StatusPanel panel;
    w.insertFrame(v, QStringLiteral("ESKD_A4x3v1"), 1, false, panel);
    const auto& s = *doc->sheets[0];
    EXPECT_EQ(s.size, cadm::kCustomDrawingSheetSize);
    EXPECT_EQ(s.orientation, cadm::kPortraitPageOrientation);
    EXPECT_DOUBLE_EQ(s.width, 29.7);
    EXPECT_DOUBLE_EQ(s.height, 63.0);
    QString name, size, orient;
    long count = 0;
    EXPECT_TRUE(v.TitleBlockIsExist(name, size, orient, count));
    EXPECT_EQ(name, QStringLiteral("ESKD_A4x3v1"));
    EXPECT_EQ(size, QStringLiteral("A4x3"));
    EXPECT_EQ(orient, QStringLiteral("v"));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(doc->TitleBlockDefinition(QStringLiteral("ESKD_A3h1")));
}

TEST(TitleBlockInsert, AddedSheetChosenBeyondTheCountIsTheNewLastSheet)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1"), QStringLiteral("ESKD_A3h2")}));
    clsVelto v = makeVelto(velto::ctx());
    wid::StatusPanel panel;
    w.insertFrame(v, QStringLiteral("ESKD_A3h2"), 9, true, panel);
    EXPECT_TRUE(w.silent());
    ASSERT_EQ(doc->sheets.size(), 3u);
    ASSERT_TRUE(doc->sheets[2]->titleBlock);
    EXPECT_EQ(doc->sheets[2]->titleBlock->definitionName, QStringLiteral("ESKD_A3h2"));
    EXPECT_EQ(doc->sheets[1]->titleBlock->definitionName, QStringLiteral("ESKD_A3h2"));
    // All title blocks rewritten for the new count.
    EXPECT_EQ(doc->sheets[0]->titleBlock->promptStrings.value(45), QStringLiteral("1"));
}

TEST(TitleBlockInsert, NamesThatAreNoFramesOrMissingDefinitions)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1")}));
    clsVelto v = makeVelto(velto::ctx());
    wid::StatusPanel panel;
    for (const QString& bad : {QString(), QStringLiteral("ESKD_A3h"), QStringLiteral("ESKD_A3x1")})
        w.insertFrame(v, bad, 0, false, panel);
    EXPECT_TRUE(w.messages.messages().empty());
    w.insertFrame(v, QStringLiteral("ESKD_A5h1"), 0, false, panel);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              velto::frame::FrameNotHeldText(QStringLiteral("ESKD_A5h1"),
                                             QStringLiteral("PAMKA.idw"), true));
    EXPECT_EQ(doc->sheets[0]->titleBlock->definitionName, QStringLiteral("ESKD_A3h1"));
    EXPECT_EQ(velto::ctx().cadSession->Running()->windowUpdateLocks, 0);
}

TEST(TitleBlockInsert, SplitCopyWithoutTheDefinitionIsNotLookedPast)
{
    FramesWorld w;
    w.open(framedDrawing({QStringLiteral("ESKD_A3h1")}));
    QDir().mkpath(w.path(QStringLiteral("PAMKA")));
    auto empty = cadm::Document::create(cadm::kDrawingDocumentObject);
    w.save(*empty, QStringLiteral("PAMKA/ESKD_A4v1.idw"));
    clsVelto v = makeVelto(velto::ctx());
    ASSERT_TRUE(drawingIsActive(v));
    clsVelto::Doc src;
    EXPECT_FALSE(FramesTestAccess::exists(v, src, w.path(QStringLiteral("PAMKA.idw")),
                                          QStringLiteral("ESKD_A4v1")));
    EXPECT_FALSE(src);
    EXPECT_TRUE(FramesTestAccess::exists(v, src, w.path(QStringLiteral("PAMKA.idw")),
                                         QStringLiteral("ESKD_A4v2")));
    ASSERT_TRUE(src);
    EXPECT_EQ(src->fullFileName, w.path(QStringLiteral("PAMKA.idw")));
}

TEST(FrameSheetDelete, TheOnlySheetStays)
{
    FramesWorld w;
    w.open(framedDrawing({QStringLiteral("ESKD_A3h1")}));
    clsVelto v = makeVelto(velto::ctx());
    ASSERT_TRUE(drawingIsActive(v));
    EXPECT_FALSE(v.FR_SheetIsDelete(1));
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Единственный лист не может быть удален"));
}

TEST(FrameSheetDelete, TheSheetLeftIsRewrittenFromItsOwnTitleBlock)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A4v1"), QStringLiteral("ESKD_A3h1")}));
    firstSheetPrompts(*doc, 0, {{18, QStringLiteral("ОБОЗ")}});
    clsVelto v = makeVelto(velto::ctx());
    ASSERT_TRUE(drawingIsActive(v));
    EXPECT_TRUE(v.FR_SheetIsDelete(1));
    ASSERT_EQ(doc->sheets.size(), 1u);
    EXPECT_FALSE(doc->TitleBlockDefinition(QStringLiteral("ESKD_A4v1")));
    // The remaining sheet read nothing of the deleted one: its own block is rewritten.
    EXPECT_EQ(doc->sheets[0]->titleBlock->promptStrings.size(), 46);
    EXPECT_EQ(doc->sheets[0]->titleBlock->promptStrings[45], QString());
}

TEST(FrameSheetDelete, FirstOfThreeGoesAndTheOthersAreNumberedAnew)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1"), QStringLiteral("ESKD_A3h1"),
                                     QStringLiteral("ESKD_A3h1")}),
                      2);
    clsVelto v = makeVelto(velto::ctx());
    ASSERT_TRUE(drawingIsActive(v));
    EXPECT_TRUE(v.FR_SheetIsDelete(1));
    ASSERT_EQ(doc->sheets.size(), 2u);
    EXPECT_EQ(doc->sheets[0]->name, QStringLiteral("Лист:1"));
    EXPECT_EQ(doc->sheets[1]->name, QStringLiteral("Лист:2"));
    EXPECT_EQ(doc->sheets[0]->titleBlock->promptStrings.value(45), QStringLiteral("1"));
    EXPECT_EQ(doc->sheets[1]->titleBlock->promptStrings.value(45), QStringLiteral("2"));
}

// ---- Split copies and logo ----------------------------------------------------------------------

TEST(SplitRamka, OneCopyPerDefinitionFoundAndFailureWithoutAny)
{
    FramesWorld w;
    frmSplitPamka::closeDelayMs = 0;
    auto small = cadm::Document::create(cadm::kDrawingDocumentObject);
    small->titleBlockDefinitions.push_back(
        velto::CloneDefinition(*master().TitleBlockDefinition(QStringLiteral("ESKD_A3h1"))));
    small->titleBlockDefinitions.push_back(
        velto::CloneDefinition(*master().TitleBlockDefinition(QStringLiteral("ESKD_A3h2"))));
    auto other = std::make_shared<cadm::SketchDefinition>();
    other->name = QStringLiteral("ESKD_A3h1 старая");
    small->titleBlockDefinitions.push_back(other);
    small->sheets = CadWorld::drawing(1)->sheets;
    QFile::remove(w.path(QStringLiteral("PAMKA.idw")));
    w.save(*small, QStringLiteral("PAMKA.idw"));
    w.start({});
    // An old copy is replaced.
    QDir().mkpath(w.path(QStringLiteral("PAMKA")));
    testing_support::writeFile(w.path(QStringLiteral("PAMKA/ESKD_A3h1.idw")), "old");
    clsVelto v = w.velto();
    v.SplitRAMKA();
    EXPECT_TRUE(w.silent());
    const QStringList files =
        QDir(w.path(QStringLiteral("PAMKA"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"ESKD_A3h1.idw", "ESKD_A3h2.idw"}));
    auto copy = cadm::readDocument(w.path(QStringLiteral("PAMKA/ESKD_A3h1.idw")));
    ASSERT_EQ(copy->titleBlockDefinitions.size(), 1u);
    EXPECT_EQ(copy->titleBlockDefinitions[0]->name, QStringLiteral("ESKD_A3h1"));
    EXPECT_TRUE(copy->sheets.empty());

    // A master without any definition of the list: a failure, not a success.
    auto none = cadm::Document::create(cadm::kDrawingDocumentObject);
    w.save(*none, QStringLiteral("PAMKA.idw"));
    velto::ctx().cadSession->shutdown();
    w.start({});
    clsVelto v2 = w.velto();
    v2.SplitRAMKA();
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_TRUE(w.messages.last().text.startsWith(QStringLiteral("SplitPAMKA: ")))
        << w.messages.last().text.toStdString();

    QFile::remove(w.path(QStringLiteral("PAMKA.idw")));
    w.messages.clear();
    v2.SplitRAMKA();
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("Не найден файл: ") + w.path(QStringLiteral("PAMKA.idw")));
}

TEST(TitleBlockLogo, FillsTheOrganisationBoxOfFirstSheetsOnly)
{
    FramesWorld w;
    QImage logo(100, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString file = w.path(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(file));
    clsVelto v = w.velto();
    auto first =
        velto::CloneDefinition(*master().TitleBlockDefinition(QStringLiteral("ESKD_A3h1")));
    FramesTestAccess::logo(v, first, file);
    FramesTestAccess::logo(v, first, file); // a second logo replaces the first
    ASSERT_EQ(first->sketch.pictures.size(), 1u);
    const auto firm = first->promptedTextBoxes()[34];
    const auto& pic = *first->sketch.pictures[0];
    EXPECT_NEAR(pic.position.x(), firm->position.x() - 2.475, 1e-9);
    EXPECT_NEAR(pic.position.y() + pic.height, firm->position.y() + 0.725, 1e-9); // upper edge
    EXPECT_DOUBLE_EQ(pic.width, 4.95);
    EXPECT_DOUBLE_EQ(pic.height, 1.45);

    auto next = velto::CloneDefinition(*master().TitleBlockDefinition(QStringLiteral("ESKD_A3h2")));
    FramesTestAccess::logo(v, next, file);
    EXPECT_TRUE(next->sketch.pictures.empty());
    FramesTestAccess::logo(v, first, w.path(QStringLiteral("нет.png")));
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Файл логотипа не найден"));
}

// ---- Approval text, sortament, view scale -------------------------------------------------------

TEST(ApprovalText, InsertReplacesAndEmptyRemoves)
{
    FramesWorld w;
    clsVelto v = w.velto();
    auto sheet = std::make_shared<cadm::Sheet>();
    v.LU_Insert(sheet, QStringLiteral("АБВГ.1ЛУ"));
    v.LU_Insert(sheet, QStringLiteral("АБВГ.2ЛУ"));
    ASSERT_EQ(sheet->sketches.size(), 1u);
    const auto& box = *sheet->sketches[0]->textBoxes.at(0);
    EXPECT_EQ(box.text, QStringLiteral("Утвержден\r\nАБВГ.2ЛУ"));
    EXPECT_NEAR(box.position.x(), 42.0 - 18.7, 1e-9);
    // Below the technical requirements, which stand from 7.5 cm up: clear of them.
    EXPECT_NEAR(box.position.y(), 6.2, 1e-9);
    EXPECT_EQ(box.horizontalJustification, 19970);
    EXPECT_EQ(box.verticalJustification, 25603);
    EXPECT_EQ(v.LU_Read(sheet), QStringLiteral("АБВГ.2ЛУ"));
    sheet->sketches[0]->textBoxes[0]->text = QStringLiteral("Просто текст");
    EXPECT_EQ(v.LU_Read(sheet), QString());
    v.LU_Insert(sheet, QString());
    EXPECT_TRUE(sheet->sketches.empty());
    EXPECT_EQ(v.LU_Read(sheet), QString());
}

TEST(ViewScaleText, BaseViewScalesAndNoBaseView)
{
    FramesWorld w;
    auto d = CadWorld::drawing(1);
    CadWorld::addView(*d, 0, QStringLiteral("Вид1"), QString());
    CadWorld::addView(*d, 0, QStringLiteral("Вид2"), QString(), QStringLiteral("Вид1"));
    auto doc = w.open(d);
    clsVelto v = w.velto();
    const std::vector<std::pair<double, QString>> cases = {
        {1, "1 : 1"}, {2, "2 : 1"}, {0.5, "1 : 2"}, {0.4, "1 : 2,5"}, {2.5, "2,5 : 1"}};
    for (const auto& [scale, text] : cases) {
        doc->sheets[0]->drawingViews[0]->scale = scale;
        EXPECT_EQ(v.ViewScale(), text) << scale;
    }
    doc->sheets[0]->drawingViews.erase(doc->sheets[0]->drawingViews.begin());
    EXPECT_EQ(v.ViewScale(), QString());
}

TEST(Sortament, SecondMateLineUnderlinedOnlyForTwoStandards)
{
    FramesWorld w;
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1"), QStringLiteral("ESKD_A3h1")}));
    clsVelto v = makeVelto(velto::ctx());
    ASSERT_TRUE(drawingIsActive(v));
    clsAttDoc r;
    r.aMate1(QStringLiteral("Круг 20"));
    r.aMate2(QStringLiteral("ГОСТ 2590-2006"));
    r.aMate3(QStringLiteral("Сталь 45 ГОСТ 1050-2013"));
    v.FormatSortament(r);
    const auto mate2 =
        doc->TitleBlockDefinition(QStringLiteral("ESKD_A3h1"))->promptedTextBoxes()[32];
    EXPECT_EQ(
        mate2->formattedText,
        QStringLiteral("<StyleOverride Underline='True'><Prompt>MATE2</Prompt></StyleOverride>"));
    r.aMate3(QStringLiteral("Сталь 45"));
    v.FormatSortament(r);
    EXPECT_EQ(
        mate2->formattedText,
        QStringLiteral("<StyleOverride Underline='False'><Prompt>MATE2</Prompt></StyleOverride>"));
}

TEST(TitleBlockInsert, FailureHalfWayPutsTheDrawingBackAndIsReported)
{
    FramesWorld w;
    // A master whose definition names no known format: the frame change fails after the sheet
    // was added.
    auto odd = cadm::Document::create(cadm::kDrawingDocumentObject);
    auto def = velto::CloneDefinition(*master().TitleBlockDefinition(QStringLiteral("ESKD_A3h1")));
    def->name = QStringLiteral("ESKD_B9h1");
    odd->titleBlockDefinitions.push_back(def);
    QFile::remove(w.path(QStringLiteral("PAMKA.idw")));
    w.save(*odd, QStringLiteral("PAMKA.idw"));
    auto doc = w.open(framedDrawing({QStringLiteral("ESKD_A3h1"), QStringLiteral("ESKD_A4v2")}));
    clsVelto v = makeVelto(velto::ctx());
    wid::StatusPanel panel;
    w.insertFrame(v, QStringLiteral("ESKD_B9h1"), 2, true, panel);
    ASSERT_EQ(w.messages.messages().size(), 1u);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("TitleBlockIsInsert: Неизвестный формат рамки ESKD_B9h1"));
    ASSERT_EQ(doc->sheets.size(), 2u);
    EXPECT_EQ(doc->sheets[0]->titleBlock->definitionName, QStringLiteral("ESKD_A3h1"));
    EXPECT_EQ(doc->sheets[1]->titleBlock->definitionName, QStringLiteral("ESKD_A4v2"));
    EXPECT_EQ(doc->titleBlockDefinitions.size(), 2u);
    EXPECT_EQ(velto::ctx().cadSession->Running()->windowUpdateLocks, 0);
    EXPECT_EQ(panel.text(), QString());
}

TEST(TitleBlockPrompts, ModelMadeFromABlankShowsTheBlankAsMaterial)
{
    FramesWorld w;
    auto blank = CadWorld::part(50);
    blank->setDesignProperty(cadm::kPartNumberPos, QStringLiteral("Лист 2 ГОСТ 19903-74"));
    const QString blankFile = w.save(*blank, QStringLiteral("Заготовка.ipt"));
    auto part = CadWorld::part(100);
    part->componentDefinition->derivedPartComponents = {{blankFile}};
    const QString partFile = w.save(*part, QStringLiteral("Деталь.ipt"));
    auto d = framedDrawing({QStringLiteral("ESKD_A3h1")});
    CadWorld::addView(*d, 0, QStringLiteral("ВИД1"), partFile);
    d->sheets[0]->drawingViews[0]->scale = 0.4;
    firstSheetPrompts(*d, 0, {{32, QStringLiteral("Сталь 45")}});
    w.open(d);
    clsVelto v = w.velto();
    clsAttDoc r;
    QString sheet, name;
    v.AttribsFromTitleBlock(r, sheet, name);
    EXPECT_TRUE(w.silent());
    EXPECT_EQ(r.aMate(), QStringLiteral("Загот. Лист 2 ГОСТ 19903-74"));
    EXPECT_EQ(r.aMate2First(), QStringLiteral("Сталь 45"));
    EXPECT_EQ(r.aScal(), QStringLiteral("1 : 2,5"));
}

TEST(ProgramFolder, FilePathOrMessage)
{
    FramesWorld w;
    EXPECT_EQ(velto::ProgramFolderFilePath(w.dir.path(), QStringLiteral("PAMKA.idw")),
              w.path(QStringLiteral("PAMKA.idw")));
    EXPECT_TRUE(w.messages.messages().empty());
    EXPECT_EQ(velto::ProgramFolderFilePath(w.dir.path(), QStringLiteral("НЕТ.idw")), QString());
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Недоступен файл НЕТ.idw"));
    EXPECT_EQ(velto::SheetNameNumber(QStringLiteral("Лист:12")), QStringLiteral("12"));
    EXPECT_EQ(velto::SheetNameNumber(QStringLiteral("Общий вид")), QString());
}

TEST(TitleBlockPrompts, SheetWithoutAValueListKeepsItsTitleBlock)
{
    FramesWorld w;
    auto d = framedDrawing({QStringLiteral("ESKD_A3h1"), QString()});
    auto own = std::make_shared<cadm::SketchDefinition>();
    own->name = QStringLiteral("Своя рамка");
    d->titleBlockDefinitions.push_back(own);
    d->sheets[1]->titleBlock = std::make_shared<cadm::TitleBlock>();
    d->sheets[1]->titleBlock->definitionName = own->name;
    d->sheets[1]->titleBlock->promptStrings = QStringList{QStringLiteral("своё")};
    auto doc = w.open(d);
    clsVelto v = w.velto();
    clsAttDoc r;
    r.aOboz(QStringLiteral("АБВГ.1"));
    v.AttribsToTitleBlocks(r, QString());
    EXPECT_EQ(doc->sheets[0]->titleBlock->promptStrings.value(18), QStringLiteral("АБВГ.1"));
    ASSERT_TRUE(doc->sheets[1]->titleBlock);
    EXPECT_EQ(doc->sheets[1]->titleBlock->promptStrings, QStringList{QStringLiteral("своё")});
    EXPECT_EQ(velto::ctx().cadSession->Running()->windowUpdateLocks, 0);
}

// ---- Lettering clear of the lines ---------------------------------------------------------------

namespace {

// The title blocks of the demo drawing's two sheets, as the program wrote them.
QList<QStringList> demoTitleBlockValues()
{
    const auto demo =
        cadm::readDocument(QStringLiteral(VELTO_SOURCE_DIR "/data/demo/Привод/"
                                                           "АБВГ.301100.000 СБ Привод.idw"));
    QList<QStringList> out;
    for (const auto& s : demo->sheets)
        out << (s->titleBlock ? s->titleBlock->promptStrings : QStringList());
    return out;
}

struct Ink {
    QRect box; // of the text's dark pixels, image coordinates
    int gap;   // the least distance in pixels to a line beside, above or below it; -1 for none
};

bool dark(const QImage& img, int x, int y)
{
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 160;
}

// The ink of one text inside its cell and its clearance from the lines of the picture.
Ink inkOf(const QImage& texts, const QImage& lines, const QRect& cell, int reach)
{
    Ink ink{QRect(), -1};
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (dark(texts, x, y)) ink.box |= QRect(x, y, 1, 1);
    if (ink.box.isNull()) return ink;
    const QRect b = ink.box;
    auto nearest = [&](int from, int step, auto&& hit) {
        for (int d = 0; d < reach; ++d)
            if (hit(from + step * d)) return d;
        return -1;
    };
    auto rowHit = [&](int y) {
        for (int x = b.left(); x <= b.right(); ++x)
            if (dark(lines, x, y)) return true;
        return false;
    };
    auto colHit = [&](int x) {
        for (int y = b.top(); y <= b.bottom(); ++y)
            if (dark(lines, x, y)) return true;
        return false;
    };
    for (int d : {nearest(b.top() - 1, -1, rowHit), nearest(b.bottom() + 1, 1, rowHit),
                  nearest(b.left() - 1, -1, colHit), nearest(b.right() + 1, 1, colHit)})
        if (d >= 0 && (ink.gap < 0 || d < ink.gap)) ink.gap = d;
    return ink;
}

} // namespace

TEST(TitleBlockLettering, FilledFormsKeepTheirTextsClearOfTheLines)
{
    sys::RegisterDrawingFont();
    constexpr double kPxPerMm = 10;
    const QList<QStringList> demo = demoTitleBlockValues();
    ASSERT_EQ(demo.size(), 2);
    struct Form {
        const char* name;
        int sheet; // the sheet of a two-sheet drawing that wears it
        QStringList values;
    };
    QStringList first = demo[0];
    // The change rows and the margin columns filled as well, the longest texts they take.
    first[4] = QStringLiteral("2");
    first[15] = QStringLiteral("АБВГ.12-26");
    first[16] = QStringLiteral("12.11.26");
    first[44] = QStringLiteral("Зам.");
    QStringList next = demo[1];
    next[1] = QStringLiteral("2");
    next[2] = QStringLiteral("АБВГ.12-26");
    next[3] = QStringLiteral("12.11.26");
    next[10] = QStringLiteral("Зам.");
    const Form forms[] = {{"ESKD_A3h1", 0, first}, {"ESKD_A4v2", 1, next}};
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const QString name = QString::fromLatin1(form.name);
        auto d = framedDrawing(form.sheet == 0 ? QStringList{name, QString()}
                                               : QStringList{QString(), name});
        d->sheets[size_t(form.sheet)]->titleBlock->promptStrings = form.values;
        auto def = d->TitleBlockDefinition(name);
        ASSERT_TRUE(def);

        // The texts alone, each as the sheet shows it, and the lines alone.
        auto textsOnly = cadm::Document::create(cadm::kDrawingDocumentObject);
        *textsOnly = *d;
        auto textDef = def->clone();
        textDef->sketch.lines.clear();
        struct Shown {
            std::shared_ptr<cadm::TextBox> box;
            QString text, formatted;
        };
        std::vector<Shown> shown;
        for (size_t i = 0; i < textDef->sketch.textBoxes.size(); ++i) {
            auto& t = textDef->sketch.textBoxes[i];
            const QString text =
                cadm::TitleBlockResultText(*d, form.sheet, *def, *def->sketch.textBoxes[i]);
            shown.push_back({t, text, t->formattedText});
            t->text = text;
            t->formattedText = text;
        }
        textsOnly->titleBlockDefinitions = {textDef};
        auto sheetCopy = std::make_shared<cadm::Sheet>(*d->sheets[size_t(form.sheet)]);
        sheetCopy->border.reset();
        textsOnly->sheets[size_t(form.sheet)] = sheetCopy;
        auto linesOnly = cadm::Document::create(cadm::kDrawingDocumentObject);
        *linesOnly = *d;
        auto lineDef = def->clone();
        lineDef->sketch.textBoxes.clear();
        linesOnly->titleBlockDefinitions = {lineDef};

        cadm::RenderOptions o;
        o.dotsPerMm = kPxPerMm;
        const QImage texts = cadm::RenderSheetImage(*textsOnly, form.sheet, o);
        const QImage lines = cadm::RenderSheetImage(*linesOnly, form.sheet, o);
        const double sheetHeightCm = d->sheets[size_t(form.sheet)]->height;
        std::map<QString, int> heights; // ink height of the sheet-number values
        for (const auto& [box, text, formatted] : shown) {
            if (text.trimmed().isEmpty()) continue;
            const bool across = std::fabs(std::fmod(box->rotation, M_PI) - M_PI / 2) < 1e-6;
            const double w = (across ? box->height : box->width) * 10 * kPxPerMm;
            const double h = (across ? box->width : box->height) * 10 * kPxPerMm;
            const QPointF centre(box->position.x() * 10 * kPxPerMm,
                                 (sheetHeightCm - box->position.y()) * 10 * kPxPerMm);
            const QRect cell = QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h).toRect();
            const Ink ink = inkOf(texts, lines, cell.adjusted(-5, -5, 5, 5), 30);
            ASSERT_FALSE(ink.box.isNull()) << text.toStdString();
            if (ink.gap >= 0) { // a line within reach beside, above or below the text
                EXPECT_GE(ink.gap, int(0.5 * kPxPerMm))
                    << formatted.toStdString() << " " << text.toStdString() << ": "
                    << ink.gap / kPxPerMm << " mm";
            }
            if (formatted.contains(QLatin1String("Number of sheets")) ||
                formatted == QLatin1String("<Prompt>PAGE</Prompt>"))
                heights[formatted] = ink.box.height();
        }
        if (form.sheet == 0) {
            ASSERT_EQ(heights.size(), 2u) << "the sheet number and the count are shown";
            EXPECT_EQ(heights.begin()->second, heights.rbegin()->second)
                << "the values of one row have one height";
        }
    }
}
