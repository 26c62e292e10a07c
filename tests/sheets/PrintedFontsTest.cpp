#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace printed_fonts_test {

namespace {

using Status = clsGorvix::FormingStatus;
using Sheet = clsGorvix::Sheet;

// A document's record as a user fills it: every field of the title blocks, the binding strip
// and the title page holds a text of the length it has in practice.
std::unique_ptr<clsAttDoc> fullRecord(bool titlePage)
{
    auto rec = std::make_unique<clsAttDoc>();
    const std::pair<const char*, const char*> fields[] = {
        {"aObozRef", "АБВГ.301100.000"},
        {"aOboz", "АБВГ.301100.000"},
        {"aNaimRef", "Привод"},
        {"aNaim", "Привод"},
        {"aTdoc", "Спецификация"},
        {"aFirmRef", "ООО «Приводмаш»"},
        {"aLiteRef", "О1"},
        {"aDesiRef", "Корнеев"},
        {"aDesdRef", "02.11.26"},
        {"aChecRef", "Белова"},
        {"aChedRef", "05.11.26"},
        {"aAddbRef", "Т. контр."},
        {"aAddfRef", "Сидоров"},
        {"aAdddRef", "07.11.26"},
        {"aNconRef", "Гришин"},
        {"aNcodRef", "09.11.26"},
        {"aApprRef", "Лаптев"},
        {"aAppdRef", "12.11.26"},
        {"aIzmeRef", "3"},
        {"aIzmlRef", "Зам."},
        {"aNdocRef", "АБВГ.12-26"},
        {"aIzmdRef", "14.11.26"},
        {"aPervRef", "АБВГ.301000.000"},
        {"aSpraRef", "123-45"},
        {"aInpoRef", "1234"},
        {"aInpdRef", "15.11.26"},
        {"aInvzRef", "1200"},
        {"aInduRef", "1300"},
        {"aInddRef", "16.11.26"},
        {"aAlitRef", "А"},
        {"aAdocRef", "АБВГ.301100.000 Д1"},
        {"aIcusRef", "Заказчик"},
        {"TitDepa", "Министерство промышленности"},
        {"TitCode", "ОКП 41 3000"},
        {"TitMark", "Литера О1"},
        {"TitYear", "2026"},
        {"Stamp0", "Утверждаю"},
        {"Post0", "Главный конструктор"},
        {"Postf0", "И. И. Иванов"},
        {"Postd0", "20.11.26"},
        {"Stamp1", "Согласовано"},
        {"Post1", "Представитель заказчика"},
        {"Postf1", "П. П. Петров"},
        {"Postd1", "21.11.26"},
    };
    for (const auto& [member, value] : fields)
        rec->SetByName(QString::fromUtf8(member), QString::fromUtf8(value));
    if (titlePage) rec->SetByName(QStringLiteral("TitYes"), QStringLiteral("Да"));
    return rec;
}

// One formed document a sheet of one workbook, all in one font.
struct Book : GorvixWorld {
    QString font;
    std::vector<std::unique_ptr<clsAttDoc>> records;
    explicit Book(QString f) : font(std::move(f))
    {
        velto::ctx().settings->LanguageSpec = QStringLiteral("0");
    }
    Sheet next()
    {
        if (!used) {
            used = true;
            return book->sheet(1)->shared_from_this();
        }
        return book->addSheet(nullptr, book->sheet(book->Count()))->shared_from_this();
    }
    // forms the sheet as a document of its own with a full record; the title page asked for
    void form(Sheet sheet, bool titlePage, const char* what)
    {
        records.push_back(fullRecord(titlePage));
        long pages = 0;
        const auto r =
            g.Forming(records.back().get(), sheet, TypicalForming([&](FormingSettings& s) {
                          s.font = font;
                          s.lrSheets = 1;
                      }),
                      nullptr, pages);
        ASSERT_EQ(r.status, Status::Formed) << what << ": " << r.description.toStdString();
    }
    // every edit column from 2 to `columns` of rows first on holds "<column letter><row>"
    static void fill(const Sheet& sheet, int first, int rows, int columns)
    {
        for (int r = first; r < first + rows; ++r)
            for (int c = 2; c <= columns; ++c)
                sheet->Cells(r, c).setConstant(QString(QChar(u'A' + c - 1)) + QString::number(r));
    }
    QString save(const QString& name)
    {
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("printed_fonts_out"));
        QDir().mkpath(dir);
        const QString file = dir + u'/' + name + u'-' + font + QStringLiteral(".xlsx");
        QFile::remove(file);
        wb::saveXlsx(*book, file);
        return file;
    }

private:
    bool used = false;
};

// The specification as the demo fills it: sections, designations, names, quantities and notes
// of several lines.
void specification(Book& b)
{
    Sheet s = b.next();
    b.g.Blank_SPA(s, b.font, false);
    struct Line {
        const char *format, *item, *oboz, *naim, *quantity, *note;
    };
    const Line lines[] = {
        {"", "", "", "Документация", "", ""},
        {"А3", "", "АБВГ.301100.000 СБ", "Сборочный чертеж", "", ""},
        {"", "", "", "Сборочные единицы", "", ""},
        {"А4", "1", "АБВГ.301110.000", "Крышка в сборе", "1", ""},
        {"", "", "", "Детали", "", ""},
        {"А4", "2", "АБВГ.731112.001", "Корпус", "", "См. поз. 3"},
        {"А4", "3", "АБВГ.731112.002", "Корпус сварной", "", "См. поз. 2"},
        {"", "", "", "Стандартные изделия", "", ""},
        {"", "4", "", "Болт М8 ГОСТ 7798-70", "12", ""},
        {"", "5", "", "Шайба 8 ГОСТ 6402-70", "12", ""},
    };
    int r = 2;
    for (int copy = 0; copy < 4; ++copy)
        for (const Line& l : lines) {
            const char* texts[] = {l.format, "", l.item, l.oboz, l.naim, l.quantity, l.note};
            for (int c = 0; c < 7; ++c)
                if (*texts[c]) s->Cells(r, c + 1).setValue(QString::fromUtf8(texts[c]));
            ++r;
        }
    b.form(s, true, "specification");
}

// Every kind of document formed in the font given, all in one workbook, printed by LibreOffice
// in one run: every form at its millimetres and no word crossing or touching a cell line.
void everyKindPrints(const char* font)
{
    // the A4 documents (the specification with its title page, each list), the A3 lists, the
    // specification of variant B
    const std::function<void(Book&)> groups[] = {
        [](Book& b) {
            specification(b);
            using Make = void (*)(clsGorvix&, Sheet&, const QString&);
            const std::pair<Make, int> lists[] = {
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_PE(s, true, f, false); },
                 6},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_PE(s, false, f, false); },
                 5},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_TB(s, f, false); }, 7},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_VN(s, f, false); }, 5},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_VF(s, f, false); }, 5},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_VE(s, f, false); }, 6},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_UD(s, f, false); }, 6},
            };
            for (const auto& [make, columns] : lists) {
                Sheet s = b.next();
                make(b.g, s, b.font);
                Book::fill(s, 2, 30, columns);
                b.form(s, false, "A4 list");
            }
        },
        [](Book& b) {
            using Make = void (*)(clsGorvix&, Sheet&, const QString&);
            const std::pair<Make, bool> lists[] = {
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_VPA(s, f, false); }, true},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_VSA(s, f, false); }, false},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_VI(s, f, false); }, false},
                {[](clsGorvix& g, Sheet& s, const QString& f) { g.Blank_VDEA(s, f, false); },
                 false},
            };
            for (const auto& [make, titlePage] : lists) {
                Sheet s = b.next();
                make(b.g, s, b.font);
                Book::fill(s, 3, 30, 7);
                b.form(s, titlePage, "A3 list");
            }
        },
        [](Book& b) {
            Sheet s = b.next();
            const int executions = 4;
            b.g.Blank_SPB(s, b.font, false, executions);
            for (int e = 1; e <= executions; ++e) {
                s->Cells(2, 5 + e).setConstant(e == 1 ? QStringLiteral("-")
                                                      : QStringLiteral("0%1").arg(e - 1));
                // each execution's literas, the latest lowest, and its project code
                s->Cells(5, 5 + e).setConstant(QStringLiteral("О1"));
                if (e > 2) s->Cells(4, 5 + e).setConstant(QStringLiteral("О"));
                s->Cells(6, 5 + e).setConstant(QStringLiteral("1234.5%1").arg(e));
                for (int r = 7; r < 33; ++r)
                    s->Cells(r, 5 + e).setValue(e * 10 + r % 10);
            }
            for (int r = 7; r < 33; ++r) {
                s->Cells(r, 1).setValue(QStringLiteral("А4"));
                s->Cells(r, 3).setValue(r - 6);
                s->Cells(r, 4).setValue(QStringLiteral("АБВГ.7311%1.001").arg(r));
                s->Cells(r, 5).setValue(QStringLiteral("Корпус сварной %1").arg(r));
                s->Cells(r, 16).setValue(QStringLiteral("допуск. %1").arg(r));
            }
            b.form(s, false, "variant B");
        },
    };
    Book b{QString::fromLatin1(font)};
    for (const auto& make : groups) {
        make(b);
        if (::testing::Test::HasFatalFailure()) return;
    }
    const QString file = b.save(QStringLiteral("every-kind"));
    QString skip;
    const QJsonObject printed = testing_support::printCheck(file, skip);
    if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
    // the documents' sheets, and after each A3 list the sheet of its A4 sheets
    EXPECT_EQ(testing_support::printedPages(printed).size(), 13 + 4);
    EXPECT_EQ(testing_support::printFaults(printed).join(u'\n').toStdString(), "");
    // every change sheet's register ruled in the same rows, the turned one of variant B (read
    // as its paper turned upright) as the A4 ones
    QList<QJsonArray> registers;
    bool turned = false;
    for (const QJsonValue& sheet : printed.value(QStringLiteral("sheets")).toArray())
        for (const QJsonValue& p : sheet.toObject().value(QStringLiteral("page_list")).toArray()) {
            const QJsonObject page = p.toObject();
            const QJsonObject table = page.value(QStringLiteral("table")).toObject();
            if (table.value(QStringLiteral("form")).toString() != u"change-registration sheet")
                continue;
            registers << table.value(QStringLiteral("row_lines_mm")).toArray();
            turned = turned || page.value(QStringLiteral("read_turned")).toBool();
        }
    ASSERT_FALSE(registers.isEmpty());
    EXPECT_TRUE(turned) << "variant B's change sheet measured";
    for (const QJsonArray& rows : registers) {
        ASSERT_EQ(rows.size(), 26) << "27 register rows";
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_NEAR(rows.at(i).toDouble(), registers.front().at(i).toDouble(), 0.2) << i;
    }
}

// The drawing font the settings may name for the documents: its letters, wider than Arial's
// and without their side bearings, once touched the left lines of the title block's captions,
// the footer's «Формат А4» ran to the frame's right edge and met its lower line, the customer's
// index and the dates of the binding strip met the lines of their graphs.
TEST(PrintedFonts, EveryKindPrintsInTheDrawingFontWithNoWordOnALine)
{
    everyKindPrints("ISOCPEUR");
}

// The default font: a page's last row once set its descenders on the title block's main line,
// the date of the turned change sheet ran to both ends of its graph.
TEST(PrintedFonts, EveryKindPrintsInArialWithNoWordOnALine)
{
    everyKindPrints("Arial");
}

// The widest quantities the specification writes into a quantity column of 10 mm: a count of
// four figures (and a sum of counts of five), a material's quantity of two decimals under 10
// («0,20»), of one decimal from 10 («12,5»), a length in metres of three decimals («0,125»),
// the marks «X» and «0» and a count of one figure; set in each quantity column of variant B (a
// column of one grid column and one of two) and in form A's.
const char* const kWidestQuantities[] = {"0,20", "0,125", "1000",  "9999", "12000", "12,5",
                                         "99,5", "5,55",  "0,005", "X",    "0",     "1"};

// A specification of variant B with ten executions whose rows hold the widest quantities, each
// text in every quantity column over the rows.
void widestQuantitiesB(Book& b)
{
    Sheet s = b.next();
    const int executions = 10;
    const int count = int(std::size(kWidestQuantities));
    b.g.Blank_SPB(s, b.font, false, executions);
    for (int e = 1; e <= executions; ++e) {
        s->Cells(2, 5 + e).setConstant(
            e == 1 ? QStringLiteral("-")
                   : QStringLiteral("%1").arg(e - 1, 2, 10, QLatin1Char('0')));
        s->Cells(5, 5 + e).setConstant(QStringLiteral("О1"));
        for (int r = 7; r < 7 + count; ++r)
            s->Cells(r, 5 + e).setConstant(
                QString::fromUtf8(kWidestQuantities[(r - 7 + e) % count]));
    }
    for (int r = 7; r < 7 + count; ++r) {
        s->Cells(r, 3).setValue(r - 6);
        s->Cells(r, 4).setValue(QStringLiteral("АБВГ.7311%1.001").arg(r));
        s->Cells(r, 5).setValue(QStringLiteral("Лента %1").arg(r));
    }
    b.form(s, false, "variant B");
}

// A specification of form A whose rows hold the widest quantities.
void widestQuantitiesA(Book& b)
{
    Sheet s = b.next();
    b.g.Blank_SPA(s, b.font, false);
    int r = 2;
    for (const char* quantity : kWidestQuantities) {
        s->Cells(r, 3).setValue(r - 1);
        s->Cells(r, 4).setValue(QStringLiteral("АБВГ.7311%1.001").arg(r));
        s->Cells(r, 5).setValue(QStringLiteral("Лента %1").arg(r));
        s->Cells(r, 6).setConstant(QString::fromUtf8(quantity));
        ++r;
    }
    b.form(s, false, "form A");
}

// The quantity columns are 10 mm wide: in the drawing font at the standard's lettering «0,20»
// filled one of variant B to its lines. Every quantity stands clear of its column's lines in
// both forms and both fonts.
TEST(PrintedFonts, TheWidestQuantitiesStandClearOfTheirColumnLines)
{
    Book b{QStringLiteral("ISOCPEUR")};
    for (const char* font : {"ISOCPEUR", "Arial"}) {
        b.font = QString::fromLatin1(font);
        widestQuantitiesB(b);
        widestQuantitiesA(b);
        if (::testing::Test::HasFatalFailure()) return;
    }
    const QString file = b.save(QStringLiteral("widest-quantities"));
    QString skip;
    const QJsonObject printed = testing_support::printCheck(file, skip);
    if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
    // variant B's two pages and its change sheet, form A's page, in each font
    EXPECT_EQ(testing_support::printedPages(printed), QList<int>({3, 1, 3, 1}));
    EXPECT_EQ(testing_support::printFaults(printed).join(u'\n').toStdString(), "");
}

} // namespace

} // namespace printed_fonts_test
