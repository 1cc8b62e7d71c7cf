#include "OrderRecord.h"

#include "document/ObjectList.h"

#include <memory>

namespace editor {

namespace {

// Rebuilds the list with position `to[i]` receiving the object now at position `from[i]`.
bool permute(ObjectList& objects, const std::vector<int>& from, const std::vector<int>& to)
{
    const int n = objects.count();
    if (int(from.size()) != n || int(to.size()) != n)
        return false;
    // Checked before anything moves: a record that does not fit the list changes nothing.
    std::vector<bool> seenFrom(static_cast<std::size_t>(n), false);
    std::vector<bool> seenTo(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        const int source = from[std::size_t(i)], target = to[std::size_t(i)];
        if (source < 0 || source >= n || target < 0 || target >= n ||
            seenFrom[std::size_t(source)] || seenTo[std::size_t(target)])
            return false;
        seenFrom[std::size_t(source)] = seenTo[std::size_t(target)] = true;
    }
    std::vector<std::unique_ptr<LogoObject>> taken(static_cast<std::size_t>(n));
    for (int i = n - 1; i >= 0; --i)
        taken[std::size_t(i)] = objects.remove(i);
    std::vector<std::unique_ptr<LogoObject>> placed(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        placed[std::size_t(to[std::size_t(i)])] =
            std::move(taken[std::size_t(from[std::size_t(i)])]);
    }
    for (auto& object : placed)
        objects.append(std::move(object));
    objects.renumber();
    return true;
}

std::vector<int> identity(std::size_t n)
{
    std::vector<int> positions(n);
    for (std::size_t i = 0; i < n; ++i)
        positions[i] = int(i);
    return positions;
}

} // namespace

bool OrderRecord::undo(UndoTarget target)
{
    // The object at position i goes back to where it was.
    return permute(target.objects, identity(m_previous.size()), m_previous);
}

bool OrderRecord::redo(UndoTarget target)
{
    // Position i receives the object that was at m_previous[i].
    return permute(target.objects, m_previous, identity(m_previous.size()));
}

} // namespace editor
