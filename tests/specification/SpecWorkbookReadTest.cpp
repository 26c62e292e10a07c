#include "SpecTestSupport.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/widgets/StatusPanel.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "sheets/GorvixLayoutSupport.h"
#include "sheets/clsGorvix.h"
#include "specification/SpecExcelApp.h"
#include "specification/SpecWorkbookRead.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace velto;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A block of texts: one row a line, cells from column 1; missing cells are empty.
SpecTextBlock block(std::initializer_list<std::initializer_list<const char*>> rows)
{
    SpecTextBlock b;
    for (const auto& r : rows) {
        std::vector<QString> line;
        for (const char* c : r)
            line.push_back(QString::fromUtf8(c));
        b.push_back(line);
    }
    return b;
}

// Form A: Формат, Зона, Поз., Обозначение, Наименование, Кол., Примечание
const std::initializer_list<const char*> kHeadA = {
    "Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Приме-\nчание"};

QStringList kind(const char* id, const char* code)
{
    QStringList k;
    for (int i = 0; i < 12; ++i)
        k << QString();
    k[0] = QString::fromUtf8(id);
    k[4] = QString::fromUtf8(code);
    k[9] = QStringLiteral("g") + k[0];
    k[10] = QStringLiteral("n") + k[0];
    k[11] = QStringLiteral("w") + k[0];
    return k;
}

struct Sections {
    DokuArray doku;
    KomtArray komt;
    NoteArray note;
    QVector<QStringList> kinds{kind("1", "СБ"), kind("2", "ПЗ"), kind("3", "ТУ")};
    ExecutionsTable exec;

    void read(const SpecTextBlock& b, const SpecSheetGeometry& g = {}, int headRow = 1)
    {
        DocKomtNoteFromSpec(b, headRow, g, exec, kinds, doku, komt, note,
                            QStringLiteral("Размножать по особому указанию"));
    }
};

// A form-A edit sheet's documents from row 3 on ("<prefix>000001 ПЗ", "Записка 1", ...), then
// the kits with one kit; gives the kit's row.
int writeDocumentsAndKit(wb::Worksheet& sheet, const QString& prefix, int documents)
{
    sheet.Cells(2, 5).setValue(QStringLiteral("Документация"));
    int row = 3;
    for (int d = 1; d <= documents; ++d, ++row) {
        sheet.Cells(row, 1).setValue(QStringLiteral("A4"));
        sheet.Cells(row, 4).setValue(prefix +
                                     QStringLiteral("%1 ПЗ").arg(d, 6, 10, QLatin1Char('0')));
        sheet.Cells(row, 5).setValue(QStringLiteral("Записка %1").arg(d));
    }
    sheet.Cells(++row, 5).setValue(QStringLiteral("Комплекты"));
    ++row;
    sheet.Cells(row, 3).setValue(QStringLiteral("1"));
    sheet.Cells(row, 4).setValue(QStringLiteral("АБВГ.111.001"));
    sheet.Cells(row, 5).setValue(QStringLiteral("Комплект ЗИП"));
    sheet.Cells(row, 6).setValue(QStringLiteral("1"));
    return row;
}

SpecSheetGeometry formB(bool editable = true)
{
    SpecSheetGeometry g;
    g.editable = editable;
    g.headRows = 4;
    g.firstRows = 14;
    g.nextRows = 17;
    g.offset = 27;
    g.period = 27;
    return g;
}

} // namespace

TEST(SpecWorkbookRead, DocumentsWithLinesAndTheNotesRightAfterThem)
{
    testing_support::ScriptedResponder messages;
    Sections s;
    s.read(block({
        kHeadA,
        {"", "", "", "", "Документация"},
        {"A1", "", "", "АБВГ.123456.001 СБ", "Сборочный", "", "Прим"},
        {"", "", "", "", "чертеж"},
        {"", "", "", "", "корпуса", "", "дальше"},
        {"A4", "", "", "АБВГ.123456.001 ЗЗ", "Вид неизвестен"},
        {"", "", "", "Примечание — Текст"},
        {"", "", "", "Строка 1"},
        {"", "", "", "Строка 2"},
        {},
        {"", "", "", "", "Детали"}, // the first row without a designation ends the notes
    }));
    // a code of no kind is not read, and the user is told which row that is
    EXPECT_EQ(messages.texts(),
              QStringList{u("Строки спецификации не прочитаны:\r\nстрока 6 «АБВГ.123456.001 ЗЗ "
                            "Вид неизвестен»: нет вида документа с кодом «ЗЗ»")});
    ASSERT_EQ(s.doku.count(), 1);
    const DokuArray::Entry& e = s.doku.entry(0);
    EXPECT_EQ(e[Doku::TdocId], QStringLiteral("1"));
    EXPECT_EQ(e[Doku::Execution], QString());
    EXPECT_EQ(e[Doku::Base], QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(e[Doku::DocCode], QStringLiteral("СБ"));
    EXPECT_EQ(e[Doku::NaimLine], QStringLiteral("Сборочный чертеж корпуса"));
    EXPECT_EQ(e[Doku::NaimCrLf], u("Сборочный") + kCrLf + u("чертеж") + kCrLf + u("корпуса"));
    EXPECT_EQ(e[Doku::Format], QStringLiteral("A1"));
    EXPECT_EQ(e[Doku::Note], u("Прим") + kCrLf + u("дальше"));
    EXPECT_EQ(e[Doku::Weight], QStringLiteral("w1"));
    // the kind learns the name last read for it
    EXPECT_EQ(s.kinds[0][5], QStringLiteral("Сборочный чертеж корпуса"));
    // the notes that follow the documents directly are notes, not passed-over documents
    EXPECT_EQ(s.note.lines(), (QStringList{u("Текст"), u("Строка 1"), u("Строка 2")}));
}

TEST(SpecWorkbookRead, NotesHeadingForms)
{
    struct Case {
        const char* heading;
        QStringList notes;
    };
    const Case cases[] = {
        {"Примечание — Первое", {u("Первое"), u("Ниже")}},
        {"Примечание - Через дефис", {u("Через дефис"), u("Ниже")}},
        {"Примечания.", {u("Ниже")}},
        {"Примечания", {u("")}}, // no heading form: nothing read
    };
    for (const Case& c : cases) {
        Sections s;
        s.read(block({kHeadA,
                      {"", "", "", "", "Документация"},
                      {"A4", "", "", "АБВГ.123456.001 ПЗ", "Записка"},
                      {"", "", "", c.heading},
                      {"", "", "", "Ниже"}}));
        EXPECT_EQ(s.note.lines(), c.notes) << c.heading;
        EXPECT_EQ(s.doku.count(), 1) << c.heading;
    }
}

TEST(SpecWorkbookRead, KitsAndTheExecutionsPartOfFormA)
{
    testing_support::ScriptedResponder messages;
    Sections s;
    s.exec.resize(2);
    s.exec.at(ExecBaseOboz, 0) = QStringLiteral("АБВГ.123456.001");
    s.exec.at(ExecBaseOboz, 1) = QStringLiteral("АБВГ.123456.001");
    s.exec.at(ExecNumber, 1) = QStringLiteral("01");
    s.read(block({
        kHeadA,
        {"", "", "", "", "Комплекты"},
        {"", "", "1", "АБВГ.111.001", "Комплект ЗИП", "1", "к"},
        {"", "", "", "", "запасных", "", "ЗИП"},
        {"", "", "", "АБВГ.111.002", "Без количества"},
        {"", "", "", "Переменные данные для исполнений"},
        {"", "", "", "", "АБВГ.123456.001-01"},
        {"", "", "", "", "Документация"},
        {"A4", "", "", "АБВГ.123456.001-01 СБ", "Сборочный чертеж"},
        {"", "", "", "", "АБВГ.123456.001"},
        {"", "", "", "", "Документация"},
        {"A4", "", "", "АБВГ.123456.001 ПЗ", "Пояснительная записка"},
        {"", "", "", "Примечания."},
        {"", "", "", "После исполнений"},
    }));
    // a kit without a quantity is not read, and the user is told which row that is
    EXPECT_EQ(messages.texts(),
              QStringList{u("Строки спецификации не прочитаны:\r\nстрока 5 «АБВГ.111.002 Без "
                            "количества»: нет количества")});
    ASSERT_EQ(s.komt.count(), 1);
    const KomtArray::Entry& k = s.komt.entry(0);
    EXPECT_EQ(k[Komt::Zero], QStringLiteral("0"));
    EXPECT_EQ(k[Komt::Item], QStringLiteral("1"));
    EXPECT_EQ(k[Komt::Oboz], QStringLiteral("АБВГ.111.001"));
    EXPECT_EQ(k[Komt::Naim], u("Комплект ЗИП") + kCrLf + u("запасных"));
    EXPECT_EQ(k[Komt::Note], QStringLiteral("к ЗИП"));
    EXPECT_EQ(k[Komt::Quantity], QStringLiteral("1"));
    EXPECT_EQ(k[Komt::Sect], QStringLiteral("7"));
    ASSERT_EQ(s.doku.count(), 2);
    EXPECT_EQ(s.doku.at(Doku::Execution, 0), QStringLiteral("01"));
    EXPECT_EQ(s.doku.at(Doku::Suffix, 0), QStringLiteral("01"));
    EXPECT_EQ(s.doku.at(Doku::DocCode, 0), QStringLiteral("СБ"));
    // the next execution's introduction is no line of the name above it
    EXPECT_EQ(s.doku.at(Doku::NaimLine, 0), QStringLiteral("Сборочный чертеж"));
    // the bare base designation introduces the first execution of that base; entered without
    // a number, its document is still its own and not one of every execution
    EXPECT_EQ(s.doku.at(Doku::Execution, 1), QStringLiteral("00"));
    EXPECT_EQ(s.doku.at(Doku::DocCode, 1), QStringLiteral("ПЗ"));
    // the notes sheet array A puts after the executions part are read
    EXPECT_EQ(s.note.lines(), QStringList{u("После исполнений")});
}

TEST(SpecWorkbookRead, FormBKeepsTheLoadedExecutionsAndJoinsDocumentsOfAll)
{
    Sections s;
    s.exec.resize(2);
    s.exec.at(ExecNumber, 0) = QStringLiteral("00");
    s.exec.at(ExecNumber, 1) = QStringLiteral("01");
    // F, G, H: executions "-" (the basic one), 01, 02; P: the note
    s.read(block({
               {"Формат", "Зона", "Поз.", "Обозначение", "Наименование", "", "", "", "", "", "", "",
                "", "", "", "Примечание"},
               {"", "", "", "", "", "-", "01", "02"},
               {},
               {},
               {},
               {"", "", "", "", "Документация"},
               {"A4", "", "", "АБВГ.123456.001 СБ", "Сборочный чертеж", "X", "X"},
               {"A4", "", "", "АБВГ.123456.001-02 ТУ", "Условия", "", "", "X"},
               {"A4", "", "", "АБВГ.123456.001-01 ПЗ", "Записка", "", "X"},
               {"", "", "", "", "Комплекты"},
               {"", "", "", "АБВГ.111.001", "ЗИП", "1", "2"},
           }),
           formB());
    ASSERT_EQ(s.doku.count(), 2);
    // present in 00 and 01, the two loaded executions: one entry for every execution
    EXPECT_EQ(s.doku.at(Doku::DocCode, 0), QStringLiteral("СБ"));
    EXPECT_EQ(s.doku.at(Doku::Execution, 0), QString());
    // column 02 is no loaded execution: its document is dropped
    EXPECT_EQ(s.doku.at(Doku::DocCode, 1), QStringLiteral("ПЗ"));
    EXPECT_EQ(s.doku.at(Doku::Execution, 1), QStringLiteral("01"));
    // a heading right below a name is no line of it
    EXPECT_EQ(s.doku.at(Doku::NaimLine, 1), QStringLiteral("Записка"));
    // kits: "-" is stored as "00", and each execution keeps its own quantity
    ASSERT_EQ(s.komt.count(), 2);
    EXPECT_EQ(s.komt.at(Komt::Execution, 0), QStringLiteral("00"));
    EXPECT_EQ(s.komt.at(Komt::Quantity, 0), QStringLiteral("1"));
    EXPECT_EQ(s.komt.at(Komt::Execution, 1), QStringLiteral("01"));
    EXPECT_EQ(s.komt.at(Komt::Quantity, 1), QStringLiteral("2"));
}

TEST(SpecWorkbookRead, ANameContinuesAcrossThePageBreakOfAFormedSheet)
{
    // form A formed: page 1 holds content rows up to 24, page 2 from row 39 on
    SpecTextBlock b = block({kHeadA, {"", "", "", "", "Документация"}});
    b.resize(40);
    b[22] = block({{"A4", "", "", "АБВГ.123456.001 СБ", "Сборочный"}})[0];
    b[23] = block({{"", "", "", "", "чертеж"}})[0];
    b[29] = block({{"Изм.", "Лист", "", "№ докум."}})[0]; // the frame between the pages
    b[38] = block({{"", "", "", "", "корпуса"}})[0];
    b[39] = block({{"A4", "", "", "АБВГ.123456.001 ПЗ", "Записка"}})[0];
    testing_support::ScriptedResponder messages;
    Sections s;
    SpecSheetGeometry g;
    g.editable = false;
    s.read(b, g);
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(u"|").toStdString();
    ASSERT_EQ(s.doku.count(), 2);
    EXPECT_EQ(s.doku.at(Doku::NaimLine, 0), QStringLiteral("Сборочный чертеж корпуса"));
    EXPECT_EQ(s.doku.at(Doku::NaimLine, 1), QStringLiteral("Записка"));
    // on an edit sheet the same rows are no continuation: the empty rows end the lines
    Sections edit;
    edit.read(b);
    EXPECT_EQ(edit.doku.at(Doku::NaimLine, 0), QStringLiteral("Сборочный чертеж"));
}

TEST(SpecWorkbookRead, CandidateFilesOfAProject)
{
    QTemporaryDir dir;
    auto touch = [&](const QString& name) { testing_support::writeFile(dir.filePath(name), "x"); };
    for (const char* n : {"ДЕМО__2.xls", "ДЕМО.xlsx", "ДЕМО__1.xlsx", "ДЕМО-старый.xlsx",
                          "ДЕМО__3.txt", "Проект1.xlsx", "Проект[1].xlsx"})
        touch(u(n));
    const QString d = dir.path();
    EXPECT_EQ(SpecFileByOboz(d, u("ДЕМО")),
              (QStringList{d + u("/ДЕМО.xlsx"), d + u("/ДЕМО__1.xlsx"), d + u("/ДЕМО__2.xls")}));
    // the name is literal: brackets are no character class
    EXPECT_EQ(SpecFileByOboz(d, u("Проект[1]")), QStringList{d + u("/Проект[1].xlsx")});
    EXPECT_TRUE(SpecFileByOboz(d, u("Проект?")).isEmpty());
    QFile::remove(dir.filePath(u("ДЕМО.xlsx")));
    EXPECT_EQ(SpecFileByOboz(d, u("ДЕМО")),
              (QStringList{d + u("/ДЕМО__1.xlsx"), d + u("/ДЕМО__2.xls")}));
    EXPECT_TRUE(SpecFileByOboz(d + u("/нет"), u("ДЕМО")).isEmpty());
}

namespace {

// A project folder with the workbook of a form-A specification registered in its list sheet.
struct ProjectWorld {
    QTemporaryDir dir;
    testing_support::ScriptedResponder messages;
    clsAttDoc rec;
    Sections s;
    clsGorvix g;
    QString oboz = QStringLiteral("АБВГ.123456.001");

    ProjectWorld()
    {
        ctx().settings->SpecByRamsolDoc = true;
        ctx().settings->LanguageSpec = QStringLiteral("0");
        rec.aOboz(oboz);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes the workbook with one document row and one kit.
    void writeWorkbook(const QString& name)
    {
        wb::Application app;
        wb::Workbook* book = app.addWorkbook();
        clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
        g.Blank(QStringLiteral("Arial"), false, sheet);
        g.ColumnsWidthAndHead_SPA(QStringLiteral("Arial"), false);
        sheet->setName(oboz);
        sheet->Cells(2, 5).setValue(QStringLiteral("Документация"));
        sheet->Cells(3, 1).setValue(QStringLiteral("A4"));
        sheet->Cells(3, 4).setValue(QStringLiteral("АБВГ.123456.001 СБ"));
        sheet->Cells(3, 5).setValue(QStringLiteral("Сборочный чертеж"));
        clsGorvix::Sheet list = g.FindSPIS(book, QStringLiteral("Arial"));
        int colSheet = 0, colOboz = 0;
        for (int c = 1; c <= 64; ++c) {
            if (list->textAt(1, c) == QStringLiteral("Лист")) colSheet = c;
            if (list->textAt(1, c) == QStringLiteral("Обозначение")) colOboz = c;
        }
        list->Cells(2, colSheet).setValue(oboz);
        list->Cells(2, colOboz).setValue(oboz);
        book->SaveAs(path(name));
    }
    void read()
    {
        SpecFromWorkbook(rec, dir.path(), u("ДЕМО"), s.exec, s.kinds, s.doku, s.komt, s.note,
                         nullptr, true, QStringLiteral("Arial"));
    }
};

} // namespace

TEST(SpecWorkbookRead, FromTheProjectWorkbookAndTheApplicationGoesAgain)
{
    ProjectWorld w;
    w.writeWorkbook(u("ДЕМО.xlsx"));
    wid::StatusBar bar;
    wid::StatusPanel* rec = bar.addPanel(QStringLiteral("rec"));
    wid::StatusPanel* state = bar.addPanel(QStringLiteral("state"));
    rec->setText(QStringLiteral("12 / 40"));
    QPixmap pic(8, 8);
    pic.fill(Qt::black);
    rec->setPicture(pic);
    SpecFromWorkbook(w.rec, w.dir.path(), u("ДЕМО"), w.s.exec, w.s.kinds, w.s.doku, w.s.komt,
                     w.s.note, &bar, true, QStringLiteral("Arial"));
    EXPECT_TRUE(rec->text().isEmpty());
    EXPECT_FALSE(rec->hasPicture());
    EXPECT_EQ(state->text(), QStringLiteral("Поиск содержания спецификации..."));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u"|").toStdString();
    ASSERT_EQ(w.s.doku.count(), 1);
    EXPECT_EQ(w.s.doku.at(Doku::NaimLine, 0), QStringLiteral("Сборочный чертеж"));
    EXPECT_EQ(ctx().SpreadsheetApp, nullptr); // started for the read, quit after it
}

// A load reads the project's workbook again while reads are kept: the file as it is now each
// time. A name that a formula takes from the list sheet is read anew when the list sheet alone
// was changed (the specification sheet's part is the same, byte for byte), and a text typed
// into the specification sheet when that sheet was changed.
TEST(SpecWorkbookRead, AWorkbookReadAgainIsTheFileAsItIsNow)
{
    ProjectWorld w;
    const QString file = w.path(u("ДЕМО.xlsx"));
    w.writeWorkbook(u("ДЕМО.xlsx"));
    const auto edit = [&](const std::function<void(wb::Workbook&)>& change) {
        wb::Application app;
        wb::Workbook* book = app.open(file);
        change(*book);
        book->Save();
    };
    edit([&](wb::Workbook& b) {
        b.Worksheets(u("список")).Cells(5, 1).setValue(u("Сборочный чертеж"));
        b.Worksheets(w.oboz).Cells(3, 5).setFormulaR1C1(u("='список'!R5C1"));
    });
    struct Step {
        const char* what;
        std::function<void(wb::Workbook&)> change; // none: the file left as it is
        QString name, note;                        // what the document row reads
    };
    const std::vector<Step> steps = {
        {"first read", nullptr, u("Сборочный чертеж"), QString()},
        {"unchanged", nullptr, u("Сборочный чертеж"), QString()},
        {"the list sheet changed",
         [](wb::Workbook& b) { b.Worksheets(u("список")).Cells(5, 1).setValue(u("Чертеж")); },
         u("Чертеж"), QString()},
        {"unchanged since", nullptr, u("Чертеж"), QString()},
        {"the specification sheet changed",
         [&](wb::Workbook& b) { b.Worksheets(w.oboz).Cells(3, 7).setValue(u("Примечание 1")); },
         u("Чертеж"), u("Примечание 1")},
    };
    const wb::KeptReads kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change) edit(step.change);
        w.s = Sections();
        w.read();
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u"|").toStdString();
        ASSERT_EQ(w.s.doku.count(), 1);
        EXPECT_EQ(w.s.doku.at(Doku::NaimLine, 0), step.name);
        EXPECT_EQ(w.s.doku.at(Doku::Note, 0), step.note);
    }
}

TEST(SpecWorkbookRead, AnOpenWorkbookIsReadWithItsChangesAndStaysOpen)
{
    ProjectWorld w;
    w.writeWorkbook(u("ДЕМО.xlsx"));
    wb::Application* app = StartExcel();
    wb::Workbook* book = app->open(w.path(u("ДЕМО.xlsx")));
    wb::Worksheet& sheet = book->Worksheets(w.oboz);
    sheet.Cells(4, 1).setValue(QStringLiteral("A4"));
    sheet.Cells(4, 4).setValue(QStringLiteral("АБВГ.123456.001 ПЗ"));
    sheet.Cells(4, 5).setValue(QStringLiteral("Записка"));
    ASSERT_FALSE(book->Saved());
    w.read();
    EXPECT_TRUE(w.messages.messages().empty());
    ASSERT_EQ(w.s.doku.count(), 2);
    EXPECT_EQ(w.s.doku.at(Doku::NaimLine, 1), QStringLiteral("Записка"));
    ASSERT_EQ(ctx().SpreadsheetApp.get(), app);
    ASSERT_EQ(app->workbooks().size(), 1u);
    EXPECT_EQ(app->workbooks().front().get(), book);
    EXPECT_FALSE(book->Saved());
}

TEST(SpecWorkbookRead, AnUnreadableCandidateIsNamedBeforeNotFound)
{
    ProjectWorld w;
    testing_support::writeFile(w.path(u("ДЕМО__1.xlsx")), "no workbook");
    w.read();
    const QStringList texts = w.messages.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(u("Файл не прочитан: ") + w.path(u("ДЕМО__1.xlsx")) + u(": ")))
        << texts[0].toStdString();
    EXPECT_EQ(texts[1], u("Спецификация, размещенная по системе РамсолДок, не найдена"));
    EXPECT_TRUE(w.s.doku.isEmpty());
}

TEST(SpecWorkbookRead, NothingIsReadWithoutALocationSetting)
{
    ProjectWorld w;
    w.writeWorkbook(u("ДЕМО.xlsx"));
    ctx().settings->SpecByRamsolDoc = false;
    w.read();
    EXPECT_TRUE(w.s.doku.isEmpty());
    EXPECT_TRUE(w.messages.messages().empty());
    // beside the drawing, with no active drawing or assembly
    ctx().settings->SpecByDrawing = true;
    w.read();
    EXPECT_EQ(w.messages.texts(), QStringList{u("Должны быть активными сборка или чертеж")});
}

// A formed sheet read back: the table starts where the recognition says, and a name written on
// the edit sheet across the first page's end, which the forming takes whole to the next page,
// is read as one line.
TEST(SpecWorkbookRead, FormedSheetGivesTheDocumentsOfItsEditForm)
{
    testing_support::ScriptedResponder messages;
    ctx().settings->LanguageSpec = QStringLiteral("0");
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    clsGorvix g(*ctx().settings);
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    sheet->setName(QStringLiteral("АБВГ.123456.001"));
    g.Blank(QStringLiteral("Arial"), false, sheet);
    g.ColumnsWidthAndHead_SPA(QStringLiteral("Arial"), false);
    sheet->Cells(2, 5).setValue(QStringLiteral("Документация"));
    for (int r = 3; r <= 23; ++r) {
        sheet->Cells(r, 1).setValue(QStringLiteral("A4"));
        sheet->Cells(r, 4).setValue(
            QStringLiteral("АБВГ.123456.%1 ПЗ").arg(r, 3, 10, QLatin1Char('0')));
        sheet->Cells(r, 5).setValue(QStringLiteral("Записка %1").arg(r));
    }
    sheet->Cells(24, 1).setValue(QStringLiteral("A4"));
    sheet->Cells(24, 4).setValue(QStringLiteral("АБВГ.123456.001 СБ"));
    sheet->Cells(24, 5).setValue(QStringLiteral("Сборочный"));
    sheet->Cells(25, 5).setValue(QStringLiteral("чертеж"));
    sheet->Cells(26, 5).setValue(QStringLiteral("корпуса"));
    clsAttDoc rec;
    long pages = 0;
    const auto formed = g.Forming(&rec, sheet,
                                  {.projIndexName = QStringLiteral("Код"),
                                   .linesIntWeight = QStringLiteral("1"),
                                   .linesExtWeight = QStringLiteral("2"),
                                   .font = QStringLiteral("Arial")},
                                  nullptr, pages);
    ASSERT_EQ(formed.status, clsGorvix::FormingStatus::Formed) << formed.description.toStdString();
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    ASSERT_EQ(int(g.StateOfDocument(sheet, rowHead, colFrmt, colPrim)), clsGorvix::SPA_FORM());
    // the forming takes the record whole to the first table rows of page 2
    const int naim =
        gorvix_layout::printedRuns(SpecFormColumnAt(kSpecFormAColumns, SpecColNaim)).front().first;
    ASSERT_EQ(sheet->textAt(24, naim), QString());
    ASSERT_EQ(sheet->textAt(39, naim), QStringLiteral("Сборочный"));
    ASSERT_EQ(sheet->textAt(40, naim), QStringLiteral("чертеж"));
    Sections s;
    SpecSheetRead(sheet, rec, s.exec, s.kinds, s.doku, s.komt, s.note, nullptr);
    ASSERT_EQ(s.doku.count(), 22) << messages.texts().join(u"|").toStdString();
    EXPECT_EQ(s.doku.at(Doku::NaimLine, 0), QStringLiteral("Записка 3"));
    EXPECT_EQ(s.doku.at(Doku::NaimLine, 21), QStringLiteral("Сборочный чертеж корпуса"));
}

// The demo's specification as the page grid of before formed it (its columns and rows in other
// places) reads back as the same document formed now: the same documents (its assembly
// drawing), kits and notes.
TEST(SpecWorkbookRead, AWorkbookOfTheEarlierPageGridReadsAsTheDocumentFormedNow)
{
    testing_support::ScriptedResponder messages;
    ctx().settings->LanguageSpec = QStringLiteral("0");
    wb::Application app;
    const std::shared_ptr<wb::Workbook> book = wb::loadXlsx(
        &app,
        testing_support::fixture(QStringLiteral("sheets/earlier-grid/demo-specification.xlsx")));
    clsGorvix g(*ctx().settings);
    clsGorvix::Sheet sheet;
    for (const auto& s : book->sheets())
        if (s->Name() != QStringLiteral("список")) sheet = s;
    ASSERT_TRUE(sheet);
    const auto read = [&](Sections& s) {
        clsAttDoc rec;
        SpecSheetRead(sheet, rec, s.exec, s.kinds, s.doku, s.komt, s.note, nullptr);
    };
    Sections before;
    read(before);
    ASSERT_EQ(before.doku.count(), 1) << messages.texts().join(u"|").toStdString();
    EXPECT_EQ(before.doku.at(Doku::DocCode, 0), QStringLiteral("СБ"));
    EXPECT_EQ(before.doku.at(Doku::NaimLine, 0), QStringLiteral("Сборочный чертеж"));

    ASSERT_TRUE(g.Rollback(sheet, QStringLiteral("Arial")));
    clsAttDoc rec;
    long pages = 0;
    const auto formed = g.Forming(&rec, sheet,
                                  {.projIndexName = QStringLiteral("Код"),
                                   .linesIntWeight = QStringLiteral("1"),
                                   .linesExtWeight = QStringLiteral("2"),
                                   .font = QStringLiteral("Arial")},
                                  nullptr, pages);
    ASSERT_EQ(formed.status, clsGorvix::FormingStatus::Formed) << formed.description.toStdString();
    Sections now;
    read(now);
    ASSERT_EQ(now.doku.count(), before.doku.count());
    for (int i = 0; i < now.doku.count(); ++i)
        EXPECT_EQ(now.doku.entry(i), before.doku.entry(i)) << i;
    ASSERT_EQ(now.komt.count(), before.komt.count());
    for (int i = 0; i < now.komt.count(); ++i)
        EXPECT_EQ(now.komt.entry(i), before.komt.entry(i)) << i;
    EXPECT_EQ(now.note.lines(), before.note.lines());
}

// Hand-edited workbooks whose used range reaches the sheet's end: a text typed into its last
// cell, a merge down to it, and 100,000 documents beside a wide merge. The read-back took the
// used range as one dense block: tens of seconds, then a failed allocation taken for an empty
// sheet. Only the cells the sheet holds in the table's columns are read, each workbook quickly
// and whole, also after a save and a reopen.
TEST(SpecWorkbookRead, WorkbooksReachingTheSheetsEndAreReadWhole)
{
    struct Case {
        const char* what;
        int documents;
        const char* merge; // empty: none
        bool lastCell;
    };
    const Case cases[] = {{"last cell", 20, "", true},
                          {"merge to the end", 20, "H30:XFD1048576", false},
                          {"many documents", 100000, "H2:XFD100010", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScriptedResponder messages;
        ctx().settings->LanguageSpec = QStringLiteral("0");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("spec.xlsx"));
        {
            wb::Application app;
            wb::Workbook* book = app.addWorkbook();
            clsGorvix g(*ctx().settings);
            clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
            g.Blank(QStringLiteral("Arial"), false, sheet);
            g.ColumnsWidthAndHead_SPA(QStringLiteral("Arial"), false);
            int row = writeDocumentsAndKit(*sheet, QStringLiteral("АБВГ."), c.documents);
            row += 2;
            sheet->Cells(row, 4).setValue(QStringLiteral("Примечания."));
            sheet->Cells(row + 1, 4).setValue(QStringLiteral("Текст примечания"));
            if (c.lastCell) sheet->Cells(wb::MaxRows, wb::MaxCols).setValue(QStringLiteral("x"));
            if (*c.merge) sheet->range(QString::fromLatin1(c.merge)).Merge();
            wb::saveXlsx(*book, file);
        }
        wb::Application app;
        wb::Workbook* book = app.open(file);
        ASSERT_TRUE(book);
        clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
        clsAttDoc rec;
        Sections s;
        QElapsedTimer clock;
        clock.start();
        SpecSheetRead(sheet, rec, s.exec, s.kinds, s.doku, s.komt, s.note, nullptr);
        EXPECT_LT(clock.elapsed(), 5000) << "ms";
        EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(u"|").toStdString();
        ASSERT_EQ(s.doku.count(), c.documents);
        EXPECT_EQ(s.doku.at(Doku::NaimLine, c.documents - 1),
                  QStringLiteral("Записка %1").arg(c.documents));
        ASSERT_EQ(s.komt.count(), 1);
        EXPECT_EQ(s.komt.at(Komt::Oboz, 0), QStringLiteral("АБВГ.111.001"));
        EXPECT_EQ(s.note.lines(), QStringList{QStringLiteral("Текст примечания")});
    }
}

namespace {

const QChar kNoBreak(0x00A0);
const QChar kNarrowNoBreak(0x202F);

// Every cell of the sheet that shows `from` is given `to`, as a hand edit of the file would.
int handEdit(wb::Worksheet& ws, const QString& from, const QString& to)
{
    std::vector<std::pair<int, int>> at;
    ws.cells().forEach([&](int r, int c, const wb::Cell&) {
        if (ws.textAt(r, c) == from) at.emplace_back(r, c);
    });
    for (const auto& [r, c] : at)
        ws.Cells(r, c).setValue(to);
    return int(at.size());
}

// A formed specification of twenty documents and a kit in the project's workbook, registered
// in its list sheet with the number of its document and its name.
void writeFormedWorkbook(ProjectWorld& w, const QString& file)
{
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    w.g.Blank(QStringLiteral("Arial"), false, sheet);
    w.g.ColumnsWidthAndHead_SPA(QStringLiteral("Arial"), false);
    sheet->setName(w.oboz);
    writeDocumentsAndKit(*sheet, QStringLiteral("АБВГ.123456."), 20);
    clsGorvix::Sheet list = w.g.FindSPIS(book, QStringLiteral("Arial"));
    for (int c = 1; c <= 64; ++c) {
        const QString title = list->textAt(1, c);
        if (title == QStringLiteral("Лист") || title == QStringLiteral("Обозначение"))
            list->Cells(2, c).setValue(w.oboz);
        if (title == QStringLiteral("Наименование")) list->Cells(2, c).setValue(u("Привод"));
        if (title == QStringLiteral("№ докум.")) list->Cells(2, c).setValue(u("123-45"));
    }
    clsAttDoc rec;
    long pages = 0;
    const auto formed = w.g.Forming(&rec, sheet,
                                    {.projIndexName = QStringLiteral("Код"),
                                     .linesIntWeight = QStringLiteral("1"),
                                     .linesExtWeight = QStringLiteral("2"),
                                     .font = QStringLiteral("Arial")},
                                    nullptr, pages);
    ASSERT_EQ(formed.status, clsGorvix::FormingStatus::Formed) << formed.description.toStdString();
    book->SaveAs(file);
}

} // namespace

// A formed specification edited by hand in a spreadsheet application, which types a no-break
// space with Ctrl+Shift+Space and brings one with a paste: a document whose code stood after a
// no-break space was passed over without a word (19 documents of 20), a title of the list sheet
// with one lost every attribute, and a form-B title with one made the sheet no specification.
// The file keeps what was typed; the reading takes a no-break space for a blank.
TEST(SpecWorkbookRead, NoBreakSpacesOfAHandEditedWorkbookReadAsBlanks)
{
    struct Case {
        const char* what;
        QString sheet; // empty: the list sheet
        QString from, to;
    };
    const QString eighth = QStringLiteral("АБВГ.123456.000008 ПЗ");
    const Case cases[] = {
        {"between a designation and its code", QStringLiteral("АБВГ.123456.001"), eighth,
         QString(eighth).replace(u' ', kNoBreak)},
        {"a narrow one there", QStringLiteral("АБВГ.123456.001"), eighth,
         QString(eighth).replace(u' ', kNarrowNoBreak)},
        {"in a title of the list sheet", QStringLiteral("список"), u("№ докум."),
         u("№") + kNoBreak + u("докум.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectWorld w;
        const QString file = w.path(u("ДЕМО.xlsx"));
        writeFormedWorkbook(w, file);
        {
            wb::Application app;
            wb::Workbook* book = app.open(file);
            ASSERT_EQ(handEdit(book->Worksheets(c.sheet), c.from, c.to), 1);
            book->Save();
        }
        w.read();
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u"|").toStdString();
        EXPECT_EQ(w.s.doku.count(), 20);
        EXPECT_EQ(w.s.doku.at(Doku::Base, 7), QStringLiteral("АБВГ.123456.000008"));
        EXPECT_EQ(w.s.doku.at(Doku::DocCode, 7), QStringLiteral("ПЗ"));
        EXPECT_EQ(w.s.komt.count(), 1);
        EXPECT_EQ(w.rec.TextByName(QStringLiteral("aNaimFirst")), u("Привод"));
        EXPECT_EQ(w.rec.TextByName(QStringLiteral("aNdocFirst")), u("123-45"));
        // what the file holds is left as it was typed
        wb::Application app;
        EXPECT_EQ(handEdit(app.open(file)->Worksheets(c.sheet), c.to, c.to), 1);
    }

    // A form-B sheet whose title "Кол. на исполн." holds a no-break space is a specification.
    testing_support::ScriptedResponder messages;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("spec.xlsx"));
    {
        wb::Application app;
        wb::Workbook* book = app.addWorkbook();
        clsGorvix g(*ctx().settings);
        clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
        g.Blank(QStringLiteral("Arial"), false, sheet);
        g.ColumnsWidthAndHead_SPB(QStringLiteral("Arial"), true, 10);
        sheet->Cells(2, 6).setValue(QStringLiteral("-"));
        sheet->Cells(2, 7).setValue(QStringLiteral("01"));
        sheet->Cells(6, 5).setValue(QStringLiteral("Документация"));
        sheet->Cells(7, 1).setValue(QStringLiteral("A4"));
        sheet->Cells(7, 4).setValue(QStringLiteral("АБВГ.123456.001 СБ"));
        sheet->Cells(7, 5).setValue(QStringLiteral("Сборочный чертеж"));
        sheet->Cells(7, 6).setValue(QStringLiteral("X"));
        sheet->Cells(7, 7).setValue(QStringLiteral("X"));
        ASSERT_GE(handEdit(*sheet, u("Кол. на исполн."), u("Кол.") + kNoBreak + u("на исполн.")),
                  1);
        book->SaveAs(file);
    }
    wb::Application app;
    clsGorvix::Sheet sheet = app.open(file)->sheet(1)->shared_from_this();
    clsAttDoc rec;
    Sections s;
    s.exec.resize(2);
    s.exec.at(ExecNumber, 0) = QStringLiteral("00");
    s.exec.at(ExecNumber, 1) = QStringLiteral("01");
    SpecSheetRead(sheet, rec, s.exec, s.kinds, s.doku, s.komt, s.note, nullptr);
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join(u"|").toStdString();
    ASSERT_EQ(s.doku.count(), 1);
    EXPECT_EQ(s.doku.at(Doku::DocCode, 0), QStringLiteral("СБ"));
    EXPECT_EQ(s.doku.at(Doku::Execution, 0), QString()); // the document of both executions
}

// A document whose code was glued to its designation and a kit whose quantity was deleted by
// hand were left out without a word: the documents and kits the user typed vanished from the
// next output. The rows the reading cannot take are named, with the sheet row and why.
TEST(SpecWorkbookRead, RowsTheReadingCannotTakeAreNamed)
{
    ProjectWorld w;
    const QString file = w.path(u("ДЕМО.xlsx"));
    writeFormedWorkbook(w, file);
    int documentRow = 0, kitRow = 0;
    {
        wb::Application app;
        wb::Workbook* book = app.open(file);
        wb::Worksheet& sheet = book->Worksheets(w.oboz);
        ASSERT_EQ(handEdit(sheet, u("АБВГ.123456.000009 ПЗ"), u("АБВГ.123456.000009ПЗ")), 1);
        sheet.cells().forEach([&](int r, int c, const wb::Cell&) {
            if (sheet.textAt(r, c) == u("АБВГ.123456.000009ПЗ")) documentRow = r;
            if (sheet.textAt(r, c) == u("Комплект ЗИП")) kitRow = r;
        });
        ASSERT_GT(kitRow, 0);
        // the kit's quantity is the number in its row
        sheet.cells().forEach([&](int r, int c, const wb::Cell&) {
            if (r == kitRow && sheet.textAt(r, c) == u("1")) sheet.Cells(r, c).setValue(QString());
        });
        book->Save();
    }
    w.read();
    EXPECT_EQ(w.messages.texts(),
              QStringList{u("Строки спецификации не прочитаны:\r\n") +
                          u("строка %1 «АБВГ.123456.000009ПЗ Записка 9»: нет кода документа\r\n")
                              .arg(documentRow) +
                          u("строка %1 «АБВГ.111.001 Комплект ЗИП»: нет количества").arg(kitRow)});
    EXPECT_EQ(w.s.doku.count(), 19);
    EXPECT_TRUE(w.s.komt.isEmpty());
}
