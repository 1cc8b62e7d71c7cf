#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <vector>

namespace exporting::pdf {

// The operators of a PDF content stream, written as text with no more digits than the drawing
// needs. Resources are named by the caller; colours arrive as components of whatever colour
// space the document writes (one for grey, three for RGB, four for CMYK), so the same drawing
// serves a screen PDF and a print PDF.
class ContentStream {
public:
    void save();    // q
    void restore(); // Q
    void transform(const QTransform& matrix);
    // Maps the unit square of an image onto `rect`, its first row at the rectangle's top (in
    // coordinates whose y axis points down, as the scene's do).
    void imageSpace(const QRectF& rect);

    // The path's figures as a current path; a figure ending where it began is closed so that
    // its last corner is joined like the others.
    void path(const QPainterPath& path);
    void rectangle(const QRectF& rect);
    void fill(Qt::FillRule rule = Qt::WindingFill); // f, or f* for even-odd
    void stroke();                                  // S
    void clip(Qt::FillRule rule = Qt::WindingFill); // W n, or W* n for even-odd
    void endPath();                                 // n

    void fillColour(const std::vector<double>& components);
    void strokeColour(const std::vector<double>& components);
    // Strokes in the named colour space resource of one component (a separation) at `tint`.
    void strokeTint(const QByteArray& space, double tint);
    // Flat caps and mitred joins, as the engine's pen draws them: its mitre limit of 5 lets a
    // mitre reach five widths from the corner, which in PDF's measure (the mitre's length
    // through the corner over the width) is a limit of 10.
    void pen(double width);

    void state(const QByteArray& name);   // gs
    void shading(const QByteArray& name); // sh
    void xObject(const QByteArray& name); // Do

    // A comment line for whoever reads the file (an object's name).
    void comment(const QString& text);

    // Another stream's operators, in a state of their own (q ... Q).
    void append(const ContentStream& other);

    // Coordinates keep enough decimals for a hundredth of a pixel of the page where one unit of
    // the current coordinates is `pixelsPerUnit` pixels long.
    void setScale(double pixelsPerUnit);

    const QByteArray& bytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes.isEmpty(); }

private:
    void number(double value, int decimals);
    void point(QPointF point);
    void colour(const std::vector<double>& components, bool stroking);
    void op(const char* name);

    QByteArray m_bytes;
    int m_decimals = 2;
};

} // namespace exporting::pdf
