/*
 * Writes a QImage as an 8-bit RGB or RGBA PNG. The output is the signature, IHDR, an optional
 * pHYs, the IDAT data and IEND, each chunk passing through ChunkWriter with its CRC. Scanlines
 * packs the picture's rows into PNG bytes and, for Smallest, picks a filter per row. writePng
 * deflates pictures whose scanlines total at most kOnePieceLimit in one libdeflate call into a
 * single IDAT chunk. Larger ones go through PngRowWriter, whose Stream feeds zlib one row at a
 * time and writes each filled output buffer as its own IDAT chunk. A PngRowWriter caller passes
 * every row, top first, in bands, and then calls finish.
 */
#include "PngWriter.h"

#include <QIODevice>

#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace gfx {

namespace {

// Pictures whose scanlines fit in this are compressed in one piece, by the faster compressor;
// larger ones are streamed row by row, so that no second copy of a large picture is made.
constexpr std::size_t kOnePieceLimit = std::size_t(16) << 20;
// Output of the streaming compressor goes out in chunks of this size.
constexpr std::size_t kStreamChunk = std::size_t(1) << 20;

// Fast uses level 6 in both compressors, Smallest uses level 9.
constexpr int kFastLevel = 6;
constexpr int kSmallestOnePieceLevel = 9;
constexpr int kSmallestStreamLevel = 9;

void putBigEndian(std::uint8_t* at, std::uint32_t value)
{
    at[0] = std::uint8_t(value >> 24);
    at[1] = std::uint8_t(value >> 16);
    at[2] = std::uint8_t(value >> 8);
    at[3] = std::uint8_t(value);
}

// Remembers the first failure: after it, every write and chunk returns false without touching the
// device, so callers may skip individual results and test ok() at the end.
class ChunkWriter {
public:
    explicit ChunkWriter(QIODevice& device) : m_device(device) {}

    bool write(const void* data, std::size_t size)
    {
        // An empty write succeeds without a device call.
        if (!m_ok || size == 0)
            return m_ok;
        m_ok = m_device.write(static_cast<const char*>(data), qint64(size)) == qint64(size);
        return m_ok;
    }

    bool chunk(const char (&type)[5], const std::uint8_t* data, std::size_t size)
    {
        std::uint8_t header[8];
        putBigEndian(header, std::uint32_t(size));
        std::memcpy(header + 4, type, 4);
        // The CRC covers the type and the data but not the length, as PNG defines it.
        std::uint32_t crc = libdeflate_crc32(0, header + 4, 4);
        if (size > 0) // a null buffer restarts the sum
            crc = libdeflate_crc32(crc, data, size);
        std::uint8_t trailer[4];
        putBigEndian(trailer, crc);
        return write(header, 8) && write(data, size) && write(trailer, 4);
    }

    bool ok() const { return m_ok; }

private:
    QIODevice& m_device;
    bool m_ok = true;
};

// The picture's rows as PNG scanlines: a filter byte, then R, G, B (and A) per pixel.
class Scanlines {
public:
    Scanlines(const QImage& picture, PngCompression compression)
        : Scanlines(picture.width(), picture.hasAlphaChannel(), compression)
    {
        setRows(picture);
    }

    // For rows that come a band at a time (see setRows).
    Scanlines(int width, bool alpha, PngCompression compression)
        : m_width(width), m_alpha(alpha), m_adaptive(compression == PngCompression::Smallest)
    {
        // With a negative width rowBytes is 0.
        m_bytesPerPixel = m_alpha ? 4 : 3;
        m_rowBytes = std::size_t(std::max(width, 0)) * std::size_t(m_bytesPerPixel);
        // Only adaptive filtering needs these buffers; the previous row starts as zeros, which PNG
        // filters assume above the first row.
        if (m_adaptive) {
            m_previous.assign(m_rowBytes, 0);
            m_current.resize(m_rowBytes);
            for (auto& candidate : m_candidates)
                candidate.resize(m_rowBytes);
        }
    }

    // The next rows of the picture: row(y) then reads row y of them.
    void setRows(const QImage& rows)
    {
        const QImage::Format wanted = m_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        // Either format gives every row as 32-bit 0xAARRGGBB words, which pack reads.
        m_picture = rows.format() == wanted ? rows : rows.convertToFormat(wanted);
    }

    // Rows of another width do not match the sizes of the row buffers.
    bool valid() const { return !m_picture.isNull() && m_picture.width() == m_width; }
    bool alpha() const { return m_alpha; }
    int width() const { return m_width; }
    int height() const { return m_picture.height(); }
    // One scanline is the filter byte plus the row bytes: width 100 with alpha gives 401.
    std::size_t size() const { return m_rowBytes + 1; }

    // Rows must be asked for in order, top first.
    void row(int y, std::uint8_t* out)
    {
        // Without adaptive filtering every row uses filter 0, the bytes as they are.
        if (!m_adaptive) {
            out[0] = 0;
            pack(y, out + 1);
            return;
        }
        pack(y, m_current.data());
        filterCandidates();
        const int best = bestCandidate();
        out[0] = std::uint8_t(best);
        std::memcpy(out + 1, m_candidates[std::size_t(best)].data(), m_rowBytes);
        // The unfiltered row becomes the row above the next one, hence the top-first order; it
        // survives setRows, so filtering continues across bands.
        m_previous.swap(m_current);
    }

private:
    void pack(int y, std::uint8_t* out) const
    {
        const auto* in = reinterpret_cast<const std::uint32_t*>(m_picture.constScanLine(y));
        const int w = m_picture.width();
        if (m_alpha) {
            // 0xAARRGGBB to the bytes R, G, B, A.
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = in[x];
                // p = 0x80FF2010 gives rgba = 0x801020FF, which memcpy lays out as FF 20 10 80 (R,
                // G, B, A) on a little-endian machine.
                const std::uint32_t rgba =
                    (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                std::memcpy(out + 4 * std::size_t(x), &rgba, 4);
            }
        } else {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = in[x];
                // Red, green and blue sit in bits 23-16, 15-8 and 7-0; the top byte is dropped.
                out[3 * std::size_t(x)] = std::uint8_t(p >> 16);
                out[3 * std::size_t(x) + 1] = std::uint8_t(p >> 8);
                out[3 * std::size_t(x) + 2] = std::uint8_t(p);
            }
        }
    }

    void filterCandidates()
    {
        const std::uint8_t* x = m_current.data();
        const std::uint8_t* b = m_previous.data();
        const std::size_t n = m_rowBytes, bpp = std::size_t(m_bytesPerPixel);
        for (std::size_t i = 0; i < n; ++i) {
            // a is the same channel one pixel left, up is the byte above, c is the one above-left;
            // each is 0 past the left edge.
            const int a = i >= bpp ? x[i - bpp] : 0, up = b[i], c = i >= bpp ? b[i - bpp] : 0;
            const int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up),
                      pc = std::abs(p - c);
            // Paeth: the neighbour nearest to a + up - c, with ties resolved in the order a, up,
            // c.
            const int predictor = pa <= pb && pa <= pc ? a : pb <= pc ? up : c;
            // The five PNG filters in type order (None, Sub, Up, Average, Paeth); the byte
            // subtraction wraps modulo 256.
            m_candidates[0][i] = x[i];
            m_candidates[1][i] = std::uint8_t(x[i] - a);
            m_candidates[2][i] = std::uint8_t(x[i] - up);
            m_candidates[3][i] = std::uint8_t(x[i] - ((a + up) >> 1));
            m_candidates[4][i] = std::uint8_t(x[i] - predictor);
        }
    }

    // The usual heuristic: the filter whose bytes, read as signed, sum to the least magnitude.
    int bestCandidate() const
    {
        int best = 0;
        std::uint64_t bestSum = UINT64_MAX;
        for (int f = 0; f < 5; ++f) {
            std::uint64_t sum = 0;
            for (const std::uint8_t v : m_candidates[std::size_t(f)])
                sum += std::uint64_t(std::abs(int(std::int8_t(v))));
            if (sum < bestSum) {
                bestSum = sum;
                best = f;
            }
        }
        return best;
    }

    QImage m_picture;
    int m_width;
    bool m_alpha;
    bool m_adaptive;
    int m_bytesPerPixel = 4;
    std::size_t m_rowBytes = 0;
    std::vector<std::uint8_t> m_previous, m_current;
    std::array<std::vector<std::uint8_t>, 5> m_candidates;
};

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

struct Packed {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

// All scanlines deflated in one piece; nothing when memory is short.
std::optional<Packed> packOnePiece(Scanlines& rows, int level)
{
    // (rowBytes + 1) * height, every filter byte included.
    const std::size_t size = rows.size() * std::size_t(rows.height());
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(level));
    // A nothrow allocation turns a failed allocation into nullopt instead of an exception.
    std::unique_ptr<std::uint8_t[]> raw(new (std::nothrow) std::uint8_t[size]);
    if (!compressor || !raw)
        return std::nullopt;
    for (int y = 0; y < rows.height(); ++y)
        rows.row(y, raw.get() + std::size_t(y) * rows.size());
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
    Packed packed{std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bound]), 0};
    if (!packed.bytes)
        return std::nullopt;
    packed.size =
        libdeflate_zlib_compress(compressor.get(), raw.get(), size, packed.bytes.get(), bound);
    // A zero size from libdeflate means the output did not fit.
    if (packed.size == 0)
        return std::nullopt;
    return packed;
}

bool writeOnePiece(ChunkWriter& out, const QImage& picture, PngCompression compression,
                   QString* error)
{
    // The first attempt is always unfiltered, at the level the setting asks for.
    Scanlines unfiltered(picture, PngCompression::Fast);
    std::optional<Packed> packed = packOnePiece(
        unfiltered, compression == PngCompression::Fast ? kFastLevel : kSmallestOnePieceLevel);
    if (packed && compression == PngCompression::Smallest) {
        // Filters help pictures with gradients and hurt flat ones: the smaller of the two.
        Scanlines filtered(picture, PngCompression::Smallest);
        std::optional<Packed> other = packOnePiece(filtered, kSmallestOnePieceLevel);
        if (other && other->size < packed->size)
            packed = std::move(other);
    }
    if (!packed) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
    // The whole zlib stream goes in a single IDAT chunk.
    return out.chunk("IDAT", packed->bytes.get(), packed->size);
}

// Results go unchecked here: any failure stays in the ChunkWriter for the caller to see.
void writeHeader(ChunkWriter& out, QSize size, bool alpha, int dotsPerMetreX, int dotsPerMetreY)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::uint8_t header[13];
    putBigEndian(header, std::uint32_t(size.width()));
    putBigEndian(header + 4, std::uint32_t(size.height()));
    header[8] = 8;                            // bits per channel
    header[9] = alpha ? 6 : 2;                // RGBA or RGB
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filtering, no interlace
    out.write(kSignature, sizeof kSignature);
    out.chunk("IHDR", header, sizeof header);
    // pHYs is written when either density is positive; a non-positive one is written as 0.
    if (dotsPerMetreX > 0 || dotsPerMetreY > 0) {
        std::uint8_t physical[9];
        putBigEndian(physical, std::uint32_t(std::max(dotsPerMetreX, 0)));
        putBigEndian(physical + 4, std::uint32_t(std::max(dotsPerMetreY, 0)));
        physical[8] = 1; // per metre
        out.chunk("pHYs", physical, sizeof physical);
    }
}

} // namespace

// The deflate stream of the rows, and the file around it.
struct PngRowWriter::Stream {
    // Members start in declaration order, so row is sized from rows after rows exists; packed is
    // the 1 MB output buffer.
    Stream(QIODevice& device, int width, bool alpha, PngCompression compression)
        : device(device), out(device), rows(width, alpha, compression), row(rows.size()),
          packed(kStreamChunk)
    {
    }
    ~Stream()
    {
        // deflateEnd applies only after deflateInit succeeded, which the constructor marks with
        // started.
        if (started)
            deflateEnd(&stream);
    }

    // Deflates what is in the stream's input, writing whatever comes out.
    bool drain(int flush)
    {
        int status = Z_OK;
        // Loops while the buffer came back full, since more output may be pending, and under
        // Z_FINISH until deflate reports Z_STREAM_END.
        do {
            stream.next_out = packed.data();
            stream.avail_out = uInt(packed.size());
            status = deflate(&stream, flush);
            const std::size_t produced = packed.size() - stream.avail_out;
            // Each produced piece becomes its own IDAT chunk; decoders join the chunks' data into
            // one stream.
            if (produced > 0 && !out.chunk("IDAT", packed.data(), produced))
                return false;
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
        // Z_BUF_ERROR means no progress was possible this call, so it counts as success.
        return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
    }

    QIODevice& device;
    ChunkWriter out;
    Scanlines rows;
    z_stream stream{};
    bool started = false;
    bool ok = true;
    QString error;
    int rowsLeft = 0;
    std::vector<std::uint8_t> row, packed;
};

PngRowWriter::PngRowWriter(QIODevice& device, QSize size, bool alpha, int dotsPerMetreX,
                           int dotsPerMetreY, PngCompression compression)
    : m_stream(std::make_unique<Stream>(device, size.width(), alpha, compression))
{
    Stream& s = *m_stream;
    // rowsLeft counts the rows still owed; finish requires it to reach 0.
    s.rowsLeft = size.height();
    // An empty size marks the writer failed before anything is written, and write and finish then
    // report it.
    if (size.isEmpty()) {
        s.ok = false;
        s.error = QStringLiteral("no picture to write");
        return;
    }
    const int level = compression == PngCompression::Smallest ? kSmallestStreamLevel : kFastLevel;
    if (deflateInit(&s.stream, level) != Z_OK) {
        s.ok = false;
        s.error = QStringLiteral("out of memory");
        return;
    }
    s.started = true;
    // The signature and header go out only once the compressor exists.
    writeHeader(s.out, size, alpha, dotsPerMetreX, dotsPerMetreY);
}

PngRowWriter::~PngRowWriter() = default;

bool PngRowWriter::write(const QImage& band)
{
    Stream& s = *m_stream;
    if (!s.ok)
        return false;
    s.rows.setRows(band);
    // A band of the wrong width, or with more rows than remain, fails the whole writer.
    if (!s.rows.valid() || band.height() > s.rowsLeft) {
        s.ok = false;
        s.error = QStringLiteral("rows that do not belong to the picture");
        return false;
    }
    for (int y = 0; s.ok && y < band.height(); ++y) {
        s.rows.row(y, s.row.data());
        s.stream.next_in = s.row.data();
        s.stream.avail_in = uInt(s.row.size());
        // Z_NO_FLUSH lets zlib hold output back until its buffer fills.
        s.ok = s.drain(Z_NO_FLUSH);
    }
    s.rowsLeft -= band.height();
    // A compressor failure while the device still works gets its own message; device failures are
    // named in finish.
    if (!s.ok && s.out.ok())
        s.error = QStringLiteral("the compressor gave up");
    return s.ok && s.out.ok();
}

bool PngRowWriter::finish(QString* error)
{
    Stream& s = *m_stream;
    // Fewer rows than the height is an error.
    if (s.ok && s.rowsLeft != 0) {
        s.ok = false;
        s.error = QStringLiteral("the picture ended before its last row");
    }
    if (s.ok) {
        s.ok = s.drain(Z_FINISH);
        if (!s.ok && s.out.ok())
            s.error = QStringLiteral("the compressor gave up");
    }
    // IEND is written only after the data is complete.
    if (s.ok)
        s.out.chunk("IEND", nullptr, 0);
    // A write failure replaces any earlier message with the device's reason.
    if (!s.out.ok())
        s.error = s.device.errorString().isEmpty() ? QStringLiteral("cannot write the file")
                                                   : s.device.errorString();
    if (error && !(s.ok && s.out.ok()))
        *error = s.error;
    return s.ok && s.out.ok();
}

bool writePng(QIODevice& device, const QImage& picture, PngCompression compression, QString* error)
{
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("no picture to write");
        return false;
    }
    const bool alpha = picture.hasAlphaChannel();
    const std::size_t rowBytes = std::size_t(picture.width()) * (alpha ? 4 : 3) + 1;
    // 2000 x 2000 RGBA gives 8001 * 2000 = 16,002,000 bytes, under the 16,777,216 limit, so it is
    // written in one piece; 2100 x 2000 gives 16,802,000 and is streamed.
    if (rowBytes * std::size_t(picture.height()) > kOnePieceLimit) {
        PngRowWriter rows(device, picture.size(), alpha, picture.dotsPerMeterX(),
                          picture.dotsPerMeterY(), compression);
        const bool written = rows.write(picture);
        // finish is evaluated first, so it always runs and sets the error, even when write failed.
        return rows.finish(error) && written;
    }
    ChunkWriter out(device);
    writeHeader(out, picture.size(), alpha, picture.dotsPerMeterX(), picture.dotsPerMeterY());
    const bool written = writeOnePiece(out, picture, compression, error);
    if (written)
        out.chunk("IEND", nullptr, 0);
    // error keeps the compressor's message unless the device failed.
    if (!out.ok() && error)
        *error = device.errorString().isEmpty() ? QStringLiteral("cannot write the file")
                                                : device.errorString();
    return written && out.ok();
}

} // namespace gfx
