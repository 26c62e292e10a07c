#include "core/SpecArrays.h"

#include <gtest/gtest.h>
#include <stdexcept>

using velto::DokuArray;
namespace Doku = velto::Doku;

namespace {

DokuArray specArraysCodes(std::initializer_list<const char*> codes)
{
    DokuArray a;
    int i = 0;
    for (const char* c : codes) {
        if (i > 0) a.insertAt(i);
        a.at(Doku::DocCode, i++) = QString::fromUtf8(c);
    }
    return a;
}

QStringList specArraysCodesOf(const DokuArray& a)
{
    QStringList out;
    for (int i = 0; i < a.count(); ++i)
        out << a.at(Doku::DocCode, i);
    return out;
}

} // namespace

TEST(SpecArrays, InsertAndRemoveKeepTheOtherEntriesInOrder)
{
    // Entries whose first field is empty are entries all the same: inserting does not reuse
    // them as append does.
    DokuArray a = specArraysCodes({"СБ", "ПЗ"});
    a.insertAt(1);
    a.at(Doku::DocCode, 1) = QStringLiteral("СБ-ЛУ");
    a.insertAt(a.count());
    a.at(Doku::DocCode, 3) = QStringLiteral("ТУ");
    EXPECT_EQ(specArraysCodesOf(a), (QStringList{"СБ", "СБ-ЛУ", "ПЗ", "ТУ"}));
    a.removeAt(0);
    a.removeAt(1);
    EXPECT_EQ(specArraysCodesOf(a), (QStringList{"СБ-ЛУ", "ТУ"}));
    for (int bad : {-1, 3})
        EXPECT_THROW(a.insertAt(bad), std::out_of_range) << bad;
    EXPECT_THROW(a.removeAt(2), std::out_of_range);
    a.removeAt(0);
    a.removeAt(0);
    EXPECT_EQ(a.count(), 1);
    EXPECT_TRUE(a.at(Doku::DocCode, 0).isEmpty());
}
