/*
 * Builds a new picture, shape or text object from a library drop, gives it the defaults of its
 * kind and sizes it against the canvas. It then appends the object on top of the list and makes it
 * the only selection. For texts and shapes, setupVector applies the shared defaults first, then
 * sets the text mode and warp parameters. Where the size depends on the text's proportions it
 * measures the built geometry, and it shrinks parameters when the finished outline is wider than
 * the canvas. keepOnCanvas then pulls the finished object inside the canvas.
 */
#include "ObjectFactory.h"

#include "document/ImageObject.h"
#include "document/TextStyleLook.h"
#include "document/VectorObject.h"
#include "render/RenderPipeline.h"
#include "render/VectorGeometry.h"

#include <QFileInfo>

#include <algorithm>

namespace editor {

namespace {

// The defaults every new text and shape starts from.
void applyCommonDefaults(VectorObject& object, const NewObjectRequest& request)
{
    // An empty request text leaves the object's text as it is; a text the setter refuses is
    // ignored.
    if (!request.text.isEmpty())
        (void)object.setText(request.text);
    LogFont font{};
    setDefaultFont(font);
    object.setFont(font);
    object.setOutlinePen(false, kOpaqueRed, 2.0f);
    Object3DSettings settings{};
    resetObject3DSettings(settings);
    object.setSettings3D(settings);
    object.setCentre(float(request.at.x()), float(request.at.y()));
    // Starts from the object's current shadow so fields not set here keep their values; the shadow
    // is left off.
    ShadowSettings shadow = object.properties().shadow;
    shadow.on = 0;
    shadow.colour = 0x80000000u;
    shadow.offsetX = 10.0f;
    shadow.offsetY = 10.0f;
    shadow.blurRadius = 5.5f;
    object.setShadow(shadow);
    FillSettings fill = object.properties().fill;
    fill.type = std::int32_t(FillType::Solid);
    fill.colour1 = kOpaqueBlack;
    fill.colour2 = kOpaqueBlack;
    object.setFill(fill);
}

// The outline before its warp (for the modes sized from it) or after (to fit the canvas).
QRectF sourceBounds(VectorObject& object)
{
    // Gives an empty rectangle when the path cannot be built; the modes below treat that zero
    // height as a fallback case.
    if (!buildSourcePath(object))
        return {};
    return object.sourceBounds();
}

QRectF finishedBounds(VectorObject& object)
{
    // Builds the full warped geometry; on failure the empty rectangle's zero width never triggers
    // a shrink.
    if (!rebuildGeometry(object, true, true, true))
        return {};
    return object.warpedBounds();
}

// P0 and P1 of the modes whose height is a tenth of the canvas and that shrink to 97 % of its
// width when the text would be wider.
void fitHeightOrWidth(VectorObject& object, int canvasWidth)
{
    const QRectF bounds = finishedBounds(object);
    // Setup put the height, a tenth of the canvas, in P1 and -1 in P0; a text too wide swaps the
    // roles, e.g. a canvas width of 1000 and a finished width of 1200 give P0 = 970 and P1 = -1.
    if (bounds.width() > canvasWidth) {
        WarpParams warp = object.data().warp;
        warp.setP(1, -1.0f);
        warp.setP(0, float(canvasWidth * 0.97));
        object.setWarp(warp);
    }
}

void setupVector(VectorObject& object, const NewObjectRequest& request, int w, int h)
{
    applyCommonDefaults(object, request);
    // Texts come from the library's text styles and look like their thumbnails.
    if (request.kind != NewObject::Shape)
        applyTextStyleLook(object);
    WarpParams warp{};
    switch (request.kind) {
    case NewObject::Shape: {
        // A shape keeps its file path in the text field, and its category and file name in fields
        // truncated to fit.
        object.data().isShape = 1;
        (void)object.data().text.setText(request.path);
        object.data().shapeCategory.setTextTruncated(request.category);
        object.data().shapeFile.setTextTruncated(QFileInfo(request.path).fileName());
        object.setTextMode(TextMode::Simple);
        warp.setP(0, -1.0f);
        warp.setP(1, float(h * 0.1));
        object.setWarp(warp);
        object.dropPaths();
        (void)finishedBounds(object);
        // Open figures would vanish without a pen.
        if (hasOpenFigures(object))
            object.setOutlinePen(true, kOpaqueBlack, 1.0f);
        fitHeightOrWidth(object, w);
        break;
    }
    case NewObject::SimpleText:
        object.setTextMode(TextMode::Simple);
        warp.setP(0, -1.0f);
        warp.setP(1, float(h * 0.1));
        object.setWarp(warp);
        fitHeightOrWidth(object, w);
        break;
    case NewObject::ProjectiveText: {
        object.setTextMode(TextMode::Projective);
        const float corners[8] = {0, 120, 90, -15, 20, -30, 160, 110}; // x0..x3, y0..y3
        const QRectF source = sourceBounds(object);
        // f scales the corner table to a tenth of the canvas height per 100 units, and a stretches
        // the x entries by the text's width-to-height ratio; e.g. h = 600 and a 300×100 source
        // give f = 0.6 and a = 3, so an x entry of 100 becomes 180 and a y entry of 100 becomes
        // 60. A source of zero height keeps the table's proportions with a = 1.
        const double f = h * 0.1 / 100.0;
        const double a = source.height() > 0 ? source.width() / source.height() : 1.0;
        for (int i = 0; i < 4; ++i) {
            warp.setP(i, float(corners[i] * f * a));
            warp.setP(4 + i, float(corners[4 + i] * f));
        }
        object.setWarp(warp);
        const QRectF bounds = finishedBounds(object);
        if (bounds.width() > w) {
            // All eight corners shrink about the origin by one factor, e.g. a finished width of
            // 1250 on a 1000-wide canvas gives 1000 / 1250 × 0.97 = 0.776.
            const double shrink = w / bounds.width() * 0.97;
            for (int i = 0; i < 8; ++i)
                warp.setP(i, float(warp.p(i) * shrink));
            object.setWarp(warp);
        }
        break;
    }
    case NewObject::CircularText: {
        object.setTextMode(TextMode::Circular);
        const double m = std::min(w, h);
        // The radius is 15 % of the canvas's smaller side and the letter height half of that; the
        // source's width at that height is the arc length, turned from radians into degrees. With
        // a 1000×600 canvas and a 300×100 source this gives radius 90, height 45, arc 135 and a
        // sweep of about 85.9° starting near 227.0°, so the text is centred on 270°. A source of
        // zero height gives a zero sweep starting at 270°.
        const double radius = 0.15 * m;
        const double height = radius * 0.5;
        const QRectF source = sourceBounds(object);
        const double arc = source.height() > 0 ? source.width() * height / source.height() : 0;
        const double degrees = arc / radius / 6.2831855 * 360.0;
        warp.setP(0, float(radius));
        warp.setP(1, float(height));
        warp.setP(3, float(degrees));
        warp.setP(2, float(270.0 - degrees / 2.0));
        object.setWarp(warp);
        break;
    }
    case NewObject::ConcaveText:
        object.setTextMode(TextMode::Concave);
        warp.setP(0, -1.0f);
        // P2 of -0.5 shows as a concavity of -50 on the panel's hundredths scale.
        warp.setP(2, -0.5f);
        warp.setP(3, 0.0f);
        warp.setP(1, float(h * 0.1));
        object.setWarp(warp);
        fitHeightOrWidth(object, w);
        break;
    case NewObject::WavyText: {
        object.setTextMode(TextMode::Wavy);
        // The wave starts horizontal (P5 0), with amplitude 0.5, phase 0 and frequency 1, which
        // the panel shows as 50, 0 and 100.
        warp.setPByte(5, 0);
        warp.setP(4, 0.5f);
        warp.setP(3, 0.0f);
        warp.setP(2, 1.0f);
        warp.setP(1, float(h * 0.1));
        const QRectF source = sourceBounds(object);
        // P0 is the source's width scaled to the height in P1, or 100 when the source has no
        // height; e.g. h = 600 and a 300×100 source give P1 = 60 and P0 = 180. A later shrink
        // touches only these two, leaving frequency, phase and amplitude alone.
        warp.setP(
            0, float(source.height() > 0 ? source.width() / source.height() * warp.p(1) : 100.0));
        object.setWarp(warp);
        const QRectF bounds = finishedBounds(object);
        if (bounds.width() > w) {
            const double shrink = w / bounds.width() * 0.97;
            warp.setP(0, float(warp.p(0) * shrink));
            warp.setP(1, float(warp.p(1) * shrink));
            object.setWarp(warp);
        }
        break;
    }
    case NewObject::Picture:
        break;
    }
}

} // namespace

void keepOnCanvas(LogoObject& object, const CanvasSettings& canvas)
{
    const QSizeF size = displayedSize(object);
    const ObjectProperties& p = object.properties();
    // fit moves a centre so its extent lies inside 0 to canvasExtent: centre 50 with extent 200
    // has low -50 and becomes 100; centre 950 on a 1000 canvas has high 1050 and becomes 900; an
    // extent sticking out on both sides puts the centre mid-canvas.
    auto fit = [](float centre, double extent, int canvasExtent) {
        const double low = centre - extent / 2, high = centre + extent / 2;
        const bool under = low<0, over = high> canvasExtent;
        if (under && over)
            return float(canvasExtent / 2.0);
        if (under)
            return float(centre - low);
        if (over)
            return float(centre - (high - canvasExtent));
        return centre;
    };
    object.setCentre(fit(p.centreX, size.width(), canvas.width),
                     fit(p.centreY, size.height(), canvas.height));
}

Result<int> createObject(EditContext& context, const NewObjectRequest& request)
{
    ObjectList& objects = context.document.objects;
    const CanvasSettings& canvas = context.document.canvas.settings;
    const int w = canvas.width, h = canvas.height;
    std::unique_ptr<LogoObject> made;
    if (request.kind == NewObject::Picture) {
        auto picture = std::make_unique<ImageObject>();
        if (Outcome loaded = picture->loadPicture(request.path); !loaded)
            return fail(loaded.reason());
        picture->data().category.setTextTruncated(request.category);
        picture->data().file.setTextTruncated(request.path);
        picture->setCentre(float(request.at.x()), float(request.at.y()));
        picture->setRotation(0.0f);
        ShadowSettings shadow = picture->properties().shadow;
        shadow.on = 0;
        shadow.colour = 0x80000000u;
        shadow.offsetX = shadow.offsetY = 10.0f;
        shadow.blurRadius = 5.5f;
        picture->setShadow(shadow);
        // Never enlarged; a large picture ends up at most a third of the canvas each way.
        const QSize size = picture->picture().size();
        // Each axis gets a factor only when the picture exceeds 33 % of the canvas that way, and
        // the smaller factor serves both axes so the proportions hold; e.g. a 1200×900 canvas and
        // an 800×300 picture give sx 0.495 and sy 0.99, so the scale is 0.495.
        double sx = 1, sy = 1;
        if (w * 0.33 < size.width())
            sx = w * 0.33 / size.width();
        if (h * 0.33 < size.height())
            sy = h * 0.33 / size.height();
        const float scale = float(std::min(sx, sy));
        picture->setScale(scale, scale);
        made = std::move(picture);
    } else {
        auto vector = std::make_unique<VectorObject>();
        setupVector(*vector, request, w, h);
        made = std::move(vector);
    }

    context.history.pushAddedObject();
    objects.append(std::move(made));
    objects.renumber();
    // The new object is last in the list, which is its top, and is named from its one-based
    // position after renumber has run.
    const int index = objects.count() - 1;
    objects.name(index, index + 1, ObjectList::Counters::Keep);
    LogoObject& object = *objects.at(index);
    objects.selectAll(false);
    object.setSelected(true);
    // keepOnCanvas measures displayedSize, so the object is brought up to date with the pipeline
    // first.
    if (object.needsUpdate())
        (void)context.pipeline.prepare(object);
    keepOnCanvas(object, canvas);
    return index;
}

} // namespace editor
