// The record editor's rules: what it shows of a record, the apply buttons and the colour marks,
// the texts an apply stores and what it changes in the records, the name from Part Number and
// file name.

#include "ui/specification/SpecEditorRules.h"
#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Breaks every blank of a note of form A and of nothing else, and names the column it was
// asked for in front of a name.
QString fakeBreaks(const QString& text, const QString& column)
{
    if (column == QLatin1String("SP_PRMA")) return QString(text).replace(u(" "), kCrLf);
    return text;
}

velto::OccuRecords recordsOf(std::initializer_list<const char*> lines)
{
    velto::OccuRecords r{std::make_shared<clsOccu>()};
    for (const char* line : lines) {
        auto o = std::make_shared<clsOccu>();
        o->LineNew = u(line);
        o->VarNumb = u("00");
        o->FileName = u("Вал.ipt");
        o->FullFileName = u("/proj/Вал.ipt");
        r.push_back(o);
    }
    return r;
}

} // namespace

TEST(SpecEditorRules, TheNameAndNoteBoxesOfARecord)
{
    const struct {
        const char* line;
        const char* key;
        const char* nameBox;
        const char* note;
    } cases[] = {
        {"СБ АБВГ.301234.001 Корпус [корпус.iam]:2", "sbor", "АБВГ.301234.001\r\nКорпус",
         "корпус.iam"},
        {"Болт М6 ГОСТ 7798-70 {АБВГ.758121.001}", "stan",
         "Болт М6 ГОСТ 7798-70\r\n{АБВГ.758121.001}", ""},
        {"Корпус:1", "vcsbor", "Корпус", ""},
        {"—ДЕ АБВГ.741111.001 Вал", "deta_adop", "АБВГ.741111.001\r\nВал", ""},
    };
    for (const auto& c : cases) {
        const velto::SpecEditorParts p = velto::SpecEditorPartsOf(u(c.line), u(c.key));
        EXPECT_EQ(velto::SpecNameBoxText(p, u(c.key), fakeBreaks), u(c.nameBox)) << c.line;
        EXPECT_EQ(p.note, u(c.note)) << c.line;
    }
    // The note is broken for the form shown; with no grid shown it is shown unbroken.
    EXPECT_EQ(velto::SpecNoteBoxText(u("корпус литой"), 0, fakeBreaks), u("корпус\r\nлитой"));
    EXPECT_EQ(velto::SpecNoteBoxText(u("корпус литой"), 1, fakeBreaks), u("корпус литой"));
    EXPECT_EQ(velto::SpecNoteBoxText(u("корпус литой"), -1, fakeBreaks), u("корпус литой"));
}

TEST(SpecEditorRules, TheExecutionInView)
{
    velto::ExecutionsTable e;
    e.at(velto::ExecBaseOboz, 0) = u("АБВГ.301100.000");
    e.at(velto::ExecNumber, 0) = u("01");
    EXPECT_EQ(velto::SpecExecutionInViewOf(e, 1).designation, u("АБВГ.301100.000"));
    e.resize(3);
    e.at(velto::ExecNumber, 0) = u("00");
    e.at(velto::ExecNumber, 1) = u("01");
    e.at(velto::ExecNumber, 2) = u("00.00");
    for (int i = 1; i < 3; ++i)
        e.at(velto::ExecBaseOboz, i) = u("АБВГ.301100.000");
    EXPECT_EQ(velto::SpecExecutionInViewOf(e, 1).designation, u("АБВГ.301100.000"));
    EXPECT_EQ(velto::SpecExecutionInViewOf(e, 2).designation, u("АБВГ.301100.000-01"));
    EXPECT_EQ(velto::SpecExecutionInViewOf(e, 2).number, u("01"));
    EXPECT_EQ(velto::SpecExecutionInViewOf(e, 3).designation, u("АБВГ.301100.000"));
}

TEST(SpecEditorRules, ApplyButtonsAndColourMarks)
{
    auto buttons = [](bool finished, int group, bool virt, bool several) {
        const auto b = velto::SpecApplyButtonsOf(finished, group, virt, several);
        return QString::number(b.one) + QString::number(b.current) + QString::number(b.executions);
    };
    EXPECT_EQ(buttons(false, 1, true, true), u("100"));   // a virtual component
    EXPECT_EQ(buttons(false, 2, false, false), u("110")); // one execution
    EXPECT_EQ(buttons(true, 2, false, true), u("011"));   // made from a blank, twice in its group
    EXPECT_EQ(buttons(true, 1, false, true), u("101"));

    const QString name = u("АБВГ.301234.001\r\nКорпус");
    const struct {
        const char* partNumber;
        const char* file;
        bool partMarked, fileMarked, fileBold;
    } cases[] = {
        {"АБВГ.301234.001 Корпус", "АБВГ.301234.001 Корпус [2].iam", false, false, false},
        {"абвг.301234.001 Корпус", "Корпус.iam", true, true, true},
        {"АБВГ.301234.001 Корпус", "", false, false, true},
        {"АБВГ.301234.001 Корпус", "абвг.301234.001 корпус.iam", false, false, false},
    };
    for (const auto& c : cases) {
        const auto m = velto::SpecEditorColoursOf(name, u(c.partNumber), u(c.file));
        EXPECT_EQ(m.partNumberMarked, c.partMarked) << c.partNumber;
        EXPECT_EQ(m.fileNameMarked, c.fileMarked) << c.file;
        EXPECT_EQ(m.fileNameBold, c.fileBold) << c.file;
    }
}

TEST(SpecEditorRules, ACatalogueRowInDatabaseMode)
{
    EXPECT_EQ(
        velto::SpecCatalogueRowText(u("АБВГ.301234.001 Корпус"), QString(), u("sbor"), fakeBreaks),
        u("АБВГ.301234.001\r\nКорпус"));
    EXPECT_EQ(velto::SpecCatalogueRowText(u("Лист"), u("ГОСТ 19903-74"), u("mate"), fakeBreaks),
              u("Лист ГОСТ 19903-74"));
    const auto material = velto::SpecCatalogueEntriesOf(u("ГОСТ 19903-74"), u("Материалы"));
    EXPECT_TRUE(material.change);
    EXPECT_FALSE(material.add);
    EXPECT_EQ(material.deleteCaption, u("&Удалить запись материала из БД"));
    EXPECT_EQ(velto::SpecCatalogueEntriesOf(QString(), u("Прочие изделия")).deleteCaption,
              u("&Удалить запись изделия из БД"));
    const auto unit = velto::SpecCatalogueEntriesOf(QString(), u("Сборочные единицы"));
    EXPECT_TRUE(unit.add);
    EXPECT_TRUE(unit.deleteCaption.isEmpty());
}

TEST(SpecEditorRules, BlankTextsAndBlankForTexts)
{
    EXPECT_TRUE(velto::SpecIsBlankText(QString()));
    EXPECT_TRUE(velto::SpecIsBlankText(u("  \r\n ")));
    EXPECT_FALSE(velto::SpecIsBlankText(u("\t")));
    EXPECT_FALSE(velto::SpecIsBlankText(u("\r")));

    QString list, without;
    EXPECT_EQ(
        velto::SpecZagotForOboz(u("Пруток  (Заготовка для АБВГ.741111.001, АБВГ.741111.002) Ст45"),
                                list, without),
        u("(Заготовка для АБВГ.741111.001, АБВГ.741111.002)"));
    EXPECT_EQ(list, u("АБВГ.741111.001, АБВГ.741111.002"));
    EXPECT_EQ(without, u("Пруток Ст45"));
    EXPECT_EQ(velto::SpecZagotForOboz(u("Пруток (Заготовка для"), list, without), QString());
    EXPECT_TRUE(list.isEmpty() && without.isEmpty());
}

TEST(SpecEditorRules, TheTextsAnApplyStores)
{
    // Recognition on: the designation's shape decides; a one-word name has no designation.
    auto t = velto::SpecApplyTextsOf(u("АБВГ.741111.001  Вал\r\nступенчатый"), u(" \r\n"), true,
                                     QString());
    EXPECT_EQ(t.section, u("3"));
    EXPECT_EQ(t.designation, u("АБВГ.741111.001"));
    EXPECT_EQ(t.namePartLines, u("Вал\r\nступенчатый"));
    EXPECT_EQ(t.namePart, u("Вал ступенчатый"));
    EXPECT_TRUE(t.note.isEmpty());
    t = velto::SpecApplyTextsOf(u("АБВГ.741111.001"), u("литой\r\nкорпус"), true, QString());
    EXPECT_TRUE(t.designation.isEmpty());
    EXPECT_EQ(t.namePart, u("АБВГ.741111.001"));
    EXPECT_EQ(t.noteLines, u("литой\r\nкорпус"));
    EXPECT_EQ(t.note, u("литой корпус"));
    // Recognition off: the chosen button.
    t = velto::SpecApplyTextsOf(u("Стойка\r\nсварная"), QString(), false, u("2"));
    EXPECT_EQ(t.designation, u("Стойка"));
    EXPECT_EQ(t.namePart, u("сварная"));

    const struct {
        bool recognition;
        const char* section;
        bool ticked;
        const char* line;
    } lines[] = {
        {false, "2", true, "СБ Стойка сварная:1"},
        {false, "3", true, "ДЕ Стойка сварная:1"},
        {true, "3", false, "—Стойка сварная:1"},
        {true, "9", true, "—Стойка сварная:1"}, // in no section it stays excluded
        {true, "5", true, "Стойка сварная:1"},
    };
    for (const auto& c : lines)
        EXPECT_EQ(velto::SpecAppliedLine(u("Стойка сварная"), u(":1"), c.recognition, u(c.section),
                                         c.ticked),
                  u(c.line))
            << c.section;
}

TEST(SpecEditorRules, AnApplyReachesTheInstancesOfItsScope)
{
    // F6: the instances with the same line get the new note, each keeping its tail; an
    // excluded one stays excluded.
    velto::OccuRecords r = recordsOf({"Вал:1", "—Вал:2", "Шайба:1"});
    r[3]->FileName = u("Шайба.ipt");
    velto::SpecApplyEdit e;
    e.index = 1;
    e.scope = 0;
    e.ticked = true;
    e.section = u("5");
    e.recognition = true;
    e.texts = velto::SpecApplyTextsOf(u("Вал"), u("короткий"), true, QString());
    EXPECT_EQ(velto::SpecApplyToRecords(r, e), u("Вал:1"));
    EXPECT_EQ(r[1]->LineNew, u("Вал [короткий]:1"));
    EXPECT_EQ(r[2]->LineNew, u("—Вал [короткий]:2"));
    EXPECT_EQ(r[3]->LineNew, u("Шайба:1"));

    // F6 with a new name leaves the other instance; F7 renames it and gives its section; F8
    // reaches the other executions too.
    r = recordsOf({"Вал:1", "Вал:2", "Вал:1"});
    r[3]->VarNumb = u("01");
    e.texts = velto::SpecApplyTextsOf(u("Ось"), QString(), true, QString());
    velto::SpecApplyToRecords(r, e);
    EXPECT_EQ(r[1]->LineNew, u("Ось:1"));
    EXPECT_EQ(r[2]->LineNew, u("Вал:2"));
    e.scope = 1;
    velto::SpecApplyToRecords(r, e);
    EXPECT_EQ(r[2]->LineNew, u("Ось:2"));
    EXPECT_EQ(r[2]->Sect(), u("5"));
    EXPECT_EQ(r[3]->LineNew, u("Вал:1"));
    e.scope = 2;
    velto::SpecApplyToRecords(r, e);
    EXPECT_EQ(r[3]->LineNew, u("Ось:1"));

    // A record of no section stays excluded though its row is ticked.
    e.section = u("9");
    e.scope = 0;
    velto::SpecApplyToRecords(r, e);
    EXPECT_EQ(r[1]->LineNew, u("—Ось:1"));
}

TEST(SpecEditorRules, ARenamedPartIsRenamedInItsBlanks)
{
    velto::OccuRecords r =
        recordsOf({"АБВГ.741111.001 Вал:1", "Пруток (Заготовка для АБВГ.741111.001)",
                   "Круг (Заготовка для АБВГ.741111.001)"});
    // A virtual blank names the part among its finished parts; a real blank follows by its path.
    clsOccu& virtualBlank = *r[2];
    virtualBlank.ThisVirtComp = virtualBlank.ThisZagot = true;
    virtualBlank.FileName = u("<Virtual Component>");
    virtualBlank.FullFileName.clear();
    virtualBlank.FinishedPaths({u("/PROJ/вал.ipt")});
    clsOccu& realBlank = *r[3];
    realBlank.ThisZagot = true;
    realBlank.FileName = u("Круг.ipt");
    realBlank.FullFileName = u("/proj/Круг.ipt");
    r[1]->ZagotPath(u("/proj/Круг.ipt"));
    r[1]->Sect(u("3"));

    velto::SpecApplyEdit e;
    e.index = 1;
    e.ticked = true;
    e.recognition = true;
    e.section = u("3");
    e.naimToPartNumber = true;
    e.projectFolder = u("/proj");
    e.texts = velto::SpecApplyTextsOf(u("АБВГ.741111.005 Вал"), QString(), true, QString());
    EXPECT_EQ(velto::SpecApplyToRecords(r, e), u("АБВГ.741111.005 Вал:1"));
    EXPECT_EQ(virtualBlank.LineNew, u("Пруток (Заготовка для АБВГ.741111.005)"));
    EXPECT_EQ(realBlank.LineNew, u("Круг (Заготовка для АБВГ.741111.005)"));
    EXPECT_EQ(realBlank.Pieces, u("1"));
    EXPECT_EQ(r[1]->ObozNew(), u("АБВГ.741111.005 Вал"));
}

TEST(SpecEditorRules, NameFromPartNumberAndFileName)
{
    velto::OccuRecords r = recordsOf({"—СБ АБВГ.301234.001 Корпус [литой]:2", "Болт М6:1"});
    r[2]->FullFileName = u("/lib/Болт М6.ipt");
    r[2]->ObozNew(u("Болт"));
    velto::SpecNaimsToPartNumbers(r, -1, u("/PROJ"));
    EXPECT_EQ(r[1]->ObozNew(), u("АБВГ.301234.001 Корпус"));
    EXPECT_EQ(r[2]->ObozNew(), u("Болт")); // outside the project folder
    r[2]->ThisVirtComp = true;
    velto::SpecNaimsToPartNumbers(r, 2, u("/proj"));
    EXPECT_EQ(r[2]->ObozNew(), u("Болт М6"));

    EXPECT_EQ(velto::SpecMovedName(u("Вал [исп.2].ipt"), true, QString()), u("Вал"));
    EXPECT_EQ(velto::SpecMovedName(u("Вал.ipt"), false, QString()), u("Вал.ipt"));
    EXPECT_EQ(velto::SpecMovedName(u("АБВГ.715111.001"), false, u("Винт")),
              u("АБВГ.715111.001 Винт"));
    EXPECT_EQ(velto::SpecMovedName(QString(), false, u("Винт ")), u("Винт"));
    EXPECT_EQ(velto::SpecMovedName(u("Кольцо 'А'"), false, QString()), u("Кольцо \"А\""));
    EXPECT_EQ(velto::SpecMoveWait(1), 8);
    EXPECT_EQ(velto::SpecMoveWait(3), 10);
    EXPECT_EQ(velto::SpecMoveWait(4), 10);
}

// What the state panel says after an apply: the section a record went to, and the line the
// specification shows for an edited part when the rows join it with another record that comes
// first, with the key whose scope reaches that record among the keys that are on.
TEST(SpecEditorRules, TheStatePanelAfterAnApply)
{
    const QString shows = u("Спецификация показывает «АБВГ.731112.001 Корпус» исполнения ");
    const QString f8 = u(". Применить ко всем исполнениям — F8");
    const QString f7 = u(". Применить к текущей сборке — F7");
    const QString moved = u("Запись перенесена в раздел «Детали»");
    // The record before the edited one (its line, execution and file; the edited record comes
    // first instead where asked), the edited record's section before the apply and the keys
    // that are on ("7" F7, "8" F8).
    const struct Case {
        const char* line;
        const char* execution;
        const char* file;
        bool editedFirst;
        const char* oldSection;
        const char* keys;
        QString told;
    } cases[] = {
        {"АБВГ.731112.001 Корпус:1", "01", "К.ipt", false, "3", "8", shows + u("01") + f8},
        // F7 reaches the same execution only.
        {"АБВГ.731112.001 Корпус:2", "00", "К.ipt", false, "3", "7", shows + u("00") + f7},
        {"АБВГ.731112.001 Корпус:1", "01", "К.ipt", false, "3", "7", shows + u("01")},
        // Another file of that designation: no key reaches it.
        {"АБВГ.731112.001 Корпус:1", "01", "К1.ipt", false, "3", "78", shows + u("01")},
        // The edited line shown; another note, another designation or an excluded record:
        // lines of their own.
        {"АБВГ.731112.001 Корпус:1", "01", "К.ipt", true, "3", "8", {}},
        {"АБВГ.731112.001 Корпус [литьё]:1", "01", "К.ipt", false, "3", "8", {}},
        {"АБВГ.731112.002 Корпус:1", "01", "К.ipt", false, "3", "8", {}},
        {"—АБВГ.731112.001 Корпус:1", "01", "К.ipt", false, "3", "8", {}},
        // Moved, and moved with another line shown.
        {"АБВГ.731112.002 Корпус:1", "01", "К.ipt", false, "6", "8", moved},
        {"АБВГ.731112.001 Корпус:1", "01", "К.ipt", false, "9", "8",
         moved + u(". ") + shows + u("01") + f8},
    };
    for (const Case& c : cases) {
        velto::OccuRecords records = recordsOf({c.line, "АБВГ.731112.001 Корпус литой:1"});
        clsOccu& other = *records[1];
        other.VarNumb = u(c.execution);
        other.FileName = u(c.file);
        clsOccu& edited = *records[2];
        edited.FileName = u("К.ipt");
        for (clsOccu* o : {&other, &edited}) {
            o->Sect(u("3"));
            o->POZI = u("2");
        }
        if (c.editedFirst) std::swap(records[1], records[2]);
        const QString keys = u(c.keys);
        const velto::SpecApplyButtons on{true, keys.contains(u("7")), keys.contains(u("8"))};
        EXPECT_EQ(velto::SpecApplyStatusText(records, edited, u(c.oldSection), on), c.told)
            << c.line << " " << c.file << " first " << c.editedFirst;
    }
    // A record of no section tells nothing of where it went.
    velto::OccuRecords records = recordsOf({"Стойка:1"});
    records[1]->Sect(u("9"));
    EXPECT_EQ(velto::SpecApplyStatusText(records, *records[1], u("3"), {}), QString());
}
