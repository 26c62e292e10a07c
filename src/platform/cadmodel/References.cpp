// The files a document refers to: listed as the windowless file server lists them, and pointed
// at other files.

#include "platform/cadmodel/DocumentFile.h"
#include "platform/cadmodel/Model.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace cadm {

namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(
        QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).absoluteFilePath());
}

bool redirect(QString& reference, const QString& oldFile, const QString& newFile)
{
    if (reference != oldFile) return false;
    reference = newFile;
    return true;
}

} // namespace

int Document::CountedSheets() const
{
    int n = 0;
    for (const auto& s : sheets)
        if (s && !s->excludeFromCount) ++n;
    return n;
}

std::vector<ReferencedFileDescriptor> Document::ReferencedFileDescriptors()
{
    std::vector<ReferencedFileDescriptor> out;
    QSet<QString> seen;
    const auto add = [&](const QString& file) {
        if (file.isEmpty() || seen.contains(file)) return;
        seen.insert(file);
        out.push_back({this, file,
                       QFileInfo::exists(file) ? int(kUpToDateReferenceStatus)
                                               : int(kMissingReferenceStatus)});
    };
    if (componentDefinition) {
        for (const auto& o : componentDefinition->occurrences)
            if (!o->isVirtual()) add(o->referencedFile);
        for (const QString& file : componentDefinition->derivedComponentFiles())
            add(file);
    }
    for (const auto& s : sheets)
        for (const auto& v : s->drawingViews)
            add(v->referencedFile);
    return out;
}

bool Document::RedirectReferences(const QString& oldFile, const QString& newFile)
{
    if (oldFile.isEmpty() || oldFile == newFile) return false;
    bool changed = false;
    if (componentDefinition) {
        for (const auto& o : componentDefinition->occurrences)
            if (!o->isVirtual() && redirect(o->referencedFile, oldFile, newFile)) {
                o->document.reset();
                changed = true;
            }
        for (auto* list : {&componentDefinition->derivedPartComponents,
                           &componentDefinition->derivedAssemblyComponents})
            for (DerivedComponent& c : *list)
                changed = redirect(c.file, oldFile, newFile) || changed;
    }
    for (const auto& s : sheets) {
        for (const auto& v : s->drawingViews)
            if (redirect(v->referencedFile, oldFile, newFile)) {
                v->document.reset();
                changed = true;
            }
        for (const auto& p : s->partsLists) {
            for (PartsListRow& row : p->rows)
                for (QString& f : row.referencedFiles)
                    changed = redirect(f, oldFile, newFile) || changed;
            // A list of the old model's bill of materials follows its view to the new one.
            if (p->model && p->model->fullFileName == oldFile) {
                p->model.reset();
                changed = true;
            }
        }
        for (const auto& b : s->balloons)
            for (BalloonValueSet& set : b->valueSets)
                for (QString& f : set.referencedFiles)
                    changed = redirect(f, oldFile, newFile) || changed;
        for (const auto& n : s->drawingNotes)
            changed = redirect(n->attachedFile, oldFile, newFile) || changed;
    }
    if (changed) markChanged();
    return changed;
}

void ReferencedFileDescriptor::ReplaceReference(const QString& newFullFileName)
{
    if (!document) throw rt::Error(QStringLiteral("Ссылка на файл не принадлежит документу"));
    const QString target = cleanAbsolute(newFullFileName);
    if (!QFileInfo(target).isFile())
        throw rt::Error(QStringLiteral("Файл \"%1\" не найден").arg(target));
    // The other file must read as a model (a part or an assembly: what views, components and
    // derived components show) of the kind the reference names: a drawing view of a part cannot
    // show an assembly in its place. A file referred to under a name of no document kind
    // (model.step) names no kind: any model may take its place, never a drawing.
    const std::shared_ptr<Document> other = readDocument(target);
    const int referred = documentTypeOfPath(FullFileName);
    const bool model = other->type == kPartDocumentObject || other->type == kAssemblyDocumentObject;
    if (!model || (referred != 0 && other->type != referred) ||
        (!document->fullFileName.isEmpty() && cleanAbsolute(document->fullFileName) == target))
        throw rt::Error(QStringLiteral("Файл \"%1\" — документ другого типа, чем \"%2\"")
                            .arg(target, FullFileName));
    document->RedirectReferences(FullFileName, target);
    FullFileName = target;
    ReferenceStatus = kUpToDateReferenceStatus;
}

} // namespace cadm
