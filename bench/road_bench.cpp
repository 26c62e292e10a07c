// The road a user walks in the specification window, on generated assemblies of 200, 2,000
// and 20,000 occurrences in each of two executions (parts, some made from blanks, parts of the
// second execution of their own, sub-assemblies, standard items of several standards,
// purchased items, materials), their assembly drawing active:
//   the load: the window and its load dialog opened over the drawing, the load clicked (the
//     records read, their sections guessed, the list and both grids painted);
//   the output «Для печати»: the item numbers written back into the assemblies, the
//     specification built, the formed workbook saved beside the drawing and its print copy;
//   the second load: the dialog opened again and the load clicked, over the first output.
// Against the floors measured in the same round: the reading into records alone for each load,
// and for the output the builder, the save of the formed workbook and the write-back, each
// alone. Every round runs the sizes in turn; each figure is the median over the rounds with
// its range. Prints each phase's share of the whole and its ratio to its floor, and the growth
// of the whole per tenfold. Goals: at 2,000 occurrences the load and the output at most 3
// times their floors; the whole grows at most 12 times per tenfold.
// Usage: road_bench [rounds [largest]]   (default 5 rounds; the sizes up to `largest`)
#include "BenchSupport.h"
#include "WindowBench.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/ExecOptions.h"
#include "core/Executions.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/SpecArrays.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/Shell.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "specification/SpecExcelApp.h"
#include "specification/SpecItemListA.h"
#include "specification/SpecRowsBuild.h"
#include "specification/SpecSorting.h"
#include "ui/specification/SpecFillOrder.h"
#include "ui/specification/frmLoad.h"
#include "ui/specification/frmSpec.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "road_bench: %s\n", qPrintable(what));
    std::exit(2);
}

// ---- The generated product ---------------------------------------------------------------

const QString kBase = QStringLiteral("АБВГ.715000.000");

std::shared_ptr<cadm::Document> partDocument(const QString& number, const QString& name,
                                             double volume, const QString& material,
                                             int bomStructure = cadm::kNormalBOMStructure)
{
    auto p = cadm::Document::create(cadm::kPartDocumentObject);
    p->setDesignProperty(cadm::kPartNumberPos, number);
    p->setDesignProperty(cadm::kDescriptionPos, name);
    const bool designed = number.startsWith(QStringLiteral("АБВГ"));
    p->propertySets.Item(4)->Add(designed ? number : QString(), QStringLiteral("Обозначение"));
    p->propertySets.Item(4)->Add(name, QStringLiteral("Наименование"));
    auto& d = *p->componentDefinition;
    d.bomStructure = bomStructure;
    d.volume = volume;
    d.area = 4 * volume;
    d.centerOfMass = {0, 0, 1};
    d.materials = {{QStringLiteral("Сталь 45"), 7.85},
                   {QStringLiteral("Алюминий АД31"), 2.7},
                   {QStringLiteral("Латунь Л63"), 8.44},
                   {QStringLiteral("Сталь"), 7.85}};
    d.materialName = material;
    return p;
}

std::shared_ptr<cadm::Occurrence> occurrenceOf(const QString& name, const QString& file, int k)
{
    auto o = std::make_shared<cadm::Occurrence>();
    o->name = QStringLiteral("%1:%2").arg(name).arg(k);
    o->referencedFile = file;
    o->position = {double(k), 0, 0};
    return o;
}

// A product of two executions, each of about `n` occurrences, laid out as a project: the
// project file, the two top assemblies and their drawing in the project's folder, the parts
// and sub-assemblies in folders of their own, the standard and purchased items and the blanks
// in theirs. The session has the drawing active and both assemblies open.
struct Product {
    QTemporaryDir dir;
    QString folder, drawing, session;
    QString top[2];
    int occurrences[2] = {0, 0};

    QString path(const QString& rel) const { return folder + QLatin1Char('/') + rel; }
    QString save(cadm::Document& d, const QString& rel)
    {
        const QString p = path(rel);
        QDir().mkpath(QFileInfo(p).path());
        cadm::writeDocument(d, p);
        return p;
    }

    explicit Product(int n)
    {
        using namespace cadm;
        folder = dir.filePath(QStringLiteral("Изделие"));
        QDir().mkpath(folder);
        QFile ipj(path(QStringLiteral("Изделие.ipj")));
        if (!ipj.open(QIODevice::WriteOnly) || ipj.write("{}") < 0) fail("cannot write a project");
        ipj.close();

        // Standard items of several standards, purchased items and blanks.
        QStringList standard, purchased, blanks;
        const auto standardName = [](int i) {
            const int d = 4 + 2 * (i % 6), l = 10 + 5 * (i / 6 % 12);
            switch (i % 5) {
            case 0:
                return QStringLiteral("Болт М%1-6gx%2.58 ГОСТ 7798-70").arg(d).arg(l);
            case 1:
                return QStringLiteral("Винт М%1-6gx%2.48 ГОСТ 17473-80").arg(d).arg(l);
            case 2:
                return QStringLiteral("Шайба %1.65Г ГОСТ 6402-70").arg(d + i / 30);
            case 3:
                return QStringLiteral("Заклепка %1x%2 ОСТ 1 34040-79").arg(d).arg(l);
            default:
                return QStringLiteral("Кольцо %1 DIN 471").arg(d * 3 + i / 30);
            }
        };
        const int standardKinds = std::max(10, n / 20);
        for (int i = 0; i < standardKinds; ++i) {
            const QString name = standardName(i);
            standard << save(*partDocument(name, name.section(QLatin1Char(' '), 0, 0), 2 + i % 5,
                                           QStringLiteral("Сталь"), kPurchasedBOMStructure),
                             QStringLiteral("Стандартные/%1.ipt").arg(name));
        }
        const int purchasedKinds = std::max(4, n / 50);
        for (int i = 0; i < purchasedKinds; ++i) {
            const QString name =
                i % 2 ? QStringLiteral("Двигатель АИР%1А4 ТУ 16-525.564-84").arg(56 + i)
                      : QStringLiteral("Реле РП-%1 ТУ 16-523.001").arg(100 + i);
            purchased << save(*partDocument(name, name.section(QLatin1Char(' '), 0, 0), 400,
                                            QStringLiteral("Сталь"), kPurchasedBOMStructure),
                              QStringLiteral("Покупные/%1.ipt").arg(name));
        }
        for (int i = 0; i < 5; ++i) {
            const QString name = QStringLiteral("Круг %1 ГОСТ 2590-2006").arg(20 + 10 * i);
            blanks << save(
                *partDocument(name, QStringLiteral("Круг"), 300, QStringLiteral("Сталь 45")),
                QStringLiteral("Заготовки/%1.ipt").arg(name));
        }

        // Parts: every tenth made from a blank, every seventh with a part of its own in the
        // second execution.
        const int partKinds = std::max(10, n / 4);
        QStringList parts, partsOf01;
        static const char* kNames[] = {"Вал",     "Втулка", "Кронштейн крепления кожуха защитного",
                                       "Планка",  "Ось",    "Крышка",
                                       "Пластина"};
        for (int i = 0; i < partKinds; ++i) {
            const QString number = QStringLiteral("АБВГ.71%1.%2")
                                       .arg(5100 + i / 900)
                                       .arg(i % 900 + 1, 3, 10, QLatin1Char('0'));
            const QString name = QString::fromUtf8(kNames[i % 7]);
            auto p =
                partDocument(number, name, 10 + i % 17,
                             i % 3 ? QStringLiteral("Сталь 45") : QStringLiteral("Латунь Л63"));
            if (i % 10 == 0)
                p->componentDefinition->derivedPartComponents.push_back(
                    {blanks[i / 10 % blanks.size()]});
            parts << save(*p, QStringLiteral("Детали/%1 %2.ipt").arg(number, name));
            if (i % 7 == 0) {
                auto q = partDocument(number + QStringLiteral("-01"), name, 12 + i % 17,
                                      QStringLiteral("Сталь 45"));
                partsOf01 << save(*q, QStringLiteral("Детали/%1-01 %2.ipt").arg(number, name));
            } else {
                partsOf01 << parts.last();
            }
        }

        // Sub-assemblies of 16 occurrences each: ten parts of their own, six standard items.
        const int subKinds = std::max(2, n / 200);
        QStringList subs;
        int nextPart = 0, nextStandard = 0;
        for (int s = 0; s < subKinds; ++s) {
            auto sub = Document::create(kAssemblyDocumentObject);
            const QString number = QStringLiteral("АБВГ.72%1.000").arg(5200 + s);
            sub->setDesignProperty(kPartNumberPos, number);
            sub->setDesignProperty(kDescriptionPos, QStringLiteral("Узел %1").arg(s + 1));
            for (int k = 0; k < 10; ++k) {
                const QString file = parts[nextPart++ % parts.size()];
                sub->componentDefinition->occurrences.push_back(
                    occurrenceOf(QFileInfo(file).completeBaseName(), file, 1));
            }
            const QString bolt = standard[nextStandard++ % standard.size()];
            for (int k = 0; k < 6; ++k)
                sub->componentDefinition->occurrences.push_back(
                    occurrenceOf(QFileInfo(bolt).completeBaseName(), bolt, k + 1));
            subs << save(*sub, QStringLiteral("Узлы/%1 Узел %2.iam").arg(number).arg(s + 1));
        }

        // The two top assemblies: each sub-assembly twice, the parts twice each, standard
        // items in runs of six, purchased items twice, materials. The second execution has
        // its own parts where it has them and one purchased item less.
        for (int e = 0; e < 2; ++e) {
            auto topDoc = Document::create(kAssemblyDocumentObject);
            ComponentDefinition& d = *topDoc->componentDefinition;
            topDoc->setDesignProperty(kPartNumberPos,
                                      e == 0 ? kBase : kBase + QStringLiteral("-01"));
            topDoc->setDesignProperty(kDescriptionPos, QStringLiteral("Изделие"));
            int count = 0;
            QHash<QString, int> placed; // occurrences of each file so far: their names' numbers
            const auto add = [&](const QString& file, int times) {
                const QString name = QFileInfo(file).completeBaseName();
                int& k = placed[file];
                for (int t = 0; t < times; ++t)
                    d.occurrences.push_back(occurrenceOf(name, file, ++k));
                count += times;
            };
            for (const QString& s : subs) {
                add(s, 2);
                count += 2 * 16;
            }
            const int rest = std::max(0, n - count);
            const QStringList& own = e == 0 ? parts : partsOf01;
            for (int i = 0; i < rest / 4 && i < own.size(); ++i)
                add(own[i], 2);
            for (int i = 0; i < rest * 3 / 10 / 6; ++i)
                add(standard[(nextStandard + i) % standard.size()], 6);
            for (int i = 0; i < std::max(1, rest / 10 / 2) - e; ++i)
                add(purchased[i % purchased.size()], 2);
            for (int i = 0; i < std::max(2, rest / 20); ++i) {
                auto o = d.AddVirtual(QStringLiteral("Смазка ЦИАТИМ-%1 ГОСТ 6267-74").arg(201 + i));
                auto set = o->virtualDefinition->virtualProperties->Item(3);
                set->Item(kPartNumberPos).value =
                    QStringLiteral("Смазка ЦИАТИМ-%1 ГОСТ 6267-74").arg(201 + i);
                set->Item(kDescriptionPos).value = QStringLiteral("Смазка");
                o->virtualDefinition->attributeSets.Add(QStringLiteral("Velto"))
                    ->Add(QStringLiteral("Quantity"), kStringType,
                          QStringLiteral("0,%1 кг").arg(1 + i % 9));
                ++count;
            }
            occurrences[e] = count;
            top[e] = save(*topDoc, e == 0 ? kBase + QStringLiteral(" Изделие.iam")
                                          : kBase + QStringLiteral("-01 Изделие.iam"));
        }

        // The assembly drawing: one view of each execution, named as the load dialog reads
        // the executions and their litera.
        auto dr = Document::create(kDrawingDocumentObject);
        auto sheet = std::make_shared<Sheet>();
        sheet->name = QStringLiteral("Лист:1");
        for (int e = 0; e < 2; ++e) {
            auto v = std::make_shared<DrawingView>();
            v->name = e == 0 ? QStringLiteral("А[Исп.=00][Лит.=О1]")
                             : QStringLiteral("Б[Исп.=01][Лит.=О1]");
            v->referencedFile = top[e];
            v->viewType = kStandardDrawingViewType;
            sheet->drawingViews.push_back(v);
        }
        dr->sheets.push_back(sheet);
        drawing = save(*dr, kBase + QStringLiteral(" СБ Изделие.idw"));

        session = dir.filePath(QStringLiteral("session.json"));
        Application app;
        app.sessionFile = session;
        app.fileLocations.projectsFolder = dir.path();
        app.Open(top[0]);
        app.Open(top[1]);
        app.Open(drawing);
        app.saveSession();
    }

    // The workbooks a round wrote beside the drawing, removed before the next round.
    void removeWorkbooks() const
    {
        for (const QString& f : QDir(folder).entryList({QStringLiteral("*.xls*")}, QDir::Files))
            QFile::remove(path(f));
    }
    QString workbook() const
    {
        const QStringList found =
            QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
        return found.isEmpty() ? QString() : path(found.first());
    }
};

// ---- One round over one product ------------------------------------------------------------

struct Round {
    double load = 0, output = 0, second = 0;                  // the road
    double reading = 0, builder = 0, save = 0, writeBack = 0; // the floors
    double whole() const { return load + output + second; }
};

struct Program {
    velto::Context& c;
    QStringList messages;
    explicit Program(velto::Context& context) : c(context)
    {
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.Func = std::make_shared<clsFunc>();
        // The program always runs with its database: the bundled one, made afresh.
        const QString base = bench_support::benchDir() + QStringLiteral("/road-BAZA.db");
        QFile::remove(base);
        dbc::createDatabase(base, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        auto db = std::make_shared<clsDesiDocDB>(base);
        db->ThisAppPath(QString());
        c.DesiDocDB = db;
        c.Func->DesiDocDB(db);
        c.UserName = QStringLiteral("ivanov");
        c.AIAttached = true;
        c.messages = std::make_shared<wid::ResponderMessages>([this](const wid::Message& m) {
            messages << m.text;
            return wid::mb::ResOK;
        });
        c.fileDialogs = std::make_shared<wid::AnsweringFileDialogs>(
            [](const wid::OpenFileRequest&) { return QString(); });
        c.shell = std::make_shared<sys::AnsweringShell>([](const QString&) { return true; });
        c.printWorkbookFile = [](const QString&, QString&) { return true; };
        velto::GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                             c.SelectedStandardPrefixes);
        velto::LoadStandardPrefixes(QStringLiteral("GOST,ГОСТ,ОСТ,DIN"), c.StandardPrefixes,
                                    c.SelectedStandardPrefixes);
        c.SelectedStandardPrefixes = c.StandardPrefixes;
        velto::Settings& s = *c.settings;
        s.VariantSpec = QStringLiteral("0");
        s.StatrtSpecWindow = QStringLiteral("0"); // the window opens on its load dialog
        s.ProjIndexName = QStringLiteral("Код");
        s.AttrToNaim = QStringLiteral("0");
        s.Autosorting = true;
        s.ObozRecognition = true;
        s.ShowMessage = false;
        s.SpecByDrawing = true; // the workbook beside the drawing: the second load reads it
        s.ExcelFontName = QStringLiteral("Arial");
        s.LanguageSpec = QStringLiteral("0");
        s.PartsListTitleForItem = QStringLiteral("ITEM");
        s.PartsListTitleForPartNumber = QStringLiteral("PART NUMBER");
    }
    void attach(const Product& p)
    {
        c.cadSession->shutdown();
        qputenv("VELTO_CAD_SESSION", p.session.toUtf8());
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        if (!c.Velto->IsAIOpen(nullptr)) fail("no CAD session");
    }
    // The messages of a phase are answered as a user answers them, and told once each.
    void noMessages(const char* where)
    {
        for (const QString& m : messages)
            if (!told.contains(m)) {
                told << m;
                std::fprintf(stderr, "road_bench: message in %s: %s\n", where, qPrintable(m));
            }
        messages.clear();
    }
    QStringList told;
};

frmLoad& dialogOf(frmSpec& window)
{
    auto* d = qobject_cast<frmLoad*>(window.loadDialog());
    if (!d) fail("the load dialog did not open");
    return *d;
}

Round runRound(Program& program, const Product& p)
{
    velto::Context& c = program.c;
    Round r;
    p.removeWorkbooks();
    program.attach(p);
    *c.execOptions = velto::ExecOptions{};

    // The load: the window opens on its dialog over the drawing, the load is clicked.
    auto t0 = Clock::now();
    auto* window = new frmSpec;
    window->Load();
    frmLoad& dialog = dialogOf(*window);
    if (dialog.lvVars->itemCount() != 2) fail("the dialog does not list the two executions");
    dialog.cmdLoad_Click();
    r.load = msSince(t0);
    // No workbook beside the drawing yet: the one message the first load gives.
    program.messages.removeAll(QStringLiteral("Спецификация в папке с чертежом не найдена"));
    program.noMessages("the load");
    const int rows = window->lvOccu->itemCount();
    const size_t records = c.OccuArray.size();
    if (rows == 0 || window->tsVars->tabItemCount() != 2) fail("the load lists nothing");

    // The output for printing, with the item numbers written back.
    velto::ExecOptions& o = *c.execOptions;
    o.GetSpecification = true;
    o.SpecificationFor = QStringLiteral("Print");
    o.AsseUpdate = true;
    // The user starts the output from the window as the load left it, painted: its first
    // painting is the load's, not the output's.
    QCoreApplication::processEvents();
    t0 = Clock::now();
    window->Execute(1);
    r.output = msSince(t0);
    program.noMessages("the output");
    // The status names the file written: "Спецификация выведена: <file>".
    if (!window->sbOccu->panel(QStringLiteral("state"))
             ->text()
             .startsWith(QStringLiteral("Спецификация выведена")) ||
        p.workbook().isEmpty())
        fail("the output wrote no workbook");
    const QString formed = p.workbook();
    // VELTO_ROAD_KEEP names a folder that keeps the workbooks each size wrote, for comparing
    // the output of two builds.
    if (const QString keep = qEnvironmentVariable("VELTO_ROAD_KEEP"); !keep.isEmpty())
        for (const QString& f : QDir(p.folder).entryList({QStringLiteral("*.xls*")}, QDir::Files)) {
            const QString to = QStringLiteral("%1/%2-%3").arg(keep).arg(p.occurrences[0]).arg(f);
            QFile::remove(to);
            QFile::copy(p.path(f), to);
        }
    velto::QuitExcel();
    *c.execOptions = velto::ExecOptions{};

    // The second load, over the first output.
    t0 = Clock::now();
    window->mnuFileLoad_Click();
    dialogOf(*window).cmdLoad_Click();
    r.second = msSince(t0);
    program.noMessages("the second load");
    // The second load reads the records again and the workbook's sections beside them: its list
    // may differ from the first by what the workbook adds.
    if (window->lvOccu->itemCount() == 0 || c.OccuArray.size() != records)
        fail(QStringLiteral("the second load: %1 rows, %2 records; the first %3 rows, %4 records")
                 .arg(window->lvOccu->itemCount())
                 .arg(c.OccuArray.size())
                 .arg(rows)
                 .arg(records));
    const velto::DokuArray documents = window->arrDoku();
    // The builder alone: the records as the load left them, their sections guessed, put into
    // the order the specification is built from, rows table B, sheet array A; the same rows
    // the load built.
    {
        velto::SpecRowsTable table;
        velto::DokuArray doku = documents;
        velto::KomtArray kits = window->arrKomt();
        velto::NoteArray notes = window->arrNote();
        velto::SpecSheetArray sheet;
        bool sort = false;
        t0 = Clock::now();
        velto::OrderSpecRecords(c.OccuArray, doku, sort, QString(), c.settings->Autosorting,
                                [] { velto::SortingOccuInToSect(); });
        const bool built =
            velto::ArraySpBFromOccu(table, doku, kits, notes, *velto::ctx().settings) &&
            velto::ArraySpAFromSpB(table, sheet, *velto::ctx().settings);
        r.builder = msSince(t0);
        if (!built || table.lastFilledRow() != window->arrSpB.lastFilledRow() ||
            sheet.lastFilledRow() != window->arrSpA.lastFilledRow())
            fail("the builder alone built other rows than the load");
    }
    velto::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    velto::QuitExcel();

    // The floors. The reading alone, as the load calls it.
    const velto::Settings& s = *c.settings;
    velto::ExecutionsTable& executions = velto::TheExecutions();
    velto::DokuArray readDocuments = documents;
    QString asse;
    std::int32_t varIndex = 0, version = 0;
    t0 = Clock::now();
    const bool read = c.Velto->SP_OccurrencesQuery(
        *c.Func, executions, readDocuments, asse, varIndex, s.AttrNamesFor, s.FindPartDraw,
        QString(), s.PartsListTitleForItem, s.PartsListTitleForPartNumber, nullptr, version,
        nullptr);
    r.reading = msSince(t0);
    if (!read || c.OccuArray.size() != records) fail("the reading alone read other records");

    // The write-back alone.
    {
        bool naimToPartNumber = false, inSequence = false;
        t0 = Clock::now();
        c.Velto->SP_OccurrencesUpdate(executions, asse, varIndex, naimToPartNumber, inSequence,
                                      nullptr, version, nullptr);
        r.writeBack = msSince(t0);
    }

    // The save alone: the formed workbook, opened untimed, saved once.
    {
        wb::Application app;
        wb::Workbook* book = app.open(formed);
        t0 = Clock::now();
        wb::saveXlsx(*book, bench_support::benchDir() + QStringLiteral("/saved.xlsx"));
        r.save = msSince(t0);
    }
    program.noMessages("the floors");
    return r;
}

struct Spread {
    double median, least, most;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::WindowBench bench(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Program program(bench.context());
    const int largest = argc > 2 ? std::atoi(argv[2]) : 20000;
    std::vector<int> sizes;
    for (int n : {200, 2000, 20000})
        if (n <= largest) sizes.push_back(n);
    if (sizes.empty()) fail("no size up to the largest asked for");
    std::vector<std::unique_ptr<Product>> products;
    for (int n : sizes)
        products.push_back(std::make_unique<Product>(n));
    std::vector<std::vector<Round>> runs(sizes.size());
    runRound(program, *products[0]); // the program's first use of everything, untimed
    for (int k = 0; k < rounds; ++k)
        for (size_t i = 0; i < sizes.size(); ++i)
            runs[i].push_back(runRound(program, *products[i]));

    std::vector<double> wholeAt(sizes.size());
    double loadRatioAt2000 = 0, outputRatioAt2000 = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::vector<Round>& rs = runs[i];
        const auto of = [&](auto f) {
            std::vector<double> v;
            for (const Round& r : rs)
                v.push_back(f(r));
            return spreadOf(v);
        };
        const Spread whole = of([](const Round& r) { return r.whole(); });
        wholeAt[i] = whole.median;
        std::printf("%d and %d occurrences (%d rounds): the whole road %.0f ms (%.0f-%.0f)\n",
                    products[i]->occurrences[0], products[i]->occurrences[1], rounds, whole.median,
                    whole.least, whole.most);
        struct Phase {
            const char* name;
            double Round::*time;
            const char* floorName;
            double (*floor)(const Round&);
        };
        const Phase phases[] = {
            {"load", &Round::load, "the reading", [](const Round& r) { return r.reading; }},
            {"output", &Round::output, "builder + save + write-back",
             [](const Round& r) { return r.builder + r.save + r.writeBack; }},
            {"second load", &Round::second, "the reading",
             [](const Round& r) { return r.reading; }}};
        for (const Phase& ph : phases) {
            const Spread t = of([&](const Round& r) { return r.*ph.time; });
            const Spread share = of([&](const Round& r) { return 100 * (r.*ph.time) / r.whole(); });
            const Spread floor = of(ph.floor);
            const Spread ratio = of([&](const Round& r) { return (r.*ph.time) / ph.floor(r); });
            std::printf("  %-11s %8.1f ms (%.1f-%.1f), %4.1f %% of the whole; %s %.1f ms; "
                        "ratio %.2f (%.2f-%.2f)\n",
                        ph.name, t.median, t.least, t.most, share.median, ph.floorName,
                        floor.median, ratio.median, ratio.least, ratio.most);
            if (sizes[i] == 2000 && ph.time == &Round::load) loadRatioAt2000 = ratio.median;
            if (sizes[i] == 2000 && ph.time == &Round::output) outputRatioAt2000 = ratio.median;
        }
        const Spread b = of([](const Round& r) { return r.builder; });
        const Spread sv = of([](const Round& r) { return r.save; });
        const Spread w = of([](const Round& r) { return r.writeBack; });
        std::printf("  floors alone: builder %.1f ms, save %.1f ms, write-back %.1f ms\n", b.median,
                    sv.median, w.median);
    }
    if (sizes.size() < 3) return 0;
    const double g1 = wholeAt[1] / wholeAt[0], g2 = wholeAt[2] / wholeAt[1];
    std::printf("growth of the whole per tenfold: 200 -> 2,000 x%.1f, 2,000 -> 20,000 x%.1f "
                "(goal <= 12)\n",
                g1, g2);
    std::printf("at 2,000 occurrences: load / reading %.2f (goal <= 3), output / (builder + save "
                "+ write-back) %.2f (goal <= 3)\n",
                loadRatioAt2000, outputRatioAt2000);
    return loadRatioAt2000 <= 3 && outputRatioAt2000 <= 3 && g1 <= 12 && g2 <= 12 ? 0 : 1;
}
