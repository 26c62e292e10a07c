// The decisions of the title-page dialog: what each field shows and stores, its placeholders and
// heading.

#include "ui/title/TitlePageRules.h"

#include "platform/runtime/Text.h"

#include <QStringList>

namespace velto {

// The CR LF belongs to the text: TitlePageStoredText compares exactly, so a field's text with
// another kind of line break would be stored as a value.
QString TitlePageDepaPlaceholder()
{
    return QStringLiteral("Наименование\r\nведомства");
}

QString TitlePageCodePlaceholder()
{
    return QStringLiteral("Код по классификатору");
}

QString TitlePageMarkPlaceholder()
{
    return QStringLiteral("Специальные отметки");
}

QString TitlePageYearPlaceholder()
{
    return QStringLiteral("Год");
}

QString TitlePagePostPlaceholder()
{
    return QStringLiteral("Должность");
}

QString TitlePagePostfPlaceholder()
{
    return QStringLiteral("И. О. Фамилия");
}

QString TitlePagePostdPlaceholder()
{
    return QStringLiteral("Дата");
}

// Trimming only decides whether the value is blank; a value that is shown keeps its outer blanks.
QString TitlePageShownText(const QString& value, const QString& placeholder)
{
    return rt::Trim(value).isEmpty() ? placeholder : value;
}

// Reverses TitlePageShownText for an untouched field, so the placeholder does not end up in the
// record.
QString TitlePageStoredText(const QString& text, const QString& placeholder)
{
    return text == placeholder ? QString() : text;
}

QString TitlePageNameLabel(const QString& naim)
{
    const QString crlf = QStringLiteral("\r\n");
    const QStringList lines = naim.split(crlf);
    QString label;
    // Tested before the line count because splitting an empty text gives one empty line, which
    // would otherwise produce a label holding just a line break.
    if (naim.isEmpty())
        label.clear();
    else if (lines.size() == 1)
        label = crlf + naim;
    else if (lines.size() == 2)
        label = lines.at(0) + crlf + lines.at(1);
    else if (lines.size() == 3)
        label = naim;
    return label.toUpper();
}

bool TitlePageBlockOn(const QString& stamp, const QString& post, const QString& postf)
{
    // A placeholder standing in the field counts as no entry, so the texts can be passed as the
    // fields show them.
    const auto own = [](const QString& text, const QString& placeholder) {
        return !rt::Trim(text).isEmpty() && text != placeholder;
    };
    return !rt::Trim(stamp).isEmpty() || own(post, TitlePagePostPlaceholder()) ||
           own(postf, TitlePagePostfPlaceholder());
}

QString TitlePageHeading(int block)
{
    return block == 0 ? QStringLiteral("УТВЕРЖДАЮ") : QStringLiteral("СОГЛАСОВАНО");
}

} // namespace velto
