// The splitting of item names: a standard item's name into kind, size and document, quantities from
// bracket texts, and the kit or composition test.

#include "specification/SpecItemNames.h"

#include "core/Context.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Numbers.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace velto {

namespace {

QString SplitNameAfresh(const std::shared_ptr<clsDesiDocDB>& db, const QString& name,
                        QString& namePart, QString& docPart);

// The splits kept while a StandardNameSplitsKept lives, with shared copies of what they were made
// from: any change of the catalogue's lists detaches them, so equal data pointers mean the same.
struct KeptSplits {
    struct Split {
        QString sizePart, namePart, docPart;
    };
    std::weak_ptr<clsDesiDocDB> db;
    const clsDesiDocDB* dbAt = nullptr;
    TextTable naims;
    QStringList documWords;
    QStringList prefixes;
    QHash<QString, Split> byName;

    bool madeFrom(const std::shared_ptr<clsDesiDocDB>& now) const
    {
        return dbAt == now.get() && !db.expired() &&
               naims.constData() == now->naimsCache().constData() &&
               naims.size() == now->naimsCache().size() &&
               documWords.constData() == now->documWords().constData() &&
               documWords.size() == now->documWords().size() &&
               prefixes.constData() == ctx().SelectedStandardPrefixes.constData() &&
               prefixes.size() == ctx().SelectedStandardPrefixes.size();
    }
    void startFrom(const std::shared_ptr<clsDesiDocDB>& now)
    {
        byName.clear();
        db = now;
        dbAt = now.get();
        naims = now->naimsCache();
        documWords = now->documWords();
        prefixes = ctx().SelectedStandardPrefixes;
    }
};

KeptSplits* g_keptSplits = nullptr;

} // namespace

StandardNameSplitsKept::StandardNameSplitsKept()
{
    if (g_keptSplits) return;
    g_keptSplits = new KeptSplits;
    m_owner = true;
}

StandardNameSplitsKept::~StandardNameSplitsKept()
{
    if (!m_owner) return;
    delete g_keptSplits;
    g_keptSplits = nullptr;
}

QString SplitStandardName(const QString& name, QString& namePart, QString& docPart)
{
    namePart.clear();
    docPart.clear();
    const std::shared_ptr<clsDesiDocDB>& db = ctx().DesiDocDB;
    if (!db || name.isEmpty()) return QString();
    if (!g_keptSplits) return SplitNameAfresh(db, name, namePart, docPart);

    KeptSplits& kept = *g_keptSplits;
    if (!kept.madeFrom(db)) kept.startFrom(db);
    if (const auto it = kept.byName.constFind(name); it != kept.byName.cend()) {
        namePart = it->namePart;
        docPart = it->docPart;
        return it->sizePart;
    }
    const int failures = db->NameParseFailures();
    const QString sizePart = SplitNameAfresh(db, name, namePart, docPart);
    if (db->NameParseFailures() == failures && kept.madeFrom(db))
        kept.byName.insert(name, {sizePart, namePart, docPart});
    return sizePart;
}

namespace {

QString SplitNameAfresh(const std::shared_ptr<clsDesiDocDB>& db, const QString& name,
                        QString& namePart, QString& docPart)
{
    QString text = name;
    docPart = db->DocumFromNaim(text);
    // A catalogue that knows only the word a document begins with ("ГОСТ") gives no number;
    // the rules then give the whole document, so that items of two standards do not stand
    // under one heading that names neither.
    const bool numbered =
        std::any_of(docPart.cbegin(), docPart.cend(), [](QChar c) { return c.isDigit(); });
    if (!numbered) {
        QString byRules = name;
        QString blankPart;
        const QString ruled =
            db->DocumByNaim(byRules, ctx().SelectedStandardPrefixes, QString(), blankPart);
        if (docPart.isEmpty() || (ruled.size() > docPart.size() && ruled.startsWith(docPart)))
            docPart = ruled;
    }
    namePart = db->NameFromNaim(name);
    if (namePart.isEmpty()) {
        docPart.clear();
        return QString();
    }

    const int nameAt = name.indexOf(namePart);
    const int from = nameAt < 0 ? namePart.size() : nameAt + namePart.size();
    const int docAt = docPart.isEmpty() ? -1 : name.indexOf(docPart, from);
    const int to = docAt >= from ? docAt : name.size();
    return name.mid(from, to - from).trimmed();
}

} // namespace

float NumberAndUnit(const QString& text, QString& unit, bool* ok)
{
    unit.clear();
    if (ok) *ok = true;
    const int blank = text.indexOf(u' ');
    if (blank < 1) return 0;
    double value = 0;
    if (!rt::TryCDbl(text.left(blank), value)) {
        if (ok) *ok = false;
        return 0;
    }
    unit = text.mid(blank + 1);
    return rt::CSng(value);
}

QString QuantityFromBracketText(const QString& text)
{
    const int lastOpen = text.lastIndexOf(u'[');
    if (lastOpen < 0) return QString();
    int at = text.indexOf(QStringLiteral("L="), lastOpen);
    if (at < 0) {
        for (const char* marker : {"L =", "S=", "S =", "V=", "V ="}) {
            at = text.indexOf(QLatin1String(marker));
            if (at >= 0) break;
        }
    }
    if (at < 0) return QString();
    const int close = text.lastIndexOf(u']');
    if (close <= at) return QString();

    QString unit, prefix, suffix;
    const clsFunc func;
    const QString number = func.ExtractRealNumber(text.mid(at, close - at), unit, prefix, suffix);
    if (number.isEmpty()) return QString();
    return unit.isEmpty() ? number : number + u' ' + unit;
}

namespace {

// Whether the text holds the phrase, written in small letters, in any case: each character
// compares as its case folding, as the text searches of the library compare. The phrase has
// no surrogates, and no character outside the basic plane folds into one of its characters.
bool containsFolded(QStringView text, QStringView phrase)
{
    const qsizetype n = phrase.size();
    for (qsizetype i = 0; i + n <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < n && text.at(i + k).toCaseFolded() == phrase.at(k))
            ++k;
        if (k == n) return true;
    }
    return false;
}

} // namespace

bool IsFromKitOrComposition(const QString& name)
{
    // Every line of a specification's items is asked: a plain walk, quicker than the library's
    // general search in any case.
    return containsFolded(name, u"из комплекта") || containsFolded(name, u"из состава");
}

} // namespace velto
