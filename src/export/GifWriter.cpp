/*
 * Encodes a picture as a GIF89a stream. quantize first reduces the picture to a palette and one
 * index per pixel. GifEncoder then hands giflib the screen descriptor, an optional transparency
 * extension, the image descriptor and the rows. giflib writes into a CheckedDevice that wraps the
 * caller's device and records any write that fell short. encodeGif reports a device failure before
 * giflib's own error, so a short write that giflib ignored still fails the export.
 */
#include "ColourQuantizer.h"
#include "Encoders.h"

#include <gif_lib.h>

namespace exporting {

namespace {

// Passes writes on to a device and remembers any write that fell short: giflib does not look at
// what the last writes of a stream return.
class CheckedDevice final : public QIODevice {
public:
    // Opened write-only and unbuffered, so each giflib write goes straight to writeData and on to
    // the target without waiting in a buffer.
    explicit CheckedDevice(QIODevice& target) : m_target(target)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return m_failed; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        // After the first short write every later write is refused too. A truncated stream
        // therefore cannot carry on as if it were whole, and QIODevice::write hands the -1 back to
        // giflib.
        if (m_failed || m_target.write(data, length) != length) {
            m_failed = true;
            return -1;
        }
        return length;
    }

private:
    QIODevice& m_target;
    bool m_failed = false;
};

// The one place that holds giflib handles: a GIF89a stream into a Qt device.
class GifEncoder {
public:
    // A failed EGifOpen leaves m_gif null, with giflib's reason in m_error, and write then returns
    // false at once. Asking for version 89 lets the stream hold the graphics control extension
    // that carries transparency.
    explicit GifEncoder(QIODevice& device)
    {
        int status = 0;
        m_gif = EGifOpen(&device, &GifEncoder::writeToDevice, &status);
        if (!m_gif)
            m_error = GifErrorString(status);
        else
            EGifSetGifVersion(m_gif, true);
    }
    ~GifEncoder()
    {
        // Reached only when write stopped before closing the stream, since write nulls m_gif once
        // EGifCloseFile has run.
        if (m_gif)
            EGifCloseFile(m_gif, nullptr);
        if (m_colours)
            GifFreeMapObject(m_colours);
    }
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    [[nodiscard]] bool write(const IndexedPicture& picture)
    {
        if (!m_gif)
            return false;
        // giflib wants a power-of-two colour table of at least two entries.
        int size = 2;
        // Doubles up to the palette size: 5 colours give 2, 4, 8, so the table has 8 entries and
        // the last three stay black. An empty palette still gets 2.
        while (size < int(picture.palette.size()))
            size *= 2;
        std::vector<GifColorType> table(std::size_t(size), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < picture.palette.size(); ++i) {
            // Palette entries are packed 0xRRGGBB; any bits above the red byte are dropped.
            const std::uint32_t c = picture.palette[i];
            table[i] = GifColorType{GifByteType((c >> 16) & 255), GifByteType((c >> 8) & 255),
                                    GifByteType(c & 255)};
        }
        // Kept as a member so that the destructor frees it whether or not a later step fails.
        m_colours = GifMakeMapObject(size, table.data());
        if (!m_colours)
            return fail(D_GIF_ERR_NOT_ENOUGH_MEM);
        // Colour resolution 8, background index 0 and the map above as the global colour table.
        if (EGifPutScreenDesc(m_gif, picture.width, picture.height, 8, 0, m_colours) == GIF_ERROR)
            return fail(m_gif->Error);
        if (picture.transparentIndex >= 0) {
            // Disposal unspecified, no user input and zero delay; only the transparent index
            // matters for a single still frame.
            GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, picture.transparentIndex};
            GifByteType extension[4];
            const int length = EGifGCBToExtension(&control, extension);
            if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_ERROR)
                return fail(m_gif->Error);
        }
        // One image covering the whole screen, not interlaced and with no local map, so the global
        // table applies.
        if (EGifPutImageDesc(m_gif, 0, 0, picture.width, picture.height, false, nullptr) ==
            GIF_ERROR)
            return fail(m_gif->Error);
        std::vector<GifPixelType> line(std::size_t(picture.width));
        for (int y = 0; y < picture.height; ++y) {
            // indices holds width × height entries, row after row; each row is copied into the
            // reused line buffer that EGifPutLine takes.
            const auto* row = picture.indices.data() + std::size_t(y) * std::size_t(picture.width);
            std::copy(row, row + picture.width, line.begin());
            if (EGifPutLine(m_gif, line.data(), picture.width) == GIF_ERROR)
                return fail(m_gif->Error);
        }
        int status = 0;
        // Closing writes the trailer and frees the handle even when it fails, so m_gif is cleared
        // to stop the destructor from closing it a second time.
        const int closed = EGifCloseFile(m_gif, &status);
        m_gif = nullptr; // closed (and freed) whatever the outcome
        // The error is stored and false is returned whenever the close does not report GIF_OK.
        return closed == GIF_OK || fail(status);
    }

    QString error() const { return m_error; }

private:
    static int writeToDevice(GifFileType* gif, const GifByteType* bytes, int length)
    {
        auto* device = static_cast<QIODevice*>(gif->UserData);
        // Returns the count QIODevice::write gives, or -1 from a CheckedDevice that has already
        // failed, so giflib sees any write that fell short.
        return int(device->write(reinterpret_cast<const char*>(bytes), length));
    }
    bool fail(int status)
    {
        const char* text = GifErrorString(status);
        // Unknown codes have no text in giflib, so the number is reported instead.
        m_error = text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(status);
        return false;
    }

    GifFileType* m_gif = nullptr;
    ColorMapObject* m_colours = nullptr;
    QString m_error;
};

} // namespace

Outcome encodeGif(const QImage& picture, QIODevice& device)
{
    if (picture.isNull())
        return fail(QStringLiteral("no picture"));
    // GIF stores width and height in 16-bit fields.
    if (picture.width() > 65535 || picture.height() > 65535)
        return fail(QStringLiteral("picture too large for GIF"));
    const IndexedPicture indexed = quantize(picture);
    CheckedDevice checked(device);
    GifEncoder encoder(checked);
    const bool written = encoder.write(indexed);
    // Checked before the encoder's result because the device's own reason is more specific than
    // giflib's, and it catches short final writes even when write returned true.
    if (checked.failed())
        return fail(device.errorString());
    if (!written)
        return fail(encoder.error());
    return Outcome::success();
}

} // namespace exporting
