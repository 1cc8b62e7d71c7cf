#pragma once

#include "PanelState.h"

#include <optional>

class LogoObject;
class ObjectList;

namespace editor {

// The groups of properties the settings panel resets with one button each, by reset code.
namespace effect {
inline constexpr int kGeometry = 157;
inline constexpr int kColour = 158;
inline constexpr int kSolidColour = 159; // the gradient reset, from the solid-colour section
inline constexpr int kGradient = 160;
inline constexpr int kFill = 161;
inline constexpr int kShadow = 162;
inline constexpr int kBlur = 163;
inline constexpr int kOutline = 164;
inline constexpr int kFilters = 165;
inline constexpr int kPlugins = 166;
inline constexpr int k3D = 189;
} // namespace effect

[[nodiscard]] bool isEffectGroupCode(int code);
// Whether the object's group is at its defaults, so its reset button is greyed. A group the
// object does not have (an outline of a picture, 3D of a group) and an unknown code count as
// default.
[[nodiscard]] bool isEffectGroupDefault(int code, const LogoObject& object);
// Resets the group and raises the dirty flags of every stage the reset values feed. False, with
// nothing changed, for an unknown code or a group the object does not have.
[[nodiscard]] bool resetEffectGroup(int code, LogoObject& object);
// The colour section the panel opens after the reset: adjustments after 158, solid colour after
// 159, gradient after 160, picture fill after 161; none after the others.
[[nodiscard]] std::optional<PanelPage> rememberedPage(int code);

// Whether the auto effect of that type (0-9) may be applied: exactly one object selected;
// types 0-3 suit any object, 4-9 only a text or shape whose 3D is off.
[[nodiscard]] bool autoEffectAvailable(const ObjectList& objects, int type);

} // namespace editor
