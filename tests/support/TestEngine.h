#pragma once

#include "render/EngineContext.h"

// The engine a test program draws through: one per program, made on first use.
inline EngineContext& testEngine()
{
    static EngineContext engine;
    return engine;
}

inline RenderPipeline& testPipeline()
{
    return testEngine().pipeline();
}

#include "render/ExportPicture.h"

// The document's export picture, or a null image when it cannot be made.
inline QImage exportPicture(Document& document, bool whitePrefill, float percent,
                            std::vector<DrawFailure>* failures = nullptr)
{
    Result<ExportPicture> made = makeExportPicture(testPipeline(), document, whitePrefill, percent);
    if (!made)
        return {};
    if (failures)
        *failures = made->failures;
    return made->picture;
}
