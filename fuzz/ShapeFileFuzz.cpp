// libFuzzer target for the shape file reader, replayed over its corpus by the tests.

#include "render/ShapeFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto shape =
        parseShapeFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (shape) {
        // What the engine does next with an outline it accepted.
        gfx::Path closed, open;
        shape->outline.splitFigures(closed, open);
        (void)shape->outline.toPainterPath().boundingRect();
        (void)shape->outline.flattened(0.25f).count();
    }
    return 0;
}
