// PDF export of the active drawing: where the PDF goes and what it is called, the earlier PDF
// replaced only by a complete one, the resolution from the clipboard, and the print on
// "Adobe PDF" when the translator gives no file.

#include "CadWorld.h"
#include "platform/system/Printers.h"
#include "platform/system/Shell.h"
#include "support/PdfProbe.h"
#include "support/QtText.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <sys/stat.h>

struct PdfTestAccess {
    static int resolution() { return clsVelto::PdfVectorResolution(); }
};

namespace {

const QString kNotAvailable = QStringLiteral("Принтер 'Adobe PDF' недоступен");

cadm::AddIn pdfTranslator()
{
    return {QStringLiteral("Translator: PDF"), QLatin1String(cadm::kPdfTranslatorClientId), true};
}

// A CAD world whose shell only notes the files it is asked to open and whose printers are
// those the test names.
struct PdfWorld : CadWorld {
    QStringList opened;
    std::shared_ptr<sys::AnsweringPrinters> printers;
    velto::Replacement<std::shared_ptr<sys::Shell>> shell{
        velto::ctx().shell, std::make_shared<sys::AnsweringShell>([this](const QString& p) {
            opened << p;
            return true;
        })};
    velto::Replacement<std::shared_ptr<sys::Printers>> printerService{velto::ctx().printers,
                                                                      nullptr};

    explicit PdfWorld(const QStringList& printerNames = {})
    {
        printers = std::make_shared<sys::AnsweringPrinters>(printerNames);
        velto::ctx().printers = printers;
    }

    // A drawing of one A3 sheet with a frame line, saved under the path and active, with the
    // PDF translator listed or not.
    QString openDrawing(const QString& rel, bool translator = true)
    {
        auto d = CadWorld::drawing(1);
        auto sk = std::make_shared<cadm::Sketch>();
        sk->lines.push_back({QPointF(2, 0.5), QPointF(41.5, 0.5), 0.07});
        d->sheets[0]->sketches.push_back(sk);
        const QString file = save(*d, rel);
        start({file}, [&](cadm::Application& app) {
            if (translator) app.addIns = {pdfTranslator()};
        });
        return file;
    }

    std::shared_ptr<cadm::Document> active() const
    {
        return velto::ctx().cadSession->Running()->ActiveDocument();
    }
};

} // namespace

TEST(PdfExport, BesideTheDrawingOrInTheProjectsDuplicatesFolderOpenedThroughTheShell)
{
    const QString dev = QStringLiteral("Изд/РАЗРАБОТКА/Привод/");
    const struct {
        QString drawing;
        QStringList folders;
        QString pdf;
    } cases[] = {
        {QStringLiteral("Привод/Сборка.idw"), {}, QStringLiteral("Привод/Сборка.pdf")},
        {QStringLiteral("Привод/Узел [СБ].idw"), {}, QStringLiteral("Привод/Узел.pdf")},
        // Nothing before "[": the whole name, not a nameless ".pdf".
        {QStringLiteral("Привод/[СБ].idw"), {}, QStringLiteral("Привод/[СБ].pdf")},
        {dev + QStringLiteral("Чертежи/Вал.idw"),
         {dev + QStringLiteral("ДУБЛИКАТЫ")},
         dev + QStringLiteral("ДУБЛИКАТЫ/Вал.pdf")},
        {dev + QStringLiteral("Чертежи/Сборки/АБВГ.301111.001 [СБ].idw"),
         {dev + QStringLiteral("ДУБЛИКАТЫ/Конструкторы")},
         dev + QStringLiteral("ДУБЛИКАТЫ/Конструкторы/АБВГ.301111.001.pdf")},
        {dev + QStringLiteral("Чертежи/Ось.idw"), {}, dev + QStringLiteral("Чертежи/Ось.pdf")},
        {dev + QStringLiteral("чертежи/Ось.idw"),
         {dev + QStringLiteral("ДУБЛИКАТЫ")},
         dev + QStringLiteral("чертежи/Ось.pdf")},
    };
    for (const auto& c : cases) {
        PdfWorld w;
        for (const QString& f : c.folders)
            ASSERT_TRUE(QDir().mkpath(w.path(f)));
        w.openDrawing(c.drawing);
        w.velto().CreatePDF();
        EXPECT_TRUE(w.messages.messages().empty())
            << c.drawing.toStdString() << ": " << w.messages.texts().join('|').toStdString();
        EXPECT_EQ(w.opened.join('|').toStdString(), w.path(c.pdf).toStdString());
        EXPECT_TRUE(testing_support::readFile(w.path(c.pdf)).startsWith("%PDF"))
            << c.pdf.toStdString();
        EXPECT_TRUE(w.printers->printed().empty());
    }
}

TEST(PdfExport, ASecondExportReplacesTheFirstAndAFailedOneKeepsIt)
{
    PdfWorld w;
    const QString drawing = w.openDrawing(QStringLiteral("Привод/Сборка.idw"));
    const QString pdf = w.path(QStringLiteral("Привод/Сборка.pdf"));
    w.velto().CreatePDF();
    const QByteArray first = testing_support::readFile(pdf);
    // The drawing gains a second sheet: the second export shows it.
    w.active()->AddSheet();
    w.velto().CreatePDF();
    const QByteArray second = testing_support::readFile(pdf);
    EXPECT_NE(second, first);
    EXPECT_EQ(QDir(w.path(QStringLiteral("Привод"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Сборка.idw"), QStringLiteral("Сборка.pdf")}))
        << "no copy of the earlier PDF and no temporary file stay behind";
    EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();

    // A drawing without sheets gives no PDF: the earlier one stays, the user hears why, and
    // the fallback print finds no printer.
    w.active()->sheets.clear();
    w.opened.clear();
    w.velto().CreatePDF();
    EXPECT_EQ(testing_support::readFile(pdf), second);
    EXPECT_TRUE(w.opened.isEmpty());
    EXPECT_EQ(w.messages.texts(),
              (QStringList{pdf +
                               QStringLiteral("\r\nНе могу записать файл\r\nВ чертеже нет "
                                              "листов: ") +
                               pdf,
                           kNotAvailable}));
    EXPECT_TRUE(QFileInfo::exists(drawing));
}

TEST(PdfExport, TheVectorResolutionComesFromTheClipboard)
{
    const struct {
        const char* text;
        int resolution;
    } cases[] = {{"1200", 1200}, {"300", 300}, {"2400", 2400},
                 {"1000", 600},  {"abc", 600}, {"", 600}};
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(PdfTestAccess::resolution(), c.resolution) << c.text;
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(PdfTestAccess::resolution(), 600) << "an empty clipboard";

    PdfWorld w;
    w.openDrawing(QStringLiteral("Сборка.idw"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1200"));
    w.velto().CreatePDF();
    QGuiApplication::clipboard()->clear();
    const QByteArray pdf = testing_support::readFile(w.path(QStringLiteral("Сборка.pdf")));
    EXPECT_TRUE(testing_support::PdfStreams(pdf).contains("0.060000000 0 0 -0.060000000"))
        << "points from 1200 dots an inch";
}

TEST(PdfExport, WithoutTranslatorOrFileThePrinterAdobePdfPrintsEverySheetInBlack)
{
    // A drawing never saved: no path, then the print, when the printer is there.
    for (const bool installed : {false, true}) {
        PdfWorld w(installed ? QStringList{QStringLiteral("Adobe PDF")} : QStringList{});
        w.start({}, [](cadm::Application& app) {
            app.addIns = {pdfTranslator()};
            app.Add(cadm::kDrawingDocumentObject)
                ->AddSheet(cadm::kA4DrawingSheetSize, cadm::kPortraitPageOrientation);
            app.flush();
        });
        w.velto().CreatePDF();
        QStringList expected{QStringLiteral("Активный чертеж не сохранен")};
        if (!installed) expected << kNotAvailable;
        EXPECT_EQ(w.messages.texts(), expected);
        EXPECT_TRUE(w.opened.isEmpty());
        if (!installed) continue;
        ASSERT_EQ(w.printers->printed().size(), 1u);
        const auto& printed = w.printers->printed()[0];
        EXPECT_EQ(printed.printer, QStringLiteral("Adobe PDF"));
        EXPECT_TRUE(printed.grayscale);
        EXPECT_EQ(printed.paperMm, QSizeF(420, 297)) << "the paper of the active A3 sheet";
        EXPECT_EQ(printed.pages.size(), 2u) << "every sheet";
    }

    // A saved drawing without the translator.
    PdfWorld w;
    w.openDrawing(QStringLiteral("Сборка.idw"), false);
    w.velto().CreatePDF();
    EXPECT_EQ(
        w.messages.texts(),
        (QStringList{QStringLiteral("Надстройка 'Translator: PDF' недоступна"), kNotAvailable}));
    EXPECT_FALSE(QFileInfo::exists(w.path(QStringLiteral("Сборка.pdf"))));
}

// A link laid in the PDF's place made the export write the link's target (any file the user
// may write) and a dangling one create the file it named: the PDF replaces the link and the
// target stays as it was. A duplicates folder that is itself a link still takes the PDF.
TEST(PdfExport, ALinkInThePdfsPlaceIsReplacedNeverWrittenThrough)
{
    const QString dev = QStringLiteral("Изд/РАЗРАБОТКА/Привод/");
    const struct {
        const char* what;
        QString drawing, pdf;
        bool dangling;
    } cases[] = {
        {"link to a file", QStringLiteral("Привод/Сборка.idw"), QStringLiteral("Привод/Сборка.pdf"),
         false},
        {"dangling link", QStringLiteral("Привод/Сборка.idw"), QStringLiteral("Привод/Сборка.pdf"),
         true},
        {"link in a linked duplicates folder", dev + QStringLiteral("Чертежи/Вал.idw"),
         dev + QStringLiteral("ДУБЛИКАТЫ/Вал.pdf"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PdfWorld w;
        ASSERT_TRUE(QDir().mkpath(w.path(QStringLiteral("elsewhere/dup"))));
        if (c.pdf.contains(QStringLiteral("ДУБЛИКАТЫ"))) {
            ASSERT_TRUE(QDir().mkpath(w.path(dev)));
            ASSERT_TRUE(QFile::link(w.path(QStringLiteral("elsewhere/dup")),
                                    w.path(dev + QStringLiteral("ДУБЛИКАТЫ"))));
        }
        const QString outside = w.path(QStringLiteral("elsewhere/notes.txt"));
        if (!c.dangling) testing_support::writeFile(outside, "the user's own text");
        w.openDrawing(c.drawing);
        ASSERT_TRUE(QFile::link(outside, w.path(c.pdf)));
        w.velto().CreatePDF();
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
        const QFileInfo pdf(w.path(c.pdf));
        EXPECT_FALSE(pdf.isSymLink());
        EXPECT_TRUE(testing_support::readFile(pdf.filePath()).startsWith("%PDF"));
        if (c.dangling)
            EXPECT_FALSE(QFileInfo::exists(outside));
        else
            EXPECT_EQ(testing_support::readFile(outside), QByteArray("the user's own text"));
    }
}

// A drawing of a legal long name (up to 255 bytes) gave no PDF: the new file beside the PDF ran
// past the longest name, and the user read «Не могу записать файл» with no reason, then that
// the printer is missing.
TEST(PdfExport, ADrawingOfALongLegalNameGivesItsPdf)
{
    const QString dev = QStringLiteral("Изд/РАЗРАБОТКА/Привод/");
    const struct {
        const char* what;
        QString drawing, pdf, folder;
    } cases[] = {
        {"120 Cyrillic letters, 244 bytes",
         QStringLiteral("Привод/") + QString(120, u'Ж') + QStringLiteral(".idw"),
         QStringLiteral("Привод/") + QString(120, u'Ж') + QStringLiteral(".pdf"), QString()},
        {"255 bytes, into the duplicates",
         dev + QStringLiteral("Чертежи/") + QString(251, u'a') + QStringLiteral(".idw"),
         dev + QStringLiteral("ДУБЛИКАТЫ/") + QString(251, u'a') + QStringLiteral(".pdf"),
         dev + QStringLiteral("ДУБЛИКАТЫ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PdfWorld w;
        if (!c.folder.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(w.path(c.folder)));
        }
        w.openDrawing(c.drawing);
        w.velto().CreatePDF();
        EXPECT_TRUE(w.messages.messages().empty()) << w.messages.texts().join('|').toStdString();
        EXPECT_EQ(w.opened, QStringList{w.path(c.pdf)});
        EXPECT_TRUE(testing_support::readFile(w.path(c.pdf)).startsWith("%PDF"));
        const QFileInfo pdf(w.path(c.pdf));
        EXPECT_EQ(QDir(pdf.absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
                  c.folder.isEmpty() ? 2 : 1)
            << "nothing left beside";
    }
}

// A project folder whose name is no UTF-8 (a folder of another system's encoding) made the
// session unreachable, and -pdf ended with «Нет доступа к» the CAD application alone: the
// message names the path now, its unreadable bytes written out.
TEST(PdfExport, ASessionInAFolderWhoseNameIsNoUtf8IsNamedInTheMessage)
{
    PdfWorld w;
    w.openDrawing(QStringLiteral("Привод/Сборка.idw"));
    const QByteArray base = QFile::encodeName(w.dir.path());
    const QByteArray project = base + "/\xcf\xf0\xee\xe5\xea\xf2"; // «Проект» in Windows-1251
    ASSERT_EQ(::mkdir(project.constData(), 0700), 0);
    for (const QByteArray& name :
         {QByteArray("session.json"), QFile::encodeName(QStringLiteral("Привод"))})
        ASSERT_EQ(::rename((base + '/' + name).constData(), (project + '/' + name).constData()), 0);
    qputenv("VELTO_CAD_SESSION", project + "/session.json");

    w.velto().CreatePDF();
    ASSERT_FALSE(w.messages.texts().isEmpty());
    EXPECT_EQ(w.messages.texts().first(),
              QStringLiteral("Нет доступа к Autodesk Inventor\r\nФайл сеанса САПР "
                             "«%1/\\xCF\\xF0\\xEE\\xE5\\xEA\\xF2/session.json» недоступен: путь к "
                             "нему не в кодировке UTF-8")
                  .arg(w.dir.path()));
    EXPECT_TRUE(w.opened.isEmpty());
    // back under a name the temporary folder's removal can read
    ASSERT_EQ(::rename(project.constData(), (base + "/project").constData()), 0);
}

// Without a program that opens PDF files the export said nothing on screen (only the error
// stream had the failed opening): the user hears where the PDF lies and why it did not open,
// and the drawing is not printed on "Adobe PDF" as well.
TEST(PdfExport, APdfThatNoProgramOpensIsSaidWithItsFile)
{
    PdfWorld w({QStringLiteral("Adobe PDF")});
    velto::ctx().shell =
        std::make_shared<sys::AnsweringShell>([](const QString&) { return false; });
    w.openDrawing(QStringLiteral("Привод/Сборка.idw"));
    w.velto().CreatePDF();
    const QString pdf = w.path(QStringLiteral("Привод/Сборка.pdf"));
    EXPECT_TRUE(testing_support::readFile(pdf).startsWith("%PDF"));
    ASSERT_EQ(w.messages.texts().size(), 1);
    const QString said = w.messages.texts().front();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(pdf))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("нет программы для открытия файла")))
        << said.toStdString();
    EXPECT_TRUE(w.printers->printed().empty());
}
