#include "core/Failure.h"
#include "core/Context.h"
#include "platform/runtime/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace velto;
using testing_support::ScriptedResponder;

TEST(Failure, BodyThatSucceedsGivesItsResultAndNoBox)
{
    ContextScope scope;
    ScriptedResponder r;
    EXPECT_EQ(CatchFailure(FailureReport(QStringLiteral("Op")), -1, [] { return 7; }), 7);
    EXPECT_TRUE(CatchFailure(FailureReport(QStringLiteral("Op")), [] {}));
    EXPECT_TRUE(r.messages().empty());
}

TEST(Failure, LayerErrorsGiveTheFallbackAndOneBox)
{
    ContextScope scope;
    ScriptedResponder r;
    const FailureReport report(QStringLiteral("ExtractFromField"), FailureBox::Warning);
    EXPECT_EQ(
        CatchFailure(report, -1, []() -> int { throw rt::Error(QStringLiteral("нет таблицы")); }),
        -1);
    EXPECT_FALSE(CatchFailure(report, [] { throw std::runtime_error("disk full"); }));
    ASSERT_EQ(r.messages().size(), 2u);
    EXPECT_EQ(r.messages()[0].text, QStringLiteral("ExtractFromField: нет таблицы"));
    EXPECT_EQ(r.messages()[1].text, QStringLiteral("ExtractFromField: disk full"));
}

// Anything that is not a std::exception is no layer's failure: it is not swallowed.
TEST(Failure, OtherThrowsGoOnToTheCaller)
{
    ContextScope scope;
    ScriptedResponder r;
    EXPECT_THROW(CatchFailure(FailureReport(QStringLiteral("Op")), 0, []() -> int { throw 5; }),
                 int);
    EXPECT_TRUE(r.messages().empty());
}

TEST(Failure, EachReportShowsItsBox)
{
    struct Case {
        FailureReport report;
        wid::Icon icon;
        QString title;
    };
    const Case cases[] = {
        {FailureReport(QStringLiteral("Op")), wid::Icon::Exclamation, QStringLiteral("Велто 3.07")},
        {FailureReport(QStringLiteral("Op"), FailureBox::Warning), wid::Icon::Exclamation,
         QStringLiteral("Велто")},
        {FailureReport(QStringLiteral("Op"), FailureBox::Plain), wid::Icon::None,
         QStringLiteral("Велто")},
        {FailureReport::titled(QStringLiteral("Op"), QStringLiteral("Gorvix.dll")),
         wid::Icon::Exclamation, QStringLiteral("Gorvix.dll")},
    };
    for (const Case& c : cases) {
        ContextScope scope;
        ScriptedResponder r;
        c.report.show(QStringLiteral("сбой"));
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.last().text, QStringLiteral("Op: сбой"));
        EXPECT_EQ(r.last().icon, c.icon) << c.title.toStdString();
        EXPECT_EQ(r.last().title, c.title);
        EXPECT_EQ(r.last().buttons, wid::Buttons::OK);
    }
}
