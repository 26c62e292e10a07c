// Path helpers over "/" and "\": file and parent names, joining, comparing paths, folder listings
// and the split at the development folder.

#include "core/PathHelpers.h"

#include <QDir>
#include <QFileInfo>

#include "platform/runtime/Like.h"

#include "platform/runtime/Text.h"

namespace velto {

namespace {
bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype lastSeparator(const QString& s, qsizetype before)
{
    for (qsizetype i = before - 1; i >= 0; --i)
        if (isSeparator(s[i])) return i;
    return -1;
}
} // namespace

QString NativePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool SamePathIgnoringCase(const QString& a, const QString& b)
{
    return QDir::cleanPath(NativePath(a))
               .compare(QDir::cleanPath(NativePath(b)), Qt::CaseInsensitive) == 0;
}

QString PathCombine(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty()) return QString();
    qsizetype end = folder.size();
    while (end > 0 && isSeparator(folder[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < name.size() && isSeparator(name[start]))
        ++start;
    if (end == 0 || start == name.size()) return QString();
    return NativePath(folder.left(end) + QLatin1Char('/') + name.mid(start));
}

QString ParentFolder(const QString& path)
{
    const QString p = rt::Trim(path);
    if (p.isEmpty()) return QString();
    qsizetype end = p.size();
    if (isSeparator(p[end - 1])) --end;
    const qsizetype at = lastSeparator(p, end);
    if (at < 0) return p;
    if (at == 0 && p[0] == QLatin1Char('/')) return QStringLiteral("/");
    return NativePath(rt::Trim(p.left(at)));
}

QString FileNameOfPath(const QString& path)
{
    const qsizetype at = lastSeparator(path, path.size());
    return at < 0 ? path : path.mid(at + 1);
}

QString SplitAtDevelopmentFolder(const QString& path, QString& subFolder)
{
    subFolder.clear();
    const QString p = NativePath(path);
    const QString marker = QStringLiteral("/РАЗРАБОТКА/");
    const qsizetype at = p.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0) return QString();
    const qsizetype from = at + marker.size();
    const qsizetype next = p.indexOf(QLatin1Char('/'), from);
    subFolder = next < 0 ? p.mid(from) : p.mid(from, next - from);
    return p.left(at) + marker + subFolder;
}

QString LikeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'[' || c == u'?' || c == u'*' || c == u'#') {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

QStringList FolderFiles(const QString& folder, const QString& pattern, int limit)
{
    QStringList found;
    if (folder.isEmpty()) return found;
    const QDir dir(NativePath(folder));
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (found.size() >= limit) break;
        if (rt::Like(name, pattern, Qt::CaseInsensitive)) found << name;
    }
    return found;
}

namespace {
// The absolute, cleaned path; canonical (links resolved) when the file exists.
QString canonicalOf(const QString& path)
{
    const QFileInfo fi(NativePath(path));
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}
} // namespace

bool SameFilePath(const QString& a, const QString& b)
{
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
    const QString ca = canonicalOf(a), cb = canonicalOf(b);
    if (ca == cb) return true;
    if (ca.compare(cb, Qt::CaseInsensitive) != 0) return false;
    return !QFileInfo::exists(ca) || !QFileInfo::exists(cb);
}

} // namespace velto
