#include "ui/title/TitleLayout.h"

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextBox.h"
#include "platform/widgets/TriStateCheck.h"
#include "ui/title/TitleFields.h"
#include "ui/title/frmTitle1.h"

#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

using namespace velto;

namespace {

const wid::ControlRow* titleRow(const QString& name, int index = -1)
{
    for (const wid::ControlRow& r : TitleWindowLayout())
        if (r.name == name && r.index == index) return &r;
    return nullptr;
}

} // namespace

TEST(TitleLayout, EveryFieldHasItsTextBoxAndMarkInTheTitleFrame)
{
    const TitleRects design = TitleDesignRects();
    for (const TitleFieldRow& f : TitleFieldRows()) {
        const wid::ControlRow* box = titleRow(f.textBox());
        ASSERT_NE(box, nullptr) << f.index;
        EXPECT_EQ(box->parent, QStringLiteral("fraTitle1")) << f.index;
        EXPECT_TRUE(box->kind == wid::ControlKind::Edit ||
                    box->kind == wid::ControlKind::MultiLineText)
            << f.index;
        const wid::ControlRow* mark = titleRow(QStringLiteral("picToParam"), f.index);
        ASSERT_NE(mark, nullptr) << f.index;
        EXPECT_EQ(mark->toolTip, QStringLiteral("Значение будет вставленов параметр модели"));
        const CellTwips field = design.at(f.textBox());
        const CellTwips m = design.at(QStringLiteral("picToParam(%1)").arg(f.index));
        EXPECT_TRUE(m.left >= field.left && m.right() <= field.right() && m.top >= field.top &&
                    m.bottom() <= field.bottom())
            << "the mark of field " << f.index << " lies on its text box";
    }
    EXPECT_NE(titleRow(QStringLiteral("cmdToObozNaim"), 0), nullptr);
    EXPECT_NE(titleRow(QStringLiteral("cmdToObozNaim"), 1), nullptr);
    QSet<QString> names;
    for (const wid::ControlRow& r : TitleWindowLayout())
        names.insert(r.name + QString::number(r.index));
    EXPECT_EQ(names.size(), int(TitleWindowLayout().size())) << "no control named twice";
}

TEST(TitleLayout, DesignPositionsCaptionsAndToolTips)
{
    struct Case {
        const char* name;
        const char* parent;
        CellTwips rect;
        const char* caption;
        const char* tip;
    } cases[] = {
        {"cmdMates", "", {6480, 636, 375, 330}, "", ""},
        {"fraTitle1", "", {60, 660, 10635, 5475}, "", ""},
        {"fraCmd", "", {0, 6120, 10815, 975}, "", ""},
        {"cmdExit", "fraCmd", {9000, 300, 1515, 435}, "Ввод и Выход", ""},
        {"chkTitPage", "fraCmd", {5880, 360, 1845, 300}, "  Титульный лист", ""},
        {"chkSaveFile", "fraCmd", {8400, 780, 1155, 195}, "Сохранить", ""},
        {"chkProj",
         "fraTitle1",
         {3240, 455, 195, 195},
         "",
         "Добавлять в графу \"Перв. примен.\" индекс (код, шифр) проекта"},
        {"chkAppd", "fraTitle1", {3250, 3585, 195, 195}, "", "Обновлять дату до текущей"},
        {"txtIzml",
         "fraTitle1",
         {540, 1305, 600, 315},
         "",
         "Действие над документом  при изменении"},
        {"lblDate2", "fraTitle1", {2520, 990, 795, 330}, "", ""},
        {"lblJob6", "fraTitle1", {120, 3510, 1020, 315}, " Утв.", ""},
        {"txtAddb", "fraTitle1", {120, 2880, 1020, 325}, "", ""},
        {"txtOboz", "fraTitle1", {3360, 585, 7110, 480}, "", "Обозначение документа"},
        {"txtNaim",
         "fraTitle1",
         {3315, 1305, 4200, 1575},
         "\r\nОЖИДАЕМ...\r\n",
         "Наименование изделия"},
        {"lblListov", "fraTitle1", {8715, 2565, 1800, 315}, "  Листов", ""},
        {"txtPags",
         "fraTitle1",
         {9585, 2610, 750, 240},
         "",
         "Общее количество листов документа (графу заполняют только на первом листе)"},
        {"imgLogo", "fraTitle1", {7620, 3000, 2955, 915}, "", "Логотип организации-разработчика"},
        {"lblInvz", "fraTitle1", {3000, 4020, 1455, 315}, "Вз. инв. №", ""},
        {"txtSpra",
         "fraTitle1",
         {7500, 4335, 3015, 315},
         "",
         "Обозначение документа, в замен или на основании которого выпущен данный документ"},
        {"txtIcus",
         "fraTitle1",
         {3315, 5025, 7200, 315},
         "",
         "Индекс заказчика в соответствии с нормативно-технической документацией"},
        {"txtDat9", "fraTitle1", {9585, 6885, 800, 315}, "", ""},
        {"lblIzmk", "fraTitle1", {6585, 6690, 600, 315}, "Кол.уч", ""},
        {"cboVarsCount", "fraTitle1", {8520, 960, 735, 315}, "", "Количество исполнений"},
        {"chkLU", "fraTitle1", {120, 0, 585, 300}, "ЛУ", "Утвержден листом утверждения"},
    };
    for (const Case& c : cases) {
        const wid::ControlRow* r = titleRow(QString::fromLatin1(c.name));
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->parent, QString::fromLatin1(c.parent)) << c.name;
        EXPECT_EQ((CellTwips{r->left, r->top, r->width, r->height}), c.rect) << c.name;
        EXPECT_EQ(r->caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(r->toolTip, QString::fromUtf8(c.tip)) << c.name;
    }
}

TEST(TitleLayout, CellsCarryTheirFontsBordersTagsAndColours)
{
    struct Case {
        const char* name;
        double pt;
        bool border;
        const char* tag;
        bool windowColors;
    } cases[] = {
        {"txtOboz", 18, false, "OBOZ", false},    {"txtNaim", 13.5, true, "NAIM", false},
        {"txtMate", 9.75, true, "MATE", false},   {"txtLite", 9.75, false, "LITE", false},
        {"txtMass", 9.75, false, "NODEF", false}, {"txtFirm", 9.75, true, "FIRM", false},
        {"txtTdoc", 0, false, "", false},         {"lblOboz", 0, true, "", false},
        {"lblLiteBG", 0, true, "", false},        {"lblMassBG", 0, true, "NODEF", false},
        {"txtPage", 0, false, "NODEF", false},    {"txtAddb", 0, true, "ADDB", false},
        {"txtJob8", 0, true, "JOB8", false},      {"txtFam9", 0, true, "FAM9", false},
        {"txtDat7", 0, true, "NODEF", false},     {"txtProj", 0, true, "PROJ", false},
        {"txtIzmd", 0, true, "NODEF", false},     {"lblAdju", 0, true, "LBL", true},
        {"lblIzmk2", 0, true, "LBL", true},       {"lblJob1", 0, true, "NODEF", false},
    };
    for (const Case& c : cases) {
        const TitleCellDress d = TitleCellDressOf(QString::fromLatin1(c.name));
        EXPECT_EQ(d.fontPt, c.pt) << c.name;
        EXPECT_EQ(d.border, c.border) << c.name;
        EXPECT_EQ(d.tag, QString::fromLatin1(c.tag)) << c.name;
        EXPECT_EQ(d.windowColors, c.windowColors) << c.name;
    }
    EXPECT_EQ(TitleCellDressOf(QStringLiteral("lblPerv")).fore, 0x808080u) << "grey captions";
    EXPECT_EQ(TitleCellDressOf(QStringLiteral("txtPags")).fore, 0x808080u);
    EXPECT_TRUE(TitleCellDressOf(QStringLiteral("lblScal")).centred);
    EXPECT_TRUE(TitleCellDressOf(QStringLiteral("lblNdoc")).centred);
    EXPECT_FALSE(TitleCellDressOf(QStringLiteral("lblJob2")).centred);
}

TEST(TitleLayout, SpecificationLayoutMovesCellsFromTheDesign)
{
    const std::vector<TitleCellMove> moves = SpecificationLayout(TitleDesignRects());
    std::map<QString, TitleCellMove> byName;
    for (const TitleCellMove& m : moves)
        byName[m.name] = m;
    struct Case {
        const char* name;
        CellTwips rect;
        bool front;
        bool border;
    } cases[] = {
        {"chkLU", {120, 705, 585, 300}, false, false},
        {"txtObozLU", {780, 705, 2535, 285}, false, false},
        {"lblProj", {120, 1020, 1020, 330}, false, false},
        {"chkProj", {3240, 1085, 195, 195}, false, false},
        {"txtPerv", {1140, 1335, 2175, 325}, false, false},
        {"lblOboz", {3315, 1325, 7200, 945}, false, false},
        {"txtOboz", {3360, 1550, 7110, 480}, false, false},
        {"txtIzmd", {2520, 1635, 800, 315}, false, false},
        {"chkIzmd", {3250, 1715, 195, 195}, false, false},
        {"lblDate", {2520, 1950, 795, 315}, false, false},
        {"txtDesd", {2520, 2265, 800, 325}, false, false},
        {"chkDesd", {3250, 2345, 195, 195}, false, false},
        {"lblJob2", {120, 2580, 1020, 330}, false, false},
        {"chkChed", {3250, 2660, 195, 195}, false, false},
        {"txtNaim", {3315, 2265, 4200, 1565}, false, false},
        {"txtTdoc", {3350, 3450, 4140, 360}, false, false},
        {"lblLite", {7515, 2265, 900, 315}, true, false},
        {"txtLite", {7515, 2580, 900, 315}, false, true},
        {"lblList", {8415, 2265, 960, 315}, true, false},
        {"txtPage", {8415, 2580, 960, 315}, false, true},
        {"lblListov", {9375, 2265, 1140, 315}, true, false},
        {"txtPags", {9375, 2580, 1140, 315}, false, true},
        {"txtFirm", {7515, 2895, 3000, 935}, false, false},
    };
    for (const Case& c : cases) {
        const auto it = byName.find(QString::fromLatin1(c.name));
        ASSERT_NE(it, byName.end()) << c.name;
        EXPECT_EQ(it->second.rect, c.rect) << c.name;
        EXPECT_EQ(it->second.toFront, c.front) << c.name;
        EXPECT_EQ(it->second.singleBorder, c.border) << c.name;
    }
    EXPECT_TRUE(byName.at(QStringLiteral("lblListov")).centred);
    for (const char* kept : {"lblJob5", "txtAppr", "txtAddf", "txtInpo", "txtIcus", "imgLogo"})
        EXPECT_EQ(byName.count(QString::fromLatin1(kept)), 0u) << kept << " keeps its place";

    TitleRects missing = TitleDesignRects();
    missing.erase(QStringLiteral("lblJob2"));
    EXPECT_THROW(SpecificationLayout(missing), rt::Error);
}

TEST(TitleLayout, MarksShowForMirroredFieldsAndNeverOverTheSpecification)
{
    EXPECT_TRUE(ParamMarkVisible(false, QStringLiteral("Обозначение")));
    EXPECT_FALSE(ParamMarkVisible(false, QString()));
    EXPECT_FALSE(ParamMarkVisible(true, QStringLiteral("Обозначение")));

    ctx().settings->CustomProperties[0][Settings::ModelParamName] = QStringLiteral("Проект");
    ctx().settings->CustomProperties[37][Settings::ModelParamName] = QStringLiteral("Решение");
    frmTitle1 w;
    w.ShowParamMarks(false);
    for (int i = 0; i < TitleFieldCount; ++i)
        EXPECT_EQ(w.controls().as<QWidget>(QStringLiteral("picToParam"), i)->isVisibleTo(&w),
                  i == 0 || i == 37)
            << i;
    w.ShowParamMarks(true);
    EXPECT_FALSE(w.controls().as<QWidget>(QStringLiteral("picToParam"), 0)->isVisibleTo(&w));
}

TEST(TitleWindow, TheControlsAreNamedAndDressed)
{
    frmTitle1 w;
    EXPECT_NE(w.findChild<QWidget*>(QStringLiteral("tbSp")), nullptr);
    EXPECT_NE(w.findChild<QWidget*>(QStringLiteral("sbTitle1")), nullptr);
    EXPECT_NE(w.findChild<wid::TextBox*>(QStringLiteral("txtOboz")), nullptr);
    EXPECT_NE(w.findChild<QPushButton*>(QStringLiteral("cmdToObozNaim(1)")), nullptr);
    EXPECT_EQ(w.textBox(QStringLiteral("txtOboz"))->font().pointSizeF(), 18.0);
    // The editor shows the text: the size must reach it under the frame's style sheet.
    EXPECT_EQ(w.textBox(QStringLiteral("txtOboz"))->editor()->font().pointSizeF(), 18.0);
    EXPECT_FALSE(w.textBox(QStringLiteral("txtOboz"))->border());
    EXPECT_TRUE(w.textBox(QStringLiteral("txtNaim"))->multiLine());
    EXPECT_EQ(w.textBox(QStringLiteral("txtNaim"))->tag(), QStringLiteral("NAIM"));
    EXPECT_EQ(w.label(QStringLiteral("lblAdju"))->tag(), QStringLiteral("LBL"));
    EXPECT_EQ(w.check(QStringLiteral("chkDesd"))->Value(), 0);
    EXPECT_THROW(w.textBox(QStringLiteral("lblOboz")), rt::Error);
    EXPECT_EQ(w.cellRect(QStringLiteral("txtNdoc")), (CellTwips{1140, 1305, 1380, 315}));
    // Hidden until their moment: nothing of them shows in a freshly made window.
    for (const char* hidden :
         {"cboFloat", "scrNumb", "chkSpB", "cboVarsCount", "icMates", "cmdMates", "cmdTitPage",
          "chkTitPage", "txtObozLU", "cmdToObozNaim(0)", "picToParam(25)"})
        EXPECT_FALSE(w.controls().widget(QString::fromLatin1(hidden))->isVisibleTo(&w)) << hidden;
    EXPECT_FALSE(w.controls().widget(QStringLiteral("chkSpB"))->isEnabled());
    EXPECT_TRUE(w.controls().widget(QStringLiteral("txtOboz"))->isVisibleTo(&w));
}

TEST(TitleWindow, SpecificationLayoutAppliedTwiceGivesTheSamePositions)
{
    frmTitle1 w;
    w.ApplyTitleLayout(true);
    const auto rectOf = [&](const char* n) { return w.cellRect(QString::fromLatin1(n)); };
    for (const char* caption : {"lblLite", "lblList", "lblListov"})
        EXPECT_EQ(rectOf(caption).top, 2265) << caption;
    EXPECT_EQ(rectOf("lblList").left, rectOf("lblLite").right());
    EXPECT_EQ(rectOf("lblListov").left, rectOf("lblList").right());
    // The widget stands where its twips say (15 twips a pixel).
    EXPECT_EQ(w.controls().widget(QStringLiteral("lblListov"))->geometry(),
              QRect(625, 151, 76, 21));
    for (const char* value : {"txtLite", "txtPage", "txtPags"}) {
        EXPECT_EQ(rectOf(value).top, 2580) << value;
        EXPECT_TRUE(w.textBox(QString::fromLatin1(value))->border()) << value;
    }
    for (const char* hidden : {"txtMass", "txtScal", "txtMate", "lblMassBG", "lblJob3"})
        EXPECT_FALSE(w.controls().widget(QString::fromLatin1(hidden))->isVisibleTo(&w)) << hidden;

    std::map<QString, CellTwips> once;
    for (const auto& [name, r] : w.designRects())
        once[name] = w.cellRect(name);
    w.ApplyTitleLayout(true);
    for (const auto& [name, r] : w.designRects())
        EXPECT_EQ(w.cellRect(name), once[name]) << name.toStdString();

    // Back over a drawing: every cell at its design rectangle and shown, borders as designed.
    w.ApplyTitleLayout(false);
    for (const auto& [name, r] : w.designRects())
        EXPECT_EQ(w.cellRect(name), r) << name.toStdString();
    EXPECT_TRUE(w.controls().widget(QStringLiteral("txtMass"))->isVisibleTo(&w));
    EXPECT_FALSE(w.textBox(QStringLiteral("txtPage"))->border());
}
