// The requirements window over a catalogue of 10,000 points: selecting the root group (the
// whole catalogue listed) against a floor that fills a bare QTreeWidget with the same texts,
// and a search text found in every row against counting it with QString::indexOf over the same
// texts. Prints the times and their ratios. Goals: both at most 3 times their floor.
#include "BenchSupport.h"
#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TreeView.h"
#include "tt/frmTT.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velto::ContextScope scope;
    velto::Context& c = velto::ctx();
    c.settingsStore = std::make_shared<sys::SettingsStore>(bench_support::benchDir());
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
    QStringList texts;
    for (int i = 1; i <= points->itemCount(); ++i)
        texts << points->item(i)->text();

    std::vector<double> select, selectFloor, find, findFloor;
    for (int rep = 0; rep < 5; ++rep) {
        auto t0 = Clock::now();
        window.tvGroups_NodeClick(tree->node(QStringLiteral("_0")));
        select.push_back(msSince(t0));
        t0 = Clock::now();
        {
            QTreeWidget bare;
            QList<QTreeWidgetItem*> rows;
            for (const QString& t : texts)
                rows << new QTreeWidgetItem(QStringList{t});
            bare.addTopLevelItems(rows);
        }
        selectFloor.push_back(msSince(t0));

        auto* box = window.controls().as<QLineEdit>(QStringLiteral("txtFind"));
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box, &in);
        t0 = Clock::now();
        box->setText(QStringLiteral("пункт"));
        find.push_back(msSince(t0));
        t0 = Clock::now();
        int total = 0;
        for (const QString& t : texts)
            for (qsizetype p = t.indexOf(QStringLiteral("пункт"), 0, Qt::CaseInsensitive); p >= 0;
                 p = t.indexOf(QStringLiteral("пункт"), p + 1, Qt::CaseInsensitive))
                ++total;
        findFloor.push_back(msSince(t0));
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box, &out);
        if (total != 10000) std::printf("floor count %d\n", total);
    }
    const double s = bench_support::median(select), sf = bench_support::median(selectFloor);
    const double f = bench_support::median(find), ff = bench_support::median(findFloor);
    std::printf("root selection: %8.2f ms (%d rows), floor %8.2f ms, ratio %5.2f (goal <= 3)\n", s,
                points->itemCount(), sf, s / sf);
    std::printf("search in every row: %8.2f ms, floor %8.2f ms, ratio %5.2f (goal <= 3)\n", f, ff,
                f / ff);
    window.Unload();
    c.DesiDocDB.reset();
    return s / sf <= 3 && f / ff <= 3 ? 0 : 1;
}
