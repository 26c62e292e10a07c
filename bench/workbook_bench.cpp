// Building, saving and reading a 40-page formed document (about 1,500 rows with merges, borders
// and formulas into the list sheet), and the same with openpyxl for comparison.
// --pages=N builds N pages instead (400 to see how the costs grow); --no-openpyxl leaves out
// the comparison.

#include "BenchSupport.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bench_support::benchDir;
using bench_support::median;

int kPages = 40;

wb::Workbook* buildDocument(wb::Application& app)
{
    wb::Workbook* book = app.addWorkbook();
    wb::Worksheet& doc = *book->sheet(1);
    doc.setName(QStringLiteral("Спецификация"));
    wb::Worksheet& list = *book->addSheet(&doc, nullptr, QStringLiteral("список"));
    for (int c = 1; c <= 64; ++c) {
        list.Cells(1, c).setValue(QStringLiteral("Заголовок%1").arg(c));
        list.Cells(1, c).Font().setBold(true);
        list.Cells(2, c).setValue(QStringLiteral("значение %1").arg(c));
    }
    const int rows = kPages * 37;
    doc.Columns(1, 24).setColumnWidth(3.5);
    doc.Rows(1, rows).setRowHeight(22.5);
    for (int r = 1; r <= rows; ++r) {
        doc.Cells(r, 3).setValue(QStringLiteral("A4"));
        doc.Cells(r, 4).setValue(r);
        doc.Cells(r, 5).setValue(QStringLiteral("АБВГ.%1.%2")
                                     .arg(r, 6, 10, QLatin1Char('0'))
                                     .arg(r % 1000, 3, 10, QLatin1Char('0')));
        doc.Cells(r, 12).setValue(QStringLiteral("Наименование детали номер %1").arg(r));
        doc.Cells(r, 22).setValue(r % 7 + 1);
        doc.Cells(r, 24).setValue(QStringLiteral("прим."));
        doc.range(doc.Cells(r, 5), doc.Cells(r, 11)).Merge();
        doc.range(doc.Cells(r, 12), doc.Cells(r, 21)).Merge();
        if (r % 37 == 30) {
            doc.Cells(r, 5).setFormulaR1C1(QStringLiteral("=список!R2C3"));
            doc.Cells(r, 12).setFormulaR1C1(QStringLiteral("=список!R2C4&\" \"&список!R2C5"));
        }
    }
    wb::Range table = doc.range(doc.Cells(1, 3), doc.Cells(rows, 24));
    table.Font().setName(QStringLiteral("ISOCPEUR"));
    table.Font().setSize(12);
    table.Font().setItalic(true);
    table.setHorizontalAlignment(wb::xl::Center);
    table.setVerticalAlignment(wb::xl::Center);
    table.setWrapText(true);
    table.Borders().setLineStyle(wb::xl::Continuous);
    for (int p = 0; p < kPages; ++p) {
        wb::Range page = doc.range(doc.Cells(p * 37 + 1, 3), doc.Cells(p * 37 + 37, 24));
        for (int e : {wb::xl::EdgeTop, wb::xl::EdgeBottom, wb::xl::EdgeLeft, wb::xl::EdgeRight})
            page.Borders(e).setWeight(wb::xl::Medium);
        if (p > 0) doc.hPageBreaks().insert(p * 37 + 1);
    }
    doc.pageSetup().printArea = QStringLiteral("$A$1:$X$%1").arg(rows);
    return book;
}

void BM_BuildAndSave(benchmark::State& state)
{
    const QString path = benchDir() + QStringLiteral("/bench.xlsx");
    for (auto _ : state) {
        wb::Application app;
        buildDocument(app)->SaveAs(path);
    }
}
BENCHMARK(BM_BuildAndSave)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    const QString path = benchDir() + QStringLiteral("/bench-save.xlsx");
    wb::Application app;
    wb::Workbook* book = buildDocument(app);
    for (auto _ : state)
        book->SaveAs(path);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    const QString path = benchDir() + QStringLiteral("/bench-load.xlsx");
    {
        wb::Application app;
        buildDocument(app)->SaveAs(path);
    }
    for (auto _ : state) {
        wb::Application app;
        benchmark::DoNotOptimize(app.open(path)->sheet(2)->Cells(30, 5).Text());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The same content written and read by us and by openpyxl, as ratios.
void compareWithOpenpyxl()
{
    const int runs = 5;
    const QString ours = benchDir() + QStringLiteral("/ours.xlsx");
    std::vector<double> writes, reads;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        {
            wb::Application app;
            buildDocument(app)->SaveAs(ours);
        }
        writes.push_back(t.nsecsElapsed() / 1e9);
        t.restart();
        wb::Application app;
        app.open(ours)->sheet(2)->Cells(30, 5).Text();
        reads.push_back(t.nsecsElapsed() / 1e9);
    }
    const double w = median(writes), r = median(reads);
    std::printf("ours: write %.4f s, read %.4f s\n", w, r);
    QString python;
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
        if (QProcess::execute(candidate,
                              {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) == 0) {
            python = candidate;
            break;
        }
    if (python.isEmpty()) {
        std::printf("openpyxl: not installed, no comparison\n");
        return;
    }
    QProcess py;
    py.start(python, {QStringLiteral(VELTO_SOURCE_DIR "/bench/workbook_openpyxl.py"),
                      benchDir() + QStringLiteral("/theirs.xlsx"), QString::number(kPages),
                      QString::number(runs)});
    py.waitForFinished(600000);
    const QStringList parts = QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(u' ');
    if (parts.size() != 2) {
        std::printf("openpyxl: failed: %s\n", py.readAllStandardError().constData());
        return;
    }
    const double pw = parts[0].toDouble(), pr = parts[1].toDouble();
    std::printf("openpyxl: write %.4f s, read %.4f s\n", pw, pr);
    std::printf("ratio (openpyxl / ours): write %.1fx, read %.1fx\n", pw / w, pr / r);
    // the ratios compare equal work only while both files hold the same content
    QProcess check;
    check.start(python,
                {QStringLiteral(VELTO_SOURCE_DIR "/bench/workbook_openpyxl.py"),
                 QStringLiteral("--compare"), ours, benchDir() + QStringLiteral("/theirs.xlsx")});
    check.waitForFinished(600000);
    std::printf("content read back: %s\n",
                QString::fromUtf8(check.readAllStandardOutput()).trimmed().toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    bool peer = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--pages=")))
            kPages = std::max(1, a.mid(8).toInt());
        else if (a == QLatin1String("--no-openpyxl"))
            peer = false;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    std::printf("%d pages\n", kPages);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (peer) compareWithOpenpyxl();
    return 0;
}
