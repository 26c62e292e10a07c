// The output of the specification into a workbook: the target workbook and sheet, the edit-form
// blank, the rows written, and the workbook shown or printed.

#include "specification/SpecWorkbookOutput.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/SystemCalls.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/SpecExcelApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velto {

namespace {

const QString kNotChosen = QStringLiteral("Файл не выбран. Cпецификация выведена не будет");

void outputProcessEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// A file of the name, or of its legacy binary name, exists.
bool workbookFileExists(const QString& path)
{
    if (QFileInfo::exists(path)) return true;
    const QString legacy = path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
                               ? path.left(path.size() - 1)
                               : wb::openXmlFileName(path);
    return legacy != path && QFileInfo::exists(legacy);
}

// The question before the data of an existing specification are replaced; true on OK.
bool ReplaceAnswered(const clsAttDoc& rec)
{
    const QString question = QStringLiteral("Срецификация ") + rec.aOboz() +
                             QStringLiteral(" содержит данные.\r\nПри продолжении все данные "
                                            "будут замещены.\r\n\r\nДля продолжения нажмите OK.");
    return MsgBox(question, rt::mb::OKCancel | rt::mb::Question, ctx().AppTitle) == rt::mb::ResOK;
}

// What is said of a file that could not be read: its path and the reader's reason.
QString unreadText(const QString& path, const std::exception& e)
{
    return QStringLiteral("Файл не прочитан: ") + NativePath(QDir::cleanPath(path)) +
           QStringLiteral(": ") + DescriptionOf(e);
}

// A new workbook's earlier output of the same document: the sheet of that name in the file
// the plan names, when it holds a specification there, replaced after the question. Nothing
// when the file holds no such sheet (the output then makes a workbook of its own);
// `refused` when the user keeps its data. The workbook that holds the sheet becomes
// `refs.ExcelBook`; one opened here for nothing is closed again. A file that cannot be read
// is left as it is, and `unread` says so.
std::shared_ptr<wb::Worksheet> earlierOutputSheet(const SpecWorkbookPlan& plan, const QString& name,
                                                  SpecOutputRefs& refs, rt::StatusReporter* sbOccu,
                                                  bool& refused, QString& unread)
{
    refused = false;
    wb::Application& app = *refs.ExcelApp;
    wb::Workbook* book = OpenWorkbookOf(app, plan.path);
    const bool openedHere = !book;
    if (!book) {
        try {
            book = app.open(plan.path);
        } catch (const std::exception& e) {
            unread = unreadText(plan.path, e);
            return {};
        }
    }
    std::shared_ptr<wb::Worksheet> sheet;
    if (wb::Worksheet* ws = book->sheet(name)) {
        clsGorvix::Sheet s = ws->shared_from_this();
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        if (IsSpecification(plan.gorvix->StateOfDocument(s, rowHead, colFrmt, colPrim))) sheet = s;
    }
    if (sheet) {
        StatusText(sbOccu, QStringLiteral("Спецификация найдена"));
        refused = !ReplaceAnswered(*plan.attDoc);
        if (!refused) {
            refs.ExcelBook = book;
            return sheet;
        }
    }
    if (openedHere) app.close(book);
    return {};
}

} // namespace

void StatusText(rt::StatusReporter* sbOccu, const QString& text)
{
    if (!sbOccu) return;
    rt::StatusLine* state = sbOccu->panel(QStringLiteral("state"));
    state->setText(QString());
    outputProcessEvents();
    state->setText(text);
    outputProcessEvents();
}

void ExcelQuit(SpecOutputRefs& refs)
{
    if (refs.ExcelApp) refs.ExcelApp->DisplayAlerts = true;
    QuitExcel();
    refs.ExcelApp = nullptr;
}

std::shared_ptr<wb::Worksheet> SpecSheetForOutput(const SpecWorkbookPlan& plan,
                                                  SpecOutputRefs& refs, rt::StatusReporter* sbOccu)
{
    const QString& font = plan.forming.font;
    clsAttDoc& rec = *plan.attDoc;
    clsGorvix& g = *plan.gorvix;
    wb::Application* app = refs.ExcelApp;
    if (!app) throw rt::Error(QStringLiteral("Нет приложения для вывода"), 91);
    QString oboz = rec.aOboz(), izme = rec.aIzme();
    bool noChange = false, isNew = true;
    std::shared_ptr<wb::Worksheet> sheet;
    bool madeNow = false;

    if (!workbookFileExists(plan.path)) {
        // A new file: its sheet is the target at once. The workbook takes the file's name now
        // and is written once, when the output is saved, so that an output that fails leaves
        // no file behind.
        wb::Workbook* book = app->addWorkbook();
        book->setFullName(QFileInfo(wb::openXmlFileName(plan.path)).absoluteFilePath());
        wb::Workbook* b = book;
        if (!g.FindSPIS(b, font)) throw rt::Error(QStringLiteral("Нет листа \"список\""), 1004);
        sheet = book->addSheet(nullptr, book->sheet(book->Count()))->shared_from_this();
        g.NewWorksheetName(sheet, rec, oboz, izme, QString(), 0, isNew, noChange, font);
        refs.ExcelBook = book;
        madeNow = true;
    }

    if (!sheet) {
        const QStringList& candidates = plan.candidates;
        QStringList marked, unread;
        for (const auto& w : app->workbooks()) {
            for (const QString& c : candidates) {
                if (!SameFilePath(w->FullName(), c)) continue;
                wb::Workbook* b = w.get();
                if (g.FindSPIS(b, font)) sheet = g.SheetSpecByOboz(b, oboz, QString(), font);
                if (sheet) break;
                marked << c;
            }
            if (sheet) break;
        }
        if (!sheet) {
            app->ScreenUpdating = false;
            for (const QString& c : candidates) {
                if (c.isEmpty() || marked.contains(c) || OpenWorkbookOf(*app, c)) continue;
                wb::Workbook* b = nullptr;
                try {
                    b = app->open(c);
                } catch (const std::exception& e) {
                    unread << unreadText(c, e); // it holds no sheet to write
                    continue;
                }
                if (g.FindSPIS(b, font)) sheet = g.SheetSpecByOboz(b, oboz, QString(), font);
                if (sheet) break;
                app->close(b);
            }
            app->ScreenUpdating = true;
        }
        if (!sheet) {
            // Why the file the sheet was sought in is not taken, before a file is asked for.
            for (const QString& text : unread)
                ProgramMsgBox(text);
            rt::OpenFileRequest request;
            request.title = QStringLiteral("Выбор файла для вывода спецификации");
            request.folder = plan.projDir;
            request.filters = {
                {QStringLiteral("Microsoft Excel Files (*.xls)"), QStringLiteral("*.xls;*.xlsx")}};
            const QString chosen = GetOpenFileName(request);
            bool candidate = false;
            for (const QString& c : candidates)
                candidate = candidate || (!c.isEmpty() && SameFilePath(chosen, c));
            if (chosen.isEmpty() || !candidate) {
                WarningBox(kNotChosen);
                return {};
            }
            wb::Workbook* b = OpenWorkbookOf(*app, chosen);
            if (!b) {
                try {
                    b = app->open(chosen);
                } catch (const rt::Error&) {
                    WarningBox(QStringLiteral("Недоступен файл") + QStringLiteral("\r\n") + chosen);
                    return {};
                }
            }
            clsGorvix::Sheet list = g.FindSPIS(b, font);
            clsGorvix::Sheet added;
            if (!list || !g.DocumentIsNew(list, font, added) || !added) return {};
            sheet = added;
            g.NewWorksheetName(sheet, rec, oboz, izme, QString(), 0, isNew, noChange, font);
            madeNow = true;
        }
        refs.ExcelBook = sheet->Parent();
    }

    if (!madeNow) {
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        if (IsSpecification(g.StateOfDocument(sheet, rowHead, colFrmt, colPrim))) {
            StatusText(sbOccu, QStringLiteral("Спецификация найдена"));
            if (!ReplaceAnswered(rec)) return {};
        } else {
            StatusText(sbOccu, QStringLiteral("Спецификация не найдена"));
            WarningBox(QStringLiteral("Это не спецификация!"));
            return {};
        }
    }

    StatusText(sbOccu, QStringLiteral("Заполнение базы данных..."));
    if (plan.desiDocDB) plan.desiDocDB->AttribsToDB(rec, QString(), QString());
    isNew = false;
    oboz = rec.aOboz();
    izme = rec.aIzme();
    g.NewWorksheetName(sheet, rec, oboz, izme, QString(), 0, isNew, noChange, font);
    StatusText(sbOccu, QStringLiteral("Заполнение листа \"список\"..."));
    g.AttribsToSPIS(sheet, rec, font);
    return sheet;
}

QString SpecNotOutputText(const QString& reason)
{
    return QStringLiteral("Спецификация не выведена.\r\n") + reason;
}

QString SpecFileNotShownText(const QString& file, const QString& reason)
{
    return QStringLiteral("Спецификация записана в файл\r\n") + file +
           QStringLiteral("\r\nно не открыта: ") + reason;
}

QString SpecFileNotPrintedText(const QString& file, const QString& reason)
{
    return QStringLiteral("Спецификация не напечатана: ") + reason +
           QStringLiteral("\r\nОна записана в файл\r\n") + file;
}

SpecOutputResult SpecToExcel(const SpecTextTable& spec, const SpecWorkbookPlan& plan,
                             rt::StatusReporter* sbOccu)
{
    SpecOutputResult out;
    const FormingSettings& s = plan.forming;
    const bool formA = OutputFormOf(spec) == SpecForm::A;
    const bool templateCase = plan.target == SpecWorkbookTarget::NewWorkbook;
    SpecOutputRefs refs;
    wb::Application* app = AttachExcel();
    if (!app) app = StartExcel();
    if (!app) {
        MsgBox(QStringLiteral("Нет доступа к MS Excel"), rt::mb::Exclamation, ctx().AppTitle);
        return out;
    }
    refs.ExcelApp = app;
    clsAttDoc& rec = *plan.attDoc;
    clsGorvix& g = *plan.gorvix;
    // the workbooks open before the output: one of them stays when the output fails
    std::vector<wb::Workbook*> before;
    for (const auto& w : app->workbooks())
        before.push_back(w.get());
    QString unread; // an earlier output's file that could not be read
    try {
        if (templateCase) {
            StatusText(sbOccu, QStringLiteral("Создание листа для спецификации..."));
            const QString name = NewWorkbookSheetName(rec);
            // An earlier output of the document, filed under its name, receives this one.
            if (!name.isEmpty() && !plan.path.isEmpty() && workbookFileExists(plan.path)) {
                bool refused = false;
                refs.ExcelSheet = earlierOutputSheet(plan, name, refs, sbOccu, refused, unread);
                if (refused) return out;
            }
            if (!refs.ExcelSheet) {
                refs.ExcelBook = plan.templateFile.isEmpty() ? app->addWorkbook()
                                                             : app->addWorkbook(plan.templateFile);
                wb::Workbook* active = app->ActiveWorkbook();
                if (!active || active->Count() == 0)
                    throw rt::Error(QStringLiteral("Нет листа для спецификации"), 1004);
                if (!active->ActiveSheet()) active->setActiveSheet(active->sheet(1));
                refs.ExcelSheet = active->ActiveSheet()->shared_from_this();
                if (!name.isEmpty()) refs.ExcelSheet->setName(name);
            }
        } else {
            StatusText(sbOccu, QStringLiteral("Поиск спецификации..."));
            if (plan.target == SpecWorkbookTarget::BesideDocument) {
                if (!plan.documentActive)
                    ProgramMsgBox(QStringLiteral("Должны быть активными чертеж или сборка"));
                if (plan.path.isEmpty()) {
                    ProgramMsgBox(QStringLiteral("Не определен путь активного чертежа или сборки"));
                    return out;
                }
            }
            refs.ExcelSheet = SpecSheetForOutput(plan, refs, sbOccu);
        }
        if (!refs.ExcelSheet) {
            if (!templateCase && !app->Visible) ExcelQuit(refs);
            return out;
        }
        refs.ExcelBook = refs.ExcelSheet->Parent();

        StatusText(sbOccu, QStringLiteral("Создание бланка спецификации..."));
        g.Blank(s.font, s.italic, refs.ExcelSheet);
        if (formA) {
            g.ColumnsWidthAndHead_SPA(s.font, false);
            g.SplitRowAndFreezPanes(refs.ExcelSheet, 75, 1);
        } else {
            g.ColumnsWidthAndHead_SPB(s.font, false, SpecBlockExecutions);
            g.SplitRowAndFreezPanes(refs.ExcelSheet, 75, 6);
        }

        StatusText(sbOccu, QStringLiteral("Заполнение спецификации..."));
        SpecRowsToSheet(spec, *refs.ExcelSheet);
        bool noChange = false;
        long pages = 0;
        g.PageSpliterUpdate(refs.ExcelSheet, noChange, s.carryOfRecords, pages);
        g.PageSpliterDelete(refs.ExcelSheet);

        if (plan.withForming) {
            StatusText(sbOccu, QStringLiteral("Оформление спецификации..."));
            // The references an earlier output pointed into its own workbook's list sheet: this
            // sheet's frames refer to this workbook's row, or, without one, carry the values.
            rec.ClearReferences();
            const clsGorvix::FormingResult r =
                g.Forming(&rec, refs.ExcelSheet, s, plan.stopFlag, pages);
            if (r.status == clsGorvix::FormingStatus::Failed) throw rt::Error(r.description);
            if (plan.target == SpecWorkbookTarget::ProjectWorkbook)
                g.AttribsFromSPIS(rec, refs.ExcelSheet);
        }

        refs.ExcelSheet->view().zoom = 100;
        app->ScreenUpdating = true;
        app->Visible = true;
        QString reason;
        if (!SaveWorkbookForUser(*refs.ExcelBook, plan.projDir, reason)) throw rt::Error(reason);
        // Written: what follows can fail without undoing the output, and says where it lies.
        out.done = true;
        out.book = refs.ExcelBook;
        out.file = NativePath(QDir::cleanPath(refs.ExcelBook->FullName()));
        if (!unread.isEmpty())
            ProgramMsgBox(unread + QStringLiteral("\r\nСпецификация записана в новый файл\r\n") +
                          out.file);
        // An output for printing goes to the printer only; any other opens for the user.
        if (!s.forPrint && !OpenWorkbookFile(*refs.ExcelBook, reason))
            WarningBox(SpecFileNotShownText(out.file, reason));
        if (s.forPrint) {
            StatusText(sbOccu, QStringLiteral("Печать спецификации..."));
            reason.clear();
            if (!PrintWorkbook(*refs.ExcelBook, reason))
                WarningBox(SpecFileNotPrintedText(out.file, reason));
        }
    } catch (const std::exception& e) {
        if (!out.done) {
            ProgramMsgBox(SpecNotOutputText(DescriptionOf(e)));
            // the half-written workbook is dropped unsaved unless it was open before
            wb::Workbook* book = refs.ExcelBook;
            if (book && std::find(before.begin(), before.end(), book) == before.end())
                app->close(book);
            if (!app->Visible) ExcelQuit(refs);
        }
    }
    return out;
}

} // namespace velto
