#include "DocumentPainter.h"

#include "ObjectPainter.h"

#include "gfx/Draw.h"

Outcome drawObject(RenderPipeline& pipeline, QPainter& painter, LogoObject& object)
{
    if (Outcome prepared = pipeline.prepare(object); !prepared)
        return prepared;
    paintObject(painter, object);
    return Outcome::success();
}

std::vector<DrawFailure> renderObjects(RenderPipeline& pipeline, QPainter& painter,
                                       ObjectList& objects, gfx::Interpolation mode,
                                       AfterDraw after)
{
    std::vector<DrawFailure> failures;
    gfx::setInterpolation(painter, mode);
    for (int i = 0; i < objects.count(); ++i) {
        LogoObject& object = *objects.at(i);
        if (Outcome drawn = drawObject(pipeline, painter, object); !drawn)
            failures.push_back({i, object.name(), drawn.reason()});
        if (after == AfterDraw::ReleaseCaches)
            object.releaseCaches();
    }
    return failures;
}
