// The demo project formed as a new user forms it: nothing stored in the settings, the demo
// catalogue, the assembly drawing active (as scripts/demo.sh gives it to the specification
// window), both executions loaded, no section button touched, the specification output for
// printing. The printed document is read back as an engineer reads it.

#include "SpecWorld.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsOccu.h"
#include "core/ExecOptions.h"
#include "core/Settings.h"
#include "core/SettingsLoad.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/dbconn/Connection.h"
#include "platform/system/Shell.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/widgets/TabStrip.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "spec/SpecExcelApp.h"
#include "support/QtText.h"
#include "support/TestSupport.h"
#include "ui/spec/frmLoad.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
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
        frmSpec& spec = open();
        auto* load = qobject_cast<frmLoad*>(spec.loadDialog());
        if (!load) return {};
        load->cmdLoad_Click();
        ctx().execOptions->GetSpecification = true;
        ctx().execOptions->SpecificationFor = u("Print");
        spec.Execute(1);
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
    // The tests have no printer: that is the one thing said.
    EXPECT_EQ(w.messages.texts(),
              QStringList{u("Спецификация не напечатана: Печать недоступна: нет принтера\r\nОна "
                            "записана в файл\r\n") +
                          file});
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
// 185 x 287 mm, 20 mm from the left edge and 5 mm from the others, and nothing else is wrong.
TEST(DemoSpecification, EverySheetPrintsItsFrameAtItsTrueSize)
{
    NewUserDemo w;
    const QString file = w.formedForPrinting();
    ASSERT_FALSE(file.isEmpty());
    QString skip;
    const QJsonObject report = testing_support::printCheck(file, skip);
    if (report.isEmpty()) GTEST_SKIP() << skip.toStdString();
    EXPECT_EQ(testing_support::printFaults(report), QStringList());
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
