/*
 * Applies the one-click effects to the object at an index of an ObjectList. applyAutoEffect
 * range-checks its arguments and dispatches on the effect. The shadow, mirror and outline-stroke
 * effects render through RenderPipeline::prepare, turn the object's cached bitmaps into a new
 * embedded picture object by way of a PNG temporary file, and insert that object. Glass, 3D feel,
 * metal and raised restyle the object and insert an offset, restyled clone. Glow only changes
 * properties. The bitmap helpers in autoeffect do the pixel work, and changed objects are marked
 * dirty so the pipeline renders them again.
 */
#include "AutoEffects.h"

#include "ColourAdjustMatrix.h"
#include "RenderPipeline.h"
#include "Shadow.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "gfx/Bitmap.h"
#include "gfx/BitmapView.h"
#include "gfx/Draw.h"
#include "platform/StringTable.h"
#include "platform/TempFiles.h"

#include <QPainter>

#include <cmath>

namespace autoeffect {

// Adds amount to each of red, green and blue, clamped to 0..255. Alpha is always set to 255.
// Example: a channel of 230 with amount 60 gives 255; a channel of 40 with amount -60 gives 0.
Argb brighter(Argb colour, int amount)
{
    auto channel = [&](int value) { return std::uint8_t(std::clamp(value + amount, 0, 255)); };
    return makeArgb(255, channel(redOf(colour)), channel(greenOf(colour)), channel(blueOf(colour)));
}

// Builds a saturation matrix followed by a brightness offset, and draws a 1×1 bitmap holding the
// colour through it. The colour therefore takes the same drawing path a bitmap would, and the
// result is read back from the output pixel.
Argb adjusted(Argb colour, float saturation, float brightness)
{
    const gfx::ColourMatrix matrix =
        gfx::multiply(gfx::multiply(gfx::identityMatrix(), colourmatrix::saturation(saturation)),
                      colourmatrix::brightnessOffset(brightness));
    QImage pixel = gfx::createBitmap(1, 1);
    gfx::pixels(pixel)[0] = colour;
    QImage out = gfx::createBitmap(1, 1);
    gfx::drawThroughMatrix(out, QPoint(0, 0), pixel, matrix);
    return gfx::pixels(out)[0];
}

// Rotates the four corners of a width×height box about the origin, takes their bounding box and
// rounds each side half up. Example: 100×50 at 90 degrees gives 50×100; at 45 degrees each side is
// 150 × 0.7071 ≈ 106.07, giving 106×106.
QSize rotatedSize(double width, double height, double degrees)
{
    QTransform rotation;
    rotation.rotate(degrees);
    const QPolygonF box = rotation.map(
        QPolygonF({QPointF(0, 0), QPointF(width, 0), QPointF(width, height), QPointF(0, height)}));
    const QRectF bounds = box.boundingRect();
    return QSize(int(std::floor(bounds.width() + 0.5)), int(std::floor(bounds.height() + 0.5)));
}

QImage cropTransparentBorders(const QImage& bitmap)
{
    // Alpha is the top byte of each pixel.
    const gfx::ConstBitmapView view(bitmap);
    const int w = view.width(), h = view.height();
    auto alpha = [&](int x, int y) { return view.at(x, y) >> 24; };
    auto columnEmpty = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (alpha(x, y))
                return false;
        return true;
    };
    auto rowEmpty = [&](int y, int left, int right) {
        for (int x = left; x < right; ++x)
            if (alpha(x, y))
                return false;
        return true;
    };
    // Cut equally from both sides so the picture stays centred.
    int left = 0, right = w;
    // A pair of columns is removed only when both outermost columns are fully transparent, and
    // only while more than 2 columns would remain. Example: with 3 empty columns on the left and 1
    // on the right, only one column goes from each side.
    while (right - left - 2 > 2 && columnEmpty(left, 0, h) && columnEmpty(right - 1, 0, h)) {
        ++left;
        --right;
    }
    int top = 0, bottom = h;
    // Rows are tested only across the columns kept by the horizontal pass.
    while (bottom - top - 2 > 2 && rowEmpty(top, left, right) &&
           rowEmpty(bottom - 1, left, right)) {
        ++top;
        --bottom;
    }
    return bitmap.copy(left, top, right - left, bottom - top);
}

// p of 99 leaves the bitmap unchanged, and the amount is r = |p - 99| / 100. The bitmap is cleared
// and redrawn from a copy through a parallelogram. For p < 99, the top edge spans 0 to w(1 - r)
// and the third point is w·r at the bottom. For p > 99, the top spans w·r to w and the third point
// is 0 at the bottom. Example: p = 50 and p = 150 both give r ≈ 0.49 and 0.51, but lean opposite
// ways.
void skew(QImage& bitmap, int p)
{
    if (p == 99)
        return;
    const double r = std::abs(p - 99) / 100.0;
    const double w = bitmap.width(), h = bitmap.height();
    const QImage copy = bitmap.copy();
    gfx::clear(bitmap);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (p < 99)
        gfx::drawParallelogram(painter, copy, QPointF(0, 0), QPointF(w * (1 - r), 0),
                               QPointF(w * r, h));
    else
        gfx::drawParallelogram(painter, copy, QPointF(w * r, 0), QPointF(w, 0), QPointF(0, h));
}

// Each row is scaled horizontally about x0 = q% of the width by f = 1 / (1 - k + k·g), where g is
// the row's fraction from the narrow end. Example: p = 150, q = 50, h = 100 gives k = 0.51. The
// bottom row has g = 1 and f = 1, so it is unchanged. The top row has g = 0.01 and f ≈ 2.02, so
// the source is sampled twice as far out and the content appears about half as wide.
void taper(QImage& bitmap, int p, int q)
{
    if (p == 99)
        return;
    const double k = std::abs(p - 99) / 100.0;
    const int w = bitmap.width(), h = bitmap.height();
    const double x0 = w * q / 100.0;
    const QImage copy = bitmap.copy();
    const gfx::ConstBitmapView in(copy);
    const gfx::BitmapView out(bitmap);
    for (int y = 0; y < h; ++y) {
        const double g = p < 99 ? double(h - y) / h : double(y + 1) / h;
        const double f = 1.0 / (1.0 - k + k * g);
        for (int x = 0; x < w; ++x) {
            const double sx = x0 + (x - x0) * f;
            const double fx0 = std::floor(sx);
            // Positions outside the bitmap give transparency.
            if (sx < 0 || sx > w - 1) {
                out.at(x, y) = 0;
                continue;
            }
            // i1 is clamped so that sx = w - 1 reads the last column twice rather than past the
            // edge.
            const int i0 = int(fx0), i1 = std::min(i0 + 1, w - 1);
            const double fx = sx - fx0;
            const std::uint32_t a = in.at(i0, y), b = in.at(i1, y);
            std::uint32_t pixel = 0;
            // All four 8-bit channels, alpha included, are interpolated separately; adding 0.5
            // rounds to nearest.
            for (int shift = 0; shift < 32; shift += 8) {
                const double v =
                    ((a >> shift) & 0xFF) * (1 - fx) + ((b >> shift) & 0xFF) * fx + 0.5;
                pixel |= std::uint32_t(std::clamp(v, 0.0, 255.0)) << shift;
            }
            out.at(x, y) = pixel;
        }
    }
}

// Lowers a's alpha by b's alpha over the overlap of the two sizes and keeps a's colour bits.
// Pixels of a that are already transparent are skipped. Example: alpha 200 less 50 gives 150; 200
// less 255 gives 0.
void knockOut(QImage& a, const QImage& b)
{
    const gfx::BitmapView va(a);
    const gfx::ConstBitmapView vb(b);
    const int w = std::min(va.width(), vb.width()), h = std::min(va.height(), vb.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t& pa = va.at(x, y);
            const std::uint32_t alphaA = pa >> 24;
            if (alphaA == 0)
                continue;
            const std::uint32_t alphaB = vb.at(x, y) >> 24;
            const std::uint32_t alpha = alphaA > alphaB ? alphaA - alphaB : 0;
            pa = (pa & 0x00FFFFFFu) | (alpha << 24);
        }
}

} // namespace autoeffect

using namespace autoeffect;

std::array<QPointF, 4> objectCorners(const LogoObject& object)
{
    const ObjectProperties& p = object.properties();
    // With no display bitmap the size is zero, so all four corners collapse onto the centre.
    const QSizeF size =
        object.cache().display.isNull() ? QSizeF() : QSizeF(object.cache().bitmapRect.size());
    QTransform box;
    box.translate(p.centreX, p.centreY);
    box.rotate(p.rotation);
    const double w = size.width() / 2, h = size.height() / 2;
    return {box.map(QPointF(-w, -h)), box.map(QPointF(w, -h)), box.map(QPointF(w, h)),
            box.map(QPointF(-w, h))};
}

bool isAutoEffectAvailable(const LogoObject& object, int effect)
{
    // Indices outside 0..9 are never available. Indices up to Mirror (3) suit any kind. The rest
    // need a vector object whose 3D settings are off.
    if (effect < 0 || effect >= kAutoEffectCount)
        return false;
    if (effect <= int(AutoEffect::Mirror))
        return true;
    return object.kind() == ObjectKind::Vector &&
           !static_cast<const VectorObject&>(object).settings3D().enabled;
}

namespace {

Outcome noPictureObject()
{
    return fail(QStringLiteral("cannot make the picture object in a temporary file"));
}

Outcome noCopy()
{
    return fail(QStringLiteral("cannot copy the object"));
}

void nameAfterEffect(LogoObject& object, int effect)
{
    // The name is the numbered text at 1776 plus the effect index; Mirror (3) uses 1779.
    object.properties().name.setTextTruncated(StringTable::instance().text(1776 + effect));
}

// A picture object holding the bitmap, through a PNG in a temporary file; always embedded.
std::unique_ptr<ImageObject> pictureObject(const QImage& bitmap)
{
    auto image = std::make_unique<ImageObject>();
    image->setEmbedded(true);
    image->properties().shadow.colour = 0x80000000u;
    image->properties().shadow.blurRadius = 5.5f;
    const auto path = platform::createTempFile();
    // A failure at any of the three steps gives null, which callers report through
    // noPictureObject.
    if (!path || !gfx::writePng(bitmap, *path) || !image->loadPicture(*path))
        return nullptr;
    return image;
}

// Draws the cached shadow bitmap rotated by the object's rotation about the centre of a bitmap
// sized by rotatedSize, so no corner is clipped. Returns a null image when that bitmap cannot be
// made.
QImage rotatedShadowPicture(const LogoObject& object)
{
    const QImage& shadow = object.cache().shadow;
    const float angle = object.properties().rotation;
    QImage picture = gfx::createBitmap(rotatedSize(shadow.width(), shadow.height(), angle));
    if (picture.isNull())
        return {};
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(picture.width() / 2.0, picture.height() / 2.0);
    painter.rotate(angle);
    painter.drawImage(QPointF(-shadow.width() / 2.0, -shadow.height() / 2.0), shadow);
    return picture;
}

float wrapDegrees(float degrees)
{
    // fmod keeps the sign of its input, so negative results are shifted up: -30 becomes 330, and
    // 370 becomes 10.
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

// A linear fill at 90 degrees between the two colours. Marking Fill dirty makes the pipeline
// render the fill again.
void setGradient(LogoObject& object, Argb first, Argb second, float cycles)
{
    FillSettings& fill = object.properties().fill;
    fill.type = std::int32_t(FillType::Linear);
    fill.colour1 = first;
    fill.colour2 = second;
    fill.angle = 90.0f;
    fill.cycles = cycles;
    object.dirty().set(Dirty::Fill);
}

void setOutline(LogoObject& object, bool on, Argb colour, float width)
{
    // Only vector objects carry outline data; other kinds are left unchanged.
    if (object.kind() != ObjectKind::Vector)
        return;
    VectorData& data = static_cast<VectorObject&>(object).data();
    data.outlineOn = on;
    data.outlineColour = colour;
    data.outlineWidth = width;
    object.dirty().set(Dirty::Outline);
}

Outcome insertNamed(ObjectList& list, int at, std::unique_ptr<LogoObject> object, int effect)
{
    // The name is set before the object is moved into the list, which then owns it.
    nameAfterEffect(*object, effect);
    if (!list.insert(at, std::move(object)))
        return fail(QStringLiteral("cannot insert the new object at %1").arg(at));
    return Outcome::success();
}

Outcome castShadow(RenderPipeline& pipeline, ObjectList& list, int index, LogoObject& object,
                   AutoEffect effect)
{
    ObjectProperties& p = object.properties();
    if (Outcome ready = pipeline.prepare(object); !ready)
        return ready;
    // The cached shadow bitmap is needed below. When the shadow is off it is switched on and its
    // stage is run at once so that the bitmap exists.
    if (!p.shadow.on) {
        p.shadow.on = 1;
        if (Outcome cast = runShadowStage(object); !cast)
            return cast;
    }
    QImage picture = rotatedShadowPicture(object);
    if (picture.isNull())
        return fail(QStringLiteral("not enough memory for the shadow picture"));
    // The front shadow is flipped vertically.
    if (effect == AutoEffect::FrontShadow)
        picture.mirror(false, true);
    // The crop comes before measuring, so the offsets below use the visible extent w1 × h1 rather
    // than the rotated box.
    picture = cropTransparentBorders(picture);
    const double w1 = picture.width(), h1 = picture.height();
    // Left and right skew by the same amount in opposite directions. The front shadow is tapered
    // about its middle column.
    if (effect == AutoEffect::LeftShadow)
        skew(picture, 50);
    else if (effect == AutoEffect::RightShadow)
        skew(picture, 150);
    else
        taper(picture, 150, 50);
    picture = cropTransparentBorders(picture);
    auto shadow = pictureObject(picture);
    if (!shadow)
        return noPictureObject();
    ObjectProperties& s = shadow->properties();
    s.centreX = p.centreX;
    s.centreY = p.centreY;
    s.rotation = 0;
    // The shadow picture is drawn twice as wide and half as tall, flat under the object.
    s.scaleX = 2.0f;
    s.scaleY = 0.5f;
    // Example: with w1 = 120 and h1 = 80, the left shadow's centre is (cx - 60, cy + 20), and a
    // front shadow's is (cx, cy + 60).
    if (effect == AutoEffect::LeftShadow) {
        s.centreX = float(p.centreX - w1 / 2);
        s.centreY = float(p.centreY + h1 / 4);
    } else if (effect == AutoEffect::RightShadow) {
        s.centreX = float(p.centreX + w1 / 2);
        s.centreY = float(p.centreY + h1 / 4);
    } else {
        s.centreY = float(p.centreY + 0.75 * h1);
    }
    if (Outcome inserted = insertNamed(list, index, std::move(shadow), int(effect)); !inserted)
        return inserted;
    // The object's own shadow is turned off once the picture object stands in for it.
    p.shadow.on = 0;
    object.dirty().set(Dirty::Colour); // the shadow stage must drop its bitmap
    return Outcome::success();
}

Outcome mirror(RenderPipeline& pipeline, ObjectList& list, int index, LogoObject& object)
{
    if (Outcome ready = pipeline.prepare(object); !ready)
        return ready;
    const auto corners = objectCorners(object);
    const QRectF bounds =
        QPolygonF({corners[0], corners[1], corners[2], corners[3]}).boundingRect();
    const ObjectProperties& p = object.properties();
    // The reflection is built from the rendered display bitmap and placed below the object, one
    // bounding-box height down.
    auto reflection = pictureObject(object.cache().display);
    if (!reflection)
        return noPictureObject();
    FilterItem* blur = reflection->filters().findOrAdd(FilterType::Blur);
    const float radius = 1.0f;
    // The blur's parameter block holds the radius as a float in its first four bytes.
    std::memcpy(blur->parameters(), &radius, 4);
    blur->parameters()[4] = 1;
    ObjectProperties& r = reflection->properties();
    r.flipVertical = 1;
    r.centreX = p.centreX;
    r.centreY = float(p.centreY + bounds.height());
    r.colour.tint = 0xC0FFFFFFu;
    r.fill.colour2 = 0x00FFFFFFu;
    r.fill.type = std::int32_t(FillType::Linear);
    // The rotation is negated so the flipped copy tilts the mirrored way. Example: rotation 30
    // gives 330, and a fill angle of 240.
    r.rotation = wrapDegrees(-p.rotation);
    r.shadow.on = 0;
    r.fill.angle = wrapDegrees(r.rotation - 90.0f);
    const QImage& picture = reflection->picture();
    // For a wide object, the cycles are the picture's width over the height of the picture rotated
    // by the reflection's rotation; otherwise one cycle.
    r.fill.cycles =
        bounds.width() > bounds.height()
            ? float(picture.width()) /
                  float(rotatedSize(picture.width(), picture.height(), r.rotation).height())
            : 1.0f;
    return insertNamed(list, index + 1, std::move(reflection), int(AutoEffect::Mirror));
}

// Landscape bitmaps multiply the factor by width / height. Example: 200×50 with factor 1 gives 4.
// A portrait or square bitmap keeps the factor.
float cyclesFor(const LogoObject& object, float factor)
{
    const QSize size = object.cache().bitmapRect.size();
    return size.height() < size.width() ? factor * float(size.width()) / float(size.height())
                                        : factor;
}

Outcome outlineStroke(RenderPipeline& pipeline, ObjectList& list, int index, LogoObject& object)
{
    if (object.kind() != ObjectKind::Vector)
        return Outcome::success(); // nothing to stroke on a picture or group
    auto& vector = static_cast<VectorObject&>(object);
    const Argb c = vector.properties().fill.colour1;
    // The wide clone is taken before the original's outline is switched off, so it keeps the
    // original outline colour whenever there was one.
    auto wide = vector.clone();
    if (!wide)
        return noCopy();
    const bool hadOutline = vector.data().outlineOn;
    vector.data().outlineOn = 0;
    vector.dirty().setAll();
    auto& a = static_cast<VectorObject&>(*wide);
    a.properties().fill.type = std::int32_t(FillType::Solid);
    a.properties().fill.colour1 = 0x00000000u;
    a.data().outlineOn = 1;
    // The wide copy draws the outline 6 wider with a transparent fill. The narrow copy draws it at
    // width 4. Knocking the narrow render out of the wide one leaves only the ring between them.
    a.data().outlineWidth = a.data().outlineWidth + 6.0f;
    // With no outline before, the ring takes the object's fill colour.
    if (!hadOutline)
        a.data().outlineColour = c;
    a.dirty().setAll();
    auto narrow = a.clone();
    if (!narrow)
        return noCopy();
    auto& b = static_cast<VectorObject&>(*narrow);
    b.data().outlineWidth = 4.0f;
    if (Outcome ready = pipeline.prepare(a); !ready)
        return ready;
    if (Outcome ready = pipeline.prepare(b); !ready)
        return ready;
    QImage ring = a.cache().display.copy();
    knockOut(ring, b.cache().display);
    auto stroke = pictureObject(ring);
    if (!stroke)
        return noPictureObject();
    // The ring is placed at the original's centre and rotation. Both clones are dropped when the
    // function returns.
    stroke->properties().centreX = vector.properties().centreX;
    stroke->properties().centreY = vector.properties().centreY;
    stroke->properties().rotation = vector.properties().rotation;
    return insertNamed(list, index, std::move(stroke), int(AutoEffect::OutlineStroke));
}

} // namespace

Outcome applyAutoEffect(RenderPipeline& pipeline, ObjectList& list, int index, int effect)
{
    LogoObject* object = list.at(index);
    if (!object)
        return fail(QStringLiteral("there is no object %1").arg(index));
    if (effect < 0 || effect >= kAutoEffectCount)
        return fail(QStringLiteral("there is no auto effect %1").arg(effect));
    LogoObject& o = *object;
    ObjectProperties& p = o.properties();
    // The fill colour is read before any effect changes it, so every derived colour comes from the
    // original.
    const Argb c = p.fill.colour1;
    switch (AutoEffect(effect)) {
    case AutoEffect::LeftShadow:
    case AutoEffect::RightShadow:
    case AutoEffect::FrontShadow:
        return castShadow(pipeline, list, index, o, AutoEffect(effect));
    case AutoEffect::Mirror:
        return mirror(pipeline, list, index, o);
    case AutoEffect::Glass: {
        if (Outcome ready = pipeline.prepare(o); !ready)
            return ready;
        // The object gets a gradient from 60 brighter down to its own colour. The clone has a
        // transparent fill and a darker outline of width 5, moved 2 right and 4 up.
        setGradient(o, brighter(c, 60), c, cyclesFor(o, 1.0f));
        auto copy = o.clone();
        if (!copy)
            return noCopy();
        ObjectProperties& q = copy->properties();
        q.fill.type = std::int32_t(FillType::Solid);
        q.fill.colour1 = 0x00FFFFFFu;
        q.centreX += 2;
        q.centreY -= 4;
        q.shadow.on = 0;
        setOutline(*copy, true, brighter(c, -30), 5.0f);
        return insertNamed(list, index + 1, std::move(copy), effect);
    }
    case AutoEffect::ThreeDFeel: {
        if (Outcome ready = pipeline.prepare(o); !ready)
            return ready;
        setGradient(o, brighter(c, -64), brighter(c, 64), cyclesFor(o, 1.0f));
        // Its shadow is set up but kept off while cloning, so the copy carries no shadow. It is
        // switched on only after a successful insert; if the insert fails it stays off.
        p.shadow.colour = 0x96000000u;
        p.shadow.offsetX = 4;
        p.shadow.offsetY = 4;
        p.shadow.blurRadius = 6;
        p.shadow.on = 0;
        auto copy = o.clone();
        if (!copy)
            return noCopy();
        ObjectProperties& q = copy->properties();
        // The copy's gradient runs the other way and sits 3 left and 3 down.
        std::swap(q.fill.colour1, q.fill.colour2);
        q.centreX -= 3;
        q.centreY += 3;
        q.shadow.on = 0;
        if (Outcome inserted = insertNamed(list, index + 1, std::move(copy), effect); !inserted)
            return inserted;
        p.shadow.on = 1;
        return Outcome::success();
    }
    case AutoEffect::Glow: {
        // Glow needs no render. The shadow is centred, blurred by 12 and coloured with the boosted
        // colour. The outline is set only on vector objects.
        const Argb glow = adjusted(c, 1.5f, 0.5f);
        p.shadow.on = 1;
        p.shadow.colour = glow;
        p.shadow.offsetX = 0;
        p.shadow.offsetY = 0;
        p.shadow.blurRadius = 12;
        setOutline(o, true, glow, 1.0f);
        o.dirty().setAll();
        return Outcome::success();
    }
    case AutoEffect::OutlineStroke:
        return outlineStroke(pipeline, list, index, o);
    case AutoEffect::Metal: {
        // The object is prepared again after its restyle and before it is cloned.
        if (Outcome ready = pipeline.prepare(o); !ready)
            return ready;
        setGradient(o, brighter(c, 80), brighter(c, -80), cyclesFor(o, 2.0f));
        p.colour.tint = 0xBEFFFFFFu;
        p.shadow.on = 0;
        if (o.kind() == ObjectKind::Vector)
            static_cast<VectorObject&>(o).data().outlineOn = 0;
        o.dirty().setAll();
        if (Outcome ready = pipeline.prepare(o); !ready)
            return ready;
        auto copy = o.clone();
        if (!copy)
            return noCopy();
        ObjectProperties& q = copy->properties();
        // The copy reverses the gradient with more cycles (factor 3 against 2) and sits 2 right
        // and 2 up. Its outline is off.
        std::swap(q.fill.colour1, q.fill.colour2);
        q.fill.cycles = cyclesFor(o, 3.0f);
        q.centreX += 2;
        q.centreY -= 2;
        q.shadow.on = 0;
        q.colour.tint = 0xBEFFFFFFu;
        setOutline(*copy, false, brighter(c, -80), 5.0f);
        return insertNamed(list, index + 1, std::move(copy), effect);
    }
    case AutoEffect::Raised: {
        // The object gets a darker outline of width 4. The clone has a transparent fill, sits 1 up
        // and has a width-2 outline in the boosted colour.
        p.colour.tint = 0xBEFFFFFFu;
        setOutline(o, true, brighter(c, -60), 4.0f);
        o.dirty().setAll();
        auto copy = o.clone();
        if (!copy)
            return noCopy();
        ObjectProperties& q = copy->properties();
        q.fill.type = std::int32_t(FillType::Solid);
        q.fill.colour1 = 0x00FFFFFFu;
        q.centreY -= 1;
        q.shadow.on = 0;
        setOutline(*copy, true, adjusted(c, 1.5f, 0.5f), 2.0f);
        return insertNamed(list, index + 1, std::move(copy), effect);
    }
    }
    // The range check above makes every valid index match a case; this return covers the path the
    // switch leaves open.
    return fail(QStringLiteral("there is no auto effect %1").arg(effect));
}

Outcome applyAutoEffectToSelection(RenderPipeline& pipeline, ObjectList& list, int effect)
{
    const int index = list.firstSelected();
    // A negative index means nothing is selected.
    if (index < 0)
        return fail(QStringLiteral("no object is selected"));
    return applyAutoEffect(pipeline, list, index, effect);
}
