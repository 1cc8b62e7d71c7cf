#pragma once

#include "PanelState.h"

#include <QPointF>

#include <functional>

class LogoObject;
class ObjectList;
class RenderPipeline;

namespace editor {

class UndoRecorder;

// The property codes the settings panel sends with the canvas's property-change operation,
// each applying one edit of the panel state to the selection. The codes the canvas answers by
// name below; the others (101 and 111, which change nothing, and the gradient and 3D codes by
// range) appear in isPropertyCode.
namespace property {
inline constexpr int kOpacity = 100;
inline constexpr int kRotation = 102;
inline constexpr int kFlipHorizontal = 103;
inline constexpr int kFlipVertical = 104;
inline constexpr int kFont = 105;
inline constexpr int kText = 106;
inline constexpr int kCharSpacing = 107;
inline constexpr int kCharRotation = 108;
inline constexpr int kRadius = 109;
inline constexpr int kConcavity = 110;
inline constexpr int kFrequency = 112;
inline constexpr int kPhase = 113;
inline constexpr int kAmplitude = 114;
inline constexpr int kVerticalWave = 115;
inline constexpr int kContrast = 116;
inline constexpr int kBrightness = 117;
inline constexpr int kSaturation = 118;
inline constexpr int kHue = 119;
inline constexpr int kTintRed = 120;
inline constexpr int kTintGreen = 121;
inline constexpr int kTintBlue = 122;
inline constexpr int kGradientFirst = 123; // 123-131 and 154: the whole gradient block
inline constexpr int kGradientSecond = 125;
inline constexpr int kSolidColour = 132; // 132, 133 and 155: the solid block
inline constexpr int kPictureFill = 134;
inline constexpr int kPictureTile = 135;  // and 156
inline constexpr int kShadowColour = 136; // 136, 137 and 140: the whole shadow block
inline constexpr int kShadowOffsetX = 138;
inline constexpr int kShadowOffsetY = 139;
inline constexpr int kBlur = 141;
inline constexpr int kOutlineColour = 142; // 142-144: the outline block
inline constexpr int kFirstFilter = 145;   // 145-150 follow the filter block, 151 the sphere
inline constexpr int kSphere = 151;
inline constexpr int kPlugin = 152;
inline constexpr int kEdgeMode = 153;
inline constexpr int kGradientMode = 154;
inline constexpr int kSolidMode = 155;
inline constexpr int kPictureMode = 156;
inline constexpr int kViewAngle = 174;
inline constexpr int kTurn = 175;
inline constexpr int kTilt = 176;
inline constexpr int kLightHorizontal = 177;
inline constexpr int kLightVertical = 178;
inline constexpr int kSideTexture = 181;
inline constexpr int kShininess = 182;
inline constexpr int kSideColourOn = 183;
inline constexpr int kSideColour = 184;
inline constexpr int kDepth = 185;
inline constexpr int kTextureOrientation = 188;
inline constexpr int kLightIntensity = 190;
inline constexpr int kLightColour = 191;
} // namespace property

// Whether the property-change operation knows the code; it answers 0 to any other.
[[nodiscard]] bool isPropertyCode(int code);

// Whether every panel field the code reads holds a value inside its range (and the texts and
// paths it reads are terminated, and not empty where an empty one means nothing). A code whose
// values are refused changes nothing in either phase.
[[nodiscard]] bool valuesInRange(int code, const PanelState& state);

// The undo record a gesture's begin phase pushes before the values arrive.
enum class BeginRecord {
    None,          // nothing: code 101, 111 or 152, nothing selected, or refused values
    ChangedObject, // a copy of the one selected object
    ListSnapshot,  // a copy of the list: several objects are selected
    Positions,     // every centre and rotation and the group angle: rotation
};
[[nodiscard]] BeginRecord beginRecordFor(int code, const PanelState& state,
                                         const ObjectList& objects);
// Pushes the record; true also when there is nothing to push, false when the copies could not
// be made (the gesture must then change nothing).
[[nodiscard]] bool pushBeginRecord(BeginRecord record, const ObjectList& objects, float groupAngle,
                                   UndoRecorder& undo);

// What the apply phase needs besides the panel state and the list.
struct PropertyContext {
    // Brings an object's render up to date at once where a code asks for it (font, text,
    // outline, blur, filters). Without one the object is only left dirty. A failed update leaves
    // the object dirty, so the canvas's next update meets the failure and reports it.
    RenderPipeline* pipeline = nullptr;
    // The multi-selection's state. Rotation in that mode turns the arrangement about the group
    // centre (document pixels) by the change of the group angle, and writes the new angle here.
    bool multiSelection = false;
    QPointF groupCentre;
    float groupAngle = 0.0f;
    // Shifts an object whose new text made it larger back onto the canvas.
    std::function<void(LogoObject&)> keepOnCanvas;
    // The plug-in host's dialog and record update on the first selected object (at `index`);
    // true when the object changed. It pushes its own undo record. Unset: code 152 does nothing.
    std::function<bool(ObjectList& objects, int index, const PanelState& state)> plugin;
};

// The apply phase: writes the panel's value for the code into the selected objects through
// their setters, so the dirty flags of the stages that depend on it are raised. True when the
// canvas changed; false for an unknown code, refused values, a selection the code does not fit
// (a font for a picture, a radius for a wavy text) or values already in place.
[[nodiscard]] bool applyProperty(int code, const PanelState& state, ObjectList& objects,
                                 PropertyContext& context);

} // namespace editor
