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

// Each signature row with its date; the added row's date pairs with its surname, not its label.
struct SignatureDate {
    TitleField row;
    TitleField date;
};
constexpr SignatureDate kSignatureDates[] = {
    {TitleFieldDesi, TitleFieldDesd}, {TitleFieldChec, TitleFieldChed},
    {TitleFieldTcon, TitleFieldTcod}, {TitleFieldAddf, TitleFieldAddd},
    {TitleFieldNcon, TitleFieldNcod}, {TitleFieldAppr, TitleFieldAppd},
};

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
        {TitleFieldProj, "PROJ", "Индекс (код, шифр) проекта"},
        {TitleFieldPerv, "PERV", "Перв. примен."},
        {TitleFieldSpra, "SPRA", "Справ. №"},
        {TitleFieldInpo, "INPO", "Инв. № подл."},
        {TitleFieldInpd, "INPD", "Подп. и дата"},
        {TitleFieldInvz, "INVZ", "Взам. инв. №"},
        {TitleFieldIndu, "INDU", "Инв. № дубл."},
        {TitleFieldIndd, "INDD", "Подп. и дата"},
        {TitleFieldIzme, "IZME", "Изм."},
        {TitleFieldIzml, "IZML", "Лист"},
        {TitleFieldNdoc, "NDOC", "№ докум."},
        {TitleFieldIzmd, "IZMD", "Дата Изм."},
        {TitleFieldDesi, "DESI", "Разраб."},
        {TitleFieldChec, "CHEC", "Пров."},
        {TitleFieldTcon, "TCON", "Т. контр."},
        {TitleFieldAddb, "ADDB", "Доб. поле"},
        {TitleFieldAddf, "ADDF", "Доб. фамилия"},
        {TitleFieldNcon, "NCON", "Н. контр."},
        {TitleFieldAppr, "APPR", "Утв."},
        {TitleFieldDesd, "DESD", "Дата Разраб."},
        {TitleFieldChed, "CHED", "Дата Пров."},
        {TitleFieldTcod, "TCOD", "Дата Т. контр."},
        {TitleFieldAddd, "ADDD", "Дата Доб. поле"},
        {TitleFieldNcod, "NCOD", "Дата Н. котр."},
        {TitleFieldAppd, "APPD", "Дата Утв."},
        {TitleFieldOboz, "OBOZ", "Обозначение"},
        {TitleFieldNaim, "NAIM", "Наименование"},
        {TitleFieldTdoc, "TDOC", "Вид документа"},
        {TitleFieldMate, "MATE", "Материал"},
        {TitleFieldLite, "LITE", "Лит."},
        {TitleFieldMass, "MASS", "Масса"},
        {TitleFieldScal, "SCAL", "Масштаб"},
        {TitleFieldPage, "PAGE", "Лист"},
        {TitleFieldPags, "PAGS", "Листов"},
        {TitleFieldFirm, "FIRM", "Организация-разработчик"},
        {TitleFieldIcus, "ICUS", "Индекс заказчика"},
        {TitleFieldAlit, "ALIT", "Номер решения и год утверждения документации соответствующей литеры"},
        {TitleFieldAdoc, "ADOC", "Номер решения и год утверждения документации"},
    }};
    // clang-format on
    return rows;
}

TitleFieldGroup TitleFieldGroupOf(int index)
{
    checkedTitleFieldIndex(index);
    if (index <= TitleFieldIndd) return TitleFieldGroup::Margin;
    if (index <= TitleFieldIzmd) return TitleFieldGroup::Change;
    if (index <= TitleFieldAppr) return TitleFieldGroup::Signature;
    if (index <= TitleFieldAppd) return TitleFieldGroup::SignatureDate;
    return TitleFieldGroup::Main;
}

int SignatureDateField(int index)
{
    if (TitleFieldGroupOf(index) != TitleFieldGroup::Signature) return -1;
    for (const SignatureDate& s : kSignatureDates)
        if (s.row == index) return s.date;
    return TitleFieldAddd; // the added row's label dates with its surname
}

int SignatureRowOfDate(int index)
{
    if (TitleFieldGroupOf(index) != TitleFieldGroup::SignatureDate) return -1;
    for (const SignatureDate& s : kSignatureDates)
        if (s.date == index) return s.row;
    return -1;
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
