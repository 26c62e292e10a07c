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
// Six pairs serve seven signature rows: ADDB has no pair here, and SignatureDateField answers for
// it after its loop.
constexpr SignatureDate kSignatureDates[] = {
    {TitleFieldDesi, TitleFieldDesd}, {TitleFieldChec, TitleFieldChed},
    {TitleFieldTcon, TitleFieldTcod}, {TitleFieldAddf, TitleFieldAddd},
    {TitleFieldNcon, TitleFieldNcod}, {TitleFieldAppr, TitleFieldAppd},
};

// Hands the index back so that the check can stand inside a larger expression, as in
// TitleFieldByIndex.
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
    // Built once, at the first call, and shared afterwards. Captions are picked by the row's own
    // index, but TitleFieldByIndex picks rows by position, so the order here must follow the
    // TitleField numbers.
    static const std::array<TitleFieldRow, TitleFieldCount> rows = [] {
        // clang-format off
        std::array<TitleFieldRow, TitleFieldCount> r{{
            {TitleFieldProj, "PROJ"},
            {TitleFieldPerv, "PERV"},
            {TitleFieldSpra, "SPRA"},
            {TitleFieldInpo, "INPO"},
            {TitleFieldInpd, "INPD"},
            {TitleFieldInvz, "INVZ"},
            {TitleFieldIndu, "INDU"},
            {TitleFieldIndd, "INDD"},
            {TitleFieldIzme, "IZME"},
            {TitleFieldIzml, "IZML"},
            {TitleFieldNdoc, "NDOC"},
            {TitleFieldIzmd, "IZMD"},
            {TitleFieldDesi, "DESI"},
            {TitleFieldChec, "CHEC"},
            {TitleFieldTcon, "TCON"},
            {TitleFieldAddb, "ADDB"},
            {TitleFieldAddf, "ADDF"},
            {TitleFieldNcon, "NCON"},
            {TitleFieldAppr, "APPR"},
            {TitleFieldDesd, "DESD"},
            {TitleFieldChed, "CHED"},
            {TitleFieldTcod, "TCOD"},
            {TitleFieldAddd, "ADDD"},
            {TitleFieldNcod, "NCOD"},
            {TitleFieldAppd, "APPD"},
            {TitleFieldOboz, "OBOZ"},
            {TitleFieldNaim, "NAIM"},
            {TitleFieldTdoc, "TDOC"},
            {TitleFieldMate, "MATE"},
            {TitleFieldLite, "LITE"},
            {TitleFieldMass, "MASS"},
            {TitleFieldScal, "SCAL"},
            {TitleFieldPage, "PAGE"},
            {TitleFieldPags, "PAGS"},
            {TitleFieldFirm, "FIRM"},
            {TitleFieldIcus, "ICUS"},
            {TitleFieldAlit, "ALIT"},
            {TitleFieldAdoc, "ADOC"},
        }};
        // clang-format on
        for (TitleFieldRow& row : r)
            row.caption = kTitleFieldCaptions[size_t(row.index)];
        return r;
    }();
    return rows;
}

// The groups are ranges of the numbering, tested from the lowest up, so each test needs just the
// upper end. A field inserted into or moved within TitleField changes group with its number; IZME,
// the first number after INDD, is in Change.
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
    // The group lookup also throws for an index outside the list, so -1 is kept for valid fields
    // that have no date.
    if (TitleFieldGroupOf(index) != TitleFieldGroup::Signature) return -1;
    for (const SignatureDate& s : kSignatureDates)
        if (s.row == index) return s.date;
    return TitleFieldAddd; // the added row's label dates with its surname
}

// Not a full inverse of SignatureDateField: ADDB leads to ADDD, but ADDD leads back to ADDF.
int SignatureRowOfDate(int index)
{
    if (TitleFieldGroupOf(index) != TitleFieldGroup::SignatureDate) return -1;
    for (const SignatureDate& s : kSignatureDates)
        if (s.date == index) return s.row;
    // The table covers all six dates of the group, so this is reached only if a date is added to
    // the range without a pair.
    return -1;
}

TitleFieldBinding TitleFieldByIndex(int index)
{
    // The check runs before the cast, because a negative index would turn into a huge unsigned
    // one.
    const TitleFieldRow& row = TitleFieldRows()[std::size_t(checkedTitleFieldIndex(index))];
    return {clsAttDoc::MemberByName(row.member()), row.textBox()};
}

QWidget* TitleFieldControl(const QObject& form, int index)
{
    // findChild searches nested children too, so a box inside a frame is found when the whole
    // window is passed.
    return form.findChild<QWidget*>(TitleFieldByIndex(index).control);
}

} // namespace velto
