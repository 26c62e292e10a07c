// Title-block prompts and the attribute record: reading the first-sheet title block into the
// record, writing every title block from it, the prompt-value lists of the definitions; the
// approval-sheet text, the sortament underline and the view scale.

#include "cad/clsVelto.h"

#include "attributes/TitlePrompts.h"
#include "attributes/clsAttDoc.h"
#include "cad/DrawingEdit.h"
#include "cad/FrameSupport.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/cadmodel/SheetRenderer.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"

#include <QCoreApplication>
#include <set>

namespace {

using rt::kCrLf;

// The prompt codes in the order they are tested: the first one a prompt text holds wins.
const QStringList& promptCodeOrder()
{
    static const QStringList codes = {
        QStringLiteral("INPO"),  QStringLiteral("INPD"),  QStringLiteral("INVZ"),
        QStringLiteral("INDU"),  QStringLiteral("INDD"),  QStringLiteral("PROJ"),
        QStringLiteral("INDE"),  QStringLiteral("PERV"),  QStringLiteral("SPRA"),
        QStringLiteral("IZME"),  QStringLiteral("IZML"),  QStringLiteral("NDOC"),
        QStringLiteral("IZMD"),  QStringLiteral("DESI"),  QStringLiteral("CHEC"),
        QStringLiteral("TCON"),  QStringLiteral("ADDB"),  QStringLiteral("ADDF"),
        QStringLiteral("NCON"),  QStringLiteral("APPR"),  QStringLiteral("DESD"),
        QStringLiteral("CHED"),  QStringLiteral("TCOD"),  QStringLiteral("ADDD"),
        QStringLiteral("NCOD"),  QStringLiteral("APPD"),  QStringLiteral("OBOZ"),
        QStringLiteral("NAIM1"), QStringLiteral("NAIM2"), QStringLiteral("NAIM3"),
        QStringLiteral("TDOC"),  QStringLiteral("MATE1"), QStringLiteral("MATE2"),
        QStringLiteral("MATE3"), QStringLiteral("LITE"),  QStringLiteral("L2"),
        QStringLiteral("L3"),    QStringLiteral("MASS"),  QStringLiteral("SCAL"),
        QStringLiteral("PAGE"),  QStringLiteral("FIRM1"), QStringLiteral("FIRM2"),
        QStringLiteral("FIRM3"), QStringLiteral("ALIT"),  QStringLiteral("ADOC"),
        QStringLiteral("ICUS")};
    return codes;
}

void titleBlocksDoEvents()
{
    QCoreApplication::processEvents();
}

// The title blocks describe the drawing's main model: the model of the first view of the first
// sheet that has views, whichever sheet the user has active. The model lookup and the view
// scale read the active sheet; for as long as this lives, that sheet stands as the active one
// (the drawing is not changed by it).
class MainModelSheetActive {
public:
    explicit MainModelSheetActive(std::shared_ptr<cadm::Document> drawing)
        : m_drawing(std::move(drawing))
    {
        if (!m_drawing) return;
        m_active = m_drawing->activeSheet;
        for (size_t i = 0; i < m_drawing->sheets.size(); ++i) {
            if (m_drawing->sheets[i]->drawingViews.empty()) continue;
            m_drawing->activeSheet = int(i);
            break;
        }
    }
    ~MainModelSheetActive()
    {
        if (m_drawing) m_drawing->activeSheet = m_active;
    }
    MainModelSheetActive(const MainModelSheetActive&) = delete;
    MainModelSheetActive& operator=(const MainModelSheetActive&) = delete;

private:
    std::shared_ptr<cadm::Document> m_drawing;
    int m_active = 0;
};

} // namespace

QString clsVelto::PromptAttributeCode(const QString& sPrompt) const
{
    for (const QString& code : promptCodeOrder())
        if (rt::Like(sPrompt, QLatin1Char('*') + code + QLatin1Char('*'))) return code;
    return QString();
}

void clsVelto::CommaSplitThree(QString& s1, QString& s2, QString& s3, const QString& sText) const
{
    s1.clear();
    s2.clear();
    s3.clear();
    const QStringList parts =
        sText.contains(QLatin1Char(',')) ? sText.split(QLatin1Char(',')) : QStringList{sText};
    if (parts.size() > 0) s1 = rt::Trim(parts[0]);
    if (parts.size() > 1) s2 = rt::Trim(parts[1]);
    if (parts.size() > 2) s3 = rt::Trim(parts[2]);
}

void clsVelto::ThreeLinesArrange(QString& o1, QString& o2, QString& o3, const QString& i1,
                                 const QString& i2, const QString& i3) const
{
    const QString a = rt::Trim(i1), b = rt::Trim(i2), c = rt::Trim(i3);
    if (!a.isEmpty() && b.isEmpty() && c.isEmpty()) {
        o1.clear();
        o2 = a;
        o3.clear();
    } else if (a.isEmpty() && b.isEmpty() && !c.isEmpty()) {
        o1.clear();
        o2 = c;
        o3.clear();
    } else {
        o1 = a;
        o2 = b;
        o3 = c;
    }
}

QStringList clsVelto::ArrayPromptStrings(clsAttDoc& oAD, const QString& sTitBlkName,
                                         long nSheetsCount)
{
    try {
        auto& table = mSettings.CustomProperties;
        const auto avn = [&](const QString& codeName, long sheets) {
            const QString code = oAD.GetByName(QStringLiteral("A_") + codeName).toString();
            bool modified = false, standard = false;
            QString l1, l2, l3;
            return velto::AttribValueByName(oAD, table, code, modified, true, int(sheets), 1,
                                            standard, l1, l2, l3);
        };
        const auto trimmed = [&](const QString& code, long sheets) {
            return rt::Trim(avn(code, sheets));
        };
        using namespace velto::cad;
        QStringList v;
        // The values in the order of their places: the record's loaded and modified states move
        // with each value fetched, in this order.
        if (rt::Like(sTitBlkName, QStringLiteral("*1"))) {
            const long n = nSheetsCount;
            v.resize(FirstSheetPromptCount);
            v[PromptObozTurned] = trimmed(QStringLiteral("OBOZ"), 1);
            v[PromptChec] = trimmed(QStringLiteral("CHEC"), 1);
            v[PromptNcon] = trimmed(QStringLiteral("NCON"), 1);
            v[PromptTcon] = trimmed(QStringLiteral("TCON"), 1);
            v[PromptIzme] = trimmed(QStringLiteral("IZME"), n);
            v[PromptDesi] = trimmed(QStringLiteral("DESI"), 1);
            v[PromptAppr] = trimmed(QStringLiteral("APPR"), 1);
            v[PromptAppd] = trimmed(QStringLiteral("APPD"), 1);
            v[PromptNcod] = trimmed(QStringLiteral("NCOD"), 1);
            v[PromptAddf] = trimmed(QStringLiteral("ADDF"), 1);
            v[PromptChed] = trimmed(QStringLiteral("CHED"), 1);
            v[PromptTcod] = trimmed(QStringLiteral("TCOD"), 1);
            v[PromptDesd] = trimmed(QStringLiteral("DESD"), 1);
            v[PromptAddb] = trimmed(QStringLiteral("ADDB"), 1);
            v[PromptAddd] = trimmed(QStringLiteral("ADDD"), 1);
            v[PromptNdoc] = trimmed(QStringLiteral("NDOC"), n);
            v[PromptIzmd] = trimmed(QStringLiteral("IZMD"), n);
            // The scale and the mass keep the blanks of a value typed by hand.
            v[PromptScal] = oAD.aScal().isEmpty() ? QString() : avn(QStringLiteral("SCAL"), 1);
            v[PromptOboz] = trimmed(QStringLiteral("OBOZ"), 1);
            v[PromptMass] = oAD.aMass().isEmpty() ? QString() : avn(QStringLiteral("MASS"), 1);
            avn(QStringLiteral("LITE"), 1);
            CommaSplitThree(v[PromptLite1], v[PromptLite2], v[PromptLite3], oAD.aLite());
            v[PromptInde] = trimmed(QStringLiteral("INDE"), 1);
            v[PromptPerv] = trimmed(QStringLiteral("PERV"), 1);
            v[PromptAlit] = trimmed(QStringLiteral("ALIT"), 1);
            v[PromptAdoc] = trimmed(QStringLiteral("ADOC"), 1);
            v[PromptTdoc] = trimmed(QStringLiteral("TDOC"), 1);
            avn(QStringLiteral("NAIM"), 1);
            ThreeLinesArrange(v[PromptNaim1], v[PromptNaim2], v[PromptNaim3], oAD.aNaim1(),
                              oAD.aNaim2(), oAD.aNaim3());
            avn(QStringLiteral("MATE"), 1);
            ThreeLinesArrange(v[PromptMate1], v[PromptMate2], v[PromptMate3], oAD.aMate1(),
                              oAD.aMate2(), oAD.aMate3());
            avn(QStringLiteral("FIRM"), 1);
            ThreeLinesArrange(v[PromptFirm1], v[PromptFirm2], v[PromptFirm3], oAD.aFirm1(),
                              oAD.aFirm2(), oAD.aFirm3());
            v[PromptIcus] = trimmed(QStringLiteral("ICUS"), 1);
            v[PromptSpra] = trimmed(QStringLiteral("SPRA"), 1);
            v[PromptInpo] = trimmed(QStringLiteral("INPO"), n);
            v[PromptInpd] = trimmed(QStringLiteral("INPD"), n);
            v[PromptInvz] = trimmed(QStringLiteral("INVZ"), n);
            v[PromptIndu] = trimmed(QStringLiteral("INDU"), n);
            v[PromptIndd] = trimmed(QStringLiteral("INDD"), n);
            v[PromptIzml] = trimmed(QStringLiteral("IZML"), n);
            v[PromptPage] = trimmed(QStringLiteral("PAGE"), n);
        } else if (rt::Like(sTitBlkName, QStringLiteral("*2"))) {
            v.resize(NextSheetPromptCount);
            v[NextPromptObozTurned] = trimmed(QStringLiteral("OBOZ"), 1);
            avn(QStringLiteral("IZML"), 1);
            // The change block of a next sheet shows only a replacement.
            const bool replaced = oAD.aIzml() == QStringLiteral("Зам.");
            v[NextPromptIzme] = replaced ? rt::Trim(oAD.aIzme()) : QString();
            v[NextPromptNdoc] = replaced ? rt::Trim(oAD.aNdoc()) : QString();
            v[NextPromptIzmd] = replaced ? rt::Trim(oAD.aIzmd()) : QString();
            v[NextPromptOboz] = trimmed(QStringLiteral("OBOZ"), 1);
            v[NextPromptInpo] = trimmed(QStringLiteral("INPO"), 1);
            v[NextPromptInpd] = trimmed(QStringLiteral("INPD"), 1);
            v[NextPromptInvz] = trimmed(QStringLiteral("INVZ"), 1);
            v[NextPromptIndu] = trimmed(QStringLiteral("INDU"), 1);
            v[NextPromptIndd] = trimmed(QStringLiteral("INDD"), 1);
            v[NextPromptIzml] = replaced ? rt::Trim(oAD.aIzml()) : QString();
        }
        return v;
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("ArrayPromptStrings"), e);
        return QStringList();
    }
}

void clsVelto::AttribsFromTitleBlock(clsAttDoc& oAD, QString& sheetName, QString& nameTitle,
                                     rt::StatusLine* pnStatus)
{
    QString ffn;
    long appVer = 0, count = 0, active = 0;
    Doc doc;
    if (!IsDrawDoc(ffn, appVer, doc, count, active, pnStatus)) return;
    try {
        mDrawDoc = mAipApp->ActiveDocument();
        if (sheetName.isEmpty()) {
            if (auto s = mDrawDoc->ActiveSheet()) sheetName = s->name;
            oAD.aShee(sheetName);
            oAD.aFile(velto::FileNameOfPath(DocFullFileName(mDrawDoc)));
        }
        QString display, model, pnum, desc, custOboz, custNaim, zagot, zagotPnum, zagotDesc,
            zagotOboz, zagotNaim;
        bool isPart = false, isAsse = false;
        Doc modelDoc;
        QString mass, scale;
        {
            const MainModelSheetActive main(mDrawDoc);
            ComponentAI(display, isPart, isAsse, model, pnum, desc, custOboz, custNaim, zagot,
                        zagotPnum, zagotDesc, zagotOboz, zagotNaim, modelDoc);
            ParametersFromModel(modelDoc);
            if (modelDoc) {
                mass = GetComponentMass(mSettings.OnlyKg);
                scale = ViewScale();
            }
        }
        // The approval designation as the drawing holds it is the loaded one too: a field
        // equal to it is unchanged.
        if (!mDrawDoc->sheets.empty()) oAD.ObozLUFirst(LU_Read(mDrawDoc->sheets.front()));

        int first = -1;
        for (int i = 0; i < int(mDrawDoc->sheets.size()); ++i) {
            const auto& s = mDrawDoc->sheets[size_t(i)];
            if (!s->titleBlock) continue;
            nameTitle = s->titleBlock->definitionName;
            if (rt::Like(nameTitle, QStringLiteral("*[hv]1"))) {
                first = i;
                break;
            }
        }
        if (first >= 0) {
            const qsizetype a = nameTitle.indexOf(QLatin1Char('A'));
            if (a >= 0) oAD.aForm(nameTitle.mid(a, 2));
            if (auto def = mDrawDoc->TitleBlockDefinition(nameTitle)) {
                for (const auto& box : def->sketch.textBoxes) {
                    const QString text = cadm::TitleBlockResultText(*mDrawDoc, first, *def, *box);
                    if (rt::Like(box->formattedText, QStringLiteral("*Prompt*"))) {
                        // Without a model the title block keeps the mass and scale it shows.
                        velto::AttributeToAD(oAD, PromptAttributeCode(box->formattedText), text,
                                             modelDoc ? mass : text, modelDoc ? scale : text,
                                             mDrawDoc->CountedSheets(), box->rotation == 0, true);
                    } else if (rt::Like(box->formattedText, QStringLiteral("*Number of sheets*"))) {
                        oAD.aPagsFirst(text);
                    }
                }
            }
        }
        if (!zagotPnum.isEmpty()) oAD.aMate(QStringLiteral("Загот. ") + zagotPnum);
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("AttribsFromTitleBlock"), e);
    }
}

void clsVelto::AttribsToTitleBlocks(clsAttDoc& oAD, const QString& sLogoPath, bool)
{
    if (!appAlive() && !AipApp()) return;
    velto::cad::RedrawLock lock(mAipApp);
    const auto step = [&](const auto& f) {
        try {
            f();
        } catch (const std::exception& e) {
            velto::ReportFailure(QStringLiteral("AttribsToTitleBlocks"), e);
        }
    };
    Doc doc = mAipApp->ActiveDocument();
    if (doc && doc->isDrawing()) {
        mDrawDoc = doc;
        const long count = long(doc->CountedSheets()); // as the title blocks count them
        // Every list is built and checked before any title block is replaced.
        std::vector<QStringList> lists(doc->sheets.size());
        for (size_t i = 0; i < doc->sheets.size(); ++i) {
            const auto& s = doc->sheets[i];
            if (!s->titleBlock || !doc->TitleBlockDefinition(s->titleBlock->definitionName))
                continue;
            step([&] {
                lists[i] = ArrayPromptStrings(oAD, s->titleBlock->definitionName, count);
                if (count > 1 && lists[i].size() == velto::cad::FirstSheetPromptCount)
                    lists[i][velto::cad::PromptPage] = velto::SheetNameNumber(s->name);
            });
        }
        for (size_t i = 0; i < doc->sheets.size(); ++i) {
            const auto& s = doc->sheets[i];
            if (lists[i].isEmpty()) continue; // a sheet without a list keeps its title block
            step([&] {
                mPromptStrings = lists[i];
                const QString name = s->titleBlock->definitionName;
                titleBlocksDoEvents();
                titleBlocksDoEvents();
                auto tb = std::make_shared<cadm::TitleBlock>();
                tb->definitionName = name;
                tb->promptStrings = mPromptStrings;
                s->titleBlock = tb;
                doc->markChanged();
                if (mPromptStrings.size() == velto::cad::FirstSheetPromptCount &&
                    !sLogoPath.isEmpty())
                    TitleBlockLogoInsert(doc->TitleBlockDefinition(name), sLogoPath);
            });
        }
        step([&] { doc->setDesignProperty(cadm::kPartNumberPos, QString()); });
        step([&] {
            if (doc->sheets.empty()) return;
            LU_Insert(doc->sheets.front(), oAD.ObozLU());
            oAD.ObozLUFirst(oAD.ObozLU()); // written as the title blocks' fields are
        });
        step([&] {
            QString display, model, pnum, desc, custOboz, custNaim, zagot, zagotPnum, zagotDesc,
                zagotOboz, zagotNaim;
            bool isPart = false, isAsse = false;
            Doc modelDoc;
            {
                const MainModelSheetActive main(doc);
                ComponentAI(display, isPart, isAsse, model, pnum, desc, custOboz, custNaim, zagot,
                            zagotPnum, zagotDesc, zagotOboz, zagotNaim, modelDoc);
            }
            CustomPropertiesToModel(modelDoc);
        });
    }
}

// ---- Approval-sheet text ------------------------------------------------------------------------

void clsVelto::LU_Insert(const std::shared_ptr<cadm::Sheet>& oSheet, const QString& sObozLU)
{
    if (!oSheet) throw rt::Error(QStringLiteral("Нет листа чертежа"));
    SheetSketchesDeleteByAttribSet(oSheet, QStringLiteral("OBOZ_LU"));
    if (sObozLU.isEmpty()) return;
    auto sketch = std::make_shared<cadm::Sketch>();
    sketch->attributeSets.Add(QStringLiteral("OBOZ_LU"));
    auto box = std::make_shared<cadm::TextBox>();
    box->text = QStringLiteral("Утвержден") + kCrLf + sObozLU;
    box->formattedText = box->text;
    // Its two lines stand between the title block, whose top is 6.0 cm above the sheet's lower
    // edge, and the technical requirements, which stand from 7.5 cm up: clear of both.
    box->position = QPointF(oSheet->width - 18.7, 6.2);
    box->horizontalJustification = cadm::kAlignTextLeft;
    box->verticalJustification = cadm::kAlignTextLower;
    sketch->textBoxes.push_back(box);
    oSheet->sketches.push_back(sketch);
    if (mDrawDoc) mDrawDoc->markChanged();
}

QString clsVelto::LU_Read(const std::shared_ptr<cadm::Sheet>& oSheet)
{
    if (!oSheet) throw rt::Error(QStringLiteral("Нет листа чертежа"));
    QString result;
    for (const auto& s : oSheet->sketches) {
        if (!s->attributeSets.NameIsUsed(QStringLiteral("OBOZ_LU"))) continue;
        for (const auto& t : s->textBoxes)
            result = velto::ApprovedDocFromNote(t->text);
    }
    return result;
}

// ---- Sortament underline and view scale -------------------------------------------------------

void clsVelto::FormatSortament(clsAttDoc& oAD)
{
    const QString standard = QStringLiteral("*[ Г]ОСТ*");
    const bool underline = rt::Like(oAD.aMate2(), standard) && rt::Like(oAD.aMate3(), standard);
    if (!mDrawDoc) return;
    const QString open = underline ? QStringLiteral("<StyleOverride Underline='True'>")
                                   : QStringLiteral("<StyleOverride Underline='False'>");
    const QString close = QStringLiteral("</StyleOverride>");
    std::set<const cadm::SketchDefinition*> done; // a definition shared by sheets is set once
    for (const auto& s : mDrawDoc->sheets) {
        if (!s->titleBlock ||
            !rt::Like(s->titleBlock->definitionName, QStringLiteral("ESKD*[hv]1")))
            continue;
        auto def = mDrawDoc->TitleBlockDefinition(s->titleBlock->definitionName);
        if (!def || !done.insert(def.get()).second) continue;
        for (const auto& t : def->sketch.textBoxes) {
            const QString& f = t->formattedText;
            if (!rt::Like(f, QStringLiteral("*Prompt*")) ||
                rt::Like(f, QStringLiteral("*MATE1*")) || !rt::Like(f, QStringLiteral("*MATE2*")))
                continue;
            QString inner = f;
            // An earlier underline setting is replaced, not wrapped again.
            while (inner.startsWith(QLatin1String("<StyleOverride Underline=")) &&
                   inner.endsWith(close)) {
                const qsizetype gt = inner.indexOf(QLatin1Char('>'));
                inner = inner.mid(gt + 1, inner.size() - gt - 1 - close.size());
            }
            t->formattedText = open + inner + close;
            mDrawDoc->markChanged();
        }
    }
}

QString clsVelto::ViewScale()
{
    App app = appAlive() ? mAipApp : AipApp();
    if (!app) throw rt::Error(QStringLiteral("Нет доступа к Autodesk Inventor"));
    Doc doc = app->ActiveDocument();
    if (!doc || !doc->isDrawing())
        throw rt::Error(QStringLiteral("Активный документ не является чертежом"));
    auto sheet = doc->ActiveSheet();
    if (!sheet) throw rt::Error(QStringLiteral("В чертеже нет листов"));
    double scale = 0;
    for (const auto& v : sheet->drawingViews) {
        if (v->parentView.isEmpty()) {
            scale = v->scale;
            break;
        }
    }
    if (scale <= 0) return QString();
    if (scale == 1) return QStringLiteral("1 : 1");
    if (scale > 1) return rt::CStr(scale) + QStringLiteral(" : 1");
    return QStringLiteral("1 : ") + rt::CStr(1.0 / scale);
}
