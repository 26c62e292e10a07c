// The decisions of the title-block editor's central cells and default texts: designations with
// codes, suggestions, primary use and pasted designations split.

#include "ui/title/TitleFieldRules.h"

#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <QHash>

namespace velto {

// A CR LF pair first turns into two blanks and then shrinks to one, so "Вал\r\nведущий" becomes
// "Вал ведущий". Blanks at the ends go last.
QString SingleLine(const QString& text)
{
    if (text.isEmpty()) return text;
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString two(2, QLatin1Char(' '));
    // One pass replaces pairs without looking back, so four blanks become two and need a second
    // pass to become one.
    while (t.contains(two))
        t.replace(two, QStringLiteral(" "));
    return rt::Trim(t);
}

// Goes through the assignment operator, so that the folded set is filled in one place for both
// ways of making a catalogue.
TitleCatalogue::TitleCatalogue(QStringList items)
{
    *this = std::move(items);
}

TitleCatalogue& TitleCatalogue::operator=(QStringList items)
{
    // The old stamp belongs to the old list and is dropped here, so setStamp has to be called
    // after the assignment, not before it.
    m_items = std::move(items);
    m_stamp.clear();
    m_folded.clear();
    m_folded.reserve(m_items.size());
    for (const QString& item : std::as_const(m_items))
        m_folded.insert(SingleLine(item).toCaseFolded());
    return *this;
}

bool TitleCatalogue::holds(const QString& text) const
{
    // A blank entry in the list folds to an empty string, so without this test an empty text could
    // count as found.
    if (text.isEmpty()) return false;
    return m_folded.contains(text.toCaseFolded());
}

bool ItemIsExist(const TitleCatalogue& list, const QString& text)
{
    return list.holds(text);
}

QString PrimaryUseFromOboz(const QString& oboz, const QString& recordPerv)
{
    if (oboz.isEmpty()) return QString();
    if (!recordPerv.isEmpty()) return recordPerv;
    const qsizetype blank = oboz.indexOf(QLatin1Char(' '));
    if (blank < 0) return QString();
    const QString b = oboz.left(blank);
    // Each pattern asks for at least one character before the hyphen, and the count cut off is the
    // suffix with its hyphen: "АБ.12-01 СБ" gives "АБ.12-01", then "АБ.12".
    if (rt::Like(b, QStringLiteral("*?*-##"))) return b.left(b.size() - 3);
    if (rt::Like(b, QStringLiteral("*?*-###"))) return b.left(b.size() - 4);
    if (rt::Like(b, QStringLiteral("*?*-##.##"))) return b.left(b.size() - 6);
    return b;
}

TitleSuggestions TitleSuggestionsOf(const QString& oboz, const QString& naim, const QString& izme,
                                    const QString& docDisplayName, const QString& modelDescription,
                                    bool modelIsPartOrAssembly, bool openedFromSpec)
{
    TitleSuggestions s;
    // The file name carries the change number in brackets right after the designation: "АБ.12",
    // change "2" and name "Вал" are compared as "АБ.12(2) Вал". The model's description is
    // compared without it.
    const QString change = izme.isEmpty() ? QString() : QStringLiteral("(%1)").arg(izme);
    const QString shown = rt::Trim(oboz + change + QStringLiteral(" ") + SingleLine(naim));
    s.fileTip = docDisplayName;
    s.fileShown = !openedFromSpec && docDisplayName.compare(shown, Qt::CaseInsensitive) != 0;
    if (modelIsPartOrAssembly) {
        const QString fields = rt::Trim(oboz + QStringLiteral(" ") + SingleLine(naim));
        // The placeholder goes into the tip alone. The comparison below uses the real description,
        // so an empty description beside empty fields shows no button.
        s.modelTip = modelDescription.isEmpty() ? QStringLiteral("(пусто)") : modelDescription;
        s.modelShown =
            !openedFromSpec && modelDescription.compare(fields, Qt::CaseInsensitive) != 0;
    }
    return s;
}

QString DesignationDocCode(const QString& oboz)
{
    const qsizetype blank = oboz.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : rt::Trim(oboz.mid(blank));
}

QString DesignationWithKindCode(const QString& oboz, const QString& code)
{
    if (oboz.endsWith(code)) return oboz;
    const qsizetype blank = oboz.indexOf(QLatin1Char(' '));
    // A code already present is dropped before the new one is added: "АБ.12 СБ" with "ВО" gives
    // "АБ.12 ВО".
    const QString base = blank < 0 ? oboz : rt::Trim(oboz.left(blank));
    return rt::Trim(base + QStringLiteral(" ") + code);
}

bool SplitPastedDesignation(const QString& text, QString& oboz, QString& naim)
{
    // Both results are cleared before the text is read, so the text must not be the same object as
    // either of them.
    oboz.clear();
    naim.clear();
    const qsizetype p = text.indexOf(QString(5, QLatin1Char(' ')), 1);
    if (p < 0) return false;
    oboz = rt::Trim(text.left(p));
    naim = rt::Trim(text.mid(p));
    return true;
}

QString ApprovalSheetDesignation(const QString& oboz)
{
    const QString d = rt::Trim(oboz);
    if (d.isEmpty()) return d;
    // "АБ.12" gives "АБ.12 ЛУ", while "АБ.12 СБ" gives "АБ.12 СБ-ЛУ", which keeps a single blank
    // in the result.
    return d + (d.contains(QLatin1Char(' ')) ? QStringLiteral("-ЛУ") : QStringLiteral(" ЛУ"));
}

bool PrimaryUseWrong(const QString& perv, const QString& oboz)
{
    const QString d = rt::Trim(oboz);
    const qsizetype blank = d.indexOf(QLatin1Char(' '));
    // The designation is trimmed but the first use is not, so a stray blank or another letter case
    // in the first use counts as a difference.
    return blank > 0 && perv != d.left(blank);
}

// ---- Default texts ------------------------------------------------------------------------

const QStringList& DefaultCodes()
{
    static const QStringList codes =
        QStringLiteral("PROJ,OBOZ,ADDB,JOB7,JOB8,JOB9,DESI,CHEC,TCON,ADDF,NCON,"
                       "APPR,FAM7,FAM8,FAM9,NAIM,MATE,LITE,FIRM,ALIT,ADOC,ICUS")
            .split(QLatin1Char(','));
    return codes;
}

bool IsDefaultCode(const QString& tag)
{
    return !tag.isEmpty() && DefaultCodes().contains(tag);
}

QString DefaultCodeMember(const QString& code)
{
    if (!IsDefaultCode(code)) return QString();
    // The codes are stored in upper case, so the first letter is taken as it is: "JOB7" gives
    // "aJob7".
    return QStringLiteral("a") + code.left(1) + code.mid(1).toLower();
}

QString AddTextByDef(const QString& current, const QString& byDefault, bool defaultMode)
{
    // In this mode the default is returned even when it is empty, so the current text does not
    // show through.
    if (defaultMode) return byDefault;
    return current.isEmpty() ? byDefault : current;
}

} // namespace velto
