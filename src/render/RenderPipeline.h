#pragma once

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/ObjectList.h"
#include "document/VectorObject.h"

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

private:
    // Children of a group are drawn into its composite without their shadows.
    enum class ShadowStage { Run, Skip };

    Outcome update(LogoObject& object, ShadowStage shadow);
    Outcome updateVector(VectorObject& object, ShadowStage shadow);
    Outcome baseUpdate(LogoObject& object, ShadowStage shadow);
    Outcome runFilters(LogoObject& object);
    Outcome renderVectorSource(VectorObject& object);
    Outcome renderExtrudedSource(VectorObject& object);
    Outcome renderImageSource(ImageObject& object);
    Outcome renderGroupSource(GroupObject& object);
    Outcome buildComposite(GroupObject& group);

    threed::ExtrusionResources m_threeD;
    PluginFilterRunner* m_plugins = nullptr;
    bool m_keepIntermediates = true;
};

// Stronger reductions get more careful filters.
gfx::Interpolation interpolationForScale(double scaleX, double scaleY);
// Gives fully transparent pixels the mean colour of the others, so that scaled and filtered
// edges blend towards the picture's colours instead of black.
void edgeColourFill(QImage& bitmap);
