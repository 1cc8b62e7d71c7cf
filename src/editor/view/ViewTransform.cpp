/*
 * Computes the zoom ladder's steps, the zoom that fits the canvas, and scroll bar ranges.
 */
#include "ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace editor {

float zoomStep(float zoom, float factor)
{
    const float z = zoom * factor;
    // p is the power of two nearest z. From 1.5 zooming in, z ≈ 2.12 and p = 2, which is nearer
    // than 3 or 1.5.
    const float n = std::floor(std::log(z) / std::log(2.0f) + 0.5f);
    const float p = std::pow(2.0f, n);
    const float f = std::fabs(z - p);
    const float h = std::fabs(z - 1.5f * p);
    const float m = std::fabs(z - 0.75f * p);
    float result;
    if (f < h)
        result = f < m ? p : 0.75f * p;
    else
        result = h < m ? 1.5f * p : 0.75f * p;
    return std::min(std::max(result, kMinZoom), kMaxZoom);
}

float fitZoom(QSize client, QSize canvas)
{
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return 1.0f;
    return std::min(float(client.width()) / float(canvas.width()),
                    float(client.height()) / float(canvas.height())) *
           0.97f;
}

ScrollRange scrollRange(int canvasExtent, int clientExtent, float zoom)
{
    // The page is the client extent in document pixels, truncated.
    return {int(float(canvasExtent) + 2.0f / zoom), int(float(clientExtent) / zoom)};
}

} // namespace editor
