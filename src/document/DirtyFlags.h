#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Which render stages must run again. Set by whoever changes the matching property; cleared
// by the list or view after a successful update.
enum class Dirty : std::size_t {
    Fill = 0,    // fill type, colours, gradient or picture fill
    Colour = 1,  // colour adjustment
    Size = 2,    // scale factors
    Filters = 3, // filter list or a plug-in record
    Picture = 4, // an image object's picture was (re)loaded
    Warp = 5,    // a vector object's warp parameters
    Outline = 6, // text, font, spacing, rotation, shape, outline pen or 3D settings
    Flip = 7,
    // Not one of the stored eight: the shadow settings changed, so only the shadow stage, which
    // runs on every update while the shadow is on, must run again.
    Shadow = 8,
};

class DirtyFlags {
public:
    DirtyFlags() { setAll(); }

    bool test(Dirty flag) const { return m_flags[static_cast<std::size_t>(flag)] != 0; }
    void set(Dirty flag) { m_flags[static_cast<std::size_t>(flag)] = 1; }
    void clear(Dirty flag) { m_flags[static_cast<std::size_t>(flag)] = 0; }
    void setAll() { m_flags.fill(1); }
    void clearAll() { m_flags.fill(0); }
    bool any() const
    {
        for (auto f : m_flags)
            if (f)
                return true;
        return false;
    }

private:
    std::array<std::uint8_t, 9> m_flags{};
};
