// The exchange between the list sheet and the attribute record: title-block values and their
// references read from the sheet and written to it.

#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"

#include <QFileInfo>

namespace {

// The record member of each slot (its loaded value is <name>First, its reference <name>Ref).
const QString& memberOfSlot(int slot)
{
    static const std::array<QString, clsGorvix::kSpisSlots> names = [] {
        std::array<QString, clsGorvix::kSpisSlots> n;
        const char* fixed[] = {
            "",       "",      "aOboz",  "aNaim",   "aPerv",   "aProj",   "aIzme",  "aIzml",
            "aNdoc",  "aIzmd", "aDesi",  "aChec",   "aAddb",   "aAddf",   "aNcon",  "aAppr",
            "aDesd",  "aChed", "aAddd",  "aNcod",   "aAppd",   "aLite",   "aFirm",  "aSpra",
            "aAlit",  "aAdoc", "aIcus",  "aInpo",   "aInpd",   "aInvz",   "aIndu",  "aIndd",
            "ObozLU", "",      "TitYes", "TitDepa", "TitCode", "TitMark", "TitYear"};
        for (int i = 0; i <= 38; ++i)
            n[static_cast<size_t>(i)] = QString::fromUtf8(fixed[i]);
        for (int k = 0; k < 6; ++k) {
            n[static_cast<size_t>(39 + k)] = QStringLiteral("Stamp%1").arg(k);
            n[static_cast<size_t>(45 + k)] = QStringLiteral("Post%1").arg(k);
            n[static_cast<size_t>(51 + k)] = QStringLiteral("Postf%1").arg(k);
            n[static_cast<size_t>(57 + k)] = QStringLiteral("Postd%1").arg(k);
        }
        n[63] = QStringLiteral("aNOP");
        return n;
    }();
    return names[static_cast<size_t>(slot)];
}

// The title-block slots every exchange reads or writes, in the order they are taken.
const std::vector<int>& titleBlockSlots()
{
    static const std::vector<int> order = [] {
        std::vector<int> o = {5, 4};
        for (int s = 6; s <= 20; ++s)
            o.push_back(s);
        o.push_back(2);
        o.push_back(3);
        for (int s = 21; s <= 31; ++s)
            o.push_back(s);
        return o;
    }();
    return order;
}

// Fails naming the first title the list sheet lacks, before anything is changed.
void requireTitles(const std::array<int, clsGorvix::kSpisSlots>& map,
                   std::initializer_list<int> extra)
{
    auto check = [&](int slot) {
        if (map[static_cast<size_t>(slot)] == 0)
            throw rt::Error(QStringLiteral("В листе \"список\" нет столбца \"%1\"")
                                .arg(clsGorvix::SpisTitle(slot)),
                            1004);
    };
    for (int s : extra)
        check(s);
    for (int s : titleBlockSlots())
        check(s);
}

// The real file name of the sheet's workbook; a workbook never saved is named as it will be saved.
QString workbookFileName(const wb::Worksheet& ws)
{
    const QString name = ws.Parent()->Name();
    if (QFileInfo(name).suffix().isEmpty()) return name + QStringLiteral(".xlsx");
    return name;
}

QString referenceText(int row, int col)
{
    return QStringLiteral("=список!R%1C%2").arg(row).arg(col);
}

} // namespace

QString clsGorvix::LfToCrLf(QString s)
{
    bool loneLf = false;
    for (qsizetype i = 1; i < s.size(); ++i)
        if (s[i] == u'\n' && s[i - 1] != u'\r') {
            loneLf = true;
            break;
        }
    if (!loneLf) return s;
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\r') {
            out += u'\r';
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

void clsGorvix::AttribsToSPIS(Sheet& oWorksheet, clsAttDoc& rec, const QString& sFontName)
{
    if (!oWorksheet) throw rt::Error(QStringLiteral("AttribsToSPIS: лист не задан"), 91);
    bool found = false;
    wb::Range row = RowWithAttribs(oWorksheet, ColSpis, true, found);
    if (row.isNothing()) return;
    // the whole row or nothing
    requireTitles(ColSpis, {0, 1});
    wb::Worksheet& list = *row.Parent();
    auto cell = [&](int slot) { return row.Cells(1, ColSpis[static_cast<size_t>(slot)]); };

    cell(0).setConstant(workbookFileName(*oWorksheet));
    const QString name = oWorksheet->Name();
    QString quoted = name;
    quoted.replace(QStringLiteral("'"), QStringLiteral("''"));
    list.addHyperlink(cell(1), QString(), QLatin1Char('\'') + quoted + QStringLiteral("'!A1"),
                      QString(), name);

    for (int slot : titleBlockSlots()) {
        const QString& m = memberOfSlot(slot);
        const QString shown = slot == 3    ? rec.TextByName(QStringLiteral("aNaimDB"))
                              : slot == 22 ? rec.TextByName(QStringLiteral("aFirmDB"))
                                           : rec.TextByName(m);
        cell(slot).setConstant(shown);
        rec.SetByName(m + QStringLiteral("First"), rec.TextByName(m));
    }

    const QString lu = rec.TextByName(QStringLiteral("ObozLU"));
    QString ignored;
    AttribToSpis(row, ColSpis[32], SpisTitle(32),
                 lu.isEmpty() ? QString() : QStringLiteral("Утвержден\n") + lu, ignored);
    for (int slot = 34; slot < kSpisSlots; ++slot) {
        QString v = rec.TextByName(memberOfSlot(slot));
        if (slot >= 45 && slot <= 50) v.remove(u'\r');
        AttribToSpis(row, ColSpis[static_cast<size_t>(slot)], SpisTitle(slot), v, ignored);
    }
    rec.SetByName(QStringLiteral("aNOPFirst"), rec.TextByName(QStringLiteral("aNOP")));

    row.Font().setName(sFontName);
    row.Font().setSize(FontSizeByFontName(sFontName, 14, 12, 10));
    row.Font().setItalic(mFontItalic);
    list.Cells().AutoFit();
}

bool clsGorvix::AttribsFromSPIS(clsAttDoc& rec, Sheet& oWorksheet)
{
    if (!oWorksheet) return false;
    bool found = false;
    wb::Range row = RowWithAttribs(oWorksheet, ColSpis, false, found);
    if (row.isNothing() || oWorksheet->Name() == QStringLiteral("список")) return false;
    // a list sheet that lacks a title leaves the record as it was
    requireTitles(ColSpis, {});
    auto text = [&](int slot) {
        return velto::WorkbookText(row.Cells(1, ColSpis[static_cast<size_t>(slot)]).Text());
    };

    rec.CallByName(QStringLiteral("Clear"));
    rec.SetByName(QStringLiteral("aFile"), oWorksheet->Parent()->Name());
    rec.SetByName(QStringLiteral("aShee"), oWorksheet->Name());
    for (int slot : titleBlockSlots())
        rec.SetByName(memberOfSlot(slot) + QStringLiteral("First"), LfToCrLf(text(slot)));
    if (ColSpis[32]) {
        QString lu = text(32);
        lu.remove(QStringLiteral("Утвержден"));
        lu.remove(u'\n');
        while (lu.startsWith(u' '))
            lu.remove(0, 1);
        while (lu.endsWith(u' '))
            lu.chop(1);
        rec.SetByName(QStringLiteral("ObozLUFirst"), lu);
    }
    for (int slot = 34; slot < kSpisSlots; ++slot) {
        if (!ColSpis[static_cast<size_t>(slot)]) continue;
        const QString v = LfToCrLf(text(slot));
        if (slot == 34)
            rec.SetByName(QStringLiteral("TitYes"), v);
        else
            rec.SetByName(memberOfSlot(slot) + QStringLiteral("First"), v);
    }
    return true;
}

void clsGorvix::AttribsRefFromSPIS(clsAttDoc& rec, Sheet oWorksheet)
{
    bool found = false;
    wb::Range row = RowWithAttribs(std::move(oWorksheet), ColSpis, false, found);
    if (row.isNothing()) return;
    const int r = row.Row();
    auto ref = [&](int slot) { return referenceText(r, ColSpis[static_cast<size_t>(slot)]); };
    std::vector<int> order = {2, 3, 5, 4};
    for (int s = 6; s <= 20; ++s)
        order.push_back(s);
    for (int slot : order) {
        QString t = ref(slot);
        if (slot == 5) t.remove(0, 1);
        rec.SetByName(memberOfSlot(slot) + QStringLiteral("Ref"), t);
    }
    // the litera cell always holds three comma-separated parts
    wb::Range lit = row.Cells(1, ColSpis[21]);
    QString s = lit.Text();
    if (s.isEmpty())
        s = QStringLiteral(",,");
    else if (const qsizetype parts = s.split(u',').size(); parts == 1)
        s += QStringLiteral(",,");
    else if (parts == 2)
        s += u',';
    lit.setConstant(s);
    rec.SetByName(QStringLiteral("aLiteRef"), ref(21));
    for (int slot : {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 63, 32, 38, 35, 36, 37})
        rec.SetByName(memberOfSlot(slot) + QStringLiteral("Ref"), ref(slot));
    for (int slot = 39; slot <= 62; ++slot)
        rec.SetByName(memberOfSlot(slot) + QStringLiteral("Ref"), ref(slot));
}
