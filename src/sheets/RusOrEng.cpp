// The label language table: a caption of the specification or its page frames given back in the
// language the settings select.

#include "sheets/RusOrEng.h"

#include "core/Settings.h"
#include "core/SpecFormColumns.h"
#include "sheets/clsGorvix.h"

#include <array>
#include <utility>

namespace velto {

namespace {

struct LabelPair {
    const char16_t* rus;
    const char16_t* eng;
};

// Tested in this order; the first pair that holds the caption in either language wins. The
// columns of the specification (form A) are tested after them: no label here is a column's
// caption in either language.
constexpr std::array<LabelPair, 20> kLabels{{
    {u"Перв. примен.", u"Primary app."},
    {u"Справ. №", u"Referential №"},
    {u"Инв. № подл.", u"Inv. № orig."},
    {u"Подп. и дата", u"Sign. & date"},
    {u"Инв. № дубл.", u"Inv. № dupl."},
    {u"Взам. инв. №", u"Insted inv. №"},
    {u"Изм.", u"Rev."},
    {u"№ докум.", u"№ docum."},
    {u"Подп.", u"Sign."},
    {u"Дата", u"Date"},
    {u"Разраб.", u"Designed"},
    {u"Пров.", u"Checked"},
    {u"Н. контр.", u"Inspector"},
    {u"Утв.", u"Approved"},
    {u"Лит.", u"Letter"},
    {u"Лист", u"Page"},
    {u"Листов", u"Pages"},
    {u"Копировал:", u"Copied:"},
    {u"Формат А4", u"Size A4"},
    {u"Утвержден", u"Approved"},
}};

} // namespace

QString RusOrEng(const QString& label, const QString& languageSpec)
{
    // compared in place: only the caption given back is made a text
    const bool russian = languageSpec == QLatin1String("0");
    for (const LabelPair& p : kLabels)
        if (label == QStringView(p.rus) || label == QStringView(p.eng))
            return QString::fromUtf16(russian ? p.rus : p.eng);
    for (const SpecFormColumn& c : kSpecFormAColumns)
        if (label == c.caption || label == c.englishCaption)
            return (russian ? c.caption : c.englishCaption).toString();
    return label;
}

} // namespace velto

QString clsGorvix::RusOrEng(const QString& label)
{
    return velto::RusOrEng(label, mSettings ? mSettings->LanguageSpec : QStringLiteral("0"));
}
