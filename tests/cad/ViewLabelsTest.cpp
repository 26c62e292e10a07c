// The label texts of drawing views as the view renaming rewrites them.

#include "cad/ViewLabels.h"

#include <gtest/gtest.h>

using velto::TextWithoutSheetNumber;
using velto::ViewLabelAndViewScale;
using velto::ViewLabelWithSheetNumber;

namespace {

const QString N = QStringLiteral("<DrawingViewName/>");
const QString S = QStringLiteral("<DrawingViewScale/>");
const QString B = QStringLiteral("<Br/>");
const QString Shown = QStringLiteral("(<DrawingViewScale/>)");

} // namespace

TEST(ViewLabels, TheScaleIsShownWhereItDiffersAndRemovedWithItsBrackets)
{
    struct {
        QString label;
        const char* showIf;
        double base, parent, scale;
        QString after;
    } cases[] = {
        // Against the drawing's main scale ("0").
        {N, "0", 1, 0, 0.5, N + QLatin1Char(' ') + Shown},
        {N, "0", 1, 0, 1, N},
        {N + QLatin1Char(' ') + Shown, "0", 1, 0, 1, N + QLatin1Char(' ')},
        {N + QStringLiteral(" (") + S + QStringLiteral(")"), "0", 1, 0, 1, N + QLatin1Char(' ')},
        {N + QLatin1Char(' ') + Shown, "0", 1, 0, 2, N + QLatin1Char(' ') + Shown},
        // A scale written with blanks inside its brackets («В ( 1:1 )») loses them.
        {N + QStringLiteral(" ( ") + S + QStringLiteral(" )"), "0", 1, 0, 2,
         N + QLatin1Char(' ') + Shown},
        {N + QStringLiteral(" (  ") + S + QStringLiteral(")") + B + QStringLiteral("( x )"), "0", 1,
         0, 2, N + QLatin1Char(' ') + Shown + B + QStringLiteral("( x )")},
        // Against the parent view's scale ("1"): a detail of its parent's scale loses it.
        {N + QLatin1Char(' ') + Shown + B + QStringLiteral("Повернуто"), "1", 1, 2, 2,
         N + QLatin1Char(' ') + B + QStringLiteral("Повернуто")},
        {N + QStringLiteral(" x"), "1", 1, 2, 4,
         N + QLatin1Char(' ') + Shown + QStringLiteral(" x")},
        // No name tag: the scale text in front, with no blank between.
        {QStringLiteral("Вид А"), "0", 1, 0, 2, Shown + QStringLiteral("Вид А")},
        // Another setting compares with 0.
        {N, "2", 1, 1, 1, N + QLatin1Char(' ') + Shown},
        // A label that begins with a line break, or is empty, stays.
        {B + N, "0", 1, 0, 2, B + N},
        {QStringLiteral("   "), "0", 1, 0, 2, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewLabelAndViewScale(c.label, QString::fromLatin1(c.showIf), c.base, c.parent,
                                        c.scale),
                  c.after)
            << c.label.toStdString() << " / " << c.showIf;
}

TEST(ViewLabels, TheParentsSheetNumberFollowsTheFirstLineAndIsReplacedOrRemoved)
{
    EXPECT_EQ(ViewLabelWithSheetNumber(N + B + QStringLiteral("М 1:2"), 1),
              N + QStringLiteral(" (1)") + B + QStringLiteral("М 1:2"));
    EXPECT_EQ(ViewLabelWithSheetNumber(N + QStringLiteral(" (1)"), 3), N + QStringLiteral(" (3)"));
    EXPECT_EQ(ViewLabelWithSheetNumber(B + N, 2), B + N);
    EXPECT_EQ(ViewLabelWithSheetNumber(QString(), 2), QString());

    struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"А (1)", "А"},       {"А ( 12 )", "А"},
        {"А (1234)", "А"},    {"А (12345)", "А (12345)"},
        {"А (01)", "А (01)"}, {"(7)", ""},
        {"А (x)", "А (x)"},   {"А (2) Б", "А (2) Б"},
        {"  А  ", "А"},       {"А (1)<Br/>Б", "А (1)<Br/>Б"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextWithoutSheetNumber(QString::fromUtf8(c.before)), QString::fromUtf8(c.after))
            << c.before;
}

// A label showed its view's execution tags («А[Исп.=00][Лит.=О1] (1:2)»): it shows the code in
// their place, and a later renaming finds its name tag again.
TEST(ViewLabels, ALabelShowsTheNamesCodeNotItsExecutionTags)
{
    using velto::ViewLabelShowingCode;
    using velto::ViewLabelWithNameTag;
    using velto::ViewNameCode;
    const QString tagged = QStringLiteral("А[Исп.=00][Лит.=О1]");
    EXPECT_EQ(ViewNameCode(tagged), QStringLiteral("А"));
    EXPECT_EQ(ViewNameCode(QStringLiteral("Б1 [Исп.=01]")), QStringLiteral("Б1"));
    EXPECT_EQ(ViewNameCode(QStringLiteral("ВИД2")), QStringLiteral("ВИД2"));
    const struct {
        QString label;
        QString name;
        QString shown;
    } cases[] = {
        {N + QLatin1Char(' ') + Shown, tagged, QStringLiteral("А ") + Shown},
        {N + B + QStringLiteral("Повернуто"), tagged,
         QStringLiteral("А") + B + QStringLiteral("Повернуто")},
        // A name without tags shows itself through the tag.
        {N + QLatin1Char(' ') + Shown, QStringLiteral("ВИД2"), N + QLatin1Char(' ') + Shown},
        {QStringLiteral("Вид Б"), tagged, QStringLiteral("Вид Б")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewLabelShowingCode(c.label, c.name), c.shown) << c.label.toStdString();

    const struct {
        QString label;
        const char* code;
        QString back;
    } again[] = {
        {QStringLiteral("А ") + Shown, "А", N + QLatin1Char(' ') + Shown},
        {QStringLiteral("А") + Shown, "А", N + Shown},
        {QStringLiteral("  А") + B + QStringLiteral("x"), "А",
         QStringLiteral("  ") + N + B + QStringLiteral("x")},
        {QStringLiteral("А1 (3)"), "А1", N + QStringLiteral(" (3)")},
        // Another first word, a longer letter, or a label that holds the tag: left alone.
        {QStringLiteral("Вид А"), "А", QStringLiteral("Вид А")},
        {QStringLiteral("А1"), "А", QStringLiteral("А1")},
        {N + QStringLiteral(" А"), "А", N + QStringLiteral(" А")},
        {QStringLiteral("А"), "", QStringLiteral("А")},
    };
    for (const auto& c : again)
        EXPECT_EQ(ViewLabelWithNameTag(c.label, QString::fromUtf8(c.code)), c.back)
            << c.label.toStdString();
}
