// What a core routine that can fail gives back: its value, or the text that
// tells the user why there is none. The one error style of the core.
#pragma once

#include "core/lang/messages.h"

#include <QtGlobal>
#include <optional>
#include <utility>

namespace vexo {

// A failure on its way into any Result: `return Failure(text);`.
struct [[nodiscard]] Failure
{
    explicit Failure(UserText text) : error(std::move(text)) {}
    UserText error;
};

template <typename T> class [[nodiscard]] Result
{
public:
    Result(const T &value) : m_value(value) {}
    Result(T &&value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_error(std::move(failure.error)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const &
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    T &&value() &&
    {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }
    template <typename U> T valueOr(U &&fallback) const
    {
        return m_value ? *m_value : T(std::forward<U>(fallback));
    }
    // Empty when ok.
    const UserText &error() const { return m_error; }

private:
    std::optional<T> m_value;
    UserText m_error;
};

template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_ok(false), m_error(std::move(failure.error)) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const UserText &error() const { return m_error; }

private:
    bool m_ok = true;
    UserText m_error;
};

} // namespace vexo
