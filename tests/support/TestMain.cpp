// The one test main: a QApplication on the offscreen platform and a pinned locale, so that
// no test depends on the machine's language or number format, and a fresh program context
// for every single test, so that nothing one test installs is seen by the next. The user's
// folders (settings, add-ins, the CAD session) are a temporary folder of the test program's
// own: a test never reads what the user or another test program left there, and never writes
// into the user's settings.
#include "core/Context.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

// Opens the test's context before its fixture is made and closes it after the fixture has
// gone, whatever way the test ended.
class ContextPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_scope = std::make_unique<velto::ContextScope>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_scope.reset(); }

private:
    std::unique_ptr<velto::ContextScope> m_scope;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("LC_ALL", "C.UTF-8", 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velto-test-XXXXXX"));
    if (!home.isValid()) return 2;
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        setenv(folder, QFile::encodeName(path).constData(), 1);
    }
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velto"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ContextPerTest);
    return RUN_ALL_TESTS();
}
