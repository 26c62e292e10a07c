/*
 * Runs a table of calls that must fail, each naming an unknown table or field, and checks the box,
 * the returned value and the connection. A recorder takes the place of the program's message
 * service and notes each box together with db.isConnected() at that moment. The loop clears the
 * notes, runs one call and compares what was noted.
 */
#include "DbFixture.h"
#include "core/Context.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Each kind of box a member reports its failures in: the text "<Member>: <description>", the
// member's fallback result, and the connection ended before the box is shown.
TEST(DesiDocDBFailures, EachMemberReportsInItsBoxAndGivesItsFallback)
{
    struct Case {
        const char* text;
        wid::Icon icon;
        const char* title;
        std::function<bool(clsDesiDocDB&)> fallsBack;
    };
    // The wording, icon and title belong to the member: RecordsCount appends table, field and
    // value without separators, which gives NOPEMATEx, and MaxCounterValue uses a longer title.
    const Case cases[] = {
        {"ExtractFromField: Неизвестная таблица \"NOPE\"", wid::Icon::Exclamation, "Велто",
         [](clsDesiDocDB& db) {
             return db.ExtractFromField(QStringLiteral("NOPE"), QStringLiteral("MATE"), {})
                 .isEmpty();
         }},
        {"RecordsCount: Неизвестная таблица \"NOPE\"NOPEMATEx", wid::Icon::Exclamation, "Велто",
         [](clsDesiDocDB& db) {
             return db.RecordsCount(QStringLiteral("NOPE"), QStringLiteral("MATE"),
                                    QStringLiteral("x")) == -1;
         }},
        {"AdminsFromDB: Неизвестное поле \"NO_SUCH_ADMIN\"", wid::Icon::None, "Велто",
         [](clsDesiDocDB& db) {
             return db.AdminsFromDB(QStringLiteral("NO_SUCH_ADMIN")).isEmpty();
         }},
        {"MaxCounterValue: Неизвестная таблица \"NOPE\"", wid::Icon::Exclamation, "Велто 3.07",
         [](clsDesiDocDB& db) {
             return DesiDocDBTestAccess::MaxCounterValue(db, QStringLiteral("NOPE"),
                                                         QStringLiteral("REG_ID")) == -1;
         }},
    };
    DbFixture f;
    clsDesiDocDB& db = f.db();
    // Records each box with whether the connection was still open when it was shown.
    std::vector<std::pair<wid::Message, bool>> shown;
    // The handler refers to shown and db, so the replacement is declared after them and is
    // destroyed before them.
    velto::Replacement<std::shared_ptr<wid::MessageService>> recorder(
        velto::ctx().messages, std::make_shared<wid::ResponderMessages>([&](const wid::Message& m) {
            shown.emplace_back(m, db.isConnected());
            return wid::mb::ResOK;
        }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        shown.clear();
        EXPECT_TRUE(c.fallsBack(db));
        // One failure must give exactly one box; stopping here also keeps front() below from being
        // called on an empty vector.
        ASSERT_EQ(shown.size(), 1u);
        const wid::Message& m = shown.front().first;
        EXPECT_EQ(m.text, QString::fromUtf8(c.text));
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.title, QString::fromUtf8(c.title));
        EXPECT_FALSE(shown.front().second) << "the connection ends before the box";
        EXPECT_FALSE(db.isConnected());
    }
}

} // namespace
