#pragma once

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/ObjectList.h"
#include "document/VectorObject.h"

#include "gfx/BitmapBudget.h"
#include "gfx/Resample.h"
#include "platform/Outcome.h"
#include "threed/ExtrusionRenderer.h"

class PluginFilterRunner;

// The stage chain every object's pixels come from: source (shape or text outline filled and
// stroked, scaled picture, or scaled group composite), filters on a work copy, colour matrix
// and flips into the display bitmap, then the shadow. Each update runs only the stages whose
// inputs the dirty flags name.
//
// One pipeline serves an engine; whoever draws holds it (see EngineContext). It draws 3D objects
// with the resources it was given and runs plug-in records through the runner it was handed,
// if any.
class RenderPipeline {
public:
    explicit RenderPipeline(threed::ExtrusionResources threeD);
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // Not owned; nothing lets plug-in records pass untouched.
    void setPluginRunner(PluginFilterRunner* runner) { m_plugins = runner; }

    // Whether objects keep their source and work bitmaps once the display is made (the
    // default). A picture drawn once has no later edit to redo stages for, so it drops them
    // and holds fewer bitmaps at a time; an object updated so must be released before it is
    // updated again.
    void setKeepIntermediates(bool keep) { m_keepIntermediates = keep; }
    bool keepsIntermediates() const { return m_keepIntermediates; }

    // The scale the objects' pixel details are drawn at: 1 at the canvas's own pixels. At another
    // factor the objects must be copies scaled for it (see RenderScale.h), whose sizes and places
    // already are; the pipeline scales what no stored value holds (bitmap margins, filters,
    // picture fills) so that the object looks as at 1, only finer or coarser. Objects' caches
    // hold the scale they were drawn at: never mix objects drawn at two.
    void setScale(double scale) { m_scale = scale; }
    double scale() const { return m_scale; }

    // Whether 3D objects are drawn by the quick preview instead of the GL library: for a
    // picture shown far smaller than the logo, made by a process that draws it once.
    void setThreeDPreview(bool preview) { m_threeDPreview = preview; }

    // Runs every pending stage of the object. The caller clears the dirty flags on success.
    Outcome update(LogoObject& object);
    // (Re)creates the object's source and display bitmaps and draws its content.
    Outcome renderSource(LogoObject& object);
    // Brings the object up to date when it needs it and clears its dirty flags on success.
    Outcome prepare(LogoObject& object);
    // prepare() on every object in list order; stops at the first failure.
    Outcome prepareAll(ObjectList& objects);
    // Updates every object whatever its flags, as after a load; stops at the first failure.
    Outcome updateAll(ObjectList& objects);
    // The size of the object's display bitmap as its next draw makes it, worked out without
    // drawing it wherever the geometry allows (a vector object's outline is built, and kept for
    // that draw); nothing when only the draw itself can tell.
    std::optional<QSize> plannedDisplaySize(LogoObject& object);

    // The bitmap memory the objects' render caches may hold at once (see gfx::BitmapBudget).
    // Each object claims what its render needs at its peak before the render allocates; an
    // object that does not fit fails with "not enough memory to draw ...". Drawers of whole
    // documents claim their canvas-sized pictures on it too.
    gfx::BitmapBudget& bitmapBudget() { return m_budget; }
    // Enough for the largest logos people make (a 4000 x 4000 canvas with forty shadowed
    // objects holds about 300 MB), and little enough that a render stays well under 1 GB.
    static constexpr qint64 kBitmapBudget = qint64(640) << 20;
    // The budget of a render of that canvas into a picture of that size: room for 32 bitmaps
    // of the larger of the two, at least 512 MB (a 12-megapixel photo drawn at its own size
    // needs 432 MB) and at most 768 MB (a render, the program included, stays under 1 GB).
    static qint64 bitmapBudgetFor(QSize canvas, QSize output);

    // Bounds the pixels the objects of one render may make together (their bitmaps, the
    // pictures they decode, the composites of groups) while it lives: a logo's objects add up
    // to some canvases' worth, a file's can add up to hours of work. Objects beyond the bound
    // fail with the reason. The outermost bound in force holds; without one, work is unbounded.
    class WorkLimit {
    public:
        WorkLimit(RenderPipeline& pipeline, qint64 pixels);
        ~WorkLimit();
        WorkLimit(const WorkLimit&) = delete;
        WorkLimit& operator=(const WorkLimit&) = delete;

    private:
        RenderPipeline& m_pipeline;
        bool m_outermost;
    };
    // Room for 4 bitmaps the size of the larger of canvas and output, and at least 64 million
    // pixels: a few seconds of work. The heaviest real logos (forty shadowed objects on a
    // 4000 x 4000 canvas) use 23 million.
    static qint64 workLimitFor(QSize canvas, QSize output);
    // What each point of a text's glyph outlines counts against that bound.
    static constexpr qint64 kWorkPerOutlinePoint = 256;

private:
    // Children of a group are drawn into its composite without their shadows.
    enum class ShadowStage { Run, Skip };

    Outcome update(LogoObject& object, ShadowStage shadow);
    Outcome updateStages(LogoObject& object, ShadowStage shadow);
    Outcome renderStages(LogoObject& object);
    Outcome updateVector(VectorObject& object, ShadowStage shadow);
    Outcome baseUpdate(LogoObject& object, ShadowStage shadow);
    Outcome runFilters(LogoObject& object);
    Outcome renderVectorSource(VectorObject& object);
    Outcome renderExtrudedSource(VectorObject& object);
    Outcome renderImageSource(ImageObject& object);
    Outcome renderGroupSource(GroupObject& object);
    Outcome buildComposite(GroupObject& group);
    // Frees the object's source, work, display and shadow bitmaps and makes new, transparent
    // source and display bitmaps of the given size, once the budget holds what the object's
    // render needs with bitmaps of that size. `passing` is the peak of what the source stage
    // allocates beside them (see plannedBytes).
    Outcome createBitmaps(LogoObject& object, double contentWidth, double contentHeight,
                          std::optional<QSize> size, qint64 passing = 0);
    // Claims what the object's render needs with bitmaps of that size, `kept` being the bytes of
    // what it keeps beside them (picture, composite) and `passing` what a stage allocates for a
    // while (at least one more bitmap of that size is always counted).
    Outcome claimBitmaps(LogoObject& object, QSize size, qint64 kept, qint64 passing = 0);
    // The size of the object's bitmaps, or of the group's composite, as the next render makes
    // them, worked out before any of them is drawn: from picture headers, outlines (a vector
    // object is brought up to date for it) and the children's placement. Nothing when the
    // render itself must find out (it then says why).
    std::optional<QSize> predictedSize(LogoObject& object);
    std::optional<QSize> predictedCompositeSize(GroupObject& group);
    // The space around a vector object's outline in its bitmap, at the pipeline's scale.
    float margin() const;
    // Counts the pixels against the work limit in force, if any.
    Outcome chargeWork(const LogoObject& object, qint64 pixels);

    threed::ExtrusionResources m_threeD;
    PluginFilterRunner* m_plugins = nullptr;
    bool m_keepIntermediates = true;
    bool m_threeDPreview = false;
    double m_scale = 1.0;
    gfx::BitmapBudget m_budget{kBitmapBudget};
    std::optional<qint64> m_workLeft;
    qint64 m_workLimit = 0;
};

// Stronger reductions get more careful filters.
gfx::Interpolation interpolationForScale(double scaleX, double scaleY);
// Gives fully transparent pixels the mean colour of the others, so that scaled and filtered
// edges blend towards the picture's colours instead of black.
void edgeColourFill(QImage& bitmap);
