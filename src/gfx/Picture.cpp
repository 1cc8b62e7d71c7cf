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

quint32 bigEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// Whether the PNG decoder sees a chunk: the critical ones (named with a capital first letter,
// among them any the decoder must refuse) and the transparency it draws with. Text chunks in
// particular are kept out, since the decoder inflates every one whatever the picture's size,
// and so are colour profiles, which the program ignores.
bool keptPngChunk(const char* type)
{
    return (type[0] >= 'A' && type[0] <= 'Z') || std::memcmp(type, "tRNS", 4) == 0;
}

// A decoder reading the picture's size needs its header only.
enum class Part { Header, Whole };

// The PNG stream from the device's position with only the chunks above, up to IEND (or, for
// the header, up to the first pixel data). A damaged chunk list ends the copy: the decoder
// then reports the picture as damaged. Costs at most the kept chunks' bytes.
QByteArray pngWithoutMetadata(QIODevice& device, Part part)
{
    QByteArray out = device.read(8);
    char header[8];
    while (device.read(header, 8) == 8) {
        const quint32 length = bigEndian32(header);
        // Lengths are at most 2^31 - 1; the file's own size bounds what can follow.
        if (length > 0x7FFFFFFFu || qint64(length) + 4 > device.bytesAvailable())
            break;
        const char* type = header + 4;
        // The header ends where the decoder meets the first pixel data's chunk header.
        if (part == Part::Header && std::memcmp(type, "IDAT", 4) == 0) {
            out.append(header, 8);
            break;
        }
        if (keptPngChunk(type)) {
            out.append(header, 8);
            const QByteArray body = device.read(qint64(length) + 4);
            out.append(body);
            if (body.size() != qint64(length) + 4 || std::memcmp(type, "IEND", 4) == 0)
                break;
        } else if (device.skip(qint64(length) + 4) != qint64(length) + 4) {
            break;
        }
    }
    return out;
}

// Whether the JPEG decoder sees a marker segment: all but comments and the application
// segments it would keep (Exif, colour profiles and others, each up to 64 KB and as many as the
// file holds). JFIF (APP0) and Adobe's colour transform (APP14) tell how to decode the pixels.
bool keptJpegSegment(int code)
{
    return code != 0xFE && !(code >= 0xE1 && code <= 0xEF && code != 0xEE);
}

// The JPEG stream from the device's position without the segments above, up to its end
// marker (or, for the header, up to the first scan's data); a damaged stream ends the copy
// there. Walks the markers as countJpegScans does.
QByteArray jpegWithoutMetadata(QIODevice& device, Part part)
{
    ByteStream in(device);
    QByteArray out;
    auto put = [&out](int byte) { out.append(char(byte)); };
    if (in.next() != 0xFF || in.next() != 0xD8)
        return out;
    put(0xFF);
    put(0xD8);
    int code = nextMarker(in);
    while (code >= 0) {
        put(0xFF);
        put(code);
        if (code == 0xD9)
            break;
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            code = nextMarker(in);
            continue;
        }
        const int high = in.next(), low = in.next();
        const int length = (high << 8) | low;
        if (high < 0 || low < 0 || length < 2)
            break;
        const bool kept = keptJpegSegment(code);
        if (!kept)
            out.chop(2);
        else {
            put(high);
            put(low);
        }
        for (int i = 2; i < length; ++i) {
            const int byte = in.next();
            if (byte < 0)
                return out;
            if (kept)
                put(byte);
        }
        if (code != 0xDA) {
            code = nextMarker(in);
            continue;
        }
        if (part == Part::Header) {
            put(0xFF);
            put(0xD9);
            return out;
        }
        // Entropy-coded data, copied up to the next marker that is neither a stuffed zero nor
        // a restart.
        for (;;) {
            int byte = in.next();
            if (byte < 0)
                return out;
            if (byte != 0xFF) {
                put(byte);
                continue;
            }
            do
                byte = in.next();
            while (byte == 0xFF);
            if (byte < 0)
                return out;
            if (byte == 0x00 || (byte >= 0xD0 && byte <= 0xD7)) {
                put(0xFF);
                put(byte);
                continue;
            }
            code = byte;
            break;
        }
    }
    return out;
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

// What the decoder of a PNG or JPEG reads instead of the device: the stream without its
// metadata, in `copy`. The other formats' decoders read the device itself.
QIODevice& withoutMetadata(QIODevice& device, const QByteArray& format, Part part, QBuffer& copy)
{
    if (format != "png" && format != "jpeg")
        return device;
    copy.setData(format == "png" ? pngWithoutMetadata(device, part)
                                 : jpegWithoutMetadata(device, part));
    copy.open(QIODevice::ReadOnly);
    return copy;
}

Result<QImage> decodeChecked(QIODevice& device, const QByteArray& format)
{
    QImageReader reader(&device, format);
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

} // namespace

Result<QImage> decodePicture(QIODevice& device)
{
    const Result<QByteArray> format = checkedFormat(device);
    if (!format)
        return format.outcome();
    QBuffer pixelsOnly;
    return decodeChecked(withoutMetadata(device, *format, Part::Whole, pixelsOnly), *format);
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
    QBuffer header;
    QImageReader reader(&withoutMetadata(file, format, Part::Header, header), format);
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
    QBuffer header;
    QImageReader reader(&withoutMetadata(buffer, *format, Part::Header, header), *format);
    prepare(reader);
    if (!reader.canRead())
        return fail(QStringLiteral("the picture cannot be read: %1").arg(reader.errorString()));
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return fail(QStringLiteral("the picture does not declare its size"));
    return withinLimits(declared);
}

} // namespace gfx
