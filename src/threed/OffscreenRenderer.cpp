/*
 * Keeps one off-screen GL context drawing into a CPU colour buffer that is replaced only when a
 * render needs more room, with two texture names made for each context. ensureSize must succeed
 * first; begin then makes the context current and sets the viewport to the render's size, and
 * readBack copies that corner of the buffer into a bitmap. release removes the context, textures
 * and buffer together, and the destructor calls it.
 */
#include "OffscreenRenderer.h"

#include "GlLibrary.h"

#include <cerrno>
#include <new>

namespace threed {

OffscreenRenderer::~OffscreenRenderer()
{
    release();
}

void OffscreenRenderer::release()
{
    if (m_context) {
        // Texture names belong to the context, so they are deleted only while it can be made
        // current, before it is destroyed.
        if (makeCurrent() && (m_textureNames[0] || m_textureNames[1]))
            m_gl.glDeleteTextures(2, m_textureNames);
        m_osMesa->OSMesaDestroyContext(m_context);
    }
    m_context = nullptr;
    m_textureNames[0] = m_textureNames[1] = 0;
    m_colourBuffer = {};
    m_capacityWidth = m_capacityHeight = 0;
}

bool OffscreenRenderer::makeCurrent()
{
    if (!m_context)
        return false;
    if (m_osMesa->OSMesaGetCurrentContext() == m_context)
        return true;
    return m_osMesa->OSMesaMakeCurrent(m_context, m_colourBuffer.data(), GL_UNSIGNED_BYTE,
                                       m_capacityWidth, m_capacityHeight);
}

bool OffscreenRenderer::ensureSize(int width, int height)
{
    // A render without pixels has no viewport, whatever room the context has.
    if (width <= 0 || height <= 0) {
        m_width = m_height = 0;
        return false;
    }
    m_width = width;
    m_height = height;
    // An existing context is reused whenever its buffer covers the request; the viewport uses only
    // the requested corner.
    if (m_context && m_capacityWidth >= width && m_capacityHeight >= height)
        return true;

    errno = 0;
    release();
    // Half as much again as asked: 100 × 60 gets a 150 × 90 buffer, so later renders up to that
    // size keep the context.
    const int capacityWidth = width * 3 / 2, capacityHeight = height * 3 / 2;
    // Any failure leaves no context and a zero size, so begin and readBack then do nothing.
    auto fail = [this] {
        release();
        m_width = m_height = 0;
        return false;
    };
    if (capacityWidth <= 0 || capacityHeight <= 0)
        return fail();
    // Loaded here, on the first 3D render, and kept.
    const Result<OsMesaLibrary>& library = osMesa();
    if (!library)
        return fail();
    m_osMesa = &*library;
    m_context = m_osMesa->OSMesaCreateContextExt(OSMESA_RGBA, 8, 0, 0, nullptr);
    if (!m_context)
        return fail();
    ++m_contextsCreated;
    try {
        m_colourBuffer.assign(std::size_t(capacityWidth) * std::size_t(capacityHeight) * 4, 0);
    } catch (const std::bad_alloc&) {
        return fail();
    }
    m_capacityWidth = capacityWidth;
    m_capacityHeight = capacityHeight;
    if (!m_osMesa->OSMesaMakeCurrent(m_context, m_colourBuffer.data(), GL_UNSIGNED_BYTE,
                                     capacityWidth, capacityHeight))
        return fail();
    // The table is resolved on the first context only and reused for every later one.
    if (!m_gl.glBegin && !resolveGlFunctions(*m_osMesa, m_gl))
        return fail();
    m_gl.glGenTextures(2, m_textureNames);
    return true;
}

bool OffscreenRenderer::begin()
{
    if (!makeCurrent())
        return false;
    m_gl.glViewport(0, 0, m_width, m_height);
    return true;
}

void OffscreenRenderer::readBack(QImage& bitmap)
{
    if (!makeCurrent())
        return;
    m_gl.glFlush();
    m_gl.glFinish();
    // The saturating blend accumulates colour weighted by coverage: premultiplied values.
    QImage read(m_width, m_height, QImage::Format_RGBA8888_Premultiplied);
    if (read.isNull())
        return;
    m_gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Only the render's own width and height are read, from the buffer's bottom-left corner.
    m_gl.glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, read.bits());
    // OpenGL's rows run bottom to top.
    bitmap = read.mirrored(false, true).convertToFormat(QImage::Format_ARGB32);
}

} // namespace threed
