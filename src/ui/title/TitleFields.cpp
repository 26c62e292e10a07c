// The table of the title-block fields: each field's row, member, text box and group, and the
// signature dates.

#include "ui/title/TitleFields.h"

#include "platform/runtime/Error.h"

#include <QObject>
#include <QWidget>

namespace velto {

namespace {

// The code with its first letter upper case and the rest lower case, after `prefix`.
QString titleFieldName(const char* prefix, const char* code)
{
    const QString c = QString::fromLatin1(code);
    return QLatin1String(prefix) + c.left(1).toUpper() + c.mid(1).toLower();
}

int checkedTitleFieldIndex(int index)
{
    if (index < 0 || index >= TitleFieldCount)
        throw rt::Error(QStringLiteral("Индекс за пределами допустимого диапазона"), 9);
    return index;
}

} // namespace

QString TitleFieldRow::member() const
{
    return titleFieldName("a", code);
}

QString TitleFieldRow::textBox() const
{
    return titleFieldName("txt", code);
}

const std::array<TitleFieldRow, TitleFieldCount>& TitleFieldRows()
{
    // clang-format off
    static const std::array<TitleFieldRow, TitleFieldCount> rows{{
        {0, "PROJ", "Индекс (код, шифр) проекта"},
        {1, "PERV", "Перв. примен."},
        {2, "SPRA", "Справ. №"},
        {3, "INPO", "Инв. № подл."},
        {4, "INPD", "Подп. и дата"},
        {5, "INVZ", "Взам. инв. №"},
        {6, "INDU", "Инв. № дубл."},
        {7, "INDD", "Подп. и дата"},
        {8, "IZME", "Изм."},
        {9, "IZML", "Лист"},
        {10, "NDOC", "№ докум."},
        {11, "IZMD", "Дата Изм."},
        {12, "DESI", "Разраб."},
        {13, "CHEC", "Пров."},
        {14, "TCON", "Т. контр."},
        {15, "ADDB", "Доб. поле"},
        {16, "ADDF", "Доб. фамилия"},
        {17, "NCON", "Н. контр."},
        {18, "APPR", "Утв."},
        {19, "DESD", "Дата Разраб."},
        {20, "CHED", "Дата Пров."},
        {21, "TCOD", "Дата Т. контр."},
        {22, "ADDD", "Дата Доб. поле"},
        {23, "NCOD", "Дата Н. котр."},
        {24, "APPD", "Дата Утв."},
        {25, "OBOZ", "Обозначение"},
        {26, "NAIM", "Наименование"},
        {27, "TDOC", "Вид документа"},
        {28, "MATE", "Материал"},
        {29, "LITE", "Лит."},
        {30, "MASS", "Масса"},
        {31, "SCAL", "Масштаб"},
        {32, "PAGE", "Лист"},
        {33, "PAGS", "Листов"},
        {34, "FIRM", "Организация-разработчик"},
        {35, "ICUS", "Индекс заказчика"},
        {36, "ALIT", "Номер решения и год утверждения документации соответствующей литеры"},
        {37, "ADOC", "Номер решения и год утверждения документации"},
    }};
    // clang-format on
    return rows;
}

TitleFieldGroup TitleFieldGroupOf(int index)
{
    checkedTitleFieldIndex(index);
    if (index <= 7) return TitleFieldGroup::Margin;
    if (index <= 11) return TitleFieldGroup::Change;
    if (index <= 18) return TitleFieldGroup::Signature;
    if (index <= 24) return TitleFieldGroup::SignatureDate;
    return TitleFieldGroup::Main;
}

int SignatureDateField(int index)
{
    if (TitleFieldGroupOf(index) != TitleFieldGroup::Signature) return -1;
    // The rows before the added one date at 19..21, the added row's label and surname at 22,
    // the two after it at 23 and 24.
    return index <= 15 ? index + 7 : index + 6;
}

int SignatureRowOfDate(int index)
{
    if (TitleFieldGroupOf(index) != TitleFieldGroup::SignatureDate) return -1;
    // The added row's date pairs with its surname, not its label.
    return index <= 21 ? index - 7 : index - 6;
}

TitleFieldBinding TitleFieldByIndex(int index)
{
    const TitleFieldRow& row = TitleFieldRows()[std::size_t(checkedTitleFieldIndex(index))];
    return {clsAttDoc::MemberByName(row.member()), row.textBox()};
}

QWidget* TitleFieldControl(const QObject& form, int index)
{
    return form.findChild<QWidget*>(TitleFieldByIndex(index).control);
}

} // namespace velto
