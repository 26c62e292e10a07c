#include "platform/system/ComboFit.h"
#include "platform/system/FileDialog.h"
#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Windows.h"
#include "platform/system/Workstation.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Points the store at a temporary folder for one test.
struct TempStore {
    QTemporaryDir dir;
    TempStore() { sys::setSettingsFolder(dir.path()); }
    ~TempStore() { sys::setSettingsFolder(QString()); }
};

} // namespace

TEST(SettingsStore, SettingsRoundTripInTheirSection)
{
    TempStore store;
    EXPECT_FALSE(sys::readSetting(QStringLiteral("Velto"), QStringLiteral("Settings"),
                                  QStringLiteral("Standards")));
    ASSERT_TRUE(sys::writeSetting(QStringLiteral("Velto"), QStringLiteral("Settings"),
                                  QStringLiteral("Standards"), QStringLiteral("GOST,ГОСТ")));
    EXPECT_EQ(sys::readSetting(QStringLiteral("Velto"), QStringLiteral("Settings"),
                               QStringLiteral("Standards")),
              QStringLiteral("GOST,ГОСТ"));
    // An empty text is a stored value, not a missing one.
    sys::writeSetting(QStringLiteral("Velto"), QStringLiteral("Settings"), QStringLiteral("Empty"),
                      QString());
    EXPECT_EQ(sys::readSetting(QStringLiteral("Velto"), QStringLiteral("Settings"),
                               QStringLiteral("Empty")),
              QString());
    EXPECT_EQ(sys::settingsFile(QStringLiteral("Velto")),
              store.dir.path() + QStringLiteral("/Velto.ini"));
    QFile f(sys::settingsFile(QStringLiteral("Velto")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[Settings]"));
    EXPECT_TRUE(sys::removeSetting(QStringLiteral("Velto"), QStringLiteral("Settings"),
                                   QStringLiteral("Standards")));
    EXPECT_FALSE(sys::readSetting(QStringLiteral("Velto"), QStringLiteral("Settings"),
                                  QStringLiteral("Standards")));
}

TEST(SettingsStore, RegistryStyleKeysAreSeparateByRootAndPath)
{
    TempStore store;
    const QString path = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
    ASSERT_TRUE(sys::writeRegistry(sys::RegRoot::LocalMachine, path,
                                   QStringLiteral("ISOCPEUR (TrueType)"),
                                   QStringLiteral("isocpeur.ttf")));
    EXPECT_EQ(
        sys::readRegistry(sys::RegRoot::LocalMachine, path, QStringLiteral("ISOCPEUR (TrueType)")),
        QStringLiteral("isocpeur.ttf"));
    EXPECT_FALSE(
        sys::readRegistry(sys::RegRoot::CurrentUser, path, QStringLiteral("ISOCPEUR (TrueType)")));
    EXPECT_FALSE(sys::readSetting(QStringLiteral("Velto"), QStringLiteral("Settings"),
                                  QStringLiteral("ISOCPEUR (TrueType)")));
}

TEST(SettingsStore, UnwritableStoreReportsAnError)
{
    QTemporaryDir dir;
    // A file where the store's folder should be: nothing can be written under it.
    const QString blocker = dir.path() + QStringLiteral("/file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    sys::setSettingsFolder(blocker);
    sys::StoreError error;
    EXPECT_FALSE(sys::writeSetting(QStringLiteral("Velto"), QStringLiteral("Settings"),
                                   QStringLiteral("K"), QStringLiteral("v"), &error));
    sys::setSettingsFolder(QString());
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
    EXPECT_TRUE(sys::ActivateKeyboardLayout(QStringLiteral("0000F13A")));
    EXPECT_EQ(sys::ActiveKeyboardLayout(), QStringLiteral("0000F13A"));
    EXPECT_TRUE(sys::ActivateKeyboardLayout(QStringLiteral("00000409")));
    EXPECT_EQ(sys::ActiveKeyboardLayout(), QStringLiteral("00000409"));
}

TEST(Windows, TopMostKeepsTheWindowShownInPlace)
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("Окно"));
    w.setGeometry(40, 50, 200, 100);
    w.show();
    EXPECT_TRUE(sys::SetStaysOnTop(&w, true));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry().size(), QSize(200, 100));
    EXPECT_TRUE(sys::SetStaysOnTop(&w, false));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(sys::SetStaysOnTop(nullptr, true));
}

TEST(Windows, ListHoldsOnlyThisProgramsWindowsWithHandles)
{
    QWidget a, b;
    a.setWindowTitle(QStringLiteral("Спецификация"));
    const auto list = sys::TopLevelWindows();
    bool foundA = false, foundB = false;
    for (const auto& w : list) {
        if (w.widget == &a) {
            foundA = true;
            EXPECT_EQ(w.title, QStringLiteral("Спецификация"));
            EXPECT_EQ(sys::WindowByHandle(w.handle), &a);
        }
        if (w.widget == &b) foundB = true;
    }
    EXPECT_TRUE(foundA);
    EXPECT_TRUE(foundB);
    EXPECT_EQ(sys::WindowByHandle(QStringLiteral("1")), nullptr);
}

TEST(Fonts, DrawingFontAnswersToItsDocumentName)
{
    if (sys::DrawingFontFile().isEmpty()) GTEST_SKIP() << "fonts-osifont is not installed";
    ASSERT_TRUE(sys::RegisterDrawingFont());
    EXPECT_TRUE(sys::InstalledFontFamilies().contains(QStringLiteral("ISOCPEUR")));
    QFont f(QStringLiteral("ISOCPEUR"), 12);
    EXPECT_EQ(QFontInfo(f).family().toLower(), QStringLiteral("osifont"));
    EXPECT_TRUE(sys::RegisterFontFile(QStringLiteral("/no/such/font.ttf")).isEmpty());
}

TEST(FileDialog, ResponderAnswersAndFiltersReadAsQtReadsThem)
{
    sys::OpenFileRequest seen;
    sys::setFileDialogResponder([&](const sys::OpenFileRequest& r) {
        seen = r;
        return QStringLiteral("/m/a.iam");
    });
    sys::OpenFileRequest req;
    req.title = QStringLiteral("T");
    EXPECT_EQ(sys::GetOpenFileName(req), QStringLiteral("/m/a.iam"));
    sys::setFileDialogResponder({});
    EXPECT_EQ(seen.title, QStringLiteral("T"));
    EXPECT_EQ(sys::QtFilterText({QStringLiteral("Autodesk Inventor Files (*.iam;*.ipt)"),
                                 QStringLiteral("*.iam;*.ipt")}),
              QStringLiteral("Autodesk Inventor Files (*.iam *.ipt)"));
}

TEST(ComboFit, DropWidthRules)
{
    struct Case {
        int needed, given;
        bool image;
        int width;
    };
    const Case cases[] = {
        {250, 0, true, 250},    {250, 0, false, 250},    {250, -15, false, 250},
        {250, 3000, true, 197}, {150, 3000, false, 150}, {250, 3000, false, 197},
        {250, 1500, true, 97},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::DropWidthPixels(c.needed, c.given, c.image), c.width)
            << c.needed << " " << c.given << " " << c.image;
}

TEST(ComboFit, ListHeightThresholdsAndLimit)
{
    EXPECT_FALSE(sys::ListHeightPixels(8, false, 1000, 20, 100, 50, 0));
    EXPECT_TRUE(sys::ListHeightPixels(9, false, 1000, 20, 100, 50, 0));
    EXPECT_FALSE(sys::ListHeightPixels(9, true, 1000, 20, 100, 50, 0));
    // 10 × 50 / 3.1 = 161.29 → 161 pixels when the screen has room.
    EXPECT_EQ(*sys::ListHeightPixels(10, true, 1000, 20, 100, 50, 0), 161);
    // Limit: 600 − (20 × 3.1 + 300 + 100) = 138.
    EXPECT_EQ(*sys::ListHeightPixels(30, false, 600, 20, 300, 100, 0), 138);
    EXPECT_EQ(*sys::ListHeightPixels(30, false, 600, 20, 250, 100, 50), 138);
}

TEST(ComboFit, WidthFitsTheWidestItemAndArmsTheTimer)
{
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->resize(80, 22);
    QTimer timer;
    sys::FitDropWidth(&window, combo, &timer, 0, false);
    EXPECT_EQ(combo->view()->minimumWidth(), 80); // no items: the combo's own width
    combo->addItems({QStringLiteral("короткий"), QStringLiteral("очень длинный текст пункта")});
    const int widest =
        QFontMetrics(window.font()).horizontalAdvance(QStringLiteral("очень длинный текст пункта"));
    sys::FitDropWidth(&window, combo, &timer, 0, false);
    EXPECT_EQ(combo->view()->minimumWidth(), widest + 50);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 30);
}
