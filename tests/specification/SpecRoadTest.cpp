// The road of a specification through the program, on a copy of the demo project: the assembly
// drawing is read into the component records, the records get their sections, the rows are
// built and numbered, the workbook is formed beside the drawing, the item numbers go back into
// the assemblies, and the sheet in edit form is handed to the database, renumbered and read back.

#include "SpecTestSupport.h"
#include "cad/CadWorld.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Shell.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/SpecExcelApp.h"
#include "specification/SpecItemListA.h"
#include "specification/SpecRowsBuild.h"
#include "specification/SpecSorting.h"
#include "specification/SpecWorkbookOutput.h"
#include "specification/SpecWorkbookRead.h"
#include "specification/clsSpecification.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace velto;

namespace {

const QString kDrawing = QStringLiteral("demo/Привод/АБВГ.301100.000 СБ Привод.idw");
const QString kBaseAssembly = QStringLiteral("demo/Привод/АБВГ.301100.000 Привод.iam");
const QString kAssemblyOboz = QStringLiteral("АБВГ.301100.000");

const QStringList kHeadings = {
    QStringLiteral("Документация"),   QStringLiteral("Сборочные единицы"),
    QStringLiteral("Детали"),         QStringLiteral("Стандартные изделия"),
    QStringLiteral("Прочие изделия"), QStringLiteral("Материалы")};

// The section the specification window would give a record, until its own guess is built here:
// a recognised designation by its shape, a part file being a part; then materials and other
// items from a small table of names, and a name carrying a known standard and a number a
// standard item (so is the blank of a rolled section, by its standard).
QString sectionOf(const clsOccu& r)
{
    QString brace, bracket, blank, colon;
    const QString name = SplitNaim(r.LineNew, brace, bracket, blank, colon);
    const QString sect = SectByOboz(name.section(QLatin1Char(' '), 0, 0));
    if (sect == QStringLiteral("2") || sect == QStringLiteral("3"))
        return r.FullFileName.endsWith(QStringLiteral(".ipt"), Qt::CaseInsensitive)
                   ? QStringLiteral("3")
                   : QStringLiteral("2");
    if (name.startsWith(QStringLiteral("Смазка")) || name.startsWith(QStringLiteral("Герметик")))
        return QStringLiteral("6");
    QString standard;
    if (clsFunc().StandardProduct(name, ctx().SelectedStandardPrefixes, standard))
        return QStringLiteral("4");
    if (name.startsWith(QStringLiteral("Двигатель"))) return QStringLiteral("5");
    return QStringLiteral("9");
}

// A copy of the demo project with its session running, the program's settings as start-up
// loads them (the workbook beside the drawing, form A) and the demo database.
class SpecRoad : public ::testing::Test {
protected:
    CadWorld w;
    ProgramDatabase base{true};
    testing_support::ScriptedResponder& messages_ = base.f.responder; // the one installed last
    Replacement<std::shared_ptr<sys::Shell>> shell{
        ctx().shell, std::make_shared<sys::AnsweringShell>([this](const QString& p) {
            opened << p;
            return true;
        })};
    QStringList opened;
    // A file dialog would mean the workbook beside the drawing was not found: it is counted
    // and cancelled.
    int fileDialogs = 0;
    Replacement<std::shared_ptr<wid::FileDialogs>> files{
        ctx().fileDialogs,
        std::make_shared<wid::AnsweringFileDialogs>([this](const wid::OpenFileRequest&) {
            ++fileDialogs;
            return QString();
        })};
    clsFunc func;
    wid::StatusBar bar;
    DokuArray doku;
    KomtArray komt;
    NoteArray note;
    SpecRowsTable rowsB;
    SpecSheetArray sheetA;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startDemo(w));

        Context& c = ctx();
        c.ProgramFolder = w.path(QStringLiteral("program"));
        c.settingsStore = std::make_shared<sys::SettingsStore>(w.path(QStringLiteral("config")));
        storeSettings(*c.settingsStore);
        GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                      c.SelectedStandardPrefixes);
        c.settings->SpecByDrawing = true;
        c.settings->SpecByRamsolDoc = false;
        c.settings->VariantSpec = QStringLiteral("0");
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        ASSERT_TRUE(c.Velto->IsAIOpen());
        bar.addPanel(QStringLiteral("rec"));
        bar.addPanel(QStringLiteral("state"));
        const auto app = c.Velto->AipApp();
        const auto drawing = app->Open(path(kDrawing), true);
        ASSERT_TRUE(drawing && drawing->isDrawing());
        app->Activate(drawing);

        // The base execution as the load dialog fills it from the drawing's view tags.
        ExecutionsTable& e = TheExecutions();
        e.resize(1);
        e.at(ExecSheet, 0) = QStringLiteral("1");
        e.at(ExecView, 0) = QStringLiteral("1");
        e.at(ExecProject, 0) = QStringLiteral("Привод");
        e.at(ExecBaseOboz, 0) = kAssemblyOboz;
        e.at(ExecProjIndex, 0) = QStringLiteral("А");
        e.at(ExecNumber, 0) = QStringLiteral("00");
        e.at(ExecLiteras, 0) = QStringLiteral("О1");
        e.at(ExecAssemblyPath, 0) = path(kBaseAssembly);
        c.DocTypesTable =
            base.db->DocTypeFromDB(QStringLiteral("TDOC"), true, true, false, false).table;
    }
    void TearDown() override
    {
        QuitExcel();
        ctx().Velto.reset();
    }

    // What the user has set before the program starts.
    virtual void storeSettings(sys::SettingsStore&) {}

    QString path(const QString& rel) const { return QFileInfo(w.path(rel)).absoluteFilePath(); }
    clsVelto& cad() { return *ctx().Velto; }
    OccuRecords& records() { return ctx().OccuArray; }

    // The reading of the drawing and its assembly, as the window's load calls it.
    void read()
    {
        const Settings& s = *ctx().settings;
        QString asse;
        std::int32_t vv = 0, appVer = 0;
        ASSERT_TRUE(cad().SP_OccurrencesQuery(
            func, TheExecutions(), doku, asse, vv, s.AttrNamesFor, s.FindPartDraw, QString(),
            s.PartsListTitleForItem, s.PartsListTitleForPartNumber, &bar, appVer, nullptr));
        ASSERT_EQ(cad().LastReadingEnd(), clsVelto::ReadingEnd::Completed);
        ASSERT_GT(records().size(), 1u);
    }

    // Documents entry 0 becomes the assembly drawing, its kind from the database's kinds.
    void drawingDocument()
    {
        const clsOccu& top = *records().at(0);
        const ExecutionsTable& e = TheExecutions();
        QString number;
        ObozBaseAndExecution(FileNameOfPath(top.DrawPath()), number);
        number = number.trimmed();
        doku.at(Doku::Execution, 0).clear();
        doku.at(Doku::Base, 0) = e.at(ExecBaseOboz, 0);
        doku.at(Doku::Suffix, 0) = number.isEmpty() ? QStringLiteral("00") : number;
        doku.at(Doku::DocCode, 0) = QStringLiteral("СБ");
        doku.at(Doku::NaimLine, 0) = QStringLiteral("Сборочный чертеж");
        doku.at(Doku::NaimCrLf, 0) = QStringLiteral("Сборочный чертеж");
        doku.at(Doku::Format, 0) = top.DrawSize();
        doku.at(Doku::Note, 0) = top.DrawPrim();
        // without the kind in the database: its identifier, group, number and weight
        QStringList kind(12);
        kind[Doku::TdocId] = QStringLiteral("2");
        kind[Doku::Group] = QStringLiteral("1");
        kind[Doku::Numb] = QStringLiteral("000");
        kind[Doku::Weight] = QStringLiteral("1,1");
        for (const QStringList& row : ctx().DocTypesTable)
            if (row.size() > 11 && row.at(4) == QStringLiteral("СБ") &&
                row.at(5) == QStringLiteral("Сборочный чертеж")) {
                kind = row;
                break;
            }
        for (int f : {Doku::TdocId, Doku::Group, Doku::Numb, Doku::Weight})
            doku.at(f, 0) = kind.at(f);
    }

    // Sections given, the records ordered by section and sorted inside them, rows table B and
    // sheet array A built.
    void build()
    {
        OccuRecords& occu = records();
        for (size_t k = 1; k < occu.size(); ++k)
            occu[k]->Sect(sectionOf(*occu[k]));
        std::stable_sort(occu.begin() + 1, occu.end(),
                         [](const auto& a, const auto& b) { return a->Sect() < b->Sect(); });
        SortingOccuInToSect();
        ASSERT_TRUE(ArraySpBFromOccu(rowsB, doku, komt, note, *ctx().settings));
        ASSERT_TRUE(ArraySpAFromSpB(rowsB, sheetA, *ctx().settings));
    }

    // Sheet array A cut to its seven visible columns into the workbook beside the drawing.
    bool output(bool forming)
    {
        SpecTextTable seven(sheetA.rows(), 7);
        for (int r = 0; r < sheetA.rows(); ++r)
            for (int c = 0; c < 7; ++c)
                seven.set(r, c, sheetA.text(r, c));
        ctx().AttDoc->aOboz(kAssemblyOboz);
        return SpecToExcel(seven, PlanSpecWorkbook(ctx(), 1, false, forming, QString(), QString()),
                           &bar)
            .done;
    }

    // The workbook the output showed the user.
    QString workbookPath() const { return opened.isEmpty() ? QString() : opened.last(); }

    // The road up to the output: read, documents entry 0, sections, rows.
    void road()
    {
        ASSERT_NO_FATAL_FAILURE(read());
        drawingDocument();
        ASSERT_NO_FATAL_FAILURE(build());
    }

    // The item numbers the build gave the records, trimmed, blanks' "-" and none left out.
    QStringList itemNumbersOfRecords()
    {
        QStringList out;
        for (size_t k = 1; k < records().size(); ++k) {
            const QString p = records()[k]->POZI.trimmed();
            if (!p.isEmpty() && p != QStringLiteral("-") && !out.contains(p)) out << p;
        }
        return out;
    }

    QString messages() const { return messages_.texts().join(u" | "); }
};

// The rows of the first sheet that holds "Наименование" in a header cell, as openpyxl reads
// them: "row|item|designation|name|quantity" for every row whose name cell is not empty, the
// header rows of its pages left out.
QStringList rowsByOpenpyxl(const QString& python, const QString& file)
{
    const QString script = QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    if ws.title == 'список':
        continue
    cols = {}
    for row in ws.iter_rows():
        for c in row:
            if isinstance(c.value, str) and c.value.replace('\n', '') in (
                    'Поз.', 'Обозначение', 'Наименование', 'Кол.') and c.value not in cols:
                cols[c.value.replace('\n', '')] = c.column
        if len(cols) == 4:
            break
    if len(cols) < 4:
        continue
    def text(r, name):
        v = ws.cell(row=r, column=cols[name]).value
        return '' if v is None else str(v).strip()
    for r in range(1, ws.max_row + 1):
        n = text(r, 'Наименование')
        if not n or n == 'Наименование':
            continue
        print('%d|%s|%s|%s|%s' % (r, text(r, 'Поз.'), text(r, 'Обозначение'), n,
                                  text(r, 'Кол.')))
    break
)PY");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST_F(SpecRoad, TheFormedWorkbookShowsTheSectionsInOrderAndTheNumbersOfTheRecords)
{
    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    ASSERT_NO_FATAL_FAILURE(road());
    ASSERT_TRUE(output(true)) << messages().toStdString();
    const QString file = workbookPath();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(path(kDrawing)).absolutePath());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(kAssemblyOboz)) << file.toStdString();

    QStringList headings, items;
    QHash<QString, QString> lines; // name, its rows joined -> "item|quantity"
    QString blank, name, line;
    bool blankText = false;
    QStringList names; // the name of every item, its rows joined
    int previousRow = 0;
    for (const QString& row : rowsByOpenpyxl(python, file)) {
        QStringList cells = row.split(u'|');
        ASSERT_EQ(cells.size(), 5) << row.toStdString();
        const int sheetRow = cells.takeFirst().toInt();
        const bool heading =
            kHeadings.contains(cells[2]) && cells[0].isEmpty() && cells[1].isEmpty();
        if (heading) headings << cells[2];
        // A name wider than its cell goes on in the row below, which holds nothing else.
        const bool continued = !heading && !name.isEmpty() && sheetRow == previousRow + 1 &&
                               cells[0].isEmpty() && cells[1].isEmpty() && cells[3].isEmpty();
        previousRow = sheetRow;
        if (continued) {
            name += u' ' + cells[2];
            if (blankText) blank += u' ' + cells[2];
            continue;
        }
        if (!name.isEmpty()) {
            lines.insert(name, line);
            names << name;
        }
        name = heading ? QString() : cells[2];
        line = cells[0] + u'|' + cells[3];
        blankText = cells[0] == QStringLiteral("-");
        if (blankText)
            blank = cells[2];
        else if (!cells[0].isEmpty())
            items << cells[0];
    }
    if (!name.isEmpty()) {
        lines.insert(name, line);
        names << name;
    }
    EXPECT_EQ(headings, kHeadings);
    // The item numbers ascend down the sheet and are those of the records.
    for (qsizetype i = 1; i < items.size(); ++i)
        EXPECT_GT(items[i].toInt(), items[i - 1].toInt()) << items.join(u',').toStdString();
    EXPECT_EQ(items, itemNumbersOfRecords());
    EXPECT_TRUE(blank.startsWith(QStringLiteral("Круг 30 ГОСТ 2590-2006"))) << blank.toStdString();
    EXPECT_TRUE(blank.contains(QStringLiteral("(Заготовка для"))) << blank.toStdString();
    // No name says its first word twice, as a standard item's part number followed by its
    // kind would ("Шайба 8 ГОСТ 11371-78 Шайба").
    for (const QString& name : names) {
        const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(words.count(words.value(0)), 1) << name.toStdString();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Корпус сварной")))
        << names.join(u" | ").toStdString();
    // The four bolts and the four spring washers of the phantom sub-assembly are a line each,
    // the washers' line naming their standard.
    for (const QString& name : {QStringLiteral("Болт М8-6gx30.58 ГОСТ 7798-70"),
                                QStringLiteral("Шайба 8.65Г ГОСТ 6402-70")}) {
        QString item;
        int count = 0;
        for (size_t k = 1; k < records().size(); ++k)
            if (records()[k]->LineNew.startsWith(name + u':')) {
                item = records()[k]->POZI.trimmed();
                ++count;
            }
        EXPECT_EQ(count, 4) << name.toStdString();
        EXPECT_EQ(lines.value(name), item + QStringLiteral("|4")) << name.toStdString();
    }

    // What the specification decided goes back into the assembly: the sets "Velto" of its
    // occurrences, their names and the virtual component's data.
    QString asse;
    std::int32_t vv = 0, appVer = 0;
    bool naimToPartNumber = false, inSequence = false;
    cad().SP_OccurrencesUpdate(TheExecutions(), asse, vv, naimToPartNumber, inSequence, &bar,
                               appVer, nullptr);
    // The item numbers go into the assembly drawing; reopened from its file when the session
    // has written it, its parts list shows those of the sheet.
    const Settings& s = *ctx().settings;
    cad().SP_DrawingUpdate(TheExecutions(), QString(), true, false, s.PartsListTitleForItem,
                           s.PartsListTitleForPartNumber, QStringLiteral("DESCRIPTION"), &bar,
                           appVer);
    EXPECT_TRUE(messages_.messages().empty()) << messages().toStdString();
    ctx().Velto.reset();
    ctx().cadSession->shutdown();
    const auto reopened = cadm::readDocument(path(kDrawing));
    ASSERT_TRUE(reopened && !reopened->sheets.empty());
    ASSERT_EQ(reopened->sheets.front()->partsLists.size(), 1u);
    QStringList shown;
    for (const auto& row : reopened->sheets.front()->partsLists.front()->rows)
        if (!row.cells.isEmpty()) shown << row.cells.at(0);
    // the components of the bill of materials: not a substitute, a blank or a leader note
    QStringList components;
    for (size_t k = 1; k < records().size(); ++k) {
        const clsOccu& r = *records()[k];
        const QString item = r.POZI.trimmed();
        if (!r.ThisSubstitute && !r.ThisZagot && !r.ThisLeaderNote && !components.contains(item))
            components << item;
    }
    EXPECT_EQ(shown, components);
    EXPECT_GE(components.size(), 7) << components.join(u',').toStdString();
}

TEST_F(SpecRoad, TheSheetInEditFormGoesToTheDatabaseIsRenumberedAndReadBack)
{
    ASSERT_NO_FATAL_FAILURE(road());
    ASSERT_TRUE(output(true)) << messages().toStdString();
    QuitExcel();
    // Output again, for editing: the formed sheet found beside the drawing is replaced.
    messages_.answer(wid::mb::ResOK);
    ASSERT_TRUE(output(false)) << messages().toStdString();
    ASSERT_EQ(messages_.messages().size(), 1u) << messages().toStdString();
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_TRUE(messages_.last().text.startsWith(QStringLiteral("Срецификация ") + kAssemblyOboz));
    const QString file = workbookPath();
    wb::Application* app = AttachExcel();
    ASSERT_TRUE(app);
    wb::Workbook* book = OpenWorkbookOf(*app, file);
    ASSERT_TRUE(book) << file.toStdString();
    clsSpecification::Sheet sheet;
    for (const auto& s : book->sheets())
        if (s->Name() != QStringLiteral("список")) sheet = s;
    ASSERT_TRUE(sheet);
    clsGorvix g(*ctx().settings);
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    ASSERT_EQ(int(g.StateOfDocument(sheet, rowHead, colFrmt, colPrim)), clsGorvix::SPA_EDIT());

    // Every assembly unit and part of the sheet is stored with its name.
    clsSpecification spec;
    spec.DocsToDB(sheet, g, *base.db, QString(), QString());
    const std::pair<const char*, const char*> documents[] = {{"АБВГ.301110.000", "Крышка в сборе"},
                                                             {"АБВГ.731112.001", "Корпус"},
                                                             {"АБВГ.715111.001", "Вал"}};
    for (const auto& [oboz, naim] : documents)
        EXPECT_EQ(base.f
                      .scalar(QStringLiteral("SELECT NAIM FROM DOCUS WHERE OBOZ = ?1"),
                              {QString::fromUtf8(oboz)})
                      .toString(),
                  QString::fromUtf8(naim))
            << oboz;

    // Renumbered with step 1: every row with a quantity below the documentation, up to the
    // kits, gets 1, 2, 3 … in order; the blank's row has a quantity, so it is numbered too,
    // the body and its permitted substitute, whose counts stand in their notes, are not.
    const int last = sheet->UsedRange().area().r2;
    QString before;
    for (int r = 2; r <= last; ++r) {
        before += sheet->textAt(r, 3) + u'|';
        sheet->Cells(r, 3).setValue(QString());
    }
    spec.RenumberItems(sheet, g, false, 1);
    QStringList numbers;
    for (int r = 2; r <= last; ++r)
        if (!sheet->textAt(r, 3).isEmpty()) numbers << sheet->textAt(r, 3);
    QStringList expected;
    for (int n = 1; n <= itemNumbersOfRecords().size() + 1 - 2; ++n)
        expected << QString::number(n);
    EXPECT_EQ(numbers, expected) << before.toStdString();

    // The documentation section comes back from the saved workbook.
    book->Save();
    QuitExcel();
    clsAttDoc rec;
    rec.aOboz(kAssemblyOboz);
    DokuArray back;
    KomtArray kits;
    NoteArray notes;
    SpecFromWorkbook(rec, QString(), QString(), TheExecutions(), ctx().DocTypesTable, back, kits,
                     notes, &bar, true, ctx().settings->ExcelFontName);
    ASSERT_EQ(back.count(), 1) << messages().toStdString();
    EXPECT_EQ(back.at(Doku::Base, 0), kAssemblyOboz);
    EXPECT_EQ(back.at(Doku::DocCode, 0), QStringLiteral("СБ"));
    EXPECT_EQ(back.at(Doku::NaimLine, 0), QStringLiteral("Сборочный чертеж"));
    EXPECT_EQ(back.at(Doku::Format, 0), doku.at(Doku::Format, 0));
    EXPECT_EQ(messages_.messages().size(), 1u) << messages().toStdString();
}

// The road in the document font the user chose: the default "Arial", or the drawing font, which
// the installed ISO 3098 font serves.
class SpecRoadInFont : public SpecRoad, public ::testing::WithParamInterface<const char*> {
protected:
    void storeSettings(sys::SettingsStore& store) override
    {
        ASSERT_TRUE(store.write(QStringLiteral("Velto"), QStringLiteral("Settings"),
                                QStringLiteral("ExcelFontName"), QString::fromUtf8(GetParam())));
    }
};

// Every name of the formed specification stands inside its cell in the font the cell names; a
// name wider than the name column goes on in the row below, its standard whole. The names used
// to be written whole into one row and printed cut at the column's line ("Болт М8-6gx30.58
// ГОСТ 7798-7"), and a stored "ISOCPEUR" fell back to "Arial" unless the start-up had
// registered the drawing font first.
TEST_P(SpecRoadInFont, EveryNameOfTheFormedSheetFitsItsCell)
{
    const QString font = QString::fromUtf8(GetParam());
    if (font == sys::kDrawingFontFamily && sys::DrawingFontFile().isEmpty())
        GTEST_SKIP() << "fonts-osifont is not installed";
    ASSERT_EQ(ctx().settings->ExcelFontName, font);
    ASSERT_NO_FATAL_FAILURE(road());
    ASSERT_TRUE(output(true)) << messages().toStdString();
    // the saved workbook, read back
    const QString file = workbookPath();
    QuitExcel();
    wb::Application* app = StartExcel();
    ASSERT_TRUE(app);
    wb::Workbook* book = app->open(file);
    ASSERT_TRUE(book) << file.toStdString();

    QStringList names;
    int checked = 0;
    for (const auto& sheet : book->sheets()) {
        if (sheet->Name() == QStringLiteral("список")) continue;
        const wb::Area used = sheet->UsedRange().area();
        // the name column: where the page headers say "Наименование"
        int column = 0;
        for (int r = used.r1; r <= used.r2 && !column; ++r)
            for (int c = used.c1; c <= used.c2 && !column; ++c)
                if (sheet->textAt(r, c) == QStringLiteral("Наименование")) column = c;
        ASSERT_GT(column, 0) << sheet->Name().toStdString();
        for (int r = used.r1; r <= used.r2; ++r) {
            const QString text = sheet->textAt(r, column);
            const wb::Area cell = sheet->mergeAreaOf(r, column);
            // the title block's cells only pass through the name column
            if (text.isEmpty() || cell.c1 != column || text == QStringLiteral("Наименование"))
                continue;
            const wb::Range at = sheet->Cells(r, column);
            EXPECT_EQ(at.Font().Name(), font) << text.toStdString();
            const double width =
                sys::TextWidthPoints(text, at.Font().Name(), at.Font().Size(), at.Font().Italic());
            EXPECT_GT(width, 0) << text.toStdString();
            EXPECT_LE(width, at.MergeArea().Width()) << text.toStdString();
            names << text;
            ++checked;
        }
    }
    EXPECT_GE(checked, 10) << names.join(u'|').toStdString();
    // the names that printed cut, each on two rows with its standard whole
    const std::pair<const char*, const char*> continued[] = {
        {"Болт М8-6gx30.58", "ГОСТ 7798-70"},
        {"Двигатель АИР56А4", "ТУ 16-525.564-84"},
        {"Смазка ЦИАТИМ-201", "ГОСТ 6267-74"}};
    for (const auto& [first, second] : continued) {
        const qsizetype at = names.indexOf(QString::fromUtf8(first));
        ASSERT_GE(at, 0) << first << " in " << names.join(u'|').toStdString();
        EXPECT_EQ(names.value(at + 1), QString::fromUtf8(second)) << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, SpecRoadInFont, ::testing::Values("Arial", "ISOCPEUR"));

// Formed for printing, the specification goes to the printer as LibreOffice prints it: the
// document's sheets only (not the list sheet "список"), one sheet a page, nothing that the
// window hides and no text cut at a cell line.
TEST_F(SpecRoad, TheSpecificationFormedForPrintingPrintsOneSheetAPageAndEveryNameWhole)
{
    ASSERT_NO_FATAL_FAILURE(road());
    // the copy that goes to the printer is removed after the print: it is kept here to check
    QTemporaryDir kept;
    QStringList printed;
    Replacement<std::function<bool(const QString&, QString&)>> printer{
        ctx().printWorkbookFile, [&](const QString& file, QString&) {
            printed << kept.filePath(QFileInfo(file).fileName());
            return QFile::copy(file, printed.back());
        }};
    SpecTextTable seven(sheetA.rows(), 7);
    for (int r = 0; r < sheetA.rows(); ++r)
        for (int c = 0; c < 7; ++c)
            seven.set(r, c, sheetA.text(r, c));
    ctx().AttDoc->aOboz(kAssemblyOboz);
    ASSERT_TRUE(
        SpecToExcel(seven, PlanSpecWorkbook(ctx(), 1, true, true, QString(), QString()), &bar).done)
        << messages().toStdString();
    ASSERT_EQ(printed.size(), 1);

    QString skip;
    const QJsonObject report = testing_support::printCheck(printed.front(), skip);
    if (report.isEmpty()) GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(testing_support::printFaults(report), QStringList());
    // the list sheet does not print
    ASSERT_EQ(testing_support::printedPages(report), QList<int>{2});
    const QJsonObject sheet = report.value("sheets").toArray().at(0).toObject();
    QString text;
    for (const QJsonValue& page : sheet.value("page_list").toArray())
        text += page.toObject().value("text").toString() + u' ';
    EXPECT_TRUE(text.contains(QStringLiteral("ГОСТ 7798-70"))) << text.toStdString();
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        EXPECT_TRUE(word != QStringLiteral("0") && word != QStringLiteral("30.12.99"))
            << text.toStdString();
}
