// The message service: message boxes and input boxes on the screen, scripted answers for tests and
// the responder from the environment.

#include "platform/widgets/MessageService.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace wid {

namespace {

int showOnScreen(const Message& m)
{
    QMessageBox box;
    box.setWindowTitle(m.title);
    // Tab stops would put a field after a wide one into the next column: fields stand in a
    // table instead.
    if (m.text.contains(QLatin1Char('\t'))) {
        box.setTextFormat(Qt::RichText);
        box.setText(TabbedTextAsTable(m.text));
    } else {
        box.setText(KeepWordsWhole(m.text));
    }
    switch (m.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    struct B {
        QString text;
        int result;
    };
    QList<B> buttons;
    switch (m.buttons) {
    case Buttons::OK:
        buttons = {{QStringLiteral("OK"), mb::ResOK}};
        break;
    case Buttons::OKCancel:
        buttons = {{QStringLiteral("OK"), mb::ResOK}, {QStringLiteral("Отмена"), mb::ResCancel}};
        break;
    case Buttons::YesNo:
        buttons = {{QStringLiteral("Да"), mb::ResYes}, {QStringLiteral("Нет"), mb::ResNo}};
        break;
    case Buttons::YesNoCancel:
        buttons = {{QStringLiteral("Да"), mb::ResYes},
                   {QStringLiteral("Нет"), mb::ResNo},
                   {QStringLiteral("Отмена"), mb::ResCancel}};
        break;
    case Buttons::RetryCancel:
        buttons = {{QStringLiteral("Повтор"), mb::ResRetry},
                   {QStringLiteral("Отмена"), mb::ResCancel}};
        break;
    }
    QList<QPushButton*> pushed;
    for (const B& b : buttons) {
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (b.result == mb::ResNo) role = QMessageBox::NoRole;
        if (b.result == mb::ResCancel) role = QMessageBox::RejectRole;
        if (b.result == mb::ResYes) role = QMessageBox::YesRole;
        pushed << box.addButton(b.text, role);
    }
    int def = qBound(1, m.defaultButton, int(pushed.size()));
    box.setDefaultButton(pushed[def - 1]);
    if (m.buttons == Buttons::OK || m.buttons == Buttons::OKCancel ||
        m.buttons == Buttons::YesNoCancel || m.buttons == Buttons::RetryCancel)
        box.setEscapeButton(pushed.last());
    // A window that keeps itself on top of the others would cover the box: the box keeps
    // itself on top as well while such a window is shown.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
            return w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        }))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    for (int i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i]) return buttons[i].result;
    // Closed without a button: the escape answer.
    return m.buttons == Buttons::YesNo ? mb::ResNo : buttons.last().result;
}

} // namespace

QString TabbedTextAsTable(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList rows = lines.split(QLatin1Char('\n'));
    qsizetype columns = 1;
    for (const QString& row : rows)
        columns = std::max(columns, row.count(QLatin1Char('\t')) + 1);
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    static const QRegularExpression ruled(QStringLiteral("^-{3,}$"));
    for (const QString& row : rows) {
        // A line of dashes under captions rules the whole table, not only the columns its
        // dashes would reach.
        if (ruled.match(row).hasMatch()) {
            html += QStringLiteral("<tr><td colspan=\"%1\"><hr/></td></tr>").arg(columns);
            continue;
        }
        const QStringList fields = row.split(QLatin1Char('\t'));
        html += QStringLiteral("<tr>");
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const qsizetype span = i + 1 == fields.size() ? columns - i : 1;
            const QString cell = KeepWordsWhole(fields[i]).toHtmlEscaped();
            html +=
                QStringLiteral("<td%1 style=\"white-space:pre-wrap; padding-right:12px\">%2</td>")
                    .arg(span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(span) : QString(),
                         cell.isEmpty() ? QStringLiteral("&nbsp;") : cell);
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString KeepWordsWhole(const QString& text)
{
    constexpr char16_t kWordJoiner = 0x2060;
    constexpr char16_t kBreakHere = 0x200B; // a break of no width
    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype run = 0; // characters since the last blank
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        out += c;
        run = c.isSpace() ? 0 : run + 1;
        if (i + 1 >= text.size() || c.isHighSurrogate()) continue;
        const QChar next = text.at(i + 1);
        if (next.isSpace()) continue;
        if (!c.isSpace() && run >= kLongestUnbrokenWord) {
            out += QChar(kBreakHere);
            run = 0;
        } else if (!c.isSpace() && !(c.isLetterOrNumber() && next.isLetterOrNumber())) {
            out += QChar(kWordJoiner);
        }
    }
    return out;
}

int ScreenMessages::answer(const Message& m)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No screen to show a box on: say it on stderr and take the default answer.
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
        return DefaultResult(m);
    }
    return showOnScreen(m);
}

std::optional<QString> ScreenMessages::askInput(const InputRequest& r)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.title), qPrintable(r.prompt));
        return r.defaultText;
    }
    QInputDialog dialog;
    dialog.setWindowTitle(r.title);
    dialog.setLabelText(r.prompt);
    dialog.setTextValue(r.defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

ScriptedInputs::ScriptedInputs(std::shared_ptr<MessageService> service,
                               std::vector<std::optional<QString>> answers)
    : ScriptedInputs(*service, std::move(answers))
{
    m_keep = std::move(service);
}

ScriptedInputs::ScriptedInputs(MessageService& service, std::vector<std::optional<QString>> answers)
    : m_service(service), m_answers(answers.begin(), answers.end())
{
    m_previous = m_service.setInputHook([this](const InputRequest& r) -> std::optional<QString> {
        m_asked.push_back(r);
        if (m_answers.empty()) return r.defaultText;
        const bool cancelled = !m_answers.front().has_value();
        const QString text = m_answers.front().value_or(QString());
        m_answers.pop_front();
        if (cancelled) return std::nullopt;
        return text;
    });
}

ScriptedInputs::~ScriptedInputs()
{
    m_service.setInputHook(std::move(m_previous));
}

namespace {

void writeLine(const QString& target, const QString& line)
{
    if (target == QLatin1String("stderr") || target.isEmpty()) {
        std::fputs(line.toUtf8().constData(), stderr);
    } else {
        QFile f(target);
        if (f.open(QIODevice::Append | QIODevice::Text)) f.write(line.toUtf8());
    }
}

} // namespace

std::shared_ptr<MessageService> ResponderFromEnvironment()
{
    const QString spec = qEnvironmentVariable("VELTO_MSG_RESPONDER");
    if (spec.isEmpty()) return nullptr;
    const QStringList parts = spec.split(QLatin1Char(';'));
    const QString target = parts.value(0);
    auto answers = std::make_shared<QStringList>(
        parts.size() > 1 ? parts[1].split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList());
    // Input texts keep their blanks and may be empty: an empty answer is an answer.
    auto texts = std::make_shared<QStringList>(
        parts.size() > 2 ? parts.mid(2).join(QLatin1Char(';')).split(QLatin1Char('|'))
                         : QStringList());
    InputResponder inputs = [target, texts](const InputRequest& r) -> std::optional<QString> {
        std::optional<QString> result = r.defaultText;
        if (!texts->isEmpty()) {
            const QString t = texts->takeFirst();
            if (t == QLatin1String("<cancel>"))
                result.reset();
            else
                result = t;
        }
        writeLine(target,
                  QStringLiteral("[%1] input=%2: %3\n")
                      .arg(r.title, result ? *result : QStringLiteral("<cancel>"), r.prompt));
        return result;
    };
    return std::make_shared<ResponderMessages>(
        [target, answers](const Message& m) {
            int result = DefaultResult(m);
            if (!answers->isEmpty()) {
                const QString a = answers->takeFirst().trimmed().toLower();
                if (a == QLatin1String("ok"))
                    result = mb::ResOK;
                else if (a == QLatin1String("cancel"))
                    result = mb::ResCancel;
                else if (a == QLatin1String("yes"))
                    result = mb::ResYes;
                else if (a == QLatin1String("no"))
                    result = mb::ResNo;
                else if (a == QLatin1String("retry"))
                    result = mb::ResRetry;
                else
                    result = a.toInt();
            }
            const QString line = QStringLiteral("[%1] style=%2 answer=%3: %4\n")
                                     .arg(m.title)
                                     .arg(m.style)
                                     .arg(result)
                                     .arg(m.text);
            writeLine(target, line);
            return result;
        },
        inputs);
}

} // namespace wid
