// Icon keys of the group codes and the drawn pictures of the window's image list.

#include "tt/TTIcons.h"
#include "platform/widgets/ImageList.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(TTIcons, ACodeTakesItsListedKeyOrItsNearestListedParents)
{
    struct Case {
        const char* code;
        const char* key;
    };
    const Case cases[] = {
        {"0", "tt"},
        {"12", ""},
        {"05.9", "gap"},
        {"04.2", "adj"},
        {"05.3", "gap_rela"},
        {"03.2.18", "sur_sur"},
        {"03.2.07", "sur_sur"},
        {"03.2.7", "sur_sur"},
        {"01.3.3", "mat_prop"},
        {"01.3.4", "mat_prop_hard"},
        {"06.4.1.5.2", "qua_conn_perm_cramp"},
        {"06.4.9.9", "qua_conn"},
        {"11", "ref"},
        // Compared exactly: blanks and a missing leading zero are other codes.
        {" 01", ""},
        {"1", ""},
        {"1.1", ""},
        {".01", ""},
        {"", ""},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed code tells which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(velto::IconByGroup(QString::fromLatin1(c.code)), QString::fromLatin1(c.key))
            << c.code;
}

TEST(TTIcons, TheImageListHoldsAPictureForEveryKeyTheWindowAsksFor)
{
    wid::ImageList list;
    velto::FillGroupImages(list);
    QStringList keys = velto::GroupIconKeys();
    // A set drops repeats, so equal sizes mean no key is listed twice; the count comparison at the
    // end relies on this.
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size());
    EXPECT_TRUE(keys.contains(QStringLiteral("sur_sur")));
    EXPECT_TRUE(keys.contains(QStringLiteral("mar_mark_stamp")));
    // These four keys are appended because the list must hold them beside the group keys.
    keys << QStringLiteral("ttcur") << QStringLiteral("stor") << QStringLiteral("empty")
         << QStringLiteral("exclam");
    for (const QString& k : keys) {
        // ASSERT ends the test here, so no picture is requested for an absent key.
        ASSERT_TRUE(list.has(k)) << k.toStdString();
        const QImage img = list.picture(k).toImage();
        EXPECT_EQ(img.size(), QSize(16, 16)) << k.toStdString();
        // Something is drawn.
        bool painted = false;
        // One pixel with nonzero alpha is enough, and both loops stop at it.
        for (int y = 0; y < 16 && !painted; ++y)
            for (int x = 0; x < 16 && !painted; ++x)
                painted = qAlpha(img.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << k.toStdString();
    }
    // Every key was found above, so equal counts rule out extra pictures.
    EXPECT_EQ(list.count(), keys.size());
    // A subgroup's picture differs from its main group's.
    EXPECT_NE(list.picture(QStringLiteral("mat")).toImage(),
              list.picture(QStringLiteral("mat_half")).toImage());
}
