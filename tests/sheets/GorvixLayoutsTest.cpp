#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/workbook/Xlsx.h"
#include "sheets/GorvixLayoutSupport.h"
#include "sheets/RusOrEng.h"
#include "sheets/clsGorvix.h"

#include "GorvixTestAccess.h"
#include "sheets/PagedForming.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace gorvix_layouts_test {

using LA = GorvixTestAccess;

namespace {

namespace xl = wb::xl;

// The workbook object as every test here makes it: over the current context's settings.
clsGorvix newGorvix()
{
    return clsGorvix{*velto::ctx().settings};
}

struct Fixture {
    velto::ContextScope scope;
    testing_support::ScriptedResponder responder;
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    clsGorvix g = newGorvix();
    Fixture() { velto::ctx().settings->LanguageSpec = QStringLiteral("0"); }
    clsGorvix::Sheet sheet(int i = 1) { return book->sheet(i)->shared_from_this(); }
    // The first sheet laid out as the named kind of kinds() below, in the given font.
    clsGorvix::Sheet lay(const char* kind, const QString& font);
    // The first sheet with the common blank alone.
    clsGorvix::Sheet blank(const QString& font)
    {
        clsGorvix::Sheet s = sheet();
        g.Blank(font, false, s);
        return s;
    }
    wb::Worksheet& ws(int i = 1) { return *book->sheet(i); }
    QString text(const char* a, int i = 1) { return ws(i).range(QString::fromLatin1(a)).Text(); }
    double width(int col, int i = 1) { return ws(i).columnWidth(col); }
    double size(const char* a, int i = 1)
    {
        return ws(i).range(QString::fromLatin1(a)).Font().Size();
    }
    bool merged(const char* a, int i = 1)
    {
        const wb::Area area = wb::parseAddress(QString::fromLatin1(a));
        for (const wb::Area& m : ws(i).merges())
            if (m == area) return true;
        return false;
    }
    const wb::Hyperlink* link(int row, int col, int i = 1)
    {
        for (const wb::Hyperlink& h : ws(i).hyperlinks())
            if (h.row == row && h.col == col) return &h;
        return nullptr;
    }
};

using BlankCall = std::function<void(clsGorvix&, clsGorvix::Sheet&, const QString&)>;

struct KindCase {
    const char* name;
    BlankCall blank;
    int code;
};

const std::vector<KindCase>& kinds()
{
    static const std::vector<KindCase> k = {
        {"SPA",
         [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_SPA(s, f, false); }, 1},
        {"SPB",
         [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_SPB(s, f, false, 10); },
         3},
        {"VSA",
         [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_VSA(s, f, false); }, 5},
        {"PE_Z",
         [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_PE(s, true, f, false); },
         7},
        {"PE",
         [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) {
             g.Blank_PE(s, false, f, false);
         },
         8},
        {"VPA",
         [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_VPA(s, f, false); }, 10},
        {"VI", [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_VI(s, f, false); },
         12},
        {"VDEA",
         [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_VDEA(s, f, false); },
         14},
        {"VN", [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_VN(s, f, false); },
         16},
        {"TB", [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_TB(s, f, false); },
         18},
        {"VE", [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_VE(s, f, false); },
         20},
        {"VF", [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_VF(s, f, false); },
         22},
        {"UD", [](clsGorvix& g, clsGorvix::Sheet& s, const QString& f) { g.Blank_UD(s, f, false); },
         24},
    };
    return k;
}

const KindCase* findKind(const char* name)
{
    for (const KindCase& k : kinds())
        if (QLatin1String(k.name) == QLatin1String(name)) return &k;
    return nullptr;
}

clsGorvix::Sheet Fixture::lay(const char* kind, const QString& font)
{
    const KindCase* k = findKind(kind);
    if (!k) throw std::invalid_argument(std::string("no layout ") + kind);
    clsGorvix::Sheet s = sheet();
    k->blank(g, s, font);
    return s;
}

} // namespace

TEST(GorvixLayouts, EveryBlankIsRecognisedAsItsEditableKind)
{
    for (const QString& font :
         {QStringLiteral("ISOCPEUR"), QStringLiteral("Arial"), QStringLiteral("Times")}) {
        for (const KindCase& k : kinds()) {
            Fixture f;
            clsGorvix::Sheet s = f.sheet();
            k.blank(f.g, s, font);
            int rowHead = 0, colFrmt = 0, colPrim = 0;
            DocumentState sod = DocumentState::None;
            bool isSpb = false;
            clsGorvix::Sheet probe = s;
            EXPECT_EQ(int(f.g.StateOfDocument(probe, rowHead, colFrmt, colPrim)), k.code)
                << k.name << " " << font.toStdString();
            EXPECT_EQ(f.g.DocumIsForm(probe, sod, isSpb), 0) << k.name;
            EXPECT_TRUE(f.responder.messages().empty())
                << k.name << ": " << f.responder.texts().join(u'|').toStdString();
            EXPECT_TRUE(f.app.ScreenUpdating) << k.name;
            EXPECT_TRUE(f.app.DisplayAlerts) << k.name;
        }
    }
}

TEST(GorvixLayouts, BlankFormatsEveryRowAndFreezesTheHeader)
{
    Fixture f;
    f.ws().range(QStringLiteral("C7")).setValue(QStringLiteral("старое"));
    f.ws().range(QStringLiteral("B2:C3")).Merge();
    f.ws().Columns(25).setColumnWidth(40);
    clsGorvix::Sheet s = f.sheet();
    f.g.Blank_SPB(s, QStringLiteral("ISOCPEUR"), true, 12);
    // the variant B header sets its own heights on rows 1 to 6
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(1), 20);
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(6), 57);
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(7), 26);
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(500000), 26);
    EXPECT_TRUE(f.text("C7").isEmpty());
    EXPECT_DOUBLE_EQ(f.width(25), wb::kStandardColumnWidth);
    EXPECT_DOUBLE_EQ(f.width(17), 4.5); // Q and R carry executions 11 and 12
    EXPECT_DOUBLE_EQ(f.width(18), 4.5);
    EXPECT_EQ(f.link(1, 17), nullptr);
    EXPECT_TRUE(f.ws().hyperlinks().empty());
    const wb::SheetView& v = f.ws().view();
    EXPECT_FALSE(v.displayZeros);
    EXPECT_EQ(v.splitRow, 6);
    EXPECT_TRUE(v.freezePanes);
    EXPECT_EQ(v.zoom, 100);
    const wb::Style& body = f.book->styles().at(f.ws().styleAt(30, 2));
    EXPECT_EQ(body.font.name, QStringLiteral("ISOCPEUR"));
    EXPECT_DOUBLE_EQ(body.font.size, 14);
    EXPECT_TRUE(body.font.italic);
    EXPECT_EQ(body.alignment.horizontal, xl::Center);
    EXPECT_FALSE(body.alignment.wrapText);
}

TEST(GorvixLayouts, BlankAloneHasRowsOf26AndAHeaderRowOf43)
{
    Fixture plain;
    plain.blank(QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(plain.ws().rowHeight(1), 43);
    EXPECT_DOUBLE_EQ(plain.ws().rowHeight(2), 26);
    EXPECT_DOUBLE_EQ(plain.ws().rowHeight(1000), 26);
    EXPECT_DOUBLE_EQ(plain.size("A1"), 12);
    EXPECT_EQ(plain.ws().range(QStringLiteral("A1")).Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(plain.ws().range(QStringLiteral("A1")).HorizontalAlignment(), xl::Center);
    EXPECT_FALSE(plain.ws().view().displayZeros);
}

TEST(GorvixLayouts, FormedCodeBlanksWithoutHeader)
{
    Fixture f;
    clsGorvix::Sheet s = f.sheet();
    f.g.DocumentBlank(s, DocumentState::SpaFormed, QStringLiteral("Arial"), false, 10);
    EXPECT_TRUE(f.ws().cells().empty() || f.text("A1").isEmpty());
    EXPECT_FALSE(f.ws().view().freezePanes);
    EXPECT_EQ(f.ws().view().splitRow, 0);
    EXPECT_TRUE(f.app.ScreenUpdating);
}

TEST(GorvixLayouts, SpecificationVariantAInBothLanguages)
{
    const QStringList ru = {QStringLiteral("Формат"),       QStringLiteral("Зона"),
                            QStringLiteral("Поз."),         QStringLiteral("Обозначение"),
                            QStringLiteral("Наименование"), QStringLiteral("Кол."),
                            QStringLiteral("Приме-\nчание")};
    const QStringList en = {QStringLiteral("Size"),  QStringLiteral("Zone"),
                            QStringLiteral("Item"),  QStringLiteral("Designation"),
                            QStringLiteral("Name"),  QStringLiteral("Quant"),
                            QStringLiteral("Remark")};
    for (const bool english : {false, true}) {
        Fixture f;
        velto::ctx().settings->LanguageSpec = english ? QStringLiteral("1") : QStringLiteral("0");
        f.lay("SPA", QStringLiteral("ISOCPEUR"));
        const QStringList& want = english ? en : ru;
        const char* cells[] = {"A1", "B1", "C1", "D1", "E1", "F1", "G1"};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(f.text(cells[i]), want[i]);
        EXPECT_DOUBLE_EQ(f.size("A1"), english ? 14 : 11);
        EXPECT_DOUBLE_EQ(f.ws().rowHeight(1), 43);
        EXPECT_EQ(f.ws().range(QStringLiteral("A1")).Orientation(), 90);
        EXPECT_EQ(f.ws().range(QStringLiteral("D2")).HorizontalAlignment(), xl::Left);
        const wb::Hyperlink* h = f.link(1, 8);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->subAddress, QStringLiteral("список!A1"));
        EXPECT_EQ(f.text("H1"), QStringLiteral("список"));
        EXPECT_DOUBLE_EQ(f.width(8), 7);
    }
    {
        // without settings the titles and the size of A1 are both Russian
        Fixture f;
        velto::ctx().settings->LanguageSpec = QStringLiteral("1"); // not the bare object's
        clsGorvix bare;
        clsGorvix::Sheet s = f.sheet();
        bare.Blank_SPA(s, QStringLiteral("ISOCPEUR"), false);
        EXPECT_EQ(f.text("A1"), QStringLiteral("Формат"));
        EXPECT_DOUBLE_EQ(f.size("A1"), 11);
    }
    // laid again over a document: alignments and rotations stay, titles follow the language
    Fixture f;
    f.blank(QStringLiteral("Arial"));
    f.ws().Columns(4, 5).setHorizontalAlignment(xl::Center);
    velto::ctx().settings->LanguageSpec = QStringLiteral("1");
    f.g.ColumnsWidthAndHead_SPA(QStringLiteral("Arial"), true);
    EXPECT_EQ(f.ws().range(QStringLiteral("D5")).HorizontalAlignment(), xl::Center);
    EXPECT_EQ(f.ws().range(QStringLiteral("A1")).Orientation(), 0);
    EXPECT_EQ(f.text("D1"), QStringLiteral("Designation"));
    EXPECT_DOUBLE_EQ(f.width(5), 34);
}

TEST(GorvixLayouts, SpecificationVariantBHeader)
{
    Fixture f;
    f.ws().setName(QStringLiteral("АБВГ.123456.001"));
    f.blank(QStringLiteral("Arial"));
    f.g.ColumnsWidthAndHead_SPB(QStringLiteral("Arial"), true, 10);
    EXPECT_TRUE(f.merged("A1:A2"));
    EXPECT_TRUE(f.merged("F1:I1"));
    EXPECT_TRUE(f.merged("J1:O1"));
    EXPECT_EQ(f.text("J1"), QStringLiteral("АБВГ.123456.001-"));
    EXPECT_EQ(f.text("F1"), QStringLiteral("Кол. на исполн."));
    EXPECT_EQ(f.ws().range(QStringLiteral("A1")).VerticalAlignment(), xl::Center);
    EXPECT_NE(f.link(1, 17), nullptr);
    EXPECT_EQ(f.ws().range(QStringLiteral("G2")).NumberFormat(), QStringLiteral("@"));
    EXPECT_EQ(f.ws().range(QStringLiteral("H4")).Font().Name(), QStringLiteral("Arial Narrow"));
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(3), 15);
}

TEST(GorvixLayouts, VariantBBlankInIsocpeurHasNoExecutionTitleAndABottomAlignedHeader)
{
    Fixture iso;
    iso.lay("SPB", QStringLiteral("ISOCPEUR"));
    EXPECT_TRUE(iso.text("J1").isEmpty());
    EXPECT_EQ(iso.ws().range(QStringLiteral("A1")).VerticalAlignment(), xl::Bottom);
}

TEST(GorvixLayouts, ListsOfElementsConnectionsAndDocuments)
{
    Fixture f;
    f.lay("VDEA", QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(f.text("B1"), QStringLiteral("Oбозначение"));
    EXPECT_EQ(f.text("B1").at(0).unicode(), 0x4F);
    EXPECT_EQ(f.text("D2"), QStringLiteral("Oбозначение"));
    EXPECT_DOUBLE_EQ(f.size("A1"), 11);
    EXPECT_DOUBLE_EQ(f.size("F1"), 13);
    EXPECT_DOUBLE_EQ(f.size("E2"), 12);
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(1), 24);
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(2), 50);
    EXPECT_NE(f.link(1, 8), nullptr);

    Fixture vpa;
    vpa.lay("VPA", QStringLiteral("Arial"));
    EXPECT_TRUE(vpa.merged("G1:J1"));
    EXPECT_EQ(vpa.text("I2"), QStringLiteral("на ре-\nгулир."));
    EXPECT_DOUBLE_EQ(vpa.size("G2"), 11);
    EXPECT_NE(vpa.link(1, 12), nullptr);

    Fixture pe;
    pe.lay("PE_Z", QStringLiteral("Arial"));
    EXPECT_EQ(pe.ws().range(QStringLiteral("A1")).Orientation(), 90);
    EXPECT_TRUE(pe.ws().range(QStringLiteral("B1")).WrapText());
    EXPECT_NE(pe.link(1, 6), nullptr);

    Fixture vn, vf;
    vn.lay("VN", QStringLiteral("Times"));
    vf.lay("VF", QStringLiteral("Times"));
    EXPECT_DOUBLE_EQ(vn.size("A1"), 10);
    EXPECT_DOUBLE_EQ(vf.size("A1"), 8);

    // a re-laid connection table keeps the alignment of its text columns
    Fixture tb;
    tb.lay("TB", QStringLiteral("Arial"));
    tb.ws().Columns(3).setHorizontalAlignment(xl::Right);
    tb.g.ColumnsWidthAndHead_TB(QStringLiteral("Arial"), true);
    EXPECT_EQ(tb.ws().range(QStringLiteral("C9")).HorizontalAlignment(), xl::Right);
}

TEST(GorvixLayouts, OperationalDocumentsWriteTheirOwnEntryOnlyOnANewSheet)
{
    struct Case {
        const char* name;
        const char* a5;
    };
    const Case cases[] = {{"АБВГ.1 (2)", "АБВГ.1"}, {"АБВГ.2", "АБВГ.2"}, {"(3)", ""}};
    for (const Case& c : cases) {
        Fixture f;
        f.ws().setName(QString::fromUtf8(c.name));
        f.lay("VE", QStringLiteral("Arial"));
        EXPECT_EQ(f.text("A5"), QString::fromUtf8(c.a5));
        EXPECT_EQ(f.text("B3"), QStringLiteral("Документация общая"));
        EXPECT_EQ(f.text("C5"), QStringLiteral("1"));
    }
    // laid again over a document: nothing of the document is overwritten
    Fixture f;
    f.blank(QStringLiteral("Arial"));
    f.ws().range(QStringLiteral("C5")).setValue(3);
    f.g.ColumnsWidthAndHead_VE(QStringLiteral("Arial"), true);
    EXPECT_EQ(f.text("C5"), QStringLiteral("3"));
    EXPECT_TRUE(f.text("A5").isEmpty());
    EXPECT_TRUE(f.text("B3").isEmpty());
    EXPECT_EQ(f.text("A1"), QStringLiteral("Обозначение документа"));
}

TEST(GorvixLayouts, ALayoutFailureIsReportedOnceAndLeavesAPartialHeader)
{
    Fixture f;
    clsGorvix::Sheet none;
    LA::setCurrent(f.g, none);
    f.g.ColumnsWidthAndHead_UD(QStringLiteral("Arial"), false);
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("ColumnsWidthAndHead_UD: ")));
    EXPECT_EQ(f.responder.last().title, QStringLiteral("Gorvix.dll"));
    EXPECT_EQ(f.responder.last().style, 48);
}

TEST(GorvixLayouts, LabelLanguageTable)
{
    struct Case {
        const char* label;
        const char* language;
        const char* shown;
    };
    const Case cases[] = {
        {"Утв.", "1", "Approved"},
        {"Утвержден", "1", "Approved"},
        {"Approved", "0", "Утв."},
        {"Remark", "0", "Приме-\nчание"},
        {"Взам. инв. №", "1", "Insted inv. №"},
        {"Формат А4", "1", "Size A4"},
        {"Утв", "1", "Утв"},
        {"Size", "2", "Size"},
        {"Size", "0", "Формат"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(velto::RusOrEng(QString::fromUtf8(c.label), QString::fromUtf8(c.language)),
                  QString::fromUtf8(c.shown))
            << c.label << " in " << c.language;
}

// The table was walked making both texts of every pair for each caption looked up (a few
// hundred times a formed document); it compares in place now. The walk as it was, for every
// caption of the table in either language, a few it does not hold, and each language setting.
TEST(GorvixLayouts, TheLabelLookUpAnswersAsTheWalkThatMadeEveryText)
{
    const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"Перв. примен.", u"Primary app."},
        {u"Справ. №", u"Referential №"},
        {u"Инв. № подл.", u"Inv. № orig."},
        {u"Подп. и дата", u"Sign. & date"},
        {u"Инв. № дубл.", u"Inv. № dupl."},
        {u"Взам. инв. №", u"Insted inv. №"},
        {u"Формат", u"Size"},
        {u"Зона", u"Zone"},
        {u"Поз.", u"Item"},
        {u"Обозначение", u"Designation"},
        {u"Наименование", u"Name"},
        {u"Кол.", u"Quant"},
        {u"Приме-\nчание", u"Remark"},
        {u"Изм.", u"Rev."},
        {u"№ докум.", u"№ docum."},
        {u"Подп.", u"Sign."},
        {u"Дата", u"Date"},
        {u"Разраб.", u"Designed"},
        {u"Пров.", u"Checked"},
        {u"Н. контр.", u"Inspector"},
        {u"Утв.", u"Approved"},
        {u"Лит.", u"Letter"},
        {u"Лист", u"Page"},
        {u"Листов", u"Pages"},
        {u"Копировал:", u"Copied:"},
        {u"Формат А4", u"Size A4"},
        {u"Утвержден", u"Approved"},
    };
    const auto walk = [&](const QString& label, const QString& languageSpec) {
        for (const auto& [r, e] : table) {
            const QString rus = QString::fromUtf16(r);
            const QString eng = QString::fromUtf16(e);
            if (label == rus || label == eng) return languageSpec == QLatin1String("0") ? rus : eng;
        }
        return label;
    };
    QStringList labels{QString(), QStringLiteral("Утв"), QStringLiteral("size"),
                       QStringLiteral("Лист "), QStringLiteral("Формат А4 ")};
    for (const auto& [r, e] : table)
        labels << QString::fromUtf16(r) << QString::fromUtf16(e);
    for (const QString& language : {QStringLiteral("0"), QStringLiteral("1"), QString()})
        for (const QString& label : labels)
            EXPECT_EQ(velto::RusOrEng(label, language), walk(label, language))
                << label.toStdString() << " in " << language.toStdString();
}

// The runs of columns a forming merges in each row were written out as an address text for every
// row and read back; they are read once now. The cells they give are those of the texts.
TEST(GorvixLayouts, AColumnRunGivesTheCellsOfItsAddressText)
{
    Fixture f;
    wb::Worksheet& ws = *f.book->sheet(1);
    for (const char* run : {"C", "E:F", "G:O", "AA:AB", "AC:AE", "AK:AT", "XFD"}) {
        const QString t = QString::fromLatin1(run);
        const int colon = t.indexOf(u':');
        const QString first = colon < 0 ? t : t.left(colon),
                      last = colon < 0 ? t : t.mid(colon + 1);
        const gorvix_layout::ColumnRun r = gorvix_layout::columnRun(t);
        EXPECT_EQ(r.span, colon >= 0) << run;
        for (const auto& [r1, r2] : {std::pair{1, 1}, {5, 5}, {23, 25}, {1048575, 1048576}}) {
            const QString text = first + QString::number(r1) + u':' + last + QString::number(r2);
            const wb::Range cells = gorvix_layout::runCells(ws, r, r1, r2);
            EXPECT_EQ(cells.area(), ws.range(text).area()) << text.toStdString();
            EXPECT_EQ(cells.Parent(), &ws);
        }
    }
}

TEST(GorvixLayouts, NewDocumentNeedsASavedWorkbook)
{
    QTemporaryDir dir;
    {
        Fixture f;
        QString proposedSeen, filterSeen;
        velto::Replacement<std::shared_ptr<wid::FileDialogs>> saveAs(
            velto::ctx().fileDialogs, std::make_shared<wid::AnsweringFileDialogs>(
                                          nullptr, [&](const QString& p, const QString& flt) {
                                              proposedSeen = p;
                                              filterSeen = flt;
                                              return QStringLiteral("False");
                                          }));
        clsGorvix::Sheet s = f.sheet(), added;
        EXPECT_FALSE(f.g.DocumentIsNew(s, QStringLiteral("Arial"), added));
        EXPECT_EQ(proposedSeen, f.book->Name() + QStringLiteral(".xlsx"));
        EXPECT_EQ(filterSeen, QStringLiteral("Книга Microsoft Excel (*.xlsx),*.xlsx"));
        ASSERT_EQ(f.responder.messages().size(), 1u);
        EXPECT_EQ(f.responder.last().text,
                  QStringLiteral("Для продолжения сохраните один раз файл"));
        EXPECT_EQ(f.book->Count(), 1);
        EXPECT_EQ(added, nullptr);
    }
    {
        Fixture f;
        const QString path = dir.filePath(QStringLiteral("Документы.xls"));
        velto::Replacement<std::shared_ptr<wid::FileDialogs>> saveAs(
            velto::ctx().fileDialogs,
            std::make_shared<wid::AnsweringFileDialogs>(
                nullptr, [&](const QString&, const QString&) { return path; }));
        clsGorvix::Sheet s = f.sheet(), added;
        EXPECT_TRUE(f.g.DocumentIsNew(s, QStringLiteral("Arial"), added));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Name(), QStringLiteral("Новый"));
        EXPECT_EQ(f.book->Name(), QStringLiteral("Документы.xlsx"));
        EXPECT_EQ(f.book->sheet(f.book->Count()), added.get());
        EXPECT_NE(f.book->sheet(QStringLiteral("список")), nullptr);
        EXPECT_TRUE(f.responder.messages().empty());

        clsGorvix::Sheet again;
        EXPECT_FALSE(f.g.DocumentIsNew(s, QStringLiteral("Arial"), again));
        EXPECT_EQ(again, added);
        EXPECT_EQ(f.responder.last().text,
                  QStringLiteral("Лист c именем \"Новый\" должен быть удален или переименован"));
    }
}

namespace {

// A saved workbook with the list sheet and document sheets with their rows.
struct Documents : Fixture {
    QTemporaryDir dir;
    explicit Documents(const QStringList& names)
    {
        book->SaveAs(dir.filePath(QStringLiteral("Книга.xlsx")));
        book->sheet(1)->setName(names.value(0));
        for (int i = 1; i < names.size(); ++i)
            book->addSheet(nullptr, book->sheet(book->Count()), names[i]);
        wb::Workbook* b = book;
        g.FindSPIS(b, QStringLiteral("Arial"));
        for (const QString& n : names) {
            clsAttDoc rec;
            rec.aOboz(QStringLiteral("ОБ-") + n);
            clsGorvix::Sheet s = book->sheet(n)->shared_from_this();
            g.AttribsToSPIS(s, rec, QStringLiteral("Arial"));
        }
    }
    QStringList order() const
    {
        QStringList out;
        for (const auto& s : book->sheets())
            out << s->Name();
        return out;
    }
    clsGorvix::Sheet named(const QString& name) { return book->sheet(name)->shared_from_this(); }
    // Names the sheet after the designation and its change, as a sheet of a document that is
    // new or not; gives the flag of no sheet change as the call leaves it.
    bool rename(clsGorvix::Sheet& s, clsAttDoc& rec, const QString& designation,
                const QString& change = QString(), bool isNew = false)
    {
        QString oboz = designation, izme = change;
        bool noChange = false;
        g.NewWorksheetName(s, rec, oboz, izme, QString(), 0, isNew, noChange,
                           QStringLiteral("Arial"));
        return noChange;
    }
};

// The sub-address of the hyperlink in the cell; empty without one.
QString linkIn(const wb::Range& cell)
{
    QString address;
    for (const wb::Hyperlink& h : cell.Parent()->hyperlinks())
        if (h.row == cell.Row() && h.col == cell.Column()) address = h.subAddress;
    return address;
}

} // namespace

TEST(GorvixLayouts, RenamedSheetsFollowTheirDesignationInNameOrder)
{
    struct Case {
        const char* oboz;
        const char* izme;
        QStringList order;
    };
    const Case cases[] = {
        {"B",
         "",
         {QStringLiteral("список"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"D",
         "",
         {QStringLiteral("список"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}},
        {"B",
         "2",
         {QStringLiteral("список"), QStringLiteral("A"), QStringLiteral("B(2)"),
          QStringLiteral("C")}},
        {"0",
         "",
         {QStringLiteral("список"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("0")}},
        // after the list sheet first, then into name order like any other name
        {"",
         "",
         {QStringLiteral("список"), QStringLiteral("A"), QStringLiteral("C"),
          QStringLiteral("Ничего")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oboz);
        Documents d({QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("X")});
        clsGorvix::Sheet s = d.named(QStringLiteral("X"));
        clsAttDoc rec;
        EXPECT_FALSE(d.rename(s, rec, QString::fromUtf8(c.oboz), QString::fromUtf8(c.izme)));
        EXPECT_EQ(d.order(), c.order);
        const QString name = s->Name();
        if (*c.oboz) {
            EXPECT_EQ(rec.aShee(), name);
        }
        wb::Range cell = d.g.CellSpis(s);
        ASSERT_FALSE(cell.isNothing());
        EXPECT_EQ(cell.Text(), name);
        EXPECT_EQ(linkIn(cell), QLatin1Char('\'') + name + QStringLiteral("'!A1"));
    }
    {
        // sheets A, C and the list sheet in that order
        Documents d({QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("X")});
        d.book->moveSheet(d.book->sheet(QStringLiteral("список")), nullptr,
                          d.book->sheet(QStringLiteral("C")));
        clsGorvix::Sheet s = d.named(QStringLiteral("X"));
        clsAttDoc rec;
        d.rename(s, rec, QStringLiteral("B"));
        EXPECT_EQ(d.order(), (QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                          QStringLiteral("C"), QStringLiteral("список")}));
    }
    {
        // an apostrophe inside the name is doubled in the link's sub-address
        Documents d({QStringLiteral("A"), QStringLiteral("X")});
        clsGorvix::Sheet s = d.named(QStringLiteral("X"));
        clsAttDoc rec;
        d.rename(s, rec, QStringLiteral("АБ'В"));
        ASSERT_EQ(s->Name(), QStringLiteral("АБ'В"));
        wb::Range cell = d.g.CellSpis(s);
        ASSERT_FALSE(cell.isNothing());
        EXPECT_EQ(linkIn(cell), QStringLiteral("'АБ''В'!A1"));
    }
    // the list sheet itself, and a sheet without a row that is not new, stay as they are
    Documents d({QStringLiteral("A"), QStringLiteral("B")});
    clsGorvix::Sheet list = d.named(QStringLiteral("список"));
    clsAttDoc rec;
    d.rename(list, rec, QStringLiteral("Z"), QString(), true);
    EXPECT_EQ(list->Name(), QStringLiteral("список"));
    wb::Worksheet* lone =
        d.book->addSheet(nullptr, d.book->sheet(d.book->Count()), QStringLiteral("Без строки"));
    clsGorvix::Sheet l = lone->shared_from_this();
    d.rename(l, rec, QStringLiteral("Z"));
    EXPECT_EQ(lone->Name(), QStringLiteral("Без строки"));
}

TEST(GorvixLayouts, DeletingADocumentRemovesItsSheetAndOnlyItsRow)
{
    Documents d({QStringLiteral("АБ"), QStringLiteral("АБВ")});
    clsGorvix::Sheet s = d.book->sheet(QStringLiteral("АБ"))->shared_from_this();
    d.responder.answer(wid::mb::ResCancel);
    EXPECT_FALSE(d.g.DocumentIsDelete(s));
    EXPECT_NE(d.book->sheet(QStringLiteral("АБ")), nullptr);
    EXPECT_EQ(d.responder.last().text,
              QStringLiteral("Вы действительно хотите безвозвратно удалить\r\nдокумент ОБ-АБ?"));
    EXPECT_EQ(d.responder.last().style, wid::mb::OKCancel | wid::mb::Question);

    // the A4 sheets of an A3 document go with it; a sheet of such a name that holds anything
    // else is another's
    d.book->addSheet(nullptr, nullptr, QStringLiteral("АБ А4"))
        ->Cells(36, 19)
        .setConstant(QStringLiteral("Формат А4"));
    d.book->addSheet(nullptr, nullptr, QStringLiteral("АБВ А4"))
        ->Cells(3, 3)
        .setConstant(QStringLiteral("Формат А4"));
    d.responder.answer(wid::mb::ResOK);
    EXPECT_TRUE(d.g.DocumentIsDelete(s));
    EXPECT_EQ(d.book->sheet(QStringLiteral("АБ")), nullptr);
    EXPECT_EQ(d.book->sheet(QStringLiteral("АБ А4")), nullptr);
    clsGorvix::Sheet other = d.book->sheet(QStringLiteral("АБВ"))->shared_from_this();
    EXPECT_EQ(gorvix_layout::a4SheetsOf(*other), nullptr);
    EXPECT_NE(d.book->sheet(QStringLiteral("АБВ А4")), nullptr);
    wb::Worksheet& list = *d.book->sheet(QStringLiteral("список"));
    EXPECT_EQ(list.textAt(2, 2), QStringLiteral("АБВ"));
    EXPECT_TRUE(list.textAt(3, 2).isEmpty());
    EXPECT_TRUE(d.app.DisplayAlerts);

    wb::Worksheet* stray = d.book->addSheet(nullptr, nullptr, QStringLiteral("Чужой"));
    clsGorvix::Sheet t = stray->shared_from_this();
    EXPECT_FALSE(d.g.DocumentIsDelete(t));
    EXPECT_EQ(d.responder.last().text,
              QStringLiteral("Строка атрибутов в листе список не найдена"));
}

TEST(GorvixLayouts, SheetOfADesignationFallsBackToTheBaseDesignation)
{
    struct Case {
        const char* oboz;
        const char* base;
        const char* sheet; // empty: none
    };
    const Case cases[] = {
        {"ОБ-B", "", "B"},
        {"ОБ-B-01", "ОБ-A", "A"},
        {"ОБ-B", "ОБ-A", "B"},
        {"нет", "", ""},
    };
    Documents d({QStringLiteral("A"), QStringLiteral("B")});
    for (const Case& c : cases) {
        const QString base = *c.base ? QString::fromUtf8(c.base) : QString();
        EXPECT_EQ(
            d.g.SheetSpecByOboz(d.book, QString::fromUtf8(c.oboz), base, QStringLiteral("Arial"))
                .get(),
            *c.sheet ? d.book->sheet(QString::fromUtf8(c.sheet)) : nullptr)
            << c.oboz << " of " << c.base;
    }
}

TEST(GorvixLayouts, RowInsertGivesTheEditRowFormat)
{
    Fixture f;
    clsGorvix::Sheet s = f.lay("SPA", QStringLiteral("Arial"));
    f.ws().range(QStringLiteral("D5")).setValue(QStringLiteral("строка"));
    wb::Range none;
    f.g.RowInsert(s, 5, QStringLiteral("ISOCPEUR"), none);
    EXPECT_EQ(f.text("D6"), QStringLiteral("строка"));
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(5), 26);
    EXPECT_EQ(f.ws().range(QStringLiteral("D5")).Font().Name(), QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(f.ws().range(QStringLiteral("D5")).VerticalAlignment(), xl::Center);
    wb::Range block = f.ws().range(QStringLiteral("A10:G20"));
    f.g.RowInsert(s, 3, QStringLiteral("Arial"), block);
    EXPECT_DOUBLE_EQ(f.size("B12"), 12);
    // row numbers beyond the 16-bit range
    f.g.RowInsert(s, 70000, QStringLiteral("Arial"), none);
    EXPECT_DOUBLE_EQ(f.ws().rowHeight(70000), 26);
}

TEST(GorvixLayouts, PageRowsGoAndTheChangeSheetWithEverythingAfterIt)
{
    Fixture f;
    clsGorvix::Sheet s = f.blank(QStringLiteral("Arial"));
    wb::Worksheet& ws = f.ws();
    for (int r = 1; r <= 12; ++r)
        ws.Cells(r, 2).setValue(QStringLiteral("r%1").arg(r));
    ws.Rows(8).setRowHeight(12);    // a page row
    ws.Rows(9).setRowHeight(0);     // hidden: stays
    ws.Rows(10).setRowHeight(26.3); // within the tolerance: stays
    ws.Rows(11).setRowHeight(30);
    ws.Cells(11, 1).setValue(QStringLiteral("Лист регистрации изменений"));
    LA::setCurrent(f.g, s);
    LA::pageBreaksDelete(f.g, 7);
    EXPECT_EQ(ws.textAt(7, 2), QStringLiteral("r7"));
    EXPECT_EQ(ws.textAt(8, 2), QStringLiteral("r9"));
    EXPECT_EQ(ws.textAt(9, 2), QStringLiteral("r10"));
    EXPECT_TRUE(ws.textAt(10, 2).isEmpty());
    EXPECT_TRUE(ws.textAt(11, 2).isEmpty());
    EXPECT_TRUE(f.app.DisplayAlerts);

    // a sheet whose rows all have another height ends too
    Fixture g;
    wb::Worksheet& w2 = g.ws();
    for (int r = 1; r <= 5; ++r)
        w2.Cells(r, 1).setValue(r);
    clsGorvix::Sheet t = g.sheet();
    LA::setCurrent(g.g, t);
    LA::pageBreaksDelete(g.g, 1);
    EXPECT_TRUE(w2.textAt(1, 1).isEmpty());
}

// Every layout saved to .xlsx and read by an independent reader shows its titles, widths and
// merges.
TEST(GorvixLayouts, SavedLayoutsOpenInOpenpyxl)
{
    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QTemporaryDir dir;
    Fixture f;
    for (size_t i = 1; i < kinds().size(); ++i)
        f.book->addSheet(nullptr, f.book->sheet(f.book->Count()));
    for (size_t i = 0; i < kinds().size(); ++i) {
        wb::Worksheet* w = f.book->sheet(static_cast<int>(i) + 1);
        w->setName(QString::fromLatin1(kinds()[i].name));
        clsGorvix::Sheet s = w->shared_from_this();
        kinds()[i].blank(f.g, s, QStringLiteral("ISOCPEUR"));
    }
    const QString file = dir.filePath(QStringLiteral("layouts.xlsx"));
    wb::saveXlsx(*f.book, file);
    // and our own reader gives every sheet back as the same kind, with its row heights
    {
        wb::Application other;
        wb::Workbook* back = other.open(file);
        clsGorvix g = newGorvix();
        for (size_t i = 0; i < kinds().size(); ++i) {
            clsGorvix::Sheet s = back->sheet(static_cast<int>(i) + 1)->shared_from_this();
            int rowHead = 0, colFrmt = 0, colPrim = 0;
            EXPECT_EQ(int(g.StateOfDocument(s, rowHead, colFrmt, colPrim)), kinds()[i].code)
                << kinds()[i].name;
            EXPECT_DOUBLE_EQ(s->rowHeight(1000), 26) << kinds()[i].name;
        }
    }
    const QString script = QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
def eq(a, b, what):
    if a != b:
        print("%s: %r != %r" % (what, a, b)); sys.exit(1)
def title(ws, cell, want): eq(ws[cell].value, want, ws.title + " " + cell)
from openpyxl.utils import column_index_from_string
def width(ws, col, want):
    i = column_index_from_string(col)
    got = [d.width for d in ws.column_dimensions.values() if d.min is not None and d.min <= i <= d.max]
    # the package width counts the five pixels of cell padding (5/7 of a character)
    eq(round(got[0] - 5 / 7, 2) if got else None, want, ws.title + " width " + col)
def merged(ws, rng): eq(rng in [str(m) for m in ws.merged_cells.ranges], True, ws.title + " merge " + rng)
s = wb["SPA"]
for c, t in zip("ABCDEFG", ["Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Приме-\nчание"]): title(s, c + "1", t)
for c, w in zip("ABCDEFGH", [3, 3, 4, 30, 34, 5, 13.5, 7]): width(s, c, w)
eq(s.row_dimensions[1].height, 43, "SPA row 1"); eq(s["A1"].alignment.textRotation, 90, "SPA A1 rotation")
eq(s.freeze_panes, "A2", "SPA frozen")
s = wb["SPB"]
for r in ["A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "F1:I1", "J1:O1", "P1:P2"]: merged(s, r)
title(s, "F1", "Кол. на исполн."); title(s, "P1", "Примечание"); width(s, "F", 4.5); width(s, "P", 15)
eq(s.row_dimensions[6].height, 57, "SPB row 6"); eq(s.freeze_panes, "A7", "SPB frozen")
for name, b in (("VSA", "Обозначение"), ("VDEA", "Oбозначение")):
    s = wb[name]
    for r in ["A1:A2", "B1:B2", "C1:C2", "D1:E1", "F1:F2", "G1:G2"]: merged(s, r)
    title(s, "B1", b); title(s, "D2", b); title(s, "D1", "Куда входит"); title(s, "F1", "Общее\nкол.")
    for c, w in zip("ABCDEFGH", [3, 38.4, 68.26, 35.79, 4.5, 6, 42.2, 7]): width(s, c, w)
    eq(s.row_dimensions[2].height, 50, name + " row 2"); eq(s.freeze_panes, "A3", name + " frozen")
s = wb["VPA"]
merged(s, "G1:J1"); title(s, "G1", "Количество"); title(s, "J2", "всего"); title(s, "K1", "Приме-\nчание")
for c, w in zip("ABCDEFGKL", [3, 38, 19.5, 32.25, 26.7, 35.5, 7.75, 12, 7]): width(s, c, w)
eq(s["L1"].hyperlink.location, "список!A1", "VPA link")
s = wb["VI"]
title(s, "D1", "Организация,\nвыдавшая\nразрешение"); title(s, "E1", "№ прото-\nкола раз-\nрешения\nи дата")
for c, w in zip("ABCDEFG", [3, 48.2, 38, 38, 19.8, 37.2, 17.2]): width(s, c, w)
s = wb["PE_Z"]
for c, t in zip("ABCDE", ["Зона", "Поз.\nобозна-\nчение", "Наименование", "Кол.", "Примечание"]): title(s, c + "1", t)
for c, w in zip("ABCDEF", [3, 11, 57, 5, 14.7, 7]): width(s, c, w)
s = wb["PE"]
title(s, "A1", "Поз.\nобозна-\nчение"); width(s, "B", 60); eq(s["E1"].hyperlink.location, "список!A1", "PE link")
s = wb["TB"]
for c, t in zip("ABCDEF", ["Проводник", "Поз.", "Откуда идет", "Куда поступает", "Длина", "Примечание"]): title(s, c + "1", t)
for c, w in zip("ABCDEFG", [11.29, 8.29, 24, 24, 10, 14.57, 7]): width(s, c, w)
s = wb["VN"]
title(s, "B1", "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма"); width(s, "B", 41); width(s, "C", 34)
s = wb["VF"]
title(s, "B1", "Имя файла"); title(s, "C1", "Программа"); eq(s["A1"].font.sz, 8, "VF A1 size")
s = wb["VE"]
title(s, "C1", "Кол.\nэкз.,\nшт."); title(s, "B3", "Документация общая"); title(s, "A5", "VE"); eq(s["C5"].value, 1, "VE C5")
for c, w in zip("ABCDEF", [33, 35, 5, 5, 15, 7]): width(s, c, w)
s = wb["UD"]
for c, t in zip("ABCDE", ["Обозначение", "Разработал", "Изготовил", "Согласовал", "Утвердил"]): title(s, c + "1", t)
for c, w in zip("ABCDEF", [30, 14, 16, 14, 16, 7]): width(s, c, w)
eq(s.sheet_format.defaultRowHeight, 26, "UD content rows")
# titles of several lines show their lines
for name, cells in (("SPA", "G1"), ("VSA", "F1"), ("VPA", "D1 F1 G2 K1"), ("VI", "C1 D1 E1 F1 G1"), ("VE", "C1 D1 E1"), ("VN", "B1")):
    for c in cells.split(): eq(wb[name][c].alignment.wrapText, True, name + " " + c + " wraps")
print("ok")
)PY");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, file});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
}

TEST(GorvixLayouts, ApplicationFlagsComeBackOnEveryPath)
{
    wb::Application app;
    try {
        gorvix_layout::ScreenUpdatingOnFailure restore(&app);
        gorvix_layout::AlertsOff quiet(&app);
        app.ScreenUpdating = false;
        EXPECT_FALSE(app.DisplayAlerts);
        throw rt::Error(QStringLiteral("сбой"), 1004);
    } catch (const rt::Error&) {
    }
    EXPECT_TRUE(app.ScreenUpdating);
    EXPECT_TRUE(app.DisplayAlerts);
    {
        gorvix_layout::ScreenUpdatingOnFailure restore(&app);
        app.ScreenUpdating = false; // a normal end keeps what the code set
    }
    EXPECT_FALSE(app.ScreenUpdating);

    // a refused sheet name (another sheet has it) leaves the sheet and the caller's flag as they
    // were
    Documents d({QStringLiteral("A"), QStringLiteral("C")});
    clsGorvix::Sheet s = d.named(QStringLiteral("C"));
    clsAttDoc rec;
    EXPECT_FALSE(d.rename(s, rec, QStringLiteral("a")));
    EXPECT_EQ(s->Name(), QStringLiteral("C"));
    EXPECT_TRUE(d.responder.messages().empty());

    // a designation with characters a sheet name cannot hold, or too long for one, still names
    // the sheet, and the list row follows it
    struct Case {
        const char* oboz;
        const char* izme;
        const char* name;
    };
    const Case cases[] = {
        {"АБВ:1", "", "АБВ_1"},
        {"АБВГ.123456.789/01", "3", "АБВГ.123456.789_01(3)"},
        {"АБВГ.123456.789-01 СБ длинное имя", "", "АБВГ.123456.789-01 СБ длинное и"}};
    for (const Case& c : cases) {
        Documents e({QStringLiteral("A"), QStringLiteral("X")});
        clsGorvix::Sheet x = e.named(QStringLiteral("X"));
        e.rename(x, rec, QString::fromUtf8(c.oboz), QString::fromUtf8(c.izme));
        EXPECT_EQ(x->Name(), QString::fromUtf8(c.name)) << c.oboz;
        EXPECT_EQ(rec.aShee(), x->Name());
        wb::Range cell = e.g.CellSpis(x);
        ASSERT_FALSE(cell.isNothing()) << c.oboz;
        EXPECT_EQ(cell.Text(), x->Name());
    }
}

TEST(GorvixLayouts, ARowFormattedOverFormattedColumnsKeepsTheirFormats)
{
    Fixture f;
    f.blank(QStringLiteral("ISOCPEUR"));
    f.ws().Columns(3).Font().setSize(20);
    f.ws().Rows(5).Font().setBold(true);
    EXPECT_DOUBLE_EQ(f.size("C5"), 20);
    EXPECT_TRUE(f.ws().range(QStringLiteral("C5")).Font().Bold());
    EXPECT_DOUBLE_EQ(f.size("D5"), 14);
    EXPECT_TRUE(f.ws().range(QStringLiteral("D5")).Font().Bold());
    EXPECT_EQ(f.ws().range(QStringLiteral("D5")).Font().Name(), QStringLiteral("ISOCPEUR"));
    EXPECT_FALSE(f.ws().range(QStringLiteral("D6")).Font().Bold());
}

TEST(GorvixLayouts, SaveFilterInTheFormTheDialogReads)
{
    EXPECT_EQ(wid::QtSaveFilter(QStringLiteral("Книга Microsoft Excel (*.xlsx),*.xlsx")),
              QStringLiteral("Книга Microsoft Excel (*.xlsx)"));
    EXPECT_EQ(wid::QtSaveFilter(QStringLiteral("Книги (*.xlsx;*.xltx),*.xlsx;*.xltx,Все,*.*")),
              QStringLiteral("Книги (*.xlsx *.xltx);;Все (*.*)"));
}

// Every header cell of every layout with its font size for "ISOCPEUR", "Arial" and another
// font, and every column with its width.
TEST(GorvixLayouts, SizesAndWidthsOfEveryLayout)
{
    struct Size {
        const char* cell;
        double iso, arial, other;
    };
    struct Layout {
        const char* kind;
        std::vector<Size> sizes;
        std::vector<double> widths; // from column A on
    };
    const Layout layouts[] = {
        {"SPA",
         {{"A1", 11, 9, 10},
          {"B1", 12, 11, 10},
          {"C1", 14, 11, 10},
          {"D1", 14, 12, 10},
          {"G1", 14, 12, 10},
          {"H1", 14, 12, 10},
          {"A5", 12, 11, 10},
          {"C5", 12, 12, 10},
          {"D5", 14, 12, 10}},
         {3, 3, 4, 30, 34, 5, 13.5, 7}},
        {"SPB",
         {{"A1", 11, 9, 10},
          {"B1", 12, 11, 10},
          {"C1", 14, 11, 10},
          {"D1", 14, 12, 10},
          {"F1", 14, 12, 10},
          {"P1", 14, 12, 10},
          {"Q1", 14, 12, 10},
          {"A8", 12, 11, 10},
          {"C8", 12, 12, 10}},
         {3, 3, 4, 30, 32, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 4.5, 15, 7}},
        {"VSA",
         {{"A1", 11, 12, 10},
          {"B1", 14, 12, 10},
          {"C1", 14, 12, 10},
          {"D1", 14, 12, 10},
          {"D2", 14, 12, 10},
          {"E2", 12, 11, 10},
          {"F1", 13, 12, 10},
          {"G1", 14, 12, 10},
          {"H1", 14, 12, 10},
          {"A5", 12, 12, 10},
          {"E5", 12, 12, 10}},
         {3, 38.4, 68.26, 35.79, 4.5, 6, 42.2, 7}},
        {"VPA",
         {{"A1", 11, 12, 10},
          {"B1", 14, 12, 10},
          {"D1", 14, 12, 10},
          {"F1", 14, 12, 10},
          {"G1", 14, 12, 10},
          {"G2", 11, 11, 10},
          {"J2", 11, 11, 10},
          {"K1", 14, 12, 10},
          {"L1", 14, 12, 10},
          {"B5", 12, 12, 10}},
         {3, 38, 19.5, 32.25, 26.7, 35.5, 7.75, 7.75, 7.75, 7.75, 12, 7}},
        {"VI",
         {{"A1", 11, 12, 10},
          {"B1", 14, 12, 10},
          {"E1", 14, 12, 10},
          {"G1", 14, 12, 10},
          {"H1", 14, 12, 10},
          {"B5", 12, 12, 10}},
         {3, 48.2, 38, 38, 19.8, 37.2, 17.2, 7}},
        {"PE_Z",
         {{"A1", 14, 11, 10},
          {"B1", 11, 11, 10},
          {"C1", 14, 12, 10},
          {"E1", 14, 12, 10},
          {"F1", 14, 12, 10}},
         {3, 11, 57, 5, 14.7, 7}},
        {"PE",
         {{"A1", 11, 11, 10}, {"B1", 14, 12, 10}, {"D1", 14, 12, 10}, {"E1", 14, 12, 10}},
         {11, 60, 5, 14.7, 7}},
        {"TB",
         {{"A1", 12, 12, 10},
          {"B1", 14, 12, 10},
          {"C1", 14, 12, 10},
          {"F1", 14, 12, 10},
          {"G1", 14, 12, 10}},
         {11.29, 8.29, 24, 24, 10, 14.57, 7}},
        {"VN",
         {{"A1", 8, 8, 10},
          {"B1", 12, 11, 10},
          {"C1", 14, 12, 10},
          {"D1", 14, 12, 10},
          {"A5", 12, 12, 10}},
         {3, 41, 34, 14.7, 7}},
        {"VF",
         {{"A1", 8, 8, 8}, {"B1", 14, 12, 10}, {"D1", 14, 12, 10}, {"A5", 12, 12, 10}},
         {3, 41, 34, 14.7, 7}},
        {"VE",
         {{"A1", 14, 12, 10},
          {"B1", 14, 12, 10},
          {"C1", 11, 11, 10},
          {"D1", 12, 12, 10},
          {"E1", 14, 12, 10}},
         {33, 35, 5, 5, 15, 7}},
        {"UD",
         {{"A1", 14, 12, 10},
          {"A5", 14, 12, 10},
          {"B1", 12, 12, 10},
          {"C1", 11, 11, 10},
          {"D1", 12, 12, 10},
          {"E1", 12, 12, 10}},
         {30, 14, 16, 14, 16, 7}},
    };
    for (const Layout& l : layouts) {
        const KindCase* kind = findKind(l.kind);
        ASSERT_NE(kind, nullptr) << l.kind;
        for (int font = 0; font < 3; ++font) {
            const QString name = font == 0   ? QStringLiteral("ISOCPEUR")
                                 : font == 1 ? QStringLiteral("Arial")
                                             : QStringLiteral("Times");
            Fixture f;
            f.lay(l.kind, name);
            for (const Size& sz : l.sizes)
                EXPECT_DOUBLE_EQ(f.size(sz.cell), font == 0   ? sz.iso
                                                  : font == 1 ? sz.arial
                                                              : sz.other)
                    << l.kind << " " << sz.cell << " " << name.toStdString();
            for (size_t c = 0; c < l.widths.size(); ++c)
                EXPECT_DOUBLE_EQ(f.width(static_cast<int>(c) + 1), l.widths[c])
                    << l.kind << " column " << c + 1;
            EXPECT_DOUBLE_EQ(f.width(static_cast<int>(l.widths.size()) + 1),
                             wb::kStandardColumnWidth)
                << l.kind;
        }
    }
}

} // namespace gorvix_layouts_test
