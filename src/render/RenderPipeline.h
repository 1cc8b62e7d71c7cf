#pragma once

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/ObjectRenderer.h"
#include "document/VectorObject.h"

#include "gfx/BitmapBudget.h"
#include "gfx/Resample.h"

#include <QString>

// The stage chain every object's pixels come from: source (shape or text outline filled and
// stroked, scaled picture, or scaled group composite), filters on a work copy, colour matrix
// and flips into the display bitmap, then the shadow. Each update runs only the stages whose
// inputs the dirty flags name.
class RenderPipeline final : public ObjectRenderer {
public:
    [[nodiscard]] bool update(LogoObject& object) override;
    [[nodiscard]] bool renderSource(LogoObject& object) override;

    // Why the last failing update or source render failed.
    const QString& lastError() const { return m_error; }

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

private:
    bool updateStages(LogoObject& object);
    bool renderStages(LogoObject& object);
    bool updateVector(VectorObject& object);
    bool baseUpdate(LogoObject& object);
    bool renderVectorSource(VectorObject& object);
    bool renderExtrudedSource(VectorObject& object);
    bool renderImageSource(ImageObject& object);
    bool renderGroupSource(GroupObject& object);
    bool buildComposite(GroupObject& group);
    // Frees the object's source, work, display and shadow bitmaps and makes new, transparent
    // source and display bitmaps of the given size, once the budget holds what the object's
    // render needs with bitmaps of that size.
    // `passing` is the peak of what the source stage allocates beside them (see plannedBytes).
    bool createBitmaps(LogoObject& object, double contentWidth, double contentHeight,
                       std::optional<QSize> size, qint64 passing = 0);
    // Claims what the object's render needs with bitmaps of that size, `kept` being the bytes of
    // what it keeps beside them (picture, composite) and `passing` what a stage allocates for a
    // while (at least one more bitmap of that size is always counted).
    bool claimBitmaps(LogoObject& object, QSize size, qint64 kept, qint64 passing = 0);
    // The size of the object's bitmaps, or of the group's composite, as the next render makes
    // them, worked out before any of them is drawn: from picture headers, outlines (a vector
    // object is brought up to date for it) and the children's placement. Nothing when the
    // render itself must find out (it then says why).
    std::optional<QSize> predictedSize(LogoObject& object);
    std::optional<QSize> predictedCompositeSize(GroupObject& group);
    bool fail(const QString& why);

    QString m_error;
    gfx::BitmapBudget m_budget{kBitmapBudget};
};

// The process-wide pipeline, installed as the objects' renderer by installRenderPipeline().
RenderPipeline& renderPipeline();
void installRenderPipeline();

// Stronger reductions get more careful filters.
gfx::Interpolation interpolationForScale(double scaleX, double scaleY);
// Gives fully transparent pixels the mean colour of the others, so that scaled and filtered
// edges blend towards the picture's colours instead of black.
void edgeColourFill(QImage& bitmap);
