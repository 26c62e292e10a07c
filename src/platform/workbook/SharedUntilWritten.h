#pragma once

// A part of a sheet that its copies share until one of them is written.

#include <memory>
#include <utility>

namespace wb {

// A value shared by the copies of its holder until one of them takes it for writing, which
// gives that one a copy of its own. A holder that has handed its value out for writing since it
// last settled is copied whole: a part written through a reference taken before the copy must
// not show in the copy. A reader settles what it has filled once it holds no reference into it
// (a sheet just read): a kept copy of the sheet then costs nothing until either is written.
template <typename T> class SharedUntilWritten {
public:
    SharedUntilWritten() : m_value(empty()) {}
    SharedUntilWritten(const SharedUntilWritten& o)
        : m_value(o.m_handedOut ? std::make_shared<T>(*o.m_value) : o.m_value)
    {
    }
    SharedUntilWritten& operator=(const SharedUntilWritten& o)
    {
        if (this != &o) *this = SharedUntilWritten(o);
        return *this;
    }
    SharedUntilWritten(SharedUntilWritten&& o) noexcept : m_value(empty()) { swap(o); }
    SharedUntilWritten& operator=(SharedUntilWritten&& o) noexcept
    {
        SharedUntilWritten moved(std::move(o));
        swap(moved);
        return *this;
    }

    const T& get() const { return *m_value; }
    // The value to write: a copy of its own while it is shared.
    T& own()
    {
        if (m_value.use_count() > 1) m_value = std::make_shared<T>(*m_value);
        m_handedOut = true;
        return *m_value;
    }
    // An empty value in place of this one, whoever shares it.
    void reset()
    {
        m_value = empty();
        m_handedOut = false;
    }
    // No reference into the value is held for writing any more.
    void settle() { m_handedOut = false; }

private:
    // The empty value every new holder shares: nothing is made until one is written.
    static const std::shared_ptr<T>& empty()
    {
        static const std::shared_ptr<T> none = std::make_shared<T>();
        return none;
    }
    void swap(SharedUntilWritten& o) noexcept
    {
        std::swap(m_value, o.m_value);
        std::swap(m_handedOut, o.m_handedOut);
    }

    std::shared_ptr<T> m_value;
    bool m_handedOut = false;
};

} // namespace wb
