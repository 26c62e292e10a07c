// The output of a 1,500-row sheet array A (blank, rows written with their passes, save) and its
// reading back, beside a plain build and save of the same cells in the same run, with the
// ratio of the two: the median of the ratios of the rounds, which run both in turn, with their
// range. Goal: the output within 2x of the plain build.
// Usage: spec_workbook_bench [rounds]   (default 15)

#include "BenchSupport.h"
#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "sheets/clsGorvix.h"
#include "specification/SpecWorkbookOutput.h"
#include "specification/SpecWorkbookRead.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench_support::benchDir;
using bench_support::median;
constexpr int kRows = 1500;

// Sheet array A: sections with documents and parts with item numbers, some standard items and
// notes in square metres.
velto::SpecTextTable sheetArray()
{
    // One row more than kRows, because row 0 holds the headings and the data runs from row 1 to
    // row kRows inclusive.
    velto::SpecTextTable t(kRows + 1, 7);
    const char* head[] = {"Формат",       "Зона", "Поз.",         "Обозначение",
                          "Наименование", "Кол.", "Приме-\nчание"};
    for (int j = 0; j < 7; ++j)
        t.set(0, j, QString::fromUtf8(head[j]));
    t.set(2, 4, QStringLiteral("Документация"));
    t.set(3, 0, QStringLiteral("A4"));
    t.set(3, 3, QStringLiteral("АБВГ.123456.001 СБ"));
    t.set(3, 4, QStringLiteral("Сборочный чертеж"));
    t.set(5, 4, QStringLiteral("Детали"));
    // Rows 1, 4 and 6 stay unset, so they are empty rows around the headings above.
    for (int i = 7; i <= kRows; ++i) {
        // Rows 50, 100 and so on up to 1500 hold only a heading in column 4; the continue leaves
        // their other columns unset.
        if (i % 50 == 0) {
            t.set(i, 4, QStringLiteral("Стандартные изделия"));
            continue;
        }
        t.set(i, 0, QStringLiteral("A4"));
        t.set(i, 2, QString::number(i));
        // Row 1234 gives АБВГ.000012.034: the hundreds padded to six digits, the remainder to
        // three, so no two rows share a designation.
        t.set(i, 3,
              QStringLiteral("АБВГ.%1.%2")
                  .arg(i / 100, 6, 10, QLatin1Char('0'))
                  .arg(i % 100, 3, 10, QLatin1Char('0')));
        // every tenth row a standard item whose size gets the multiplication sign
        t.set(i, 4,
              i % 10 == 0 ? QStringLiteral("Болт M6x%1 ГОСТ 7798-70").arg(i % 90 + 10)
                          : QStringLiteral("Деталь номер %1").arg(i));
        t.set(i, 5, QString::number(i % 7 + 1));
        // Multiples of 100 were already taken as headings, so the notes fall on rows 20, 40, 60,
        // 80, 120 and so on.
        if (i % 20 == 0) t.set(i, 6, QStringLiteral("0,5 м2"));
    }
    return t;
}

// The peer for outputAndSave. The time covers creating the application, filling the cells and
// saving; it is read before the locals are destroyed, so their teardown is not counted.
[[gnu::noinline]] double plainBuildAndSave(const velto::SpecTextTable& t, const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    wb::Worksheet& ws = *book->sheet(1);
    // The table counts from 0 and the sheet from 1, so text (0, 0) goes to cell (1, 1). Empty
    // texts are skipped and cost no cell write.
    for (int i = 0; i <= t.lastRow(); ++i)
        for (int j = 0; j <= t.lastColumn(); ++j)
            if (!t.text(i, j).isEmpty()) ws.Cells(i + 1, j + 1).setValue(t.text(i, j));
    wb::saveXlsx(*book, file);
    return timer.nsecsElapsed() / 1e9;
}

[[gnu::noinline]] double outputAndSave(const velto::SpecTextTable& t, const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    // Takes the settings of the current context, so main has to set them before the first round.
    clsGorvix g(*velto::ctx().settings);
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    sheet->setName(QStringLiteral("АБВГ.123456.001"));
    g.Blank(QStringLiteral("ISOCPEUR"), false, sheet);
    // This call is given no sheet, so it follows Blank on the same object, which was handed the
    // sheet.
    g.ColumnsWidthAndHead_SPA(QStringLiteral("ISOCPEUR"), false);
    velto::SpecRowsToSheet(t, *sheet);
    wb::saveXlsx(*book, file);
    return timer.nsecsElapsed() / 1e9;
}

// The peer for readBack: it only opens the file and takes nothing from the workbook.
[[gnu::noinline]] double plainLoad(const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    wb::Application app;
    app.open(file);
    return timer.nsecsElapsed() / 1e9;
}

// Opens the file and reads its first sheet into fresh arrays, so nothing carries over between
// rounds. The number of document entries goes out through the reference, for main to print.
[[gnu::noinline]] double readBack(const QString& file, int& documents)
{
    QElapsedTimer timer;
    timer.start();
    wb::Application app;
    wb::Workbook* book = app.open(file);
    clsAttDoc rec;
    velto::DokuArray doku;
    velto::KomtArray komt;
    velto::NoteArray note;
    // The one kind listed carries СБ, the ending of the designation that sheetArray puts in row 3.
    QVector<QStringList> kinds{{"1", "", "", "", "СБ", "", "", "", "", "", "", ""}};
    velto::SpecSheetRead(book->sheet(1)->shared_from_this(), rec, velto::TheExecutions(), kinds,
                         doku, komt, note, nullptr);
    documents = doku.isEmpty() ? 0 : doku.count();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    // Opened before the first use of velto::ctx() and kept until main returns, since every round
    // reads the settings through it.
    velto::ContextScope scope;
    velto::ctx().settings->ExcelFontName = QStringLiteral("ISOCPEUR");
    velto::ctx().settings->ReplaceXOnMultiplicationSign = true;
    velto::ctx().settings->LanguageSpec = QStringLiteral("0");
    const velto::SpecTextTable t = sheetArray();
    // An argument that is not a number, zero or a negative one gives 1 round, so the medians and
    // the range always have a value to work on.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<double> plain, load, out, read, ratios;
    int documents = 0;
    // Each load reads the file saved just before it in the same round, so the order within the
    // round matters.
    for (int n = 0; n < rounds; ++n) {
        plain.push_back(plainBuildAndSave(t, benchDir() + QStringLiteral("/plain.xlsx")));
        load.push_back(plainLoad(benchDir() + QStringLiteral("/plain.xlsx")));
        out.push_back(outputAndSave(t, benchDir() + QStringLiteral("/spec.xlsx")));
        read.push_back(readBack(benchDir() + QStringLiteral("/spec.xlsx"), documents));
        ratios.push_back(out.back() / plain.back());
    }
    // Sorted so that front and back are the least and greatest ratio printed below.
    std::sort(ratios.begin(), ratios.end());
    const double p = median(plain), l = median(load), o = median(out), r = median(read);
    std::printf("%d rows of sheet array A, median of %d runs\n", kRows, rounds);
    std::printf("plain build and save: %.4f s\n", p);
    std::printf("output (blank, rows, save): %.4f s\n", o);
    std::printf("plain open: %.4f s\n", l);
    std::printf("read back (open, sections): %.4f s (%d document entries)\n", r, documents);
    std::printf("ratio output / plain: %.2fx (%.2f-%.2f, median of the rounds' ratios; goal: "
                "within 2x)\n",
                median(ratios), ratios.front(), ratios.back());
    // Unlike the output ratio, this one and the next divide medians taken over all rounds.
    std::printf("ratio read back / plain open: %.2fx\n", r / l);
    std::printf("ratio output and read back / plain build, save and open: %.2fx\n",
                (o + r) / (p + l));
    return 0;
}
