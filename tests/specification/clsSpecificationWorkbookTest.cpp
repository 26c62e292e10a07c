// A sheet filled through the worksheet operations, saved and read by an independent reader.

#include "clsSpecificationTestFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace spec_fixture;

TEST(SpecWorkbook, SectionsFilledByTheMembersReadBackInTheirOrder)
{
    const QString python = testing_support::pythonWithOpenpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    SpecSheet s;
    QStringList kind(12);
    kind[4] = QStringLiteral("СБ");
    kind[6] = QStringLiteral("Сборочный чертеж");
    s.spec.StanPrchMateAdd(s.sheet, *s.g, QStringLiteral("Материалы"), QStringLiteral("Лента"),
                           QStringLiteral("м3"), s.flag);
    s.spec.KomsSborDetaAdd(s.sheet, *s.g, QStringLiteral("Детали"), QStringLiteral("А4"),
                           QStringLiteral("АБВГ.301110.001 Вал"), s.flag);
    s.spec.DocumentAdd(s.sheet, *s.g, QStringLiteral("А1"), {kind}, 0, s.flag, QString());
    s.spec.RenumberItems(s.sheet, *s.g, true, 1);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/spec.xlsx");
    s.book->SaveAs(path);
    const QString script = QStringLiteral(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])['Спец']
for row in ws.iter_rows(min_row=2):
    e = row[4]
    if e.value is None:
        continue
    print('%d|%s|%s|%s|%s|%s|%s' % (e.row, row[2].value, row[3].value, e.value,
          e.font.u, row[5].value, row[6].value))
)PY");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // each heading is made at the place of the later one, which moves down three rows
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("5|None|None|Документация|single|None|None"),
                         QStringLiteral("7|None|АБВГ.301110.000 СБ|Сборочный чертеж|None|None|"
                                        "None"),
                         QStringLiteral("9|None|None|Детали|single|None|None"),
                         QStringLiteral("11|None|АБВГ.301110.001|Вал|None|None|None"),
                         QStringLiteral("13|None|None|Материалы|single|None|None"),
                         QStringLiteral("15|1|None|Лента|None|1|м3"),
                     }));
}
