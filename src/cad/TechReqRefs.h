#pragma once

// References to requirement points in the texts of a drawing («п. 3», «пп. 4, 6-8»): the
// numbers one text refers to, lists of them merged over the drawing, and the walk over the
// texts of a drawing that may hold such references.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace cadm {
struct Document;
}

namespace velto {

// The largest number taken as a point number: larger ones are skipped.
inline constexpr int kTTReferenceMaxNumber = 32767;
// The most numbers one list holds: further numbers (of a long range, say) are dropped.
inline constexpr int kTTReferencesCapacity = 5000;

// Point numbers, each once, in the order they were added; 0 and numbers above
// kTTReferenceMaxNumber never get in, and a full list takes no more.
class TTReferenceList {
public:
    bool contains(int number) const
    {
        return unsigned(number - 1) < unsigned(kTTReferenceMaxNumber) &&
               (m_held[size_t(number) / 64] >> (number % 64) & 1u);
    }
    // False when the number is held already, out of range or the list is full.
    bool append(int number)
    {
        if (unsigned(number - 1) >= unsigned(kTTReferenceMaxNumber) || full()) return false;
        std::uint64_t& word = m_held[size_t(number) / 64];
        const std::uint64_t bit = std::uint64_t(1) << (number % 64);
        if (word & bit) return false;
        word |= bit;
        m_numbers.push_back(number);
        return true;
    }
    bool full() const { return int(m_numbers.size()) >= kTTReferencesCapacity; }
    // Empties the list, keeping its room.
    void clear();
    bool empty() const { return m_numbers.empty(); }
    int size() const { return int(m_numbers.size()); }
    const std::vector<int>& numbers() const { return m_numbers; }
    // The numbers in ascending order.
    std::vector<int> ascending() const;

private:
    std::vector<int> m_numbers;
    // One bit a number from 1 to kTTReferenceMaxNumber (bit 0 of the first word is never set).
    std::array<std::uint64_t, kTTReferenceMaxNumber / 64 + 1> m_held{};
};

// The two markers, searched in this order: "п." and "пп.".
const QStringList& TT_ReferenceMarkers();

// The point numbers one text refers to. A marker counts at the start of the text, after a
// blank or at the start of a line, followed (after blanks) by a number; a number followed by
// anything but a comma is taken alone, except that after "пп." a first number may open a
// range; "...", "-", "–" or "—" between two numbers of the list give the numbers between them
// (downward too), a range stopping at a number the text has given already. A marker whose
// number is missing or preceded by other text ends the search for that marker.
TTReferenceList TT_ReferencesInText(const QString& text, const QStringList& markers);
// The same numbers added at once to a list that collects them (as TT_ReferencesMerge would).
void TT_ReferencesInTextInto(QStringView text, const QStringList& markers, TTReferenceList& into);

// Adds the numbers of the new list that the list does not hold, in their order.
void TT_ReferencesMerge(TTReferenceList& list, const TTReferenceList& newList);

// Every text of a drawing that may refer to points, sheet by sheet: the texts the placed
// sketched symbols show in the boxes of their definitions, the notes, the text boxes of the
// sheet's sketches and those of the sketches of its views.
void TT_ForEachReferringText(const cadm::Document& drawing,
                             const std::function<void(const QString&)>& visit);

} // namespace velto
