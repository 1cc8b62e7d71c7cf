// icon-gen: draws the application icon and the icons of the project and template file types
// into a freedesktop icon theme folder (hicolor/<size>/apps|mimetypes/ and scalable/).
//
// Every shape is laid out on a 16-unit grid and its edges are rounded to whole pixels at each
// size, so the 16-pixel icon is drawn for 16 pixels (one-pixel bars land on pixels) instead of
// being a blurred copy of a large picture. The scalable SVG is written from the same shapes.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A shape in grid units: a rectangle (rounded when radius > 0) or a polygon, filled with one
// colour or a top-to-bottom gradient.
struct Shape {
    QRectF box;
    double radius = 0;
    QPolygonF polygon;
    QColor top, bottom;
};

using Drawing = std::vector<Shape>;

const QColor kViolet(0x6A, 0x4B, 0xE0), kDeepViolet(0x3C, 0x23, 0x9A);
const QColor kWhite(0xFF, 0xFF, 0xFF), kGold(0xF2, 0xB7, 0x05);

Shape rect(double l, double t, double r, double b, QColor colour, double radius = 0)
{
    return Shape{QRectF(QPointF(l, t), QPointF(r, b)), radius, {}, colour, colour};
}

// A bold "E" with a gold accent on its middle bar, inside a violet rounded square.
Drawing appIcon()
{
    Drawing d;
    Shape badge = rect(1, 1, 15, 15, kViolet, 3);
    badge.bottom = kDeepViolet;
    d.push_back(badge);
    d.push_back(rect(4, 4, 6, 12, kWhite));   // stem
    d.push_back(rect(4, 4, 12, 6, kWhite));   // top bar
    d.push_back(rect(4, 7, 10, 9, kWhite));   // middle bar
    d.push_back(rect(4, 10, 12, 12, kWhite)); // bottom bar
    d.push_back(rect(10, 7, 12, 9, kGold));   // the emblem's accent
    return d;
}

// A page with a folded corner carrying a small badge; templates are a golden page.
Drawing documentIcon(bool isTemplate)
{
    const QColor border = isTemplate ? QColor(0xB0, 0x86, 0x00) : QColor(0x80, 0x80, 0x88);
    const QColor paper = isTemplate ? QColor(0xFF, 0xF1, 0xC2) : kWhite;
    const double l = 2, t = 1, r = 14, b = 15, fold = 4, in = 1;
    Drawing d;
    Shape outer;
    outer.polygon << QPointF(l, t) << QPointF(r - fold, t) << QPointF(r, t + fold) << QPointF(r, b)
                  << QPointF(l, b);
    outer.top = outer.bottom = border;
    d.push_back(outer);
    Shape inner;
    inner.polygon << QPointF(l + in, t + in) << QPointF(r - fold, t + in)
                  << QPointF(r - in, t + fold) << QPointF(r - in, b - in)
                  << QPointF(l + in, b - in);
    inner.top = inner.bottom = paper;
    d.push_back(inner);
    Shape corner;
    corner.polygon << QPointF(r - fold, t) << QPointF(r - fold, t + fold) << QPointF(r, t + fold);
    corner.top = corner.bottom = border;
    d.push_back(corner);
    Shape badge = rect(4, 7, 12, 14, kViolet, 1.5);
    badge.bottom = kDeepViolet;
    d.push_back(badge);
    d.push_back(rect(6, 8, 7, 13, kWhite));
    d.push_back(rect(6, 8, 10, 9, kWhite));
    d.push_back(rect(6, 10, 9, 11, kWhite));
    d.push_back(rect(6, 12, 10, 13, kWhite));
    d.push_back(rect(9, 10, 10, 11, kGold));
    return d;
}

double snap(double units, int size)
{
    return std::round(units * size / 16.0);
}

QRectF snapped(const QRectF& box, int size)
{
    return QRectF(QPointF(snap(box.left(), size), snap(box.top(), size)),
                  QPointF(snap(box.right(), size), snap(box.bottom(), size)));
}

QImage paint(const Drawing& drawing, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (const Shape& shape : drawing) {
        QPainterPath path;
        QRectF bounds;
        if (shape.polygon.isEmpty()) {
            bounds = snapped(shape.box, size);
            // Rounded corners are the only curves; the rest stays on the pixel grid.
            painter.setRenderHint(QPainter::Antialiasing, shape.radius > 0);
            path.addRoundedRect(bounds, shape.radius * size / 16.0, shape.radius * size / 16.0);
        } else {
            QPolygonF points;
            for (const QPointF& p : shape.polygon)
                points << QPointF(snap(p.x(), size), snap(p.y(), size));
            painter.setRenderHint(QPainter::Antialiasing, true);
            path.addPolygon(points);
            path.closeSubpath();
            bounds = points.boundingRect();
        }
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, shape.top);
        gradient.setColorAt(1, shape.bottom);
        painter.fillPath(path, shape.top == shape.bottom ? QBrush(shape.top) : QBrush(gradient));
    }
    return image;
}

QString svg(const Drawing& drawing)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                                 "height=\"256\" viewBox=\"0 0 16 16\">\n");
    int gradients = 0;
    for (const Shape& shape : drawing) {
        QString fill = shape.top.name();
        if (shape.top != shape.bottom) {
            fill = QStringLiteral("url(#g%1)").arg(++gradients);
            out += QStringLiteral("<linearGradient id=\"g%1\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                                  "<stop offset=\"0\" stop-color=\"%2\"/>"
                                  "<stop offset=\"1\" stop-color=\"%3\"/></linearGradient>\n")
                       .arg(gradients)
                       .arg(shape.top.name(), shape.bottom.name());
        }
        if (shape.polygon.isEmpty()) {
            out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                                  "fill=\"%6\"/>\n")
                       .arg(shape.box.x())
                       .arg(shape.box.y())
                       .arg(shape.box.width())
                       .arg(shape.box.height())
                       .arg(shape.radius)
                       .arg(fill);
        } else {
            QStringList points;
            for (const QPointF& p : shape.polygon)
                points << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            out += QStringLiteral("<polygon points=\"%1\" fill=\"%2\"/>\n")
                       .arg(points.join(u' '), fill);
        }
    }
    return out + QStringLiteral("</svg>\n");
}

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: icon-gen OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const struct {
        const char* context;
        const char* name;
        Drawing drawing;
    } icons[] = {
        {"apps", "emblemist", appIcon()},
        {"mimetypes", "application-x-emblemist-project", documentIcon(false)},
        {"mimetypes", "application-x-emblemist-template", documentIcon(true)},
    };
    for (const auto& icon : icons) {
        const QString tail =
            QStringLiteral("/%1/%2").arg(QLatin1String(icon.context), QLatin1String(icon.name));
        for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
            const QString path = root + QStringLiteral("%1x%1").arg(size) + tail + ".png";
            QDir().mkpath(path.section(u'/', 0, -2));
            if (!paint(icon.drawing, size).save(path, "PNG")) {
                std::fprintf(stderr, "icon-gen: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        const QString path = root + QStringLiteral("scalable") + tail + ".svg";
        if (!write(path, svg(icon.drawing).toUtf8())) {
            std::fprintf(stderr, "icon-gen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
