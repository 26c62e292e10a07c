// Forming a 40-page specification (variant A) from its edit form: the section carry-over that
// runs before every forming of it, against saving the same workbook, as a ratio.

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/widgets/MessageService.h"
#include "platform/workbook/Snapshot.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>

namespace {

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

QString benchDir()
{
    static QTemporaryDir dir;
    return dir.path();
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compareCarryOverWithSave();
    return 0;
}
