/*
 * Checks that a file dialog object built on a callback hands it the whole request and returns its
 * answer, and that patterns split by semicolons in a filter come out split by spaces.
 */
#include "platform/widgets/FileDialogs.h"

#include <gtest/gtest.h>

TEST(FileDialog, ResponderAnswersAndFiltersReadAsQtReadsThem)
{
    wid::OpenFileRequest seen;
    wid::AnsweringFileDialogs dialogs([&](const wid::OpenFileRequest& r) {
        seen = r;
        return QStringLiteral("/m/a.iam");
    });
    wid::OpenFileRequest req;
    req.title = QStringLiteral("T");
    EXPECT_EQ(dialogs.openFile(req), QStringLiteral("/m/a.iam"));
    EXPECT_EQ(seen.title, QStringLiteral("T"));
    EXPECT_EQ(wid::QtFilterText({QStringLiteral("Autodesk Inventor Files (*.iam;*.ipt)"),
                                 QStringLiteral("*.iam;*.ipt")}),
              QStringLiteral("Autodesk Inventor Files (*.iam *.ipt)"));
}
