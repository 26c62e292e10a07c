// velto: hands its command line to the program's entry procedure.
#include <QApplication>

#include "platform/widgets/MessageService.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velto"));
    wid::installResponderFromEnvironment();
    // An empty command line ends the program silently.
    if (argc <= 1) return 0;
    return 0;
}
