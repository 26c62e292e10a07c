#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <stdexcept>
#include <string>

namespace velto {

// The documents, kits and notes sections of a specification, which do not come from the
// components of the assembly. The specification window owns the values; the rows builder,
// the workbook reader and the sections dialog take them by reference.

// Entries of text fields, addressed (field, entry) from entry 0 without gaps. The array always
// holds at least one entry: the empty state is one entry whose fields are all empty.
template <int FieldCount> class SpecFieldArray {
public:
    static constexpr int Fields = FieldCount;
    using Entry = std::array<QString, FieldCount>;

    SpecFieldArray() : m_entries(1) {}

    int count() const { return int(m_entries.size()); }
    int upperBound() const { return count() - 1; }
    // Field 0 of entry 0 is empty: the section holds nothing.
    bool isEmpty() const { return m_entries.at(0)[0].isEmpty(); }
    // Back to the empty state.
    void clear() { m_entries = QVector<Entry>(1); }

    // A field or entry out of range throws std::out_of_range.
    const QString& at(int field, int entry) const
    {
        check(field, entry);
        return m_entries.at(entry)[field];
    }
    QString& at(int field, int entry)
    {
        check(field, entry);
        return m_entries[entry][field];
    }
    const Entry& entry(int index) const
    {
        check(0, index);
        return m_entries.at(index);
    }
    Entry& entry(int index)
    {
        check(0, index);
        return m_entries[index];
    }

    // The index a new entry takes: 0 while field 0 of entry 0 is empty (that entry is reused),
    // else one past the last; the array grows to it, keeping its entries.
    int append()
    {
        if (isEmpty()) return 0;
        m_entries.append(Entry{});
        return upperBound();
    }

    // Inserts an empty entry before entry index (count() adds one at the end), whatever the
    // entries hold; an index outside 0 to count() throws std::out_of_range.
    void insertAt(int index)
    {
        if (index != count()) check(0, index);
        m_entries.insert(index, Entry{});
    }
    // Removes an entry; removing the only entry leaves the empty state.
    void removeAt(int index)
    {
        check(0, index);
        if (count() == 1)
            clear();
        else
            m_entries.removeAt(index);
    }

private:
    void check(int field, int entry) const
    {
        if (field < 0 || field >= FieldCount || entry < 0 || entry >= count())
            throw std::out_of_range("no field " + std::to_string(field) + " of entry " +
                                    std::to_string(entry) + " in an array of " +
                                    std::to_string(count()) + " entries");
    }

    QVector<Entry> m_entries;
};

// Fields of a documents entry. Fields 0, 4, 5, 6, 9, 10 and 11 have the layout of a row of
// the document kinds table, so that the kind orderings order documents as well.
namespace Doku {
inline constexpr int TdocId = 0;    // TDOC_ID of the document kind
inline constexpr int Execution = 1; // execution number; empty: every execution
inline constexpr int Base = 2;      // designation without execution suffix and document code
inline constexpr int Suffix = 3;    // execution suffix of the designation, empty when none
inline constexpr int DocCode = 4;   // document code ("СБ"; an approval sheet ends in "-ЛУ")
inline constexpr int NaimLine = 5;  // name on one line
inline constexpr int NaimCrLf = 6;  // name with its line breaks
inline constexpr int Format = 7;    // format
inline constexpr int Note = 8;      // note
inline constexpr int Group = 9;     // GDOC of the kind
inline constexpr int Numb = 10;     // NUMB of the kind
inline constexpr int Weight = 11;   // WDOC of the kind, the ordering key
inline constexpr int Count = 12;
} // namespace Doku

// Fields of a kits entry.
namespace Komt {
inline constexpr int Zero = 0;      // "0"
inline constexpr int Execution = 1; // execution number; empty: every execution
inline constexpr int Item = 2;      // item number text
inline constexpr int Format = 3;    // format
inline constexpr int Oboz = 4;      // designation, whole
inline constexpr int Naim = 5;      // name, continuation lines joined by CR LF
inline constexpr int Quantity = 6;  // quantity
inline constexpr int Note = 7;      // note, continuation lines joined by a blank
inline constexpr int Sect = 8;      // section code "7"
inline constexpr int Count = 9;
} // namespace Komt

using DokuArray = SpecFieldArray<Doku::Count>; // arrDoku
using KomtArray = SpecFieldArray<Komt::Count>; // arrKomt

// The notes, one line an entry in order (arrNote); entry 0 empty means there are no notes.
class NoteArray {
public:
    NoteArray() : m_lines(1) {}

    int count() const { return int(m_lines.size()); }
    int upperBound() const { return count() - 1; }
    bool isEmpty() const { return m_lines.at(0).isEmpty(); }
    void clear() { m_lines = QStringList(1); }
    const QStringList& lines() const { return m_lines; }

    const QString& at(int index) const
    {
        check(index);
        return m_lines.at(index);
    }
    QString& at(int index)
    {
        check(index);
        return m_lines[index];
    }
    // The same rule as the other sections: entry 0 while it is empty, else one past the last.
    int append(const QString& line)
    {
        if (isEmpty()) {
            m_lines[0] = line;
            return 0;
        }
        m_lines.append(line);
        return upperBound();
    }

private:
    void check(int index) const
    {
        if (index < 0 || index >= count())
            throw std::out_of_range("no note line " + std::to_string(index) + " of " +
                                    std::to_string(count()));
    }

    QStringList m_lines;
};

// The first row of the documents section that belongs to a designation: the execution field
// equals the execution number (or is empty while the number holds nothing but zeros), base
// and document code equal those of the designation, and the suffix field equals its suffix or
// holds nothing but zeros. -1 when there is none.
int DocRowFind(const DokuArray& documents, const QString& execution, const QString& oboz);

} // namespace velto
