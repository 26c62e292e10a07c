// Collecting the point numbers referred to by the texts of a drawing (symbols, notes, sheet
// sketches and view sketches of 20 sheets), each text with «пп. 1, 3-5» and «п. N», N up to
// 2,000, over drawings of 1,000 and 5,000 texts, against the same walk over the same drawing
// reading every text into a list, timed in the same run. Reading a text there copies its
// characters, as a text read through the CAD interface arrives in a string of its own; a shared
// copy of the model's string would read nothing. Both sides run in turn, round by round: prints
// the median ratio of the rounds with its spread at both sizes and the growth from 1,000 to
// 5,000 (of the median times). Every round checks that both sides did the whole work: the walk
// read every text, and the references are every number the texts refer to.
// Usage: tt_bench [rounds]   (default 31)

#include "BenchSupport.h"

#include "cad/TechReqRefs.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSheets = 20;

// The number the text `i` refers to by «п. N».
int benchPoint(int i)
{
    return 1 + (i * 7) % 2000;
}

// Every number the drawing of `texts` texts refers to, ascending.
QVector<std::int16_t> benchReferences(int texts)
{
    std::vector<bool> held(2001, false);
    for (int n : {1, 3, 4, 5})
        held[size_t(n)] = true;
    for (int i = 0; i < texts; ++i)
        held[size_t(benchPoint(i))] = true;
    QVector<std::int16_t> out;
    for (int n = 1; n <= 2000; ++n)
        if (held[size_t(n)]) out.push_back(std::int16_t(n));
    return out;
}

std::shared_ptr<cadm::TextBox> benchBox(const QString& text)
{
    auto b = std::make_shared<cadm::TextBox>();
    b->text = text;
    b->formattedText = text;
    return b;
}

// A drawing of `texts` texts in turn a symbol's prompted text, a note, a box of a sheet sketch
// and a box of a view's sketch, spread over the sheets.
std::shared_ptr<cadm::Document> benchDrawing(int texts)
{
    using namespace cadm;
    auto d = Document::create(kDrawingDocumentObject);
    auto def = std::make_shared<SketchDefinition>();
    def->name = QStringLiteral("Обозначение");
    auto prompted = benchBox(QStringLiteral("Текст"));
    prompted->formattedText = QStringLiteral("<Prompt>Текст</Prompt>");
    def->sketch.textBoxes = {prompted};
    d->sketchedSymbolDefinitions.push_back(def);
    for (int s = 0; s < kSheets; ++s) {
        auto sheet = std::make_shared<Sheet>();
        sheet->name = QStringLiteral("Лист:%1").arg(s + 1);
        sheet->sketches.push_back(std::make_shared<Sketch>());
        auto view = std::make_shared<DrawingView>();
        view->name = QStringLiteral("Вид %1").arg(s + 1);
        view->sketches.push_back(std::make_shared<Sketch>());
        sheet->drawingViews.push_back(view);
        d->sheets.push_back(sheet);
    }
    for (int i = 0; i < texts; ++i) {
        Sheet& sheet = *d->sheets[size_t(i % kSheets)];
        const QString text =
            QStringLiteral("Обработать по пп. 1, 3-5, покрытие по п. %1 (лист %2).")
                .arg(benchPoint(i))
                .arg(i % kSheets + 1);
        switch ((i / kSheets) % 4) {
        case 0: {
            auto symbol = std::make_shared<SketchedSymbol>();
            symbol->definitionName = def->name;
            symbol->promptStrings = QStringList{text};
            sheet.sketchedSymbols.push_back(symbol);
            break;
        }
        case 1: {
            auto note = std::make_shared<DrawingNote>();
            note->text = text;
            sheet.drawingNotes.push_back(note);
            break;
        }
        case 2:
            sheet.sketches[0]->textBoxes.push_back(benchBox(text));
            break;
        default:
            sheet.drawingViews[0]->sketches[0]->textBoxes.push_back(benchBox(text));
            break;
        }
    }
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const QString dir = bench_support::benchDir();
    velto::ContextScope scope;
    velto::Context& c = scope.context();

    const int sizes[] = {1000, 5000};
    double oursAt[2] = {}, floorAt[2] = {}, ratioAt[2] = {};
    long numbers = 0;
    for (int s = 0; s < 2; ++s) {
        auto drawing = benchDrawing(sizes[s]);
        const QString file = QDir(dir).filePath(QStringLiteral("Чертеж%1.idw").arg(sizes[s]));
        cadm::writeDocument(*drawing, file);
        const QString session = QDir(dir).filePath(QStringLiteral("session%1.json").arg(sizes[s]));
        {
            cadm::Application app;
            app.sessionFile = session;
            app.Open(file);
            app.saveSession();
        }
        qputenv("VELTO_CAD_SESSION", session.toUtf8());
        c.cadSession->shutdown();
        clsVelto v(*c.settings, c.ProgramFolder, c.AttDoc, clsVelto::SessionAttach(c.cadSession));
        const auto app = v.AipApp();
        const auto active = app ? app->ActiveDocument() : nullptr;
        if (!active || !active->isDrawing()) {
            std::fprintf(stderr, "no drawing in the CAD session\n");
            return 2;
        }
        const QVector<std::int16_t> expected = benchReferences(sizes[s]);
        std::vector<double> ours, floors, ratios;
        for (int rep = 0; rep < rounds; ++rep) {
            const auto t0 = Clock::now();
            const QVector<std::int16_t> found = v.TT_FindReferences();
            const auto t1 = Clock::now();
            QStringList texts;
            velto::TT_ForEachReferringText(*active, [&](const QString& text) {
                texts.append(QString(text.constData(), text.size()));
            });
            const auto t2 = Clock::now();
            numbers = long(found.size());
            if (found != expected) {
                std::fprintf(stderr, "references: %ld numbers, %d expected\n", numbers,
                             int(expected.size()));
                return 2;
            }
            if (texts.size() != sizes[s]) {
                std::fprintf(stderr, "walk read %d texts of %d\n", int(texts.size()), sizes[s]);
                return 2;
            }
            ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            floors.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            ratios.push_back(ours.back() / floors.back());
        }
        oursAt[s] = bench_support::median(ours);
        floorAt[s] = bench_support::median(floors);
        ratioAt[s] = bench_support::median(ratios);
        std::printf("%5d texts: references %8.3f ms (%ld numbers), floor %8.3f ms, ratio %5.2f "
                    "(%.2f-%.2f) (median of %d rounds in turn)\n",
                    sizes[s], oursAt[s], numbers, floorAt[s], ratioAt[s],
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), rounds);
    }
    c.cadSession->shutdown();
    const double ratio = ratioAt[1];
    const double growth = oursAt[1] / oursAt[0];
    std::printf("ratio at 5,000 texts: %.2f (goal <= 4); growth 1,000 -> 5,000: %.2f (goal <= 6)\n",
                ratio, growth);
    return ratio <= 4 && growth <= 6 ? 0 : 1;
}
