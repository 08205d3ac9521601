#pragma once

#include "lib/core/UserMessage.h"

#include <optional>
#include <utility>

namespace mosak {

// The result of reading a format: the value, or the message that says why the
// file was refused. A format's table of refusals thus becomes data that a
// test can compare.
template <typename T> class ReadResult {
public:
    ReadResult(T value)
        : m_value(std::move(value))
    {
    }
    ReadResult(UserMessage refusal)
        : m_refusal(std::move(refusal))
    {
    }

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    const T& Value() const& { return *m_value; }
    T&& Value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    // Only meaningful when !Ok().
    const UserMessage& Refusal() const { return m_refusal; }

private:
    std::optional<T> m_value;
    UserMessage m_refusal;
};

} // namespace mosak
