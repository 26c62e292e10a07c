// The section of a record guessed from its text, and the walk over the loaded records that
// sets markers, sections and exclusions.

#include "ui/specification/SpecSectionGuess.h"
#include "cad/clsOccu.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using velto::SpecSectionCatalogues;

// The catalogue lists hold one entry a row, the name in field 2, as the database reads them.
velto::TextTable catalogueRows(const QStringList& names)
{
    velto::TextTable rows;
    for (const QString& n : names)
        rows.push_back({QString::number(rows.size() + 1), QString(), n, n});
    return rows;
}
const velto::TextTable kMaterials = catalogueRows({u("Круг 20 Ст45"), u("Лента 0,5")});
const velto::TextTable kOthers =
    catalogueRows({u("Лента 0,5"), u("Втулка"), u("Шайба 8 ГОСТ 6402-70"), u("Двигатель")});

SpecSectionCatalogues catalogues(bool recognition)
{
    return {recognition, &kMaterials, &kOthers, {u("ГОСТ"), u("ОСТ")}};
}

std::vector<std::shared_ptr<clsOccu>>
records(std::initializer_list<std::pair<const char*, const char*>> lines)
{
    std::vector<std::shared_ptr<clsOccu>> out{std::make_shared<clsOccu>()};
    for (const auto& [sect, line] : lines) {
        auto o = std::make_shared<clsOccu>();
        o->Sect(u(sect));
        o->LineNew = u(line);
        out.push_back(o);
    }
    return out;
}

} // namespace

TEST(SpecSectionGuess, TheSectionOfARecordText)
{
    const struct {
        bool recognition;
        const char* text;
        const char* section;
    } cases[] = {
        {false, "", "9"},
        {false, "—СБ Редуктор", "2"},
        {false, "Корпус ДЕ Вал", "3"},
        {false, "сб Редуктор", "9"}, // the markers' letter case counts
        {true, "СБ Редуктор", "9"},  // with recognition a marker decides nothing
        {true, "Корпус", "9"},
        {true, "АБВГ.301234.000 Корпус", "2"},
        {true, "АБВГ.741234.001 Корпус", "3"},
        {true, "—АБВГ.741234.001 Корпус", "3"},
        {true, "Лента 0,5", "6"},    // in both lists: the materials win
        {true, "круг 20 ст45", "6"}, // the catalogues ignore letter case
        {true, "Шайба 8 ГОСТ 6402-70", "4"},
        {true, "болт м8 гост 7798-70", "9"}, // the standard prefix's letter case counts
        {true, "Болт ГОСТ", "9"},            // a prefix without a number after it
        {true, "Втулка", "5"},
        {true, "Двигатель:2", "5"}, // the instance tail is not part of the name
        {false, "Втулка", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velto::SpecSectionOfText(u(c.text), catalogues(c.recognition)), u(c.section))
            << c.text << " recognition " << c.recognition;
}

// A sealant of the materials whose name gained a word went to the standard items by its
// standard's prefix: an edited text moves its record only where it names a section for certain.
TEST(SpecSectionGuess, AnEditedTextMovesItsRecordOnlyToASectionItNamesForCertain)
{
    const struct {
        bool recognition;
        const char* text;
        const char* current;
        const char* section;
    } cases[] = {
        // A standard's prefix places a record of no section only.
        {true, "Герметик УТ-32 ГОСТ 13489-79 серый", "6", "6"},
        {true, "Двигатель ГОСТ 123-80", "5", "5"},
        {true, "Герметик УТ-32 ГОСТ 13489-79 серый", "9", "4"},
        {true, "Герметик УТ-32 ГОСТ 13489-79 серый", "", "4"},
        {true, "Шайба 10 ГОСТ 6402-70", "4", "4"},
        // A name found nowhere leaves the record where it was.
        {true, "Втулка длинная", "5", "5"},
        {true, "Круг 20 Ст45 калиброванный", "6", "6"},
        {true, "Вал", "3", "3"},
        {true, "Вал", "9", "9"},
        // A name a catalogue holds, a designation's shape or a marker decide.
        {true, "Круг 20 Ст45", "4", "6"},
        {true, "Втулка", "6", "5"},
        {true, "Шайба 8 ГОСТ 6402-70", "5", "5"}, // the other items', with a standard's prefix
        {true, "АБВГ.301234.000 Корпус", "3", "2"},
        {true, "АБВГ.741234.001 Корпус", "6", "3"},
        {false, "СБ Корпус", "3", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velto::SpecEditedSection(u(c.text), u(c.current), catalogues(c.recognition)),
                  u(c.section))
            << c.text << " in " << c.current;
}

TEST(SpecSectionGuess, MarkersFollowTheRecognitionSetting)
{
    const struct {
        bool recognition;
        const char* section;
        const char* text;
        const char* marked;
    } cases[] = {
        {false, "2", "Редуктор", "СБ Редуктор"},
        {false, "2", "СБ Редуктор", "СБ Редуктор"},
        {false, "3", "Вал", "ДЕ Вал"},
        {false, "5", "Втулка", "Втулка"},
        {true, "3", "ДЕ АБВГ.741111.001 Вал", "АБВГ.741111.001 Вал"},
        {true, "2", "СБ Корпус", "Корпус"},
        // An exclusion mark before the marker stays; only the marker goes.
        {true, "3", "—ДЕ Втулка", "—Втулка"},
        {true, "2", "—СБ Корпус", "—Корпус"},
        {true, "3", "ДЕ В", "ДЕ В"}, // too short to hold a marker and a name
    };
    for (const auto& c : cases)
        EXPECT_EQ(velto::SpecMarkedText(u(c.text), u(c.section), c.recognition), u(c.marked))
            << c.text;
}

// The markers' removal under recognition as it was first written, each place after the first
// character cut out as a text of its own.
QString MarkedTextByCuts(const QString& text)
{
    QString t = text;
    for (const QString& marker : {u("СБ "), u("ДЕ ")}) {
        if (t.size() >= 5 && t.startsWith(marker))
            t.remove(0, marker.size());
        else if (t.size() > 5 && t.mid(1, marker.size()) == marker) {
            const bool excluded = t.startsWith(u("—"));
            t.remove(excluded ? 1 : 0, marker.size() + (excluded ? 0 : 1));
        }
    }
    return t;
}

// Every text of up to four of the pieces, one after another (the empty text first).
QStringList TextsOfPieces(const QStringList& pieces)
{
    QStringList texts{QString()};
    for (int len = 0, from = 0; len < 4; ++len) {
        const qsizetype to = texts.size();
        for (qsizetype i = from; i < to; ++i)
            for (const QString& p : pieces)
                texts << texts.at(i) + p;
        from = int(to);
    }
    return texts;
}

TEST(SpecSectionGuess, MarkerRemovalMatchesTheCuttingOne)
{
    // Every string of up to four pieces: markers whole and cut short, marks, single letters.
    const QStringList pieces{u("СБ "), u("ДЕ "), u("—"), u("С"), u("Б"), u("Д"), u(" "), u("Вал")};
    const QStringList texts = TextsOfPieces(pieces);
    for (const QString& text : texts)
        for (const char* section : {"2", "3", "9"})
            EXPECT_EQ(velto::SpecMarkedText(text, u(section), true), MarkedTextByCuts(text))
                << text.toStdString() << " section " << section;
}

TEST(SpecSectionGuess, RecordsGetSectionsAndTheUnresolvedAreExcluded)
{
    // Record 4 is made from the blank record 5.
    auto sample = [] {
        auto r = records({{"2", "Редуктор"},
                          {"9", "ДЕ АБВГ.741111.001 Вал"},
                          {"9", "—ДЕ Втулка"},
                          {"9", "Корпус"},
                          {"9", "Заготовка"},
                          {"9", "Лента 0,5"}});
        r[4]->ThisFinished = true;
        r[4]->ZagotID = 5;
        return r;
    };
    auto r = sample();
    velto::ProcessSpecRecords(r, catalogues(false));
    EXPECT_EQ(r[1]->LineNew, u("СБ Редуктор"));
    EXPECT_EQ(r[1]->Sect(), u("2"));

    r = sample();
    velto::ProcessSpecRecords(r, catalogues(true));
    const struct {
        const char* line;
        const char* section;
    } want[] = {{"—Редуктор", "9"}, {"АБВГ.741111.001 Вал", "3"},
                {"—Втулка", "5"}, // excluded before, excluded still
                {"—Корпус", "9"},   {"—Заготовка", "9"},
                {"Лента 0,5", "6"}};
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(r[i + 1]->LineNew, u(want[i].line)) << i + 1;
        EXPECT_EQ(r[i + 1]->Sect(), u(want[i].section)) << i + 1;
    }

    // A second run keeps a single mark.
    velto::ProcessSpecRecords(r, catalogues(true));
    EXPECT_EQ(r[4]->LineNew, u("—Корпус"));
    EXPECT_EQ(r[3]->LineNew, u("—Втулка"));
}

TEST(SpecSectionGuess, TheBlankOfAnUnresolvedPartIsExcludedWithIt)
{
    auto r = records({{"3", "Кронштейн"}, {"6", "Лента 0,5"}, {"6", "Лента 0,5"}});
    r[1]->ThisFinished = true;
    r[1]->ZagotID = 3;
    r[2]->ThisFinished = false;
    velto::ProcessSpecRecords(r, catalogues(true));
    EXPECT_EQ(r[1]->LineNew, u("—Кронштейн"));
    EXPECT_EQ(r[2]->LineNew, u("Лента 0,5"));
    EXPECT_EQ(r[3]->LineNew, u("—Лента 0,5"));
    // A blank number outside the records is passed over.
    r[1]->LineNew = u("Кронштейн");
    r[1]->ZagotID = 9;
    EXPECT_NO_THROW(velto::ProcessSpecRecords(r, catalogues(true)));
    EXPECT_EQ(r[1]->LineNew, u("—Кронштейн"));
}

// The walk as it was before it kept the section of each designation's shape for the records
// after: every record's text guessed on its own.
void ProcessSpecRecordsOneByOne(std::vector<std::shared_ptr<clsOccu>>& records,
                                const SpecSectionCatalogues& catalogues)
{
    const QString exclude = u("—");
    const auto excludeRecord = [&](clsOccu& o) {
        if (!o.LineNew.startsWith(exclude)) o.LineNew.prepend(exclude);
    };
    for (size_t i = 1; i < records.size(); ++i) {
        clsOccu& o = *records[i];
        o.LineNew = velto::SpecMarkedText(o.LineNew, o.Sect(), catalogues.recognition);
        o.Sect(velto::SpecSectionOfText(o.LineNew, catalogues));
        if (o.Sect() != u("9") || o.LineNew.startsWith(exclude)) continue;
        excludeRecord(o);
        const std::int32_t z = o.ZagotID;
        if (o.ThisFinished && z > 0 && size_t(z) < records.size())
            excludeRecord(*records[size_t(z)]);
    }
}

// Records whose designations or whole texts repeat, with other names, marks, executions and
// shapes after them, get the sections and texts the walk of each record on its own gives them.
TEST(SpecSectionGuess, RepeatedDesignationsGetTheSectionsEachRecordGetsAlone)
{
    const auto sample = [] {
        auto r = records({{"9", "АБВГ.741111.001 Вал:1"},
                          {"9", "АБВГ.741111.001 Вал:2"},
                          {"9", "АБВГ.741111.001-01 Вал"},
                          {"9", "—АБВГ.741111.001 Вал"},
                          {"3", "ДЕ АБВГ.741111.001 Втулка"},
                          {"9", "АБВГ.301234.000 Корпус"},
                          {"2", "АБВГ.301234.000 Корпус:2"},
                          {"9", "Шайба 8 ГОСТ 6402-70"},
                          {"9", "Шайба 8 ГОСТ 6402-70:2"},
                          {"9", "Шайба Лента 0,5"},
                          {"9", "Лента 0,5"},
                          {"9", "Круг 20 Ст45"},
                          {"9", "Круг Корпус"},
                          {"9", "12.345 Изделие"},
                          {"9", "12.345 Втулка"},
                          {"9", "Заготовка"},
                          {"9", "Корпус"},
                          {"9", ""},
                          // the same texts again, some with other sections before them
                          {"9", "Лента 0,5"},
                          {"3", "Шайба 8 ГОСТ 6402-70"},
                          {"2", "АБВГ.301234.000 Корпус:2"},
                          {"9", "—АБВГ.741111.001 Вал"},
                          {"2", "Корпус"},
                          {"9", ""},
                          // names met before, under other designations and instance numbers,
                          // and names that differ from them by a character
                          {"9", "Шайба 8 ГОСТ 6402-70:3"},
                          {"9", "12.345 Шайба 8 ГОСТ 6402-70"},
                          {"9", "Лента 0,5:4"},
                          {"9", "Лента 0,6:1"},
                          {"9", "лента 0,5"},
                          {"9", "Двигатель:1"},
                          {"9", "Двигатель:2"},
                          {"9", "АБВГ.301234.000 Двигатель"},
                          {"9", "Шайба 8 ГОСТ 6402-71"}});
        r[17]->ThisFinished = true;
        r[17]->ZagotID = 16;
        return r;
    };
    for (const bool recognition : {false, true}) {
        auto walked = sample(), alone = sample();
        velto::ProcessSpecRecords(walked, catalogues(recognition));
        ProcessSpecRecordsOneByOne(alone, catalogues(recognition));
        for (size_t i = 1; i < walked.size(); ++i) {
            EXPECT_EQ(walked[i]->Sect(), alone[i]->Sect()) << i << " " << recognition;
            EXPECT_EQ(walked[i]->LineNew, alone[i]->LineNew) << i << " " << recognition;
        }
    }
}

// Texts that differ only after their last colon share a section only when that tail cannot
// decide it: every text of up to four pieces (designations, names, colons, blanks, marks,
// markers), all of them in one walk, gets what the walk of each text on its own gives it.
TEST(SpecSectionGuess, InstanceTailsDecideNothingInOneWalk)
{
    const QStringList pieces{
        u("АБВГ.741111.001"), u(" "),        u(":"), u("1"), u("Вал"), u("—"), u("СБ "),
        u("Лента 0,5"),       u("Двигатель")};
    const QStringList texts = TextsOfPieces(pieces);
    for (const bool recognition : {false, true}) {
        std::vector<std::shared_ptr<clsOccu>> walked{std::make_shared<clsOccu>()};
        std::vector<std::shared_ptr<clsOccu>> alone{std::make_shared<clsOccu>()};
        for (const QString& text : texts)
            for (auto* r : {&walked, &alone}) {
                auto o = std::make_shared<clsOccu>();
                o->Sect(u("9"));
                o->LineNew = text;
                r->push_back(o);
            }
        velto::ProcessSpecRecords(walked, catalogues(recognition));
        ProcessSpecRecordsOneByOne(alone, catalogues(recognition));
        for (size_t i = 1; i < walked.size(); ++i) {
            ASSERT_EQ(walked[i]->Sect(), alone[i]->Sect())
                << texts.at(qsizetype(i - 1)).toStdString() << " " << recognition;
            ASSERT_EQ(walked[i]->LineNew, alone[i]->LineNew) << i << " " << recognition;
        }
    }
}
