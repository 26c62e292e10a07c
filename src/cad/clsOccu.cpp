// The component record clsOccu: its field copy, its section, the sort keys of qualifier and
// reference designator, and the dimension normalised.

#include "cad/clsOccu.h"

#include "cad/clsRefDes.h"
#include "core/Settings.h"
#include "platform/runtime/Like.h"

#include <algorithm>

namespace {

// Library folders whose standard and purchased items keep their section under the site profile.
bool inLibraryFolder(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.contains(QStringLiteral("W:/РАЗРАБОТКА/_LIBR/3D/"), Qt::CaseInsensitive) ||
           p.contains(QStringLiteral("W:/РАЗРАБОТКА/_Content Center Files/"), Qt::CaseInsensitive);
}

} // namespace

QString clsOccu::Sect() const
{
    if (!FullFileName.isEmpty() && m_settings && m_settings->SiteProfile &&
        (m_sect == QLatin1String("4") || m_sect == QLatin1String("5")) &&
        !inLibraryFolder(FullFileName))
        return QStringLiteral("9");
    return m_sect;
}

QString clsOccu::RefDesChar() const
{
    return TheRefDes().Char(RefDes);
}

QString clsOccu::RefDesNumR() const
{
    return TheRefDes().NumRight(RefDes);
}

QString clsOccu::RefDesNumL() const
{
    return TheRefDes().NumLeft(RefDes);
}

QString clsOccu::RefDesForSort() const
{
    return TheRefDes().RefDesForSort(RefDes);
}

namespace {

// The text inside the first "[" ... "]" of a line, the "]" included; empty without one.
bool hasBracketPart(const QString& line)
{
    return rt::Like(line, QStringLiteral("*[[]*?*[]]*"));
}

QString bracketPart(const QString& line)
{
    if (!hasBracketPart(line)) return QString();
    const qsizetype open = line.indexOf(QLatin1Char('['));
    const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
    return close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open);
}

QString documentKind(const QString& line)
{
    if (line.startsWith(QStringLiteral("СБ "))) return QStringLiteral("СБ");
    if (line.startsWith(QStringLiteral("ДЕ "))) return QStringLiteral("ДЕ");
    return QString();
}

} // namespace

bool clsOccu::CompToUpdate() const
{
    const QChar dash(0x2014);
    if (mRefDesOld != RefDes) return true;
    if (mOccuNumberOld != OccuNumber) return true;
    if (LineOld.startsWith(dash) != LineNew.startsWith(dash)) return true;
    if (LineOld.indexOf(dash) != LineNew.indexOf(dash)) return true;
    if (hasBracketPart(LineOld) != hasBracketPart(LineNew)) return true;
    if (bracketPart(LineOld) != bracketPart(LineNew)) return true;
    if (documentKind(LineOld) != documentKind(LineNew)) return true;
    if (mPoziAsPrevOld != PoziAsPrev) return true;
    if (mObozForWiringOld != ObozForWiring) return true;
    if (mSubstitutePathOld.compare(SubstitutePath, Qt::CaseInsensitive) != 0) return true;
    return mPartOfBoughtArticleOld != PartOfBoughtArticle;
}

QString clsOccu::NormalizeDimension(const QString& text)
{
    if (text.isEmpty()) return QString();
    const qsizetype last = text.lastIndexOf(QLatin1Char(' ')) + 1; // 1-based, 0 for none
    QString unit, number = text;
    if (last >= 2 && last < text.size()) {
        unit = text.mid(last).trimmed();
        unit.replace(QLatin1Char('m'), QChar(0x043C));
        unit.replace(QLatin1Char('c'), QChar(0x0441));
        unit.replace(QLatin1Char('d'), QChar(0x0434));
        number = text.left(last - 1);
    }
    for (;;) {
        const bool separatorLast =
            number.endsWith(QLatin1Char('.')) || number.endsWith(QLatin1Char(','));
        const bool zeroAfterSeparator =
            number.endsWith(QLatin1Char('0')) &&
            (number.left(number.size() - 1).contains(QLatin1Char(',')) ||
             number.left(number.size() - 1).contains(QLatin1Char('.')));
        if (!separatorLast && !zeroAfterSeparator) break;
        number.chop(1);
        if (number.isEmpty()) return QString();
    }
    return (number + QLatin1Char(' ') + unit).trimmed();
}

namespace {

// The same text: equal, and both no text or both a text (an empty text is not no text).
bool sameText(const QString& a, const QString& b)
{
    return a.isNull() == b.isNull() && a == b;
}

} // namespace

// Every text of the block is compared: a text added to it is added here.
static_assert(sizeof(clsOccuFileTexts) == sizeof(void*) + 21 * sizeof(QString));

bool SameFileTexts(const clsOccuFileTexts& a, const clsOccuFileTexts& b)
{
    const auto same = [&](QString clsOccuFileTexts::*field) {
        const QString &x = a.*field, &y = b.*field;
        return IsSameText(x, y) || sameText(x, y);
    };
    using T = clsOccuFileTexts;
    for (QString T::*field :
         {&T::DrawPath, &T::DrawOboz, &T::DrawSize, &T::DrawPrim, &T::ObozOld,     &T::ObozNew,
          &T::DescOld,  &T::DescNew,  &T::SnumOld,  &T::SnumNew,  &T::Material,    &T::Mass,
          &T::Density,  &T::Area,     &T::Volume,   &T::ProjName, &T::DirProjects, &T::VarLite,
          &T::lenght,   &T::width,    &T::height})
        if (!same(field)) return false;
    return true;
}

namespace {

void fieldsCopy(std::vector<std::shared_ptr<clsOccu>>& occuArray, std::int32_t destination,
                std::int32_t source, clsOccuReplaced* kept)
{
    clsOccu& d = *occuArray.at(size_t(destination));
    const clsOccu& s = *occuArray.at(size_t(source));
    // The copy gives the destination every text of the source's file block but the project,
    // the projects folder and the literas: where those are the same already, the destination
    // takes the source's block itself, which holds every text the copy would give.
    const bool shared = d.SharesFileTexts(s) || (sameText(d.ProjName(), s.ProjName()) &&
                                                 sameText(d.DirProjects(), s.DirProjects()) &&
                                                 sameText(d.VarLite(), s.VarLite()));
    if (shared) {
        d.ShareFileTexts(s);
    } else {
        d.DrawPath(s.DrawPath());
        d.DrawSize(s.DrawSize());
        d.DrawOboz(s.DrawOboz());
        d.DrawPrim(s.DrawPrim());
        d.ObozNew(s.ObozNew());
        d.ObozOld(s.ObozOld());
        d.SnumNew(s.SnumNew());
        d.SnumOld(s.SnumOld());
        d.DescNew(s.DescNew());
        d.DescOld(s.DescOld());
        d.Material(s.Material());
        d.Mass(s.Mass());
        d.Density(s.Density());
        d.Area(s.Area());
        d.Volume(s.Volume());
    }
    AssignText(d.Pieces, s.Pieces);
    if (kept)
        d.Quantity(s.Quantity(), *kept);
    else
        d.Quantity(s.Quantity());
    // A dimension is normalised when written; no text normalises to no text.
    if (!s.Lenght().isEmpty() || !d.Lenght().isNull()) d.Lenght(s.Lenght());
    if (!s.Width().isEmpty() || !d.Width().isNull()) d.Width(s.Width());
    if (!s.Height().isEmpty() || !d.Height().isNull()) d.Height(s.Height());
}

} // namespace

void OccuFieldsCopy(std::vector<std::shared_ptr<clsOccu>>& occuArray, std::int32_t destination,
                    std::int32_t source)
{
    fieldsCopy(occuArray, destination, source, nullptr);
}

void OccuFieldsCopy(std::vector<std::shared_ptr<clsOccu>>& occuArray, std::int32_t destination,
                    std::int32_t source, clsOccuReplaced& kept)
{
    fieldsCopy(occuArray, destination, source, &kept);
}

QString clsOccu::QualifierForSort() const
{
    QString key(kQualifierWidth, QLatin1Char(' '));
    QualifierForSortInto(key.data());
    return key;
}

void clsOccu::QualifierForSortInto(QChar* k) const
{
    // Ten characters: the text after the last colon, right-aligned (its first ten when longer),
    // the execution written over the start.
    constexpr qsizetype width = kQualifierWidth;
    std::fill_n(k, width, QLatin1Char(' '));
    const qsizetype colon = LineNew.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && colon < LineNew.size() - 1) {
        const QStringView after = QStringView(LineNew).mid(colon + 1);
        const qsizetype n = std::min(after.size(), width);
        std::copy_n(after.begin(), n, k + (width - n));
    }
    std::copy_n(VarNumb.cbegin(), std::min(VarNumb.size(), width), k);
}
