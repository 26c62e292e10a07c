// The title block's prompted text boxes and the attribute record: each box's code read into its
// member, the litera, material, mass and scale cells taken apart, and the custom-property table.

#include "attributes/TitlePrompts.h"

#include "attributes/TextRules.h"
#include "attributes/clsAttDoc.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <QHash>

namespace velto {

namespace {

using Member = clsAttDoc::Member;

using rt::kCrLf;

Member member(const QString& name)
{
    return clsAttDoc::MemberByName(name);
}
Member member(const QString& base, QLatin1String suffix)
{
    return member(base + suffix);
}

QString text(const clsAttDoc& rec, Member m)
{
    return rec.Get(m).toString();
}
bool flag(const clsAttDoc& rec, Member m)
{
    return rec.Get(m).toBool();
}

// Blanks at both ends, at least two characters: a mass or scale the user typed by hand.
bool handEntered(const QString& value)
{
    return rt::Like(value, QStringLiteral(" * "));
}

QStringList threeCells(const QString& list)
{
    QStringList cells = list.split(QLatin1Char(','));
    while (cells.size() < 3)
        cells << QString();
    return cells.mid(0, 3);
}

// ---- Reading prompts

enum class ReadRule : quint8 {
    Trimmed,
    Approval,
    Designation,
    FirstUse,
    Material,
    Litera1,
    Litera2,
    Litera3,
    Mass,
    Scale,
    SheetNumber,
};

struct ReadAction {
    ReadRule rule;
    std::optional<Member> target; // the member a trimmed value goes to
};

const QHash<QString, ReadAction>& readActions()
{
    static const QHash<QString, ReadAction> actions = [] {
        QHash<QString, ReadAction> a;
        const auto trimmed = [&](const QString& code, const char* targetName) {
            a.insert(code, {ReadRule::Trimmed, member(QString::fromLatin1(targetName))});
        };
        trimmed(clsAttDoc::A_INPO(), "aInpoFirst");
        trimmed(clsAttDoc::A_INPD(), "aInpdFirst");
        trimmed(clsAttDoc::A_INVZ(), "aInvzFirst");
        trimmed(clsAttDoc::A_INDU(), "aInduFirst");
        trimmed(clsAttDoc::A_INDD(), "aInddFirst");
        trimmed(clsAttDoc::A_PROJ(), "aProjFirst");
        trimmed(clsAttDoc::A_INDE(), "aProjFirst");
        a.insert(clsAttDoc::A_PERV(), {ReadRule::FirstUse, std::nullopt});
        trimmed(clsAttDoc::A_SPRA(), "aSpraFirst");
        trimmed(clsAttDoc::A_IZME(), "aIzmeFirst");
        trimmed(clsAttDoc::A_IZML(), "aIzmlFirst");
        trimmed(clsAttDoc::A_NDOC(), "aNdocFirst");
        trimmed(clsAttDoc::A_IZMD(), "aIzmdFirst");
        trimmed(clsAttDoc::A_DESI(), "aDesiFirst");
        trimmed(clsAttDoc::A_CHEC(), "aChecFirst");
        trimmed(clsAttDoc::A_TCON(), "aTconFirst");
        trimmed(clsAttDoc::A_ADDB(), "aAddbFirst");
        trimmed(clsAttDoc::A_ADDF(), "aAddfFirst");
        trimmed(clsAttDoc::A_NCON(), "aNconFirst");
        trimmed(clsAttDoc::A_APPR(), "aApprFirst");
        trimmed(clsAttDoc::A_DESD(), "aDesdFirst");
        trimmed(clsAttDoc::A_CHED(), "aChedFirst");
        trimmed(clsAttDoc::A_TCOD(), "aTcodFirst");
        trimmed(clsAttDoc::A_ADDD(), "aAdddFirst");
        trimmed(clsAttDoc::A_NCOD(), "aNcodFirst");
        trimmed(clsAttDoc::A_APPD(), "aAppdFirst");
        a.insert(clsAttDoc::A_APLU(), {ReadRule::Approval, member(QStringLiteral("ObozLUFirst"))});
        a.insert(clsAttDoc::A_OBOZ(),
                 {ReadRule::Designation, member(QStringLiteral("aObozFirst"))});
        trimmed(clsAttDoc::A_NAIM(), "aNaimFirst");
        trimmed(clsAttDoc::A_NAIM1(), "aNaim1First");
        trimmed(clsAttDoc::A_NAIM2(), "aNaim2First");
        trimmed(clsAttDoc::A_NAIM3(), "aNaim3First");
        trimmed(clsAttDoc::A_TDOC(), "aTdocFirst");
        a.insert(clsAttDoc::A_MATE(), {ReadRule::Material, member(QStringLiteral("aMateFirst"))});
        trimmed(clsAttDoc::A_MATE1(), "aMate1First");
        trimmed(clsAttDoc::A_MATE2(), "aMate2First");
        trimmed(clsAttDoc::A_MATE3(), "aMate3First");
        a.insert(clsAttDoc::A_LITE(), {ReadRule::Litera1, std::nullopt});
        a.insert(clsAttDoc::A_L1(), {ReadRule::Litera1, std::nullopt});
        a.insert(clsAttDoc::A_L2(), {ReadRule::Litera2, std::nullopt});
        a.insert(clsAttDoc::A_L3(), {ReadRule::Litera3, std::nullopt});
        a.insert(clsAttDoc::A_MASS(), {ReadRule::Mass, std::nullopt});
        a.insert(clsAttDoc::A_SCAL(), {ReadRule::Scale, std::nullopt});
        a.insert(clsAttDoc::A_PAGE(), {ReadRule::SheetNumber, std::nullopt});
        trimmed(clsAttDoc::A_FIRM(), "aFirmFirst");
        trimmed(clsAttDoc::A_FIRM1(), "aFirm1First");
        trimmed(clsAttDoc::A_FIRM2(), "aFirm2First");
        trimmed(clsAttDoc::A_FIRM3(), "aFirm3First");
        trimmed(clsAttDoc::A_ALIT(), "aAlitFirst");
        trimmed(clsAttDoc::A_ADOC(), "aAdocFirst");
        trimmed(clsAttDoc::A_ICUS(), "aIcusFirst");
        return a;
    }();
    return actions;
}

// The first-use field may carry the project index behind the designation of first use.
void readFirstUse(clsAttDoc& rec, const QString& value)
{
    static const Member perv = member(QStringLiteral("aPervFirst"));
    static const Member proj = member(QStringLiteral("aProjFirst"));
    if (value.isEmpty()) {
        rec.Set(perv, QString());
        rec.Set(proj, QString());
        return;
    }
    const QStringList words = value.split(QLatin1Char(' '));
    rec.Set(perv, words[0]);
    for (qsizetype i = 1; i < words.size(); ++i)
        rec.Set(proj, text(rec, proj) + words[i]);
}

// A material in fraction form (three blanks in front, the bar "——" in the middle line) is
// stored as bar text, numerator, denominator.
QString readMaterial(const QString& value)
{
    QString v = value;
    if (v.contains(QStringLiteral("——")) && v.startsWith(QLatin1String("   "))) {
        const QStringList parts = attr::SplitThree(v, kCrLf);
        if (parts.size() == 3) {
            QString bar = parts[1];
            bar.remove(QChar(0x2014));
            v = rt::Trim(bar) + kCrLf + rt::Trim(parts[0]) + kCrLf + rt::Trim(parts[2]);
        }
    }
    return rt::Trim(v);
}

void readMassOrScale(clsAttDoc& rec, bool mass, const QString& value, const QString& model)
{
    static const Member trueMass = member(QStringLiteral("TrueMass"));
    static const Member trueScal = member(QStringLiteral("TrueScal"));
    static const Member massFirst = member(QStringLiteral("aMassFirst"));
    static const Member scalFirst = member(QStringLiteral("aScalFirst"));
    static const Member massValue = member(QStringLiteral("aMass"));
    static const Member scalValue = member(QStringLiteral("aScal"));

    rec.Set(mass ? trueMass : trueScal, model);
    const QString shown = attr::CrLfLineBreaks(value);
    const bool byHand = handEntered(shown);
    rec.Set(mass ? massFirst : scalFirst, byHand ? shown : rt::Trim(shown));
    QString current = model;
    if (mass) {
        current = rt::Trim(StripKg(current));
    }
    rec.Set(mass ? massValue : scalValue, byHand ? shown : current);
}

void readSheetNumber(clsAttDoc& rec, const QString& value, int sheetCount)
{
    static const Member pageFirst = member(QStringLiteral("aPageFirst"));
    static const Member page = member(QStringLiteral("aPage"));
    static const Member pags = member(QStringLiteral("aPags"));
    rec.Set(pageFirst, rt::Trim(value));
    rec.Set(page, sheetCount == 1 ? QString() : QStringLiteral("1"));
    rec.Set(pags, QString::number(sheetCount));
}

} // namespace

void LiteraCellToAD(clsAttDoc& record, const QString& cell1, const QString& cell2,
                    const QString& cell3)
{
    static const Member liteFirst = member(QStringLiteral("aLiteFirst"));
    const QString list = text(record, liteFirst);
    if (list.isEmpty()) {
        record.Set(liteFirst, cell1 + QLatin1Char(',') + cell2 + QLatin1Char(',') + cell3);
    } else {
        QStringList cells = threeCells(list);
        const QString* given[] = {&cell1, &cell2, &cell3};
        for (int n = 0; n < 3; ++n) {
            if (!given[n]->isEmpty()) {
                cells[n] = *given[n];
                break;
            }
        }
        record.Set(liteFirst, cells.join(QLatin1Char(',')));
    }
    record.Set(liteFirst, attr::CrLfLineBreaks(text(record, liteFirst)));
}

void AttributeToAD(clsAttDoc& record, const QString& code, const QString& value,
                   const QString& mass, const QString& scale, int sheetCount, bool takeOboz,
                   bool takeApproval)
{
    if (code.isEmpty()) return;
    try {
        const auto& actions = readActions();
        const auto it = actions.constFind(code);
        if (it == actions.cend()) return;
        const ReadAction& a = it.value();
        // A litera cell is one text per box: two blanks in a row stand for a line break.
        const auto literaCell = [&] {
            QString cell = value;
            return cell.replace(QLatin1String("  "), kCrLf);
        };
        switch (a.rule) {
        case ReadRule::Trimmed:
            record.Set(*a.target, rt::Trim(value));
            break;
        case ReadRule::Approval:
            if (takeApproval) record.Set(*a.target, ApprovedDocFromNote(value));
            break;
        case ReadRule::Designation:
            if (takeOboz) record.Set(*a.target, rt::Trim(value));
            break;
        case ReadRule::FirstUse:
            readFirstUse(record, value);
            break;
        case ReadRule::Material:
            record.Set(*a.target, readMaterial(value));
            break;
        case ReadRule::Litera1:
            LiteraCellToAD(record, literaCell(), {}, {});
            break;
        case ReadRule::Litera2:
            LiteraCellToAD(record, {}, literaCell(), {});
            break;
        case ReadRule::Litera3:
            LiteraCellToAD(record, {}, {}, literaCell());
            break;
        case ReadRule::Mass:
            readMassOrScale(record, true, value, mass);
            break;
        case ReadRule::Scale:
            readMassOrScale(record, false, value, scale);
            break;
        case ReadRule::SheetNumber:
            readSheetNumber(record, value, sheetCount);
            break;
        }
    } catch (const std::exception& e) {
        ReportFailure(QStringLiteral("AttributeToAD"), e, FailureBox::Program);
    }
}

// ---- Writing prompts

namespace {

enum class WriteRule : quint8 {
    Plain,
    Surname,
    Change,
    Margin,
    Approval,
    Designation,
    ThreeLine,
    Material,
    Litera,
    SheetNumber,
    SheetCount,
};

// What goes into column 2 of the field's row.
enum class Column2 : quint8 { Value, DBForm, OneLineValue, None };

struct WriteRow {
    WriteRule rule;
    int row; // the field's row of the custom-property table (a TitleField); -1: none
    Column2 column2;
    Member value, first, modified;
    std::optional<Member> db; // the one-line database form
    std::array<std::optional<Member>, 3> lines;
};

const QHash<QString, WriteRow>& writeRows()
{
    static const QHash<QString, WriteRow> rows = [] {
        QHash<QString, WriteRow> r;
        const auto add = [&](const QString& code, int row, const char* family, WriteRule rule,
                             Column2 column2) {
            const QString base = QString::fromLatin1(family);
            WriteRow w{rule,
                       row,
                       column2,
                       member(base),
                       member(base, QLatin1String("First")),
                       member(base, QLatin1String("Modified")),
                       std::nullopt,
                       {}};
            if (rule == WriteRule::ThreeLine || rule == WriteRule::Material ||
                column2 == Column2::DBForm) {
                w.db = member(base, QLatin1String("DB"));
                for (int n = 0; n < 3; ++n)
                    w.lines[size_t(n)] = member(base + QString::number(n + 1));
            }
            r.insert(code, w);
        };
        using R = WriteRule;
        using C = Column2;
        add(clsAttDoc::A_INDE(), TitleFieldProj, "aProj", R::Plain, C::Value);
        add(clsAttDoc::A_PERV(), TitleFieldPerv, "aPerv", R::Plain, C::Value);
        add(clsAttDoc::A_SPRA(), TitleFieldSpra, "aSpra", R::Plain, C::Value);
        add(clsAttDoc::A_IZME(), TitleFieldIzme, "aIzme", R::Change, C::Value);
        add(clsAttDoc::A_IZML(), TitleFieldIzml, "aIzml", R::Change, C::Value);
        add(clsAttDoc::A_NDOC(), TitleFieldNdoc, "aNdoc", R::Change, C::Value);
        add(clsAttDoc::A_IZMD(), TitleFieldIzmd, "aIzmd", R::Change, C::Value);
        add(clsAttDoc::A_DESI(), TitleFieldDesi, "aDesi", R::Surname, C::Value);
        add(clsAttDoc::A_CHEC(), TitleFieldChec, "aChec", R::Surname, C::Value);
        add(clsAttDoc::A_TCON(), TitleFieldTcon, "aTcon", R::Surname, C::Value);
        add(clsAttDoc::A_ADDB(), TitleFieldAddb, "aAddb", R::Surname, C::Value);
        add(clsAttDoc::A_ADDF(), TitleFieldAddf, "aAddf", R::Surname, C::Value);
        add(clsAttDoc::A_NCON(), TitleFieldNcon, "aNcon", R::Surname, C::Value);
        add(clsAttDoc::A_APPR(), TitleFieldAppr, "aAppr", R::Surname, C::Value);
        add(clsAttDoc::A_DESD(), TitleFieldDesd, "aDesd", R::Plain, C::Value);
        add(clsAttDoc::A_CHED(), TitleFieldChed, "aChed", R::Plain, C::Value);
        add(clsAttDoc::A_TCOD(), TitleFieldTcod, "aTcod", R::Plain, C::Value);
        add(clsAttDoc::A_ADDD(), TitleFieldAddd, "aAddd", R::Plain, C::Value);
        add(clsAttDoc::A_NCOD(), TitleFieldNcod, "aNcod", R::Plain, C::Value);
        add(clsAttDoc::A_APPD(), TitleFieldAppd, "aAppd", R::Plain, C::Value);
        add(clsAttDoc::A_APLU(), -1, "ObozLU", R::Approval, C::None);
        add(clsAttDoc::A_OBOZ(), TitleFieldOboz, "aOboz", R::Designation, C::Value);
        add(clsAttDoc::A_NAIM(), TitleFieldNaim, "aNaim", R::ThreeLine, C::DBForm);
        add(clsAttDoc::A_TDOC(), TitleFieldTdoc, "aTdoc", R::Plain, C::DBForm);
        add(clsAttDoc::A_MATE(), TitleFieldMate, "aMate", R::Material, C::DBForm);
        for (const QString& code :
             {clsAttDoc::A_L1(), clsAttDoc::A_L2(), clsAttDoc::A_L3(), clsAttDoc::A_LITE()})
            add(code, TitleFieldLite, "aLite", R::Litera, C::None);
        add(clsAttDoc::A_MASS(), TitleFieldMass, "aMass", R::Plain, C::OneLineValue);
        add(clsAttDoc::A_SCAL(), TitleFieldScal, "aScal", R::Plain, C::Value);
        add(clsAttDoc::A_PAGE(), TitleFieldPage, "aPage", R::SheetNumber, C::None);
        add(clsAttDoc::A_PAGS(), TitleFieldPags, "aPags", R::SheetCount, C::None);
        add(clsAttDoc::A_FIRM(), TitleFieldFirm, "aFirm", R::ThreeLine, C::DBForm);
        add(clsAttDoc::A_INPO(), TitleFieldInpo, "aInpo", R::Margin, C::Value);
        add(clsAttDoc::A_INPD(), TitleFieldInpd, "aInpd", R::Margin, C::Value);
        add(clsAttDoc::A_INVZ(), TitleFieldInvz, "aInvz", R::Margin, C::Value);
        add(clsAttDoc::A_INDU(), TitleFieldIndu, "aIndu", R::Margin, C::Value);
        add(clsAttDoc::A_INDD(), TitleFieldIndd, "aIndd", R::Margin, C::Value);
        add(clsAttDoc::A_ALIT(), TitleFieldAlit, "aAlit", R::Plain, C::Value);
        add(clsAttDoc::A_ADOC(), TitleFieldAdoc, "aAdoc", R::Plain, C::Value);
        add(clsAttDoc::A_ICUS(), TitleFieldIcus, "aIcus", R::Plain, C::Value);
        return r;
    }();
    return rows;
}

} // namespace

QString AttribValueByName(clsAttDoc& rec, CustomPropertyTable& properties, const QString& code,
                          bool& modified, bool force, int sheetCount, int sheetNumber,
                          bool& standardMaterial, QString& materialLine1, QString& materialLine2,
                          QString& materialLine3)
{
    modified = false;
    standardMaterial = false;
    const auto& rows = writeRows();
    const auto it = rows.constFind(code);
    if (it == rows.cend()) return {};
    const WriteRow& w = it.value();
    if (w.row >= 0 && properties[size_t(w.row)][Settings::ToTitleFlag] != QLatin1String("1"))
        return {};

    const auto value = [&] { return text(rec, w.value); };
    const auto isModified = [&] { return flag(rec, w.modified); };
    const auto joinedLines = [&] {
        return clsAttDoc::CorrectionAttribute(text(rec, *w.lines[0]), text(rec, *w.lines[1]),
                                              text(rec, *w.lines[2]));
    };

    QString result;
    bool writeColumn2 = w.column2 != Column2::None;
    switch (w.rule) {
    case WriteRule::Plain:
    case WriteRule::Margin:
    case WriteRule::Surname:
    case WriteRule::ThreeLine:
        // The margin stamp is written on every sheet of a document of several sheets.
        modified = (w.rule == WriteRule::Margin && sheetCount != 1) || isModified() || force;
        if (modified) {
            if (w.rule == WriteRule::ThreeLine) {
                result = joinedLines();
                rec.Set(w.first, result);
            } else {
                const QString v = value();
                result = w.rule == WriteRule::Surname ? rt::Trim(v) : v;
                rec.Set(w.first, v);
            }
        }
        break;
    case WriteRule::Change:
        modified = sheetCount != 1 || isModified() || force;
        writeColumn2 = sheetCount == 1;
        result = value();
        rec.Set(w.first, result);
        break;
    case WriteRule::Approval:
        modified = isModified() || force;
        if (modified) {
            result = value();
            rec.Set(w.first, result);
            if (!result.isEmpty()) result = QStringLiteral("Утвержден") + kCrLf + result;
        }
        break;
    case WriteRule::Designation:
        modified = true;
        result = value();
        rec.Set(w.first, result);
        break;
    case WriteRule::Material:
        modified = isModified() || force;
        if (modified) {
            const QString mate = value();
            standardMaterial =
                SplitStandardLines(mate, materialLine1, materialLine2, materialLine3);
            if (standardMaterial) {
                result = materialLine1 + kCrLf + materialLine2 + kCrLf + materialLine3 + kCrLf +
                         QStringLiteral("—") + kCrLf + QStringLiteral(" —");
                rec.Set(w.first, mate);
            } else {
                result = joinedLines();
                rec.Set(w.first, result);
            }
        }
        break;
    case WriteRule::Litera:
        modified = true;
        result = LiteraSplit(value(), code);
        rec.Set(w.first, value());
        break;
    case WriteRule::SheetNumber:
        modified = true;
        if (sheetNumber == 1)
            result = sheetCount == 1 ? QString() : QStringLiteral("1");
        else if (sheetNumber > 1)
            result = QString::number(sheetNumber);
        rec.Set(w.first, result);
        break;
    case WriteRule::SheetCount:
        modified = true;
        result = QString::number(sheetCount);
        rec.Set(w.first, result);
        break;
    }

    if (writeColumn2) {
        QString& column2 = properties[size_t(w.row)][Settings::OneLineValue];
        switch (w.column2) {
        case Column2::DBForm:
            column2 = text(rec, *w.db);
            break;
        case Column2::OneLineValue:
            column2 = OneLineText(value());
            break;
        case Column2::Value:
            if (w.rule == WriteRule::Designation) {
                // The model property carries the designation without its document code.
                const QString oboz = value();
                const qsizetype blank = oboz.indexOf(QLatin1Char(' '));
                column2 = blank >= 1 ? oboz.left(blank) : oboz;
            } else {
                column2 = value();
            }
            break;
        case Column2::None:
            break;
        }
    }
    return result;
}

QString AttribValueByName(const std::shared_ptr<clsAttDoc>& record, CustomPropertyTable& properties,
                          const QString& code, bool& modified, bool force, int sheetCount,
                          int sheetNumber, bool& standardMaterial, QString& materialLine1,
                          QString& materialLine2, QString& materialLine3)
{
    if (!record) throw rt::Error(QStringLiteral("Запись атрибутов документа не создана"));
    return AttribValueByName(*record, properties, code, modified, force, sheetCount, sheetNumber,
                             standardMaterial, materialLine1, materialLine2, materialLine3);
}

QString LiteraSplit(const QString& literaList, const QString& code)
{
    if (literaList.isEmpty()) return {};
    if (code == clsAttDoc::A_LITE()) return literaList;
    const QStringList cells = threeCells(literaList);
    if (code == clsAttDoc::A_L1()) return cells[0];
    if (code == clsAttDoc::A_L2()) return cells[1];
    if (code == clsAttDoc::A_L3()) return cells[2];
    return {};
}

} // namespace velto
