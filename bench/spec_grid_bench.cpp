// The painting of the specification grids: the form-A pass over a sheet array and the form-B
// pass over a rows table of 1,000 and 10,000 rows (sections of parts with executions of one
// base, standard items, names too wide for their cells, notes), against a floor that writes
// the same texts into a bare grid model without any format. Prints both times, their ratio and
// the growth from 1,000 to 10,000 rows. Goals: at 10,000 rows at most 3 times the floor;
// growth at most 12.
#include "BenchSupport.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "platform/widgets/GridModel.h"
#include "platform/widgets/TextMeasure.h"
#include "spec/SpecTables.h"
#include "ui/spec/SpecGridPaint.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// A table of n item rows after a caption row and a section heading; the quantity of the
// second execution stands in column 6 of both forms.
velto::SpecTextTable makeTable(int n, int columns, int noteColumn)
{
    velto::SpecTextTable t(n + 2, columns);
    t.set(1, 4, QStringLiteral("Детали"));
    for (int i = 0; i < n; ++i) {
        const int r = i + 2;
        const int part = i / 3;
        QString oboz = QStringLiteral("АБВГ.%1.001").arg(100000 + part);
        if (i % 3) oboz += QStringLiteral("-0%1").arg(i % 3);
        t.set(r, 0, QStringLiteral("A4"));
        t.set(r, 2, QString::number(i + 1));
        t.set(r, 3, oboz);
        t.set(r, 4,
              i % 7 == 0 ? QStringLiteral("Кронштейн крепления кожуха защитного")
                         : QStringLiteral("Вал"));
        t.set(r, 5, QString::number(i % 4));
        t.set(r, 6, QString::number(i % 2));
        if (i % 11 == 0) t.set(r, noteColumn, QStringLiteral("по указанию"));
    }
    return t;
}

void prepare(wid::GridModel& g, int cols, int fixedRows)
{
    g.setCols(cols);
    g.setRows(36);
    g.setFixedRows(fixedRows);
    for (int c = 0; c < cols; ++c)
        g.setColWidth(c, c == 3 ? 2300 : c == 4 ? 2470 : 500);
}

void floorPass(const velto::SpecTextTable& t, int cols, int fixedRows)
{
    wid::GridModel g;
    prepare(g, cols, fixedRows);
    for (int r = 0; r <= t.lastRow(); ++r) {
        if (r > 33) g.addRow(QString(), r);
        for (int c = 0; c < cols && c <= t.lastColumn(); ++c) {
            const QString text = t.text(r, c);
            if (!text.isEmpty()) g.setText(r, c, text);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    velto::ContextScope scope;
    velto::ExecutionsTable executions;
    executions.resize(2);
    executions.at(velto::ExecBaseOboz, 0) = QStringLiteral("АБВГ.301110.000");
    executions.at(velto::ExecBaseOboz, 1) = QStringLiteral("АБВГ.301110.000");
    executions.at(velto::ExecNumber, 1) = QStringLiteral("01");
    const velto::SpecGridMeasure measure{QFont(), wid::screenTextMeasure()};

    double oursAt[2] = {}, floorAt[2] = {};
    const int sizes[] = {1000, 10000};
    for (int s = 0; s < 2; ++s) {
        const velto::SpecTextTable a = makeTable(sizes[s], 8, 6);
        const velto::SpecTextTable b = makeTable(sizes[s], 16, 15);
        std::vector<double> ours, floors;
        for (int rep = 0; rep < 5; ++rep) {
            auto t0 = Clock::now();
            {
                wid::GridModel ga, gb;
                prepare(ga, 8, 1);
                prepare(gb, 16, 6);
                velto::PaintSpecFormA(ga, a, executions, measure);
                velto::PaintSpecFormB(gb, b, executions, true, QColor(0, 128, 192), measure);
            }
            auto t1 = Clock::now();
            floorPass(a, 8, 1);
            floorPass(b, 16, 6);
            auto t2 = Clock::now();
            ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            floors.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
        oursAt[s] = bench_support::median(ours);
        floorAt[s] = bench_support::median(floors);
        std::printf("%6d rows: painting %9.2f ms, floor %9.2f ms, ratio %5.2f\n", sizes[s],
                    oursAt[s], floorAt[s], oursAt[s] / floorAt[s]);
    }
    const double ratio = oursAt[1] / floorAt[1];
    const double growth = oursAt[1] / oursAt[0];
    std::printf("growth 1,000 -> 10,000: %.2f (goal <= 12); ratio at 10,000: %.2f (goal <= 3)\n",
                growth, ratio);
    return ratio <= 3 && growth <= 12 ? 0 : 1;
}
