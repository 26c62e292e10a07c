#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Shell.h"
#include "platform/system/Workstation.h"
#include "support/FakeProgram.h"
#include "support/GlyphInk.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

TEST(SettingsStore, SettingsRoundTripInTheirSection)
{
    QTemporaryDir dir;
    const sys::SettingsStore store(dir.path());
    EXPECT_FALSE(store.read(QStringLiteral("Velto"), QStringLiteral("Settings"),
                            QStringLiteral("Standards")));
    ASSERT_TRUE(store.write(QStringLiteral("Velto"), QStringLiteral("Settings"),
                            QStringLiteral("Standards"), QStringLiteral("GOST,ГОСТ")));
    EXPECT_EQ(store.read(QStringLiteral("Velto"), QStringLiteral("Settings"),
                         QStringLiteral("Standards")),
              QStringLiteral("GOST,ГОСТ"));
    // An empty text is a stored value, not a missing one.
    store.write(QStringLiteral("Velto"), QStringLiteral("Settings"), QStringLiteral("Empty"),
                QString());
    EXPECT_EQ(
        store.read(QStringLiteral("Velto"), QStringLiteral("Settings"), QStringLiteral("Empty")),
        QString());
    EXPECT_EQ(store.file(QStringLiteral("Velto")), dir.path() + QStringLiteral("/Velto.ini"));
    QFile f(store.file(QStringLiteral("Velto")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[Settings]"));
    EXPECT_TRUE(store.remove(QStringLiteral("Velto"), QStringLiteral("Settings"),
                             QStringLiteral("Standards")));
    EXPECT_FALSE(store.read(QStringLiteral("Velto"), QStringLiteral("Settings"),
                            QStringLiteral("Standards")));
}

// A value with a comma typed into the file by hand (unquoted) was read as a list: "2,5" as
// "2", three standards as two, two kinds as "". A hand-written value reads as written, in a
// batch too, and what the store writes itself still reads back.
TEST(SettingsStore, AHandWrittenValueWithCommasReadsAsWritten)
{
    QTemporaryDir dir;
    const sys::SettingsStore store(dir.path());
    {
        QFile f(store.file(QStringLiteral("Velto")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Other]\r\nDocsForWiring=ВЭ,ПЭ\r\n"
                "[Settings]\r\nPoziSymbolWidth0=2,5\r\nStandards = GOST,ГОСТ,ISO \r\n"
                "DocsForWiring=СБ,МЭ\r\nAttrNamesForLength=L, PL\r\nTrailing=A,\r\n"
                "Plain=Текст\r\n");
    }
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"PoziSymbolWidth0", "2,5"}, {"Standards", "GOST,ГОСТ,ISO"},
        {"DocsForWiring", "СБ,МЭ"},  {"AttrNamesForLength", "L, PL"},
        {"Trailing", "A,"},          {"Plain", "Текст"},
    };
    for (const bool batch : {false, true}) {
        std::optional<sys::SettingsStore::Batch> b;
        if (batch) b.emplace(store);
        for (const auto& c : cases)
            EXPECT_EQ(store.read(QStringLiteral("Velto"), QStringLiteral("Settings"),
                                 QString::fromUtf8(c.key)),
                      QString::fromUtf8(c.value))
                << c.key << (batch ? " in a batch" : "");
    }
    ASSERT_TRUE(store.write(QStringLiteral("Velto"), QStringLiteral("Settings"),
                            QStringLiteral("PoziSymbolWidth0"), QStringLiteral("3,5")));
    EXPECT_EQ(store.read(QStringLiteral("Velto"), QStringLiteral("Settings"),
                         QStringLiteral("PoziSymbolWidth0")),
              QStringLiteral("3,5"));
    EXPECT_EQ(store.read(QStringLiteral("Velto"), QStringLiteral("Settings"),
                         QStringLiteral("Standards")),
              QStringLiteral("GOST,ГОСТ,ISO"))
        << "a write leaves the other hand-written values as they read";
}

TEST(SettingsStore, RegistryStyleKeysAreSeparateByRootAndPath)
{
    QTemporaryDir dir;
    const sys::SettingsStore store(dir.path());
    const QString path = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
    ASSERT_TRUE(store.writeRegistry(sys::RegRoot::LocalMachine, path,
                                    QStringLiteral("ISOCPEUR (TrueType)"),
                                    QStringLiteral("isocpeur.ttf")));
    EXPECT_EQ(
        store.readRegistry(sys::RegRoot::LocalMachine, path, QStringLiteral("ISOCPEUR (TrueType)")),
        QStringLiteral("isocpeur.ttf"));
    EXPECT_FALSE(
        store.readRegistry(sys::RegRoot::CurrentUser, path, QStringLiteral("ISOCPEUR (TrueType)")));
    EXPECT_FALSE(store.read(QStringLiteral("Velto"), QStringLiteral("Settings"),
                            QStringLiteral("ISOCPEUR (TrueType)")));
}

// A batch reads each file once; what the store writes or removes meanwhile is read back at
// once, and a change from outside is read once the batch has ended.
TEST(SettingsStore, BatchReadsSeeTheStoresOwnWrites)
{
    QTemporaryDir dir;
    const sys::SettingsStore store(dir.path());
    const QString app = QStringLiteral("Velto");
    const QString section = QStringLiteral("Settings");
    const QString key = QStringLiteral("Standards");
    ASSERT_TRUE(store.write(app, section, key, QStringLiteral("GOST")));
    const QString path = QStringLiteral("SOFTWARE\\Velto");
    ASSERT_TRUE(store.writeRegistry(sys::RegRoot::CurrentUser, path, key, QStringLiteral("1")));
    {
        const sys::SettingsStore::Batch batch(store);
        EXPECT_EQ(store.read(app, section, key), QStringLiteral("GOST"));
        EXPECT_EQ(store.readRegistry(sys::RegRoot::CurrentUser, path, key), QStringLiteral("1"));
        ASSERT_TRUE(store.write(app, section, key, QStringLiteral("GOST,ГОСТ")));
        EXPECT_EQ(store.read(app, section, key), QStringLiteral("GOST,ГОСТ"));
        ASSERT_TRUE(store.writeRegistry(sys::RegRoot::CurrentUser, path, key, QStringLiteral("2")));
        EXPECT_EQ(store.readRegistry(sys::RegRoot::CurrentUser, path, key), QStringLiteral("2"));
        {
            const sys::SettingsStore::Batch inner(store);
            ASSERT_TRUE(store.remove(app, section, key));
            EXPECT_FALSE(store.read(app, section, key));
        }
        EXPECT_FALSE(store.read(app, section, key)) << "the outer batch reads the removal too";
    }
    const sys::SettingsStore other(dir.path());
    ASSERT_TRUE(other.write(app, section, key, QStringLiteral("ISO")));
    EXPECT_EQ(store.read(app, section, key), QStringLiteral("ISO"));
}

TEST(SettingsStore, UnwritableStoreReportsAnError)
{
    QTemporaryDir dir;
    // A file where the store's folder should be: nothing can be written under it.
    const QString blocker = dir.path() + QStringLiteral("/file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const sys::SettingsStore store(blocker);
    sys::StoreError error;
    EXPECT_FALSE(store.write(QStringLiteral("Velto"), QStringLiteral("Settings"),
                             QStringLiteral("K"), QStringLiteral("v"), &error));
    EXPECT_NE(error.number, 0);
    EXPECT_FALSE(error.description.isEmpty());
}

TEST(Workstation, NamesHaveNoTrailingBlanksOrNul)
{
    for (const QString& n : {sys::ComputerName(), sys::UserName()}) {
        EXPECT_FALSE(n.isEmpty());
        EXPECT_EQ(n, n.trimmed());
        EXPECT_FALSE(n.contains(QChar(0)));
    }
}

TEST(Workstation, NothingRegisteredAndVersionText)
{
    EXPECT_EQ(sys::WindowsFolder(), QString());
    EXPECT_EQ(sys::RegisteredServerPath(QStringLiteral("ThumbnailViewer.DispThumbnailViewer")),
              QString());
    const QString v = sys::OsVersionText();
    EXPECT_TRUE(v.contains(QStringLiteral(" (build:"))) << v.toStdString();
    EXPECT_TRUE(v.endsWith(QLatin1Char(')')));
}

TEST(Workstation, KeyboardLayoutTextIsKeptVerbatim)
{
    sys::KeyboardLayout layout;
    EXPECT_EQ(layout.active(), QStringLiteral("00000409")) << "US English to begin with";
    EXPECT_TRUE(layout.activate(QStringLiteral("0000F13A")));
    EXPECT_EQ(layout.active(), QStringLiteral("0000F13A"));
    EXPECT_TRUE(layout.activate(QStringLiteral("00000409")));
    EXPECT_EQ(layout.active(), QStringLiteral("00000409"));
}

namespace {
// The family of the font file that stands for the drawing font.
QString drawingFontFamily()
{
    return sys::RegisterFontFile(sys::DrawingFontFile()).value(0);
}
} // namespace

TEST(Fonts, DrawingFontAnswersToItsDocumentName)
{
    if (sys::DrawingFontFile().isEmpty()) GTEST_SKIP() << "fonts-osifont is not installed";
    ASSERT_TRUE(sys::RegisterDrawingFont());
    EXPECT_TRUE(sys::InstalledFontFamilies().contains(QStringLiteral("ISOCPEUR")));
    QFont f(QStringLiteral("ISOCPEUR"), 12);
    EXPECT_EQ(QFontInfo(f).family(), drawingFontFamily());
    EXPECT_TRUE(sys::RegisterFontFile(QStringLiteral("/no/such/font.ttf")).isEmpty());
}

// Every letter of the Russian alphabet is drawn in the drawing font as a letter: none is a
// filled box, as osifont draws Ё, ё, Э and э.
TEST(Fonts, DrawingFontDrawsEveryRussianLetter)
{
    if (sys::DrawingFontFile().isEmpty()) GTEST_SKIP() << "fonts-osifont is not installed";
    ASSERT_TRUE(sys::RegisterDrawingFont());
    const QFont font(sys::kDrawingFontFamily);
    QStringList boxes;
    for (const QChar letter : testing_support::RussianAlphabet()) {
        const double fill =
            testing_support::InkFill(testing_support::LetterPicture(font, QString(letter)));
        EXPECT_GT(fill, 0) << QString(letter).toStdString() << " draws nothing";
        if (fill > 0.7) boxes << QString(letter);
    }
    EXPECT_TRUE(boxes.isEmpty()) << "drawn as filled boxes: " << boxes.join(' ').toStdString()
                                 << " (scripts/deps.sh makes the drawing font)";
}

// The small letters stand as high as the small letters: osifont draws ь as the capital Ь, so
// that «Двигатель» read «ДвигателЬ» on drawings and printed sheets.
TEST(Fonts, DrawingFontDrawsTheSmallSoftSignSmall)
{
    if (sys::DrawingFontFile().isEmpty()) GTEST_SKIP() << "fonts-osifont is not installed";
    ASSERT_TRUE(sys::RegisterDrawingFont());
    const QFontMetricsF metrics(QFont(sys::kDrawingFontFamily, 40));
    const auto height = [&metrics](QChar c) {
        return metrics.tightBoundingRect(QString(c)).height();
    };
    const double small = height(QChar(0x044B)); // ы
    EXPECT_NEAR(height(QChar(0x044C)), small, small * 0.05) << "ь as high as ы";
    EXPECT_NEAR(height(QChar(0x044A)), small, small * 0.05) << "ъ as high as ы";
    EXPECT_GT(height(QChar(0x042C)), small * 1.3) << "Ь is a capital";
}

// A document naming the drawing font is checked against the installed fonts before the
// start-up has registered it: the name is listed all the same, so the setting keeps it.
TEST(Fonts, DrawingFontIsListedBeforeItsRegistration)
{
    if (sys::DrawingFontFile().isEmpty()) GTEST_SKIP() << "fonts-osifont is not installed";
    EXPECT_TRUE(sys::InstalledFontFamilies().contains(QStringLiteral("ISOCPEUR")));
}

// Text widths in points: the drawing font's name measures in the font that serves it, the width
// grows with the size alone, an empty text is no width.
TEST(Fonts, TextWidthInPointsOfTheFontThatSetsIt)
{
    const QString text = QStringLiteral("Болт М8-6gx30.58 ГОСТ 7798-70");
    const double arial = sys::TextWidthPoints(text, QStringLiteral("Arial"), 12, false);
    EXPECT_GT(arial, 100);
    EXPECT_LT(arial, 300);
    EXPECT_NEAR(sys::TextWidthPoints(text, QStringLiteral("Arial"), 24, false), 2 * arial, 0.01);
    EXPECT_EQ(sys::TextWidthPoints(QString(), QStringLiteral("Arial"), 12, false), 0);
    // A text measured before is remembered by its family as well: another family measures
    // it anew.
    EXPECT_DOUBLE_EQ(sys::TextWidthPoints(text, QStringLiteral("Arial"), 12, false), arial);
    const double mono = sys::TextWidthPoints(text, QStringLiteral("Courier New"), 12, false);
    EXPECT_NE(mono, arial);
    EXPECT_DOUBLE_EQ(sys::TextWidthPoints(text, QStringLiteral("Courier New"), 12, false), mono);
    if (sys::DrawingFontFile().isEmpty()) GTEST_SKIP() << "fonts-osifont is not installed";
    const double drawing = sys::TextWidthPoints(text, QStringLiteral("ISOCPEUR"), 14, false);
    const QString served = QFontInfo(QFont(QStringLiteral("ISOCPEUR"))).family();
    EXPECT_EQ(served, drawingFontFamily());
    EXPECT_DOUBLE_EQ(drawing, sys::TextWidthPoints(text, served, 14, false));
    EXPECT_NE(drawing, sys::TextWidthPoints(text, QStringLiteral("Arial"), 14, false));
}

// The fontconfig alias the deps script installs: a sheet that names "ISOCPEUR" is printed by
// LibreOffice in the drawing font, not in the wide sans-serif fallback.
TEST(Fonts, FontconfigAliasServesTheDrawingFontName)
{
    const QString fcMatch = QStandardPaths::findExecutable(QStringLiteral("fc-match"));
    if (fcMatch.isEmpty()) GTEST_SKIP() << "fontconfig's fc-match is not installed";
    const QString osifont = sys::DrawingFontFile();
    if (osifont.isEmpty()) GTEST_SKIP() << "fonts-osifont is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The installed fonts alone, with or without the alias, apart from the machine's own set-up.
    auto served = [&](bool alias) {
        const QString config =
            dir.filePath(alias ? QStringLiteral("alias.conf") : QStringLiteral("plain.conf"));
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QString text =
            QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>%1</dir>\n"
                           "<dir>/usr/share/fonts</dir>\n<cachedir>%2</cachedir>\n")
                .arg(QFileInfo(osifont).absolutePath(), dir.filePath(QStringLiteral("cache")));
        if (alias)
            text += QStringLiteral("<include>" VELTO_SOURCE_DIR
                                   "/scripts/fonts/30-velto-isocpeur.conf</include>\n");
        file.write((text + QStringLiteral("</fontconfig>\n")).toUtf8());
        file.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        p.setProcessEnvironment(env);
        p.start(fcMatch, {QStringLiteral("-f"), QStringLiteral("%{family}"),
                          QStringLiteral("ISOCPEUR:lang=ru")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput()).toLower();
    };
    EXPECT_EQ(served(true), drawingFontFamily().toLower());
    EXPECT_NE(served(false), drawingFontFamily().toLower());
}

// A program file is started by its path as it is: a text with blanks and shell characters in
// its name is no command line, and a file that cannot be run is refused.
TEST(Shell, ProgramStartsByItsPathWithoutAShell)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    const QString program = dir.filePath(QStringLiteral("Регистратор; touch x.exe"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    }
    sys::DesktopShell shell;
    EXPECT_FALSE(shell.startProgram(program)) << "not executable yet";
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    ASSERT_TRUE(shell.startProgram(program));
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.exe"))));
}

// The desktop's opener may start and then fail («xdg-open: no method available»), saying so only
// by its exit code and on its error output in English: the opening answers false with the
// reason in Russian. A file whose name holds shell characters reaches the opener as one
// argument.
TEST(Shell, AFailingOpenerIsReportedInRussian)
{
    const FakeProgram opener(QStringLiteral("xdg-open"),
                             "printf '%s' \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                             "case \"$1\" in *bad*) echo 'firefox: not found' >&2; "
                             "echo \"xdg-open: no method available for opening '$1'\" "
                             ">&2; exit 3;; esac\n");
    sys::DesktopShell shell;
    const struct {
        const char* file;
        bool opened;
    } cases[] = {{"/tmp/Спецификация $(touch x) (2).xlsx", true}, {"/tmp/bad.xlsx", false}};
    for (const auto& c : cases) {
        QString reason;
        EXPECT_EQ(shell.openFileChecked(QString::fromUtf8(c.file), reason), c.opened) << c.file;
        QFile asked(opener.file(QStringLiteral("asked")));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(asked.readAll()), QString::fromUtf8(c.file));
        EXPECT_EQ(reason, c.opened ? QString()
                                   : QStringLiteral("нет программы, которая открывает такие файлы"))
            << reason.toStdString();
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
}
