// Item-name parsing: singular and plural names, the base name of an item, and the normative
// document (standard, technical conditions, firm) that ends a name of a standard or purchased item.
#include "db/clsDesiDocDB.h"

#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <string_view>

namespace {

// The runtime's failure for a cut at a place the text does not have.
[[noreturn]] void invalidCut()
{
    throw rt::Error(QStringLiteral("Недопустимый вызов процедуры или недопустимый аргумент"), 5);
}

QString withoutBlanks(QString s)
{
    s.remove(u' ');
    return s;
}

// Every occurrence of what removed, case-sensitively; nothing to remove leaves the text.
QString removeAll(QString text, const QString& what)
{
    if (!what.isEmpty()) text.remove(what, Qt::CaseSensitive);
    return text;
}

} // namespace

struct clsDesiDocDB::NaimsIndex {
    TextTable source;               // the cache as indexed (shared, so a change of it is seen)
    QHash<QString, int> bySingular; // case-folded singular name -> first entry
    int firstEmpty = 0;             // the first entry without a singular name
    // NameFromNaim's answers for the names asked so far: the entry found, or -1.
    mutable QHash<QString, int> hitOf;
};

struct clsDesiDocDB::DocumsFound {
    // What the answers were found with (shared copies: any change of either detaches them).
    TextTable naims;
    QStringList documWords;
    struct Found {
        QString name;       // the name as DocumFromNaim leaves it
        QString document;   // its answer
        bool blank = false; // a blank-workpiece tail was cut off
        QString blankPart;  // that tail
    };
    // By the name and the heading it is read under.
    QHash<std::pair<QString, QString>, Found> byName;
    // DocumByNaim's answers the same way, for the standard prefixes they were found with.
    QStringList standards;
    QHash<std::pair<QString, QString>, Found> byRules;
};

namespace {

// The answers kept at most: a session reads many products, each with its few hundred names,
// and the largest product's names fit whole, for every stage of a build asks for each of them.
constexpr qsizetype kMostKept = 400000;

} // namespace

clsFunc& clsDesiDocDB::func()
{
    if (!m_func) m_func = std::make_shared<clsFunc>();
    return *m_func;
}

const clsDesiDocDB::NaimsIndex& clsDesiDocDB::naimsIndex() const
{
    // The index holds a shared copy of the cache: any later change of the cache detaches it,
    // so equal data pointers mean the cache is the one indexed.
    if (!m_naimsIndex || m_naimsIndex->source.constData() != m_naims.constData() ||
        m_naimsIndex->source.size() != m_naims.size()) {
        auto index = std::make_shared<NaimsIndex>();
        index->source = m_naims;
        index->firstEmpty = int(m_naims.size());
        for (int e = int(m_naims.size()) - 1; e >= 0; --e) {
            const QString singular = m_naims.at(e).value(0);
            if (singular.isEmpty())
                index->firstEmpty = e;
            else
                index->bySingular.insert(singular.toCaseFolded(), e);
        }
        m_naimsIndex = std::move(index);
    }
    return *m_naimsIndex;
}

QString clsDesiDocDB::OneToMany(const QString& strOne) const
{
    const NaimsIndex& index = naimsIndex();
    const auto it = index.bySingular.constFind(strOne.toCaseFolded());
    if (it == index.bySingular.cend() || *it > index.firstEmpty) return strOne;
    return m_naims.at(*it).value(1);
}

void clsDesiDocDB::ManyToOne(QString& strMany) const
{
    const int n = int(m_naims.size());
    // The name begins with the plural and a blank after it: read in place, without making the
    // plural and its blank anew for every entry gone over.
    auto begins = [&](int e) {
        const QStringList& entry = m_naims.at(e);
        if (entry.size() < 2) return false;
        const QString& plural = entry.at(1);
        return !plural.isEmpty() && strMany.size() > plural.size() &&
               strMany.at(plural.size()) == u' ' && strMany.startsWith(plural, Qt::CaseSensitive);
    };
    int found = -1;
    for (int e = 0; e < n && found < 0; ++e)
        if (begins(e)) found = e;
    if (found < 0) return;
    // Among neighbouring entries the longer plural wins ("Болты откидные" after "Болты").
    while (found + 1 < n && begins(found + 1))
        ++found;
    const QString singular = m_naims.at(found).value(0);
    const QString plural = m_naims.at(found).value(1);
    if (singular.size() == plural.size())
        strMany = singular + u' ' + strMany.mid(plural.size() + 1);
    else
        strMany.replace(plural + u' ', singular + u' ', Qt::CaseSensitive);
}

QString clsDesiDocDB::NameFromNaim(const QString& sNaim, QString& sSectVP) const
{
    if (sNaim.isEmpty()) return QString();
    const NaimsIndex& index = naimsIndex();
    int hit = -1;
    if (const auto kept = index.hitOf.constFind(sNaim); kept != index.hitOf.cend()) {
        hit = *kept;
    } else {
        // The runs are the text up to each blank and the whole text; the longest known one
        // wins. The folding maps each character on its own, so a run's folding is the same
        // stretch of the whole text's folding: the text is folded once and cut back run by run,
        // the longest first. A folding that changes the length (a character folding into two)
        // tries each run apart.
        QString folded = sNaim.toCaseFolded();
        const bool sameLength = folded.size() == sNaim.size();
        auto lookUp = [&](qsizetype end) {
            if (sameLength) {
                folded.truncate(end);
                return index.bySingular.constFind(folded);
            }
            return index.bySingular.constFind(sNaim.left(end).toCaseFolded());
        };
        for (qsizetype end = sNaim.size(); end >= 0 && hit < 0;) {
            const auto it = lookUp(end);
            if (it != index.bySingular.cend()) hit = *it;
            end = end > 0 ? sNaim.lastIndexOf(u' ', end - 1) : -1;
        }
        if (index.hitOf.size() >= kMostKept) index.hitOf.clear();
        index.hitOf.insert(sNaim, hit);
    }
    // Without a known run: the first word, or the whole text when it has no blank.
    if (hit < 0) return sNaim.contains(u' ') ? sNaim.left(sNaim.indexOf(u' ')) : sNaim;
    sSectVP = m_naims.at(hit).value(2);
    return m_naims.at(hit).value(0);
}

QString clsDesiDocDB::NameFromNaim(const QString& sNaim) const
{
    QString sectVP;
    return NameFromNaim(sNaim, sectVP);
}

void clsDesiDocDB::setDocumWords(QStringList words)
{
    m_documWords = std::move(words);
    m_documSearch.clear();
    m_documSearch.reserve(size_t(m_documWords.size()));
    for (qsizetype i = 0; i < m_documWords.size(); ++i) {
        QString bare = withoutBlanks(m_documWords.at(i)).toCaseFolded();
        if (!bare.isEmpty()) m_documSearch.push_back({std::move(bare), i});
    }
    std::stable_sort(m_documSearch.begin(), m_documSearch.end(),
                     [this](const FoldedDocum& a, const FoldedDocum& b) {
                         return m_documWords.at(a.word).size() > m_documWords.at(b.word).size();
                     });
}

QString clsDesiDocDB::DocumFromLine(const QString& sLine) const
{
    // The words are compared without blanks and ignoring letter case; theirs are folded once
    // when the list is read. The longest word the line holds wins, of equal ones the first
    // listed: the words are tried in that order and the first found is the one. A line written
    // in the letters the quick folding knows is folded in a loop onto the stack; any other goes
    // through Qt's folding.
    QVarLengthArray<char16_t, 256> quick;
    QString folded;
    std::u16string_view line;
    bool quickDone = true;
    for (const QChar ch : sLine) {
        if (ch == u' ') continue;
        const int f = velto::QuickFoldedUnit(ch.unicode());
        if (f < 0) {
            quickDone = false;
            break;
        }
        quick.append(char16_t(f));
    }
    if (quickDone) {
        line = {quick.constData(), size_t(quick.size())};
    } else {
        folded = withoutBlanks(sLine).toCaseFolded();
        line = {reinterpret_cast<const char16_t*>(folded.constData()), size_t(folded.size())};
    }
    if (line.empty()) return QString();
    for (const FoldedDocum& docum : m_documSearch) {
        const std::u16string_view bare(reinterpret_cast<const char16_t*>(docum.bare.constData()),
                                       size_t(docum.bare.size()));
        if (bare.size() <= line.size() && line.find(bare) != std::u16string_view::npos)
            return m_documWords.at(docum.word);
    }
    return QString();
}

QString clsDesiDocDB::NaimFromNaTyDoc(const QString& heading, const QString& name,
                                      const QString& document) const
{
    QStringList front, back;
    bool matched = false;
    for (const QString& word : heading.split(u' ')) {
        if (name.startsWith(word, Qt::CaseSensitive))
            matched = true;
        else if (!matched)
            front << word;
        else
            back << word;
    }
    QString backPart = document.isEmpty() ? back.join(u' ') : document;
    const QString frontPart = rt::Trim(removeAll(front.join(u' '), backPart));
    return frontPart + u' ' + name + u' ' + backPart;
}

namespace {

// Cuts the blank-workpiece tail (" (Заготовка для ...") off a name into its own text; false,
// and blankPart untouched, when the name has none.
bool splitOffBlankPart(QString& name, const QString& marker, QString& blankPart)
{
    // A bracket of the marker matches only itself in any case: a name without one is left
    // without the slower search ignoring case.
    if (marker.contains(u'(') && !name.contains(u'(')) return false;
    const qsizetype at = name.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0) return false;
    blankPart = name.mid(at);
    name = rt::RTrim(name.left(at));
    return true;
}

} // namespace

clsDesiDocDB::DocumsFound& clsDesiDocDB::documsFound()
{
    if (!m_documsFound || m_documsFound->naims.constData() != m_naims.constData() ||
        m_documsFound->naims.size() != m_naims.size() ||
        m_documsFound->documWords.constData() != m_documWords.constData() ||
        m_documsFound->documWords.size() != m_documWords.size() ||
        m_documsFound->byName.size() + m_documsFound->byRules.size() >= kMostKept) {
        auto found = std::make_shared<DocumsFound>();
        found->naims = m_naims;
        found->documWords = m_documWords;
        m_documsFound = std::move(found);
    }
    return *m_documsFound;
}

bool clsDesiDocDB::readDocument(const char* operation, QString& sNaim, const QString& sNaTyDoc,
                                QString& sZagotDlya, QString& d, bool& blank, QString& blankPart,
                                const std::function<void(QString&, QString&)>& read, bool takeOut)
{
    // As CatchFailure does, with the report made only for a failure: most names read cleanly.
    try {
        blank = splitOffBlankPart(sNaim, func().ZAGOTOV_DLYA(), blankPart);
        if (blank) sZagotDlya = blankPart;
        read(sNaim, d);
        // The document taken out in place and the blanks left at the end cut off.
        if (takeOut && !d.isEmpty()) sNaim.remove(d, Qt::CaseSensitive);
        sNaim = rt::RTrim(sNaim);
        if (!sNaTyDoc.isEmpty()) ManyToOne(sNaim);
        return true;
    } catch (const std::exception& e) {
        WarningReport(operation).show(e);
    }
    ++m_nameParseFailures;
    return false;
}

QString clsDesiDocDB::keptDocument(bool byRules, const char* operation, QString& sNaim,
                                   const QString& sNaTyDoc, QString& sZagotDlya,
                                   const std::function<void(QString&, QString&)>& read)
{
    QString d;
    if (sNaim.isEmpty()) return d;
    // The answer depends on the name, the heading and the lists the reading began with (the
    // documents list, the names cache, for DocumByNaim the standard prefixes): a name asked
    // again is answered as before. A failed reading is not kept, so that it is shown again.
    DocumsFound& found = documsFound();
    auto& kept = byRules ? found.byRules : found.byName;
    std::pair<QString, QString> key{sNaim, sNaTyDoc};
    if (const auto it = kept.constFind(key); it != kept.cend()) {
        sNaim = it->name;
        if (it->blank) sZagotDlya = it->blankPart;
        return it->document;
    }
    QString blankPart;
    bool blank = false;
    if (readDocument(operation, sNaim, sNaTyDoc, sZagotDlya, d, blank, blankPart, read))
        kept.insert(std::move(key), {sNaim, d, blank, blankPart});
    return d;
}

void clsDesiDocDB::readByDocumentsList(const QString& heading, QString& name, QString& d) const
{
    d = DocumFromLine(name);
    // The document takes its spelling from the documents list.
    if (!d.isEmpty()) name.replace(d, d, Qt::CaseInsensitive);
    if (heading.isEmpty()) return;
    if (!d.isEmpty()) {
        name = heading + u' ' + name;
    } else {
        d = DocumFromLine(heading);
        name = NaimFromNaTyDoc(heading, name, d);
    }
}

QString clsDesiDocDB::DocumFromNaim(QString& sNaim, const QString& sNaTyDoc, QString& sZagotDlya)
{
    return keptDocument(false, "DocumFromNaim", sNaim, sNaTyDoc, sZagotDlya,
                        [&](QString& name, QString& d) { readByDocumentsList(sNaTyDoc, name, d); });
}

QString clsDesiDocDB::readOnce(QString& sNaim, bool takeOut)
{
    QString d, zagot, blankPart;
    if (sNaim.isEmpty()) return d;
    bool blank = false;
    readDocument(
        "DocumFromNaim", sNaim, QString(), zagot, d, blank, blankPart,
        [&](QString& name, QString& document) {
            if (takeOut)
                readByDocumentsList(QString(), name, document);
            else
                document = DocumFromLine(name);
        },
        takeOut);
    return d;
}

QString clsDesiDocDB::DocumFromNaimOnce(QString& sNaim)
{
    return readOnce(sNaim, true);
}

QString clsDesiDocDB::DocumWordOfNaim(QString& sNaim)
{
    return readOnce(sNaim, false);
}

QString clsDesiDocDB::DocumFromNaim(QString& sNaim)
{
    QString zagot;
    return DocumFromNaim(sNaim, QString(), zagot);
}

namespace {

// The document part of a text by the standard, technical-conditions and firm rules;
// rule receives the number of the rule that applied (0 when none did).
QString documentByRules(const clsFunc& f, const QString& x, const QStringList& arrStd, int& rule)
{
    rule = 0;
    QString stan;
    if (f.StandardProduct(x, arrStd, stan)) {
        rule = 1;
        return x.mid(x.indexOf(stan));
    }
    if (rt::Like(x, QStringLiteral("* ТУ[ 0-9]*"))) {
        rule = 2;
        return x.mid(x.indexOf(QStringLiteral(" ТУ")) + 1);
    }
    if (rt::Like(x, QStringLiteral("* ТУ"))) {
        rule = 3;
        const int last = int(x.lastIndexOf(u' '));
        const int before = last > 0 ? int(x.lastIndexOf(u' ', last - 1)) : -1;
        if (before < 0) invalidCut();
        return x.mid(before + 1);
    }
    if (rt::Like(x, QStringLiteral("*[! ]ТУ"))) {
        rule = 4;
        const int last = int(x.lastIndexOf(u' '));
        if (last < 0) invalidCut();
        return x.mid(last + 1);
    }
    // The marker must end before the last character of the text.
    auto lastBeforeEnd = [&x](const QString& marker) {
        const QString head = x.left(x.size() - 1);
        const int at = int(head.lastIndexOf(marker, -1, Qt::CaseInsensitive));
        if (at < 0) invalidCut();
        return rt::Trim(x.mid(at));
    };
    if (rt::Like(x, QStringLiteral("*[Фф]ирма*"))) {
        rule = 5;
        return lastBeforeEnd(QStringLiteral("фирма"));
    }
    if (rt::Like(x, QStringLiteral("*[Фф].*"))) {
        rule = 6;
        return lastBeforeEnd(QStringLiteral("ф."));
    }
    if (rt::Like(x, QStringLiteral("*?\""))) {
        rule = 7;
        return lastBeforeEnd(QStringLiteral("\""));
    }
    return QString();
}

} // namespace

QString clsDesiDocDB::DocumByNaim(QString& sNaim, const QStringList& arrStd,
                                  const QString& sNaTyDoc, QString& sZagotDlya)
{
    if (sNaim.isEmpty()) return QString();
    // The answers kept hold for the standard prefixes they were found with.
    DocumsFound& found = documsFound();
    if (found.standards != arrStd) {
        found.byRules.clear();
        found.standards = arrStd;
    }
    return keptDocument(true, "DocumByNaim", sNaim, sNaTyDoc, sZagotDlya,
                        [&](QString& name, QString& d) {
                            const QString& t = sNaTyDoc;
                            int rule = 0;
                            d = documentByRules(func(), name, arrStd, rule);
                            if (rule != 0) {
                                if (!t.isEmpty()) name = t + u' ' + name;
                            } else if (!t.isEmpty()) {
                                d = documentByRules(func(), t, arrStd, rule);
                                if (rule != 0) {
                                    QString r = rt::RTrim(removeAll(t, d));
                                    if (rule == 7) {
                                        const int blank = int(r.lastIndexOf(u' '));
                                        if (blank >= 0) {
                                            const QString lastWord = r.mid(blank + 1);
                                            if (name.contains(lastWord)) r = r.left(blank);
                                        }
                                    }
                                    name = rt::Trim(r + u' ' + name + u' ' + d);
                                } else {
                                    name = t + u' ' + name;
                                }
                            }
                        });
}

QString clsDesiDocDB::AbbrStanPlusName(const QString& sNaim, const QStringList& arrStd)
{
    return func().AbbrStanOrg(sNaim, arrStd) + NameFromNaim(sNaim);
}
