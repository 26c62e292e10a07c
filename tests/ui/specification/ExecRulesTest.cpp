// The execute dialog's decisions without widgets: the enabling rules of its boxes, the output
// options, the first-sheet controls, the form pictures and the reading of the stored options.

#include "ui/specification/ExecRules.h"

#include "core/Context.h"
#include "core/ExecOptions.h"
#include "platform/system/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ex = velto::exec;

TEST(ExecRules, TheOutputBoxRulesTheOptionsPlacementAndFirstSheet)
{
    // CommonRules takes a whole state and returns a whole view, so each step changes a few fields
    // of the same state and asks again; fields set earlier stay in force.
    ex::ExecState s;
    s.formLetter = QStringLiteral("А");
    // An option left over from before must not survive while box 0 is off: the view answers -1.
    s.option = 1;
    // Unchecked: no option, nothing of the output enabled.
    ex::ExecView v = ex::CommonRules(s);
    EXPECT_EQ(v.option, -1);
    EXPECT_FALSE(v.optionsEnabled);
    EXPECT_FALSE(v.firstPageEnabled);
    EXPECT_FALSE(v.boxEnabled[1]);
    EXPECT_FALSE(v.boxEnabled[18]);
    // For form А, picture 2 stands for the output being off and picture 0 for it being on; form Б
    // with the output on uses picture 1.
    EXPECT_EQ(v.pictureVisible, (std::array<bool, 4>{false, false, true, false}));
    // Checked without a laid-out option: editing is chosen, the first sheet stays off.
    s.box[0] = true;
    s.option = -1;
    v = ex::CommonRules(s);
    EXPECT_EQ(v.option, 0);
    EXPECT_TRUE(v.optionsEnabled);
    EXPECT_FALSE(v.firstPageEnabled);
    EXPECT_TRUE(v.boxEnabled[1]);
    EXPECT_EQ(v.pictureVisible, (std::array<bool, 4>{true, false, false, false}));
    s.option = 2;
    v = ex::CommonRules(s);
    EXPECT_EQ(v.option, 2);
    EXPECT_TRUE(v.firstPageEnabled);
    // A title page or the site profile.
    s.titYes = QStringLiteral("Да");
    // The title page turns the first sheet off and the site profile both placement boxes. The
    // output and option 2 are still on, so neither of them explains the change.
    s.siteProfile = true;
    v = ex::CommonRules(s);
    EXPECT_FALSE(v.firstPageEnabled);
    EXPECT_FALSE(v.boxEnabled[1]);
    EXPECT_FALSE(v.boxEnabled[18]);
    // Form Б and a letter of neither form.
    s.formLetter = QStringLiteral("Б");
    EXPECT_EQ(ex::CommonRules(s).pictureVisible, (std::array<bool, 4>{false, true, false, false}));
    s.formLetter = QStringLiteral("?");
    // For an unknown letter the view picks no picture and says so in picturesSet, which has to be
    // checked before pictureVisible is used.
    EXPECT_FALSE(ex::CommonRules(s).picturesSet);
}

TEST(ExecRules, DependentBoxes)
{
    ex::ExecState s;
    ex::ExecView v = ex::CommonRules(s);
    // Boxes 1 and 18 are in neither list, because they depend on the output box and are tested
    // above.
    for (int i : {13, 16, 17, 3, 4, 10, 9, 14, 15, 12})
        EXPECT_FALSE(v.boxEnabled[size_t(i)]) << i;
    for (int i : {0, 2, 5, 6, 7, 8, 11, 19})
        EXPECT_TRUE(v.boxEnabled[size_t(i)]) << i;
    s.box[2] = true;
    s.box[7] = true;
    s.box[11] = true;
    v = ex::CommonRules(s);
    for (int i : {13, 16, 17, 3, 10, 14, 15, 12})
        EXPECT_TRUE(v.boxEnabled[size_t(i)]) << i;
    // Boxes 3 and 10 are enabled by now but not checked, and a box of the second level opens only
    // when the one before it is checked.
    EXPECT_FALSE(v.boxEnabled[4]) << "needs box 3 too";
    EXPECT_FALSE(v.boxEnabled[9]) << "needs box 10 too";
    s.box[3] = true;
    s.box[10] = true;
    v = ex::CommonRules(s);
    EXPECT_TRUE(v.boxEnabled[4]);
    EXPECT_TRUE(v.boxEnabled[9]);
}

TEST(ExecRules, OutputKindsAndLetters)
{
    EXPECT_EQ(ex::OptionOf(QStringLiteral("Print")), 2);
    EXPECT_EQ(ex::OptionOf(QStringLiteral("View")), 1);
    EXPECT_EQ(ex::OptionOf(QStringLiteral("Edit")), 0);
    EXPECT_EQ(ex::OptionOf(QStringLiteral("print")), -1);
    EXPECT_EQ(ex::OptionOf(QString()), -1);
    // The round trip includes -1, so "no option" survives being stored and read back. The
    // comparison is case-sensitive, so "print" also gives -1.
    for (int i = -1; i <= 2; ++i)
        EXPECT_EQ(ex::OptionOf(ex::SpecificationForOf(i)), i);
    EXPECT_EQ(ex::FormLetter(QStringLiteral("0"), QStringLiteral("x")), QStringLiteral("А"));
    EXPECT_EQ(ex::FormLetter(QStringLiteral("1"), QStringLiteral("x")), QStringLiteral("Б"));
    // The second argument is the letter handed back for a variant other than "0" and "1".
    EXPECT_EQ(ex::FormLetter(QStringLiteral("2"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_FALSE(ex::FirstPageNumberEnabled(true, 0, QString()));
    EXPECT_TRUE(ex::FirstPageNumberEnabled(true, 1, QString()));
    EXPECT_FALSE(ex::FirstPageNumberEnabled(false, 1, QString()));
}

TEST(ExecRules, StoredOptionsAreOnForAnyTextButZero)
{
    // Declared before the scope and so destroyed after it: the folder outlives the context whose
    // store writes into it.
    QTemporaryDir dir;
    velto::ContextScope scope;
    auto& c = velto::ctx();
    c.settingsStore = std::make_shared<sys::SettingsStore>(dir.path());
    auto store = [&c](const char* key, const char* value) {
        c.settingsStore->write(c.ExeName, QStringLiteral("Settings"), QString::fromUtf8(key),
                               QString::fromUtf8(value));
    };
    velto::ExecOptions o;
    // Both fields start with values opposite to their defaults, so the checks fail if a missing
    // key merely leaves a field as it was.
    o.OccurencesUpdateOrig = false;
    o.SpecificationFor = QStringLiteral("x");
    ex::ReadExecOptions(o, c.ExeName);
    // Missing keys give their defaults.
    EXPECT_TRUE(o.OccurencesUpdateOrig);
    EXPECT_FALSE(o.GetSpecification);
    EXPECT_EQ(o.SpecificationFor, QString());
    store("GetSpecification", "да");
    store("AsseSaveAfterUpdate", "1");
    store("OccurencesUpdateOrig", "0");
    // The text is kept exactly as stored; OptionOf is what later turns an unknown spelling into no
    // option.
    store("SpecificationFor", "print");
    store("BaseViewNamesUpdate", "");
    ex::ReadExecOptions(o, c.ExeName);
    EXPECT_TRUE(o.GetSpecification);
    EXPECT_TRUE(o.AsseSaveAfterUpdate);
    EXPECT_FALSE(o.OccurencesUpdateOrig);
    EXPECT_TRUE(o.BaseViewNamesUpdate) << "an empty text is no \"0\"";
    EXPECT_EQ(o.SpecificationFor, QStringLiteral("print"));
    // Every box but the output and the two placements has its global.
    for (const ex::BoxSpec& b : ex::Boxes())
        EXPECT_EQ(ex::BoxMember(b.index) == nullptr, b.index == 1 || b.index == 18) << b.index;
}
