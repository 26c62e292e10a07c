/*
 * Checks the specification workbook kept beside a CAD assembly, from writing it to reading it
 * back. A fixture saves and activates an assembly, switches the location setting to the drawing's
 * folder and records each path handed to the shell. The tests push one fixed table through
 * PlanSpecWorkbook and SpecToExcel, then compare the opened path with the expected name. The first
 * test also quits the spreadsheet application and reads documents, kits and notes back from the
 * file.
 */
#include "SpecTestSupport.h"
#include "cad/CadWorld.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Executions.h"
#include "core/Settings.h"
#include "platform/system/Shell.h"
#include "platform/workbook/Workbook.h"
#include "specification/SpecExcelApp.h"
#include "specification/SpecWorkbookOutput.h"
#include "specification/SpecWorkbookRead.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace velto;

namespace {

// An active assembly of the CAD session, the workbook of its specification written beside it.
struct BesideAssembly {
    CadWorld cad;
    testing_support::ScriptedResponder messages;
    QStringList opened;
    // The callback writes into opened through this, so opened is declared first and outlives the
    // replaced shell on destruction.
    Replacement<std::shared_ptr<sys::Shell>> shell{
        ctx().shell, std::make_shared<sys::AnsweringShell>([this](const QString& p) {
            opened << p;
            return true;
        })};
    QString assembly;

    explicit BesideAssembly(const QString& fileName, const QString& oboz)
    {
        ctx().settings->SpecByDrawing = true;
        ctx().settings->ExcelFontName = QStringLiteral("Arial");
        ctx().settings->LanguageSpec = QStringLiteral("0");
        ctx().ProgramFolder = cad.path(QStringLiteral("program"));
        ctx().AttDoc = std::make_shared<clsAttDoc>();
        ctx().AttDoc->aOboz(oboz);
        auto doc = cadm::Document::create(cadm::kAssemblyDocumentObject);
        assembly = cad.save(*doc, fileName);
        // The session is started with the path of a saved file, so the save has to come first.
        cad.start({assembly});
        Context& c = ctx();
        c.Velto = std::make_shared<clsVelto>(*c.settings, c.ProgramFolder, c.AttDoc,
                                             clsVelto::SessionAttach(c.cadSession));
        c.Velto->IsAIOpen();
    }
    ~BesideAssembly()
    {
        // Runs while the CAD world and the replaced shell still exist, because members are
        // destroyed only after this body.
        QuitExcel();
        ctx().Velto.reset();
    }
};

SpecTextTable sheetArray()
{
    // Ten rows are filled below; the other thirty stay empty.
    SpecTextTable t(40, 7);
    const char* rows[][7] = {
        {"Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Приме-\nчание"},
        {"", "", "", "", "Документация"},
        {"A4", "", "", "АБВГ.123456.001 СБ", "Сборочный", "", "*)"},
        {"", "", "", "", "чертеж"},
        {},
        {"", "", "", "", "Комплекты"},
        {"", "", "", "АБВГ.111.001", "Комплект ЗИП", "1"},
        {},
        {"", "", "", "Примечание — Размеры для справок"},
        {"", "", "", "*) Для сведения"}};
    int i = 0;
    for (auto& r : rows) {
        // Cells left out of a row initializer are null pointers and are skipped, so {} gives a
        // wholly empty row.
        for (int j = 0; j < 7; ++j)
            if (r[j]) t.set(i, j, QString::fromUtf8(r[j]));
        ++i;
    }
    return t;
}

} // namespace

TEST(SpecWorkbookBesideDrawing, WrittenBesideTheAssemblyAndReadBack)
{
    BesideAssembly w(QStringLiteral("Корпус.iam"), QStringLiteral("АБВГ.123456.001"));
    ASSERT_TRUE(SpecToExcel(sheetArray(),
                            PlanSpecWorkbook(ctx(), 1, false, false, QString(), QString()), nullptr)
                    .done)
        << w.messages.texts().join(u"|").toStdString();
    const QString file = w.cad.path(QStringLiteral("АБВГ.123456.001.xlsx"));
    EXPECT_EQ(w.opened, QStringList{file});
    // Ends the application that still holds the written workbook, so the read below starts from
    // the saved file.
    QuitExcel();

    DokuArray doku;
    KomtArray komt;
    NoteArray note;
    // Index 0 is the kind's id and index 4 its code; without a kind for СБ the document row would
    // be reported as unread.
    QVector<QStringList> kinds{{"1", "", "", "", "СБ", "", "", "", "", "g", "n", "w"}};
    clsAttDoc rec;
    rec.aOboz(QStringLiteral("АБВГ.123456.001"));
    SpecFromWorkbook(rec, QString(), QString(), TheExecutions(), kinds, doku, komt, note, nullptr,
                     true, QStringLiteral("Arial"));
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u"|").toStdString();
    ASSERT_EQ(doku.count(), 1);
    // The name spans two table rows, which come back joined by CR LF.
    EXPECT_EQ(doku.at(Doku::NaimCrLf, 0), u("Сборочный\r\nчертеж"));
    EXPECT_EQ(doku.at(Doku::Note, 0), u("*)"));
    ASSERT_EQ(komt.count(), 1);
    EXPECT_EQ(komt.at(Komt::Naim, 0), u("Комплект ЗИП"));
    EXPECT_EQ(note.lines(), (QStringList{u("Размеры для справок"), u("*) Для сведения")}));
}

TEST(SpecWorkbookBesideDrawing, WithoutDesignationTheNameComesFromTheFile)
{
    BesideAssembly w(QStringLiteral("АБВГ.123456.001 СБ Корпус.iam"), QString());
    ASSERT_TRUE(SpecToExcel(sheetArray(),
                            PlanSpecWorkbook(ctx(), 1, false, false, QString(), QString()), nullptr)
                    .done)
        << w.messages.texts().join(u"|").toStdString();
    // With no designation, the file name is cut down to its leading designation: "АБВГ.123456.001
    // СБ Корпус" gives "АБВГ.123456.001".
    EXPECT_EQ(w.opened, QStringList{w.cad.path(QStringLiteral("АБВГ.123456.001.xlsx"))});
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join(u"|").toStdString();
}
