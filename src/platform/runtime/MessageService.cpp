// The message service every layer asks through: the message a classic call shows, the result
// of its buttons, and the input hook of the tests.

#include "platform/runtime/MessageService.h"

namespace rt {

namespace {

int ResultOfButton(Buttons b, int index)
{
    switch (b) {
    case Buttons::OK:
        return mb::ResOK;
    case Buttons::OKCancel:
        return index == 1 ? mb::ResOK : mb::ResCancel;
    case Buttons::YesNo:
        return index == 1 ? mb::ResYes : mb::ResNo;
    case Buttons::YesNoCancel:
        return index == 1 ? mb::ResYes : (index == 2 ? mb::ResNo : mb::ResCancel);
    case Buttons::RetryCancel:
        return index == 1 ? mb::ResRetry : mb::ResCancel;
    }
    return mb::ResOK;
}

} // namespace

Icon iconOf(int style)
{
    switch (style & 0x70) {
    case 16:
        return Icon::Critical;
    case 32:
        return Icon::Question;
    case 48:
        return Icon::Exclamation;
    case 64:
        return Icon::Information;
    default:
        return Icon::None;
    }
}

Buttons buttonsOf(int style)
{
    switch (style & 0x7) {
    case 1:
        return Buttons::OKCancel;
    case 3:
        return Buttons::YesNoCancel;
    case 4:
        return Buttons::YesNo;
    case 5:
        return Buttons::RetryCancel;
    default:
        return Buttons::OK;
    }
}

Message MessageOf(const QString& text, int style, const QString& title)
{
    Message m;
    m.title = title;
    m.text = text;
    m.style = style;
    m.icon = iconOf(style);
    m.buttons = buttonsOf(style);
    m.defaultButton = (style & mb::DefaultButton3) ? 3 : ((style & mb::DefaultButton2) ? 2 : 1);
    return m;
}

int DefaultResult(const Message& m)
{
    return ResultOfButton(m.buttons, m.defaultButton);
}

QString MessageService::InputBox(const QString& prompt, const QString& title,
                                 const QString& defaultText)
{
    return input(InputRequest{prompt, title, defaultText}).value_or(QString());
}

std::optional<QString> MessageService::input(const InputRequest& r)
{
    if (m_inputHook) return m_inputHook(r);
    return askInput(r);
}

InputResponder MessageService::setInputHook(InputResponder hook)
{
    std::swap(m_inputHook, hook);
    return hook;
}

} // namespace rt
