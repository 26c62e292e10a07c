// The attribute record of one design document: its one-line, three-line and value-only member
// families, clearing, and the line-joining and splitting rules of its texts.

#include "attributes/clsAttDoc.h"

#include "attributes/TextRules.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"

namespace {

using rt::kCrLf;
const QChar kLf = QLatin1Char('\n');

// Where the title-page dates keep their texts: the public mPostd fields.
QString clsAttDoc::*const kPostdFields[6][3] = {
    {&clsAttDoc::mPostd0, &clsAttDoc::mPostd0First, &clsAttDoc::mPostd0Ref},
    {&clsAttDoc::mPostd1, &clsAttDoc::mPostd1First, &clsAttDoc::mPostd1Ref},
    {&clsAttDoc::mPostd2, &clsAttDoc::mPostd2First, &clsAttDoc::mPostd2Ref},
    {&clsAttDoc::mPostd3, &clsAttDoc::mPostd3First, &clsAttDoc::mPostd3Ref},
    {&clsAttDoc::mPostd4, &clsAttDoc::mPostd4First, &clsAttDoc::mPostd4Ref},
    {&clsAttDoc::mPostd5, &clsAttDoc::mPostd5First, &clsAttDoc::mPostd5Ref},
};

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

clsAttDoc::clsAttDoc()
{
    Clear();
}

// ---- One-line families

QString& clsAttDoc::slot(Fam f, Slot s)
{
    if (f >= Fam::Postd0 && f <= Fam::Postd5)
        return this->*kPostdFields[int(f) - int(Fam::Postd0)][s];
    return m_one[size_t(f)][s];
}

const QString& clsAttDoc::slot(Fam f, Slot s) const
{
    return const_cast<clsAttDoc*>(this)->slot(f, s);
}

void clsAttDoc::setValue(Fam f, const QString& v)
{
    if (f == Fam::Proj) {
        // The project index ends at its first "_" unless the text starts with it.
        const qsizetype at = v.indexOf(QLatin1Char('_'));
        if (at >= 1) {
            slot(f, SlotValue) = v.left(at);
            return;
        }
    }
    slot(f, SlotValue) = v;
}

void clsAttDoc::setFirst(Fam f, const QString& v)
{
    setValue(f, v);
    slot(f, SlotFirst) = value(f);
    slot(f, SlotRef).clear();
}

bool clsAttDoc::modified(Fam f) const
{
    if (f == Fam::Scal) // "1 : 2" and "1:2" are one scale
        return withoutBlanks(value(f)) != withoutBlanks(first(f));
    return value(f) != first(f);
}

QString clsAttDoc::ref(Fam f) const
{
    const QString& r = slot(f, SlotRef);
    return r.isEmpty() ? value(f) : r;
}

QStringList clsAttDoc::blockValues(Fam block0) const
{
    QStringList out;
    out.reserve(6);
    for (int n = 0; n < 6; ++n)
        out << value(Fam(int(block0) + n));
    return out;
}

void clsAttDoc::setBlockValues(Fam block0, const QStringList& values)
{
    if (values.size() < 6)
        throw rt::Error(QStringLiteral("Ожидается массив из шести текстов (индексы 0–5), "
                                       "получено элементов: %1")
                            .arg(values.size()),
                        9);
    for (int n = 0; n < 6; ++n)
        setValue(Fam(int(block0) + n), values[n]);
}

// ---- Value-only members

QString clsAttDoc::valueOnly(Val v) const
{
    const QString& text = m_valueOnly[size_t(v)];
    if (v == Val::PartDens && !rt::IsNumeric(text)) return {};
    return text;
}

// ---- Three-line families

QString clsAttDoc::whole(Tri t) const
{
    const ThreeLine& a = m_tri[size_t(t)];
    if (t == Tri::Tdoc) return a.whole;
    if (a.whole.isEmpty()) return JoinLinesCrLf(a.lines[0], a.lines[1], a.lines[2]);
    if (t == Tri::Naim && !a.whole.contains(kCrLf))
        return kCrLf + a.whole; // a one-line name reads as its second line
    return a.whole;
}

void clsAttDoc::setWhole(Tri t, const QString& v)
{
    ThreeLine& a = m_tri[size_t(t)];
    a.whole = v;
    SplitLines(a.whole, a.lines[0], a.lines[1], a.lines[2]);
}

QString clsAttDoc::wholeFirst(Tri t) const
{
    const ThreeLine& a = m_tri[size_t(t)];
    if (t == Tri::Mate && a.wholeFirst.isEmpty())
        return JoinLinesCrLf(a.linesFirst[0], a.linesFirst[1], a.linesFirst[2]);
    return a.wholeFirst;
}

void clsAttDoc::setWholeFirst(Tri t, const QString& v)
{
    setWhole(t, v);
    ThreeLine& a = m_tri[size_t(t)];
    a.wholeFirst = v; // as passed, even where the whole value was rewritten
    a.ref.clear();
}

bool clsAttDoc::triModified(Tri t) const
{
    const ThreeLine& a = m_tri[size_t(t)];
    QString loaded;
    if (!a.wholeFirst.isEmpty())
        loaded = SingleLine(a.wholeFirst);
    else if (t != Tri::Tdoc)
        loaded = JoinLinesSpace(a.linesFirst[0], a.linesFirst[1], a.linesFirst[2]);
    return loaded != dbForm(t);
}

QString clsAttDoc::triRef(Tri t) const
{
    const QString& r = m_tri[size_t(t)].ref;
    return r.isEmpty() ? whole(t) : r;
}

void clsAttDoc::setLineFirst(Tri t, int n, const QString& v)
{
    ThreeLine& a = m_tri[size_t(t)];
    a.lines[size_t(n)] = v;
    a.linesFirst[size_t(n)] = v;
}

QString clsAttDoc::dbForm(Tri t) const
{
    const ThreeLine& a = m_tri[size_t(t)];
    return JoinLinesSpace(a.lines[0], a.lines[1], a.lines[2]);
}

QString clsAttDoc::crLf(Tri t) const
{
    return CrLfPositions(m_tri[size_t(t)].whole);
}

// ---- Operations

void clsAttDoc::Clear()
{
    TitAppr.clear();
    TitAgre.clear();
    TitHead.clear();
    TitReli.clear();
    for (QString& v : m_valueOnly)
        v.clear();
    for (int t = 0; t < int(Tri::Count); ++t)
        setWholeFirst(Tri(t), QString());
    // The title page and the number of sheets lose their values only; every other family
    // its loaded value too.
    for (int f = 0; f < int(Fam::Count); ++f) {
        if (f < kTitlePageFamilies || Fam(f) == Fam::Pags)
            setValue(Fam(f), QString());
        else
            setFirst(Fam(f), QString());
    }
}

void clsAttDoc::ClearReferences()
{
    for (int f = 0; f < int(Fam::Count); ++f)
        slot(Fam(f), SlotRef).clear();
    for (ThreeLine& t : m_tri)
        t.ref.clear();
}

QString clsAttDoc::CorrectionAttribute(const QString& sLine1, const QString& sLine2,
                                       const QString& sLine3)
{
    QString out;
    for (const QString* line : {&sLine1, &sLine2, &sLine3}) {
        const QString t = rt::Trim(*line);
        if (t.isEmpty()) continue;
        if (!out.isEmpty()) out += kCrLf;
        out += t;
    }
    return out;
}

QString clsAttDoc::SingleLine(const QString& sMultiLine)
{
    return velto::OneLineText(sMultiLine);
}

void clsAttDoc::OneSpace(QString& sMultiLine)
{
    velto::CollapseBlanks(sMultiLine);
}

// ---- Private helpers

void clsAttDoc::SplitLines(QString& whole, QString& line1, QString& line2, QString& line3)
{
    line1.clear();
    line2.clear();
    line3.clear();
    if (whole.isEmpty()) return;

    QStringList parts;
    if (!whole.contains(kCrLf) && whole.contains(kLf)) {
        parts = velto::attr::SplitThree(whole, QStringView(&kLf, 1));
        whole = parts.join(kCrLf);
    } else {
        parts = velto::attr::SplitThree(whole, kCrLf);
    }
    line1 = parts[0];
    OneSpace(line1);
    if (parts.size() > 1) {
        line2 = parts[1];
        OneSpace(line2);
    }
    if (parts.size() > 2) line3 = SingleLine(parts[2]);
}

QString clsAttDoc::JoinLinesCrLf(const QString& line1, const QString& line2, const QString& line3)
{
    QString out = line1;
    for (const QString* line : {&line2, &line3}) {
        if (!line->isEmpty()) out += kCrLf + *line;
    }
    return out;
}

QString clsAttDoc::JoinLinesSpace(const QString& line1, const QString& line2, const QString& line3)
{
    QString out = rt::Trim(line1);
    for (const QString* line : {&line2, &line3}) {
        if (!line->isEmpty()) out = rt::Trim(out + QLatin1Char(' ') + *line);
    }
    return out;
}

QString clsAttDoc::CrLfPositions(const QString& text)
{
    const qsizetype first = text.indexOf(kCrLf);
    if (first < 0) return {};
    QString out = QString::number(first + 1);
    const qsizetype second = text.indexOf(kCrLf, first + 1);
    if (second >= 0) out += QLatin1Char(',') + QString::number(second + 1);
    return out;
}
