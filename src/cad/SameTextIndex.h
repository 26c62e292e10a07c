#pragma once

// A number by the identity of a text (the address of its characters), for the look-ups a
// reading makes at every occurrence: an open table probed in a line, a few instructions where a
// general hash table spends dozens. Knows nothing of what the texts say.

#include <QChar>

#include <cstddef>
#include <cstdint>
#include <vector>

class SameTextIndex {
public:
    // The number noted for the text at `key`, or null.
    const std::int32_t* find(const QChar* key) const
    {
        if (m_used == 0 || !key) return nullptr;
        for (std::size_t at = slotOf(key);; at = (at + 1) & m_mask) {
            const Slot& s = m_slots[at];
            if (s.key == key) return &s.value;
            if (!s.key) return nullptr;
        }
    }
    // Notes the number for the text, over any number noted before.
    void insert(const QChar* key, std::int32_t value)
    {
        if (!key) return;
        if ((m_used + 1) * 2 > m_slots.size()) grow(m_used + 1);
        for (std::size_t at = slotOf(key);; at = (at + 1) & m_mask) {
            Slot& s = m_slots[at];
            if (s.key == key) {
                s.value = value;
                return;
            }
            if (!s.key) {
                s = {key, value};
                ++m_used;
                return;
            }
        }
    }
    void clear()
    {
        if (m_used == 0) return;
        for (Slot& s : m_slots)
            s.key = nullptr;
        m_used = 0;
    }
    // Room for that many texts without growing.
    void reserve(std::size_t count)
    {
        if (count * 2 > m_slots.size()) grow(count);
    }
    std::size_t size() const { return m_used; }

private:
    struct Slot {
        const QChar* key = nullptr;
        std::int32_t value = 0;
    };
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
    int m_shift = 64;

    std::size_t slotOf(const QChar* key) const
    {
        // Fibonacci hashing of the address: its high bits pick the slot.
        return std::size_t(
            (std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >>
            m_shift);
    }
    void grow(std::size_t count)
    {
        std::size_t size = 16;
        int bits = 4;
        while (size < count * 2) {
            size *= 2;
            ++bits;
        }
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
        m_shift = 64 - bits;
        m_used = 0;
        for (const Slot& s : old)
            if (s.key) insert(s.key, s.value);
    }
};
