// The decisions of the load dialog without its widgets: the columns of the executions list, the
// edit fields, new rows, the next number and code and the notices.

#include "ui/specification/LoadRules.h"

#include "core/Executions.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"

namespace velto::load {

namespace {

using rt::kCrLf;

bool isNumberText(const QString& text)
{
    return rt::Like(text, QStringLiteral("###")) || rt::Like(text, QStringLiteral("##")) ||
           rt::Like(text, QStringLiteral("##.##"));
}

// "/<project>" in a path, or -1; an empty project is never found.
int projectAt(const QString& path, const QString& project)
{
    if (project.isEmpty()) return -1;
    return int(NativePath(path).indexOf(QLatin1Char('/') + project));
}

} // namespace

const QVector<ColumnSpec>& Columns()
{
    using A = wid::ColumnAlign;
    static const QVector<ColumnSpec> columns = {
        {QStringLiteral("proj"), QStringLiteral("Проект"), A::Left, ExecProject},
        {QStringLiteral("base"), QStringLiteral("Базовое обозначение"), A::Left, ExecBaseOboz},
        {QStringLiteral("var"), QStringLiteral("Исп."), A::Center, ExecNumber},
        {QStringLiteral("code"), QStringLiteral("Индекс проекта"), A::Center, ExecProjIndex},
        {QStringLiteral("pict"), QStringLiteral("Рис."), A::Center, ExecFigure},
        {QStringLiteral("lite"), QStringLiteral("Лит."), A::Center, ExecLiteras},
        {QStringLiteral("mass"), QStringLiteral("Масса, кг"), A::Center, ExecMass},
        {QStringLiteral("fn"), QStringLiteral("Имя файла"), A::Left, -1},
        {QStringLiteral("pnum"), QStringLiteral("Part Number"), A::Left, ExecPartNumber},
        {QStringLiteral("desc"), QStringLiteral("Description"), A::Left, ExecDescription},
        {QStringLiteral("sheet"), QStringLiteral("Лист"), A::Center, ExecSheet},
        {QStringLiteral("view"), QStringLiteral("Вид"), A::Center, ExecView},
    };
    return columns;
}

QString Row::column(int c) const
{
    switch (c) {
    case ColProj:
        return proj;
    case ColBase:
        return base;
    case ColVar:
        return var;
    case ColCode:
        return code;
    case ColPict:
        return pict;
    case ColLite:
        return lite;
    case ColMass:
        return mass;
    case ColFn:
        return fn;
    case ColPnum:
        return pnum;
    case ColDesc:
        return desc;
    case ColSheet:
        return sheet;
    case ColView:
        return view;
    default:
        return QString();
    }
}

void Row::setColumn(int c, const QString& text)
{
    QString* slots[] = {&proj, &base, &var,  &code, &pict,  &lite,
                        &mass, &fn,   &pnum, &desc, &sheet, &view};
    if (c >= 0 && c < ColumnCount) *slots[c] = text;
}

void AddPickItems(const ExecutionsTable& t, int e, QStringList& indexItems, QStringList& baseItems)
{
    auto add = [](QStringList& list, const QString& text) {
        if (!text.isEmpty() && !list.contains(text, Qt::CaseInsensitive)) list << text;
    };
    add(indexItems, t.at(ExecProjIndex, e));
    add(baseItems, t.at(ExecBaseOboz, e));
    const QString partNumber = t.at(ExecPartNumber, e);
    const qsizetype blank = partNumber.indexOf(QLatin1Char(' '));
    QString cut = blank > 0 ? partNumber.left(blank) : partNumber;
    QString base, execution, docCode;
    add(baseItems, SplitOboz(cut, base, execution, docCode));
}

void NextNumberAndCode(const Rows& rows, QString& nextNumber, QString& nextCode)
{
    for (const Row& r : rows) {
        if (r.var.isEmpty()) {
            nextNumber = QStringLiteral("01");
            continue;
        }
        if (!nextNumber.isEmpty() && rt::Val(r.var) < rt::Val(nextNumber)) continue;
        const double next = rt::Val(r.var) + 1;
        if (r.var.size() == 2)
            nextNumber = rt::Format(next, QStringLiteral("00"));
        else if (r.var.size() == 3)
            nextNumber = rt::Format(next, QStringLiteral("000"));
        nextCode = nextNumber;
    }
}

Row NewRow(const ExecutionsTable& t, int e, const QString& nextNumber, const QString& nextCode)
{
    Row r;
    r.tag = t.at(ExecAssemblyPath, e);
    r.proj = t.at(ExecProject, e);
    r.base = t.at(ExecBaseOboz, e);
    const QString index = t.at(ExecProjIndex, e);
    const QString number = t.at(ExecNumber, e);
    if (!index.isEmpty() || !number.isEmpty()) {
        r.code = index.isEmpty() ? nextCode : index;
        r.var = number.isEmpty() ? nextNumber : number;
    } else {
        r.code = nextCode;
        r.var = nextNumber;
    }
    r.pict = t.at(ExecFigure, e);
    r.lite = t.at(ExecLiteras, e);
    r.mass = t.at(ExecMass, e);
    r.fn = FileNameOfPath(r.tag);
    r.pnum = t.at(ExecPartNumber, e);
    r.desc = t.at(ExecDescription, e);
    r.sheet = t.at(ExecSheet, e);
    r.view = t.at(ExecView, e);
    return r;
}

QString DuplicateNotice(const Rows& rows, const QString& path)
{
    for (const Row& r : rows) {
        if (r.tag.compare(path, Qt::CaseInsensitive) != 0) continue;
        const int at = projectAt(path, r.proj);
        const QString shown = at >= 0 ? QStringLiteral("...") + NativePath(path).mid(at) : path;
        return QStringLiteral("Файл") + kCrLf + shown + kCrLf + QStringLiteral("уже добавлен!");
    }
    return QString();
}

LoadState CheckListItems(const Rows& rows, long colour)
{
    if (colour == kRed) return {};
    bool failed = false;
    for (int i = 0; i < rows.size() && !failed; ++i) {
        const Row& r = rows.at(i);
        if (r.proj.isEmpty() || r.code.isEmpty() || r.base.isEmpty() || r.var.isEmpty()) {
            failed = true;
            break;
        }
        for (int j = i + 1; j < rows.size(); ++j) {
            const Row& later = rows.at(j);
            if (later.proj != r.proj || later.code == r.code || later.base != r.base ||
                later.var == r.var) {
                failed = true;
                break;
            }
        }
    }
    LoadState s;
    s.loadEnabled = !rows.isEmpty() && (!failed || rows.size() == 1);
    s.tableEnabled = rows.size() >= 2 && s.loadEnabled;
    return s;
}

FieldResult EditField(Rows& rows, int selected, int index, const QString& textIn, bool write)
{
    FieldResult f;
    if (rows.isEmpty()) return f;
    f.checked = true;
    if (selected < 0 || selected >= rows.size()) {
        f.colour = kBlack;
        return f;
    }
    f.colour = index == 3 ? kBlack : kRed;
    const QString text = rt::Trim(textIn);
    if (text.isEmpty() && index != 3) return f;
    Row& row = rows[selected];
    auto unique = [&](const QString Row::*member, bool sameBaseOnly) {
        for (int i = 0; i < rows.size(); ++i) {
            if (i == selected) continue;
            if (sameBaseOnly && rows.at(i).base != row.base) continue;
            if (rows.at(i).*member == text) return false;
        }
        return true;
    };
    switch (index) {
    case 1:
        f.colour = kBlack;
        if (write)
            for (Row& r : rows)
                r.base = text;
        break;
    case 2:
        if (isNumberText(text) && unique(&Row::var, true)) {
            f.colour = kWindowText;
            f.baseWindowText = true;
            if (write) row.var = text;
        }
        f.sortByNumber = true;
        break;
    case 0:
        if (unique(&Row::code, false)) {
            f.colour = kWindowText;
            if (write) row.code = text;
        }
        break;
    case 3:
        f.colour = kBlack;
        if (write) row.pict = text;
        break;
    default:
        break;
    }
    return f;
}

bool InNumberOrder(const Rows& rows)
{
    for (int i = 1; i < rows.size(); ++i)
        if (QString::compare(rows.at(i - 1).var, rows.at(i).var, Qt::CaseInsensitive) > 0)
            return false;
    return true;
}

QString PathLabel(const Row& row, bool& found)
{
    found = true;
    if (row.proj.isEmpty()) return row.tag;
    const int at = projectAt(row.tag, row.proj);
    if (at < 0) {
        found = false;
        return QString();
    }
    return QStringLiteral("...") + NativePath(row.tag).mid(at);
}

QString MissingProjectNotice(const Row& row)
{
    return QStringLiteral("Файл:") + kCrLf + row.tag + kCrLf + QStringLiteral("в проекте \"") +
           velto::QuotedText(row.proj) + QStringLiteral("\" отсутствует.") + kCrLf +
           QStringLiteral("Возможно, надо заменить таблицу исполнений.");
}

CountText DigitsOnly(const QString& text, int caret)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    QString digits;
    for (QChar ch : s)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    digits = digits.left(3);
    if (digits.isEmpty()) return {QStringLiteral("1"), 1};
    if (digits == text) return {digits, caret};
    return {digits, std::min(caret, int(digits.size()))};
}

QString DrawingBaseOboz(const QString& path)
{
    const QString name = FileNameOfPath(path);
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    QString base = blank >= 0 ? name.left(blank) : point >= 0 ? name.left(point) : name;
    const bool suffix = rt::Like(base, QStringLiteral("*#[-—]###")) ||
                        rt::Like(base, QStringLiteral("*#[-—]##")) ||
                        rt::Like(base, QStringLiteral("*#[-—]##.##"));
    if (suffix) {
        qsizetype dash = base.lastIndexOf(QChar(0x2014));
        if (dash < 0) dash = base.lastIndexOf(QLatin1Char('-'));
        if (dash >= 0) base = base.left(dash);
    }
    return base;
}

ExecutionsTable GetArrayVar(const Rows& rows)
{
    ExecutionsTable t;
    t.resize(int(rows.size()));
    for (int e = 0; e < rows.size(); ++e) {
        const Row& r = rows.at(e);
        for (int c = 0; c < ColumnCount; ++c) {
            const int field = Columns().at(c).field;
            if (field >= 0) t.at(field, e) = r.column(c);
        }
        t.at(ExecAssemblyPath, e) = r.tag;
    }
    return t;
}

QString CommonLitera(const ExecutionsTable& t)
{
    const QString first = t.at(ExecLiteras, 0);
    for (int e = 1; e < t.count(); ++e)
        if (t.at(ExecLiteras, e) != first) return QStringLiteral("—");
    return first;
}

} // namespace velto::load
