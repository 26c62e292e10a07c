// The demo drawing's dresser (tools/demo): it writes the committed drawing from a bare copy and
// from the committed one, the program reads the demo's values back, and a failed dressing
// writes nothing.

#include "support/TestSupport.h"

#include "DemoDrawing.h"
#include "attributes/clsAttDoc.h"
#include "cad/FramePicker.h"
#include "cad/clsVelto.h"
#include "core/Context.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kDemo = QStringLiteral(VELTO_SOURCE_DIR "/data/demo");
const QString kDrawing = QStringLiteral("Привод/АБВГ.301100.000 СБ Привод.idw");
const QString kMaster = QStringLiteral(VELTO_PROGRAM_DIR "/PAMKA.idw");
const char* const kRegenerate =
    "the committed demo drawing is not what the dresser writes: regenerate it with "
    "build/tools/demo/velto-demo (see tools/demo/DemoDrawing.h)";

// A copy of the demo folder; the paths of its files relative to it.
QStringList copyDemo(const QString& to)
{
    QStringList files;
    QDirIterator it(kDemo, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString rel = QDir(kDemo).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + rel).path());
        QFile::copy(from, to + QLatin1Char('/') + rel);
        files << rel;
    }
    return files;
}

// The demo drawing as it was before it was dressed: borders only, its designation in its
// properties.
void undress(const QString& path)
{
    auto d = cadm::readDocument(path);
    for (const auto& s : d->sheets)
        s->titleBlock.reset();
    d->titleBlockDefinitions.clear();
    d->setDesignProperty(cadm::kPartNumberPos, QStringLiteral("АБВГ.301100.000 СБ"));
    cadm::writeDocument(*d, path);
}

// The record the program reads from the first-sheet title block of the drawing.
void readTitleBlock(const QString& drawing, clsAttDoc& record)
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("session.json"));
    {
        cadm::Application app;
        app.sessionFile = session;
        app.Open(drawing);
        app.saveSession();
    }
    qputenv("VELTO_CAD_SESSION", session.toUtf8());
    {
        velto::Context& c = velto::ctx();
        clsVelto cad(*c.settings, c.ProgramFolder, c.AttDoc, clsVelto::SessionAttach(c.cadSession));
        QString sheet, name;
        cad.AttribsFromTitleBlock(record, sheet, name);
    }
    velto::ctx().cadSession->shutdown();
    qunsetenv("VELTO_CAD_SESSION");
}

} // namespace

// The dresser on a bare copy of the demo (as the drawing was before it was dressed) and on a
// copy of the committed one: both times the committed drawing comes out, only the drawing is
// written, and the program reads the demo's values back from its title blocks.
TEST(DemoDrawing, DressingWritesTheCommittedDrawingAndTheProgramReadsTheValuesBack)
{
    ASSERT_TRUE(QFile::exists(kMaster)) << kMaster.toStdString();
    const QJsonObject committed = cadm::readJsonObject(kDemo + QLatin1Char('/') + kDrawing);
    for (const bool bare : {true, false}) {
        SCOPED_TRACE(bare ? "bare drawing" : "dressed drawing");
        QTemporaryDir dir;
        const QStringList files = copyDemo(dir.path());
        const QString drawing = dir.filePath(kDrawing);
        if (bare) undress(drawing);
        velto::ContextScope scope;
        testing_support::ScriptedResponder messages;

        const QVector<demo::TitleValue> written = demo::DressDrawing(drawing, kMaster);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(cadm::readJsonObject(drawing), committed) << kRegenerate;
        for (const QString& rel : files) {
            if (rel == kDrawing) continue;
            EXPECT_EQ(testing_support::readFile(dir.filePath(rel)),
                      testing_support::readFile(kDemo + QLatin1Char('/') + rel))
                << rel.toStdString() << " must stay as it was";
        }

        // The values: the fixed ones, the assembly's mass, the scale of the base view.
        ASSERT_EQ(written.size(), demo::DemoTitleValues().size() + 2);
        EXPECT_EQ(written[written.size() - 2].text, QStringLiteral("8,5"));
        EXPECT_EQ(written.last().text, QStringLiteral("1 : 2"));
        clsAttDoc record;
        readTitleBlock(drawing, record);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
        for (const demo::TitleValue& v : written)
            EXPECT_EQ(record.TextByName(v.member + QStringLiteral("First")), v.text)
                << v.member.toStdString();
        EXPECT_EQ(record.aPageFirst(), QStringLiteral("1"));
        EXPECT_EQ(record.aPagsFirst(), QStringLiteral("2"));
        EXPECT_EQ(record.aForm(), QStringLiteral("A3"));

        // The sheets: their frames, the following sheet's title block, the views kept.
        auto d = cadm::readDocument(drawing);
        ASSERT_EQ(d->sheets.size(), 2u);
        EXPECT_EQ(d->activeSheet, 0);
        const QString oboz = QStringLiteral("АБВГ.301100.000 СБ");
        const QString names[] = {QStringLiteral("ESKD_A3h1"), QStringLiteral("ESKD_A3h2")};
        const int sizes[] = {46, 11};
        for (int i = 0; i < 2; ++i) {
            const cadm::Sheet& s = *d->sheets[size_t(i)];
            ASSERT_TRUE(s.titleBlock);
            EXPECT_EQ(s.titleBlock->definitionName, names[i]);
            ASSERT_EQ(s.titleBlock->promptStrings.size(), sizes[i]);
            EXPECT_EQ(s.titleBlock->promptStrings[0], oboz) << "the turned designation";
            EXPECT_EQ(s.size, cadm::kA3DrawingSheetSize);
            EXPECT_EQ(s.orientation, cadm::kLandscapePageOrientation);
            ASSERT_TRUE(d->TitleBlockDefinition(names[i]));
            ASSERT_FALSE(s.drawingViews.empty());
            for (const auto& v : s.drawingViews)
                EXPECT_TRUE(QFileInfo::exists(v->referencedFile))
                    << v->referencedFile.toStdString();
        }
        EXPECT_EQ(d->sheets[1]->titleBlock->promptStrings[4], oboz);
        EXPECT_EQ(d->titleBlockDefinitions.size(), 2u);
    }
}

// A dressing that cannot finish leaves the drawing as it was: no master drawing at all, or one
// without the frames the sheets need.
TEST(DemoDrawing, AFailedDressingWritesNothing)
{
    QTemporaryDir dir;
    copyDemo(dir.path());
    const QString drawing = dir.filePath(kDrawing);
    undress(drawing);
    const QByteArray before = testing_support::readFile(drawing);
    auto empty = cadm::Document::create(cadm::kDrawingDocumentObject);
    const QString bareMaster = dir.filePath(QStringLiteral("PAMKA.idw"));
    cadm::writeDocument(*empty, bareMaster);

    velto::ContextScope scope;
    testing_support::ScriptedResponder messages;
    EXPECT_THROW(demo::DressDrawing(drawing, dir.filePath(QStringLiteral("нет.idw"))), rt::Error);
    EXPECT_TRUE(messages.texts().isEmpty());
    try {
        demo::DressDrawing(drawing, bareMaster);
        ADD_FAILURE() << "a master without frames must fail";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("ESKD_A3h1")))
            << e.description().toStdString();
    }
    EXPECT_EQ(messages.texts(),
              QStringList{velto::frame::FrameNotHeldText(QStringLiteral("ESKD_A3h1"),
                                                         QStringLiteral("PAMKA.idw"), true)});
    EXPECT_EQ(testing_support::readFile(drawing), before);
    EXPECT_EQ(qEnvironmentVariable("VELTO_CAD_SESSION"), QString())
        << "the caller's variable is back";
}
