// Naming the labelled views of the active drawing in reading order, with their labels.

#include "CadWorld.h"

#include <gtest/gtest.h>

namespace {

// A labelled view of the sheet at its centre (cm), 4 × 3 cm.
std::shared_ptr<cadm::DrawingView> labelledView(cadm::Document& d, int sheet, const QString& name,
                                                double x, double y, bool shown = true)
{
    auto v = std::make_shared<cadm::DrawingView>();
    v->name = name;
    v->position = QPointF(x, y);
    v->width = 4;
    v->height = 3;
    v->label.visible = shown;
    d.sheets[size_t(sheet)]->drawingViews.push_back(v);
    return v;
}

QStringList viewNames(const cadm::Document& d, int sheet)
{
    QStringList out;
    for (const auto& v : d.sheets[size_t(sheet)]->drawingViews)
        out << v->name;
    return out;
}

struct RenameWorld : CadWorld {
    std::shared_ptr<cadm::Document> run(const cadm::Document& d, const char* showIf = "0",
                                        const char* language = "0")
    {
        auto copy = std::make_shared<cadm::Document>(d);
        start({save(*copy, QStringLiteral("Чертеж.idw"))});
        clsVelto v = velto();
        v.RenameDrawingViews(QString::fromLatin1(showIf), QString::fromLatin1(language));
        return velto::ctx().cadSession->Running()->ActiveDocument();
    }
};

} // namespace

TEST(ViewNames, ReadingOrderLettersAcrossSheetsAndTheReport)
{
    RenameWorld w;
    auto d = CadWorld::drawing(2);
    // Named Б and А in reading order: they end А and Б, no letter refused on the way.
    labelledView(*d, 0, QStringLiteral("Б"), 5, 20);
    labelledView(*d, 0, QStringLiteral("А"), 12, 20);
    // Two centres of one rounded X (20.4 and 19.6 round to 20): the upper first.
    labelledView(*d, 0, QStringLiteral("низ"), 20.4, 5);
    labelledView(*d, 0, QStringLiteral("верх"), 19.6, 15);
    labelledView(*d, 0, QStringLiteral("скрыт"), 1, 1, false);
    labelledView(*d, 0, QStringLiteral("у края"), 41, 10);   // centre just inside the edge
    labelledView(*d, 0, QStringLiteral("за краем"), 43, 10); // centre off the sheet: "??"
    labelledView(*d, 1, QStringLiteral("Л2"), 8, 8);
    const auto back = w.run(*d);
    EXPECT_EQ(viewNames(*back, 0), (QStringList{"А", "Б", "Г", "В", "скрыт", "Д", "??"}));
    EXPECT_EQ(viewNames(*back, 1), QStringList{"Е"});
    EXPECT_EQ(w.messages.texts(),
              QStringList{QStringLiteral("Присвоены имена 6 видам. Имя последнего вида — Е.")});
    EXPECT_EQ(w.messages.last().icon, wid::Icon::Information);
    EXPECT_TRUE(back->dirty);
}

TEST(ViewNames, NamesRunOnAcrossSheetsAndTheCountSaysViduOrVidam)
{
    RenameWorld w;
    auto d = CadWorld::drawing(2);
    for (int i = 0; i < 25; ++i)
        labelledView(*d, 0, QStringLiteral("v%1").arg(i), 1.5 + i * 1.5, 10);
    for (int i = 0; i < 3; ++i)
        labelledView(*d, 1, QStringLiteral("w%1").arg(i), 5 + i * 10, 10);
    const auto back = w.run(*d);
    EXPECT_EQ(viewNames(*back, 1), (QStringList{"Б1", "В1", "Г1"}));
    EXPECT_EQ(w.messages.texts(),
              QStringList{QStringLiteral("Присвоены имена 28 видам. Имя последнего вида — Г1.")});

    for (const auto& [count, ending] :
         std::vector<std::pair<int, QString>>{{21, QStringLiteral("виду")},
                                              {11, QStringLiteral("видам")},
                                              {1, QStringLiteral("виду")}}) {
        RenameWorld again;
        auto many = CadWorld::drawing(1);
        for (int i = 0; i < count; ++i)
            labelledView(*many, 0, QStringLiteral("v%1").arg(i), 1.5 + i * 1.5, 10);
        again.run(*many);
        EXPECT_TRUE(again.messages.last().text.contains(QString::number(count) + QLatin1Char(' ') +
                                                        ending + QLatin1Char('.')))
            << again.messages.last().text.toStdString();
    }
}

TEST(ViewNames, LabelsShowTheScaleAndTheParentsSheetWhereTheyDiffer)
{
    RenameWorld w;
    auto d = CadWorld::drawing(2);
    auto base = labelledView(*d, 0, QStringLiteral("Главный"), 10, 10);
    base->label.formattedText = QStringLiteral("<DrawingViewName/> (1)");
    auto detail = labelledView(*d, 0, QStringLiteral("Деталь"), 20, 10);
    detail->parentView = base->name;
    detail->scale = 2;
    auto section = labelledView(*d, 1, QStringLiteral("Разрез"), 10, 10);
    section->parentView = base->name;
    section->label.formattedText = QStringLiteral("<DrawingViewName/><Br/>Повернуто");
    const auto back = w.run(*d, "0");
    const auto& s0 = back->sheets[0]->drawingViews;
    const auto& s1 = back->sheets[1]->drawingViews;
    EXPECT_EQ(s0[0]->label.formattedText, QStringLiteral("<DrawingViewName/>"));
    EXPECT_EQ(s0[1]->label.formattedText,
              QStringLiteral("<DrawingViewName/> (<DrawingViewScale/>)"));
    EXPECT_EQ(s0[1]->LabelText(), QStringLiteral("Б (2:1)")) << "no blanks inside the brackets";
    EXPECT_EQ(s1[0]->label.formattedText, QStringLiteral("<DrawingViewName/> (1)<Br/>Повернуто"));
    EXPECT_EQ(s1[0]->parentView, s0[0]->name); // the parent's new name followed
    EXPECT_EQ(s1[0]->LabelText(), QStringLiteral("В (1)\r\nПовернуто"));
}

// A name's letter is the code in front of its execution tags: the new letter takes its place
// and the tags stay, the projections follow the whole new name, and a view off its sheet keeps
// its tags behind "??".
TEST(ViewNames, ANewLetterKeepsTheExecutionTagsBehindIt)
{
    RenameWorld w;
    auto d = CadWorld::drawing(1);
    auto base = labelledView(*d, 0, QStringLiteral("Б[Исп.=00][Лит.=О1]"), 30, 10);
    labelledView(*d, 0, QStringLiteral("ВИД2"), 10, 10)->parentView = base->name;
    labelledView(*d, 0, QStringLiteral("[Исп.=01]"), 20, 10);
    labelledView(*d, 0, QStringLiteral("Д[Исп.=02][Лит.=А]"), 50, 10); // centre off the sheet
    const auto back = w.run(*d);
    EXPECT_EQ(viewNames(*back, 0),
              (QStringList{"В[Исп.=00][Лит.=О1]", "А", "Б[Исп.=01]", "??[Исп.=02][Лит.=А]"}));
    EXPECT_EQ(back->sheets[0]->drawingViews[1]->parentView, QStringLiteral("В[Исп.=00][Лит.=О1]"));
}

// The label of a view whose name carries execution tags showed them on the sheet
// («А[Исп.=00][Лит.=О1] ( 1:2 )»): it shows the letter and the scale, the tags stay in the
// name, and a second run gives the letter the reading order gives then.
TEST(ViewNames, ALabelShowsTheLetterAndScaleNotTheExecutionTags)
{
    RenameWorld w;
    auto d = CadWorld::drawing(1);
    auto main = labelledView(*d, 0, QStringLiteral("Главный"), 5, 10);
    auto tagged = labelledView(*d, 0, QStringLiteral("Б[Исп.=00][Лит.=О1]"), 20, 10);
    tagged->scale = 0.5;
    auto back = w.run(*d);
    auto view = back->sheets[0]->drawingViews[1];
    EXPECT_EQ(view->name, QStringLiteral("Б[Исп.=00][Лит.=О1]"));
    EXPECT_EQ(view->LabelText(), QStringLiteral("Б (1:2)"));
    // Moved to the left of the main view, it reads first: the label follows its new letter.
    view->position = QPointF(2, 10);
    back->sheets[0]->drawingViews[0]->position = QPointF(30, 10);
    back = w.run(*back);
    view = back->sheets[0]->drawingViews[1];
    EXPECT_EQ(view->name, QStringLiteral("А[Исп.=00][Лит.=О1]"));
    EXPECT_EQ(view->LabelText(), QStringLiteral("А (1:2)"));
    EXPECT_EQ(back->sheets[0]->drawingViews[0]->LabelText(), QStringLiteral("Б"));
}

TEST(ViewNames, NothingToNameAWrongLanguageAndTheExhaustedTable)
{
    {
        RenameWorld w;
        auto d = CadWorld::drawing(1);
        labelledView(*d, 0, QStringLiteral("скрыт"), 10, 10, false);
        const auto back = w.run(*d);
        EXPECT_EQ(w.messages.texts(),
                  QStringList{QStringLiteral("Видов для переименования не найдено")});
        EXPECT_EQ(viewNames(*back, 0), QStringList{"скрыт"});
    }
    {
        RenameWorld w;
        auto d = CadWorld::drawing(1);
        labelledView(*d, 0, QStringLiteral("v"), 10, 10);
        const auto back = w.run(*d, "0", "2");
        ASSERT_EQ(w.messages.texts().size(), 1);
        EXPECT_TRUE(w.messages.texts()[0].startsWith(QStringLiteral("RenameDrawingViews: ")));
        EXPECT_EQ(viewNames(*back, 0), QStringList{"v"});
    }
    {
        RenameWorld w;
        auto d = CadWorld::drawing(1);
        d->sheets[0]->width = 500;
        for (int i = 0; i < 241; ++i)
            labelledView(*d, 0, QStringLiteral("v%1").arg(i), 1 + i * 2, 10);
        const auto back = w.run(*d, "0", "1");
        EXPECT_EQ(
            w.messages.texts(),
            QStringList{QStringLiteral("Достигнуто наибольшее число переименованных видов: 240")});
        const QStringList names = viewNames(*back, 0);
        EXPECT_EQ(names[0], QStringLiteral("A"));
        EXPECT_EQ(names[239], QStringLiteral("Z9"));
        EXPECT_EQ(names[240], QStringLiteral("v240")); // not touched
    }
}
