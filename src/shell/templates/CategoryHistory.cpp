/*
 * Keeps the visited categories and a position that is -1 while the list is empty. choose first
 * cuts the list to position + 1 entries (none when the position is -1), then appends and points at
 * the new last entry.
 */
#include "CategoryHistory.h"

namespace shell {

void CategoryHistory::choose(const QString& category)
{
    m_entries.resize(m_position + 1);
    m_entries.append(category);
    m_position = int(m_entries.size()) - 1;
}

bool CategoryHistory::back()
{
    if (!canGoBack())
        return false;
    --m_position;
    return true;
}

bool CategoryHistory::forward()
{
    if (!canGoForward())
        return false;
    ++m_position;
    return true;
}

QString CategoryHistory::current() const
{
    return m_position < 0 ? QString() : m_entries[m_position];
}

} // namespace shell
