#include "core/TextHelpers.h"
#include "core/Context.h"
#include "support/TestSupport.h"

#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"
#include "support/QtText.h"

#include <gtest/gtest.h>

#include <random>

using namespace velto;
using testing_support::ScriptedResponder;

TEST(TextHelpers, BlanksAndLineBreaks)
{
    EXPECT_EQ(OneLineText(u("Болт\r\nМ12  x  50 ")), u("Болт М12 x 50"));
    EXPECT_EQ(SingleLineText(QString()), QString());
    EXPECT_EQ(SingleLineText(u("  a\r\n\r\nb  ")), u("a b"));
    EXPECT_EQ(CollapseDoubleBlanks(u("  a    b ")), u(" a b "));
    QString s = u("  a  \r\n  b \r\nc  ");
    CollapseBlanks(s);
    EXPECT_EQ(s, u("a\r\nb\r\nc"));
    // Tabs and lone LFs are not blanks.
    EXPECT_EQ(SingleLineText(u("\ta\n")), u("\ta\n"));
}

TEST(TextHelpers, NormalizeHyphensJoinsAroundHyphens)
{
    QString s = u(" Гайка  -\r\nМ12 - 6H\nзаготовка ");
    NormalizeHyphens(s);
    EXPECT_EQ(s, u("Гайка-М12-6H заготовка"));
}

TEST(TextHelpers, CleanLineBreaksReplacesOnlyTheFirstKind)
{
    // Both "blank, break" and "break, blank" present: only the first kind becomes the separator.
    EXPECT_EQ(CleanLineBreaks(u("a \r\nb\r\n c"), u(" ¶ ")), u("a ¶ b\r\n c"));
    EXPECT_EQ(CleanLineBreaks(u("a\r\n b"), u("|")), u("a|b"));
    EXPECT_EQ(CleanLineBreaks(u("\r\na\r\n\r\n\r\nb\r\n"), u("|")), u("a\r\nb"));
}

TEST(TextHelpers, StripKgInAnyCase)
{
    EXPECT_EQ(StripKg(u("1,5 кг")), u("1,5 "));
    EXPECT_EQ(StripKg(u("2 КГ 3 Кг")), u("2  3 "));
}

TEST(TextHelpers, ObozWithExecution)
{
    struct Case {
        const char* oboz;
        const char* exec;
        const char* result;
    };
    const Case cases[] = {
        {"X", "00", "X"},  {"X", "000", "X"},   {"X", "00.00", "X"}, {"X", "", "X"},
        {"X", "0", "X-0"}, {"X", "01", "X-01"}, {"", "01", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObozWithExecution(u(c.oboz), u(c.exec)), u(c.result)) << c.oboz << c.exec;
}

TEST(TextHelpers, JoinIntoBufferKeeps512Characters)
{
    QString buf;
    JoinIntoBuffer(buf, {u("ab"), u("cd"), QString(), u("ef")});
    EXPECT_EQ(buf.size(), 512);
    EXPECT_EQ(buf.left(5), u("abcd "));
    EXPECT_EQ(buf.trimmed(), u("abcd"));
    JoinIntoBuffer(buf, {QString(600, QLatin1Char('x')), u("y")});
    EXPECT_EQ(buf, QString(512, QLatin1Char('x')));
}

namespace {

// The joined text as it was first made: the padded buffer, trimmed on the right.
QString JoinedTextThroughBuffer(const QStringList& texts)
{
    constexpr int kSize = 512;
    QString buffer(kSize, QLatin1Char(' '));
    qsizetype pos = 0;
    for (qsizetype i = 0; i < texts.size() && i < 10; ++i) {
        const QString& t = texts[i];
        if (t.isEmpty()) break;
        if (pos >= kSize) break;
        const qsizetype n = qMin<qsizetype>(t.size(), kSize - pos);
        buffer.replace(pos, n, t.left(n));
        pos += n;
    }
    return rt::RTrim(buffer);
}

} // namespace

TEST(TextHelpers, JoinedTextSameAsTrimmedBuffer)
{
    const QString x500(500, QLatin1Char('x')), blanks600(600, QLatin1Char(' '));
    const QList<QStringList> cases = {
        {},
        {QString()},
        {u("ab"), u("cd"), QString(), u("ef")},
        {u("Обновление  "), u("  "), u("Болт М12  ")},
        {u("   ")},
        {u("a "), u(" "), u("  b   ")},
        {QString(600, QLatin1Char('x')), u("y")},
        {x500, u("0123456789abcdef"), u("z")},
        {x500, u("          abc")},
        {x500, u("    ")},
        {blanks600},
        {u("1"), u("2"), u("3"), u("4"), u("5"), u("6"), u("7"), u("8"), u("9"), u("10"), u("11")},
        {u("Номер "), u("12"), u(" из "), u("2000")},
    };
    for (const QStringList& c : cases)
        EXPECT_EQ(JoinedText(c), JoinedTextThroughBuffer(c)) << c.join(u'|').toStdString();
    std::mt19937 random(82);
    const QString pieces[] = {u(""),   u(" "), u("ab"), u("Болт  "), QString(130, QLatin1Char('y')),
                              u("  c")};
    for (int round = 0; round < 2000; ++round) {
        QStringList texts;
        const int count = static_cast<int>(random() % 13);
        for (int i = 0; i < count; ++i)
            texts << pieces[random() % std::size(pieces)];
        ASSERT_EQ(JoinedText(texts), JoinedTextThroughBuffer(texts)) << round;
    }
}

TEST(TextHelpers, SplitStandardLines)
{
    QString a, b, c;
    EXPECT_TRUE(SplitStandardLines(u(" Болт М12\r\n ГОСТ 7798-70 \r\nГОСТ 1759\r\nдоп "), a, b, c));
    EXPECT_EQ(a, u("Болт М12"));
    EXPECT_EQ(b, u("ГОСТ 7798-70"));
    EXPECT_EQ(c, u("ГОСТ 1759\r\nдоп"));
    EXPECT_FALSE(SplitStandardLines(u("Болт\r\nГОСТ 1\r\nОСТ 2"), a, b, c));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty() && c.isEmpty());
    EXPECT_FALSE(SplitStandardLines(u("\r\nГОСТ 1\r\nГОСТ 2"), a, b, c));
    EXPECT_FALSE(SplitStandardLines(u("Болт\r\nГОСТ 1"), a, b, c));
}

TEST(TextHelpers, SplitObozTable)
{
    struct Case {
        const char* in;
        const char* result;
        const char* base;
        const char* exec;
        const char* code;
    };
    const Case cases[] = {
        {"", "", "", "", ""},
        {"  АБВГ.123456.001  ", "АБВГ.123456.001", "АБВГ.123456.001", "", ""},
        {"АБВГ.123456.001-01", "АБВГ.123456.001", "АБВГ.123456.001", "01", ""},
        {"АБВГ.123456.001-01 СБ", "АБВГ.123456.001 СБ", "АБВГ.123456.001", "01", "СБ"},
        {"АБВГ.123456.001-001", "АБВГ.123456.001", "АБВГ.123456.001", "001", ""},
        {"АБВГ.123456.001-01.02 ВО", "АБВГ.123456.001 ВО", "АБВГ.123456.001", "01.02", "ВО"},
        {"АБВГ.123456.001—01 СБ", "АБВГ.123456.001 СБ", "АБВГ.123456.001", "01", "СБ"},
        {"АБВГ.123456.001 СБ", "АБВГ.123456.001 СБ", "АБВГ.123456.001", "", "СБ"},
        {"ГОСТ 7798-70", "ГОСТ 7798-70", "ГОСТ", "", "7798-70"},
    };
    for (const Case& c : cases) {
        QString oboz = u(c.in), base, exec, code;
        EXPECT_EQ(SplitOboz(oboz, base, exec, code), u(c.result)) << c.in;
        EXPECT_EQ(base, u(c.base)) << c.in;
        EXPECT_EQ(exec, u(c.exec)) << c.in;
        EXPECT_EQ(code, u(c.code)) << c.in;
        EXPECT_EQ(oboz, u(c.in).trimmed());
    }
}

TEST(TextHelpers, SplitNaimTakesOutItsParts)
{
    QString brace, bracket, blank = u("keep"), colon = u("keep");
    EXPECT_EQ(SplitNaim(u("——Корпус — литой"), brace, bracket, blank, colon), u("Корпус — литой"));
    EXPECT_EQ(blank, u("keep"));
    EXPECT_EQ(colon, u("keep"));

    EXPECT_EQ(SplitNaim(u("СБ Рама сварная [вар. 2] more: прим"), brace, bracket, blank, colon),
              u("Рама сварная"));
    EXPECT_EQ(bracket, u("вар. 2"));
    EXPECT_EQ(colon, u(": прим"));

    EXPECT_EQ(SplitNaim(u("Лист 2 (Заготовка для поз. 5) {A}"), brace, bracket, blank, colon),
              u("Лист 2"));
    EXPECT_EQ(blank, u("(Заготовка для поз. 5) {A}"));
    EXPECT_EQ(brace, QString());
    EXPECT_EQ(SplitNaim(u("Винт  -  М4 {ст. 35}"), brace, bracket, blank, colon), u("Винт-М4"));
    EXPECT_EQ(brace, u("{ст. 35}"));
    EXPECT_TRUE(bracket.isEmpty());

    // A "[" with nothing after it still ends the name; the bracket part stays empty.
    EXPECT_EQ(SplitNaim(u("Кронштейн ["), brace, bracket, blank, colon), u("Кронштейн"));
    EXPECT_TRUE(bracket.isEmpty());
    // A "[" in the first place is part of the name.
    EXPECT_EQ(SplitNaim(u("[A] Ось"), brace, bracket, blank, colon), u("[A] Ось"));
}

TEST(TextHelpers, ValidateParamNameMessages)
{
    ContextScope scope;
    struct Case {
        const char* name;
        bool ok;
        const char* message;
        bool programBox;
    };
    const Case cases[] = {
        {"", true, nullptr, false},
        {"   ", true, nullptr, false},
        {"Длина_1", true, nullptr, false},
        {"a b", false, "Имя параметра включает пробелы", false},
        {"1abc", false, "Имя параметра начинается не с буквы", true},
        {"Ёлка", false, "Имя параметра начинается не с буквы", true},
        {"ab-c", false, "Имя параметра включает недопустимые символы", true},
        {"straße", false, "Имя параметра включает недопустимые символы", true},
        {"abcdefghijabcdefghijabcdefghija", true, nullptr, false},
        {"abcdefghijabcdefghijabcdefghijab", false, "Длина имени параметра превышет 31 символ",
         false},
    };
    for (const Case& c : cases) {
        ScriptedResponder r;
        EXPECT_EQ(ValidateParamName(u(c.name), true), c.ok) << c.name;
        if (!c.message) {
            EXPECT_TRUE(r.messages().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(r.messages().size(), 1u) << c.name;
        EXPECT_EQ(r.last().text, u(c.message));
        EXPECT_EQ(r.last().icon, wid::Icon::Exclamation);
        EXPECT_EQ(r.last().title, c.programBox ? u("Велто 3.07") : u("Велто"));
    }
    ScriptedResponder quiet;
    EXPECT_FALSE(ValidateParamName(QString(), false));
    EXPECT_FALSE(ValidateParamName(u("1a"), false));
    EXPECT_TRUE(quiet.messages().empty());
}

TEST(TextHelpers, ApprovedDocFromNote)
{
    EXPECT_EQ(ApprovedDocFromNote(u(" Утвержден\r\n АБВГ.1-ЛУ ")), u("АБВГ.1-ЛУ"));
    EXPECT_EQ(ApprovedDocFromNote(u("Approved X.1\nЛУ")), u("X.1ЛУ"));
    EXPECT_EQ(ApprovedDocFromNote(u("прочее")), QString());
}

TEST(TextHelpers, LoadStandardPrefixesKeepsBuiltInOrder)
{
    // The same two lists throughout: each load replaces what the one before left.
    QStringList all, selected;
    LoadStandardPrefixes(u("ISO,ГОСТ"), all, selected);
    EXPECT_EQ(all.size(), 11);
    EXPECT_EQ(all.first(), u("GOST"));
    EXPECT_EQ(selected, (QStringList{u("ГОСТ"), u("ISO")}));
    // A blank after the comma is part of the entry, so " ISO" is not recognised.
    LoadStandardPrefixes(u("ГОСТ, ISO"), all, selected);
    EXPECT_EQ(selected, QStringList{u("ГОСТ")});
    LoadStandardPrefixes(QString(), all, selected);
    EXPECT_EQ(selected, QStringList{QString()});
    LoadStandardPrefixes(u("XYZ"), all, selected);
    EXPECT_EQ(selected, QStringList(11, QString()));
    EXPECT_EQ(all.size(), 11);
}

TEST(TextHelpers, SplitFileNameObozBySetting)
{
    struct Case {
        const char* mode;
        const char* oboz;
        const char* naim;
    };
    const Case cases[] = {
        {"0", "АБВГ.001", "Корпус литой"},
        {"1", "АБВГ.001 Корпус литой", "Описание"},
        {"2", "старое", "имя"},
        {"3", "АБВГ.002", "Крышка"},
        {"7", "старое", "имя"},
    };
    for (const Case& c : cases) {
        QString oboz = u("старое"), naim = u("имя");
        SplitFileNameOboz(oboz, naim, u("C:\\Проект\\АБВГ.002 Крышка.ipt"),
                          u("АБВГ.001 Корпус литой"), u("Описание"), u(c.mode));
        EXPECT_EQ(oboz, u(c.oboz)) << c.mode;
        EXPECT_EQ(naim, u(c.naim)) << c.mode;
    }
    QString oboz, naim;
    SplitFileNameOboz(oboz, naim, u("/m/АБВГ.003.iam"), u("АБВГ.004"), QString(), u("3"));
    EXPECT_EQ(oboz, u("АБВГ.003"));
    EXPECT_EQ(naim, QString());
    SplitFileNameOboz(oboz, naim, QString(), u("АБВГ.004"), QString(), u("0"));
    EXPECT_EQ(oboz, u("АБВГ.004"));
    EXPECT_EQ(naim, QString());
}

// The execution-number rule answers as the designation patterns do, on designations and on
// random texts of the characters that matter.
TEST(TextHelpers, ExecutionNumberAnswersAsItsPatterns)
{
    const auto byPatterns = [](const QString& s, bool beforeBlank) {
        QStringList patterns{"*#[-—]##.##", "*#[-—]###", "*#[-—]##"};
        if (beforeBlank)
            patterns << QStringLiteral("*#[-—]##.## *") << QStringLiteral("*#[-—]### *")
                     << QStringLiteral("*#[-—]## *");
        for (const QString& p : patterns)
            if (rt::Like(s, p)) return true;
        return false;
    };
    QStringList texts{"АБВГ.301100.001-01",
                      "АБВГ.301100.001—02",
                      "АБВГ.301100.001-101",
                      "АБВГ.301100.001-01.02",
                      "АБВГ.301100.001-01 СБ",
                      "АБВГ.301100.001-1",
                      "АБВГ.301100.001-0123",
                      "АБВГ.301100.001 СБ",
                      "1-23",
                      "-23",
                      "1-2 3",
                      "1-01.2",
                      "1-01.23 x",
                      "12-34-5",
                      "",
                      "9—99 "};
    std::mt19937 rng(5);
    const QString alphabet = QStringLiteral("0123456789-—. AБ");
    for (int k = 0; k < 20000; ++k) {
        QString t;
        const int n = int(rng() % 12);
        for (int i = 0; i < n; ++i)
            t += alphabet.at(int(rng() % alphabet.size()));
        texts << t;
    }
    for (const QString& t : texts)
        for (const bool beforeBlank : {false, true})
            ASSERT_EQ(HasExecutionNumber(t, beforeBlank), byPatterns(t, beforeBlank))
                << qPrintable(t) << " " << beforeBlank;
}

// Every unit the quick folding answers for folds in Qt into that one unit, alone and inside a
// text; the units it leaves to Qt include the surrogates and the letters that fold otherwise.
TEST(TextHelpers, QuickFoldingIsQtsFoldingWhereItAnswers)
{
    QString all, folded;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const int quick = QuickFoldedUnit(char16_t(c));
        if (quick < 0) continue;
        const QString unit{QChar(char16_t(c))};
        ASSERT_EQ(unit.toCaseFolded(), QString(QChar(char16_t(quick)))) << unsigned(c);
        all += unit;
        folded += QChar(char16_t(quick));
    }
    EXPECT_EQ(all.toCaseFolded(), folded);
    for (char16_t c : {u'\xB5', u'\xC0', u'\xDF', u'\x3A3', u'\x460', u'\x1E9E', u'\x212A',
                       u'\xD800', u'\xDC00'})
        EXPECT_EQ(QuickFoldedUnit(c), -1) << unsigned(c);
}
