#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>
#include <vector>

// A logo as vectors, for the formats that keep them (SVG, vector PDF): what the pixel render
// draws, described as paths, paints and pictures in the canvas's pixels. Built from the same
// prepared objects the pixel render draws, so both show the same thing; what no vector format
// draws as the engine does (filters, 3D, pictures, plug-in effects) is a picture of that object
// alone, placed where the pixel render puts it.
namespace vectorscene {

// A colour of the gradient at `offset` (0 to 1 along the ramp), its object's colour adjustments
// already applied.
struct GradientStop {
    double offset = 0;
    QColor colour;
};

// How an area is coloured. Coordinates are the item's own (see Item::transform).
struct Paint {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    // Solid.
    QColor colour;
    // Linear: the ramp runs from `start` (offset 0) to `end` (offset 1) and repeats mirrored
    // beyond both (reflect spread).
    QPointF start;
    QPointF end;
    // Radial: a circle of `radius` about `centre`, offset 0 at the centre and 1 on the rim,
    // padded beyond it; `gradientTransform` maps the circle into item coordinates (an ellipse).
    QPointF centre;
    double radius = 0;
    QTransform gradientTransform;
    std::vector<GradientStop> stops;
};

// An outline drawn along a path: flat caps, mitred joins with a mitre limit of 5.
struct Stroke {
    QColor colour;
    double width = 1;
};

// A shadow cast by a vector item: its shapes in the shadow colour, moved by `offset` in the
// parent's (unrotated) coordinates, blurred by a Gaussian of `deviation` (the SVG
// feGaussianBlur stdDeviation that looks like the engine's blur). `picture` is the same shadow
// as the engine draws it, placed by `pictureTransform` into the parent's coordinates on
// `pictureRect`, for a format without a blur of its own.
struct Shadow {
    QColor colour;
    QPointF offset;
    double deviation = 0;
    QImage picture;
    QRectF pictureRect;
    QTransform pictureTransform;
};

struct Item {
    enum class Kind { Path, Picture, Group };
    Kind kind = Kind::Path;
    // The object's name: an id and title in the file, so the user finds it in other editors.
    QString name;
    // Maps the item's coordinates into its parent's (the canvas's pixels at the top).
    QTransform transform;

    // Path: `fillPath` (the closed figures, non-zero winding) filled with `fill`, then
    // `strokePath` (every figure) stroked with `stroke`, if any.
    QPainterPath fillPath;
    Paint fill;
    QPainterPath strokePath;
    std::optional<Stroke> stroke;
    // A picture fill: `image` stretched over `imageRect`, clipped to `fillPath`, in place of
    // `fill`.

    // Picture (and a path's picture fill): the pixels, non-premultiplied ARGB, stretched over
    // `imageRect` in item coordinates.
    QImage image;
    QRectF imageRect;

    // Group: its children in drawing order, under the group's transform.
    std::vector<Item> children;

    // Drawn under the item (a path or a group of paths); pictures carry theirs in the picture.
    std::optional<Shadow> shadow;
};

struct Scene {
    // The canvas in pixels (the viewBox) and in its own unit, for a format's page size.
    QSizeF pixels;
    QSizeF physical;
    QString unit; // "px", "in", "cm" or "mm", as SVG writes them
    double resolution = 96; // pixels per inch
    // Drawn first: the background as a canvas-sized item, none for a transparent canvas.
    std::optional<Item> background;
    std::vector<Item> items;
    // The objects that could not be described (as the pixel render lists what it could not
    // draw): index, name and reason.
    struct Failure {
        int index;
        QString name;
        QString reason;
    };
    std::vector<Failure> failures;
};

} // namespace vectorscene
