// The component list's rules: the name key of a record text, the icon key of a record, the
// row of a record, the widening of the item-number column and the compact merge.

#include "ui/specification/SpecListRules.h"
#include "cad/clsOccu.h"
#include "platform/runtime/Numbers.h"
#include "specification/SpecNames.h"
#include "support/QtText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

TEST(SpecListRules, TheNameKeyOfARecordText)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"——Вал 20:3", "Вал 20:3"},
        {"—СБ АБВГ.301234.001 Корпус:2", "АБВГ.301234.001 Корпус:2"},
        {"ДЕ Вал", "Вал"},
        {"Болт М6 [болт.ipt]:1", "Болт М6:1"},
        {"Шайба 8 [без скобки:4", "Шайба 8:4"},
        {"Винт [a] М4 [b]", "Винт [a] М4"},
        {"Гайка М8", "Гайка М8"},
    };
    for (const auto& c : cases) {
        QString key;
        EXPECT_EQ(velto::SpecOccuKey(u(c.text), key), u(c.shown)) << c.text;
        EXPECT_EQ(key.size(), *c.text ? 512 : 0) << c.text;
        EXPECT_EQ(key.trimmed(), u(c.shown)) << c.text;
    }
    // A text too long for a run of blanks behind it still keeps its instance tail.
    QString key;
    const QString longName = QString(505, u'ж') + u(":12");
    const QString shown = velto::SpecOccuKey(longName, key);
    EXPECT_EQ(key.size(), 512);
    EXPECT_TRUE(shown.endsWith(u(":12")));
    EXPECT_EQ(shown.size(), 512);
}

namespace {

// The name key as it was first built: the text padded to 512 characters again after every step.
// The list's key skips the paddings; both must give the same key and the same name.
QString paddedKeyStepByStep(const QString& text, QString& key)
{
    constexpr int length = 512;
    const QString exclude = u("—");
    const auto padded = [](const QString& t) {
        QString w = t.left(length);
        if (w.size() < length) w += QString(length - w.size(), QLatin1Char(' '));
        return w;
    };
    key.clear();
    if (text.isEmpty()) return QString();
    QString w = padded(text);
    QString tail;
    const qsizetype colon = w.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        qsizetype end = w.size();
        while (end > colon + 1 && w.at(end - 1) == QLatin1Char(' '))
            --end;
        tail = w.mid(colon, end - colon);
        w = padded(w.left(colon));
    }
    int marks = 0;
    while (w.mid(marks, exclude.size()) == exclude)
        marks += int(exclude.size());
    if (marks > 0) w = padded(w.mid(marks));
    if (w.startsWith(u("СБ ")) || w.startsWith(u("ДЕ "))) w = padded(w.mid(3));
    const qsizetype open = w.lastIndexOf(QLatin1Char('['));
    if (open >= 0) {
        const qsizetype close = w.indexOf(QLatin1Char(']'), open);
        if (close >= 0 && close < w.size() - 1)
            w = padded(w.left(open).trimmed() + QLatin1Char(' ') + w.mid(close + 1));
        else
            w = padded(w.left(open));
    }
    if (!tail.isEmpty()) {
        qsizetype at = w.indexOf(QString(10, QLatin1Char(' ')));
        if (at < 0 || at + tail.size() > length) at = length - tail.size();
        w = padded(w.left(at) + tail);
    }
    key = w;
    return w.trimmed();
}

} // namespace

TEST(SpecListRules, TheNameKeyIsTheKeyPaddedAtEveryStep)
{
    // Texts made of the pieces the steps look for, in every mix, and random texts of them at
    // lengths around the key's, with a fixed seed.
    const QStringList fronts = {u(""),   u("—"),    u("——"), u("СБ "), u("ДЕ "),
                                u("СБ"), u("—СБ "), u("С"),  u("  ")};
    const QStringList bodies = {u(""),
                                u("АБВГ.715100.001 Вал"),
                                u("Болт М6-6gx20.58 ГОСТ 7798-70"),
                                u("a          b"),
                                u("Вал   "),
                                u("Вал          "),
                                u("a         b  "),
                                u("a         b          "),
                                QString(498, u'ж') + u("    "),
                                QString(503, u'ж') + u("    "),
                                QString(505, u'ж'),
                                QString(520, u'ж')};
    const QStringList brackets = {u(""),   u(" [болт.ipt]"),    u(" [без скобки"),
                                  u("[]"), u(" [a] хвост [b]"), QString(509, u' ') + u("[x]")};
    const QStringList tails = {u(""), u(":1"), u(":12   "), u(":"), u("::2"), u(": 3")};
    QStringList texts;
    for (const QString& f : fronts)
        for (const QString& b : bodies)
            for (const QString& k : brackets)
                for (const QString& t : tails)
                    texts << f + b + k + t;
    const QString alphabet = u("аБС—[]: :xДЕ ");
    quint32 seed = 12345;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int n = 0; n < 3000; ++n) {
        QString t;
        const int size = int(next(n % 3 == 0 ? 530 : 40));
        for (int k = 0; k < size; ++k)
            t += alphabet.at(int(next(quint32(alphabet.size()))));
        texts << t;
    }
    for (const QString& text : texts) {
        QString expectedKey, key;
        const QString expected = paddedKeyStepByStep(text, expectedKey);
        ASSERT_EQ(velto::SpecOccuKey(text, key), expected) << text.toStdString();
        ASSERT_EQ(key, expectedKey) << text.toStdString();
        ASSERT_EQ(velto::SpecOccuShown(text), expected) << text.toStdString();
    }
}

// Most texts hold none of the marks, markers and brackets the key takes away: the name shown of
// those is the key's name too, down to the blanks around their tail, the runs of blanks before
// it, other white space, the texts that only start like a marker and the lengths about half the
// key's.
TEST(SpecListRules, TheNameShownOfAPlainTextIsTheKeysName)
{
    const QStringList fronts = {u(""),  u(" "),  u("\t"),      u("С"),   u("СБ"), u("СБорка "),
                                u("Д"), u("ДЕ"), u("Деталь "), u("ДЕ:"), u("x—"), u(":")};
    const QStringList bodies = {u(""),
                                u("Вал"),
                                u("Болт М6-6gx20.58 ГОСТ 7798-70"),
                                u("a         b"),
                                u("a          b"),
                                u("a           b"),
                                u("Вал         "),
                                u("Вал          "),
                                u("Вал\t"),
                                u("Вал\u00a0"),
                                QString(240, u'ж'),
                                QString(250, u'ж'),
                                QString(254, u'ж') + u("  ")};
    const QStringList tails = {u(""),    u(":1"), u(":12   "), u(":"),     u("::2"),
                               u(": 3"), u(":]"), u(":4\t"),   u(":5 :6 ")};
    QStringList texts;
    for (const QString& f : fronts)
        for (const QString& b : bodies)
            for (const QString& t : tails)
                texts << f + b + t;
    const QString alphabet = u("аБСxДЕ: :  \t");
    quint32 seed = 4242;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int n = 0; n < 4000; ++n) {
        QString t;
        const int size = int(next(n % 4 == 0 ? 300 : 30));
        for (int k = 0; k < size; ++k)
            t += alphabet.at(int(next(quint32(alphabet.size()))));
        texts << t;
    }
    for (const QString& text : texts) {
        QString key;
        ASSERT_EQ(velto::SpecOccuShown(text), paddedKeyStepByStep(text, key)) << text.toStdString();
    }
}

TEST(SpecListRules, TheIconKeyOfARecord)
{
    const struct {
        const char* sect;
        const char* file;
        const char* path;
        const char* project;
        const char* key;
    } cases[] = {
        {"4", "<Virtual Component>:1", "", "/proj", "vcstan"},
        {"5", "{Leader Note} 2", "", "/proj", "lnprch"},
        {"5", "", "", "/proj", "nocompprch"},
        {"4", "Болт.ipt", "/other/Болт.ipt", "/proj", "stan_adop"},
        {"4", "Болт.ipt", "/PROJ/Болт.ipt", "/proj", "stan"},
        {"3", "Вал.ipt", "/Проект/Вал.ipt", "/проЕКТ", "deta"},
        {"3", "Вал.ipt", "/Проект/Вал.ipt", "/Проект", "deta"},
        {"3", "Вал.ipt", "/Проект2/Вал.ipt", "/Проект3", "deta_adop"},
        {"4", "Болт.ipt", "/other/Болт.ipt", "", "stan"},
        {"7", "Ящик.ipt", "/proj/Ящик.ipt", "/proj", "komt"},
        {"9", "Ось.ipt", "/proj/Ось.ipt", "/proj", "othe"},
        {"", "Ось.ipt", "/proj/Ось.ipt", "/proj", ""},
        // Brackets and braces without the markers, the markers behind other text.
        {"4", "a<b>.ipt", "/proj/a<b>.ipt", "/proj", "stan"},
        {"4", "x{y}.ipt", "/other/x{y}.ipt", "/proj", "stan_adop"},
        {"4", "<Virtual Component:1", "/proj/v", "/proj", "stan"},
        {"2", "Сборка <Virtual Component>", "", "/proj", "vcsbor"},
        {"2", "a {Leader Note}", "", "", "lnsbor"},
        {"2", "{Leader Note", "", "/proj", "sbor_adop"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velto::SpecIconKey(u(c.sect), u(c.file), u(c.path), u(c.project)), u(c.key))
            << c.sect << " " << c.file;
}

TEST(SpecListRules, TheRowOfARecord)
{
    clsOccu blank;
    blank.Sect(u("6"));
    blank.ThisZagot = true;
    blank.FileName = u("Круг.ipt");
    blank.FullFileName = u("/proj/Круг.ipt");
    blank.LineNew = u("Круг 30");
    EXPECT_EQ(velto::SpecListRowOf(blank, 3, u("/proj"), false).iconKey, u("mate_lock"));

    clsOccu item;
    item.Sect(u("3"));
    item.POZI = u("12");
    item.PoziAsPrev = u("1");
    item.LineNew = u("ДЕ Вал:2");
    item.FileName = u("Вал.ipt");
    item.Pieces = u("2");
    const velto::SpecListRow row = velto::SpecListRowOf(item, 4, QString(), false);
    EXPECT_EQ(row.record, 4);
    EXPECT_EQ(row.tag, u("12"));
    EXPECT_EQ(row.columns[0], u("(12)"));
    EXPECT_EQ(row.columns[1], u("Вал:2"));
    EXPECT_EQ(row.columns[2], u("Вал.ipt"));
    EXPECT_EQ(row.columns[3], u("2"));
    EXPECT_TRUE(row.checked);
    EXPECT_EQ(row.text, QString());
    EXPECT_FALSE(row.bold);

    // Ticked: included, of a section, and with the wiring filter a wiring item.
    const struct {
        const char* sect;
        const char* line;
        const char* wiringDoc;
        bool filter;
        bool checked;
    } ticks[] = {
        {"3", "Вал", "", false, true},         {"9", "Вал", "", false, false},
        {"3", "—Вал", "", false, false},       {"3", "Вал", "", true, false},
        {"3", "Вал", "АБВГ.1 Э4", true, true},
    };
    for (const auto& t : ticks) {
        clsOccu o;
        o.Sect(u(t.sect));
        o.LineNew = u(t.line);
        o.ObozForWiring = u(t.wiringDoc);
        const velto::SpecListRow r = velto::SpecListRowOf(o, 1, QString(), t.filter);
        EXPECT_EQ(r.checked, t.checked) << t.sect << t.line << t.filter;
        EXPECT_EQ(r.text, *t.wiringDoc ? u("Э") : QString());
        EXPECT_EQ(r.bold, *t.wiringDoc != 0);
    }
}

TEST(SpecListRules, TheItemColumnWidensAndNeverNarrows)
{
    const struct {
        const char* shown;
        int width;
    } steps[] = {{"7", 400}, {"123", 550}, {"12345", 700}, {"7", 700}};
    int width = 400;
    for (const auto& step : steps) {
        width = velto::SpecItemColumnWidth(width, u(step.shown));
        EXPECT_EQ(width, step.width) << step.shown;
    }
    EXPECT_EQ(velto::SpecItemColumnWidth(400, u("(12)")), 550);
}

TEST(SpecListRules, TheCompactViewMergesTheInstancesOfAComponent)
{
    auto row = [](const char* name, const char* pieces, bool checked = true) {
        velto::SpecListRow r;
        r.iconKey = u("stan");
        r.checked = checked;
        r.columns = {u("3"), u(name), u("Шпилька.ipt"), u(pieces), u(""), u(""), u(""),
                     u(""),  u("")};
        return r;
    };
    std::vector<velto::SpecListRow> rows = {row("Гайка М8:1", "1"), row("Шпилька М8:1", "4"),
                                            row("Шпилька М8:2", "2"), row("Шпилька М8:3", ""),
                                            row("Шпилька М8:4", "1", false)};
    int chosen = 3;
    velto::MergeSpecListRows(rows, chosen);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].columns[1], u("Шпилька М8:1"));
    EXPECT_EQ(rows[1].columns[3], u("6"));
    EXPECT_EQ(chosen, 1);          // the chosen row merged into the first instance
    EXPECT_FALSE(rows[2].checked); // another check state stays a row of its own
}

namespace {

// The compact merge as it was first built, over the rows of the detailed view: from the last row
// upwards a row folds into the one above when both show the same component, its pieces added to
// that row's; then the rows that folded go, and the chosen row goes with the row it folded into.
void mergedFromTheEnd(std::vector<velto::SpecListRow>& rows, int& chosen)
{
    const auto namePart = [](const QString& shown) {
        QString brace, bracket, blank;
        return velto::OccuNameParts(shown, brace, bracket, blank);
    };
    std::vector<bool> merged(rows.size(), false);
    for (int k = int(rows.size()) - 1; k >= 1; --k) {
        velto::SpecListRow& above = rows[size_t(k - 1)];
        const velto::SpecListRow& row = rows[size_t(k)];
        bool same = above.iconKey == row.iconKey && above.checked == row.checked;
        for (qsizetype c = 0; same && c < row.columns.size(); ++c)
            same = c == 1 || c == 3 || above.columns[c] == row.columns[c];
        if (!same || namePart(above.columns[1]) != namePart(row.columns[1])) continue;
        QString& pieces = above.columns[3];
        if (pieces.isEmpty())
            pieces = row.columns[3];
        else if (!row.columns[3].isEmpty())
            pieces = QString::number(std::llround(rt::Val(pieces)) +
                                     std::llround(rt::Val(row.columns[3])));
        merged[size_t(k)] = true;
    }
    while (chosen > 0 && merged[size_t(chosen)])
        --chosen;
    std::vector<velto::SpecListRow> kept;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (merged[k]) continue;
        if (int(k) == chosen) chosen = int(kept.size());
        kept.push_back(rows[k]);
    }
    rows = kept;
}

} // namespace

// The fill merges the records as they come: it ends with the rows, pieces and chosen row of the
// detailed view's rows folded from the end of the list, over runs of instances whose names differ
// before their tails, whose pieces are empty, not whole or not numbers, and that another check,
// picture or execution breaks.
TEST(SpecListRules, TheFillMergesAsTheDetailedRowsFoldedFromTheirEnd)
{
    const struct {
        const char* line;
        const char* pieces;
        const char* pozi;
        bool blank = false;
        const char* var = "";
    } records[] = {
        {"Шпилька М8:1", "2", "1"},
        {"Шпилька М8:2", "", "1"},
        {"Шпилька М8:9", "4", "1", false, "01"},
        {"Шпилька М8:3", "1,6", "1"},
        {"Шпилька М8:4", " 3", "1"},
        {"Шпилька М8:5", "007", "1"},
        {"Шпилька М8:6", "999999999999999", "1"},
        {"Шпилька М8:7", "2", "1", true},
        {"Шпилька М8:8", "2", "1", true},
        {"Шпилька М8:10", "4", "1"},
        {"Гайка М8", "x", "2"},
        {"Гайка М8:2", "", "2"},
        {"Гайка М8 {в сборе}:3", "1", "2"},
        {"Гайка М8", "", "2"},
        {"—Гайка М8:5", "5", "2"},
        {"Гайка М8:6", "1", "2"},
        {"Шайба 8:1", "", "3"},
        {"Шайба 8:2", "", "3"},
        {"Шайба 8:3", "12345678901234567", "3"},
        {"Шайба 8:4", "1", "3"},
        {"Шайба 8:5", "-70", "3"},
    };
    std::vector<std::shared_ptr<clsOccu>> occu = {std::make_shared<clsOccu>()};
    for (const auto& r : records) {
        auto o = std::make_shared<clsOccu>();
        o->Sect(u("4"));
        o->LineNew = u(r.line);
        o->Pieces = u(r.pieces);
        o->POZI = u(r.pozi);
        o->ThisZagot = r.blank;
        o->VarNumb = u(r.var);
        o->FileName = u("Шпилька.ipt");
        o->FullFileName = u("/proj/Шпилька.ipt");
        occu.push_back(o);
    }
    for (const char* chosenText : {"", "Шпилька М8:3", "Шпилька М8:8", "Гайка М8", "Шайба 8:4"}) {
        velto::SpecListFillInputs inputs;
        inputs.projectFolder = u("/proj");
        inputs.chosenText = u(chosenText);
        inputs.detailed = true;
        const velto::SpecListFill detailed = velto::SpecListFillOf(occu, inputs);
        inputs.detailed = false;
        const velto::SpecListFill compact = velto::SpecListFillOf(occu, inputs);
        std::vector<velto::SpecListRow> expected = detailed.rows;
        int chosen = detailed.chosen;
        mergedFromTheEnd(expected, chosen);
        ASSERT_EQ(compact.rows.size(), expected.size()) << chosenText;
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(compact.rows[k].record, expected[k].record) << chosenText << " " << k;
            EXPECT_EQ(compact.rows[k].iconKey, expected[k].iconKey) << k;
            EXPECT_EQ(compact.rows[k].checked, expected[k].checked) << k;
            for (qsizetype c = 0; c < expected[k].columns.size(); ++c)
                EXPECT_EQ(compact.rows[k].columns[c], expected[k].columns[c]) << k << " " << c;
        }
        EXPECT_EQ(compact.chosen, chosen) << chosenText;
        EXPECT_EQ(compact.ticked, detailed.ticked);
        EXPECT_EQ(compact.total, detailed.total);
    }
}
