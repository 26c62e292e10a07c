#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "core/ItemNameParser.h"
#include "core/QuickSort.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/clsFunc.h"
#include "platform/runtime/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace velto;

namespace {

const QStringList kStd{QStringLiteral("ГОСТ"), QStringLiteral("ОСТ"), QStringLiteral("ISO")};

std::shared_ptr<clsOccu> occu(const QString& line, const QString& sect = QStringLiteral("4"))
{
    auto o = std::make_shared<clsOccu>();
    o->LineNew = line;
    o->Sect(sect);
    return o;
}

// Record 0 plus the given records.
OccuRecords array(const std::vector<std::shared_ptr<clsOccu>>& items)
{
    OccuRecords r{occu(QStringLiteral("record 0"), QStringLiteral("0"))};
    r.insert(r.end(), items.begin(), items.end());
    return r;
}

QStringList lines(const OccuRecords& r)
{
    QStringList out;
    for (std::size_t i = 1; i < r.size(); ++i)
        out << r[i]->LineNew;
    return out;
}

QStringList sects(const OccuRecords& r)
{
    QStringList out;
    for (std::size_t i = 1; i < r.size(); ++i)
        out << r[i]->Sect();
    return out;
}

TEST(SortOccuBySection, StableInSpecificationOrder)
{
    OccuRecords r =
        array({occu("a", "2"), occu("b", "9"), occu("c", "3"), occu("d", "2"), occu("e", "1")});
    const auto zero = r[0];
    SortOccuBySection(r);
    EXPECT_EQ(sects(r), (QStringList{"1", "2", "2", "3", "9"}));
    EXPECT_EQ(lines(r), (QStringList{"e", "a", "d", "c", "b"}));
    EXPECT_EQ(r[0], zero);

    std::vector<std::pair<int, int>> ranges{{7, 7}};
    SortOccuBySection(r, &ranges);
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {4, 4}, {5, 5}}));
}

TEST(SortOccuBySection, UnknownSectionReportedOnceAndKeptAfterNine)
{
    testing_support::ScriptedResponder responder;
    OccuRecords r = array({occu("Документ", "0"), occu("b", "9"), occu("c", "1")});
    SortOccuBySection(r);
    EXPECT_EQ(lines(r), (QStringList{"c", "b", "Документ"}));
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.last().text, QStringLiteral("He определен раздел для Документ"));
    EXPECT_EQ(responder.last().icon, wid::Icon::Exclamation);
}

TEST(OccuSorts, OnlyRecordZeroChangesNothing)
{
    OccuRecords r = array({});
    OccuGroupByName(r);
    SortOccuBySection(r);
    SortOccuByQualifier(r);
    SortOccuByRefDes(r);
    EXPECT_FALSE(SortingByOccuNumber(r));
    EXPECT_EQ(r.size(), 1u);
}

TEST(OccuNamePart, SameAsSplittingTheLineEachTime)
{
    // Each line split afresh, as the name part was first made, against the parts remembered
    // from one asking to the next: asked in order, again in reverse, and after so many other
    // names that the remembered ones are let go.
    const QStringList lines = {
        QString(),
        QStringLiteral("Болт М12х50 ГОСТ 7798-70"),
        QStringLiteral("СБ Корпус [корпус.iam]"),
        QStringLiteral("ДЕ Вал:2"),
        QStringLiteral("——Шайба 12 ГОСТ 11371-78 {исп. 2}"),
        QStringLiteral("Пластина (Заготовка для АБВГ.745.001)  :  3"),
        QStringLiteral("Лист  Б-ПН-2,0\r\nГОСТ 19903-74"),
        QStringLiteral("Труба  -  20х2 [ ]"),
        QStringLiteral("   "),
        QStringLiteral("СБ "),
    };
    const auto splitAfresh = [](const QString& line) {
        QString brace, bracket, blank, colon;
        return SplitNaim(line, brace, bracket, blank, colon);
    };
    for (int round = 0; round < 2; ++round)
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QString& line = lines[round == 0 ? k : lines.size() - 1 - k];
            EXPECT_EQ(OccuNamePart(*occu(line)), splitAfresh(line)) << line.toStdString();
        }
    for (int i = 0; i < 17000; ++i) {
        const QString line = QStringLiteral("Винт М%1 [в%1.ipt]").arg(i);
        ASSERT_EQ(OccuNamePart(*occu(line)), splitAfresh(line)) << i;
    }
    for (const QString& line : lines)
        EXPECT_EQ(OccuNamePart(*occu(line)), splitAfresh(line)) << line.toStdString();
}

// A line asked for after one of the same name (another instance tail) takes that one's part;
// a line that differs before its tail, or whose tail is all there is, is split for itself, also
// when a record's line changes between two askings.
TEST(OccuNamePart, LinesOfOneNameInARowAndChangedLines)
{
    const auto splitAfresh = [](const QString& line) {
        QString brace, bracket, blank, colon;
        return SplitNaim(line, brace, bracket, blank, colon);
    };
    const QStringList lines{
        QStringLiteral("Болт М6 ГОСТ 7798-70:1"),
        QStringLiteral("Болт М6 ГОСТ 7798-70:2"),
        QStringLiteral("Болт М8 ГОСТ 7798-70:1"),
        QStringLiteral("Болт М6 ГОСТ 7798-70:3"),
        QStringLiteral("—:1"),
        QStringLiteral("—:2"),
        QStringLiteral("СБ :1"),
        QStringLiteral("СБ :2"),
        QStringLiteral(":1"),
        QStringLiteral(":2"),
        QStringLiteral("Болт М6 ГОСТ 7798-70:3:1"),
        QStringLiteral("Болт М6 ГОСТ 7798-70:3:2"),
    };
    for (const QString& line : lines)
        EXPECT_EQ(OccuNamePart(*occu(line)), splitAfresh(line)) << line.toStdString();
    const auto o = occu(QStringLiteral("Шайба 6 ГОСТ 11371-78:1"));
    EXPECT_EQ(OccuNamePart(*o), QStringLiteral("Шайба 6 ГОСТ 11371-78"));
    o->LineNew = QStringLiteral("Шайба 8 ГОСТ 11371-78:1");
    EXPECT_EQ(OccuNamePart(*o), QStringLiteral("Шайба 8 ГОСТ 11371-78"));
    o->LineNew.replace(6, 1, QStringLiteral("5"));
    EXPECT_EQ(OccuNamePart(*o), QStringLiteral("Шайба 5 ГОСТ 11371-78"));
}

TEST(OccuGroupByName, GroupsInFirstOccurrenceOrder)
{
    OccuRecords r = array({occu("A"), occu("B"), occu("A 2"), occu("C"), occu("B")});
    r[3]->LineNew = QStringLiteral("A");
    r[3]->VarNumb = QStringLiteral("second");
    OccuGroupByName(r);
    EXPECT_EQ(lines(r), (QStringList{"A", "A", "B", "B", "C"}));
    EXPECT_EQ(r[2]->VarNumb, QStringLiteral("second"));

    OccuRecords e = array({occu("B"), occu(""), occu("B [1]"), occu("")});
    OccuGroupByName(e);
    EXPECT_EQ(lines(e), (QStringList{"", "", "B", "B [1]"})) << "empty names first; name part only";
}

TEST(SortOccuByStan, OrdersByStandardNumber)
{
    OccuRecords r = array({occu("Гайка М8 ГОСТ 15524-70"), occu("Болт М12 ГОСТ 7798-70"),
                           occu("Винт ISO 4762-M6"), occu("Шайба 8 ГОСТ 11371-78")});
    SortOccuByStan(clsFunc(), kStd, r, 1, 4);
    // Keys compare ordinally: the Latin "ISO" before the Cyrillic "ГОСТ".
    EXPECT_EQ(lines(r), (QStringList{"Винт ISO 4762-M6", "Болт М12 ГОСТ 7798-70",
                                     "Шайба 8 ГОСТ 11371-78", "Гайка М8 ГОСТ 15524-70"}));
    const OccuRecords before = r;
    SortOccuByStan(clsFunc(), kStd, r, 2, 2);
    SortOccuByStan(clsFunc(), kStd, r, 3, 1);
    EXPECT_EQ(r, before);
    SortOccuByStan(clsFunc(), kStd, r, 0, 4);
    EXPECT_EQ(r[0], before[0]) << "record 0 never moves";
}

TEST(SortOccuByNaim, NamePartsAndCounter)
{
    OccuRecords r = array({occu("Втулка"), occu("Болт"), occu("—Шайба"), occu("Ось")});
    int calls = 0;
    SortOccuByNaim(r, 1, 4, calls);
    EXPECT_EQ(lines(r), (QStringList{"Болт", "Втулка", "Ось", "—Шайба"}));
    EXPECT_GE(calls, 1);
}

TEST(SortOccuByNaimBeforeStan, NumbersByValue)
{
    OccuRecords r = array({occu("Болт М10 ГОСТ 7798-70"), occu("Болт М8 ГОСТ 7798-70")});
    SortOccuByNaimBeforeStan(clsFunc(), kStd, r, 1, 2);
    EXPECT_EQ(lines(r), (QStringList{"Болт М8 ГОСТ 7798-70", "Болт М10 ГОСТ 7798-70"}));
}

class FakeParser : public ItemNameParser {
public:
    QString DocumFromNaim(QString& sNaim) override
    {
        const int at = sNaim.indexOf(QStringLiteral(" ТУ"));
        if (at < 0) return QString();
        const QString doc = sNaim.mid(at + 1);
        sNaim = sNaim.left(at);
        return doc;
    }
    QString AbbrStanPlusName(const QString& sNaim, const QStringList&) override
    {
        return sNaim.section(' ', -1) + sNaim.section(' ', 0, 0);
    }
};

TEST(OccuSorts, DatabaseKeysThroughTheHelperObject)
{
    OccuRecords r = array({occu("Реле 2 ТУ Б"), occu("Реле 1 ТУ А")});
    clsFunc func;
    EXPECT_THROW(SortOccuByDocum(func, r, 1, 2), rt::Error) << "no database object";
    EXPECT_THROW(SortOccuByNaimBeforeDocum(func, r, 1, 2), rt::Error) << "no database object";
    EXPECT_THROW(SortOccuByAbbrStan(func, kStd, r, 1, 2), rt::Error) << "no database object";
    EXPECT_EQ(lines(r), (QStringList{"Реле 2 ТУ Б", "Реле 1 ТУ А"})) << "a refused sort moves none";
    func.DesiDocDB(std::make_shared<FakeParser>());
    SortOccuByDocum(func, r, 1, 2);
    EXPECT_EQ(lines(r), (QStringList{"Реле 1 ТУ А", "Реле 2 ТУ Б"}));
    SortOccuByNaimBeforeDocum(func, r, 1, 2);
    EXPECT_EQ(lines(r), (QStringList{"Реле 1 ТУ А", "Реле 2 ТУ Б"}));
    SortOccuByAbbrStan(func, kStd, r, 1, 2);
    EXPECT_EQ(lines(r), (QStringList{"Реле 1 ТУ А", "Реле 2 ТУ Б"}));
}

TEST(SortOccuByQualifier, WithinRunsOfEqualNames)
{
    OccuRecords r = array({occu("Болт:3"), occu("Болт:1"), occu("Гайка:9"), occu("Гайка:2")});
    r[1]->LineNew = QStringLiteral("Болт :3");
    SortOccuByQualifier(r);
    // The name part drops the ":" note, so each pair is one run ordered by its qualifier.
    EXPECT_EQ(lines(r), (QStringList{"Болт:1", "Болт :3", "Гайка:2", "Гайка:9"}));
}

TEST(QualifierForSort, RightAlignedAfterColonThenExecution)
{
    struct Case {
        const char* line;
        const char* execution;
        QString key; // ten characters
    };
    const Case cases[] = {
        {"Болт:12", "", QString(8, ' ') + QStringLiteral("12")},
        {"Болт:12", "01", QStringLiteral("01") + QString(6, ' ') + QStringLiteral("12")},
        {"Болт:", "", QString(10, ' ')},
        {"Болт:ABCDEFGHIJKL", "", QStringLiteral("ABCDEFGHIJ")},
    };
    for (const Case& c : cases) {
        clsOccu o;
        o.LineNew = QString::fromUtf8(c.line);
        o.VarNumb = QString::fromUtf8(c.execution);
        EXPECT_EQ(o.QualifierForSort(), c.key) << c.line << " " << c.execution;
    }
}

// The qualifier as it was first written: the tail cut out and placed with replacements.
QString QualifierByReplacing(const clsOccu& o)
{
    constexpr int width = 10;
    QString key(width, QLatin1Char(' '));
    const int colon = int(o.LineNew.lastIndexOf(QLatin1Char(':')));
    if (colon >= 0 && colon < o.LineNew.size() - 1) {
        const QString after = o.LineNew.mid(colon + 1);
        if (after.size() >= width)
            key = after.left(width);
        else
            key.replace(width - after.size(), after.size(), after);
    }
    const int n = std::min<int>(int(o.VarNumb.size()), width);
    key.replace(0, n, o.VarNumb.left(n));
    return key;
}

TEST(QualifierForSort, MatchesTheReplacingOne)
{
    // Tails and executions of every length around the key's ten, colons first, last and twice.
    const QString tail = QStringLiteral("АБВГДЕЖЗИКЛМ");
    QStringList lines{QString(), QStringLiteral(":"), QStringLiteral("::"), QStringLiteral("Болт")};
    for (int len = 0; len <= tail.size(); ++len) {
        lines << QStringLiteral("Болт:") + tail.left(len) << QStringLiteral(":") + tail.left(len)
              << QStringLiteral("Болт:1:") + tail.left(len) << tail.left(len) + QStringLiteral(":");
    }
    QStringList executions{QString()};
    for (int len = 1; len <= 12; ++len)
        executions << QStringLiteral("0123456789AB").left(len);
    for (const QString& line : lines)
        for (const QString& execution : executions) {
            clsOccu o;
            o.LineNew = line;
            o.VarNumb = execution;
            EXPECT_EQ(o.QualifierForSort(), QualifierByReplacing(o))
                << line.toStdString() << " " << execution.toStdString();
        }
}

TEST(SortOccuByRefDes, LettersFirstThenWithout)
{
    auto withRef = [](const char* line, const char* ref, const char* sect = "4") {
        auto o = occu(QString::fromUtf8(line), QString::fromUtf8(sect));
        o->RefDes = QString::fromUtf8(ref);
        return o;
    };
    OccuRecords r =
        array({withRef("x", "", "3"), withRef("r", "R1"), withRef("c", "C2"), withRef("none", ""),
               withRef("da", "DA1"), withRef("r10", "R10"), withRef("p", "VD1", "5")});
    SortOccuByRefDes(r);
    EXPECT_EQ(lines(r), (QStringList{"x", "c", "da", "r", "r10", "none", "p"}));
}

TEST(SortingByOccuNumber, PlacesBySequenceNumber)
{
    OccuRecords r = array({occu("c"), occu("a"), occu("b")});
    r[1]->OccuNumber = 3;
    r[2]->OccuNumber = 1;
    r[3]->OccuNumber = 2;
    EXPECT_TRUE(SortingByOccuNumber(r));
    EXPECT_EQ(lines(r), (QStringList{"a", "b", "c"}));
}

TEST(SortingByOccuNumber, MissingRecordIsReported)
{
    testing_support::ScriptedResponder responder;
    OccuRecords r = array({occu("a"), nullptr});
    EXPECT_FALSE(SortingByOccuNumber(r));
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.last().text.startsWith(QStringLiteral("SortingByOccuNumber: ")));
}

TEST(OccuBlockMove, ExchangesAdjacentBlocks)
{
    OccuRecords r = array({occu("a"), occu("b"), occu("c"), occu("d"), occu("e")});
    EXPECT_EQ(OccuBlockMoveUp(r, 2, 1, 2), 4);
    EXPECT_EQ(lines(r), (QStringList{"c", "d", "a", "b", "e"}));
    EXPECT_EQ(OccuBlockMoveDown(r, 2, 3, 4), 1);
    EXPECT_EQ(lines(r), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_THROW(OccuBlockMoveUp(r, 3, 3, 4), rt::Error);
    EXPECT_THROW(OccuBlockMoveDown(r, 1, 1, 1), rt::Error) << "record 0 never moves";
}

TEST(ClsOccuSect, SiteProfileSendsNonLibraryItemsToNine)
{
    Settings settings;
    clsOccu o(settings);
    o.Sect(QStringLiteral("4"));
    o.FullFileName = QStringLiteral("/home/u/болт.ipt");
    EXPECT_EQ(o.Sect(), QStringLiteral("4"));
    clsOccu detached;
    detached.Sect(QStringLiteral("4"));
    detached.FullFileName = o.FullFileName;
    settings.SiteProfile = true; // read when the section is asked for, not when made
    EXPECT_EQ(detached.Sect(), QStringLiteral("4")) << "a record without settings has no profile";
    EXPECT_EQ(o.Sect(), QStringLiteral("9"));
    o.FullFileName = QStringLiteral("w:\\разработка\\_libr\\3d\\болт.ipt");
    EXPECT_EQ(o.Sect(), QStringLiteral("4"));
    o.Sect(QStringLiteral("3"));
    o.FullFileName = QStringLiteral("/home/u/деталь.ipt");
    EXPECT_EQ(o.Sect(), QStringLiteral("3"));
}

TEST(ClsOccuRefDesChar, LettersOfDesignator)
{
    clsOccu o;
    for (const auto& [ref, chars] : std::vector<std::pair<QString, QString>>{
             {"VD12", "VD"}, {"2VD12*", "VD"}, {"", ""}, {"R1", "R"}, {"X", "X"}}) {
        o.RefDes = ref;
        EXPECT_EQ(o.RefDesChar(), chars) << ref.toStdString();
    }
}

// ---- Reference: the sorts as first written, every scan of the quicksort one step at a time
// and every sequence number looked for along the whole rest of the array. ----

template <typename KeyOf, typename Exchange>
void refQuickSort(int lo, int hi, const KeyOf& keyOf, const Exchange& exchange, bool pivotAtLo,
                  int& passes)
{
    while (lo < hi) {
        ++passes;
        const QString pivot = keyOf(pivotAtLo ? lo : QuickSortMiddle(lo, hi));
        int i = lo, j = hi;
        while (i <= j) {
            while (i < hi && keyOf(i).compare(pivot) < 0)
                ++i;
            while (j > lo && keyOf(j).compare(pivot) > 0)
                --j;
            if (i <= j) {
                exchange(i, j);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i) {
            if (lo < j) refQuickSort(lo, j, keyOf, exchange, pivotAtLo, passes);
            lo = i;
        } else {
            if (i < hi) refQuickSort(i, hi, keyOf, exchange, pivotAtLo, passes);
            hi = j;
        }
    }
}

template <typename KeyOfRecord>
int refSortByKey(OccuRecords& records, int lo, int hi, const KeyOfRecord& keyOfRecord,
                 bool pivotAtLo)
{
    lo = std::max(lo, 1);
    int passes = 0;
    if (lo >= hi) return passes;
    std::vector<QString> keys(std::size_t(hi - lo + 1));
    for (int i = lo; i <= hi; ++i)
        keys[std::size_t(i - lo)] = keyOfRecord(*records[std::size_t(i)]);
    refQuickSort(
        lo, hi, [&](int i) { return keys[std::size_t(i - lo)]; },
        [&](int a, int b) {
            std::swap(records[std::size_t(a)], records[std::size_t(b)]);
            std::swap(keys[std::size_t(a - lo)], keys[std::size_t(b - lo)]);
        },
        pivotAtLo, passes);
    return passes;
}

void refSortingByOccuNumber(OccuRecords& records)
{
    const int n = int(records.size()) - 1;
    std::vector<int> numbers(std::size_t(n + 1), 0);
    for (int j = 1; j <= n; ++j)
        numbers[std::size_t(j)] = records[std::size_t(j)]->OccuNumber;
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= n; ++j)
            if (j != i && numbers[std::size_t(j)] == i) {
                std::swap(records[std::size_t(i)], records[std::size_t(j)]);
                std::swap(numbers[std::size_t(i)], numbers[std::size_t(j)]);
            }
}

// ---- Inputs: arrays of records in the orders the sorts meet ----

enum Order { Shuffled, InOrder, Reversed, AllSame, InOrderWithRepeats };
const char* const kOrderNames[] = {"shuffled", "in order", "reversed", "all the same",
                                   "in order with repeats"};

// Names whose standard keys, name parts and qualifiers collide and differ in awkward ways.
QStringList awkwardNames()
{
    return {QStringLiteral("Болт М12х60 ГОСТ 7798-70"),
            QStringLiteral("Болт М12х60 ГОСТ 7798-70:2"),
            QStringLiteral("Болт М8х60 ГОСТ 7798-70"),
            QStringLiteral("Болт M12 GOST 7798-70"),
            QStringLiteral("Болт М12 ГOCT 7798-70"),
            QStringLiteral("Гайка М8 ГОСТ 15524-70"),
            QStringLiteral("Гайка М8 ГОСТ 15524 - 70"),
            QStringLiteral("Шайба 8 ГОСТ 11371-78"),
            QStringLiteral("Шайба 8 ОСТ 11371-78"),
            QStringLiteral("Винт ISO 4762-M6"),
            QStringLiteral("Винт ISO 4762—M6"),
            QStringLiteral("Штифт ГОСТ 3128—70 - 2"),
            QStringLiteral("Кронштейн"),
            QStringLiteral(""),
            QStringLiteral("—Шайба"),
            QStringLiteral("СБ Корпус ГОСТ 1-2"),
            QStringLiteral("Лист Б-ПН-2 ГОСТ 19903-74 (Заготовка для поз. 3)"),
            QStringLiteral("Болт М12х60 ГОСТ 7798-70 [Болт М12]"),
            QStringLiteral("Болт М12х60 ГОСТ 7798-70 {Ст3}"),
            QStringLiteral("Провод МГШВ 0,35 ТУ 16-505.437-82"),
            QStringLiteral("0 ГОСТ 1"),
            QStringLiteral("007 ГОСТ 1"),
            QStringLiteral("ГОСТ ГОСТ ГОСТ 1")};
}

// n records: the awkward names in random order, or distinct standard numbers and names in
// order (each twice with repeats), reversed, or one name for all.
OccuRecords records(Order order, int n, unsigned seed)
{
    const QStringList awkward = awkwardNames();
    std::mt19937 rng(seed);
    std::vector<std::shared_ptr<clsOccu>> items;
    for (int i = 0; i < n; ++i) {
        const int k = order == InOrderWithRepeats ? i / 2 : i;
        QString line = QStringLiteral("Болт М8 %1 ГОСТ %2-70").arg(1000 + k).arg(1000 + k);
        if (order == Shuffled) line = awkward[int(rng() % awkward.size())];
        if (order == AllSame) line = QStringLiteral("Болт М8 ГОСТ 7798-70");
        auto o = occu(line + QStringLiteral(":%1").arg(rng() % 3));
        o->VarNumb = QString::number(rng() % 2);
        items.push_back(std::move(o));
    }
    if (order == Reversed) std::reverse(items.begin(), items.end());
    return array(items);
}

// Each sort over each order, at sizes that take the quicksort's plain path and those that
// take its replay, over the whole array and a range of it: the same records at the same
// places as the reference (records with equal keys included), and the same pass count.
TEST(OccuSorts, SameOrderAsTheReferenceOnEveryOrderOfInput)
{
    const clsFunc f;
    const auto stan = [&](const clsOccu& o) { return f.StanForSort(OccuNamePart(o), kStd); };
    const auto before = [&](const clsOccu& o) {
        return f.NaimBeforeStanForSort(OccuNamePart(o), kStd);
    };
    const auto name = [](const clsOccu& o) { return OccuNamePart(o); };
    const auto qualifier = [](const clsOccu& o) { return o.QualifierForSort(); };
    for (int order = Shuffled; order <= InOrderWithRepeats; ++order) {
        for (const int n : {2, 40, 2000}) {
            const OccuRecords input = records(Order(order), n, 11);
            for (const auto& [lo, hi] : {std::pair{0, n}, std::pair{n / 4, n - n / 4}}) {
                const std::string where = std::string(kOrderNames[order]) + ", " +
                                          std::to_string(n) + " records, " + std::to_string(lo) +
                                          ".." + std::to_string(hi);
                OccuRecords ours = input, ref = input;
                SortOccuByStan(f, kStd, ours, lo, hi);
                refSortByKey(ref, lo, hi, stan, true);
                EXPECT_EQ(ours, ref) << "by standard, " << where;

                ours = ref = input;
                SortOccuByNaimBeforeStan(f, kStd, ours, lo, hi);
                refSortByKey(ref, lo, hi, before, false);
                EXPECT_EQ(ours, ref) << "by name before the standard, " << where;

                ours = ref = input;
                int calls = 0;
                SortOccuByNaim(ours, lo, hi, calls);
                EXPECT_EQ(calls, refSortByKey(ref, lo, hi, name, false)) << where;
                EXPECT_EQ(ours, ref) << "by name, " << where;

                ours = ref = input;
                QuickSortOccuByQualifier(ours, lo, hi);
                refSortByKey(ref, lo, hi, qualifier, false);
                EXPECT_EQ(ours, ref) << "by qualifier, " << where;
            }
        }
    }
}

// Runs of records first..last with equal keys, as the specification sorts find them.
template <typename Key>
std::vector<std::pair<int, int>> refRuns(const OccuRecords& r, int first, int last, const Key& key)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = first; i <= last; ++i) {
        if (!runs.empty() && key(*r[std::size_t(i)]) == key(*r[std::size_t(runs.back().first)]))
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    return runs;
}

// The nested sort ends where sorting the range and then each run one after another ends:
// by name before the standard, each run of one such name by standard (pivot at the start),
// each run of one standard with its number by the whole name part.
TEST(SortOccuByNameLevels, SameOrderAsSortingTheRangeThenEachRun)
{
    const clsFunc f;
    const auto before = [&](const clsOccu& o) {
        return f.NaimBeforeStanForSort(OccuNamePart(o), kStd);
    };
    const auto stan = [&](const clsOccu& o) { return f.StanForSort(OccuNamePart(o), kStd); };
    const auto standard = [&](const clsOccu& o) {
        return f.StandardWithNumber(OccuNamePart(o), kStd);
    };
    const auto name = [](const clsOccu& o) { return OccuNamePart(o); };
    const auto keysOf = [&](const QString& n, QString* keys) {
        f.StandardKeys(n, kStd, &keys[1], &keys[0], &keys[2]);
        keys[3] = n;
    };
    const std::vector<OccuNameSortLevel> levels{{0, -1, false}, {1, 2, true}, {3, -1, false}};
    for (int order = Shuffled; order <= InOrderWithRepeats; ++order) {
        for (const int n : {1, 2, 40, 2000}) {
            const OccuRecords input = records(Order(order), n, 5);
            for (const auto& [lo, hi] : {std::pair{0, n}, std::pair{n / 4 + 1, n - n / 4}}) {
                const std::string where = std::string(kOrderNames[order]) + ", " +
                                          std::to_string(n) + " records, " + std::to_string(lo) +
                                          ".." + std::to_string(hi);
                OccuRecords ours = input, ref = input;
                const auto runs = SortOccuByNameLevels(ours, lo, hi, 4, keysOf, levels);
                const int first = std::max(lo, 1);
                refSortByKey(ref, first, hi, before, false);
                const auto refFirstRuns = refRuns(ref, first, hi, before);
                for (const auto& [a, b] : refFirstRuns) {
                    refSortByKey(ref, a, b, stan, true);
                    for (const auto& [c, d] : refRuns(ref, a, b, standard))
                        refSortByKey(ref, c, d, name, false);
                }
                EXPECT_EQ(ours, ref) << where;
                EXPECT_EQ(runs, refFirstRuns) << where;
            }
        }
    }
}

TEST(SortOccuByNameLevels, KeysThatFailMoveNoRecord)
{
    OccuRecords r = array({occu("Болт М8 ГОСТ 7798-70"), occu("Болт М6 ГОСТ 7798-70")});
    const OccuRecords input = r;
    int calls = 0;
    const auto failing = [&](const QString&, QString* keys) {
        if (++calls == 2) throw rt::Error(QStringLiteral("нет ключа"));
        keys[0] = QStringLiteral("k");
    };
    EXPECT_THROW(SortOccuByNameLevels(r, 1, 2, 1, failing, {{0, -1, false}}), rt::Error);
    EXPECT_EQ(r, input);
    EXPECT_THROW(SortOccuByNameLevels(r, 1, 2, 1, failing, {{1, -1, false}}), rt::Error)
        << "a level names a key that is not there";
    EXPECT_THROW(SortOccuByNameLevels(r, 1, 3, 1, failing, {{0, -1, false}}), rt::Error)
        << "a range past the array";
    EXPECT_EQ(r, input);
}

TEST(StandardKeys, TheSameKeysAsEachAlone)
{
    const clsFunc f;
    for (const QString& line : awkwardNames()) {
        const QString n = OccuNamePart(*occu(line));
        QString stanKey, beforeKey, standard;
        f.StandardKeys(n, kStd, &stanKey, &beforeKey, &standard);
        EXPECT_EQ(stanKey, f.StanForSort(n, kStd)) << line.toStdString();
        EXPECT_EQ(beforeKey, f.NaimBeforeStanForSort(n, kStd)) << line.toStdString();
        EXPECT_EQ(standard, f.StandardWithNumber(n, kStd)) << line.toStdString();
    }
}

// Sequence numbers as a permutation, in order, reversed, repeated, all one, and out of range;
// the records move exactly as the reference moves them.
TEST(SortingByOccuNumber, SameMovesAsTheReference)
{
    std::mt19937 rng(5);
    for (const int n : {1, 2, 7, 300, 3000}) {
        std::vector<std::vector<int>> numberings(6);
        for (int i = 0; i < n; ++i) {
            numberings[0].push_back(i + 1);
            numberings[1].push_back(n - i);
            numberings[2].push_back(int(rng() % std::uint32_t(std::max(n / 2, 1))) + 1);
            numberings[3].push_back(1);
            numberings[4].push_back(int(rng() % std::uint32_t(n + 6)) - 2); // 0, -1, -2, > n
            numberings[5].push_back(i + 1);
        }
        std::shuffle(numberings[5].begin(), numberings[5].end(), rng);
        for (std::size_t v = 0; v < numberings.size(); ++v) {
            std::vector<std::shared_ptr<clsOccu>> items;
            for (int i = 0; i < n; ++i) {
                items.push_back(occu(QString::number(i)));
                items.back()->OccuNumber = numberings[v][std::size_t(i)];
            }
            OccuRecords ours = array(items), ref = ours;
            EXPECT_TRUE(SortingByOccuNumber(ours));
            refSortingByOccuNumber(ref);
            EXPECT_EQ(ours, ref) << "numbering " << v << ", " << n << " records";
        }
    }
}

// Lines whose qualifiers differ in the awkward places: no colon, a colon at the end, several
// colons, more than ten characters after the last one, executions longer than the key, Latin
// and Cyrillic in both cases, numbers inside the names.
OccuRecords qualifierRecords(int n, unsigned seed)
{
    const QStringList names = {QStringLiteral("Болт М8"),
                               QStringLiteral("болт м8"),
                               QStringLiteral("Bolt M8"),
                               QStringLiteral("Винт 2М10х20"),
                               QStringLiteral(""),
                               QStringLiteral("Шайба 10 ГОСТ 1:2"),
                               QStringLiteral("Винт 12М10х20")};
    const QStringList notes = {QString(),
                               QStringLiteral(":"),
                               QStringLiteral(":1"),
                               QStringLiteral(":10"),
                               QStringLiteral(":2"),
                               QStringLiteral(":а:б"),
                               QStringLiteral(":Б"),
                               QStringLiteral(":b"),
                               QStringLiteral(":12345678901234"),
                               QStringLiteral("  :  3"),
                               QStringLiteral(":исп.01")};
    const QStringList executions = {QString(),
                                    QStringLiteral("0"),
                                    QStringLiteral("01"),
                                    QStringLiteral("-01"),
                                    QStringLiteral("ИСП-0000000001"),
                                    QStringLiteral("a")};
    std::mt19937 rng(seed);
    std::vector<std::shared_ptr<clsOccu>> items;
    for (int i = 0; i < n; ++i) {
        // Runs of one name of random length, as the grouping by name leaves them.
        const QString& name = names[int(rng() % std::uint32_t(i % 5 == 0 ? names.size() : 2))];
        auto o = occu(name + notes[int(rng() % std::uint32_t(notes.size()))]);
        o->VarNumb = executions[int(rng() % std::uint32_t(executions.size()))];
        items.push_back(std::move(o));
    }
    return array(items);
}

// The key written in place is the record's QualifierForSort, and the runs of one name part
// end in the order the reference quicksort gives them by that key, records with equal
// qualifiers included, for runs of every length and records standing in every order.
TEST(SortOccuByQualifier, SameOrderAsTheReferenceOverEachRunOfOneName)
{
    const auto qualifier = [](const clsOccu& o) { return o.QualifierForSort(); };
    for (const int n : {1, 2, 3, 17, 300, 2000}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            const OccuRecords input = qualifierRecords(n, seed);
            OccuRecords ours = input, ref = input;
            SortOccuByQualifier(ours);
            int start = 1;
            for (int i = 2; i <= n + 1; ++i) {
                if (i <= n &&
                    OccuNamePart(*ref[std::size_t(i)]) == OccuNamePart(*ref[std::size_t(start)]))
                    continue;
                refSortByKey(ref, start, i - 1, qualifier, false);
                start = i;
            }
            EXPECT_EQ(ours, ref) << n << " records, seed " << seed;
            // and one range alone, through the sort by qualifier itself
            ours = ref = input;
            QuickSortOccuByQualifier(ours, n / 3, n);
            refSortByKey(ref, n / 3, n, qualifier, false);
            EXPECT_EQ(ours, ref) << "range, " << n << " records, seed " << seed;
        }
    }
}

// A name part remembered for a record's line is not given for another text: not after the
// line was changed (in place or not, to a longer, the same or a shorter length), not for a
// line in storage that a freed line had held.
TEST(OccuNamePart, AChangedLineGivesItsOwnPart)
{
    const auto splitAfresh = [](const QString& line) {
        QString brace, bracket, blank, colon;
        return SplitNaim(line, brace, bracket, blank, colon);
    };
    auto o = occu(QStringLiteral("Болт М12 [болт.ipt]"));
    EXPECT_EQ(OccuNamePart(*o), splitAfresh(o->LineNew));
    o->LineNew.append(QStringLiteral(" {исп. 2}"));
    EXPECT_EQ(OccuNamePart(*o), splitAfresh(o->LineNew));
    o->LineNew[0] = QLatin1Char('K');
    EXPECT_EQ(OccuNamePart(*o), splitAfresh(o->LineNew));
    o->LineNew.chop(9);
    EXPECT_EQ(OccuNamePart(*o), splitAfresh(o->LineNew));
    o->LineNew.remove(0, 2);
    EXPECT_EQ(OccuNamePart(*o), splitAfresh(o->LineNew));

    // Lines made and let go in turn, so that storage is handed out again.
    for (int i = 0; i < 5000; ++i) {
        auto p = occu(QStringLiteral("Шайба %1 [ш.ipt]").arg(i % 97));
        ASSERT_EQ(OccuNamePart(*p), splitAfresh(p->LineNew)) << i;
        p->LineNew.replace(0, 5, QStringLiteral("Шплинт"));
        ASSERT_EQ(OccuNamePart(*p), splitAfresh(p->LineNew)) << i;
    }
}

// The grouping as first written: each record copied into its group's list as it comes, the
// groups found in a table of the name parts padded to 512 characters.
void refOccuGroupByName(OccuRecords& records)
{
    const auto key = [](const clsOccu& o) {
        QString k = OccuNamePart(o).left(512);
        while (k.endsWith(QLatin1Char(' ')))
            k.chop(1);
        return k;
    };
    QHash<QString, int> groupOf{{QString(), 0}};
    std::vector<OccuRecords> groups(1);
    for (std::size_t i = 1; i < records.size(); ++i) {
        const QString k = key(*records[i]);
        if (!groupOf.contains(k)) {
            groupOf.insert(k, int(groups.size()));
            groups.emplace_back();
        }
        groups[std::size_t(groupOf.value(k))].push_back(records[i]);
    }
    std::size_t pos = 1;
    for (const OccuRecords& g : groups)
        for (const auto& r : g)
            records[pos++] = r;
}

// Names that group in awkward ways (alike but for trailing blanks, for case or alphabet, past
// their 512th character, blank or empty, alike in their name part only), standing in runs of
// one name and scattered: the same records in the same places as the grouping as first written.
TEST(OccuGroupByName, SameOrderAsTheGroupingAsFirstWritten)
{
    const QString longName = QString(520, QChar(u'Ш'));
    const QStringList names = {QStringLiteral("Болт М8"),
                               QStringLiteral("Болт М8  "),
                               QStringLiteral("болт м8"),
                               QStringLiteral("Болт M8"),
                               QStringLiteral("Болт М8 [болт.ipt]"),
                               QStringLiteral("Болт М8:2"),
                               QString(),
                               QStringLiteral("   "),
                               QStringLiteral("Вал 12"),
                               QStringLiteral("Вал 2"),
                               longName + QStringLiteral("А"),
                               longName + QStringLiteral("Б"),
                               longName};
    std::mt19937 rng(3);
    for (const int n : {1, 2, 5, 300, 2000}) {
        for (const bool inRuns : {false, true}) {
            std::vector<std::shared_ptr<clsOccu>> items;
            QString name;
            for (int i = 0; i < n; ++i) {
                if (!inRuns || rng() % 4 == 0) name = names[int(rng() % names.size())];
                items.push_back(occu(name));
            }
            OccuRecords ours = array(items), ref = ours;
            OccuGroupByName(ours);
            refOccuGroupByName(ref);
            EXPECT_EQ(ours, ref) << n << " records" << (inRuns ? " in runs" : "");
        }
    }
}

// The sort by designator letters as first written: each run of one section ("4" or "5") and
// execution copied out with its records' letters, sorted stably, copied back.
void refSortOccuByRefDes(OccuRecords& records)
{
    const int n = int(records.size()) - 1;
    int i = 1;
    while (i <= n) {
        const QString sect = records[std::size_t(i)]->Sect();
        if (sect != QLatin1String("4") && sect != QLatin1String("5")) {
            ++i;
            continue;
        }
        const QString var = records[std::size_t(i)]->VarNumb;
        int end = i + 1;
        while (end <= n && records[std::size_t(end)]->Sect() == sect &&
               records[std::size_t(end)]->VarNumb == var)
            ++end;
        std::vector<std::pair<QString, std::shared_ptr<clsOccu>>> run;
        for (int k = i; k < end; ++k)
            run.emplace_back(records[std::size_t(k)]->RefDesChar(), records[std::size_t(k)]);
        std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) {
            if (a.first.isEmpty() || b.first.isEmpty())
                return !a.first.isEmpty() && b.first.isEmpty();
            return a.first.compare(b.first) < 0;
        });
        for (int k = i; k < end; ++k)
            records[std::size_t(k)] = run[std::size_t(k - i)].second;
        i = end;
    }
}

// Runs of standard and other items of one execution among records of other sections, with
// designators of equal letters, without letters, with asterisks, in lower case, in Cyrillic
// and without any, in runs already in order and not: the same records in the same places as
// the sort as first written.
TEST(SortOccuByRefDes, SameOrderAsTheSortAsFirstWritten)
{
    const QStringList sects = {"4", "5", "4", "3", "9"};
    const QStringList executions = {"", "01"};
    const QStringList refDes = {"",   "",    "R1",  "R10", "R2*", "C1", "c1",  "DA1",
                                "VD", "ВД1", "2R3", "X",   "R",   "R1", "C10", ""};
    std::mt19937 rng(9);
    for (const int n : {1, 2, 3, 30, 2000}) {
        for (const bool lettersAlike : {false, true}) {
            std::vector<std::shared_ptr<clsOccu>> items;
            QString sect = sects[0], var;
            for (int i = 0; i < n; ++i) {
                if (rng() % 6 == 0) sect = sects[int(rng() % sects.size())];
                if (rng() % 9 == 0) var = executions[int(rng() % executions.size())];
                auto o = occu(QString::number(i), sect);
                o->VarNumb = var;
                o->RefDes =
                    lettersAlike ? QString(i % 3 ? "R1" : "") : refDes[int(rng() % refDes.size())];
                items.push_back(std::move(o));
            }
            OccuRecords ours = array(items), ref = ours;
            SortOccuByRefDes(ours);
            refSortOccuByRefDes(ref);
            EXPECT_EQ(ours, ref) << n << " records" << (lettersAlike ? ", letters alike" : "");
        }
    }
}

} // namespace
