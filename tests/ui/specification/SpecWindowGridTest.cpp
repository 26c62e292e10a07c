// The specification grids of the window: their layout with the header pictures, the refresh
// that repaints both (positions kept, a failure reported and the window given back) and the
// project-index box.

#include "SpecWorld.h"

#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/RedrawFreeze.h"
#include "platform/widgets/TabStrip.h"
#include "support/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPixmapCache>
#include <QStyle>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using velto::ctx;

// The window shown, one execution, the settings a user starts with for the rows.
struct GridWorld : SpecWorld {
    GridWorld()
    {
        velto::Settings& s = *ctx().settings;
        s.FirstItem = 1;
        s.ItemsStepBeteenRecords.fill(1);
        s.ItemsReserveBeteenSections.fill(0);
        s.EmptyRowsBeteenRecords.fill(0);
        s.EmptyRowsBeteenSections.fill(1);
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        open();
        executions(1);
    }
    void executions(int count)
    {
        velto::ExecutionsTable& e = velto::TheExecutions();
        e.resize(count);
        for (int i = 0; i < count; ++i) {
            e.at(velto::ExecBaseOboz, i) = u("АБВГ.300000.000");
            e.at(velto::ExecNumber, i) =
                i == 0 ? u("00") : QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            e.at(velto::ExecProjIndex, i) = QStringLiteral("К%1").arg(i);
        }
    }
    // `count` parts of one execution, each its own line.
    void parts(int count)
    {
        for (int i = 1; i <= count; ++i) {
            auto o = std::make_shared<clsOccu>();
            o->Sect(u("3"));
            o->LineNew = QStringLiteral("АБВГ.715%1.001 Вал").arg(i, 3, 10, QLatin1Char('0'));
            o->Pieces = u("1");
            o->VarNumb = u("00");
            o->FullFileName = QStringLiteral("/proj/%1.ipt").arg(i);
            ctx().OccuArray.push_back(o);
        }
    }
    void refill(bool fillList = false)
    {
        bool sort = true, move = false;
        QString key;
        std::int32_t last = 0;
        window->FillingSpecAndOccu(sort, key, move, fillList, last);
    }
};

// The pixels of a picture that differ from its corner, as a rectangle.
QRect drawnArea(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    const QRgb back = image.pixel(0, 0);
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != back) area |= QRect(x, y, 1, 1);
    return area;
}

void expectRect(const velto::TwipsRect& got, const velto::TwipsRect& want)
{
    EXPECT_EQ(got.Left, want.Left);
    EXPECT_EQ(got.Top, want.Top);
    EXPECT_EQ(got.Width, want.Width);
    EXPECT_EQ(got.Height, want.Height);
}

} // namespace

TEST(SpecWindowGrid, FormAHasEightColumnsTheLastHiddenAndItsCaptionPictures)
{
    GridWorld w;
    frmSpec& f = *w.window;
    const wid::GridModel& a = *f.fgSpec[0]->grid();
    ASSERT_EQ(a.cols(), 8);
    const int widths[] = {340, 340, 440, 2300, 2470, 500, 1100, 0};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(a.colWidth(c), widths[c]) << c;
    EXPECT_EQ(a.shownAlignment(3, 4), 4);
    EXPECT_EQ(a.rowHeight(0), 700);
    EXPECT_EQ(a.fixedRows(), 1);
    EXPECT_EQ(a.mergeMode(), 0);
    EXPECT_EQ(f.twips(f.fgSpec[0]).Width, 7770);
    EXPECT_EQ(f.twips(f.fgSpec[0]).Top, f.twips(f.lvOccu).Top);

    for (int i = 0; i < 7; ++i) {
        wid::PictureBox* p = f.picHeadA[size_t(i)];
        ASSERT_TRUE(p);
        EXPECT_EQ(p->objectName(), QStringLiteral("picHeadA(%1)").arg(i));
        EXPECT_EQ(p->parentWidget(), f.fgSpec[0]);
        ASSERT_TRUE(p->hasPicture()) << i;
    }
    // The narrow columns' captions are turned upright, the others lie.
    const QRect format = drawnArea(f.picHeadA[0]->picture());
    const QRect designation = drawnArea(f.picHeadA[3]->picture());
    ASSERT_FALSE(format.isEmpty());
    ASSERT_FALSE(designation.isEmpty());
    EXPECT_GT(format.height(), format.width());
    EXPECT_GT(designation.width(), designation.height());
    expectRect(f.twips(f.picHeadA[3]), {1120, 0, 2280, 690});
}

TEST(SpecWindowGrid, FormBHeaderRowsCaptionsAndProjectIndexPictures)
{
    GridWorld w;
    frmSpec& f = *w.window;
    const wid::GridModel& b = *f.fgSpec[1]->grid();
    ASSERT_EQ(b.cols(), 16);
    EXPECT_EQ(b.fixedRows(), 6);
    EXPECT_EQ(b.mergeMode(), 5);
    // In a frame with room for it the grid is as wide as its columns; in the first-start
    // frame it is narrowed to the room right of the list.
    const velto::TwipsRect frame = f.twips(f.fraOccu);
    EXPECT_LT(f.twips(f.fgSpec[1]).Width, 12330);
    EXPECT_EQ(f.twips(f.fgSpec[1]).Left + f.twips(f.fgSpec[1]).Width, frame.Width);
    f.setTwips(f.fraOccu, {frame.Left, frame.Top, 20000, frame.Height});
    f.SpecGridLayout();
    EXPECT_EQ(f.twips(f.fgSpec[1]).Width, 12330);
    EXPECT_EQ(b.colWidth(4), 2470);
    EXPECT_EQ(b.colWidth(9), 500);
    EXPECT_EQ(b.colWidth(15), 1200);
    const int set[] = {320, 380, 230, 230, 230, 900};
    const int shown[] = {380, 380, 380, 380, 380, 900};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(b.rowHeight(r), set[r]) << r;
        EXPECT_EQ(b.shownRowHeight(r), shown[r]) << r;
    }
    EXPECT_TRUE(b.mergeRow(0));
    for (int c = 5; c <= 8; ++c) {
        EXPECT_EQ(b.text(0, c), u("Кол. на исполн.")) << c;
        EXPECT_EQ(b.cellAlignment(0, c), 7) << c;
    }
    EXPECT_EQ(b.cellAlignment(0, 9), 1);
    const wid::CellBorder border = b.format(0, 8).border;
    EXPECT_EQ(border.color, QColor(255, 255, 255));
    EXPECT_EQ(border.right, 1);
    EXPECT_EQ(border.left + border.top + border.bottom, 0);
    EXPECT_EQ(b.text(1, 5), u("-"));
    EXPECT_EQ(b.text(1, 6), u("01"));
    EXPECT_EQ(b.text(1, 14), u("09"));
    EXPECT_EQ(b.text(1, 3), u("Обозначение"));
    EXPECT_EQ(b.text(0, 15), u("Приме-\nчание"));
    // Row 0 of columns 5 to 8 shows as one cell.
    const auto spans = b.rowSpans(0);
    EXPECT_NE(std::find(spans.begin(), spans.end(), std::make_pair(5, 4)), spans.end());

    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(f.picHeadB[size_t(i)]);
        EXPECT_EQ(f.picHeadB[size_t(i)]->parentWidget(), f.fgSpec[1]);
    }
    expectRect(f.twips(f.picHeadB[5]), {5890, 0, 1960, 360});
    for (int j = 0; j < 10; ++j) {
        wid::PictureBox* p = f.picCode[size_t(j)];
        ASSERT_TRUE(p);
        EXPECT_EQ(p->objectName(), QStringLiteral("picCode(%1)").arg(j));
        EXPECT_EQ(p->parentWidget(), f.fgSpec[1]);
        EXPECT_FALSE(p->hasPicture());
    }
    expectRect(f.twips(f.picCode[3]), {7390, 1897.5f, 490, 890});
}

TEST(SpecWindowGrid, TheFormSettingShowsOneGridOrNone)
{
    const struct {
        const char* variant;
        bool a, b;
    } cases[] = {{"0", true, false}, {"1", false, true}, {"2", false, false}};
    GridWorld w;
    for (const auto& c : cases) {
        ctx().settings->VariantSpec = u(c.variant);
        w.window->SpecGridLayout();
        EXPECT_EQ(!w.window->fgSpec[0]->isHidden(), c.a) << c.variant;
        EXPECT_EQ(!w.window->fgSpec[1]->isHidden(), c.b) << c.variant;
    }
}

TEST(SpecWindowGrid, ARefillKeepsTheTopAndCurrentRows)
{
    GridWorld w;
    frmSpec& f = *w.window;
    w.parts(70);
    wid::GridView* a = f.fgSpec[0];
    // As high as designed: about fourteen rows show.
    const velto::TwipsRect r = f.twips(a);
    f.setTwips(a, {r.Left, r.Top, r.Width, 5355});
    a->grid()->setRows(60);
    a->setTopRow(40);
    a->setRow(45);
    ASSERT_EQ(a->topRow(), 40);
    w.refill();
    ASSERT_GT(a->grid()->rows(), 60);
    EXPECT_EQ(a->topRow(), 40);
    EXPECT_EQ(a->row(), 45);
    EXPECT_FALSE(f.mbFillSpec);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    // The form-A grid holds the parts.
    EXPECT_EQ(a->grid()->text(a->grid()->rows() - 20, 4).isEmpty(), false);
}

TEST(SpecWindowGrid, AFailedPaintingIsReportedAndGivesTheWindowBack)
{
    GridWorld w;
    frmSpec& f = *w.window;
    w.parts(3);
    const QFont before = f.font();
    f.lvOccu->clearItems();
    f.gridTextMeasure = [](const QFont&, const QString&) -> double {
        throw rt::Error(u("Шрифт недоступен"), 5);
    };
    w.refill(true);

    ASSERT_EQ(w.messages.messages().size(), 1u);
    const wid::Message& m = w.messages.last();
    EXPECT_EQ(m.text, u("FillingSpecAndOccu: Шрифт недоступен"));
    EXPECT_EQ(m.title, velto::ProgramTitle());
    EXPECT_EQ(m.buttons, wid::Buttons::OK);
    EXPECT_FALSE(f.mbFillSpec);
    EXPECT_EQ(f.font(), before);
    EXPECT_FALSE(wid::RedrawFreeze::isFrozen(&f));
    // The list is not refilled after a failure.
    EXPECT_EQ(f.lvOccu->itemCount(), 0);

    // With a working measure the next refill paints and fills the list.
    f.gridTextMeasure = [](const QFont&, const QString& text) { return 100.0 * text.size(); };
    w.messages.clear();
    w.refill(true);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    EXPECT_GT(f.lvOccu->itemCount(), 0);
}

TEST(SpecWindowGrid, NoRecordsLeaveGridsAndListAlone)
{
    GridWorld w;
    frmSpec& f = *w.window;
    f.fgSpec[0]->grid()->setText(5, 4, u("метка"));
    w.refill(true);
    EXPECT_EQ(f.fgSpec[0]->grid()->text(5, 4), u("метка"));
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(SpecWindowGrid, ProjectIndexPicturesFollowTheSetting)
{
    GridWorld w;
    frmSpec& f = *w.window;
    w.executions(2);
    w.parts(2);
    ctx().settings->ViewCodes = true;
    w.refill();
    EXPECT_TRUE(f.picCode[0]->hasPicture());
    EXPECT_TRUE(f.picCode[1]->hasPicture());
    EXPECT_FALSE(f.picCode[2]->hasPicture());
    const QRect turned = drawnArea(f.picCode[1]->picture());
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_EQ(f.fgSpec[1]->grid()->text(5, 6), u("К1"));

    // One execution fewer: its picture does not keep the former index.
    w.executions(1);
    w.refill();
    EXPECT_TRUE(f.picCode[0]->hasPicture());
    EXPECT_FALSE(f.picCode[1]->hasPicture());

    ctx().settings->ViewCodes = false;
    w.refill();
    EXPECT_FALSE(f.picCode[0]->hasPicture());
    EXPECT_EQ(f.fgSpec[1]->grid()->text(5, 5), u(" "));
}

TEST(SpecWindowGrid, TheProjectIndexBoxSavesAndRepaints)
{
    const struct {
        const char* what;
        bool loading, hidden;
        int tabs;
        const char* saved; // "<none>": the setting is not written
        bool repainted;
    } cases[] = {
        {"while loading", true, false, 2, "<none>", false},
        {"hidden", false, true, 2, "<none>", false},
        {"one tab", false, false, 1, "1", false},
        {"two tabs", false, false, 2, "1", true},
    };
    for (const auto& c : cases) {
        GridWorld w;
        frmSpec& f = *w.window;
        w.parts(2);
        for (int t = 0; t < c.tabs; ++t)
            f.tsVars->addTabItem(QStringLiteral("К%1").arg(t), QString());
        f.fgSpec[0]->grid()->setText(5, 4, u("метка"));
        f.mbLoad = c.loading;
        if (c.hidden) f.hide();
        f.chkCodeView->setChecked(true);
        f.mbLoad = false;
        EXPECT_EQ(w.setting(u("ViewCodes")), u(c.saved)) << c.what;
        EXPECT_EQ(ctx().settings->ViewCodes, QString::fromUtf8(c.saved) == u("1")) << c.what;
        EXPECT_EQ(f.fgSpec[0]->grid()->text(5, 4) != u("метка"), c.repainted) << c.what;
    }
}

// What windows opened one after another show: the first with no pictures kept at all, each
// drawn afresh as every window once drew them; the second keeping them; the third showing the
// kept ones.
template <class Pictures> auto picturesOfThreeWindows(Pictures pictures)
{
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(0);
    std::vector<decltype(pictures(std::declval<frmSpec&>()))> out;
    for (int i = 0; i < 3; ++i) {
        GridWorld w;
        out.push_back(pictures(*w.window));
        QPixmapCache::setCacheLimit(limit);
    }
    return out;
}

// The header pictures a window draws are kept for the windows opened after it: a later window
// shows the very pixels a window drawing them afresh shows.
TEST(SpecWindowGrid, ALaterWindowShowsTheHeaderPicturesAWindowDrawsAfresh)
{
    const auto shown = picturesOfThreeWindows([](frmSpec& f) {
        std::vector<QImage> out;
        for (wid::PictureBox* p : f.picHeadA)
            out.push_back(p ? p->picture().toImage() : QImage());
        for (wid::PictureBox* p : f.picHeadB)
            out.push_back(p ? p->picture().toImage() : QImage());
        return out;
    });
    const std::vector<QImage>& fresh = shown[0];
    int drawn = 0;
    for (size_t i = 0; i < fresh.size(); ++i)
        if (!fresh[i].isNull()) ++drawn;
    EXPECT_GT(drawn, 10);
    for (size_t w = 1; w < shown.size(); ++w) {
        ASSERT_EQ(shown[w].size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(shown[w][i], fresh[i]) << "window " << w << ", picture " << i;
    }
}

// The list's, the apply buttons' and the toolbar's pictures likewise: a later window holds the
// very pictures a window drawing them afresh holds, under the same keys.
TEST(SpecWindowGrid, ALaterWindowHoldsThePicturesAWindowDrawsAfresh)
{
    const auto held = picturesOfThreeWindows([](frmSpec& f) {
        std::map<QString, QImage> out;
        const std::pair<const char*, const wid::ImageList*> lists[] = {{"occu", f.ilOccu},
                                                                       {"apply", f.ilApply},
                                                                       {"tbr0", f.ilTbrIco[0]},
                                                                       {"tbr1", f.ilTbrIco[1]}};
        for (const auto& [name, list] : lists)
            for (const QString& key : list->keys())
                out[QLatin1String(name) + QLatin1Char('/') + key] = list->picture(key).toImage();
        return out;
    });
    const std::map<QString, QImage>& fresh = held[0];
    EXPECT_GT(fresh.size(), 50u);
    for (size_t w = 1; w < held.size(); ++w) {
        ASSERT_EQ(held[w].size(), fresh.size());
        for (const auto& [key, image] : fresh) {
            ASSERT_TRUE(held[w].count(key)) << qPrintable(key);
            EXPECT_EQ(held[w].at(key), image) << "window " << w << ", " << qPrintable(key);
        }
    }
}

// The indicator boxes show their whole texts in the font the fitting gives them, the first
// window measuring each smaller size and the later ones taking the steps found: each text in
// each window has the font that measuring it anew gives.
TEST(SpecWindowGrid, TheIndicatorsHaveTheFontThatFitsTheirTextsInEveryWindow)
{
    auto measured = [](const QLineEdit* box) {
        QFont font = QApplication::font();
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        const int room = box->width() - 2 * frame - 6;
        while (QFontMetrics(font).horizontalAdvance(box->text()) > room && font.pointSizeF() > 5.0)
            font.setPointSizeF(font.pointSizeF() - 0.25);
        return font;
    };
    const QString texts[] = {u("Распознавание обозначений — ВКЛЮЧЕНО"), u("ВКЛ"),
                             u("Автосортировка записей — ОТКЛЮЧЕНО, и ещё длиннее, чем бокс"),
                             QString()};
    for (int window = 0; window < 2; ++window) {
        GridWorld w;
        frmSpec& f = *w.window;
        for (QLineEdit* box : {f.txtObozRecog, f.txtAutoSort}) {
            EXPECT_EQ(box->font(), measured(box)) << window;
            for (const QString& text : texts) {
                box->setText(text);
                EXPECT_EQ(box->font(), measured(box)) << window << " " << qPrintable(text);
                EXPECT_EQ(box->font().resolveMask(), measured(box).resolveMask());
            }
            // the long text needs a smaller font
            box->setText(texts[2]);
            EXPECT_LT(box->font().pointSizeF(), QApplication::font().pointSizeF());
        }
    }
}
