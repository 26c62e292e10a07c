// Opening workbooks of many one-cell sheets (2,500, 5,000 and 10,000, as another program writes
// them: a sheet part each), against the peer of the same cells on one sheet of one workbook,
// read in turn; prints each time, the ratio to the peer and the growth of our time from 2,500 to
// 10,000 sheets (4 where each sheet costs the same). Goals: growth at most 5. Then the time a
// workbook of 70,001 such sheets takes to be refused. --sheets=N opens N sheets alone.
#include "BenchSupport.h"
#include "platform/runtime/Error.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <zip.h>

namespace {

using bench_support::benchDir;

// A package of the parts given, stored as another writer stores them (deflated).
bool writePackage(const QString& path, const std::list<std::pair<QByteArray, QByteArray>>& parts)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* s =
            zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!s || zip_file_add(z, name.constData(), s, ZIP_FL_OVERWRITE) < 0) {
            if (s) zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

const QByteArray kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
const QByteArray kRel =
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const QByteArray kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// `sheets` sheets of one number cell each, one sheet part a sheet; or, with `oneSheet`, those
// cells down the first column of one sheet.
QString makeWorkbook(int sheets, bool oneSheet)
{
    const QString path =
        benchDir() + QStringLiteral("/%1-%2.xlsx")
                         .arg(oneSheet ? QStringLiteral("one") : QStringLiteral("many"))
                         .arg(sheets);
    if (QFile::exists(path)) return path;
    std::list<std::pair<QByteArray, QByteArray>> parts;
    parts.emplace_back("[Content_Types].xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    parts.emplace_back("_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                      "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                                          kRelType +
                                          "officeDocument\" Target=\"xl/workbook.xml\"/>"
                                          "</Relationships>");
    const int parted = oneSheet ? 1 : sheets;
    QByteArray book =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + kMain + " " + kRel + "><sheets>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= parted; ++i) {
        const QByteArray n = QByteArray::number(i);
        book += "<sheet name=\"Лист" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelType +
                "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        QByteArray data;
        for (int r = 1; r <= (oneSheet ? sheets : 1); ++r) {
            const QByteArray row = QByteArray::number(r);
            data += "<row r=\"" + row + "\"><c r=\"A" + row + "\"><v>" + (oneSheet ? row : n) +
                    "</v></c></row>";
        }
        parts.emplace_back("xl/worksheets/sheet" + n + ".xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + kMain +
                               "><sheetData>" + data + "</sheetData></worksheet>");
    }
    parts.emplace_back("xl/workbook.xml", book + "</sheets></workbook>");
    parts.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    if (!writePackage(path, parts)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
    return path;
}

// Seconds one open of the file takes; the workbook must hold `sheets` sheets and its last cell.
double openOnce(const QString& path, int sheets, bool oneSheet)
{
    wb::Application app;
    QElapsedTimer t;
    t.start();
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, path);
    const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
    const wb::Worksheet* last = book->sheet(book->Count());
    const bool whole = book->Count() == (oneSheet ? 1 : sheets) && last &&
                       last->valueAt(oneSheet ? sheets : 1, 1).number == sheets;
    if (!whole) {
        std::fprintf(stderr, "%s was not read whole\n", qPrintable(path));
        std::exit(2);
    }
    return s;
}

struct Opened {
    double ours = 0, peer = 0, ratio = 0;
};

// Our open of the many sheets and the peer's of one sheet, in turn, the least of each and the
// median of the neighbouring ratios.
Opened openInTurn(int sheets, int rounds)
{
    const QString many = makeWorkbook(sheets, false), one = makeWorkbook(sheets, true);
    std::vector<double> ours, peers;
    Opened o;
    o.ratio = bench_support::pairedRatio(
        rounds, [&] { ours.push_back(openOnce(many, sheets, false)); },
        [&] { peers.push_back(openOnce(one, sheets, true)); });
    o.ours = bench_support::least(ours);
    o.peer = bench_support::least(peers);
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--sheets=", 9) == 0) {
            const int n = std::atoi(argv[i] + 9);
            const Opened o = openInTurn(n, 1);
            std::printf("%6d sheets: open %8.3f s; the same cells on one sheet %8.3f s\n", n,
                        o.ours, o.peer);
            return 0;
        }
    const int sizes[] = {2500, 5000, 10000};
    double least[3] = {};
    for (int k = 0; k < 3; ++k) {
        const Opened o = openInTurn(sizes[k], 5);
        std::printf("%6d sheets: open %8.3f s; the same cells on one sheet %8.3f s; ratio %6.1f\n",
                    sizes[k], o.ours, o.peer, o.ratio);
        least[k] = o.ours;
    }
    const double growth = least[2] / least[0];
    std::printf("growth 2,500 -> 10,000 sheets: %.2f (goal <= 5)\n", growth);

    const QString huge = makeWorkbook(70001, false);
    wb::Application app;
    QElapsedTimer t;
    t.start();
    QString said;
    try {
        wb::loadXlsx(&app, huge);
    } catch (const rt::Error& e) {
        said = e.description();
    }
    std::printf("70,001 sheets: %s in %.3f s%s%s\n", said.isEmpty() ? "opened" : "refused",
                static_cast<double>(t.nsecsElapsed()) / 1e9, said.isEmpty() ? "" : ": ",
                qPrintable(said));
    return growth <= 5 && !said.isEmpty() ? 0 : 1;
}
