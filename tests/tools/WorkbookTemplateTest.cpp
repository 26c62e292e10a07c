// The workbook template the build writes into the program folder (tools/template): one empty,
// active sheet, and a file openpyxl opens as a template.

#include "support/TestSupport.h"

#include "core/Context.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
QString templatePath()
{
    return QDir(QStringLiteral(VELTO_PROGRAM_DIR)).filePath(QStringLiteral("gorvix.xltx"));
}
} // namespace

// A workbook made from the program folder's template has one empty, active sheet: the
// specification output writes on it, and the list sheet takes it over when it is alone.
TEST(WorkbookTemplate, NewWorkbooksStartWithOneEmptySheet)
{
    ASSERT_TRUE(QFile::exists(templatePath())) << templatePath().toStdString();
    velto::ContextScope scope;
    testing_support::ScriptedResponder responder;
    wb::Application app;
    wb::Workbook* book = app.addWorkbook(templatePath());
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->FullName().isEmpty()); // not saved: the template stays untouched
    ASSERT_EQ(book->Count(), 1);
    EXPECT_EQ(book->ActiveSheet(), book->sheet(1));
    EXPECT_TRUE(book->sheet(1)->cells().empty());

    clsGorvix g;
    clsGorvix::Sheet list = g.FindSPIS(book, QStringLiteral("Arial"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(book->Count(), 1);
    EXPECT_EQ(list->Name(), QStringLiteral("список"));
    EXPECT_TRUE(responder.messages().empty());
}

TEST(WorkbookTemplate, OpensInOpenpyxlAsATemplate)
{
    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    ASSERT_TRUE(QFile::exists(templatePath()));
    const QString script = QStringLiteral("import sys, openpyxl\n"
                                          "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                          "assert wb.template, 'not a template'\n"
                                          "assert len(wb.worksheets) == 1, len(wb.worksheets)\n"
                                          "ws = wb.worksheets[0]\n"
                                          "assert ws.max_row == 1 and ws['A1'].value is None\n"
                                          "print('ok')\n");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, templatePath()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
}
