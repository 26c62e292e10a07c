// The output of the specification into a workbook: the target workbook and sheet, the edit-form
// blank, the rows written, and the workbook shown or printed.

#include "spec/SpecWorkbookOutput.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/SystemCalls.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "spec/SpecExcelApp.h"
#include "spec/SpecWorkbookRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velto {

namespace {

const QString kOutputListName = QStringLiteral("список");
const QString kNotChosen = QStringLiteral("Файл не выбран. Cпецификация выведена не будет");

void outputProcessEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

clsGorvix& outputGorvix(std::unique_ptr<clsGorvix>& local)
{
    if (ctx().Gorvix) return *ctx().Gorvix;
    if (!local) local = std::make_unique<clsGorvix>(*ctx().settings);
    return *local;
}

clsAttDoc& record()
{
    if (!ctx().AttDoc) ctx().AttDoc = std::make_shared<clsAttDoc>();
    return *ctx().AttDoc;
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

// The full file name of the active drawing, else assembly; whether either answered.
QString activeDocumentFile(bool& answered)
{
    answered = false;
    clsVelto* v = ctx().Velto.get();
    if (!v) return {};
    QString file;
    long ver = 0, count = 0, active = 0;
    clsVelto::Doc doc;
    if (v->IsDrawDoc(file, ver, doc, count, active, nullptr)) {
        answered = true;
        return file;
    }
    file.clear();
    answered = v->IsAsseDoc(file, ver);
    return file;
}

// The step of the output under way, for the message of its failure.
struct Step {
    QString status;
    void set(rt::StatusReporter* bar, const QString& text)
    {
        status = text;
        StatusText(bar, text);
    }
};

} // namespace

SpecOutputRefs& SpecOutput()
{
    static SpecOutputRefs refs;
    return refs;
}

void StatusText(rt::StatusReporter* sbOccu, const QString& text)
{
    if (!sbOccu) return;
    rt::StatusLine* state = sbOccu->panel(QStringLiteral("state"));
    state->setText(QString());
    outputProcessEvents();
    state->setText(text);
    outputProcessEvents();
}

void ExcelQuit()
{
    SpecOutputRefs& refs = SpecOutput();
    if (refs.ExcelApp) refs.ExcelApp->DisplayAlerts = true;
    QuitExcel();
    refs.ExcelApp = nullptr;
}

QString OutputNameBesideDocument(const QString& oboz, const QString& documentFile,
                                 bool& fromFileName)
{
    QString name = rt::Trim(oboz);
    fromFileName = name.isEmpty();
    if (!fromFileName) return name;
    const QString file = FileNameOfPath(documentFile);
    const qsizetype blank = file.indexOf(QLatin1Char(' '));
    if (blank >= 0) return file.left(blank);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? file.left(dot) : file;
}

std::shared_ptr<wb::Worksheet> SpecSheetForOutput(const QString& path, const QString& projDir,
                                                  const QString& projName,
                                                  rt::StatusReporter* sbOccu)
{
    const Settings& s = *ctx().settings;
    const QString font = s.ExcelFontName;
    clsAttDoc& rec = record();
    std::unique_ptr<clsGorvix> local;
    clsGorvix& g = outputGorvix(local);
    wb::Application* app = SpecOutput().ExcelApp;
    if (!app) throw rt::Error(QStringLiteral("Нет приложения для вывода"), 91);
    QString oboz = rec.aOboz(), izme = rec.aIzme();
    bool noChange = false, isNew = true;
    std::shared_ptr<wb::Worksheet> sheet;
    bool madeNow = false;

    if (!workbookFileExists(path)) {
        // a new file: its sheet is the target at once
        wb::Workbook* book = app->addWorkbook();
        book->SaveAs(path);
        wb::Workbook* b = book;
        if (!g.FindSPIS(b, font)) throw rt::Error(QStringLiteral("Нет листа \"список\""), 1004);
        sheet = book->addSheet(nullptr, book->sheet(book->Count()))->shared_from_this();
        g.NewWorksheetName(sheet, rec, oboz, izme, QString(), 0, isNew, noChange, font);
        SpecOutput().ExcelBook = book;
        madeNow = true;
    }

    if (!sheet) {
        const QStringList candidates =
            s.SpecByRamsolDoc ? SpecFileByOboz(projDir, projName) : QStringList{path};
        QStringList marked;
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
                } catch (const rt::Error&) {
                    continue; // a file that cannot be read holds no sheet to write
                }
                if (g.FindSPIS(b, font)) sheet = g.SheetSpecByOboz(b, oboz, QString(), font);
                if (sheet) break;
                app->close(b);
            }
            app->ScreenUpdating = true;
        }
        if (!sheet) {
            rt::OpenFileRequest request;
            request.title = QStringLiteral("Выбор файла для вывода спецификации");
            request.folder = projDir;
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
                    WarningBox(QStringLiteral("Не доступен файл") + QStringLiteral("\r\n") +
                               chosen);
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
        SpecOutput().ExcelBook = sheet->Parent();
    }

    if (!madeNow) {
        int rowHead = 0, colFrmt = 0, colPrim = 0;
        const int state = g.StateOfDocument(sheet, rowHead, colFrmt, colPrim);
        if (state >= clsGorvix::SPA_EDIT() && state <= clsGorvix::SPB_FORM()) {
            StatusText(sbOccu, QStringLiteral("Спецификация найдена"));
            const QString question =
                QStringLiteral("Срецификация ") + rec.aOboz() +
                QStringLiteral(" содержит данные.\r\nПри продолжении все данные будут "
                               "замещены.\r\n\r\nДля продолжения нажмите OK.");
            if (MsgBox(question, rt::mb::OKCancel | rt::mb::Question, ctx().AppTitle) !=
                rt::mb::ResOK)
                return {};
        } else {
            StatusText(sbOccu, QStringLiteral("Спецификация не найдена"));
            WarningBox(QStringLiteral("Это не спецификация!"));
            return {};
        }
    }

    StatusText(sbOccu, QStringLiteral("Заполнение базы данных..."));
    if (ctx().DesiDocDB) ctx().DesiDocDB->AttribsToDB(rec, QString(), QString());
    isNew = false;
    oboz = rec.aOboz();
    izme = rec.aIzme();
    g.NewWorksheetName(sheet, rec, oboz, izme, QString(), 0, isNew, noChange, font);
    StatusText(sbOccu, QStringLiteral("Заполнение листа \"список\"..."));
    g.AttribsToSPIS(sheet, rec, font);
    return sheet;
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

bool SpecToExcel(const SpecTextTable& spec, long firstPageNumber, bool forPrinting,
                 bool withForming, const QString& projName, const QString& projDir,
                 rt::StatusReporter* sbOccu, QString* writtenFile)
{
    Context& c = ctx();
    const Settings& s = *c.settings;
    const bool formA = spec.lastColumn() == 6;
    const bool templateCase = !s.SpecByRamsolDoc && !s.SpecByDrawing;
    SpecOutputRefs& refs = SpecOutput();
    refs = SpecOutputRefs();
    wb::Application* app = AttachExcel();
    if (!app) app = StartExcel();
    if (!app) {
        MsgBox(QStringLiteral("Нет доступа к MS Excel"), rt::mb::Exclamation, c.AppTitle);
        return false;
    }
    refs.ExcelApp = app;
    clsAttDoc& rec = record();
    std::unique_ptr<clsGorvix> local;
    clsGorvix& g = outputGorvix(local);
    const QString font = s.ExcelFontName;
    Step step;
    // the workbooks open before the output: one of them stays when the output fails
    std::vector<wb::Workbook*> before;
    for (const auto& w : app->workbooks())
        before.push_back(w.get());
    bool ok = false;
    try {
        if (templateCase) {
            step.set(sbOccu, QStringLiteral("Создание листа для спецификации..."));
            const QString tpl = PathCombine(c.ProgramFolder, QStringLiteral("gorvix.xlt"));
            const bool hasTemplate = !tpl.isEmpty() && QFileInfo::exists(wb::openXmlFileName(tpl));
            refs.ExcelBook = hasTemplate ? app->addWorkbook(tpl) : app->addWorkbook();
            wb::Workbook* active = app->ActiveWorkbook();
            if (!active || active->Count() == 0)
                throw rt::Error(QStringLiteral("Нет листа для спецификации"), 1004);
            if (!active->ActiveSheet()) active->setActiveSheet(active->sheet(1));
            refs.ExcelSheet = active->ActiveSheet()->shared_from_this();
            QString name = rec.aOboz();
            if (!rec.aIzme().isEmpty()) name += QLatin1Char('(') + rec.aIzme() + QLatin1Char(')');
            name = wb::validSheetName(name);
            if (!name.isEmpty()) refs.ExcelSheet->setName(name);
        } else {
            step.set(sbOccu, QStringLiteral("Поиск спецификации..."));
            QString path;
            if (s.SpecByRamsolDoc) {
                path = PathCombine(projDir, projName + QStringLiteral(".xlsx"));
            } else {
                bool answered = false;
                const QString file = activeDocumentFile(answered);
                if (!answered)
                    ProgramMsgBox(QStringLiteral("Должны быть активными чертеж или сборка"));
                if (file.isEmpty()) {
                    ProgramMsgBox(QStringLiteral("Не определен путь активного чертежа или сборки"));
                    return false;
                }
                const QString folder = ParentFolder(file);
                bool fromFile = false;
                const QString name = OutputNameBesideDocument(rec.aOboz(), file, fromFile);
                const QStringList found =
                    FolderFiles(folder, LikeLiteral(name) + QStringLiteral("*.xls*"), 1);
                if (!found.isEmpty())
                    path = PathCombine(folder, found.front());
                else
                    path = PathCombine(
                        folder,
                        (fromFile ? name : rt::Trim(name + QLatin1Char(' ') + rec.aNaimDB())) +
                            QStringLiteral(".xlsx"));
            }
            refs.ExcelSheet = SpecSheetForOutput(path, projDir, projName, sbOccu);
        }
        if (!refs.ExcelSheet) {
            if (!templateCase && !app->Visible) ExcelQuit();
            refs = SpecOutputRefs();
            return false;
        }
        refs.ExcelBook = refs.ExcelSheet->Parent();

        step.set(sbOccu, QStringLiteral("Создание бланка спецификации..."));
        g.Blank(font, s.FontItalic, refs.ExcelSheet);
        if (formA) {
            g.ColumnsWidthAndHead_SPA(font, false);
            g.SplitRowAndFreezPanes(refs.ExcelSheet, 75, 1);
        } else {
            g.ColumnsWidthAndHead_SPB(font, false, 10);
            g.SplitRowAndFreezPanes(refs.ExcelSheet, 75, 6);
        }

        step.set(sbOccu, QStringLiteral("Заполнение спецификации..."));
        SpecRowsToSheet(spec, *refs.ExcelSheet);
        bool noChange = false;
        long pages = 0;
        g.PageSpliterUpdate(refs.ExcelSheet, noChange, s.CarryOfRecords, pages);
        g.PageSpliterDelete(refs.ExcelSheet);

        if (withForming) {
            step.set(sbOccu, QStringLiteral("Оформление спецификации..."));
            const clsGorvix::FormingResult r =
                g.Forming(&rec, refs.ExcelSheet, s.ProjIndexName, firstPageNumber, s.CustomFields,
                          s.AccountFields, forPrinting, s.AddLR, s.LinesIntWeight, s.LinesExtWeight,
                          font, s.FontItalic, s.CarryOfRecords, s.PedaWithNewPage,
                          s.LogoAdd ? s.LogoPath : QString(), s.LinedLR,
                          s.AddLRIfSheetsCountGreateThan, pages);
            if (r.status == clsGorvix::FormingStatus::Failed) throw rt::Error(r.description);
            if (s.SpecByRamsolDoc) g.AttribsFromSPIS(rec, refs.ExcelSheet);
        }

        refs.ExcelSheet->view().zoom = 100;
        app->ScreenUpdating = true;
        app->Visible = true;
        QString reason;
        if (!SaveWorkbookForUser(*refs.ExcelBook, projDir, reason)) throw rt::Error(reason);
        // Written: what follows can fail without undoing the output, and says where it lies.
        ok = true;
        const QString file = NativePath(QDir::cleanPath(refs.ExcelBook->FullName()));
        if (writtenFile) *writtenFile = file;
        if (!OpenWorkbookFile(*refs.ExcelBook, reason))
            WarningBox(SpecFileNotShownText(file, reason));
        if (forPrinting) {
            step.set(sbOccu, QStringLiteral("Печать спецификации..."));
            reason.clear();
            if (!PrintWorkbook(*refs.ExcelBook, reason))
                WarningBox(SpecFileNotPrintedText(file, reason));
        }
    } catch (const std::exception& e) {
        if (!ok) {
            ReportFailure(QStringLiteral("SpecToExcel"),
                          step.status + QLatin1Char(' ') + DescriptionOf(e));
            // the half-written workbook is dropped unsaved unless it was open before
            wb::Workbook* book = refs.ExcelBook;
            if (book && std::find(before.begin(), before.end(), book) == before.end())
                app->close(book);
            if (!app->Visible) ExcelQuit();
        }
    }
    refs = SpecOutputRefs();
    return ok;
}

} // namespace velto
