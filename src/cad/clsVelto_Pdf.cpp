// PDF export of the active drawing: through the CAD application's PDF translator, beside the
// drawing or into its project's duplicates folder, then opened; else printed on the printer
// "Adobe PDF".

#include "cad/clsVelto.h"

#include "core/Context.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "platform/cadmodel/PrintManager.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Printers.h"
#include "platform/system/Shell.h"

#include <QFileInfo>

namespace {

const QString kPdfPrinter = QStringLiteral("Adobe PDF");

// Hands the print manager's pages to the workstation's printer service.
void toPrinter(const cadm::PrintRequest& r)
{
    sys::PrintJob job;
    job.printer = r.printer;
    job.paperMm = r.paperMm;
    job.grayscale = r.allColorsAsBlack;
    job.pageCount = r.pageCount;
    job.paintPage = r.paintPage;
    QString reason;
    if (!velto::ctx().printers->Print(job, reason)) throw rt::Error(reason);
}

} // namespace

void clsVelto::CreatePDF()
{
    const Doc drawing = activeDrawingOrSay();
    if (!drawing) return;
    if (PublishPDF()) return;

    if (!velto::ctx().printers->DeviceNames().contains(kPdfPrinter)) {
        velto::ProgramMsgBox(QStringLiteral("Принтер 'Adobe PDF' недоступен"), 0);
        return;
    }
    // Printed on paper of the active sheet; a failure here ends the command quietly.
    const auto sheet = drawing->ActiveSheet();
    if (!sheet) throw rt::Error(QStringLiteral("В чертеже нет листов"));
    cadm::DrawingPrintManager print(drawing, toPrinter);
    print.AllColorsAsBlack = true;
    print.Printer = kPdfPrinter;
    print.Orientation = sheet->orientation;
    print.ScaleMode = cadm::kPrintBestFitScale;
    if (sheet->orientation == cadm::kDefaultPageOrientation ||
        sheet->orientation == cadm::kPortraitPageOrientation) {
        print.PaperWidth = sheet->width;
        print.PaperHeight = sheet->height;
    } else if (sheet->orientation == cadm::kLandscapeOrientation) {
        print.PaperWidth = sheet->height;
        print.PaperHeight = sheet->width;
    }
    print.PrintRange = cadm::kPrintAllSheets;
    print.SubmitPrint();
}

bool clsVelto::PublishPDF()
{
    // Every failing call of the CAD application is passed over; what it should have given
    // stays empty.
    Doc drawing;
    cadm::AddIn* translator = nullptr;
    try {
        if (App app = appAlive() ? mAipApp : AipApp()) {
            drawing = app->ActiveDocument();
            translator = app->AddInById(QLatin1String(cadm::kPdfTranslatorClientId));
        }
    } catch (const std::exception&) {
        translator = nullptr;
    }
    if (!translator) {
        velto::ProgramMsgBox(QStringLiteral("Надстройка 'Translator: PDF' недоступна"), 0);
        return false;
    }

    cadm::TranslationContext context;
    context.Type = cadm::kFileBrowseIOMechanism;
    cadm::NameValueMap options;
    cadm::DataMedium medium;
    if (drawing && translator->HasSaveCopyAsOptions(*drawing, context, options)) {
        options.insert(QStringLiteral("All_Color_AS_Black"), true);
        options.insert(QStringLiteral("Remove_Line_Weights"), false);
        options.insert(QStringLiteral("Vector_Resolution"), PdfVectorResolution());
        options.insert(QStringLiteral("Sheet_Range"), int(cadm::kPrintAllSheets));
    }

    const QString path = PdfFileNameForDrawing();
    if (path.isEmpty()) return false;
    medium.FileName = path;
    // The translator writes beside the target and replaces an earlier PDF only once the new
    // one is complete: an export that fails leaves the earlier one, and is no success.
    bool exported = false;
    QString why; // what the translator said, for the user
    try {
        if (drawing) {
            translator->SaveCopyAs(*drawing, context, options, medium);
            exported = true;
        }
    } catch (const rt::Error& e) {
        why = e.description();
    } catch (const std::exception&) {
        exported = false;
    }
    if (exported && velto::FileExists(path)) {
        // Written: a PDF that no program opens is said with where it lies, and not printed.
        QString reason = QStringLiteral("нет программы для открытия файла");
        const std::shared_ptr<sys::Shell> shell = velto::ctx().shell;
        if (!shell || !shell->openFileChecked(path, reason))
            velto::ProgramMsgBox(QStringLiteral("PDF записан в файл\r\n") + path +
                                     QStringLiteral("\r\nно не открыт: ") + reason,
                                 0);
        return true;
    }
    velto::ProgramMsgBox(path + QStringLiteral("\r\nНе могу записать файл") +
                             (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
                         0);
    return false;
}

int clsVelto::PdfVectorResolution()
{
    int n = 0;
    try {
        n = rt::CLng(sys::ClipboardText());
    } catch (const std::exception&) {
        n = 0; // a text that is no number
    }
    switch (n) {
    case 300:
    case 400:
    case 600:
    case 1200:
    case 2400:
        return n;
    default:
        return 600;
    }
}

QString clsVelto::PdfFileNameForDrawing()
{
    Doc drawing;
    try {
        if (appAlive()) drawing = mAipApp->ActiveDocument();
    } catch (const std::exception&) {
        drawing.reset();
    }
    // The file the drawing was saved to: a drawing never saved has none (its caption is no
    // file name).
    const QString ffn = drawing ? velto::NativePath(drawing->fullFileName) : QString();
    if (ffn.isEmpty()) {
        velto::ProgramMsgBox(drawing && drawing->saveCount == 0
                                 ? QStringLiteral("Активный чертеж не сохранен")
                                 : QStringLiteral("Не могу определить путь чертежа"),
                             0);
        return QString();
    }

    const qsizetype sep = ffn.lastIndexOf(QLatin1Char('/'));
    QString folder = ffn.left(sep);
    // A drawing of a project under development goes into the project's duplicates folder,
    // the designers' one first, when there is one.
    if (rt::Like(ffn, QStringLiteral("*/РАЗРАБОТКА/*/Чертежи/*"))) {
        const QString root = ffn.left(ffn.indexOf(QStringLiteral("/Чертежи/")));
        for (const QString& candidate : {root + QStringLiteral("/ДУБЛИКАТЫ/Конструкторы"),
                                         root + QStringLiteral("/ДУБЛИКАТЫ")})
            if (QFileInfo(candidate).isDir()) {
                folder = candidate;
                break;
            }
    }

    QString listed;
    if (!velto::FileExists(ffn, &listed)) listed = ffn.mid(sep + 1);
    const qsizetype dot = listed.lastIndexOf(QLatin1Char('.'));
    QString name = dot >= 0 ? listed.left(dot) : listed;
    const qsizetype bracket = name.indexOf(QLatin1Char('['));
    if (bracket >= 0) {
        // «Узел [СБ]» gives «Узел»; a name with nothing before "[" stays whole, so that such
        // drawings do not share one nameless ".pdf".
        const QString before = rt::Trim(name.left(bracket));
        if (!before.isEmpty()) name = before;
    }
    return velto::EnsureWritableFile(folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
}
