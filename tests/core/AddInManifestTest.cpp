#include "core/AddInManifest.h"
#include "core/Context.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using testing_support::readFile;
using testing_support::ScriptedResponder;

TEST(AddInManifest, TwelveCrLfLinesInUtf8WithoutBom)
{
    ContextScope scope;
    scope.context().ProgramFolder = QStringLiteral("/opt/Велто & Co");
    QTemporaryDir dir;
    ScriptedResponder r;
    ASSERT_TRUE(WriteAddInManifest(dir.path()));
    EXPECT_TRUE(r.messages().empty());
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<Addin Type=\"Standard\">\r\n"
        "    <ClassId>{988d1ea9-f5b1-4223-8a26-0432cd55145c}</ClassId>\r\n"
        "    <ClientId>{988d1ea9-f5b1-4223-8a26-0432cd55145c}</ClientId>\r\n"
        "  <DisplayName>VeltoAddIn</DisplayName>\r\n"
        "  <Description>Drawings And Specifications</Description>\r\n"
        "  <Assembly>/opt/\xD0\x92\xD0\xB5\xD0\xBB\xD1\x82\xD0\xBE &amp; "
        "Co/VeltoAddIn.dll</Assembly>\r\n"
        "  <SupportedSoftwareVersionGreaterThan>11..</SupportedSoftwareVersionGreaterThan>\r\n"
        "  <LoadOnStartUp>1</LoadOnStartUp>\r\n"
        "  <UserUnloadable>1</UserUnloadable>\r\n"
        "  <Hidden>0</Hidden>\r\n"
        "</Addin>\r\n";
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("VeltoAddIn.Inventor.addin"))), expected);

    // A second write overwrites the same file.
    ASSERT_TRUE(WriteAddInManifest(dir.path()));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("VeltoAddIn.Inventor.addin"))), expected);
}

TEST(AddInManifest, WriteIntoAMissingFolderSaysSoTwice)
{
    ContextScope scope;
    QTemporaryDir dir;
    ScriptedResponder r;
    const QString folder = dir.filePath(QStringLiteral("absent"));
    EXPECT_FALSE(WriteAddInManifest(folder));
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("Не могу записать файл\r\n") + folder +
                                          QStringLiteral("/VeltoAddIn.Inventor.addin"),
                                      QStringLiteral("Надстройка VeltoAddIn не установлена")}));
    EXPECT_EQ(r.last().style, 48);
}

TEST(AddInManifest, RemoveIsQuietWithoutManifestAndReportsWhatStays)
{
    ContextScope scope;
    QTemporaryDir dir;
    ScriptedResponder r;
    EXPECT_TRUE(RemoveAddInManifest(dir.path()));
    EXPECT_TRUE(RemoveAddInManifest(dir.filePath(QStringLiteral("absent"))));
    EXPECT_TRUE(RemoveAddInManifest(QString()));
    EXPECT_TRUE(r.messages().empty());

    ASSERT_TRUE(WriteAddInManifest(dir.path()));
    EXPECT_TRUE(RemoveAddInManifest(dir.path()));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("VeltoAddIn.Inventor.addin"))));

    // A manifest that cannot be deleted (here a folder of that name with a file in it).
    const QString stuck = dir.filePath(QStringLiteral("VeltoAddIn.Inventor.addin"));
    QDir().mkpath(stuck);
    testing_support::writeFile(stuck + QStringLiteral("/x"), "x");
    EXPECT_FALSE(RemoveAddInManifest(dir.path()));
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Не могу удалить файл\r\n") + stuck});
}

// A link laid in the manifest's place made the install write the link's target: the manifest
// replaces the link, and the file the link named stays as it was.
TEST(AddInManifest, ALinkInTheManifestsPlaceIsReplacedNeverWrittenThrough)
{
    ContextScope scope;
    QTemporaryDir dir;
    ScriptedResponder r;
    const QString target = dir.filePath(QStringLiteral("other.txt"));
    const QString manifest = dir.filePath(QStringLiteral("VeltoAddIn.Inventor.addin"));
    testing_support::writeFile(target, "not ours");
    ASSERT_TRUE(QFile::link(target, manifest));
    ASSERT_TRUE(WriteAddInManifest(dir.path()));
    EXPECT_TRUE(r.messages().empty());
    EXPECT_FALSE(QFileInfo(manifest).isSymLink());
    EXPECT_TRUE(readFile(manifest).startsWith("<?xml"));
    EXPECT_EQ(readFile(target), QByteArray("not ours"));
}
