// The CAD session scripts/demo.sh gives the program: the drawing made active for the commands
// that work on a drawing, the assembly for the others.

#include "support/TestSupport.h"

#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/DocumentFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The CAD session scripts/demo.sh gives the program for a command line (VELTO_CAD_SESSION
// after sourcing it the way scripts/run.sh does, with the program's arguments).
QString demoSession(const QString& buildDir, const QStringList& arguments, QString& errors)
{
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELTO_BUILD_DIR"), buildDir);
    bash.setProcessEnvironment(env);
    bash.start(
        QStringLiteral("bash"),
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("set -euo pipefail; script=$1; shift; source \"$script\"; "
                                   "printf %s \"$VELTO_CAD_SESSION\""),
                    QStringLiteral("bash"), QStringLiteral(VELTO_SOURCE_DIR "/scripts/demo.sh")} +
            arguments);
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0) {
        errors = QString::fromUtf8(bash.readAllStandardError());
        return QString();
    }
    return QString::fromUtf8(bash.readAllStandardOutput());
}

QJsonObject withoutActiveDocument(QJsonObject session)
{
    session.remove(QStringLiteral("activeDocument"));
    return session;
}

} // namespace

// A command that works on a drawing (the specification window too, which reads both executions
// from the assembly drawing) opens the demo with its drawing active, as the program picks its
// command: the first switch present, in any letter case. Every other run keeps the demo session
// with the assembly active. The drawing session differs in nothing else.
TEST(DemoScript, DrawingCommandsGetTheSessionWithTheDrawingActive)
{
    QTemporaryDir build;
    const struct {
        QStringList arguments;
        bool drawing;
    } cases[] = {
        {{}, false},
        {{QStringLiteral("-i")}, false},
        {{QStringLiteral("-i"), QStringLiteral("-fr")}, true},
        {{QStringLiteral("-I"), QStringLiteral("-FR")}, true},
        {{QStringLiteral("-pdf"), QStringLiteral("-i")}, true},
        {{QStringLiteral("-i"), QStringLiteral("-Mv")}, true},
        {{QStringLiteral("-i"), QStringLiteral("-tt")}, true},
        {{QStringLiteral("-i"), QStringLiteral("-sp")}, true},
        {{QStringLiteral("-i"), QStringLiteral("-SP"), QStringLiteral("-cg")}, true},
        {{QStringLiteral("-cg"), QStringLiteral("-i")}, false},
    };
    const QString plain = build.filePath(QStringLiteral("cad/demo/session.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QString errors;
        const QString session = demoSession(build.path(), c.arguments, errors);
        ASSERT_FALSE(session.isEmpty()) << errors.toStdString();
        EXPECT_EQ(session == plain, !c.drawing) << session.toStdString();
        auto app = cadm::Application::load(session);
        ASSERT_TRUE(app->ActiveDocument());
        EXPECT_EQ(app->ActiveDocument()->isDrawing(), c.drawing);
        EXPECT_EQ(app->ActiveDocument()->isAssembly(), !c.drawing);
        EXPECT_EQ(withoutActiveDocument(cadm::readJsonObject(session)),
                  withoutActiveDocument(cadm::readJsonObject(plain)));
    }
}
