#pragma once

// Specification sheets in edit form built in code, for the tests of the worksheet operations:
// form A (seven columns, one quantity column) and form B (a quantity column per execution,
// the note in column 16), with the list sheet "список" naming the sheet's designation.

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/RangeFormat.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/clsSpecification.h"
#include "support/TestSupport.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

// Reaches the private members of the worksheet operations.
struct clsSpecificationTestAccess {
    using Sheet = clsSpecification::Sheet;
    static int rowHeaderFind(clsSpecification& s, Sheet& ws, clsGorvix& g, const QString& sect,
                             int cNa, bool add)
    {
        return s.RowHeaderFind(ws, g, sect, cNa, add);
    }
    static void rowHeaderInsert(clsSpecification& s, Sheet& ws, int& row, int col,
                                const QString& sect)
    {
        s.RowHeaderInsert(ws, row, col, sect);
    }
    static bool sectionDelete(clsSpecification& s, Sheet& ws, const QString& sect)
    {
        return s.SectionDelete(ws, sect);
    }
    static wb::Range naimRowsFind(clsSpecification& s, Sheet& ws, const QString& name, int first)
    {
        return s.NaimRowsFind(ws, name, first);
    }
    static void rowInsert(clsSpecification& s, Sheet& ws, int row) { s.RowInsert(ws, row); }
    static void insertRzdel(clsSpecification& s, wb::Application& app, clsGorvix& g,
                            const QString& head)
    {
        s.InsertRzdel(app, g, head);
    }
    static void deleteRzdel(clsSpecification& s, wb::Application& app, clsGorvix& g,
                            const QString& sect)
    {
        s.DeleteRzdel(app, g, sect);
    }
};

namespace spec_fixture {

inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

inline const QString kOboz = QStringLiteral("АБВГ.301110.000");

// The headings of the sections the tests fill.
inline const QString kDocs = QStringLiteral("Документация");
inline const QString kSbor = QStringLiteral("Сборочные единицы");
inline const QString kDeta = QStringLiteral("Детали");
inline const QString kStan = QStringLiteral("Стандартные изделия");

// One workbook with one specification sheet "Спец" and its list sheet.
struct SpecSheet {
    enum Form { A, B };

    velto::ContextScope scope;
    testing_support::ScriptedResponder responder;
    wb::Application app;
    wb::Workbook* book = nullptr;
    std::unique_ptr<clsGorvix> g;
    clsSpecification spec;
    clsSpecification::Sheet sheet;
    bool flag = false;
    int cFr = 1, cOb = 4, cNa = 5, cKo = 6, cPr = 7;

    explicit SpecSheet(Form form = A, bool withList = true)
    {
        velto::ctx().settings->LanguageSpec = QStringLiteral("0");
        g = std::make_unique<clsGorvix>(*velto::ctx().settings);
        book = app.addWorkbook();
        app.setActiveWorkbook(book);
        sheet = book->sheet(1)->shared_from_this();
        sheet->setName(QStringLiteral("Спец"));
        if (form == A) {
            g->Blank_SPA(sheet, QStringLiteral("Arial"), false);
        } else {
            g->Blank_SPB(sheet, QStringLiteral("Arial"), false, 10);
            cPr = 16;
        }
        if (withList) {
            wb::Worksheet* list = book->addSheet(nullptr, sheet.get(), QStringLiteral("список"));
            list->Cells(1, 1).setValue(QStringLiteral("Файл"));
            list->Cells(1, 2).setValue(QStringLiteral("Лист"));
            list->Cells(1, 3).setValue(QStringLiteral("Обозначение"));
            list->Cells(2, 2).setValue(QStringLiteral("Спец"));
            list->Cells(2, 3).setValue(kOboz);
        }
        book->setActiveSheet(sheet.get());
    }

    wb::Worksheet& ws() { return *sheet; }
    void put(int r, int c, const QString& t) { sheet->Cells(r, c).setValue(t); }
    QString text(int r, int c) { return sheet->textAt(r, c); }
    QString name(int r) { return text(r, cNa); }
    QString oboz(int r) { return text(r, cOb); }
    bool underlined(int r, int c) { return sheet->Cells(r, c).Font().Underline() == 2; }
    // A section heading: the underlined text of the name column.
    void heading(int r, const QString& t)
    {
        put(r, cNa, t);
        sheet->Cells(r, cNa).Font().setUnderline(wb::xl::UnderlineSingle);
    }
    // An entry row: designation and name.
    void entry(int r, const QString& o, const QString& n)
    {
        if (!o.isEmpty()) put(r, cOb, o);
        if (!n.isEmpty()) put(r, cNa, n);
    }
    int last() { return sheet->UsedRange().area().r2; }
    // The name column from row 2 to the last used row, one text a row.
    QStringList names()
    {
        QStringList out;
        for (int r = 2; r <= last(); ++r)
            out << name(r);
        return out;
    }
};

} // namespace spec_fixture
