// The title data of the active document as the title-block editor reads it.

#include "cad/clsVelto.h"

#include "attributes/clsAttDoc.h"
#include "cad/CommonMCAD.h"
#include "core/Context.h"
#include "core/Executions.h"
#include "core/Forms.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// Gives the windows back after the CAD window was brought forward, however the reading ends.
class TitleDataCadBracket {
public:
    explicit TitleDataCadBracket(QWidget* window) : m_window(window)
    {
        // The window's own stay on top is suspended and given back; a window without it is
        // left as it stands.
        const QAction* onTop =
            window ? window->findChild<QAction*>(QStringLiteral("mnuViewWtop")) : nullptr;
        m_keepState = !(onTop && onTop->isChecked());
        velto::ActivateCadWindow(m_window, m_keepState, m_dialogTitle, m_dialogHandle, m_layout);
    }
    ~TitleDataCadBracket()
    {
        try {
            velto::ReturnFromCad(m_window, m_keepState, m_dialogTitle, m_dialogHandle, m_layout);
        } catch (...) {
        }
    }
    TitleDataCadBracket(const TitleDataCadBracket&) = delete;
    TitleDataCadBracket& operator=(const TitleDataCadBracket&) = delete;

private:
    QWidget* m_window;
    bool m_keepState = true;
    QString m_dialogTitle;
    QString m_dialogHandle;
    QString m_layout;
};

} // namespace

void clsVelto::ObozNaimFromPartNumber(const QString& sPartNumber, QString& sOboz, QString& sNaim,
                                      QString& sBoth)
{
    sOboz.clear();
    sNaim.clear();
    sBoth.clear();
    QString name = sPartNumber;
    const qsizetype bracket = name.lastIndexOf(QLatin1Char('['));
    if (bracket > 0) name.truncate(bracket);
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        sOboz = name;
    } else {
        sOboz = name.left(blank);
        sNaim = rt::Trim(name.mid(blank + 1));
    }
    velto::QuotesToDouble(sOboz, sNaim);
    sBoth = rt::Trim(sOboz + QLatin1Char(' ') + sNaim);
}

QString clsVelto::ActiveDocumentName()
{
    if (!appAlive() || mAipApp->Documents().empty()) return QString();
    return DocFullFileName(mAipApp->ActiveDocument());
}

QString clsVelto::PropertiesText(const Doc& doc) const
{
    QString text;
    if (!doc) return text;
    for (const auto& set : doc->propertySets.sets) {
        if (!set) continue;
        for (const cadm::Property& p : set->properties)
            text += set->internalName + QLatin1Char('|') + p.name + QLatin1Char('=') +
                    p.value.toString() + QLatin1Char('\n');
    }
    return text;
}

void clsVelto::SaveDocument(const Doc& doc)
{
    if (!doc) throw rt::Error(QStringLiteral("Нет документа для сохранения"));
    if (!appAlive()) throw rt::Error(QStringLiteral("CAD-система не запущена"));
    mAipApp->Save(*doc);
}

bool clsVelto::SpecTitleFromExecutions(clsAttDoc& rec) const
{
    if (!rec.aOboz().isEmpty()) return false;
    const velto::ExecutionsTable& execs = velto::TheExecutions();
    QString oboz;
    QString naim;
    velto::SplitFileNameOboz(oboz, naim, execs.at(velto::ExecAssemblyPath, 0),
                             execs.at(velto::ExecPartNumber, 0),
                             execs.at(velto::ExecDescription, 0), mSettings.ObozNaimFrom);
    velto::QuotesToDouble(oboz, naim);
    rec.aOboz(oboz);
    rec.aNaim(naim);
    return rec.aOboz().isEmpty();
}

void clsVelto::TitleForAip(TitleEditorLink& editor, const QString& sDirPj, const QString& sPj,
                           QString& sPnum, TextTable& sArrPartMate, TextTable& sArrPartDens,
                           rt::StatusReporter* sbTitle)
{
    velto::Context& c = velto::ctx();
    if (!mAttDoc) mAttDoc = std::make_shared<clsAttDoc>();
    clsAttDoc& rec = *mAttDoc;
    rec.aProj(sPj);

    if (editor.OpenedFromSpec) {
        editor.setCaption(velto::ProgramTitle() + QStringLiteral(" Основная надпись спецификации"));
        if (SpecTitleFromExecutions(rec)) editor.AttribsFromDOCUS(rec, QStringLiteral("Excel"));
        editor.AccoCustFieldsVisible();
        // The workbook the specification's output writes.
        if (sbTitle)
            sbTitle->panel(1)->setText(
                editor.specWorkbookFile
                    ? editor.specWorkbookFile()
                    : velto::PathCombine(sDirPj, sPj + QStringLiteral(".xlsx")));
        return;
    }
    if (!editor.ActiveIsDrawing) return;

    const TitleDataCadBracket bracket(editor.window);
    Doc active = mAipApp ? mAipApp->ActiveDocument() : nullptr;
    if (!active) throw rt::Error(QStringLiteral("Нет активного документа"));
    // The editor keeps its own caption, and names the document read in it.
    editor.setCaption(velto::FormCaption(QStringLiteral("Основная надпись - [") +
                                         active->displayName + QLatin1Char(']')));
    QCoreApplication::processEvents();
    rec.aFile(DocFullFileName(active));

    QString displayName, ffnModel, desc, custOboz, custNaim, ffnZagot, zagPnum, zagDesc,
        zagCustOboz, zagCustNaim;
    bool modelPart = false;
    bool modelAsse = false;
    Doc model;
    ComponentAI(displayName, modelPart, modelAsse, ffnModel, sPnum, desc, custOboz, custNaim,
                ffnZagot, zagPnum, zagDesc, zagCustOboz, zagCustNaim, model);

    QString sheetSize, orientation;
    long sheets = 0;
    const bool hasTitleBlock = TitleBlockIsExist(c.TitleBlockName, sheetSize, orientation, sheets);
    const auto& fields = mSettings.CustomProperties;
    const QString& from = mSettings.ObozNaimFrom;
    if (hasTitleBlock) {
        QString sheetName;
        AttribsFromTitleBlock(rec, sheetName, c.TitleBlockName);
        if (model) {
            if (rec.aOboz().isEmpty() || rec.aNaimDB().isEmpty()) {
                QString oboz;
                QString naim;
                QString both;
                if (from == QLatin1String("0")) {
                    ObozNaimFromPartNumber(sPnum, oboz, naim, both);
                } else if (from == QLatin1String("1")) {
                    oboz = sPnum;
                    naim = desc;
                } else if (from == QLatin1String("2")) {
                    oboz = fields[velto::TitleFieldOboz][velto::Settings::OneLineValue];
                    naim = fields[velto::TitleFieldNaim][velto::Settings::OneLineValue];
                } else if (from == QLatin1String("3")) {
                    ObozNaimFromFileName(ffnModel, oboz, naim, both);
                }
                if (rt::Trim(rec.aOboz()).isEmpty()) rec.aObozFirst(oboz);
                if (rt::Trim(rec.aNaim()).isEmpty()) rec.aNaimFirst(naim);
            }
            if (rec.aMate().isEmpty() && !ffnZagot.isEmpty()) {
                QString blank;
                if (from == QLatin1String("0")) {
                    blank = zagPnum;
                } else if (from == QLatin1String("1")) {
                    blank = rt::Trim(zagPnum + QLatin1Char(' ') + zagDesc);
                } else if (from == QLatin1String("2")) {
                    blank = rt::Trim(zagCustOboz + QLatin1Char(' ') + zagCustNaim);
                } else if (from == QLatin1String("3")) {
                    QString oboz, naim;
                    ObozNaimFromFileName(ffnZagot, oboz, naim, blank);
                }
                if (!blank.isEmpty()) {
                    rec.aMate1First(QStringLiteral("Загот."));
                    rec.aMate2First(blank);
                }
            }
        }
    } else {
        if (!model) return;
        rec.aFileAI(displayName);
        editor.AttribsFromDOCUS(rec, QStringLiteral("FILEAI"));
        c.TitleBlockName = QStringLiteral("ESKD");
    }

    if (editor.ModelIsPart) {
        double density = 0;
        rec.aPartMate(PartMaterialAndDensity(density));
        rec.aPartDens(rt::CStr(density));
        if (editor.MatesVisible) {
            sArrPartMate = PartMateList(sArrPartDens);
            QString dens;
            const QString mateAI = editor.MateAIByObozMate(rec.aMateDB(), dens);
            editor.FillMaterialsCombo(sArrPartMate, sArrPartDens, mateAI);
        }
    }
    editor.setMassForeColor(0);
}
