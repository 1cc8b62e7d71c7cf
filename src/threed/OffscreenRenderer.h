#pragma once

#include "GlFunctions.h"

#include <QImage>

#include <cstdint>
#include <vector>

struct osmesa_context;

namespace threed {

struct OsMesaLibrary;

// The engine's one off-screen OpenGL context with its colour buffer in memory. Created on
// first use and recreated, with half again the size as headroom, only when a render needs more
// room than it has; it never shrinks.
class OffscreenRenderer {
public:
    OffscreenRenderer() = default;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
    ~OffscreenRenderer();

    // Makes the context large enough for a width x height render, the current size from now.
    [[nodiscard]] bool ensureSize(int width, int height);
    // Makes the context current and the viewport the current size.
    [[nodiscard]] bool begin();
    // The current rendering, top row first, as a non-premultiplied ARGB32 bitmap of the current
    // size.
    void readBack(QImage& bitmap);

    const GlFunctions& gl() const { return m_gl; }
    GLuint textureName(int index) const { return m_textureNames[index]; }
    int capacityWidth() const { return m_capacityWidth; }
    int capacityHeight() const { return m_capacityHeight; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // How many contexts have been made so far.
    int contextsCreated() const { return m_contextsCreated; }

private:
    bool makeCurrent();
    void release();

    const OsMesaLibrary* m_osMesa = nullptr;
    osmesa_context* m_context = nullptr;
    std::vector<std::uint8_t> m_colourBuffer;
    int m_capacityWidth = 0;
    int m_capacityHeight = 0;
    GLuint m_textureNames[2] = {0, 0};
    int m_width = 0;
    int m_height = 0;
    int m_contextsCreated = 0;
    GlFunctions m_gl;
};

} // namespace threed
