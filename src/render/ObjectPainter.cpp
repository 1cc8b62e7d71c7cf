/*
 * Paints an object's cached shadow and display bitmap, each rotated about its own centre. The
 * painter's transform is put back afterwards, so the caller finds it unchanged.
 */
#include "ObjectPainter.h"

void paintObject(QPainter& painter, const LogoObject& object, PaintOptions options)
{
    const ObjectProperties& p = object.properties();
    if (p.hidden)
        return;
    const RenderCache& cache = object.cache();
    const QTransform remembered = painter.transform();
    if (options.shadows && p.shadow.on && !cache.shadow.isNull()) {
        // The shadow turns about its own offset centre, not the object's, so its offset stays
        // fixed on the canvas instead of swinging around with the rotation.
        const QPointF q(p.centreX + p.shadow.offsetX, p.centreY + p.shadow.offsetY);
        painter.translate(q);
        painter.rotate(p.rotation);
        painter.translate(-q);
        painter.drawImage(q - QPointF(cache.shadow.width() / 2.0, cache.shadow.height() / 2.0),
                          cache.shadow);
        painter.setTransform(remembered);
    }
    if (!cache.display.isNull()) {
        const QPointF centre(p.centreX, p.centreY);
        painter.translate(centre);
        painter.rotate(p.rotation);
        painter.translate(-centre);
        painter.drawImage(
            centre - QPointF(cache.bitmapRect.width() / 2.0, cache.bitmapRect.height() / 2.0),
            cache.display);
    }
    painter.setTransform(remembered);
}
