// Forming a 40-page specification (variant A) from its edit form: the section carry-over that
// runs before every forming of it, against saving the same workbook, as a ratio; the A4 forming
// of a specification and the A3 forming of a list of purchased items against their saves; the
// rollback of a formed specification with one cell far off against the same without it
// (--rollback: that alone).

#include "BenchSupport.h"
#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/widgets/MessageService.h"
#include "platform/workbook/Snapshot.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "sheets/clsGorvix.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using bench_support::benchDir;
using bench_support::median;

// The edit form of a specification, variant A: one header row, 24 rows on the first page and
// 29 on each further one.
constexpr int kSpaPages = 40;
constexpr int kSpaRows = 24 + (kSpaPages - 1) * 29 - 1; // 1,154 rows under the header
constexpr int kNotesHeadings = 10;

// A workbook with a specification sheet in the edit form, filled the way a large assembly
// fills it: the documentation section listing a circuit diagram for each notes block, then
// the parts, every few pages an installation-notes heading naming one of those diagrams.
// Messages of a failing member are counted, not shown. The forming benchmarks of the other
// formats start from this too.
struct SpaDocument {
    velto::ContextScope scope;
    int failures = 0;
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    clsGorvix g{*velto::ctx().settings};
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();

    explicit SpaDocument(const QString& fontName = QStringLiteral("ISOCPEUR"), bool italic = true)
    {
        scope.context().messages =
            std::make_shared<wid::ResponderMessages>([this](const wid::Message& m) {
                ++failures;
                std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
                return wid::mb::ResOK;
            });
        g.Blank_SPA(sheet, fontName, italic);
        fill();
    }

    static QString diagram(int n)
    {
        return QStringLiteral("АБВГ.468157.%1Э3").arg(n + 1, 3, 10, QLatin1Char('0'));
    }

private:
    void put(int row, int col, const QVariant& v) { sheet->Cells(row, col).setValue(v); }

    void fill()
    {
        const int last = kSpaRows + 1;
        int row = 2;
        put(row++, 5, QStringLiteral("Документация"));
        ++row;
        for (int n = 0; n < kNotesHeadings; ++n) {
            put(row, 1, QStringLiteral("A3"));
            put(row, 4, diagram(n));
            put(row++, 5, QStringLiteral("Схема электрическая принципиальная"));
        }
        ++row;
        put(row++, 5, QStringLiteral("Детали"));
        ++row;
        // the headings spread evenly over the rest, each after an empty row
        const int block = (last - row) / kNotesHeadings;
        int position = 1, nextHeading = row + block / 2, heading = 0;
        while (row <= last) {
            if (row == nextHeading && heading < kNotesHeadings) {
                ++row; // the empty row above it
                if (row > last) break;
                put(row++, 4, QStringLiteral("Устанавливают по ") + diagram(heading++));
                nextHeading += block;
                continue;
            }
            put(row, 1, QStringLiteral("A4"));
            put(row, 3, position);
            put(row, 4,
                QStringLiteral("АБВГ.301%1.%2")
                    .arg(position / 100, 3, 10, QLatin1Char('0'))
                    .arg(position % 100, 3, 10, QLatin1Char('0')));
            put(row, 5, QStringLiteral("Деталь номер %1").arg(position));
            put(row, 6, position % 4 + 1);
            if (position % 9 == 0) put(row, 7, QStringLiteral("Покупное"));
            ++position;
            ++row;
        }
    }
};

void moveSections(SpaDocument& d)
{
    d.g.MovingSectionsOnNewPage(d.sheet, QStringLiteral("D"), QString(), 24, 29, 1,
                                QStringLiteral("Устанавливают п"), QStringLiteral("G"));
}

// The carry-over on a fresh copy of the sheet each time; putting the copy back is not timed.
void BM_MovingSectionsOnNewPage(benchmark::State& state)
{
    SpaDocument d;
    const wb::WorksheetSnapshot fresh(*d.sheet);
    for (auto _ : state) {
        moveSections(d);
        state.PauseTiming();
        fresh.restore(*d.sheet);
        state.ResumeTiming();
    }
    if (d.failures) state.SkipWithError("the carry-over failed");
}
BENCHMARK(BM_MovingSectionsOnNewPage)->Unit(benchmark::kMillisecond);

void BM_SaveSpa(benchmark::State& state)
{
    SpaDocument d;
    const QString path = benchDir() + QStringLiteral("/spa.xlsx");
    for (auto _ : state)
        d.book->SaveAs(path);
}
BENCHMARK(BM_SaveSpa)->Unit(benchmark::kMillisecond);

// The carry-over against saving the same workbook, alternating, as one ratio.
void compareCarryOverWithSave()
{
    const int runs = 7;
    SpaDocument d;
    const wb::WorksheetSnapshot fresh(*d.sheet);
    const QString path = benchDir() + QStringLiteral("/spa-ratio.xlsx");
    std::vector<double> moves, saves;
    int rowsAfter = 0;
    for (int i = 0; i < runs; ++i) {
        fresh.restore(*d.sheet);
        QElapsedTimer t;
        t.start();
        d.book->SaveAs(path);
        saves.push_back(t.nsecsElapsed() / 1e9);
        t.restart();
        moveSections(d);
        moves.push_back(t.nsecsElapsed() / 1e9);
        rowsAfter = d.sheet->UsedRange().RowsCount();
    }
    const double m = median(moves), s = median(saves);
    std::printf("SPA of %d rows (%d after the carry-over), %d notes headings%s\n", kSpaRows + 1,
                rowsAfter, kNotesHeadings, d.failures ? ", FAILED" : "");
    std::printf("carry-over %.4f s, save %.4f s, ratio (carry-over / save) %.2f (goal: <= 1)\n", m,
                s, m / s);
}

// ---- A4 forming for printing: an SPA with list-sheet references ------------------------------

// A document sheet in a workbook of its own, after its list sheet, made as the output makes a
// new specification file: the workbook saved under its file name, its sheet made the list sheet,
// the document sheet added after it. The attribute record holds values that the list sheet
// takes, with the change marked "Зам." so that the change cells show on every page. Messages of
// a failing member are counted.
struct ListedDocument {
    velto::ContextScope scope;
    int failures = 0;
    QTemporaryDir dir;
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    clsGorvix g{*velto::ctx().settings};
    clsGorvix::Sheet doc;
    clsAttDoc rec;

    explicit ListedDocument(const QString& name)
    {
        scope.context().messages =
            std::make_shared<wid::ResponderMessages>([this](const wid::Message& m) {
                ++failures;
                std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
                return wid::mb::ResOK;
            });
        velto::ctx().settings->LanguageSpec = QStringLiteral("0");
        book->SaveAs(dir.filePath(QStringLiteral("Спецификация.xlsx")));
        wb::Workbook* b = book;
        if (!g.FindSPIS(b, QStringLiteral("Arial"))) ++failures;
        doc = book->addSheet(nullptr, book->sheet(book->Count()))->shared_from_this();
        doc->setName(name);
        const char* members[] = {"aOboz", "aNaim", "aIzme", "aIzml", "aNdoc",
                                 "aIzmd", "aDesi", "aChec", "aInpo", "aFirm"};
        int n = 0;
        for (const char* m : members)
            rec.SetByName(QString::fromLatin1(m), QStringLiteral("значение %1").arg(++n));
        rec.SetByName(QStringLiteral("aIzml"), QStringLiteral("Зам."));
    }

    // The record's row of the list sheet, which the forming's references point at, written as
    // the output writes it once the document sheet holds its table.
    void listSheet() { g.AttribsToSPIS(doc, rec, QStringLiteral("Arial")); }
};

struct A4Run {
    double formMs = 0, saveMs = 0;
    long pages = 0;
};

// The settings both timed formings use: for printing, every stamp shown, the change sheet
// when asked for.
FormingSettings printedForming(bool addLR)
{
    FormingSettings s;
    s.projIndexName = QStringLiteral("Код");
    s.customFields = s.accountFields = s.forPrint = true;
    s.addLR = addLR;
    s.linesIntWeight = QStringLiteral("1");
    s.linesExtWeight = QStringLiteral("2");
    s.font = QStringLiteral("Arial");
    s.linedLR = true;
    s.lrSheets = 2;
    return s;
}

// Forms the document for printing with a change sheet, then saves its workbook; both timed.
A4Run formAndSave(ListedDocument& d)
{
    A4Run run;
    d.listSheet();
    QElapsedTimer t;
    t.start();
    const auto result = d.g.Forming(&d.rec, d.doc, printedForming(true), nullptr, run.pages);
    run.formMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (result.status != clsGorvix::FormingStatus::Formed)
        std::printf("forming failed: %s\n", qPrintable(result.description));
    if (d.failures) std::printf("forming reported %d failures\n", d.failures);
    QTemporaryDir dir;
    t.restart();
    wb::saveXlsx(*d.book, dir.filePath(QStringLiteral("formed.xlsx")));
    run.saveMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    return run;
}

A4Run formSpa(int tableRows)
{
    ListedDocument d(QStringLiteral("Спецификация"));
    clsGorvix& g = d.g;
    clsGorvix::Sheet& doc = d.doc;
    g.Blank_SPA(doc, QStringLiteral("Arial"), false);
    for (int r = 2; r <= tableRows + 1; ++r) {
        doc->Cells(r, 1).setValue(QStringLiteral("A4"));
        doc->Cells(r, 3).setValue(r - 1);
        doc->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1.001").arg(r, 6, 10, QLatin1Char('0')));
        doc->Cells(r, 5).setValue(QStringLiteral("Наименование детали %1").arg(r));
        doc->Cells(r, 6).setValue(r % 7 + 1);
    }
    return formAndSave(d);
}

void a4Benchmarks()
{
    const A4Run big = formSpa(1154);
    const A4Run small = formSpa(280);
    const double perBig = big.formMs / static_cast<double>(big.pages);
    const double perSmall = small.formMs / static_cast<double>(small.pages);
    std::printf("A4 forming, %ld sheets: %.1f ms (%.2f ms a sheet), save %.1f ms, ratio %.2f "
                "(goal 3)\n",
                big.pages, big.formMs, perBig, big.saveMs, big.formMs / big.saveMs);
    std::printf("A4 forming, %ld sheets: %.1f ms (%.2f ms a sheet), save %.1f ms, ratio %.2f\n",
                small.pages, small.formMs, perSmall, small.saveMs, small.formMs / small.saveMs);
    std::printf("time a sheet, %ld against %ld sheets: %.2f (goal 1.5)\n", big.pages, small.pages,
                perBig / perSmall);
}

// ---- A3 forming for printing: a 40-page list of purchased items ------------------------------

// 23 rows on the first page and 28 on each further one, every edit column filled, the record
// pointing at the list sheet; no change sheet, so the document has exactly 40 pages.
void a3Benchmark()
{
    constexpr int kVpaPages = 40;
    constexpr int kVpaRows = 23 + (kVpaPages - 1) * 28;
    ListedDocument d(QStringLiteral("ВП"));
    clsGorvix& g = d.g;
    clsGorvix::Sheet& doc = d.doc;
    g.Blank_VPA(doc, QStringLiteral("Arial"), false);
    for (int r = 3; r < 3 + kVpaRows; ++r) {
        doc->Cells(r, 2).setValue(QStringLiteral("Резистор С2-33Н-0,125-%1 кОм").arg(r));
        doc->Cells(r, 3).setValue(QStringLiteral("ОКП %1").arg(r));
        doc->Cells(r, 4).setValue(QStringLiteral("ОЖО.467.093 ТУ"));
        doc->Cells(r, 5).setValue(QStringLiteral("Поставщик %1").arg(r % 5));
        doc->Cells(r, 6).setValue(QStringLiteral("АБВГ.468157.%1").arg(r % 9, 3, 10, QChar(u'0')));
        for (int c = 7; c <= 10; ++c)
            doc->Cells(r, c).setValue(r % 4 + c - 6);
    }
    d.listSheet();
    long pages = 0;
    QElapsedTimer t;
    t.start();
    const auto result = g.Forming(&d.rec, doc, printedForming(false), nullptr, pages);
    const double formMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (result.status != clsGorvix::FormingStatus::Formed)
        std::printf("A3 forming failed: %s\n", qPrintable(result.description));
    if (d.failures) std::printf("A3 forming reported %d failures\n", d.failures);
    QTemporaryDir dir;
    t.restart();
    wb::saveXlsx(*d.book, dir.filePath(QStringLiteral("formed-vpa.xlsx")));
    const double saveMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    std::printf("A3 forming (VPA), %ld pages: %.1f ms, save %.1f ms, ratio %.2f (goal 3)\n", pages,
                formMs, saveMs, formMs / saveMs);
}

// ---- variant-B forming for printing: four executions, 40 sheets ------------------------------

A4Run formSpb()
{
    ListedDocument d(QStringLiteral("Спецификация"));
    clsGorvix& g = d.g;
    clsGorvix::Sheet& doc = d.doc;
    g.Blank_SPB(doc, QStringLiteral("Arial"), false, 4);
    const char* numbers[] = {"-", "01", "02", "03"};
    for (int e = 0; e < 4; ++e)
        doc->Cells(2, 6 + e).setConstant(QString::fromLatin1(numbers[e]));
    constexpr int kSpbRows = 8 + 39 * 17;
    for (int r = 7; r < 7 + kSpbRows; ++r) {
        doc->Cells(r, 1).setValue(QStringLiteral("A4"));
        doc->Cells(r, 3).setValue(r - 6);
        doc->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1.001").arg(r, 6, 10, QLatin1Char('0')));
        doc->Cells(r, 5).setValue(QStringLiteral("Наименование детали %1").arg(r));
        for (int e = 0; e < 4; ++e)
            doc->Cells(r, 6 + e).setValue((r + e) % 7 + 1);
    }
    return formAndSave(d);
}

void spbBenchmark()
{
    const A4Run run = formSpb();
    std::printf("variant-B forming, %ld sheets: %.1f ms (%.2f ms a sheet), save %.1f ms, ratio "
                "%.2f (goal 3)\n",
                run.pages, run.formMs, run.formMs / static_cast<double>(run.pages), run.saveMs,
                run.formMs / run.saveMs);
}

// ---- rollback of a formed specification with one cell far off -----------------------------

// A 40-page specification formed for printing (with its change sheet, and without it), rolled
// back to its edit form, against the same rolled back with one cell added at XFD1048576, the
// formed sheet put back between the runs (not timed): each pair in turn gives a ratio, the
// figure their median. A far cell makes the sheet's extent the whole sheet and adds one cell:
// the rollback costs in proportion to the cells that exist. Goal: at most 2.
void rollbackBenchmark()
{
    for (const bool addLR : {true, false}) {
        ListedDocument d(QStringLiteral("Спецификация"));
        d.g.Blank_SPA(d.doc, QStringLiteral("Arial"), false);
        for (int r = 2; r <= 1155; ++r) {
            d.doc->Cells(r, 1).setValue(QStringLiteral("A4"));
            d.doc->Cells(r, 3).setValue(r - 1);
            d.doc->Cells(r, 4).setValue(
                QStringLiteral("АБВГ.%1.001").arg(r, 6, 10, QLatin1Char('0')));
            d.doc->Cells(r, 5).setValue(QStringLiteral("Наименование детали %1").arg(r));
            d.doc->Cells(r, 6).setValue(r % 7 + 1);
        }
        d.listSheet();
        long pages = 0;
        const auto formed = d.g.Forming(&d.rec, d.doc, printedForming(addLR), nullptr, pages);
        if (formed.status != clsGorvix::FormingStatus::Formed) {
            std::printf("rollback: the forming failed: %s\n", qPrintable(formed.description));
            return;
        }
        const wb::WorksheetSnapshot fresh(*d.doc);
        const size_t cells = d.doc->cells().size();
        size_t rolledCells[2] = {};
        auto rollback = [&](bool far) {
            fresh.restore(*d.doc);
            if (far) d.doc->Cells(wb::MaxRows, wb::MaxCols).setValue(QStringLiteral("край"));
            QElapsedTimer t;
            t.start();
            d.g.Rollback(d.doc, QStringLiteral("Arial"));
            const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
            rolledCells[far] = d.doc->cells().size();
            return s;
        };
        std::vector<double> ours, peers, ratios;
        // (one pair when a rollback takes more than ten seconds)
        for (int k = 0; k < 5 && (ours.empty() || ours.back() < 10); ++k) {
            ours.push_back(rollback(true));
            peers.push_back(rollback(false));
            ratios.push_back(ours.back() / peers.back());
        }
        std::printf("rollback of %ld formed pages (%zu cells)%s: with a cell at XFD1048576 %.4f s "
                    "(%zu cells after), without %.4f s (%zu cells after); ratio %.2f (goal <= "
                    "2)%s\n",
                    pages, cells, addLR ? ", change sheet" : "", median(ours), rolledCells[1],
                    median(peers), rolledCells[0], median(ratios), d.failures ? ", FAILURES" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--rollback") == 0) {
        rollbackBenchmark();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compareCarryOverWithSave();
    a4Benchmarks();
    a3Benchmark();
    spbBenchmark();
    rollbackBenchmark();
    return 0;
}
