// The recognition of a worksheet: which document and form its headers show, the state of the
// document and the parameters of a specification.

#include "sheets/A3ListLayout.h"
#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageForms.h"
#include "sheets/clsGorvix.h"

#include "core/SpecFormColumns.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace {

// One item of a header test: any of the cells shows any of the titles.
struct Item {
    QStringList cells;
    QStringList titles;
};

struct HeaderTest {
    int state; // the DocumentState the headers show
    int rowHead;
    int colFrmt; // 0: not written
    int colPrim;
    std::vector<Item> items;
};

// Builds the items from a placement ("A1 B1 - C1", "-" skips a title, "AK1|AJ1" alternatives)
// and the titles in table order (each title may hold alternatives separated by "|").
std::vector<Item> place(const QString& cells, const QList<QStringList>& titles)
{
    const QStringList where = cells.split(u' ', Qt::SkipEmptyParts);
    std::vector<Item> items;
    for (int i = 0; i < where.size() && i < titles.size(); ++i) {
        if (where[i] == QLatin1String("-")) continue;
        items.push_back({where[i].split(u'|'), titles[i]});
    }
    return items;
}

QList<QStringList> one(std::initializer_list<const char*> ts)
{
    QList<QStringList> out;
    for (const char* t : ts)
        out.push_back({QString::fromUtf8(t)});
    return out;
}

QList<QStringList> one(std::initializer_list<QString> ts)
{
    QList<QStringList> out;
    for (const QString& t : ts)
        out.push_back({t});
    return out;
}

std::vector<Item> place(const char* cells, const QList<QStringList>& titles)
{
    return place(QString::fromLatin1(cells), titles);
}

// The titles of a specification form, in Russian or in English.
QList<QStringList> titlesOf(const velto::SpecFormColumns& form, bool english)
{
    QList<QStringList> out;
    for (const velto::SpecFormColumn& c : form)
        out.push_back({(english ? c.englishCaption : c.caption).toString()});
    return out;
}

// Where the titles of a form stand in its edit sheet: row 1 of each column.
QString editPlaces(const velto::SpecFormColumns& form)
{
    QStringList cells;
    for (const velto::SpecFormColumn& c : form)
        cells << wb::cellAddress(1, velto::WorksheetColumn(c.column));
    return cells.join(u' ');
}

// The runs a grid of formed pages prints a column of a form in: the page grid of now, that of
// the turned page while its change sheet's register had no rows, that before the page grid was
// laid from the millimetres.
using RunsOf = std::vector<gorvix_layout::ColumnRun> (*)(const velto::SpecFormColumn&);
constexpr RunsOf kPrinted = gorvix_layout::printedRuns;
constexpr RunsOf kUnruledRegister = gorvix_layout::unruledRegisterRuns;
constexpr RunsOf kEarlier = gorvix_layout::earlierRuns;

// The worksheet column such a grid prints a column of a form from: the first of its run,
// `shift` columns on where a column stands before the page grid.
int printedColumn(const velto::SpecFormColumn& c, int shift, RunsOf runs = kPrinted)
{
    return runs(c).front().first + shift;
}

// Where the titles of a form stand on its formed pages: the given row of each printed column.
QString printedPlaces(const velto::SpecFormColumns& form, int row, int shift,
                      RunsOf runs = kPrinted)
{
    QStringList cells;
    for (const velto::SpecFormColumn& c : form)
        cells << wb::cellAddress(row, printedColumn(c, shift, runs));
    return cells.join(u' ');
}

// Where the titles of an A3 list stand on its formed pages: the first column of the runs of the
// table columns given, in the rows given ("-": a title skipped).
QString a3Places(DocumentState edit, std::initializer_list<std::pair<int, int>> columnsAndRows)
{
    const std::vector<gorvix_layout::ColumnRun> runs = gorvix_layout::a3TableRuns(edit);
    QStringList cells;
    for (const auto& [column, row] : columnsAndRows)
        cells << (column < 0 ? QStringLiteral("-")
                             : wb::cellAddress(row, runs.at(size_t(column)).first));
    return cells.join(u' ');
}

// Where the titles of an A4 list stand on its formed pages: row 1 of the first column of each
// of its runs.
QString listPlaces(DocumentState edit)
{
    QStringList cells;
    for (const gorvix_layout::ColumnRun& run : gorvix_layout::a4TableRuns(edit))
        cells << wb::cellAddress(1, run.first);
    return cells.join(u' ');
}

const std::vector<HeaderTest>& headerTests()
{
    static const std::vector<HeaderTest> tests = [] {
        std::vector<HeaderTest> t;
        const QString note = velto::kNoteCaption.toString();
        // Form A: its edit sheet, its formed pages, then the other placements of formed pages
        // that are accepted as well.
        const velto::SpecFormColumns& formA = velto::kSpecFormAColumns;
        const auto ru = titlesOf(formA, false);
        const auto en = titlesOf(formA, true);
        auto ruShort = ru;
        ruShort[velto::SheetColNote] = {QStringLiteral("Прим.")};
        const auto& formatA = velto::SpecFormColumnAt(formA, velto::SpecColFormat);
        const auto& noteA = velto::SpecFormColumnAt(formA, velto::SheetColNote);
        struct P {
            QString cells;
            int state, frmt, prim;
        };
        const P spa[] = {
            {editPlaces(formA), 1, velto::WorksheetColumn(formatA.column),
             velto::WorksheetColumn(noteA.column)},
            {printedPlaces(formA, 1, 0), 2, printedColumn(formatA, 0), printedColumn(noteA, 0)},
            {printedPlaces(formA, 1, 0, kEarlier), 2, printedColumn(formatA, 0, kEarlier),
             printedColumn(noteA, 0, kEarlier)},
            {QStringLiteral("C1 D1 E1 G1 L1 P1 R1"), 2, 3, 18},
            {QStringLiteral("C1 D1 E1 G1 K1 O1 Q1"), 2, 3, 17},
            {QStringLiteral("C1 D1 E1 G1 K1 N1 O1"), 2, 3, 15},
            {QStringLiteral("C1 D1 E1 G1 K1 M1 N1"), 2, 3, 14}};
        for (const P& p : spa) {
            t.push_back({p.state, 1, p.frmt, p.prim, place(p.cells, ru)});
            t.push_back({p.state, 1, p.frmt, p.prim, place(p.cells, en)});
        }
        t.push_back({2, 1, 3, 12, place("C1 - D1 E1 I1 K1 L1", ruShort)});
        t.push_back({2, 1, 3, 12, place("C1 - D1 E1 I1 K1 L1", en)});

        // Form B: its edit sheet, its formed pages (one column on where the change sheet's
        // column stands before them), then another placement of formed pages that is accepted.
        const velto::SpecFormColumns& formB = velto::kSpecFormBColumns;
        const auto spb = titlesOf(formB, false);
        const auto& formatB = velto::SpecFormColumnAt(formB, velto::SpecColFormat);
        const auto& noteB = velto::SpecFormColumnAt(formB, velto::SpecColNote);
        t.push_back({3, 1, velto::WorksheetColumn(formatB.column),
                     velto::WorksheetColumn(noteB.column), place(editPlaces(formB), spb)});
        for (int shift : {1, 0})
            for (RunsOf runs : {kPrinted, kUnruledRegister, kEarlier})
                t.push_back({4, 3, printedColumn(formatB, shift, runs),
                             printedColumn(noteB, shift, runs),
                             place(printedPlaces(formB, 3, shift, runs), spb)});
        t.push_back({4, 3, 1, 27, place("A3 B3 C3 D3 G3 M3 AA3", spb)});

        for (const auto& [design, edit] :
             {std::pair{"Обозначение", 5}, std::pair{"Oбозначение", 14}}) {
            const auto vs = one({"№ строки", design, "Наименование", "Куда входит", design, "Кол.",
                                 "Общее\nкол.", "Примечание"});
            t.push_back({edit, 1, 0, 0, place("A1 B1 C1 D1 D2 E2 F1 G1", vs)});
            t.push_back(
                {edit + 1, 1, 0, 0,
                 place(a3Places(DocumentState(edit),
                                {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {-1, 0}, {5, 1}, {6, 1}}),
                       vs)});
            t.push_back({edit + 1, 1, 0, 0, place("C1 D1 O1 AC1 AC2 - AJ1 AK1", vs)});
        }

        auto vpa =
            one({"№ строки", "Наименование", "Код продукции", "Обозначение\nдокумента\nна поставку",
                 "Поставщик", "Куда входит\n(обозначение)", "Количество", note});
        vpa[5] << QStringLiteral("Куда входит (обозначение)");
        auto vpaBlank = vpa;
        vpaBlank[5] = {QStringLiteral("Куда входит (обозначение)")};
        t.push_back({10, 1, 0, 0, place("A1 B1 C1 D1 E1 F1 G1 K1", vpa)});
        t.push_back(
            {11, 1, 0, 0,
             place(a3Places(DocumentState::VpaEdit,
                            {{-1, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {10, 1}}),
                   vpa)});
        t.push_back({11, 1, 0, 0, place("- D1 O1 R1 AA1 AE1 AK1|AJ1 AR1|AQ1", vpa)});
        t.push_back({11, 1, 0, 0, place("- D1 E1 F1 G1 K1 P1 W1", vpaBlank)});

        const auto vi =
            one({"№ строки", "Наименование", "Обозначение\nдокумента\nна поставку",
                 "Организация,\nвыдавшая\nразрешение", "№ прото-\nкола раз-\nрешения\nи дата",
                 "Куда входит\n(обозначение)", note});
        t.push_back({12, 1, 0, 0, place("A1 B1 C1 D1 E1 F1 G1", vi)});
        t.push_back({13, 1, 0, 0,
                     place(a3Places(DocumentState::ViEdit,
                                    {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}),
                           vi)});
        t.push_back({13, 1, 0, 0, place("C1 D1 Q1 Z1 AF1 AI1 AP1", vi)});

        const auto pe = one({"Зона", "Поз.\nобозна-\nчение", "Наименование", "Кол.", "Примечание"});
        t.push_back({7, 1, 0, 0, place("A1 B1 C1 D1 E1", pe)});
        t.push_back({8, 1, 0, 0, place("- A1 B1 C1 D1", pe)});
        t.push_back({9, 1, 0, 0, place(listPlaces(DocumentState::PeZonesEdit), pe)});
        t.push_back(
            {9, 1, 0, 0, place(QStringLiteral("- ") + listPlaces(DocumentState::PeEdit), pe)});
        for (const char* cells :
             {"C1 D1 H1 U1 W1", "C1 D1 G1 O1 Q1", "C1 D1 G1 N1 P1", "C1 D1 G1 M1 N1",
              "- C1 G1 M1 N1", "- C1 E1 J1 K1", "- D1 G1 L1 M1", "- C1 G1 U1 W1"})
            t.push_back({9, 1, 0, 0, place(cells, pe)});

        struct L {
            std::initializer_list<const char*> titles;
            const char* edit;
            int e;
            const char* form;
            int f;
        };
        const L lists[] = {
            {{"Проводник", "Поз.", "Откуда идет", "Куда поступает", "Длина", "Примечание"},
             "A1 B1 C1 D1 E1 F1",
             18,
             "C1 G1 I1 P1 S1 W1",
             19},
            {{"№ строки", "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма",
              "Наименование", "Примечание"},
             "A1 B1 C1 D1",
             16,
             "C1 D1 P1 W1",
             17},
            {{"№ строки", "Имя файла", "Программа", "Примечание"},
             "A1 B1 C1 D1",
             22,
             "C1 D1 P1 W1",
             23},
            {{"Обозначение документа", "Наименование документа", "Кол.\nэкз.,\nшт.", "№\nэкз.",
              "Место\nнахождения"},
             "A1 B1 C1 D1 E1",
             20,
             "C1 M1 S1 U1 W1",
             21},
            {{"Обозначение", "Разработал", "Изготовил", "Согласовал", "Утвердил"},
             "A1 B1 C1 D1 E1",
             24,
             "C1 L1 P1 R1 V1",
             25},
        };
        for (const L& l : lists) {
            const auto titles = one(l.titles);
            t.push_back({l.e, 1, 0, 0, place(l.edit, titles)});
            t.push_back({l.f, 1, 0, 0, place(listPlaces(DocumentState(l.e)), titles)});
            t.push_back({l.f, 1, 0, 0, place(l.form, titles)});
        }
        return t;
    }();
    return tests;
}

} // namespace

DocumentState clsGorvix::StateOfDocument(Sheet& oWorksheet, int& rowHead, int& colFrmt,
                                         int& colPrim)
{
    rowHead = 1;
    if (!oWorksheet) oWorksheet = mWorksheet;
    if (!oWorksheet) return DocumentState::None;
    try {
        wb::Worksheet& ws = *oWorksheet;
        QHash<QString, QString> shown; // each header cell is read once
        auto text = [&](const QString& cell) {
            auto it = shown.constFind(cell);
            if (it != shown.constEnd()) return it.value();
            const wb::Area a = wb::parseAddress(cell);
            const QString t = velto::WorkbookText(ws.textAt(a.r1, a.c1));
            shown.insert(cell, t);
            return t;
        };
        for (const HeaderTest& test : headerTests()) {
            bool holds = true;
            for (const Item& item : test.items) {
                bool any = false;
                for (const QString& cell : item.cells)
                    if (item.titles.contains(text(cell))) {
                        any = true;
                        break;
                    }
                if (!any) {
                    holds = false;
                    break;
                }
            }
            if (!holds) continue;
            if (test.colFrmt) {
                colFrmt = test.colFrmt;
                colPrim = test.colPrim;
                rowHead = test.rowHead;
            }
            return DocumentState(test.state);
        }
    } catch (const std::exception&) {
        // no document can be recognised
    }
    return DocumentState::None;
}

int clsGorvix::DocumIsForm(Sheet& oWorksheet, DocumentState& sod, bool& IsSPB)
{
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    sod = StateOfDocument(oWorksheet, rowHead, colFrmt, colPrim);
    IsSPB = sod == DocumentState::SpbEdit || sod == DocumentState::SpbFormed;
    if (sod == DocumentState::None) return -1;
    return IsFormed(sod) ? 1 : 0;
}

void clsGorvix::ParamOfSpec(Sheet& oSheetSpec, bool& bIsSp, bool& bEdit, int& nHeadRowsCount,
                            int& nContentRows1, int& nContentRows2, int& nRows1, int& nRows2,
                            int& rowHead, int& colFrmt, int& colPrim)
{
    bIsSp = false;
    const DocumentState state = StateOfDocument(oSheetSpec, rowHead, colFrmt, colPrim);
    if (!IsSpecification(state)) return;
    bIsSp = true;
    bEdit = IsSpecificationEdit(state);
    if (state == DocumentState::SpaEdit || state == DocumentState::SpaFormed) {
        nHeadRowsCount = 1;
        nContentRows1 = 24;
        nContentRows2 = 29;
        nRows1 = 37;
        nRows2 = 36;
    } else {
        nHeadRowsCount = 4;
        nContentRows1 = 14;
        nContentRows2 = 17;
        nRows1 = 27;
        nRows2 = 27;
    }
}
