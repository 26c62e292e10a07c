/*
 * Draws the frame of the first A4 page over a sheet that already holds table rows and checks the
 * cells, merges, heights, fonts and picture that result. The fixture builds a list sheet with the
 * attribute values, a document sheet with numbered rows and a record that points from one to the
 * other. A test fills the record first and then calls draw(), because the drawing reads the
 * record. Cells are named in the frame's letters and turned into sheet addresses before they are
 * looked up. The last test also saves the workbook and has a Python script read it back.
 */
#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xlsx.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace page_a4_first_test {

using FA = GorvixTestAccess;

namespace {

namespace xl = wb::xl;

// A document sheet whose attributes stand in row 12 of the list sheet, its record pointing
// there as the forming leaves it.
struct Fixture : GorvixWorld {
    clsAttDoc rec;
    // The language is set at each construction, so the captions a test expects do not depend on
    // what an earlier fixture chose.
    explicit Fixture(const char* language = "0")
    {
        velto::ctx().settings->LanguageSpec = QString::fromLatin1(language);
        // The name must match the one written into the references, "=список!R12C3" for example, or
        // they would point to no sheet of the book.
        book->sheet(1)->setName(QStringLiteral("список"));
        // Added after sheet 1, it becomes sheet 2, which doc() relies on.
        book->addSheet(nullptr, book->sheet(1), QStringLiteral("Док"));
        // Thirty rows reach past row 24, so that the shift of the lower ones can be seen.
        for (int r = 1; r <= 30; ++r)
            doc().Cells(r, 3).setValue(QStringLiteral("строка %1").arg(r));
        FA::setCurrent(g, doc().shared_from_this());
    }
    wb::Worksheet& list() { return *book->sheet(1); }
    wb::Worksheet& doc() { return *book->sheet(2); }
    // the list cell of the column and the record's reference member to it
    void attribute(const char* member, int col, const QString& value)
    {
        list().Cells(12, col).setConstant(value);
        // The record gets the reference and not the value: column 3 gives "=список!R12C3".
        rec.SetByName(QString::fromLatin1(member), QStringLiteral("=список!R12C%1").arg(col));
    }
    void draw(bool withRecord = true, bool account = true, const QString& logo = {})
    {
        FA::pageA4First(g, withRecord ? &rec : nullptr, account, QStringLiteral("Arial"), logo);
    }
    // the first cell of the frame's cells (named in the frame's letters) on the page grid
    wb::Range at(const char* a) { return doc().range(FA::a4(a)).Cells(1, 1); }
    QString text(const char* a) { return at(a).Text(); }
    QString r1c1(const char* a) { return at(a).FormulaR1C1(); }
    // Only a merge of exactly this area counts. A wider one that covers it gives false, which lets
    // the surname test tell F32:H32 from F32:J32.
    bool merged(const char* a)
    {
        const wb::Area want = wb::parseAddress(FA::a4(a));
        for (const wb::Area& m : doc().merges())
            if (m == want) return true;
        return false;
    }
};

QString logoFile()
{
    return testing_support::fixture(QStringLiteral("sheets/logo.png"));
}

} // namespace

TEST(PageA4First, RowsFormatsAndReferencesOfTheFirstPage)
{
    Fixture f;
    f.attribute("aObozRef", 3, QStringLiteral("АБВГ.468157.001"));
    f.attribute("aNaimRef", 4, QStringLiteral("Блок питания"));
    f.attribute("aPervRef", 6, QStringLiteral("АБВГ.468100.001"));
    f.list().Cells(12, 5).setConstant(QStringLiteral("П1"));
    // Written without the leading "=", unlike what attribute() stores, and still taken as a
    // reference: the formula expected in B1 joins both cells.
    f.rec.SetByName(QStringLiteral("aProjRef"), QStringLiteral("список!R12C5"));
    // The approval word already stands in the list cell, so C26 shows it once.
    // PlainValuesAreConstants has the case where the drawing puts it before the number.
    f.attribute("ObozLURef", 7, QStringLiteral("Утвержден\nАБВГ.468157.001ЛУ"));
    f.rec.SetByName(QStringLiteral("aTdoc"), QStringLiteral("Спецификация\r\nсборочная"));
    f.draw();
    // A failure in the drawing arrives as a message and not as an exception, so the list must be
    // looked at.
    EXPECT_TRUE(f.responder.messages().empty());
    // the rows that stood at 25 and below moved down by thirteen
    EXPECT_EQ(f.text("C24"), QStringLiteral("строка 24"));
    // 25 + 13 = 38.
    EXPECT_EQ(f.text("C38"), QStringLiteral("строка 25"));
    // the block above the title block and the title block in millimetres, the footer line in
    // the margin under the frame
    for (auto [row, mm] : {std::pair{25, 3.0}, {26, 16.0 / 3}, {27, 11.4}, {28, 8.6}, {29, 5.0}})
        EXPECT_NEAR(f.doc().rowHeight(row) * 25.4 / 72, mm, 0.02) << row;
    // Row heights are in points, hence the 25.4 / 72 in the loop above; this one is compared in
    // points directly, 13 being about 4.6 mm.
    EXPECT_DOUBLE_EQ(f.doc().rowHeight(37), 13);
    EXPECT_EQ(f.r1c1("M29"), QStringLiteral("=список!R12C3"));
    EXPECT_EQ(f.text("M29"), QStringLiteral("АБВГ.468157.001"));
    EXPECT_EQ(f.r1c1("B1"), QStringLiteral("=CONCATENATE(список!R12C6,\"     \",список!R12C5)"));
    EXPECT_EQ(f.text("B1"), QStringLiteral("АБВГ.468100.001     П1"));
    EXPECT_EQ(f.text("C26"), QStringLiteral("Утвержден\nАБВГ.468157.001ЛУ"));
    // The "\r\n" of the record has become a single "\n" in the cell.
    EXPECT_EQ(f.text("M36"), QStringLiteral("Спецификация\nсборочная"));
    EXPECT_EQ(f.at("M32").Font().Size(), 18); // two words, Arial
    EXPECT_EQ(f.at("M29").Font().Size(), 18);
    EXPECT_EQ(f.at("C31").Font().Size(), 8);
    EXPECT_EQ(f.at("K32").NumberFormat(), QStringLiteral("dd.mm.yy"));
    // No line parts the name in M32:R35 from the document type under it.
    EXPECT_EQ(f.at("M36").Borders(xl::EdgeTop).LineStyle(), xl::None);
    EXPECT_TRUE(f.app.Visible);
    // sheet number and count are the forming's
    EXPECT_TRUE(f.text("V33").isEmpty());
    EXPECT_TRUE(f.text("Y33").isEmpty());
    for (const char* m :
         {"C25:Z25", "C26:L28", "M26:N27", "O26:R27", "S26:Z27", "M28:Z28", "M29:Z31", "M32:R35",
          "M36:R36", "D29:E29", "C32:E32", "K36:L36", "S32:U32", "V33:X33", "Y33:Z33", "S34:Z36",
          "A37:L37", "M37:R37", "S37:Z37", "A1:A6",   "B1:B6",   "A14:B15", "A32:A36", "B32:B36"})
        EXPECT_TRUE(f.merged(m)) << m;
    EXPECT_EQ(f.text("C31"), QStringLiteral("Изм."));
    EXPECT_EQ(f.text("C32"), QStringLiteral("Разраб."));
    EXPECT_EQ(f.text("S37"), QStringLiteral("Формат А4"));
    EXPECT_EQ(f.text("A1"), QStringLiteral("Перв. примен."));
}

TEST(PageA4First, SurnamesShrinkAndLongOnesCoverTheSignatureColumn)
{
    struct Case {
        int length;
        double size;
        bool merged;
    };
    for (const Case c :
         {Case{10, 10, false}, Case{12, 10, false}, Case{14, 8, false}, Case{15, 8, true}}) {
        Fixture f;
        // The record holds "=список!R12C10", 14 characters, in every case. The results differ with
        // the surname, so it is the text shown by the cell that is measured, not the reference.
        f.attribute("aDesiRef", 10, QString(c.length, u'Щ'));
        f.draw();
        EXPECT_EQ(f.at("F32").Font().Size(), c.size) << c.length;
        // Exactly one of the two merges may exist: up to 14 letters F:H, at 15 F:J.
        EXPECT_EQ(f.merged("F32:J32"), c.merged) << c.length;
        EXPECT_EQ(f.merged("F32:H32"), !c.merged) << c.length;
    }
}

// An attribute value that merely begins with "=" is shown as written, never calculated.
TEST(PageA4First, PlainValuesAreConstants)
{
    Fixture f;
    f.rec.SetByName(QStringLiteral("aObozRef"), QStringLiteral("=1+1"));
    f.rec.SetByName(QStringLiteral("ObozLURef"), QStringLiteral("АБВГ.1ЛУ"));
    f.rec.SetByName(QStringLiteral("aPervRef"), QString());
    f.rec.SetByName(QStringLiteral("aProjRef"), QStringLiteral("П7"));
    f.draw();
    // Calculated, the cell would show 2.
    EXPECT_EQ(f.text("M29"), QStringLiteral("=1+1"));
    EXPECT_FALSE(f.at("M29").HasFormula());
    EXPECT_EQ(f.text("C26"), QStringLiteral("Утвержден\nАБВГ.1ЛУ"));
    // With the first part empty, the five separating spaces are left out too.
    EXPECT_EQ(f.text("B1"), QStringLiteral("П7"));
}

TEST(PageA4First, WithoutARecordCaptionsAndTheLogoOnly)
{
    Fixture f;
    f.draw(false, false, logoFile());
    EXPECT_EQ(f.text("C32"), QStringLiteral("Разраб."));
    EXPECT_EQ(f.text("C33"), QStringLiteral("Пров."));
    EXPECT_TRUE(f.text("C34").isEmpty());
    EXPECT_EQ(f.text("C35"), QStringLiteral("Н. контр."));
    EXPECT_EQ(f.text("C36"), QStringLiteral("Утв."));
    EXPECT_TRUE(f.text("M29").isEmpty());
    EXPECT_TRUE(f.text("S33").isEmpty());
    EXPECT_TRUE(f.merged("M29:Z31"));
    // Asserted, because front() on an empty list is undefined.
    ASSERT_EQ(f.doc().pictures().size(), 1u);
    EXPECT_EQ(f.doc().pictures().front().name, QStringLiteral("LOGO"));
    // account fields off: the stamp's texts are white
    EXPECT_EQ(f.at("A30").Font().Color(), 16777215);
    // Text outside the stamp keeps its black, so the whitening stops at the margin columns.
    EXPECT_EQ(f.at("C30").Font().Color(), 0);
}

TEST(PageA4First, AFailureIsReportedWithTheFramesName)
{
    Fixture f;
    // Taking away the current sheet that the fixture set makes the drawing fail.
    FA::setCurrent(f.g, nullptr);
    f.draw();
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("PageA4First: ")));
    EXPECT_EQ(f.responder.last().title, QStringLiteral("Gorvix.dll"));
}

// In English the captions change, the approval word does not; an independent reader finds the
// merges and the picture in the saved file.
TEST(PageA4First, EnglishFrameSavedOpensInOpenpyxl)
{
    Fixture f("1");
    f.attribute("ObozLURef", 7, QStringLiteral("Утвержден\nАБВГ.1ЛУ"));
    f.draw(true, true, logoFile());
    EXPECT_EQ(f.text("C31"), QStringLiteral("Rev."));
    EXPECT_EQ(f.text("S37"), QStringLiteral("Size A4"));
    EXPECT_EQ(f.text("A1"), QStringLiteral("Primary app."));
    EXPECT_EQ(f.text("C36"), QStringLiteral("Approved"));
    EXPECT_EQ(f.text("C26"), QStringLiteral("Утвержден\nАБВГ.1ЛУ"));

    const QString python = testing_support::pythonWithOpenpyxl();
    // The skip leaves the test here, after the checks on the workbook in memory have run.
    if (python.isEmpty()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    // The directory and the saved file are removed when this goes out of scope, so it has to
    // outlive the Python process.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("first.xlsx"));
    wb::saveXlsx(*f.book, file);
    // Arguments are the file, the address of the "Rev." caption and the merges parted by spaces.
    // The first mismatch is printed and ends the script with code 1.
    const QString script = QStringLiteral(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Док"]
merges = [str(m) for m in ws.merged_cells.ranges]
for m in sys.argv[3].split():
    if m not in merges: print("no merge", m); sys.exit(1)
if ws[sys.argv[2]].value != "Rev.": print(sys.argv[2], ws[sys.argv[2]].value); sys.exit(1)
# openpyxl keeps pictures only with an imaging library: the package itself holds the logo
import zipfile
z = zipfile.ZipFile(sys.argv[1])
media = [n for n in z.namelist() if n.startswith("xl/media/")]
drawings = "".join(z.read(n).decode() for n in z.namelist() if n.startswith("xl/drawings/drawing"))
if len(media) != 1 or 'name="LOGO"' not in drawings: print("picture", media); sys.exit(1)
)PY");
    QStringList merges;
    for (const char* m : {"C26:L28", "M29:Z31", "M32:R35", "S34:Z36"})
        merges << FA::a4(m);
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, file, wb::cellAddress(31, FA::a4Column("C")),
                     merges.join(u' ')});
    // The exit code means something only once the process has ended, so a timeout stops the test
    // here.
    ASSERT_TRUE(p.waitForFinished(60000));
    // A mismatch is explained on standard output, a Python exception on standard error; both go
    // into the failure text.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
}

} // namespace page_a4_first_test
