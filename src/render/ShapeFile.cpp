/*
 * Reads, writes and previews shape outlines stored in a small binary file. The file is a 44-byte
 * header followed by the points and then their types. The header holds three int32 values, four
 * float bounds and four int32 box corners; each point is two floats, followed later by one type
 * byte per point. parseShapeFile checks counts, path structure, finiteness and limits before
 * returning a shape, and readShapeFile bounds the file size before parsing. writeShapeFile stores
 * an outline centred on the origin and scaled to fit a box. drawShapeThumbnail fits that outline
 * into a target area and paints it.
 */
#include "ShapeFile.h"

#include "Limits.h"

#include "gfx/Brushes.h"

#include "platform/FileIo.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHeaderSize = 44;
// Stored outlines have a few thousand points; this bounds what a hostile count may ask for.
constexpr qint64 kMaxShapeFileSize = 64 * 1024 * 1024;

// The offset must leave sizeof(T) bytes in the array; memcpy avoids unaligned reads.
template <typename T> T read(const QByteArray& bytes, qsizetype offset)
{
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

template <typename T> void append(QByteArray& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

Result<ShapeFile> parseShapeFile(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize) {
        return fail(QStringLiteral("the header is cut short"));
    }
    ShapeFile shape;
    shape.headerSize = read<std::int32_t>(bytes, 0);
    // The stored header size is kept, but points are always read from the fixed 44-byte offset.
    shape.version = read<std::int32_t>(bytes, 4);
    const std::int32_t n = read<std::int32_t>(bytes, 8);
    shape.bounds = QRectF(read<float>(bytes, 12), read<float>(bytes, 16), read<float>(bytes, 20),
                          read<float>(bytes, 24));
    shape.box = QRect(QPoint(read<std::int32_t>(bytes, 28), read<std::int32_t>(bytes, 32)),
                      QPoint(read<std::int32_t>(bytes, 36), read<std::int32_t>(bytes, 40)));
    // The stored count is the number of points plus 4, the same value writeShapeFile writes.
    const qint64 count = qint64(n) - 4;
    // Each point takes 9 bytes, 8 for coordinates and 1 for the type. With 90 bytes after the
    // header, at most 10 points fit. Dividing first keeps a huge count from overflowing the size
    // arithmetic.
    if (count < 0 || count > (bytes.size() - kHeaderSize) / 9) {
        return fail(
            QStringLiteral("the point section is cut short (%1 points announced)").arg(count));
    }
    if (count > limits::kMaxShapePoints)
        return fail(QStringLiteral("the outline has %1 points, more than the limit of %2")
                        .arg(count)
                        .arg(limits::kMaxShapePoints));
    std::vector<QPointF> points(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> types(static_cast<std::size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        points[std::size_t(i)] = QPointF(read<float>(bytes, kHeaderSize + 8 * i),
                                         read<float>(bytes, kHeaderSize + 8 * i + 4));
    // The types follow every coordinate pair, so they start 8 bytes per point after the header.
    const qsizetype typesAt = kHeaderSize + 8 * count;
    for (qint64 i = 0; i < count; ++i)
        types[std::size_t(i)] = std::uint8_t(bytes[typesAt + i]);
    shape.outline = gfx::Path(std::move(points), std::move(types), gfx::FillMode::Alternate);
    if (!shape.outline.isValid()) {
        return fail(QStringLiteral("the point types do not make a path"));
    }
    // Finiteness is checked only after the types are known to form a valid path.
    for (const QPointF& p : shape.outline.points())
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            return fail(QStringLiteral("a point is not a number"));
        }
    const auto& stored = shape.outline.types();
    // Flag bits are masked off, so each figure's start point counts once.
    const auto figures = std::count_if(stored.begin(), stored.end(), [](std::uint8_t type) {
        return (type & gfx::TypeMask) == gfx::Start;
    });
    if (figures > limits::kMaxShapeFigures)
        return fail(QStringLiteral("the outline has %1 figures, more than the limit of %2")
                        .arg(figures)
                        .arg(limits::kMaxShapeFigures));
    return shape;
}

Result<ShapeFile> readShapeFile(const QString& path)
{
    const Result<QByteArray> bytes = platform::readRegularFile(path, kMaxShapeFileSize);
    if (!bytes)
        return fail(QStringLiteral("cannot read the file: ") + bytes.reason());
    return parseShapeFile(*bytes);
}

bool writeShapeFile(const QString& path, const gfx::Path& outline, int box, int margin)
{
    const QRectF bounds = outline.bounds();
    if (outline.isEmpty() || !outline.isValid() || bounds.width() <= 0 || bounds.height() <= 0)
        return false;
    // For a box of 100 and a margin of 10, the target is 80. A 40 x 20 outline gets s = min(2, 4)
    // = 2 and becomes 80 x 40. The stored bounds are then (10, 30, 80, 40) inside the box.
    const double target = box - 2.0 * margin;
    const double s = std::min(target / bounds.width(), target / bounds.height());
    const QPointF centre = bounds.center();
    const float width = float(bounds.width() * s), height = float(bounds.height() * s);

    QByteArray bytes;
    append<std::int32_t>(bytes, kHeaderSize);
    append<std::int32_t>(bytes, 1);
    append<std::int32_t>(bytes, std::int32_t(outline.count() + 4));
    append<float>(bytes, (float(box) - width) / 2);
    append<float>(bytes, (float(box) - height) / 2);
    append<float>(bytes, width);
    append<float>(bytes, height);
    for (std::int32_t v : {0, 0, box, box})
        append<std::int32_t>(bytes, v);
    // Points are stored relative to the outline's centre, so the saved shape is centred on the
    // origin.
    for (const QPointF& p : outline.points()) {
        append<float>(bytes, float((p.x() - centre.x()) * s));
        append<float>(bytes, float((p.y() - centre.y()) * s));
    }
    for (const std::uint8_t type : outline.types())
        bytes.append(char(type));
    return platform::writeFileAtomically(path, bytes).ok();
}

Outcome drawShapeThumbnail(QImage& target, const QString& path, QPointF centre, QSizeF size)
{
    const auto shape = readShapeFile(path);
    if (!shape)
        return shape.outcome();
    if (shape->bounds.width() <= 0 || shape->bounds.height() <= 0)
        return fail(QStringLiteral("it has no width or height"));
    // The smaller ratio keeps the aspect ratio. Stored bounds of 80 x 40 drawn into a 40 x 40 area
    // give k = 0.5, a 40 x 20 shape.
    const double k =
        std::min(size.height() / shape->bounds.height(), size.width() / shape->bounds.width());
    // Qt applies the scale before the translation, so origin-centred points end up around
    // `centre`.
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(k, k);
    const gfx::Path outline = shape->outline.transformed(transform);
    // The limits are checked on the transformed outline, at the size it will actually be drawn.
    if (const QString problem = limits::outlineDrawProblem(outline); !problem.isEmpty())
        return fail(problem);
    gfx::Path closed, open;
    // Only closed figures are filled; the stroke below covers open figures too.
    outline.splitFigures(closed, open);

    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(centre - QPointF(size.width() / 2, size.height() / 2), size);
    painter.fillPath(
        closed.toPainterPath(),
        gfx::linearGradientBrush(area, Qt::black, QColor(128, 128, 128), 90.0f, false));
    painter.strokePath(outline.toPainterPath(), QPen(Qt::black, 1.0));
    return Outcome::success();
}
