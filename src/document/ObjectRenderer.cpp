/*
 * Holds the single installed renderer in a function-local static; installObjectRenderer overwrites
 * it and objectRenderer reads it.
 */
#include "ObjectRenderer.h"

namespace {

ObjectRenderer*& installed()
{
    static ObjectRenderer* renderer = nullptr;
    return renderer;
}

} // namespace

ObjectRenderer* objectRenderer()
{
    return installed();
}

void installObjectRenderer(ObjectRenderer* renderer)
{
    installed() = renderer;
}
