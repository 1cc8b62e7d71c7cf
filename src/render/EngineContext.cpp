/*
 * Wires the pipeline to the offscreen renderer, texture cache and plug-in host.
 */
#include "EngineContext.h"

EngineContext::EngineContext() : m_pipeline(threed::ExtrusionResources{m_offscreen, m_textures})
{
    m_pipeline.setPluginRunner(&m_plugins);
}

EngineContext::~EngineContext() = default;
