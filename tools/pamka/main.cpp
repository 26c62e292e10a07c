// velto-pamka FOLDER: writes the master drawing of the title blocks, the drawing templates and
// the symbols drawing into the program folder.

#include "PamkaForms.h"

#include "core/Context.h"
#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: velto-pamka FOLDER\n");
        return 2;
    }
    velto::ContextScope scope; // the program's objects the forms are drawn with
    try {
        pamka::WriteProgramDrawings(args[1]);
    } catch (const rt::Error& e) {
        std::fprintf(stderr, "velto-pamka: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
