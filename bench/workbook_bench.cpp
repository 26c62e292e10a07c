// Building, saving and reading a 40-page formed document (about 1,500 rows with merges, borders
// and formulas into the list sheet), and the same with openpyxl for comparison.
// The peers write the same content in the same run: libxlsxwriter (C), and, with python3,
// XlsxWriter and openpyxl; both C-written files are read back with our reader and must hold the
// same cells, formats and merges as ours, so that the figures compare equal work.
// The write is also set against its physical floor: the unzipped bytes of every part of our
// package copied, deflated raw at the level our writer uses, checksummed and written to a file
// once, the two run in turn.
// --pages=N builds N pages instead (400 to see how the costs grow); --no-openpyxl leaves out
// the python peers, --no-peers every comparison and the growth (for profiling the benchmarks);
// --cold leaves out the untimed first run (see warmUpOnce), to time a fresh process's first run
// with --benchmark_min_time=0.000001.

#include "BenchSupport.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <zip.h>
#include <zlib.h>
#ifdef VELTO_HAVE_LIBXLSXWRITER
#include <xlsxwriter.h>
#endif

namespace {

using bench_support::benchDir;
using bench_support::median;

int kPages = 40;
bool kWarmUp = true;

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

// Google Benchmark reports its last batch of iterations. At the smaller sizes that batch runs on
// a heap the earlier batches have touched; at the larger ones a single iteration fills the
// minimum time and is the batch reported, so it alone pays for the first touch of every page
// of its heap (page faults that grow with the size and that no program avoids). One untimed
// run first, once per process, puts every size in the same state.
template <typename Run> void warmUpOnce(bool& done, Run run)
{
    if (done || !kWarmUp) return;
    done = true;
    run();
}

void BM_BuildAndSave(benchmark::State& state)
{
    const QString path = benchDir() + QStringLiteral("/bench.xlsx");
    static bool warm = false;
    warmUpOnce(warm, [&] {
        wb::Application app;
        buildDocument(app)->SaveAs(path);
    });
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
    static bool warm = false;
    warmUpOnce(warm, [&] { book->SaveAs(path); });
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
    static bool warm = false;
    warmUpOnce(warm, [&] {
        wb::Application app;
        app.open(path);
    });
    for (auto _ : state) {
        wb::Application app;
        benchmark::DoNotOptimize(app.open(path)->sheet(2)->Cells(30, 5).Text());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

#ifdef VELTO_HAVE_LIBXLSXWRITER
// The document of buildDocument written with libxlsxwriter. Borders as our writer keeps them: a
// line between two cells once, on the cell left of it or above it, a page's top line on the
// page's first row.
void writeWithLibxlsxwriter(const QString& path)
{
    lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* list = workbook_add_worksheet(book, "список");
    lxw_worksheet* doc = workbook_add_worksheet(book, "Спецификация");
    lxw_format* bold = workbook_add_format(book);
    format_set_font_name(bold, "Arial");
    format_set_font_size(bold, 9.9);
    format_set_bold(bold);
    lxw_format* plain = workbook_add_format(book);
    format_set_font_name(plain, "Arial");
    format_set_font_size(plain, 9.9);
    for (int c = 1; c <= 64; ++c) {
        worksheet_write_string(list, 0, lxw_col_t(c - 1),
                               QStringLiteral("Заголовок%1").arg(c).toUtf8().constData(), bold);
        worksheet_write_string(list, 1, lxw_col_t(c - 1),
                               QStringLiteral("значение %1").arg(c).toUtf8().constData(), plain);
    }
    const int rows = kPages * 37;
    std::map<std::tuple<bool, bool, bool, bool, bool>, lxw_format*> formats;
    auto format = [&](int r, int c) {
        const bool first = r % 37 == 1, last = r % 37 == 0;
        const auto key = std::make_tuple(c == 3, c == 24, first, last && r == rows, last);
        auto it = formats.find(key);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(book);
        format_set_font_name(f, "ISOCPEUR");
        format_set_font_size(f, 12);
        format_set_italic(f);
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_text_wrap(f);
        if (c == 3) format_set_left(f, LXW_BORDER_MEDIUM);
        format_set_right(f, c == 24 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
        if (first) format_set_top(f, LXW_BORDER_MEDIUM);
        if (r == rows)
            format_set_bottom(f, LXW_BORDER_MEDIUM);
        else if (!last)
            format_set_bottom(f, LXW_BORDER_THIN);
        formats.emplace(key, f);
        return f;
    };
    worksheet_set_column(doc, 0, 23, 3.5, nullptr);
    for (int r = 1; r <= rows; ++r) {
        const lxw_row_t row = lxw_row_t(r - 1);
        worksheet_set_row(doc, row, 22.5, nullptr);
        const QByteArray oboz = QStringLiteral("АБВГ.%1.%2")
                                    .arg(r, 6, 10, QLatin1Char('0'))
                                    .arg(r % 1000, 3, 10, QLatin1Char('0'))
                                    .toUtf8();
        const QByteArray naim = QStringLiteral("Наименование детали номер %1").arg(r).toUtf8();
        worksheet_merge_range(doc, row, 4, row, 10, "", format(r, 5));
        worksheet_merge_range(doc, row, 11, row, 20, "", format(r, 12));
        for (int c = 3; c <= 24; ++c) {
            const lxw_col_t col = lxw_col_t(c - 1);
            lxw_format* f = format(r, c);
            switch (c) {
            case 3:
                worksheet_write_string(doc, row, col, "A4", f);
                break;
            case 4:
                worksheet_write_number(doc, row, col, r, f);
                break;
            case 5:
                if (r % 37 == 30)
                    worksheet_write_formula(doc, row, col, "=список!$C$2", f);
                else
                    worksheet_write_string(doc, row, col, oboz.constData(), f);
                break;
            case 12:
                if (r % 37 == 30)
                    worksheet_write_formula(doc, row, col, "=список!$D$2&\" \"&список!$E$2", f);
                else
                    worksheet_write_string(doc, row, col, naim.constData(), f);
                break;
            case 22:
                worksheet_write_number(doc, row, col, r % 7 + 1, f);
                break;
            case 24:
                worksheet_write_string(doc, row, col, "прим.", f);
                break;
            default:
                worksheet_write_blank(doc, row, col, f);
            }
        }
    }
    std::vector<lxw_row_t> breaks;
    for (int p = 1; p < kPages; ++p)
        breaks.push_back(lxw_row_t(p * 37));
    breaks.push_back(0);
    worksheet_set_h_pagebreaks(doc, breaks.data());
    worksheet_print_area(doc, 0, 0, lxw_row_t(rows - 1), 23);
    workbook_close(book);
}
#endif

// What differs between two workbooks as our reader reads them: values, fonts, alignment,
// borders, merges, row heights and column widths of every sheet; empty when nothing.
QStringList contentDifferences(const QString& oursPath, const QString& theirsPath)
{
    wb::Application app;
    wb::Workbook* a = app.open(oursPath);
    wb::Workbook* b = app.open(theirsPath);
    QStringList diffs;
    for (int s = 1; s <= a->Count(); ++s) {
        wb::Worksheet& x = *a->sheet(s);
        wb::Worksheet* y = b->sheet(x.Name());
        if (!y) {
            diffs << QStringLiteral("no sheet %1").arg(x.Name());
            continue;
        }
        const int rows = std::max(x.UsedRange().RowsCount(), y->UsedRange().RowsCount());
        const int cols = std::max(x.UsedRange().ColumnsCount(), y->UsedRange().ColumnsCount());
        auto look = [](const wb::Range& c) {
            QStringList parts{c.Formula(), c.MergeArea().Address()};
            if (!c.Text().isEmpty() || c.Borders(wb::xl::EdgeTop).LineStyle() != wb::xl::None) {
                parts << c.Font().Name() << QString::number(c.Font().Size())
                      << QString::number(c.Font().Bold()) << QString::number(c.Font().Italic());
            }
            parts << QString::number(c.HorizontalAlignment())
                  << QString::number(c.VerticalAlignment()) << QString::number(c.WrapText());
            for (int e : {wb::xl::EdgeLeft, wb::xl::EdgeRight, wb::xl::EdgeTop, wb::xl::EdgeBottom})
                parts << QString::number(c.Borders(e).LineStyle()) + u'/' +
                             QString::number(c.Borders(e).Weight());
            return parts.join(u'|');
        };
        for (int r = 1; r <= rows && diffs.size() < 20; ++r) {
            // Heights left at the sheet's standard (which follows each writer's workbook
            // font) count as equal.
            const double hx = x.Rows(r, r).RowHeight(), hy = y->Rows(r, r).RowHeight();
            const bool setX = hx != x.Rows(1048000, 1048000).RowHeight();
            const bool setY = hy != y->Rows(1048000, 1048000).RowHeight();
            if (setX != setY || (setX && hx != hy))
                diffs << QStringLiteral("%1 row %2 height %3 / %4")
                             .arg(x.Name())
                             .arg(r)
                             .arg(hx)
                             .arg(hy);
            for (int c = 1; c <= cols && diffs.size() < 20; ++c) {
                const QString p = look(x.Cells(r, c)), q = look(y->Cells(r, c));
                if (p != q)
                    diffs << QStringLiteral("%1!%2: %3 / %4")
                                 .arg(x.Name(), x.Cells(r, c).Address(false), p, q);
            }
        }
        for (int c = 1; c <= cols; ++c)
            // libxlsxwriter rounds a width to whole pixels (3.5 characters are kept as 3.57)
            if (qAbs(x.Columns(c, c).ColumnWidth() - y->Columns(c, c).ColumnWidth()) > 0.1)
                diffs << QStringLiteral("%1 column %2 width %3 / %4")
                             .arg(x.Name())
                             .arg(c)
                             .arg(x.Columns(c, c).ColumnWidth())
                             .arg(y->Columns(c, c).ColumnWidth());
    }
    return diffs;
}

// Medians of our write and read of the document over `runs` runs, after one untimed run (see
// warmUpOnce: each size is timed on a heap that has held it once).
void timeOurs(const QString& path, int runs, double& write, double& read)
{
    std::vector<double> writes, reads;
    for (int i = kWarmUp ? -1 : 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        {
            wb::Application app;
            buildDocument(app)->SaveAs(path);
        }
        writes.push_back(t.nsecsElapsed() / 1e9);
        t.restart();
        wb::Application app;
        app.open(path)->sheet(2)->Cells(30, 5).Text();
        reads.push_back(t.nsecsElapsed() / 1e9);
        if (i < 0) {
            writes.clear();
            reads.clear();
        }
    }
    write = median(writes);
    read = median(reads);
}

// The unzipped bytes of every part of a package, in the package's order.
std::vector<QByteArray> partsOf(const QString& path)
{
    std::vector<QByteArray> parts;
    zip_t* za = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, nullptr);
    if (!za) return parts;
    for (zip_int64_t i = 0, n = zip_get_num_entries(za, 0); i < n; ++i) {
        zip_stat_t st;
        zip_file_t* f = zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0
                            ? zip_fopen_index(za, zip_uint64_t(i), 0)
                            : nullptr;
        if (!f) continue;
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        parts.push_back(std::move(bytes));
    }
    zip_close(za);
    return parts;
}

// The least a writer of these parts does: copy each part's bytes, deflate them raw at level 1
// (what our package holds, with the window and memory libzip asks zlib for), checksum them,
// and write the compressed bytes to the file in one write.
void floorWrite(const std::vector<QByteArray>& parts, const QString& path)
{
    std::vector<char> copy, packed;
    size_t used = 0;
    uLong crcs = 0;
    for (const QByteArray& p : parts) {
        copy.resize(size_t(p.size()));
        std::memcpy(copy.data(), p.constData(), copy.size());
        z_stream z{};
        deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
        const uLong bound = deflateBound(&z, uLong(copy.size()));
        packed.resize(used + bound);
        z.next_in = reinterpret_cast<Bytef*>(copy.data());
        z.avail_in = uInt(copy.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data() + used);
        z.avail_out = uInt(bound);
        deflate(&z, Z_FINISH);
        used += z.total_out;
        deflateEnd(&z);
        crcs ^= crc32(0, reinterpret_cast<const Bytef*>(copy.data()), uInt(copy.size()));
    }
    benchmark::DoNotOptimize(crcs);
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f) return;
    std::fwrite(packed.data(), 1, used, f);
    std::fclose(f);
}

// Our write (the build and the save, as timeOurs times it) and the floor of its package in
// turn, `rounds` times: the median of the ratios of neighbouring runs and their spread.
void printFloorRatio(int rounds)
{
    const QString ours = benchDir() + QStringLiteral("/floor-ours.xlsx");
    const QString floorPath = benchDir() + QStringLiteral("/floor.bin");
    const auto ourWrite = [&] {
        wb::Application app;
        buildDocument(app)->SaveAs(ours);
    };
    ourWrite();
    const std::vector<QByteArray> parts = partsOf(ours);
    qsizetype bytes = 0;
    for (const QByteArray& p : parts)
        bytes += p.size();
    floorWrite(parts, floorPath);
    std::vector<double> ratios, mine, floors;
    for (int k = 0; k < rounds; ++k) {
        QElapsedTimer t;
        t.start();
        ourWrite();
        const double a = double(t.nsecsElapsed()) / 1e9;
        t.restart();
        floorWrite(parts, floorPath);
        const double b = double(t.nsecsElapsed()) / 1e9;
        mine.push_back(a);
        floors.push_back(b);
        ratios.push_back(a / b);
    }
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("floor: %zu parts, %lld bytes unzipped, %lld bytes written by ours\n", parts.size(),
                static_cast<long long>(bytes), static_cast<long long>(QFileInfo(ours).size()));
    std::printf("write ÷ floor: median %.2f (%.2f-%.2f) over %d rounds in turn: ours %.4f s, "
                "floor %.4f s (goal <= 2.5)\n",
                median(ratios), *lo, *hi, rounds, median(mine), median(floors));
}

// Our write and read at a tenth, once and ten times the pages, with the growth per step.
void printGrowth()
{
    const int base = kPages;
    const QString path = benchDir() + QStringLiteral("/growth.xlsx");
    double lastWrite = 0, lastRead = 0;
    for (const int pages : {std::max(1, base / 10), base, base * 10}) {
        kPages = pages;
        double w = 0, r = 0;
        timeOurs(path, 3, w, r);
        std::printf("growth: %d pages: write %.4f s, read %.4f s", pages, w, r);
        if (lastWrite > 0) std::printf(" (x%.1f, x%.1f)", w / lastWrite, r / lastRead);
        std::printf("\n");
        lastWrite = w;
        lastRead = r;
    }
    kPages = base;
}

QString pythonWith(const char* module)
{
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
        if (QProcess::execute(candidate, {QStringLiteral("-c"),
                                          QStringLiteral("import ") + QLatin1String(module)}) == 0)
            return candidate;
    return QString();
}

// Runs the python peer script; its printed seconds, empty when it failed.
QStringList runPeerScript(const QString& python, const QStringList& arguments)
{
    QProcess py;
    py.start(python, QStringList{QStringLiteral(VELTO_SOURCE_DIR "/bench/workbook_openpyxl.py")} +
                         arguments);
    py.waitForFinished(600000);
    const QStringList parts =
        QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty()) std::printf("  failed: %s\n", py.readAllStandardError().constData());
    return parts;
}

// Our read of our file and openpyxl's read of its own in turn, `rounds` times (openpyxl kept
// running and told to read once a round, its own timing of each read taken): the median of
// the ratios of neighbouring reads, which a machine whose load comes and goes shifts least, and
// their spread.
void printPairedReads(const QString& python, const QString& ours, const QString& theirs, int rounds)
{
    QProcess py;
    py.start(python, {QStringLiteral(VELTO_SOURCE_DIR "/bench/workbook_openpyxl.py"),
                      QStringLiteral("--serve"), theirs});
    if (!py.waitForStarted()) return;
    const auto theirRead = [&]() -> double {
        py.write("read\n");
        while (!py.canReadLine())
            if (!py.waitForReadyRead(600000)) return 0;
        return py.readLine().trimmed().toDouble();
    };
    const auto ourRead = [&] {
        QElapsedTimer t;
        t.start();
        wb::Application app;
        app.open(ours)->sheet(2)->Cells(30, 5).Text();
        return double(t.nsecsElapsed()) / 1e9;
    };
    ourRead();
    theirRead();
    std::vector<double> ratios, mine, peerTimes;
    for (int k = 0; k < rounds; ++k) {
        const double a = ourRead(), b = theirRead();
        if (b <= 0) break;
        mine.push_back(a);
        peerTimes.push_back(b);
        ratios.push_back(b / a);
    }
    py.closeWriteChannel();
    py.waitForFinished();
    if (ratios.empty()) return;
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("reads in turn, %zu rounds: ours %.4f s, openpyxl %.4f s, ratio (openpyxl / ours) "
                "%.1fx (%.1f-%.1f) (goal >= 50)\n",
                ratios.size(), median(mine), median(peerTimes), median(ratios), *lo, *hi);
}

void printContentCheck(const char* peer, const QString& ours, const QString& theirs)
{
    const QStringList diffs = contentDifferences(ours, theirs);
    std::printf("content read back, ours / %s: %s\n", peer,
                diffs.isEmpty() ? "same" : diffs.join(QStringLiteral("; ")).toUtf8().constData());
}

// The same content written and read by us and by each peer in one run, as ratios.
void compareWithPeers(bool python)
{
    const int runs = 5;
    const QString ours = benchDir() + QStringLiteral("/ours.xlsx");
    double w = 0, r = 0;
    timeOurs(ours, runs, w, r);
    std::printf("ours: write %.4f s, read %.4f s\n", w, r);
    printFloorRatio(15);

#ifdef VELTO_HAVE_LIBXLSXWRITER
    {
        const QString theirs = benchDir() + QStringLiteral("/libxlsxwriter.xlsx");
        std::vector<double> peerWrites;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            writeWithLibxlsxwriter(theirs);
            peerWrites.push_back(t.nsecsElapsed() / 1e9);
        }
        const double lw = median(peerWrites);
        std::printf("libxlsxwriter: write %.4f s; ours / libxlsxwriter: write %.2fx\n", lw, w / lw);
        printContentCheck("libxlsxwriter", ours, theirs);
    }
#else
    std::printf("libxlsxwriter: not installed, no comparison\n");
#endif
    if (!python) return;

    const QString xlsxwriterPython = pythonWith("xlsxwriter");
    if (xlsxwriterPython.isEmpty()) {
        std::printf("python XlsxWriter: not installed, no comparison\n");
    } else {
        const QString theirs = benchDir() + QStringLiteral("/xlsxwriter.xlsx");
        const QStringList parts =
            runPeerScript(xlsxwriterPython, {QStringLiteral("--xlsxwriter"), theirs,
                                             QString::number(kPages), QString::number(runs)});
        if (parts.size() == 1) {
            const double pw = parts[0].toDouble();
            std::printf("python XlsxWriter: write %.4f s; XlsxWriter / ours: write %.1fx\n", pw,
                        pw / w);
            printContentCheck("python XlsxWriter", ours, theirs);
        }
    }

    const QString openpyxlPython = pythonWith("openpyxl");
    if (openpyxlPython.isEmpty()) {
        std::printf("openpyxl: not installed, no comparison\n");
        return;
    }
    const QString theirs = benchDir() + QStringLiteral("/theirs.xlsx");
    const QStringList parts =
        runPeerScript(openpyxlPython, {theirs, QString::number(kPages), QString::number(runs)});
    if (parts.size() != 2) return;
    const double pw = parts[0].toDouble(), pr = parts[1].toDouble();
    std::printf("openpyxl: write %.4f s, read %.4f s\n", pw, pr);
    std::printf("ratio (openpyxl / ours): write %.1fx, read %.1fx\n", pw / w, pr / r);
    printPairedReads(openpyxlPython, ours, theirs, 15);
    // the ratios compare equal work only while both files hold the same content
    const QStringList check =
        runPeerScript(openpyxlPython, {QStringLiteral("--compare"), ours, theirs});
    std::printf("content read back by openpyxl: %s\n", check.join(u' ').toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    bool peer = true, peers = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--pages=")))
            kPages = std::max(1, a.mid(8).toInt());
        else if (a == QLatin1String("--no-openpyxl"))
            peer = false;
        else if (a == QLatin1String("--no-peers"))
            peers = false;
        else if (a == QLatin1String("--cold"))
            kWarmUp = false;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    std::printf("%d pages\n", kPages);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!peers) return 0;
    compareWithPeers(peer);
    printGrowth();
    return 0;
}
