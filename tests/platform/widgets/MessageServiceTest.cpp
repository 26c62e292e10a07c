#include "platform/widgets/MessageService.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

using namespace wid;

TEST(MessageService, StyleSelectsButtonsIconAndDefault)
{
    struct Case {
        int style;
        Buttons buttons;
        Icon icon;
        int def;
    };
    const Case cases[] = {
        {0, Buttons::OK, Icon::None, 1},
        {1 + 48, Buttons::OKCancel, Icon::Exclamation, 1},
        {3 + 32, Buttons::YesNoCancel, Icon::Question, 1},
        {4 + 48 + 256, Buttons::YesNo, Icon::Exclamation, 2},
        {5 + 48, Buttons::RetryCancel, Icon::Exclamation, 1},
    };
    for (const Case& c : cases) {
        std::vector<Message> seen;
        ResponderMessages service([&](const Message& m) {
            seen.push_back(m);
            return mb::ResOK;
        });
        service.MsgBox(QStringLiteral("текст"), c.style, QStringLiteral("Заголовок"));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen.back().buttons, c.buttons) << c.style;
        EXPECT_EQ(seen.back().icon, c.icon) << c.style;
        EXPECT_EQ(seen.back().defaultButton, c.def) << c.style;
        EXPECT_EQ(seen.back().title, QStringLiteral("Заголовок"));
        EXPECT_EQ(seen.back().text, QStringLiteral("текст"));
    }
}

TEST(MessageService, ScriptedAnswersThenDefaultButton)
{
    std::deque<int> answers{mb::ResNo};
    ResponderMessages service([&](const Message& m) {
        if (answers.empty()) return DefaultResult(m);
        const int a = answers.front();
        answers.pop_front();
        return a;
    });
    EXPECT_EQ(service.MsgBox(QStringLiteral("?"), 4, QString()), mb::ResNo);
    EXPECT_EQ(service.MsgBox(QStringLiteral("?"), 4, QString()), mb::ResYes);
    EXPECT_EQ(service.MsgBox(QStringLiteral("?"), 4 + 256, QString()), mb::ResNo);
    EXPECT_EQ(service.MsgBox(QStringLiteral("?"), mb::RetryCancel, QString()), mb::ResRetry);
    EXPECT_EQ(service.MsgBox(QStringLiteral("?"), mb::RetryCancel + 256, QString()), mb::ResCancel);
}

TEST(MessageService, InputBoxScriptedInOrderThenTheDefault)
{
    ResponderMessages service([](const Message& m) { return DefaultResult(m); });
    {
        ScriptedInputs inputs(service, {QStringLiteral("  ГОСТ 1  ")});
        inputs.cancel();
        inputs.answer(QString());
        EXPECT_EQ(service.InputBox(QStringLiteral("Введите новое обозначение документа"),
                                   QStringLiteral("Обозначение документа"),
                                   QStringLiteral("ГОСТ 0")),
                  QStringLiteral("  ГОСТ 1  ")); // given as typed; trimming is the caller's
        EXPECT_FALSE(service.input({QStringLiteral("?"), QString(), QStringLiteral("d")}));
        const auto empty = service.input({QStringLiteral("?"), QString(), QStringLiteral("d")});
        ASSERT_TRUE(empty.has_value());
        EXPECT_TRUE(empty->isEmpty());
        // Answers used up: the default text, as OK would give it.
        EXPECT_EQ(service.InputBox(QStringLiteral("?"), QString(), QStringLiteral("d")),
                  QStringLiteral("d"));
        ASSERT_EQ(inputs.asked().size(), 4u);
        EXPECT_EQ(inputs.asked()[0].title, QStringLiteral("Обозначение документа"));
        EXPECT_EQ(inputs.asked()[0].defaultText, QStringLiteral("ГОСТ 0"));
    }
    // The script is gone with its guard; a cancel reads as empty text.
    ResponderMessages cancelling([](const Message& m) { return DefaultResult(m); },
                                 [](const InputRequest&) { return std::optional<QString>(); });
    EXPECT_EQ(cancelling.InputBox(QStringLiteral("?"), QString(), QStringLiteral("d")), QString());
    EXPECT_EQ(service.InputBox(QStringLiteral("?"), QString(), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(MessageService, ScriptedInputsKeepTheSharedServiceAlive)
{
    auto service =
        std::make_shared<ResponderMessages>([](const Message& m) { return DefaultResult(m); });
    auto inputs = std::make_unique<ScriptedInputs>(
        service, std::vector<std::optional<QString>>{QStringLiteral("a")});
    std::weak_ptr<MessageService> alive = service;
    service.reset(); // the context lets the service go before the script
    ASSERT_FALSE(alive.expired());
    EXPECT_EQ(alive.lock()->InputBox(QStringLiteral("?"), QString()), QStringLiteral("a"));
    inputs.reset();
    EXPECT_TRUE(alive.expired());
}

TEST(MessageService, EnvironmentResponderAnswersInputBoxes)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("messages.log"));
    qputenv("VELTO_MSG_RESPONDER",
            (log + QStringLiteral(";no,retry;ГОСТ 2;3|<cancel>||x")).toUtf8());
    const auto service = ResponderFromEnvironment();
    qunsetenv("VELTO_MSG_RESPONDER");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->MsgBox(QStringLiteral("?"), mb::YesNo, QString()), mb::ResNo);
    EXPECT_EQ(service->MsgBox(QStringLiteral("?"), mb::RetryCancel, QString()), mb::ResRetry);
    // Texts may hold ";"; "|" separates them; an empty one is an answer.
    EXPECT_EQ(service->InputBox(QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("d")),
              QStringLiteral("ГОСТ 2;3"));
    EXPECT_FALSE(service->input({QStringLiteral("b"), QString(), QStringLiteral("d")}));
    EXPECT_EQ(service->InputBox(QStringLiteral("c"), QString(), QStringLiteral("d")), QString());
    EXPECT_EQ(service->InputBox(QStringLiteral("e"), QString(), QStringLiteral("d")),
              QStringLiteral("x"));
    EXPECT_EQ(service->InputBox(QStringLiteral("f"), QString(), QStringLiteral("d")),
              QStringLiteral("d"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("[t] input=ГОСТ 2;3: a"))) << qPrintable(written);
    EXPECT_TRUE(written.contains(QStringLiteral("input=<cancel>: b")));
}

// A box shown while a window keeps itself on top of the others keeps itself on top as well,
// so that the window does not cover it; without such a window it is an ordinary box.
TEST(MessageService, ABoxStaysAboveAWindowThatStaysOnTop)
{
    for (bool onTop : {true, false}) {
        QWidget window;
        window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        window.show();
        bool boxOnTop = !onTop;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            seen = true;
            boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->close();
        });
        ScreenMessages screen;
        screen.answer(MessageOf(QStringLiteral("Отчет"), 0, QStringLiteral("Найдено")));
        EXPECT_TRUE(seen);
        EXPECT_EQ(boxOnTop, onTop);
    }
}

TEST(MessageService, RetryAndCancelOnScreen)
{
    ScreenMessages screen;
    for (const auto& [click, result] :
         {std::pair{"Повтор", mb::ResRetry}, {"Отмена", mb::ResCancel}}) {
        QStringList shown;
        QTimer::singleShot(0, [&, click = click] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            for (QAbstractButton* b : box->buttons()) {
                shown << b->text();
                if (b->text() == QString::fromUtf8(click)) b->click();
            }
        });
        EXPECT_EQ(screen.MsgBox(QStringLiteral("Ещё раз?"), mb::RetryCancel, QStringLiteral("t")),
                  result);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Повтор"), QStringLiteral("Отмена")}));
    }
}

// A file name in a box breaks at its blanks only: laid out narrower than any of its words,
// every line starts after a blank or a line break, and the box on screen shows the text so.
TEST(MessageService, AFileNameInABoxBreaksAtBlanksOnly)
{
    const QString text = QStringLiteral(
        "Найден файл модели с обозначением текущего чертежа: АБВГ.301100.000-01 Привод/Вал.iam\r\n"
        "Использовать его (да/нет)?");
    const QString shown = KeepWordsWhole(text);
    QString plain = shown;
    plain.remove(QChar(0x2060));
    EXPECT_EQ(plain, text);
    EXPECT_EQ(KeepWordsWhole(QStringLiteral("𝔸.𝔹")).remove(QChar(0x2060)), QStringLiteral("𝔸.𝔹"));
    QTextLayout layout(shown, QFont());
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(10); // narrower than every word
        const int start = line.textStart();
        if (start == 0) continue;
        const QChar before = shown.at(start - 1);
        EXPECT_TRUE(before.isSpace())
            << "a line starts inside a word at " << shown.mid(start, 12).toStdString();
    }
    layout.endLayout();

    // A word longer than a box's line breaks after each run of that length, so that the box
    // shows it whole; a shorter one never does.
    const QString word = QString(3 * kLongestUnbrokenWord + 5, QChar(u'о'));
    QString longShown = KeepWordsWhole(QStringLiteral("«") + word + QStringLiteral("» тут"));
    EXPECT_EQ(longShown.count(QChar(0x200B)), 3);
    EXPECT_EQ(longShown.remove(QChar(0x200B)).remove(QChar(0x2060)),
              QStringLiteral("«") + word + QStringLiteral("» тут"));
    EXPECT_FALSE(KeepWordsWhole(word.left(kLongestUnbrokenWord)).contains(QChar(0x200B)));

    ScreenMessages screen;
    QString onScreen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        onScreen = box->text();
        box->buttons().front()->click();
    });
    screen.MsgBox(text, mb::YesNoCancel, QStringLiteral("Велто"));
    EXPECT_EQ(onScreen, shown);
}

namespace {

// Where the text of each field starts in a box's text laid out as the box lays it: for every
// line, the x of each field (its first character, blanks included), in pixels.
std::vector<std::vector<double>> fieldStarts(const QString& shown, Qt::TextFormat format,
                                             const QFont& font, const QStringList& fields)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    if (format == Qt::RichText)
        doc.setHtml(shown);
    else
        doc.setPlainText(shown);
    doc.setTextWidth(4000);
    doc.size(); // laid out
    std::vector<std::vector<double>> out;
    for (const QString& field : fields) {
        const QTextCursor found = doc.find(field);
        if (found.isNull()) {
            out.push_back({});
            continue;
        }
        const QTextBlock block = found.block();
        const int at = found.selectionStart() - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(at);
        if (!line.isValid()) {
            out.push_back({});
            continue;
        }
        const double x = doc.documentLayout()->blockBoundingRect(block).x() + line.cursorToX(at);
        out.push_back({x});
    }
    return out;
}

} // namespace

// The find report's counts stood under the wrong caption where a place's name was wider than a
// tab stop (a third column): the box stands the tab-separated fields in columns.
TEST(MessageService, TabSeparatedFieldsStandUnderOneAnotherOnScreen)
{
    const QString text = QStringLiteral("Найти: \tМ6\r\n"
                                        "Заменить на: \tМ8\r\n"
                                        "\r\n"
                                        "Место поиска \tНайдено\tЗаменено\r\n"
                                        "------------------------------------------------\r\n"
                                        "Имена листов \t      1\t      2\r\n"
                                        "    заголовки граф\t      3\t      4\r\n"
                                        "Размеры  \t      5\t      6\r\n"
                                        "В с е г о :  \t      9\t      8");
    ScreenMessages screen;
    QString shown;
    Qt::TextFormat format = Qt::PlainText;
    QFont font;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        shown = label->text();
        format = label->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)
                     ? Qt::RichText
                     : label->textFormat();
        font = label->font();
        box->buttons().front()->click();
    });
    screen.MsgBox(text, mb::OK, QStringLiteral("Найдено и заменено"));
    ASSERT_FALSE(shown.isEmpty());
    // The fields as the box lays them out: each column starts at one x on every line.
    const auto x = fieldStarts(
        shown, format, font,
        {QStringLiteral("Найдено"), QStringLiteral("      1"), QStringLiteral("      3"),
         QStringLiteral("      5"), QStringLiteral("      9"), QStringLiteral("Заменено"),
         QStringLiteral("      2"), QStringLiteral("      4"), QStringLiteral("      6"),
         QStringLiteral("      8"), QStringLiteral("М6"), QStringLiteral("М8")});
    for (const auto& v : x)
        ASSERT_EQ(v.size(), 1u) << shown.toStdString();
    for (int i = 1; i < 5; ++i)
        EXPECT_DOUBLE_EQ(x[size_t(i)][0], x[0][0]) << "count " << i << " under «Найдено»";
    for (int i = 6; i < 10; ++i)
        EXPECT_DOUBLE_EQ(x[size_t(i)][0], x[5][0]) << "count " << i << " under «Заменено»";
    EXPECT_DOUBLE_EQ(x[10][0], x[11][0]) << "the find text over the replacement";
    EXPECT_DOUBLE_EQ(x[10][0], x[0][0]);
    EXPECT_GT(x[5][0], x[0][0]);
    // The text itself stays whole: the blanks and every field.
    QTextDocument doc;
    doc.setHtml(shown);
    EXPECT_TRUE(
        doc.toPlainText().remove(QChar(0x2060)).contains(QStringLiteral("    заголовки граф")));

    // The dashed line under the captions stopped before «Заменено»: it rules the whole table,
    // on to the end of the last caption.
    doc.setDefaultFont(font);
    doc.setHtml(shown);
    doc.setTextWidth(4000);
    doc.size();
    const QTextCursor last = doc.find(QStringLiteral("Заменено"));
    ASSERT_FALSE(last.isNull());
    const QTextBlock captions = last.block();
    const QTextLine captionLine = captions.layout()->lineAt(0);
    const double captionsEnd = doc.documentLayout()->blockBoundingRect(captions).x() +
                               captionLine.cursorToX(last.selectionEnd() - captions.position());
    double ruleEnd = -1;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            ruleEnd = r.right();
        else if (b.text().startsWith(QStringLiteral("---")))
            ruleEnd = r.x() + b.layout()->lineAt(0).naturalTextWidth();
    }
    ASSERT_GE(ruleEnd, 0) << shown.toStdString();
    EXPECT_GE(ruleEnd, captionsEnd);
}
