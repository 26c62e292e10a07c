// "Ввод" of the title-block editor: the document's title blocks, its database row and model,
// or the specification's own title.

#include "TitleEditorWorld.h"

#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"
#include "platform/system/SettingsStore.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "support/QtText.h"
#include "ui/title/TitleTransfer.h"
#include "ui/title/TitleWindowRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace velto;

namespace {

// The demo assembly drawing with a third sheet like its second.
QString threeSheetDrawing(TitleEditorWorld& t)
{
    // The copy takes the second sheet's title block with it, prompts included; only the name
    // changes. Index 1 must exist, so the demo drawing needs at least two sheets.
    return t.changeDemoSheets([](QJsonArray& sheets) {
        QJsonObject third = sheets.at(1).toObject();
        third.insert(QStringLiteral("name"), u("Лист:3"));
        sheets.append(third);
    });
}

// Sheets count from 0. A sheet without a title block gives an empty list, so a check with
// contains() fails as a plain expectation instead of dereferencing null. The document itself must
// not be null.
QStringList sheetPrompts(const std::shared_ptr<cadm::Document>& d, int sheet)
{
    const auto& block = d->sheets.at(size_t(sheet))->titleBlock;
    return block ? block->promptStrings : QStringList();
}

// A fresh connection is opened on the database file for each call, so the answer comes from what
// the editor has stored there. A column name cannot be bound as a parameter and is pasted into the
// SQL, while the designation is bound. Callers take an invalid QVariant to mean that no row has
// this designation.
QVariant docusField(const QString& base, const char* field, const QString& oboz)
{
    dbc::Connection db(base);
    return db.scalar(QStringLiteral("SELECT %1 FROM DOCUS WHERE OBOZ = ?1").arg(u(field)), {oboz});
}

} // namespace

TEST(TitleInputRules, PartNumberByTheSetting)
{
    // write tells whether the model's number is to be replaced, and number is the new value. The
    // two are separate: "3" writes an empty number and so clears the old one, while "0" and "4"
    // also return an empty text but leave the model alone.
    struct Case {
        const char* setting;
        const char* oboz;
        const char* naim;
        bool write;
        const char* number;
    } cases[] = {
        {"0", "АБВГ.301100.001 СБ", "Корпус", false, ""},
        {"1", "АБВГ.301100.001 СБ", "Корпус", true, "АБВГ.301100.001"},
        {"2", "АБВГ.301100.001 СБ", "Корпус", true, "АБВГ.301100.001 Корпус"},
        {"2", "АБВГ.301100.001 СБ", "", true, "АБВГ.301100.001"}, // no trailing blank
        {"3", "АБВГ.301100.001", "Корпус", true, ""},
        {"4", "АБВГ.301100.001", "Корпус", false, ""},
        {"1", " АБВГ.301100.001 ", "", true, "АБВГ.301100.001"}, // a leading blank: trimmed
        {"1", "АБВГ.301100.001", "", true, "АБВГ.301100.001"},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a call that never sets its output
        // argument fails the check below.
        bool write = !c.write;
        EXPECT_EQ(TitlePartNumber(u(c.setting), u(c.oboz), u(c.naim), write), u(c.number))
            << c.setting << " " << c.oboz;
        EXPECT_EQ(write, c.write) << c.setting << " " << c.oboz;
    }
}

TEST(TitleInputRules, ExecutionNumbersCompareAsTextsAndTheFirstSmallestIsReplaced)
{
    // execution is the index in loaded whose number is to be replaced, or -1 when nothing changes.
    // The entered number is measured against the smallest loaded one: above it is too high, equal
    // changes nothing, below it replaces it. With 02, 01, 01 loaded, "00" is below the smallest,
    // 01, which first stands at index 1.
    struct Case {
        QStringList loaded;
        const char* entered;
        bool tooHigh;
        int execution;
    } cases[] = {
        {{"00", "01", "02"}, "01", true, -1},
        {{"00", "01", "02"}, "00", false, -1},
        {{"01", "02"}, "00", false, 0},
        {{"02", "01", "01"}, "00", false, 1}, // the first of equals
        {{"01"}, "1", true, -1},              // "1" sorts after "01"
        {{"1"}, "01", false, 0},
    };
    for (const Case& c : cases) {
        const SpecExecutionChange change = SpecExecutionOf(c.loaded, u(c.entered));
        EXPECT_EQ(change.tooHigh, c.tooHigh)
            << c.loaded.join(',').toStdString() << " " << c.entered;
        EXPECT_EQ(change.execution, c.execution)
            << c.loaded.join(',').toStdString() << " " << c.entered;
    }
}

// The closing bracket belongs to the last piece of a part, so it is missing when the part stops
// early. An empty project leaves "[Проект — " open and the specification part follows directly; an
// empty name ends the caption right after the designation.
TEST(TitleInputRules, SpecificationCaptionStopsEachPartAtItsFirstEmptyPiece)
{
    const QString t = u("Велто 3.07");
    EXPECT_EQ(SpecWindowCaption(t, u("ПР1"), u("АБВГ.301100.000"), u("Привод")),
              u("Велто 3.07 Спецификация   [Проект — ПР1] [Спецификация — АБВГ.301100.000 "
                "Привод]"));
    EXPECT_EQ(SpecWindowCaption(t, QString(), u("АБВГ.301100.000"), u("Привод")),
              u("Велто 3.07 Спецификация   [Проект — [Спецификация — АБВГ.301100.000 Привод]"));
    EXPECT_EQ(SpecWindowCaption(t, u("ПР1"), u("АБВГ.301100.000"), QString()),
              u("Велто 3.07 Спецификация   [Проект — ПР1] [Спецификация — АБВГ.301100.000"));
}

TEST(TitleInput, EverySheetAndTheDatabaseTakeTheNewTitleAndTheFieldsTurnWhite)
{
    TitleEditorWorld t;
    t.withDatabase();
    const QString file = threeSheetDrawing(t);
    t.start({file});
    // With saving off the new title reaches only the open drawing, which lets the end of the test
    // tell the document in memory from the file on disk.
    ctx().settings->SaveFile = false;
    frmTitle1& f = t.show();
    ASSERT_EQ(t.text("txtOboz"), u("АБВГ.301100.000 СБ"));
    f.textBox(QStringLiteral("txtOboz"))->setText(u("АБВГ.301100.010 СБ"));
    f.textBox(QStringLiteral("txtNaim"))->setText(u("Привод ленточный"));
    {
        // The fields the user changed show green before "Ввод".
        clsAttDoc typed = *ctx().AttDoc;
        // The form is read into a copy, so the shared AttDoc still holds the loaded values when
        // the marking compares against them and when the command runs later.
        QString frame;
        bool spec = false;
        TitleFormToAttribs(f, typed, frame, spec);
        MarkModifiedTitleFields(f, typed, frame);
        // Without a field known to be coloured here, the check for white after the command would
        // prove nothing.
        ASSERT_EQ(f.textBox(QStringLiteral("txtNaim"))->BackColor(), TitleFieldChanged);
    }
    // Messages from opening the window are dropped, so the list checked next belongs to the
    // command alone.
    t.w.messages.clear();
    f.cmdInput_Click();
    EXPECT_TRUE(t.w.messages.texts().isEmpty()) << t.w.messages.texts().join('|').toStdString();
    EXPECT_TRUE(f.InputWent());

    auto drawing = ctx().Velto->AipApp()->ItemByName(file);
    ASSERT_TRUE(drawing);
    ASSERT_EQ(drawing->sheets.size(), 3u);
    // The designation is expected on all three sheets; the name is looked for only on the first.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sheetPrompts(drawing, i).contains(u("АБВГ.301100.010 СБ")))
            << i << " " << sheetPrompts(drawing, i).join('|').toStdString();
    EXPECT_TRUE(sheetPrompts(drawing, 0).join('|').contains(u("Привод ленточный")));
    // The row is looked up by the new designation, so this also shows that the database took it.
    // Trimming keeps blanks around the stored value from mattering.
    EXPECT_EQ(docusField(t.base, "NAIM", u("АБВГ.301100.010 СБ")).toString().trimmed(),
              u("Привод ленточный"));
    for (const char* box : {"txtOboz", "txtNaim"})
        EXPECT_EQ(f.textBox(QString::fromLatin1(box))->BackColor(), TitleFieldWhite) << box;
    EXPECT_EQ(f.statusBar()->panel(1)->text(), QString()) << "the state comes back";
    // "Сохранить" unchecked: the file keeps the old title until the program ends.
    EXPECT_TRUE(sheetPrompts(cadm::readDocument(file), 0).contains(u("АБВГ.301100.000 СБ")));
}

TEST(TitleInput, SaveCheckedWritesTheDrawingAtOnceAndTheBoxIsStoredOnlyWhenShown)
{
    TitleEditorWorld t;
    const QString file = t.demo("АБВГ.301100.000 СБ Привод.idw");
    t.start({file});
    ctx().settings->SaveFile = false;
    // The stored value and the setting in memory start out equal, so a change to either one shows
    // up below.
    ctx().settingsStore->write(ctx().ExeName, u("Settings"), u("SaveFile"), u("0"));
    // Loaded but not yet shown: the handler must tell this state from a visible window.
    frmTitle1& f = t.load();
    auto* save = f.controls().as<QCheckBox>(QStringLiteral("chkSaveFile"));
    EXPECT_FALSE(save->isChecked());
    save->setChecked(true);
    f.chkSaveFile_Click(); // hidden: nothing stored
    EXPECT_FALSE(ctx().settings->SaveFile);
    EXPECT_EQ(ctx().settingsStore->read(ctx().ExeName, u("Settings"), u("SaveFile")), u("0"));
    // Put back to unchecked, because click() toggles the box and has to end at checked. Unlike the
    // direct handler call above, it goes through the widget's own signal.
    save->setChecked(false);
    t.show();
    save->click();
    EXPECT_TRUE(save->isChecked());
    EXPECT_TRUE(ctx().settings->SaveFile);
    EXPECT_EQ(ctx().settingsStore->read(ctx().ExeName, u("Settings"), u("SaveFile")), u("1"));

    // Setting "1" makes the part number from the designation without its document code:
    // "АБВГ.301100.011 СБ" gives "АБВГ.301100.011".
    ctx().settings->ObozNaimToPartNumber = u("1");
    f.textBox(QStringLiteral("txtOboz"))->setText(u("АБВГ.301100.011 СБ"));
    f.cmdInput_Click();
    EXPECT_TRUE(f.InputWent());
    EXPECT_TRUE(sheetPrompts(cadm::readDocument(file), 0).contains(u("АБВГ.301100.011 СБ")));
    // The model took a new part number: it is saved too.
    EXPECT_EQ(cadm::readDocument(t.demo("АБВГ.301100.000 Привод.iam"))->PartNumber(),
              u("АБВГ.301100.011"));

    // A drawing that cannot be written is said so, and the command did not go through.
    ctx().Velto->AipApp()->ItemByName(file)->fullFileName = file + u("/Лист.idw");
    t.w.messages.clear();
    f.textBox(QStringLiteral("txtOboz"))->setText(u("АБВГ.301100.012 СБ"));
    f.cmdInput_Click();
    // The previous run left this flag true, so the check also shows that each run sets it anew.
    EXPECT_FALSE(f.InputWent());
    ASSERT_EQ(t.w.messages.texts().size(), 1);
    EXPECT_TRUE(t.w.messages.texts().front().contains(u("Документ остаётся изменённым")))
        << t.w.messages.texts().front().toStdString();
}

TEST(TitleInput, ThePartNumberFollowsTheSettingAfterTheWrite)
{
    TitleEditorWorld t;
    const QString file = t.demo("АБВГ.301100.000 СБ Привод.idw");
    t.start({file});
    frmTitle1& f = t.show();
    auto model = ctx().Velto->AipApp()->ItemByName(t.demo("АБВГ.301100.000 Привод.iam"));
    ASSERT_TRUE(model);
    const QString before = model->PartNumber();
    // The cases share one model and their order matters. "0" comes first, while the number is
    // still the original one; "3" follows a filled number, so that clearing it is visible; "1"
    // then has to fill it again.
    struct Case {
        const char* setting;
        const char* naim;
        QString number;
    } cases[] = {
        {"0", "Привод", before},
        {"2", "", u("АБВГ.301100.000")},
        {"2", "Привод ленточный", u("АБВГ.301100.000 Привод ленточный")},
        {"3", "Привод", QString()},
        {"1", "Привод", u("АБВГ.301100.000")},
    };
    for (const Case& c : cases) {
        ctx().settings->ObozNaimToPartNumber = u(c.setting);
        f.textBox(QStringLiteral("txtNaim"))->setText(u(c.naim));
        f.cmdInput_Click();
        EXPECT_EQ(model->PartNumber(), c.number) << c.setting << " " << c.naim;
    }
}

TEST(TitleInput, APartActiveWritesNothingAndSaysNothing)
{
    TitleEditorWorld t;
    t.withDatabase();
    const QString part = t.demo("АБВГ.715111.001 Вал.ipt");
    t.start({part});
    // The part must be the active document before the window is shown, since the editor takes its
    // mode from it; the assertion on ActiveIsPart confirms this.
    t.activate(part);
    frmTitle1& f = t.show();
    ASSERT_TRUE(ctx().ActiveIsPart);
    auto doc = ctx().Velto->AipApp()->ItemByName(part);
    // A snapshot of all the properties as text, so a change to any property it lists is noticed,
    // not just one to the part number.
    const QString before = ctx().Velto->PropertiesText(doc);
    f.textBox(QStringLiteral("txtOboz"))->setText(u("АБВГ.301100.099"));
    // This setting would write a part number for a drawing, so the unchanged properties are not
    // merely due to the setting being off.
    ctx().settings->ObozNaimToPartNumber = u("1");
    t.w.messages.clear();
    f.cmdInput_Click();
    EXPECT_TRUE(t.w.messages.texts().isEmpty()) << t.w.messages.texts().join('|').toStdString();
    EXPECT_EQ(ctx().Velto->PropertiesText(doc), before);
    EXPECT_FALSE(docusField(t.base, "NAIM", u("АБВГ.301100.099")).isValid());
}

namespace {

// The editor over a shown specification window, with the executions loaded.
struct SpecTitleEditor {
    // Members are built in this order and destroyed in reverse, so the world exists before the
    // specification form and outlives it. f points to the editor that load() returns and is not
    // owned here.
    TitleEditorWorld t;
    velto::Form spec{QStringLiteral("frmSpec")};
    frmTitle1* f = nullptr;
    int refills = 0;
    QString caption;

    // The specification form has to be shown and the executions filled before the editor loads,
    // because loading is when it finds out that it was opened from a specification. Failures are
    // reported with EXPECT, as gtest's ASSERT macros cannot be used in a constructor.
    explicit SpecTitleEditor(const QStringList& executions)
    {
        spec.Load();
        spec.show();
        // A reference to the shared table that the command itself reads and changes. Resizing it
        // gives each test its own number of executions.
        ExecutionsTable& e = TheExecutions();
        e.resize(int(executions.size()));
        for (int i = 0; i < executions.size(); ++i) {
            e.at(ExecBaseOboz, i) = u("АБВГ.301100.000");
            e.at(ExecNumber, i) = executions.at(i);
        }
        f = &t.load();
        f->PROJ(u("ПР1"));
        // Both callbacks keep this pointer, so the object must stay where it was built: do not
        // copy or move it.
        f->setSpecWindowLink({[this] { ++refills; }, [this](const QString& c) { caption = c; }});
        EXPECT_TRUE(ctx().OpenedFromSpec);
    }

    // Old messages are cleared after the text is set and before the click, so message() tells only
    // what this command said.
    void input(const char* oboz)
    {
        f->textBox(QStringLiteral("txtOboz"))->setText(u(oboz));
        t.w.messages.clear();
        f->cmdInput_Click();
    }
    // Returns the first message only, or an empty text if there was none; a test that cares about
    // the number of messages has to check it separately.
    QString message() const
    {
        return t.w.messages.texts().isEmpty() ? QString() : t.w.messages.texts().front();
    }
};

} // namespace

TEST(TitleInput, SpecificationTitleIsCheckedBeforeItIsStored)
{
    SpecTitleEditor s({u("00"), u("01"), u("02")});
    s.input("АБВГ.301100.000 СБ");
    EXPECT_EQ(s.message(), SpecDesignationBlankText());
    ASSERT_EQ(s.t.w.messages.messages().size(), 1u);
    EXPECT_EQ(s.t.w.messages.last().icon, wid::Icon::Information);
    // The blank is taken out of the field as well as reported, so the user sees the corrected
    // text, but the command still does not go through.
    EXPECT_EQ(s.t.text("txtOboz"), u("АБВГ.301100.000СБ"));
    EXPECT_FALSE(s.f->InputWent());

    // The suffix "01" is above the smallest loaded number, "00", so the title is refused and the
    // table must stay as it was.
    s.input("АБВГ.301100.000-01");
    EXPECT_EQ(s.message(), SpecExecutionTooHighText());
    EXPECT_EQ(TheExecutions().at(ExecNumber, 1), u("01"));

    s.input("");
    EXPECT_EQ(s.message(), SpecNoDesignationText());
    // "Ввод и Выход" after a message keeps the window with the user's values.
    s.f->cmdExit_Click();
    EXPECT_TRUE(s.f->isLoaded());

    // An empty name makes the expected caption end after the designation, without a closing
    // bracket.
    s.f->textBox(QStringLiteral("txtNaim"))->setText(QString());
    s.input("АБВГ.301100.000");
    EXPECT_EQ(s.message(), QString());
    EXPECT_TRUE(s.f->InputWent());
    EXPECT_EQ(s.refills, 0) << "no suffix counts as 00: nothing changes";
    EXPECT_EQ(s.caption.toStdString(),
              (ProgramTitle() + u(" Спецификация   [Проект — ПР1] [Спецификация — АБВГ.301100.000"))
                  .toStdString());
}

TEST(TitleInput, ALowerExecutionNumberOrANewBaseRefillsTheSpecification)
{
    SpecTitleEditor s({u("01"), u("02")});
    s.f->PROJ(QString());
    s.f->textBox(QStringLiteral("txtNaim"))->setText(u("Привод"));
    // No suffix is read as "00", which is below the smallest loaded "01". Row 0 takes "00", row 1
    // keeps "02", and the specification is refilled once.
    s.input("АБВГ.301100.000");
    EXPECT_EQ(s.message(), QString());
    EXPECT_EQ(TheExecutions().at(ExecNumber, 0), u("00"));
    EXPECT_EQ(TheExecutions().at(ExecNumber, 1), u("02"));
    EXPECT_EQ(s.refills, 1);
    EXPECT_EQ(s.caption,
              ProgramTitle() +
                  u(" Спецификация   [Проект — [Спецификация — АБВГ.301100.000 Привод]"));

    // The number is now equal to the smallest one, so the second refill can come only from the new
    // base designation, which goes into every execution row.
    s.input("АБВГ.301200.000");
    EXPECT_EQ(TheExecutions().at(ExecBaseOboz, 0), u("АБВГ.301200.000"));
    EXPECT_EQ(TheExecutions().at(ExecBaseOboz, 1), u("АБВГ.301200.000"));
    EXPECT_EQ(s.refills, 2);

    // "Ввод и Выход" that went through closes the window.
    s.f->cmdExit_Click();
    EXPECT_FALSE(s.f->isLoaded());
}

TEST(TitleInput, AFailureOfTheCommandItselfIsShownWithItsName)
{
    SpecTitleEditor s({u("01")});
    // Replaces the counting callbacks with a refill that throws; entering a designation without a
    // suffix over "01" is enough to make the command call it.
    s.f->setSpecWindowLink(
        {[] { throw rt::Error(u("Окно спецификации не отвечает")); }, [](const QString&) {}});
    // A recognisable text, to show that the panel gets its earlier content back even when the
    // command is left by an exception.
    s.f->statusBar()->panel(1)->setText(u("Готово"));
    s.input("АБВГ.301100.000");
    ASSERT_EQ(s.t.w.messages.messages().size(), 1u);
    EXPECT_EQ(s.message(), u("cmdInput_Click: Окно спецификации не отвечает"));
    EXPECT_FALSE(s.f->InputWent());
    // Qt keeps override cursors on a stack, so null means that any wait cursor set by the command
    // was also removed on the error path.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(s.f->statusBar()->panel(1)->text(), u("Готово"));
    // "Ввод и Выход" keeps the window after the failure.
    s.f->textBox(QStringLiteral("txtOboz"))->setText(u("АБВГ.301200.000")); // refilled again
    s.t.w.messages.clear();
    s.f->cmdExit_Click();
    // The exit button runs the same input command, so the message carries that command's name and
    // not the button's own.
    EXPECT_EQ(s.message(), u("cmdInput_Click: Окно спецификации не отвечает"));
    EXPECT_TRUE(s.f->isLoaded());
}
