// A replace run over a drawing of 1,000 and of 5,000 texts on 10 sheets, half of them text
// boxes of sheet sketches and half leader notes, each holding the search text once, against a
// floor that runs TextFindReplace over the same texts and writes them back to the objects.
// Each run replaces the text that the run before put in, so every run replaces once per object.
// Prints both times at 5,000, their ratio and the growth from 1,000 to 5,000.
// Goals: at most 3 times the floor at 5,000; growth at most 6 times.

#include "cad/DrawingTexts.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/widgets/StatusPanel.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kSheets = 10;

std::shared_ptr<cadm::Document> benchDrawing(int texts)
{
    auto d = cadm::Document::create(cadm::kDrawingDocumentObject);
    for (int s = 0; s < kSheets; ++s) {
        auto sheet = std::make_shared<cadm::Sheet>();
        sheet->name = QStringLiteral("Лист:%1").arg(s + 1);
        auto sketch = std::make_shared<cadm::Sketch>();
        sketch->name = QStringLiteral("Эскиз%1").arg(s + 1);
        sheet->sketches.push_back(sketch);
        d->sheets.push_back(sheet);
    }
    for (int i = 0; i < texts; ++i) {
        const QString text =
            QStringLiteral("%1. Деталь %2 из сталь 45 ГОСТ 1050-2013").arg(i).arg(i);
        auto& sheet = *d->sheets[size_t(i % kSheets)];
        if (i % 2 == 0) {
            auto box = std::make_shared<cadm::TextBox>();
            box->text = box->formattedText = text;
            sheet.sketches[0]->textBoxes.push_back(box);
        } else {
            auto note = std::make_shared<cadm::DrawingNote>();
            note->text = note->formattedText = text;
            sheet.drawingNotes.push_back(note);
        }
    }
    return d;
}

// One session per size, its drawing active.
struct BenchWorld {
    std::shared_ptr<cadm::Document> drawing;
    std::unique_ptr<clsVelto> velto;
    int turn = 0; // runs so far: the word the texts hold now
};

BenchWorld& world(int texts)
{
    static std::map<int, BenchWorld> worlds;
    BenchWorld& w = worlds[texts];
    if (w.velto) return w;
    const QString folder = bench_support::benchDir() + QStringLiteral("/find%1").arg(texts);
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/Чертеж.idw");
    cadm::writeDocument(*benchDrawing(texts), file);
    const QString session = folder + QStringLiteral("/session.json");
    {
        cadm::Application app;
        app.sessionFile = session;
        app.Open(file);
        app.saveSession();
    }
    qputenv("VELTO_CAD_SESSION", session.toUtf8());
    velto::Context& c = velto::ctx();
    c.cadSession = std::make_shared<cadm::Session>();
    w.velto = std::make_unique<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                         clsVelto::SessionAttach(c.cadSession));
    w.drawing = c.cadSession->Running()->ActiveDocument();
    return w;
}

const QString kWords[2] = {QStringLiteral("сталь"), QStringLiteral("медь")};

void BM_ReplaceRun(benchmark::State& state)
{
    const int texts = int(state.range(0));
    BenchWorld& w = world(texts);
    wid::StatusPanel panel;
    int& turn = w.turn;
    for (auto _ : state) {
        std::vector<bool> sheets(kSheets + 1, true);
        sheets[0] = false;
        clsVelto::FindPlaces places{};
        places[1] = places[5] = true;
        clsVelto::FindCounts counts{};
        long nulls = 0;
        w.velto->FT_FindReplaceText(true, kWords[turn % 2], kWords[(turn + 1) % 2], 0, false, false,
                                    false, sheets, places, counts, false, &panel, nulls);
        ++turn;
        if (counts[1][1] + counts[1][5] != texts) state.SkipWithError("wrong count");
    }
}

void BM_FloorTextFindReplace(benchmark::State& state)
{
    const int texts = int(state.range(0));
    static std::map<int, std::pair<std::shared_ptr<cadm::Document>, int>> drawings;
    auto& [d, turn] = drawings[texts];
    if (!d) d = benchDrawing(texts);
    for (auto _ : state) {
        long found = 0, replaced = 0;
        const QString& from = kWords[turn % 2];
        const QString& to = kWords[(turn + 1) % 2];
        for (const auto& sheet : d->sheets) {
            for (const auto& box : sheet->sketches[0]->textBoxes) {
                QString t = box->text;
                if (velto::TextFindReplace(t, true, from, to, found, replaced))
                    box->text = box->formattedText = t;
            }
            for (const auto& note : sheet->drawingNotes) {
                QString t = note->text;
                if (velto::TextFindReplace(t, true, from, to, found, replaced))
                    note->text = note->formattedText = t;
            }
        }
        ++turn;
        if (replaced != texts) state.SkipWithError("wrong count");
    }
}

using bench_support::least;

BENCHMARK(BM_ReplaceRun)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", least);
BENCHMARK(BM_FloorTextFindReplace)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", least);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    velto::ContextScope scope;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& tm = reporter.times;
    const double r1 = tm["BM_ReplaceRun/1000"], r5 = tm["BM_ReplaceRun/5000"];
    const double f5 = tm["BM_FloorTextFindReplace/5000"];
    if (r5 > 0 && f5 > 0)
        std::printf("replace run / floor at 5,000 texts: %.2f ms / %.2f ms = %.2f (goal <= 3)\n",
                    r5, f5, r5 / f5);
    if (r1 > 0 && r5 > 0)
        std::printf("replace run growth 1,000 -> 5,000: x%.2f (goal <= 6)\n", r5 / r1);
    benchmark::Shutdown();
    return 0;
}
