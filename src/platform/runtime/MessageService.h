#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace rt {

// Buttons, icons and results follow the classic message-box numbering the program's code uses.
namespace mb {
constexpr int OK = 0;
constexpr int OKCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;

constexpr int ResOK = 1;
constexpr int ResCancel = 2;
constexpr int ResRetry = 4;
constexpr int ResYes = 6;
constexpr int ResNo = 7;
} // namespace mb

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { OK, OKCancel, YesNoCancel, YesNo, RetryCancel };

// One message as the user would see it.
struct Message {
    QString title;
    QString text;
    int style = 0; // the full style value the caller passed
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1; // 1, 2 or 3
};

Icon iconOf(int style);
Buttons buttonsOf(int style);

// Answers a message: returns the result code (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No).
using Responder = std::function<int(const Message&)>;

// The message a call with the classic arguments shows: buttons, icon and default button
// taken from the style.
Message MessageOf(const QString& text, int style, const QString& title);
// The result of a message's default button.
int DefaultResult(const Message& m);

// One input box as the user would see it: a prompt, a title and the text it starts with.
struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

// Answers an input box: the text entered, or nothing when the box is cancelled.
using InputResponder = std::function<std::optional<QString>(const InputRequest&)>;

// Every message box, question and input box of the program goes through one message service,
// which the program's context holds. The code of every layer asks through it; on screen it is
// the widgets' box (wid::ScreenMessages), and a test (or a headless run) puts a responder in
// its place.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int answer(const Message& m) = 0;
    int MsgBox(const QString& text, int style, const QString& title)
    {
        return answer(MessageOf(text, style, title));
    }

    // The input box of the program's code: the text entered, or empty text when the user
    // cancels. An input hook, when one is set, answers in place of the service.
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText = QString());
    // The same with a cancel told apart from an empty answer.
    std::optional<QString> input(const InputRequest& r);

    // Test hook: answers every input box while set; returns the hook it replaces.
    InputResponder setInputHook(InputResponder hook);

protected:
    // Answers an input box when no hook is set. Without a screen of its own a service takes
    // the default text, as if the user had pressed OK.
    virtual std::optional<QString> askInput(const InputRequest& r) { return r.defaultText; }

private:
    InputResponder m_inputHook;
};

// A responder answers every message; an input responder, when given, every input box (else
// the default text is taken).
class ResponderMessages : public MessageService {
public:
    explicit ResponderMessages(Responder responder, InputResponder inputs = nullptr)
        : m_responder(std::move(responder)), m_inputs(std::move(inputs))
    {
    }
    int answer(const Message& m) override { return m_responder(m); }

protected:
    std::optional<QString> askInput(const InputRequest& r) override
    {
        return m_inputs ? m_inputs(r) : std::optional<QString>(r.defaultText);
    }

private:
    Responder m_responder;
    InputResponder m_inputs;
};

} // namespace rt
