// The title-block command (the assembly drawing's title block read into the attribute record,
// then the title-block editor) and the settings command (the settings dialog, then the window
// brought in line with the settings that changed).

#include "ui/specification/frmSpec.h"

#include "attributes/clsAttDoc.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Text.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/StatusPanel.h"
#include "specification/SpecWorkbookPlan.h"
#include "ui/settings/frmOptions.h"
#include "ui/specification/LimitMarkerBars.h"
#include "ui/specification/SpecDataRules.h"
#include "ui/specification/frmSect.h"
#include "ui/title/frmTitle1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <exception>
#include <functional>

using velto::ctx;

namespace {

// Puts back what a command changed for the time of a dialog, on every way out of it.
class OnExit {
public:
    explicit OnExit(std::function<void()> undo) : m_undo(std::move(undo)) {}
    ~OnExit()
    {
        try {
            m_undo();
        } catch (...) {
        }
    }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    std::function<void()> m_undo;
};

// Runs one statement of a sequence whose failures are passed over one by one.
void Quietly(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (...) {
    }
}

} // namespace

void frmSpec::mnuTitle_Click()
{
    if (mnuViewEditData->isChecked() || lvOccu->itemCount() == 0) return;
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    const bool onTop = mnuViewWtop->isChecked();
    if (onTop) mnuViewWtop_Click();
    const OnExit restore([this, onTop] {
        unsetCursor();
        if (onTop && !mnuViewWtop->isChecked()) mnuViewWtop_Click();
    });

    TitleFromAssemblyDrawing();

    auto* editor = qobject_cast<frmTitle1*>(velto::LoadedForm(QStringLiteral("frmTitle1")));
    const bool made = !editor;
    if (made) editor = new frmTitle1;
    editor->PROJ(mPj);
    editor->dirProj(mDirPj);
    frmTitle1::SpecWindowLink link;
    link.refill = [this] {
        bool sort = true, move = false, fillOccu = false;
        QString select;
        std::int32_t lastIndex = 0;
        FillingSpecAndOccu(sort, select, move, fillOccu, lastIndex);
    };
    link.setCaption = [this](const QString& caption) { setWindowTitle(caption); };
    link.workbookFile = [this] {
        const QString file = velto::PlanSpecWorkbook(ctx(), 1, false, false, mPj, mDirPj).path;
        return file.isEmpty() ? file : velto::NativePath(QDir::cleanPath(file));
    };
    editor->setSpecWindowLink(std::move(link));
    editor->ShowModal();
    if (made && editor->isLoaded()) editor->Unload();
}

void frmSpec::TitleFromAssemblyDrawing()
{
    velto::Context& c = ctx();
    if (!c.ActiveDocIsDrawing || !c.AttDoc || !c.Velto) return;
    // A record with a designation keeps its title data; one without a name (a stored row that
    // holds none) takes the drawing's name alone.
    const bool nameOnly = !c.AttDoc->aOboz().isEmpty();
    if (nameOnly && !rt::Trim(c.AttDoc->aNaimDB()).isEmpty()) return;
    wid::StatusPanel* state = sbOccu->panel(QStringLiteral("state"));
    const QString saved = state->text();
    state->setText(QStringLiteral("Поиск основной надписи сборочного чертежа..."));
    QCoreApplication::processEvents();
    QString format, orientation;
    long sheets = 1;
    if (c.Velto->TitleBlockIsExist(c.TitleBlockName, format, orientation, sheets, nullptr)) {
        unsetCursor();
        state->setText(QString());
        setCursor(Qt::WaitCursor);
        state->setText(QStringLiteral("Считывание данных основной надписи сборочного чертежа..."));
        QString sheetName;
        clsAttDoc drawing;
        clsAttDoc& into = nameOnly ? drawing : *c.AttDoc;
        c.Velto->AttribsFromTitleBlock(into, sheetName, c.TitleBlockName, nullptr);
        velto::specrules::TitleForSpecification(into);
        if (nameOnly) c.AttDoc->aNaim(drawing.aNaim());
    }
    state->setText(saved);
    QCoreApplication::processEvents();
}

void frmSpec::SpecTitleRead(const QString& executionsLitera)
{
    velto::Context& c = ctx();
    if (!c.AttDoc) return;
    clsAttDoc& rec = *c.AttDoc;
    TitleFromAssemblyDrawing();
    // As the editor opened over this window reads it: a record still without a designation
    // takes the first execution's, or the stored row of none; this computer's default texts
    // fill what is left empty.
    const bool noOboz = c.Velto && c.Velto->SpecTitleFromExecutions(rec);
    if (c.DesiDocDB) {
        clsDesiDocDB::ConnBracket conn(*c.DesiDocDB);
        if (conn) {
            if (noOboz) c.DesiDocDB->AttribsFromDOCUS(rec, QStringLiteral("Excel"));
            c.DesiDocDB->AttribsGetByDefault(rec, c.ComputerName);
        }
    }
    // The executions' litera stands over what the drawing's title block or the stored
    // workbook said: «—» where they differ, their own where they agree.
    const QString litera =
        velto::specrules::LiteraOfExecutionsOverTitleBlock(executionsLitera, rec.aLite());
    if (litera != rec.aLite()) rec.aLite(litera);
}

void frmSpec::mnuSettOpt_Click()
{
    const bool onTop = mnuViewWtop->isChecked();
    if (onTop) mnuViewWtop_Click();
    const OnExit restore([this, onTop] {
        if (onTop && !mnuViewWtop->isChecked()) mnuViewWtop_Click();
    });

    velto::Settings& s = *ctx().settings;
    const bool recognition = s.ObozRecognition;
    const QString variant = s.VariantSpec;

    frmOptions::ShowFor(this);

    if (!mbEditData) {
        const QString now = s.VariantSpec;
        Quietly([&] {
            if (now == QLatin1String("0") || now == QLatin1String("1")) {
                const QString label = now == QLatin1String("0") ? QStringLiteral("Вариант А")
                                                                : QStringLiteral("Вариант Б");
                lblVarSp->setText(label);
                lblVarSp->setToolTip(label);
            }
        });
        Quietly([&] { fgSpec[0]->setVisible(now == QLatin1String("0")); });
        Quietly([&] { fgSpec[1]->setVisible(now == QLatin1String("1")); });
        Quietly([&] {
            const float frame = twips(fraOccu).Width;
            const velto::TwipsRect grid = twips(fgSpec[0]);
            float position = frame - grid.Width - 80;
            if (!fgSpec[0]->isHidden() && position > grid.Left) ControlsSize(position);
        });
        Quietly([&] { limitBars->applyVariant(); });
        if (mbFormSectShow)
            if (auto* sect = qobject_cast<frmSect*>(velto::LoadedForm(QStringLiteral("frmSect"))))
                Quietly([&] { sect->LimitsSave(); });
    }

    if (s.VariantSpec == variant && s.ObozRecognition == recognition) return;
    if (ctx().OccuArray.size() <= 1) return;

    RecordProcessing();
    try {
        QString key;
        OccuKeyFromText(lvOccu->item(1)->subItem(2), key);
        bool sort = true, move = false, fillOccu = true;
        std::int32_t lastIndex = 0;
        FillingSpecAndOccu(sort, key, move, fillOccu, lastIndex);
    } catch (const std::exception& e) {
        velto::AppMsgBox(QStringLiteral("mnuSettOpt_Click: ") + velto::DescriptionOf(e),
                         wid::mb::OK);
    }
}
