// The demo project formed as a new user forms it: nothing stored in the settings, the demo
// catalogue, the assembly drawing active (as scripts/demo.sh gives it to the specification
// window), both executions loaded, no section button touched, the specification output for
// printing. The printed document is read back as an engineer reads it.

#include "SpecWorld.h"
#include "support/ModalWatch.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsOccu.h"
#include "cad/clsVelto.h"
#include "core/ExecOptions.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/cadmodel/Application.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/Shell.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "specification/SpecExcelApp.h"
#include "support/QtText.h"
#include "support/TestSupport.h"
#include "ui/specification/frmExec.h"
#include "ui/specification/frmLoad.h"
#include "ui/title/frmTitle1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <set>

namespace {

using velto::ctx;

const QString kSectionHeadings[] = {u("Документация"),   u("Сборочные единицы"),
                                    u("Детали"),         u("Стандартные изделия"),
                                    u("Прочие изделия"), u("Материалы")};

// One line of the document as an engineer reads it: the section it stands in (for variable
// data the execution's designation, a blank and the section), item number, designation, name
// and note with their wrapped lines joined by blanks, and quantity.
struct Line {
    QString section, item, designation, name, quantity, note;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l)
{
    return out << '{' << l.section.toStdString() << " | " << l.item.toStdString() << " | "
               << l.designation.toStdString() << " | " << l.name.toStdString() << " | "
               << l.quantity.toStdString() << " | " << l.note.toStdString() << '}';
}

// The columns of a document sheet's table, by their headers in row 1 (0 where one is missing).
struct DocumentColumns {
    int format = 0, item = 0, oboz = 0, name = 0, quantity = 0, note = 0;
    bool complete() const { return format && item && oboz && name && quantity && note; }
};

DocumentColumns documentColumns(const wb::Worksheet& sheet)
{
    DocumentColumns d;
    for (int c = 1; c <= 40; ++c) {
        const QString head = sheet.textAt(1, c).remove(u'\n');
        for (auto [text, column] : {std::pair{u("Формат"), &d.format},
                                    {u("Поз."), &d.item},
                                    {u("Обозначение"), &d.oboz},
                                    {u("Наименование"), &d.name},
                                    {u("Кол."), &d.quantity},
                                    {u("Приме-чание"), &d.note}})
            if (head == text && !*column) *column = c;
    }
    return d;
}

// The rows of a document sheet's pages' bodies, from a heading row with "Поз." down to the
// main inscription, which begins with "Изм."; a page's first row follows no row of the list.
std::vector<int> bodyRows(const wb::Worksheet& sheet, const DocumentColumns& d)
{
    std::vector<int> rows;
    bool inBody = false;
    for (int r = 1; r <= 2000; ++r) {
        if (sheet.textAt(r, d.item).trimmed() == u("Поз.")) {
            inBody = true;
            continue;
        }
        if (sheet.textAt(r, d.format).trimmed() == u("Изм.")) inBody = false;
        if (inBody) rows.push_back(r);
    }
    return rows;
}

// The document sheets of a formed workbook (not the list sheet, not hidden ones) with their
// table's columns.
std::vector<std::pair<std::shared_ptr<wb::Worksheet>, DocumentColumns>>
documentSheets(const wb::Workbook& book)
{
    std::vector<std::pair<std::shared_ptr<wb::Worksheet>, DocumentColumns>> out;
    for (const auto& sheet : book.sheets()) {
        if (sheet->Name() == u("список") || !sheet->Visible()) continue;
        const DocumentColumns d = documentColumns(*sheet);
        if (d.complete()) out.emplace_back(sheet, d);
    }
    return out;
}

// The lines of the document sheet of a formed workbook: its pages' bodies, section headings
// and the execution headings of the variable data taken as places, every other row an item or
// the wrapped continuation of the item above it (also across a page).
std::vector<Line> documentLines(const QString& file)
{
    wb::Application app;
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
    std::vector<Line> lines;
    for (const auto& [sheet, d] : documentSheets(*book)) {
        const QRegularExpression executionHeading(u("^АБВГ\\.\\d{6}\\.\\d{3}(-\\d\\d)?$"));
        QString section, execution;
        // continues: the last row read was an item or its continuation; gap: empty rows came
        // after it on its page (empty rows at the foot of a page end no item).
        bool continues = false, gap = false;
        int previous = 0;
        for (int r : bodyRows(*sheet, d)) {
            if (r != previous + 1) gap = false; // a page begins
            previous = r;
            const auto at = [&](int c) { return sheet->textAt(r, c).trimmed(); };
            const QString item = at(d.item), oboz = at(d.oboz), name = at(d.name),
                          quantity = at(d.quantity), note = at(d.note);
            if (item.isEmpty() && oboz.isEmpty() && name.isEmpty() && quantity.isEmpty() &&
                note.isEmpty()) {
                gap = true;
                continue;
            }
            if (item.isEmpty() && quantity.isEmpty() && note.isEmpty() &&
                (std::find(std::begin(kSectionHeadings), std::end(kSectionHeadings), name) !=
                 std::end(kSectionHeadings))) {
                section = execution.isEmpty() ? name : execution + u' ' + name;
                continues = false;
                continue;
            }
            if (oboz.startsWith(u("Переменные данные")) ||
                (oboz.isEmpty() && executionHeading.match(name).hasMatch()) ||
                name.startsWith(u("Лит. "))) {
                if (!oboz.startsWith(u("Переменные данные")) && !name.startsWith(u("Лит. ")))
                    execution = name;
                continues = false;
                continue;
            }
            const auto join = [](QString& to, const QString& more) {
                if (more.isEmpty()) return;
                to = to.isEmpty() ? more : to + u' ' + more;
            };
            if (continues && !gap && item.isEmpty() && oboz.isEmpty() && quantity.isEmpty() &&
                !lines.empty()) {
                join(lines.back().name, name);
                join(lines.back().note, note);
                continue;
            }
            lines.push_back({section, item, oboz, name, quantity, note});
            continues = true;
            gap = false;
        }
    }
    return lines;
}

struct NewUserDemo : SpecWorld {
    QStringList shown;
    velto::Replacement<std::shared_ptr<sys::Shell>> shell{
        ctx().shell, std::make_shared<sys::AnsweringShell>([this](const QString& p) {
            shown << p;
            return true;
        })};

    NewUserDemo()
    {
        startDemo(*this);
        // The specification window of the demo works on its assembly drawing.
        const QString sessionFile = path(u("demo/session.json"));
        QFile f(sessionFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        root.insert(u("activeDocument"), u("Привод/АБВГ.301100.000 СБ Привод.idw"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(root).toJson());
        f.close();

        auto& c = ctx();
        // A new user: nothing stored, every setting its default.
        velto::GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                             c.SelectedStandardPrefixes);
        c.AttDoc = std::make_shared<clsAttDoc>();
        c.Func = std::make_shared<clsFunc>();
        const QString base = path(u("BAZA.db"));
        dbc::createDatabase(base, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql"),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        c.DesiDocDB = std::make_shared<clsDesiDocDB>(base);
        c.DesiDocDB->ThisAppPath(QString());
        attachProgram();
    }
    ~NewUserDemo()
    {
        velto::QuitExcel();
        *ctx().execOptions = velto::ExecOptions{};
    }

    // Both executions loaded and the specification output for printing: the workbook made.
    QString formedForPrinting()
    {
        frmSpec& spec = loaded();
        ctx().execOptions->GetSpecification = true;
        ctx().execOptions->SpecificationFor = u("Print");
        spec.Execute(1);
        return formed();
    }

    // The window at its start, loaded through its load dialog with both executions.
    frmSpec& loaded()
    {
        frmSpec& spec = open();
        auto* load = qobject_cast<frmLoad*>(spec.loadDialog());
        EXPECT_TRUE(load) << "the window starts with the load dialog";
        if (load) load->cmdLoad_Click();
        return spec;
    }

    // File › Выполнить as the user chooses in the dialog: the specification output, the option
    // (2 «Для печати», 1 «Для просмотра», 0 «Для редактирования»), «Разместить в папке с
    // чертежом» ticked or not, «Выполнить». The workbook the output made.
    QString executeFromDialog(frmSpec& spec, int option, bool besideDrawing)
    {
        shown.clear();
        ModalWatch dialog(u("frmExec"), [option, besideDrawing](velto::Form& f) {
            auto& d = static_cast<frmExec&>(f);
            if (!d.chkBox[0]->isChecked()) d.chkBox[0]->click();
            d.optAct[size_t(option)]->click();
            if (d.chkBox[18]->isChecked() != besideDrawing) d.chkBox[18]->click();
            d.cmdBtn[0]->click();
        });
        spec.mnuFileExec_Click();
        EXPECT_EQ(dialog.seen(), 1);
        return formed();
    }

    // The workbook the output made: the one it showed, else the newest in the project.
    QString formed() const
    {
        if (!shown.isEmpty()) return shown.last();
        QString newest;
        QDirIterator it(path(u("demo")), {u("*.xlsx")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (newest.isEmpty() ||
                QFileInfo(file).lastModified() > QFileInfo(newest).lastModified())
                newest = file;
        }
        return newest;
    }
};

} // namespace

TEST(DemoSpecification, ANewUserGetsEveryItemInItsSectionWithItsQuantity)
{
    NewUserDemo w;
    frmSpec& spec = w.open();
    auto* load = qobject_cast<frmLoad*>(spec.loadDialog());
    ASSERT_TRUE(load) << "the window starts with the load dialog";
    ASSERT_EQ(load->lvVars->itemCount(), 2) << "both executions of the drawing";
    load->cmdLoad_Click();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
    // The execute dialog's choices: the specification, for printing.
    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->SpecificationFor = u("Print");
    spec.Execute(1);
    const QString file = w.formed();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(spec.sbOccu->panel(u("state"))->text(), u("Спецификация выведена: ") + file);

    const QString v00 = u("АБВГ.301100.000 "), v01 = u("АБВГ.301100.000-01 ");
    const std::vector<Line> expected = {
        {u("Документация"), {}, u("АБВГ.301100.000 СБ"), u("Сборочный чертеж"), {}, {}},
        {u("Сборочные единицы"), u("1"), u("АБВГ.301110.000"), u("Крышка в сборе"), u("1"), {}},
        // The body and its permitted substitute, each count in its note.
        {u("Детали"),
         u("2"),
         u("АБВГ.731112.001"),
         u("Корпус"),
         {},
         u("1 шт., допуск. замена на поз. 3")},
        {u("Детали"),
         u("3"),
         u("АБВГ.731112.002"),
         u("Корпус сварной"),
         {},
         u("1 шт., допуск. замена на поз. 2")},
        {u("Стандартные изделия"), u("4"), {}, u("Болт М8-6gx30.58 ГОСТ 7798-70"), u("4"), {}},
        {u("Стандартные изделия"), u("5"), {}, u("Шайба 8.65Г ГОСТ 6402-70"), u("4"), {}},
        {u("Прочие изделия"), u("6"), {}, u("Двигатель АИР56А4 ТУ 16-525.564-84"), u("1"), {}},
        {u("Материалы"), u("7"), {}, u("Смазка ЦИАТИМ-201 ГОСТ 6267-74"), u("50"), u("г")},
        // Variable data: the shaft of each execution, numbered by execution within the
        // section; the blank of the shaft of execution 00 with no item number; the sealant the
        // drawing's leader note gives execution 00, numbered after the parts.
        {v00 + u("Детали"), u("8"), u("АБВГ.715111.001"), u("Вал"), u("1"), {}},
        {v00 + u("Стандартные изделия"),
         u("-"),
         {},
         u("Круг 30 ГОСТ 2590-2006 (Заготовка для АБВГ.715111.001)"),
         u("1"),
         {}},
        {v00 + u("Материалы"), u("10"), {}, u("Герметик УТ-32 ГОСТ 13489-79"), u("0,10"), u("кг")},
        {v01 + u("Детали"), u("9"), u("АБВГ.715111.001-01"), u("Вал"), u("1"), {}},
    };
    const std::vector<Line> lines = documentLines(file);
    EXPECT_EQ(lines.size(), expected.size());
    for (size_t k = 0; k < std::max(lines.size(), expected.size()); ++k) {
        SCOPED_TRACE("line " + std::to_string(k + 1));
        EXPECT_EQ(k < lines.size() ? lines[k] : Line{}, k < expected.size() ? expected[k] : Line{});
    }
    // The tests have no printer (and the machine may have no LibreOffice either): why it was
    // not printed is the one thing said.
    const QString why = QStandardPaths::findExecutable(u("soffice")).isEmpty()
                            ? u("LibreOffice не установлен")
                            : u("нет принтера");
    EXPECT_EQ(w.messages.texts(), QStringList{u("Спецификация не напечатана: Печать недоступна: ") +
                                              why + u("\r\nОна записана в файл\r\n") + file});
}

// «Болт М8-6gx30.58», its name wrapped over two rows, stood last on sheet 1 and its standard
// «ГОСТ 7798-70» first on sheet 2. Every row that goes on with the text of the row above it
// (an item's wrapped name or note, a heading's second line) prints on that row's sheet.
TEST(DemoSpecification, TheRowsOfEachItemPrintOnOneSheet)
{
    NewUserDemo w;
    const QString file = w.formedForPrinting();
    ASSERT_FALSE(file.isEmpty());

    wb::Application app;
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
    QStringList parted;
    int continued = 0;
    for (const auto& [sheet, d] : documentSheets(*book)) {
        const std::set<int>& breaks = sheet->hPageBreaks();
        ASSERT_FALSE(breaks.empty()) << "formed for printing, over several sheets";
        const auto sheetOf = [&](int r) {
            return std::distance(breaks.begin(), breaks.upper_bound(r));
        };
        // above: the last body row that holds a text; gap: empty rows came after it on its
        // page (the empty rows at the foot of a page, before its frame, end nothing)
        bool gap = false;
        int above = 0, previous = 0;
        for (int r : bodyRows(*sheet, d)) {
            if (r != previous + 1) gap = false; // a page begins
            previous = r;
            const auto at = [&](int c) { return sheet->textAt(r, c).trimmed(); };
            const QString name = at(d.name);
            const bool bare =
                at(d.item).isEmpty() && at(d.oboz).isEmpty() && at(d.quantity).isEmpty();
            if (bare && name.isEmpty()) {
                gap = true;
                continue;
            }
            const bool sectionHeading =
                std::find(std::begin(kSectionHeadings), std::end(kSectionHeadings), name) !=
                std::end(kSectionHeadings);
            if (above && !gap && !sectionHeading && bare) {
                ++continued;
                if (sheetOf(above) != sheetOf(r))
                    parted << sheet->textAt(above, d.name) + u(" / ") + name;
            }
            above = r;
            gap = false;
        }
    }
    EXPECT_GT(continued, 3) << "the wrapped names of the demo";
    EXPECT_EQ(parted, QStringList());
}

// The demo's document printed its frames 176.9 x 281 mm, 22.3 mm from the paper's left edge,
// scaled to fit rows too tall for the paper. Printed by LibreOffice, every sheet's frame is
// 185 x 287 mm, 20 mm from the left edge and 5 mm from the others, and nothing else is wrong,
// in the default font and in the drawing font the settings may name: in that one the title
// block's captions once touched the left lines of their cells and the footer's «Формат А4»
// the frame's lower line.
TEST(DemoSpecification, EverySheetPrintsItsFrameAtItsTrueSize)
{
    for (const char* font : {"Arial", "ISOCPEUR"}) {
        SCOPED_TRACE(font);
        NewUserDemo w;
        ctx().settings->ExcelFontName = QString::fromLatin1(font);
        const QString file = w.formedForPrinting();
        ASSERT_FALSE(file.isEmpty());
        {
            // formed in the font named: the footer under the frame stands in it
            wb::Application app;
            const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
            const auto sheets = documentSheets(*book);
            ASSERT_EQ(sheets.size(), 1u);
            const wb::Range footer = sheets.front().first->UsedRange().Find(u("Копировал:"));
            ASSERT_FALSE(footer.isNothing());
            EXPECT_EQ(footer.Font().Name(), QString::fromLatin1(font));
        }
        QString skip;
        const QJsonObject report = testing_support::printCheck(file, skip);
        if (report.isEmpty()) GTEST_SKIP() << skip.toStdString();
        EXPECT_EQ(testing_support::printFaults(report).join(u'\n').toStdString(), "");
        const QJsonArray sheets = report.value(u("sheets")).toArray();
        ASSERT_EQ(sheets.size(), 1);
        const QJsonArray pages = sheets.at(0).toObject().value(u("page_list")).toArray();
        EXPECT_GE(pages.size(), 3) << "three sheets and the change sheet";
        for (const QJsonValue& p : pages) {
            const QJsonArray frame = p.toObject().value(u("frame_mm")).toArray();
            ASSERT_EQ(frame.size(), 2);
            EXPECT_NEAR(frame.at(0).toDouble(), 185, 0.5);
            EXPECT_NEAR(frame.at(1).toDouble(), 287, 0.5);
        }
    }
}
// The motor of execution 01 installed by the wiring diagram: the grid and the formed workbook
// show the heading «Устанавливают при электромонтаже» once, in the designation column, and the
// motor under it (the variable data's heading wrote over it).
TEST(DemoSpecification, AnItemInstalledByTheWiringStandsUnderItsHeading)
{
    NewUserDemo w;
    frmSpec& spec = w.loaded();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
    AddWiringDiagram(spec);
    spec.tsVars->selectTab(2);
    ASSERT_GE(spec.cboForWiring->count(), 2);
    spec.cboForWiring->setCurrentIndex(1);
    ASSERT_EQ(spec.cboForWiring->currentText(), u("Устанавливают при электромонтаже"));
    spec.cboForWiring_Click();
    wid::ListItem* motor = ListRowStarting(spec, u("Двигатель"));
    ASSERT_TRUE(motor);
    spec.lvOccu->clickCheckbox(motor);

    // The rows of the grid that show the text, each with the first column that shows it (the
    // grid shows a text over the empty cells beside it by giving them the text too).
    const auto rowsOf = [](const wid::GridModel& g, const QString& text) {
        QList<QPair<int, int>> rows;
        for (int row = 0; row < g.rows(); ++row)
            for (int col = 0; col < g.cols(); ++col)
                if (g.text(row, col) == text) {
                    rows << QPair<int, int>(row, col);
                    break;
                }
        return rows;
    };
    const QString heading = u("Устанавливают при электромонтаже");
    const auto inGrid = rowsOf(*spec.fgSpec[0]->grid(), heading);
    ASSERT_EQ(inGrid.size(), 1) << "the heading once in the grid";
    EXPECT_EQ(inGrid.front().second, int(velto::SpecColOboz)) << "in the designation column";
    const auto variable = rowsOf(*spec.fgSpec[0]->grid(), u("Переменные данные для исполнений"));
    ASSERT_EQ(variable.size(), 1);
    EXPECT_GT(variable.front().first, inGrid.front().first);

    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->SpecificationFor = u("Print");
    spec.Execute(1);
    const QString file = w.formed();
    ASSERT_FALSE(file.isEmpty());
    wb::Application app;
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
    int found = 0;
    for (const auto& sheet : book->sheets()) {
        if (sheet->Name() == u("список")) continue;
        for (int row = 1; row <= 400; ++row)
            for (int col = 1; col <= 30; ++col)
                if (sheet->textAt(row, col) == heading) ++found;
    }
    EXPECT_EQ(found, 1) << "the heading once in the workbook";
}

namespace {

// The main inscription of the first page of the formed document sheet: the texts of its rows
// (29 to 36 of the page), by cell.
QMap<QString, QString> titleBlockOf(const QString& file)
{
    wb::Application app;
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
    QMap<QString, QString> cells;
    for (const auto& sheet : book->sheets()) {
        if (sheet->Name() == u("список") || !sheet->Visible()) continue;
        // every column of the page grid, however many it has
        for (int r = 29; r <= 36; ++r)
            for (int c = 3; c <= 64; ++c)
                if (const QString t = sheet->textAt(r, c).trimmed(); !t.isEmpty())
                    cells.insert(QStringLiteral("%1,%2").arg(r).arg(c), t);
        break;
    }
    return cells;
}

// Literas typed into the load dialog's litera box, each for its list row (1-based).
void TypeLiteras(frmLoad& load, const std::vector<std::pair<int, const char*>>& typed)
{
    for (const auto& [row, litera] : typed) {
        load.lvVars->clickItem(load.lvVars->item(row));
        QLineEdit* box = load.cboLite->lineEdit();
        ASSERT_TRUE(box);
        box->selectAll();
        for (const QChar ch : u(litera)) {
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(ch), {});
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(ch), {});
        }
    }
}

// The three litera cells of a title block, under its caption «Лит.».
QStringList LiteraCells(const QMap<QString, QString>& block)
{
    const QString caption = block.key(u("Лит."));
    if (caption.isEmpty()) return {u("no «Лит.»")};
    const int row = caption.section(u',', 0, 0).toInt() + 1;
    const int col = caption.section(u',', 1, 1).toInt();
    QStringList cells;
    for (int k = 0; k < 3; ++k)
        cells << block.value(QStringLiteral("%1,%2").arg(row).arg(col + k));
    return cells;
}

// The litera of the variable data's execution headings of the formed document («Лит. "О1"»).
QStringList bodyLiteras(const QString& file)
{
    QStringList out;
    wb::Application app;
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
    static const QRegularExpression litera(u("^Лит\\. \"(.*)\"$"));
    for (const auto& sheet : book->sheets()) {
        if (sheet->Name() == u("список")) continue;
        for (int r = 1; r <= 400; ++r)
            for (int c = 1; c <= 64; ++c)
                if (const auto m = litera.match(sheet->textAt(r, c).trimmed()); m.hasMatch())
                    out << m.captured(1);
    }
    return out;
}

} // namespace

// The first output, the title-block editor never opened, carries the title block the editor
// gives: the designation, name, organisation and signatures of the assembly, and is filed
// under the designation. An output after «Осн. надпись» and «Ввод» with nothing changed gives
// the same title block and goes to the same workbook; the title block states the litera the
// body states.
TEST(DemoSpecification, TheFirstOutputHasTheTitleBlockTheEditorGives)
{
    NewUserDemo w;
    // The program folder's template, whose list sheet «список» the title block refers to.
    const QString tpl = QStringLiteral(VELTO_PROGRAM_DIR "/gorvix.xltx");
    ASSERT_TRUE(QFile::exists(tpl)) << "the build makes the template";
    ASSERT_TRUE(QFile::copy(tpl, ctx().ProgramFolder + u("/gorvix.xltx")));
    frmSpec& spec = w.loaded();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->SpecificationFor = u("Print");
    spec.Execute(1);
    const QString first = w.formed();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).fileName(), u("АБВГ.301100.000.xlsx"));
    const QMap<QString, QString> before = titleBlockOf(first);
    const QStringList shown = before.values();
    for (const char* text : {"АБВГ.301100.000", "Привод", "ООО «Приводмаш»", "Корнеев", "Белова"})
        EXPECT_TRUE(shown.contains(u(text))) << text << ": " << shown.join('|').toStdString();
    // One litera: the title block's first litera cell is the litera of the executions in the
    // body (the title block said «О» where the body said «О1»).
    const QStringList literas = bodyLiteras(first);
    ASSERT_EQ(literas, (QStringList{u("О1"), u("О1")}));
    EXPECT_TRUE(shown.contains(literas.front())) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains(u("О"))) << shown.join('|').toStdString();

    // «Осн. надпись», «Ввод и Выход» with nothing changed. The editor's status line names the
    // workbook the output writes (it named «…/demo/demo.xlsx», which no output writes).
    QString workbookShown;
    ModalWatch editor(u("frmTitle1"), [&workbookShown](velto::Form& e) {
        auto& t = static_cast<frmTitle1&>(e);
        t.Form_Activate();
        workbookShown = t.statusBar()->panel(1)->text();
        t.cmdInput_Click();
    });
    spec.mnuTitle_Click();
    EXPECT_EQ(editor.seen(), 1);
    EXPECT_EQ(workbookShown, first);
    w.messages.clear();
    w.shown.clear();
    w.messages.answer(wid::mb::ResOK); // the data of the earlier output replaced
    spec.Execute(1);
    const QString second = w.formed();
    EXPECT_EQ(second, first) << "the same workbook";
    ASSERT_FALSE(w.messages.messages().empty());
    EXPECT_TRUE(w.messages.texts().front().startsWith(u("Срецификация АБВГ.301100.000 содержит "
                                                        "данные.")))
        << w.messages.texts().join('|').toStdString();
    EXPECT_EQ(titleBlockOf(second), before);
    EXPECT_EQ(bodyLiteras(second), literas);
}

// A second load of another assembly in the same window specifies that assembly: its title is
// its own, not the one the first load gave the record.
TEST(DemoSpecification, ALoadOfAnotherAssemblyTakesItsOwnTitle)
{
    NewUserDemo w;
    frmSpec& spec = w.loaded();
    EXPECT_EQ(ctx().AttDoc->aOboz(), u("АБВГ.301100.000"));
    EXPECT_EQ(ctx().AttDoc->aDesi(), u("Корнеев"));
    // The cover assembly made the active document, and loaded.
    const auto app = ctx().Velto->AipApp();
    app->Activate(app->Open(w.path(u("demo/Привод/Крышка/АБВГ.301110.000 Крышка в сборе.iam"))));
    spec.mnuFileLoad_Click();
    auto* again = qobject_cast<frmLoad*>(spec.loadDialog());
    ASSERT_TRUE(again);
    ASSERT_EQ(again->lvVars->itemCount(), 1);
    again->cmdLoad_Click();
    EXPECT_EQ(ctx().AttDoc->aOboz(), u("АБВГ.301110.000"));
    EXPECT_EQ(ctx().AttDoc->aDesi(), QString()) << "no signature of the other document";
    EXPECT_TRUE(spec.windowTitle().contains(u("АБВГ.301110.000")))
        << spec.windowTitle().toStdString();
}

// The load dialog writes the executions' common litera into the record, «—» where their
// literas differ; the drawing's title block, read at the load's end for the first output, wrote
// its own over it («О1,,» for the demo with the second execution's litera changed to «А»). The
// record and the output's title block say what the executions say: «—» where they differ,
// their litera where they agree, as the drawing's three litera cells where it states the same.
TEST(DemoSpecification, TheTitleBlockStatesTheLiteraOfTheExecutions)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed; // list row, litera typed into its box
        const char* record;
        const char* printed; // the title block's first litera cell
    };
    const Case cases[] = {
        {"the second execution «А»", {{2, "А"}}, "—", "—"},
        {"both «А», which the drawing does not state", {{1, "А"}, {2, "А"}}, "А", "А"},
        {"both «О1», as the drawing states", {}, "О1,,", "О1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewUserDemo w;
        const QString tpl = QStringLiteral(VELTO_PROGRAM_DIR "/gorvix.xltx");
        ASSERT_TRUE(QFile::copy(tpl, ctx().ProgramFolder + u("/gorvix.xltx")));
        frmSpec& spec = w.open();
        auto* load = qobject_cast<frmLoad*>(spec.loadDialog());
        ASSERT_TRUE(load);
        load->show();
        TypeLiteras(*load, c.typed);
        QTest::mouseClick(load->cmdLoad, Qt::LeftButton);
        ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
        EXPECT_EQ(ctx().AttDoc->aLite(), u(c.record));

        // The output's three litera cells, under the caption «Лит.» of its title block: after
        // the load, and after «Осн. надпись» and «Ввод» with nothing changed.
        ctx().execOptions->GetSpecification = true;
        ctx().execOptions->SpecificationFor = u("Print");
        const auto printedLiteras = [&] {
            w.shown.clear();
            spec.Execute(1);
            return LiteraCells(titleBlockOf(w.formed()));
        };
        const QStringList printed{u(c.printed), QString(), QString()};
        EXPECT_EQ(printedLiteras(), printed);
        ModalWatch editor(u("frmTitle1"), [](velto::Form& e) {
            auto& t = static_cast<frmTitle1&>(e);
            t.Form_Activate();
            t.cmdInput_Click();
        });
        spec.mnuTitle_Click();
        EXPECT_EQ(editor.seen(), 1);
        w.messages.answer(wid::mb::ResOK); // the data of the earlier output replaced
        EXPECT_EQ(printedLiteras(), printed);
    }
}

namespace {

// The names of the occurrences of the demo's assembly of execution 00, as the CAD session
// holds them.
QStringList occurrenceNames()
{
    QStringList names;
    for (const auto& doc : ctx().Velto->AipApp()->Documents())
        if (doc && doc->isAssembly() && doc->fullFileName.endsWith(u("АБВГ.301100.000 Привод.iam")))
            for (const auto& o : doc->componentDefinition->occurrences)
                names << o->name;
    return names;
}

} // namespace

// A note applied to a record and then an output without «Компоненты»: closing the window asks
// whether to write the edits into the assembly (they were lost without a word). Cancel keeps
// the window, No closes it without them, Yes writes them as the output with «Компоненты»
// does and closes.
TEST(DemoSpecification, EditsNotWrittenIntoTheAssemblyAreAskedForOnClosing)
{
    const QString question =
        u("Изменения компонентов не записаны в сборку.\r\nЗаписать их перед закрытием?");
    for (const int answer : {wid::mb::ResCancel, wid::mb::ResNo, wid::mb::ResYes}) {
        SCOPED_TRACE(answer);
        NewUserDemo w;
        frmSpec& spec = w.loaded();
        spec.tsVars->selectTab(1);
        wid::ListItem* body = ListRowStarting(spec, u("АБВГ.731112.001 Корпус:1"));
        ASSERT_TRUE(body);
        spec.lvOccu->clickItem(body);
        spec.txtPrim->setPlainText(u("Окрасить"));
        spec.cmdApply_Click(0);
        ASSERT_TRUE(spec.recordsChanged());
        ctx().execOptions->GetSpecification = true;
        ctx().execOptions->SpecificationFor = u("Edit");
        spec.Execute(1);
        EXPECT_TRUE(spec.recordsChanged()) << "an output without «Компоненты» writes none";
        EXPECT_FALSE(occurrenceNames().join('|').contains(u("Окрасить")));

        w.messages.clear();
        w.messages.answer(answer);
        spec.mnuFileExit_Click();
        ASSERT_FALSE(w.messages.messages().empty());
        EXPECT_EQ(w.messages.messages().front().text, question);
        EXPECT_EQ(w.messages.messages().front().buttons, wid::Buttons::YesNoCancel);
        EXPECT_EQ(velto::LoadedForm(u("frmSpec")) != nullptr, answer == wid::mb::ResCancel);
        EXPECT_EQ(occurrenceNames().join('|').contains(u("Корпус [Окрасить]")),
                  answer == wid::mb::ResYes)
            << occurrenceNames().join('|').toStdString();
    }
}

// The demo of a realistic size that tools/demo/large_demo.py writes forms a whole
// specification with the demo's catalogue: every item it writes is ticked and in its section,
// the motors and the pressure gauge among the other items (they came out in none). Printed,
// its ten sheets stand at the standard's millimetres.
TEST(DemoSpecification, TheLargeDemoPutsEveryItemInItsSection)
{
    const QString python = QStandardPaths::findExecutable(u("python3"));
    if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
    NewUserDemo w;
    QProcess generator;
    generator.start(python, {QStringLiteral(VELTO_SOURCE_DIR "/tools/demo/large_demo.py"),
                             w.path(u("demo")), u("--activate")});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    // The CAD application started afresh on the session the generator wrote.
    ctx().cadSession = std::make_shared<cadm::Session>();
    NewUserDemo::attachProgram();
    frmSpec& spec = w.open();
    auto* load = qobject_cast<frmLoad*>(spec.loadDialog());
    ASSERT_TRUE(load);
    ASSERT_EQ(load->lvVars->itemCount(), 2);
    load->cmdLoad_Click();
    ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();

    // The section each record is in, by the first word of its line.
    const auto sectionOf = [](const QString& line) -> QString {
        const QString word = line.section(u' ', 1, 1);
        static const QStringList standard = {u("Болт"),  u("Винт"),      u("Гайка"),
                                             u("Шайба"), u("Подшипник"), u("Шпонка")};
        const QString first = line.section(u' ', 0, 0);
        if (standard.contains(first)) return u("4");
        if (first == u("Двигатель") || first == u("Манометр")) return u("5");
        if (first == u("Смазка") || first == u("Герметик")) return u("6");
        if (line.contains(u(".000 "))) return u("2");
        return word.isEmpty() ? QString() : u("3");
    };
    QStringList wrong;
    int other = 0;
    for (size_t i = 1; i < ctx().OccuArray.size(); ++i) {
        const clsOccu& o = *ctx().OccuArray[i];
        if (o.ThisZagot) continue;
        const QString want = sectionOf(o.LineNew);
        if (want == u("5")) ++other;
        if (o.LineNew.startsWith(u("—")) || o.Sect() != want)
            wrong << o.VarNumb + u' ' + o.LineNew + u(": ") + o.Sect();
    }
    EXPECT_EQ(wrong, QStringList());
    EXPECT_EQ(other, 4) << "a motor in each execution, the gauge in both";

    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->SpecificationFor = u("Print");
    spec.Execute(1);
    const QString file = w.formed();
    ASSERT_FALSE(file.isEmpty());
    QStringList otherItems;
    for (const Line& l : documentLines(file))
        if (l.section.endsWith(u("Прочие изделия"))) otherItems << l.name;
    // The gauge among the constant data, the motor of each execution in its variable data.
    EXPECT_EQ(otherItems.size(), 3) << otherItems.join('|').toStdString();

    // Printed, every page's forms stand at the standard's millimetres and every text fits.
    QString skip;
    const QJsonObject report = testing_support::printCheck(file, skip);
    if (report.isEmpty()) GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(testing_support::printFaults(report), QStringList());
}

// The wiring box emptied, by the user or by an output, which empties it while it runs: the
// list shows at once which components are in the specification again, not the ties to the
// wiring document (after an output it kept them until a tab was switched).
TEST(DemoSpecification, TheWiringBoxEmptiedShowsTheInclusionAtOnce)
{
    NewUserDemo w;
    frmSpec& spec = w.loaded();
    AddWiringDiagram(spec);
    spec.tsVars->selectTab(2);
    const auto ticks = [&spec] {
        QStringList out;
        for (int i = 1; i <= spec.lvOccu->itemCount(); ++i)
            out << (spec.lvOccu->item(i)->checked() ? u("+") : u("-")) +
                       spec.lvOccu->item(i)->subItem(2);
        return out;
    };
    // The motor ticked for the wiring diagram; the ticks in the order the list shows them
    // once it is in its section.
    spec.cboForWiring->setCurrentIndex(1);
    spec.cboForWiring_Click();
    wid::ListItem* motor = ListRowStarting(spec, u("Двигатель"));
    ASSERT_TRUE(motor);
    spec.lvOccu->clickCheckbox(motor);
    spec.cboForWiring->setCurrentIndex(0);
    spec.cboForWiring_Click();
    const QStringList included = ticks();
    for (const QString& row : included)
        EXPECT_TRUE(row.startsWith(u'+')) << row.toStdString();

    // In wiring mode again, then an output of the workbook alone.
    spec.cboForWiring->setCurrentIndex(1);
    spec.cboForWiring_Click();
    ASSERT_NE(ticks(), included) << "the wiring ties shown";
    ctx().execOptions->GetSpecification = true;
    ctx().execOptions->SpecificationFor = u("Edit");
    spec.Execute(1);
    EXPECT_EQ(spec.cboForWiring->currentText(), QString());
    EXPECT_EQ(ticks(), included);
    EXPECT_EQ(spec.sbOccu->panel(u("rec"))->text(), u("14 / 14"));
}

namespace {

// What a formed workbook shows wrong in a cell: a formula that names a sheet the workbook lacks,
// or an error value where a text should stand; each as «sheet!row,col: text».
QStringList brokenCells(const QString& file)
{
    wb::Application app;
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
    static const QRegularExpression sheetRef(u("(?:'((?:[^']|'')+)'|([^\\s=!(),;&'\"]+))!"));
    QStringList out;
    for (const auto& sheet : book->sheets()) {
        const wb::Range used = sheet->UsedRange();
        for (int r = used.Row(); r < used.Row() + used.RowsCount(); ++r)
            for (int c = used.Column(); c < used.Column() + used.ColumnsCount(); ++c) {
                const wb::Range cell = sheet->Cells(r, c);
                const QString where = sheet->Name() + QStringLiteral("!%1,%2: ").arg(r).arg(c);
                if (cell.HasFormula()) {
                    auto it = sheetRef.globalMatch(cell.Formula());
                    while (it.hasNext()) {
                        const auto m = it.next();
                        QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                        name.replace(u("''"), u("'"));
                        if (!book->sheet(name)) {
                            out << where + cell.Formula();
                            break;
                        }
                    }
                }
                static const QRegularExpression error(u("^#(NAME\\?|REF!|VALUE!|N/A|DIV/0!)"));
                if (const QString t = cell.Text(); error.match(t).hasMatch()) out << where + t;
            }
    }
    return out;
}

} // namespace

// Formed once beside the drawing, then with «Разместить в папке с чертежом» unticked: the
// workbook the second output filed in the project folder held formulas pointing at a list sheet
// «список» it does not contain, and printed «#NAME?» for the title block. Whatever the order of
// the placements, no workbook refers to a sheet it lacks and every title block carries the
// drawing's designation and name.
TEST(DemoSpecification, ASecondOutputElsewhereCarriesItsOwnTitleBlock)
{
    // Without the program folder's template the new workbook has no list sheet; with it, it
    // has one that holds no row of this document.
    const QString tpl = QStringLiteral(VELTO_PROGRAM_DIR "/gorvix.xltx");
    for (const auto& [withTemplate, order] :
         {std::pair{false, std::vector<bool>{true, false}},
          std::pair{true, std::vector<bool>{false, true, false}}}) {
        SCOPED_TRACE(withTemplate ? "with the template" : "without a template");
        NewUserDemo w;
        if (withTemplate) ASSERT_TRUE(QFile::copy(tpl, ctx().ProgramFolder + u("/gorvix.xltx")));
        frmSpec& spec = w.loaded();
        ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
        for (const bool beside : order) {
            SCOPED_TRACE(beside ? "beside the drawing" : "in the project folder");
            // For printing, placed beside the drawing or not; an earlier output's data replaced.
            w.messages.answer(wid::mb::ResOK);
            const QString file = w.executeFromDialog(spec, 2, beside);
            ASSERT_FALSE(file.isEmpty());
            EXPECT_EQ(QFileInfo(file).absolutePath() == w.path(u("demo/Привод")), beside)
                << file.toStdString();
            EXPECT_EQ(brokenCells(file), QStringList());
            const QStringList shown = titleBlockOf(file).values();
            for (const char* text : {"АБВГ.301100.000", "Привод", "Корнеев"})
                EXPECT_TRUE(shown.contains(u(text)))
                    << text << ": " << shown.join('|').toStdString();
        }
    }
}

// «Корпус» renamed «Корпус литой» (F6) and the grease renamed, then File › Загрузить (or F5,
// Вид › Обновить): the edits were dropped without a word. Loading again asks first, as closing
// does: Cancel keeps the window as it was, No loads without the edits, Yes writes them into the
// assembly and loads.
TEST(DemoSpecification, ALoadAgainAsksForEditsNotWrittenIntoTheAssembly)
{
    const QString question =
        u("Изменения компонентов не записаны в сборку.\r\nЗаписать их перед загрузкой?");
    for (const char* command : {"mnuFileLoad", "mnuViewRefresh"})
        for (const int answer : {wid::mb::ResCancel, wid::mb::ResNo, wid::mb::ResYes}) {
            SCOPED_TRACE(std::string(command) + " " + std::to_string(answer));
            NewUserDemo w;
            frmSpec& spec = w.loaded();
            spec.tsVars->selectTab(1);
            for (const auto& [row, name] :
                 {std::pair{"АБВГ.731112.001 Корпус:1", "АБВГ.731112.001\nКорпус литой"},
                  {"Смазка ЦИАТИМ-201", "Смазка ЦИАТИМ-201 ГОСТ 6267-74\n(тонкий слой)"}}) {
                wid::ListItem* item = ListRowStarting(spec, u(row));
                ASSERT_TRUE(item) << row;
                spec.lvOccu->clickItem(item);
                spec.txtNaim->setPlainText(u(name));
                w.action("mnuOccuApplyOne")->trigger();
            }
            const auto renamed = [&spec] {
                spec.tsVars->selectTab(1);
                return ListRowStarting(spec, u("АБВГ.731112.001 Корпус литой")) != nullptr;
            };
            ASSERT_TRUE(renamed());
            ASSERT_TRUE(spec.recordsChanged());

            w.messages.clear();
            w.messages.answer(answer);
            w.action(command)->trigger();
            ASSERT_FALSE(w.messages.messages().empty());
            EXPECT_EQ(w.messages.messages().front().text, question);
            EXPECT_EQ(w.messages.messages().front().buttons, wid::Buttons::YesNoCancel);
            // The program's box carries its exclamation icon; a question icon added to it
            // summed to a style that shows none.
            EXPECT_EQ(w.messages.messages().front().icon, wid::Icon::Exclamation);
            auto* load = qobject_cast<frmLoad*>(spec.loadDialog());
            EXPECT_EQ(load != nullptr,
                      answer != wid::mb::ResCancel && std::string(command) == "mnuFileLoad");
            EXPECT_EQ(occurrenceNames().join('|').contains(u("Корпус литой")),
                      answer == wid::mb::ResYes)
                << occurrenceNames().join('|').toStdString();
            if (load) load->cmdLoad_Click();
            EXPECT_EQ(spec.recordsChanged(), answer == wid::mb::ResCancel);
            EXPECT_EQ(renamed(), answer != wid::mb::ResNo);
            if (answer == wid::mb::ResCancel) EXPECT_TRUE(spec.isVisible());
        }
}

// With «Считывать данные из спецификаций, размещенных в папке с чертежом» on and the demo
// formed once beside the drawing, a load reads that workbook: the litera typed for the
// executions in the load dialog stood under the stored one («О1» where «О1» and «А» give «—»),
// and the output's title block had no name (graph 1) when the load that came before it found
// no workbook (the drawing's title block was then never read) or read a row without a name.
// What the window read or not, the title block carries the drawing's designation and name and
// the litera of the executions.
TEST(DemoSpecification, ALoadThatReadsTheStoredWorkbookKeepsTheTitleBlock)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed; // list row, litera typed into its box
        const char* printed;                            // the title block's first litera cell
    };
    const Case cases[] = {
        {"the second execution «А»", {{2, "А"}}, "—"},
        {"both «А»", {{1, "А"}, {2, "А"}}, "А"},
        {"both as the drawing states", {}, "О1"},
    };
    enum class Stored { ReadAtFirstLoad, PlacedByTheOutput, RowWithoutName };
    for (const Stored stored :
         {Stored::ReadAtFirstLoad, Stored::PlacedByTheOutput, Stored::RowWithoutName})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(stored == Stored::ReadAtFirstLoad ? "the box ticked at the first load"
                         : stored == Stored::PlacedByTheOutput
                             ? "the workbook placed beside the drawing by the output"
                             : "a stored row without a name");
            NewUserDemo w;
            frmSpec& spec = w.open();
            // The first load, which finds no workbook beside the drawing yet, or reads none.
            auto* load = qobject_cast<frmLoad*>(spec.loadDialog());
            ASSERT_TRUE(load);
            load->show();
            if (load->chkSpByDraw->isChecked() != (stored == Stored::ReadAtFirstLoad))
                QTest::mouseClick(load->chkSpByDraw, Qt::LeftButton);
            QTest::mouseClick(load->cmdLoad, Qt::LeftButton);
            ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
            // File › Execute: «Для печати» into the workbook beside the drawing; its title block.
            QString file;
            const auto output = [&] {
                w.messages.answer(wid::mb::ResOK); // the data of the earlier output replaced
                file = w.executeFromDialog(spec, 2, true);
                EXPECT_EQ(QFileInfo(file).absolutePath(), w.path(u("demo/Привод")));
                return titleBlockOf(file);
            };
            const auto carriesTheDrawingsTitle = [](const QMap<QString, QString>& block) {
                const QStringList shown = block.values();
                for (const char* text : {"АБВГ.301100.000", "Привод", "Корнеев"})
                    EXPECT_TRUE(shown.contains(u(text)))
                        << text << ": " << shown.join('|').toStdString();
            };
            carriesTheDrawingsTitle(output());
            ASSERT_TRUE(ctx().settings->SpecByDrawing);
            if (stored == Stored::RowWithoutName) {
                // the run's spreadsheet application ended, as on the next day's start
                velto::QuitExcel();
                wb::Application app;
                const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(&app, file);
                wb::Worksheet* list = book->sheet(u("список"));
                ASSERT_TRUE(list);
                ASSERT_EQ(list->textAt(1, 4), u("Наименование"));
                list->Cells(2, 4).setConstant(QString());
                wb::saveXlsx(*book, file);
            }

            // Loaded again, the literas typed, and output.
            w.messages.clear();
            spec.mnuFileLoad_Click();
            load = qobject_cast<frmLoad*>(spec.loadDialog());
            ASSERT_TRUE(load);
            load->show();
            ASSERT_TRUE(load->chkSpByDraw->isChecked());
            TypeLiteras(*load, c.typed);
            QTest::mouseClick(load->cmdLoad, Qt::LeftButton);
            ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
            EXPECT_EQ(w.messages.texts(), QStringList()) << "the stored workbook was found";
            const QMap<QString, QString> block = output();
            carriesTheDrawingsTitle(block);
            EXPECT_EQ(LiteraCells(block), (QStringList{u(c.printed), QString(), QString()}));
        }
}

// The workbook an earlier output filed, found by a later output but unreadable (damaged, or
// not a workbook at all): the output filed a new workbook under another name, or asked for a
// file, and said nothing. It says which file could not be read and where the new one went.
TEST(DemoSpecification, AnEarlierOutputThatCannotBeReadIsNamed)
{
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside the drawing" : "in the project folder");
        NewUserDemo w;
        int asked = 0;
        velto::Replacement<std::shared_ptr<wid::FileDialogs>> files{
            ctx().fileDialogs,
            std::make_shared<wid::AnsweringFileDialogs>([&asked](const wid::OpenFileRequest&) {
                ++asked;
                return QString(); // the user cancels the choice of a file
            })};
        frmSpec& spec = w.loaded();
        ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
        const auto output = [&] { return w.executeFromDialog(spec, 1, beside); };
        const QString first = output();
        ASSERT_FALSE(first.isEmpty());
        // The run's spreadsheet application ended, and the file damaged meanwhile.
        velto::QuitExcel();
        testing_support::writeFile(first, "not a workbook");
        w.messages.clear();
        const QString second = output();
        const QString unread = u("Файл не прочитан: ") + first + u(": ");
        ASSERT_FALSE(w.messages.messages().empty());
        EXPECT_TRUE(w.messages.texts().front().startsWith(unread))
            << w.messages.texts().join('|').toStdString();
        if (beside) {
            // The file dialog of the workbook case, after the reason was said.
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(w.messages.texts().last(),
                      u("Файл не выбран. Cпецификация выведена не будет"));
        } else {
            EXPECT_EQ(QFileInfo(second).fileName(), u("АБВГ.301100.000 (2).xlsx"));
            EXPECT_TRUE(w.messages.texts().front().endsWith(
                u("\r\nСпецификация записана в новый файл\r\n") + second))
                << w.messages.texts().join('|').toStdString();
        }
    }
}

// A kit's name wider than the name cell is printed over two rows; read back from the formed
// workbook it was «Комплект монтажных» CR LF «частей», a break the user never typed. A row the
// forming wrapped by width is joined again with a blank; a break the user typed stays a break.
// A break typed where the row is full anyway prints as a wrap does, and reads as one.
TEST(DemoSpecification, ANameReadBackIsTheNameAsTyped)
{
    const std::pair<QString, QString> names[] = {
        {u("Комплект монтажных частей"), u("Комплект монтажных частей")},
        {u("Комплект\r\nзапасных частей"), u("Комплект\r\nзапасных частей")},
        {u("Комплект инструмента и принадлежностей\r\nдля технического обслуживания"),
         u("Комплект инструмента и принадлежностей\r\nдля технического обслуживания")},
        {u("Комплект инструмента и принадлежностей для технического обслуживания\r\nпривода"),
         u("Комплект инструмента и принадлежностей для технического обслуживания привода")},
    };
    for (const char* kind : {"Edit", "Print"}) {
        SCOPED_TRACE(kind);
        NewUserDemo w;
        ctx().settings->SpecByDrawing = true;
        frmSpec& spec = w.loaded();
        ASSERT_EQ(spec.tsVars->tabItemCount(), 2);
        // The kits as the sections dialog hands them to the window, which shows them.
        velto::KomtArray kits;
        QStringList expected;
        for (const auto& [typed, read] : names) {
            const int r = kits.append();
            kits.at(velto::Komt::Zero, r) = u("0");
            kits.at(velto::Komt::Oboz, r) = u("АБВГ.305%1.000").arg(r + 111);
            kits.at(velto::Komt::Naim, r) = typed;
            kits.at(velto::Komt::Quantity, r) = u("1");
            kits.at(velto::Komt::Sect, r) = u("7");
            expected << read;
        }
        spec.arrKomt(kits);
        // And a document whose name wraps (a document's rows follow its one-line name).
        const QString document = u("Схема электрическая принципиальная привода с двигателем");
        AddWiringDiagram(spec);
        velto::DokuArray docs = spec.arrDoku();
        docs.at(velto::Doku::NaimCrLf, docs.upperBound()) = document;
        docs.at(velto::Doku::NaimLine, docs.upperBound()) = document;
        spec.arrDoku(docs);
        bool sort = true, move = false, fillOccu = false;
        QString select;
        std::int32_t lastIndex = 0;
        spec.FillingSpecAndOccu(sort, select, move, fillOccu, lastIndex);
        ctx().execOptions->GetSpecification = true;
        ctx().execOptions->SpecificationFor = u(kind);
        spec.Execute(1);
        ASSERT_EQ(QFileInfo(w.formed()).absolutePath(), w.path(u("demo/Привод")));
        // Loaded again: the kits read back from the workbook beside the drawing.
        spec.mnuFileLoad_Click();
        auto* load = qobject_cast<frmLoad*>(spec.loadDialog());
        ASSERT_TRUE(load);
        load->cmdLoad_Click();
        QStringList read;
        for (int r = 0; r < spec.arrKomt().count(); ++r)
            read << spec.arrKomt().at(velto::Komt::Naim, r);
        EXPECT_EQ(read, expected);
        QStringList documents;
        for (int r = 0; r < spec.arrDoku().count(); ++r)
            documents << spec.arrDoku().at(velto::Doku::NaimCrLf, r);
        EXPECT_EQ(documents, (QStringList{u("Сборочный чертеж"), document}));
    }
}
