#pragma once

#include "platform/runtime/MessageService.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace wid {

// The message service and its parts are the runtime's (every layer asks through it); the
// widgets add the box on screen, and the scripted answers and the environment's responder
// of the tests and headless runs.
namespace mb = rt::mb;
using rt::Buttons;
using rt::buttonsOf;
using rt::DefaultResult;
using rt::Icon;
using rt::iconOf;
using rt::InputRequest;
using rt::InputResponder;
using rt::Message;
using rt::MessageOf;
using rt::MessageService;
using rt::Responder;
using rt::ResponderMessages;

// The text as a box on screen shows it: its lines break at blanks only, never inside a word
// such as a file name or a designation ("АБВГ.301100.000"): a word joiner stands wherever
// the line breaking would otherwise allow a break inside it (after a point, a hyphen, a slash).
// Only a word longer than a box's line (kLongestUnbrokenWord characters) may break, after each
// such run, so that the box shows it whole rather than cut at its edge.
inline constexpr int kLongestUnbrokenWord = 100;
QString KeepWordsWhole(const QString& text);

// A text whose lines hold tabs as a box on screen shows it: a table whose columns the tabs
// separate, so that the fields of the lines stand under one another however wide each is (a
// report's figures under their captions); a line with fewer fields runs on across the columns
// its last field leaves. Blanks are kept, and words stay whole as KeepWordsWhole keeps them. A
// line of nothing but dashes (three or more) is a rule across the whole table.
QString TabbedTextAsTable(const QString& text);

// The on-screen box; without a screen (no QApplication) the text goes to stderr and the
// default button answers.
class ScreenMessages : public MessageService {
public:
    int answer(const Message& m) override;

protected:
    std::optional<QString> askInput(const InputRequest& r) override;
};

// Scripts the input boxes of a service for a test, for the guard's lifetime: the answers are
// taken in order (nothing = Cancel), then the default text. Every box asked is recorded.
// It scripts the service it is given: in a test that installs its own service into the
// context (a scripted responder), make it after that one. Given the shared service, it keeps
// the service alive until it is gone.
class ScriptedInputs {
public:
    explicit ScriptedInputs(MessageService& service,
                            std::vector<std::optional<QString>> answers = {});
    explicit ScriptedInputs(std::shared_ptr<MessageService> service,
                            std::vector<std::optional<QString>> answers = {});
    ~ScriptedInputs();
    ScriptedInputs(const ScriptedInputs&) = delete;
    ScriptedInputs& operator=(const ScriptedInputs&) = delete;

    void answer(const QString& text) { m_answers.emplace_back(text); }
    void cancel() { m_answers.emplace_back(std::nullopt); }
    const std::vector<InputRequest>& asked() const { return m_asked; }

private:
    std::shared_ptr<MessageService> m_keep;
    MessageService& m_service;
    InputResponder m_previous;
    std::deque<std::optional<QString>> m_answers;
    std::vector<InputRequest> m_asked;
};

// The responder that VELTO_MSG_RESPONDER selects for headless runs, or null when it is unset:
//   VELTO_MSG_RESPONDER=<file or "stderr">[;<answers>]
// writes each message to the file (or stderr) and answers with the listed results in order
// (comma-separated: ok, cancel, yes, no, retry or a number); when the answers run out, the default
// button's result is used. A third part answers the input boxes:
//   VELTO_MSG_RESPONDER=<file or "stderr">;<answers>;<texts>
// with the texts separated by "|" in order ("<cancel>" cancels the box); when they run out,
// the default text is taken. Each input box is written to the file as well.
std::shared_ptr<MessageService> ResponderFromEnvironment();

} // namespace wid
