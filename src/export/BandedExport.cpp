/*
 * Writes a picture to a PNG file one band of rows at a time. renderPngFile first sizes the bands
 * from the export width. It then opens the target through platform::writeFileAtomically and hands
 * a PngSink to renderInBands. The sink's begin creates the PNG row writer, rows appends each band,
 * and finish closes the stream. Draw failures of single objects are collected inside the write
 * callback and returned only when the file write itself succeeded.
 */
#include "BandedExport.h"

#include "gfx/Bitmap.h"
#include "platform/FileIo.h"

#include <algorithm>
#include <memory>

namespace exporting {

namespace {

class PngSink final : public PictureSink {
public:
    PngSink(QIODevice& device, gfx::PngCompression compression)
        : m_device(device), m_compression(compression)
    {
    }

    Outcome begin(QSize size, int dotsPerMetre) override
    {
        // The bands are drawn as a whole picture would be, so they carry its alpha channel.
        m_writer = std::make_unique<gfx::PngRowWriter>(m_device, size, true, dotsPerMetre,
                                                       dotsPerMetre, m_compression);
        return Outcome::success();
    }

    Outcome rows(const QImage& band) override
    {
        if (m_writer && m_writer->write(band))
            return Outcome::success();
        // A band that cannot be written goes through finish, so the writer's own reason, or a
        // general one, becomes the outcome.
        return finish();
    }

    Outcome finish()
    {
        QString why;
        if (m_writer && m_writer->finish(&why))
            return Outcome::success();
        return fail(why.isEmpty() ? QStringLiteral("cannot write the file") : why);
    }

private:
    QIODevice& m_device;
    gfx::PngCompression m_compression;
    std::unique_ptr<gfx::PngRowWriter> m_writer;
};

} // namespace

bool drawnInBands(QSize picture)
{
    return gfx::bitmapBytes(picture.width(), picture.height()) > kWholePictureBytes;
}

int bandRowsFor(int width)
{
    // Bands hold about 4 MiB of 4-byte pixels. Width 1000 gives 4194304 / 4000 = 1048 rows. Width
    // 100000 gives 10, which is raised to 16. The inner max keeps a zero width from dividing by
    // zero.
    return std::max(16, int((qint64(4) << 20) / std::max<qint64>(4 * qint64(width), 1)));
}

Result<std::vector<DrawFailure>> renderPngFile(RenderPipeline& pipeline, Document& document,
                                               BandedRender render, const QString& path,
                                               gfx::PngCompression compression)
{
    render.bandRows =
        bandRowsFor(exportPictureSize(document.canvas.settings, render.percent).width());
    std::vector<DrawFailure> failures;
    Outcome written = platform::writeFileAtomically(path, [&](QIODevice& device) -> Outcome {
        PngSink sink(device, compression);
        Result<std::vector<DrawFailure>> drawn = renderInBands(pipeline, document, render, sink);
        if (!drawn)
            return drawn.outcome();
        failures = std::move(*drawn);
        // The callback's outcome is the sink's finish, so a PNG that cannot be completed makes the
        // whole file write fail, not only a band.
        return sink.finish();
    });
    if (!written)
        return written;
    return failures;
}

} // namespace exporting
