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
    bool createBitmaps(LogoObject& object, double contentWidth, double contentHeight,
                       std::optional<QSize> size);
    bool claimBitmaps(LogoObject& object, QSize size);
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
