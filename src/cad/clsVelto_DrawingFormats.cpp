// The drawing of a component, found by its file name beside the component file or in the
// folder above, and the sheet formats of a drawing for the "Формат" column of the
// specification: one format, or "*)" with a note listing the formats when the sheets differ.

#include "cad/clsVelto.h"

#include "cad/CommonMCAD.h"
#include "cad/SheetFormats.h"
#include "cad/clsOccu.h"
#include "core/Failure.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace {

constexpr qsizetype kTextLimit = 512;

const QString kEmRule = QStringLiteral("—");

// The designation, one blank and any text: "АБВ.001 Вал.idw".
const QStringList& spacedTails()
{
    static const QStringList tails{QStringLiteral(" *.idw")};
    return tails;
}

// The designation directly followed by the extension, or by a blank, a dot or "(" and any text:
// "АБВ.001.idw", "АБВ.001(2).idw", but never the drawing of an execution "АБВ.001-01.idw".
const QStringList& closeTails()
{
    static const QStringList tails{QStringLiteral(".idw"), QStringLiteral("[ .(]*.idw")};
    return tails;
}

// A designation that ends with an execution number after a hyphen or an em dash.
bool endsWithExecution(const QString& d)
{
    for (const char* p : {"*#[-—]##", "*#[-—]###", "*#[-—]##.##"})
        if (rt::Like(d, QString::fromUtf8(p))) return true;
    return false;
}

} // namespace

void clsVelto::SP_ReadDrawingSize(const QString& dirAsseDoc, clsOccu& occu,
                                  DrawingCache& arrSyzeAndFile, QString& sOccuFileName,
                                  QString& sRefDocFullName, rt::StatusLine* sbState, long& appVer)
{
    const qsizetype sep = std::max(sRefDocFullName.lastIndexOf(QLatin1Char('/')),
                                   sRefDocFullName.lastIndexOf(QLatin1Char('\\')));
    QString folderF = sep >= 0 ? sRefDocFullName.left(sep) : QString();
    if (folderF.isEmpty()) {
        // Only a virtual component has no file: its drawing lies beside the assembly and is
        // named after its line.
        if (!sOccuFileName.contains(QLatin1String("<Virtual Component>"))) return;
        folderF = dirAsseDoc;
        sOccuFileName = occu.LineNew;
    }
    const QString folderP = velto::ParentFolder(folderF);
    const QString fileName = sOccuFileName;

    QString found, drawFolder;
    auto tryIn = [&](const QString& folder, const QString& designation, const QStringList& tails) {
        if (!found.isEmpty()) return;
        const QStringList files = DrawingFilesLike(folder, designation, tails);
        if (files.isEmpty()) return;
        found = files.first();
        drawFolder = folder;
    };

    QString d;
    qsizetype p = fileName.indexOf(QLatin1Char(' ')) + 1; // 1-based, 0 for none
    if (p > 0) {
        d = rt::Trim(fileName.left(p - 1));
        tryIn(folderF, d, spacedTails());
        tryIn(folderP, d, spacedTails());
        if (found.isEmpty()) {
            QString execution = QStringLiteral("00     ");
            d = velto::ExecutionFromPath(fileName, execution);
            if (!d.isEmpty()) {
                tryIn(folderF, d, spacedTails());
                tryIn(folderP, d, spacedTails());
            }
        }
    } else {
        p = fileName.lastIndexOf(QLatin1Char('.')) + 1;
        if (p > 0) {
            d = rt::Trim(fileName.left(p - 1));
            tryIn(folderF, d, closeTails());
            tryIn(folderP, d, spacedTails());
        }
    }
    if (found.isEmpty()) {
        // A copy number right after the designation.
        const QString blank = p > 0 ? QStringLiteral(" ") : QString();
        for (const QString& folder : {folderF, folderP})
            for (const int digits : {1, 2})
                tryIn(folder, d,
                      {QLatin1Char('(') + QString(digits, QLatin1Char('?')) + QLatin1Char(')') +
                       blank + QStringLiteral("*.idw")});
    }
    if (found.isEmpty() && endsWithExecution(d)) {
        // An execution without a drawing of its own: the drawing of the base designation.
        const qsizetype dash = std::max(d.lastIndexOf(QLatin1Char('-')), d.lastIndexOf(kEmRule));
        if (dash >= 0) {
            const QString base = d.left(dash);
            tryIn(folderF, base, spacedTails());
            tryIn(folderP, base, spacedTails());
            tryIn(folderF, base, closeTails());
            tryIn(folderP, base, closeTails());
        }
    }
    if (found.isEmpty()) return;

    const QString drawPath = velto::PathCombine(drawFolder, found);
    occu.DrawPath(drawPath);
    for (const DrawingCacheEntry& e : arrSyzeAndFile) {
        if (e.path == drawPath) {
            occu.DrawSize(e.size);
            occu.DrawOboz(e.oboz);
            occu.DrawPrim(e.prim);
            return;
        }
    }
    velto::SetStatusText(sbState,
                         velto::JoinedText({QStringLiteral("Определение формата документа "), found,
                                            QStringLiteral("...")}));
    if (stopPoint()) return;
    QString oboz, prim;
    occu.DrawSize(SP_DrawingSheetsSize(drawPath, oboz, prim, appVer));
    occu.DrawOboz(oboz);
    occu.DrawPrim(prim);
    // The first drawing goes into an entry the caller left empty, later ones are appended.
    const DrawingCacheEntry entry{drawPath, occu.DrawSize(), oboz, prim};
    if (arrSyzeAndFile.empty() || !arrSyzeAndFile.back().path.isEmpty())
        arrSyzeAndFile.push_back(entry);
    else
        arrSyzeAndFile.back() = entry;
}

QString clsVelto::SP_DrawingSheetsSize(const QString& ffnDrawing, QString& sOboz, QString& sPrim,
                                       long /*appVer*/)
{
    sOboz.clear();
    sPrim.clear();
    if (ffnDrawing.isEmpty()) return QString();
    // A server of its own for each drawing: nothing is kept between calls.
    cadm::DocumentServer server;
    const Doc doc = server.Open(ffnDrawing);
    if (!doc) return QString();
    QString list;
    velto::CatchFailure(velto::FailureReport(QStringLiteral("SP_DrawingSheetsSize")), [&] {
        QString oboz = velto::FileNameOfPath(ffnDrawing);
        const qsizetype sb = oboz.indexOf(QStringLiteral("СБ"));
        if (sb >= 0) {
            oboz.truncate(sb + 2);
        } else {
            const qsizetype dot = oboz.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0) oboz.truncate(dot);
        }
        sOboz = oboz.left(kTextLimit);
        if (!doc->isDrawing())
            throw rt::Error(QStringLiteral("Документ не является чертежом: ") + ffnDrawing);
        QStringList formats; // in sheet order, each once
        bool stopped = false;
        for (const std::shared_ptr<cadm::Sheet>& sheet : doc->sheets) {
            std::shared_ptr<cadm::Sheet> s = sheet;
            QString f = s ? CurrentSheetSize(s) : QString();
            if (f.isEmpty()) f = QStringLiteral("X"); // no standard format
            // Only an equal format is a repeat: A4 after A4x3 is a format of its own.
            if (!formats.contains(f)) formats << f;
            list = formats.join(QLatin1Char(','));
            if (stopPoint()) {
                stopped = true;
                break;
            }
        }
        if (!stopped && list.size() > 2) {
            sPrim = (list + QStringLiteral("*)")).left(kTextLimit);
            list = QStringLiteral("*)");
        }
        list = list.left(kTextLimit);
    });
    server.Close();
    return list;
}

QString clsVelto::CurrentSheetSize(std::shared_ptr<cadm::Sheet>& oSheet)
{
    if (!oSheet) {
        // The active sheet of the active drawing; no application, drawing or sheet: no format.
        App app = appAlive() ? mAipApp : App();
        if (!app && mAttach) {
            try {
                app = mAttach();
            } catch (const rt::Error&) {
                // a broken session is no running application
            }
        }
        if (!app) return QString();
        const Doc doc = app->ActiveDocument();
        if (!doc || !doc->isDrawing()) return QString();
        oSheet = doc->ActiveSheet();
        if (!oSheet) return QString();
    }
    return velto::SheetFormatBySize(oSheet->width * 10.0, oSheet->height * 10.0);
}
