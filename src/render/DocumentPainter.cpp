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
                                       ObjectList& objects, gfx::Interpolation mode)
{
    std::vector<DrawFailure> failures;
    gfx::setInterpolation(painter, mode);
    for (int i = 0; i < objects.count(); ++i)
        if (Outcome drawn = drawObject(pipeline, painter, *objects.at(i)); !drawn)
            failures.push_back({i, objects.at(i)->name(), drawn.reason()});
    return failures;
}
