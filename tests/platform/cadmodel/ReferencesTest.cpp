// The files a document refers to: listed once each, pointed at another file of the same kind,
// saved through the windowless file server with its save count, and taken up by the running
// application's refresh command.

#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

std::shared_ptr<Document> part()
{
    return Document::create(kPartDocumentObject);
}

std::shared_ptr<DrawingView> view(Sheet& sheet, const QString& name, const QString& file)
{
    auto v = std::make_shared<DrawingView>();
    v->name = name;
    v->referencedFile = file;
    sheet.drawingViews.push_back(v);
    return v;
}

// Изд/Детали/Вал.ipt and Вал-01.ipt, Изд/Детали/Узел.iam, and the drawing Изд/Чертежи/Вал.idw
// with two sheets: views of Вал.ipt on both, one of Узел.iam, and a parts-list row, a balloon
// and a note that name Вал.ipt.
struct Product {
    QTemporaryDir dir;
    QString shaft, shaft01, unit, drawing;

    Product()
    {
        shaft = dir.filePath(QStringLiteral("Изд/Детали/Вал.ipt"));
        shaft01 = dir.filePath(QStringLiteral("Изд/Детали/Вал-01.ipt"));
        unit = dir.filePath(QStringLiteral("Изд/Детали/Узел.iam"));
        drawing = dir.filePath(QStringLiteral("Изд/Чертежи/Вал.idw"));
        writeDocument(*part(), shaft);
        writeDocument(*part(), shaft01);
        writeDocument(*Document::create(kAssemblyDocumentObject), unit);
        auto d = Document::create(kDrawingDocumentObject);
        for (int i = 0; i < 2; ++i)
            d->sheets.push_back(std::make_shared<Sheet>());
        Sheet& first = *d->sheets[0];
        view(first, QStringLiteral("А"), shaft);
        view(first, QStringLiteral("Б"), unit);
        view(*d->sheets[1], QStringLiteral("В"), shaft);
        auto list = std::make_shared<PartsList>();
        list->rows.push_back({{QStringLiteral("1")}, {shaft}, {}});
        first.partsLists.push_back(list);
        auto balloon = std::make_shared<Balloon>();
        balloon->valueSets.push_back({QStringLiteral("1"), QString(), {shaft}});
        first.balloons.push_back(balloon);
        auto note = std::make_shared<DrawingNote>();
        note->attachedFile = shaft;
        first.drawingNotes.push_back(note);
        writeDocument(*d, drawing);
    }
};

} // namespace

TEST(ReferencedFiles, EachFileOnceAndPointedOnlyAtADocumentOfTheSameKind)
{
    Product p;
    auto d = readDocument(p.drawing);
    std::vector<ReferencedFileDescriptor> refs = d->ReferencedFileDescriptors();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].FullFileName, p.shaft);
    EXPECT_EQ(refs[1].FullFileName, p.unit);
    EXPECT_EQ(refs[0].ReferenceStatus, kUpToDateReferenceStatus);

    // A missing file, a file that is no document, a document of another kind: refused, and
    // the drawing is as it was.
    const QString text = p.dir.filePath(QStringLiteral("Изд/Детали/Вал-02.ipt"));
    testing_support::writeFile(text, "не документ");
    for (const QString& other :
         {p.dir.filePath(QStringLiteral("Изд/Детали/Нет.ipt")), text, p.unit})
        EXPECT_THROW(refs[0].ReplaceReference(other), rt::Error) << other.toStdString();
    EXPECT_EQ(refs[0].FullFileName, p.shaft);
    EXPECT_FALSE(d->dirty);

    refs[0].ReplaceReference(p.dir.filePath(QStringLiteral("Изд/Детали/../Детали/Вал-01.ipt")));
    EXPECT_EQ(refs[0].FullFileName, p.shaft01);
    EXPECT_TRUE(d->dirty);
    const Sheet& first = *d->sheets[0];
    EXPECT_EQ(first.drawingViews[0]->referencedFile, p.shaft01);
    EXPECT_EQ(first.drawingViews[1]->referencedFile, p.unit) << "the other model stays";
    EXPECT_EQ(d->sheets[1]->drawingViews[0]->referencedFile, p.shaft01);
    EXPECT_EQ(first.partsLists[0]->rows[0].referencedFiles, QStringList{p.shaft01});
    EXPECT_EQ(first.balloons[0]->valueSets[0].referencedFiles, QStringList{p.shaft01});
    EXPECT_EQ(first.drawingNotes[0]->attachedFile, p.shaft01);

    QFile::remove(p.unit);
    EXPECT_EQ(d->ReferencedFileDescriptors()[1].ReferenceStatus, kMissingReferenceStatus);
}

TEST(ReferencedFiles, SavesAreCountedAndAReadOnlyFileIsNeverWritten)
{
    Product p;
    Application app;
    auto fresh = app.Add(kDrawingDocumentObject);
    EXPECT_EQ(fresh->saveCount, 0) << "a new document was never saved";
    app.SaveAs(*fresh, p.dir.filePath(QStringLiteral("Новый.idw")));
    EXPECT_EQ(fresh->saveCount, 1);

    DocumentServer server;
    auto d = server.Open(p.drawing);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->saveCount, 1) << "a document read from its file counts as saved once";
    server.Save(*d);
    EXPECT_EQ(d->saveCount, 2);

    const QByteArray before = testing_support::readFile(p.drawing);
    ASSERT_TRUE(QFile::setPermissions(p.drawing, QFile::ReadOwner | QFile::ReadGroup));
    d->markChanged();
    EXPECT_THROW(server.Save(*d), rt::Error);
    EXPECT_EQ(d->saveCount, 2);
    EXPECT_EQ(testing_support::readFile(p.drawing), before);
    QFile::setPermissions(p.drawing, QFile::ReadOwner | QFile::WriteOwner);
}

// The file server points the drawing file at another model; the drawing open in the running
// application shows the old one until the refresh command, then the new one, and writing the
// document back keeps the new reference.
TEST(ReferencedFiles, TheRefreshCommandTakesTheReferencesTheFilesHoldNow)
{
    Product p;
    Application app;
    app.fileLocations.projectsFolder = p.dir.filePath(QStringLiteral("Изд"));
    auto held = app.Open(p.drawing);
    ASSERT_TRUE(held->sheets[0]->drawingViews[0]->document);

    DocumentServer server;
    auto copy = server.Open(p.drawing);
    copy->ReferencedFileDescriptors()[0].ReplaceReference(p.shaft01);
    server.Save(*copy);
    EXPECT_EQ(held->sheets[0]->drawingViews[0]->referencedFile, p.shaft);

    app.ExecuteCommand(QStringLiteral("AppRefreshCmd"));
    EXPECT_EQ(app.commandLog, QStringList{QStringLiteral("AppRefreshCmd")});
    for (const auto& v : {held->sheets[0]->drawingViews[0], held->sheets[1]->drawingViews[0]}) {
        EXPECT_EQ(v->referencedFile, p.shaft01);
        ASSERT_TRUE(v->document);
        EXPECT_EQ(v->document->fullFileName, p.shaft01);
    }
    EXPECT_EQ(held->sheets[0]->partsLists[0]->rows[0].referencedFiles, QStringList{p.shaft01});
    EXPECT_FALSE(held->dirty) << "the file already holds what the refresh took";

    // A change of the user's own is written back with the new reference.
    ASSERT_TRUE(held->RenameView(*held->sheets[0]->drawingViews[1], QStringLiteral("Г")));
    app.Save(*held);
    auto onDisk = readDocument(p.drawing);
    EXPECT_EQ(onDisk->sheets[0]->drawingViews[0]->referencedFile, p.shaft01);
    EXPECT_EQ(onDisk->sheets[0]->drawingViews[1]->name, QStringLiteral("Г"));
}
