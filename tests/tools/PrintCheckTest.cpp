// What tools/print_check.py names on a printed page besides the forms it measures: a cell that
// shows an error value or a run of «#» in place of its value.

#include "support/TestSupport.h"

#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A workbook of two printed sheets: one whose formulas refer to a sheet it lacks (as a title
// block refers to its list sheet) beside a formula that works, one with a number too wide for
// its narrow column beside one that fits. Each cell that prints an error value is named with
// its sheet and cell, and only those.
TEST(PrintCheck, NamesEveryPrintedCellThatShowsAnErrorInPlaceOfItsValue)
{
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    wb::Worksheet* refs = book->sheet(1);
    refs->setName(QStringLiteral("Ссылки"));
    refs->Cells(2, 2).setConstant(QStringLiteral("Обозначение"));
    refs->Cells(3, 3).setFormulaR1C1(QStringLiteral("=список!R2C5"));
    refs->Cells(5, 4).setFormulaR1C1(QStringLiteral("=IF(список!R2C6=\"\",\"\",\"—\")"));
    refs->Cells(6, 2).setFormulaR1C1(QStringLiteral("=1+2"));
    refs->pageSetup().printArea = QStringLiteral("$A$1:$F$8");
    wb::Worksheet* numbers = book->addSheet(nullptr, refs);
    numbers->setName(QStringLiteral("Числа"));
    numbers->Columns(2).setColumnWidth(3);
    numbers->Cells(3, 2).setValue(12345678901234.0);
    numbers->Cells(4, 2).setValue(7.0);
    numbers->Cells(3, 3).setConstant(QStringLiteral("текст"));
    numbers->pageSetup().printArea = QStringLiteral("$A$1:$E$6");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("errors.xlsx"));
    wb::saveXlsx(*book, file);

    QString skip;
    const QJsonObject printed = testing_support::printCheck(file, skip);
    if (printed.isEmpty()) GTEST_SKIP() << skip.toStdString();
    static const QRegularExpression named(
        QStringLiteral("^«(.+)» page 1: cell ([A-Z]+[0-9]+) shows «(.+)» in place of its value$"));
    QStringList cells, others;
    for (const QString& fault : testing_support::printFaults(printed)) {
        const QRegularExpressionMatch m = named.match(fault);
        if (!m.hasMatch()) {
            others << fault;
            continue;
        }
        const QString shown = m.captured(3);
        const bool error = shown.startsWith(u'#') && (shown.count(u'#') == shown.size() ||
                                                      shown == u"#NAME?" || shown == u"#REF!");
        EXPECT_TRUE(error) << fault.toStdString();
        cells << m.captured(1) + u'!' + m.captured(2);
    }
    cells.sort();
    EXPECT_EQ(cells.join(u' ').toStdString(), "Ссылки!C3 Ссылки!D5 Числа!B3");
    EXPECT_EQ(others.join(u'\n').toStdString(), "");
}
