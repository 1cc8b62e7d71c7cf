#include "EngineContext.h"

EngineContext::EngineContext() : m_pipeline(threed::ExtrusionResources{m_offscreen, m_textures}) {}

EngineContext::~EngineContext() = default;
