// The decisions of the sections dialog without its widgets: the section tree, document and kit
// rows, the approval sheet, the marking of documents, the learnt notes and the format choices.

#include "ui/specification/SectRules.h"

#include "core/Executions.h"
#include "core/TextHelpers.h"

#include <algorithm>

namespace velto::sect {

namespace {

// The groups of documentation nodes, in the order their nodes are added and tested.
const QStringList& sectDocGroupNames()
{
    static const QStringList names = {
        QStringLiteral("Чертежи"),         QStringLiteral("Схемы"),
        QStringLiteral("Текстовая"),       QStringLiteral("Производственная"),
        QStringLiteral("Экплуатационная"), QStringLiteral("Ремонтная"),
    };
    return names;
}

// A field of a kinds-table row; a short row reads as empty fields.
QString sectKindField(const QVector<QStringList>& kinds, int row, int field)
{
    if (row < 0 || row >= kinds.size()) return QString();
    return kinds.at(row).value(field);
}

} // namespace

QStringList FormatChoices()
{
    return QStringLiteral("A4/A3/A2/A1/A0/A4, A3/БЧ").split(u'/');
}

QStringList UnitChoices()
{
    return QStringLiteral("см/м/км/г/кг/т/см2/дм2/м2/см3/дм3/м3").split(u'/');
}

QStringList SuffixChoices()
{
    QStringList items;
    for (int i = 0; i <= 7; ++i)
        items << QStringLiteral("0") + QString::number(i);
    return items;
}

const QStringList& SectImageKeys()
{
    static const QStringList keys =
        QStringLiteral("doku dokudwg dokusch dokutxt dokurep dokuexp dokuman koms sbor deta stan "
                       "mounting washer sbolt pin shaft bolt vint nut rivet ring bearing other "
                       "prch0 prch mate0 mate mateother komt tools komtother package note nonote "
                       "elmo sborai detaai drawai const pere lu")
            .split(u' ');
    return keys;
}

// ---- Section tree --------------------------------------------------------------------------

void AddDocNodes(std::vector<SectTreeNode>& nodes, const QString& relative, const QString& name,
                 const QString& prefix)
{
    const QString top = prefix + name;
    nodes.push_back({top, kDokuSection, QStringLiteral("doku"), relative});
    const QStringList& g = sectDocGroupNames();
    const QStringList pictures = {QStringLiteral("dokudwg"), QStringLiteral("dokusch"),
                                  QStringLiteral("dokutxt"), QStringLiteral("dokuman"),
                                  QStringLiteral("dokuexp"), QStringLiteral("dokurep")};
    const QString text = top + u'_' + g.at(2);
    for (int i = 0; i < 6; ++i)
        nodes.push_back({top + u'_' + g.at(i), g.at(i), pictures.at(i), i < 3 ? top : text,
                         i == 2 && prefix.isEmpty()});
}

QString NotePicture(const QString& firstNoteLine)
{
    return firstNoteLine.isEmpty() ? QStringLiteral("nonote") : QStringLiteral("note");
}

std::vector<SectTreeNode> SectionTreeNodes(const QString& firstNoteLine)
{
    std::vector<SectTreeNode> nodes;
    AddDocNodes(nodes, QString(), kDokuSection, QString());
    nodes.push_back({kKomtSection, kKomtSection, QStringLiteral("komt"), QString()});
    const QString k = kKomtSection + u'_';
    AddDocNodes(nodes, kKomtSection, kKomtSection, k);
    const std::pair<const char*, const char*> kits[] = {
        {"Инструменты и принадлежности", "tools"},
        {"Монтажные части", "mounting"},
        {"Сменные части", "komt"},
        {"Запасные части", "komt"},
        {"Укладочные средства", "komt"},
        {"Прочие комплекты", "komtother"},
        {"Упаковка", "package"},
        {"Сборочные единицы", "sbor"},
        {"Детали", "deta"},
        {"Стандартные изделия", "stan"},
    };
    for (const auto& [text, picture] : kits)
        nodes.push_back({k + QString::fromUtf8(text), QString::fromUtf8(text),
                         QString::fromUtf8(picture), kKomtSection});
    const QString stan = k + QStringLiteral("Стандартные изделия");
    const std::pair<const char*, const char*> standard[] = {
        {"Болты", "bolt"},     {"Винты", "vint"},  {"Валы", "shaft"},         {"Гайки", "nut"},
        {"Заклепки", "rivet"}, {"Кольца", "ring"}, {"Подшипники", "bearing"}, {"Шайбы", "washer"},
        {"Шпильки", "sbolt"},  {"Штифты", "pin"},  {"Другие", "other"},
    };
    for (const auto& [text, picture] : standard)
        nodes.push_back({stan + u'_' + QString::fromUtf8(text), QString::fromUtf8(text),
                         QString::fromUtf8(picture), stan});
    nodes.push_back({k + QStringLiteral("Прочие изделия"), QStringLiteral("Прочие изделия"),
                     QStringLiteral("prch"), kKomtSection});
    const QString mate = k + QStringLiteral("Материалы");
    nodes.push_back({mate, QStringLiteral("Материалы"), QStringLiteral("mate"), kKomtSection});
    const char* materials[] = {"Металлы черные",
                               "Магнитоэлектрки и ферромагнетики",
                               "Металлы цветные, благородные, редкие",
                               "Кабели, провода, шнуры",
                               "Пластмасса, пресс-материалы",
                               "Бумага, текстиль",
                               "Лесоматериалы",
                               "Резина, кожа",
                               "Минералы, керамика, стекло",
                               "Лаки, краски, нефтепродукты, химикаты"};
    for (const char* text : materials)
        nodes.push_back({mate + u'_' + QString::fromUtf8(text), QString::fromUtf8(text),
                         QStringLiteral("mate"), mate});
    nodes.push_back({mate + QStringLiteral("_Другие материалы"), QStringLiteral("Другие материалы"),
                     QStringLiteral("mateother"), mate});
    nodes.push_back({kNoteSection, kNoteSection, NotePicture(firstNoteLine), QString()});
    return nodes;
}

QString SectionOfPath(const QString& path)
{
    for (const QString& s : {kDokuSection, kKomtSection, kNoteSection})
        if (path.startsWith(s, Qt::CaseInsensitive)) return s;
    return QString();
}

SectNodeView SectNodeClickView(const QString& key, const QString& path, bool onlySelected)
{
    SectNodeView v;
    v.section = SectionOfPath(path);
    v.orderButtons = v.section == kDokuSection && !onlySelected;
    v.approvalShown = path.contains(kDokuSection);
    v.notePanel = key == kNoteSection;
    bool formats = key == kDokuSection;
    for (const QString& g : sectDocGroupNames())
        formats = formats || key.contains(g, Qt::CaseInsensitive);
    v.formatEnabled = formats;
    if (formats) v.formatItems = QStringList{QString()} + FormatChoices();
    return v;
}

QString DialogIconOfKey(const QString& key)
{
    bool doc = key == kDokuSection;
    for (const QString& g : sectDocGroupNames())
        doc = doc || key.contains(kDokuSection + u'_' + g);
    if (doc) return QStringLiteral("doku");
    const QStringList standard = QStringLiteral("Болты Винты Валы Гайки Заклепки Кольца "
                                                "Подшипники Шайбы Шпильки Штифты")
                                     .split(u' ');
    for (const QString& s : standard)
        if (key.contains(s)) return QStringLiteral("stan");
    if (key.contains(QStringLiteral("Стандартные изделия_Другие"))) return QStringLiteral("stan");
    if (key.startsWith(kKomtSection)) return QStringLiteral("komt");
    if (key == kNoteSection) return QStringLiteral("note");
    return QString();
}

QString GroupFilterOfKey(const QString& key)
{
    if (key == kDokuSection) return QStringLiteral("0");
    const QStringList filters = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("345"),
                                 QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    const QStringList& g = sectDocGroupNames();
    for (int i = 0; i < g.size(); ++i)
        if (key.contains(g.at(i))) return filters.at(i);
    return QString();
}

// ---- Item lists ----------------------------------------------------------------------------

std::vector<ListRow> DocListRows(const QVector<QStringList>& kinds, const DokuArray& docs,
                                 const QString& filter, const QString& execution)
{
    std::vector<ListRow> rows;
    const bool anyDoc = !docs.at(Doku::DocCode, 0).isEmpty();
    for (int r = 0; r < kinds.size(); ++r) {
        const QString group = sectKindField(kinds, r, Doku::Group);
        if (filter != QStringLiteral("0") && !filter.contains(group)) continue;
        const QString code = sectKindField(kinds, r, Doku::DocCode);
        ListRow row{u' ' + code + u'\t' + sectKindField(kinds, r, Doku::NaimLine), r, false};
        if (anyDoc)
            for (int j = 0; j < docs.count() && !row.marked; ++j)
                row.marked =
                    docs.at(Doku::Execution, j) == execution && docs.at(Doku::DocCode, j) == code;
        rows.push_back(row);
    }
    return rows;
}

std::vector<ListRow> KitListRows(const KomtArray& kits, const QString& execution)
{
    std::vector<ListRow> rows;
    if (kits.at(Komt::Naim, 0).isEmpty()) return rows;
    for (int j = 0; j < kits.count(); ++j)
        rows.push_back(
            {kits.at(Komt::Oboz, j) + u' ' + kits.at(Komt::Naim, j), j,
             !kits.at(Komt::Zero, j).isEmpty() && kits.at(Komt::Execution, j) == execution});
    return rows;
}

void KeepMarkedOnly(std::vector<ListRow>& rows)
{
    std::vector<ListRow> kept;
    for (const ListRow& r : rows)
        if (r.marked) kept.push_back(r);
    rows.swap(kept);
}

QString NoteMaskColumn(bool formAShown, bool formBShown)
{
    if (formAShown) return QStringLiteral("SP_PRMA");
    if (formBShown) return QStringLiteral("SP_PRMB");
    return QString();
}

ShownItem ShownDocument(const QVector<QStringList>& kinds, const DokuArray& docs, int r,
                        const QString& execution, bool marked, const QString& noteMask,
                        const BreakText& breakText)
{
    ShownItem s;
    s.name = breakText(sectKindField(kinds, r, Doku::NaimLine), QStringLiteral("SP"));
    const QString numb = sectKindField(kinds, r, Doku::Numb);
    int j = -1;
    if (marked)
        for (int i = 0; i < docs.count() && j < 0; ++i)
            if (docs.at(Doku::Numb, i) == numb && docs.at(Doku::Execution, i) == execution) j = i;
    if (j >= 0) {
        s.base = docs.at(Doku::Base, j);
        s.suffix = docs.at(Doku::Suffix, j);
        s.format = docs.at(Doku::Format, j);
        s.docRow = j;
        const QString d = ObozWithExecution(s.base, s.suffix) + u' ' + docs.at(Doku::DocCode, j);
        const QString note = docs.at(Doku::Note, j);
        s.note = noteMask.isEmpty() ? note : breakText(note, noteMask);
        s.varNode = d + u'_' + execution;
        s.varNodeUnless = d + QStringLiteral("-ЛУ_") + execution;
    } else {
        s.format = sectKindField(kinds, r, Doku::Format);
        s.suffix = QStringLiteral("00");
        s.varNode = VarNodeKeyOf(execution);
    }
    const QString sheet = sectKindField(kinds, r, Doku::DocCode) + QStringLiteral("-ЛУ");
    for (int i = 0; i < docs.count() && !s.approval; ++i)
        s.approval = docs.at(Doku::DocCode, i) == sheet && docs.at(Doku::Execution, i) == execution;
    return s;
}

ShownItem ShownKit(const KomtArray& kits, int r, const QString& noteMask,
                   const BreakText& breakText)
{
    ShownItem s;
    if (r < 0 || r >= kits.count()) return s;
    s.name = breakText(kits.at(Komt::Naim, r), QStringLiteral("SP"));
    s.format = kits.at(Komt::Format, r);
    const QString note = kits.at(Komt::Note, r);
    s.note = noteMask.isEmpty() ? note : breakText(note, noteMask);
    return s;
}

QString DocObozLine(const DokuArray& docs, int j)
{
    if (j < 0 || j >= docs.count()) return QString();
    return ObozWithExecution(docs.at(Doku::Base, j), docs.at(Doku::Suffix, j)) + u' ' +
           docs.at(Doku::DocCode, j) + u' ' + docs.at(Doku::NaimLine, j);
}

// ---- Executions tree -----------------------------------------------------------------------

QString IconByDocGroup(const QString& group, const QString& code)
{
    if (code.contains(QStringLiteral("-ЛУ"), Qt::CaseInsensitive)) return QStringLiteral("lu");
    if (group == QStringLiteral("2")) return QStringLiteral("dokusch");
    if (group == QStringLiteral("3")) return QStringLiteral("dokuman");
    if (group == QStringLiteral("4")) return QStringLiteral("dokuexp");
    if (group == QStringLiteral("5")) return QStringLiteral("dokurep");
    return QStringLiteral("dokudwg");
}

void ClearDocExecutions(DokuArray& docs)
{
    for (int j = 0; j < docs.count(); ++j)
        docs.at(Doku::Execution, j).clear();
}

QString VarNodeKeyOf(const QString& execution)
{
    return execution.isEmpty() ? QStringLiteral("const") : QStringLiteral("pere_") + execution;
}

std::vector<VarTreeNode> VarTreeNodes(const ExecutionsTable& executions, const QString& section,
                                      const DokuArray& docs, const KomtArray& kits)
{
    std::vector<VarTreeNode> nodes;
    const QString constant = QStringLiteral("Постоянные данные");
    if (executions.count() > 1) {
        nodes.push_back({QStringLiteral("const"), constant, QStringLiteral("const"), QString(),
                         QString(), true, false});
        for (int i = 0; i < executions.count(); ++i) {
            const QString number = executions.at(ExecNumber, i);
            nodes.push_back({VarNodeKeyOf(number),
                             executions.at(ExecProjIndex, i) + QStringLiteral("   исп. ") + number,
                             QStringLiteral("pere"), number, QString(), true, true});
        }
    } else {
        const QString index = executions.at(ExecProjIndex, 0);
        nodes.push_back({QStringLiteral("const"), index.isEmpty() ? constant : index,
                         QStringLiteral("doku"), QString(), QString(), true, true});
    }
    if (section == kDokuSection && !docs.at(Doku::DocCode, 0).isEmpty()) {
        for (int j = 0; j < docs.count(); ++j) {
            const QString e = docs.at(Doku::Execution, j);
            const QString text =
                ObozWithExecution(docs.at(Doku::Base, j), docs.at(Doku::Suffix, j)) + u' ' +
                docs.at(Doku::DocCode, j);
            nodes.push_back({text + u'_' + e, text,
                             IconByDocGroup(docs.at(Doku::Group, j), docs.at(Doku::DocCode, j)), e,
                             VarNodeKeyOf(e)});
        }
    } else if (section == kKomtSection && !kits.at(Komt::Naim, 0).isEmpty()) {
        for (int j = 0; j < kits.count(); ++j) {
            const QString e = kits.at(Komt::Execution, j);
            const QString text = (kits.at(Komt::Oboz, j) + u' ' + kits.at(Komt::Naim, j)).trimmed();
            nodes.push_back({text + u'_' + e, text, QStringLiteral("komt"), e, VarNodeKeyOf(e)});
        }
    }
    return nodes;
}

QString VarExpandKey(const QString& section, const QString& execution)
{
    if (section != kDokuSection && section != kKomtSection) return QString();
    return VarNodeKeyOf(execution);
}

int KitRowForNode(const QStringList& rows, const QString& nodeText)
{
    const QString text = nodeText.trimmed();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).trimmed().compare(text, Qt::CaseInsensitive) == 0) return i;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).contains(text, Qt::CaseInsensitive)) return i;
    return -1;
}

int DocRowForNode(const QStringList& rows, const QString& nodeText)
{
    QString code = nodeText.mid(nodeText.lastIndexOf(u' ') + 1);
    const int sheet = code.indexOf(QStringLiteral("-ЛУ"));
    if (sheet >= 0) code = code.left(sheet);
    for (int i = 0; i < rows.size(); ++i) {
        const QString& row = rows.at(i);
        const int tab = row.indexOf(u'\t');
        if (tab < 1 || !row.startsWith(u' ')) continue;
        if (row.mid(1, tab - 1) == code) return i;
    }
    return -1;
}

// ---- Marking documents ---------------------------------------------------------------------

namespace {

DokuArray sectRowsOf(const QVector<DokuArray::Entry>& entries)
{
    DokuArray rows;
    for (int i = 0; i < entries.size(); ++i) {
        if (i > 0) rows.insertAt(i);
        rows.entry(i) = entries.at(i);
    }
    return rows;
}

const QString kSectSheet = QStringLiteral("-ЛУ");

} // namespace

int ApprovalRowOf(const DokuArray& docs, int j)
{
    if (j < 0 || j + 1 >= docs.count()) return -1;
    const QString code = docs.at(Doku::DocCode, j);
    if (code.isEmpty() || docs.at(Doku::DocCode, j + 1) != code + kSectSheet) return -1;
    return j + 1;
}

DokuArray::Entry DocRowOfKind(const QStringList& kind, const QString& execution,
                              const QString& suffix)
{
    DokuArray::Entry e;
    for (int f = 0; f < Doku::Count; ++f)
        e[size_t(f)] = kind.value(f);
    e[Doku::Execution] = execution;
    e[Doku::Suffix] = suffix;
    return e;
}

RowEdit MarkDocument(const DokuArray& docs, const QStringList& kind, const QString& execution,
                     const QString& suffix)
{
    RowEdit edit;
    const DokuArray::Entry fresh = DocRowOfKind(kind, execution, suffix);
    if (docs.at(Doku::Weight, 0).isEmpty()) {
        edit.rows = sectRowsOf({fresh});
        return edit;
    }
    const QString numb = kind.value(Doku::Numb);
    QVector<DokuArray::Entry> out;
    bool applied = false;
    bool constantKept = false; // E empty: the constant row of K is there
    bool taken = false;        // E set: a row of K is E's
    int inserted = -1;
    for (int i = 0; i < docs.count();) {
        DokuArray::Entry row = docs.entry(i);
        const int order = row[Doku::Numb].compare(numb);
        if (order < 0) {
            out << row;
            ++i;
            continue;
        }
        if (order > 0) {
            if (!applied && inserted < 0) {
                inserted = int(out.size());
                out << fresh;
            }
            out << row;
            ++i;
            continue;
        }
        const int sheet = ApprovalRowOf(docs, i);
        DokuArray::Entry sheetRow = sheet >= 0 ? docs.entry(sheet) : DokuArray::Entry{};
        const int next = sheet >= 0 ? sheet + 1 : i + 1;
        const auto keep = [&] {
            out << row;
            if (sheet >= 0) out << sheetRow;
        };
        if (row[Doku::Execution] == execution) {
            row[Doku::Suffix] = suffix;
            if (sheet >= 0) sheetRow[Doku::Suffix] = suffix;
            keep();
            applied = true;
            constantKept = constantKept || execution.isEmpty();
            taken = true;
        } else if (execution.isEmpty()) {
            if (!constantKept) {
                row[Doku::Execution].clear();
                if (sheet >= 0) sheetRow[Doku::Execution].clear();
                keep();
                constantKept = true;
                edit.converted = true;
            } else {
                edit.removed = true;
            }
            applied = true;
        } else if (row[Doku::Execution].isEmpty() && !taken) {
            row[Doku::Execution] = execution;
            if (sheet >= 0) sheetRow[Doku::Execution] = execution;
            edit.statusRow = int(out.size());
            keep();
            taken = true;
            applied = true;
            edit.converted = true;
        } else {
            keep();
        }
        i = next;
    }
    if (!applied && inserted < 0) out << fresh;
    if (inserted >= 0) edit.statusRow = inserted;
    edit.rows = sectRowsOf(out);
    return edit;
}

RowEdit UnmarkDocument(const DokuArray& docs, const QString& numb, const QString& execution)
{
    RowEdit edit;
    edit.rows = docs;
    int j = -1;
    for (int i = 0; i < docs.count() && j < 0; ++i)
        if (docs.at(Doku::Numb, i) == numb && docs.at(Doku::Execution, i) == execution &&
            !docs.at(Doku::Weight, i).isEmpty())
            j = i;
    if (j < 0) return edit;
    edit.removed = true;
    if (docs.count() == 1) {
        edit.rows.clear();
        return edit;
    }
    const int sheet = ApprovalRowOf(docs, j);
    if (sheet >= 0 && docs.at(Doku::Execution, sheet) == execution) edit.rows.removeAt(sheet);
    edit.rows.removeAt(j);
    return edit;
}

bool FindConstData(int executions, DokuArray& rows)
{
    if (executions == 1) return false;
    const auto code = [&rows](int i) { return rows.at(Doku::DocCode, i); };
    const auto suffix = [&rows](int i) { return rows.at(Doku::Suffix, i); };
    const auto name = [&rows](int i) { return rows.at(Doku::NaimLine, i); };
    int run = 1;
    bool merged = false;
    for (int i = 1; i <= rows.upperBound(); ++i) {
        int against = i - 1;
        if (code(i).contains(kSectSheet)) {
            ++i;
            if (i > rows.upperBound()) break;
            against = i - 2;
        }
        if (code(i) != code(against) || suffix(i) != suffix(against)) {
            if (!code(i).contains(kSectSheet)) run = 1;
            continue;
        }
        if (++run != executions) continue;
        int k = i;
        while (k >= 1 && suffix(k - 1) == suffix(k) &&
               (name(k - 1).contains(name(k)) || name(k).contains(name(k - 1)))) {
            rows.entry(k) = DokuArray::Entry{};
            --k;
        }
        rows.at(Doku::Execution, k).clear();
        merged = true;
    }
    if (!merged) return false;
    QVector<DokuArray::Entry> kept;
    for (int i = 0; i < rows.count(); ++i)
        if (!rows.at(Doku::Weight, i).isEmpty()) kept << rows.entry(i);
    rows = sectRowsOf(kept);
    return true;
}

int DocRowByName(const DokuArray& docs, const QString& name, const QString& execution)
{
    for (int i = 0; i < docs.count(); ++i)
        if (docs.at(Doku::NaimLine, i) == name && docs.at(Doku::Execution, i) == execution &&
            !docs.at(Doku::Weight, i).isEmpty())
            return i;
    return -1;
}

int AddApprovalSheet(DokuArray& docs, const QString& code, const QString& suffix,
                     const QString& execution, const QString& note)
{
    for (int j = 0; j < docs.count(); ++j) {
        if (docs.at(Doku::DocCode, j) != code || docs.at(Doku::Suffix, j) != suffix ||
            docs.at(Doku::Execution, j) != execution || code.isEmpty())
            continue;
        DokuArray::Entry sheet = docs.entry(j);
        sheet[Doku::Execution] = execution;
        sheet[Doku::DocCode] = code + kSectSheet;
        sheet[Doku::NaimLine] += QStringLiteral(" Лист утверждения");
        sheet[Doku::NaimCrLf] += QStringLiteral(" Лист утверждения");
        sheet[Doku::Format] = QStringLiteral("A4");
        sheet[Doku::Note] = note;
        docs.insertAt(j + 1);
        docs.entry(j + 1) = sheet;
        return j + 1;
    }
    return -1;
}

int RemoveApprovalSheet(DokuArray& docs, const QString& code, const QString& suffix,
                        const QString& execution)
{
    const QString sheet = code + kSectSheet;
    for (int j = 0; j < docs.count(); ++j)
        if (docs.at(Doku::DocCode, j) == sheet && docs.at(Doku::Suffix, j) == suffix &&
            docs.at(Doku::Execution, j) == execution && !code.isEmpty()) {
            docs.removeAt(j);
            return j;
        }
    return -1;
}

// ---- Order of documents --------------------------------------------------------------------

int MoveTargetRow(int row, int rows, bool down)
{
    if (row < 0 || row >= rows) return -1;
    const int to = down ? row + 1 : row - 1;
    return to >= 0 && to < rows ? to : -1;
}

void RenumberDocuments(DokuArray& docs, const QString& idA, const QString& numbA,
                       const QString& idB, const QString& numbB)
{
    QVector<DokuArray::Entry> rows;
    for (int i = 0; i < docs.count(); ++i) {
        DokuArray::Entry e = docs.entry(i);
        if (e[Doku::Weight].isEmpty() && e[Doku::DocCode].isEmpty()) continue;
        if (e[Doku::TdocId] == idA)
            e[Doku::Numb] = numbA;
        else if (e[Doku::TdocId] == idB)
            e[Doku::Numb] = numbB;
        rows << e;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DokuArray::Entry& a, const DokuArray::Entry& b) {
                         return a[Doku::Numb].compare(b[Doku::Numb]) < 0;
                     });
    docs = sectRowsOf(rows);
}

void NumbersFromKinds(DokuArray& docs, const QVector<QStringList>& kinds)
{
    for (int i = 0; i < docs.count(); ++i)
        for (const QStringList& k : kinds)
            if (!docs.at(Doku::TdocId, i).isEmpty() &&
                k.value(Doku::TdocId) == docs.at(Doku::TdocId, i)) {
                docs.at(Doku::Numb, i) = k.value(Doku::Numb);
                break;
            }
}

void KeepKindNames(QVector<QStringList>& reloaded, const QVector<QStringList>& before)
{
    for (QStringList& k : reloaded) {
        while (k.size() < Doku::Count)
            k << QString();
        for (const QStringList& old : before)
            if (old.value(Doku::TdocId) == k.at(Doku::TdocId)) {
                k[Doku::NaimLine] = old.value(Doku::NaimLine);
                k[Doku::NaimCrLf] = old.value(Doku::NaimCrLf);
                break;
            }
    }
}

// ---- Splitter between the trees -----------------------------------------------------------

float SplitterDragTop(float top, float y, float height, float varTop, float sectTop,
                      float sectHeight)
{
    float t = top + y - 0.4f * height;
    if (t < varTop + height) t = varTop + height;
    if (t > sectTop + sectHeight - 2 * height) t = sectTop + sectHeight - 2 * height;
    return t;
}

TreesLayout TreesAtSplitter(float splitterTop, float splitterHeight, float varTop, float listBottom)
{
    TreesLayout l;
    l.varHeight = splitterTop - varTop;
    l.sectTop = splitterTop + splitterHeight;
    l.sectHeight = listBottom - l.sectTop;
    return l;
}

// ---- Text boxes ----------------------------------------------------------------------------

NameKeyResult NameKeyUp(const QString& stored, const QString& text, int cursor, int keyCode)
{
    using R = NameKeyResult;
    const QString crlf = QStringLiteral("\r\n");
    const auto done = [](R::Kind kind, const QString& t, int p) {
        return R{kind, t, std::max(0, p)};
    };
    if ((keyCode >= 33 && keyCode <= 40) || stored.isEmpty() || text == stored) return R{};
    int p = cursor;
    if (keyCode == 8) {
        ++p;
    } else if (keyCode == 13) {
        if (!text.contains(u' ' + crlf) && !text.contains(crlf + u' '))
            return done(R::Restore, stored, p - 2);
    } else if (keyCode != 46) {
        return done(R::Restore, stored, p);
    }
    const auto bare = [&crlf](QString t) {
        t.remove(crlf);
        t.remove(u' ');
        return t;
    };
    if (bare(stored) != bare(text)) return done(R::Restore, stored, p);
    QString t = text;
    if (keyCode == 8) {
        t = t.left(std::max(0, p - 1)) + u' ' + t.mid(std::max(0, p - 1));
    } else if (keyCode == 46) {
        t = t.left(std::max(0, p)) + u' ' + t.mid(std::max(0, p));
    } else {
        if (t.contains(crlf + u' ')) t.replace(crlf + u' ', crlf);
        if (t.contains(u' ' + crlf)) {
            t.replace(u' ' + crlf, crlf);
            --p;
        }
    }
    return done(R::Learn, CleanLineBreaks(t, crlf), p);
}

QString NoteLearnText(const QString& format, const QString& note)
{
    if (format.size() <= 2) return note;
    return QStringLiteral("*) ") + format + QStringLiteral("\r\n") + note;
}

QString NoteLearnColumn(const QString& variantLetter)
{
    return variantLetter == QStringLiteral("А") ? QStringLiteral("SP_PRMA")
                                                : QStringLiteral("SP_PRMB");
}

NoteArray NotesOfText(const QString& text)
{
    NoteArray notes;
    if (text.isEmpty()) return notes;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        notes.append(line);
    return notes;
}

} // namespace velto::sect
