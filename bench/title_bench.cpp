// The title-block editor over a names catalogue of 10,000 and 100,000 distinct names, a tenth
// of them on two lines, each against its peer in the same run, in turn:
// - the name checks of typing: ItemIsExist on the window's NaimList for 1,000 texts (half of
//   them catalogued names in another letter case, half not catalogued) against the same 1,000
//   look-ups in a QSet of the case-folded one-line names; both must find the same 500;
// - opening the name's pick list: FloatListShow for txtNaim (the list read from the database
//   and filled) against a bare QComboBox filled with the same texts by one addItems; both must
//   hold the same entries.
// Prints the times (median over the rounds), the ratio to the peer (median of the rounds'
// ratios, with their least and greatest) and the growth from 10,000 to 100,000 names. Goals:
// each at most 3 times its peer at 100,000; growth at most 12.
#include "BenchSupport.h"
#include "WindowBench.h"
#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/TextBox.h"
#include "ui/title/TitleFieldRules.h"
#include "ui/title/frmTitle1.h"

#include <QComboBox>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kProbes = 1000;
constexpr int kCheckRounds = 41;
constexpr int kListRounds = 9;

// The name of catalogue entry i: every tenth on two lines, as an older catalogue holds them.
QString catalogueName(int i)
{
    return i % 10 == 0 ? QStringLiteral("Крышка\r\nподшипника %1").arg(i)
                       : QStringLiteral("Корпус редуктора %1").arg(i);
}

QString makeCatalogue(int n)
{
    const QString path = bench_support::benchDir() + QStringLiteral("/BAZA-%1.db").arg(n);
    dbc::createDatabase(path, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
    dbc::Connection c(path);
    dbc::Transaction tx(c);
    for (int i = 0; i < n; ++i)
        c.execute(QStringLiteral("INSERT INTO NAIMS (NAIM_ID, NAIM, CAD) VALUES (?1, ?2, ?3)"),
                  {i + 1, catalogueName(i), i % 10 == 0 ? QStringLiteral("6") : QString()});
    tx.commit();
    return path;
}

// Half of the texts catalogued names typed in capitals, on one line; half not catalogued.
QStringList makeProbes(int n)
{
    QStringList probes;
    for (int k = 0; k < kProbes; ++k) {
        const int i = int((qint64(k) * 7919) % n);
        probes << (k % 2 ? velto::SingleLine(catalogueName(i)).toUpper()
                         : QStringLiteral("Кожух вентилятора %1").arg(i));
    }
    return probes;
}

struct Figures {
    double ours = 0, peer = 0, ratio = 0, least = 0, most = 0;
};

Figures summarise(std::vector<double> ours, std::vector<double> peer, std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    return {bench_support::median(std::move(ours)), bench_support::median(std::move(peer)),
            ratios[ratios.size() / 2], ratios.front(), ratios.back()};
}

double ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

[[noreturn]] void differ(const char* what, int n)
{
    std::fprintf(stderr, "%s at %d names: ours and the peer differ\n", what, n);
    std::exit(2);
}

Figures nameChecks(frmTitle1& window, int n, const QStringList& names)
{
    const QStringList probes = makeProbes(n);
    QSet<QString> folded;
    folded.reserve(names.size());
    for (const QString& name : names)
        folded.insert(velto::SingleLine(name).toCaseFolded());
    std::vector<double> ours, peer, ratios;
    for (int round = -1; round < kCheckRounds; ++round) {
        int a = 0, b = 0;
        const auto t0 = Clock::now();
        for (const QString& p : probes)
            a += velto::ItemIsExist(window.NaimList, p) ? 1 : 0;
        const auto t1 = Clock::now();
        for (const QString& p : probes)
            b += folded.contains(p.toCaseFolded()) ? 1 : 0;
        const auto t2 = Clock::now();
        if (a != b || a != kProbes / 2) differ("ItemIsExist", n);
        if (round < 0) continue; // the first round warms the caches of both
        ours.push_back(ms(t0, t1));
        peer.push_back(ms(t1, t2));
        ratios.push_back(ours.back() / peer.back());
    }
    return summarise(ours, peer, ratios);
}

QStringList entries(const QComboBox* list)
{
    QStringList e;
    e.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        e << list->itemText(i);
    return e;
}

Figures listOpening(frmTitle1& window, int n, const QStringList& names)
{
    wid::TextBox* naim = window.textBox(QStringLiteral("txtNaim"));
    QComboBox* list = window.floatList();
    QWidget bare;
    bare.resize(400, 100);
    auto* peerList = new QComboBox(&bare);
    peerList->setGeometry(10, 10, 300, 24);
    bare.show();
    std::vector<double> ours, peer, ratios;
    QStringList shown;
    for (int round = -1; round < kListRounds; ++round) {
        const auto t0 = Clock::now();
        window.FloatListShow(*naim);
        const auto t1 = Clock::now();
        if (round < 0) {
            shown = entries(list);
            if (shown != QStringList{QString()} + names) differ("FloatListShow's entries", n);
        }
        peerList->addItems(shown);
        const auto t2 = Clock::now();
        if (list->count() != n + 1 || entries(peerList) != entries(list))
            differ("FloatListShow", n);
        // Closed as Esc closes it, the field left unchanged.
        list->setEditText(QStringLiteral("Отмена"));
        window.FloatListApply();
        peerList->clear();
        QCoreApplication::processEvents();
        if (round < 0) continue;
        ours.push_back(ms(t0, t1));
        peer.push_back(ms(t1, t2));
        ratios.push_back(ours.back() / peer.back());
    }
    return summarise(ours, peer, ratios);
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::WindowBench program(argc, argv);
    velto::Context& c = program.context();
    c.messages = std::make_shared<wid::ResponderMessages>(
        [](const wid::Message&) { return wid::mb::ResOK; });
    c.AttDoc = std::make_shared<clsAttDoc>();

    const int sizes[] = {10000, 100000};
    Figures checks[2], lists[2];
    for (int s = 0; s < 2; ++s) {
        const int n = sizes[s];
        auto db = std::make_shared<clsDesiDocDB>(makeCatalogue(n));
        db->ThisAppPath(QString());
        c.DesiDocDB = db;
        frmTitle1 window;
        window.Load();
        window.show();
        QCoreApplication::processEvents();
        // As a reading reads it: the list with the stamp of its table.
        const QString stamp = db->CatalogueStamp(QStringLiteral("NAIMS"));
        const QStringList names =
            db->ExtractFromField(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QString());
        window.NaimList = names;
        window.NaimList.setStamp(stamp);
        checks[s] = nameChecks(window, n, names);
        lists[s] = listOpening(window, n, names);
        std::printf("%7d names: ItemIsExist x%d %8.3f ms, QSet %8.3f ms, ratio %5.2f (%.2f-%.2f)\n",
                    n, kProbes, checks[s].ours, checks[s].peer, checks[s].ratio, checks[s].least,
                    checks[s].most);
        std::printf("%7d names: FloatListShow %8.2f ms, addItems %8.2f ms, ratio %5.2f "
                    "(%.2f-%.2f)\n",
                    n, lists[s].ours, lists[s].peer, lists[s].ratio, lists[s].least, lists[s].most);
        c.DesiDocDB.reset();
    }
    const double checkGrowth = checks[1].ours / checks[0].ours;
    const double listGrowth = lists[1].ours / lists[0].ours;
    std::printf("growth 10,000 -> 100,000: ItemIsExist %.2f, FloatListShow %.2f (goal <= 12); "
                "ratios at 100,000: %.2f, %.2f (goal <= 3); median of %d and %d rounds in turn\n",
                checkGrowth, listGrowth, checks[1].ratio, lists[1].ratio, kCheckRounds,
                kListRounds);
    const bool met =
        checks[1].ratio <= 3 && lists[1].ratio <= 3 && checkGrowth <= 12 && listGrowth <= 12;
    return met ? 0 : 1;
}
