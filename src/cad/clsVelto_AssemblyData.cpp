// The executions of an assembly as the load dialog lists them: the data of one execution's
// assembly file, and the executions an assembly drawing shows in its views and keeps in its
// table of variants.

#include "cad/CadFormats.h"
#include "cad/CommonMCAD.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "platform/cadmodel/Application.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/StatusReporter.h"
#include "platform/runtime/Text.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace {

const QString kIam = QStringLiteral("*.[iI][aA][mM]");
const QString kIpt = QStringLiteral("*.[iI][pP][tT]");

// One figure of the drawing: its number and the model its label stands beside.
struct Figure {
    QString number;
    QString path;
};

// Takes a "Рис." label of a view showing the model into the figure list: the first figure
// found for a model holds, unless a later label says the rest of it is on the figure held.
void takeFigureLabel(std::vector<Figure>& figures, const QString& text, const QString& model,
                     const clsFunc& func)
{
    const QStringList parts = text.split(QStringLiteral("Рис."));
    if (parts.size() < 2) return;
    QString before, after;
    const QString number = func.ExtractNaturalNumber(parts.at(1), before, after);
    if (number.isEmpty() || !rt::Trim(before).isEmpty()) return;
    for (Figure& f : figures) {
        if (f.path.isEmpty()) {
            f = {number, model};
            return;
        }
        if (f.path.compare(model, Qt::CaseInsensitive) == 0) {
            QString rest = after.toUpper();
            rest.remove(QLatin1Char(' '));
            if (rt::Like(rest,
                         QStringLiteral("*ОСТАЛЬНОЕ*СМ*РИС.") + f.number + QStringLiteral("*")))
                f.number = number;
            return;
        }
    }
    figures.push_back({number, model});
}

// The label shows it has been written to: one short flash.
void flash(rt::StatusLine* label)
{
    if (!label) return;
    label->setHighlighted(true);
    velto::DoEventsStopRequested();
    QThread::msleep(150);
    label->setHighlighted(false);
    velto::DoEventsStopRequested();
}

// The documents opened unseen while it lives (an assembly read for its data and the files it
// refers to) are closed again when it ends, the last opened first. Those held before are kept
// as a sorted list of addresses: looked up a few hundred times, it costs less than a hash set
// to fill.
class UnseenDocuments {
public:
    explicit UnseenDocuments(cadm::Application& app) : m_app(app)
    {
        m_before.reserve(app.Documents().size());
        for (const auto& d : app.Documents())
            m_before.push_back(d.get());
        std::sort(m_before.begin(), m_before.end(), std::less<>());
    }
    ~UnseenDocuments()
    {
        std::vector<std::shared_ptr<cadm::Document>> opened;
        for (const auto& d : m_app.Documents())
            if (!d->visible &&
                !std::binary_search(m_before.begin(), m_before.end(), d.get(), std::less<>()))
                opened.push_back(d);
        for (auto d = opened.rbegin(); d != opened.rend(); ++d)
            m_app.Close(*d);
    }
    UnseenDocuments(const UnseenDocuments&) = delete;
    UnseenDocuments& operator=(const UnseenDocuments&) = delete;

private:
    cadm::Application& m_app;
    std::vector<const cadm::Document*> m_before;
};

void showRow(rt::StatusLine* label, int row)
{
    if (label) label->setText(QString::number(row));
    velto::DoEventsStopRequested();
}

} // namespace

void clsVelto::AddAssemblyData(velto::ExecutionsTable& arrVar, const QString& ffn,
                               const QString& sVarNumb)
{
    try {
        if (!appAlive()) {
            mAipApp.reset();
            if (mAttach) mAipApp = mAttach();
        }
        if (!appAlive()) throw rt::Error(QStringLiteral("Нет доступа к Autodesk Inventor"));
        double mass = 0;
        QString partNumber, description;
        {
            UnseenDocuments unseen(*mAipApp);
            Doc doc = mAipApp->ItemByName(ffn);
            if (!doc) doc = mAipApp->Open(ffn, false);
            try {
                if (doc->componentDefinition)
                    mass = doc->componentDefinition->massProperties().mass;
            } catch (const std::exception&) {
                mass = 0;
            }
            partNumber = rt::Trim(doc->designProperty(cadm::kPartNumberPos));
            description = rt::Trim(doc->designProperty(cadm::kDescriptionPos));
        }

        const QString massText = mass == 0
                                     ? QStringLiteral("?")
                                     : rt::Trim(velto::StripKg(velto::MassToText(mass, true)));
        QString execution;
        const QString base = velto::ExecutionFromPath(ffn, execution);
        const int row = arrVar.upperBound();
        arrVar.at(velto::ExecBaseOboz, row) = base;
        arrVar.at(velto::ExecNumber, row) = sVarNumb.isEmpty() ? rt::Trim(execution) : sVarNumb;
        arrVar.at(velto::ExecMass, row) = massText;
        arrVar.at(velto::ExecPartNumber, row) = partNumber;
        arrVar.at(velto::ExecDescription, row) = description;
        arrVar.at(velto::ExecAssemblyPath, row) = ffn;
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("AddAssemblyData"), e);
    }
}

void clsVelto::SP_VarDataFromAsseDraw(QString& sProjDir, velto::ExecutionsTable& arrVar,
                                      rt::StatusLine* lblVarCount, int nStartRow)
{
    const clsFunc func;
    const int start = std::max(nStartRow, 0);
    QString projectName;
    QString projects;
    std::vector<Figure> figures(1);
    velto::ExecutionsTable tableRows;
    bool tableRead = false;

    QString ffnDraw;
    long version = 0, sheetsCount = 0, activeSheet = 0;
    Doc drawing;
    if (!IsDrawDoc(ffnDraw, version, drawing, sheetsCount, activeSheet, nullptr) || !drawing) {
        velto::ProgramMsgBox(QStringLiteral("Должен быть активным сборочный чертеж"), 0);
        drawing.reset();
    }

    if (drawing) {
        QString root, relative;
        velto::SP_ProjectNameFromFullFileName(DocFullFileName(drawing), root, projects, relative);
        sProjDir = root;
        projectName = velto::ProjectNameOfFolder(root);

        int sheetNumber = 0;
        for (const auto& sheet : drawing->sheets) {
            ++sheetNumber;
            if (!sheet) continue;
            if (sheetNumber == 1) {
                try {
                    tableRows = SP_TableProdsAttribsQuery(sheet, projects);
                    tableRead = true;
                } catch (const std::exception&) {
                }
            }
            int viewNumber = 0;
            for (const auto& view : sheet->drawingViews) {
                ++viewNumber;
                if (!view || view->viewType != cadm::kStandardDrawingViewType) continue;
                try {
                    QString model = DrawViewFullFileName(view);
                    if (!rt::Like(model, kIam)) {
                        const qsizetype iam =
                            model.indexOf(QStringLiteral(".iam"), 0, Qt::CaseInsensitive);
                        if (iam >= 0) model = model.left(iam + 4);
                    }
                    QString base;
                    if (rt::Like(model, kIpt) && appAlive())
                        if (const Doc part = mAipApp->ItemByName(model))
                            base = SP_FullFileNameZagot(part);
                    const bool shown = !velto::IsAsseFileNameSB(model, mSettings.SiteProfile) &&
                                       rt::Like(model, kIam);
                    if (!shown && !rt::Like(base, kIam)) continue;

                    for (const auto& sketch : view->sketches)
                        if (sketch)
                            for (const auto& box : sketch->textBoxes)
                                if (box) takeFigureLabel(figures, box->text, model, func);

                    // The row of the model: a row holding it already lists the execution; the
                    // blank row handed in is filled; past the last row one is appended.
                    int row = start;
                    for (; row <= arrVar.upperBound(); ++row) {
                        const QString& path = arrVar.at(velto::ExecAssemblyPath, row);
                        if (path.isEmpty() || path == model) break;
                    }
                    if (row <= arrVar.upperBound()) {
                        if (!arrVar.at(velto::ExecAssemblyPath, row).isEmpty()) continue;
                        if (row != arrVar.upperBound() || row != start) continue;
                    } else {
                        arrVar.resize(row + 1);
                    }

                    showRow(lblVarCount, row);
                    QString code, number, litera;
                    velto::cadfmt::ReadViewTag(view->name, code, number, litera);
                    arrVar.at(velto::ExecSheet, row) = QString::number(sheetNumber);
                    arrVar.at(velto::ExecView, row) = QString::number(viewNumber);
                    arrVar.at(velto::ExecProjIndex, row) = code;
                    arrVar.at(velto::ExecLiteras, row) = litera;
                    arrVar.at(velto::ExecProject, row) = projectName;
                    AddAssemblyData(arrVar, model, number);
                } catch (const std::exception&) {
                    // A view that cannot be read adds nothing.
                }
            }
        }
    }

    // The figure of each execution listed.
    for (int row = start; row <= arrVar.upperBound(); ++row)
        for (const Figure& f : figures)
            if (!f.path.isEmpty() &&
                f.path.compare(arrVar.at(velto::ExecAssemblyPath, row), Qt::CaseInsensitive) == 0) {
                arrVar.at(velto::ExecFigure, row) = f.number;
                break;
            }

    // The executions the table of variants keeps and no view shows.
    if (!tableRead) return;
    for (int t = 0; t <= tableRows.upperBound(); ++t) {
        const QString path = tableRows.at(velto::ExecAssemblyPath, t);
        if (!rt::Like(path, kIam)) continue;
        const QString code = tableRows.at(velto::ExecProjIndex, t);
        bool listed = false;
        for (int row = start; row <= arrVar.upperBound() && !listed; ++row)
            listed =
                arrVar.at(velto::ExecAssemblyPath, row).compare(path, Qt::CaseInsensitive) == 0 &&
                arrVar.at(velto::ExecProjIndex, row).compare(code, Qt::CaseInsensitive) == 0;
        if (listed || !QFileInfo(path).isFile()) continue;
        const int row = arrVar.count();
        arrVar.resize(row + 1);
        showRow(lblVarCount, row);
        flash(lblVarCount);
        arrVar.at(velto::ExecProject, row) = projectName;
        arrVar.at(velto::ExecNumber, row) = tableRows.at(velto::ExecNumber, t);
        arrVar.at(velto::ExecProjIndex, row) = code;
        arrVar.at(velto::ExecFigure, row) = tableRows.at(velto::ExecFigure, t);
        arrVar.at(velto::ExecLiteras, row) = tableRows.at(velto::ExecLiteras, t);
        AddAssemblyData(arrVar, path, tableRows.at(velto::ExecNumber, t));
    }
}
