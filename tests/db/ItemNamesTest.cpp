/*
 * Checks how item names are taken apart: plural to singular, the base name with its section, and
 * the document at the end of a name or in the heading above it. The ItemNames fixture gives each
 * test a fresh database with a few names in NAIMS and documents in DOCUMS. Three look-ups are
 * compared with plain reference functions over thousands of generated names, both sides working
 * from the same lists. Other tests ask the same names repeatedly and then change the lists,
 * because a remembered answer must equal a fresh reading and must follow a reload.
 */
#include "DbFixture.h"

#include "core/clsFunc.h"

#include <gtest/gtest.h>

namespace {

// Given as the standards to DocumByNaim and AbbrStanPlusName. ТУ is not among them, yet
// DocumByNaim still recognises it by a rule of its own.
const QStringList kNameStandards{
    QStringLiteral("GOST"), QStringLiteral("ГОСТ"), QStringLiteral("ОСТ"), QStringLiteral("СТП"),
    QStringLiteral("СТО"),  QStringLiteral("DIN"),  QStringLiteral("ISO")};

// The same run of numbers below n at every run of the tests, for the generated cases.
class RepeatablePick {
public:
    explicit RepeatablePick(quint32 seed) : m_seed(seed) {}
    quint32 operator()(quint32 n)
    {
        // Unsigned arithmetic wraps modulo 2 to the 32nd, so the sequence is well defined and
        // depends on the seed alone.
        m_seed = m_seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short period, so the upper sixteen are
        // used. n must not be zero, and the result lies in 0 to n - 1: next(4) gives 0 to 3.
        return (m_seed >> 16) % n;
    }

private:
    quint32 m_seed;
};

class ItemNames : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test and calls this before the body, so rows
    // added by one test do not reach another.
    void SetUp() override
    {
        // The entries cover the cases of the name steps: one name that begins another, a plural
        // equal to its singular, and entries without a section.
        f.exec(QStringLiteral(
            "INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Болт', 'Болты', 'Крепеж'), "
            "('Болт откидной', 'Болты откидные', 'Крепеж'), ('Реле', 'Реле', 'Электро'), "
            "('Шайба', 'Шайбы', NULL), ('Датчик', 'Датчики', NULL)"));
        // One document is the beginning of another, so a look-up that stops at the first match
        // could return the shorter one.
        f.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ГОСТ 7798-70'), ('ГОСТ 7798'), "
                              "('ГОСТ 11371-78')"));
    }
    DbFixture f;
};

TEST_F(ItemNames, SingularAndPlural)
{
    clsDesiDocDB& db = f.db();
    // The singular is found whatever its letter case, and the plural comes back as the list spells
    // it. An unknown name is returned unchanged.
    EXPECT_EQ(db.OneToMany(QStringLiteral("болт")), QStringLiteral("Болты"));
    EXPECT_EQ(db.OneToMany(QStringLiteral("Гайка")), QStringLiteral("Гайка"));
    // A plural counts when it stands at the start in the list's letter case with a blank after it.
    // That is why the plural standing alone and the one in small letters stay as they are, and why
    // the two-word plural wins over the one-word plural inside it.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"Болты М8", "Болт М8"},
        {"Болты откидные М8", "Болт откидной М8"},
        {"Шайбы", "Шайбы"},
        {"болты М8", "болты М8"},
        {"Реле РЭС-22", "Реле РЭС-22"},
    };
    for (const auto& c : cases) {
        // ManyToOne changes its argument in place, so each case works on its own string.
        QString s = QString::fromUtf8(c.in);
        db.ManyToOne(s);
        EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
    }
}

// The plural-to-singular step as it was first written: each entry's plural with its blank
// made anew and looked for at the name's start.
void ManyToOneByPrefixes(const TextTable& naims, QString& many)
{
    const int n = int(naims.size());
    // An entry is its singular in column 0, its plural in column 1 and its section in column 2. An
    // entry without a plural must be passed over: with the blank added it would match any name
    // that starts with a blank.
    auto begins = [&](int e) {
        const QString plural = naims.at(e).value(1);
        return !plural.isEmpty() && many.startsWith(plural + u' ', Qt::CaseSensitive);
    };
    int found = -1;
    // The first entry that fits decides where the search settles, so the order of the list is part
    // of the result.
    for (int e = 0; e < n && found < 0; ++e)
        if (begins(e)) found = e;
    if (found < 0) return;
    // From there the choice moves on while the next neighbour fits as well. For "Болты откидные
    // М8" it goes from the one-word plural to the two-word one if they are neighbours; a fitting
    // entry further on, behind one that does not fit, is not reached.
    while (found + 1 < n && begins(found + 1))
        ++found;
    const QString singular = naims.at(found).value(0);
    const QString plural = naims.at(found).value(1);
    // The two branches differ when the plural occurs again later. With equal lengths the start
    // alone is exchanged, so "Вилки М8 Вилки М8" becomes "Вилка М8 Вилки М8". With different
    // lengths replace changes each occurrence that has a blank after it, so "Болты М8 Болты М8"
    // becomes "Болт М8 Болт М8".
    if (singular.size() == plural.size())
        many = singular + u' ' + many.mid(plural.size() + 1);
    else
        many.replace(plural + u' ', singular + u' ', Qt::CaseSensitive);
}

TEST_F(ItemNames, PluralStepMatchesThePrefixOne)
{
    // Plurals inside plurals as neighbours and apart, one of the singular's length, one with a
    // blank inside, one ending in a blank, an entry without a plural, letters in other case.
    f.exec(QStringLiteral(
        "INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Вилка', 'Вилки', NULL), "
        "('Вилка штепсельная', 'Вилки штепсельные', NULL), ('Кольцо', '', NULL), "
        "('Штифт', 'Штифты ', NULL), ('Винт', 'Винты', NULL), ('Болт', 'Бол', NULL), "
        "('Гайки', 'Гайки', NULL), ('Стойка', 'Стойки', NULL), ('Стойк', 'Стойки', NULL)"));
    clsDesiDocDB& db = f.db();
    // The list is read again so that the nine entries just inserted take part.
    db.ExtractFromNAIMS();
    // This is the object's own list, handed to the reference function as it stands; a copy in
    // another order could give other answers, for instance for the two entries that share one
    // plural.
    const TextTable& naims = db.naimsCache();
    // Five entries from SetUp and nine from this test.
    ASSERT_GE(naims.size(), 14);
    // The pool mixes plurals, parts of plurals and other words. The empty string adds a second
    // blank between its neighbours.
    const QStringList pool{QStringLiteral("Болты"),    QStringLiteral("болты"),
                           QStringLiteral("Бол"),      QStringLiteral("откидные"),
                           QStringLiteral("Вилки"),    QStringLiteral("штепсельные"),
                           QStringLiteral("Штифты"),   QStringLiteral("Винты"),
                           QStringLiteral("Гайки"),    QStringLiteral("Стойки"),
                           QStringLiteral("Реле"),     QStringLiteral("М8"),
                           QStringLiteral("Болты М8"), QString(),
                           QStringLiteral("Шайбы"),    QStringLiteral("Датчики")};
    // Fixed names for the edges: nothing, a lone blank, a plural with and without the blank it
    // needs, and a plural that returns at the very end, where no blank follows and it stays.
    QStringList names{QString(),
                      QStringLiteral(" "),
                      QStringLiteral("Болты"),
                      QStringLiteral("Болты "),
                      QStringLiteral("Штифты  М4"),
                      QStringLiteral("Болты откидные М8 Болты")};
    RepeatablePick next(4242u);
    for (int t = 0; t < 3000; ++t) {
        QStringList words;
        for (quint32 w = 0, count = 1 + next(4); w < count; ++w)
            words << pool.at(int(next(quint32(pool.size()))));
        // About one name in three is joined by double blanks, which the plural that itself ends in
        // a blank needs in order to match.
        names << words.join(next(3) ? QStringLiteral(" ") : QStringLiteral("  "));
    }
    int turned = 0; // the names the step changes: the cases reach the replacing branches
    for (const QString& name : names) {
        QString fast = name, old = name;
        db.ManyToOne(fast);
        ManyToOneByPrefixes(naims, old);
        EXPECT_EQ(fast, old) << name.toStdString();
        if (fast != name) ++turned;
    }
    // Agreement on names that both sides leave alone would prove little, so more than 300 of the
    // 3006 must really change.
    EXPECT_GT(turned, 300);
}

TEST_F(ItemNames, BaseNameIsTheLongestKnownRun)
{
    clsDesiDocDB& db = f.db();
    // The known name comes back in the list's spelling with its section. For an unknown one the
    // first word is returned and the section argument keeps what the caller put in.
    const struct {
        const char *naim, *name, *section; // the section as the call leaves it
    } withSection[] = {
        {"болт откидной М8", "Болт откидной", "Крепеж"},
        {"Гайка М12", "Гайка", "не менялся"},
    };
    for (const auto& c : withSection) {
        QString sect = QStringLiteral("не менялся");
        EXPECT_EQ(db.NameFromNaim(QString::fromUtf8(c.naim), sect), QString::fromUtf8(c.name))
            << c.naim;
        EXPECT_EQ(sect, QString::fromUtf8(c.section)) << c.naim;
    }
    const std::pair<const char*, const char*> names[] = {
        {"Болт М12х60 ГОСТ 7798-70", "Болт"},
        {"Гайка", "Гайка"},
        {"", ""},
    };
    // The empty case is passed as a null QString, whereas fromUtf8 of an empty text would give an
    // empty string that is not null.
    for (const auto& [naim, name] : names)
        EXPECT_EQ(db.NameFromNaim(*naim ? QString::fromUtf8(naim) : QString()),
                  QString::fromUtf8(name))
            << naim;
}

// The base-name look-up as it was first written: every leading run of words built afresh and
// folded on its own, the last known one kept.
QString NameFromNaimByRuns(const TextTable& naims, const QString& naim, QString& sect)
{
    // An empty name gives an empty result and leaves the section alone.
    if (naim.isEmpty()) return QString();
    QHash<QString, int> bySingular;
    // Walking backwards lets the earliest entry win, since QHash::insert replaces the value of an
    // equal key. Two entries that differ by letter case alone fold to one key, and the one nearer
    // the start of the list is written last.
    for (int e = int(naims.size()) - 1; e >= 0; --e)
        if (!naims.at(e).value(0).isEmpty())
            bySingular.insert(naims.at(e).value(0).toCaseFolded(), e);
    // split keeps empty parts, so double blanks come back when the words are joined again, and a
    // name that contains two blanks can still be found.
    const QStringList words = naim.split(u' ');
    int hit = -1;
    QString leading;
    for (int k = 0; k < words.size(); ++k) {
        leading += (k ? QStringLiteral(" ") : QString()) + words.at(k);
        const auto it = bySingular.constFind(leading.toCaseFolded());
        // A longer run overwrites a shorter one, and a run that is unknown does not end the
        // search: a three-word name is found even if its first two words are no entry.
        if (it != bySingular.cend()) hit = *it;
    }
    // Without a hit the first word stands for the name. A leading blank makes that word empty, so
    // " Болт" gives an empty result.
    if (hit < 0) return words.size() >= 2 ? words.at(0) : naim;
    sect = naims.at(hit).value(2);
    return naims.at(hit).value(0);
}

TEST_F(ItemNames, BaseNameLookUpMatchesTheRunByRunOne)
{
    // Runs of several words, a later entry of the same name in other letters, a name inside a
    // longer one, and letters whose folding is longer than they are.
    f.exec(QStringLiteral(
        "INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('БОЛТ', 'Болты прописные', 'Другой'), "
        "('Болт откидной длинный', 'Болты', 'Крепеж длинный'), ('Straße', 'Straßen', 'ß'), "
        "('Штифт  двойной', 'Штифты', 'Два'), ('Вилка', 'Вилки', 'Разъемы'), "
        "('Вилка штепсельная', 'Вилки штепсельные', 'Разъемы2'), ('İ', 'İ', 'Точка')"));
    clsDesiDocDB& db = f.db();
    db.ExtractFromNAIMS();
    const TextTable& naims = db.naimsCache();
    // Five entries from SetUp and seven from this test.
    ASSERT_GE(naims.size(), 12);

    // Words such as "Болтик" and "вилкаа" begin with a known name but are other words, so a
    // comparison by letters instead of whole words would show up here.
    const QStringList pool{QStringLiteral("Болт"),        QStringLiteral("болт"),
                           QStringLiteral("БОЛТ"),        QStringLiteral("откидной"),
                           QStringLiteral("ОТКИДНОЙ"),    QStringLiteral("длинный"),
                           QStringLiteral("М8"),          QString(),
                           QStringLiteral("Вилка"),       QStringLiteral("вилкаа"),
                           QStringLiteral("штепсельная"), QStringLiteral("Штифт"),
                           QStringLiteral("двойной"),     QStringLiteral("STRASSE"),
                           QStringLiteral("straße"),      QStringLiteral("İ"),
                           QStringLiteral("i̇"),           QStringLiteral("Реле"),
                           QStringLiteral("Болтик"),      QStringLiteral("ГОСТ 7798-70")};
    // The fixed names place blanks before, after and twice between the words, and repeat known
    // names in other letter case.
    QStringList naimsToTry{QString(),
                           QStringLiteral(" "),
                           QStringLiteral("Болт"),
                           QStringLiteral("болт "),
                           QStringLiteral(" Болт"),
                           QStringLiteral("Болт  откидной"),
                           QStringLiteral("Болт откидной длинный М8"),
                           QStringLiteral("болт ОТКИДНОЙ ДЛИННЫЙ"),
                           QStringLiteral("Штифт  двойной"),
                           QStringLiteral("Straße 5"),
                           QStringLiteral("İ i̇ İ"),
                           QStringLiteral("Гайка"),
                           QStringLiteral("Гайка М12")};
    RepeatablePick next(12345u);
    for (int t = 0; t < 3000; ++t) {
        QStringList words;
        for (quint32 w = 0, count = 1 + next(5); w < count; ++w)
            words << pool.at(int(next(quint32(pool.size()))));
        naimsToTry << words.join(u' ');
    }
    // The second time round every name is one asked before.
    for (int round = 0; round < 2; ++round)
        for (const QString& naim : naimsToTry) {
            // Both sides start from the same mark, so a section written by one and left alone by
            // the other is noticed.
            QString sect = QStringLiteral("не менялся"), oldSect = sect;
            EXPECT_EQ(db.NameFromNaim(naim, sect), NameFromNaimByRuns(naims, naim, oldSect))
                << naim.toStdString() << " round " << round;
            EXPECT_EQ(sect, oldSect) << naim.toStdString() << " round " << round;
        }
}

TEST_F(ItemNames, DocumentOfALineIgnoresBlanksAndPrefersTheLongest)
{
    clsDesiDocDB& db = f.db();
    // Both listed documents that start with ГОСТ 7798 are contained in this line once blanks and
    // case are ignored; the longer one is returned, in the list's spelling.
    EXPECT_EQ(db.DocumFromLine(QStringLiteral("Болт М12х60 гост7798-70")),
              QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(db.DocumFromLine(QStringLiteral("Шайба 12")), QString());
    EXPECT_EQ(db.DocumFromLine(QStringLiteral("   ")), QString());
}

// The document look-up as it was first written: every word of the list tried in list order, a
// longer one found taking the place of the one before.
QString DocumFromLineInListOrder(const QStringList& documents, const QString& text)
{
    QString line = text;
    // Blanks go from the line and from each document, so "гост7798-70" and "ГОСТ 7798-70" become
    // the same text.
    line.remove(u' ');
    line = line.toCaseFolded();
    if (line.isEmpty()) return QString();
    QString best;
    for (const QString& docum : documents) {
        QString bare = docum;
        bare.remove(u' ');
        bare = bare.toCaseFolded();
        // A document made of blanks would be contained in any line and has to be skipped. Length
        // is taken from the document as listed, blanks included, and an equal length does not
        // replace the find: in "ТУ 14-4 ТУ 14-5" both have seven characters, and the one listed
        // first stays, wherever it stands in the line.
        if (bare.isEmpty() || docum.size() <= best.size()) continue;
        if (line.contains(bare)) best = docum;
    }
    return best;
}

TEST_F(ItemNames, DocumentLookUpMatchesTheListOrderOne)
{
    // Documents inside documents, two of one length, ones that differ only by blanks or letter
    // case, a blank-only one and letters whose folding is longer than they are.
    f.exec(QStringLiteral(
        "INSERT INTO DOCUMS (DOCUM) VALUES ('ОСТ 1'), ('ГОСТ 1'), ('гост 7798-70'), "
        "('ГОСТ7798-70'), "
        "('ТУ 14-4'), ('ТУ 14-5'), ('  '), ('Straße 1'), ('DIN 933'), ('DIN 93'), ('ГОСТ 11371'), "
        "('ЁЛКА №2'), ('µ 5')"));
    clsDesiDocDB& db = f.db();
    // The reference function gets the list in the object's own order, because that order settles
    // ties between documents of one length.
    const QStringList& documents = db.documWords();
    ASSERT_GE(documents.size(), 13);
    // Documents are cut into pieces so that the generator can put them together across borders:
    // "ГОСТ", "7798" and "-70" in a row form one with or without blanks between them.
    const QStringList pieces{QStringLiteral("Болт"),  QStringLiteral("ГОСТ"),
                             QStringLiteral("гост"),  QStringLiteral("7798-70"),
                             QStringLiteral("7798"),  QStringLiteral("-70"),
                             QStringLiteral("ОСТ 1"), QStringLiteral("1"),
                             QStringLiteral("ТУ"),    QStringLiteral("14-4"),
                             QStringLiteral("14-5"),  QStringLiteral("STRASSE"),
                             QStringLiteral("1"),     QStringLiteral("din"),
                             QStringLiteral("933"),   QStringLiteral("11371-78"),
                             QStringLiteral(" "),     QStringLiteral("ёлка"),
                             QStringLiteral("№2"),    QStringLiteral("µ"),
                             QStringLiteral("Μ 5"),   QString()};
    QStringList lines{QString(),
                      QStringLiteral(" "),
                      QStringLiteral("ГОСТ"),
                      QStringLiteral("Болт М12 ГОСТ 7798-70"),
                      QStringLiteral("ТУ 14-4 ТУ 14-5"),
                      QStringLiteral("DIN 933"),
                      QStringLiteral("straße 1")};
    RepeatablePick next(777u);
    for (int t = 0; t < 3000; ++t) {
        QString line;
        // One to six pieces, each followed by a blank about half of the time.
        for (quint32 w = 0, count = 1 + next(6); w < count; ++w)
            line += pieces.at(int(next(quint32(pieces.size())))) +
                    (next(2) ? QStringLiteral(" ") : QString());
        lines << line;
    }
    for (const QString& line : lines)
        EXPECT_EQ(db.DocumFromLine(line), DocumFromLineInListOrder(documents, line))
            << line.toStdString();
}

TEST_F(ItemNames, DocumFromNaim)
{
    clsDesiDocDB& db = f.db();
    // The name is both input and result: the document is cut off its end, and the heading, turned
    // into the singular, is put in front of what remains.
    QString name = QStringLiteral("М12х60 ГОСТ 7798-70"), zagot;
    EXPECT_EQ(db.DocumFromNaim(name, QStringLiteral("Болты"), zagot),
              QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(name, QStringLiteral("Болт М12х60"));

    // The document takes the spelling of the documents list.
    name = QStringLiteral("Болт М12х60 гост 7798-70");
    EXPECT_EQ(db.DocumFromNaim(name), QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(name, QStringLiteral("Болт М12х60"));

    // Under a heading that carries the document.
    name = QStringLiteral("М12х60");
    EXPECT_EQ(db.DocumFromNaim(name, QStringLiteral("Болты ГОСТ 7798-70"), zagot),
              QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(name, QStringLiteral("Болт М12х60"));

    name = QStringLiteral("Шайба 12 (Заготовка для поз. 5)");
    // The text still holds whatever the calls before left in it, so it is cleared to show what
    // this call gives.
    zagot.clear();
    EXPECT_EQ(db.DocumFromNaim(name, QString(), zagot), QString());
    // The bracketed text is moved out of the name together with the blank before it, so the name
    // ends without a trailing blank.
    EXPECT_EQ(zagot, QStringLiteral(" (Заготовка для поз. 5)"));
    EXPECT_EQ(name, QStringLiteral("Шайба 12"));

    name.clear();
    EXPECT_EQ(db.DocumFromNaim(name), QString());
    // Joining goes the other way: the document is taken out of the heading and set once at the
    // end, and the heading stays in the plural.
    EXPECT_EQ(DesiDocDBTestAccess::NaimFromNaTyDoc(db, QStringLiteral("Болты ГОСТ 7798-70"),
                                                   QStringLiteral("М12х60"),
                                                   QStringLiteral("ГОСТ 7798-70")),
              QStringLiteral("Болты М12х60 ГОСТ 7798-70"));
}

// What DocumFromNaim gives for a name under a heading: the document, the name it leaves and the
// blank-workpiece text (a mark when it is left untouched).
struct DocumReading {
    QString document, name, blankPart;
    // Equality covers all three fields, so an answer given from memory must also restore the
    // shortened name and the blank-workpiece text, not just the document.
    bool operator==(const DocumReading&) const = default;
};

DocumReading ReadDocum(clsDesiDocDB& db, const QString& name, const QString& heading)
{
    DocumReading r;
    r.name = name;
    // The mark survives if the call does not write the text, which makes "not written" differ from
    // "written as empty".
    r.blankPart = QStringLiteral("не менялся");
    r.document = db.DocumFromNaim(r.name, heading, r.blankPart);
    return r;
}

// The same for DocumByNaim under the standard prefixes given.
DocumReading ReadDocumByRules(clsDesiDocDB& db, const QString& name, const QString& heading,
                              const QStringList& standards)
{
    DocumReading r;
    r.name = name;
    r.blankPart = QStringLiteral("не менялся");
    r.document = db.DocumByNaim(r.name, standards, heading, r.blankPart);
    return r;
}

std::string Describe(const QString& name, const QString& heading)
{
    return (name + QStringLiteral(" | ") + heading).toStdString();
}

TEST_F(ItemNames, DocumentsAskedAgainAnswerAsAFreshReading)
{
    // Names with and without documents, in other letters, with blank-workpiece texts, under
    // headings with and without documents and in the plural.
    const QStringList pieces{QStringLiteral("Болт"),          QStringLiteral("болты"),
                             QStringLiteral("М12х60"),        QStringLiteral("ГОСТ 7798-70"),
                             QStringLiteral("гост 7798"),     QStringLiteral("ГОСТ 11371-78"),
                             QStringLiteral("Шайба"),         QStringLiteral("12"),
                             QStringLiteral("откидной"),      QStringLiteral("(Заготовка для"),
                             QStringLiteral("поз. 5)"),       QStringLiteral("Реле"),
                             QStringLiteral("ГОСТ"),          QStringLiteral("ТУ 16-525.564-84"),
                             QStringLiteral("фирма \"Бош\""), QString()};
    const QStringList headings{QString(),
                               QStringLiteral("Болты"),
                               QStringLiteral("Болты ГОСТ 7798-70"),
                               QStringLiteral("Болты откидные"),
                               QStringLiteral("Шайбы ГОСТ 11371-78"),
                               QStringLiteral("Реле")};
    RepeatablePick next(4242u);
    // Pairs may occur more than once in this list, and these repeats are wanted: first below keeps
    // one reading for each distinct pair.
    QVector<std::pair<QString, QString>> asked;
    for (int t = 0; t < 1500; ++t) {
        QStringList words;
        for (quint32 w = 0, count = 1 + next(5); w < count; ++w)
            words << pieces.at(int(next(quint32(pieces.size()))));
        asked.push_back({words.join(u' '), headings.at(int(next(quint32(headings.size()))))});
    }
    // Each name under each heading is read afresh once, the first time it is asked; then all
    // are asked again, many several times, in another order.
    clsDesiDocDB& db = f.db();
    QHash<std::pair<QString, QString>, DocumReading> first;
    for (const auto& key : asked)
        if (!first.contains(key)) first.insert(key, ReadDocum(db, key.first, key.second));
    // Makes sure that the generator gave enough different pairs for the comparisons to mean
    // something.
    ASSERT_GT(first.size(), 500);
    // A name without a heading read once, without keeping the answer, reads the same.
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        // DocumFromNaimOnce and DocumWordOfNaim take no heading, so they can be compared only with
        // readings made without one.
        if (!it.key().second.isEmpty()) continue;
        QString name = it.key().first;
        EXPECT_EQ(db.DocumFromNaimOnce(name), it->document) << Describe(it.key().first, {});
        EXPECT_EQ(name, it->name) << Describe(it.key().first, {});
        // The word alone is the same, the name left as it is for a name without one.
        QString left = it.key().first;
        EXPECT_EQ(db.DocumWordOfNaim(left), it->document) << Describe(it.key().first, {});
        // When a document was found, the text DocumWordOfNaim leaves is not compared, as the two
        // calls need not agree on it.
        if (it->document.isEmpty()) EXPECT_EQ(left, it->name) << Describe(it.key().first, {});
    }
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = asked.size() - 1; i >= 0; --i) {
            const auto& [name, heading] = asked.at(i);
            EXPECT_EQ(ReadDocum(db, name, heading), first.value(asked.at(i)))
                << Describe(name, heading);
        }
    // The rules' reading the same way, the prefixes changing between the rounds.
    const QStringList fewer{QStringLiteral("ГОСТ"), QStringLiteral("DIN")};
    // One map for each set of prefixes, chosen by round % 2: index 0 is the full set, index 1 the
    // shorter one. Rounds 0 and 1 fill the maps, and rounds 2 and 3 compare with them after the
    // prefixes have changed back.
    QHash<std::pair<QString, QString>, DocumReading> byRules[2];
    for (int round = 0; round < 4; ++round) {
        const QStringList& standards = round % 2 ? fewer : kNameStandards;
        for (const auto& key : asked) {
            const DocumReading read = ReadDocumByRules(db, key.first, key.second, standards);
            if (!byRules[round % 2].contains(key))
                byRules[round % 2].insert(key, read);
            else
                EXPECT_EQ(read, byRules[round % 2].value(key)) << Describe(key.first, key.second);
        }
    }
    // The blank-workpiece text is given also when the answer is one found before.
    QString name = QStringLiteral("Шайба 12 (Заготовка для поз. 7)"), blankPart;
    for (int round = 0; round < 4; ++round) {
        name = QStringLiteral("Шайба 12 (Заготовка для поз. 7)");
        // Cleared in each round, so the text found in the round before cannot pass for this
        // round's answer.
        blankPart.clear();
        // Rounds 0 and 1 ask DocumFromNaim and rounds 2 and 3 ask DocumByNaim, so each of them
        // meets the name a second time.
        if (round < 2)
            db.DocumFromNaim(name, QString(), blankPart);
        else
            db.DocumByNaim(name, kNameStandards, QString(), blankPart);
        EXPECT_EQ(name, QStringLiteral("Шайба 12"));
        EXPECT_EQ(blankPart, QStringLiteral(" (Заготовка для поз. 7)"));
    }
}

TEST_F(ItemNames, AnswersAskedAgainFollowTheListsReadAnew)
{
    clsDesiDocDB& db = f.db();
    const QString nut = QStringLiteral("Гайка корончатая М12 ОСТ 1-2");
    QString sect = QStringLiteral("не менялся");
    // These first answers are the ones that could be remembered: no entry fits, so the first word
    // is returned, and the document is not listed yet.
    EXPECT_EQ(db.NameFromNaim(nut, sect), QStringLiteral("Гайка"));
    EXPECT_EQ(sect, QStringLiteral("не менялся"));
    EXPECT_EQ(ReadDocum(db, nut, QString()).document, QString());

    // A kind and a document added and read again are found for the names asked before.
    f.exec(QStringLiteral(
        "INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Гайка корончатая', 'Гайки', 'Крепеж')"));
    // The row came in by plain SQL past the object, so the names are read again explicitly. Now
    // the two-word run is known and replaces the first-word answer.
    db.ExtractFromNAIMS();
    EXPECT_EQ(db.NameFromNaim(nut, sect), QStringLiteral("Гайка корончатая"));
    EXPECT_EQ(sect, QStringLiteral("Крепеж"));
    // The document goes in through the object itself, and the next reading must find it without an
    // explicit reload.
    ASSERT_EQ(db.DocumToDB(QStringLiteral("ОСТ 1-2"), QString()), 1);
    const DocumReading read = ReadDocum(db, nut, QString());
    EXPECT_EQ(read.document, QStringLiteral("ОСТ 1-2"));
    EXPECT_EQ(read.name, QStringLiteral("Гайка корончатая М12"));
}

TEST_F(ItemNames, DocumByNaimRules)
{
    clsDesiDocDB& db = f.db();
    // The cases go through the forms a document can take: a number before ТУ, ТУ before a number,
    // a firm by word, by abbreviation or in quotes, and a designation ending in ТУ. Under a
    // heading the document may come from the heading, whose remaining words are put before the
    // name in the singular, as in "Датчик ДД-10".
    const struct {
        const char *name, *heading, *document, *rest;
    } cases[] = {
        {"Реле РЭС-22 РФ4.500.129 ТУ", "", "РФ4.500.129 ТУ", "Реле РЭС-22"},
        {"Проволока ТУ 14-4-1234-87", "", "ТУ 14-4-1234-87", "Проволока"},
        {"Датчик ДД-10 фирма Альфа", "", "фирма Альфа", "Датчик ДД-10"},
        {"Датчик ДД-10 Ф.Альфа", "", "Ф.Альфа", "Датчик ДД-10"},
        {"Датчик ДД-10 \"Альфа\"", "", "\"Альфа\"", "Датчик ДД-10"},
        {"Болт М12х60 ГОСТ 7798-70", "", "ГОСТ 7798-70", "Болт М12х60"},
        {"Кабель КМ-4АТУ", "", "КМ-4АТУ", "Кабель"},
        {"Гайка М12", "", "", "Гайка М12"},
        {"М12х60", "Болты ГОСТ 7798-70", "ГОСТ 7798-70", "Болт М12х60"},
        {"ДД-10", "Датчики фирма Альфа", "фирма Альфа", "Датчик ДД-10"},
        {"М8", "Болты", "", "Болт М8"},
    };
    for (const auto& c : cases) {
        QString name = QString::fromUtf8(c.name), zagot;
        EXPECT_EQ(db.DocumByNaim(name, kNameStandards, QString::fromUtf8(c.heading), zagot),
                  QString::fromUtf8(c.document))
            << c.name;
        EXPECT_EQ(name, QString::fromUtf8(c.rest)) << c.name;
    }
    // Checked before the failing case below, which adds the one message expected there.
    EXPECT_TRUE(f.responder.messages().empty());

    QString name = QStringLiteral("Шайба 12 (Заготовка для поз. 5)"), zagot;
    EXPECT_EQ(db.DocumByNaim(name, kNameStandards, QString(), zagot), QString());
    EXPECT_EQ(zagot, QStringLiteral(" (Заготовка для поз. 5)"));

    // A name that fits a rule but lacks the place it cuts at ends in the failure report.
    name = QStringLiteral("Реле ТУ");
    // After the failure the result is empty and the name is whole again, so a caller goes on with
    // the text it had.
    EXPECT_EQ(db.DocumByNaim(name, kNameStandards, QString(), zagot), QString());
    EXPECT_EQ(name, QStringLiteral("Реле ТУ"));
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("DocumByNaim: ")));
}

TEST_F(ItemNames, SortKeyAndTheHelperObjectReachesTheParser)
{
    clsDesiDocDB& db = f.db();
    // The key is the prefix of the standard followed by the base name. A document that has none of
    // the given prefixes adds nothing, so the second name gives its base name alone.
    EXPECT_EQ(db.AbbrStanPlusName(QStringLiteral("Болт М12х60 ГОСТ 7798-70"), kNameStandards),
              QStringLiteral("ГОСТБолт"));
    EXPECT_EQ(db.AbbrStanPlusName(QStringLiteral("Реле РЭС-22 РФ4.500.129 ТУ"), kNameStandards),
              QStringLiteral("Реле"));
    // The helper object calls the parser through its interface, without owning the database object.
    clsFunc helper;
    // The fixture owns the database object, so the shared pointer gets a deleter that does
    // nothing; the default one would delete an object that is not its own. The helper ends with
    // the test body, before the fixture does.
    helper.DesiDocDB(std::shared_ptr<velto::ItemNameParser>(&db, [](velto::ItemNameParser*) {}));
    QString name = QStringLiteral("Болт М12х60 ГОСТ 7798-70");
    EXPECT_EQ(helper.DesiDocDB()->DocumFromNaim(name), QStringLiteral("ГОСТ 7798-70"));
    EXPECT_EQ(name, QStringLiteral("Болт М12х60"));
}

TEST_F(ItemNames, NamesCacheReloadIsSeen)
{
    clsDesiDocDB& db = f.db();
    // Asked once before the insert, so that there is an answer from the older list which the
    // reload has to replace.
    EXPECT_EQ(db.OneToMany(QStringLiteral("Гайка")), QStringLiteral("Гайка"));
    f.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS) VALUES ('Гайка', 'Гайки')"));
    db.ExtractFromNAIMS();
    EXPECT_EQ(db.OneToMany(QStringLiteral("Гайка")), QStringLiteral("Гайки"));
}

} // namespace
