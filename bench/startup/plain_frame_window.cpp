// The start-up benchmark's second peer: the frame window's controls made plainly with Qt — the
// same menus, captions, buttons, lists, status bar, title and size — linked to the same
// libraries as the program, shown and painted. It reads no settings, database, CAD session or
// drawing: what the program spends beyond it is the program's own work before its window shows.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The program's design units (twips) in pixels at 96 dots an inch.
QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Вставка рамки"));

    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Вставить"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    file->addAction(QStringLiteral("&Добавить"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    file->addAction(QStringLiteral("&Удалить"))->setShortcut(QKeySequence(Qt::Key_Delete));
    file->addSeparator();
    file->addAction(QStringLiteral("В&ыход"));
    bar->addMenu(QStringLiteral("&Вид"))
        ->addAction(QStringLiteral("&Обновить"))
        ->setShortcut(QKeySequence(Qt::Key_F5));
    bar->addMenu(QStringLiteral("Н&астройка"))
        ->addAction(QStringLiteral("&Параметры..."))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QMenu* help = bar->addMenu(QStringLiteral("&?"));
    help->addAction(QStringLiteral("&Руководство пользователя"))
        ->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    help->addAction(QStringLiteral("О &программе..."))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QMenu* others = bar->addMenu(QString());
    for (const char* caption : {"&Специф.", "&ОН", "&ТТ", "С&имволы", "&Поиск"})
        others->addAction(QString::fromUtf8(caption));

    auto* client = new QWidget;
    window.setCentralWidget(client);
    auto* orient = new QLabel(QStringLiteral("Портрет"), client);
    orient->setFrameShape(QFrame::Box);
    orient->setAlignment(Qt::AlignCenter);
    orient->setGeometry(twips(2900, 2500, 1400, 2000));
    auto* title = new QLabel(QStringLiteral("Лист1"), client);
    title->setFrameShape(QFrame::Box);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    title->setGeometry(twips(2900, 4100, 1400, 400));
    (new QLabel(QStringLiteral("Формат"), client))->setGeometry(twips(3165, 4500, 1155, 255));
    auto* line = new QFrame(client);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(twips(60, 4860, 4335, 75));
    const struct {
        const char* caption;
        const char* tip;
        int left;
    } buttons[] = {{"&Удалить", "Удалить лист   Ctrl+D", 120},
                   {"&Добавить", "Добавить лист с рамкой   Ctrl+Ins", 1200},
                   {"&Вставить", "Вставить или заменить рамку в листе   Ctrl+I", 2280},
                   {"В&ыход", "Закрыть диалоговое окно   Alt+f4", 3360}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), client);
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setGeometry(twips(b.left, 5085, 1065, 370));
    }
    for (int left : {120, 1200, 2280}) {
        auto* list = new QComboBox(client);
        list->addItem(QStringLiteral("Лист1"));
        list->setGeometry(twips(left, 5460, 1095, 315));
    }
    window.statusBar()->showMessage(QStringLiteral("Лист1"));
    window.resize(4545 / 15, 6600 / 15);
    window.show();
    return app.exec();
}
