// The basic execution entered without a number, against the same one numbered "00": a
// specification of the basic execution and "01", whose shaft differs (one piece against two)
// and whose body is the same, built as form A with its variable data, and as variant B formed
// into a workbook, read back and built again. Both give the same rows, blocks, item numbers and
// documents.

#include "SpecTestSupport.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/system/Shell.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/workbook/Workbook.h"
#include "specification/SpecExcelApp.h"
#include "specification/SpecItemListA.h"
#include "specification/SpecRowsBuild.h"
#include "specification/SpecWorkbookOutput.h"
#include "specification/SpecWorkbookRead.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;

namespace {

const QString kBase = QStringLiteral("АБВГ.301100.000");

// The two executions, their records, the assembly drawing for every execution and a kit for
// every execution; the output goes to a new workbook.
struct TwoExecutions {
    ContextScope scope;
    QTemporaryDir dir;
    testing_support::ScriptedResponder messages;
    Replacement<std::shared_ptr<sys::Shell>> shell{
        ctx().shell, std::make_shared<sys::AnsweringShell>([](const QString&) { return true; })};
    Replacement<std::shared_ptr<wid::FileDialogs>> files{
        ctx().fileDialogs, std::make_shared<wid::AnsweringFileDialogs>(
                               [](const wid::OpenFileRequest&) { return QString(); })};
    QString basic;
    DokuArray doku;
    KomtArray komt;
    NoteArray note;
    QVector<QStringList> kinds;

    explicit TwoExecutions(const char* basicNumber) : basic(u(basicNumber))
    {
        Settings& s = *ctx().settings;
        s.FirstItem = 1;
        s.ItemsStepBeteenRecords.fill(1);
        s.ItemsReserveBeteenSections.fill(0);
        s.EmptyRowsBeteenRecords.fill(0);
        s.EmptyRowsBeteenSections.fill(1);
        s.ViewDetaMass = u("0");
        s.ViewDetaGeom = u("0");
        s.MarkSymbols = false;
        s.SpecByDrawing = false;
        s.SpecByRamsolDoc = false;
        s.LanguageSpec = u("0");
        s.ExcelFontName = u("Arial");
        QDir(dir.path()).mkdir(QStringLiteral("program"));
        ctx().ProgramFolder = dir.filePath(QStringLiteral("program"));
        ctx().AttDoc = std::make_shared<clsAttDoc>();
        ctx().AttDoc->aOboz(kBase);

        ExecutionsTable& e = TheExecutions();
        e.resize(2);
        for (int i = 0; i < 2; ++i) {
            e.at(ExecProject, i) = u("Привод");
            e.at(ExecBaseOboz, i) = kBase;
            e.at(ExecLiteras, i) = u("О1");
        }
        e.at(ExecNumber, 0) = basic;
        e.at(ExecNumber, 1) = u("01");

        auto& occu = ctx().OccuArray;
        occu = {std::make_shared<clsOccu>()};
        occu[0]->DrawOboz(kBase + u(" СБ"));
        auto add = [&](const char* line, const QString& varNumb, const char* pieces) {
            auto o = std::make_shared<clsOccu>();
            o->Sect(u("3"));
            o->LineNew = u(line);
            o->VarNumb = varNumb;
            o->Pieces = u(pieces);
            o->FullFileName = u("/proj/") + QString::number(occu.size()) + u(".ipt");
            occu.push_back(o);
        };
        add("АБВГ.301100.001 Корпус", basic, "1");
        add("АБВГ.301100.001 Корпус", u("01"), "1");
        add("АБВГ.301100.002 Вал", basic, "1");
        add("АБВГ.301100.002 Вал", u("01"), "2");

        QStringList kind(12);
        kind[Doku::TdocId] = u("2");
        kind[Doku::DocCode] = u("СБ");
        kind[Doku::NaimLine] = kind[Doku::NaimCrLf] = u("Сборочный чертеж");
        kind[Doku::Group] = u("1");
        kind[Doku::Numb] = u("000");
        kind[Doku::Weight] = u("1,1");
        kinds = {kind};
        drawingAndKit(doku, komt);
    }
    ~TwoExecutions() { QuitExcel(); }

    // The sections as the window's load gives them without a workbook: the assembly drawing
    // and a kit, each of every execution.
    static void drawingAndKit(DokuArray& d, KomtArray& k)
    {
        d.clear();
        d.at(Doku::TdocId, 0) = u("2");
        d.at(Doku::Base, 0) = kBase;
        d.at(Doku::DocCode, 0) = u("СБ");
        d.at(Doku::NaimLine, 0) = d.at(Doku::NaimCrLf, 0) = u("Сборочный чертеж");
        d.at(Doku::Format, 0) = u("A1");
        k.clear();
        k.at(Komt::Zero, 0) = u("0");
        k.at(Komt::Oboz, 0) = u("АБВГ.301100.010");
        k.at(Komt::Naim, 0) = u("Комплект ЗИП");
        k.at(Komt::Quantity, 0) = u("1");
        k.at(Komt::Sect, 0) = u("7");
    }

    SpecRowsTable rowsB()
    {
        SpecRowsTable t;
        EXPECT_TRUE(ArraySpBFromOccu(t, doku, komt, note, *ctx().settings));
        return t;
    }

    // The records' item numbers, in record order.
    QStringList recordNumbers() const
    {
        QStringList out;
        for (size_t k = 1; k < ctx().OccuArray.size(); ++k)
            out << ctx().OccuArray[k]->POZI.trimmed();
        return out;
    }

    // Table B formed as variant B into a new workbook and read back into fresh sections.
    void formAndReadBack(const SpecRowsTable& t)
    {
        ASSERT_TRUE(SpecToExcel(t, PlanSpecWorkbook(ctx(), 1, false, true, u("Привод"), dir.path()),
                                nullptr)
                        .done)
            << messages.texts().join(u" | ").toStdString();
        wb::Workbook* book = AttachExcel()->ActiveWorkbook();
        ASSERT_TRUE(book);
        std::shared_ptr<wb::Worksheet> sheet;
        for (const auto& ws : book->sheets())
            if (ws->Name() != QStringLiteral("список")) sheet = ws;
        ASSERT_TRUE(sheet);
        doku.clear();
        komt.clear();
        note.clear();
        clsAttDoc rec;
        SpecSheetRead(sheet, rec, TheExecutions(), kinds, doku, komt, note, nullptr);
    }
};

// The texts of a table, row by row, the rows from `first` on.
QStringList textsOf(const SpecTextTable& t, int first = 0)
{
    QStringList out;
    for (int r = first; r < t.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < t.columns(); ++c)
            row << t.text(r, c);
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        if (!row.isEmpty()) out << QString::number(r) + QStringLiteral(": ") + row.join(u'|');
    }
    return out;
}

QStringList entriesOf(const DokuArray& d)
{
    QStringList out;
    for (int i = 0; i < d.count(); ++i)
        out << QStringList(d.entry(i).begin(), d.entry(i).end()).join(u'|');
    return out;
}

QStringList entriesOf(const KomtArray& k)
{
    QStringList out;
    for (int i = 0; i < k.count(); ++i)
        out << QStringList(k.entry(i).begin(), k.entry(i).end()).join(u'|');
    return out;
}

// Form A: the constant part once, then a block for each execution with its own shaft; the
// numbers on the sheet are the records'.
struct FormA {
    QStringList sheet, numbers;
};

FormA formA(const char* basicNumber)
{
    TwoExecutions w(basicNumber);
    ctx().settings->VariantSpec = u("0");
    const SpecRowsTable b = w.rowsB();
    SpecSheetArray a;
    EXPECT_TRUE(ArraySpAFromSpB(b, a, *ctx().settings));
    EXPECT_TRUE(ctx().SpecVarData);
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u" | ").toStdString();
    FormA out{textsOf(a), w.recordNumbers()};
    // every number of a record stands on the sheet in the row of its designation
    for (size_t k = 1; k < ctx().OccuArray.size(); ++k) {
        const clsOccu& r = *ctx().OccuArray[k];
        bool found = false;
        for (int row = 1; row < a.rows() && !found; ++row)
            found = r.LineNew.startsWith(a.text(row, SpecColOboz) + u' ') &&
                    !a.text(row, SpecColOboz).isEmpty() &&
                    a.text(row, SpecColItem).trimmed() == r.POZI.trimmed();
        EXPECT_TRUE(found) << basicNumber << ": " << r.LineNew.toStdString() << " "
                           << r.POZI.toStdString();
    }
    return out;
}

} // namespace

TEST(BasicExecution, FormAWithoutANumberIsFormAOfExecution00)
{
    const FormA numbered = formA("00");
    const FormA unnumbered = formA("");
    EXPECT_EQ(unnumbered.sheet, numbered.sheet);
    EXPECT_EQ(unnumbered.numbers, numbered.numbers);
    // the body is common, the shaft is the basic execution's and execution 01's own
    const QString sheet = numbered.sheet.join(u'\n');
    EXPECT_EQ(numbered.sheet.filter(u("АБВГ.301100.001|Корпус")).size(), 1) << sheet.toStdString();
    EXPECT_EQ(numbered.sheet.filter(u("АБВГ.301100.002|Вал")).size(), 2) << sheet.toStdString();
    EXPECT_EQ(numbered.sheet.filter(u("|||Переменные данные|для исполнений")).size(), 1)
        << sheet.toStdString();
    EXPECT_EQ(numbered.sheet.filter(QRegularExpression(u("\\|\\|\\|\\|АБВГ.301100.000$"))).size(),
              1)
        << sheet.toStdString();
}

// Formed as variant B and read back, the drawing and the kit of every execution stay those of
// every execution, and the next build gives the table of the first one.
TEST(BasicExecution, VariantBReadBackKeepsTheDocumentsAndKitsOfTheBasicExecution)
{
    struct Result {
        QStringList doku, komt, rows;
    };
    auto run = [](const char* basicNumber) {
        TwoExecutions w(basicNumber);
        ctx().settings->VariantSpec = u("1");
        const SpecRowsTable first = w.rowsB();
        Result r;
        w.formAndReadBack(first);
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u" | ").toStdString();
        r.doku = entriesOf(w.doku);
        r.komt = entriesOf(w.komt);
        const SpecRowsTable again = w.rowsB();
        r.rows = textsOf(again, SpecFirstBodyRow);
        EXPECT_EQ(r.rows, textsOf(first, SpecFirstBodyRow)) << basicNumber;
        return r;
    };
    const Result numbered = run("00");
    const Result unnumbered = run("");
    ASSERT_EQ(numbered.doku.size(), 1) << numbered.doku.join(u'\n').toStdString();
    EXPECT_TRUE(numbered.doku.front().startsWith(u("2||") + kBase))
        << numbered.doku.front().toStdString();
    EXPECT_EQ(unnumbered.doku, numbered.doku);
    // a kit of every execution is read once a column, the basic one's as "00"
    ASSERT_EQ(numbered.komt.size(), 2) << numbered.komt.join(u'\n').toStdString();
    EXPECT_TRUE(numbered.komt[0].startsWith(u("0|00|"))) << numbered.komt[0].toStdString();
    EXPECT_TRUE(numbered.komt[1].startsWith(u("0|01|"))) << numbered.komt[1].toStdString();
    EXPECT_EQ(unnumbered.komt, numbered.komt);
    EXPECT_EQ(unnumbered.rows, numbered.rows);
}
