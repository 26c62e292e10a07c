// The exchange between a specification sheet and the database: documents, purchased items and
// materials read from their sections and written to the database, and the item numbers renumbered.

#include "specification/clsSpecification.h"

#include "core/Messages.h"
#include "db/clsDesiDocDB.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "platform/workbook/RangeFormat.h"
#include "platform/workbook/Workbook.h"
#include "sheets/clsGorvix.h"
#include "specification/clsSpecification_Support.h"

#include <array>

using namespace specws;

namespace {

// The first row of the entries by the document state, 0 for a sheet that is no
// specification in edit form.
int FirstRow(clsGorvix& gorvix, Sheet& sheet, DocumentState* state = nullptr)
{
    DocumentState sod = DocumentState::None;
    bool isSpb = false;
    gorvix.DocumIsForm(sheet, sod, isSpb);
    // The state is handed back even when the result is 0; RenumberItems needs it to choose the
    // quantity columns.
    if (state) *state = sod;
    if (sod == DocumentState::SpaEdit) return 2;
    if (sod == DocumentState::SpbEdit) return 5;
    return 0;
}

// Copies the cells into lists that count from 0, while ReadRow takes row and column numbers that
// count from 1. The first row of the address is row 1 of the block.
clsSpecification::ValueBlock ReadBlock(wb::Worksheet& ws, const QString& address)
{
    clsSpecification::ValueBlock block;
    const wb::Area a = ws.range(address).area();
    for (int r = a.r1; r <= a.r2; ++r) {
        QVector<QVariant> row;
        for (int c = a.c1; c <= a.c2; ++c)
            row.append(ws.Cells(r, c).Value());
        block.append(row);
    }
    return block;
}

// An empty cell becomes an empty text, so the section readers can test cells with isEmpty alone. A
// double goes through rt::CStr instead of the conversion of QVariant.
QString CellText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return rt::CStr(v.toDouble());
    return v.toString();
}

// The empty state of a list is one empty entry; an entry is appended there first.
void AppendDoc(clsSpecification::Table& list, const QString& oboz, const QString& naim)
{
    // The callers start with one empty entry, which the first real entry overwrites. Without this
    // the database would get an empty record ahead of the real ones.
    if (list.isEmpty() || list.first().value(0).isEmpty()) {
        if (list.isEmpty()) list.append(QStringList());
        list.first() = QStringList{oboz, naim};
    } else {
        list.append(QStringList{oboz, naim});
    }
}

void AppendName(QStringList& list, const QString& name)
{
    if (list.isEmpty() || list.first().isEmpty()) {
        if (list.isEmpty()) list.append(QString());
        list.first() = name;
    } else {
        list.append(name);
    }
}

// One row of the table by which ManyToOne turns the plural at the start of a name into the
// singular. The plural ends with a blank, so it matches whole words only.
struct Plural {
    const char16_t* plural;
    // May lack the closing blank; ManyToOne adds it then.
    const char16_t* singular;
    // When true, repeats of the plural further on in the name are replaced too. Rows with true
    // need a singular that ends with a blank, because the repeats are replaced before ManyToOne
    // adds one.
    bool everyOccurrence;
};

// Where one plural begins another, the longer one comes first.
constexpr std::array<Plural, 54> kPlurals{{
    {u"Антенны ", u"Антенна ", false},
    {u"Болты ", u"Болт ", true},
    {u"Гайки ", u"Гайка", false},
    {u"Вентиляторы ", u"Вентилятор ", true},
    {u"Вилки ", u"Вилка", false},
    {u"Винты ", u"Винт ", true},
    {u"Вставки плавкие ", u"Вставка плавкая", false},
    {u"Генераторы кварцевые ", u"Генератор кварцевый ", true},
    {u"Генераторы ", u"Генератор ", true},
    {u"Джамперы ", u"Джампер ", true},
    {u"Диодные сборки ", u"Диодная сборка", false},
    {u"Диоды ", u"Диод ", true},
    {u"Дроссели ", u"Дроссель", false},
    {u"Заглушки ", u"Заглушка", false},
    {u"Индикаторы единичные ", u"Индикатор единичный ", true},
    {u"Индикаторы ", u"Индикатор ", true},
    {u"Кабели высокочастотные ", u"Кабель высокочастотный", false},
    {u"Кабели ", u"Кабель", false},
    {u"Кассеты ", u"Кассета", false},
    {u"Катушки ", u"Катушка", false},
    {u"Клеммники ", u"Клеммник ", true},
    {u"Кнопки тактовые ", u"Кнопка тактовая", false},
    {u"Кнопки ", u"Кнопка", false},
    {u"Кольца ", u"Кольцо", false},
    {u"Конденсаторы ", u"Конденсатор ", true},
    {u"Крышки ", u"Крышка", false},
    {u"Микросхемы ", u"Микросхема", false},
    {u"Модули оптические ", u"Модуль оптический", false},
    {u"Модули ", u"Модуль", false},
    {u"Оптопары транзисторные ", u"Оптопара транзисторная", false},
    {u"Оптические приемники ", u"Оптический приемник ", true},
    {u"Передние панели ", u"Передняя панель", false},
    {u"Переключатели ", u"Переключатель", false},
    {u"Радиаторы ", u"Радиатор ", true},
    {u"Разъемы ", u"Разъем ", true},
    {u"Резонаторы кварцевые ", u"Резонатор кварцевый ", true},
    {u"Резонаторы ", u"Резонатор ", true},
    {u"Розетки ", u"Розетка", false},
    {u"Резисторы ", u"Резистор ", true},
    {u"Резисторные сборки ", u"Резисторная сборка", false},
    {u"Соединители клеммные ", u"Соединитель клеммный ", true},
    {u"Соединители ", u"Соединитель", false},
    {u"Сборки резисторные ", u"Сборка резисторная", false},
    {u"Стойки ", u"Стойка", false},
    {u"Транзисторы ", u"Транзистор ", true},
    {u"Трубки термоусадочные ", u"Трубка термоусадочная", false},
    {u"Трубки термоусаживаемые ", u"Трубка термоусаживаемая", false},
    {u"Трубки ", u"Трубка", false},
    {u"Фильтры ", u"Фильтр ", true},
    {u"Фальш-панели ", u"Фальш-панель", false},
    {u"Шнуры ", u"Шнур ", true},
    {u"Шайбы ", u"Шайба", false},
    {u"Экстракторы ", u"Экстрактор ", true},
    {u"Этикетки ", u"Этикетка", false},
}};

// The document part of a text by the tests of a group line or an item name, in their order;
// empty when none applies.
QString DocumentOf(const QString& s, bool withOst)
{
    // The first pattern that fits decides, even if the part cut out by it turns out empty; the
    // later tests are not tried then. Positions count from 1, and 0 stands for not found, which
    // gives an empty text.
    const int len = int(s.size());
    auto from = [&](int pos) { return pos > 0 ? rt::Mid(s, pos) : QString(); };
    // "Болт М6 ГОСТ 7798-70" gives "ГОСТ 7798-70".
    if (rt::Like(s, QStringLiteral("* ГОСТ*")))
        return rt::LTrim(from(rt::InStr(s, QStringLiteral(" ГОСТ"))));
    if (withOst && rt::Like(s, QStringLiteral("* ОСТ*")))
        return rt::LTrim(from(rt::InStr(s, QStringLiteral(" ОСТ"))));
    if (rt::Like(s, QStringLiteral("* ТУ[ 0-9]*")))
        return rt::LTrim(from(rt::InStr(s, QStringLiteral(" ТУ"))));
    if (rt::Like(s, QStringLiteral("* ТУ"))) {
        // The number stands before the closing ТУ, so the cut is made at the last blank but one:
        // "Резистор АБВ.1 ТУ" gives "АБВ.1 ТУ". With a single blank, as in "АБВ.1 ТУ", the whole
        // text is the document.
        const int lastBlank = rt::InStrRev(s, QStringLiteral(" "));
        const int before = lastBlank > 1 ? rt::InStrRev(s, QStringLiteral(" "), lastBlank - 1) : 0;
        return rt::LTrim(before > 0 ? from(before) : s);
    }
    // ТУ is joined to its number here, so the last word is taken: "Чип АБВ.1ТУ" gives "АБВ.1ТУ". A
    // text without a blank gives an empty result.
    if (rt::Like(s, QStringLiteral("*[! ]ТУ")))
        return rt::LTrim(from(rt::InStrRev(s, QStringLiteral(" "))));
    if (rt::Like(s, QStringLiteral("*фирма*")))
        return rt::Trim(from(rt::InStrRev(s, QStringLiteral("фирма"), len - 1)));
    if (rt::Like(s, QStringLiteral("*ф.*")))
        return rt::Trim(from(rt::InStrRev(s, QStringLiteral("ф."), len - 1)));
    // The text ends with a quotation mark. Searching back from the character before it finds the
    // opening mark, so the quoted part is returned with both marks.
    if (rt::Like(s, QStringLiteral("*?\"")))
        return rt::Trim(from(rt::InStrRev(s, QStringLiteral("\""), len - 1)));
    return {};
}

} // namespace

// Numbers the rows from below the first heading that is not the documentation up to the row before
// the kits. With no such heading it takes all rows from the first entry row on. A step of 2 gives
// 1, 3, 5; a step below 1 clears the numbers instead.
void clsSpecification::RenumberItems(Sheet& oWorksheet, clsGorvix& oGorvix, bool bUnused, int step)
{
    (void)bUnused;
    if (!oWorksheet) return;
    wb::Worksheet& ws = *oWorksheet;
    DocumentState state = DocumentState::None;
    const int first = FirstRow(oGorvix, oWorksheet, &state);
    if (!first) return;
    // One form has a single quantity column, the other a run of them; a quantity in any of these
    // columns makes the row an item.
    const int lastQuant = state == DocumentState::SpaEdit ? kColQuant : kColQuantLastB;
    const int last = LastRow(ws);
    int start = 0, end = 0;
    for (int r = 2; r <= last; ++r) {
        if (!Underlined(ws, r, kColName)) continue;
        const QString t = Shown(ws, r, kColName);
        // The end is looked for only once the start is known, so a kits heading that comes first
        // sets the start and not the end.
        if (!start) {
            if (!t.isEmpty() && t != kDocumentation) start = r + 1;
        } else if (rt::Trim(t) == QStringLiteral("Комплекты")) {
            end = r - 1;
            break;
        }
    }
    if (!start) {
        start = first;
        end = last;
    }
    if (!end) end = last;
    int n = 1;
    for (int r = start; r <= end; ++r) {
        // Continuation rows and headings have neither a zone nor a quantity, so they take no
        // number and do not advance n.
        const bool numbered = !Shown(ws, r, kColZone).isEmpty() ||
                              !AllEmpty(ws.range(ws.Cells(r, kColQuant), ws.Cells(r, lastQuant)));
        wb::Range item = ws.Cells(r, kColItem);
        if (numbered) {
            item.setValue(step < 1 ? QVariant() : QVariant(QString::number(n)));
            n += step;
        } else if (!rt::Like(item.Text(), QStringLiteral("[-—]"))) {
            item.setValue(QVariant());
        }
    }
}

// Collects the entries of all three item sections into one list and writes it in a single call. If
// no section has entries, the list passed on still holds its one empty entry.
void clsSpecification::DocsToDB(Sheet& oWorksheet, clsGorvix& oGorvix, clsDesiDocDB& oDesiDocDB,
                                const QString& sComputer, const QString& sUser)
{
    if (!oWorksheet) return;
    wb::Worksheet& ws = *oWorksheet;
    const int first = FirstRow(oGorvix, oWorksheet);
    if (!first) return;
    Table list{QStringList{QString(), QString()}};
    const int last = LastRow(ws);
    for (int r = first; r <= last; ++r) {
        const QString v = Shown(ws, r, kColName);
        if (v != QStringLiteral("Комплексы") && v != QStringLiteral("Сборочные единицы") &&
            v != QStringLiteral("Детали"))
            continue;
        const int e = SectionEnd(ws, r, kColName);
        DocsFromSection(oWorksheet, list, QStringLiteral("D%1:E%2").arg(r + 1).arg(e));
        // The loop adds 1, so the scan goes on right after the section already read.
        r = e;
    }
    oDesiDocDB.DocsToDB(list, sComputer, sUser);
}

// Joins the rows of each entry and appends it to arrRecs. Rows ("А.1", "Корпус"), ("", "сварной"),
// ("А.2", "Крышка") give "А.1" with "Корпус сварной" and "А.2" with "Крышка". An entry begins only
// at a row with both a designation and a name.
void clsSpecification::DocsFromSection(Sheet& oWorksheet, Table& arrRecs, const QString& sRange)
{
    if (!oWorksheet) return;
    const ValueBlock block = ReadBlock(*oWorksheet, sRange);
    const int n = int(block.size());
    if (n <= 1) return;
    // The "@" tells ReadRow to leave the third value alone, as this block has just two columns.
    QString oboz, naim, third = QStringLiteral("@");
    // Starts at the second row of the block, so the row right below the section heading is not
    // read. A block of one row therefore has no entries.
    int i = 2;
    ReadRow(block, i, oboz, naim, third);
    for (;;) {
        if (!oboz.isEmpty() && !naim.isEmpty()) {
            // ReadRow overwrites oboz and naim while looking ahead, so the entry is kept in
            // copies.
            const QString entryOboz = oboz;
            QString entryNaim = naim;
            bool again = false;
            while (i < n) {
                ++i;
                ReadRow(block, i, oboz, naim, third);
                if (oboz.isEmpty() && naim.isEmpty()) break;
                if (!oboz.isEmpty()) {
                    again = true; // the next entry begins here
                    break;
                }
                entryNaim += u' ' + naim;
            }
            AppendDoc(arrRecs, entryOboz, entryNaim);
            // The row that ended this entry is already in oboz and naim. Going on without reading
            // keeps it from being skipped, even when it is the last row of the block.
            if (again) continue;
        }
        if (i >= n) return;
        ++i;
        ReadRow(block, i, oboz, naim, third);
    }
}

// Puts purchased and standard items into one list and materials into another, writes both in one
// call and shows the count that the call returns. A sheet that is not a specification in edit form
// is left without a message.
void clsSpecification::PrchMateToDB(Sheet& oWorksheet, clsGorvix& oGorvix, clsDesiDocDB& oDesiDocDB)
{
    if (!oWorksheet) return;
    wb::Worksheet& ws = *oWorksheet;
    const int first = FirstRow(oGorvix, oWorksheet);
    if (!first) return;
    QStringList items{QString()}, mates{QString()};
    const int last = LastRow(ws);
    for (int r = first; r <= last; ++r) {
        const QString v = Shown(ws, r, kColName);
        QStringList* list = nullptr;
        if (v == QStringLiteral("Прочие изделия") || v == QStringLiteral("Стандартные изделия"))
            list = &items;
        else if (v == QStringLiteral("Материалы"))
            list = &mates;
        if (!list) continue;
        const int e = SectionEnd(ws, r, kColName);
        PrchMateFromSection(oWorksheet, *list, QStringLiteral("E%1:G%2").arg(r + 1).arg(e));
        r = e;
    }
    const int32_t count = oDesiDocDB.PrchMateToDB(items, mates);
    velto::AppMsgBox(QStringLiteral("В БД обновлено/добавлено записей - ") + QString::number(count),
                     64);
}

// Reads up to three cells of a row as trimmed text; row counts from 1. A row or column outside the
// block gives empty texts instead of an error. The argument third is also an input: if it holds
// "@" on entry, it is neither read nor changed.
void clsSpecification::ReadRow(const ValueBlock& vRng, int row, QString& first, QString& second,
                               QString& third)
{
    auto cell = [&](int c) {
        const QVector<QVariant> line = vRng.value(row - 1);
        return rt::Trim(CellText(line.value(c - 1)));
    };
    first = cell(1);
    second = cell(2);
    if (third != QStringLiteral("@")) third = cell(3);
}

// Sorts rows by the cells they fill. A name alone opens a group line, a name with a quantity opens
// an item, and a fully empty row ends the group. The group text is merged into each item that
// follows until then. A name without a quantity right after an item continues that item, so a new
// group line needs an empty row before it.
void clsSpecification::PrchMateFromSection(Sheet& oWorksheet, QStringList& arrRecs,
                                           const QString& sRange)
{
    if (!oWorksheet) return;
    const ValueBlock block = ReadBlock(*oWorksheet, sRange);
    const int n = int(block.size());
    if (n <= 1) return;
    QString name, quant, note, group;
    int i = 2;
    ReadRow(block, i, name, quant, note);
    // Merges the group with one item. The item is taken by value because Document may shorten it,
    // and the text is put into the singular at the end.
    auto complete = [&](QString item) {
        if (!group.isEmpty()) {
            const QString blank = QStringLiteral(" ");
            QString pre;
            if (item.contains(u' ')) pre = item.left(item.indexOf(u' '));
            // The first word of the item is sought in the group: for "Резисторы Р1-12 АБВ.1 ТУ"
            // and "Р1-12 0,125 Вт" it is "Р1-12", and the result is "Резистор Р1-12 0,125 Вт АБВ.1
            // ТУ".
            if (!group.contains(blank + pre)) {
                pre.clear();
                const int dash = int(item.indexOf(u'-'));
                // The type may be a shorter part of the word. For "К10-17-Н90" and a group with
                // "К10-17", the part before the first hyphen, "К10", is accepted first and then
                // widened to "К10-17", so the rest of the type is not left in the text twice.
                if (dash >= 0 && group.contains(blank + item.left(dash))) {
                    pre = item.left(dash);
                    const int dash2 = int(item.indexOf(u'-', dash + 1));
                    if (dash2 >= 0 && group.contains(blank + item.left(dash2)))
                        pre = item.left(dash2);
                }
            }
            QString doc;
            Document(item, group, doc);
            if (!pre.isEmpty()) {
                item = QString(group).replace(pre, item);
            } else if (!doc.isEmpty() && group.contains(doc)) {
                // The document goes behind the item: "Болты ГОСТ 7798-70" and "М6х20" give "Болты
                // М6х20 ГОСТ 7798-70", and ManyToOne makes it "Болт М6х20 ГОСТ 7798-70".
                item = rt::Trim(QString(group).remove(doc)) + blank + item + blank + doc;
            } else {
                item = group + blank + item;
            }
        }
        AppendName(arrRecs, ManyToOne(item));
    };
    for (;;) {
        bool again = false;
        if (!name.isEmpty() && quant.isEmpty() && note.isEmpty()) {
            group = name;
            while (i < n) {
                ++i;
                ReadRow(block, i, name, quant, note);
                if (name.isEmpty() || !quant.isEmpty() || !note.isEmpty()) {
                    // The row read last belongs to the next step: an item, or the empty row that
                    // clears the group. It must be handled before another row is read.
                    again = true;
                    break;
                }
                group += u' ' + name;
            }
        } else if (!name.isEmpty() && !quant.isEmpty()) {
            QString item = name;
            while (i < n) {
                ++i;
                ReadRow(block, i, name, quant, note);
                if (!quant.isEmpty() || (name.isEmpty() && note.isEmpty())) {
                    again = true;
                    break;
                }
                if (!name.isEmpty()) item += u' ' + name;
            }
            complete(item);
        } else if (name.isEmpty() && quant.isEmpty() && note.isEmpty()) {
            group.clear();
        }
        if (again) continue;
        if (i >= n) return;
        ++i;
        ReadRow(block, i, name, quant, note);
    }
}

// Gives the document of an item; one found in the group line goes before one in the name. ОСТ is
// tested for in the group only. An empty name gives an empty document whatever the group holds.
void clsSpecification::Document(QString& Naim, const QString& sGroup, QString& sDoc)
{
    sDoc.clear();
    if (Naim.isEmpty()) return;
    try {
        const int blank = rt::InStr(Naim, QStringLiteral("(Загот"), Qt::CaseInsensitive);
        // Changes the caller's name: the text from "(Загот" on is dropped, so "Втулка (Заготовка
        // 1)" becomes "Втулка". This comes first, so that a document named for the blank part is
        // not taken for that of the item.
        if (blank > 0) Naim = rt::RTrim(rt::Left(Naim, blank - 1));
        sDoc = DocumentOf(sGroup, true);
        if (sDoc.isEmpty()) sDoc = DocumentOf(Naim, false);
    } catch (const std::exception& e) {
        velto::ReportFailure(QStringLiteral("Document"), e, velto::FailureBox::Plain);
    }
}

// Tests the columns from the third to the last but one; with 6 columns these are 3, 4 and 5. A
// number, or a text that reads as one, makes the result false, while other text such as a dash
// does not. A row outside the block counts as empty.
bool clsSpecification::KoIsEmpty(const ValueBlock& vArrSpec, int row)
{
    const QVector<QVariant> line = vArrSpec.value(row - 1);
    for (int c = 3; c <= int(line.size()) - 1; ++c) {
        const QVariant& v = line.at(c - 1);
        if (!v.isValid() || v.isNull()) continue;
        const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                            v.typeId() == QMetaType::LongLong ||
                            (v.typeId() == QMetaType::QString && rt::IsNumeric(v.toString()));
        if (number) return false;
    }
    return true;
}

// Changes name in place and returns it as well. Only the first plural that fits is used, so
// "Кнопки тактовые 6х6" becomes "Кнопка тактовая 6х6" because its row stands before the one for
// "Кнопки ". A name that fits none stays as it is.
QString clsSpecification::ManyToOne(QString& name)
{
    for (const Plural& p : kPlurals) {
        const QString plural = QString::fromUtf16(p.plural);
        if (!name.startsWith(plural)) continue;
        QString singular = QString::fromUtf16(p.singular);
        QString rest = name.mid(plural.size());
        if (p.everyOccurrence) rest.replace(plural, singular);
        if (!singular.endsWith(u' ')) singular += u' ';
        name = singular + rest;
        return name;
    }
    return name;
}
