// The decisions of the specification window's database-editing mode: the catalogue of a section,
// its rows and what may be deleted or written.

#include "ui/specification/SpecDataRules.h"

#include "attributes/TitlePrompts.h"
#include "attributes/clsAttDoc.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <QStringList>
#include <array>

namespace velto::specrules {

namespace {
using rt::kCrLf;
} // namespace

// Decides what database-editing mode shows, selects and stores, and adapts a title block, with
// each input passed as an argument. Catalogue records are read by position, field 1 the
// designation and field 2 the name, and a missing field reads as empty. Typed text takes its
// stored form in CatalogueStoredText; after a refill CatalogueRowOfText finds it again by its
// one-line form, or CatalogueKeptRow falls back on the remembered position. Both count rows from 1
// and return 0 for none. Breaks are CR LF throughout, so a lone LF is ordinary text here.
bool DataDelOffered(const QString& programFolder, const QString& userName,
                    const QString& folderMarker, const QString& logins)
{
    // The empty marker is tested first because any text contains the empty string, and every
    // folder would otherwise count as marked.
    if (folderMarker.isEmpty() || !programFolder.contains(folderMarker, Qt::CaseInsensitive))
        return true;
    const QStringList items = logins.split(u',');
    for (const QString& item : items) {
        const QString login = rt::Trim(item);
        // An empty entry names nobody, so that an empty list gives no one the right.
        if (!login.isEmpty() && login.compare(userName, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString DesignationAnswer(const QString& answer)
{
    return rt::Trim(answer);
}

QString DocumentListToRefill(const QString& firstColumnHeader)
{
    // These captions repeat the titles in CatalogueOf and are compared exactly, so a title changed
    // there must be changed here too.
    if (firstColumnHeader == QStringLiteral("Стандартные изделия")) return QStringLiteral("stan");
    if (firstColumnHeader == QStringLiteral("Прочие изделия")) return QStringLiteral("prch");
    if (firstColumnHeader == QStringLiteral("Материалы")) return QStringLiteral("mate");
    return {};
}

const CatalogueInfo& CatalogueOf(Catalogue c)
{
    // The enum value is the index into this table, so its rows must stand in the order of
    // Catalogue. The table is static, which keeps the returned reference valid.
    static const std::array<CatalogueInfo, 5> catalogues = {{
        {QStringLiteral("Сборочные единицы"), QStringLiteral("sbor"), QStringLiteral("DOCUS"),
         QStringLiteral("DOCU_ID"), QString(), true, false, QStringLiteral("2")},
        {QStringLiteral("Детали"), QStringLiteral("deta"), QStringLiteral("DOCUS"),
         QStringLiteral("DOCU_ID"), QString(), true, false, QStringLiteral("3")},
        {QStringLiteral("Стандартные изделия"), QStringLiteral("stan"), QStringLiteral("PRCHS"),
         QStringLiteral("PRCH_ID"), QStringLiteral("PRCH"), false, true, QString()},
        {QStringLiteral("Прочие изделия"), QStringLiteral("prch"), QStringLiteral("PRCHS"),
         QStringLiteral("PRCH_ID"), QStringLiteral("PRCH"), false, false, QString()},
        {QStringLiteral("Материалы"), QStringLiteral("mate"), QStringLiteral("MATES"),
         QStringLiteral("MATE_ID"), QStringLiteral("MATE"), false, false, QString()},
    }};
    return catalogues[size_t(c)];
}

// Only the first row is looked at; a first record without fields counts as empty as well.
bool CatalogueIsEmpty(const QVector<QStringList>& list)
{
    return list.isEmpty() || list.first().value(0).isEmpty();
}

QVector<CatalogueListRow> CatalogueListRows(const QVector<QStringList>& list, const QString& icon,
                                            const std::function<QString(QString&)>& documentOf)
{
    QVector<CatalogueListRow> rows;
    if (CatalogueIsEmpty(list)) return rows;
    rows.reserve(list.size());
    for (const QStringList& record : list)
        rows.push_back(CatalogueListRowOf(record, icon, documentOf));
    return rows;
}

CatalogueListRow CatalogueListRowOf(const QStringList& record, const QString& icon,
                                    const std::function<QString(QString&)>& documentOf)
{
    CatalogueListRow row;
    // The text must be set before the next call, which receives it by reference and may shorten it
    // to the name without its document part.
    row.text = record.value(2);
    row.document = documentOf(row.text);
    row.icon = icon;
    return row;
}

QString CatalogueDocumentPart(const QString& name, const QString& word, QString& text)
{
    if (word.isEmpty()) return QString();
    // Starting at 1 passes over a name that begins with the word, which would leave no text before
    // it. The loop then skips matches inside a longer word until one follows a blank.
    qsizetype at = name.indexOf(word, 1, Qt::CaseInsensitive);
    while (at > 0 && name.at(at - 1) != QLatin1Char(' '))
        at = name.indexOf(word, at + 1, Qt::CaseInsensitive);
    // Covers a search that ran out at -1; text is left untouched.
    if (at < 1) return word;
    // The text the documents list left is most often the one wanted: kept, not made again.
    const QStringView before = QStringView(name).left(at);
    qsizetype end = before.size();
    while (end > 0 && before.at(end - 1) == QLatin1Char(' '))
        --end;
    if (text != before.left(end)) text = before.left(end).toString();
    const qsizetype rest = at + word.size();
    // The part begins with the list's spelling: "Болт М8 ГОСТ 77" with the word "гост" gives "гост
    // 77" and leaves "Болт М8" as text. This is why rows are later compared without regard to
    // letter case.
    return rest < name.size() ? word + name.mid(rest) : word;
}

QVector<CatalogueListRow>
DesignationListRows(const QVector<QStringList>& list, Catalogue c,
                    const std::function<QString(const QString&)>& sectionOf)
{
    QVector<CatalogueListRow> rows;
    if (CatalogueIsEmpty(list)) return rows;
    const CatalogueInfo& info = CatalogueOf(c);
    rows.reserve(list.size());
    for (const QStringList& record : list) {
        const QString oboz = record.value(1);
        // A designation can match the catalogue's pattern and still belong to another section;
        // such a row stays in the list and is told apart by its icon.
        rows.push_back({oboz + QLatin1Char(' ') + record.value(2), QString(),
                        sectionOf(oboz) == info.sectionCode ? info.icon : QStringLiteral("othe")});
    }
    return rows;
}

QString CatalogueStoredText(const QString& typed)
{
    QString s = rt::Trim(typed);
    // Repeated because one pass only shortens a run: three blanks become two, then one.
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    // With runs already reduced to one blank, a single replacement on each side of a break is
    // enough. It also brings breaks parted by a blank together for the next loop: "A  B", break,
    // blank, break, "C" ends as "A B", break, "C".
    s.replace(QStringLiteral(" ") + kCrLf, kCrLf);
    s.replace(kCrLf + QStringLiteral(" "), kCrLf);
    const QString twice = kCrLf + kCrLf;
    while (s.contains(twice))
        s.replace(twice, kCrLf);
    // At most one break can be left at either end by now, so removing it once is enough.
    if (s.startsWith(kCrLf)) s.remove(0, kCrLf.size());
    if (s.endsWith(kCrLf)) s.chop(kCrLf.size());
    return s;
}

// Works on a copy. A text in stored form has no blanks beside its breaks, so no double blanks
// arise.
QString CatalogueOneLine(const QString& stored)
{
    return QString(stored).replace(kCrLf, QStringLiteral(" "));
}

bool CatalogueLooksStandard(const QString& stored)
{
    // Each of the four letters may be Cyrillic or Latin on its own, so mixed spellings match. They
    // must stand together, while anything may stand between them and the digit.
    return rt::Like(stored, QStringLiteral("*[ГG][ОO][СS][ТT]*#*"));
}

int CatalogueRowOfText(const QVector<QPair<QString, QString>>& rows, const QString& stored)
{
    const QString line = CatalogueOneLine(stored);
    const auto same = [&line](const QString& text) {
        return text.compare(line, Qt::CaseInsensitive) == 0;
    };
    // The whole name first: a row "Круг 20" of another standard must not win over the new one.
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [text, document] = rows.at(i);
        if (same(document.isEmpty() ? text : text + QLatin1Char(' ') + document)) return i + 1;
    }
    // Reached when no whole name matched, as for a stored "Круг 20" whose rows all carry a
    // document: the first row with that text is taken.
    for (int i = 0; i < rows.size(); ++i)
        if (same(rows.at(i).first)) return i + 1;
    return 0;
}

int CatalogueKeptRow(int remembered, int count)
{
    // The count is tested first, so an empty list gives 0 even without a remembered row. Otherwise
    // the result lies from 1 to count: 7 remembered of 5 gives 5.
    if (count <= 0) return 0;
    if (remembered < 1) return 1;
    return remembered > count ? count : remembered;
}

QString CatalogueNotForSection(const QString& title)
{
    return QStringLiteral("Эта запись не для раздела \"") + title + QLatin1Char('"');
}

QString CatalogueForSection(const QString& title)
{
    return QStringLiteral("Эта запись для раздела \"") + title + QLatin1Char('"');
}

QString CatalogueNotWritten(bool change)
{
    return change ? QStringLiteral("Запись не изменена") : QStringLiteral("Запись не добавлена");
}

QString CatalogueDeleteQuestion(const QString& rowText)
{
    return QStringLiteral("Удалить запись из базы данных?") + kCrLf + rowText;
}

void LineCount(const QString& text, int& count, QString& description)
{
    if (text.isEmpty()) {
        count = 0;
        description = QStringLiteral("Текст отсутствует");
        return;
    }
    // Breaks are counted, not filled lines, so a text ending in a break has one line more: "A" and
    // a break give 2.
    count = int(text.count(QStringLiteral("\r\n"))) + 1;
    const QString number = QString::number(count);
    // Russian takes one form for 1, another for 2 to 4 and a third for 5 to 20. From 21 the forms
    // would start over, and the fixed text needs none.
    if (count == 1)
        description = number + QStringLiteral(" строка");
    else if (count <= 4)
        description = number + QStringLiteral(" строки");
    else if (count <= 20)
        description = number + QStringLiteral(" строк");
    else
        description = QStringLiteral("Больше двадцати строк");
}

QString SectionPictureKey(const QString& iconKey)
{
    QString key = iconKey;
    // Removes the two letters wherever they occur, not just at the front, so a section key must
    // not contain "ln" or "vc" itself. "lnsbor" and "vcsbor" both give "sbor".
    key.remove(QStringLiteral("ln"));
    key.remove(QStringLiteral("vc"));
    return key;
}

QString LiteraOfExecutionsOverTitleBlock(const QString& executions, const QString& titleBlock)
{
    if (executions.isEmpty()) return titleBlock;
    // One differing cell is enough to keep the executions' litera. Comparing split cells rather
    // than whole texts ignores differences in how the cells are written out.
    for (const QString& cell : {clsAttDoc::A_L1(), clsAttDoc::A_L2(), clsAttDoc::A_L3()})
        if (velto::LiteraSplit(executions, cell) != velto::LiteraSplit(titleBlock, cell))
            return executions;
    // All three cells agree, so the title block's own spelling is kept.
    return titleBlock;
}

void TitleForSpecification(clsAttDoc& record)
{
    const QString oboz = record.aOboz();
    const qsizetype blank = oboz.indexOf(u' ');
    // "АБВ.123 СБ" becomes "АБВ.123". A designation without a blank is not written back, and one
    // that begins with a blank becomes empty.
    if (blank >= 0) record.aOboz(oboz.left(blank));
    record.aNaim(record.aNaimDB());
    record.aPerv(QString());
    record.aTdoc(QString());
}

} // namespace velto::specrules
