// The requirements window over a catalogue of 10,000 points: selecting the root group (the
// whole catalogue listed) against a floor that fills a bare QTreeWidget with the same texts,
// and a search text found in every row against counting it with QString::indexOf over the same
// texts. Ours and the floor run in turn; each figure is the median of the ratios of
// neighbouring runs with their spread. Goals: both at most 3 times their floor.
// Usage: tt_window_bench [rounds]   (default 31)
#include "BenchSupport.h"
#include "WindowBench.h"
#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TreeView.h"
#include "tt/frmTT.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Figure {
    double median, least, most, ours, floor;
};

// The ratios of the rounds, with the median times of each side.
Figure figureOf(std::vector<double> ratios, const std::vector<double>& ours,
                const std::vector<double>& floor)
{
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], ratios.front(), ratios.back(), bench_support::median(ours),
            bench_support::median(floor)};
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "tt_window_bench: %s\n", what);
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::WindowBench program(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    velto::Context& c = program.context();
    const QString file = bench_support::benchDir() + QStringLiteral("/BAZA.db");
    dbc::createDatabase(file, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
    {
        dbc::Connection db(file);
        db.execute(
            QStringLiteral("INSERT INTO TTS (TT_ID, GRP_NUMB, GRP_NAME) VALUES "
                           "(20, '01', 'Первая'), (21, '01.1', 'Вторая'), (22, '02', 'Третья')"));
        db.execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
            "INSERT INTO TTS (TT_ID, TT, GRP_NUMB) SELECT 100 + i, "
            "'Технический пункт номер ' || i || char(13) || char(10) || 'вторая строка', "
            "CASE i % 3 WHEN 0 THEN '01' WHEN 1 THEN '01.1' ELSE '02' END FROM n"));
    }
    auto database = std::make_shared<clsDesiDocDB>(file);
    database->ThisAppPath(QString());
    c.DesiDocDB = database;
    frmTT window;
    window.Load();
    auto* tree = window.controls().as<wid::TreeView>(QStringLiteral("tvGroups"));
    auto* points = window.controls().as<wid::ListView>(QStringLiteral("lvPoints"));
    auto* box = window.controls().as<QLineEdit>(QStringLiteral("txtFind"));
    auto* found = window.controls().as<QLabel>(QStringLiteral("lblFindCount"));
    wid::TreeNode* root = tree->node(QStringLiteral("_0"));
    QStringList texts;
    for (int i = 1; i <= points->itemCount(); ++i)
        texts << points->item(i)->text();
    if (texts.size() != 10000) fail("the root does not list the whole catalogue");
    const QString needle = QStringLiteral("пункт");
    const QString foundAll = QStringLiteral("1/%1").arg(texts.size());

    std::vector<double> select, selectFloor, selectRatio, find, findFloor, findRatio;
    std::unique_ptr<QTreeWidget> bare;
    for (int k = 0; k < rounds; ++k) {
        const auto t0 = Clock::now();
        window.tvGroups_NodeClick(root);
        const auto t1 = Clock::now();
        bare = std::make_unique<QTreeWidget>(); // in place of the last round's, as the window's
        {
            QList<QTreeWidgetItem*> rows;
            for (const QString& t : texts)
                rows << new QTreeWidgetItem(QStringList{t});
            bare->addTopLevelItems(rows);
        }
        const auto t2 = Clock::now();
        // Both sides listed the same texts, in every round.
        if (points->itemCount() != bare->topLevelItemCount()) fail("the lists differ in length");
        for (int i = 1; i <= points->itemCount(); ++i)
            if (points->item(i)->text() != bare->topLevelItem(i - 1)->text(0))
                fail("the lists differ");
        select.push_back(msBetween(t0, t1));
        selectFloor.push_back(msBetween(t1, t2));
        selectRatio.push_back(select.back() / selectFloor.back());

        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box, &in);
        const auto t3 = Clock::now();
        box->setText(needle);
        const auto t4 = Clock::now();
        int total = 0;
        for (const QString& t : texts)
            for (qsizetype p = t.indexOf(needle, 0, Qt::CaseInsensitive); p >= 0;
                 p = t.indexOf(needle, p + 1, Qt::CaseInsensitive))
                ++total;
        const auto t5 = Clock::now();
        // Both sides found the text once in every row.
        if (found->text() != foundAll || total != texts.size()) fail("the searches differ");
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box, &out);
        find.push_back(msBetween(t3, t4));
        findFloor.push_back(msBetween(t4, t5));
        findRatio.push_back(find.back() / findFloor.back());
    }
    const Figure s = figureOf(selectRatio, select, selectFloor);
    const Figure f = figureOf(findRatio, find, findFloor);
    std::printf("root selection over %d rows: %.1f ms, floor %.1f ms; ratio, median of %d paired "
                "runs: %.2f (%.2f-%.2f) (goal <= 3)\n",
                points->itemCount(), s.ours, s.floor, rounds, s.median, s.least, s.most);
    std::printf("search in every row: %.1f ms, floor %.1f ms; ratio, median of %d paired runs: "
                "%.2f (%.2f-%.2f) (goal <= 3)\n",
                f.ours, f.floor, rounds, f.median, f.least, f.most);
    window.Unload();
    c.DesiDocDB.reset();
    return s.median <= 3 && f.median <= 3 ? 0 : 1;
}
