// The fill of the specification window's list with a materials catalogue in database-editing
// mode: 10,000 and 100,000 rows, each name split into its text and its document part by the
// database's documents list, against a floor that adds the same texts and documents, already
// split, to a bare list of the same columns. Prints both times, their ratio and the growth from
// 10,000 to 100,000 rows. Goals: at 100,000 rows at most 3 times the floor; growth at most 12.
#include "BenchSupport.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/ListView.h"
#include "ui/spec/frmSpec.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

QString materialName(int i)
{
    return i % 2 ? QStringLiteral("Круг %1 ГОСТ 2590-2006").arg(i)
                 : QStringLiteral("Лента ПЭТ-%1 белая").arg(i);
}

QVector<QStringList> makeCatalogue(int n)
{
    QVector<QStringList> list;
    list.reserve(n);
    for (int i = 1; i <= n; ++i)
        list.push_back({QString::number(i), QString(), materialName(i), materialName(i),
                        QStringLiteral("кг")});
    return list;
}

// The rows the fill ends with, added to a bare list of the same columns.
void floorPass(int n)
{
    wid::ListView list;
    list.addColumn({QString(), QStringLiteral("Наименование"), QString(), 3700});
    list.addColumn({QStringLiteral("docum"), QStringLiteral("Документ"), QString(), 2000});
    QList<wid::ListView::NewRow> rows;
    rows.reserve(n);
    for (int i = 1; i <= n; ++i) {
        if (i % 2)
            rows.push_back({QStringLiteral("Круг %1").arg(i),
                            QStringLiteral("mate"),
                            {QStringLiteral("ГОСТ 2590-2006")},
                            QString()});
        else
            rows.push_back({materialName(i), QStringLiteral("mate"), {}, QString()});
    }
    list.appendRows(rows);
    list.setSelectedItem(list.item(1));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velto::ContextScope scope;
    velto::Context& c = velto::ctx();
    c.settingsStore = std::make_shared<sys::SettingsStore>(bench_support::benchDir());
    c.ProgramFolder = bench_support::benchDir();
    c.settings->StatrtSpecWindow = QStringLiteral("1");
    c.settings->VariantSpec = QStringLiteral("0");
    const QString dbPath = bench_support::benchDir() + QStringLiteral("/BAZA.db");
    dbc::createDatabase(dbPath, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                 QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
    dbc::Connection(dbPath).execute(
        QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ГОСТ 2590-2006')"));
    auto db = std::make_shared<clsDesiDocDB>(dbPath);
    db->ThisAppPath(QString());
    c.DesiDocDB = db;
    frmSpec window;
    window.Load();
    window.mnuViewEditData_Click();

    double oursAt[2] = {}, floorAt[2] = {};
    const int sizes[] = {10000, 100000};
    for (int s = 0; s < 2; ++s) {
        const QVector<QStringList> catalogue = makeCatalogue(sizes[s]);
        std::vector<double> ours, floors;
        for (int rep = 0; rep < 3; ++rep) {
            auto t0 = Clock::now();
            window.FillingListFromDB(catalogue, QStringLiteral("Материалы"),
                                     QStringLiteral("headmate"), QStringLiteral("mate"), false);
            auto t1 = Clock::now();
            floorPass(sizes[s]);
            auto t2 = Clock::now();
            ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            floors.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
        oursAt[s] = bench_support::median(ours);
        floorAt[s] = bench_support::median(floors);
        std::printf("%7d rows: fill %9.2f ms (%d rows, first «%s» | «%s»), floor %9.2f ms, "
                    "ratio %5.2f\n",
                    sizes[s], oursAt[s], window.lvOccu->itemCount(),
                    qPrintable(window.lvOccu->item(1)->text()),
                    qPrintable(window.lvOccu->item(1)->subItem(1)), floorAt[s],
                    oursAt[s] / floorAt[s]);
    }
    const double ratio = oursAt[1] / floorAt[1];
    const double growth = oursAt[1] / oursAt[0];
    std::printf("growth 10,000 -> 100,000: %.2f (goal <= 12); ratio at 100,000: %.2f (goal <= 3)\n",
                growth, ratio);
    return ratio <= 3 && growth <= 12 ? 0 : 1;
}
