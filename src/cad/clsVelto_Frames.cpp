// Drawing frames: the master drawing of title-block definitions and its split copies, the copy
// of a definition into a drawing with the organisation's logo, the frame of a sheet (border and
// title block) and the deletion of a sheet.

#include "cad/clsVelto.h"

#include "attributes/clsAttDoc.h"
#include "cad/CommonMCAD.h"
#include "cad/DrawingEdit.h"
#include "cad/FramePicker.h"
#include "cad/FrameSupport.h"
#include "cad/SheetFormats.h"
#include "cad/frmSplitPamka.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/SystemCalls.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

namespace {

const QString kMasterName = QStringLiteral("PAMKA.idw");
const QString kCopyFolder = QStringLiteral("PAMKA");

// The events passed at the shared pace: the command's window stays drawn.
void doEvents()
{
    velto::cad::SharedEventPacer().pass();
}

using velto::cad::RedrawLock;

void addDefaultBorder(cadm::Sheet& sheet)
{
    auto b = std::make_shared<cadm::Border>();
    b->marginTop = 0.5;
    b->marginBottom = 0.5;
    b->marginLeft = 2.0;
    b->marginRight = 0.5;
    sheet.border = b;
}

void deleteUnusedFrameDefinitions(cadm::Document& doc)
{
    auto& defs = doc.titleBlockDefinitions;
    for (size_t i = defs.size(); i-- > 0;) {
        if (!defs[i]->name.contains(QLatin1String("ESKD_"))) continue;
        if (doc.TitleBlockDefinitionInUse(defs[i]->name)) continue;
        defs.erase(defs.begin() + long(i));
        doc.markChanged();
    }
}

long activeSheetIndex(const cadm::Document& doc)
{
    if (doc.sheets.empty()) return 0;
    return doc.activeSheet >= 0 && doc.activeSheet < int(doc.sheets.size())
               ? long(doc.activeSheet) + 1
               : 1;
}

// The drawing as it was, to be put back when a frame change fails half-way.
struct DrawingSnapshot {
    QJsonObject json;
    QString folder;

    explicit DrawingSnapshot(const cadm::Document& doc)
        : folder(QFileInfo(doc.fullFileName).absolutePath())
    {
        json = cadm::documentToJson(doc, folder);
    }
    void restore(cadm::Document& doc) const
    {
        auto old = cadm::documentFromJson(json, folder, doc.fullFileName);
        doc.sheets = old->sheets;
        doc.activeSheet = old->activeSheet;
        doc.titleBlockDefinitions = old->titleBlockDefinitions;
        doc.borderDefinitions = old->borderDefinitions;
        doc.propertySets = old->propertySets;
    }
};

} // namespace

namespace velto {

QString ProgramFolderFilePath(const QString& programFolder, const QString& fileName)
{
    const QString path = PathCombine(programFolder, fileName);
    bool found = false;
    try {
        found = FileExists(path);
    } catch (...) {
        found = false;
    }
    if (found) return path;
    ProgramMsgBox(QStringLiteral("Недоступен файл ") + fileName);
    return QString();
}

bool DefinitionSheetSize(const QString& name, double& widthCm, double& heightCm)
{
    if (!name.startsWith(QLatin1String("ESKD_")) || name.size() < 8) return false;
    const QChar orient = name.at(name.size() - 2);
    const QChar kind = name.at(name.size() - 1);
    if ((orient != QLatin1Char('h') && orient != QLatin1Char('v')) ||
        (kind != QLatin1Char('1') && kind != QLatin1Char('2')))
        return false;
    const QString format = name.mid(5, name.size() - 7);
    for (const auto& f : SheetFormatTable()) {
        if (f.name != format) continue;
        const bool landscape = orient == QLatin1Char('h');
        widthCm = (landscape ? f.longSide : f.shortSide) / 10.0;
        heightCm = (landscape ? f.shortSide : f.longSide) / 10.0;
        return true;
    }
    return false;
}

QString SheetNameNumber(const QString& sheetName)
{
    qsizetype i = sheetName.size();
    while (i > 0 && sheetName.at(i - 1) >= QLatin1Char('0') &&
           sheetName.at(i - 1) <= QLatin1Char('9'))
        --i;
    return sheetName.mid(i);
}

std::shared_ptr<cadm::SketchDefinition> CloneDefinition(const cadm::SketchDefinition& definition)
{
    return definition.clone();
}

} // namespace velto

// ---- Master drawing and split copies ---------------------------------------------------------

void clsVelto::SplitRAMKA()
{
    const QString master = velto::PathCombine(mProgramFolder, kMasterName);
    if (!velto::FileExists(master)) {
        velto::ProgramMsgBox(QStringLiteral("Не найден файл: ") + master);
        return;
    }
    App app = appAlive() ? mAipApp : AipApp();
    if (!app) return;

    std::unique_ptr<frmSplitPamka> form;
    Doc masterDoc;
    try {
        QStringList names = velto::FrameStyleNames();
        const QString copyFolder = velto::PathCombine(mProgramFolder, kCopyFolder);
        if (!velto::FolderExists(copyFolder) && !QDir().mkpath(copyFolder))
            throw rt::Error(QStringLiteral("Не удалось создать папку ") + copyFolder);

        form = std::make_unique<frmSplitPamka>();
        form->show();
        velto::SetFormTopMost(form.get(), true);
        form->lblState->setText(QStringLiteral("Загрузка ") + kMasterName + QStringLiteral("..."));
        doEvents();

        try {
            masterDoc = app->Open(master, false);
        } catch (const rt::Error&) {
            masterDoc.reset();
        }
        if (!masterDoc) {
            form.reset();
            velto::ProgramMsgBox(QStringLiteral("Не могу открыть файл: ") + master);
            return;
        }
        form->lblState->setText(QStringLiteral("Поиск дефиниций рамок в PAMKA.idw..."));
        doEvents();
        int found = 0;
        for (int i = 1; i < names.size(); ++i) {
            if (masterDoc->TitleBlockDefinition(names[i]))
                ++found;
            else
                names[i].clear();
            doEvents();
        }
        if (found == 0)
            throw rt::Error(QStringLiteral("в ") + kMasterName +
                            QStringLiteral(" не найдено ни одной дефиниции рамок"));

        form->ProgressBar1->setMaximum(found);
        form->ProgressBar1->setValue(0);
        form->ProgressBar1->setVisible(true);
        form->lblState->setText(QStringLiteral("Обновление шаблонов..."));
        doEvents();

        for (int i = 1; i < names.size(); ++i) {
            const QString& name = names[i];
            if (name.isEmpty()) continue;
            form->lblState->setText(QStringLiteral("Обновление шаблона  ...") + QLatin1Char('/') +
                                    kCopyFolder + QLatin1Char('/') + name + QStringLiteral(".idw"));
            form->ProgressBar1->setValue(form->ProgressBar1->value() + 1);
            doEvents();
            const QString target = velto::PathCombine(copyFolder, name + QStringLiteral(".idw"));
            if (auto open = app->ItemByName(target)) app->Close(open);
            // A link in the copy's place goes too (a dangling one counts as no file): the copy
            // is a file of its own, never written through a link.
            if ((velto::FileExists(target) || QFileInfo(target).isSymLink()) &&
                !velto::RemoveFile(target))
                throw rt::Error(QStringLiteral("Не удалось удалить файл ") + target);
            if (!QFile::copy(master, target))
                throw rt::Error(QStringLiteral("Не удалось записать файл ") + target);
            Doc copy = app->Open(target, false);
            copy->sheets.clear();
            auto& defs = copy->titleBlockDefinitions;
            defs.erase(std::remove_if(defs.begin(), defs.end(),
                                      [&](const auto& d) { return d->name != name; }),
                       defs.end());
            copy->markChanged();
            doEvents();
            app->Save(*copy);
            doEvents();
            app->Close(copy);
        }
        app->Close(masterDoc);
        masterDoc.reset();
        form->lblState->clear();
        form->ProgressBar1->setVisible(false);
        form->lblMessage->setText(QStringLiteral("Обновление рамок прошло успешно!"));
        doEvents();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < frmSplitPamka::closeDelayMs) {
            doEvents();
            QThread::msleep(20);
        }
        form.reset();
    } catch (const std::exception& e) {
        if (masterDoc) app->Close(masterDoc);
        form.reset();
        velto::ReportFailure(QStringLiteral("SplitPAMKA"), e);
    }
}

bool clsVelto::TitleBlockDefIsExist(Doc& oSourceDoc, const QString& sPathPAMKA,
                                    const QString& sTitBlkName)
{
    try {
        QString searchPath = sPathPAMKA;
        const QString folder = velto::PathCombine(velto::ParentFolder(sPathPAMKA), kCopyFolder);
        const QString copy = velto::PathCombine(folder, sTitBlkName + QStringLiteral(".idw"));
        if (velto::FolderExists(folder) && velto::FileExists(copy)) searchPath = copy;
        if (!velto::FileExists(searchPath)) return false;
        App app = appAlive() ? mAipApp : AipApp();
        if (!app) return false;
        oSourceDoc = app->Open(searchPath, false);
        if (oSourceDoc && oSourceDoc->TitleBlockDefinition(sTitBlkName)) return true;
        if (oSourceDoc && !oSourceDoc->visible) app->Close(oSourceDoc);
        oSourceDoc.reset();
        return false;
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("TitleBlockDefIsExist"), e);
        oSourceDoc.reset();
        return false;
    }
}

std::optional<QStringList> clsVelto::TitleBlockDefNames(const QString& sPathPAMKA)
{
    QStringList names;
    try {
        if (!velto::FileExists(sPathPAMKA)) return std::nullopt;
        App app = appAlive() ? mAipApp : AipApp();
        if (!app) return std::nullopt;
        const Doc master = app->Open(sPathPAMKA, false);
        if (!master) return std::nullopt;
        for (const auto& def : master->titleBlockDefinitions)
            if (def) names << def->name;
        if (!master->visible) app->Close(master);
    } catch (const std::exception&) {
        return std::nullopt; // a master drawing that does not read is said when it is used
    }
    const QString folder = velto::PathCombine(velto::ParentFolder(sPathPAMKA), kCopyFolder);
    for (const QFileInfo& copy : QDir(folder).entryInfoList({QStringLiteral("*.idw")}, QDir::Files))
        names << copy.completeBaseName();
    return names;
}

void clsVelto::TitleBlockDefCopy(const Doc& oTargetDoc, Doc& oSourceDoc,
                                 std::shared_ptr<cadm::SketchDefinition>& oNewDef,
                                 const QString& sTitBlkName, const QString& ffnLogo)
{
    oNewDef.reset();
    try {
        if (!oSourceDoc) throw rt::Error(QStringLiteral("Нет чертежа с рамкой ") + sTitBlkName);
        oNewDef = oSourceDoc->CopyTitleBlockDefinitionTo(sTitBlkName, *oTargetDoc);
        if (mAipApp && !oSourceDoc->visible) mAipApp->Close(oSourceDoc);
        if (!ffnLogo.isEmpty()) TitleBlockLogoInsert(oNewDef, ffnLogo);
        oSourceDoc.reset();
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("TitleBlockDefIsInsert"), e);
    }
}

void clsVelto::TitleBlockLogoInsert(const std::shared_ptr<cadm::SketchDefinition>& oDef,
                                    const QString& ffnLogo)
{
    if (ffnLogo.isEmpty() || !oDef) return;
    try {
        if (!velto::FileExists(ffnLogo)) {
            velto::ProgramMsgBox(QStringLiteral("Файл логотипа не найден"));
            return;
        }
        if (!rt::Like(oDef->name, QStringLiteral("*[hv]1"))) return;
        RedrawLock lock(mAipApp);
        double left = 0, top = 0;
        for (const auto& t : oDef->sketch.textBoxes) {
            if (rt::Like(t->formattedText, QStringLiteral("*Prompt*")) &&
                rt::Like(t->formattedText, QStringLiteral("*FIRM1*"))) {
                left = t->position.x() - 0.5 * t->width;
                top = t->position.y() + 0.5 * t->height;
            }
        }
        QImage img(ffnLogo);
        if (img.isNull()) return; // a picture the sketch cannot take is skipped
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        oDef->sketch.pictures.clear();
        auto pic = std::make_shared<cadm::Picture>();
        pic->png = png;
        pic->width = 4.95;
        pic->height = 1.45;
        // The picture hangs from its upper-left corner at the given point.
        pic->position = QPointF(left + 0.025, top - 0.025 - pic->height);
        oDef->sketch.pictures.push_back(pic);
        if (mDrawDoc) mDrawDoc->markChanged();
    } catch (...) {
        // a logo that cannot be placed leaves the definition as it is
    }
}

// ---- Frames on sheets -------------------------------------------------------------------------

bool clsVelto::TitleBlockIsExist(QString& sTitBlkName, QString& sSheetSize, QString& sOrientation,
                                 long& nSheetsCount, rt::StatusLine* pnStatus)
{
    sTitBlkName.clear();
    QString ffn;
    long appVer = 0, active = 0;
    Doc doc;
    if (!IsDrawDoc(ffn, appVer, doc, nSheetsCount, active, pnStatus)) return false;
    auto sheet = doc->ActiveSheet();
    if (!sheet) return false;
    sSheetSize = velto::cad::StandardSheetFormat(sheet->size);
    if (sSheetSize.isEmpty()) {
        // A custom size: the format whose sides it has (an extended format), else A3.
        const QString f = velto::SheetFormatBySize(sheet->width * 10.0, sheet->height * 10.0);
        sSheetSize = f.isEmpty() || f == QLatin1String("A5") ? QStringLiteral("A3") : f;
    }
    switch (sheet->orientation) {
    case cadm::kDefaultPageOrientation:
    case cadm::kLandscapePageOrientation:
        sOrientation = QStringLiteral("h");
        break;
    case cadm::kPortraitPageOrientation:
        sOrientation = QStringLiteral("v");
        break;
    default:
        velto::ProgramMsgBox(
            QStringLiteral("TitleBlockIsExist: oDrawDoc.ActiveSheet.Orientation недоступен"));
        return false;
    }
    if (sheet->titleBlock) sTitBlkName = sheet->titleBlock->definitionName;
    return sheet->titleBlock && !sTitBlkName.isEmpty();
}

void clsVelto::TitleBlockInsert(std::shared_ptr<clsAttDoc>& oAD, const QString& sPathPAMKA,
                                const QString& sTitBlkName, long nSheetIndex, bool bSheetAdd,
                                const QString& ffnLogo, rt::StatusLine* pnStatus)
{
    QString ffn;
    long appVer = 0, count = 0, active = 0;
    Doc doc;
    if (!IsDrawDoc(ffn, appVer, doc, count, active, pnStatus)) return;
    velto::SetStatusText(pnStatus, QString());
    if (sTitBlkName.isEmpty() || !rt::Like(sTitBlkName, QStringLiteral("*[hv][12]"))) return;
    if (!oAD) oAD = std::make_shared<clsAttDoc>();

    velto::SetStatusText(pnStatus,
                         QStringLiteral("Вставка рамки ") + sTitBlkName + QStringLiteral("..."));
    doEvents();
    RedrawLock lock(mAipApp);
    std::unique_ptr<DrawingSnapshot> before;
    try {
        Doc source;
        if (!TitleBlockDefIsExist(source, sPathPAMKA, sTitBlkName)) {
            lock.release();
            velto::SetStatusText(pnStatus, QString());
            velto::ProgramMsgBox(velto::frame::FrameNotHeldText(
                sTitBlkName, QFileInfo(sPathPAMKA).fileName(), velto::FileExists(sPathPAMKA)));
            return;
        }
        // The new definition is taken and checked before the drawing is touched.
        auto fresh = velto::CloneDefinition(*source->TitleBlockDefinition(sTitBlkName));
        if (mAipApp && !source->visible) mAipApp->Close(source);
        source.reset();

        QString sheetName, nameTitle;
        AttribsFromTitleBlock(*oAD, sheetName, nameTitle, nullptr);

        QStringList ttLines, ttGroups;
        bool ttAsterisk = true;
        long ttUpper = 0, ttLeft = 0;
        double topRight = 0, topUp = 0, leftRight = 0, leftUp = 0;
        bool ttFound = false;
        if (!bSheetAdd)
            ttFound = TT_Read(ttLines, ttAsterisk, ttUpper, ttLeft, topRight, topUp, leftRight,
                              leftUp, pnStatus, &ttGroups);

        before = std::make_unique<DrawingSnapshot>(*doc);
        if (bSheetAdd) {
            doc->AddSheet();
        }
        count = long(doc->sheets.size());
        active = activeSheetIndex(*doc);
        long chosen = velto::SheetNumberByChoice(active, count, nSheetIndex, bSheetAdd);
        if (bSheetAdd && chosen > count) chosen = count; // beyond the sheets: the sheet just added
        if (chosen == 0) {
            before->restore(*doc);
            before.reset();
        } else {
            if (chosen > count) throw rt::Error(QStringLiteral("Лист %1 не найден").arg(chosen));
            auto sheet = doc->sheets[size_t(chosen - 1)];
            doc->ActivateSheet(int(chosen - 1));
            if (chosen == 1) {
                // Requirements read are written again below, in place of these; kept until then,
                // so that requirements the new frame cannot hold are not lost.
                if (!ttFound) SheetSketchesDeleteByAttribSet(sheet, QStringLiteral("TT"));
                SheetSketchesDeleteByAttribSet(sheet, QStringLiteral("OBOZ_LU"));
            }
            double w = 0, h = 0;
            if (!velto::DefinitionSheetSize(sTitBlkName, w, h))
                throw rt::Error(QStringLiteral("Неизвестный формат рамки ") + sTitBlkName);
            const QString format = sTitBlkName.mid(5, sTitBlkName.size() - 7);
            sheet->size = velto::cad::StandardSheetSizeCode(format);
            sheet->width = w;
            sheet->height = h;
            sheet->orientation = rt::Like(sTitBlkName, QStringLiteral("*h*"))
                                     ? cadm::kLandscapePageOrientation
                                     : cadm::kPortraitPageOrientation;

            QStringList toFrame{sheet->name};
            if (auto old = doc->TitleBlockDefinition(sTitBlkName)) {
                for (const auto& s : doc->sheets)
                    if (s != sheet && s->titleBlock && s->titleBlock->definitionName == sTitBlkName)
                        toFrame << s->name;
                auto& defs = doc->titleBlockDefinitions;
                defs.erase(std::remove(defs.begin(), defs.end(), old), defs.end());
            }
            Doc holder = cadm::Document::create(cadm::kDrawingDocumentObject);
            holder->visible = false;
            holder->titleBlockDefinitions.push_back(fresh);
            std::shared_ptr<cadm::SketchDefinition> added;
            TitleBlockDefCopy(doc, holder, added, sTitBlkName, ffnLogo);
            if (!added)
                throw rt::Error(QStringLiteral("Рамка ") + sTitBlkName +
                                QStringLiteral(" не скопирована"));

            const QStringList prompts = ArrayPromptStrings(*oAD, sTitBlkName, count);
            for (const auto& s : doc->sheets) {
                if (!toFrame.contains(s->name)) continue;
                addDefaultBorder(*s);
                QStringList values = prompts;
                if (count > 1 && values.size() == velto::cad::FirstSheetPromptCount)
                    values[velto::cad::PromptPage] = velto::SheetNameNumber(s->name);
                auto tb = std::make_shared<cadm::TitleBlock>();
                tb->definitionName = sTitBlkName;
                tb->promptStrings = values;
                s->titleBlock = tb; // the old title block goes only now
            }
            LU_Insert(doc->sheets.front(), oAD->ObozLU());
            deleteUnusedFrameDefinitions(*doc);
            doc->markChanged();
            before.reset();

            if (bSheetAdd) {
                QString sn, nt;
                AttribsFromTitleBlock(*oAD, sn, nt, nullptr);
                AttribsToTitleBlocks(*oAD, QString());
            } else if (ttFound) {
                TT_Insert(ttLines, ttUpper, topRight, topUp, leftRight, leftUp, pnStatus, ttGroups);
            }
            try {
                if (mAipApp) mAipApp->ExecuteCommand(velto::cad::kUpdateAfterFrameChangeCommand);
            } catch (...) {
                // the insert is made: a refused closing command goes unreported
            }
        }
        lock.release();
        velto::SetStatusText(pnStatus, QString());
    } catch (const std::exception& e) {
        try {
            if (before) before->restore(*doc);
        } catch (...) {
            // the failure that brought us here is the one reported below
        }
        lock.release();
        velto::SetStatusText(pnStatus, QString());
        velto::ReportFailure(QStringLiteral("TitleBlockIsInsert"), e);
    }
}

bool clsVelto::FR_SheetIsDelete(long nSheetIndex)
{
    if (!mDrawDoc) return false;
    Doc doc = mDrawDoc;
    const long count = long(doc->sheets.size());
    if (count <= 1) {
        velto::ProgramMsgBox(QStringLiteral("Единственный лист не может быть удален"));
        return false;
    }
    const long active = activeSheetIndex(*doc);
    const long chosen = velto::SheetNumberByChoice(active, count, nSheetIndex, false);
    if (chosen == 0 || chosen > count) return false;
    doc->DeleteSheet(int(chosen - 1));
    const bool deleted = long(doc->sheets.size()) < count;
    if (deleted) {
        deleteUnusedFrameDefinitions(*doc);
        if (!doc->titleBlockDefinitions.empty()) {
            auto& record = mAttDoc;
            if (!record) record = std::make_shared<clsAttDoc>();
            QString sn, nt;
            AttribsFromTitleBlock(*record, sn, nt, nullptr);
            AttribsToTitleBlocks(*record, QString());
        }
        try {
            if (mAipApp) mAipApp->ExecuteCommand(velto::cad::kUpdateAfterFrameChangeCommand);
        } catch (...) {
            // the deletion is made: a refused closing command goes unreported
        }
    }
    return deleted;
}

// ---- Sketches of a sheet by their attribute sets -------------------------------------------

void clsVelto::SheetSketchesDeleteByAttribSet(const std::shared_ptr<cadm::Sheet>& oSheet,
                                              const QString& sSetName)
{
    if (!oSheet) return;
    auto& sk = oSheet->sketches;
    const auto before = sk.size();
    sk.erase(std::remove_if(sk.begin(), sk.end(),
                            [&](const auto& s) { return s->attributeSets.NameIsUsed(sSetName); }),
             sk.end());
    if (sk.size() != before && mDrawDoc) mDrawDoc->markChanged();
}
