// The front end of "-mv": finds the model for the selected drawing view and hands the
// replacement to the CAD wrapper.

#include "app/Main.h"

#include "cad/clsVelto.h"
#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/SystemCalls.h"
#include "platform/widgets/MessageService.h"

#include <QDir>
#include <algorithm>

namespace velto {

QString DrawingDesignation(const QString& drawingFileName)
{
    const qsizetype blank = drawingFileName.indexOf(QLatin1Char(' '));
    if (blank >= 1) return drawingFileName.left(blank);
    const qsizetype dot = drawingFileName.indexOf(QLatin1Char('.'));
    return dot >= 0 ? drawingFileName.left(dot) : drawingFileName;
}

QString FindModelByDesignation(const QString& folder, const QString& designation,
                               const QString& extension)
{
    if (folder.isEmpty()) return QString();
    // Normal files only; the designation and the extension are matched as they stand, in any
    // letter case, as the CAD system's own file search does.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int ci = a.compare(b, Qt::CaseInsensitive);
        return ci != 0 ? ci < 0 : a < b;
    });
    for (const QString& name : names) {
        if (name.size() < designation.size() + extension.size()) continue;
        if (name.startsWith(designation, Qt::CaseInsensitive) &&
            name.endsWith(extension, Qt::CaseInsensitive))
            return name;
    }
    return QString();
}

namespace {

// The one drawing view selected in the active drawing, or null.
std::shared_ptr<cadm::DrawingView> selectedView(const std::shared_ptr<cadm::Application>& app,
                                                const std::shared_ptr<cadm::Document>& drawing)
{
    if (!app || !drawing || app->selection.size() != 1) return nullptr;
    const cadm::SelectedObject& s = app->selection.front();
    if (s.kind != QLatin1String("view")) return nullptr;
    const int sheet = s.sheet > 0 ? s.sheet - 1 : drawing->activeSheet;
    if (sheet < 0 || sheet >= int(drawing->sheets.size())) return nullptr;
    for (const auto& v : drawing->sheets[size_t(sheet)]->drawingViews)
        if (v && v->name == s.name) return v;
    return nullptr;
}

qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

bool ModelReplacementForSelectedView()
{
    clsVelto& velto = *ctx().Velto;
    QString drawingFile;
    long appVer = 0, sheets = 0, activeSheet = 0;
    std::shared_ptr<cadm::Document> drawing;
    if (!velto.IsDrawDoc(drawingFile, appVer, drawing, sheets, activeSheet, nullptr)) {
        ProgramMsgBox(QStringLiteral("Для замены модели должен быть открыт чертеж."), 0);
        return true;
    }

    std::shared_ptr<cadm::DrawingView> view;
    try {
        view = selectedView(velto.AipApp(), drawing);
    } catch (...) {
        view.reset();
    }
    if (!view) {
        ProgramMsgBox(QStringLiteral("Для замены модели должен быть выделен один вид чертежа."), 0);
        return false;
    }

    const QString currentModel = velto.DrawViewFullFileName(view);
    if (currentModel.isEmpty()) {
        ProgramMsgBox(QStringLiteral("Не определен путь к файлу модели"), 0);
        return false;
    }

    const qsizetype dot = currentModel.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? currentModel.mid(dot) : QString();
    const qsizetype sep = lastSeparator(drawingFile);
    const QString folder = drawingFile.left(sep + 1);
    const QString drawingName = drawingFile.mid(sep + 1);
    const QString designation = DrawingDesignation(drawingName);

    const QString found = FindModelByDesignation(folder, designation, extension);
    QString newModel;
    if (!found.isEmpty() && !SamePathIgnoringCase(folder + found, currentModel)) {
        const int answer = AppMsgBox(
            QStringLiteral("Найден файл модели с обозначением текущего чертежа: ") + found +
                QStringLiteral(
                    "\r\nИспользовать его в качестве новой модели для выделенного вида?"),
            wid::mb::YesNoCancel + wid::mb::Question);
        if (answer == wid::mb::ResCancel) return false;
        newModel = answer == wid::mb::ResYes ? folder + found : ChooseModelFile(folder);
    } else {
        newModel = ChooseModelFile(folder);
    }
    if (!newModel.isEmpty()) velto.MV_ModelReplacementForView(drawingFile, currentModel, newModel);
    return true;
}

} // namespace velto
