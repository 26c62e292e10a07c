// A replace run over a drawing of 1,000 and of 5,000 texts on 10 sheets, half of them text
// boxes of sheet sketches and half leader notes, each holding the search text once, against a
// floor that runs TextFindReplace over the same texts and writes them back to the objects.
// Each run replaces the text that the run before put in, so every run replaces once per object.
// Both sides run in turn, round by round, each on its own drawing: prints the median ratio of
// the rounds with its spread at both sizes, and the growth from 1,000 to 5,000.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// One replace run through the program, over the session's drawing; false unless it replaced
// once in every text.
bool replaceRun(BenchWorld& w, wid::StatusPanel& panel, int texts)
{
    std::vector<bool> sheets(kSheets + 1, true);
    sheets[0] = false;
    clsVelto::FindPlaces places{};
    places[1] = places[5] = true;
    clsVelto::FindCounts counts{};
    long nulls = 0;
    w.velto->FT_FindReplaceText(true, kWords[w.turn % 2], kWords[(w.turn + 1) % 2], 0, false, false,
                                false, sheets, places, counts, false, &panel, nulls);
    ++w.turn;
    return counts[1][1] + counts[1][5] == texts;
}

// The floor over a drawing of its own with the same texts; false unless it replaced once in
// every text.
struct Floor {
    std::shared_ptr<cadm::Document> d;
    int turn = 0;
    bool operator()(int texts)
    {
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
        return replaced == texts;
    }
};

struct Figure {
    double ratio, least, most, ours, floor;
};

Figure figureOf(std::vector<double> ratios, const std::vector<double>& ours,
                const std::vector<double>& floors)
{
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], ratios.front(), ratios.back(), bench_support::median(ours),
            bench_support::median(floors)};
}

[[noreturn]] void unequal()
{
    std::fprintf(stderr, "find_bench: a side did not replace once in every text\n");
    std::exit(2);
}

// One size: its session's drawing for the replace run, a drawing of its own for the floor;
// the replace run and the floor in turn, `rounds` times after one untimed round of each. The
// sizes run one after the other: each size's session is the program's while it runs.
Figure inTurn(int texts, int rounds)
{
    using Clock = std::chrono::steady_clock;
    BenchWorld& w = world(texts);
    wid::StatusPanel panel;
    Floor floor{benchDrawing(texts)};
    if (!replaceRun(w, panel, texts) || !floor(texts)) unequal();
    std::vector<double> ours, floors, ratios;
    for (int k = 0; k < rounds; ++k) {
        const auto t0 = Clock::now();
        const bool a = replaceRun(w, panel, texts);
        const auto t1 = Clock::now();
        const bool b = floor(texts);
        const auto t2 = Clock::now();
        if (!a || !b) unequal();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        floors.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        ratios.push_back(ours.back() / floors.back());
    }
    return figureOf(ratios, ours, floors);
}

} // namespace

// Usage: find_bench [rounds]   (default 21)
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    velto::ContextScope scope;
    const Figure f1 = inTurn(1000, rounds);
    const Figure f5 = inTurn(5000, rounds);
    const double growth = f5.ours / f1.ours;
    for (const auto& [texts, f] : {std::pair{1000, f1}, std::pair{5000, f5}})
        std::printf("%d texts: replace run %.2f ms, floor %.2f ms; ratio %.2f (%.2f-%.2f) "
                    "(median of %d rounds in turn)\n",
                    texts, f.ours, f.floor, f.ratio, f.least, f.most, rounds);
    std::printf("replace run / floor at 5,000 texts: %.2f (goal <= 3); growth 1,000 -> 5,000: "
                "x%.2f (goal <= 6)\n",
                f5.ratio, growth);
    return f5.ratio <= 3 && growth <= 6 ? 0 : 1;
}
