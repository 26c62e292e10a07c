// The CAD wrapper's creation, its attachment to the running CAD application, the document-kind
// tests and the full file names of documents, occurrences and views.

#include "cad/clsVelto.h"

#include "cad/CommonMCAD.h"
#include "cad/SheetFormats.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"

#include <QFileInfo>
#include <QtGlobal>

namespace {
const QString kInventor = QStringLiteral("Autodesk Inventor");
}

// Nothing is attached here: mAipApp is first filled when IsAIOpen calls the stored mAttach.
clsVelto::clsVelto(velto::Settings& settings, const QString& programFolder,
                   std::shared_ptr<clsAttDoc>& attDoc, Attach attach)
    : mSettings(settings), mProgramFolder(programFolder), mAttDoc(attDoc),
      mAttach(std::move(attach))
{
    velto::SheetFormatsInit();
    FillXMLTags();
}

clsVelto::~clsVelto() = default;

clsVelto::Attach clsVelto::SessionAttach(const std::shared_ptr<cadm::Session>& slot)
{
    // The slot is captured by reference, so it must outlive the returned function. In exchange, a
    // session put into the slot later is picked up at the next call. An empty slot gives a null
    // App, which IsAIOpen treats as no running application.
    return [&slot] { return slot ? slot->Running() : App(); };
}

// Needs both a held application and its session file on disk, and only tests: it neither attaches
// nor drops mAipApp. Once the file is gone the answer is false although mAipApp is still set.
bool clsVelto::appAlive() const
{
    return mAipApp && QFileInfo::exists(mAipApp->sessionFile);
}

// Attaches anew at each call instead of returning the held pointer. As no panel is passed, a
// failed attachment is shown in a message box; code that must stay silent tests appAlive instead.
clsVelto::App clsVelto::AipApp()
{
    return IsAIOpen(nullptr) ? mAipApp : nullptr;
}

void clsVelto::setAipApp(const App&)
{
    mWorkText = QString(512, QLatin1Char(' '));
}

// Replaces mAipApp with a fresh attachment and returns true only when there is one. The panel
// decides how a failure is told: with a panel the short text goes there, without one a message box
// also gives the reason caught from mAttach.
bool clsVelto::IsAIOpen(rt::StatusLine* pnStatus)
{
    if (pnStatus)
        velto::SetStatusText(pnStatus,
                             QStringLiteral("Подключение к ") + kInventor + QStringLiteral("..."));
    // Dropped before the attempt, so that an attachment that throws leaves no application from an
    // earlier call behind.
    mAipApp.reset();
    QString why; // a broken session: not running, and the user hears why
    try {
        mAipApp = mAttach(); // the application is never started from here
    } catch (const rt::Error& e) {
        why = e.description();
    }
    // A stop request ends the attempt with false and without the failure message.
    if (velto::DoEventsStopRequested()) return false;
    velto::SetStatusText(pnStatus, QString());
    if (mAipApp) {
        if (!mAipApp->screenUpdating) mAipApp->screenUpdating = true;
        // The session's documents that did not open are named once, when it is first attached.
        if (!mAipApp->openFailures.isEmpty()) {
            const QString text = mAipApp->openFailures.join(QStringLiteral("\r\n"));
            // The list is cleared before the box opens, so another attachment made meanwhile would
            // not find the same names again.
            mAipApp->openFailures.clear();
            velto::ProgramMsgBox(text, 0);
        }
        return true;
    }
    const QString text = QStringLiteral("Нет доступа к ") + kInventor;
    if (pnStatus)
        velto::SetStatusText(pnStatus, text);
    else
        velto::ProgramMsgBox(why.isEmpty() ? text : text + QStringLiteral("\r\n") + why, 0);
    return false;
}

// On failure only ffnDrawDoc and mDrawDoc are sure to be emptied; oDrawDoc and the sheet numbers
// keep the caller's values. appVer is already set once the application has a document, even if the
// active one is no drawing.
bool clsVelto::IsDrawDoc(QString& ffnDrawDoc, long& appVer, Doc& oDrawDoc, long& nSheetsCount,
                         long& nActiveSheetNumber, rt::StatusLine* pnStatus)
{
    mDrawDoc.reset();
    ffnDrawDoc.clear();
    // Attaches only when no application is held. One that is held but no longer alive is not
    // replaced here; the appAlive test below turns it into a false result.
    if (!mAipApp && !IsAIOpen(pnStatus)) return false;
    // The check is polled by many steps: its texts are written into the panel at once and
    // shown at the paced event passes; without a panel it passes no events at all.
    const auto say = [pnStatus](const QString& text) {
        if (!pnStatus) return;
        pnStatus->setText(text);
        velto::cad::SharedEventPacer().pass();
    };
    say(QStringLiteral("Подключение к чертежу..."));
    bool result = false;
    if (appAlive() && !mAipApp->Documents().empty()) {
        appVer = mAipApp->softwareVersionMajor;
        Doc active = mAipApp->ActiveDocument();
        if (active && active->isDrawing()) mDrawDoc = active;
        if (mDrawDoc) {
            result = true;
            oDrawDoc = mDrawDoc;
            ffnDrawDoc = DocFullFileName(active);
            nSheetsCount = long(mDrawDoc->sheets.size());
            // activeSheet counts from 0 and the caller gets a number from 1: index 2 is reported
            // as sheet 3, and 0 means that the drawing has no sheets.
            nActiveSheetNumber = mDrawDoc->sheets.empty() ? 0 : long(mDrawDoc->activeSheet) + 1;
        }
    }
    say(QString());
    if (!result) say(QStringLiteral("Чертеж недоступен"));
    return result;
}

// Unlike IsDrawDoc, this attaches anew through AipApp, leaves mDrawDoc alone and tells the user
// itself, so a caller only has to stop on null.
clsVelto::Doc clsVelto::activeDrawingOrSay()
{
    Doc drawing;
    try {
        if (App app = AipApp()) drawing = app->ActiveDocument();
    } catch (const std::exception&) {
        // No application: no drawing.
    }
    if (drawing && drawing->isDrawing()) return drawing;
    velto::ProgramMsgBox(QStringLiteral("Должен быть активным чертеж"), 0);
    return nullptr;
}

bool clsVelto::IsAsseDoc(QString& ffnAsse, long& appVer)
{
    // Without an attachment there is no assembly (no failure for the caller to report).
    if (!appAlive()) return false;
    appVer = mAipApp->softwareVersionMajor;
    if (mAipApp->Documents().empty()) return false;
    Doc active = mAipApp->ActiveDocument();
    if (!active || active->type != cadm::kAssemblyDocumentObject) return false;
    ffnAsse = DocFullFileName(active);
    // An assembly whose name IsAsseFileNameSB accepts under the site profile is answered with
    // false, yet ffnAsse is already filled. The path alone is therefore no sign of success.
    return !velto::IsAsseFileNameSB(ffnAsse, mSettings.SiteProfile);
}

// Works like IsAsseDoc but without the file name test. It does not attach, and sPartPath changes
// only when the result is true.
bool clsVelto::IsPartDoc(QString& sPartPath, long& appVer)
{
    if (!appAlive()) return false;
    appVer = mAipApp->softwareVersionMajor;
    if (mAipApp->Documents().empty()) return false;
    Doc active = mAipApp->ActiveDocument();
    if (!active || active->type != cadm::kPartDocumentObject) return false;
    sPartPath = DocFullFileName(active);
    return true;
}

// Prefers the file name and falls back to the document name when the former is empty; a null
// document gives an empty string.
QString clsVelto::DocFullFileName(const Doc& doc) const
{
    if (!doc) return QString();
    return doc->fullFileName.isEmpty() ? doc->fullDocumentName : doc->fullFileName;
}

// Prefers the name of the loaded document. When the occurrence has no document, or one without a
// name, the stored reference is returned.
QString clsVelto::CompFullFileName(const std::shared_ptr<cadm::Occurrence>& occ) const
{
    if (!occ) return QString();
    if (occ->document && !occ->document->fullDocumentName.isEmpty())
        return occ->document->fullDocumentName;
    return occ->referencedFile;
}

// The view holds only a reference, so the document is looked up by it in the live application.
// With no application or no match the reference itself is the answer.
QString clsVelto::DrawViewFullFileName(const std::shared_ptr<cadm::DrawingView>& view) const
{
    if (!view) return QString();
    if (appAlive())
        if (Doc d = mAipApp->ItemByName(view->referencedFile); d && !d->fullDocumentName.isEmpty())
            return d->fullDocumentName;
    return view->referencedFile;
}

void clsVelto::FillXMLTags()
{
    // The entries stop before the closing bracket, so a tag with attributes begins with its entry
    // too. The copying loop runs to the size of mXMLTags, so this table must hold at least that
    // many entries.
    static const char* tags[22] = {"<StyleOverride",
                                   "</StyleOverride",
                                   "<Br",
                                   "</Br",
                                   "<Br/",
                                   "<DerivedProperty",
                                   "<Property",
                                   "</Property",
                                   "<Prompt",
                                   "</Prompt",
                                   "<Parameter",
                                   "</Parameter",
                                   "<PhysicalProperty",
                                   "</PhysicalProperty",
                                   "<DimensionValue",
                                   "<DrawingViewName",
                                   "<DrawingViewScale",
                                   "<Delimiter",
                                   "<HoleProperty",
                                   "</HoleProperty",
                                   "<Stack",
                                   "</Stack"};
    for (size_t i = 0; i < mXMLTags.size(); ++i)
        mXMLTags[i] = QLatin1String(tags[i]);
}
