#include "Picture.h"

#include "platform/FileIo.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include <array>
#include <cstring>

namespace gfx {

namespace {

// Reads a device byte by byte through a buffer.
class ByteStream {
public:
    explicit ByteStream(QIODevice& device) : m_device(device) {}

    // The next byte, or -1 at the end.
    int next()
    {
        if (m_at == m_size) {
            m_size = m_device.read(m_buffer.data(), qint64(m_buffer.size()));
            m_at = 0;
            if (m_size <= 0) {
                m_size = 0;
                return -1;
            }
        }
        return static_cast<unsigned char>(m_buffer[std::size_t(m_at++)]);
    }
    bool skip(int count)
    {
        for (int i = 0; i < count; ++i)
            if (next() < 0)
                return false;
        return true;
    }

private:
    QIODevice& m_device;
    std::array<char, 65536> m_buffer{};
    qint64 m_size = 0;
    qint64 m_at = 0;
};

// The marker code after 0xFF (and any fill bytes), or -1 when the next byte is no marker.
int nextMarker(ByteStream& in)
{
    int byte = in.next();
    if (byte != 0xFF)
        return -1;
    do
        byte = in.next();
    while (byte == 0xFF);
    return byte;
}

// Skips entropy-coded data up to the next marker that is neither a stuffed zero nor a restart.
int markerAfterScanData(ByteStream& in)
{
    for (;;) {
        int byte = in.next();
        if (byte != 0xFF) {
            if (byte < 0)
                return -1;
            continue;
        }
        do
            byte = in.next();
        while (byte == 0xFF);
        if (byte != 0x00 && !(byte >= 0xD0 && byte <= 0xD7))
            return byte;
    }
}

// The number of scans (start-of-scan segments) of a JPEG stream; counting stops past `limit`.
int countJpegScans(QIODevice& device, int limit)
{
    ByteStream in(device);
    if (in.next() != 0xFF || in.next() != 0xD8)
        return 0;
    int scans = 0;
    int code = nextMarker(in);
    while (code >= 0 && code != 0xD9 && scans <= limit) {
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            code = nextMarker(in);
            continue;
        }
        const int high = in.next(), low = in.next();
        const int length = (high << 8) | low;
        if (high < 0 || low < 0 || length < 2 || !in.skip(length - 2))
            break;
        if (code == 0xDA) {
            ++scans;
            code = markerAfterScanData(in);
        } else {
            code = nextMarker(in);
        }
    }
    return scans;
}

} // namespace

QByteArray pictureFormat(QByteArrayView head)
{
    auto startsWith = [&head](const char* magic, qsizetype length) {
        return head.size() >= length && std::memcmp(head.data(), magic, std::size_t(length)) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return "png";
    if (startsWith("\xFF\xD8\xFF", 3))
        return "jpeg";
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return "gif";
    if (startsWith("BM", 2))
        return "bmp";
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        return "tiff";
    return {};
}

namespace {

// The picture's format by its first bytes, once a JPEG's scans are counted (the device is put
// back where it was); fails for anything the program does not decode.
Result<QByteArray> checkedFormat(QIODevice& device)
{
    const QByteArray format = pictureFormat(device.peek(8));
    if (format.isEmpty())
        return fail(QStringLiteral("not a PNG, JPEG, BMP, GIF or TIFF picture"));
    if (format == "jpeg") {
        const qint64 start = device.pos();
        const int scans = countJpegScans(device, kMaxJpegScans);
        if (!device.seek(start))
            return fail(QStringLiteral("the picture cannot be read again"));
        if (scans > kMaxJpegScans)
            return fail(
                QStringLiteral("the JPEG picture has more than %1 scans").arg(kMaxJpegScans));
    }
    return format;
}

Outcome withinLimits(QSize size)
{
    if (size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide &&
        qint64(size.width()) * size.height() <= kMaxPicturePixels)
        return Outcome::success();
    return fail(QStringLiteral("the picture is %1 x %2 pixels, more than %3 pixels")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(kMaxPicturePixels));
}

void prepare(QImageReader& reader)
{
    // The handlers refuse to allocate more than this; the declared size is checked before.
    QImageReader::setAllocationLimit(int((kMaxPicturePixels * 8) >> 20));
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
}

} // namespace

Result<QImage> decodePicture(QIODevice& device)
{
    const Result<QByteArray> format = checkedFormat(device);
    if (!format)
        return format.outcome();
    QImageReader reader(&device, *format);
    prepare(reader);
    const QSize declared = reader.size();
    if (declared.isValid()) {
        if (Outcome fits = withinLimits(declared); !fits)
            return fits;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return fail(QStringLiteral("the picture cannot be decoded: %1").arg(reader.errorString()));
    if (Outcome fits = withinLimits(image.size()); !fits)
        return fits;
    // Pictures show their stored values: no colour management.
    image.setColorSpace(QColorSpace());
    image.convertTo(QImage::Format_ARGB32);
    if (image.isNull())
        return fail(QStringLiteral("not enough memory to convert the picture"));
    return image;
}

Result<QImage> decodePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the picture"));
    return decodePicture(buffer);
}

Result<QImage> readPicture(const QString& path)
{
    QFile file;
    if (Outcome opened = platform::openRegularFile(file, path, kMaxPictureFileBytes); !opened)
        return opened;
    return decodePicture(file);
}

Result<QSize> pictureSize(const QString& path)
{
    QFile file;
    if (Outcome opened = platform::openRegularFile(file, path, kMaxPictureFileBytes); !opened)
        return opened;
    const QByteArray format = pictureFormat(file.peek(8));
    if (format.isEmpty())
        return fail(QStringLiteral("not a PNG, JPEG, BMP, GIF or TIFF picture"));
    QImageReader reader(&file, format);
    prepare(reader);
    const QSize size = reader.size();
    if (!size.isValid())
        return fail(QStringLiteral("the picture does not declare its size"));
    return size;
}

Outcome checkPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the picture"));
    const Result<QByteArray> format = checkedFormat(buffer);
    if (!format)
        return format.outcome();
    QImageReader reader(&buffer, *format);
    prepare(reader);
    if (!reader.canRead())
        return fail(QStringLiteral("the picture cannot be read: %1").arg(reader.errorString()));
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return fail(QStringLiteral("the picture does not declare its size"));
    return withinLimits(declared);
}

} // namespace gfx
