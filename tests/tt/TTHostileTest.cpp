// Hostile catalogue points in the requirements window: a point of a megabyte read from the
// catalogue, added to the composed list and clicked there, within a few seconds (in a child
// process held to a time limit).

#include "TTTestWorld.h"
#include "core/Context.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TextBox.h"
#include "support/TimeLimit.h"

#include <gtest/gtest.h>

namespace {

// The window on a database whose one group holds a short point and one of `length` letters.
struct TTHugePointWorld : TTWorld {
    std::shared_ptr<clsDesiDocDB> db;

    explicit TTHugePointWorld(int length)
    {
        const QString file = dir.filePath(QStringLiteral("BAZA.db"));
        dbc::createDatabase(file, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
        dbc::Connection c(file);
        c.execute(QStringLiteral("INSERT INTO TTS (TT_ID, GRP_NUMB, GRP_NAME) VALUES "
                                 "(30, '01', 'Материал')"));
        c.execute(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES "
                                 "(40, 'Короткий', '01'), (41, ?, '01')"),
                  {QString(QStringLiteral("Ж ")).repeated(length / 2)});
        db = std::make_shared<clsDesiDocDB>(file);
        db->ThisAppPath(QString());
        velto::ctx().DesiDocDB = db;
    }
    ~TTHugePointWorld()
    {
        if (window && window->isLoaded()) window->Unload();
        velto::ctx().DesiDocDB.reset();
    }
    wid::ListView* list(const char* name) const { return control<wid::ListView>(name); }
};

} // namespace

// A point of 1 MB is left out of the catalogue with a message naming it (clicked in the composed
// list it took over a minute); a point of the longest length taken is listed, added to the
// composed list and clicked there within 5 s.
TEST(TTHostile, AMegabytePointIsRefusedAndTheLongestTakenIsClickedInTime)
{
    for (const int length : {1000000, int(velto::ttlist::kPointLimit)}) {
        TTHugePointWorld w(length);
        const bool refused = length > velto::ttlist::kPointLimit;
        const auto run = testing_support::RunWithin(5, 0, [&] {
            w.open();
            wid::ListView* points = w.list("lvPoints");
            wid::ListView* texts = w.list("lvTextTT");
            for (int i = 1; i <= points->itemCount(); ++i) {
                points->clickItem(points->item(i));
                Q_EMIT points->itemDoubleClicked(points->item(i), 0);
            }
            for (int i = 1; i <= texts->itemCount(); ++i)
                texts->clickItem(texts->item(i));
            const QStringList said = w.messages.texts();
            return texts->itemCount() == (refused ? 1 : 2) &&
                   said == (refused ? QStringList{velto::ttlist::OverlongPointsText({"41"})}
                                    : QStringList{});
        });
        EXPECT_TRUE(run.ok()) << length << ": " << run.why.toStdString();
    }
    EXPECT_EQ(velto::ttlist::OverlongPointsText({QStringLiteral("41"), QStringLiteral("7")}),
              QStringLiteral("Пункты ТТ длиннее 65536 знаков не показаны (TT_ID: 41, 7)."));
}
