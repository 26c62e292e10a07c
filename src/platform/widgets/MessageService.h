#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace wid {

// Buttons, icons and results follow the classic message-box numbering the program's code uses.
namespace mb {
constexpr int OK = 0;
constexpr int OKCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;

constexpr int ResOK = 1;
constexpr int ResCancel = 2;
constexpr int ResYes = 6;
constexpr int ResNo = 7;
} // namespace mb

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { OK, OKCancel, YesNoCancel, YesNo };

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

// Answers a message: returns the result code (1 OK, 2 Cancel, 6 Yes, 7 No).
using Responder = std::function<int(const Message&)>;

// The message a call with the classic arguments shows: buttons, icon and default button
// taken from the style.
Message MessageOf(const QString& text, int style, const QString& title);
// The result of a message's default button.
int DefaultResult(const Message& m);

// Every message box and question of the program goes through one message service, which the
// program's context holds. On screen it is a QMessageBox; a test (or a headless run) puts a
// responder in its place.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int answer(const Message& m) = 0;
    int MsgBox(const QString& text, int style, const QString& title)
    {
        return answer(MessageOf(text, style, title));
    }
};

// The on-screen box; without a screen (no QApplication) the text goes to stderr and the
// default button answers.
class ScreenMessages : public MessageService {
public:
    int answer(const Message& m) override;
};

// A responder answers every message.
class ResponderMessages : public MessageService {
public:
    explicit ResponderMessages(Responder responder) : m_responder(std::move(responder)) {}
    int answer(const Message& m) override { return m_responder(m); }

private:
    Responder m_responder;
};

// The responder that VELTO_MSG_RESPONDER selects for headless runs, or null when it is unset:
//   VELTO_MSG_RESPONDER=<file or "stderr">[;<answers>]
// writes each message to the file (or stderr) and answers with the listed results in order
// (comma-separated: ok, cancel, yes, no or a number); when the answers run out, the default
// button's result is used.
std::shared_ptr<MessageService> ResponderFromEnvironment();

} // namespace wid
