#pragma once

#include "document/ObjectList.h"
#include "platform/Outcome.h"

#include <QImage>
#include <QPointF>

#include <array>

class RenderPipeline;

// The ten one-click effects. Each rewrites the object's properties once and most add an object
// next to it: a picture made from the object's pixels, or a styled copy. The result is
// ordinary objects the user can edit further.
enum class AutoEffect {
    LeftShadow = 0,
    RightShadow = 1,
    FrontShadow = 2,
    Mirror = 3,
    Glass = 4,
    ThreeDFeel = 5,
    Glow = 6,
    OutlineStroke = 7,
    Metal = 8,
    Raised = 9,
};
constexpr int kAutoEffectCount = 10;

// Effects 0 to 3 suit any object; 4 to 9 only a text or shape whose 3D is off.
bool isAutoEffectAvailable(const LogoObject& object, int effect);

// Applies the effect to the object at `index`, whatever its kind: the panel offers only what
// isAutoEffectAvailable allows, and an effect meant for outlines does what it can on a picture
// (glow changes only the shadow; outline stroke does nothing). Fails for an unknown effect or
// index, or when it stopped because a bitmap, object or temporary file could not be made; what
// it changed before then stays changed (the caller's undo snapshot restores the list).
Outcome applyAutoEffect(RenderPipeline& pipeline, ObjectList& list, int index, int effect);
// The same on the first selected object; fails when nothing is selected.
Outcome applyAutoEffectToSelection(RenderPipeline& pipeline, ObjectList& list, int effect);

// The corners of the object's rotated box at zoom 1: top-left, top-right, bottom-right,
// bottom-left of its display bitmap's extent about its centre.
std::array<QPointF, 4> objectCorners(const LogoObject& object);

// Bitmap helpers of the effects, exposed for tests.
namespace autoeffect {
Argb brighter(Argb colour, int amount);
Argb adjusted(Argb colour, float saturation, float brightness);
QSize rotatedSize(double width, double height, double degrees);
QImage cropTransparentBorders(const QImage& bitmap);
void skew(QImage& bitmap, int p);
void taper(QImage& bitmap, int p, int q);
void knockOut(QImage& a, const QImage& b);
} // namespace autoeffect
