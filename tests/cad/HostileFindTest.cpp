// Hostile drawings for the drawing tools: find and replace over texts that nest the program's
// dimension mark thousands deep, repeat a placeholder behind a long value, hold tables of many
// columns stored as short rows, or run to megabytes; the view names of a sheet of 100,000
// labelled views. Each ends within a few seconds and a bounded memory (in a child process
// held to both), and a stop is looked at inside one long text.

#include "CadWorld.h"

#include "cad/DrawingTexts.h"
#include "support/TimeLimit.h"

#include <gtest/gtest.h>

namespace {

using HostilePlaces = clsVelto::FindPlaces;
using HostileCounts = clsVelto::FindCounts;

QString times(const QString& piece, int n)
{
    return piece.repeated(n);
}

// A find (or a replacement) over every sheet of the world's active drawing, in the places.
struct HostileRun {
    bool replace = false;
    QString find, replacement;
    std::vector<int> places;
    HostileCounts counts{};

    void on(clsVelto& v)
    {
        HostilePlaces p{};
        for (int k : places)
            p[size_t(k)] = true;
        std::vector<bool> sheets{false, true};
        long nulls = 0;
        v.FT_FindReplaceText(replace, find, replacement, 0, false, false, false, sheets, p, counts,
                             false, nullptr, nulls);
    }
};

std::shared_ptr<cadm::Document> hostileActive()
{
    return velto::ctx().cadSession->Running()->ActiveDocument();
}

std::shared_ptr<cadm::Dimension> dimensionOf(const QString& value, const QString& formatted)
{
    auto dim = std::make_shared<cadm::Dimension>();
    dim->text.value = value;
    dim->text.formattedText = formatted;
    return dim;
}

} // namespace

// The program's mark nested 3,000 deep behind the value: its closing tags are found in one
// pass (the search from every opening was cubic in the depth, over 60 s), in the mark's
// removal and in a run over the drawing.
TEST(HostileFind, NestedDimensionMarksAreTakenOffInOnePass)
{
    const QString open = QStringLiteral("<StyleOverride FontSize='1,1'>");
    const QString close = QStringLiteral("</StyleOverride>");
    const QString nested = QStringLiteral("<DimensionValue/>") + times(open, 3000) +
                           QStringLiteral("мм") + times(close, 3000);
    const auto marked = testing_support::RunWithin(5, 1024, [&] {
        return clsVelto::FT_DimensionMarked(nested, false, QStringLiteral(",")) ==
                   QStringLiteral("<DimensionValue/>мм") &&
               clsVelto::FT_DimensionMarked(nested, true, QStringLiteral(",")) ==
                   QStringLiteral("<DimensionValue/>") + open + QStringLiteral("мм") + close;
    });
    EXPECT_TRUE(marked.ok()) << marked.why.toStdString();

    // A foreign override inside keeps its own closing tag; a mark never closed goes alone.
    EXPECT_EQ(
        clsVelto::FT_DimensionMarked(
            QStringLiteral("<DimensionValue/>") + open +
                QStringLiteral("<StyleOverride Bold='True'>а</StyleOverride>б") + close + close,
            false, QStringLiteral(",")),
        QStringLiteral("<DimensionValue/><StyleOverride Bold='True'>а</StyleOverride>б") + close);
    EXPECT_EQ(clsVelto::FT_DimensionMarked(QStringLiteral("<DimensionValue/>") + open +
                                               QStringLiteral("в") + open + QStringLiteral("г") +
                                               close,
                                           false, QStringLiteral(",")),
              QStringLiteral("<DimensionValue/>вг"));

    CadWorld w;
    auto d = CadWorld::drawing(1);
    d->sheets[0]->dimensions.push_back(dimensionOf(QStringLiteral("25"), nested));
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    const auto run = testing_support::RunWithin(5, 1024, [&] {
        HostileRun find{false, QStringLiteral("мм"), QString(), {8}};
        find.on(v);
        return find.counts[0][8] == 1 &&
               hostileActive()->sheets[0]->dimensions[0]->text.formattedText ==
                   QStringLiteral("<DimensionValue/>мм");
    });
    EXPECT_TRUE(run.ok()) << run.why.toStdString();
}

// 100,000 placeholders behind a 100 KB value, a dimension's or a view label's: find and replace
// over the drawing end within 5 s and 1 GB (the shown text is bounded).
TEST(HostileFind, RepeatedPlaceholdersAreSearchedInTime)
{
    CadWorld w;
    auto d = CadWorld::drawing(1);
    const QString value = times(QStringLiteral("7"), 100000);
    d->sheets[0]->dimensions.push_back(
        dimensionOf(value, times(QStringLiteral("<DimensionValue/>"), 100000)));
    CadWorld::addView(*d, 0, value, QString());
    d->sheets[0]->drawingViews[0]->label.visible = true;
    d->sheets[0]->drawingViews[0]->label.formattedText =
        times(QStringLiteral("<DrawingViewName/>"), 100000);
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    for (bool replace : {false, true}) {
        const auto run = testing_support::RunWithin(5, 1024, [&] {
            HostileRun r{replace, QStringLiteral("777"), QStringLiteral("8"), {4, 8}};
            r.on(v);
            return r.counts[0][4] > 0 && r.counts[0][8] > 0 &&
                   r.counts[0][4] <= cadm::kShownTextLimit;
        });
        EXPECT_TRUE(run.ok()) << replace << ": " << run.why.toStdString();
    }
}

// A hole, revision or custom table of 10,000 columns and 10,000 empty rows: the run looks at
// the cells the rows hold, not at 10^8 empty ones.
TEST(HostileFind, WideTablesOfShortRowsAreSearchedInTime)
{
    CadWorld w;
    auto d = CadWorld::drawing(1);
    cadm::Sheet& s = *d->sheets[0];
    for (int type : {cadm::kHoleTableObject, cadm::kRevisionTableObject}) {
        auto t = std::make_shared<cadm::DrawingTable>();
        t->type = type;
        for (int c = 0; c < 10000; ++c)
            t->columnTitles << QString();
        t->rows.resize(10000);
        t->rows[5].push_back({t->cellType(), QString(), QStringLiteral("Отв. 1")});
        (type == cadm::kHoleTableObject ? s.holeTables : s.revisionTables).push_back(t);
    }
    auto custom = std::make_shared<cadm::CustomTable>();
    for (int c = 0; c < 10000; ++c)
        custom->columns.push_back({});
    custom->rows.resize(10000);
    custom->rows[7] = QStringList{QStringLiteral("Отв. 2")};
    s.customTables.push_back(custom);
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    const auto run = testing_support::RunWithin(5, 1024, [&] {
        HostileRun r{true,
                     QStringLiteral("Отв."),
                     QStringLiteral("Отверстие"),
                     {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}};
        r.on(v);
        const cadm::Sheet& back = *hostileActive()->sheets[0];
        return r.counts[1][17] == 1 && r.counts[1][21] == 1 && r.counts[1][25] == 1 &&
               back.holeTables[0]->rows[5][0].formattedText == QStringLiteral("Отверстие 1") &&
               back.customTables[0]->Cell(7, 0) == QStringLiteral("Отверстие 2") &&
               back.holeTables[0]->rows[6].empty();
    });
    EXPECT_TRUE(run.ok()) << run.why.toStdString();
}

// Replacing inside one long text is linear in it: a 300,000-letter text and a 100,000-letter
// formatted text with one tag at its end «С» → «СС», a 20 MB note over the drawing.
TEST(HostileFind, ReplacingInsideLongTextsIsLinear)
{
    const auto plain = testing_support::RunWithin(5, 1024, [] {
        QString t = times(QStringLiteral("С"), 300000);
        long found = 0, replaced = 0;
        return velto::TextFindReplace(t, true, QStringLiteral("С"), QStringLiteral("СС"), found,
                                      replaced) &&
               found == 300000 && replaced == 300000 && t == times(QStringLiteral("С"), 600000);
    });
    EXPECT_TRUE(plain.ok()) << plain.why.toStdString();

    CadWorld w;
    auto d = CadWorld::drawingWithNotes(1, 1, times(QStringLiteral("С"), 10000000));
    auto tagged = std::make_shared<cadm::DrawingNote>();
    tagged->formattedText = times(QStringLiteral("С"), 100000) + QStringLiteral("<Br/>");
    tagged->text = cadm::ShownOfFormattedText(tagged->formattedText);
    d->sheets[0]->drawingNotes.push_back(tagged);
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    const auto run = testing_support::RunWithin(10, 1536, [&] {
        HostileRun r{true, QStringLiteral("С"), QStringLiteral("СС"), {5}};
        r.on(v);
        const auto& notes = hostileActive()->sheets[0]->drawingNotes;
        return r.counts[1][5] == 10100000 && notes[0]->text.size() == 20000000 &&
               notes[1]->formattedText ==
                   times(QStringLiteral("С"), 200000) + QStringLiteral("<Br/>");
    });
    EXPECT_TRUE(run.ok()) << run.why.toStdString();
}

// The stop is looked at inside one text: a text stopped in leaves as it was, its replacements
// uncounted.
TEST(HostileFind, AStopIsLookedAtInsideOneText)
{
    QString t = times(QStringLiteral("аб"), 3 * velto::kFindStopStride);
    const QString before = t;
    long found = 0, replaced = 0;
    int asked = 0;
    EXPECT_FALSE(velto::TextFindReplace(t, true, QStringLiteral("а"), QStringLiteral("в"), found,
                                        replaced, 0, 0, false, [&] { return ++asked == 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(t, before);
    EXPECT_EQ(replaced, 0);

    CadWorld w;
    w.start({});
    clsVelto v = w.velto();
    QString formatted = before + QStringLiteral("<Br/>");
    const QString shown = cadm::ShownOfFormattedText(formatted);
    velto::ctx().StopFlag = true;
    long f = 0, r = 0;
    EXPECT_FALSE(v.FT_FormatedTextReplaced(true, shown, formatted, QStringLiteral("а"),
                                           QStringLiteral("в"), f, r, 0, false, false));
    velto::ctx().StopFlag = false;
    EXPECT_EQ(formatted, before + QStringLiteral("<Br/>"));
    EXPECT_EQ(r, 0);
}

// 100,000 labelled views on one sheet, stored against their reading order: they are put in
// reading order in n log n (the bubble sort took 36 s), views of equal keys in the drawing's
// order.
TEST(HostileFind, ManyViewsAreNamedInTime)
{
    CadWorld w;
    auto d = CadWorld::drawing(1);
    cadm::Sheet& s = *d->sheets[0];
    s.width = 42;
    s.height = 29.7;
    for (int i = 0; i < 100000; ++i) {
        auto v = std::make_shared<cadm::DrawingView>();
        v->name = QStringLiteral("в%1").arg(i);
        v->position = QPointF(40 - (i % 39), 2 + (i / 39) % 25);
        v->label.visible = true;
        s.drawingViews.push_back(v);
    }
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    const auto run = testing_support::RunWithin(10, 2048, [&] {
        v.RenameDrawingViews(QStringLiteral("0"), QStringLiteral("0"));
        const auto& views = hostileActive()->sheets[0]->drawingViews;
        // The first in reading order: the leftmost column (x 2), its highest view (y 26), the
        // first of those in the drawing.
        int first = -1;
        for (int i = 0; i < 100000 && first < 0; ++i)
            if (40 - (i % 39) == 2 && 2 + (i / 39) % 25 == 26) first = i;
        return views[size_t(first)]->name == QStringLiteral("А");
    });
    EXPECT_TRUE(run.ok()) << run.why.toStdString();
}
