#pragma once

// Assemblies built in code for the reading and write-back tests: occurrences of files, an
// assembly of them, and a project folder whose documents are saved to disk.

#include "CadWorld.h"

#include "platform/cadmodel/DocumentFile.h"
#include "platform/cadmodel/Model.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

inline std::shared_ptr<cadm::Occurrence> occurrence(const QString& name, const QString& file)
{
    auto o = std::make_shared<cadm::Occurrence>();
    o->name = name;
    o->referencedFile = file;
    return o;
}

inline std::shared_ptr<cadm::Document>
assemblyOf(const std::vector<std::shared_ptr<cadm::Occurrence>>& occurrences)
{
    auto d = cadm::Document::create(cadm::kAssemblyDocumentObject);
    d->componentDefinition->occurrences = occurrences;
    return d;
}

// A project "Изделие" (its .ipj inside) under "projects" in the world's folder; start() names
// that folder as the session's projects folder.
struct Project {
    CadWorld& w;
    explicit Project(CadWorld& world) : w(world)
    {
        testing_support::writeFile(path(QStringLiteral("Изделие.ipj")), "{}");
    }
    QString path(const QString& rel) const
    {
        return w.path(QStringLiteral("projects/Изделие/") + rel);
    }
    QString projects() const { return w.path(QStringLiteral("projects")); }
    QString save(cadm::Document& d, const QString& rel)
    {
        QDir().mkpath(QFileInfo(path(rel)).path());
        cadm::writeDocument(d, path(rel));
        return path(rel);
    }
    void start(const QStringList& open)
    {
        const QString folder = projects();
        w.start(open,
                [folder](cadm::Application& app) { app.fileLocations.projectsFolder = folder; });
    }
};
