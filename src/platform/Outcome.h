#pragma once

#include <QString>

#include <cassert>
#include <optional>
#include <utility>

// What an operation that can fail hands back: success, or failure with the reason as text for
// the user or the command-line tool. The reason travels with the result, so nobody reads a
// stale one from a shared place.
class [[nodiscard]] Outcome {
public:
    static Outcome success() { return Outcome(); }
    // A failure always says something, even when a lower layer gave no text.
    static Outcome failure(QString reason)
    {
        if (reason.isEmpty())
            reason = QStringLiteral("unknown failure");
        return Outcome(std::move(reason));
    }

    bool ok() const { return !m_reason; }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    QString reason() const { return m_reason.value_or(QString()); }

private:
    Outcome() = default;
    explicit Outcome(QString reason) : m_reason(std::move(reason)) {}

    std::optional<QString> m_reason;
};

// A value, or the reason there is none.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Outcome failure) : m_reason(failure.reason()) { assert(!failure.ok()); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return m_reason; }
    Outcome outcome() const { return ok() ? Outcome::success() : Outcome::failure(m_reason); }

    T& value() { return *m_value; }
    const T& value() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T take() { return std::move(*m_value); }

private:
    std::optional<T> m_value;
    QString m_reason;
};

// Spelled at the failure site: `return fail(QStringLiteral("..."));`
inline Outcome fail(QString reason)
{
    return Outcome::failure(std::move(reason));
}
