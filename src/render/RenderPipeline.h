#pragma once

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/ObjectRenderer.h"
#include "document/VectorObject.h"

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

private:
    bool updateVector(VectorObject& object);
    bool baseUpdate(LogoObject& object);
    bool renderVectorSource(VectorObject& object);
    bool renderExtrudedSource(VectorObject& object);
    bool renderImageSource(ImageObject& object);
    bool renderGroupSource(GroupObject& object);
    bool buildComposite(GroupObject& group);
    bool fail(const QString& why);

    QString m_error;
};

// The process-wide pipeline, installed as the objects' renderer by installRenderPipeline().
RenderPipeline& renderPipeline();
void installRenderPipeline();

// Stronger reductions get more careful filters.
gfx::Interpolation interpolationForScale(double scaleX, double scaleY);
// Gives fully transparent pixels the mean colour of the others, so that scaled and filtered
// edges blend towards the picture's colours instead of black.
void edgeColourFill(QImage& bitmap);
