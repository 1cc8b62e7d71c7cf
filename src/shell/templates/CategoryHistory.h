#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// The categories the user went through, like a browser's history: a choice drops every entry
// after the current one and becomes the last.
class CategoryHistory {
public:
    void choose(const QString& category);
    // Moves one entry back or forward; false (and nothing moves) at either end.
    bool back();
    bool forward();
    [[nodiscard]] bool canGoBack() const { return m_position > 0; }
    [[nodiscard]] bool canGoForward() const { return m_position < int(m_entries.size()) - 1; }
    // Empty while the history is.
    [[nodiscard]] QString current() const;
    [[nodiscard]] const QStringList& entries() const { return m_entries; }
    [[nodiscard]] int position() const { return m_position; }

private:
    QStringList m_entries;
    int m_position = -1;
};

} // namespace shell
