// Forming benchmarks, each against the save of the same workbook in the same run (the floor).

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"
#include "sheets/clsGorvix.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// ---- A4 forming for printing: an SPA with list-sheet references ------------------------------

struct A4Run {
    double formMs = 0, saveMs = 0;
    long pages = 0;
};

A4Run formSpa(int tableRows)
{
    velto::ContextScope scope;
    velto::ctx().settings->LanguageSpec = QStringLiteral("0");
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    clsGorvix g{*velto::ctx().settings};
    clsGorvix::Sheet doc = book->sheet(1)->shared_from_this();
    doc->setName(QStringLiteral("Спецификация"));
    wb::Worksheet* list = book->addSheet(nullptr, doc.get(), QStringLiteral("список"));
    clsAttDoc rec;
    const char* members[] = {"aObozRef", "aNaimRef", "aIzmeRef", "aIzmlRef", "aNdocRef",
                             "aIzmdRef", "aDesiRef", "aChecRef", "aInpoRef", "aFirmRef"};
    for (int i = 0; i < 10; ++i) {
        list->Cells(2, i + 1).setConstant(QStringLiteral("значение %1").arg(i + 1));
        rec.SetByName(QString::fromLatin1(members[i]), QStringLiteral("=список!R2C%1").arg(i + 1));
    }
    list->Cells(2, 4).setConstant(QStringLiteral("Зам."));
    g.Blank_SPA(doc, QStringLiteral("Arial"), false);
    for (int r = 2; r <= tableRows + 1; ++r) {
        doc->Cells(r, 1).setValue(QStringLiteral("A4"));
        doc->Cells(r, 3).setValue(r - 1);
        doc->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1.001").arg(r, 6, 10, QLatin1Char('0')));
        doc->Cells(r, 5).setValue(QStringLiteral("Наименование детали %1").arg(r));
        doc->Cells(r, 6).setValue(r % 7 + 1);
    }
    A4Run run;
    QElapsedTimer t;
    t.start();
    const auto result =
        g.Forming(&rec, doc, QStringLiteral("Код"), 1, true, true, true, true, "1", "2",
                  QStringLiteral("Arial"), false, false, false, {}, true, 2, run.pages);
    run.formMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (result.status != clsGorvix::FormingStatus::Formed)
        std::printf("forming failed: %s\n", qPrintable(result.description));
    QTemporaryDir dir;
    t.restart();
    wb::saveXlsx(*book, dir.filePath(QStringLiteral("formed.xlsx")));
    run.saveMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    return run;
}

void a4Benchmarks()
{
    const A4Run big = formSpa(1154);
    const A4Run small = formSpa(280);
    const double perBig = big.formMs / static_cast<double>(big.pages);
    const double perSmall = small.formMs / static_cast<double>(small.pages);
    std::printf("A4 forming, %ld sheets: %.1f ms (%.2f ms a sheet), save %.1f ms, ratio %.2f "
                "(goal 3)\n",
                big.pages, big.formMs, perBig, big.saveMs, big.formMs / big.saveMs);
    std::printf("A4 forming, %ld sheets: %.1f ms (%.2f ms a sheet), save %.1f ms, ratio %.2f\n",
                small.pages, small.formMs, perSmall, small.saveMs, small.formMs / small.saveMs);
    std::printf("time a sheet, %ld against %ld sheets: %.2f (goal 1.5)\n", big.pages, small.pages,
                perBig / perSmall);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    a4Benchmarks();
    return 0;
}
