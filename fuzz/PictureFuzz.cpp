// libFuzzer target for the pictures documents name or embed: the format check, the header check
// a save makes and the decoder with its limits. Replayed over its corpus by the tests.

#include "gfx/Picture.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The decoders are image plug-ins, found through the application's library paths.
    static int argc = 1;
    static char name[] = "picture_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)gfx::checkPicture(bytes);
    const Result<QImage> image = gfx::decodePicture(bytes);
    if (image && (image->format() != QImage::Format_ARGB32 ||
                  qint64(image->width()) * image->height() > gfx::kMaxPicturePixels))
        __builtin_trap();
    return 0;
}
