/*
 * Renders a vectorscene::Scene with QPainter as the reference picture for the writer tests. paint
 * sets up a white picture scaled by `scale`, then draws the background item first and each item
 * after it in order. item recurses through groups, saving and restoring painter state, so each
 * item's transform composes with its parents' and never reaches its siblings. brush turns a Paint
 * into a Qt brush.
 */
#pragma once

#include "render/VectorScene.h"

#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>

// Draws a vector scene with QPainter, as the description says it looks: what a writer's output,
// drawn back by another program, is compared with.
class ScenePainter {
public:
    // The scene at `scale` pixels per scene pixel, composited on white.
    static QImage paint(const vectorscene::Scene& scene, double scale = 1)
    {
        // The picture size is pixels times scale: 160 x 120 at scale 2 gives 320 x 240.
        QImage picture((scene.pixels * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        if (scene.background)
            item(painter, *scene.background);
        for (const vectorscene::Item& i : scene.items)
            item(painter, i);
        painter.end();
        return picture.convertToFormat(QImage::Format_ARGB32);
    }

private:
    static void item(QPainter& painter, const vectorscene::Item& item)
    {
        using vectorscene::Item;
        // The shadow picture is drawn before the item's own transform is applied but inside its
        // parents', so it lies beneath the item.
        if (item.shadow && !item.shadow->picture.isNull()) {
            painter.save();
            painter.setTransform(item.shadow->pictureTransform, true);
            painter.drawImage(item.shadow->pictureRect, item.shadow->picture);
            painter.restore();
        }
        painter.save();
        painter.setTransform(item.transform, true);
        switch (item.kind) {
        case Item::Kind::Path: {
            QPainterPath fillPath = item.fillPath;
            // Fills always use the nonzero winding rule, whatever rule the path carried.
            fillPath.setFillRule(Qt::WindingFill);
            // An image takes the place of the fill, clipped to the fill path.
            if (!item.image.isNull()) {
                painter.save();
                painter.setClipPath(fillPath, Qt::IntersectClip);
                painter.drawImage(item.imageRect, item.image);
                painter.restore();
            } else if (item.fill.kind != vectorscene::Paint::Kind::None) {
                painter.fillPath(fillPath, brush(item.fill));
            }
            if (item.stroke) {
                // Flat caps, mitre joins and a mitre limit of 5 set the reference stroke style.
                QPen pen(item.stroke->colour, item.stroke->width, Qt::SolidLine, Qt::FlatCap,
                         Qt::MiterJoin);
                pen.setMiterLimit(5);
                painter.strokePath(item.strokePath, pen);
            }
            break;
        }
        case Item::Kind::Picture:
            painter.drawImage(item.imageRect, item.image);
            break;
        case Item::Kind::Group:
            for (const Item& child : item.children)
                ScenePainter::item(painter, child);
            break;
        }
        painter.restore();
    }

    static QBrush brush(const vectorscene::Paint& paint)
    {
        using Kind = vectorscene::Paint::Kind;
        if (paint.kind == Kind::Solid)
            return paint.colour;
        QGradientStops stops;
        for (const vectorscene::GradientStop& stop : paint.stops)
            stops.append({stop.offset, stop.colour});
        if (paint.kind == Kind::Linear) {
            QLinearGradient linear(paint.start, paint.end);
            linear.setStops(stops);
            // Linear gradients reflect beyond their ends; radial ones pad with their end colours.
            linear.setSpread(QGradient::ReflectSpread);
            return linear;
        }
        QRadialGradient radial(paint.centre, paint.radius);
        radial.setStops(stops);
        radial.setSpread(QGradient::PadSpread);
        QBrush brush(radial);
        // The transform goes on the brush, so a unit-circle radial can be stretched and turned.
        brush.setTransform(paint.gradientTransform);
        return brush;
    }
};
