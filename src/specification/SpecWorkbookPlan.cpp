// The plan of one output of the specification into a workbook: where it goes, the settings of
// its look and the objects it works with, gathered from the caller's suppliers.

#include "specification/SpecWorkbookPlan.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/SpecExcelApp.h"
#include "specification/SpecWorkbookRead.h"

#include <QFileInfo>

namespace velto {

namespace {

// The full file name of the active drawing, else assembly; whether either answered.
QString activeDocumentFile(clsVelto* v, bool& answered)
{
    answered = false;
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

} // namespace

FormingSettings SpecFormingSettingsOf(const Settings& s, long firstPageNumber, bool forPrinting)
{
    FormingSettings f;
    f.projIndexName = s.ProjIndexName;
    f.firstPageNumber = firstPageNumber;
    f.customFields = s.CustomFields;
    f.accountFields = s.AccountFields;
    f.forPrint = forPrinting;
    f.addLR = s.AddLR;
    f.linesIntWeight = s.LinesIntWeight;
    f.linesExtWeight = s.LinesExtWeight;
    f.font = s.ExcelFontName;
    f.italic = s.FontItalic;
    f.carryOfRecords = s.CarryOfRecords;
    f.pedaWithNewPage = s.PedaWithNewPage;
    f.logoFile = s.LogoAdd ? s.LogoPath : QString();
    f.linedLR = s.LinedLR;
    f.lrSheets = s.AddLRIfSheetsCountGreateThan;
    return f;
}

QString NewWorkbookSheetName(const clsAttDoc& rec)
{
    QString name = rec.aOboz();
    if (!rec.aIzme().isEmpty()) name += QLatin1Char('(') + rec.aIzme() + QLatin1Char(')');
    return wb::validSheetName(name);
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

QString SpecPathBesideDocument(const QString& documentFile, const QString& oboz,
                               const QString& naimDB)
{
    const QString folder = ParentFolder(documentFile);
    bool fromFile = false;
    const QString name = OutputNameBesideDocument(oboz, documentFile, fromFile);
    const QStringList found = FolderFiles(folder, LikeLiteral(name) + QStringLiteral("*.xls*"), 1);
    if (!found.isEmpty()) return PathCombine(folder, found.front());
    return PathCombine(folder, (fromFile ? name : rt::Trim(name + QLatin1Char(' ') + naimDB)) +
                                   QStringLiteral(".xlsx"));
}

SpecWorkbookPlan PlanSpecWorkbook(long firstPageNumber, bool forPrinting, bool withForming,
                                  const QString& projName, const QString& projDir,
                                  const Settings& settings, const QString& programFolder,
                                  clsVelto* cad, std::shared_ptr<clsAttDoc> attDoc,
                                  std::shared_ptr<clsGorvix> gorvix,
                                  std::shared_ptr<clsDesiDocDB> desiDocDB)
{
    SpecWorkbookPlan p;
    p.withForming = withForming;
    p.projName = projName;
    p.projDir = projDir;
    p.forming = SpecFormingSettingsOf(settings, firstPageNumber, forPrinting);
    p.attDoc = std::move(attDoc);
    p.gorvix = std::move(gorvix);
    p.desiDocDB = std::move(desiDocDB);
    if (settings.SpecByRamsolDoc) {
        p.target = SpecWorkbookTarget::ProjectWorkbook;
        p.path = PathCombine(projDir, projName + QStringLiteral(".xlsx"));
        p.candidates = SpecFileByOboz(projDir, projName);
    } else if (settings.SpecByDrawing) {
        p.target = SpecWorkbookTarget::BesideDocument;
        const QString file = activeDocumentFile(cad, p.documentActive);
        if (!file.isEmpty()) {
            p.path = SpecPathBesideDocument(file, p.attDoc->aOboz(), p.attDoc->aNaimDB());
            p.candidates = {p.path};
        }
    } else {
        const QString tpl = PathCombine(programFolder, QStringLiteral("gorvix.xlt"));
        if (!tpl.isEmpty() && QFileInfo::exists(wb::openXmlFileName(tpl))) p.templateFile = tpl;
        const QString sheet = p.attDoc ? NewWorkbookSheetName(*p.attDoc) : QString();
        if (!sheet.isEmpty()) p.path = WorkbookPathFor(UserWorkbookFolder(projDir), sheet);
    }
    return p;
}

SpecWorkbookPlan PlanSpecWorkbook(Context& c, long firstPageNumber, bool forPrinting,
                                  bool withForming, const QString& projName, const QString& projDir)
{
    if (!c.AttDoc) c.AttDoc = std::make_shared<clsAttDoc>();
    std::shared_ptr<clsGorvix> gorvix =
        c.Gorvix ? c.Gorvix : std::make_shared<clsGorvix>(*c.settings);
    SpecWorkbookPlan p =
        PlanSpecWorkbook(firstPageNumber, forPrinting, withForming, projName, projDir, *c.settings,
                         c.ProgramFolder, c.Velto.get(), c.AttDoc, std::move(gorvix), c.DesiDocDB);
    p.stopFlag = &c.StopFlag;
    return p;
}

} // namespace velto
