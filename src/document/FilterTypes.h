#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The built-in filter types a filter record can name, and the plug-in record's type. The
// numbers are stored in project files.
enum class FilterType : std::int32_t {
    Sharpen8 = 1,         // convolution, eight-neighbour sharpen
    Sharpen4 = 2,         // convolution, four-neighbour sharpen
    Smooth = 3,           // convolution, 1-2-1 smoothing
    DiagonalRelief = 4,   // convolution
    HorizontalRelief = 5, // convolution
    RadialWarp = 6,       // float strength
    Jitter = 7,           // int32 spread
    Mosaic = 8,           // int32 cell size, byte grid
    Swirl = 9,            // one ignored 4-byte value
    Sphere = 10,
    Wave = 11,        // float amplitude
    Blur = 12,        // float radius, byte soften-edge
    UnsharpMask = 13, // float radius, float amount
    Invert = 14,
    Mirror = 15, // byte upside-down, byte left-right
    Greyscale = 16,
    Plugin = 4096,
};

// What the object's effects reset removes: the panel's check-box effects, the blur, or neither.
enum class FilterGroup { Effect, Blur, Other };

// One row per built-in type: its record size (header included), a name for messages and tools,
// and the reset that removes it. The render layer keeps the run function of each row in a table
// of the same order, checked against this one when it compiles.
struct FilterTypeInfo {
    FilterType type;
    int recordSize;
    const char* name;
    FilterGroup group;
};

inline constexpr std::array<FilterTypeInfo, 16> kFilterTypes{{
    {FilterType::Sharpen8, 8, "sharpen", FilterGroup::Effect},
    {FilterType::Sharpen4, 8, "soft sharpen", FilterGroup::Effect},
    {FilterType::Smooth, 8, "smooth", FilterGroup::Other},
    {FilterType::DiagonalRelief, 8, "diagonal relief", FilterGroup::Effect},
    {FilterType::HorizontalRelief, 8, "horizontal relief", FilterGroup::Effect},
    {FilterType::RadialWarp, 12, "radial warp", FilterGroup::Other},
    {FilterType::Jitter, 12, "jitter", FilterGroup::Other},
    {FilterType::Mosaic, 13, "mosaic", FilterGroup::Other},
    {FilterType::Swirl, 12, "swirl", FilterGroup::Other},
    {FilterType::Sphere, 8, "sphere", FilterGroup::Other},
    {FilterType::Wave, 12, "wave", FilterGroup::Other},
    {FilterType::Blur, 13, "blur", FilterGroup::Blur},
    {FilterType::UnsharpMask, 16, "unsharp mask", FilterGroup::Other},
    {FilterType::Invert, 8, "invert", FilterGroup::Effect},
    {FilterType::Mirror, 10, "mirror", FilterGroup::Other},
    {FilterType::Greyscale, 8, "greyscale", FilterGroup::Effect},
}};

// The row of a stored type number; nothing for the plug-in type and unknown numbers.
constexpr const FilterTypeInfo* filterTypeInfo(std::int32_t type)
{
    for (const FilterTypeInfo& info : kFilterTypes)
        if (std::int32_t(info.type) == type)
            return &info;
    return nullptr;
}

constexpr bool isBuiltinFilter(std::int32_t type)
{
    return filterTypeInfo(type) != nullptr;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kFilterTypes.size(); ++i)
            if (std::int32_t(kFilterTypes[i].type) != std::int32_t(i) + 1)
                return false;
        return true;
    }(),
    "the rows follow the type numbers");
