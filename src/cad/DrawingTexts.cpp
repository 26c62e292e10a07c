// Find and replace in a drawing text, status-panel progress and item-reference renumbering.

#include "cad/DrawingTexts.h"

#include "core/Messages.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/MessageService.h"
#include "platform/runtime/Text.h"

#include <QSet>
#include <optional>

namespace velto {

bool TextFindReplace(QString& sText, bool bReplace, const QString& sFind, const QString& sReplace,
                     long& nFound, long& nReplaced, int compareMode, int, bool bPattern,
                     const std::function<bool()>& stopRequested)
{
    if (sText.isEmpty() || sFind.isEmpty()) return false;
    if (bPattern) {
        if (rt::Like(sText, sFind)) ++nFound;
        return false;
    }
    const Qt::CaseSensitivity cs =
        compareMode == TextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The text is read once, left to right; what is replaced is built beside it.
    QString out;
    qsizetype copied = 0; // sText before this is in out
    long replaced = 0, seen = 0;
    qsizetype pos = sText.indexOf(sFind, 0, cs);
    while (pos >= 0) {
        ++nFound;
        if (stopRequested && ++seen % kFindStopStride == 0 && stopRequested()) return false;
        qsizetype next = pos + 1;
        if (bReplace) {
            out += QStringView(sText).mid(copied, pos - copied);
            out += sReplace;
            copied = pos + sFind.size();
            ++replaced;
            next = copied; // on after the inserted text
        }
        pos = next > sText.size() ? -1 : sText.indexOf(sFind, next, cs);
    }
    if (replaced == 0) return false;
    out += QStringView(sText).mid(copied);
    sText = out;
    nReplaced += replaced;
    return true;
}

bool StatusPanelText(rt::StatusLine* pnStatus, const QString& sText)
{
    SetStatusText(pnStatus, sText);
    return DoEventsStopRequested();
}

namespace {

constexpr int kMaxNumbers = 5001;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A number at `at` (after optional blanks when `blanks`); its end in `end`.
std::optional<long long> numberAt(const QString& s, qsizetype at, qsizetype& end)
{
    qsizetype i = at;
    if (i >= s.size() || !isDigit(s.at(i))) return std::nullopt;
    while (i < s.size() && isDigit(s.at(i)))
        ++i;
    end = i;
    bool ok = false;
    const long long v = s.mid(at, i - at).left(12).toLongLong(&ok);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

// The components' old item numbers, read once; an old number that is not a natural number is
// shown to the user, and its first run of digits serves in its place.
struct OldNumbers {
    std::vector<long long> values;
    bool ready = false;

    void prepare(const std::vector<ItemRenumber>& components)
    {
        if (ready) return;
        ready = true;
        for (const ItemRenumber& c : components) {
            const QString old = c.PoziOld;
            long long v = 0;
            bool allDigits = !old.isEmpty();
            for (QChar ch : old)
                allDigits = allDigits && isDigit(ch);
            if (allDigits) {
                v = old.left(12).toLongLong();
            } else if (!old.isEmpty()) {
                qsizetype start = 0;
                while (start < old.size() && !isDigit(old.at(start)))
                    ++start;
                qsizetype end = start;
                while (end < old.size() && isDigit(old.at(end)))
                    ++end;
                const QString digits = old.mid(start, end - start);
                if (!c.ThisZagot) {
                    const QString q = QStringLiteral("\"");
                    QString text = QStringLiteral("В Parts List номер позиции ") + q + old + q;
                    if (digits.isEmpty())
                        text += QStringLiteral(" должен быть натуральным числом.");
                    else
                        text += QStringLiteral(" не является натуральном числом.") +
                                QStringLiteral("\r\n") + QStringLiteral("Номера позициии ") + q +
                                old + q + QStringLiteral(" будет обновлен как номер ") + digits +
                                q + QStringLiteral(".");
                    AppMsgBox(text, 1 + 48);
                }
                if (!digits.isEmpty()) v = digits.left(12).toLongLong();
            }
            values.push_back(v);
        }
    }
};

QString listText(const std::vector<long long>& n)
{
    if (n.empty()) return QStringLiteral("?");
    QStringList parts;
    size_t i = 0;
    while (i < n.size()) {
        size_t j = i;
        while (j + 1 < n.size() && (n[j + 1] - n[j] == 1 || n[j + 1] - n[j] == -1) &&
               (j == i || n[j + 1] - n[j] == n[j] - n[j - 1]))
            ++j;
        const size_t len = j - i + 1;
        if (len >= 3) {
            parts << QString::number(n[i]) + QStringLiteral("—") + QString::number(n[j]);
        } else if (len == 2) {
            parts << QString::number(n[i]) << QString::number(n[j]);
        } else {
            parts << QString::number(n[i]);
        }
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// One piece after a reference word; false when it is left as it is.
bool renumberPiece(QString& piece, const QString& sReplace,
                   const std::vector<ItemRenumber>& components, OldNumbers& old)
{
    qsizetype first = 0;
    while (first < piece.size() && !isDigit(piece.at(first)))
        ++first;
    if (first == piece.size() || !rt::IsBlank(piece.left(first))) return false;
    const QString lead = piece.left(first);
    qsizetype end = first;
    while (end < piece.size() && isDigit(piece.at(end)))
        ++end;
    if (!sReplace.isEmpty()) {
        piece = lead + sReplace + piece.mid(end);
        return true;
    }

    // The number list and the tail.
    const QStringList items = piece.mid(first).split(QLatin1Char(','));
    std::vector<long long> referenced;
    QSet<long long> held;
    QString tail;
    bool oversized = false;
    const auto add = [&](long long v) {
        if (held.contains(v)) return false;
        if (held.size() >= kMaxNumbers) { // one occurrence holds at most so many numbers
            oversized = true;
            return false;
        }
        held.insert(v);
        referenced.push_back(v);
        return true;
    };
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QString& item = items[k];
        qsizetype i = 0;
        while (i < item.size() && item.at(i) == QLatin1Char(' '))
            ++i;
        qsizetype e = 0;
        const auto a = numberAt(item, i, e);
        if (!a) {
            // An item without a number ends the list; it keeps its comma in the tail.
            tail = QStringLiteral(",") + items.mid(k).join(QLatin1Char(','));
            break;
        }
        std::optional<long long> b;
        qsizetype after = e;
        if (item.mid(e, 3) == QLatin1String("...")) {
            qsizetype e2 = 0;
            if ((b = numberAt(item, e + 3, e2))) after = e2;
        } else if (e < item.size() &&
                   (item.at(e) == QLatin1Char('-') || item.at(e) == QChar(0x2013) ||
                    item.at(e) == QChar(0x2014))) {
            qsizetype e2 = 0;
            if ((b = numberAt(item, e + 1, e2))) after = e2;
        }
        if (b) {
            const long long step = *b >= *a ? 1 : -1;
            for (long long v = *a;; v += step) {
                if (!add(v)) break;
                if (v == *b) break;
            }
        } else {
            add(*a);
        }
        if (oversized) return false; // an oversized range: the occurrence stays as it is
        const QString rest = item.mid(after);
        const bool last = k + 1 == items.size();
        if (!rt::IsBlank(rest) || (last && !rest.isEmpty())) {
            tail = rest;
            if (!last) tail += QStringLiteral(",") + items.mid(k + 1).join(QLatin1Char(','));
            break;
        }
    }

    old.prepare(components);
    std::vector<long long> fresh;
    QString missing;
    for (size_t c = 0; c < components.size(); ++c) {
        const QString cur = components[c].POZI;
        bool digits = !cur.isEmpty();
        for (QChar ch : cur)
            digits = digits && isDigit(ch);
        const long long current = digits ? cur.left(12).toLongLong() : 0;
        for (long long r : referenced) {
            if (r == 0) break;
            if (r != old.values[c]) continue;
            if (current > 0) {
                if (std::find(fresh.begin(), fresh.end(), current) == fresh.end())
                    fresh.push_back(current);
            } else {
                missing = QStringLiteral("  [X] ");
            }
        }
    }
    piece = lead + listText(fresh) + missing + tail;
    return true;
}

} // namespace

bool SP_ItemsReplace(QString& sText, QString& sReplace, const std::vector<ItemRenumber>& components)
{
    if (rt::IsBlank(sText)) return false;
    bool result = false;
    OldNumbers old;
    try {
        for (const QString& word : {QStringLiteral("поз."), QStringLiteral("Поз.")}) {
            QStringList pieces = sText.split(word);
            for (qsizetype i = 1; i < pieces.size(); ++i)
                if (renumberPiece(pieces[i], sReplace, components, old)) result = true;
            sText = pieces.join(word);
        }
    } catch (const std::exception& e) {
        AppMsgBox(QStringLiteral("SP_ItemsReplace: ") + DescriptionOf(e), 0);
    }
    return result;
}

} // namespace velto
