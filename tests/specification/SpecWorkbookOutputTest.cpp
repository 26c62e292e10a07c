#include "SpecTestSupport.h"
#include "support/FakeProgram.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Executions.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "platform/system/Printers.h"
#include "platform/system/Shell.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/SpecExcelApp.h"
#include "specification/SpecWorkbookOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velto;

namespace {

// A form-A table of seven columns: the rows given, then empty rows as sheet array A has them.
SpecTextTable tableA(std::initializer_list<std::initializer_list<const char*>> rows,
                     int columns = 7)
{
    SpecTextTable t(int(rows.size()) + 30, columns);
    int i = 0;
    for (const auto& r : rows) {
        int j = 0;
        for (const char* c : r)
            t.set(i, j++, QString::fromUtf8(c));
        ++i;
    }
    return t;
}

// The output's world: a program folder without template, a project folder, the opener and the
// file dialog answered by the test, the attribute record of the document.
struct OutputWorld {
    QTemporaryDir dir;
    testing_support::ScriptedResponder messages;
    QStringList opened;
    int dialogs = 0;
    QString dialogAnswer;
    Replacement<std::shared_ptr<sys::Shell>> shell{
        ctx().shell, std::make_shared<sys::AnsweringShell>([this](const QString& p) {
            opened << p;
            return true;
        })};
    Replacement<std::shared_ptr<wid::FileDialogs>> files{
        ctx().fileDialogs,
        std::make_shared<wid::AnsweringFileDialogs>([this](const wid::OpenFileRequest&) {
            ++dialogs;
            return dialogAnswer;
        })};
    QString oboz = QStringLiteral("АБВГ.123456.001");

    OutputWorld()
    {
        QDir(dir.path()).mkdir(QStringLiteral("program"));
        QDir(dir.path()).mkdir(QStringLiteral("project"));
        ctx().ProgramFolder = dir.filePath(QStringLiteral("program"));
        ctx().settings->ExcelFontName = QStringLiteral("ISOCPEUR");
        ctx().settings->LanguageSpec = QStringLiteral("0");
        ctx().AttDoc = std::make_shared<clsAttDoc>();
        ctx().AttDoc->aOboz(oboz);
    }
    ~OutputWorld() { QuitExcel(); }
    QString project() const { return dir.filePath(QStringLiteral("project")); }
    QString inProject(const QString& name) const { return project() + QLatin1Char('/') + name; }
    bool output(const SpecTextTable& t)
    {
        return SpecToExcel(t, PlanSpecWorkbook(ctx(), 1, false, false, u("ДЕМО"), project()),
                           nullptr)
            .done;
    }
};

// A workbook in the project folder whose list sheet registers the designation for a sheet
// that the given function fills.
void writeProjectWorkbook(const QString& file, const QString& oboz,
                          const std::function<void(clsGorvix&, clsGorvix::Sheet&)>& fill)
{
    wb::Application app;
    clsGorvix g(*ctx().settings);
    wb::Workbook* book = app.addWorkbook();
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    sheet->setName(oboz);
    fill(g, sheet);
    clsGorvix::Sheet list = g.FindSPIS(book, QStringLiteral("Arial"));
    int colSheet = 0, colOboz = 0;
    for (int c = 1; c <= 64; ++c) {
        if (list->textAt(1, c) == QStringLiteral("Лист")) colSheet = c;
        if (list->textAt(1, c) == QStringLiteral("Обозначение")) colOboz = c;
    }
    list->Cells(2, colSheet).setValue(oboz);
    list->Cells(2, colOboz).setValue(oboz);
    book->SaveAs(file);
}

void specSheet(clsGorvix& g, clsGorvix::Sheet& s)
{
    g.Blank(QStringLiteral("Arial"), false, s);
    g.ColumnsWidthAndHead_SPA(QStringLiteral("Arial"), false);
    s->Cells(2, 5).setValue(QStringLiteral("Старое"));
}

} // namespace

TEST(SpecWorkbookOutput, ColumnBoundChoosesTheBlankAndTheSplitRow)
{
    struct Case {
        int columns;
        int state;
        int splitRow;
    };
    for (const Case c : {Case{7, 1, 1}, Case{16, 3, 6}, Case{21, 3, 6}}) {
        OutputWorld w;
        SpecTextTable t = tableA({kHead, {"", "", "", "", "Детали"}}, c.columns);
        if (c.columns != 7) WriteSpecRowsHeader(t, TheExecutions(), false);
        ASSERT_TRUE(w.output(t)) << w.messages.texts().join(u"|").toStdString();
        wb::Application* app = AttachExcel();
        ASSERT_NE(app, nullptr);
        wb::Worksheet* ws = app->ActiveWorkbook()->sheet(1);
        clsGorvix g(*ctx().settings);
        clsGorvix::Sheet s = ws->shared_from_this();
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        EXPECT_EQ(int(g.StateOfDocument(s, rowHead, colFrmt, colPrim)), c.state) << c.columns;
        EXPECT_EQ(ws->view().splitRow, c.splitRow) << c.columns;
        EXPECT_TRUE(ws->view().freezePanes);
        EXPECT_EQ(ws->view().zoom, 100);
    }
}

TEST(SpecWorkbookOutput, WithoutTemplateAOneSheetWorkbookNamedForTheChangeIsShown)
{
    OutputWorld w;
    ctx().AttDoc->aIzme(QStringLiteral("2"));
    wid::StatusBar bar;
    wid::StatusPanel* state = bar.addPanel(QStringLiteral("state"));
    ASSERT_TRUE(SpecToExcel(tableA({kHead, {"", "", "", "", "Детали"}}),
                            PlanSpecWorkbook(ctx(), 1, false, false, u("ДЕМО"), w.project()), &bar)
                    .done);
    EXPECT_EQ(state->text(), QStringLiteral("Заполнение спецификации..."));
    wb::Workbook* book = AttachExcel()->ActiveWorkbook();
    ASSERT_EQ(book->Count(), 1);
    EXPECT_EQ(book->sheet(1)->Name(), QStringLiteral("АБВГ.123456.001(2)"));
    // shown: saved under the sheet's name in the project folder and opened
    const QString file = w.inProject(QStringLiteral("АБВГ.123456.001(2).xlsx"));
    EXPECT_EQ(w.opened, QStringList{file});
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(book->Saved());
    QuitExcel();
    // A second output of the document goes to that file, once the user agrees that its data
    // be replaced; refused, nothing is written (every output used to add a copy, «… (2)»).
    for (const int answer : {wid::mb::ResCancel, wid::mb::ResOK}) {
        w.messages.clear();
        w.messages.answer(answer);
        const char* name = answer == wid::mb::ResOK ? "Новое" : "Отказ";
        EXPECT_EQ(w.output(tableA({kHead, {"", "", "", "", name}})), answer == wid::mb::ResOK);
        ASSERT_EQ(w.messages.texts().size(), 1) << answer;
        EXPECT_TRUE(w.messages.texts().front().startsWith(u("Срецификация АБВГ.123456.001 ")));
        QuitExcel();
        wb::Application back;
        EXPECT_EQ(back.open(file)->sheet(QStringLiteral("АБВГ.123456.001(2)"))->textAt(2, 5),
                  answer == wid::mb::ResOK ? QStringLiteral("Новое") : u("Детали"))
            << answer;
    }
    EXPECT_EQ(QDir(w.project()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(w.opened.size(), 2);
    // A file of that name that holds no specification of the document is left alone.
    QuitExcel();
    {
        wb::Application other;
        wb::Workbook* book = other.addWorkbook();
        book->sheet(1)->setName(QStringLiteral("Другой"));
        book->SaveAs(file);
    }
    w.messages.clear();
    ASSERT_TRUE(w.output(tableA({kHead, {"", "", "", "", "Детали"}})));
    EXPECT_TRUE(w.messages.texts().isEmpty()) << w.messages.texts().join(u"|").toStdString();
    EXPECT_EQ(w.opened.last(), w.inProject(QStringLiteral("АБВГ.123456.001(2) (2).xlsx")));
}

TEST(SpecWorkbookOutput, NameOfTheFileBesideTheDocument)
{
    struct Case {
        const char* oboz;
        const char* file;
        const char* name;
        bool fromFile;
    };
    const Case cases[] = {
        {"", "/p/АБВГ.123456.001 СБ Корпус.iam", "АБВГ.123456.001", true},
        {"", "/p/Корпус.iam", "Корпус", true},
        {"", "/p/Корпус", "Корпус", true},
        {" АБВГ.1 ", "/p/Корпус.iam", "АБВГ.1", false},
    };
    for (const Case& c : cases) {
        bool fromFile = !c.fromFile;
        EXPECT_EQ(OutputNameBesideDocument(u(c.oboz), u(c.file), fromFile), u(c.name)) << c.file;
        EXPECT_EQ(fromFile, c.fromFile) << c.file;
    }
}

// Where the output goes: the project's workbook first, then beside the active document, else a
// new workbook, from the template when the program folder has one.
TEST(SpecWorkbookOutput, ThePlanTakesTheProjectWorkbookFirstThenTheDocumentElseANewOne)
{
    struct Case {
        bool byProject, byDrawing, hasTemplate;
        SpecWorkbookTarget target;
    };
    const Case cases[] = {
        {true, true, true, SpecWorkbookTarget::ProjectWorkbook},
        {true, false, false, SpecWorkbookTarget::ProjectWorkbook},
        {false, true, true, SpecWorkbookTarget::BesideDocument},
        {false, false, true, SpecWorkbookTarget::NewWorkbook},
        {false, false, false, SpecWorkbookTarget::NewWorkbook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byProject << c.byDrawing << c.hasTemplate);
        OutputWorld w;
        ctx().settings->SpecByRamsolDoc = c.byProject;
        ctx().settings->SpecByDrawing = c.byDrawing;
        const QString tpl = ctx().ProgramFolder + u("/gorvix.xlt");
        if (c.hasTemplate) testing_support::writeFile(tpl + u("x"), "template");
        const SpecWorkbookPlan p = PlanSpecWorkbook(ctx(), 3, true, true, u("ДЕМО"), w.project());
        EXPECT_EQ(p.target, c.target);
        EXPECT_EQ(p.forming.firstPageNumber, 3);
        EXPECT_EQ(p.attDoc, ctx().AttDoc);
        ASSERT_TRUE(p.gorvix);
        switch (c.target) {
        case SpecWorkbookTarget::ProjectWorkbook:
            EXPECT_EQ(p.path, w.inProject(u("ДЕМО.xlsx")));
            EXPECT_TRUE(p.templateFile.isEmpty());
            break;
        case SpecWorkbookTarget::BesideDocument:
            // no CAD document is active: both are said and nothing is written
            EXPECT_FALSE(p.documentActive);
            EXPECT_TRUE(p.path.isEmpty());
            EXPECT_FALSE(w.output(tableA({kHead, {"", "", "", "", "Детали"}})));
            EXPECT_EQ(w.messages.texts(),
                      Texts({"Должны быть активными чертеж или сборка",
                             "Не определен путь активного чертежа или сборки"}));
            break;
        case SpecWorkbookTarget::NewWorkbook:
            EXPECT_EQ(p.templateFile, c.hasTemplate ? tpl : QString());
            break;
        }
    }
}

TEST(SpecWorkbookOutput, ANewProjectFileIsMadeAndFilledWithoutDialogOrQuestion)
{
    OutputWorld w;
    ctx().settings->SpecByRamsolDoc = true;
    ASSERT_TRUE(w.output(tableA({kHead, {"", "", "", "", "Детали"}})))
        << w.messages.texts().join(u"|").toStdString();
    EXPECT_EQ(w.dialogs, 0);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u"|").toStdString();
    const QString file = w.inProject(u("ДЕМО.xlsx"));
    EXPECT_EQ(w.opened, QStringList{file});
    wb::Application back;
    wb::Workbook* book = back.open(file);
    EXPECT_EQ(book->Count(), 2); // the list sheet and the one specification sheet
    clsGorvix g(*ctx().settings);
    clsGorvix::Sheet s = g.SheetSpecByOboz(book, w.oboz, QString(), QStringLiteral("ISOCPEUR"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->textAt(2, 5), QStringLiteral("Детали"));
}

TEST(SpecWorkbookOutput, TheChoiceOfTheUserMustBeACandidate)
{
    // cancelled, another folder, the candidate's name in other letter case
    for (const char* answer : {"", "../other.xlsx", "демо.xlsx"}) {
        OutputWorld w;
        ctx().settings->SpecByRamsolDoc = true;
        // a project workbook that registers another designation only
        writeProjectWorkbook(w.inProject(u("ДЕМО.xlsx")), u("АБВГ.000000.000"), specSheet);
        testing_support::writeFile(w.inProject(u("демо.xlsx")), "another file");
        w.dialogAnswer = *answer ? w.inProject(u(answer)) : QString();
        EXPECT_FALSE(w.output(tableA({kHead})));
        EXPECT_EQ(w.dialogs, 1);
        EXPECT_EQ(w.messages.texts(),
                  QStringList{u("Файл не выбран. Cпецификация выведена не будет")})
            << answer;
        EXPECT_TRUE(w.opened.isEmpty());
    }
}

TEST(SpecWorkbookOutput, TheChosenCandidateGetsANewSheetWithoutTheQuestion)
{
    OutputWorld w;
    ctx().settings->SpecByRamsolDoc = true;
    writeProjectWorkbook(w.inProject(u("ДЕМО.xlsx")), u("АБВГ.000000.000"), specSheet);
    w.dialogAnswer = w.inProject(u("ДЕМО.xlsx"));
    ASSERT_TRUE(w.output(tableA({kHead, {"", "", "", "", "Детали"}})))
        << w.messages.texts().join(u"|").toStdString();
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u"|").toStdString();
    wb::Application back;
    wb::Workbook* book = back.open(w.inProject(u("ДЕМО.xlsx")));
    EXPECT_EQ(book->Count(), 3);
    EXPECT_TRUE(book->sheet(w.oboz));
}

TEST(SpecWorkbookOutput, ASheetOfAnotherKindIsNoSpecification)
{
    OutputWorld w;
    ctx().settings->SpecByRamsolDoc = true;
    const QString file = w.inProject(u("ДЕМО.xlsx"));
    writeProjectWorkbook(file, w.oboz, [](clsGorvix& g, clsGorvix::Sheet& s) {
        g.Blank_PE(s, true, QStringLiteral("Arial"), false);
    });
    const QByteArray before = testing_support::readFile(file);
    EXPECT_FALSE(w.output(tableA({kHead, {"", "", "", "", "Детали"}})));
    EXPECT_EQ(w.messages.texts(), QStringList{u("Это не спецификация!")});
    EXPECT_EQ(testing_support::readFile(file), before);
    EXPECT_TRUE(w.opened.isEmpty());
}

TEST(SpecWorkbookOutput, AnExistingSpecificationIsReplacedOnlyAfterOK)
{
    for (int answer : {wid::mb::ResCancel, wid::mb::ResOK}) {
        OutputWorld w;
        ctx().settings->SpecByRamsolDoc = true;
        const QString file = w.inProject(u("ДЕМО.xlsx"));
        writeProjectWorkbook(file, w.oboz, specSheet);
        w.messages.answer(answer);
        const bool done = w.output(tableA({kHead, {"", "", "", "", "Детали"}}));
        ASSERT_FALSE(w.messages.messages().empty());
        EXPECT_EQ(w.messages.messages().front().text,
                  u("Срецификация АБВГ.123456.001 содержит данные.\r\nПри продолжении все данные "
                    "будут замещены.\r\n\r\nДля продолжения нажмите OK."));
        EXPECT_EQ(done, answer == wid::mb::ResOK);
        wb::Application back;
        const QString name = back.open(file)->sheet(w.oboz)->textAt(2, 5);
        EXPECT_EQ(name, answer == wid::mb::ResOK ? u("Детали") : u("Старое"));
    }
}

TEST(SpecWorkbookOutput, AFailingStepEndsTheOutputAndTheFileKeepsWhatItHeld)
{
    OutputWorld w;
    ctx().settings->SpecByRamsolDoc = true;
    const QString file = w.inProject(u("ДЕМО.xlsx"));
    writeProjectWorkbook(file, w.oboz, specSheet);
    const QByteArray before = testing_support::readFile(file);
    w.messages.answer(wid::mb::ResOK);
    // more columns than a sheet has: the cells cannot be written
    EXPECT_FALSE(w.output(tableA({kHead}, 17000)));
    const QStringList texts = w.messages.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith(u("Спецификация не выведена.\r\n"))) << texts[1].toStdString();
    EXPECT_TRUE(w.opened.isEmpty());
    EXPECT_EQ(testing_support::readFile(file), before);
    // the half-written workbook is not left open to be saved later
    wb::Application* app = AttachExcel();
    if (app) {
        for (const auto& b : app->workbooks())
            EXPECT_FALSE(SameFilePath(b->FullName(), file));
    }
}

// A workbook that cannot be written is said in Russian, what failed and why, without the
// names of the program's procedures (it read «SpecToExcel: Заполнение спецификации... Не
// удалось записать файл …: Not a directory»).
TEST(SpecWorkbookOutput, AFileThatCannotBeWrittenIsSaidInRussian)
{
    OutputWorld w;
    ctx().settings->SpecByRamsolDoc = true;
    // The project folder's place holds a file: nothing can be written under it.
    const QString notAFolder = w.inProject(u("не папка"));
    testing_support::writeFile(notAFolder, "x");
    EXPECT_FALSE(SpecToExcel(tableA({kHead, {"", "", "", "", "Детали"}}),
                             PlanSpecWorkbook(ctx(), 1, false, false, u("ДЕМО"), notAFolder),
                             nullptr)
                     .done);
    ASSERT_EQ(w.messages.texts().size(), 1);
    EXPECT_EQ(w.messages.texts().front(),
              u("Спецификация не выведена.\r\nНе удалось записать файл «") + notAFolder +
                  u("/ДЕМО.xlsx»: на пути к нему стоит файл, а не папка"));
}

// A new project file is written once, when the output is saved: an output that fails leaves
// none behind (it used to be written empty before the output began, and stayed so).
TEST(SpecWorkbookOutput, ANewFileIsWrittenOnlyWhenTheOutputIsSaved)
{
    OutputWorld w;
    ctx().settings->SpecByRamsolDoc = true;
    EXPECT_FALSE(w.output(tableA({kHead}, 17000)));
    ASSERT_EQ(w.messages.texts().size(), 1);
    EXPECT_TRUE(w.messages.texts().front().startsWith(u("Спецификация не выведена.\r\n")));
    EXPECT_TRUE(QDir(w.project()).isEmpty())
        << QDir(w.project()).entryList().join(u' ').toStdString();

    // an output that succeeds: while it runs (the events of every status text let a timer look)
    // the file is not there; it is there once the output is saved
    const QString file = w.inProject(u("ДЕМО.xlsx"));
    wid::StatusBar bar;
    wid::StatusPanel* state = bar.addPanel(QStringLiteral("state"));
    QStringList seenDuring, looked;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        looked << state->text();
        if (QFileInfo::exists(file)) seenDuring << state->text();
    });
    look.start(0);
    ASSERT_TRUE(SpecToExcel(tableA({kHead, {"", "", "", "", "Детали"}}),
                            PlanSpecWorkbook(ctx(), 1, false, false, u("ДЕМО"), w.project()), &bar)
                    .done);
    look.stop();
    EXPECT_TRUE(looked.contains(u("Заполнение спецификации...")))
        << looked.join(u'|').toStdString();
    EXPECT_TRUE(seenDuring.isEmpty()) << seenDuring.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST(SpecWorkbookOutput, PrintingSendsTheSavedFileOrSaysWhyNot)
{
    for (bool printerWorks : {true, false}) {
        OutputWorld w;
        QStringList printed;
        std::vector<std::pair<QString, bool>> copySheets;
        Replacement<std::function<bool(const QString&, QString&)>> printer{
            ctx().printWorkbookFile, [&](const QString& file, QString& reason) {
                printed << file;
                wb::Application reader;
                const wb::Workbook* copy = reader.open(file);
                for (int i = 1; copy && i <= copy->Count(); ++i)
                    copySheets.emplace_back(copy->sheet(i)->Name(), copy->sheet(i)->Visible());
                if (!printerWorks) reason = u("Печать недоступна: нет принтера");
                return printerWorks;
            }};
        const SpecOutputResult out =
            SpecToExcel(tableA({kHead, {"", "", "", "", "Детали"}}),
                        PlanSpecWorkbook(ctx(), 1, true, false, u("ДЕМО"), w.project()), nullptr);
        ASSERT_TRUE(out.done);
        const QString& written = out.file;
        // an output for printing opens nothing: it once said that no program opens the file
        // before it said why nothing was printed
        EXPECT_EQ(w.opened, QStringList());
        // what goes to the printer is a copy of the saved file showing the document only,
        // removed once printed or refused
        ASSERT_EQ(printed.size(), 1);
        EXPECT_NE(printed.front(), written);
        EXPECT_FALSE(QFileInfo::exists(printed.front()));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(printed.front()).path()));
        ASSERT_FALSE(copySheets.empty());
        for (const auto& [name, visible] : copySheets)
            EXPECT_EQ(visible, name != u("список")) << name.toStdString();
        // and the workbook itself still shows every sheet
        wb::Application saved;
        const wb::Workbook* book = saved.open(written);
        for (int i = 1; i <= book->Count(); ++i)
            EXPECT_TRUE(book->sheet(i)->Visible());
        EXPECT_EQ(w.messages.texts(), printerWorks
                                          ? QStringList()
                                          : QStringList{SpecFileNotPrintedText(
                                                written, u("Печать недоступна: нет принтера"))});
    }
}

// An opener that fails leaves the output done and says so once, naming the file that lies in
// the project folder (it once failed on standard error only, the status saying nothing of it).
TEST(SpecWorkbookOutput, AFailedOpeningIsSaidWithTheFileWritten)
{
    OutputWorld w;
    Replacement<std::shared_ptr<sys::Shell>> failing{
        ctx().shell, std::make_shared<sys::AnsweringShell>([&](const QString& p) {
            w.opened << p;
            return false;
        })};
    const SpecOutputResult out =
        SpecToExcel(tableA({kHead, {"", "", "", "", "Детали"}}),
                    PlanSpecWorkbook(ctx(), 1, false, false, u("ДЕМО"), w.project()), nullptr);
    ASSERT_TRUE(out.done);
    const QString& written = out.file;
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_TRUE(written.startsWith(w.project())) << written.toStdString();
    EXPECT_EQ(w.opened, QStringList{written});
    ASSERT_EQ(w.messages.texts().size(), 1);
    EXPECT_EQ(w.messages.texts().front(),
              SpecFileNotShownText(written, u("нет программы для открытия файла")));
    EXPECT_TRUE(w.messages.texts().front().contains(written));
}

// Through LibreOffice: without a printer nothing is started; a LibreOffice that fails is said
// with what it said; either way the copy for the printer is gone afterwards.
TEST(SpecWorkbookOutput, PrintingThroughLibreOfficeSaysWhyItPrintedNothing)
{
    const FakeProgram office(QStringLiteral("soffice"),
                             "for a; do last=$a; done\n"
                             "printf '%s' \"$last\" > \"$(dirname \"$0\")/asked\"\n"
                             "echo 'Error: no printer P1' >&2\n"
                             "exit 1\n");
    const struct {
        QStringList printers;
        const char* reason;
        bool started;
    } cases[] = {{{}, "Печать недоступна: нет принтера", false},
                 {{u("P1")}, "LibreOffice не напечатал файл (код 1): Error: no printer P1", true}};
    for (const auto& c : cases) {
        OutputWorld w;
        Replacement<std::shared_ptr<sys::Printers>> printers{
            ctx().printers, std::make_shared<sys::AnsweringPrinters>(c.printers)};
        QFile::remove(office.file(QStringLiteral("asked")));
        const SpecOutputResult out =
            SpecToExcel(tableA({kHead, {"", "", "", "", "Детали"}}),
                        PlanSpecWorkbook(ctx(), 1, true, false, u("ДЕМО"), w.project()), nullptr);
        ASSERT_TRUE(out.done);
        const QString& written = out.file;
        EXPECT_EQ(w.messages.texts(), QStringList{SpecFileNotPrintedText(written, u(c.reason))});
        QFile asked(office.file(QStringLiteral("asked")));
        EXPECT_EQ(asked.open(QIODevice::ReadOnly), c.started);
        if (c.started) {
            const QString copy = QString::fromUtf8(asked.readAll());
            EXPECT_TRUE(copy.contains(u("velto-print-"))) << copy.toStdString();
            EXPECT_FALSE(QFileInfo::exists(copy));
        }
    }
}
