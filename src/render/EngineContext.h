#pragma once

#include "PluginHost.h"
#include "RenderPipeline.h"

#include "platform/StringTable.h"
#include "threed/OffscreenRenderer.h"
#include "threed/TextureCache.h"

// The composition root of the engine: owns the services a program of it shares, each behind one
// accessor, and tears them down in order (the pipeline first, then the plug-ins, the 3D context
// last). The command-line tool, the content tools and the tests make one; the designer's
// application object owns its own.
class EngineContext {
public:
    EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;
    ~EngineContext();

    RenderPipeline& pipeline() { return m_pipeline; }
    threed::OffscreenRenderer& offscreen() { return m_offscreen; }
    threed::TextureCache& textures() { return m_textures; }
    StringBuffer& strings() { return m_strings; }
    // Empty until someone loads it; the pipeline runs plug-in records through it.
    PluginHost& plugins() { return m_plugins; }

private:
    // Declared in the order of construction; destroyed in reverse.
    StringBuffer m_strings;
    threed::OffscreenRenderer m_offscreen;
    threed::TextureCache m_textures;
    PluginHost m_plugins;
    RenderPipeline m_pipeline;
};
