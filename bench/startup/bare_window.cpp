// The start-up benchmark's peer: a bare window of the frame window's size and title, linked to
// the same libraries as the program, shown and painted.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Вставка рамки"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
