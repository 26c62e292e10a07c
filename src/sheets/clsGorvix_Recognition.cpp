// The recognition of a worksheet: which document and form its headers show, the state of the
// document and the parameters of a specification.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"

#include "core/SpecCaptions.h"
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
std::vector<Item> place(const char* cells, const QList<QStringList>& titles)
{
    const QStringList where = QString::fromLatin1(cells).split(u' ', Qt::SkipEmptyParts);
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

const std::vector<HeaderTest>& headerTests()
{
    static const std::vector<HeaderTest> tests = [] {
        std::vector<HeaderTest> t;
        const QString note = velto::kNoteCaption.toString();
        const auto ru =
            one({"Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", note});
        const auto en = one({"Size", "Zone", "Item", "Designation", "Name", "Quant", "Remark"});
        auto ruShort = ru;
        ruShort[6] = {QStringLiteral("Прим.")};
        struct P {
            const char* cells;
            int state, frmt, prim;
        };
        const P spa[] = {{"A1 B1 C1 D1 E1 F1 G1", 1, 1, 7},  {"C1 D1 E1 G1 P1 V1 X1", 2, 3, 24},
                         {"C1 D1 E1 G1 L1 P1 R1", 2, 3, 18}, {"C1 D1 E1 G1 K1 O1 Q1", 2, 3, 17},
                         {"C1 D1 E1 G1 K1 N1 O1", 2, 3, 15}, {"C1 D1 E1 G1 K1 M1 N1", 2, 3, 14}};
        for (const P& p : spa) {
            t.push_back({p.state, 1, p.frmt, p.prim, place(p.cells, ru)});
            t.push_back({p.state, 1, p.frmt, p.prim, place(p.cells, en)});
        }
        t.push_back({2, 1, 3, 12, place("C1 - D1 E1 I1 K1 L1", ruShort)});
        t.push_back({2, 1, 3, 12, place("C1 - D1 E1 I1 K1 L1", en)});

        const auto spb = one({"Формат", "Зона", "Поз.", "Обозначение", "Наименование",
                              "Кол. на исполн.", "Примечание"});
        t.push_back({3, 1, 1, 16, place("A1 B1 C1 D1 E1 F1 P1", spb)});
        t.push_back({4, 3, 2, 30, place("B3 D3 F3 G3 J3 P3 AD3", spb)});
        t.push_back({4, 3, 1, 29, place("A3 C3 E3 F3 I3 O3 AC3", spb)});
        t.push_back({4, 3, 1, 27, place("A3 B3 C3 D3 G3 M3 AA3", spb)});

        for (const auto& [design, edit] :
             {std::pair{"Обозначение", 5}, std::pair{"Oбозначение", 14}}) {
            const auto vs = one({"№ строки", design, "Наименование", "Куда входит", design, "Кол.",
                                 "Общее\nкол.", "Примечание"});
            t.push_back({edit, 1, 0, 0, place("A1 B1 C1 D1 D2 E2 F1 G1", vs)});
            t.push_back({edit + 1, 1, 0, 0, place("C1 D1 O1 AC1 AC2 - AJ1 AK1", vs)});
        }

        auto vpa =
            one({"№ строки", "Наименование", "Код продукции", "Обозначение\nдокумента\nна поставку",
                 "Поставщик", "Куда входит\n(обозначение)", "Количество", note});
        vpa[5] << QStringLiteral("Куда входит (обозначение)");
        auto vpaBlank = vpa;
        vpaBlank[5] = {QStringLiteral("Куда входит (обозначение)")};
        t.push_back({10, 1, 0, 0, place("A1 B1 C1 D1 E1 F1 G1 K1", vpa)});
        t.push_back({11, 1, 0, 0, place("- D1 O1 R1 AA1 AE1 AK1|AJ1 AR1|AQ1", vpa)});
        t.push_back({11, 1, 0, 0, place("- D1 E1 F1 G1 K1 P1 W1", vpaBlank)});

        const auto vi =
            one({"№ строки", "Наименование", "Обозначение\nдокумента\nна поставку",
                 "Организация,\nвыдавшая\nразрешение", "№ прото-\nкола раз-\nрешения\nи дата",
                 "Куда входит\n(обозначение)", note});
        t.push_back({12, 1, 0, 0, place("A1 B1 C1 D1 E1 F1 G1", vi)});
        t.push_back({13, 1, 0, 0, place("C1 D1 Q1 Z1 AF1 AI1 AP1", vi)});

        const auto pe = one({"Зона", "Поз.\nобозна-\nчение", "Наименование", "Кол.", "Примечание"});
        t.push_back({7, 1, 0, 0, place("A1 B1 C1 D1 E1", pe)});
        t.push_back({8, 1, 0, 0, place("- A1 B1 C1 D1", pe)});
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
