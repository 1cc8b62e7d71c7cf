#include "DocumentPainter.h"

#include "Limits.h"
#include "ObjectPainter.h"

#include "gfx/Draw.h"

#include <algorithm>

Outcome drawObject(RenderPipeline& pipeline, QPainter& painter, LogoObject& object)
{
    // The placement is read below whether the object needs an update or not.
    if (const QString problem = limits::numbersProblem(object); !problem.isEmpty())
        return fail(problem);
    if (Outcome prepared = pipeline.prepare(object); !prepared)
        return prepared;
    paintObject(painter, object);
    return Outcome::success();
}

std::vector<DrawFailure> renderObjects(RenderPipeline& pipeline, QPainter& painter,
                                       ObjectList& objects, gfx::Interpolation mode,
                                       AfterDraw after, int from, int to, QDeadlineTimer deadline)
{
    std::vector<DrawFailure> failures;
    gfx::setInterpolation(painter, mode);
    const gfx::BitmapBudget& budget = pipeline.bitmapBudget();
    const int end = to < 0 ? objects.count() : std::min(to, objects.count());
    for (int i = std::max(0, from); i < end; ++i) {
        LogoObject& object = *objects.at(i);
        if (deadline.hasExpired()) {
            failures.push_back(
                {i, object.name(), QStringLiteral("the time to draw the picture ran out first")});
            continue;
        }
        if (Outcome drawn = drawObject(pipeline, painter, object); !drawn)
            failures.push_back({i, object.name(), drawn.reason()});
        // When the caches of every object would not fit in the budget together, the objects
        // drawn give theirs back as they go; they are drawn again when next needed.
        if (after == AfterDraw::ReleaseCaches || budget.used() > budget.limit() / 2)
            object.releaseCaches();
    }
    return failures;
}
