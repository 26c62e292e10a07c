// Point numbers referred to by the texts of a drawing: one text, merged lists and the walk
// over the sheets of the active drawing.

#include "CadWorld.h"

#include "cad/TechReqRefs.h"
#include "platform/widgets/StatusPanel.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

std::vector<int> refsOf(const QString& text)
{
    return velto::TT_ReferencesInText(text, velto::TT_ReferenceMarkers()).numbers();
}

std::shared_ptr<cadm::TextBox> boxShowing(const QString& text, const QString& formatted = {})
{
    auto b = std::make_shared<cadm::TextBox>();
    b->text = text;
    b->formattedText = formatted.isEmpty() ? text : formatted;
    return b;
}

std::shared_ptr<cadm::Sketch> sketchShowing(const QStringList& texts)
{
    auto s = std::make_shared<cadm::Sketch>();
    for (const QString& t : texts)
        s->textBoxes.push_back(boxShowing(t));
    return s;
}

// The rules of the search read plainly, split by split over copied texts, as the search is
// checked against: the marker splits the text, the number of a piece is its first run of digits
// (leading zeros counted as the text before), the list text splits at commas.
struct PlainNumber {
    QString before, digits, after;
};

bool plainIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

PlainNumber plainNumber(const QString& s)
{
    PlainNumber r;
    qsizetype zeros = 0;
    while (zeros < s.size() && s[zeros] == QLatin1Char('0'))
        ++zeros;
    r.before = s.left(zeros);
    const QString t = s.mid(zeros);
    qsizetype i = 0;
    while (i < t.size() && !plainIsDigit(t[i]))
        ++i;
    if (i == t.size()) return r;
    qsizetype e = i;
    while (e < t.size() && plainIsDigit(t[e]))
        ++e;
    if (i > 0) r.before = t.left(i);
    r.digits = t.mid(i, e - i);
    r.after = t.mid(e);
    return r;
}

bool plainBlanks(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

int plainValue(const QString& digits)
{
    return digits.size() > 5 || digits.toInt() > velto::kTTReferenceMaxNumber
               ? velto::kTTReferenceMaxNumber + 1
               : digits.toInt();
}

struct PlainList {
    std::vector<int> numbers;
    std::set<int> held;
    bool add(int n)
    {
        if (n <= 0 || n > velto::kTTReferenceMaxNumber || held.count(n) ||
            int(numbers.size()) >= velto::kTTReferencesCapacity)
            return false;
        held.insert(n);
        numbers.push_back(n);
        return true;
    }
};

std::vector<int> plainReferences(const QString& text)
{
    PlainList R;
    for (const QString marker : {QStringLiteral("п."), QStringLiteral("пп.")}) {
        const bool several = marker.size() == 3;
        const QStringList pieces = text.split(marker);
        if (pieces.size() == 1) break;
        for (qsizetype k = 1; k < pieces.size(); ++k) {
            const QString& prev = pieces[k - 1];
            if (!prev.isEmpty() && !prev.endsWith(QLatin1Char(' ')) &&
                !prev.endsWith(QLatin1String("\r\n")))
                continue;
            const PlainNumber number = plainNumber(pieces[k]);
            if (number.digits.isEmpty() || !plainBlanks(number.before)) break;
            PlainList L;
            const QStringList elements = (number.digits + number.after).split(QLatin1Char(','));
            for (qsizetype i = 0; i < elements.size(); ++i) {
                const PlainNumber e = plainNumber(elements[i]);
                if (e.digits.isEmpty()) continue;
                if (!plainBlanks(e.before)) break;
                const int n = plainValue(e.digits);
                int rangeEnd = -1;
                bool rangeAlone = false;
                const QString& a = e.after;
                QString from;
                if (a.size() > 3 && a.startsWith(QLatin1String("...")) && plainIsDigit(a[3]))
                    from = a.mid(3);
                else if (a.size() > 1 && QStringLiteral("-–—").contains(a[0]) && plainIsDigit(a[1]))
                    from = a.mid(1);
                if (!from.isEmpty()) {
                    const PlainNumber end = plainNumber(from);
                    if (!end.digits.isEmpty()) {
                        rangeEnd = plainValue(end.digits);
                        rangeAlone = plainBlanks(end.after);
                    }
                }
                L.add(n);
                if (i == 0 && elements[i].trimmed() != number.digits && !(several && rangeAlone))
                    break;
                if (n > velto::kTTReferenceMaxNumber || rangeEnd < 0 || rangeEnd == n) continue;
                const int last = std::min(rangeEnd, velto::kTTReferenceMaxNumber);
                const int step = last > n ? 1 : -1;
                for (int m = n + step; int(L.numbers.size()) < velto::kTTReferencesCapacity;
                     m += step) {
                    if (L.held.count(m)) break;
                    L.add(m);
                    if (m == last) break;
                }
            }
            for (int n : L.numbers)
                R.add(n);
        }
    }
    return R.numbers;
}

} // namespace

TEST(TechReqRefs, NumbersOfOneText)
{
    struct Case {
        const char* text;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"п. 3", {3}},
        {"пп. 4, 6, 9", {4, 6, 9}},
        {"пп. 1, 3-5", {1, 3, 4, 5}},
        {"пп. 2, 4...6", {2, 4, 5, 6}},
        {"пп. 1, 3–5, 8—9", {1, 3, 4, 5, 8, 9}},
        // A number followed by anything but a comma stands alone after "п.".
        {"п. 3-5", {3}},
        {"п. 3 и 5", {3}},
        {"пп. 3 и 5, 7", {3}},
        // After "пп." a first number may open a range, downward too.
        {"пп. 7-5", {7, 6, 5}},
        {"пп. 2, 6-3", {2, 6, 5, 4, 3}},
        // A range stops at a number the list holds already.
        {"пп. 4, 6-3, 9", {4, 6, 5, 9}},
        // The marker counts at the start, after a blank or at the start of a line only.
        {"см.п. 3", {}},
        {"Вал.п.3", {}},
        {"п.3", {3}},
        {"Покрытие\r\nп.3 и п. 4", {3, 4}},
        {"согласно п. 2, а также п. 2", {2}},
        // Text before the number ends the "п." search; "пп." is still looked for.
        {"п. А3, п. 5, пп. 8", {8}},
        {"п. , п. 5", {}},
        {"пп. 1, а 2, 3", {1}},
        {"пп. 1, , 2", {1, 2}},
        // Zero and numbers above the largest point number are no references.
        {"п. 0", {}},
        {"пп. 40000, 5", {5}},
        {"пп. 12345678901234567890, 6", {6}},
        {"Без ссылок", {}},
        {"", {}},
        // A marker is found wherever it stands, also inside a run of its letters, at the end
        // of a text or cut short by it.
        {"ппп. 4", {}},
        {"по п. 2 и пп. 3, 4", {2, 3, 4}},
        {"см. пп. 5", {5}},
        {"п.", {}},
        {"Текст п", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refsOf(QString::fromUtf8(c.text)), c.numbers) << c.text;
}

// The search reads a text in blocks of characters and in runs between its marks: a marker, a
// number, a comma or a range at every place of a block, in texts short and long, gives what it
// gives at the start.
TEST(TechReqRefs, NumbersWhereverTheyStandInTheText)
{
    struct Case {
        const char* text; // "%" stands for a run of `pad` characters
        char16_t pad;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"%п. 7", u' ', {7}},
        {"%жп. 7", u'ж', {}},
        {"п.%7", u' ', {7}},
        {"п.%ж7", u' ', {}},
        {"пп. 1,%2", u' ', {1, 2}},
        {"пп. 1,%2-4", u' ', {1, 2, 3, 4}},
        {"пп. 1%, 2", u' ', {1, 2}},
        {"п. 1%\t, 2", u' ', {1, 2}},
        {"пп. 1, 2%ж, 3", u' ', {1, 2, 3}},
        {"пп. 1, ж%3", u'ж', {1}},
        {"пп. 1, %, 3", u'ж', {1, 3}},
        {"пп. 5-%7", u'0', {5, 6, 7}},
        {"пп. 5-0%ж7", u'ж', {5, 6, 7}},
        {"п. 3%пп. 4", u'ж', {3}},
        {"п. 3% пп. 4", u'ж', {3, 4}},
        {"Покрытие%\r\nп.3", u'ж', {3}},
        {"пп. 0%5", u'0', {}},
        {"% п. 5", u'.', {5}},
        {"%.%", u'.', {}},
        {"%п%", u'п', {}},
    };
    for (const Case& c : cases) {
        for (int pad = 1; pad <= 20; ++pad) {
            const QString text =
                QString::fromUtf8(c.text).replace(QLatin1Char('%'), QString(pad, QChar(c.pad)));
            EXPECT_EQ(refsOf(text), c.numbers) << qPrintable(text);
            EXPECT_EQ(refsOf(text), plainReferences(text)) << qPrintable(text);
        }
    }

    // One long text: every reference of it across many blocks.
    QString many;
    std::vector<int> all;
    for (int n = 1; n <= 40; ++n) {
        many += QStringLiteral("п. %1 ").arg(n);
        all.push_back(n);
    }
    EXPECT_EQ(refsOf(many), all);
}

// Texts made of the pieces the rules look at, at random, give what the rules read plainly give.
TEST(TechReqRefs, RandomTextsGiveWhatTheRulesGive)
{
    // Markers, blanks, digits and commas come often, the other marks now and then.
    const QStringList pieces{
        QStringLiteral(" п. "),   QStringLiteral(" пп. "), QStringLiteral("п."),
        QStringLiteral("пп."),    QStringLiteral("п"),     QStringLiteral("."),
        QStringLiteral(" "),      QStringLiteral(" "),     QStringLiteral("   "),
        QStringLiteral(","),      QStringLiteral(", "),    QStringLiteral("-"),
        QStringLiteral("–"),      QStringLiteral("—"),     QStringLiteral("..."),
        QStringLiteral("0"),      QStringLiteral("1"),     QStringLiteral("3"),
        QStringLiteral("7"),      QStringLiteral("42"),    QStringLiteral("999"),
        QStringLiteral("\r\n"),   QStringLiteral("\n"),    QStringLiteral("\t"),
        QStringLiteral("\u00A0"), QStringLiteral("а"),     QStringLiteral("Сталь"),
        QStringLiteral("(")};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 40), piece(0, int(pieces.size()) - 1);
    int referring = 0;
    for (int t = 0; t < 20000; ++t) {
        QString text;
        for (int k = length(random); k > 0; --k)
            text += pieces[piece(random)];
        const std::vector<int> numbers = refsOf(text);
        ASSERT_EQ(numbers, plainReferences(text)) << qPrintable(text);
        referring += numbers.empty() ? 0 : 1;
    }
    // The texts are no empty cases: many of them refer.
    EXPECT_GT(referring, 2000);
}

TEST(TechReqRefs, LongRangesStopAtTheCapacityAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    const std::vector<int> numbers = refsOf(QStringLiteral("пп. 1, 2-99999999"));
    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_EQ(int(numbers.size()), velto::kTTReferencesCapacity);
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), velto::kTTReferencesCapacity);

    // An upward range ends at the largest point number.
    const std::vector<int> top = refsOf(QStringLiteral("пп. 32760, 32765-40000"));
    EXPECT_EQ(top, (std::vector<int>{32760, 32765, 32766, 32767}));
}

TEST(TechReqRefs, MergeAddsTheMissingNumbersInTheirOrderUntilTheListIsFull)
{
    velto::TTReferenceList list;
    for (int n : {5, 2})
        list.append(n);
    velto::TTReferenceList more;
    for (int n : {2, 9, 5, 1})
        more.append(n);
    velto::TT_ReferencesMerge(list, more);
    EXPECT_EQ(list.numbers(), (std::vector<int>{5, 2, 9, 1}));
    EXPECT_EQ(list.ascending(), (std::vector<int>{1, 2, 5, 9}));
    EXPECT_FALSE(list.append(9));
    EXPECT_FALSE(list.append(0));
    EXPECT_FALSE(list.append(velto::kTTReferenceMaxNumber + 1));

    velto::TTReferenceList full;
    for (int n = 1; n <= velto::kTTReferencesCapacity; ++n)
        full.append(n * 2);
    ASSERT_TRUE(full.full());
    const std::vector<int> ascending = full.ascending();
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    EXPECT_EQ(int(ascending.size()), velto::kTTReferencesCapacity);
    EXPECT_EQ(ascending.back(), 2 * velto::kTTReferencesCapacity);
    velto::TT_ReferencesMerge(full, more);
    EXPECT_EQ(full.size(), velto::kTTReferencesCapacity);
    EXPECT_FALSE(full.contains(1));
    EXPECT_FALSE(full.contains(9));
}

TEST(TechReqRefs, EveryTextSourceOfEverySheetIsSearched)
{
    // Sheet 1: a symbol whose prompted box shows «п. 4» and whose plain box reads «см. п. 7»,
    // a note, the requirements sketch; sheet 2: a note repeating «п. 4» and a view sketch.
    auto d = CadWorld::drawing(2);
    auto def = std::make_shared<cadm::SketchDefinition>();
    def->name = QStringLiteral("Выноска");
    def->sketch.textBoxes = {
        boxShowing(QStringLiteral("Текст"), QStringLiteral("<Prompt>Текст</Prompt>")),
        boxShowing(QStringLiteral("см. п. 7"))};
    d->sketchedSymbolDefinitions.push_back(def);
    auto symbol = std::make_shared<cadm::SketchedSymbol>();
    symbol->definitionName = def->name;
    symbol->promptStrings = QStringList{QStringLiteral("Выполнить по п. 4")};
    d->sheets[0]->sketchedSymbols.push_back(symbol);
    auto note = std::make_shared<cadm::DrawingNote>();
    note->text = QStringLiteral("Острые кромки притупить, пп. 12, 10");
    d->sheets[0]->drawingNotes.push_back(note);
    d->sheets[0]->sketches.push_back(
        sketchShowing({QStringLiteral("   1. Сталь 45.\r\n   2. Размеры по п. 3")}));
    auto again = std::make_shared<cadm::DrawingNote>();
    again->text = QStringLiteral("п. 4");
    d->sheets[1]->drawingNotes.push_back(again);
    CadWorld::addView(*d, 1, QStringLiteral("А"), QString());
    d->sheets[1]->drawingViews[0]->sketches.push_back(sketchShowing({QStringLiteral("пп. 1...2")}));

    CadWorld w;
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    wid::StatusPanel panel;
    EXPECT_EQ(v.TT_FindReferences(&panel), (QVector<std::int16_t>{1, 2, 3, 4, 7, 10, 12}));
    EXPECT_EQ(panel.text(), QString());
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(TechReqRefs, NoReferenceOrNoDrawingGivesASingleZero)
{
    CadWorld plain;
    auto d = CadWorld::drawing(1);
    d->sheets[0]->sketches.push_back(sketchShowing({QStringLiteral("Сталь 45")}));
    plain.start({plain.save(*d, QStringLiteral("Чертеж.idw"))});
    EXPECT_EQ(plain.velto().TT_FindReferences(), (QVector<std::int16_t>{0}));

    CadWorld part;
    part.start({part.save(*CadWorld::part(1), QStringLiteral("Деталь.ipt"))});
    wid::StatusPanel panel;
    EXPECT_EQ(part.velto().TT_FindReferences(&panel), (QVector<std::int16_t>{0}));
    EXPECT_EQ(panel.text(), QStringLiteral("Чертеж недоступен"));
}
