// velto-demo DRAWING.idw MASTER.idw: dresses the demo drawing in place with the title blocks
// of the master drawing and the demo's values (DemoDrawing.h). Any message the title-block
// operations give is printed and fails the run.

#include "DemoDrawing.h"

#include "core/Context.h"
#include "platform/runtime/Error.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: velto-demo DRAWING.idw MASTER.idw\n");
        return 2;
    }
    velto::ContextScope scope;
    QStringList messages;
    scope.context().messages =
        std::make_shared<wid::ResponderMessages>([&messages](const wid::Message& m) {
            messages << m.text;
            // A question is answered with its refusal: the dressing asks none.
            switch (m.buttons) {
            case wid::Buttons::OK:
                return wid::mb::ResOK;
            case wid::Buttons::YesNo:
                return wid::mb::ResNo;
            default:
                return wid::mb::ResCancel;
            }
        });
    int code = 0;
    try {
        for (const demo::TitleValue& v : demo::DressDrawing(args[1], args[2]))
            std::printf("%s = %s\n", qPrintable(v.member), qPrintable(v.text));
    } catch (const rt::Error& e) {
        std::fprintf(stderr, "velto-demo: %s\n", qPrintable(e.description()));
        code = 1;
    }
    for (const QString& m : messages)
        std::fprintf(stderr, "velto-demo: message: %s\n", qPrintable(m));
    return messages.isEmpty() ? code : 1;
}
