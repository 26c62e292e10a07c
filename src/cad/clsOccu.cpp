#include "cad/clsOccu.h"

#include "core/Settings.h"
#include "platform/runtime/Like.h"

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
    // The designator without its trailing "*" marks.
    QString s = RefDes;
    while (s.endsWith(QLatin1Char('*')))
        s.chop(1);
    if (s.isEmpty()) return QString();
    if (!rt::Like(s, QStringLiteral("*[A-Za-z]*#"))) return s;
    auto isLetter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    int first = 0;
    while (!isLetter(s.at(first)))
        ++first;
    int end = first;
    while (end < s.size() && isLetter(s.at(end)))
        ++end;
    return s.mid(first, end - first);
}

QString clsOccu::QualifierForSort() const
{
    constexpr int width = 10;
    QString key(width, QLatin1Char(' '));
    const int colon = LineNew.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && colon < LineNew.size() - 1) {
        const QString after = LineNew.mid(colon + 1);
        if (after.size() >= width)
            key = after.left(width);
        else
            key.replace(width - after.size(), after.size(), after);
    }
    const int n = std::min<int>(int(VarNumb.size()), width);
    key.replace(0, n, VarNumb.left(n));
    return key;
}
